/*
 * Plays scripted keys into SetSchoolYear and checks what it draws, which year it leaves in
 * program.startup and what it writes to the class lists on disk. Keys and checks are queued on
 * h.console first; a check given to then() runs while SetSchoolYear reads the script, so it sees
 * the screen as the keys queued before it left it. Each script therefore ends with the Enter or
 * Esc that leaves the screen. Years are held as the closing year less 1900, so 127 is 2026-27.
 */
#include <gtest/gtest.h>

#include <string>

#include "classlist/SetSchoolYearScreen.h"
#include "data/ClassListFile.h"
#include "model/SettingsSchema.h"
#include "program/Program.h"
#include "shell/Startup.h"
#include "support/TempHome.h"
#include "support/ScreenReference.h"

namespace pel {
namespace {

using testing::HomeHarness;

// The year and its text are separate fields in program.startup, so the constructor sets both;
// setting only one would let them disagree before the screen opens.
struct YearHarness : HomeHarness {
  explicit YearHarness(int year) {
    InstallDefaultSettings(program.settings);
    program.startup.schoolYear = year;
    program.startup.schoolYearText = SchoolYearText(year);
  }
  // The school year listed on row r (" 2026-2027 ") and its sessions note.
  std::string listed(int r) const { return text(r, 23, 33); }
  // Columns 43 to 56 are fourteen wide, the length of "(190 sessions)", so a year without a count
  // reads as fourteen blanks.
  std::string note(int r) const { return text(r, 43, 56); }
  // Foreground 15 marks the chosen row. Column 24 is the first digit of the year, just past the
  // leading blank.
  bool chosenOn(int r) const { return foreground(r, 24) == 15; }
  int& year() { return program.startup.schoolYear; }
  std::string& yearText() { return program.startup.schoolYearText; }
};

TEST(SetSchoolYearTest, OpensOnTheYearInForceWithTheTwoYearsAfterIt) {
  YearHarness h(127);
  h.console.then([&] {
    EXPECT_EQ(h.at(23, 3, "Use the arrow keys or type the last digit"), "Use the arrow keys or type the last digit");
    // Rows 6 to 20 hold fifteen years. With 127 on row 18, row 6 is 127 - 12 = 115 and row 20 is
    // 129.
    EXPECT_EQ(h.listed(6), " 2014-2015 ");
    EXPECT_EQ(h.listed(18), " 2026-2027 ");
    EXPECT_TRUE(h.chosenOn(18));
    EXPECT_FALSE(h.chosenOn(17));
    EXPECT_EQ(h.listed(20), " 2028-2029 ");
  });
  h.console.keys("Esc");
  SetSchoolYear(h.program);
  EXPECT_EQ(h.year(), 127);
}

TEST(SetSchoolYearTest, MatchesItsReference) {
  YearHarness h(127);
  h.program.classList.year = 127;
  h.program.classList.sessions[127] = 190;
  // Up moves the choice to 126 on row 17, so the picture has the chosen row apart from the row
  // with the sessions note.
  h.console.keys("Up").then([&] { EXPECT_TRUE(testing::MatchesScreenReference(h.program.video(), "set_school_year")); });
  h.console.keys("Esc");
  SetSchoolYear(h.program);
}

TEST(SetSchoolYearTest, TheFirstYearsAreListedAsAlways) {
  YearHarness h(99);
  h.console.then([&] {
    // Twelve years before 99 would be 87, but the list begins at 93. The window is then 93 to 107,
    // and 99 falls on row 6 + 6 = 12.
    EXPECT_EQ(h.listed(6), " 1992-1993 ");
    EXPECT_EQ(h.listed(12), " 1998-1999 ");
    EXPECT_TRUE(h.chosenOn(12));
    EXPECT_EQ(h.listed(20), " 2006-2007 ");
  });
  h.console.keys("Esc");
  SetSchoolYear(h.program);
}

TEST(SetSchoolYearTest, KeysChooseTheYear) {
  struct Case {
    int from;
    const char* keys;
    int year;
    // The closing year is written with two digits, except in " 1999-2000", where the century
    // changes.
    const char* text;
  } cases[] = {
      {99, "0 Enter", 100, " 1999-2000"},
      {99, "3 Enter", 93, " 1992-93"},
      {99, "2 Enter", 102, " 2001-02"},
      {99, "Up Up Enter", 97, " 1996-97"},
      {94, "Up Up Up Enter", 93, " 1992-93"},
      {127, "Home Enter", 93, " 1992-93"},
      {127, "Ctrl+Home Enter", 93, " 1992-93"},
      {127, "End Enter", 179, " 2078-79"},
      {127, "Ctrl+End Enter", 179, " 2078-79"},
      {178, "Down Down Down Enter", 179, " 2078-79"},
      {127, "Down Enter", 128, " 2027-28"},
      // In the window 2014-15 to 2028-29 a digit picks its earliest year.
      {127, "1 Enter", 121, " 2020-21"},
      {127, "5 Enter", 115, " 2014-15"},
      {127, "x F1 Enter", 127, " 2026-27"},
  };
  for (const Case& c : cases) {
    YearHarness h(c.from);
    h.console.keys(c.keys);
    SetSchoolYear(h.program);
    EXPECT_EQ(h.year(), c.year) << c.from << " " << c.keys;
    EXPECT_EQ(h.yearText(), c.text) << c.from << " " << c.keys;
    // The directory is named by the last two characters of the text: " 2026-27" gives "-27\" and "
    // 1999-2000" gives "-00\".
    EXPECT_EQ(SchoolYearDirectory(h.year()), std::string("-") + (c.text + std::string(c.text).size() - 2) + "\\")
        << c.keys;
  }
}

TEST(SetSchoolYearTest, EscapeKeepsTheYear) {
  YearHarness h(127);
  // The digit, Down and End each move the choice, yet only Enter stores it; the year and its text
  // must both survive.
  h.console.keys("4 Down End Esc");
  SetSchoolYear(h.program);
  EXPECT_EQ(h.year(), 127);
  EXPECT_EQ(h.yearText(), " 2026-27");
}

TEST(SetSchoolYearTest, TheWindowScrollsToKeepTheChosenYearInView) {
  YearHarness h(127);
  // End chooses 179 and puts it on the last row, so row 6 becomes 179 - 14 = 165, which is
  // 2064-65.
  h.console.keys("End").then([&] {
    EXPECT_EQ(h.listed(6), " 2064-2065 ");
    EXPECT_EQ(h.listed(20), " 2078-2079 ");
    EXPECT_TRUE(h.chosenOn(20));
  });
  // A digit chooses within the scrolled window: 2070-71 is its earliest year ending in 1.
  h.console.keys("1").then([&] {
    EXPECT_EQ(h.listed(6), " 2064-2065 ");
    EXPECT_TRUE(h.chosenOn(12));
    EXPECT_EQ(h.listed(12), " 2070-2071 ");
  });
  h.console.keys("Home").then([&] {
    EXPECT_EQ(h.listed(6), " 1992-1993 ");
    EXPECT_TRUE(h.chosenOn(6));
  });
  // Down past the window's last row moves it on by one.
  for (int i = 0; i < 15; ++i) h.console.keys("Down");
  h.console.then([&] {
    EXPECT_EQ(h.listed(6), " 1993-1994 ");
    EXPECT_EQ(h.listed(20), " 2007-2008 ");
    EXPECT_TRUE(h.chosenOn(20));
  });
  h.console.keys("Enter");
  SetSchoolYear(h.program);
  EXPECT_EQ(h.yearText(), " 2007-08");
}

TEST(SetSchoolYearTest, SessionsCountsStandBesideTheirYears) {
  YearHarness h(127);
  h.program.classList.sessions[127] = 190;
  h.program.classList.sessions[116] = 385;
  h.console.then([&] {
    EXPECT_EQ(h.note(18), "(190 sessions)");
    EXPECT_EQ(h.note(7), "(385 sessions)");
    EXPECT_EQ(h.note(17), std::string(14, ' '));
  });
  // Scrolled away, the rows show the counts of the years now on them.
  h.console.keys("Home").then([&] {
    // Home shows 93 to 107, which includes neither 116 nor 127, so a note left on any row would be
    // a stale one.
    for (int r = 6; r <= 20; ++r) EXPECT_EQ(h.note(r), std::string(14, ' ')) << r;
  });
  h.console.keys("Esc");
  SetSchoolYear(h.program);
}

TEST(SetSchoolYearTest, CountsOfYearsNotLoadedAreReadFromTheirClassLists) {
  YearHarness h(127);
  // The second field of the first line is the sessions count. Directory -20 belongs to year 120,
  // which stands on row 6 + (120 - 115) = 11.
  h.write("-20/CLIST.DAT", "4,385,\"Year 2\"\r\n1,\"Smith\",\"Tom\",\"M\",\"\"\r\n");
  h.write("-21/CLIST.DAT", "4,190");  // cut short: no count, and no dialog
  h.write("-22/CLIST.DAT", "");
  // The list held for 2026-27 has no count yet, whatever its file says.
  h.write("-27/CLIST.DAT", "1,200,\"\"\r\n");
  h.program.classList.year = 127;
  h.console.then([&] {
    EXPECT_EQ(h.note(11), "(385 sessions)");
    EXPECT_EQ(h.note(12), std::string(14, ' '));
    EXPECT_EQ(h.note(13), std::string(14, ' '));
    EXPECT_EQ(h.note(18), std::string(14, ' '));
    EXPECT_EQ(h.note(19), std::string(14, ' '));
  });
  h.console.keys("Esc");
  SetSchoolYear(h.program);
  EXPECT_FALSE(h.exists("-28"));  // looking creates no directory
  EXPECT_EQ(h.program.classList.year, 127);
  EXPECT_EQ(h.program.classList.sessionsOf(120), 0);  // the list in memory is left alone
}

TEST(SetSchoolYearTest, CtrlSEntersTheSessionsOfTheChosenYearAndSavesThem) {
  YearHarness h(127);
  // The directory for 2027-28 is made beforehand, so the save finds it in place.
  h.mkdir("-28");
  h.console.keys("Down Ctrl+S").then([&] {
    EXPECT_NE(h.row(13).find("Number of sessions in school year 2027-28: "), std::string::npos) << h.row(13);
  });
  h.console.text("380").keys("Enter").then([&] { EXPECT_EQ(h.note(19), "(380 sessions)"); });
  h.console.keys("Esc");
  SetSchoolYear(h.program);
  // Saving the sessions of 2027-28 does not choose that year; Esc still leaves 127 in force.
  EXPECT_EQ(h.year(), 127);
  const std::string file = h.read("-28/CLIST.DAT");
  EXPECT_EQ(file.substr(0, file.find('\r')), "1,380,\"\"");
}

// A year whose class list is on disk but not in memory: the dialog opens
// on the count the list shows, and clearing it makes the count unknown in
// the file.
TEST(SetSchoolYearTest, CtrlSOpensOnTheCountOfAListOnDisk) {
  YearHarness h(127);
  h.write("-26/CLIST.DAT", "3,180,\"Year 2\"\r\n1,\"Ames\",\"Ann\",\"F\",\"\"\r\n");
  h.console.keys("Up").then([&] { EXPECT_EQ(h.note(17), "(180 sessions)"); });
  h.console.keys("Ctrl+S").then([&] {
    EXPECT_NE(h.row(13).find("Number of sessions in school year 2025-26: 180"), std::string::npos) << h.row(13);
  });
  h.console.keys("Ctrl+Backspace Enter").then([&] { EXPECT_EQ(h.note(17), std::string(14, ' ')); });
  h.console.keys("Esc");
  SetSchoolYear(h.program);
  const std::string file = h.read("-26/CLIST.DAT");
  EXPECT_EQ(file.substr(0, file.find('\r')), "3,0,\"Year 2\"");
  // The pupils must come through the save: the file is rewritten with a new count, not replaced by
  // an empty list.
  EXPECT_NE(file.find("\"Ames\""), std::string::npos);
}

TEST(SetSchoolYearTest, CtrlOOpensThePrinterSetupOverTheScreen) {
  YearHarness h(127);
  std::string screen;
  // Taken when the script starts, before Ctrl+O, so the later comparison shows that closing the
  // setup puts back the whole screen.
  h.console.then([&] { screen = h.dump(); });
  h.console.keys("Ctrl+O").then([&] { EXPECT_EQ(h.at(8, 8, "Printer Port: "), "Printer Port: "); });
  h.console.keys("Home Ctrl+End 2 Enter Enter Enter Enter Enter").then([&] { EXPECT_EQ(h.dump(), screen); });
  h.console.keys("Esc");
  SetSchoolYear(h.program);
  // The typed 2 is stored as the full port name.
  EXPECT_EQ(h.program.settings[Setting::PrinterPort], "LPT2:");
}

}  // namespace
}  // namespace pel
