/*
 * Exercises writing, copying and deleting one area's subject description, then the whole editor
 * from the year group question to the saved file. The queued keys answer the prompts in order, and
 * checks between them read the screen while a prompt waits. The single-area functions change the
 * set in memory and its changed flag, and the file is written by a separate save. Copying reads
 * another year group's file, yet the current set must come through with its other texts, its year
 * group and any unsaved change.
 */
#include "editors/SubjectDescriptionsEditor.h"

#include <gtest/gtest.h>

#include "composition/RecordAreaScreen.h"
#include "data/DataHome.h"
#include "data/SubjectDescriptionFile.h"
#include "model/SettingsSchema.h"
#include "screen/ScreenKit.h"

namespace pel {
namespace {

// Year 3's descriptions held in memory in a home with a PHRASES directory
// and the default record areas and year groups.
struct DescriptionsHome : testing::DataHome {
  DescriptionsHome() {
    InstallDefaultSettings(program.settings);
    InstallDefaultAreas(program.settings);
    mkdir("PHRASES");
    program.descriptions = SubjectDescriptions{};
    // Naming the set makes a load of Year 3 do nothing, so the texts a test puts in are not
    // replaced from disk.
    program.descriptions.yearGroup = "Year 3";
  }
  // Areas count from 1, the array from 0.
  std::string& text(int area) { return program.descriptions.text[static_cast<size_t>(area - 1)]; }
  // The line breaks keep a search from matching across two rows, so the text looked for has to
  // stand on one row.
  std::string screenText() const {
    std::string all;
    for (int r = 1; r <= 25; ++r) all += row(r) + "\n";
    return all;
  }
};

TEST(EditSubjectDescription, TypedTextIsTidiedAndStored) {
  DescriptionsHome h;
  h.program.settings.areas[0] = "Art";
  h.console.then([&] {
    EXPECT_NE(h.screenText().find("Type your new year 3 subject description for art in the space below:"),
              std::string::npos);
    EXPECT_EQ(h.program.machine.video.cursorRow(), 7);
  });
  // Tidying raises the first letter, adds the full stop and cuts the five spaces to three; the run
  // of three stays as typed.
  h.console.text("we     talked about   our town").keys("Enter");
  EditSubjectDescription(h.program, 1, "Year 3");
  EXPECT_EQ(h.text(1), "We   talked about   our town.");
  EXPECT_TRUE(h.program.descriptions.changed);
  EXPECT_TRUE(h.console.scriptDone());
}

TEST(EditSubjectDescription, ATwoLinePromptMovesTheFieldDownARow) {
  DescriptionsHome h;
  // With this long area name the prompt takes two rows, so the field starts at row 8 instead of 7.
  h.program.settings.areas[0] = "Science: Experimental and Investigative Work in the Laboratory";
  h.console.then([&] { EXPECT_EQ(h.program.machine.video.cursorRow(), 8); }).keys("Esc");
  EditSubjectDescription(h.program, 1, "Year 3");
  EXPECT_FALSE(h.program.descriptions.changed);
}

TEST(EditSubjectDescription, EscapeAndAnUnchangedTextChangeNothing) {
  DescriptionsHome h;
  h.text(2) = "Kept.";
  // The first run types something and drops it with Esc. The second presses Enter on the untouched
  // text, which must not count as a change either.
  h.console.text(" more").keys("Esc");
  EditSubjectDescription(h.program, 2, "Year 3");
  h.console.keys("Enter");
  EditSubjectDescription(h.program, 2, "Year 3");
  EXPECT_EQ(h.text(2), "Kept.");
  EXPECT_FALSE(h.program.descriptions.changed);
}

TEST(EditSubjectDescription, EmptyingTheFieldAsksWhetherToDelete) {
  for (const char* answer : {"N", "Y"}) {
    DescriptionsHome h;
    h.text(3) = "Old text.";
    // Home followed by Ctrl+End clears the field from its start, and Enter on the empty field
    // brings up the question.
    h.console.keys("Home Ctrl+End Enter").then([&] {
      EXPECT_NE(h.screenText().find("Do you want to delete the year 3"), std::string::npos);
    });
    h.console.keys(answer);
    EditSubjectDescription(h.program, 3, "Year 3");
    const bool deleted = std::string(answer) == "Y";
    EXPECT_EQ(h.text(3), deleted ? "" : "Old text.") << answer;
    EXPECT_EQ(h.program.descriptions.changed, deleted) << answer;
  }
}

TEST(CopySubjectDescription, OffersTheTwoYearGroupsEitherSide) {
  struct Case {
    const char* possible;
    const char* yearGroup;
    const char* offer;
  };
  // The offer is taken by position in the possible groups: up to two before the current one and
  // two after it. In NR123456, Year 3 has 1 and 2 before it and 4 and 5 after it; Nursery has
  // nothing before it, so R and 1 remain. A lone R leaves empty brackets.
  for (const Case c : {Case{"NR123456", "Year 3", "(1/2/4/5)"}, Case{"NR123456", "Nursery", "(R/1)"},
                       Case{"NR123456", "Reception", "(N/1/2)"}, Case{"NR123456", "Year 6", "(4/5)"},
                       Case{"R", "Reception", "listening? ()"}}) {
    DescriptionsHome h;
    h.program.settings[Setting::PossibleYearGroups] = c.possible;
    h.program.descriptions.yearGroup = c.yearGroup;
    h.console.keys("Y").then([&] { EXPECT_NE(h.screenText().find(c.offer), std::string::npos) << c.yearGroup; });
    h.console.keys("Esc");
    CopySubjectDescription(h.program, 1, c.yearGroup);
    EXPECT_TRUE(h.console.scriptDone()) << c.yearGroup;
    EXPECT_EQ(h.program.descriptions.yearGroup, c.yearGroup);
  }
}

TEST(CopySubjectDescription, WithNoOtherYearGroupOnlyEscapeLeavesTheQuestion) {
  DescriptionsHome h;
  h.program.settings[Setting::PossibleYearGroups] = "R";
  h.program.descriptions.yearGroup = "Reception";
  h.text(1) = "Mine.";
  h.program.descriptions.changed = false;
  // Y accepts the copy; the five keys after it are no valid answers and leave the question up,
  // even R, the current group itself.
  h.console.keys("Y R N 1 Enter Space").then([&] {
    EXPECT_NE(h.screenText().find("From which year group"), std::string::npos);
  });
  h.console.keys("Esc");
  CopySubjectDescription(h.program, 1, "Reception");
  EXPECT_TRUE(h.console.scriptDone());
  EXPECT_EQ(h.text(1), "Mine.");
  EXPECT_FALSE(h.program.descriptions.changed);
}

// Reception's question about the longest default area would need a window
// wider than the screen on two lines; it is wrapped into three instead.
TEST(CopySubjectDescription, TheYearGroupQuestionStaysOnTheScreen) {
  DescriptionsHome h;
  h.program.descriptions.yearGroup = "Reception";
  h.console.keys("Y").then([&] {
    int questionRow = 0;
    for (int r = 1; r <= 25 && questionRow == 0; ++r) {
      if (h.row(r).find("From which year group") != std::string::npos) questionRow = r;
    }
    // The row above the question must exist, because the window's top frame is looked for there.
    // Finding both corners on it shows that neither side runs off the screen.
    ASSERT_GT(questionRow, 1);
    const std::string top = h.row(questionRow - 1);
    const size_t left = top.find('\xC9');
    const size_t right = top.find('\xBB');
    EXPECT_NE(left, std::string::npos) << top;
    EXPECT_NE(right, std::string::npos) << top;
    EXPECT_LT(left, right) << top;
    std::string words;
    // The question is wrapped, so its words are looked for over three rows together.
    for (int r = questionRow; r <= questionRow + 2; ++r) words += h.row(r);
    EXPECT_NE(words.find("mathematical"), std::string::npos) << words;
    EXPECT_NE(words.find("(N/1/2)"), std::string::npos) << words;
  });
  h.console.keys("Esc");
  CopySubjectDescription(h.program, 6, "Reception");
  EXPECT_TRUE(h.console.scriptDone());
}

TEST(CopySubjectDescription, TheQuestionSaysReplaceWhenThereIsADescription) {
  DescriptionsHome h;
  h.text(1) = "Mine.";
  h.console.then([&] {
    EXPECT_NE(h.screenText().find("Do you want to replace the current"),
              std::string::npos);
  });
  h.console.keys("N");
  CopySubjectDescription(h.program, 1, "Year 3");
  EXPECT_EQ(h.text(1), "Mine.");
  EXPECT_FALSE(h.program.descriptions.changed);
}

TEST(CopySubjectDescription, TakesTheOtherYearGroupsTextAndKeepsTheRest) {
  DescriptionsHome h;
  h.write("PHRASES/DESCRPY4.DAT", "\"Four one\"\r\n\"Four two\"\r\n");
  h.text(1) = "Three one.";
  h.text(2) = "Three two.";
  // Y agrees to replace the text and 4 picks the year group. Only area 2 is taken from Year 4's
  // file, as it stands there, without an added full stop.
  h.console.keys("Y 4");
  CopySubjectDescription(h.program, 2, "Year 3");
  EXPECT_EQ(h.text(1), "Three one.");
  EXPECT_EQ(h.text(2), "Four two");
  EXPECT_EQ(h.program.descriptions.yearGroup, "Year 3");
  EXPECT_TRUE(h.program.descriptions.changed);
  SaveSubjectDescriptions(h.program, "Year 3");
  EXPECT_EQ(h.read("PHRASES/DESCRPY3.DAT"), "\"Three one.\"\r\n\"Four two\"\r\n");
}

TEST(CopySubjectDescription, AnEditIsStillSavedAfterCopyingAnEqualText) {
  DescriptionsHome h;
  h.write("PHRASES/DESCRPY4.DAT", "\"Same.\"\r\n");
  // The typed word is tidied to "Same.", equal to Year 4's text. The copy therefore changes
  // nothing itself, but it must not clear the flag set by the edit, or the save below would lose
  // the text.
  h.console.text("same").keys("Enter");
  EditSubjectDescription(h.program, 1, "Year 3");
  h.console.keys("Y 4");
  CopySubjectDescription(h.program, 1, "Year 3");
  EXPECT_TRUE(h.program.descriptions.changed);
  SaveSubjectDescriptions(h.program, "Year 3");
  EXPECT_EQ(h.read("PHRASES/DESCRPY3.DAT"), "\"Same.\"\r\n");
}

TEST(CopySubjectDescription, AYearGroupWithoutAFileEmptiesTheDescription) {
  DescriptionsHome h;
  h.text(1) = "Mine.";
  // Year 5 has no file, which loads as an empty set and not as a failure, so the copy goes ahead
  // and empties the text.
  h.console.keys("Y 5");
  CopySubjectDescription(h.program, 1, "Year 3");
  EXPECT_EQ(h.text(1), "");
  EXPECT_TRUE(h.program.descriptions.changed);
}

TEST(CopySubjectDescription, ASetThatCannotBeLoadedLeavesTheCurrentOne) {
  DescriptionsHome h;
  // Removes the directory the fixture made, so that loading Year 4 fails instead of giving an
  // empty set.
  std::filesystem::remove_all(h.c() / "PHRASES");
  h.text(1) = "Mine.";
  h.program.descriptions.changed = true;
  // The missing directory is not created (A), so nothing can be read.
  h.console.keys("Y 4 A");
  CopySubjectDescription(h.program, 1, "Year 3");
  EXPECT_TRUE(h.console.scriptDone());
  EXPECT_EQ(h.text(1), "Mine.");
  EXPECT_EQ(h.program.descriptions.yearGroup, "Year 3");
  EXPECT_TRUE(h.program.descriptions.changed);
}

TEST(ThreeLineSplitWidth, WidestOfTheThreeLines) {
  EXPECT_EQ(ThreeLineSplitWidth("aaa bbb ccc"), 8);  // "aaa bbb " then "ccc"
  EXPECT_EQ(ThreeLineSplitWidth("one"), 3);
}

}  // namespace
}  // namespace pel

namespace pel {
namespace {

TEST(SubjectDescriptionsEntry, ASingleYearGroupOpensWithoutAsking) {
  DescriptionsHome h;
  h.program.settings[Setting::PossibleYearGroups] = "R";
  // Clears the year group set by the fixture, so the editor has to settle it itself; with one
  // possible group it takes that one.
  h.program.descriptions = SubjectDescriptions{};
  h.console.then([&] {
    EXPECT_TRUE(h.screenText().find("R E C E P T I O N") != std::string::npos);
    EXPECT_TRUE(h.screenText().find("Not entered") != std::string::npos);
  });
  h.console.keys("Esc");
  EditSubjectDescriptions(h.program);
  EXPECT_EQ(h.program.descriptions.yearGroup, "Reception");
  EXPECT_FALSE(h.exists("PHRASES/DESCRPRN.DAT"));  // nothing entered, nothing written
}

TEST(SubjectDescriptionsEntry, EscapeAtTheYearGroupQuestionEndsIt) {
  DescriptionsHome h;
  h.program.descriptions = SubjectDescriptions{};
  h.console.then([&] {
    EXPECT_NE(h.screenText().find("(N/R/1/2/3/4/5/6)"),
              std::string::npos);
  });
  h.console.keys("Esc");
  EditSubjectDescriptions(h.program);
  // Nothing was chosen, so no set was loaded.
  EXPECT_EQ(h.program.descriptions.yearGroup, "");
}

TEST(SubjectDescriptionsEntry, WriteCopyDeleteAndLeaveSavesTheYearGroupsFile) {
  DescriptionsHome h;
  h.program.descriptions = SubjectDescriptions{};
  // Only the fourth area has a text here; the empty quotes before it hold the places of areas 1 to
  // 3.
  h.write("PHRASES/DESCRPY3.DAT", "\"\"\r\n\"\"\r\n\"\"\r\n\"Old four\"\r\n");
  h.write("PHRASES/DESCRPY4.DAT", "\"\"\r\n\"We read \xF0plays\xF0\"\r\n");
  h.console.keys("3");
  h.console.keys("Enter").text("talking in groups").keys("Enter");   // area 1
  h.console.keys("Down Ctrl+C Y 4");                                  // area 2 from Year 4
  h.console.keys("Down Down Del").then([&] {                          // area 4 deleted
    EXPECT_NE(h.screenText().find("Do you want to delete the year 3"), std::string::npos);
  });
  h.console.keys("Y Esc");
  EditSubjectDescriptions(h.program);
  // With area 4 deleted, area 2 is the last one in use, so the file shrinks from four lines to
  // two. The \xF0 bytes of the copied text come through loading, copying and saving unchanged.
  EXPECT_EQ(h.read("PHRASES/DESCRPY3.DAT"), "\"Talking in groups.\"\r\n\"We read \xF0plays\xF0\"\r\n");
  EXPECT_FALSE(h.program.descriptions.changed);
}

}  // namespace
}  // namespace pel
