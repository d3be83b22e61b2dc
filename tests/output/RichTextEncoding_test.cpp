/*
 * Checks how one line of a record becomes bytes in the three output formats: unchanged for Ascii,
 * in the Windows character set for Ansi, and as a formatted paragraph for Rich Text. The tests go
 * from the parts to the whole: ToWindowsText and its character table, the small Rich Text code
 * helpers, then EncodeItem, WriteItem and the document header. EncodeItem returns a line without
 * its line end, while WriteItem appends the same line plus CR LF to the output's bytes, and one
 * test holds the two against each other. A RecordFileOutput is made from the settings and a
 * format, so the tests choose the style before making one. The header opens a Rich Text group that
 * the parent's signature closes, which ties the first and last line of a document together.
 */
#include "output/RichTextEncoding.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/SettingsSchema.h"
#include "screen/ErrorHandling.h"
#include "support/ProgramHarness.h"

namespace pel {
namespace {

using testing::ProgramHarness;

// A program with default settings and a fixed school year. The year text begins with a blank, and
// the header test expects a single blank before the year.
struct Harness : ProgramHarness {
  Harness() {
    InstallDefaultSettings(program.settings);
    program.startup.schoolYearText = " 2026-27";
  }
  // Makes a new output on each call, so a test can change the style or fraction setting between
  // two calls and see the effect.
  std::string encode(OutputFormat format, std::string_view text, ItemKind kind) {
    RecordFileOutput out(program.settings, format);
    return EncodeItem(program, out, text, kind);
  }
};

// A style options text from its 33 values.
std::string Options(const std::vector<int>& values) {
  // Fields are two characters wide and follow each other without a separator: 5 and 18 become "5
  // 18". A value above 99 would take three characters and shift all fields after it.
  std::string text;
  for (int v : values) {
    std::string field = std::to_string(v);
    if (field.size() < 2) field += ' ';
    text += field;
  }
  return text;
}

struct WindowsCase {
  const char* what;
  std::string text;
  ItemKind kind;
  std::string expected;
};

// Double quotes alternate between opening and closing, and the state starts closed on each line. A
// quote after a digit is left as an inch mark only while no quote is open: in "a 6\" ruler" it
// stays, but in "\"Page 6\" was" the first quote is open, so the second one closes it. Whether
// three dots become an ellipsis depends on the kind of line, since the dots of a signature line
// are there to be written on.
TEST(ToWindowsText, QuotesDashesEllipsesAndAccents) {
  const WindowsCase cases[] = {
      {"double quotes open and close", "He said \"yes\".", ItemKind::EntryParagraph, "He said \x93yes\x94."},
      {"an inch mark after a digit stays", "a 6\" ruler", ItemKind::EntryParagraph, "a 6\" ruler"},
      {"an open quote closes even after a digit", "\"Page 6\" was", ItemKind::EntryParagraph, "\x93Page 6\x94 was"},
      {"the quote state starts closed on every line", "\"", ItemKind::EntryParagraph, "\x93"},
      {"apostrophe", "Tom's", ItemKind::EntryParagraph, "Tom\x92s"},
      {"a foot mark after a digit stays", "5'", ItemKind::EntryParagraph, "5'"},
      {"the first character counts as after a letter", "'tis", ItemKind::EntryParagraph, "\x92tis"},
      {"grave accent", "`quoted'", ItemKind::EntryParagraph, "\x91quoted\x92"},
      {"ellipsis in an entry paragraph", "Well done...", ItemKind::EntryParagraph, "Well done\x85"},
      {"ellipsis in a subject description", "and so on...", ItemKind::SubjectDescription, "and so on\x85"},
      {"four dots: an ellipsis and a full stop", "....", ItemKind::EntryParagraph, "\x85."},
      {"signature dots stay", "Date: ......", ItemKind::StaffSignature, "Date: ......"},
      {"parent's signature dots stay", "...", ItemKind::ParentSignature, "..."},
      {"last area's paragraphs keep their full stops", "Well done...", ItemKind::LastAreaParagraph,
       "Well done..."},
      {"line-drawing dashes become one em dash", "a \xC4\xC4\xC4 b", ItemKind::EntryParagraph, "a \x97 b"},
      {"two dashes apart are two em dashes", "\xC4x\xC4", ItemKind::EntryParagraph, "\x97x\x97"},
      {"e acute", "caf\x82", ItemKind::EntryParagraph, "caf\xE9"},
      {"one half typed as the fraction character", "\xAB an hour", ItemKind::EntryParagraph, "\xBD an hour"},
      {"pound, florin, inverted exclamation", "\x9C\x9F\xAD", ItemKind::EntryParagraph, "\xA3\x83\xA1"},
      {"peseta and reversed not sign have no counterpart", "\x9E\xA9", ItemKind::EntryParagraph, "\x9E\xA9"},
      {"sharp s, plus-minus, division, degree, squared", "\xE1\xF1\xF6\xF8\xFD", ItemKind::EntryParagraph,
       "\xDF\xB1\xF7\xB0\xB2"},
      {"box and other characters stay", "\xB3\xDB\xAE", ItemKind::EntryParagraph, "\xB3\xDB\xAE"},
      {"backslash and braces stay in Windows text", "a\\b{c}", ItemKind::EntryParagraph, "a\\b{c}"},
  };
  for (const WindowsCase& c : cases) EXPECT_EQ(ToWindowsText(c.text, c.kind), c.expected) << c.what;
}

TEST(ToWindowsText, TheSystemConversionGivesExactlyTheBuiltInTable) {
  // Set by the call below. Where the system cannot do the conversion there is nothing to compare
  // with, so the test is skipped instead of failing.
  bool available = false;
  const auto fromSystem = WindowsCharacterTableFromIconv(available);
  if (!available) GTEST_SKIP() << "this system's iconv does not convert code page 437 to Windows-1252";
  EXPECT_EQ(fromSystem, BuiltInWindowsCharacterTable());
  const auto& table = WindowsCharacterTable();
  // Pairs of code page 437 and Windows-1252 codes. 130 is \x82, e acute, and goes to 233, \xE9. A
  // target of 0 marks a character without a replacement; ToWindowsText leaves such a byte as it
  // is, as the cases with \x9E and \xA9 above show.
  const std::pair<int, int> examples[] = {{128, 199}, {130, 233}, {156, 163}, {159, 131}, {171, 189},
                                          {172, 188}, {173, 161}, {158, 0},   {169, 0},   {174, 0}};
  for (const auto& [from, to] : examples) EXPECT_EQ(table[static_cast<size_t>(from)], to) << from;
}

TEST(RtfCodes, CharFormatAlignmentAndTwips) {
  // The arguments are type style, size in points and underline. Rich Text counts sizes in half
  // points, so 18 becomes \fs36. The group opened here is left open for the caller, which closes
  // it after the text.
  EXPECT_EQ(RtfCharFormat(2, 18, 2), "{\\b\\fs36\\ul ");
  EXPECT_EQ(RtfCharFormat(3, 12, 3), "{\\i\\fs24\\uldb ");
  EXPECT_EQ(RtfCharFormat(4, 10, 4), "{\\b\\i\\fs20\\uld ");
  EXPECT_EQ(RtfCharFormat(1, 12, 1), "{\\fs24 ");
  EXPECT_EQ(RtfAlignment(1), "");
  EXPECT_EQ(RtfAlignment(2), "\\qc");
  EXPECT_EQ(RtfAlignment(3), "\\qj");
  EXPECT_EQ(RtfAlignment(4), "\\qr");
  // A value outside 1 to 4 gives no code, the same as left alignment.
  EXPECT_EQ(RtfAlignment(9), "");
  // Millimetres to twips. The results fit a factor of 56.7 rounded to the nearest whole number: 25
  // * 56.7 = 1417.5 gives 1418, and 3 * 56.7 = 170.1 gives 170. The exact 1440 / 25.4 would give
  // 1417 for 25, so changing the factor moves the default margins.
  EXPECT_EQ(Twips(25), 1418);
  EXPECT_EQ(Twips(3), 170);
  EXPECT_EQ(Twips(10), 567);
  EXPECT_EQ(Twips(0), 0);
}

struct RtfCase {
  const char* what;
  std::string text;
  ItemKind kind;
  std::string expected;
};

// A line is \pard, the paragraph codes, then a group with the character format, the text and \par.
// A leading form feed turns into \page and leaves the text. Personal details and the attendance
// line are split at their colons into bold labels and plain values, the attendance line twice. The
// blank after a code such as \rdblquote ends that code and is not printed, which is why two blanks
// follow it when the text has one. The parent's signature ends in a second brace, which closes the
// whole document.
TEST(RichTextLines, EveryKindWithTheDefaultStyle) {
  Harness h;
  const RtfCase cases[] = {
      {"school and year", "HILLSIDE SCHOOL 2026-27", ItemKind::SchoolAndYear,
       "\\pard\\plain \\keep\\keepn\\qc {\\b\\fs36\\ul HILLSIDE SCHOOL 2026-27\\par }"},
      {"attendance heading", "Matters:", ItemKind::AttendanceHeading, "\\pard \\keep\\keepn {\\b\\fs24 Matters:\\par }"},
      {"attendance text", "Ill in May.", ItemKind::AttendanceText, "\\pard \\keep\\keepn {\\fs24 Ill in May.\\par }"},
      {"area title", " READING", ItemKind::AreaTitle, "\\pard \\keep\\keepn\\li170 {\\b\\fs28  READING\\par }"},
      {"area title after a page break", "\fREADING", ItemKind::AreaTitle,
       "\\pard \\page\\keep\\keepn\\li170 {\\b\\fs28 READING\\par }"},
      {"subject description", "We read.", ItemKind::SubjectDescription,
       "\\pard \\keep\\keepn\\qj {\\i\\fs24 We read.\\par }"},
      {"entry paragraph", "Tom reads.", ItemKind::EntryParagraph, "\\pard \\keep\\keepn\\qj {\\fs24 Tom reads.\\par }"},
      {"last area's paragraph", "Tom sings.", ItemKind::LastAreaParagraph,
       "\\pard \\keep\\keepn\\qj {\\fs24 Tom sings.\\par }"},
      {"staff signature", "Teacher's Signature: ..\t\tDate: .", ItemKind::StaffSignature,
       "\\pard \\keep\\keepn {\\fs24 Teacher\\rquote s Signature: ..\\tab \\tab Date: .\\par }"},
      {"personal details", "Name: Jo Bell", ItemKind::PersonalDetails,
       "\\pard \\keep\\keepn {\\b\\fs24 Name:}{\\fs24  Jo Bell\\par }"},
      {"attendance line", "Total number of sessions this year: 380       Number of unauthorised absences: 3",
       ItemKind::AttendanceLine,
       "\\pard \\keep\\keepn {\\b\\fs24 Total number of sessions this year:}{\\fs24  380       }{\\b\\fs24 Number of "
       "unauthorised absences:}{\\fs24  3\\par }"},
      {"blank between areas: the text is not written", "ignored", ItemKind::BlankBetweenAreas,
       "\\pard {\\fs24 \\par }"},
      {"blank kept with what follows", "", ItemKind::BlankKeptWithNext, "\\pard \\keepn {\\fs24 \\par }"},
      {"parent's signature closes the document", "Parent's Signature: .", ItemKind::ParentSignature,
       "\\pard \\keep {\\fs24 Parent\\rquote s Signature: .\\par }}"},
      {"section title after a page break", "\fCore Subjects", ItemKind::SectionTitle,
       "\\pard \\page\\keep\\keepn {\\b\\fs32\\ul Core Subjects\\par }"},
      {"section title", "Core Subjects", ItemKind::SectionTitle,
       "\\pard \\keep\\keepn {\\b\\fs32\\ul Core Subjects\\par }"},
      {"escapes", "a\\b{c} \"yes\" caf\x82 \xAB \xC4\xC4\xC4 `x'", ItemKind::EntryParagraph,
       "\\pard \\keep\\keepn\\qj {\\fs24 a\\\\b\\{c\\} \\ldblquote yes\\rdblquote  caf\\'e9 \\'bd \\emdash  "
       "\\lquote x\\rquote \\par }"},
      {"an ellipsis is escaped as a Windows character", "So...", ItemKind::EntryParagraph,
       "\\pard \\keep\\keepn\\qj {\\fs24 So\\'85\\par }"},
  };
  for (const RtfCase& c : cases) EXPECT_EQ(h.encode(OutputFormat::RichText, c.text, c.kind), c.expected) << c.what;
}

// Shows which options of a custom style reach which kind of line, and that the default style
// ignores the custom ones.
TEST(RichTextLines, ACustomStyleChangesFlowAlignmentAndIndent) {
  Harness h;
  Settings& s = h.program.settings;
  s[Setting::ActiveRichTextStyle] = "Custom Style 2";
  s[Setting::CustomStyle2Font] = "Arial";
  // Record area titles regular, 10 pt, double underlined, no indent;
  // descriptions bold italic 11 pt, left, page breaks allowed; entries
  // italic 14 pt, right, page breaks allowed; section headings centred.
  s[Setting::CustomStyle2Options] = Options({5, 2, 0, 2, 18, 2, 2, 2, 12, 1, 12, 2, 16, 2, 2, 1, 10, 3, 0, 4, 11, 1, 2,
                                             3, 14, 4, 2, 1, 12, 25, 25, 25, 25});
  const RtfCase cases[] = {
      {"area title without indent", "READING", ItemKind::AreaTitle, "\\pard \\keep\\keepn {\\fs20\\uldb READING\\par }"},
      {"description without keep or alignment", "We read.", ItemKind::SubjectDescription,
       "\\pard {\\b\\i\\fs22 We read.\\par }"},
      {"entry paragraph: only the alignment", "Tom.", ItemKind::EntryParagraph, "\\pard \\qr {\\i\\fs28 Tom.\\par }"},
      {"last area's paragraph keeps with the next", "Tom.", ItemKind::LastAreaParagraph,
       "\\pard \\keepn\\qr {\\i\\fs28 Tom.\\par }"},
      {"section title centred", "Core", ItemKind::SectionTitle, "\\pard \\keep\\keepn\\qc {\\b\\fs32\\ul Core\\par }"},
      {"blank lines take the entries' size", "", ItemKind::BlankBetweenAreas, "\\pard {\\fs28 \\par }"},
  };
  for (const RtfCase& c : cases) EXPECT_EQ(h.encode(OutputFormat::RichText, c.text, c.kind), c.expected) << c.what;

  // The default style is the built-in one, whatever custom style 1 holds.
  s[Setting::ActiveRichTextStyle] = "Default Style";
  s[Setting::CustomStyle1Options] = s[Setting::CustomStyle2Options];
  EXPECT_EQ(h.encode(OutputFormat::RichText, "READING", ItemKind::AreaTitle),
            "\\pard \\keep\\keepn\\li170 {\\b\\fs28 READING\\par }");
}

// Ascii passes the line through byte for byte, form feed and backslash included. Ansi converts
// characters and fractions but escapes nothing.
TEST(TextLines, TheTwoTextFormatsAndFractions) {
  Harness h;
  const std::string line = "\fA 3/4 share, \"well\" done... caf\x82 a\\b";
  EXPECT_EQ(h.encode(OutputFormat::Ascii, line, ItemKind::AreaTitle), line);
  EXPECT_EQ(h.encode(OutputFormat::Ansi, line, ItemKind::EntryParagraph),
            "\fA \xBE share, \x93well\x94 done\x85 caf\xE9 a\\b");
  // A fraction is replaced only where it stands by itself: the 3/4 inside 13/4 has a digit in
  // front and must stay, or the number would read as 1 and three quarters.
  EXPECT_EQ(h.encode(OutputFormat::RichText, "3/4 of 13/4", ItemKind::EntryParagraph),
            "\\pard \\keep\\keepn\\qj {\\fs24 \\'be of 13/4\\par }");
  h.program.settings[Setting::FractionCreation] = "Off";
  EXPECT_EQ(h.encode(OutputFormat::Ansi, "3/4", ItemKind::EntryParagraph), "3/4");
}

// The record is built in memory, where nothing can fail: every line is
// written, whatever error situation is in force (none decides it).
TEST(WriteItem, WritesEveryLineWhateverTheErrorSituation) {
  Harness h;
  Program& p = h.program;
  RecordFileOutput out(p.settings, OutputFormat::Ascii);
  // The output is not cleared between the rounds, so the three lines collect in it. The expected
  // text contains the numeric values of the three constants and has to follow if they are
  // renumbered.
  for (int situation : {context::kNone, context::kWritingRecordFile, context::kFileGuard}) {
    p.errors.context = situation;
    WriteItem(p, out, "line " + std::to_string(situation), ItemKind::EntryParagraph);
  }
  EXPECT_EQ(out.bytes, "line 0\r\nline 10\r\nline 6\r\n");
}

// WriteItem writes most lines straight into the file's bytes in one pass;
// each must come out as the line made whole by the plain rule (EncodeItem:
// the Windows conversion, fractions, escaping and the paragraph), in every
// format, kind, style and fraction setting, for every byte and the
// typographic cases, wherever they fall in the blocks the text is read in.
TEST(WriteItem, WritesWhatThePlainRuleGives) {
  // Picked for rules that look at neighbouring characters: quotes after digits, runs of dots and
  // dashes, fractions, form feeds and labels with colons. The literal is split after \x9C because
  // a hex escape takes in all hex digits that follow it, and the 5 would become part of the
  // character.
  std::vector<std::string> texts = {"", "\f", "\fREADING", "\f\f", "3/4", "1 3/4 cup", "a 3/4\" pipe", "\t\t",
                                    "He said \"yes\" and \"no\".", "a 6\" ruler, 5' tall, 6\"\" x",
                                    "'tis `so' here's", "Well done...", "....", ". . ..", "a \xC4\xC4\xC4 b \xC4",
                                    "\xC4", "a\\b{c}d", "caf\x82 na\x8B" "ve \x9C" "5 \xE1\xF1\xF6\xF8\xFD \x9E\xA9",
                                    "Name: Jo Bell", "Total: 3       Absences: 2"};
  // Puts each byte value alone, between letters and at block edges. In the third text the byte
  // sits at index 15, the last of the first 16, and at index 32, the first of the third 16.
  for (int c = 0; c < 256; ++c) {
    const std::string byte(1, static_cast<char>(c));
    texts.push_back(byte);
    texts.push_back("ab" + byte + "cd");
    // Around the 16-byte blocks: the byte last in one, first in the next.
    texts.push_back(std::string(15, 'x') + byte + std::string(16, 'y') + byte + "z");
  }
  // One line with all 256 values in order, the zero byte among them, so code that stops at a zero
  // byte fails here.
  std::string all;
  for (int c = 0; c < 256; ++c) all += static_cast<char>(c);
  texts.push_back(all);
  // Longer than the block the line is gathered in, special bytes throughout.
  std::string longText;
  while (longText.size() < 10000) longText += "Jo's \"best\" work\xC4\xC4 is {here}... caf\x82\tdone. ";
  texts.push_back(longText);
  // A long plain run with the one special byte at the very end, where a fast copy of ordinary text
  // is most likely to miss it.
  texts.push_back(std::string(9000, 'a') + "\"");

  const std::string styles[] = {"", "Custom Style 2"};
  for (const std::string& styleName : styles) {
    for (const char* fractions : {"On", "Off"}) {
      Harness h;
      Program& p = h.program;
      p.settings[Setting::FractionCreation] = fractions;
      p.settings[Setting::ActiveRichTextStyle] = styleName;
      p.settings[Setting::CustomStyle2Font] = "Arial";
      // Differs from the default style in type styles, underlines, alignments and indent, so that
      // the comparison also runs through the less common codes.
      p.settings[Setting::CustomStyle2Options] = Options({5, 2, 2, 4, 18, 3, 2, 3, 12, 1, 12, 4, 16, 1, 2, 3, 14, 3, 3,
                                                          4, 12, 2, 1, 2, 12, 3, 2, 4, 12, 10, 20, 30, 60});
      for (OutputFormat format : {OutputFormat::Ascii, OutputFormat::Ansi, OutputFormat::RichText}) {
        RecordFileOutput out(p.settings, format);
        // Walks the kinds by number, which relies on the enum running without gaps from
        // SchoolAndYear to SectionTitle. A kind added after SectionTitle would not be covered
        // until this bound is moved.
        for (int k = static_cast<int>(ItemKind::SchoolAndYear); k <= static_cast<int>(ItemKind::SectionTitle); ++k) {
          const auto kind = static_cast<ItemKind>(k);
          for (const std::string& text : texts) {
            // WriteItem appends, so the bytes of the previous text have to go before the
            // comparison.
            out.bytes.clear();
            WriteItem(p, out, text, kind);
            const std::string expected = EncodeItem(p, out, text, kind) + "\r\n";
            // Stops the test at the first difference; the same mistake would otherwise be reported
            // for a great many texts. The message cuts the text to 40 bytes because some are
            // thousands long.
            ASSERT_EQ(out.bytes, expected) << "format " << static_cast<int>(format) << ", kind " << k << ", style '"
                                           << styleName << "', fractions " << fractions << ", text of "
                                           << text.size() << " bytes starting " << ::testing::PrintToString(text.substr(0, 40));
          }
        }
      }
    }
  }
}

// The header consists of five lines: the document start, fonts, colours, document information and
// page setup. Its first brace stays open here on purpose, as the parent's signature line closes
// it.
TEST(WriteRtfHeader, TheFiveHeaderLines) {
  Harness h;
  Program& p = h.program;
  h.console.setDate({2027, 3, 4});
  // Seconds since midnight for 9:05:30. The creation time in the header has hours and minutes
  // only, so the 30 seconds do not appear.
  h.console.setTime(9 * 3600 + 5 * 60 + 30);
  // Braces in a name must come out escaped, or they would open and close groups in the document
  // information.
  p.settings.teacherName = "Mrs A {Head}";
  RecordFileOutput out(p.settings, OutputFormat::RichText);
  p.errors.context = context::kWritingRecordFile;
  WriteRtfHeader(p, out, "Jo Bell");
  // The pupil's name is in capitals in the title and as given in the subject. The four margins of
  // 1418 are 25 mm as converted by Twips.
  EXPECT_EQ(out.bytes,
            "{\\rtf1\\ansi \\deff0\\deflang2057\r\n"
            "{\\fonttbl{\\f0\\froman\\fcharset0\\fprq2 Times New Roman;}}\r\n"
            "{\\colortbl;\\red0\\green0\\blue0;\\red0\\green0\\blue255;\\red0\\green255\\blue255;\\red0\\green255\\blue0;"
            "\\red255\\green0\\blue255;\\red255\\green0\\blue0;\\red255\\green255\\blue0;\\red255\\green255\\blue255;"
            "\\red0\\green0\\blue128;\\red0\\green128\\blue128;\\red0\\green128\\blue0;\\red128\\green0\\blue128;"
            "\\red128\\green0\\blue0;\\red128\\green128\\blue0;\\red128\\green128\\blue128;\\red192\\green192\\blue192;}"
            "\r\n"
            "{\\info{\\title JO BELL 2026-27}{\\subject Jo Bell's National Curriculum Record for 2026-27}"
            "{\\author Mrs A \\{Head\\}}{\\creatim\\yr2027\\mo3\\dy4\\hr9\\min5}}\r\n"
            "\\paperw11906\\paperh16838\\margl1418\\margr1418\\margt1418\\margb1418 "
            "\\widowctrl\\ftnbj\\aenddoc\\sectd\\endnhere \r\n");

  // A custom style's family, character set and margins.
  p.settings[Setting::ActiveRichTextStyle] = "Custom Style 3";
  p.settings[Setting::CustomStyle3Font] = "Arial";
  // The last four values are the left, right, top and bottom margins in millimetres: 10, 20, 30
  // and 60 become 567, 1134, 1701 and 3402. They all differ, so a mix-up of two margins would
  // show.
  p.settings[Setting::CustomStyle3Options] = Options({5, 2, 2, 2, 18, 2, 2, 2, 12, 1, 12, 2, 16, 1, 2, 2, 14, 1, 3, 3,
                                                      12, 3, 1, 1, 12, 3, 1, 1, 12, 10, 20, 30, 60});
  // A new output, made after the style was changed, so that the header is written with custom
  // style 3.
  RecordFileOutput custom(p.settings, OutputFormat::RichText);
  WriteRtfHeader(p, custom, "Jo Bell");
  // The line ends on both sides are part of the search, so the font table must be a complete line
  // of its own.
  EXPECT_NE(custom.bytes.find("\r\n{\\fonttbl{\\f0\\fswiss\\fcharset2\\fprq2 Arial;}}\r\n"), std::string::npos);
  EXPECT_NE(custom.bytes.find("\r\n\\paperw11906\\paperh16838\\margl567\\margr1134\\margt1701\\margb3402 "),
            std::string::npos);

  // In the document information an accented letter is in the Windows
  // character set; apostrophes, quotes and full stops stay as typed.
  RecordFileOutput accented(p.settings, OutputFormat::RichText);
  // Set after the output was made and still expected in the header: the author is taken from the
  // settings when the header is written.
  p.settings.teacherName = "Mr \"Ben\" Day...";
  WriteRtfHeader(p, accented, "Zo\x89 O'Neil");
  EXPECT_NE(accented.bytes.find("{\\subject Zo\\'eb O'Neil's National Curriculum Record for 2026-27}"
                                "{\\author Mr \"Ben\" Day...}"),
            std::string::npos)
      << accented.bytes;
}

}  // namespace
}  // namespace pel
