/*
 * Draws the main menu and hands control to the item whose digit is pressed. MainMenu builds the
 * screen, reads keys until a digit from 1 to 7 arrives, and calls the matching entry of the table
 * made by MainMenuItems. Ctrl keys are handled in between without leaving the screen. The redraw
 * flag passed to each item decides whether the menu is built again afterwards.
 */
#include "shell/MainMenu.h"

#include <cstdio>
#include <string>

#include "classlist/ClassListScreen.h"
#include "classlist/SetSchoolYearScreen.h"
#include "composition/RecordAreaScreen.h"
#include "editors/PhraseListScreen.h"
#include "editors/SubjectDescriptionsEditor.h"
#include "program/Program.h"
#include "screen/KeyInput.h"
#include "screen/Screen.h"
#include "screen/ScreenKeys.h"
#include "screen/ScreenKit.h"
#include "settings/OptionDialogs.h"
#include "settings/RecordFormatCustomisation.h"
#include "settings/SchoolNames.h"
#include "shell/HotKeys.h"

namespace pel {

namespace {

void BuildMenuScreen(Program& p) {
  ShowMainFrame(p, 25);
  SetColour(p, colour::kYellow);
  PrintAt(p, 23, 3, "Press the number of your chosen option.  To get help, hold down " + KeyName("CTRL") + " and");
  PrintAt(p, 24, 4, "press H.");
  SetColour(p, colour::kLightCyan);
  PrintAt(p, 2, 3, "Current School Year");
  PrintAt(p, 2, 59, "Today's Date");
  PrintAt(p, 3, 3, "is" + p.startup.schoolYearText);
  PrintAt(p, 3, 59, "is " + DateText(p));
  DrawTitle(p, "MAIN MENU");
  static const char* const kItems[] = {
      "1 - Set Year",          "2 - Edit Class List",         "3 - Edit Phrases",   "4 - Edit Subject Descriptions",
      "5 - Edit Pupil Record", "6 - Customise Record Format", "7 - Finish Program",
  };
  // The seven items stand on every second row, from 7 to 19.
  for (int i = 0; i < 7; ++i) PrintAt(p, 7 + 2 * i, 27, kItems[i]);
}

// The menu's own Ctrl keys (the shared ones are served on the way in).
void MenuKey(Program& p, int k) {
  switch (k) {
    case key::kCtrlT: SchoolNamesForm(p); break;  // the teacher's and the school's names
    case key::kCtrlD:
      DateDialog(p);
      SetColour(p, colour::kLightCyan, colour::kBlack);
      // Only the date is printed anew. Column 62 is where it starts in BuildMenuScreen: the text
      // "is " begins at column 59 and takes three places.
      PrintAt(p, 3, 62, DateText(p));
      break;
    default: break;
  }
}

}  // namespace

std::string DateText(Program& p) {
  const CivilDate d = p.machine.today();
  char text[16];
  std::snprintf(text, sizeof text, "%02d/%02d/%04d", d.day, d.month, d.year);
  return text;
}

std::array<MenuItem, 6> MainMenuItems() {
  // 1 SET SCHOOL YEAR, 2 class list editor, 3 phrase list editor,
  // 4 subject descriptions editor, 5 pupil records, 6 record format.
  return {
      MenuItem{[](Program& p, bool&) { SetSchoolYear(p); }},
      MenuItem{[](Program& p, bool&) { EditClassList(p); }},
      MenuItem{[](Program& p, bool&) { EditPhraseLists(p); }},
      MenuItem{[](Program& p, bool&) { EditSubjectDescriptions(p); }},
      MenuItem{EditPupilRecords},
      MenuItem{CustomiseRecordFormat},
  };
}

void MainMenu(Program& p) {
  const std::array<MenuItem, 6> items = MainMenuItems();
  const ScreenKeys keys(KeyScreen::MainMenu, HelpTopic::MainMenu);
  bool redraw = true;
  for (;;) {
    if (redraw) BuildMenuScreen(p);
    int k = 0;
    for (;;) {
      k = ReadScreenKey(p, keys);
      const bool digit = k >= '1' && k <= '7';
      if (!digit) MenuKey(p, k);
      // Runs for digits as well, before the loop is left, so a change of Num Lock is noticed
      // before an item opens.
      CheckNumLock(p);
      if (digit) break;
    }
    // Set again before each item, since the one before may have cleared it; an item that does
    // nothing about it gets a fresh menu.
    redraw = true;
    // Keeps a copy of the menu as it stands, from which an item can put the screen back.
    CopyPage(p, page::kShown, page::kBehindDialog);
    // Must come before the table is indexed: '1' to '6' map to 0 to 5, and '7' would give 6, one
    // past the end.
    if (k == '7') return;
    const MenuItem& item = items[static_cast<size_t>(k - '1')];
    // Calling an empty std::function throws, so an empty entry is passed over and the menu is
    // simply drawn again.
    if (item) item(p, redraw);
  }
}

}  // namespace pel
