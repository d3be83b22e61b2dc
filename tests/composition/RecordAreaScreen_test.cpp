/*
 * Exercises the record area list, the attendance form opened from it and EditPupilRecords, which
 * chooses a pupil, shows the list and saves the record. RecordHome supplies a class list of two
 * pupils and a data directory on disk. Scripts are queued on h.console before the call, and their
 * checks run while the screen under test waits for keys. The later tests start without a held
 * record, so that pupils are read from and written to their files.
 */
#include "composition/RecordAreaScreen.h"

#include <gtest/gtest.h>

#include "classlist/ClassListScreen.h"
#include "data/ClassListFile.h"
#include "data/DataHome.h"
#include "data/PupilRecordFile.h"
#include "model/SettingsSchema.h"
#include "screen/KeyInput.h"
#include "screen/Text.h"
#include "shell/Startup.h"
#include "support/FileSizeLimit.h"
#include "support/ScreenReference.h"

namespace pel {
namespace {

// One phrase in a record entry takes nine characters, so an entry with count n holds a string of 9
// * n characters.
const std::string kItem = "A        ";

// School year 2026-27 with two pupils on the class list, the default
// record areas, and the record of the first pupil held (empty, unchanged).
struct RecordHome : testing::DataHome {
  RecordHome() {
    InstallDefaultSettings(program.settings);
    InstallDefaultAreas(program.settings);
    program.startup.schoolYear = 127;
    program.startup.schoolYearText = SchoolYearText(127);
    ClearClassList(program.classList);
    program.classList.year = 127;
    program.classList.yearGroup = "Year 3";
    program.classList.nextRecordNumber = 3;
    program.classList.slot(1) = {1, "Adams", "Zo\x89", "F", ""};
    program.classList.slot(2) = {2, "Smith", "Tom", "M", ""};
    program.record.key = std::make_pair(127, 1);
    program.record.recordFileName = "ADAMS1";
    mkdir("-27");
  }
  // Areas are numbered from 1 on the screen but stored from index 0. Other list lengths let the
  // digit tests reach both sides of ten.
  void setAreas(int count) {
    program.settings.areaCount = count;
    for (int n = 1; n <= count; ++n) program.settings.areas[static_cast<size_t>(n - 1)] = "Area " + std::to_string(n);
  }
  // Returns the key that ended the list. The caller's selected goes in as the starting area and
  // comes out as the last one chosen, with areaCount + 1 standing for the attendance report.
  int run(RecordAreaMode mode, int& selected) { return RecordAreaScreen(program, mode, 1, "Year 3", selected); }
  bool shows(const std::string& text) const { return dump().find(text) != std::string::npos; }
  int attendanceRow() const { return program.settings.areaCount + 5; }
};

TEST(TitleUpperCaseTest, RaisesLettersAndKeepsOnlyTheAccentsThatHaveCapitals) {
  struct Case {
    std::string in, out;
  };
  // An accented letter becomes its accented capital where the character set has one, as 0x87
  // becomes 0x80, and otherwise the bare letter, as 0x98 becomes Y. Some literals are split
  // because a hex escape takes in every hex digit after it: "\x8E" followed directly by "A" would
  // be read as one escape.
  for (const Case& c : {Case{"zo\x89", "ZOE"},
                        Case{"j\x81rgen",
                             "J\x9A"
                             "RGEN"},
                        Case{"Tom Smith", "TOM SMITH"}, Case{"\x87\x82\xA4\x98", "\x80\x90\xA5Y"},
                        Case{"\xA0\x83\x84\x85\x86",
                             "AA\x8E"
                             "A\x8F"},
                        Case{"\x9F\x8B\x8C\x8D\xA1", "FIIII"}, Case{"\x93\xA2\x94\x95", "OO\x99O"},
                        Case{"\x96\x97\xA3", "UUU"}, Case{"\x88\x8A", "EE"}, Case{"O'Neill-2", "O'NEILL-2"}}) {
    EXPECT_EQ(TitleUpperCase(c.in), c.out) << c.in;
  }
}

TEST(RecordAreaScreenTest, RecordModeShowsPhraseCountsAndTheAttendanceReport) {
  RecordHome h;
  // Area n stands on row n + 4, so entries 1, 3 and 4 appear on rows 5, 7 and 8, and the untouched
  // entry 2 reads "No phrases".
  h.program.record.entry(1) = {1, kItem};
  h.program.record.entry(3) = {12, std::string(12 * 9, 'B')};
  h.program.record.entry(4) = {5, std::string(5 * 9, 'C')};
  h.program.record.matters = "Only matters.";
  // Nothing has been chosen yet; a start of 0 opens the list on area 1, as the bright row 5 shows.
  int selected = 0;
  h.console.then([&] {
    EXPECT_EQ(h.at(5, 3, " 1 - Speaking and Listening"), " 1 - Speaking and Listening");
    EXPECT_EQ(h.foreground(5, 3), 15);
    EXPECT_EQ(h.foreground(6, 3), 7);
    EXPECT_EQ(h.at(5, 64, " 1 phrase"), " 1 phrase");
    EXPECT_EQ(h.at(6, 64, "No phrases"), "No phrases");
    EXPECT_EQ(h.at(7, 64, "12 phrases"), "12 phrases");
    EXPECT_EQ(h.at(8, 64, " 5 phrases"), " 5 phrases");
    EXPECT_EQ(h.at(20, 3, "16 - "), "16 - ");
    EXPECT_EQ(h.at(21, 3, " A - Attendance Report"), " A - Attendance Report");
    EXPECT_EQ(h.at(21, 64, "Not entered"), "Not entered");  // the matters alone do not count
  });
  h.console.keys("End").then([&] { EXPECT_EQ(h.foreground(21, 4), 15); });
  h.console.keys("Esc");
  EXPECT_EQ(h.run(RecordAreaMode::Record, selected), key::kEscape);
  // End goes past the sixteen areas to the attendance report, which counts as 17.
  EXPECT_EQ(selected, 17);
}

TEST(RecordAreaScreenTest, DescriptionModeShowsWhichAreasHaveADescription) {
  RecordHome h;
  // The descriptions held are for the same year group that run() asks for, so the list works from
  // these texts.
  h.program.descriptions.yearGroup = "Year 3";
  // The texts are indexed from 0, so this one belongs to area 2 on row 6, whereas record.entry()
  // counts from 1.
  h.program.descriptions.text[1] = "Pupils read plays.";
  int selected = 2;
  h.console.then([&] {
    EXPECT_EQ(h.at(5, 64, "Not entered"), "Not entered");
    EXPECT_EQ(h.at(6, 64, "  Entered  "), "  Entered  ");
    EXPECT_EQ(h.foreground(6, 3), 15);
    EXPECT_FALSE(h.shows("Attendance Report"));
  });
  h.console.keys("Enter Esc End Esc");  // Enter edits the description and stays in the list
  EXPECT_EQ(h.run(RecordAreaMode::Description, selected), key::kEscape);
  // Without an attendance row in this mode, End stops at the last area.
  EXPECT_EQ(selected, 16);
}

TEST(RecordAreaScreenTest, DeleteInDescriptionModeAsksOnlyAboutADescriptionThatIsThere) {
  RecordHome h;
  h.program.descriptions.yearGroup = "Year 3";
  h.program.descriptions.text[1] = "Pupils read plays.";
  int selected = 1;
  // Area 1 has no description, so Del passes without a question and the next key is read by the
  // list again.
  h.console.keys("Del").then([&] { EXPECT_FALSE(h.shows("Do you want to delete")); });
  // Backspace works as Del does, and the question puts the year group in small letters.
  h.console.keys("Down Backspace").then([&] { EXPECT_TRUE(h.shows("Do you want to delete the year 3 subject")); });
  h.console.keys("Y").then([&] {
    EXPECT_FALSE(h.shows("Do you want to delete"));
    EXPECT_EQ(h.at(6, 64, "Not entered"), "Not entered");
  });
  h.console.keys("Esc");
  h.run(RecordAreaMode::Description, selected);
  EXPECT_EQ(h.program.descriptions.text[1], "");
  // The deletion is only in memory at this point; the changed flag marks that it still has to be
  // saved.
  EXPECT_TRUE(h.program.descriptions.changed);
}

TEST(RecordAreaScreenTest, PhraseModeListsOnlyTheAreas) {
  RecordHome h;
  int selected = 0;
  h.console.then([&] {
    // Columns 64 to 75 hold the phrase counts or "Entered" notes in the other modes and must stay
    // blank here.
    EXPECT_EQ(h.text(5, 64, 75), std::string(12, ' '));
    EXPECT_FALSE(h.shows("Attendance Report"));
  });
  // A has no attendance report to go to and Down has nothing below area 16, so Enter returns with
  // 16.
  h.console.keys("A End Down Enter");
  EXPECT_EQ(h.run(RecordAreaMode::Phrase, selected), key::kEnter);
  EXPECT_EQ(selected, 16);
}

TEST(RecordAreaScreenTest, MovingThroughTheList) {
  struct Case {
    RecordAreaMode mode;
    int from;
    const char* keys;
    int to;
  };
  const auto record = RecordAreaMode::Record;
  const auto phrase = RecordAreaMode::Phrase;
  // A start outside the list is brought to its nearest end before the key acts. In record mode 20
  // becomes 17 and Up gives 16, in phrase mode 17 becomes 16 and Up gives 15, and 0 becomes 1 so
  // that Down gives 2.
  for (const Case c :
       {Case{record, 1, "Up", 1}, Case{record, 16, "Down", 17}, Case{record, 17, "Down", 17},
        Case{phrase, 16, "Down", 16}, Case{record, 9, "Home", 1}, Case{record, 9, "Ctrl+Home", 1},
        Case{record, 2, "Ctrl+End", 17}, Case{phrase, 2, "End", 16}, Case{record, 3, "A", 17}, Case{phrase, 3, "A", 3},
        Case{record, 0, "Down", 2}, Case{record, 1, "7", 7}, Case{record, 20, "Up", 16}, Case{phrase, 17, "Up", 15}}) {
    RecordHome h;
    int selected = c.from;
    h.console.keys(c.keys).keys("Esc");
    h.run(c.mode, selected);
    EXPECT_EQ(selected, c.to) << c.keys << " from " << c.from;
  }
}

TEST(RecordAreaScreenTest, TwoQuickDigitsNameAnAreaFromTenUp) {
  struct Case {
    int areas;
    const char* first;
    double pause;
    const char* rest;
    int expected;
  };
  // Two digits join only if they follow quickly and name an area that exists. With 17 areas, 1
  // then 5 gives 15, but 1 then 8 gives 8, because there is no area 18. A joined pair is finished:
  // 1, 1, 5 goes to 11 and then to 5. A lone 0 means 10, and is ignored in a list of nine.
  for (const Case c :
       {Case{17, "1", 0, "5", 15}, Case{17, "1", 1.6, "5", 5}, Case{17, "1", 0, "8", 8}, Case{17, "1", 0, "7", 17},
        Case{17, "1", 0, "1 5", 5}, Case{17, "2", 0, "5", 5}, Case{17, "0", 0, "", 10}, Case{9, "0", 0, "", 4},
        Case{9, "1", 0, "2", 2}, Case{5, "7", 0, "", 4}}) {
    RecordHome h;
    h.setAreas(c.areas);
    // Starting at 4, which no accepted digit in the table names, makes an ignored key visible as
    // an unchanged 4.
    int selected = 4;
    h.console.keys(c.first).wait(c.pause).keys(c.rest).keys("Esc");
    h.run(RecordAreaMode::Phrase, selected);
    EXPECT_EQ(selected, c.expected) << c.areas << " areas: " << c.first << " " << c.rest << " after " << c.pause;
  }
}

// A terminal delivers two digits typed quickly together: both count.
TEST(RecordAreaScreenTest, TwoDigitsArrivingTogetherNameTheirArea) {
  RecordHome h;
  h.setAreas(17);
  int selected = 4;
  // The 5 is already waiting when the 1 is handled, unlike the separately scripted digits above.
  // It must still join to 15 and not be lost.
  h.console.keys("1").typeAhead("5 Enter");
  EXPECT_EQ(h.run(RecordAreaMode::Record, selected), key::kEnter);
  EXPECT_EQ(selected, 15);
  EXPECT_TRUE(h.console.scriptDone());
}

TEST(RecordAreaScreenTest, TheAttendanceReportOpensWithAltAOrEnterAndTheListStays) {
  struct Case {
    const char* keys;
    bool opens;
  };
  // Alt+A opens the form at once, while A alone only moves the choice to its row and needs Enter.
  for (const Case c : {Case{"Alt+A", true}, Case{"A", false}, Case{"A Enter", true}}) {
    RecordHome h;
    int selected = 1;
    h.console.keys(c.keys).then([&] {
      EXPECT_EQ(h.shows("Number of unauthorised absences:"), c.opens) << c.keys;
      EXPECT_EQ(h.foreground(21, 4), 15);
    });
    // An open form takes the first Esc, and the list then needs one of its own. Without this extra
    // key the script would run out before the list ended.
    if (c.opens) h.console.keys("Esc");
    h.console.keys("Esc");
    EXPECT_EQ(h.run(RecordAreaMode::Record, selected), key::kEscape);
  }
}

TEST(RecordAreaScreenTest, EnterOnAnAreaEndsTheList) {
  RecordHome h;
  int selected = 1;
  h.console.keys("3 Enter");
  EXPECT_EQ(h.run(RecordAreaMode::Record, selected), key::kEnter);
  EXPECT_EQ(selected, 3);
}

TEST(RecordAreaScreenTest, DeleteAsksOnlyAboutAnEntryThatHoldsSomething) {
  struct Case {
    int area;
    bool filled;
    const char* firstLine;
    const char* secondLine;
  };
  // Area 17 is the attendance report, whose question has its own wording. An empty entry is
  // skipped without asking, so its script must not contain the Y.
  for (const Case c : {Case{2, false, nullptr, nullptr}, Case{17, false, nullptr, nullptr},
                       Case{2, true, "Do you want to delete Zo\x89 Adams' whole ", "record entry for reading? (Y/N)"},
                       Case{17, true, "Do you want to delete Zo\x89 Adams' ", "whole attendance entry? (Y/N)"}}) {
    RecordHome h;
    // Fixes the possessive of a name ending in s as "Adams'", which the expected question relies
    // on.
    h.program.settings[Setting::SApostrophe] = "'";
    if (c.filled) {
      // Both the area and the attendance are filled whichever is deleted, so the checks after the
      // run also show that the other one was left alone.
      h.program.record.entry(2) = {1, kItem};
      h.program.record.matters = "Ill in May.";
    }
    int selected = c.area;
    h.console.keys("Del").then([&] {
      EXPECT_EQ(h.shows("Do you want to delete"), c.firstLine != nullptr) << c.area;
      if (c.firstLine) {
        EXPECT_TRUE(h.shows(c.firstLine)) << h.dump();
        EXPECT_TRUE(h.shows(c.secondLine)) << h.dump();
      }
    });
    if (c.firstLine) h.console.keys("Y");
    h.console.keys("Esc");
    h.run(RecordAreaMode::Record, selected);
    EXPECT_EQ(h.program.record.changed, c.filled) << c.area;
    // The area's phrase remains only when it was filled and the attendance was deleted instead;
    // the matters are checked the opposite way round.
    EXPECT_EQ(h.program.record.entry(2).count, c.filled && c.area == 17 ? 1 : 0) << c.area;
    EXPECT_EQ(h.program.record.matters, c.filled && c.area != 17 ? "Ill in May." : "") << c.area;
  }
}

TEST(RecordAreaScreenTest, NoKeepsTheEntry) {
  RecordHome h;
  h.program.record.entry(5) = {1, kItem};
  int selected = 5;
  // Area 5 is on row 9, and its count must still be shown after N.
  h.console.keys("Backspace N").then([&] { EXPECT_EQ(h.at(9, 64, " 1 phrase"), " 1 phrase"); }).keys("Esc");
  h.run(RecordAreaMode::Record, selected);
  EXPECT_EQ(h.program.record.entry(5).count, 1);
  EXPECT_FALSE(h.program.record.changed);
}

TEST(AttendanceDialogTest, AbsencesAreHeldToTheSessionsOfTheYear) {
  struct Case {
    int sessions;
    const char* typed;
    bool accepted;
  };
  // With no sessions known for the year the limit is 500; otherwise it is the year's own count, so
  // 190 passes and 191 does not. An empty answer is accepted and clears the absences.
  for (const Case c : {Case{0, "501", false}, Case{0, "500", true}, Case{0, "", true}, Case{190, "191", false},
                       Case{190, "190", true}, Case{190, "0", true}}) {
    RecordHome h;
    h.program.classList.sessions[127] = c.sessions;
    // An earlier value of 7 tells a refused number, which leaves it in place, from an accepted
    // empty one.
    h.program.record.absences = "7";
    h.console.then([&] {
      EXPECT_EQ(h.at(8, 10, "Number of unauthorised absences:"), "Number of unauthorised absences:");
      EXPECT_EQ(h.background(8, 10), 6);
      EXPECT_EQ(h.cell(7, 9).ch, 0xC9);  // the window's frame: rows 7-18, columns 9-72
      EXPECT_EQ(h.cell(18, 72).ch, 0xBC);
      EXPECT_EQ(h.shows("(out of 190)"), c.sessions == 190);
      EXPECT_EQ(h.text(10, 10, 70), "Type below any matters of attendance which have" + std::string(14, ' '));
      EXPECT_EQ(h.at(11, 10, "significantly affected Zo\x89's schooling this year."),
                "significantly affected Zo\x89's schooling this year.");
    });
    // The same keys serve both outcomes. When the number is accepted, the text goes to the matters
    // and Enter closes the form; when it is refused, the form is still open after them and needs
    // Esc.
    h.console.keys("Ctrl+Home").text(c.typed).keys("Enter").text("was ill in may").keys("Enter");
    if (!c.accepted) h.console.keys("Esc");  // the form stays open at the absences
    AttendanceDialog(h.program, 1);
    const std::string label = std::string(c.typed) + " of " + std::to_string(c.sessions);
    EXPECT_EQ(h.program.record.absences, c.accepted ? c.typed : "7") << label;
    // Accepted matters are tidied into a sentence, with a capital at the start and a full stop at
    // the end.
    EXPECT_EQ(h.program.record.matters, c.accepted ? "Was ill in may." : "") << label;
    EXPECT_EQ(h.program.record.changed, c.accepted) << label;
  }
}

TEST(AttendanceDialogTest, EscapeAndAnUnchangedFormLeaveTheRecordAlone) {
  // Esc abandons the form, while two Enters accept both fields as they are. Neither may set the
  // changed flag, since the values are the same as before.
  for (const char* keys : {"Esc", "Enter Enter"}) {
    RecordHome h;
    h.program.record.absences = "4";
    h.program.record.matters = "Late \"twice\".";
    h.console.then([&] { EXPECT_EQ(h.at(13, 10, "Late \"twice\"."), "Late \"twice\"."); }).keys(keys);
    AttendanceDialog(h.program, 1);
    EXPECT_EQ(h.program.record.absences, "4");
    EXPECT_EQ(h.program.record.matters, "Late \"twice\".");
    EXPECT_FALSE(h.program.record.changed) << keys;
  }
}

TEST(EditPupilRecordsTest, AChosenPupilsAttendanceAndDeletionAreOnDiskWhenLeft) {
  RecordHome h;
  h.program.record = PupilRecord{};
  std::string written;
  // A record file has one line for each area with its count and phrases, then a line with the
  // matters and absences, then the record's file name. Only area 2 holds a phrase here.
  for (int area = 1; area <= 16; ++area) written += area == 2 ? "1,\"" + kItem + "\"\r\n" : "0,\"\"\r\n";
  h.write("-27/REC2_2.DAT", written + "\"\",\"\"\r\n\"SMITH2\"\r\n");
  // With the sex code missing, opening Tom asks for it first, which is why the script has an M
  // after Enter.
  h.program.classList.slot(2).sex = "";
  bool redraw = true;
  h.console.then([&] {
    EXPECT_EQ(h.at(23, 3, "Use the arrow keys to choose the name of the child"),
              "Use the arrow keys to choose the name of the child");
  });
  h.console.keys("Down Enter M").then([&] {  // Tom has no sex code yet
    EXPECT_TRUE(h.shows("T O M    S M I T H"));
    EXPECT_EQ(h.at(23, 3, "Use the arrow keys to select the record area"),
              "Use the arrow keys to select the record area");
    EXPECT_EQ(h.at(6, 64, " 1 phrase"), " 1 phrase");
  });
  // Deletes the only phrase and fills in the attendance, so both kinds of change have to reach the
  // same file.
  h.console.keys("2 Del Y Alt+A").text("3").keys("Enter").text("late twice").keys("Enter");
  h.console.keys("Esc").then([&] {
    EXPECT_TRUE(h.shows("Do you want to send Tom Smith's record ")) << h.dump();
    EXPECT_TRUE(h.shows("to a word processor file? (Y/N)"));
    // The record has already been saved when the question appears, so the answer cannot affect
    // whether the changes are kept.
    EXPECT_TRUE(h.program.record.changed == false);
  });
  h.console.keys("N Esc");
  EditPupilRecords(h.program, redraw);
  EXPECT_TRUE(redraw);
  std::string want;
  for (int area = 1; area <= 16; ++area) want += "0,\"\"\r\n";
  EXPECT_EQ(h.read("-27/REC2_2.DAT"), want + "\"Late twice.\",\"3\"\r\n\"SMITH2\"\r\n");
  EXPECT_EQ(h.program.classList.slot(2).sex, "M");
  // The answered sex code belongs to the class list, so that file must be written too, and must
  // match the list in memory.
  EXPECT_EQ(h.read("-27/CLIST.DAT"), ClassListBytes(h.program.classList, 127));
}

TEST(EditPupilRecordsTest, YesToTheQuestionWritesThePupilsRecordFile) {
  // The two runs differ only in the answer, so the existence of the output file depends on it
  // alone.
  for (const char* answer : {"Y", "N"}) {
    RecordHome h;
    h.program.record = PupilRecord{};
    h.program.settings[Setting::WordProcessorDirectory] = "C:\\RECORDS\\";
    h.program.settings[Setting::RecordFileExtension] = "REC";
    h.program.settings[Setting::RecordOutputFormat] = "ASCII Text";
    h.mkdir("RECORDS");
    h.mkdir("PHRASES");
    bool redraw = true;
    h.console.keys("Down Enter Esc").keys(answer).wait(3.1).keys("Esc");
    EditPupilRecords(h.program, redraw);
    // No record file is there for Tom at the start; the name SMITH2 is made when he is opened, and
    // the extension comes from the setting.
    EXPECT_EQ(h.exists("RECORDS/SMITH2.REC"), std::string(answer) == "Y") << answer;
  }
}

TEST(EditPupilRecordsTest, TheSelectedAreaStaysForTheNextPupil) {
  RecordHome h;
  h.program.record = PupilRecord{};
  bool redraw = true;
  // Chooses area 5 for the first pupil, leaves the list with Esc and answers N to the word
  // processor question, which returns to the list of names.
  h.console.keys("Enter 5 Esc N");
  h.console.keys("Down Enter").then([&] {
    EXPECT_TRUE(h.shows("T O M    S M I T H"));
    // Row 9 is area 5, already chosen although no key was pressed in the second pupil's list.
    EXPECT_EQ(h.foreground(9, 3), 15);
  });
  h.console.keys("Esc N Esc");
  EditPupilRecords(h.program, redraw);
  EXPECT_EQ(h.program.recordEditing.selectedArea, 5);
  // Opening a pupil for the first time writes the record, with its file name.
  EXPECT_TRUE(h.exists("-27/REC2_1.DAT"));
  EXPECT_TRUE(h.exists("-27/REC2_2.DAT"));
}

TEST(EditPupilRecordsTest, ARecordWhoseSaveWasAbortedIsWrittenBeforeTheNextPupilIsOpened) {
  RecordHome h;
  h.program.record = PupilRecord{};
  bool redraw = true;
  // No file may grow past 40 bytes. Sixteen empty area lines of six bytes make 96 already, so the
  // record cannot be written.
  testing::FileSizeLimit full(40);
  h.console.keys("Enter Alt+A").text("2").keys("Enter Enter Esc").then([&] {
    EXPECT_TRUE(h.shows("has insufficient free disk space")) << h.dump();  // the disk is full: told so first
  }).keys("Space").then([&] {
    EXPECT_TRUE(h.shows("Cannot write to the disk")) << h.dump();
  });
  // A gives up the save, but the record must stay held and marked as changed, or the absences just
  // typed would be lost when another pupil is opened.
  h.console.keys("A").then([&] {
    EXPECT_TRUE(h.program.record.changed);  // still only in memory
    EXPECT_EQ(h.program.record.absences, "2");
  });
  h.console.keys("N Down Enter").then([&] {
    EXPECT_TRUE(h.shows("has insufficient free disk space")) << h.dump();  // the disk is full: told so first
  }).keys("Space").then([&] {
    EXPECT_TRUE(h.shows("Cannot write to the disk"));  // offered again before Tom's record is read
    // The limit is lifted while the message is still showing, so that the R queued next retries
    // the write with room for it.
    full.lift();
  });
  h.console.keys("R").then([&] { EXPECT_TRUE(h.shows("T O M    S M I T H")); });
  h.console.keys("Esc N Esc");
  EditPupilRecords(h.program, redraw);
  // Both the absences and Adams's file name are in the file, so the retry wrote the first pupil's
  // record and not the one opened after it.
  EXPECT_NE(h.read("-27/REC2_1.DAT").find("\"\",\"2\"\r\n\"ADAMS1\""), std::string::npos);
  EXPECT_TRUE(h.exists("-27/REC2_2.DAT"));
}

TEST(EditPupilRecordsTest, AClassListThatCannotBeLoadedLeavesTheMenuAsItWas) {
  RecordHome h;
  // An empty class list does not match the year in force, so EditPupilRecords has to load one, and
  // A answers the question that follows.
  h.program.classList = ClassList{};
  h.program.startup.schoolYear = 126;  // no -26 directory: the teacher aborts its creation
  bool redraw = true;
  h.console.keys("A");
  EditPupilRecords(h.program, redraw);
  // Starts as true, so false shows that the function itself reports there is nothing to redraw.
  EXPECT_FALSE(redraw);
}

// A pupil's record areas as the teacher opens them: one area with a
// phrase, one with five, the attendance entered, the third area chosen.
TEST(EditPupilRecordsTest, TheRecordAreaListMatchesItsReference) {
  RecordHome h;
  h.program.record = PupilRecord{};
  // Chosen beforehand, so the list opens on area 3 without a key of its own in the script.
  h.program.recordEditing.selectedArea = 3;
  std::string written;
  for (int area = 1; area <= 16; ++area) {
    // The count has to agree with the length of the text: five phrases are 5 * 9 = 45 characters.
    written += area == 1 ? "1,\"" + kItem + "\"\r\n" : area == 4 ? "5,\"" + std::string(5 * 9, 'C') + "\"\r\n" : "0,\"\"\r\n";
  }
  h.write("-27/REC2_2.DAT", written + "\"Late twice.\",\"3\"\r\n\"SMITH2\"\r\n");
  bool redraw = true;
  h.console.keys("Down Enter").then(
      [&] { EXPECT_TRUE(testing::MatchesScreenReference(h.program.video(), "record_area_list")); });
  h.console.keys("Esc N Esc");
  EditPupilRecords(h.program, redraw);
}

}  // namespace
}  // namespace pel
