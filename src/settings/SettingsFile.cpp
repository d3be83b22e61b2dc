/*
 * Moves the settings between their text file and memory. On reading, the text is split into lines,
 * each line into key and value, and each value goes through the rule its schema entry gives; a
 * value that breaks a number or extension rule leaves the earlier setting standing. Writing walks
 * the same schema in order. The fileUnread flag links the two directions: set when the current
 * file could not be read or a damaged one could not be copied, it stops the normal write at the
 * end of the run.
 */
#include "settings/SettingsFile.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "data/FileGuard.h"
#include "model/SettingsSchema.h"
#include "program/Program.h"
#include "screen/ErrorHandling.h"
#include "screen/FieldChecks.h"
#include "screen/Screen.h"
#include "screen/ScreenKit.h"
#include "screen/Text.h"
#include "settings/RichTextStyles.h"

namespace pel {

namespace {

constexpr char kAltComment = '\x9D';  // character 157 also starts a comment

std::string_view TrimLeft(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  return s;
}

std::string_view TrimRight(std::string_view s) {
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// An empty value reads as 0. Where 0 lies in the range, "0" is stored; otherwise the setting is
// cleared if its rule allows that. The number is stored in plain form, so "07.6" becomes "8".
void ApplyNumber(Settings& s, Setting which, const SettingSchema& rule, std::string_view value) {
  if (value.find('%') != std::string_view::npos) return;
  int n = 0;
  if (!ReadSettingsNumber(value, n)) return;
  if (n >= rule.minimum && n <= rule.maximum) {
    s[which] = std::to_string(n);
  } else if (rule.emptyAllowed && value.empty()) {
    s[which].clear();
  }
}

void ApplyValue(Program& p, Setting which, std::string_view value) {
  Settings& s = p.settings;
  const SettingSchema& rule = SchemaOf(which);
  // These three settings have checks of their own and return before the general rule kinds are
  // looked at.
  switch (which) {
    case Setting::PossibleYearGroups: s[which] = ApplyYearGroupRule(value, s[which]); return;
    case Setting::WordProcessorDirectory:
      // An empty directory keeps the current one, because NormaliseDirectory would turn it into a
      // root path.
      if (!value.empty()) s[which] = NormaliseDirectory(value);
      return;
    case Setting::RecordFileExtension: {
      const std::string extension = RaiseLetters(value);
      if (CheckExtension(extension) == 0) s[which] = extension;
      return;
    }
    default: break;
  }
  switch (rule.kind) {
    case RuleKind::Range: ApplyNumber(s, which, rule, value); break;
    case RuleKind::Length: {
      // The cut to the allowed length comes before the printer codes are normalised, so the limit
      // applies to the text as typed in the file.
      std::string text(value.substr(0, static_cast<size_t>(rule.maxLength)));
      if (which == Setting::PrintStyle || which == Setting::DraftOn || which == Setting::DraftOff) {
        NormalisePrinterCodes(text);
      }
      s[which] = text;
      break;
    }
    case RuleKind::Words: s[which] = MapSettingWord(value, which, s[which]); break;
    case RuleKind::Special: break;
  }
}

// Removes every "." that directly follows a backslash, again and again.
void DropDotsAfterBackslash(std::string& s) {
  // The search resumes at the same backslash after an erase, so a run of dots goes completely:
  // "\..DATA" becomes "\DATA".
  size_t i = 0;
  while ((i = s.find("\\.", i)) != std::string::npos) s.erase(i + 1, 1);
}

// One directory name brought to the 8.3 form; empty when it goes.
std::string EightDotThree(std::string name) {
  if (!name.empty() && name.back() == '.') name.pop_back();
  if (name.empty()) return name;
  const size_t dot = name.find('.');
  if (dot == std::string::npos) return name.substr(0, 8);
  // The name part is cut to 8 characters and the extension, freed of further dots, to 3:
  // "LONGFILENAME.TEXT" gives "LONGFILE.TEX" and "A.B.C" gives "A.BC".
  std::string before = name.substr(0, std::min<size_t>(dot, 8));
  std::string after;
  for (char c : name.substr(dot + 1)) {
    if (c != '.') after += c;
  }
  return before + "." + after.substr(0, 3);
}

}  // namespace

bool ReadSettingsNumber(std::string_view text, int& number) {
  size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  // Summing in a double lets a long row of digits grow without integer overflow; if it reaches
  // infinity, the function returns false and leaves number untouched.
  double value = 0;
  while (i < text.size() && IsDigit(text[i])) value = value * 10 + (text[i++] - '0');
  if (i < text.size() && text[i] == '.') {
    double scale = 0.1;
    for (++i; i < text.size() && IsDigit(text[i]); ++i, scale /= 10) value += (text[i] - '0') * scale;
  }
  if (!std::isfinite(value)) return false;
  value = std::nearbyint(negative ? -value : value);  // halves go to the even neighbour
  // The remainder brings the value into the range of int before the cast: 40000 gives 7233 and
  // -40000 gives -7233.
  number = static_cast<int>(std::fmod(value, 32767.0));
  return true;
}

void ApplySettingsLine(Program& p, std::string_view raw) {
  std::string_view line = raw;
  // Comments are cut before the line is split, so a semicolon ends a value wherever it stands.
  if (const size_t c = line.find(';'); c != std::string_view::npos) line = line.substr(0, c);
  if (const size_t c = line.find(kAltComment); c != std::string_view::npos) line = line.substr(0, c);
  line = TrimRight(TrimLeft(line));
  // The first equals sign divides the line; later ones belong to the value.
  const size_t eq = line.find('=');
  if (eq == std::string_view::npos) return;
  // The key is copied into a string in this same statement, because TrimRight returns a view into
  // the temporary that RaiseLetters makes.
  const std::string key(TrimRight(RaiseLetters(line.substr(0, eq))));
  const std::string_view value = TrimLeft(line.substr(eq + 1));
  Setting which{};
  if (FindSettingByKey(key, which)) {
    ApplyValue(p, which, value);
    return;
  }
  // The length limit leaves room for two characters after AREA. A bare "AREA" reads as slot 0 and
  // is refused below.
  if (key.size() < 7 && key.rfind("AREA", 0) == 0) {
    int slot = 0;
    if (ReadSettingsNumber(std::string_view(key).substr(4), slot) && slot >= 1 && slot <= kAreaSlots) {
      p.settings.areas[static_cast<size_t>(slot - 1)] = std::string(value.substr(0, 55));
    }
  }
}

void ApplySettingsText(Program& p, std::string_view bytes) {
  size_t start = 0;
  while (start < bytes.size()) {
    // CR LF, a lone CR and a lone LF each end a line, and a last line without an end is applied
    // too.
    size_t end = start;
    while (end < bytes.size() && bytes[end] != '\r' && bytes[end] != '\n') ++end;
    ApplySettingsLine(p, bytes.substr(start, end - start));
    if (end < bytes.size() && bytes[end] == '\r') ++end;
    if (end < bytes.size() && bytes[end] == '\n') ++end;
    start = end;
  }
}

void CompactAreas(Program& p) {
  auto& areas = p.settings.areas;
  int count = 0;
  for (size_t i = 0; i < areas.size(); ++i) {
    if (areas[i].empty()) continue;
    // The slot at count is empty whenever it differs from i, so the swap closes gaps and keeps the
    // order: slots 1, 3 and 4 become 1, 2 and 3.
    if (static_cast<int>(i) != count) std::swap(areas[static_cast<size_t>(count)], areas[i]);
    ++count;
  }
  p.settings.areaCount = count;
  // The group starts are checked last, when the slots and areaCount are final.
  CheckAreaGroupStarts(p.settings);
}

void ReadSettingsFile(Program& p) {
  // The styles are imported first, so that the lines of the settings file are applied on top of
  // them.
  ImportStyleFile(p);
  for (const char* name : {kSettingsFileName, kOlderSettingsFileName}) {
    std::string bytes;
    const ProbedRead read = ReadProbedFile(p, FileKind::SettingsRead, "", name, bytes);
    if (read == ProbedRead::Read) {
      ApplySettingsText(p, bytes);
      CompactAreas(p);
      break;
    }
    if (read == ProbedRead::CannotRead) {
      // There but unreadable: the defaults stand in for this run, and the
      // file is not written over with them.
      p.settings.fileUnread = name == std::string_view(kSettingsFileName);
      break;
    }
    // Both names are looked for in the same place, so without a directory the second try is
    // pointless.
    if (read == ProbedRead::NoDirectory) break;
  }
  // This runs whether or not a file was found, as the imported styles need the check as well.
  CheckCustomStyles(p);
}

std::string SettingsFileText(const Program& p) {
  std::string out;
  auto line = [&out](std::string_view text) {
    out += text;
    out += "\r\n";
  };
  line("; PELMORIN version 2.2 Initialisation File");
  std::string_view section;
  for (int i = 0; i < kSettingCount; ++i) {
    const Setting which = static_cast<Setting>(i);
    const SettingSchema& rule = SchemaOf(which);
    // A heading is written whenever the section changes, so the schema has to keep the settings of
    // a section together; otherwise its heading would appear twice.
    if (rule.section != section) {
      line("");
      line(rule.section);
      section = rule.section;
    }
    line(std::string(rule.key) + "=" + p.settings[which]);
  }
  line("");
  line("[Record Areas]");
  // Empty slots are written too, so the file lists all of them.
  for (int slot = 1; slot <= kAreaSlots; ++slot) line("Area" + std::to_string(slot) + "=" + p.settings.area(slot));
  return out;
}

void KeepDamagedSettingsFile(Program& p) {
  std::string bytes;
  if (ReadProbedFile(p, FileKind::SettingsRead, "", kSettingsFileName, bytes) != ProbedRead::Read) return;
  if (!KeepDamagedCopy(p, "", kSettingsFileName, bytes)) p.settings.fileUnread = true;
}

bool WriteSettingsFile(Program& p, bool defaultForm) {
  if (defaultForm) {
    // Any failure here ends the program with its own message.
    InstallDefaultAreas(p.settings);
    const ErrorContextScope writingDefaults(p, context::kWritingDefaultSettings);
    std::string directory;
    bool written = false;
    if (ProbeFile(p, FileKind::SettingsWrite, directory, kSettingsFileName).mayWrite()) {
      const std::string bytes = SettingsFileText(p);
      written = Attempt(p, [&] { return p.dos.replaceFile(directory + kSettingsFileName, bytes); });
    }
    p.startup.defaultFileWritten = written;
    return written;
  }
  OpenWindow(p, 3, 16, colour::kBrown);
  Print(p, "Please wait...");
  p.machine.present();  // seen while the file is written
  // The text in memory may be mere defaults here, so the file stays as it is. An attended run gets
  // a closing note, and the caller sees false.
  if (p.settings.fileUnread) {
    if (!p.errors.unattended) {
      p.startup.closingNotes.push_back(std::string("Not saved: the settings ") + kSettingsFileName +
                                       " (the file there could not be read, so it was left as it is).");
    }
    return false;
  }
  return WriteDataFile(p, FileKind::SettingsWrite, "", kSettingsFileName, SettingsFileText(p));
}

std::string NormaliseDirectory(std::string_view text) {
  std::string s = RaiseLetters(text);
  auto isLetter = [](char c) { return c >= 'A' && c <= 'Z'; };
  if (s.size() < 2) {
    if (s.size() == 1 && isLetter(s[0])) {
      s += ':';
    } else {
      // Empty text ends up as "C:\", and a single letter, handled above, as the root of that
      // drive.
      s = "C:" + s;
    }
  } else if (!(isLetter(s[0]) && s[1] == ':')) {
    s = "C:" + s;
  }
  s = FilterCharacters(s, 3, 2, "*?/<>:+;|[(),]\" ");
  // The closing backslash guarantees that each search in the loop below finds an end for its name.
  if (s.empty() || s.back() != '\\') s += '\\';
  if (s.size() < 3 || s[2] != '\\') s.insert(2, "\\");
  DropDotsAfterBackslash(s);
  // Each name between two backslashes, left to right.
  std::string out = s.substr(0, 3);
  size_t start = 3;
  while (start < s.size()) {
    const size_t end = s.find('\\', start);
    const std::string name = EightDotThree(s.substr(start, end - start));
    // Empty names are dropped, which collapses doubled backslashes: "C:\..\DATA" loses its dots,
    // becomes "C:\\DATA\" and comes out as "C:\DATA\".
    if (!name.empty()) out += name + "\\";
    start = end + 1;
  }
  return out;
}

}  // namespace pel
