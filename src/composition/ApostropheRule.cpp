#include "composition/ApostropheRule.h"

#include "screen/KeyInput.h"
#include "screen/Screen.h"
#include "screen/ScreenKit.h"
#include "shell/Program.h"

namespace pel {

void AskApostropheRule(Program& p) {
  CopyPage(p, 0, 1);
  OpenWindow(p, 4, 41, 6);
  const int row = CursorRow(p);
  Print(p, "Do you want names ending in \"s\" to have");
  Locate(p, row + 1, 22);
  Print(p, "\"'s\" or just \"'\" added to them? (S/A)");
  const std::string choice = AskChoice(p, "SA", HelpTopic::ApostropheRule);
  if (choice == "A") {
    p.settings[Setting::SApostrophe] = "'";
  } else if (choice == "S") {
    p.settings[Setting::SApostrophe] = "'s";
  }
  SetColour(p, -1, 0);
  CopyPage(p, 1, 0);
}

}  // namespace pel
