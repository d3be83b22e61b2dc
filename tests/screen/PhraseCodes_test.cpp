/*
 * Checks the rules for codes inside a phrase, the codes typed by the function keys, and the window
 * that explains a rejected phrase. CheckPhrase supplies the verdict, and the function key texts
 * are run through it so that the two stay in step. The window tests look at the screen from a
 * callback while the window waits for its key, then at what is left once it has closed.
 */
#include "screen/PhraseCodes.h"

#include <gtest/gtest.h>

#include "screen/KeyInput.h"
#include "screen/Screen.h"
#include "support/ProgramHarness.h"

namespace pel {
namespace {

using testing::ProgramHarness;

// The result is 0 for a legal phrase and otherwise the position of the first offence, counted from
// 1. A broken code is reported where it starts, not where it goes wrong: in "reads $+" the $ is
// character 7.
TEST(CheckPhraseTest, FindsTheFirstOffendingCharacter) {
  struct Case {
    const char* phrase;
    int result;
  };
  // ^AV, ^AJ and # share one limit of four, and the fifth is the offender: four times "^AV " fills
  // 16 characters, so the next code fails at 17. A $ code needs a sign and a digit, and 0 is a
  // valid digit. A bracket may stand alone at either end, yet an empty pair is refused at its
  // first character.
  for (const Case c : {Case{"", 0},
                       Case{"$+2 is kind.", 0},
                       Case{"[$+2 likes ^AV reading", 0},
                       Case{"$-0 $+9 $-5", 0},
                       Case{"$2 likes", 1},
                       Case{"$+x", 1},
                       Case{"reads $+", 7},                 // a code cut short at the end
                       Case{"reads $", 7},
                       Case{"^AX", 1},
                       Case{"^av", 1},                      // codes are upper case
                       Case{"good ^A", 6},
                       Case{"^AV ^AJ # #", 0},              // four codes
                       Case{"# # # # #", 9},                // a fifth fails at its own position
                       Case{"^AV ^AV ^AV ^AV ^AJ", 17},
                       Case{"# # # # ^AV", 9},
                       Case{"^AV # $+1 $-2 # #", 0},        // pronoun codes do not count
                       Case{"[text", 0},
                       Case{"text]", 0},
                       Case{"[text]", 0},
                       Case{"a [b", 3},
                       Case{"a] b", 2},
                       Case{"[[", 2},
                       Case{"[]", 1},
                       Case{"[", 0},
                       Case{"]", 0},
                       Case{"costs $+1 and # ^AJ.", 0},
                       Case{"$$+1", 1},
                       Case{"$+1$", 4}}) {
    EXPECT_EQ(CheckPhrase(c.phrase), c.result) << c.phrase;
  }
}

TEST(FKeyCodeTextTest, FunctionKeysTypeTheCodes) {
  EXPECT_EQ(FKeyCodeText(key::kF1), "$-1");
  EXPECT_EQ(FKeyCodeText(key::kF1 + 1), "$+2");
  // The tenth key types the digit 0, as no code has two digits.
  EXPECT_EQ(FKeyCodeText(key::kF1 + 9), "$-0");
  EXPECT_EQ(FKeyCodeText(key::kF11), "^AV");
  EXPECT_EQ(FKeyCodeText(key::kF12), "^AJ");
  // The codes just below F1 and just above F12 give an empty text, which pins both ends of the
  // range.
  EXPECT_EQ(FKeyCodeText(key::kF1 - 1), "");
  EXPECT_EQ(FKeyCodeText(key::kF12 + 1), "");
  // Each text must be a legal phrase by itself, so a change to the code syntax has to be made in
  // the table and the checker together.
  for (auto text : kFKeyCodeTexts) EXPECT_EQ(CheckPhrase(text), 0) << text;
}

TEST(ShowIllegalPhraseTest, ShowsTheRulesOverTheSavedScreenAndPutsTheFormBack) {
  ProgramHarness h;
  // Page 1 holds the screen behind the dialog, page 0 the dialog with its form.
  PrintAt(h.program, 3, 3, "behind the dialog");
  // The copy is taken before the form is printed, so page 1 lacks the form and the two pages can
  // be told apart later.
  CopyPage(h.program, 0, 1);
  PrintAt(h.program, 13, 5, "the form");
  // The window exists only while ShowIllegalPhrase waits for a key, so its contents have to be
  // checked from inside the script, between the wrong key and Space.
  h.console.keys("x").then([&] {
    EXPECT_EQ(h.text(8, 18, 52), "You have entered an illegal phrase!");
    EXPECT_EQ(h.text(10, 18, 26), "Remember:");
    EXPECT_EQ(h.text(11, 18, 61), "1) The characters $ and ^ can only appear as");
    EXPECT_EQ(h.text(12, 21, 31), "word codes.");
    EXPECT_EQ(h.text(13, 18, 63), "2) No more than 4 adverbs, adjectives and user");
    EXPECT_EQ(h.text(14, 21, 60), "input numbers are allowed in any phrase.");
    EXPECT_EQ(h.text(15, 18, 58), "3) Square brackets can only appear at the");
    EXPECT_EQ(h.text(16, 21, 50), "beginning and end of a phrase.");
    EXPECT_EQ(h.text(18, 18, 46), "Press \xAESPACEBAR\xAF to continue.");
    EXPECT_EQ(h.background(8, 18), 4) << "a red window";
    EXPECT_EQ(h.text(3, 3, 19), "behind the dialog");
  }).keys("Space");
  ShowIllegalPhrase(h.program);
  EXPECT_EQ(h.console.beeps(), 1);
  // The form is back and the window's first line is blank again, so page 0 was restored as it
  // stood before the call. The text colours are left at 15 on 6 for whatever prints next.
  EXPECT_EQ(h.text(13, 5, 12), "the form");
  EXPECT_EQ(h.text(8, 18, 21), "    ");
  EXPECT_EQ(h.program.text.foreground, 15);
  EXPECT_EQ(h.program.text.background, 6);
}

TEST(ShowIllegalPhraseTest, TheTextStaysInsideTheWindowOnTallerScreens) {
  ProgramHarness h;
  // An assertion that stops the test, because the rows expected below hold only if the switch to
  // 50 rows succeeded.
  ASSERT_TRUE(h.program.machine.setScreenRows(50));
  h.console.then([&] {
    // Each line sits 12 rows lower than on a 25-row screen: 8 becomes 20 and 18 becomes 30. The
    // text has to move with the centred window, and the red background behind the last line shows
    // that it did.
    EXPECT_EQ(h.text(20, 18, 52), "You have entered an illegal phrase!");
    EXPECT_EQ(h.text(22, 18, 26), "Remember:");
    EXPECT_EQ(h.text(28, 21, 50), "beginning and end of a phrase.");
    EXPECT_EQ(h.text(30, 18, 46), "Press \xAESPACEBAR\xAF to continue.");
    EXPECT_EQ(h.background(30, 18), 4);
  }).keys("Space");
  ShowIllegalPhrase(h.program);
}

}  // namespace
}  // namespace pel
