// The key code screen of --keys: each key's code and BIOS pair, newest on
// top; Escape twice in a row ends it.

#include <gtest/gtest.h>

#include <sstream>

#include "shell/KeyCodeScreen.h"
#include "support/ProgramHarness.h"

namespace pel {
namespace {

using testing::ProgramHarness;

// Row 8 holds the newest key, row 9 the one before.
TEST(KeyCodeScreen, ShowsCodePairAndNameOfEachKey) {
  ProgramHarness h;
  h.console.keys("Ctrl+H")
      .then([&] { EXPECT_EQ(h.text(8, 4, 46), "  1   1459      8    35    04    no  Ctrl+H"); })
      .keys("Shift+F1")
      .then([&] {
        EXPECT_EQ(h.text(8, 4, 48), "  2    996      0    84    02    no  Shift+F1");
        EXPECT_EQ(h.text(9, 6, 12), "1   145");
      })
      .keys("Ctrl+Left")
      .then([&] { EXPECT_EQ(h.text(8, 4, 49), "  3   1539    224   115    04   yes  Ctrl+Left"); })
      .text("\x82")
      .then([&] { EXPECT_EQ(h.text(8, 4, 41), "  4    130    130     0    00    no  \x82"); })
      .keys("Esc Esc");
  RunKeyCodeScreen(h.program);
  EXPECT_TRUE(h.console.scriptDone());
}

TEST(KeyCodeScreen, KeysTheReaderIgnoresAreMarked) {
  ProgramHarness h;
  h.console.keys("Alt+-")
      .then([&] {
        EXPECT_EQ(h.text(8, 4, 13), "  1      -");
        EXPECT_NE(h.row(8).find("Alt+- (ignored)"), std::string::npos);
      })
      .keys("Esc Esc");
  RunKeyCodeScreen(h.program);
}

TEST(KeyCodeScreen, TheLogHasALinePerKey) {
  ProgramHarness h;
  std::ostringstream log;
  h.console.keys("Ctrl+Left Alt+- Esc Esc");
  RunKeyCodeScreen(h.program, &log);
  EXPECT_EQ(log.str(),
            "1539\t224\t115\t04\tCtrl+Left\n"
            "-\t0\t130\t08\tAlt+- (ignored)\n"
            "1\t27\t1\t00\tEsc\n"
            "1\t27\t1\t00\tEsc\n");
}

TEST(KeyCodeScreen, OnlyTwoEscapesInARowEnd) {
  ProgramHarness h;
  h.console.keys("Esc")
      .then([&] { EXPECT_NE(h.row(24).find("again to end"), std::string::npos); })
      .keys("a")
      .then([&] { EXPECT_NE(h.row(24).find("twice to end"), std::string::npos); })
      .keys("Esc")
      .then([] {})
      .keys("Esc");
  RunKeyCodeScreen(h.program);
  EXPECT_TRUE(h.console.scriptDone());
}

// No field is open here, so pasted text gives no key; the keys after it
// are still shown on the terminal, and the screen goes back to waiting.
TEST(KeyCodeScreen, PastedTextGivesNoKeyAndTheKeysAfterItShow) {
  ProgramHarness h;
  std::ostringstream log;
  h.console.paste("xyz")
      .keys("a")
      .then([&] { EXPECT_EQ(h.console.row(8).substr(4, 10), " 1     97 ") << h.console.row(8); })
      .keys("Esc Esc");
  RunKeyCodeScreen(h.program, &log);
  EXPECT_TRUE(h.console.scriptDone());
  EXPECT_EQ(log.str(), "97\t97\t30\t00\ta\n1\t27\t1\t00\tEsc\n1\t27\t1\t00\tEsc\n");
}

TEST(KeyCodeScreen, KeyCodeOfStrokeIsTheReadersAnswer) {
  EXPECT_EQ(KeyCodeOfStroke(*StrokeForName("Ctrl+H"), 0), 1459);
  EXPECT_EQ(KeyCodeOfStroke(*StrokeForName("Alt+-"), 0), 0);
  // Shift with keypad End under Num Lock is End: the lock bits count.
  const KeyStroke shiftKp1{0, 0x4F, shift::kLeftShift | shift::kNumLock, false};
  EXPECT_EQ(KeyCodeOfStroke(shiftKp1, shift::kNumLock), 479);
  EXPECT_EQ(KeyCodeOfStroke(shiftKp1, 0), 991);
}

}  // namespace
}  // namespace pel
