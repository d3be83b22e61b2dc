/*
 * Puts a two-way question in a window over the current screen and stores the ending itself, not
 * the letter typed.
 */
#include "composition/ApostropheRule.h"

#include "program/Program.h"
#include "screen/KeyInput.h"
#include "screen/Screen.h"
#include "screen/ScreenKit.h"

namespace pel {

void AskApostropheRule(Program& p) {
  SavedScreen saved(p);
  OpenWindow(p, 4, 41, colour::kBrown);
  const int row = CursorRow(p);
  Print(p, "Do you want names ending in \"s\" to have");
  Locate(p, row + 1, 22);
  Print(p, "\"'s\" or just \"'\" added to them? (S/A)");
  const std::string choice = AskChoice(p, "SA", HelpTopic::ApostropheRule);
  // An answer other than these two, as after Escape, leaves the setting untouched.
  if (choice == "A") {
    p.settings[Setting::SApostrophe] = "'";
  } else if (choice == "S") {
    p.settings[Setting::SApostrophe] = "'s";
  }
}

}  // namespace pel
