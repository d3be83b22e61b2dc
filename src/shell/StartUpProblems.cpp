/*
 * Asks whether to go on with the default record areas or leave. The answer goes back through the
 * settings alone: D fills in the areas, while E changes nothing, so StartUp still finds a count of
 * zero and returns before the main menu.
 */
#include "shell/StartUpProblems.h"

#include "model/SettingsSchema.h"
#include "program/Program.h"
#include "screen/KeyInput.h"
#include "screen/Screen.h"
#include "screen/ScreenKit.h"
#include "settings/SettingsFile.h"

namespace pel {

void StartUpProblemsDialog(Program& p) {
  SetColour(p, colour::kYellow);
  PrintAt(p, 23, 3, "Hold down " + KeyName("CTRL") + " and press H for additional advice.");
  DrawTitle(p, "START-UP PROBLEMS");
  // Saved before the window opens, so that copying it back after D removes the window.
  CopyPage(p, page::kShown, page::kBehindDialog);
  OpenWindow(p, 6, 64, colour::kRed);
  const int row = CursorRow(p);
  PrintAt(p, row, 10, "Sorry!  The program cannot continue because no record areas");
  PrintAt(p, row + 1, 10, "have been specified in file PELM_V22.INI.  Press D to use the");
  PrintAt(p, row + 2, 10, "default areas stored in the program or press E to exit the");
  PrintAt(p, row + 3, 10, "program and attempt to resolve the problem yourself. (D/E)");
  std::string answer;
  do {
    p.machine.beep();
    // Escape is no answer here: the loop beeps and asks again.
    answer = AskChoice(p, "DE", HelpTopic::StartUpProblems);
  } while (answer == kEscapeMarker);
  if (answer == "D") {
    KeepDamagedSettingsFile(p);
    InstallDefaultAreas(p.settings);
    CopyPage(p, page::kBehindDialog, page::kShown);
  }
}

}  // namespace pel
