/*
 * Checks how one year group's subject descriptions travel between memory and their file in
 * PHRASES: the file name chosen for the group, the quoted lines written and parsed, and the flags
 * that go with them. Most tests work on the program held by a fresh DataHome, where keys and
 * checks are queued on the console before the call that uses them up. The last test calls the
 * parser directly on text, without a home.
 */
#include "data/SubjectDescriptionFile.h"

#include <gtest/gtest.h>

#include "data/DataHome.h"

namespace pel {
namespace {

using testing::DataHome;
using testing::Fixture;

TEST(SubjectDescriptionFile, FileNamesByYearGroup) {
  // The last three rows fall back to DESCRP.DAT: a group without a name of its own, an empty
  // group, and "year 3", which shows that the match is case-sensitive.
  const std::pair<const char*, const char*> cases[] = {
      {"Nursery", "DESCRPNY.DAT"}, {"Reception", "DESCRPRN.DAT"}, {"Year 1", "DESCRPY1.DAT"},
      {"Year 3", "DESCRPY3.DAT"},  {"Year 6", "DESCRPY6.DAT"},    {"Year 7", "DESCRP.DAT"},
      {"", "DESCRP.DAT"},          {"year 3", "DESCRP.DAT"},
  };
  for (const auto& [group, name] : cases) EXPECT_EQ(SubjectDescriptionFileName(group), name) << group;
}

TEST(SubjectDescriptionFile, WritesUpToTheLastDescriptionAndReadsBack) {
  DataHome h;
  h.mkdir("PHRASES");
  SubjectDescriptions& set = h.program.descriptions;
  set.text[1] = "We studied \"Our Town\".";
  set.text[4] = "Music";
  set.changed = true;
  SaveSubjectDescriptions(h.program, "Year 3");
  EXPECT_EQ(h.read("PHRASES/DESCRPY3.DAT"), Fixture("subject_descriptions/good.dat"));
  EXPECT_FALSE(set.changed);

  // The reference set still names the program's descriptions, so it sees the reloaded texts.
  // Clearing the year group matters as well: with "Year 3" still in place the load would do
  // nothing.
  h.program.descriptions = SubjectDescriptions{};
  EXPECT_TRUE(LoadSubjectDescriptions(h.program, "Year 3"));
  EXPECT_EQ(set.text[1], "We studied \"Our Town\".");
  EXPECT_EQ(set.text[4], "Music");
  EXPECT_EQ(set.text[0], "");
  EXPECT_EQ(set.yearGroup, "Year 3");
}

TEST(SubjectDescriptionFile, NoFileGivesEmptyDescriptionsAndWritesNothing) {
  DataHome h;
  h.mkdir("PHRASES");
  h.program.descriptions.text[0] = "old";
  EXPECT_TRUE(LoadSubjectDescriptions(h.program, "Reception"));
  EXPECT_EQ(h.program.descriptions.text[0], "");
  SaveSubjectDescriptions(h.program, "Reception");
  EXPECT_FALSE(h.exists("PHRASES/DESCRPRN.DAT"));
}

// The corrupted-file window holds its first line, the longest file name
// included: a wider line widens the centred window.
TEST(SubjectDescriptionFile, TheCorruptedFileWindowHoldsTheFileName) {
  const struct {
    const char* yearGroup;
    const char* file;
    // The first line is 42 characters plus the file name. DESCRPY3.DAT makes it 54, exactly
    // columns 14 to 67 between the frames at 13 and 68.
    int left;   // the window's left frame column
    int right;  // its right frame column
  } cases[] = {
      {"Year 7", "DESCRP.DAT", 14, 68},
      {"Year 3", "DESCRPY3.DAT", 13, 68},
      {"Reception", "DESCRPRN.DAT", 13, 68},
  };
  for (const auto& c : cases) {
    DataHome h;
    h.write(std::string("PHRASES/") + c.file, Fixture("subject_descriptions/quote_never_closed.dat"));
    const std::string first = std::string("Sorry!  The file ") + c.file + " in the directory PHRASES";
    h.console.then([&] {
      for (int row = 11; row <= 14; ++row) {
        EXPECT_EQ(h.text(row, c.left, c.left), "\xBA") << c.file << " row " << row;
        EXPECT_EQ(h.text(row, c.right, c.right), "\xBA") << c.file << " row " << row;
      }
      EXPECT_EQ(h.at(11, c.left + 1, first), first);
      const int text = c.left + 1;
      EXPECT_EQ(h.at(12, text, "has become corrupted.  Press D to discard the file"),
                "has become corrupted.  Press D to discard the file");
      EXPECT_EQ(h.at(14, text, "and attempt to repair its structure yourself. (D/E)"),
                "and attempt to repair its structure yourself. (D/E)");
    }).keys("D");
    // Discarding with D counts as a successful load, although the file could not be parsed.
    EXPECT_TRUE(LoadSubjectDescriptions(h.program, c.yearGroup));
  }
}

TEST(SubjectDescriptionFile, SameOrEmptyNameDoesNothing) {
  DataHome h;  // no PHRASES directory: any reading would ask about it
  h.program.descriptions.text[0] = "kept";
  EXPECT_TRUE(LoadSubjectDescriptions(h.program, ""));
  h.program.descriptions.yearGroup = "Year 2";
  LoadSubjectDescriptions(h.program, "Year 2");
  EXPECT_EQ(h.program.descriptions.text[0], "kept");
}

TEST(SubjectDescriptionFile, ReadsOnlyTheCurrentAreasAndCutsOverlongTexts) {
  SubjectDescriptions set;
  ASSERT_TRUE(ParseSubjectDescriptions("\"" + std::string(800, 'd') + "\"\r\n\"b\"\r\n\"c\"\r\n", 2, set));
  EXPECT_EQ(set.text[0].size(), 720u);
  EXPECT_EQ(set.text[1], "b");
  EXPECT_EQ(set.text[2], "");
  // The set still holds the 720 letters of the parse above, so the empty first text shows that a
  // failed parse leaves no earlier text behind.
  EXPECT_FALSE(ParseSubjectDescriptions(Fixture("subject_descriptions/quote_never_closed.dat"), 16, set));
  EXPECT_EQ(set.text[0], "");
}

}  // namespace
}  // namespace pel
