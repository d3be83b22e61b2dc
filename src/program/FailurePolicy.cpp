// The failure policy of a run (Program::handleFailure): what each failure
// means in the error situation in force.

#include <algorithm>
#include <initializer_list>

#include "program/Program.h"
#include "screen/ErrorHandling.h"
#include "screen/KeyInput.h"
#include "screen/Screen.h"
#include "screen/ScreenKit.h"
#include "screen/platform/ProgramEnd.h"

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

void ShowPrinterProblem(Program& p) {
  CopyPage(p, page::kBehindDialog, page::kShown);
  OpenWindow(p, 4, 38, colour::kRed);
  const int row = CursorRow(p);
  Print(p, "There is a problem with the printer!");
  Locate(p, row + 1, 23);
  WaitForSpacebar(p, HelpTopic::PrinterProblem, true, true);
  SetColour(p, -1, colour::kBlack);
  CopyPage(p, page::kBehindDialog, page::kShown);
}

}  // namespace

FailureOutcome Program::handleFailure(const DosError& failure) {
  Program& p = *this;
  const int c = p.errors.context;
  const int e = failure.code;
  if (c == context::kWritingDefaultSettings) {  // rule 1
    p.startup.defaultFileWritten = false;
    EndProgram(0);
  }
  if (e == 98) EndProgram(98);  // rule 2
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
  if (c == context::kFileGuard) {  // rule 7
    p.errors.recordedCode = e;
    p.errors.recordedDevice = failure.device;
    return FailureOutcome::Abandon;
  }
  if (e == dos::kDiskNotReady) {  // rule 8
    if (p.errors.unattended) {
      // Nobody can put the disk back: the step is given up.
      p.errors.context = 0;
      return FailureOutcome::Abandon;
    }
    ReinsertDiskDialog(p, failure.device);
    return FailureOutcome::Retry;
  }
  // Rule 9: an unexpected failure ends the program with its number.
  if (p.video().rows() != 25) p.machine.setScreenRows(25);
  EndProgram(e, failure.device);
}

}  // namespace pel
