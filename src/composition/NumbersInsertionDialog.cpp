/*
 * Goes through a phrase's "#" codes from left to right, asking for each number with its code
 * highlighted. Each answer is encoded for the record and also filled into the sentence, so the
 * next question shows the numbers already given.
 */
#include "composition/NumbersInsertionDialog.h"

#include <string_view>
#include <vector>

#include "program/Program.h"
#include "rendering/EntryRendering.h"
#include "rendering/PhraseLetters.h"
#include "screen/FieldEditor.h"
#include "screen/PhraseCodes.h"
#include "screen/Screen.h"
#include "screen/ScreenKit.h"

namespace pel {

namespace {

// Up to four digits, with a leading minus sign; a lone "-" is refused.
constexpr FormField kNumberForm[] = {
    {.row = 13,
     .column = 44,
     .width = 5,
     .maxLength = 4,
     .lastRow = 13,
     .kind = FieldKind::Number,
     .squeezeBlanks = 4,
     .check = check::kNotADash},
};

// The copy with the code at `at` between highlight markers.
std::string WithCodeHighlighted(std::string_view copy, size_t at, size_t length) {
  // With at 3 and length 1, characters 0 to 2 come first, then character 3 between the markers,
  // then the rest from 4 on.
  std::string shown(copy.substr(0, at));
  shown += cp437::kHighlightStart;
  shown += copy.substr(at, length);
  shown += cp437::kHighlightEnd;
  shown += copy.substr(at + length);
  return shown;
}

// The stored form of a typed answer: two blanks when nothing was typed.
std::string NumberValueOf(std::string_view answer) {
  // For "-12" the sign is removed, n becomes 12 and -12 is encoded. The sign is also passed
  // separately because "-0" leaves n at 0, which cannot carry it.
  const bool negative = !answer.empty() && answer.front() == '-';
  if (negative) answer.remove_prefix(1);
  if (answer.empty()) return "  ";
  int n = 0;
  for (char c : answer) {
    if (c >= '0' && c <= '9') n = n * 10 + (c - '0');
  }
  return EncodeNumberSlot(negative ? -n : n, negative);
}

}  // namespace

void ShowPupilName(Program& p, std::string_view pupilName) {
  // Without a name row 5 is left as it is; a long name is cut to 76 characters, columns 3 to 78.
  if (pupilName.empty()) return;
  SetColour(p, colour::kLightCyan, colour::kBlack);
  PrintAt(p, 5, 3, std::string(pupilName.substr(0, 76)));
}

std::string NumbersInsertionDialog(Program& p, std::string& copy, std::string_view pupilName) {
  ShowMainFrame(p, 25);
  Print(p, "Input the number which you want the highlighted code to be replaced with,");
  PrintAt(p, 24, 4, "up to a maximum of 4 digits.");
  DrawTitle(p, "NUMBERS INSERTION");
  ShowPupilName(p, pupilName);
  std::string result;
  size_t from = 0;
  for (int code = 1; code <= kMaxPhraseValueCodes; ++code) {
    const size_t at = copy.find('#', from);
    if (at == std::string::npos) break;
    SetColour(p, colour::kWhite, colour::kBlack);
    PrintWrapped(p, WithCodeHighlighted(copy, at, 1), 6, 3, 76, 11, -1);
    OpenWindow(p, 4, 48, colour::kBrown);
    const int row = CursorRow(p);
    Print(p, "Type the number which you want the highlighted");
    PrintAt(p, row + 1, 18, "code to be replaced with:");
    std::vector<std::string> fields{""};
    const bool typed = EditField(p, fields, kNumberForm, HelpTopic::NumberCode);
    // Escape counts as an empty answer: two blanks are stored and the loop goes on to the next
    // code.
    const std::string value = NumberValueOf(typed ? std::string_view(fields[0]) : std::string_view());
    // Inserting at the front reverses the order: two codes return four characters, the second
    // code's pair first.
    result.insert(0, value);
    from = FillNumberCode(copy, at, value);
  }
  return result;
}

}  // namespace pel
