#include "settings/SchoolNames.h"

#include <gtest/gtest.h>

#include "program/Program.h"
#include "support/ProgramHarness.h"
#include "support/TempHome.h"

namespace pel {
namespace {

using testing::ProgramHarness;
using testing::HomeHarness;
using testing::TempHome;

TEST(SchoolNames, KeptInTheirOwnFile) {
  ProgramHarness h;
  TempHome home(h.program.dos);
  h.program.settings.teacherName = "Mrs \"Jo\" Hill";
  h.program.settings.schoolName = "Oak Lane Primary School";
  ASSERT_TRUE(WriteSchoolNames(h.program));
  EXPECT_EQ(home.read("PELNAMES.DAT"), "\"Mrs \xF0Jo\xF0 Hill\",\"Oak Lane Primary School\"\r\n");

  ProgramHarness next;
  TempHome again(next.program.dos);
  again.write("PELNAMES.DAT", home.read("PELNAMES.DAT"));
  ReadSchoolNames(next.program);
  EXPECT_EQ(next.program.settings.teacherName, "Mrs \"Jo\" Hill");
  EXPECT_EQ(next.program.settings.schoolName, "Oak Lane Primary School");
}

TEST(SchoolNames, DamagedOrMissingContent) {
  struct Case {
    const char* bytes;
    const char* teacher;
    const char* school;
    bool whole;
  } cases[] = {
      {"", "", "", true},
      {"\"Mr Lee\"", "Mr Lee", "", false},
      {"\"Mr Lee\"\r\n", "Mr Lee", "", false},
      {"\"Mr Lee\",\"Elm", "Mr Lee", "", false},
      {"\"Mr Lee", "", "", false},
      {"\"123456789012345678901234567890123456\",\"x\"\r\n", "12345678901234567890123456789012", "x", true},
  };
  for (const Case& c : cases) {
    ProgramHarness h;
    EXPECT_EQ(ApplySchoolNamesText(h.program, c.bytes), c.whole) << c.bytes;
    EXPECT_EQ(h.program.settings.teacherName, c.teacher) << c.bytes;
    EXPECT_EQ(h.program.settings.schoolName, c.school) << c.bytes;
  }
}

// A damaged names file is told like any damaged data file: D keeps it as
// PELNAMES.BAD and starts with no names, instead of saving a cut copy.
TEST(SchoolNames, ADamagedFileIsReportedAndKept) {
  HomeHarness h;
  h.write("PELNAMES.DAT", "\"Mrs Patel\",\"Oak La");
  h.console.then([&] { EXPECT_NE(h.dump().find("PELNAMES.DAT"), std::string::npos); }).keys("D");
  ReadSchoolNames(h.program);
  EXPECT_TRUE(h.console.scriptDone());
  EXPECT_EQ(h.program.settings.teacherName, "");
  EXPECT_EQ(h.program.settings.schoolName, "");
  EXPECT_EQ(h.read("PELNAMES.BAD"), "\"Mrs Patel\",\"Oak La");
}

TEST(SchoolNames, FormSetsAndStoresThem) {
  ProgramHarness h;
  TempHome home(h.program.dos);
  h.console.then([&] {
    EXPECT_EQ(h.text(13, 8, 15), "Teacher:");
    EXPECT_EQ(h.text(14, 8, 14), "School:");
  });
  h.console.text("Mr Lee").keys("Enter").text("Elm  Road School").keys("Enter");
  SchoolNamesForm(h.program);
  EXPECT_EQ(h.program.settings.teacherName, "Mr Lee");
  EXPECT_EQ(h.program.settings.schoolName, "Elm Road School");
  EXPECT_EQ(home.read("PELNAMES.DAT"), "\"Mr Lee\",\"Elm Road School\"\r\n");

  // Escape keeps what there was.
  h.console.text("X").keys("Esc");
  SchoolNamesForm(h.program);
  EXPECT_EQ(h.program.settings.teacherName, "Mr Lee");
}

}  // namespace
}  // namespace pel
