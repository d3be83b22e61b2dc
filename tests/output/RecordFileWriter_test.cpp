// Whole record files in the three formats, and writing them: the
// directory check, the overwrite question, the writing message, a full
// disk, and the file name dialog.

#include "output/RecordFileWriter.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <filesystem>
#include <string>
#include <vector>

#include "output/RecordHome.h"

namespace pel {
namespace {

using testing::Entry;
using testing::Item;
using testing::RecordHome;

std::string Crlf(const std::vector<std::string>& lines) {
  std::string bytes;
  for (const std::string& line : lines) bytes += line + "\r\n";
  return bytes;
}

const std::string kDots47(47, '.');
const std::string kDots27(27, '.');

// Jo Bell with entries in Reading (two paragraphs and a description) and
// General Comment, absences and a matters text.
struct FullRecord : RecordHome {
  FullRecord() {
    phrases(2, {{'A', "$+2 reads \"Matilda\" well..."}, {'B', "$+2 scored 3/4 in a caf\x82 quiz \xC4\xC4 a {first}."}});
    phrases(16, {{'C', "$+2 is a star\\ of the class."}});
    descriptions({{2, "Stories and poems."}});
    program.record.entry(2) = Entry({Item('A'), kParagraphItem, Item('B')});
    program.record.entry(16) = Entry({Item('C')});
    program.record.absences = "2";
    program.record.matters = "Ill in May.";
    console.setDate({2027, 3, 4});
    console.setTime(14 * 3600 + 7 * 60);
  }
  std::string build(OutputFormat format) { return BuildRecordFile(program, 1, format).bytes; }
};

TEST(RecordFile, AsciiText) {
  FullRecord h;
  EXPECT_EQ(h.build(OutputFormat::Ascii),
            Crlf({"HILLSIDE SCHOOL 2026-27",
                  "",
                  "Name: Jo Bell",
                  "",
                  "Year Group: Year 3",
                  "",
                  "Date of Birth: 12/03/1987",
                  "",
                  "Total number of sessions this year: 380       Number of unauthorised absences: 2",
                  "",
                  "Matters of attendance which have significantly affected Jo's schooling:",
                  "Ill in May.",
                  "",
                  "",
                  " READING",
                  "",
                  "Stories and poems.",
                  "",
                  "Jo reads \"Matilda\" well...",
                  "",
                  "Jo scored 3/4 in a caf\x82 quiz \xC4\xC4 a {first}.",
                  "",
                  "",
                  " GENERAL COMMENT",
                  "",
                  "Jo is a star\\ of the class.",
                  "",
                  "",
                  "",
                  "Teacher's Signature: " + kDots47 + "\t\tDate: " + kDots27,
                  "",
                  "",
                  "Headteacher's Signature: " + kDots47 + "\tDate: " + kDots27,
                  "",
                  "",
                  "Parent's Signature: " + kDots47 + "\t\tDate: " + kDots27}));
}

TEST(RecordFile, AnsiText) {
  FullRecord h;
  EXPECT_EQ(h.build(OutputFormat::Ansi),
            Crlf({"HILLSIDE SCHOOL 2026-27",
                  "",
                  "Name: Jo Bell",
                  "",
                  "Year Group: Year 3",
                  "",
                  "Date of Birth: 12/03/1987",
                  "",
                  "Total number of sessions this year: 380       Number of unauthorised absences: 2",
                  "",
                  "Matters of attendance which have significantly affected Jo\x92s schooling:",
                  "Ill in May.",
                  "",
                  "",
                  " READING",
                  "",
                  "Stories and poems.",
                  "",
                  "Jo reads \x93Matilda\x94 well\x85",
                  "",
                  "Jo scored \xBE in a caf\xE9 quiz \x97 a {first}.",
                  "",
                  "",
                  " GENERAL COMMENT",
                  "",
                  "Jo is a star\\ of the class.",
                  "",
                  "",
                  "",
                  "Teacher\x92s Signature: " + kDots47 + "\t\tDate: " + kDots27,
                  "",
                  "",
                  "Headteacher\x92s Signature: " + kDots47 + "\tDate: " + kDots27,
                  "",
                  "",
                  "Parent\x92s Signature: " + kDots47 + "\t\tDate: " + kDots27}));
}

TEST(RecordFile, RichText) {
  FullRecord h;
  const std::string blank = "\\pard \\keepn {\\fs24 \\par }";
  EXPECT_EQ(
      h.build(OutputFormat::RichText),
      Crlf({"{\\rtf1\\ansi \\deff0\\deflang2057",
            "{\\fonttbl{\\f0\\froman\\fcharset0\\fprq2 Times New Roman;}}",
            "{\\colortbl;\\red0\\green0\\blue0;\\red0\\green0\\blue255;\\red0\\green255\\blue255;\\red0\\green255\\blue0;"
            "\\red255\\green0\\blue255;\\red255\\green0\\blue0;\\red255\\green255\\blue0;\\red255\\green255\\blue255;"
            "\\red0\\green0\\blue128;\\red0\\green128\\blue128;\\red0\\green128\\blue0;\\red128\\green0\\blue128;"
            "\\red128\\green0\\blue0;\\red128\\green128\\blue0;\\red128\\green128\\blue128;\\red192\\green192\\blue192;}",
            "{\\info{\\title JO BELL 2026-27}{\\subject Jo Bell\\rquote s National Curriculum Record for 2026-27}"
            "{\\author Mrs Green}{\\creatim\\yr2027\\mo3\\dy4\\hr14\\min7}}",
            "\\paperw11906\\paperh16838\\margl1418\\margr1418\\margt1418\\margb1418 "
            "\\widowctrl\\ftnbj\\aenddoc\\sectd\\endnhere ",
            "\\pard\\plain \\keep\\keepn\\qc {\\b\\fs36\\ul HILLSIDE SCHOOL 2026-27\\par }",
            blank,
            "\\pard \\keep\\keepn {\\b\\fs24 Name:}{\\fs24  Jo Bell\\par }",
            blank,
            "\\pard \\keep\\keepn {\\b\\fs24 Year Group:}{\\fs24  Year 3\\par }",
            blank,
            "\\pard \\keep\\keepn {\\b\\fs24 Date of Birth:}{\\fs24  12/03/1987\\par }",
            blank,
            "\\pard \\keep\\keepn {\\b\\fs24 Total number of sessions this year:}{\\fs24  380       }"
            "{\\b\\fs24 Number of unauthorised absences:}{\\fs24  2\\par }",
            blank,
            "\\pard \\keep\\keepn {\\b\\fs24 Matters of attendance which have significantly affected Jo\\rquote s "
            "schooling:\\par }",
            "\\pard \\keep\\keepn {\\fs24 Ill in May.\\par }",
            blank,
            blank,
            "\\pard \\keep\\keepn\\li170 {\\b\\fs28 READING\\par }",
            blank,
            "\\pard \\keep\\keepn\\qj {\\i\\fs24 Stories and poems.\\par }",
            blank,
            "\\pard \\keep\\keepn\\qj {\\fs24 Jo reads \\ldblquote Matilda\\rdblquote  well\\'85\\par }",
            blank,
            "\\pard \\keep\\keepn\\qj {\\fs24 Jo scored \\'be in a caf\\'e9 quiz \\emdash  a \\{first\\}.\\par }",
            blank,
            blank,
            "\\pard \\keep\\keepn\\li170 {\\b\\fs28 GENERAL COMMENT\\par }",
            blank,
            "\\pard \\keep\\keepn\\qj {\\fs24 Jo is a star\\\\ of the class.\\par }",
            blank,
            blank,
            blank,
            "\\pard \\keep\\keepn {\\fs24 Teacher\\rquote s Signature: " + kDots47 + "\\tab \\tab Date: " + kDots27 +
                "\\par }",
            blank,
            blank,
            "\\pard \\keep\\keepn {\\fs24 Headteacher\\rquote s Signature: " + kDots47 + "\\tab Date: " + kDots27 +
                "\\par }",
            blank,
            blank,
            "\\pard \\keep {\\fs24 Parent\\rquote s Signature: " + kDots47 + "\\tab \\tab Date: " + kDots27 +
                "\\par }}"}));
}

}  // namespace
}  // namespace pel
