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
// context becomes 0.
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
  // Writing the default settings file (/W) ends the run at any failure,
  // noting that the file was not written.
  if (c == context::kWritingDefaultSettings) {
    p.startup.defaultFileWritten = false;
    EndProgram(0);
  }
  // The program's own request to end passes straight through.
  if (e == kExitRequestError) EndProgram(kExitRequestError);
  // Short of memory while phrase lists are held in memory: they are let
  // go and the step is tried again.
  if ((e == dos::kOutOfMemory || e == dos::kOutOfTextSpace) && p.phraseCache.inUse()) {
    p.phraseCache = PhraseListCache{};
    return FailureOutcome::Retry;
  }
  // A printer that does not take the output: the teacher is told and the
  // printing is given up.
  if (c == context::kPrinting && OneOf(e, {dos::kDeviceTimeout, dos::kDeviceFault, dos::kOutOfPaper, dos::kDiskNotReady})) {
    ShowPrinterProblem(p);
    p.errors.context = 0;
    return FailureOutcome::Abandon;
  }
  if (Absorbed(c, e)) {
    p.errors.context = 0;
    return FailureOutcome::Abandon;
  }
  // Inside the file guard's probe a failure is its finding: it is recorded
  // for the guard to read, and the probe goes on.
  if (c == context::kFileGuard) {
    p.errors.recordedCode = e;
    p.errors.recordedDevice = failure.device;
    return FailureOutcome::Abandon;
  }
  // A drive that is not ready anywhere else: the teacher is asked to put
  // the disk back, and the step is tried again.
  if (e == dos::kDiskNotReady) {
    if (p.errors.unattended) {
      // Nobody can put the disk back: the step is given up.
      p.errors.context = 0;
      return FailureOutcome::Abandon;
    }
    ReinsertDiskDialog(p, failure.device);
    return FailureOutcome::Retry;
  }
  // Any other failure is unexpected: it ends the program with its number.
  if (p.video().rows() != 25) p.machine.setScreenRows(25);
  EndProgram(e, failure.device);
}

}  // namespace pel
