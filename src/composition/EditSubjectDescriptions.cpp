/*
 * Settles the year group, loads its subject descriptions, shows the area list in description mode
 * and saves afterwards. Editing, copying and deleting happen inside that list, which in this mode
 * ends only on Escape, so the save runs once per visit.
 */
#include <string>

#include "composition/RecordAreaScreen.h"
#include "data/SubjectDescriptionFile.h"
#include "program/Program.h"
#include "screen/KeyInput.h"
#include "screen/Screen.h"
#include "screen/ScreenKit.h"
#include "screen/Text.h"

namespace pel {

void EditSubjectDescriptions(Program& p) {
  const std::string codes = p.settings[Setting::PossibleYearGroups];
  std::string yearGroupName;
  // With a single possible code there is nothing to ask, and it is converted directly.
  if (codes.size() > 1) {
    SavedScreen saved(p);
    const std::string answer = AskCodeChoice(p, "Which year group's subject descriptions do you want to edit? (",
                                             codes, HelpTopic::DescriptionYearGroup);
    yearGroupName = ConvertYearGroup(answer, "");
  } else {
    yearGroupName = ConvertYearGroup(codes, "");
  }
  // Without a year group name the function ends before anything is loaded or saved.
  if (yearGroupName.empty()) {
    SetColour(p, -1, colour::kBlack);
    return;
  }
  if (!LoadSubjectDescriptions(p, yearGroupName)) return;

  ShowMainFrame(p, 25);
  SetColour(p, colour::kYellow);
  PrintAt(p, 23, 3, "Use the arrow keys to select the subject description you wish to edit and");
  PrintAt(p, 24, 4, "then press " + KeyName("RETURN") + ".  Press " + KeyName("ESCAPE") + " when you have finished.");
  DrawTitle(p, RaiseLetters(yearGroupName) + " SUBJECT DESCRIPTIONS");
  RecordAreaScreen(p, RecordAreaMode::Description, 0, yearGroupName, p.descriptionsEditor.area);
  CopyPage(p, page::kShown, page::kBehindDialog);
  SaveSubjectDescriptions(p, yearGroupName);
}

}  // namespace pel
