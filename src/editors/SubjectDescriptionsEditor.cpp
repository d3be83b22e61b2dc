#include "editors/SubjectDescriptionsEditor.h"

#include <string_view>

#include "data/SubjectDescriptionFile.h"
#include "program/Program.h"
#include "screen/FieldEditor.h"
#include "screen/KeyInput.h"
#include "screen/Screen.h"
#include "screen/ScreenKit.h"
#include "screen/Text.h"

namespace pel {

namespace {

std::string& DescriptionOf(Program& p, int area) { return p.descriptions.text[static_cast<size_t>(area - 1)]; }

// "year 3 subject description for speaking and listening"
std::string DescriptionName(Program& p, int area, const std::string& yearGroupName) {
  return LowerLetters(yearGroupName + " subject description for " + p.settings.area(area));
}

// The code of a year group in the year group codes: the last character of
// its name, or the first when that is not a digit (N for Nursery, R for
// Reception).
char YearGroupCode(const std::string& yearGroupName) {
  if (yearGroupName.empty()) return ' ';
  const char last = yearGroupName.back();
  return last >= '0' && last <= '9' ? last : yearGroupName.front();
}

// The (up to) two codes before the current one and the (up to) two after
// it, in the order of the possible year groups.
std::string OfferedYearGroups(const std::string& codes, char current) {
  const size_t at = codes.find(current);
  if (at == std::string::npos) return {};
  const size_t from = at >= 2 ? at - 2 : 0;
  return codes.substr(from, at - from) + codes.substr(at + 1, 2);
}

constexpr FormField kDescriptionField[] = {
    {.row = 7, .column = 4, .width = 73, .maxLength = 720, .lastRow = 21, .kind = FieldKind::Text,
     .squeezeBlanks = 3, .check = check::kNone, .finish = finish::kTidyCapital},
};

}  // namespace

void EditSubjectDescription(Program& p, int area, const std::string& yearGroupName) {
  SavedScreen saved(p);
  OpenWindow(p, 19, 76, colour::kBrown);
  const std::string prompt = "Type your new " + DescriptionName(p, area, yearGroupName) + " in the space below:";
  PrintWrapped(p, prompt, 5, 4, 73, 6, -1);
  FormField field = kDescriptionField[0];
  // A prompt that needed its second line pushes the field down a row.
  if (ScreenChar(p, 6, 4) != ' ') field.row = 8;
  std::vector<std::string> fields = {DescriptionOf(p, area)};
  if (!EditField(p, fields, std::span<const FormField>(&field, 1), HelpTopic::SubjectDescriptionText)) return;
  std::string& stored = DescriptionOf(p, area);
  if (fields[0].empty() && !stored.empty()) {
    saved.restore();
    DeleteSubjectDescription(p, area, yearGroupName);
  } else if (fields[0] != stored) {
    stored = fields[0];
    p.descriptions.changed = true;
  }
}

void DeleteSubjectDescription(Program& p, int area, const std::string& yearGroupName) {
  SavedScreen saved(p);
  ShowMessageWindow(p,
                    "Do you want to delete the " + LowerLetters(yearGroupName) + " subject description for " +
                        LowerLetters(p.settings.area(area)) + "? (Y/N)",
                    4, colour::kBrown);
  if (AskChoice(p, "YN", HelpTopic::DeleteSubjectDescription) == "Y") {
    DescriptionOf(p, area).clear();
    p.descriptions.changed = true;
  }
}

void CopySubjectDescription(Program& p, int area, const std::string& yearGroupName) {
  SavedScreen saved(p);
  const std::string described = DescriptionName(p, area, yearGroupName);
  const bool replacing = !DescriptionOf(p, area).empty();
  const std::string question =
      replacing ? "Do you want to replace the current " + described + " with one copied from another year group's set? (Y/N)"
                : "Do you want to copy the " + described + " from another year group's set? (Y/N)";
  // Two lines when they fit in 72 columns, otherwise three; the window is
  // two rows taller and two columns wider than the text.
  int width = MessageSplitPoint(question);
  int lines = 2;
  if (width > 72) {
    width = ThreeLineSplitWidth(question);
    lines = 3;
  }
  OpenWindow(p, lines + 2, width + 2, colour::kBrown);
  PrintWrapped(p, question, CursorRow(p), CursorColumn(p), width, CursorRow(p) + lines - 1, -1);
  const HelpTopic topic = replacing ? HelpTopic::ReplaceDescriptionWithCopy : HelpTopic::CopyDescription;
  if (AskChoice(p, "YN", topic) != "Y") return;
  saved.restore();

  const std::string offered =
      OfferedYearGroups(p.settings[Setting::PossibleYearGroups], YearGroupCode(yearGroupName));
  const std::string answer = AskCodeChoice(
      p, "From which year group do you want to copy the new " + described + "? (", offered, HelpTopic::CopyFromYearGroup);
  SetColour(p, -1, colour::kBlack);
  saved.restore();
  if (answer == kEscapeMarker) return;

  SubjectDescriptions aside = p.descriptions;
  if (LoadSubjectDescriptions(p, ConvertYearGroup(answer, ""))) {
    const std::string& copied = DescriptionOf(p, area);
    std::string& kept = aside.text[static_cast<size_t>(area - 1)];
    if (copied != kept) {
      kept = copied;
      aside.changed = true;
    }
  }
  // The current year group's set is the one held again, with the copy in it
  // and its changed flag kept.
  p.descriptions = aside;
  p.descriptions.yearGroup = yearGroupName;
}

}  // namespace pel
