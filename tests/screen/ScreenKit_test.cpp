#include "screen/ScreenKit.h"

#include <gtest/gtest.h>

#include <vector>

#include "screen/Screen.h"
#include "support/ProgramHarness.h"

namespace pel {
namespace {

using testing::ProgramHarness;

struct LineBreakCase {
  const char* text;
  int width;
  int expected;
};

class FindLineBreakTest : public ::testing::TestWithParam<LineBreakCase> {};

TEST_P(FindLineBreakTest, BreaksWhereAReaderWould) {
  const auto& c = GetParam();
  EXPECT_EQ(FindLineBreak(c.text, c.width), c.expected) << '"' << c.text << "\" width " << c.width;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FindLineBreakTest,
    ::testing::Values(LineBreakCase{"one two-three four", 10, 8},  // hyphen with no blank around it
                      LineBreakCase{"one t-three four", 7, 4},     // blank near the hyphen: break at the blank
                      LineBreakCase{"abc-defghijklmnopq", 15, 4},  // hyphen ten or more before the width
                      LineBreakCase{"abcdefghij", 4, 4},           // hard break inside a word
                      LineBreakCase{"short", 10, 5},               // fits
                      LineBreakCase{"", 10, 0},                    // empty text
                      LineBreakCase{"abcd\rxyz", 10, 5},           // carriage return first
                      LineBreakCase{"abcdefghij\rxyz", 10, 11},    // carriage return at width + 1
                      LineBreakCase{"abcdefghijk\rxy", 10, 10}));  // carriage return too far: hard break

TEST(MessageSplitPointTest, FindsTheFirstBlankFromTheMiddle) {
  EXPECT_EQ(MessageSplitPoint("aaaa bbbb cccc"), 10);
  EXPECT_EQ(MessageSplitPoint("abcdefgh"), 0);
  EXPECT_EQ(MessageSplitPoint("word "), 5);  // a trailing blank counts
  EXPECT_EQ(MessageSplitPoint("ab cdefgh"), 0);
  EXPECT_EQ(MessageSplitPoint("ab cdefgh   "), 10);  // trailing blanks are searched too
}

TEST(NumberTextTest, HasNoLeadingBlank) {
  EXPECT_EQ(NumberText(-12), "-12");
  EXPECT_EQ(NumberText(7), "7");
  EXPECT_EQ(NumberText(0), "0");
}

TEST(DrawTitleTest, MainMenuIsLetterSpacedAndBoxed) {
  ProgramHarness h;
  DrawTitle(h.program, "MAIN MENU");
  EXPECT_EQ(h.text(3, 31, 48), "M A I N    M E N U");
  EXPECT_EQ(h.cell(2, 30).ch, 0xDA);
  EXPECT_EQ(h.cell(2, 49).ch, 0xBF);
  EXPECT_EQ(h.cell(4, 30).ch, 0xC0);
  EXPECT_EQ(h.cell(4, 49).ch, 0xD9);
  EXPECT_EQ(h.cell(3, 30).ch, 0xB3);
  EXPECT_EQ(h.cell(3, 49).ch, 0xB3);
  EXPECT_EQ(h.foreground(2, 30), 7);
  EXPECT_EQ(h.foreground(3, 31), 15);
}

TEST(DrawTitleTest, ApostropheKeepsToItsLetter) {
  EXPECT_EQ(SpacedTitle("TEACHER'S"), "T E A C H E R' S");
  EXPECT_EQ(SpacedTitle("'A"), "' A");
}

// A screen of more rows than the window has asks the window to grow
// first, and is refused only when it does not.
TEST(ScreenRowsTest, AWindowTooSmallIsAskedToGrow) {
  const struct {
    const char* what;
    int available, growsTo, wanted;
    bool switched;
    int requests;
  } cases[] = {
      {"grows as asked", 25, 50, 43, true, 1},
      {"grows, but not far enough", 25, 43, 50, false, 1},
      {"does not grow", 25, 0, 43, false, 1},
      {"large enough already", 50, 0, 50, true, 0},
  };
  for (const auto& c : cases) {
    ProgramHarness h;
    h.console.setAvailableRows(c.available);
    h.console.setGrowsTo(c.growsTo);
    EXPECT_EQ(h.program.machine.setScreenRows(c.wanted), c.switched) << c.what;
    EXPECT_EQ(h.program.machine.video.rows(), c.switched ? c.wanted : 25) << c.what;
    EXPECT_EQ(h.console.growRequests(), c.requests) << c.what;
  }
}

TEST(ShowMainFrameTest, DrawsTheDoubleBorderAndLeavesTheCursorForInstructions) {
  for (int rows : {25, 43, 50}) {
    ProgramHarness h;
    h.program.machine.setScreenRows(rows);
    ShowMainFrame(h.program, rows);
    EXPECT_EQ(h.cell(1, 1).ch, 0xC9);
    EXPECT_EQ(h.cell(1, 80).ch, 0xBB);
    EXPECT_EQ(h.cell(rows, 1).ch, 0xC8);
    EXPECT_EQ(h.cell(rows, 80).ch, 0xBC);
    EXPECT_EQ(h.cell(2, 1).ch, 0xBA);
    EXPECT_EQ(h.cell(rows - 1, 80).ch, 0xBA);
    EXPECT_EQ(h.foreground(1, 1), 14);
    EXPECT_EQ(CursorRow(h.program), rows == 25 ? 23 : rows == 43 ? 39 : 44);
    EXPECT_EQ(CursorColumn(h.program), 3);
  }
}

TEST(OpenWindowTest, CentresTheWindowForTheRowsInForce) {
  struct Case {
    int rows, height, width;
    int top, left, bottom, right;  // 0-based corners of the cleared rectangle
  };
  for (const Case c : {Case{25, 4, 38, 10, 21, 13, 58}, Case{25, 5, 54, 10, 13, 14, 66},
                       Case{50, 5, 54, 22, 13, 26, 66}, Case{43, 3, 16, 20, 32, 22, 47}}) {
    ProgramHarness h;
    h.program.machine.setScreenRows(c.rows);
    OpenWindow(h.program, c.height, c.width, 6);
    // Frame corners on the outer cells; background 6 inside.
    EXPECT_EQ(h.cell(c.top + 1, c.left + 1).ch, 0xC9) << c.rows << " rows, height " << c.height;
    EXPECT_EQ(h.cell(c.bottom + 1, c.right + 1).ch, 0xBC);
    EXPECT_EQ(h.background(c.top + 2, c.left + 2), 6);
    EXPECT_EQ(h.foreground(c.top + 1, c.left + 1), 14);
    EXPECT_EQ(CursorRow(h.program), c.top + 2);
    EXPECT_EQ(CursorColumn(h.program), c.left + 2);
    // Shadow: right of the window and below it, shifted by one.
    EXPECT_EQ(h.cell(c.top + 2, c.right + 2).attr, (0x07 & 15) + 14);
    EXPECT_EQ(h.cell(c.bottom + 2, c.left + 2).attr, (0x07 & 15) + 14);
    EXPECT_EQ(h.cell(c.top + 1, c.right + 2).attr, 0x07);  // the shadow starts one row down
    EXPECT_EQ(h.cell(c.bottom + 2, c.left + 1).attr, 0x07);
  }
}

TEST(OpenWindowTest, MonochromeUsesBackgroundOneAndNoShadow) {
  ProgramHarness h;
  h.program.machine.video.setMonochrome(true);
  const std::string before = h.dump(0, true);
  OpenWindow(h.program, 4, 38, 6);
  EXPECT_EQ(h.background(12, 30), 1);
  EXPECT_EQ(h.cell(11, 22).ch, 0xC9);
  // Nothing outside the rectangle changed.
  const std::string after = h.dump(0, true);
  for (int r = 1; r <= 25; ++r) {
    for (int c = 1; c <= 80; ++c) {
      if (r >= 11 && r <= 14 && c >= 22 && c <= 59) continue;
      ASSERT_EQ(h.cell(r, c).attr, 0x07) << r << "," << c;
    }
  }
  EXPECT_NE(before, after);
}

TEST(PrintWrappedTest, WrapsPadsAndFillsTheRectangle) {
  ProgramHarness h;
  PrintAt(h.program, 5, 1, std::string(80, 'x'));
  PrintWrapped(h.program, "one two three four", 3, 5, 9, 6, -2);
  EXPECT_EQ(h.text(3, 5, 13), "one two  ");
  EXPECT_EQ(h.text(4, 5, 13), "three    ");
  EXPECT_EQ(h.text(5, 5, 13), "four     ");
  EXPECT_EQ(h.text(6, 5, 13), "         ");
  EXPECT_EQ(h.text(5, 14, 15), "xx");  // nothing beyond the width
}

TEST(PrintWrappedTest, StopsAtTheLastRowUnlessPlacingTheCursor) {
  ProgramHarness h;
  for (int mode : {-1, -2}) {
    PrintWrapped(h.program, "aaa bbb ccc ddd", 2, 1, 4, 3, mode);
    EXPECT_EQ(h.text(2, 1, 4), "aaa ") << mode;
    EXPECT_EQ(h.text(3, 1, 4), "bbb ") << mode;
    EXPECT_EQ(h.text(4, 1, 4), "    ") << mode;
  }
  // With a cursor offset the text is followed below the last row, unprinted.
  PrintWrapped(h.program, "aaa bbb ccc ddd", 2, 1, 4, 3, 13);
  EXPECT_EQ(CursorRow(h.program), 5);
  EXPECT_EQ(CursorColumn(h.program), 2);
  EXPECT_EQ(h.text(4, 1, 4), "    ");
}

TEST(PrintWrappedTest, PlacesTheCursorAtTheOffset) {
  struct Case {
    const char* text;
    int offset;
    int row, col;
  };
  for (const Case c : {Case{"abc", 3, 10, 23},          // after the last character
                       Case{"aaaa bbbb", 5, 11, 20},    // at a line break: start of the next line
                       Case{"aaaa bbbb", 4, 10, 24},    // on the blank at the break
                       Case{"aaaa bbbb", 7, 11, 22},    // inside the second line
                       Case{"aaaaa ", 6, 11, 20},       // a blank typed after a full line
                       Case{"", 0, 10, 20}}) {          // empty text: the field's start
    ProgramHarness h;
    PrintWrapped(h.program, c.text, 10, 20, 5, 12, c.offset);
    EXPECT_EQ(CursorRow(h.program), c.row) << c.text << " @" << c.offset;
    EXPECT_EQ(CursorColumn(h.program), c.col) << c.text << " @" << c.offset;
  }
}

TEST(PrintWrappedTest, HighlightsBetweenTheMarkers) {
  ProgramHarness h;
  SetColour(h.program, 7, 0);
  PrintWrapped(h.program, "ab\xF4" "cd\xF5" "ef", 1, 1, 20, 1, -1);
  EXPECT_EQ(h.text(1, 1, 6), "abcdef");
  EXPECT_EQ(h.foreground(1, 2), 7);
  EXPECT_EQ(h.foreground(1, 3), 15);
  EXPECT_EQ(h.foreground(1, 4), 15);
  EXPECT_EQ(h.foreground(1, 5), 7);
}

TEST(PrintWrappedTest, HighlightInDroppedBlanksStartsTheNextLine) {
  ProgramHarness h;
  SetColour(h.program, 7, 0);
  // The marker sits among the blanks dropped at the break.
  PrintWrapped(h.program, "aaaa \xF4 bbbb\xF5", 1, 1, 5, 2, -1);
  EXPECT_EQ(h.text(1, 1, 5), "aaaa ");
  EXPECT_EQ(h.text(2, 1, 4), "bbbb");
  EXPECT_EQ(h.foreground(1, 5), 7);
  EXPECT_EQ(h.foreground(2, 1), 15);
}

TEST(PrintWrappedTest, ARectangleWithoutWidthStillEnds) {
  for (int width : {0, -3}) {
    ProgramHarness h;
    PrintWrapped(h.program, "ab", 1, 1, width, 2, -1);
    EXPECT_EQ(h.text(1, 1, 1), "a");
    EXPECT_EQ(h.text(2, 1, 1), "b");
  }
}

TEST(PrintWrappedTest, CarriageReturnAtWidthPlusOneGivesNoEmptyLine) {
  ProgramHarness h;
  PrintWrapped(h.program, "abcde\rfgh", 1, 1, 5, 3, -2);
  EXPECT_EQ(h.text(1, 1, 5), "abcde");
  EXPECT_EQ(h.text(2, 1, 5), "fgh  ");
}

// A kept print must leave exactly what printing again leaves: the same
// calls are made with PrintWrapped on one screen and through one kept
// print on another, with the rectangle drawn over between them.
TEST(KeptWrappedPrintTest, LeavesWhatPrintingAgainLeaves) {
  struct Call {
    const char* text;
    int row, col, width, lastRow, mode;
    int foreground;  // the colour the call starts from
  };
  const char* const entry = "one two \xF4three four five\xF5 six seven eight nine ten";
  struct Case {
    const char* what;
    std::vector<Call> calls;
  };
  const Case cases[] = {
      {"the same call again", {{entry, 3, 5, 12, 8, -1, 7}, {entry, 3, 5, 12, 8, -1, 7}}},
      {"another text, then the first again",
       {{entry, 3, 5, 12, 8, -1, 7}, {"one two three four five six", 3, 5, 12, 8, -1, 7}, {entry, 3, 5, 12, 8, -1, 7}}},
      {"the same text from other colours", {{entry, 3, 5, 12, 8, -1, 7}, {entry, 3, 5, 12, 8, -1, 14}}},
      {"a highlight running to the last row", {{"a b \xF4" "c d e f g h i j k l m", 1, 1, 4, 3, -1, 7},
                                               {"a b \xF4" "c d e f g h i j k l m", 1, 1, 4, 3, -1, 7}}},
      {"a cursor offset placed", {{"aaa bbb ccc ddd", 2, 1, 4, 3, 13, 7}, {"aaa bbb ccc ddd", 2, 1, 4, 3, 13, 7}}},
      {"rows below the screen", {{entry, 22, 70, 11, 30, -1, 7}, {entry, 22, 70, 11, 30, -1, 7}}},
      {"past the screen's right edge", {{entry, 10, 75, 10, 14, -1, 7}, {entry, 10, 75, 10, 14, -1, 7}}},
      {"another rectangle", {{entry, 3, 5, 12, 8, -1, 7}, {entry, 4, 5, 12, 8, -1, 7}}},
  };
  for (const Case& c : cases) {
    ProgramHarness printed, kept;
    KeptWrappedPrint keeper;
    for (ProgramHarness* h : {&printed, &kept}) {
      for (int r = 1; r <= 25; ++r) PrintAt(h->program, r, 1, std::string(80, 'x'));
    }
    for (const Call& call : c.calls) {
      for (ProgramHarness* h : {&printed, &kept}) {
        // Something drawn over part of the rectangle and beside it.
        SetColour(h->program, 12, 1);
        PrintAt(h->program, call.row + 1, call.col + 2, "dialog");
        SetColour(h->program, call.foreground, 0);
      }
      PrintWrapped(printed.program, call.text, call.row, call.col, call.width, call.lastRow, call.mode);
      keeper.print(kept.program, call.text, call.row, call.col, call.width, call.lastRow, call.mode);
      EXPECT_EQ(kept.dump(0, true), printed.dump(0, true)) << c.what;
      EXPECT_EQ(CursorRow(kept.program), CursorRow(printed.program)) << c.what;
      EXPECT_EQ(CursorColumn(kept.program), CursorColumn(printed.program)) << c.what;
      EXPECT_EQ(kept.program.text.foreground, printed.program.text.foreground) << c.what;
      EXPECT_EQ(kept.program.text.background, printed.program.text.background) << c.what;
      EXPECT_EQ(kept.program.video().cursorVisible(), printed.program.video().cursorVisible()) << c.what;
    }
  }
}

}  // namespace
}  // namespace pel
