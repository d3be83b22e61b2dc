#pragma once
// The settings file PELM_V22.INI in the home directory: the 46 settings in
// three sections and the 17 record area slots, one key=value line each,
// with CR LF line ends. The older PELMORIN.INI is read when the current
// file is missing or empty; it is never written.

#include <string>
#include <string_view>

namespace pel {

struct Program;

inline constexpr const char* kSettingsFileName = "PELM_V22.INI";
inline constexpr const char* kOlderSettingsFileName = "PELMORIN.INI";

// Imports an old style file, reads the settings file found (if any) and
// then checks the four custom styles.
void ReadSettingsFile(Program& p);

// Applies the lines of a settings file to the settings and area slots.
// Unknown lines and bad values are skipped.
void ApplySettingsText(Program& p, std::string_view bytes);
// Applies one line (comments and blanks are dealt with here).
void ApplySettingsLine(Program& p, std::string_view line);
// After the last line: area slots compacted, area count set, group starts
// checked.
void CompactAreas(Program& p);

// The complete text of the file as it is written.
std::string SettingsFileText(const Program& p);

// Normal form: "Please wait..." window, the settings as they are.
// Default form (/W): the 16 default areas are installed first and any
// failure ends the program. The file is replaced only by a complete new
// one. Returns true when it was written.
bool WriteSettingsFile(Program& p, bool defaultForm);
// The settings file is damaged (it names no record areas) and the teacher
// chose the default areas: the file is kept beside itself first
// (PELM_V22.BAD), and when no copy can be made it is not written over at
// the end of the run.
void KeepDamagedSettingsFile(Program& p);

// A legal absolute DOS directory path ending in a backslash: "records"
// gives "C:\RECORDS\".
std::string NormaliseDirectory(std::string_view text);

// The leading number of a settings value: blanks skipped, a sign, digits
// and a decimal fraction, rounded half to even and reduced modulo 32767
// (keeping its sign). Text without a number reads as 0. False when the
// number is too large to be read at all.
bool ReadSettingsNumber(std::string_view text, int& number);

}  // namespace pel
