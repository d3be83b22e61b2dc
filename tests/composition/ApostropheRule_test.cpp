/*
 * Checks that AskApostropheRule stores the ending chosen with S or A in the SApostrophe setting,
 * and that its window leaves the screen as it found it. The keys are queued before the call, and
 * the checks inside then() run while the question is showing.
 */
#include "composition/ApostropheRule.h"

#include <gtest/gtest.h>

#include <string>

#include "screen/Screen.h"
#include "support/ProgramHarness.h"

namespace pel {
namespace {

using testing::ProgramHarness;

const char* const kLine1 = "Do you want names ending in \"s\" to have";
const char* const kLine2 = "\"'s\" or just \"'\" added to them? (S/A)";

TEST(AskApostropheRuleTest, SetsTheRuleByTheLetterAndLeavesItOnEscape) {
  const struct {
    const char* keys;
    const char* before;
    const char* after;
  } cases[] = {
      {"s", "'", "'s"}, {"S", "'", "'s"}, {"a", "'s", "'"},
      {"Esc", "'s", "'s"}, {"Esc", "'", "'"},
      {"x 7 Enter a", "'s", "'"},  // other keys are not answers
  };
  // Both earlier values are tried with Esc, so a rule that was reset to a default would show up in
  // one of the two.
  for (const auto& c : cases) {
    ProgramHarness h;
    h.program.settings[Setting::SApostrophe] = c.before;
    h.console.keys(c.keys);
    AskApostropheRule(h.program);
    EXPECT_EQ(h.program.settings[Setting::SApostrophe], c.after) << c.keys;
  }
}

TEST(AskApostropheRuleTest, AsksInAWindowAndRestoresTheScreen) {
  ProgramHarness h;
  Program& p = h.program;
  // Fills the row under the window with x in colours the window does not use, so that anything not
  // put back differs from the dump taken before.
  SetColour(p, 7, 0);
  PrintAt(p, 12, 1, std::string(80, 'x'));
  const std::string before = h.dump(0, true);
  h.console.keys("")
      .then([&] {
        EXPECT_EQ(h.text(12, 22, 60), kLine1);
        EXPECT_EQ(h.text(13, 22, 58), kLine2);
        EXPECT_EQ(h.background(12, 22), 6);
        EXPECT_EQ(h.foreground(12, 22), 15);
        EXPECT_EQ(h.text(12, 1, 20), std::string(20, 'x'));
      })
      .keys("s");
  AskApostropheRule(p);
  EXPECT_EQ(h.dump(0, true), before);
  // The current text colour has to come back as well, or later printing would use the window's
  // background 6.
  EXPECT_EQ(p.text.background, 0);
}

TEST(AskApostropheRuleTest, TheSecondLineFollowsTheWindowOnA50RowScreen) {
  ProgramHarness h;
  Program& p = h.program;
  ASSERT_TRUE(p.machine.setScreenRows(50));
  h.console.keys("")
      .then([&] {
        // With 50 rows the first line moves from row 12 to row 24, and the second must stay
        // directly below it.
        EXPECT_EQ(h.text(24, 22, 60), kLine1);
        EXPECT_EQ(h.text(25, 22, 58), kLine2);
      })
      .keys("a");
  AskApostropheRule(p);
}

}  // namespace
}  // namespace pel
