/*
 * Checks that the teacher and school names survive a trip through PELNAMES.DAT, that damaged text
 * still yields what can be read, and that the form stores what is entered. The text parser is also
 * called directly, without a file.
 */
#include "settings/SchoolNames.h"

#include <gtest/gtest.h>

#include "program/Program.h"
#include "support/ProgramHarness.h"
#include "support/TempHome.h"

namespace pel {
namespace {

using testing::ProgramHarness;
using testing::TempHome;

TEST(SchoolNames, KeptInTheirOwnFile) {
  ProgramHarness h;
  TempHome home(h.program.dos);
  h.program.settings.teacherName = "Mrs \"Jo\" Hill";
  h.program.settings.schoolName = "Oak Lane Primary School";
  ASSERT_TRUE(WriteSchoolNames(h.program));
  // A double quote would end the quoted field early, so it is stored as byte 0xF0 and turned back
  // on reading.
  EXPECT_EQ(home.read("PELNAMES.DAT"), "\"Mrs \xF0Jo\xF0 Hill\",\"Oak Lane Primary School\"\r\n");

  // A second program starts without the names, so they can only come from the copied file.
  ProgramHarness next;
  TempHome again(next.program.dos);
  again.write("PELNAMES.DAT", home.read("PELNAMES.DAT"));
  ReadSchoolNames(next.program);
  EXPECT_EQ(next.program.settings.teacherName, "Mrs \"Jo\" Hill");
  EXPECT_EQ(next.program.settings.schoolName, "Oak Lane Primary School");
}

TEST(SchoolNames, DamagedOrMissingContent) {
  // A name without its closing quote is dropped. The 36 digits are cut to 32, yet reading goes on
  // after the closing quote, so "x" is still found.
  struct Case {
    const char* bytes;
    const char* teacher;
    const char* school;
  } cases[] = {
      {"", "", ""},
      {"\"Mr Lee\"", "Mr Lee", ""},
      {"\"Mr Lee\",\"Elm", "Mr Lee", ""},
      {"\"123456789012345678901234567890123456\",\"x\"\r\n", "12345678901234567890123456789012", "x"},
  };
  for (const Case& c : cases) {
    ProgramHarness h;
    ApplySchoolNamesText(h.program, c.bytes);
    EXPECT_EQ(h.program.settings.teacherName, c.teacher) << c.bytes;
    EXPECT_EQ(h.program.settings.schoolName, c.school) << c.bytes;
  }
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
  // The double blank typed in the name is stored as one.
  EXPECT_EQ(h.program.settings.schoolName, "Elm Road School");
  EXPECT_EQ(home.read("PELNAMES.DAT"), "\"Mr Lee\",\"Elm Road School\"\r\n");

  // Escape keeps what there was.
  h.console.text("X").keys("Esc");
  SchoolNamesForm(h.program);
  EXPECT_EQ(h.program.settings.teacherName, "Mr Lee");
}

}  // namespace
}  // namespace pel
