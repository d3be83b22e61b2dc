/*
 * Gives the code text of a function key, checks a typed phrase against the rules for its codes and
 * shows the message that explains those rules. CheckPhrase only reports a position; it draws
 * nothing and changes no state. The message borrows two saved pages and puts the screen back when
 * the user has answered.
 */
#include "screen/PhraseCodes.h"

#include "screen/KeyInput.h"
#include "screen/Screen.h"
#include "screen/ScreenContext.h"
#include "screen/ScreenKit.h"

namespace pel {

std::string_view FKeyCodeText(int keyCode) {
  if (keyCode < key::kF1 || keyCode > key::kF12) return {};
  return kFKeyCodeTexts[static_cast<size_t>(keyCode - key::kF1)];
}

int CheckPhrase(std::string_view phrase) {
  const int length = static_cast<int>(phrase.size());
  // 1-based access; a position beyond the end reads as no character.
  auto at = [&](int position) { return position >= 1 && position <= length ? phrase[static_cast<size_t>(position - 1)] : '\0'; };
  int error = 0;
  int codes = 0;
  // The scan ends at the first error, so the position returned is the leftmost one.
  for (int position = 1; position <= length && error == 0; ++position) {
    switch (at(position)) {
      case '$': {
        const char sign = at(position + 1);
        const char digit = at(position + 2);
        if ((sign != '+' && sign != '-') || digit < '0' || digit > '9') error = position;
        // Steps over sign and digit; the loop adds the last step. In "a$+2b" the '$' is at 2 and
        // the scan goes on at 5.
        position += 2;
        break;
      }
      case '^':
        // A code cut off by the end of the phrase fails here, since positions past it read as
        // '\0'.
        if (at(position + 1) == 'A' && (at(position + 2) == 'V' || at(position + 2) == 'J') &&
            codes < kMaxPhraseValueCodes) {
          ++codes;
          position += 2;
        } else {
          error = position;
        }
        break;
      case '#':
        if (++codes > kMaxPhraseValueCodes) error = position;
        break;
      case '[':
        if (position > 1 || phrase == "[]") error = position;
        break;
      case ']':
        if (position != length) error = position;
        break;
      default:
        break;
    }
  }
  return error;
}

void ShowIllegalPhrase(ScreenContext& p) {
  // The form is saved before the page behind it is brought forward; the other order would lose the
  // form.
  CopyPage(p, page::kShown, page::kBehindFailure);
  CopyPage(p, page::kBehindDialog, page::kShown);
  OpenWindow(p, 13, 49, colour::kRed);
  // The window is centred, so on 43 and 50 rows its text moves down with it.
  const int rowsMinusOne = p.video().rowsMinusOne();
  // Half the extra rows: (43 - 25) / 2 = 9, and (50 - 25) / 2 = 12 rounded down.
  const int shift = rowsMinusOne == 42 ? 9 : rowsMinusOne == 49 ? 12 : 0;
  Print(p, "You have entered an illegal phrase!");
  PrintAt(p, 10 + shift, 18, "Remember:");
  static constexpr std::array<std::string_view, 6> kLines = {
      "1) The characters $ and ^ can only appear as", "word codes.",
      "2) No more than 4 adverbs, adjectives and user", "input numbers are allowed in any phrase.",
      "3) Square brackets can only appear at the", "beginning and end of a phrase."};
  for (size_t i = 0; i < kLines.size(); ++i) {
    PrintAt(p, 11 + shift + static_cast<int>(i), i % 2 == 0 ? 18 : 21, kLines[i]);
  }
  Locate(p, 18 + shift, 18);
  WaitForSpacebar(p, HelpTopic::IllegalPhrase, true, true);
  SetColour(p, colour::kBrightWhite, p.video().monochrome() ? colour::kBlue : colour::kBrown);
  CopyPage(p, page::kBehindFailure, page::kShown);
}

}  // namespace pel
