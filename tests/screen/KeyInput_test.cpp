/*
 * Drives the keyboard reader, the prompts built on it and the typed-digit rule through a scripted
 * console, and checks the values they return. A script queues strokes, pastes, pauses and
 * callbacks before the call under test, and the reader consumes them in that order while it waits.
 * Strokes given with keys arrive as the program waits for them, while typeAhead strokes count as
 * typed already, which matters because a raising read throws the latter away. The later tests
 * cover how rarely an idle reader wakes and how two quick digits join into one line number.
 */
#include "screen/KeyInput.h"

#include <gtest/gtest.h>

#include "screen/Screen.h"
#include "screen/ScreenKit.h"
#include "support/ProgramHarness.h"

namespace pel {
namespace {

using testing::ProgramHarness;

// One row of the table: a key name as the script spells it and the code ReadKey must return. Num
// Lock defaults to off, so only keypad rows need to mention it.
struct KeyCase {
  const char* name;
  int code;
  bool numLock = false;
};

class ReadKeyTest : public ::testing::TestWithParam<KeyCase> {};

TEST_P(ReadKeyTest, GivesTheKeyCodeOfTheKey) {
  const auto& c = GetParam();
  ProgramHarness h;
  h.console.setNumLock(c.numLock);
  h.console.keys(c.name);
  // Num Lock is set on the console and again in the emulated keyboard's shift flags, so both agree
  // before the key is read.
  if (c.numLock) h.program.machine.keyboard.setShiftFlags(shift::kNumLock);
  EXPECT_EQ(ReadKey(h.program, false), c.code) << c.name;
}

// Keys without a character read as 400 plus their PC scan code, so Home, 71, gives 471; F11 and
// F12 simply run on from F10. The shifted codes build on 912 (Tab, 15, gives 927) and the Ctrl
// codes on 1424 (H, 35, gives 1459). Alt letters follow the alphabet instead, from 301 for A to
// 326 for Z. Braces come back as round brackets.
INSTANTIATE_TEST_SUITE_P(
    Keys, ReadKeyTest,
    ::testing::Values(
        KeyCase{"a", 'a'}, KeyCase{"A", 'A'}, KeyCase{"Esc", 1}, KeyCase{"Shift+Esc", 1}, KeyCase{"Enter", 428},
        KeyCase{"KPEnter", 428}, KeyCase{"Tab", 415}, KeyCase{"Shift+Tab", 927}, KeyCase{"Backspace", 414},
        KeyCase{"Ctrl+H", 1459}, KeyCase{"Ctrl+Backspace", 1438}, KeyCase{"Ctrl+Enter", 1452},
        KeyCase{"Ctrl+2", 1427}, KeyCase{"Ctrl+I", 1447}, KeyCase{"Ctrl+M", 1474}, KeyCase{"Ctrl+W", 1441},
        KeyCase{"Ctrl+E", 1442}, KeyCase{"Ctrl+R", 1443}, KeyCase{"Ctrl+Y", 1445}, KeyCase{"Ctrl+O", 1448},
        KeyCase{"Ctrl+A", 1454}, KeyCase{"Ctrl+S", 1455}, KeyCase{"Ctrl+D", 1456}, KeyCase{"Ctrl+F", 1457},
        KeyCase{"Ctrl+G", 1458}, KeyCase{"Ctrl+C", 1470}, KeyCase{"Ctrl+B", 1472}, KeyCase{"Ctrl+N", 1473},
        KeyCase{"F1", 459}, KeyCase{"F10", 468}, KeyCase{"F11", 469}, KeyCase{"F12", 470},
        KeyCase{"Shift+F1", 996}, KeyCase{"Ctrl+F1", 1518}, KeyCase{"Home", 471}, KeyCase{"Up", 472},
        KeyCase{"PgUp", 473}, KeyCase{"Left", 475}, KeyCase{"Right", 477}, KeyCase{"End", 479},
        KeyCase{"Down", 480}, KeyCase{"PgDn", 481}, KeyCase{"Ins", 482}, KeyCase{"Del", 483},
        KeyCase{"Shift+Ins", 994}, KeyCase{"Ctrl+Left", 1539}, KeyCase{"Ctrl+Right", 1540},
        KeyCase{"Ctrl+End", 1541}, KeyCase{"Ctrl+PgDn", 1542}, KeyCase{"Ctrl+Home", 1543},
        KeyCase{"Ctrl+PgUp", 1556}, KeyCase{"Ctrl+Up", 1565}, KeyCase{"Ctrl+Down", 1569},
        KeyCase{"Ctrl+Del", 1571}, KeyCase{"Alt+A", 301}, KeyCase{"Alt+Z", 326}, KeyCase{"Alt+1", 327},
        KeyCase{"Alt+9", 335}, KeyCase{"Alt+0", 336}, KeyCase{"Alt+=", 337}, KeyCase{"Alt+[", 338},
        KeyCase{"Alt+]", 339}, KeyCase{"Alt+#", 340}, KeyCase{"{", '('}, KeyCase{"}", ')'},
        // Keypad with Num Lock on: Shift gives the cursor function; keypad 8 keeps its Shift.
        KeyCase{"Shift+KP1", 479, true}, KeyCase{"Shift+KP8", 984, true},
        // Num Lock off: Shift + keypad 0 is Shift+Ins.
        KeyCase{"Shift+KP0", 994, false}, KeyCase{"KP7", 471, false}, KeyCase{"KP7", '7', true}));

TEST(ReadKeyTest, IgnoredCombinationsAreSkipped) {
  ProgramHarness h;
  // Alt+F1 and Alt+- give nothing; the reader goes on to the next key.
  h.console.keys("Alt+F1 Alt+- b");
  // One call has to get through all three strokes, since a combination without a code must not
  // come back as 0.
  EXPECT_EQ(ReadKey(h.program, false), 'b');
}

TEST(ReadKeyTest, RaisesOnlyTheLettersAtoZ) {
  ProgramHarness h;
  // Character 130 lies outside a to z, so raising must leave it alone. It also survives the
  // discard at the start of the second raising read, because it arrives only once that read waits.
  h.console.keys("a").stroke(KeyStroke{130, 0, 0, false});
  EXPECT_EQ(ReadKey(h.program, true), 'A');
  EXPECT_EQ(ReadKey(h.program, true), 130);
}

TEST(ReadKeyTest, CharactersTypedAsCodesOutsideThePrintableSetAreIgnored) {
  ProgramHarness h;
  h.console.stroke(KeyStroke{240, 0, 0, false}).keys("x");
  EXPECT_EQ(ReadKey(h.program, false), 'x');
}

TEST(ReadKeyTest, TheInjectedKeyWinsAndLeavesTheBufferEmpty) {
  ProgramHarness h;
  // The callback sets the injected key ahead of the q in the script. The first read returns it
  // without going through the keyboard buffer, and q is still there for the second read.
  h.console.then([&] { h.program.traps.injectedKey = key::kPrintRequest; }).keys("q");
  EXPECT_EQ(ReadKey(h.program, false), key::kPrintRequest);
  EXPECT_TRUE(h.program.machine.keyboard.empty());
  EXPECT_EQ(ReadKey(h.program, false), 'q');
}

TEST(ReadKeyTest, RaiseDiscardsTypedAheadKeys) {
  ProgramHarness h;
  // A raising read drops x and y, which were typed before the question was asked, and takes the
  // first key that comes afterwards.
  h.console.typeAhead("x y").keys("z");
  EXPECT_EQ(ReadKey(h.program, true), 'Z');
}

// Keys that arrive faster than they are read wait behind the 15-slot
// buffer instead of being dropped with a beep.
TEST(ReadKeyTest, ABurstLongerThanTheBufferArrivesWhole) {
  ProgramHarness h;
  std::string burst;
  // The letters run through the alphabet and start again, so the last of the 60 is h (59 % 26 is
  // 7). A lost or swapped key would therefore show in the comparison.
  for (int i = 0; i < 60; ++i) burst += static_cast<char>('a' + i % 26);
  std::string names;
  for (char c : burst) names += std::string(1, c) + " ";
  h.console.typeAhead(names).keys("Enter");
  // Pumping once fills the 15 slots and leaves the other 45 letters waiting behind them, which the
  // check for no room confirms before anything is read.
  h.program.machine.pump(0);
  EXPECT_EQ(h.program.machine.keyboard.room(), 0) << "the buffer takes what fits";
  std::string got;
  for (int k; (k = ReadKey(h.program, false)) != 428;) got += static_cast<char>(k);
  EXPECT_EQ(got, burst);
  EXPECT_EQ(h.console.beeps(), 0);
}

TEST(ReadKeyTest, RaiseDiscardsEveryKeyOfALongBurst) {
  ProgramHarness h;
  std::string names;
  // Forty keys are more than the buffer holds, so the discard must also reach those still waiting
  // behind it; emptying the buffer alone would let an x through as the answer.
  for (int i = 0; i < 40; ++i) names += "x ";
  h.console.typeAhead(names).keys("z");
  EXPECT_EQ(ReadKey(h.program, true), 'Z');
}

TEST(ReadKeyTest, AHotKeyInAFullBurstTakesNoSlot) {
  ProgramHarness h;
  int trapped = 0;
  // The trap claims a stroke by returning true, and counts it on the way. The count is already 1
  // after the pump, so the trap runs as strokes arrive and not when they are read.
  h.program.machine.keyTrap = [&](const KeyStroke& s) { return s.ch == '!' && ++trapped > 0; };
  h.console.typeAhead("! a b c d e f g h i j k l m n o p").keys("Enter");
  h.program.machine.pump(0);
  EXPECT_EQ(trapped, 1);
  EXPECT_EQ(h.program.machine.keyboard.room(), 0);
  std::string got;
  for (int k; (k = ReadKey(h.program, false)) != 428;) got += static_cast<char>(k);
  EXPECT_EQ(got, "abcdefghijklmnop");
}

// The argument is a scan code, which follows the keyboard rows, while the result follows the
// alphabet: Q is letter 16 counting from A as 0, so 301 + 16 gives 317. A result of 0 means the
// key has no Alt code, and ReadKey skips it.
TEST(AltTableTest, MapsTheRowsOfTheKeyboard) {
  EXPECT_EQ(AltKeyCode(16), 317);  // Q
  EXPECT_EQ(AltKeyCode(30), 301);  // A
  EXPECT_EQ(AltKeyCode(43), 340);  // #
  EXPECT_EQ(AltKeyCode(44), 326);  // Z
  EXPECT_EQ(AltKeyCode(12), 0);    // -
  EXPECT_EQ(AltKeyCode(51), 0);
}

TEST(AskChoiceTest, TakesOnlyTheAllowedLetters) {
  ProgramHarness h;
  // The first three keys are not among the allowed letters and are passed over; the small y is
  // raised before it is compared.
  h.console.keys("X 1 F1 y");
  EXPECT_EQ(AskChoice(h.program, "YN", HelpTopic::PhraseListEdit), "Y");
  h.console.keys("Esc");
  EXPECT_EQ(AskChoice(h.program, "YN", HelpTopic::PhraseListEdit), kEscapeMarker);
}

TEST(AskChoiceTest, PastedTextIsNoAnswer) {
  ProgramHarness h;
  // Read as keystrokes, the pasted Y would answer the question at once. The pasted text must also
  // be gone afterwards, so that none of it reaches a later reader.
  h.console.paste("YYY").keys("n");
  EXPECT_EQ(AskChoice(h.program, "YN", HelpTopic::PhraseListEdit), "N");
  EXPECT_TRUE(h.program.machine.pastedText.empty());
}

TEST(WaitForSpacebarTest, PrintsItsLineAndEndsOnSpaceOrEscape) {
  ProgramHarness h;
  h.console.keys("a Enter Space");
  // Printing an empty string only places the cursor, which is where the prompt line then appears.
  PrintAt(h.program, 10, 5, "");
  WaitForSpacebar(h.program, HelpTopic::RecordFilesListing, true, true);
  EXPECT_EQ(h.text(10, 5, 33), "Press \xAESPACEBAR\xAF to continue.");
  EXPECT_EQ(h.console.beeps(), 1);
  h.console.keys("Esc");
  WaitForSpacebar(h.program, HelpTopic::RecordFilesListing, false, false);
  // A finished script shows that Esc was consumed and ended the wait, here with both flags off.
  EXPECT_TRUE(h.console.scriptDone());
}

TEST(WaitForSpacebarTest, HelpWithoutATopicOnlyBeeps) {
  ProgramHarness h;
  h.console.keys("Ctrl+H Space");
  // With no topic to show, Ctrl+H costs one beep and the wait goes on until Space.
  WaitForSpacebar(h.program, HelpTopic::None, false, false);
  EXPECT_EQ(h.console.beeps(), 1);
}

}  // namespace
}  // namespace pel

namespace pel {
namespace {

TEST(Waiting, AnIdleScreenWaitsOnceUntilTheKeyAndOnlyAsLongAsTheSearchTimerAllows) {
  {
    testing::ProgramHarness h;
    h.console.wait(600).keys("a");
    EXPECT_EQ(ReadKey(h.program, false), 'a');
    // A reader that polled would wake many times in 600 seconds, so the wait count stands for the
    // cost of idling.
    EXPECT_LE(h.console.waitCount(), 2);  // ten idle minutes, no wakeups on the way
    EXPECT_LE(h.console.presentCount(), 2);
  }
  {
    testing::ProgramHarness h;
    // The timer's callback does nothing; what matters is that its expiry may interrupt the sleep,
    // which is why one more wait is allowed below than without it.
    StartSearchTimer(h.program, [] {});
    h.console.wait(600).keys("a");
    EXPECT_EQ(ReadKey(h.program, false), 'a');
    EXPECT_FALSE(h.program.traps.timerRunning);  // it fired on the way
    EXPECT_LE(h.console.waitCount(), 3);
  }
}

TEST(LineOfTypedDigit, OneOrTwoDigitsNameALineOfTheList) {
  struct Case {
    int key, previousKey;
    double elapsed;
    int lastLine, line;
    bool joined;
  };
  const Case cases[] = {
      {'7', 0, 9.0, 34, 7, false},     // a digit alone
      {'0', 0, 9.0, 34, 10, false},    // 0 is line 10
      {'4', '2', 0.5, 34, 24, true},   // quickly after a digit: joined
      {'0', '1', 0.5, 34, 10, true},   // 1 then 0 also names line 10
      {'4', '2', 1.5, 34, 4, false},   // too late to join
      {'5', '3', 0.5, 34, 5, false},   // 35 is past the last line: the digit alone
      {'2', '1', 0.5, 9, 2, false},    // a list of 9 lines never joins
      {'0', 0, 9.0, 9, 0, false},      // nor has a line 10
      {'8', 0, 9.0, 6, 0, false},      // a digit past the last line names none
      {'3', '0', 0.5, 34, 3, false},   // 0 does not start a number
      {'3', 'A', 0.5, 34, 3, false},   // nor does a letter
      {'A', '1', 0.5, 34, 0, false},   // a letter names no line
  };
  for (const Case& c : cases) {
    const TypedLine typed = LineOfTypedDigit(c.key, c.previousKey, c.elapsed, c.lastLine);
    EXPECT_EQ(typed.line, c.line) << char(c.key) << " after " << c.previousKey << ", last " << c.lastLine;
    EXPECT_EQ(typed.joined, c.joined) << char(c.key) << " after " << c.previousKey << ", last " << c.lastLine;
  }
}

}  // namespace
}  // namespace pel
