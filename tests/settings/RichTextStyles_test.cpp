#include "settings/RichTextStyles.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "model/SettingsSchema.h"
#include "program/Program.h"
#include "support/ProgramHarness.h"
#include "support/TempHome.h"

namespace pel {
namespace {

using testing::ProgramHarness;
using testing::TempHome;

std::string WithField(std::string options, int field, const std::string& text) {
  options.replace(static_cast<size_t>(field - 1) * 2, 2, text);
  return options;
}

TEST(CustomStyle, RepairsFieldsAndFontName) {
  const std::string d(kDefaultStyleOptions);
  struct Case {
    std::string font, options;
    std::string fontAfter, optionsAfter;
  } cases[] = {
      {"Times New Roman", d, "Times New Roman", d},
      {"Arial", d, "Arial", WithField(d, 1, "5 ")},
      {"Times New Roman", WithField(d, 5, "99"), "Times New Roman", d},           // font size 99
      {"Times New Roman", WithField(d, 30, "5 "), "Times New Roman", d},          // margin below 10
      {"Times New Roman", d.substr(0, 58), "Times New Roman", d},                 // margins missing
      {"Times New Roman", WithField(d, 3, "15"), "Times New Roman", WithField(d, 3, "15")},  // in range
      {"Times New Roman; Bold", d, "Times New Roman Bold", WithField(d, 1, "20")},
      {"  ;;  ", d, "Times New Roman", d},
      // A missing field counts as 0, which the character set and the indent accept.
      {std::string(50, 'a'), "", std::string(41, 'a'), WithField(WithField(d, 1, "41"), 19, "0 ")},
  };
  for (Case c : cases) {
    const std::string original = c.font;
    CheckCustomStyle(c.font, c.options);
    EXPECT_EQ(c.font, c.fontAfter) << original;
    EXPECT_EQ(c.options, c.optionsAfter) << original;
  }
}

TEST(StyleFile, OldRecordsAreRearrangedIntoTheCurrentLayout) {
  // One style record: 25 option bytes (field 1 the name length), then the name.
  std::string record;
  record += static_cast<char>(5);
  for (int k = 2; k <= 25; ++k) record += static_cast<char>(k);
  record += "Arial";
  ImportedStyle styles[4];
  ParseStyleFile(record + record, styles);
  std::string expected = "5 2 3 4 5 6 7 8 9 10111213";  // fields 1-13
  expected += "1 14";                                      // alignment, then old field 14
  for (int k = 12; k <= 25; ++k) expected += k < 10 ? std::to_string(k) + " " : std::to_string(k);
  EXPECT_EQ(styles[0].options, expected);
  EXPECT_EQ(styles[0].fontName, "Arial");
  EXPECT_EQ(styles[1].options, expected);
  EXPECT_EQ(styles[2].options, "");  // the file ran out
  EXPECT_EQ(styles[2].fontName, "");
}

TEST(StyleFile, ShortRecordKeepsItsFields) {
  ImportedStyle styles[4];
  ParseStyleFile(std::string("\x03\x01\x00", 3), styles);
  EXPECT_EQ(styles[0].options, "3 1 0 ");
  EXPECT_EQ(styles[0].fontName, "");
}

TEST(StyleFile, IsImportedOnceAndDeleted) {
  ProgramHarness h;
  TempHome home(h.program.dos);
  InstallDefaultSettings(h.program.settings);
  std::string record;
  record += static_cast<char>(5);
  for (int k = 2; k <= 25; ++k) record += static_cast<char>(1);
  record += "Arial";
  home.write("RICHTEXT.STY", record);
  ImportStyleFile(h.program);
  EXPECT_FALSE(home.exists("RICHTEXT.STY"));
  EXPECT_EQ(h.program.settings[Setting::CustomStyle1Font], "Arial");
  CheckCustomStyles(h.program);
  // Fields the old file gave are kept when they are in range; the rest
  // come from the default style.
  const std::string& o = h.program.settings[Setting::CustomStyle1Options];
  EXPECT_EQ(StyleField(o, 1), 5);
  EXPECT_EQ(StyleField(o, 2), 1);
  EXPECT_EQ(StyleField(o, 5), 18);  // size 1 is below the minimum 6
  EXPECT_EQ(StyleField(o, 30), 25);
  EXPECT_EQ(h.program.settings[Setting::CustomStyle2Font], "Times New Roman");
}

// A style file that is there but cannot be read now (a media error at its
// open or its read) is left for a later run: deleted unread, its styles
// would be lost. Read at last, it is imported and deleted.
TEST(StyleFile, OneThatCannotBeReadIsKept) {
  for (const HostCall call : {HostCall::Open, HostCall::Read}) {
    SCOPED_TRACE(static_cast<int>(call));
    ProgramHarness h;
    TempHome home(h.program.dos);
    InstallDefaultSettings(h.program.settings);
    std::string record;
    record += static_cast<char>(5);
    for (int k = 2; k <= 25; ++k) record += static_cast<char>(1);
    record += "Arial";
    home.write("RICHTEXT.STY", record);
    h.program.dos.setHostFaults([call](HostCall c, const std::string& host) {
      return c == call && host.ends_with("RICHTEXT.STY") ? EIO : 0;
    });
    ImportStyleFile(h.program);
    EXPECT_EQ(home.read("RICHTEXT.STY"), record);
    EXPECT_EQ(h.program.settings[Setting::CustomStyle1Font], "Times New Roman");

    h.program.dos.setHostFaults({});
    ImportStyleFile(h.program);
    EXPECT_FALSE(home.exists("RICHTEXT.STY"));
    EXPECT_EQ(h.program.settings[Setting::CustomStyle1Font], "Arial");
  }
}

}  // namespace
}  // namespace pel
