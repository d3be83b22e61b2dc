/*
 * Tests the file that keeps one pupil's record for one year: a count and item text for each record
 * area, then a line with the attendance texts, then the name of the record file. LoadPupilRecord
 * takes a class list slot and a year, finds the pupil's number through the slot, and keeps the
 * result in the program under the key of year and number. The class list must therefore be filled
 * first. SavePupilRecord writes the record held and clears its changed mark. ParsePupilRecord is
 * tested alone for short, damaged and differently sized files.
 */
#include "data/PupilRecordFile.h"

#include <gtest/gtest.h>

#include "data/DataHome.h"

namespace pel {
namespace {

using testing::DataHome;
using testing::Fixture;

// Two items of nine characters each, a letter and eight blanks. The count stored beside an item
// text has to match its length, so this one goes with a count of 2.
const std::string kItems = std::string("A") + "        " + "B" + "        ";

void AddSmith(DataHome& h) {
  // Slot 1 holds pupil number 12. The two differ on purpose: loads are asked for slot 1, but the
  // file is REC2_12.DAT.
  h.program.classList.slot(1) = {12, "Smith", "Tom", "M", ""};
  h.mkdir("-99");
}

TEST(PupilRecordFile, DefaultRecordFileNames) {
  // The name is made of up to six letters of the surname in capitals, then the number. The
  // apostrophe in O'Neill is dropped, and \x81 becomes UE before the cut, so the longer spelling
  // is what gets shortened to MUELLE.
  const struct {
    std::string surname;
    int number;
    std::string name;
  } cases[] = {
      {"Smith", 12, "SMITH12"},     {"Featherstone", 3, "FEATHE3"}, {"O'Neill", 7, "ONEILL7"},
      {"M\x81ller", 1, "MUELLE1"},  {"Li", 140, "LI140"},          {"", 5, "5"},
  };
  for (const auto& c : cases) EXPECT_EQ(DefaultRecordFileName(c.surname, c.number), c.name) << c.surname;
  EXPECT_EQ(PupilRecordFileName(12), "REC2_12.DAT");
}

TEST(PupilRecordFile, FirstOpeningMakesAFileNameAndWritesTheRecord) {
  DataHome h;
  AddSmith(h);
  EXPECT_TRUE(LoadPupilRecord(h.program, 1, 99));
  const PupilRecord& record = h.program.record;
  EXPECT_EQ(record.recordFileName, "SMITH12");
  // The made-up file name exists just in memory so far. The changed mark is what lets the next
  // save write it to disk.
  EXPECT_TRUE(record.changed);
  EXPECT_EQ(record.entry(1).count, 0);
  EXPECT_EQ(record.key, std::make_pair(99, 12));
  SavePupilRecord(h.program, 1, 99);
  std::string want;
  // Areas without items still get a line, which keeps the line number equal to the area number.
  for (int area = 1; area <= 16; ++area) want += "0,\"\"\r\n";
  want += "\"\",\"\"\r\n\"SMITH12\"\r\n";
  EXPECT_EQ(h.read("-99/REC2_12.DAT"), want);
  EXPECT_FALSE(record.changed);
}

TEST(PupilRecordFile, RoundTripWithDoubleQuotesInTheAttendanceText) {
  DataHome h;
  AddSmith(h);
  PupilRecord& record = h.program.record;
  record.entry(1) = {2, kItems};
  record.matters = "Late \"twice\"";
  record.absences = "3";
  record.recordFileName = "SMITH12";
  record.changed = true;
  SavePupilRecord(h.program, 1, 99);
  EXPECT_EQ(h.read("-99/REC2_12.DAT"), Fixture("pupil_record/good.dat"));
  EXPECT_EQ(record.matters, "Late \"twice\"");

  // A blank record replaces the one held, so the values checked next must have come from the file.
  h.program.record = PupilRecord{};
  LoadPupilRecord(h.program, 1, 99);
  EXPECT_EQ(record.entry(1), (RecordEntry{2, kItems}));
  EXPECT_EQ(record.entry(2), RecordEntry{});
  EXPECT_EQ(record.matters, "Late \"twice\"");
  EXPECT_EQ(record.absences, "3");
  EXPECT_EQ(record.recordFileName, "SMITH12");
  EXPECT_FALSE(record.changed);
}

TEST(PupilRecordFile, MissingLinesAtTheEndReadAsEmpty) {
  PupilRecord record;
  // A file that stops cleanly after a whole line is accepted, and what is absent reads as empty.
  // The damaged files of the next test are refused instead.
  ASSERT_TRUE(ParsePupilRecord("2,\"" + kItems + "\"\r\n", 16, record));
  EXPECT_EQ(record.entry(1).count, 2);
  EXPECT_EQ(record.entry(16).count, 0);
  EXPECT_EQ(record.matters, "");
  EXPECT_EQ(record.recordFileName, "");
}

TEST(PupilRecordFile, DamagedRecordsAreCorrupted) {
  for (const char* fixture : {"pupil_record/cut_in_attendance.dat", "pupil_record/cut_after_count.dat",
                              "pupil_record/count_mismatch.dat", "pupil_record/count_too_big.dat",
                              "pupil_record/negative_count.dat"}) {
    SCOPED_TRACE(fixture);
    PupilRecord record;
    // The old text shows that a refused file leaves a cleared record behind, not a mixture of old
    // and new.
    record.matters = "held";
    EXPECT_FALSE(ParsePupilRecord(Fixture(fixture), 16, record));
    EXPECT_EQ(record.matters, "");
    EXPECT_EQ(record.entry(1).count, 0);
  }
}

TEST(PupilRecordFile, CorruptedFileIsClearedAndGetsItsDefaultName) {
  DataHome h;
  AddSmith(h);
  h.write("-99/REC2_12.DAT", Fixture("pupil_record/cut_in_attendance.dat"));
  h.console.then([&] { EXPECT_EQ(h.at(11, 15, "Sorry!  The file REC2_12.DAT in the directory -99"), "Sorry!  The file REC2_12.DAT in the directory -99"); })
      .keys("D");
  EXPECT_TRUE(LoadPupilRecord(h.program, 1, 99));
  EXPECT_EQ(h.program.record.entry(1).count, 0);
  EXPECT_EQ(h.program.record.recordFileName, "SMITH12");
  // Clearing also gives the record its default file name, and that counts as a change still to be
  // saved.
  EXPECT_TRUE(h.program.record.changed);
}

TEST(PupilRecordFile, TheRecordHeldIsNotReadAgain) {
  DataHome h;
  AddSmith(h);
  h.write("-99/REC2_12.DAT", Fixture("pupil_record/good.dat"));
  LoadPupilRecord(h.program, 1, 99);
  // The changed mark is not set here, so it is the matching key for year 99 and pupil 12 that
  // keeps the second load from reading over the edit.
  h.program.record.matters = "edited";
  LoadPupilRecord(h.program, 1, 99);
  EXPECT_EQ(h.program.record.matters, "edited");
}

TEST(PupilRecordFile, MissingYearDirectoryLeavesTheRecordHeld) {
  DataHome h;
  // AddSmith is not used because it would create the -99 directory, whose absence is the point
  // here.
  h.program.classList.slot(1) = {12, "Smith", "Tom", "M", ""};
  h.program.record.matters = "held";
  h.program.record.key = std::make_pair(98, 3);
  h.console.keys("A");
  EXPECT_FALSE(LoadPupilRecord(h.program, 1, 99));
  EXPECT_EQ(h.program.record.matters, "held");
  // The key must stay with the contents. If it moved to (99, 12) while the old record remained, a
  // later load would take that record for Smith's.
  EXPECT_EQ(h.program.record.key, std::make_pair(98, 3));
}

}  // namespace
}  // namespace pel

namespace pel {
namespace {

// A file written with `written` areas, area 1 holding two items and the
// last written area one.
std::string RecordWrittenWith(int written) {
  std::string bytes;
  for (int area = 1; area <= written; ++area) {
    if (area == 1) {
      bytes += "2,\"" + kItems + "\"\r\n";
    } else if (area == written) {
      bytes += "1,\"C        \"\r\n";
    } else {
      bytes += "0,\"\"\r\n";
    }
  }
  return bytes + "\"Often late.\",\"12\"\r\n\"SMITH12\"\r\n";
}

TEST(PupilRecordFile, AFileWrittenWithAnotherNumberOfAreasKeepsItsAttendanceAndFileName) {
  struct Case {
    int written;
    int now;
  };
  // With 14 areas written and 16 in use, the fifteenth line is already the attendance and must not
  // be read as an area. With 17 written and 16 in use, the extra area line has to be passed over
  // to reach the attendance.
  for (const Case c : {Case{16, 16}, Case{14, 16}, Case{17, 16}, Case{16, 12}, Case{3, 17}}) {
    SCOPED_TRACE(std::to_string(c.written) + " areas written, " + std::to_string(c.now) + " now");
    PupilRecord record;
    ASSERT_TRUE(ParsePupilRecord(RecordWrittenWith(c.written), c.now, record));
    EXPECT_EQ(record.entry(1), (RecordEntry{2, kItems}));
    for (int area = 2; area <= c.now; ++area) {
      // When more areas were written than are now in use, the loop does not reach the last written
      // one, so areas 2 and up are expected empty. For 3 written and 17 now, area 3 holds the one
      // item.
      const RecordEntry want = area == c.written ? RecordEntry{1, "C        "} : RecordEntry{};
      EXPECT_EQ(record.entry(area), want) << "area " << area;
    }
    EXPECT_EQ(record.matters, "Often late.");
    EXPECT_EQ(record.absences, "12");
    EXPECT_EQ(record.recordFileName, "SMITH12");
  }
}

}  // namespace
}  // namespace pel
