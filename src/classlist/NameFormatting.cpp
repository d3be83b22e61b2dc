/*
 * Turns names as typed into the form the class list stores. FormatPupilName formats the first name
 * and then the surname when capitalisation is on; otherwise it only looks for accent codes and
 * offers to turn the feature on. Within each name, capitals are settled word by word first and
 * accent codes are replaced last. The names are changed in place and may become shorter, or longer
 * by the point after "St".
 */
#include "classlist/NameFormatting.h"

#include <array>
#include <string_view>

#include "program/Program.h"
#include "screen/KeyInput.h"
#include "screen/Screen.h"
#include "screen/ScreenKit.h"
#include "screen/Text.h"

namespace pel {

namespace {

constexpr char kDoubleF = '\x9F';  // 159, the old double-f letter

// The accent codes, in the order they are applied.
constexpr std::array<char, 7> kAccentCodes = {'~', '^', '\\', '/', '*', '\xAA', '"'};

// For each letter that takes accents, its result under each code in the
// order above; 0 where the code only disappears.
struct AccentRow {
  char letter;
  std::array<unsigned char, 7> result;
};
// The letter must match in case, and the column follows kAccentCodes: "e" before "/" takes the
// fourth entry, 130, while "E" takes 144. Both arrays must keep the same order.
constexpr AccentRow kAccentTable[] = {
    {'A', {0, 0, 0, 0, 143, 0, 142}},
    {'a', {0, 131, 133, 160, 134, 0, 132}},
    {'C', {0, 0, 0, 0, 0, 128, 0}},
    {'c', {0, 0, 0, 0, 0, 135, 0}},
    {'E', {0, 0, 0, 144, 0, 0, 0}},
    {'e', {0, 136, 138, 130, 0, 0, 137}},
    {'i', {0, 140, 141, 161, 0, 0, 139}},
    {'N', {165, 0, 0, 0, 0, 0, 0}},
    {'n', {164, 0, 0, 0, 0, 0, 0}},
    {'O', {0, 0, 0, 0, 0, 0, 153}},
    {'o', {0, 147, 149, 162, 0, 0, 148}},
    {'U', {0, 0, 0, 0, 0, 0, 154}},
    {'u', {0, 150, 151, 163, 0, 0, 129}},
    {'y', {0, 0, 0, 0, 0, 0, 152}},
};

bool IsWordBreak(char c) { return c == ' ' || c == '-'; }

// Only the first letter of each word is raised; the rest stays as typed. Capitals come before
// accents, so "e/mile" becomes "E/mile" and then takes the capital's code, 144. "jj" is handled
// apart because it would otherwise end as "Jj".
void FormatFirstName(std::string& firstName) {
  if (firstName.size() == 2 && RaiseLetter(firstName[0]) == 'J' && RaiseLetter(firstName[1]) == 'J') {
    firstName = "JJ";
    return;
  }
  if (firstName.empty()) return;
  for (size_t i = 0; i < firstName.size(); ++i) {
    if (i == 0 || IsWordBreak(firstName[i - 1])) firstName[i] = RaiseLetter(firstName[i]);
  }
  ApplyAccentCodes(firstName);
}

// Runs before capitalisation, which would otherwise turn "ffrench" into "Ffrench". The length
// stays the same, and at most one name is marked in a surname.
void MarkDoubleF(std::string& surname) {
  for (const char* name : {"ffytche", "ffoulkes", "ffrench"}) {
    const size_t at = surname.find(name);
    if (at == std::string::npos) continue;
    if (at == 0 || IsWordBreak(surname[at - 1])) {
      surname[at] = kDoubleF;
      surname[at + 1] = kDoubleF;
    }
    return;
  }
}

bool IsParticle(std::string_view word) {
  for (const char* particle : {"de", "den", "der", "van", "vom", "von", "la", "le"}) {
    if (word == particle) return true;
  }
  return false;
}

bool KeepsSmallLetter(std::string_view word) {
  if (IsParticle(word)) return true;
  // Covers a particle written together with its name: "deVries" keeps its small d, while "dean"
  // becomes "Dean". The unsigned comparison keeps accented letters, whose codes are above 127,
  // from counting as capitals.
  if (word.size() >= 3 && word.substr(0, 2) == "de" && static_cast<unsigned char>(word[2]) < 'a') return true;
  return word.substr(0, 2) == "d'" || word.substr(0, 2) == "l'";
}

void FormatSurname(std::string& surname, size_t firstNameLength) {
  MarkDoubleF(surname);
  size_t start = 0;
  // Each word is looked at on its own: a particle keeps its small letter,
  // the name after it is capitalised ("van der berg" gives "van der Berg").
  while (start <= surname.size()) {
    size_t end = start;
    while (end < surname.size() && !IsWordBreak(surname[end])) ++end;
    const std::string_view word(surname.data() + start, end - start);
    if (!word.empty() && !KeepsSmallLetter(word)) surname[start] = RaiseLetter(surname[start]);
    // Read after the first letter has been raised, so "mcdonald" is seen as "Mc" and becomes
    // "McDonald", and "o'neil" becomes "O'Neil".
    const std::string_view two = std::string_view(surname).substr(start, std::min<size_t>(2, end - start));
    if (two == "l'" || two == "d'" || two == "O'" || two == "Mc") {
      if (start + 2 < end) surname[start + 2] = RaiseLetter(surname[start + 2]);
    } else if (two == "St" && start + 2 < surname.size() && surname[start + 2] == ' ' &&
               surname.size() + firstNameLength <= 32) {
      // "st john" becomes "St. John"; end moves along with the blank. A name that already has the
      // point has no blank straight after "St" and gets no second one.
      surname.insert(start + 2, 1, '.');
      end += 1;
    }
    start = end + 1;
  }
  ApplyAccentCodes(surname);
}

}  // namespace

void ApplyAccentCodes(std::string& text) {
  for (size_t code = 0; code < kAccentCodes.size(); ++code) {
    size_t at = 0;
    while ((at = text.find(kAccentCodes[code], at)) != std::string::npos) {
      if (at > 0) {
        for (const AccentRow& row : kAccentTable) {
          if (row.letter == text[at - 1] && row.result[code] != 0) {
            text[at - 1] = static_cast<char>(row.result[code]);
            break;
          }
        }
      }
      // The position is not advanced, as the next character has moved into it. In "e//" the first
      // code gives the accent and the second, now after an accented letter, just disappears.
      text.erase(at, 1);
    }
  }
}

void FormatPupilName(Program& p, std::string& surname, std::string& firstName) {
  for (;;) {
    if (p.settings.isOn(Setting::NameCapitalisation)) {
      FormatFirstName(firstName);
      // The first name's length is passed on after its accent codes have gone.
      FormatSurname(surname, firstName.size());
      return;
    }
    std::string joined = firstName + surname;
    ApplyAccentCodes(joined);
    // Every accent code is removed by ApplyAccentCodes, so an unchanged text means there were
    // none. The joined copy serves only this test, and the names themselves stay as typed.
    if (joined == firstName + surname) return;
    CopyPage(p, page::kBehindDialog, page::kShown);
    OpenWindow(p, 5, 56, colour::kBrown);
    const int row = CursorRow(p);
    PrintAt(p, row, 14, "The name you have just entered contians accent codes,");
    PrintAt(p, row + 1, 14, "although automatic name formatting is turned off.");
    PrintAt(p, row + 2, 14, "Would you like to re-enable this feature? (Y/N)");
    const std::string answer = AskChoice(p, "YN", HelpTopic::AccentCodesWithoutCapitalisation);
    if (answer != "Y") return;
    // The loop then starts again and formats the names with the setting on.
    p.settings[Setting::NameCapitalisation] = "On";
  }
}

}  // namespace pel
