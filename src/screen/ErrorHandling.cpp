/*
 * Shows the dialogs for disk failures and keeps the error situation in p.errors.context. A scope
 * sets the situation for a risky step; the failure handler clears it to give the step up, which
 * the scope's owner sees through abandoned().
 */
#include "screen/ErrorHandling.h"

#include "screen/KeyInput.h"
#include "screen/Screen.h"
#include "screen/ScreenKit.h"

namespace pel {

std::string DiskProblemDialog(ScreenContext& p, int consequence, const std::string& drive) {
  // An unattended run gets the abort answer before any window opens or key is awaited.
  if (p.errors.unattended) return "A";
  SavedScreen saved(p, page::kBehindFailure);
  OpenWindow(p, 5, 54, colour::kRed);
  std::string what;
  // The remainder picks the consequence, and a value above 15 picks the access wording: 25 gives
  // "Cannot access" with "not load data file", 9 the write message with the same consequence.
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

void ReinsertDiskDialog(ScreenContext& p, const std::string& device) {
  VideoMemory& v = p.video();
  const bool listing = p.errors.context == context::kListingRecordFiles;
  {
    SavedScreen saved(p, page::kBehindFailure);
    if (listing) v.setWritePage(page::kShown);
    OpenWindow(p, 4, 45, colour::kRed);
    const int row = CursorRow(p);
    Print(p, "Please re-insert the correct disk in drive");
    PrintAt(p, row + 1, 20, device + " and press " + KeyName("SPACEBAR") + " to continue!");
    WaitForSpacebar(p, HelpTopic::ReinsertDisk, false, true);
  }
  if (listing) v.setWritePage(page::kListing);
}

ErrorContextScope::ErrorContextScope(ScreenContext& p, int situation)
    : p_(p), situation_(situation), outer_(p.errors.context) {
  p_.errors.context = situation;
}

// Restores the outer situation even after an abandoned step, so an inner failure does not look
// like one of the outer step.
ErrorContextScope::~ErrorContextScope() { p_.errors.context = outer_; }

bool ErrorContextScope::abandoned() const { return p_.errors.context == context::kNone; }

void ErrorContextScope::renew() { p_.errors.context = situation_; }

}  // namespace pel
