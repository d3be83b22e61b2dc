/*
 * Takes the lock on the home directory and words what is shown when that fails. The lock object in
 * p.homeLock holds the outcome, so the texts here make sense only after LockHomeDirectory has run.
 * An empty reason() means another copy holds the lock; otherwise it says why locking failed.
 */
#include "shell/HomeInUse.h"

#include "screen/HelpTopic.h"
#include "screen/KeyInput.h"
#include "screen/Screen.h"
#include "screen/ScreenKit.h"
#include "program/Program.h"

namespace pel {

namespace {

// The names are cut so that the message keeps to the window.
constexpr size_t kShownUser = 16;
constexpr size_t kShownMachine = 24;

}  // namespace

LockOutcome LockHomeDirectory(Program& p) {
  return p.homeLock.acquire(p.dos.currentHostDirectory(), ThisProgram());
}

void NoteUnlockedHome(Program& p) {
  p.startup.closingNotes.push_back("The home directory could not be locked (" + p.homeLock.reason() +
                                   "), so another copy of the program could have used it at the same time.");
}

std::string LockHolderText(const Program& p) {
  // Parts the holder left empty are dropped: with only the machine PC7 known, the text is "an
  // unknown user on PC7".
  const LockHolder& h = p.homeLock.holder();
  std::string text = h.user.empty() ? "an unknown user" : h.user.substr(0, kShownUser);
  if (!h.machine.empty()) text += " on " + h.machine.substr(0, kShownMachine);
  if (!h.since.empty()) text += " since " + h.since;
  return text;
}

void HomeInUseDialog(Program& p) {
  SetColour(p, 14);
  PrintAt(p, 23, 3, "Hold down " + KeyName("CTRL") + " and press H for additional advice.");
  DrawTitle(p, "START-UP PROBLEMS");
  // Copied after the title and help line are drawn, so the copy back at the end removes only the
  // window.
  CopyPage(p, page::kShown, page::kBehindDialog);
  OpenWindow(p, 7, 64, 4);
  const int row = CursorRow(p);
  // A reason wins over the holder, whose details are used only when the lock file itself could be
  // used.
  const std::string message =
      !p.homeLock.reason().empty()
          ? "Sorry!  The program cannot continue because the lock file " + std::string(kHomeLockFileName) +
                " of this home directory cannot be used: " + p.homeLock.reason() +
                ", so another copy of the program may be using it.  Press E to exit the program. (E)"
          : "Sorry!  The program cannot continue because another copy of it is using this home directory: " +
                LockHolderText(p) + ".  Press E to exit the program and start it again when the other copy has ended. (E)";
  PrintWrapped(p, message, row, 10, 61, row + 4, -2);
  p.machine.beep();
  AskChoice(p, "E", HelpTopic::HomeInUse);
  SetColour(p, -1, 0);
  CopyPage(p, page::kBehindDialog, page::kShown);
}

}  // namespace pel
