/*
 * Runs NumbersInsertionDialog over phrases with "#" codes and checks its two results: the
 * sentence, filled in place in the string passed to it, and the returned values, two characters
 * for each code with the last code first. Answers are scripted before the call, and scriptDone()
 * shows that the dialog took exactly the keys expected.
 */
#include "composition/NumbersInsertionDialog.h"

#include <gtest/gtest.h>

#include <string>

#include "rendering/PhraseLetters.h"
#include "support/ProgramHarness.h"

namespace pel {
namespace {

using testing::ProgramHarness;

std::string Code(int n) { return EncodeNumberSlot(n); }
// Builds a two-character value from raw codes. In the negative cases the first is 135 and the
// second is 35 plus the digit, so -5 is 135, 40.
std::string Chars(int a, int b) { return {static_cast<char>(a), static_cast<char>(b)}; }

// An answer left empty or escaped gives two blanks and takes a neighbouring space out with the
// code: "out of #." becomes "out of.". A fifth digit is not taken, and a fifth "#" stays in the
// sentence unasked.
TEST(NumbersInsertionDialogTest, AnswersComeBackLastCodeFirstAndFillTheSentence) {
  const struct {
    const char* name;
    const char* phrase;
    const char* typed;  // answers, each ended by Enter or Esc
    std::string values;
    const char* filled;
  } cases[] = {
      {"12 and Escape", "Tom scored # out of #.", "1 2 Enter Esc", "  " + Code(12), "Tom scored 12 out of."},
      {"both answered", "Tom scored # out of #.", "7 Enter 2 0 Enter", Code(20) + Code(7), "Tom scored 7 out of 20."},
      {"minus five", "It fell by # degrees.", "- 5 Enter", Chars(135, 40), "It fell by -5 degrees."},
      {"minus nought keeps its sign", "It fell by # degrees.", "- 0 Enter", Chars(135, 35), "It fell by -0 degrees."},
      {"empty answer", "# books read.", "Enter", "  ", "books read."},
      {"four digits", "# words.", "9 9 9 9 9 Enter", Code(9999), "9999 words."},
      {"only the first four codes", "# # # # #", "1 Enter 2 Enter 3 Enter 4 Enter",
       Code(4) + Code(3) + Code(2) + Code(1), "1 2 3 4 #"},
  };
  for (const auto& c : cases) {
    ProgramHarness h;
    // The dialog edits its argument, so each case works on a copy of the phrase.
    std::string copy = c.phrase;
    h.console.keys(c.typed);
    EXPECT_EQ(NumbersInsertionDialog(h.program, copy), c.values) << c.name;
    EXPECT_EQ(copy, c.filled) << c.name;
    EXPECT_TRUE(h.console.scriptDone()) << c.name;
  }
}

TEST(NumbersInsertionDialogTest, EachQuestionShowsTheSentenceWithTheCodeHighlighted) {
  ProgramHarness h;
  std::string copy = "Tom scored # out of # in the test.";
  h.console.then([&] {
    EXPECT_NE(h.row(3).find("N U M B E R S    I N S E R T I O N"), std::string::npos);
    EXPECT_EQ(h.at(23, 3, "Input the number"), "Input the number");
    EXPECT_EQ(h.at(6, 3, "Tom scored # out of # in the test."), "Tom scored # out of # in the test.");
    // The sentence starts in column 3 and eleven characters precede the first "#", hence column
    // 14. The second is at column 23 until "15" replaces one character with two and pushes it to
    // 24.
    EXPECT_EQ(h.foreground(6, 14), 15);  // the first "#"
    EXPECT_EQ(h.foreground(6, 23), 7);
    EXPECT_EQ(h.at(12, 18, "Type the number which you want the highlighted"),
              "Type the number which you want the highlighted");
    EXPECT_EQ(h.at(13, 18, "code to be replaced with:"), "code to be replaced with:");
  });
  h.console.text("15").keys("Enter").then([&] {
    EXPECT_EQ(h.at(6, 3, "Tom scored 15 out of # in the test."), "Tom scored 15 out of # in the test.");
    EXPECT_EQ(h.foreground(6, 24), 15);  // the second "#", after the number
  });
  h.console.text("20").keys("Enter");
  NumbersInsertionDialog(h.program, copy);
  EXPECT_EQ(copy, "Tom scored 15 out of 20 in the test.");
}

TEST(NumbersInsertionDialogTest, ALoneMinusSignIsRefused) {
  ProgramHarness h;
  std::string copy = "# days.";
  // The refused "-" stays in the field, so End and 3 complete it to "-3" rather than starting
  // again.
  h.console.keys("- Enter").then([&] { EXPECT_EQ(h.console.beeps(), 1); }).keys("End 3 Enter");
  EXPECT_EQ(NumbersInsertionDialog(h.program, copy), Chars(135, 38));
  EXPECT_EQ(copy, "-3 days.");
}

}  // namespace
}  // namespace pel
