// The screens of the program shell on the headless console: the title
// screen, START-UP PROBLEMS, the main menu, the failure dialogs and the
// hot keys.

#include <gtest/gtest.h>

#include <cstdint>

#include "model/SettingsSchema.h"
#include "program/Program.h"
#include "screen/ErrorHandling.h"
#include "screen/FieldEditor.h"
#include "screen/KeyInput.h"
#include "screen/Palettes.h"
#include "screen/Screen.h"
#include "screen/ScreenKit.h"
#include "screen/platform/ProgramEnd.h"
#include "shell/HotKeys.h"
#include "shell/MainMenu.h"
#include "shell/StartUpProblems.h"
#include "shell/TitleScreen.h"
#include "support/ProgramHarness.h"
#include "support/ScreenReference.h"

namespace pel {
namespace {

using testing::ProgramHarness;

// The script comes first in each test: keys, waits and then() steps are queued on the headless
// console and run only once the screen function called after them waits for input. Expectations
// inside a then() step therefore see the screen as it stands at that point of the script, while
// those after the call see what the screen left behind.
class ShellScreen : public ::testing::Test {
 protected:
  ProgramHarness h;
  void SetUp() override {
    LoadPalettes(h.program);
    InstallHotKeys(h.program);
    InstallDefaultSettings(h.program.settings);
  }
};

TEST_F(ShellScreen, TitleScreenLayout) {
  h.console.then([&] {
    const auto& banner = TitleBanner();
    ASSERT_EQ(banner.size(), 7u);
    // text() takes a row and the first and last column, both inclusive, so a string that starts in
    // column 8 ends in column 7 plus its length: ten characters fill columns 8 to 17.
    for (int i = 0; i < 7; ++i) EXPECT_EQ(h.text(6 + i, 8, 7 + static_cast<int>(banner[i].size())), banner[i]);
    // Columns 7 to 75 are 69 cells; the blank in column 76 proves that the line stops there.
    EXPECT_EQ(h.text(13, 7, 75), std::string(69, '\xC4'));
    EXPECT_EQ(h.text(13, 76, 76), " ");
    EXPECT_EQ(h.text(16, 23, 22 + static_cast<int>(std::string(kTitleSubtitle).size())), kTitleSubtitle);
    EXPECT_EQ(h.text(22, 26, 53), "Press any key to continue...");
    EXPECT_FALSE(h.program.video().cursorVisible());
    EXPECT_EQ(h.program.video().palette(), PaletteAt(h.program, kTitlePalette));
    // Blocks in colours 1, 2, 3, 4 from the top left, two cells wide and two high.
    for (int c = 1; c <= 8; ++c) {
      // Integer division pairs the columns: 1 and 2 give 0 and colour 1, 3 and 4 give colour 2, 7
      // and 8 give 6 / 2 = 3 and colour 4.
      EXPECT_EQ(h.background(2, c), (c - 1) / 2 % 4 + 1) << c;
      EXPECT_EQ(h.background(3, c), (c - 1) / 2 % 4 + 1) << c;
    }
    // The blocks run clockwise. The top takes 80 / 2 = 40, a multiple of four, so the right edge
    // starts again at colour 1 in row 4. Row 24 is (24 - 4) / 2 = 10 blocks further down, and 10 %
    // 4 + 1 = 3.
    EXPECT_EQ(h.background(4, 79), 1);  // the right edge follows the 40 blocks of the top
    EXPECT_EQ(h.background(24, 79), 3);
    // The right edge ends with block 51 and the bottom runs 39 blocks back to column 1, which
    // makes this block 90: 89 % 4 + 1 = 2. The left edge then climbs from block 91 in row 22 to
    // block 100 in row 4.
    EXPECT_EQ(h.background(25, 1), 2);
    EXPECT_EQ(h.background(22, 1), 3);
    EXPECT_EQ(h.background(4, 1), 4);  // the 100th block
    EXPECT_EQ(h.text(1, 1, 80), std::string(80, ' '));  // no memory report
  });
  h.console.keys("x");
  ShowTitleScreen(h.program, 0);
  // The colour of the last block drawn stays in the program state: block 100 has 99 % 4 + 1 = 4.
  EXPECT_EQ(h.program.startup.titleBlockColour, 4);
  // The second argument picks the scheme that is in force once the title closes: 0 gives the
  // standard one, -1 the alternative one.
  EXPECT_EQ(h.program.video().palette(), PaletteAt(h.program, kStandardScheme));
  EXPECT_EQ(h.row(6), std::string(80, ' '));  // cleared
}

TEST_F(ShellScreen, TitlePaletteTurnsEveryHalfSecond) {
  const Palette before = PaletteAt(h.program, kTitlePalette);
  h.console.setTime(36000.0);  // f = 0
  // Here f is the part of the current half second that has gone by: 0.4 / 0.5 = 0.8. At 0.6
  // seconds a new half second is 0.1 old, so f is 0.2 and the turn is due.
  h.console.wait(0.4);         // f passes 0.8: armed
  h.console.wait(0.2).then([&] {  // f = 0.2: turned once
    const Palette now = h.program.video().palette();
    // One turn moves colours 2, 3 and 4 down a place and brings 1 round to 4. Entry 14 lies
    // outside the four block colours and must keep its value.
    EXPECT_EQ(now[1], before[2]);
    EXPECT_EQ(now[2], before[3]);
    EXPECT_EQ(now[3], before[4]);
    EXPECT_EQ(now[4], before[1]);
    EXPECT_EQ(now[14], before[14]);
  });
  // At 0.7 seconds f is 0.4, still in the same half second, so a second turn here would mean that
  // one half second was counted twice.
  h.console.wait(0.1).then([&] { EXPECT_EQ(h.program.video().palette()[1], before[2]); });  // still once
  h.console.keys("Enter");
  ShowTitleScreen(h.program, 0);
  // The turned palette stays for the next showing.
  EXPECT_EQ(PaletteAt(h.program, kTitlePalette)[1], before[2]);
}

// Between two turns of the palette nothing on the title screen changes:
// the program sleeps through to the next turn instead of looking at the
// clock many times a second, and still turns on every half second.
TEST_F(ShellScreen, TitleScreenWakesOnlyToTurnThePalette) {
  const Palette before = PaletteAt(h.program, kTitlePalette);
  // Starting a tenth of a second past the boundary keeps both ends of the wait clear of a turn: it
  // runs from 36000.1 to 36009.7.
  h.console.setTime(36000.1);
  int waitsBefore = 0;
  // Taken from inside the running title screen, so that waits made before it was up are not
  // counted.
  h.console.then([&] { waitsBefore = h.console.waitCount(); });
  h.console.wait(9.6).then([&] {  // nineteen half seconds began: 36000.5 ... 36009.5
    const Palette now = h.program.video().palette();
    // Nineteen turns of a cycle of four leave 19 % 4 = 3 steps. Entry 1 goes through the old
    // colours 2 and 3 to 4, and entry 2 ends with the old 1.
    EXPECT_EQ(now[1], before[4]);  // three steps round
    EXPECT_EQ(now[2], before[1]);
    // Nineteen waits for the turns plus two to spare. A screen that polled the clock would go far
    // beyond this in 9.6 seconds.
    EXPECT_LE(h.console.waitCount() - waitsBefore, 21);
  });
  h.console.keys("Enter");
  ShowTitleScreen(h.program, 0);
}

// While the title screen is up the scheme and title keys are dropped: they
// neither act nor close it.
TEST_F(ShellScreen, TitleScreenDropsTheSchemeAndTitleKeys) {
  h.console.keys("Ctrl+X Ctrl+P").then([&] {
    EXPECT_EQ(h.text(22, 26, 53), "Press any key to continue...");
    EXPECT_EQ(h.program.traps.colourSchemeIndex, 0);
  });
  h.console.keys("Space");
  ShowTitleScreen(h.program, 0);
  EXPECT_EQ(h.program.traps.colourSchemeIndex, 0);
  // Afterwards the keys act again.
  h.console.keys("Ctrl+X Enter");
  // Ctrl+X acts inside ReadKey and is not handed on, so the first key returned is Enter. This
  // shows that dropping the keys ends with the title screen.
  EXPECT_EQ(ReadKey(h.program, true), key::kEnter);
  EXPECT_EQ(h.program.traps.colourSchemeIndex, 16);
}

TEST_F(ShellScreen, TitleScreenWithMemoryReportAndSchemeSwitch) {
  h.program.startup.memoryReport = true;
  h.console.then([&] {
    EXPECT_EQ(h.text(1, 7, 25), "Total Free Memory =");
    EXPECT_EQ(h.foreground(1, 7), 14);
    EXPECT_NE(h.row(1).find(", Unused Stack = "), std::string::npos);
    EXPECT_NE(h.row(1).find(", String Space = "), std::string::npos);
  });
  h.console.keys("Esc");
  // The argument -1 asks for the alternative scheme, which is recorded as index 16.
  ShowTitleScreen(h.program, -1);
  EXPECT_EQ(h.program.traps.colourSchemeIndex, 16);
  EXPECT_EQ(h.program.video().palette(), PaletteAt(h.program, kAlternativeScheme));
  EXPECT_EQ(MemoryReportLine(10, 20, 30), "Total Free Memory = 10, Unused Stack = 20, String Space = 30");
}

TEST(MemoryReport, FiguresOfAnySizeFitTheRow) {
  struct Figure {
    int64_t bytes;
    const char* text;
  };
  // Up to 999999 the bytes are written in full. Beyond that the figure is divided by 1024,
  // fractions cut off, until it has at most five digits: 1000000 / 1024 is 976K, and 102400000 /
  // 1024 is 100000, one digit too many, so it becomes 97M. No figure in the table is longer than
  // six characters.
  const Figure figures[] = {
      {0, "0"},
      {999999, "999999"},
      {1000000, "976K"},
      {102399999, "99999K"},
      {102400000, "97M"},
      {63000000000, "60081M"},
      {8388608, "8192K"},
      {int64_t{1} << 50, "1024T"},
      {INT64_MAX, "8191P"},
  };
  for (const Figure& f : figures) EXPECT_EQ(MemoryFigureText(f.bytes), f.text) << f.bytes;
  // This machine's figures have eleven digits: the line still ends within
  // the 74 columns from column 7.
  const std::string line = MemoryReportLine(63000000000, 8388608, 99999999999);
  EXPECT_EQ(line, "Total Free Memory = 60081M, Unused Stack = 8192K, String Space = 95367M");
  // The fixed words take 20 + 17 + 17 = 54 characters. Three figures of six characters make 72,
  // which still fits columns 7 to 80.
  EXPECT_LE(MemoryReportLine(INT64_MAX, INT64_MAX, INT64_MAX).size(), 74u);
}

TEST_F(ShellScreen, TitleScreenBorderBottom) {
  // Rounding down to an even row would not be enough: 42 is even and still gives 40. The three
  // results are all multiples of eight.
  EXPECT_EQ(TitleBorderBottom(24), 24);
  EXPECT_EQ(TitleBorderBottom(42), 40);
  EXPECT_EQ(TitleBorderBottom(49), 48);
}

TEST_F(ShellScreen, StartUpProblemsScreen) {
  ShowMainFrame(h.program, 25);
  h.console.then([&] {
    // The literal is split after \xAE because a hex escape takes in every hex digit that follows,
    // and the C of CTRL is one. Joined, it would no longer be the single character meant here.
    EXPECT_EQ(h.text(23, 3, 53), "Hold down \xAE" "CTRL\xAF and press H for additional advice.");
    EXPECT_EQ(h.foreground(23, 3), 14);
    EXPECT_NE(h.row(3).find(SpacedTitle("START-UP PROBLEMS")), std::string::npos);
    EXPECT_EQ(h.text(11, 10, 68), "Sorry!  The program cannot continue because no record areas");
    EXPECT_EQ(h.text(12, 10, 70), "have been specified in file PELM_V22.INI.  Press D to use the");
    EXPECT_EQ(h.text(13, 10, 67), "default areas stored in the program or press E to exit the");
    EXPECT_EQ(h.text(14, 10, 67), "program and attempt to resolve the problem yourself. (D/E)");
    EXPECT_EQ(h.background(11, 10), 4);
    // The dialog beeps once as it opens, so the count of 2 after Escape is one more beep and not
    // the first.
    EXPECT_EQ(h.console.beeps(), 1);
  });
  h.console.keys("Esc").then([&] { EXPECT_EQ(h.console.beeps(), 2); });  // Escape only beeps again
  // The x is passed over, and the small d counts as D.
  h.console.keys("x d");
  StartUpProblemsDialog(h.program);
  EXPECT_EQ(h.program.settings.areaCount, 16);
  EXPECT_EQ(h.text(11, 10, 20), std::string(11, ' '));  // the window is gone
}

TEST_F(ShellScreen, StartUpProblemsExit) {
  ShowMainFrame(h.program, 25);
  h.console.keys("E");
  StartUpProblemsDialog(h.program);
  // No areas are in force after E, which tells this outcome from the 16 that D leaves.
  EXPECT_EQ(h.program.settings.areaCount, 0);
}

TEST_F(ShellScreen, MainMenuScreenAndKeys) {
  // The text carries its own leading space, which is what separates it from the word before it in
  // "is 2026-27".
  h.program.startup.schoolYearText = " 2026-27";
  h.console.setDate({2026, 3, 5});
  // Counts the runs of the step below. Expectations in a step that was not reached could not fail,
  // so the count of 1 at the end proves that they were checked.
  int shown = 0;
  h.console.then([&] {
    ++shown;
    EXPECT_EQ(h.text(2, 3, 21), "Current School Year");
    EXPECT_EQ(h.text(2, 59, 70), "Today's Date");
    EXPECT_EQ(h.foreground(2, 3), 11);
    EXPECT_EQ(h.text(3, 3, 12), "is 2026-27");
    EXPECT_EQ(h.text(3, 59, 71), "is 05/03/2026");
    EXPECT_EQ(h.text(3, 31, 48), "M A I N    M E N U");
    EXPECT_EQ(h.text(7, 27, 38), "1 - Set Year");
    EXPECT_EQ(h.text(9, 27, 45), "2 - Edit Class List");
    EXPECT_EQ(h.text(15, 27, 47), "5 - Edit Pupil Record");
    EXPECT_EQ(h.text(19, 27, 44), "7 - Finish Program");
    EXPECT_EQ(h.text(23, 3, 76), "Press the number of your chosen option.  To get help, hold down \xAE" "CTRL\xAF and");
    EXPECT_EQ(h.text(24, 4, 11), "press H.");
    EXPECT_EQ(h.foreground(23, 3), 14);
  });
  // Letters and other keys do nothing; the dialogs and SET SCHOOL YEAR come
  // back to the menu.
  h.console.keys("A 8 0 Enter Ctrl+W Esc Ctrl+O Esc 1 Esc").then([&] { EXPECT_EQ(h.text(7, 27, 38), "1 - Set Year"); });
  // The menu returns on 7, so a script without it would leave MainMenu waiting for a key.
  h.console.keys("7");
  MainMenu(h.program);
  EXPECT_EQ(shown, 1);
}

TEST_F(ShellScreen, MainMenuMatchesItsReference) {
  // The year and the date are fixed because they are printed on the screen, and the comparison
  // with the stored picture would otherwise change from day to day.
  h.program.startup.schoolYearText = " 2026-27";
  h.console.setDate({2026, 3, 5});
  h.console.then([&] { EXPECT_TRUE(testing::MatchesScreenReference(h.program.video(), "main_menu")); });
  h.console.keys("7");
  MainMenu(h.program);
}

TEST_F(ShellScreen, MainMenuFollowsNumLockForTheHotKeys) {
  Keyboard& kb = h.program.machine.keyboard;
  // Changing the flags is not enough by itself: the menu needs a key to come round and take note
  // of them. The a does nothing else there.
  h.console.then([&] { kb.setShiftFlags(shift::kNumLock); }).keys("a").then([&] {
    EXPECT_EQ(h.program.traps.rememberedNumLock, 32);
    // The shift byte is a sum of keyboard flag bits: Ctrl 4, Caps Lock 64 and the remembered Num
    // Lock 32 make 100.
    EXPECT_EQ(HotKeyShiftByte(h.program, 17), 100);
    EXPECT_EQ(HotKeyShiftByte(h.program, 20), 100);
    EXPECT_EQ(HotKeyShiftByte(h.program, 23), 224);
  });
  h.console.then([&] { kb.setShiftFlags(0); }).keys("b").then([&] {
    // Switching Num Lock off must be noticed as well, or the definitions would go on asking for a
    // bit that no stroke carries.
    EXPECT_EQ(h.program.traps.rememberedNumLock, 0);
  });
  h.console.keys("7");
  MainMenu(h.program);
}

TEST_F(ShellScreen, HotKeyMatching) {
  auto stroke = [](const char* name, uint8_t locks) {
    KeyStroke s = *StrokeForName(name);
    // The lock bits are added to those of the named stroke, so Ctrl stays set beside Caps Lock or
    // Num Lock.
    s.shiftFlags |= locks;
    return s;
  };
  // A definition of 0 means that no hot key matches. The match is exact: an added Alt or Scroll
  // Lock spoils it. The Caps Lock variant also wants Num Lock as the menu last saw it, so with 32
  // remembered, Caps Lock alone gives 0 and both locks together give 17.
  struct Case {
    KeyStroke stroke;
    int numLockSeen;
    int definition;
  } cases[] = {
      {stroke("Ctrl+X", 0), 0, 15},
      {stroke("Ctrl+X", shift::kNumLock), 0, 16},
      {stroke("Ctrl+X", shift::kCapsLock), 0, 17},
      {stroke("Ctrl+X", shift::kCapsLock | shift::kNumLock), 0, 0},  // not until the menu saw Num Lock
      {stroke("Ctrl+X", shift::kCapsLock | shift::kNumLock), 32, 17},
      {stroke("Ctrl+X", shift::kCapsLock), 32, 0},
      {stroke("Ctrl+X", shift::kScrollLock), 0, 0},
      {stroke("Ctrl+P", 0), 0, 18},
      {stroke("Ctrl+Alt+X", 0), 0, 0},
      {stroke("x", 0), 0, 0},
      {stroke("PrtSc", 0), 0, 21},
      {stroke("PrtSc", shift::kNumLock), 0, 22},
      {stroke("Shift+KP*", 0), 0, 25},
  };
  for (const Case& c : cases) {
    // Set directly in place of a visit to the main menu, which is where the value is otherwise
    // taken from the keyboard.
    h.program.traps.rememberedNumLock = c.numLockSeen;
    EXPECT_EQ(MatchHotKey(h.program, c.stroke), c.definition)
        << int(c.stroke.scan) << " " << int(c.stroke.shiftFlags) << " " << c.numLockSeen;
  }
}

TEST_F(ShellScreen, CtrlXSwitchesTheSchemeBackAndForth) {
  h.console.keys("Ctrl+X").then([&] {
    EXPECT_EQ(h.program.traps.colourSchemeIndex, 16);
    EXPECT_EQ(h.program.video().palette(), PaletteAt(h.program, kAlternativeScheme));
  });
  h.console.keys("Ctrl+X").then([&] {
    EXPECT_EQ(h.program.traps.colourSchemeIndex, 0);
    EXPECT_EQ(h.program.video().palette(), PaletteAt(h.program, kStandardScheme));
  });
  h.console.keys("Enter");
  EXPECT_EQ(ReadKey(h.program, true), key::kEnter);  // the hot keys never reach the reader

  ProgramHarness mono;
  LoadPalettes(mono.program);
  mono.program.video().setMonochrome(true);
  // On a monochrome screen the switch is still recorded, so the index moves to 16, but the palette
  // stays at the EGA default.
  ApplyColourScheme(mono.program, -1);
  EXPECT_EQ(mono.program.traps.colourSchemeIndex, 16);
  EXPECT_EQ(mono.program.video().palette(), kDefaultEgaPalette);
}

TEST_F(ShellScreen, CtrlPShowsTheTitleOverTheScreenAndPutsItBack) {
  ShowMainFrame(h.program, 25);
  SetColour(h.program, 10, 2);
  PrintAt(h.program, 12, 30, "Some text");
  // The colours in force now differ from those of the text just printed. After the title closes
  // the test expects 10 on 2, the colours of that text, and not the 7 on 0 set last.
  SetColour(h.program, 7, 0);
  h.program.errors.context = context::kEditingLine;
  ShowCursor(h.program, true);
  // Compared in full after the title has gone, so that a single cell or colour not put back shows
  // up.
  const std::string before = h.dump(0, true);
  h.console.keys("Ctrl+P").then([&] { EXPECT_EQ(h.text(22, 26, 53), "Press any key to continue..."); });
  h.console.keys("Ctrl+P Ctrl+X").then([&] {
    // Both dropped while the title is up.
    EXPECT_EQ(h.text(22, 26, 53), "Press any key to continue...");
    EXPECT_EQ(h.program.traps.colourSchemeIndex, 0);
  });
  h.console.keys("Space").then([&] {
    EXPECT_EQ(h.dump(0, true), before);
    EXPECT_EQ(h.program.text.foreground, 10);
    EXPECT_EQ(h.program.text.background, 2);
    EXPECT_EQ(CursorRow(h.program), 12);
    // "Some text" starts in column 30 and is nine characters long, which leaves the cursor in
    // column 39.
    EXPECT_EQ(CursorColumn(h.program), 39);
    EXPECT_TRUE(h.program.video().cursorVisible());
  });
  h.console.keys("Enter");
  Locate(h.program, 12, 39);
  EXPECT_EQ(ReadKey(h.program, false), key::kEnter);
}

// The title screen called up while a line is being typed: the line, its
// cursor, its colours and the overwrite cursor shape come back.
TEST_F(ShellScreen, CtrlPWhileTypingALineGivesTheLineBack) {
  ShowMainFrame(h.program, 25);
  SetColour(h.program, 15, 6);
  std::string text = "one";
  int cursor = 3;
  std::string before;
  // Ins turns overwriting on, a and b make "oneab", and Left puts the cursor on the b. That is
  // offset 4 in a field starting at column 20, hence column 24 below.
  h.console.keys("Ins a b Left").then([&] {
    before = h.dump(0, true);
    // The block is the overwrite shape, and it has to survive the title screen, which hides the
    // cursor.
    EXPECT_TRUE(h.program.video().cursorBlock());
  });
  h.console.keys("Ctrl+P").then([&] { EXPECT_EQ(h.text(22, 26, 53), "Press any key to continue..."); });
  h.console.keys("x").then([&] {
    EXPECT_EQ(h.dump(0, true), before);
    EXPECT_EQ(CursorRow(h.program), 10);
    EXPECT_EQ(CursorColumn(h.program), 24);
    EXPECT_TRUE(h.program.video().cursorVisible());
    EXPECT_TRUE(h.program.video().cursorBlock());
    EXPECT_EQ(h.program.text.foreground, 15);
    EXPECT_EQ(h.program.text.background, 6);
  });
  h.console.keys("c Enter");  // the key that closed the title screen is not typed
  EditLine(h.program, text, 10, 20, 20, 20, 10, 0, 1, cursor, HelpTopic::MainMenu);
  // The c replaces the b, because overwriting is still on. Had the mode been lost the line would
  // read "oneacb", and had the closing key leaked through there would be an x in it.
  EXPECT_EQ(text, "oneac");
  EXPECT_EQ(cursor, 5);
}

TEST_F(ShellScreen, PrintScreenBecomesThePrintRequest) {
  h.program.printers.configure(1, "/dev/null");
  h.program.printers.configure(2, "");
  h.program.printers.configure(3, "");
  // Port 2 is chosen but has no printer, so the request has to move the setting to port 1, the one
  // port that has one.
  h.program.settings[Setting::PrinterPort] = "LPT2:";
  h.console.keys("PrtSc");
  EXPECT_EQ(ReadKey(h.program, true), key::kPrintRequest);
  EXPECT_EQ(h.program.settings[Setting::PrinterPort], "LPT1:");

  // A second harness gets nothing from SetUp, so palettes, hot keys and settings are installed
  // again by hand.
  ProgramHarness none;
  LoadPalettes(none.program);
  InstallHotKeys(none.program);
  InstallDefaultSettings(none.program.settings);
  // Without any printer the request still reaches the screen, which says
  // that no printer is set up.
  for (int port = 1; port <= 3; ++port) none.program.printers.configure(port, "");
  none.program.settings[Setting::PrinterPort] = "LPT3:";
  none.console.keys("PrtSc Enter");
  EXPECT_EQ(ReadKey(none.program, true), key::kPrintRequest);
  // With no printer on any port the setting falls back to LPT1: instead of staying at LPT3:.
  EXPECT_EQ(none.program.settings[Setting::PrinterPort], "LPT1:");
}

TEST_F(ShellScreen, PrintScreenWhileNoKeyIsReadIsLost) {
  // With a printer ready, the lost request cannot be put down to a missing one.
  h.program.printers.configure(1, "/dev/null");
  // Pressed on the title screen, which reads no keys through the key
  // reader: the next screen must not start printing.
  h.console.keys("PrtSc").then([&] { EXPECT_EQ(h.text(22, 26, 53), "Press any key to continue..."); });
  h.console.keys("Space Enter");
  ShowTitleScreen(h.program, 0);
  EXPECT_EQ(ReadKey(h.program, false), key::kEnter);
}

// The timer runs its action once, three seconds on, and the cursor stays
// where the screen had it.
TEST_F(ShellScreen, SearchTimerBlanksTheLettersOnce) {
  PrintAt(h.program, 3, 70, "ABCDE");
  // The timer's action prints in row 3 and so moves the cursor. Row 10 is what must be found again
  // afterwards.
  Locate(h.program, 10, 10);
  int runs = 0;
  StartSearchTimer(h.program, [&] {
    ++runs;
    PrintAt(h.program, 3, 70, "     ");
  });
  // The waits of 2.9 and then 0.2 seconds close in on the three seconds from both sides.
  h.console.wait(2.9).then([&] { EXPECT_EQ(h.text(3, 70, 74), "ABCDE"); });
  h.console.wait(0.2).then([&] {
    EXPECT_EQ(h.text(3, 70, 74), "     ");
    EXPECT_FALSE(h.program.traps.timerRunning);
    EXPECT_EQ(CursorRow(h.program), 10);
  });
  // Four more seconds are longer than a whole timer period, so a timer that started itself again
  // would raise the count to 2.
  h.console.wait(4).keys("Enter");
  ReadKey(h.program, false);
  EXPECT_EQ(runs, 1);
}

// The failure handler's rules.
TEST(ErrorHandler, Rules) {
  // The outcome hangs on the situation as much as on the code: 53 is abandoned while record files
  // are listed but ends the program while a data file is read.
  struct Case {
    int situation;
    int code;
    const char* outcome;  // "abandon" (context 0), "record" (context stays 6), "end"
  } cases[] = {
      {context::kReadingDataFile, 62, "abandon"},     {context::kReadingDataFile, 53, "end"},
      {context::kListingRecordFiles, 53, "abandon"},  {context::kSwitchingRows, 5, "abandon"},
      {context::kEnteringHome, 76, "abandon"},        {context::kEnteringHome, 71, "abandon"},
      {context::kEnteringHome, 53, "end"},            {context::kOpeningHelp, 75, "abandon"},
      {context::kOpeningHelp, 61, "end"},             {context::kWritingRecordFile, 61, "abandon"},
      {context::kWritingRecordFile, 52, "abandon"},   {context::kWritingRecordFile, 70, "end"},
      {context::kFileGuard, 70, "record"},            {context::kFileGuard, 71, "record"},
      {context::kNone, 61, "end"},                    {context::kNone, 98, "end"},
      {context::kWritingDefaultSettings, 53, "end"},
  };
  for (const Case& c : cases) {
    ProgramHarness h;
    h.program.errors.context = c.situation;
    std::string outcome;
    try {
      // HandleFailure either returns or throws ProgramEnd. None of these cases may return Retry.
      const FailureOutcome o = HandleFailure(h.program, DosError{c.code, "C:"});
      EXPECT_EQ(o, FailureOutcome::Abandon);
      // A context put back to 0 means the operation was given up. Under the file guard the context
      // stays, and the code and device are kept for the guarded code to look at.
      outcome = h.program.errors.context == 0 ? "abandon" : "record";
    } catch (const ProgramEnd& end) {
      outcome = "end";
      // The end carries the failure's own code, 98 included. The exception is a failure while the
      // default settings are written, which ends with 0: there 53 becomes 0, while 61 under no
      // situation stays 61.
      EXPECT_EQ(end.error, c.code == 98 || c.situation == context::kWritingDefaultSettings ? (c.code == 98 ? 98 : 0)
                                                                                              : c.code);
    }
    EXPECT_EQ(outcome, c.outcome) << c.situation << "/" << c.code;
    if (outcome == "record") {
      EXPECT_EQ(h.program.errors.recordedCode, c.code);
      EXPECT_EQ(h.program.errors.recordedDevice, "C:");
    }
  }
}

TEST(ErrorHandler, OutOfMemoryReleasesThePhraseCacheAndRetriesOnce) {
  for (int code : {dos::kOutOfMemory, 14}) {
    ProgramHarness h;
    h.program.phraseCache.slotCount = 2;
    // The states are counted from 1, and both slots are given a state other than 0 so that the
    // release has something to clear.
    h.program.phraseCache.state[1] = -1;
    h.program.phraseCache.state[2] = 1;
    h.program.phraseCache.slots.resize(2);
    h.program.errors.context = context::kReadingDataFile;
    EXPECT_EQ(HandleFailure(h.program, DosError{code, {}}), FailureOutcome::Retry) << code;
    EXPECT_FALSE(h.program.phraseCache.inUse());
    EXPECT_EQ(h.program.phraseCache.state[2], 0);
    EXPECT_TRUE(h.program.phraseCache.slots.empty());
    // The release leaves the situation alone, so the retried operation is still judged by the same
    // rules if it fails again.
    EXPECT_EQ(h.program.errors.context, context::kReadingDataFile);
    // With the cache gone the same failure ends the program.
    try {
      // Nothing is left to release now. Answering Retry again would let the caller repeat a
      // hopeless operation without end.
      HandleFailure(h.program, DosError{code, {}});
      ADD_FAILURE() << code << " did not end the program";
    } catch (const ProgramEnd& end) {
      EXPECT_EQ(end.error, code);
    }
  }
}

TEST(ErrorHandler, UnexpectedFailureOnATallScreenGoesBackTo25Rows) {
  ProgramHarness h;
  h.program.machine.setScreenRows(50);
  // The rows are set back before the exception leaves HandleFailure, so whoever catches it already
  // finds 25 rows.
  EXPECT_THROW(HandleFailure(h.program, DosError{61, "C:"}), ProgramEnd);
  EXPECT_EQ(h.program.video().rows(), 25);
}

TEST(ErrorHandler, DiskNotReadyAsksForTheDiskAndRetries) {
  ProgramHarness h;
  int tries = 0;
  h.console.then([&] {
    EXPECT_EQ(h.text(12, 20, 61), "Please re-insert the correct disk in drive");
    EXPECT_EQ(h.text(13, 20, 55), "A: and press \xAESPACEBAR\xAF to continue!");
    EXPECT_EQ(h.background(12, 20), 4);
    EXPECT_EQ(h.console.beeps(), 1);
  });
  // The x is ignored, and each Space answers one of the two failed tries.
  h.console.keys("x Space Space");
  // A DosError without a code counts as success. Tries 1 and 2 fail with 71 and try 3 succeeds, so
  // Attempt returns true after three calls.
  const bool ok = Attempt(h.program, [&] { return ++tries < 3 ? DosError{71, "A:"} : DosError{}; });
  EXPECT_TRUE(ok);
  EXPECT_EQ(tries, 3);
  EXPECT_EQ(h.text(12, 20, 61), std::string(42, ' '));  // the screen is back
}

TEST(ErrorHandler, PrinterProblem) {
  ProgramHarness h;
  h.program.errors.context = context::kPrinting;
  h.console.then([&] {
    EXPECT_EQ(h.text(12, 23, 58), "There is a problem with the printer!");
    EXPECT_EQ(h.text(13, 23, 51), "Press \xAESPACEBAR\xAF to continue.");
  });
  h.console.keys("Space");
  // Unlike the disk dialog, Space here does not try again: the failure is acknowledged, Attempt
  // returns false and the context goes back to 0.
  EXPECT_FALSE(Attempt(h.program, [] { return DosError{27, "LPT1"}; }));
  EXPECT_EQ(h.program.errors.context, 0);
}

TEST(DiskProblemDialog, Messages) {
  // The wording depends on the code: 17 warns that recent edits will be lost, 3 that the
  // initialisation file will not be updated. The rows are padded to equal width, so the comparison
  // covers the blanks too.
  struct Case {
    int code;
    const char* drive;
    std::vector<std::string> rows;  // rows 12-14 from column 15
  } cases[] = {
      {17, "A:", {"Cannot access drive A:!  Press A to abort and lose ", "recent edits, or insert the correct disk into      ",
                   "drive A: and press R to retry. (A/R)               "}},
      {3, "C:", {"Cannot write to the disk in drive C:!  Press A to  ", "abort and not update initialisation file, or write-",
                 "enable your disk and press R to retry. (A/R)       "}},
  };
  for (const Case& c : cases) {
    ProgramHarness h;
    h.console.then([&] {
      for (int i = 0; i < 3; ++i) {
        const std::string& want = c.rows[static_cast<size_t>(i)];
        EXPECT_EQ(h.text(12 + i, 15, 14 + static_cast<int>(want.size())), want) << c.code;
      }
      EXPECT_EQ(h.background(12, 15), 4);
    });
    h.console.keys("x r");
    // A small r comes back as a capital R, so callers need to compare with capitals only. The x
    // before it is passed over without a second beep.
    EXPECT_EQ(DiskProblemDialog(h.program, c.code, c.drive), "R");
    EXPECT_EQ(h.console.beeps(), 1);
    EXPECT_EQ(h.text(12, 15, 20), std::string(6, ' '));
  }
  ProgramHarness h;
  h.console.keys("Esc");
  // Escape is handed back as its own marker, so a caller has to deal with a third answer beside A
  // and R.
  EXPECT_EQ(DiskProblemDialog(h.program, 25, "A:"), kEscapeMarker);
}

}  // namespace
}  // namespace pel
