#pragma once
// How each line of a record file is written in the three output formats.
//
// "ASCII Text" writes a line as it is, in code page 437. "ANSI Text"
// converts it to the Windows character set with typographic quotes,
// apostrophes, dashes and ellipses. "Rich Text" converts it the same way,
// escapes it and wraps it in a paragraph formatted by the active rich-text
// style, chosen by the kind of line (the item kind). Every line ends with
// carriage return and line feed.
//
// A record file is built whole in memory (RecordFileOutput) and only then
// written to the disk, so a file on the disk is either the old one or the
// complete new one.

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "settings/RichTextStyles.h"

namespace pel {

struct Program;
struct Settings;

// The value of RecordOutputFormat as a number: 0 ASCII, -1 ANSI, 1 Rich Text.
enum class OutputFormat : int { Ascii = 0, Ansi = -1, RichText = 1 };
OutputFormat OutputFormatOf(const Settings& settings);

// What a line of a record file is; the Rich Text formatting depends on it.
enum class ItemKind : int {
  SchoolAndYear = 1,
  AttendanceHeading = 2,
  AttendanceText = 3,
  AreaTitle = 4,
  SubjectDescription = 5,
  EntryParagraph = 6,
  StaffSignature = 7,
  PersonalDetails = 8,
  AttendanceLine = 9,
  LastAreaParagraph = 10,
  BlankBetweenAreas = 11,
  BlankKeptWithNext = 12,
  ParentSignature = 13,
  SectionTitle = 14,
};

// The style a Rich Text record is formatted with: the font name and the
// 33 options of its style options text (option(i), 1-based).
struct RichTextStyle {
  std::string fontName;
  std::array<int, 34> options{};  // options[0] unused
  int option(StyleOption o) const { return options[static_cast<size_t>(o)]; }
};
// The number at the end of ActiveRichTextStyle: 1-4 for the custom styles,
// 0 for the default style.
int ActiveStyleNumber(const Settings& settings);
// The active style: custom style n's font and options, or the built-in
// default style for 0 (whatever the custom styles hold).
RichTextStyle ActiveRichTextStyle(const Settings& settings);

// Millimetres as twips, to the nearest whole twip (25 mm: 1418).
int Twips(int millimetres);

// "{" + \b, \i or \b\i for formatting 2-4 + "\fs" + twice the size +
// \ul, \uldb or \uld for underlining 2-4 + " ".
std::string RtfCharFormat(int underlining, int size, int formatting);
// "\qc", "\qj" or "\qr" for alignments 2-4; nothing for 1 (left).
std::string RtfAlignment(int alignment);

// Code page 437 as the Windows character set, with typographic quotes
// (opening and closing by a state that starts closed in every line; after
// a digit a quote or apostrophe stays a plain inch or foot mark),
// apostrophes, grave accents, line-drawing dashes as one em dash and, in
// lines of kinds below 7, "..." as an ellipsis.
std::string ToWindowsText(std::string_view text, ItemKind kind);

// The conversion of code page 437 characters 128-173 and the few letters
// and signs above them that Windows-1252 also has; 0 where a character
// stays as it is (158, 169 and everything not listed).
const std::array<unsigned char, 256>& WindowsCharacterTable();
// The same table made by the system's character set conversion, when the
// system has one that knows both code pages (empty otherwise), and the
// table as written into the program.
std::array<unsigned char, 256> WindowsCharacterTableFromIconv(bool& available);
const std::array<unsigned char, 256>& BuiltInWindowsCharacterTable();

// The escaped form of Windows text for a Rich Text paragraph.
std::string EscapeRtf(std::string_view windowsText);

// A record file being built: its format, the active style (for Rich
// Text) and the bytes so far.
struct RecordFileOutput {
  RecordFileOutput(const Settings& settings, OutputFormat format);
  OutputFormat format;
  RichTextStyle style;
  std::string bytes;
  // When set, every line written is also noted here with its kind, as it
  // was handed over (to look at the layout of a record).
  std::vector<std::pair<ItemKind, std::string>>* lines = nullptr;

  // What a Rich Text paragraph of the kind holds before its text (after a
  // page break when `pageBreak`: the text then starts with a form feed),
  // made once for the style, and what ends it.
  const std::string& paragraphStart(ItemKind kind, bool pageBreak);
  static std::string_view paragraphEnd(ItemKind kind);

 private:
  std::array<std::optional<std::string>, 2 * (static_cast<size_t>(ItemKind::SectionTitle) + 1)> paragraphStarts_;
};

// Writes one line of the record file, ending it with carriage return and
// line feed: the bytes EncodeItem gives, most lines converted straight into
// `out.bytes` in one pass. The record is built whole in memory, where a
// write cannot fail; the file is written from it in one step.
void WriteItem(Program& p, RecordFileOutput& out, std::string_view text, ItemKind kind);
// The line as it is written (without the line end), made step by step: the
// Windows text, the fractions, the escapes, the paragraph.
// With FractionCreation on, a lone "3/4" in the text formats other than
// ASCII becomes the three-quarters sign.
std::string EncodeItem(Program& p, const RecordFileOutput& out, std::string_view text, ItemKind kind);

// The five header lines of a Rich Text record file: font table, colour
// table, document information (title, subject, author, creation time) and
// the A4 page with the style's margins.
void WriteRtfHeader(Program& p, RecordFileOutput& out, std::string_view pupilName);
// The document information line of that header (its fourth line, without
// the line end) for a title and subject in code page 437: the author is
// the teacher, the creation time now.
std::string RtfInfoLine(Program& p, std::string_view title, std::string_view subject);

}  // namespace pel
