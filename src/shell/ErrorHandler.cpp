/*
 * Decides what follows a DosError: try the step again, abandon it, or end the program. The choice
 * rests on the error code and on p.errors.context, the situation that an ErrorContextScope sets
 * around a risky step. Where a step is abandoned the handler mostly clears that context, and the
 * scope's owner learns of it through abandoned(). The dialogs for disk and printer trouble are
 * here too.
 */
#include "shell/ErrorHandler.h"

#include <algorithm>
#include <initializer_list>

#include "screen/KeyInput.h"
#include "screen/Screen.h"
#include "screen/ScreenKit.h"
#include "shell/Program.h"
#include "shell/ProgramEnd.h"

namespace pel {

namespace {

bool OneOf(int value, std::initializer_list<int> set) {
  return std::find(set.begin(), set.end(), value) != set.end();
}

// Errors that each situation absorbs: the step is abandoned and the
// context becomes 0 (rules 5 and 6).
bool Absorbed(int situation, int code) {
  struct Row {
    int situation;
    std::initializer_list<int> codes;
  };
  // A row absorbs just the codes it lists, and only in its own situation. A missing file is
  // absorbed while record files are listed, for instance, but not while rows are switched.
  static const Row kAbsorbed[] = {
      {context::kReadingDataFile, {dos::kReadPastEnd}},
      {context::kListingRecordFiles, {dos::kFileNotFound}},
      {context::kSwitchingRows, {dos::kRefused}},
      {context::kEnteringHome, {dos::kDiskNotReady, dos::kPathNotFound}},
      {context::kOpeningHelp,
       {dos::kBadFileName, dos::kFileNotFound, dos::kPermissionDenied, dos::kDiskNotReady, dos::kMediaError,
        dos::kAccessError}},
      {context::kWritingRecordFile, {dos::kBadFileName, dos::kDiskFull}},
  };
  for (const Row& row : kAbsorbed) {
    if (row.situation == situation && OneOf(code, row.codes)) return true;
  }
  return false;
}

// Page 1 must hold the screen to return to: it is copied to page 0 before the window opens, and
// again afterwards to wipe the window away.
void ShowPrinterProblem(Program& p) {
  CopyPage(p, 1, 0);
  OpenWindow(p, 4, 38, colour::kRed);
  const int row = CursorRow(p);
  Print(p, "There is a problem with the printer!");
  Locate(p, row + 1, 23);
  WaitForSpacebar(p, HelpTopic::PrinterProblem, true, true);
  SetColour(p, -1, colour::kBlack);
  CopyPage(p, 1, 0);
}

}  // namespace

// The order of the rules matters. kDiskNotReady means a printer problem while printing, is
// absorbed while entering the home directory, is recorded under the file guard, and only otherwise
// asks for the disk. EndProgram must not return, as nothing after its calls handles that.
FailureOutcome HandleFailure(Program& p, const DosError& failure) {
  const int c = p.errors.context;
  const int e = failure.code;
  if (c == context::kWritingDefaultSettings) {  // rule 1
    p.startup.defaultFileWritten = false;
    EndProgram(0);
  }
  if (e == 98) EndProgram(98);  // rule 2
  // Memory is won back by emptying the phrase cache. With no cache in use there is nothing to give
  // up, and the failure goes on to the later rules.
  if ((e == dos::kOutOfMemory || e == 14) && p.phraseCache.inUse()) {  // rule 3
    p.phraseCache = PhraseListCache{};
    return FailureOutcome::Retry;
  }
  if (c == context::kPrinting && OneOf(e, {dos::kDeviceTimeout, dos::kDeviceFault, dos::kOutOfPaper, dos::kDiskNotReady})) {
    ShowPrinterProblem(p);  // rule 4
    p.errors.context = 0;
    return FailureOutcome::Abandon;
  }
  if (Absorbed(c, e)) {  // rules 5 and 6
    p.errors.context = 0;
    return FailureOutcome::Abandon;
  }
  // The context stays set here, so abandoned() remains false; the guard finds the failure in the
  // recorded code and device.
  if (c == context::kFileGuard) {  // rule 7
    p.errors.recordedCode = e;
    p.errors.recordedDevice = failure.device;
    return FailureOutcome::Abandon;
  }
  if (e == dos::kDiskNotReady) {  // rule 8
    ReinsertDiskDialog(p, failure.device);
    return FailureOutcome::Retry;
  }
  // Rule 9: an unexpected failure ends the program with its number.
  if (p.video().rows() != 25) p.machine.setScreenRows(25);
  EndProgram(e, failure.device);
}

std::string DiskProblemDialog(Program& p, int consequence, const std::string& drive) {
  SavedScreen saved(p, 4);
  OpenWindow(p, 5, 54, colour::kRed);
  std::string what;
  // The low four bits choose the consequence, and a value above 15 changes the wording from
  // writing to access. So 17 gives 17 % 16 = 1, "lose recent edits", with "Cannot access", and
  // help topic 17 + 49 = 66.
  switch (consequence % 16) {
    case 1: what = "lose recent edits"; break;
    case 2: what = "not output record"; break;
    case 3: what = "not update initialisation file"; break;
    case 4:
    case 6: what = "exit the program"; break;
    case 9: what = "not load data file"; break;
    case 10: what = "not view directory contents"; break;
    default: break;
  }
  const std::string middle = " drive " + drive + "!  Press A to abort and " + what;
  std::string message = consequence > 15
                            ? "Cannot access" + middle + ", or insert the correct disk into drive " + drive
                            : "Cannot write to the disk in" + middle + ", or write-enable your disk";
  message += " and press R to retry. (A/R)";
  PrintWrapped(p, message, 12, 15, 51, 14, -1);
  p.machine.beep();
  return AskChoice(p, "AR", TopicOfNumber(consequence + 49));
}

void ReinsertDiskDialog(Program& p, const std::string& device) {
  VideoMemory& v = p.video();
  const bool listing = p.errors.context == context::kListingRecordFiles;
  {
    // The inner block makes the saved screen come back before the write page is set to 5 below.
    SavedScreen saved(p, 4);
    if (listing) v.setWritePage(0);
    OpenWindow(p, 4, 45, colour::kRed);
    const int row = CursorRow(p);
    Print(p, "Please re-insert the correct disk in drive");
    PrintAt(p, row + 1, 20, device + " and press \xAESPACEBAR\xAF to continue!");
    WaitForSpacebar(p, HelpTopic::ReinsertDisk, false, true);
  }
  if (listing) v.setWritePage(5);
}

ErrorContextScope::ErrorContextScope(Program& p, int situation) : p_(p) { p_.errors.context = situation; }

// Sets kNone, not the earlier situation, so scopes must not be nested: an outer one would then
// read as abandoned.
ErrorContextScope::~ErrorContextScope() { p_.errors.context = context::kNone; }

bool ErrorContextScope::abandoned() const { return p_.errors.context == context::kNone; }

}  // namespace pel
