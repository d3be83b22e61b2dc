// The lines written outside the screen, in the locale's character set.

#include <gtest/gtest.h>

#include <string>

#include "screen/platform/LocaleText.h"

namespace pel {
namespace {

// Each set gets the characters it has as they are and a readable stand-in
// for the rest; ASCII and the control characters of a progress bar pass
// unchanged.
TEST(LocaleText, LinesAreWrittenInTheLocalesSet) {
  const struct {
    const char* codeset;
    std::string utf8, written;
  } cases[] = {
      {"UTF-8", "Zo\u00EB, \u00A35 \u2013 \u201Cgood\u201D", "Zo\u00EB, \u00A35 \u2013 \u201Cgood\u201D"},
      {"ANSI_X3.4-1968", "\r[####  ] 2/3 Zo\u00EB Bront\u00EB\x1b[K\n", "\r[####  ] 2/3 Zoe Bronte\x1b[K\n"},
      {"ANSI_X3.4-1968", "\u00A35 \u2013 \u201Cgood\u201D", "GBP5 - \"good\""},
      {"ANSI_X3.4-1968", "\u2554\u2550\u2557 \u263A", "??? :)"},
      {"ISO-8859-1", "Zo\u00EB, \u00A35, caf\u00E9", "Zo\xEB, \xA3" "5, caf\xE9"},
      {"ISO-8859-1", "\u2013 \u201Cgood\u201D \u20AC", "- \"good\" EUR"},
      {"ISO-8859-15", "\u20AC5", "\xA4" "5"},
      {"ANSI_X3.4-1968", "bad \xFF byte", "bad ? byte"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.codeset) + ": " + c.utf8);
    EXPECT_EQ(InCodeset(c.utf8, c.codeset), c.written);
  }
}

// A character split between two writes is converted once it is whole; one
// that never comes whole is a "?".
TEST(LocaleText, ACharacterSplitBetweenWritesIsConvertedWhole) {
  TextForCodeset text("ISO-8859-1");
  std::string out;
  text.convert("caf\xC3", out);
  EXPECT_EQ(out, "caf");
  text.convert("\xA9 \xE2\x80", out);
  EXPECT_EQ(out, "caf\xE9 ");
  text.finish(out);
  EXPECT_EQ(out, "caf\xE9 ?");
}

}  // namespace
}  // namespace pel
