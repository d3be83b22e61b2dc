/*
 * Checks the rules that turn setting text into stored values. Settings are found by key, start
 * from installed defaults and are held as text, numbers included. MapSettingWord and
 * ApplyYearGroupRule turn loosely written text into the stored form and fall back on a value
 * passed in, while CheckAreaGroupStarts corrects three settings against each other and the area
 * count. The cases are mostly tables, so a new rule usually needs only a new row.
 */
#include "model/SettingsSchema.h"

#include <gtest/gtest.h>

#include <set>

#include "program/Program.h"
#include "support/ProgramHarness.h"

namespace pel {
namespace {

using testing::ProgramHarness;

TEST(SettingsSchema, KeysAreUniqueAndFoundInAnyCase) {
  std::set<std::string> upper;
  for (int i = 0; i < kSettingCount; ++i) {
    std::string key(SchemaOf(static_cast<Setting>(i)).key);
    // The cast to unsigned char is needed because toupper is undefined for negative values other
    // than EOF.
    for (char& c : key) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // The insert fails when two keys differ only in case, which a lookup that ignores case could
    // not tell apart.
    EXPECT_TRUE(upper.insert(key).second) << key;
    Setting found{};
    ASSERT_TRUE(FindSettingByKey(key, found)) << key;
    EXPECT_EQ(static_cast<int>(found), i);
  }
  Setting found{};
  // The apostrophe belongs to the key, though the enumerator TeachersTabs has none.
  EXPECT_TRUE(FindSettingByKey("teacher'stabs", found));
  EXPECT_EQ(found, Setting::TeachersTabs);
  // A part of a name is not enough: three enumerators end in AreasStart, but that ending alone
  // finds nothing.
  EXPECT_FALSE(FindSettingByKey("AREASSTART", found));
}

TEST(SettingsSchema, DefaultsAndSections) {
  Settings s;
  InstallDefaultSettings(s);
  EXPECT_EQ(s[Setting::RecordEntryRows], "43");
  EXPECT_EQ(s[Setting::SApostrophe], "'");
  EXPECT_EQ(s[Setting::WordProcessorDirectory], "");
  EXPECT_EQ(s[Setting::CustomStyle3Options], "151 0 2 182 2 2 121 122 161 2 2 141 3 3 123 1 1 123 1 1 1225252525");
  EXPECT_EQ(s[Setting::OtherAreasTitle], "Additional Information");
  EXPECT_EQ(s[Setting::PrinterReady], "223");
  // Section names are held with their square brackets.
  EXPECT_EQ(SchemaOf(Setting::SaveSettingsOnExit).section, "[Program Options]");
  EXPECT_EQ(SchemaOf(Setting::WordProcessorDirectory).section, "[Record Options]");
  EXPECT_EQ(SchemaOf(Setting::ParentsTabs).section, "[Record Options]");
  EXPECT_EQ(SchemaOf(Setting::PrinterPort).section, "[Printer Options]");
}

// One call of MapSettingWord: the text given, the value the setting has now, and the value
// expected back. When no rule fits the text, current comes back unchanged.
struct WordCase {
  Setting setting;
  const char* text;
  const char* current;
  const char* expected;
};

class MapSettingWordTest : public ::testing::TestWithParam<WordCase> {};

TEST_P(MapSettingWordTest, Maps) {
  const WordCase& c = GetParam();
  EXPECT_EQ(MapSettingWord(c.text, c.setting, c.current), c.expected);
}

// Case is ignored, and only words for a value other than the default are mapped. "on" turns
// ClassListEndFinder to On, but "off" names its default and leaves the current On standing. In the
// same way "43" leaves RecordEntryRows at 25, while "50" replaces 43. A caller that wants the
// default must therefore have it in place beforehand.
INSTANTIATE_TEST_SUITE_P(
    Rules, MapSettingWordTest,
    ::testing::Values(WordCase{Setting::ClassListEndFinder, "TRUE", "Off", "On"},
                      WordCase{Setting::ClassListEndFinder, "on", "Off", "On"},
                      WordCase{Setting::ClassListEndFinder, "off", "On", "On"},  // only the default is Off
                      WordCase{Setting::ClassListEndFinder, "-1", "Off", "On"},
                      WordCase{Setting::FractionCreation, "false", "On", "Off"},
                      WordCase{Setting::FractionCreation, "yes", "Off", "Off"},
                      WordCase{Setting::SaveSettingsOnExit, "n", "Yes", "No"},
                      WordCase{Setting::CoreAreasPageBreak, "y", "No", "Yes"},
                      WordCase{Setting::RecordOutputFormat, "a.n.s.i.", "ASCII Text", "ANSI Text"},
                      WordCase{Setting::RecordOutputFormat, "a.n.s.i. text", "ASCII Text", "ANSI Text"},
                      WordCase{Setting::RecordOutputFormat, "ascii", "ANSI Text", "ANSI Text"},
                      WordCase{Setting::RecordOutputFormat, "RICH", "ASCII Text", "Rich Text"},
                      WordCase{Setting::ActiveRichTextStyle, "4", "Default Style", "Custom Style 4"},
                      WordCase{Setting::ActiveRichTextStyle, "custom style 2", "Default Style", "Custom Style 2"},
                      WordCase{Setting::ActiveRichTextStyle, "Default Style", "Custom Style 1", "Custom Style 1"},
                      WordCase{Setting::RecordEntryRows, "43", "25", "25"},
                      WordCase{Setting::RecordEntryRows, "50", "43", "50"},
                      WordCase{Setting::SApostrophe, "S", "'", "'s"},
                      WordCase{Setting::PrinterPort, "lpt2", "LPT1:", "LPT2:"},
                      WordCase{Setting::PrinterPort, "3", "LPT1:", "LPT3:"},
                      WordCase{Setting::PrinterPort, "LPT1:", "LPT3:", "LPT3:"},
                      // Settings without a word rule keep their value.
                      WordCase{Setting::PageWidth, "On", "80", "80"}));

TEST(SettingsSchema, YearGroupRule) {
  struct Case {
    const char* text;
    // The result has a fixed order, N, R, then 1 to 6, whatever the order typed; letters are
    // raised and other characters dropped. "6 5 4 r" gives R456. "xyz 7 8" leaves nothing usable,
    // so the fallback NR1 is returned.
    const char* expected;
  } cases[] = {{"6 5 4 r", "R456"}, {"nr123456", "NR123456"}, {"xyz 7 8", "NR1"}, {"654321RN", "NR123456"}};
  for (const Case& c : cases) EXPECT_EQ(ApplyYearGroupRule(c.text, "NR1"), c.expected) << c.text;
}

// A start beyond the area count is blanked: with 10 areas, 15 goes. When two groups share a start,
// core wins over foundation and foundation over other, so 3, 5, 5 becomes 3, 5 and blank. With no
// areas, even a start of 1 is blanked.
TEST(SettingsSchema, AreaGroupStarts) {
  struct Case {
    int areas;
    const char *core, *foundation, *other;
    const char *core2, *foundation2, *other2;
  } cases[] = {
      {10, "1", "9", "15", "1", "9", ""},
      {16, "1", "1", "3", "1", "", "3"},
      {16, "5", "9", "5", "5", "9", ""},
      {16, "1", "9", "15", "1", "9", "15"},
      {16, "3", "5", "5", "3", "5", ""},
      {4, "5", "9", "2", "", "", "2"},
      {0, "1", "", "", "", "", ""},
  };
  for (const Case& c : cases) {
    ProgramHarness h;
    Settings& s = h.program.settings;
    s.areaCount = c.areas;
    s[Setting::CoreAreasStart] = c.core;
    s[Setting::FoundationAreasStart] = c.foundation;
    s[Setting::OtherAreasStart] = c.other;
    CheckAreaGroupStarts(h.program.settings);
    EXPECT_EQ(s[Setting::CoreAreasStart], c.core2) << c.areas << " " << c.core << c.foundation << c.other;
    EXPECT_EQ(s[Setting::FoundationAreasStart], c.foundation2) << c.areas << " " << c.core << c.foundation << c.other;
    EXPECT_EQ(s[Setting::OtherAreasStart], c.other2) << c.areas << " " << c.core << c.foundation << c.other;
  }
}

TEST(SettingsSchema, DefaultAreasLeaveSlot17OutOfUse) {
  ProgramHarness h;
  // The areas array counts from 0 and area() from 1, so index 16 is area 17. Its text must outlast
  // the defaults, which fill 1 to 16 only.
  h.program.settings.areas[16] = "Latin";
  InstallDefaultAreas(h.program.settings);
  EXPECT_EQ(h.program.settings.areaCount, 16);
  EXPECT_EQ(h.program.settings.area(1), "Speaking and Listening");
  EXPECT_EQ(h.program.settings.area(16), "General Comment");
  EXPECT_EQ(h.program.settings.area(17), "Latin");
}

}  // namespace
}  // namespace pel
