// Record files of the text formats as UTF-8 for this system: every
// character of its code page as the same letter, line ends as line feeds,
// Rich Text untouched.

#include "output/Utf8RecordFile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pel {
namespace {

TEST(RecordFileAsUtf8, EachFormatFromItsOwnCharacterSet) {
  struct Case {
    OutputFormat format;
    std::string bytes;
    std::string utf8;
  };
  const std::vector<Case> cases = {
      // Code page 437: é, £, ½, the line-drawing dash; a form feed and a tab stay.
      {OutputFormat::Ascii, "Chlo\x82 paid \x9c" "5\xAB\r\n\fTab\there \xC4\r\n",
       "Chlo\xC3\xA9 paid \xC2\xA3" "5\xC2\xBD\n\fTab\there \xE2\x94\x80\n"},
      // Windows: é, curly quotes, ellipsis, em dash, the euro.
      {OutputFormat::Ansi, "caf\xE9 \x93yes\x94 \x85 \x97 \x80\r\n",
       "caf\xC3\xA9 \xE2\x80\x9Cyes\xE2\x80\x9D \xE2\x80\xA6 \xE2\x80\x94 \xE2\x82\xAC\n"},
      // A byte the Windows set leaves undefined still converts.
      {OutputFormat::Ansi, "a\x81z\r\n", "a\xC2\x81z\n"},
      // A carriage return alone is no line end and stays.
      {OutputFormat::Ascii, "a\rb\r\n", "a\rb\n"},
      {OutputFormat::RichText, "{\\rtf1\\ansi \\'e9\r\n}\r\n", "{\\rtf1\\ansi \\'e9\r\n}\r\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(RecordFileAsUtf8(c.bytes, c.format), c.utf8) << c.bytes;
}

}  // namespace
}  // namespace pel
