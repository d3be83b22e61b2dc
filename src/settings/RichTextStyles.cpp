/*
 * Keeps the four custom styles fit for use and turns the bytes of RICHTEXT.STY into the same form.
 * ImportStyleFile stores what ParseStyleFile finds without checking it, so CheckCustomStyles has
 * to run afterwards, once all sources have been applied. Both paths work on the packed options
 * text, in which a field is found by its position alone, so a field of the wrong width would shift
 * all those behind it.
 */
#include "settings/RichTextStyles.h"

#include <vector>

#include "data/FileGuard.h"
#include "model/Settings.h"
#include "program/Program.h"
#include "screen/ErrorHandling.h"
#include "screen/FieldChecks.h"
#include "screen/Text.h"

namespace pel {

namespace {

constexpr const char* kStyleFileName = "RICHTEXT.STY";

// Pads a one-digit number on the right, so that 7 becomes "7 " and field k starts at character (k
// - 1) * 2.
std::string FieldText(int value) {
  std::string s = std::to_string(value);
  if (s.size() < 2) s += ' ';
  return s;
}

// Font and options settings alternate in the Setting enum, hence the step of 2: style 3's font
// lies 4 places after style 1's. Reordering the enum breaks both functions.
Setting FontSetting(int style) { return static_cast<Setting>(static_cast<int>(Setting::CustomStyle1Font) + 2 * (style - 1)); }
Setting OptionsSetting(int style) { return static_cast<Setting>(static_cast<int>(Setting::CustomStyle1Options) + 2 * (style - 1)); }

}  // namespace

// Field 5 of the default options starts at character 8 and reads "18". Reading stops at the first
// character that is not a digit, so the padding blank does no harm.
int StyleField(std::string_view options, int field) {
  const size_t at = static_cast<size_t>(field - 1) * 2;
  if (field < 1 || at >= options.size()) return 0;
  const std::string_view text = options.substr(at, 2);
  size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  int n = 0;
  while (i < text.size() && text[i] >= '0' && text[i] <= '9') n = n * 10 + (text[i++] - '0');
  return negative ? -n : n;
}

void CheckCustomStyle(std::string& fontName, std::string& options) {
  std::string name = TrimBlanks(FilterCharacters(fontName, 1, 1, std::string("\x07") + " -()*+"));
  fontName = name.empty() ? std::string(kDefaultFontName) : name.substr(0, 41);
  // Field 1 is taken from the repaired name, so it has to follow the cut to 41 characters; the old
  // field 1 is ignored.
  std::string rebuilt = FieldText(static_cast<int>(fontName.size()));
  for (int k = 2; k <= kStyleFields; ++k) {
    const int value = StyleField(options, k);
    // A missing field reads as 0 and so gets the default, except where the minimum is itself 0, as
    // in field 3.
    const bool inRange = value >= StyleField(kStyleOptionMinima, k) && value <= StyleField(kStyleOptionMaxima, k);
    rebuilt += FieldText(inRange ? value : StyleField(kDefaultStyleOptions, k));
  }
  options = rebuilt;
}

void CheckCustomStyles(Program& p) {
  for (int style = 1; style <= 4; ++style) {
    CheckCustomStyle(p.settings[FontSetting(style)], p.settings[OptionsSetting(style)]);
  }
}

void ParseStyleFile(std::string_view bytes, ImportedStyle (&styles)[4]) {
  // 264 is four records of 25 number bytes and a name of up to 41 characters.
  bytes = bytes.substr(0, 264);
  size_t at = 0;
  for (ImportedStyle& style : styles) {
    std::vector<std::string> fields;
    for (int k = 0; k < 25 && at < bytes.size(); ++k, ++at) {
      fields.push_back(FieldText(static_cast<unsigned char>(bytes[at])));
    }
    // The record's first byte is the length of the name that follows its numbers.
    const size_t nameLength = fields.empty() ? 0 : static_cast<unsigned char>(bytes[at - fields.size()]);
    if (fields.size() > 13) {
      // The older layout had no alignment for the section headings and
      // no fields of their own for the area titles.
      std::vector<std::string> moved(fields.begin(), fields.begin() + 13);
      moved.push_back("1 ");
      moved.push_back(fields[13]);
      // Fields 16 to 18 repeat the section headings' formatting, size and underlining. A full
      // record of 25 grows to 13 + 2 + 14 = 29 fields; the four margins are still missing, read as
      // 0 and get their defaults in the later check.
      moved.insert(moved.end(), fields.begin() + 11, fields.end());
      fields = moved;
    }
    style.options.clear();
    for (const std::string& f : fields) style.options += f;
    style.fontName = std::string(bytes.substr(std::min(at, bytes.size()), nameLength));
    // Names are stored at their own length, so the next record starts right behind this one.
    at = std::min(at + nameLength, bytes.size());
  }
}

void ImportStyleFile(Program& p) {
  const std::string directory;
  std::string bytes;
  const ProbedRead read = ReadProbedFile(p, FileKind::StyleRead, directory, kStyleFileName, bytes);
  if (read == ProbedRead::Read) {
    ImportedStyle styles[4];
    ParseStyleFile(bytes, styles);
    for (int s = 1; s <= 4; ++s) {
      p.settings[FontSetting(s)] = styles[s - 1].fontName;
      p.settings[OptionsSetting(s)] = styles[s - 1].options;
    }
  }
  // A file that is there but could not be read (a media error, a server
  // that timed out) stays for a later run: deleted unread, its styles would
  // be lost.
  if (read != ProbedRead::CannotRead && p.dos.exists(directory + kStyleFileName)) {
    const ErrorContextScope removing(p, context::kFileGuard);
    Attempt(p, [&] { return p.dos.removeFile(directory + kStyleFileName); });
  }
}

}  // namespace pel
