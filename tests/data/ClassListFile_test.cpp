#include "data/ClassListFile.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include "data/DataHome.h"
#include "data/FileGuard.h"
#include "screen/platform/ProgramEnd.h"

namespace pel {
namespace {

using testing::DataHome;
using testing::Fixture;

ClassList TwoPupils() {
  ClassList list;
  list.nextRecordNumber = 3;
  list.sessions[99] = 380;
  list.yearGroup = "Year 3";
  list.slot(1) = {1, "O\"Brien", "Tom \"TJ\"", "M", "010190"};
  list.slot(2) = {2, "Smith", "Ann", "F", ""};
  list.changed = true;
  return list;
}

const std::string kTwoPupilsFile =
    "3,380,\"Year 3\"\r\n"
    "1,\"O\xF0" "Brien\",\"Tom \xF0TJ\xF0\",\"M\",\"010190\"\r\n"
    "2,\"Smith\",\"Ann\",\"F\",\"\"\r\n";

TEST(ClassListFile, SavesByteForByteAndReadsBack) {
  DataHome h;
  h.mkdir("-99");
  h.program.classList = TwoPupils();
  SaveClassList(h.program, 99);
  EXPECT_EQ(h.read("-99/CLIST.DAT"), kTwoPupilsFile);
  EXPECT_FALSE(h.program.classList.changed);
  // The list in memory keeps its double quotes.
  EXPECT_EQ(h.program.classList.slot(1).surname, "O\"Brien");

  h.program.classList = ClassList{};
  EXPECT_TRUE(LoadClassList(h.program, 99));
  const ClassList want = TwoPupils();
  EXPECT_EQ(h.program.classList.slots, want.slots);
  EXPECT_EQ(h.program.classList.nextRecordNumber, 3);
  EXPECT_EQ(h.program.classList.sessionsOf(99), 380);
  EXPECT_EQ(h.program.classList.yearGroup, "Year 3");
  EXPECT_EQ(h.program.classList.year, 99);
  EXPECT_FALSE(h.program.classList.changed);
}

TEST(ClassListFile, ReadsTheLayoutAsOtherEditorsLeaveIt) {
  // Blanks before fields, bare line feeds, an end-of-file mark, blank lines
  // at the end: the same list.
  ClassList list;
  ASSERT_TRUE(ParseClassList(" 3, 380 , \"Year 3\"\n1, \"O\xF0" "Brien\",\"Tom \xF0TJ\xF0\",\"M\",\"010190\"\n"
                             "2,\"Smith\",\"Ann\",\"F\",\"\"\n\n\x1A",
                             99, list));
  EXPECT_EQ(list.slots, TwoPupils().slots);
  EXPECT_EQ(list.sessionsOf(99), 380);
}

TEST(ClassListFile, SchoolYearDirectories) {
  EXPECT_EQ(SchoolYearDirectory(99), "-99\\");
  EXPECT_EQ(SchoolYearDirectory(100), "-00\\");
  EXPECT_EQ(SchoolYearDirectory(107), "-07\\");
  EXPECT_EQ(SchoolYearDirectory(179), "-79\\");
}

TEST(ClassListFile, NoFileGivesAnEmptyList) {
  DataHome h;
  h.mkdir("-96");
  h.program.classList = TwoPupils();
  h.program.classList.sessions[96] = 12;
  EXPECT_TRUE(LoadClassList(h.program, 96));
  const ClassList& list = h.program.classList;
  EXPECT_TRUE(list.slot(1).empty());
  EXPECT_EQ(list.nextRecordNumber, 1);
  EXPECT_EQ(list.yearGroup, "");
  EXPECT_EQ(list.sessionsOf(96), 0);
  EXPECT_EQ(list.sessionsOf(99), 380);  // other years' counts stay
  EXPECT_FALSE(list.changed);
  EXPECT_FALSE(h.exists("-96/CLIST.DAT"));  // reading creates nothing
}

TEST(ClassListFile, FortyPupilLinesLoadOnlyThirtyFour) {
  std::string bytes = "41,0,\"Year 6\"\r\n";
  for (int n = 1; n <= 40; ++n) {
    bytes += std::to_string(n) + ",\"Pupil" + std::to_string(n) + "\",\"A\",\"M\",\"\"\r\n";
  }
  ClassList list;
  ASSERT_TRUE(ParseClassList(bytes, 99, list));
  EXPECT_EQ(list.slot(34).surname, "Pupil34");
  EXPECT_EQ(list.slot(34).recordNumber, 34);
}

TEST(ClassListFile, AHugeFileIsReadOnlyAsFarAsItMatters) {
  DataHome h;
  std::string bytes = kTwoPupilsFile;
  bytes.resize(3u << 20, '\n');  // three megabytes of blank lines
  h.write("-99/CLIST.DAT", bytes);
  EXPECT_TRUE(LoadClassList(h.program, 99));  // no dialog: the script is empty
  EXPECT_EQ(h.program.classList.slot(2).surname, "Smith");
}

TEST(ClassListFile, LinesWithoutASurnameAreClosedUp) {
  ClassList list;
  ASSERT_TRUE(ParseClassList("4,0,\"\"\r\n1,\"Ames\",\"A\",\"\",\"\"\r\n2,\"\",\"B\",\"\",\"\"\r\n"
                             "3,\"Cole\",\"C\",\"\",\"\"\r\n",
                             99, list));
  EXPECT_EQ(list.slot(1).surname, "Ames");
  EXPECT_EQ(list.slot(2).surname, "Cole");
  EXPECT_TRUE(list.slot(3).empty());
}

TEST(ClassListFile, ANextRecordNumberInUseIsMovedPastThePupils) {
  struct Case {
    int next;
    int expected;
  };
  for (const Case c : {Case{0, 8}, Case{-5, 8}, Case{3, 8}, Case{7, 8}, Case{8, 8}, Case{12, 12}}) {
    ClassList list;
    ASSERT_TRUE(ParseClassList(std::to_string(c.next) + ",0,\"\"\r\n7,\"Ames\",\"A\",\"\",\"\"\r\n" +
                                   "2,\"Cole\",\"C\",\"\",\"\"\r\n",
                               99, list));
    EXPECT_EQ(list.nextRecordNumber, c.expected) << "next record number " << c.next << " in the file";
  }
  ClassList empty;
  ASSERT_TRUE(ParseClassList("0,0,\"\"\r\n", 99, empty));
  EXPECT_EQ(empty.nextRecordNumber, 1);
}

// Two pupils must never share REC2_n.DAT: a repeated number or one below 1
// is replaced by the next free one when the list is read, and the list is
// then marked changed so that the mended numbers are saved.
TEST(ClassListFile, RepeatedAndImproperRecordNumbersAreRenumbered) {
  struct Case {
    const char* what;
    int next;
    std::vector<int> numbers, expected;
    int nextAfter;
    bool changed;
  } cases[] = {
      {"proper numbers", 4, {1, 2, 3}, {1, 2, 3}, 4, false},
      {"a repeated number", 4, {1, 2, 2}, {1, 2, 4}, 5, true},
      {"three with one number", 3, {2, 2, 2}, {2, 3, 4}, 5, true},
      {"a negative number and 0", 3, {-5, 1, 0}, {3, 1, 4}, 5, true},
      {"a repeat of a later pupil's number", 1, {7, 7, 8}, {7, 9, 8}, 10, true},
      // (The next number past the largest is not asked about here.)
      {"numbers used up to the largest", 1, {32767, 32767, 1}, {32767, 2, 1}, 0, true},
  };
  for (const Case& c : cases) {
    std::string bytes = std::to_string(c.next) + ",0,\"\"\r\n";
    char name = 'A';
    for (int n : c.numbers) bytes += std::to_string(n) + ",\"" + std::string(3, name++) + "\",\"F\",\"\",\"\"\r\n";
    ClassList list;
    ASSERT_TRUE(ParseClassList(bytes, 99, list)) << c.what;
    std::vector<int> got;
    for (const Pupil& pupil : list.slots) {
      if (!pupil.empty()) got.push_back(pupil.recordNumber);
    }
    EXPECT_EQ(got, c.expected) << c.what;
    if (c.nextAfter != 0) {
      EXPECT_EQ(list.nextRecordNumber, c.nextAfter) << c.what;
    }
    EXPECT_EQ(list.changed, c.changed) << c.what;
  }
}

TEST(ClassListFile, RenumberedPupilsAreSavedAtTheNextSave) {
  DataHome h;
  h.write("-99/CLIST.DAT", "2,0,\"\"\r\n1,\"Ames\",\"A\",\"\",\"\"\r\n1,\"Cole\",\"C\",\"\",\"\"\r\n");
  ASSERT_TRUE(LoadClassList(h.program, 99));
  EXPECT_TRUE(h.program.classList.changed);
  SaveClassList(h.program, 99);
  EXPECT_EQ(h.read("-99/CLIST.DAT"), "3,0,\"\"\r\n1,\"Ames\",\"A\",\"\",\"\"\r\n2,\"Cole\",\"C\",\"\",\"\"\r\n");
}

TEST(ClassListFile, OverlongTextsAreCut) {
  ClassList list;
  ASSERT_TRUE(ParseClassList("2,0,\"" + std::string(50, 'Y') + "\"\r\n1,\"" + std::string(200, 's') + "\",\"" +
                                 std::string(40, 'f') + "\",\"MALE\",\"01019099\"\r\n2,\"" + std::string(20, 't') +
                                 "\",\"" + std::string(20, 'g') + "\",\"F\",\"\"\r\n",
                             99, list));
  EXPECT_EQ(list.yearGroup.size(), 9u);
  EXPECT_EQ(list.slot(1).surname.size(), 25u);
  EXPECT_EQ(list.slot(1).firstName.size(), 6u);  // both names together fit 31 characters
  EXPECT_EQ(list.slot(1).sex, "M");
  EXPECT_EQ(list.slot(1).dateOfBirth, "010190");
  EXPECT_EQ(list.slot(2).surname.size(), 20u);
  EXPECT_EQ(list.slot(2).firstName.size(), 11u);
}

TEST(ClassListFile, SameYearIsReadOnce) {
  DataHome h;
  h.write("-99/CLIST.DAT", kTwoPupilsFile);
  LoadClassList(h.program, 99);
  h.write("-99/CLIST.DAT", "9,0,\"\"\r\n");
  LoadClassList(h.program, 99);
  EXPECT_EQ(h.program.classList.slot(1).surname, "O\"Brien");
  h.write("-98/CLIST.DAT", "9,0,\"Nursery\"\r\n");
  LoadClassList(h.program, 98);
  EXPECT_EQ(h.program.classList.yearGroup, "Nursery");
  EXPECT_TRUE(h.program.classList.slot(1).empty());
}

// Damaged class lists: each gives the corrupted-file dialog, and D leaves
// an empty list, as an empty file gives: no year group, no sessions count.
TEST(ClassListFile, DamagedFilesOfferToDiscard) {
  for (const char* fixture : {"class_list/cut_after_surname.dat", "class_list/cut_in_first_line.dat",
                              "class_list/huge_number.dat", "class_list/not_a_number.dat",
                              "class_list/quote_never_closed.dat", "class_list/binary_garbage.dat"}) {
    SCOPED_TRACE(fixture);
    const std::string bytes = Fixture(fixture);
    ASSERT_FALSE(bytes.empty());
    DataHome h;
    h.write("-99/CLIST.DAT", bytes);
    h.program.classList = TwoPupils();
    h.console.then([&] {
      EXPECT_EQ(h.at(11, 15, "Sorry!  The file CLIST.DAT in the directory -99"), "Sorry!  The file CLIST.DAT in the directory -99");
      EXPECT_EQ(h.at(12, 15, "has become corrupted.  Press D to discard the file"), "has become corrupted.  Press D to discard the file");
      EXPECT_EQ(h.at(13, 15, "and create a new empty one, or E to exit the program"), "and create a new empty one, or E to exit the program");
      EXPECT_EQ(h.at(14, 15, "and attempt to repair its structure yourself. (D/E)"), "and attempt to repair its structure yourself. (D/E)");
    }).keys("D");
    EXPECT_TRUE(LoadClassList(h.program, 99));
    EXPECT_TRUE(h.program.classList.slot(1).empty());
    EXPECT_EQ(h.program.classList.nextRecordNumber, 1);
    EXPECT_TRUE(h.program.classList.yearGroup.empty());
    EXPECT_EQ(h.program.classList.sessionsOf(99), 0);
    EXPECT_EQ(h.program.classList.year, 99);
    EXPECT_EQ(h.at(11, 15, "      "), "      ");  // the screen is back
    EXPECT_EQ(h.read("-99/CLIST.DAT"), bytes);  // overwritten only at the next save
    EXPECT_EQ(h.read("-99/CLIST.BAD"), bytes);  // and kept, byte for byte, beside it
  }
}

TEST(ClassListFile, TheDamagedFileIsKeptBeforeTheEmptyListReplacesIt) {
  DataHome h;
  // One number out of range in an otherwise good list.
  const std::string damaged = "3,0,\"\"\r\n1,\"Ames\",\"A\",\"\",\"\"\r\n99999,\"Cole\",\"C\",\"\",\"\"\r\n";
  h.write("-99/CLIST.DAT", damaged);
  h.write("-99/CLIST.BAD", "an older damaged copy");
  h.console.keys("D");
  ASSERT_TRUE(LoadClassList(h.program, 99));
  h.program.classList.slot(1) = Pupil{1, "New", "N", "", ""};
  h.program.classList.changed = true;
  SaveClassList(h.program, 99);
  EXPECT_NE(h.read("-99/CLIST.DAT").find("\"New\""), std::string::npos);
  // The older copy stays; the new damage has a name of its own.
  EXPECT_EQ(h.read("-99/CLIST.BAD"), "an older damaged copy");
  EXPECT_EQ(h.read("-99/CLIST.BA1"), damaged);
  EXPECT_TRUE(h.console.scriptDone());
}

// Every damaged file gets a copy of its own: the first free name of .BAD,
// .BA1 ... .BA9, .B10 ... .B99, or the one that already holds the same
// bytes (the same damage met twice).
TEST(ClassListFile, DamagedCopyNames) {
  struct Case {
    const char* name;
    std::vector<std::pair<std::string, std::string>> present;  // name, bytes
    const char* copy;
  };
  std::vector<Case> cases = {
      {"CLIST.DAT", {}, "CLIST.BAD"},
      {"REC2_12.DAT", {}, "REC2_12.BAD"},
      {"PELNAMES.DAT", {}, "PELNAMES.BAD"},
      {"PELM_V22.INI", {}, "PELM_V22.BAD"},
      {"CLIST.DAT", {{"CLIST.BAD", "old"}}, "CLIST.BA1"},
      {"CLIST.DAT", {{"CLIST.BAD", "damaged"}}, "CLIST.BAD"},
      {"CLIST.DAT", {{"CLIST.BAD", "a"}, {"CLIST.BA1", "b"}, {"CLIST.BA2", "damaged"}}, "CLIST.BA2"},
  };
  Case full{"PHRASE3.DAT", {}, "PHRASE3.B10"};
  for (int n = 0; n < 10; ++n) full.present.emplace_back(n == 0 ? "PHRASE3.BAD" : "PHRASE3.BA" + std::to_string(n), "other");
  cases.push_back(full);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " -> " + c.copy);
    DataHome h;
    h.mkdir("-99");
    for (const auto& [present, bytes] : c.present) h.write("-99/" + present, bytes);
    EXPECT_EQ(DamagedCopyName(h.program, "-99\\", c.name, "damaged"), c.copy);
  }
  // All hundred names taken by other damage: no copy can be made, and the
  // damaged file is not discarded.
  DataHome h;
  h.write("-99/CLIST.DAT", Fixture("class_list/cut_after_surname.dat"));
  h.write("-99/CLIST.BAD", "other");
  for (int n = 1; n < 100; ++n) h.write("-99/CLIST." + std::string(n < 10 ? "BA" : "B") + std::to_string(n), "other");
  EXPECT_EQ(DamagedCopyName(h.program, "-99\\", "CLIST.DAT", "damaged"), "");
  h.program.classList = TwoPupils();
  h.program.classList.changed = false;
  h.console.keys("D");
  EXPECT_FALSE(LoadClassList(h.program, 99));
  EXPECT_FALSE(h.program.classList.year.has_value());
  EXPECT_EQ(h.read("-99/CLIST.DAT"), Fixture("class_list/cut_after_surname.dat"));
}

TEST(ClassListFile, ExitFromTheCorruptedFileDialogEndsTheProgram) {
  DataHome h;
  h.write("-99/CLIST.DAT", Fixture("class_list/cut_after_surname.dat"));
  h.console.keys("E");
  EXPECT_THROW(LoadClassList(h.program, 99), ProgramEnd);
}

TEST(ClassListFile, SavingToAMissingYearDirectoryOffersToCreateIt) {
  {
    DataHome h;
    h.program.classList = TwoPupils();
    h.console.then([&] {
      EXPECT_EQ(h.at(12, 12, "Sorry!  The program cannot continue due to the absence of"), "Sorry!  The program cannot continue due to the absence of");
      EXPECT_EQ(h.at(13, 12, "the directory -99 on the current drive."), "the directory -99 on the current drive.");
      EXPECT_EQ(h.at(14, 12, "Press C to create the directory or A to abort. (C/A)"), "Press C to create the directory or A to abort. (C/A)");
    }).keys("C");
    SaveClassList(h.program, 99);
    EXPECT_EQ(h.read("-99/CLIST.DAT"), kTwoPupilsFile);
    EXPECT_FALSE(h.program.classList.changed);
  }
  {
    DataHome h;
    h.program.classList = TwoPupils();
    h.console.keys("A");
    SaveClassList(h.program, 99);
    EXPECT_FALSE(h.exists("-99"));
    EXPECT_TRUE(h.program.classList.changed);
  }
}

TEST(ClassListFile, LoadingFromAMissingYearDirectory) {
  {
    DataHome h;
    h.console.keys("C");
    EXPECT_TRUE(LoadClassList(h.program, 99));
    EXPECT_TRUE(h.exists("-99"));
    EXPECT_TRUE(h.program.classList.slot(1).empty());
  }
  {
    DataHome h;
    h.program.classList = TwoPupils();
    h.program.classList.year = 98;
    h.console.keys("A");
    EXPECT_FALSE(LoadClassList(h.program, 99));
    EXPECT_EQ(h.program.classList.year, 98);  // the list held stays
    EXPECT_EQ(h.program.classList.slot(1).surname, "O\"Brien");
  }
}

// A file nobody may write is read-only for every user, the superuser too.
TEST(ClassListFile, ReadOnlyFileLoadsButIsNotSaved) {
  DataHome h;
  h.write("-99/CLIST.DAT", kTwoPupilsFile);
  h.makeReadOnly("-99/CLIST.DAT");
  LoadClassList(h.program, 99);
  EXPECT_EQ(h.program.classList.slot(2).surname, "Smith");
  h.program.classList.slot(2).surname = "Smythe";
  h.program.classList.changed = true;
  h.console.then([&] {
    EXPECT_EQ(h.at(12, 14, "Sorry!  The file CLIST.DAT in the directory -99"), "Sorry!  The file CLIST.DAT in the directory -99");
    EXPECT_EQ(h.at(13, 14, "has the read-only attribute set and cannot be updated."), "has the read-only attribute set and cannot be updated.");
  }).keys("Space");
  SaveClassList(h.program, 99);
  EXPECT_TRUE(h.program.classList.changed);
  EXPECT_EQ(h.read("-99/CLIST.DAT"), kTwoPupilsFile);
}

// A directory the user may not write stands for a disk mounted read-only.
TEST(ClassListFile, WriteProtectedDiskGivesTheDiskDialog) {
  DataHome h;
  h.write("-99/CLIST.DAT", kTwoPupilsFile);
  h.makeReadOnly("-99");
  std::filesystem::permissions(h.c() / "-99", std::filesystem::perms::owner_exec, std::filesystem::perm_options::add);
  h.program.classList = TwoPupils();
  h.console.then([&] { EXPECT_EQ(h.at(12, 15, "Cannot write to the disk in drive C:!"), "Cannot write to the disk in drive C:!"); })
      .keys("A");
  SaveClassList(h.program, 99);
  EXPECT_TRUE(h.program.classList.changed);
  EXPECT_EQ(h.read("-99/CLIST.DAT"), kTwoPupilsFile);
}

// A write that fails half-way (here the file size limit stands in for a
// full disk) leaves the old file whole and the list marked changed, and the
// teacher may retry.
TEST(ClassListFile, AFullDiskIsToldAndTheOldFileKept) {
  DataHome h;
  h.write("-99/CLIST.DAT", kTwoPupilsFile);
  ClassList big = TwoPupils();
  for (int n = 1; n <= 34; ++n) big.slot(n) = {n, std::string(25, 'S'), std::string(6, 'F'), "M", "010190"};
  h.program.classList = big;

  rlimit saved{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
  auto previous = ::signal(SIGXFSZ, SIG_IGN);
  rlimit small = saved;
  small.rlim_cur = 512;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  // The disk is full: told so first, then asked whether to try again; the
  // screen behind comes back between the two.
  const std::string behind = h.dump();
  h.console.then([&] {
    std::string window;
    for (int r = 11; r <= 14; ++r) window += h.row(r) + "\n";
    EXPECT_NE(window.find("Sorry!  Drive C: has insufficient free disk space"), std::string::npos) << window;
    EXPECT_NE(window.find("for the file CLIST.DAT to be saved on it."), std::string::npos) << window;
  }).keys("Space").then([&] {
    EXPECT_EQ(h.at(12, 15, "Cannot write to the disk in"), "Cannot write to the disk in");
    EXPECT_TRUE(h.program.classList.changed);
    EXPECT_EQ(h.read("-99/CLIST.DAT"), kTwoPupilsFile);
  }).keys("A");
  SaveClassList(h.program, 99);
  EXPECT_TRUE(h.program.classList.changed);
  EXPECT_EQ(h.read("-99/CLIST.DAT"), kTwoPupilsFile);
  EXPECT_EQ(h.dump(), behind);

  // Room again: R writes it.
  h.console.keys("Space").then([&] { ::setrlimit(RLIMIT_FSIZE, &saved); }).keys("R");
  SaveClassList(h.program, 99);
  ::setrlimit(RLIMIT_FSIZE, &saved);
  ::signal(SIGXFSZ, previous);
  EXPECT_FALSE(h.program.classList.changed);
  EXPECT_EQ(h.read("-99/CLIST.DAT"), ClassListBytes(big, 99));
}

}  // namespace
}  // namespace pel

namespace pel {
namespace {

// Record numbers handed out stay ones the file can hold: the next number
// when free, else the next free one above it, else the smallest free one.
// Each row: the next number, the numbers in use, the number handed out and
// the next number after it.
TEST(ClassListRecordNumbers, TheNextFreeNumberWithinRange) {
  struct Case {
    int next;
    std::vector<int> used;
    int given, after;
  };
  const Case cases[] = {
      {1, {}, 1, 2},
      {5, {1, 2, 3, 4}, 5, 6},
      {3, {3, 4}, 5, 6},                   // in use: the next free one above
      {32767, {1, 2}, 32767, 3},           // the last one, then back to the smallest free
      {32767, {32767, 1}, 2, 3},           // the last one in use
      {32768, {1, 2, 3}, 4, 5},            // out of range (an older file): the smallest free
      {0, {1}, 2, 3},
      {32766, {32767, 1, 2}, 32766, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "next " << c.next);
    ClassList list;
    list.nextRecordNumber = c.next;
    for (size_t i = 0; i < c.used.size(); ++i) list.slots[i] = Pupil{c.used[i], "P" + std::to_string(i), "", "", ""};
    EXPECT_EQ(list.takeRecordNumber(), c.given);
    EXPECT_EQ(list.nextRecordNumber, c.after);
  }
}

// A class whose next record number is the last one the file holds, and a
// pupil added: the list written reads back whole, not as a damaged file.
TEST(ClassListRecordNumbers, ThePupilGivenTheLastNumberReadsBack) {
  ClassList list;
  ASSERT_TRUE(ParseClassList("32767,190,\"Year 3\"\r\n", 99, list));
  list.slot(1) = Pupil{list.takeRecordNumber(), "Ames", "Ann", "F", ""};
  EXPECT_EQ(list.slot(1).recordNumber, 32767);
  const std::string bytes = ClassListBytes(list, 99);
  ClassList again;
  ASSERT_TRUE(ParseClassList(bytes, 99, again)) << bytes;
  EXPECT_EQ(again.slot(1).recordNumber, 32767);
  EXPECT_EQ(again.nextRecordNumber, list.nextRecordNumber);
  EXPECT_LE(again.nextRecordNumber, kLastRecordNumber);
  EXPECT_FALSE(again.changed);
  // A file that holds a pupil with the last number reads with a next
  // number the file can hold.
  ClassList read;
  ASSERT_TRUE(ParseClassList("5,0,\"\"\r\n32767,\"Cole\",\"Cy\",\"\",\"\"\r\n", 99, read));
  EXPECT_EQ(read.nextRecordNumber, 1);
  EXPECT_TRUE(ParseClassList(ClassListBytes(read, 99), 99, again));
}

}  // namespace
}  // namespace pel
