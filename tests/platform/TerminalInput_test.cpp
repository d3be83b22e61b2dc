// Terminal bytes → BIOS strokes → the key code the key reader returns.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "screen/KeyInput.h"
#include "screen/platform/HeadlessConsole.h"
#include "screen/platform/TerminalInput.h"
#include "program/Program.h"

namespace pel {
namespace {

constexpr int kIgnored = 0;

// The strokes for `bytes` fed at once and then left to time out (as a
// person's key presses are).
std::vector<KeyStroke> Strokes(TerminalInput& in, std::string_view bytes) {
  std::vector<KeyStroke> out;
  in.feed(bytes, out);
  in.expire(out);
  return out;
}

// What the key reader makes of each stroke; kIgnored for one it skips.
std::vector<int> Codes(const std::vector<KeyStroke>& strokes) {
  std::vector<int> codes;
  for (const KeyStroke& s : strokes) {
    HeadlessConsole console;  // no script: a reader that would wait ends the read
    Program p(console);
    p.machine.keyboard.setShiftFlags(static_cast<uint8_t>(s.shiftFlags & 0xF0));
    p.machine.keyboard.push(s);
    try {
      codes.push_back(ReadKey(p, false));
    } catch (const ScriptExhausted&) {
      codes.push_back(kIgnored);
    }
  }
  return codes;
}

struct Case {
  const char* what;
  std::string bytes;
  std::vector<int> codes;
};

class LegacyAndProtocolKeys : public ::testing::TestWithParam<Case> {};

TEST_P(LegacyAndProtocolKeys, GiveTheKeyCodesOfThePcKeys) {
  const Case& c = GetParam();
  TerminalInput in;
  EXPECT_EQ(Codes(Strokes(in, c.bytes)), c.codes) << c.what;
}

const Case kCases[] = {
    // Characters.
    {"letter", "a", {97}},
    {"capital", "A", {65}},
    {"digit", "7", {55}},
    {"space", " ", {32}},
    {"brace becomes parenthesis", "{}", {40, 41}},
    {"e acute as UTF-8", "\xC3\xA9", {130}},
    {"pound sign", "\xC2\xA3", {156}},
    {"character code page 437 lacks", "\xE2\x82\xAC", {}},
    {"invalid UTF-8 dropped", "\xFF" "a", {97}},
    // Control characters.
    {"Enter", "\r", {428}},
    {"Tab", "\t", {415}},
    {"Backspace is DEL", "\x7F", {414}},
    {"BS is Ctrl+H, help", "\x08", {1459}},
    {"Ctrl+W", "\x17", {1441}},
    {"Ctrl+A S D F G", "\x01\x13\x04\x06\x07", {1454, 1455, 1456, 1457, 1458}},
    {"Ctrl+E R Y O", "\x05\x12\x19\x0F", {1442, 1443, 1445, 1448}},
    {"Ctrl+C B N", "\x03\x02\x0E", {1470, 1472, 1473}},
    {"Ctrl+X and Ctrl+P", "\x18\x10", {1469, 1449}},
    {"NUL is Ctrl+2", std::string(1, '\0'), {1427}},
    {"Ctrl+J stands for Ctrl+Enter", "\n", {1452}},
    // Escape and Alt.
    {"lone Escape", "\x1B", {1}},
    {"Alt+A", "\x1B" "a", {301}},
    {"Alt+Shift+A", "\x1B" "A", {301}},
    {"Alt+Z", "\x1Bz", {326}},
    {"Alt+1 and Alt+0", "\x1B" "1\x1B" "0", {327, 336}},
    {"Alt+=", "\x1B=", {337}},
    {"Alt+[ alone", "\x1B[", {338}},
    {"Alt+]", "\x1B]", {339}},
    {"Alt+#", "\x1B#", {340}},
    {"Alt+- is ignored", "\x1B-", {kIgnored}},
    {"Alt+Shift+O alone", "\x1BO", {315}},
    {"Escape twice", "\x1B\x1B", {1, 1}},
    // Function keys.
    {"F1 SS3", "\x1BOP", {459}},
    {"F1 as a bare CSI P", "\x1B[P", {459}},
    {"F1 VT", "\x1B[11~", {459}},
    {"F1 Linux console", "\x1B[[A", {459}},
    {"F5 Linux console", "\x1B[[E", {463}},
    {"F4 CSI", "\x1B[1;1S", {462}},
    {"F5 F10", "\x1B[15~\x1B[21~", {463, 468}},
    {"F11 F12", "\x1B[23~\x1B[24~", {469, 470}},
    {"Shift+F1", "\x1B[1;2P", {996}},
    {"Shift+F1 old SS3 form", "\x1BO2P", {996}},
    {"Ctrl+F1", "\x1B[1;5P", {1518}},
    {"Ctrl+F1 rxvt", "\x1B[11^", {1518}},
    {"Shift+F3 as F13", "\x1B[25~", {998}},
    {"Shift+F5", "\x1B[15;2~", {1000}},
    {"Shift+F12", "\x1B[24;2~", {1048}},
    {"Alt+F1 is ignored", "\x1B[1;3P", {kIgnored}},
    // Cursor and editing keys.
    {"arrows", "\x1B[A\x1B[B\x1B[D\x1B[C", {472, 480, 475, 477}},
    {"arrows in application mode", "\x1BOA\x1BOD", {472, 475}},
    {"Ctrl+arrows", "\x1B[1;5D\x1B[1;5C\x1B[1;5A\x1B[1;5B", {1539, 1540, 1565, 1569}},
    {"Ctrl+Left rxvt", "\x1BOd", {1539}},
    {"Shift+Up", "\x1B[1;2A", {984}},
    {"Shift+Up rxvt", "\x1B[a", {984}},
    {"Home End", "\x1B[H\x1B[F", {471, 479}},
    {"Home End VT", "\x1B[1~\x1B[4~\x1B[7~\x1B[8~", {471, 479, 471, 479}},
    {"PgUp PgDn Ins Del", "\x1B[5~\x1B[6~\x1B[2~\x1B[3~", {473, 481, 482, 483}},
    {"Shift+Ins", "\x1B[2;2~", {994}},
    {"Ctrl+Home End PgUp PgDn Del", "\x1B[1;5H\x1B[1;5F\x1B[5;5~\x1B[6;5~\x1B[3;5~", {1543, 1541, 1556, 1542, 1571}},
    {"Shift+Tab", "\x1B[Z", {927}},
    // Keypad in application mode.
    {"keypad Enter", "\x1BOM", {428}},
    {"keypad digits and plus", "\x1BOq\x1BOk", {49, 43}},
    // Sent as digits while the lock state is unknown (Num Lock reads as
    // off): each stays the digit it typed, keypad 0 above all.
    {"keypad 0-9 as digits", "\x1BOp\x1BOq\x1BOr\x1BOs\x1BOt\x1BOu\x1BOv\x1BOw\x1BOx\x1BOy",
     {48, 49, 50, 51, 52, 53, 54, 55, 56, 57}},
    {"keypad period as a digit key", "\x1BOn", {46}},
    {"keypad 1 0 2 typed in a row", "a\x1BOq\x1BOp\x1BOrb", {97, 49, 48, 50, 98}},
    {"Ins and Del with Num Lock unknown stay editing keys", "\x1B[2~\x1B[3~", {482, 483}},
    // Kitty keyboard protocol.
    {"kitty letter with text", "\x1B[97;;97u", {97}},
    {"kitty letter with modifiers 1", "\x1B[97;1;97u", {97}},
    {"kitty Shift+A by its alternate key", "\x1B[97:65;2u", {65}},
    {"kitty shifted text of another layout", "\x1B[51;2;163u", {156}},
    {"kitty Ctrl+I and Tab", "\x1B[105;5u\x1B[9u", {1447, 415}},
    {"kitty Ctrl+M and Enter", "\x1B[109;5u\x1B[13u", {1474, 428}},
    {"kitty Ctrl+Enter", "\x1B[13;5u", {1452}},
    {"kitty Ctrl+Backspace, Ctrl+H, Backspace", "\x1B[127;5u\x1B[104;5u\x1B[127u", {1438, 1459, 414}},
    {"kitty Escape", "\x1B[27u", {1}},
    {"kitty Alt+A", "\x1B[97;3u", {301}},
    {"kitty Ctrl+2", "\x1B[50;5u", {1427}},
    {"kitty Shift+Tab", "\x1B[9;2u", {927}},
    {"kitty Print Screen", "\x1B[57361u", {455}},
    {"kitty keypad Enter", "\x1B[57414u", {428}},
    {"kitty keypad 1 and keypad End", "\x1B[57400;129u\x1B[57424u", {49, 479}},
    {"kitty keypad 0 with Num Lock reported", "\x1B[57399;129u", {48}},
    {"kitty keypad 0 and period, Num Lock not reported", "\x1B[57399u\x1B[57409u", {48, 46}},
    {"kitty keypad Ins and Del", "\x1B[57425u\x1B[57426u", {482, 483}},
    {"kitty key release is no key", "\x1B[97;1:3u", {}},
    {"kitty modifier key alone is no key", "\x1B[57441;2u", {}},
    {"kitty F1 with Ctrl", "\x1B[1;5P", {1518}},
    // xterm modifyOtherKeys.
    {"modifyOtherKeys Ctrl+I", "\x1B[27;5;105~", {1447}},
    {"modifyOtherKeys Ctrl+M", "\x1B[27;5;109~", {1474}},
    {"modifyOtherKeys Ctrl+Enter", "\x1B[27;5;13~", {1452}},
    {"modifyOtherKeys Ctrl+Backspace", "\x1B[27;5;127~", {1438}},
    {"modifyOtherKeys Alt+A", "\x1B[27;3;97~", {301}},
    {"modifyOtherKeys Shift+Tab", "\x1B[27;2;9~", {927}},
    {"formatOtherKeys Ctrl+I", "\x1B[105;5u", {1447}},
    // A bare BS is Ctrl+Backspace only where the terminal has said that
    // Ctrl+H comes as a sequence of its own.
    {"BS after modifyOtherKeys 2 is confirmed", "\x1B[>4;2m\x08\x1B[27;5;104~", {1438, 1459}},
    {"BS after modifyOtherKeys 1 is Ctrl+H", "\x1B[>4;1m\x08", {1459}},
    {"BS after modifyOtherKeys is reported off", "\x1B[>4;2m\x1B[>4;0m\x08", {1459}},
    {"BS once the kitty protocol answered", "\x1B[?29u\x08\x1B[104;5u", {1438, 1459}},
    {"Ctrl+Alt+H stays Ctrl+Backspace after the answer", "\x1B[>4;2m\x1B\x08", {1438}},
    // The chords for keys legacy terminals cannot send.
    {"Ctrl+Alt+I or Alt+Tab for Ctrl+I", "\x1B\t", {1447}},
    {"Ctrl+Alt+M or Alt+Enter for Ctrl+M", "\x1B\r", {1474}},
    {"Alt+Backspace for Ctrl+Backspace", "\x1B\x7F", {1438}},
    {"Ctrl+Alt+H for Ctrl+Backspace", "\x1B\x08", {1438}},
    {"Ctrl+Alt+P for Print Screen", "\x1B\x10", {455}},
    {"kitty Ctrl+Alt+I", "\x1B[105;7u", {1447}},
    {"Ctrl+Alt+V for Shift+Ins", "\x1B\x16", {994}},
    {"xterm Ctrl+Alt+V for Shift+Ins", "\x1B[27;7;118~", {994}},
    {"kitty Ctrl+Alt+V for Shift+Ins", "\x1B[118;7u", {994}},
    {"Ctrl+Alt+B for Shift+Tab", "\x1B\x02", {927}},
    {"kitty Ctrl+Alt+Enter for Ctrl+M", "\x1B[13;7u", {1474}},
    // Alt with a cursor key for Ctrl with it: xterm's forms, and ESC before
    // the key as a link that carries no modifiers has it.
    {"Alt+Left for Ctrl+Left", "\x1B[1;3D", {1539}},
    {"Alt+Right for Ctrl+Right", "\x1B\x1B[C", {1540}},
    {"Alt+Up, Alt+Down", "\x1B[1;3A\x1B[1;3B", {1565, 1569}},
    {"Alt+Home, Alt+End", "\x1B[1;3H\x1B[1;3F", {1543, 1541}},
    {"Alt+PgUp, Alt+PgDn", "\x1B[5;3~\x1B[6;3~", {1556, 1542}},
    {"Alt+Del for Ctrl+Del", "\x1B[3;3~", {1571}},
    // Reports and unknown sequences are not keys.
    {"device attributes report", "\x1B[?62;22c", {}},
    {"cursor position report", "\x1B[12;40R", {}},
    {"unknown numbered key", "\x1B[99~", {}},
    {"pasted text is no key", "\x1B[200~x\x1B[201~", {}},
};

INSTANTIATE_TEST_SUITE_P(Table, LegacyAndProtocolKeys, ::testing::ValuesIn(kCases));

TEST(TerminalInput, StrokesAreTheBiosPairs) {
  struct Pair {
    std::string bytes;
    KeyStroke stroke;
  };
  const Pair pairs[] = {
      {"\x1BOP", {0, 59, 0, false}},
      {"\x1B[1;5D", {0xE0, 0x73, shift::kCtrl, true}},
      {"\xC3\xA9", {130, 0, 0, false}},
      {"\x08", {8, 0x23, shift::kCtrl, false}},
      {"\x7F", {8, 0x0E, 0, false}},
      {"A", {'A', 0x1E, shift::kLeftShift, false}},
      {"\x1B\x10", {0, 0x37, 0, true}},
  };
  for (const Pair& p : pairs) {
    TerminalInput in;
    const auto strokes = Strokes(in, p.bytes);
    ASSERT_EQ(strokes.size(), 1u) << p.bytes;
    EXPECT_EQ(strokes[0], p.stroke) << p.bytes;
  }
}

TEST(TerminalInput, LoneEscapeWaitsForTheShortTimeoutOnly) {
  TerminalInput in;
  std::vector<KeyStroke> out;
  in.feed("\x1B", out);
  EXPECT_TRUE(out.empty());
  EXPECT_TRUE(in.pending());
  in.expire(out);
  EXPECT_EQ(Codes(out), std::vector<int>{1});
  EXPECT_FALSE(in.pending());
  // The next letter after the wait is a letter, not Alt with it.
  out.clear();
  in.feed("a", out);
  EXPECT_EQ(Codes(out), std::vector<int>{97});
}

TEST(TerminalInput, EscapeFollowedInTimeIsAlt) {
  TerminalInput in;
  std::vector<KeyStroke> out;
  in.feed("\x1B", out);
  in.feed("a", out);
  EXPECT_EQ(Codes(out), std::vector<int>{301});
}

TEST(TerminalInput, SequencesSplitAcrossReadsAreJoined) {
  TerminalInput in;
  std::vector<KeyStroke> out;
  in.feed("\x1B[1;", out);
  EXPECT_TRUE(out.empty());
  in.feed("5D\x1B[27;5;1", out);
  in.feed("05~\xC3", out);
  in.feed("\xA9", out);
  EXPECT_EQ(Codes(out), (std::vector<int>{1539, 1447, 130}));
  EXPECT_FALSE(in.pending());
}

TEST(TerminalInput, AnOverlongSequenceGivesTheSameKeysHoweverItIsSplit) {
  // A malformed sequence that runs past the longest one known, then a key.
  const std::string bytes = "\x1B[=" + std::string(70, '%') + "\x1B[Dx";
  TerminalInput whole;
  std::vector<KeyStroke> once;
  whole.feed(bytes, once);
  whole.expire(once);
  TerminalInput pieces;
  std::vector<KeyStroke> split;
  for (char c : bytes) pieces.feed(std::string(1, c), split);
  pieces.expire(split);
  EXPECT_EQ(split, once);
  EXPECT_EQ(Codes(once).back(), 'x');
}

TEST(TerminalInput, UnfinishedSequenceIsDroppedAfterTheWait) {
  TerminalInput in;
  std::vector<KeyStroke> out;
  in.feed("\x1B[1;5", out);
  in.expire(out);
  EXPECT_TRUE(out.empty());
  in.feed("b", out);
  EXPECT_EQ(Codes(out), std::vector<int>{98});
}

TEST(TerminalInput, KittyAnswerAndLockStates) {
  TerminalInput in;
  std::vector<KeyStroke> out;
  in.feed("\x1B[?29u", out);
  EXPECT_TRUE(out.empty());
  EXPECT_TRUE(in.kittyProtocol());
  // Caps Lock (64) and Num Lock (128) come with each key.
  in.feed("\x1B[97;193;65u", out);
  EXPECT_TRUE(in.locks().capsLock);
  EXPECT_TRUE(in.locks().numLock);
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0].shiftFlags & (shift::kCapsLock | shift::kNumLock), shift::kCapsLock | shift::kNumLock);
  EXPECT_EQ(Codes(out), std::vector<int>{65});
  out.clear();
  in.feed("\x1B[98u", out);
  EXPECT_FALSE(in.locks().capsLock);
  EXPECT_FALSE(in.locks().numLock);
}

// The answer to the console's question where the cursor is, among keys
// typed meanwhile: taken aside, once; one for the first row is Shift+F3,
// which sends the same bytes. An Escape typed just before an answer, read
// in one piece with it, is still the Escape key: no terminal sends an
// answer with Alt.
TEST(TerminalInput, CursorReportsAreTakenAsideFromTheKeys) {
  TerminalInput in;
  std::vector<KeyStroke> out;
  in.feed("a\x1B[2;3Rb", out);
  EXPECT_EQ(out.size(), 2u);
  const auto report = in.takeCursorReport();
  ASSERT_TRUE(report);
  EXPECT_EQ(report->row, 2);
  EXPECT_EQ(report->column, 3);
  EXPECT_FALSE(in.takeCursorReport());
  out.clear();
  in.feed("\x1B[1;2R", out);
  EXPECT_EQ(out.size(), 1u);
  EXPECT_FALSE(in.takeCursorReport());

  EXPECT_EQ(Codes(Strokes(in, "\x1B\x1B[4;5R")), std::vector<int>{1});
  const auto afterEscape = in.takeCursorReport();
  ASSERT_TRUE(afterEscape);
  EXPECT_EQ(afterEscape->row, 4);
  EXPECT_EQ(afterEscape->column, 5);
}

TEST(TerminalInput, ScrollLockIsSwitchedByItsKeyAndByCtrlAltS) {
  TerminalInput in;
  std::vector<KeyStroke> out;
  in.feed("\x1B\x13", out);
  EXPECT_TRUE(out.empty());
  EXPECT_TRUE(in.locks().scrollLock);
  in.feed("x", out);
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0].shiftFlags & shift::kScrollLock, shift::kScrollLock);
  in.feed("\x1B[57359u", out);  // the Scroll Lock key, reported by the kitty protocol
  EXPECT_FALSE(in.locks().scrollLock);
}

TEST(TerminalInput, ABareBsWhereItIsTheEraseCharacterIsBackspace) {
  // stty erase ^H: the Backspace key sends BS, and Ctrl+Backspace DEL.
  TerminalInput in;
  in.setEraseIsBackspaceByte(true);
  EXPECT_EQ(Codes(Strokes(in, "\x08")), std::vector<int>{1459});  // nothing confirmed yet: Ctrl+H
  EXPECT_EQ(Codes(Strokes(in, "\x1B[>4;2m\x08\x1B[27;5;104~")), (std::vector<int>{414, 1459}));
}

TEST(TerminalInput, PauseOnTheLinuxConsoleIsNoKey) {
  // The Linux console's Pause is the bare CSI P that others send for F1;
  // its own F1 is ESC [ [ A, and modified F1 keeps its parameters.
  TerminalInput in;
  in.setLinuxConsole(true);
  EXPECT_EQ(Codes(Strokes(in, "\x1B[P")), std::vector<int>{});
  EXPECT_EQ(Codes(Strokes(in, "\x1B[[A\x1B[1;2P")), (std::vector<int>{459, 996}));
}

TEST(TerminalInput, TheLinuxConsolesApplicationKeypad) {
  // ESC O P to S are the keys above the keypad's digits there (F1-F4 are
  // ESC [ [ A to D), ESC O l is keypad plus; elsewhere they stay xterm's.
  struct KeypadCase {
    const char* what;
    bool linuxConsole;
    std::string bytes;
    std::vector<int> codes;
  };
  const KeypadCase cases[] = {
      {"keypad slash, star, minus", true, "\x1BOQ\x1BOR\x1BOS", {'/', '*', '-'}},
      {"keypad plus", true, "\x1BOl", {'+'}},
      {"Num Lock is no key", true, "\x1BOP", {}},
      {"keypad digits and Enter as elsewhere", true, "\x1BOp\x1BOy\x1BOM", {'0', '9', 428}},
      {"F2 to F4 of xterm with modifiers keep them", true, "\x1BO5Q\x1B[1;2S", {1519, 999}},
      {"xterm: F1-F4", false, "\x1BOP\x1BOQ\x1BOR\x1BOS", {459, 460, 461, 462}},
      {"xterm: keypad comma", false, "\x1BOl", {','}},
  };
  for (const KeypadCase& c : cases) {
    TerminalInput in;
    in.setLinuxConsole(c.linuxConsole);
    EXPECT_EQ(Codes(Strokes(in, c.bytes)), c.codes) << c.what;
  }
}

TEST(TerminalInput, LinuxConsoleModifiersComeFromTheKeyboardDriver) {
  struct LinuxCase {
    const char* what;
    std::string bytes;
    Modifiers held;
    int code;
  };
  const LinuxCase cases[] = {
      {"Ctrl+Left", "\x1B[D", {.ctrl = true}, 1539},
      {"Ctrl+F1", "\x1B[[A", {.ctrl = true}, 1518},
      {"Shift+F1 sent as F11", "\x1B[23~", {.shift = true}, 996},
      {"Shift+F2 sent as F12", "\x1B[24~", {.shift = true}, 997},
      {"F11 itself", "\x1B[23~", {}, 469},
      {"Ctrl+Enter", "\r", {.ctrl = true}, 1452},
      {"Ctrl+Backspace", "\x7F", {.ctrl = true}, 1438},
      {"Ctrl+Tab for Ctrl+I", "\t", {.ctrl = true}, 1447},
      {"Shift+Tab", "\t", {.shift = true}, 927},
      {"Ctrl+Home", "\x1B[1~", {.ctrl = true}, 1543},
      {"Shift+Ins", "\x1B[2~", {.shift = true}, 994},
      {"a letter keeps its own case", "a", {.ctrl = true}, 97},
      {"Print Screen sends Ctrl+backslash's byte", "\x1C", {}, 455},
      {"Ctrl+backslash itself", "\x1C", {.ctrl = true}, 1510},
      {"explicit modifiers are not asked", "\x1B[1;2A", {.ctrl = true}, 984},
  };
  for (const LinuxCase& c : cases) {
    TerminalInput in;
    in.setModifierSource([held = c.held]() -> std::optional<Modifiers> { return held; });
    EXPECT_EQ(Codes(Strokes(in, c.bytes)), std::vector<int>{c.code}) << c.what;
  }
}

// The Linux console sends the same bytes whatever Ctrl and Shift do to
// many keys, and its keymap decides the strings: the keyboard driver's
// shift state, injected here, and the keymap's function key strings read
// them. The kernel's keymap and Debian's UK keymap (console-setup "gb")
// differ in Shift+Tab, Ctrl+2 and the shifted function keys.
FunctionKeyMap DebianUkKeymap() {
  FunctionKeyMap m;
  const Key fkeys[] = {Key::F1, Key::F2, Key::F3, Key::F4, Key::F5,  Key::F6,
                       Key::F7, Key::F8, Key::F9, Key::F10, Key::F11, Key::F12};
  for (size_t i = 0; i < 12; ++i) m.plain[i] = fkeys[i];
  for (size_t i = 0; i < 8; ++i) m.shifted[i + 12] = fkeys[i];
  return m;
}

TEST(TerminalInput, ConsoleKeymapsReadWithTheShiftStateHeld) {
  struct KeymapCase {
    const char* what;
    bool debianUk;
    std::string bytes;
    Modifiers held;
    int code;
  };
  const Modifiers none{}, shift{.shift = true}, ctrl{.ctrl = true}, ctrlAlt{.ctrl = true, .alt = true};
  const KeymapCase cases[] = {
      // Shift+Tab: the kernel's keymap sends TAB, Debian's ESC TAB.
      {"kernel Shift+Tab", false, "\t", shift, 927},
      {"Debian Shift+Tab", true, "\x1B\t", shift, 927},
      {"Debian Alt+Tab stays Ctrl+I", true, "\x1B\t", Modifiers{.alt = true}, 1447},
      {"Debian Shift+Alt+Tab stays Ctrl+I", true, "\x1B\t", Modifiers{.shift = true, .alt = true}, 1447},
      {"ESC TAB with nothing held is Ctrl+I", true, "\x1B\t", none, 1447},
      // Ctrl+2: the kernel sends NUL, Debian's keymap the digit.
      {"kernel Ctrl+2", false, std::string(1, '\0'), ctrl, 1427},
      {"Debian Ctrl+2", true, "2", ctrl, 1427},
      {"a 2 typed alone", true, "2", none, '2'},
      {"Shift held on a 2 is no Ctrl", true, "2", shift, '2'},
      // Ctrl+Alt+M: ESC CR with both held.
      {"Ctrl+Alt+M", false, "\x1B\r", ctrlAlt, 1474},
      {"Ctrl+M alone sends CR as Ctrl+Enter does", false, "\r", ctrl, 1452},
      // Function keys: F1-F12 alike; the shifted ones by the keymap.
      {"kernel F1", false, "\x1B[[A", none, 459},
      {"Debian F1", true, "\x1B[[A", none, 459},
      {"kernel Shift+F1 sends F11's string", false, "\x1B[23~", shift, 996},
      {"kernel F11", false, "\x1B[23~", none, 469},
      {"kernel Shift+F3 sends F13's string", false, "\x1B[25~", shift, 998},
      {"kernel Shift+F10 sends F20's string", false, "\x1B[34~", shift, 1005},
      {"Debian Shift+F1 sends F13's string", true, "\x1B[25~", shift, 996},
      {"Debian Shift+F2 sends F14's string", true, "\x1B[26~", shift, 997},
      {"Debian Shift+F8 sends F20's string", true, "\x1B[34~", shift, 1003},
      {"Debian F11 with Shift is Shift+F11", true, "\x1B[23~", shift, 1047},
      {"Debian F12", true, "\x1B[24~", none, 470},
      {"Debian Ctrl+F6", true, "\x1B[17~", ctrl, 1523},
      {"F13's string with Shift let go too soon", true, "\x1B[25~", none, 996},
  };
  for (const KeymapCase& c : cases) {
    TerminalInput in;
    in.setLinuxConsole(true);
    if (c.debianUk) in.setFunctionKeyMap(DebianUkKeymap());
    in.setModifierSource([held = c.held]() -> std::optional<Modifiers> { return held; });
    EXPECT_EQ(Codes(Strokes(in, c.bytes)), std::vector<int>{c.code}) << c.what;
  }
}

// A terminal that sends Alt as the eighth bit sends Alt+A as "á": such a
// character typed is noted (tmux and screen then tell the teacher what to
// do), one pasted or outside the letters and digits is not.
TEST(TerminalInput, AnEightBitMetaCharacterIsNoted) {
  const struct {
    const char* what;
    std::string bytes;
    bool noted;
  } cases[] = {
      {"Alt+A as U+00E1", "\xC3\xA1", true},
      {"Alt+1 as U+00B1", "\xC2\xB1", true},
      {"a pound sign", "\xC2\xA3", false},
      {"Alt+A as ESC a", "\x1B" "a", false},
      {"U+00E1 pasted", "\x1B[200~\xC3\xA1\x1B[201~", false},
  };
  for (const auto& c : cases) {
    TerminalInput in;
    Strokes(in, c.bytes);
    EXPECT_EQ(in.metaCharacterSeen(), c.noted) << c.what;
  }
}

// A terminal that is not sent UTF-8 types in its own set, one byte a
// character: a Latin-1 terminal's é is one byte, a byte the set or the code
// page lacks is dropped, and Alt still comes as ESC before the key. A high
// byte is the set's character even where Alt could have sent it (Alt+A as
// 0xE1 is á), as it is in a UTF-8 terminal.
TEST(TerminalInput, ATerminalNotSentUtf8TypesInItsOwnSet) {
  const struct {
    const char* codeset;
    const char* what;
    std::string bytes;
    std::vector<int> codes;
  } cases[] = {
      {"ISO-8859-1", "e acute", "\xE9", {130}},
      {"ISO-8859-1", "letters, a pound sign and sharp s", "a\xA3\xDF" "b", {97, 156, 225, 98}},
      {"ISO-8859-1", "u umlaut, a not sign and a degree sign", "\xFC\xAC\xB0", {129, 170, 248}},
      {"ISO-8859-1", "a multiplication sign, which the code page lacks", "x\xD7y", {120, 121}},
      {"ISO-8859-1", "a C1 control byte", "x\x85y", {120, 121}},
      {"ISO-8859-1", "the UTF-8 of e acute: two characters the code page lacks", "\xC3\xA9", {}},
      {"ISO-8859-1", "a acute, which Alt+A as the eighth bit would send too", "\xE1", {160}},
      {"ISO-8859-1", "Alt+A as ESC a", "\x1B" "a", {301}},
      {"ISO-8859-1", "a cursor key among the letters", "\xE9\x1B[A\xE9", {130, 472, 130}},
      {"ISO-8859-15", "the euro sign's byte, which the code page lacks, then e acute", "\xA4\xE9", {130}},
      {"ANSI_X3.4-1968", "a byte above ASCII", "a\xE9" "b", {97, 98}},
      {"ANSI_X3.4-1968", "the UTF-8 of e acute", "\xC3\xA9", {}},
      {"ANSI_X3.4-1968", "Alt+A as ESC a", "\x1B" "a", {301}},
      {"UTF-8", "e acute as UTF-8", "\xC3\xA9", {130}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.codeset) + ": " + c.what);
    TerminalInput in;
    in.setTypedCharacters(TypedCharactersOf(c.codeset));
    // Each byte is a whole character: nothing waits for more.
    std::vector<KeyStroke> strokes;
    in.feed(c.bytes, strokes);
    EXPECT_FALSE(in.pending());
    EXPECT_EQ(Codes(strokes), c.codes);
  }
  // Pasted text is read in the same set.
  TerminalInput in;
  in.setTypedCharacters(TypedCharactersOf("ISO-8859-1"));
  Strokes(in, "\x1B[200~caf\xE9 \xD7\xA3\x1B[201~");
  std::string text;
  ASSERT_TRUE(in.takePaste(text));
  EXPECT_EQ(text, "caf\x82 \x9C");
  // Back to UTF-8 (a late answer of the terminal).
  in.setTypedCharacters(std::nullopt);
  EXPECT_EQ(Codes(Strokes(in, "\xC3\xA9")), std::vector<int>{130});
}

// Bracketed paste: what comes between the markers is text, never keys,
// however the bytes are split on the way.
TEST(TerminalInput, PastedTextIsTextNeverKeys) {
  struct PasteCase {
    const char* what;
    std::vector<std::string> chunks;
    std::vector<std::string> pastes;
    size_t strokesAfter;  // keys typed after the paste
  } cases[] = {
      {"one piece", {"\x1b[200~abcdefghijklmnopqrst\x1b[201~"}, {"abcdefghijklmnopqrst"}, 0},
      {"line ends, tabs and escapes left out", {"\x1b[200~one\r\ntwo\tthree\x1b\x7f\x1b[201~"}, {"onetwothree"}, 0},
      {"split everywhere", {"\x1b[2", "00~ab", "c\x1b[20", "1~"}, {"abc"}, 0},
      {"UTF-8 split", {"\x1b[200~caf\xc3", "\xa9\x1b[201~"}, {"caf\x82"}, 0},
      {"keys after it", {"\x1b[200~x\x1b[201~yz"}, {"x"}, 2},
      {"two pastes", {"\x1b[200~a\x1b[201~\x1b[200~b\x1b[201~"}, {"a", "b"}, 0},
      {"not finished yet", {"\x1b[200~abc"}, {}, 0},
  };
  for (const PasteCase& c : cases) {
    TerminalInput in;
    std::vector<KeyStroke> strokes;
    for (const std::string& chunk : c.chunks) in.feed(chunk, strokes);
    std::vector<std::string> pastes;
    std::string text;
    while (in.takePaste(text)) pastes.push_back(text);
    EXPECT_EQ(pastes, c.pastes) << c.what;
    EXPECT_EQ(strokes.size(), c.strokesAfter) << c.what;
    EXPECT_FALSE(in.pending()) << c.what;  // a paste does not wait for the Escape timeout
  }
}

TEST(TerminalInput, APasteWhoseEndMarkerIsLostEndsWhenTheConsoleSaysSo) {
  TerminalInput in;
  std::vector<KeyStroke> strokes;
  in.feed("\x1b[200~abc", strokes);
  EXPECT_TRUE(in.pasting());
  in.endPaste();
  EXPECT_FALSE(in.pasting());
  std::string text;
  ASSERT_TRUE(in.takePaste(text));
  EXPECT_EQ(text, "abc");
  in.feed("x", strokes);  // keys again
  ASSERT_EQ(strokes.size(), 1u);
  EXPECT_EQ(strokes[0].ch, 'x');
}

}  // namespace
}  // namespace pel

namespace pel {
namespace {

// The key matrix on the Linux console itself: every key of a UK PC
// keyboard with Shift, Ctrl and Alt, and the chords the README gives, as
// the bytes the console sends with the kernel's keymap and with Debian's
// UK keymap, read with the keyboard driver's shift state injected. The
// counts are printed; the keys that come out wrong must be exactly the
// ones the bytes and the shift state cannot tell apart.
enum class ConsoleKeymap { Kernel, DebianUk };

struct MatrixKey {
  std::string name;  // as the program names it: "Shift+3", "Ctrl+F1", "KP5"
  Key key;
  Modifiers held;
  int expected;  // the code the key table gives it (or the key a chord stands for)
};

std::string Utf8Of(uint8_t cp437) {
  std::string s;
  const char32_t cp = (cp437 == 156) ? U'\u00A3' : (cp437 == 170) ? U'\u00AC' : cp437;
  if (cp < 0x80) {
    s += static_cast<char>(cp);
  } else {
    s += static_cast<char>(0xC0 | (cp >> 6));
    s += static_cast<char>(0x80 | (cp & 0x3F));
  }
  return s;
}

// The console's bytes for a key with the modifiers held; nothing for one
// the console keeps (Alt with the F-keys, Left and Right switches
// consoles, Shift with PgUp and PgDn scrolls).
std::optional<std::string> ConsoleBytes(Key k, Modifiers m, ConsoleKeymap map) {
  const std::string esc = "\x1B";
  const std::string alt = m.alt ? esc : "";
  static const char* const kFKeys[] = {"[[A", "[[B", "[[C", "[[D", "[[E", "[17~", "[18~", "[19~", "[20~", "[21~",
                                       "[23~", "[24~"};
  // The strings of F13 to F20.
  static const char* const kHighStrings[] = {"[25~", "[26~", "[28~", "[29~", "[31~", "[32~", "[33~", "[34~"};
  if (k >= Key::F1 && k <= Key::F12) {
    const int i = static_cast<int>(k) - static_cast<int>(Key::F1);
    if (m.alt) return std::nullopt;
    if (!m.shift) return esc + kFKeys[i];
    if (map == ConsoleKeymap::DebianUk) return esc + (i < 8 ? kHighStrings[i] : kFKeys[i]);
    if (i < 2) return esc + kFKeys[10 + i];   // Shift+F1, F2: F11's and F12's strings
    if (i < 10) return esc + kHighStrings[i - 2];
    return esc + kFKeys[i];
  }
  struct Edit {
    Key key;
    const char* bytes;
  };
  static const Edit kEdits[] = {{Key::Up, "[A"},     {Key::Down, "[B"},   {Key::Right, "[C"}, {Key::Left, "[D"},
                                {Key::Home, "[1~"},  {Key::Insert, "[2~"}, {Key::Delete, "[3~"}, {Key::End, "[4~"},
                                {Key::PageUp, "[5~"}, {Key::PageDown, "[6~"}};
  for (const Edit& e : kEdits) {
    if (e.key != k) continue;
    if (m.alt && (k == Key::Left || k == Key::Right)) return std::nullopt;
    if (m.shift && (k == Key::PageUp || k == Key::PageDown)) return std::nullopt;
    return alt + esc + e.bytes;
  }
  // The keypad in its application mode, which the program asks for.
  struct Pad {
    Key key;
    char final;
  };
  static const Pad kPad[] = {{Key::Keypad0, 'p'}, {Key::Keypad1, 'q'},     {Key::Keypad2, 'r'},     {Key::Keypad3, 's'},
                             {Key::Keypad4, 't'}, {Key::Keypad5, 'u'},     {Key::Keypad6, 'v'},     {Key::Keypad7, 'w'},
                             {Key::Keypad8, 'x'}, {Key::Keypad9, 'y'},     {Key::KeypadPeriod, 'n'}, {Key::KeypadPlus, 'l'},
                             {Key::KeypadMinus, 'S'}, {Key::KeypadStar, 'R'}, {Key::KeypadSlash, 'Q'}, {Key::KeypadEnter, 'M'}};
  for (const Pad& p : kPad)
    if (p.key == k) return esc + "O" + p.final;
  switch (k) {
    case Key::Space: return alt + " ";
    case Key::Escape: return esc;
    case Key::Enter: return alt + "\r";
    case Key::Tab:
      if (m.shift && map == ConsoleKeymap::DebianUk) return esc + "\t";
      return alt + "\t";
    case Key::Backspace: return alt + (m.ctrl ? "\x08" : "\x7F");
    case Key::PrintScreen: return std::string("\x1C");  // the keymaps give it Ctrl+backslash
    default: break;
  }
  const KeyStroke plain = *BiosStroke(k, {}, false, false);
  const KeyStroke shifted = *BiosStroke(k, {.shift = true}, false, false);
  if (m.ctrl) {
    if (plain.ch >= 'a' && plain.ch <= 'z') return alt + std::string(1, static_cast<char>(plain.ch - 'a' + 1));
    switch (plain.ch) {
      case '2': return map == ConsoleKeymap::Kernel ? std::string(1, '\0') : std::string("2");
      case '6': return std::string("\x1E");
      case '-': return std::string("\x1F");
      case '[': return esc;
      case ']': return std::string("\x1D");
      case '#':
      case '\\': return std::string("\x1C");
      default: return std::nullopt;
    }
  }
  if (m.alt) return esc + Utf8Of(m.shift ? shifted.ch : plain.ch);
  return Utf8Of(m.shift ? shifted.ch : plain.ch);
}

int ExpectedCode(Key k, Modifiers m) {
  const auto stroke = BiosStroke(k, m, true, false);
  if (!stroke) return 0;
  return KeyCodeOf(*stroke, static_cast<uint8_t>(shift::kNumLock | (stroke->shiftFlags & 0x0F)), false);
}

std::vector<MatrixKey> ConsoleMatrixKeys() {
  std::vector<MatrixKey> keys;
  const Modifiers none{}, shifted{.shift = true}, ctrl{.ctrl = true}, alt{.alt = true};
  auto add = [&](const std::string& prefix, Key k, Modifiers m, const std::string& name) {
    const int code = ExpectedCode(k, m);
    if (code != 0) keys.push_back({prefix + name, k, m, code});
  };
  auto name = [](Key k) {
    for (const char* n : {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O", "P", "Q", "R",
                          "S", "T", "U", "V", "W", "X", "Y", "Z", "0", "1", "2", "3", "4", "5", "6", "7", "8", "9",
                          "-", "=", "[", "]", ";", "'", "`", "#", "\\", ",", ".", "/", "Space", "Esc", "Enter",
                          "Tab", "Backspace", "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11",
                          "F12", "Ins", "Del", "Home", "End", "PgUp", "PgDn", "Up", "Down", "Left", "Right", "KP0",
                          "KP1", "KP2", "KP3", "KP4", "KP5", "KP6", "KP7", "KP8", "KP9", "KP.", "KP+", "KP-", "KP*",
                          "KP/", "KPEnter", "PrtSc"})
      if (KeyForName(n) == k) return std::string(n);
    return std::string("?");
  };
  for (int i = static_cast<int>(Key::A); i <= static_cast<int>(Key::Z); ++i) {
    const Key k = static_cast<Key>(i);
    add("", k, none, name(k));
    add("Shift+", k, shifted, name(k));
    add("Ctrl+", k, ctrl, name(k));
    add("Alt+", k, alt, name(k));
  }
  for (int i = static_cast<int>(Key::Digit0); i <= static_cast<int>(Key::Digit9); ++i) {
    const Key k = static_cast<Key>(i);
    add("", k, none, name(k));
    add("Shift+", k, shifted, name(k));
    add("Alt+", k, alt, name(k));
  }
  add("Ctrl+", Key::Digit2, ctrl, "2");
  add("Ctrl+", Key::Digit6, ctrl, "6");
  for (int i = static_cast<int>(Key::Minus); i <= static_cast<int>(Key::Slash); ++i) {
    const Key k = static_cast<Key>(i);
    add("", k, none, name(k));
    add("Shift+", k, shifted, name(k));
  }
  for (Key k : {Key::Minus, Key::LeftBracket, Key::RightBracket, Key::Hash, Key::Backslash}) add("Ctrl+", k, ctrl, name(k));
  for (Key k : {Key::Space, Key::Escape, Key::Enter, Key::Tab, Key::Backspace}) add("", k, none, name(k));
  add("Shift+", Key::Tab, shifted, "Tab");
  add("Ctrl+", Key::Enter, ctrl, "Enter");
  add("Ctrl+", Key::Backspace, ctrl, "Backspace");
  for (int i = static_cast<int>(Key::F1); i <= static_cast<int>(Key::F12); ++i) {
    const Key k = static_cast<Key>(i);
    add("", k, none, name(k));
    add("Shift+", k, shifted, name(k));
    add("Ctrl+", k, ctrl, name(k));
  }
  for (int i = static_cast<int>(Key::Insert); i <= static_cast<int>(Key::Right); ++i) {
    const Key k = static_cast<Key>(i);
    add("", k, none, name(k));
    add("Shift+", k, shifted, name(k));
    add("Ctrl+", k, ctrl, name(k));
  }
  for (int i = static_cast<int>(Key::Keypad0); i <= static_cast<int>(Key::PrintScreen); ++i)
    add("", static_cast<Key>(i), none, name(static_cast<Key>(i)));
  // The README's chords, each giving the key it stands for.
  struct Chord {
    const char* name;
    Key key;
    Modifiers held;
    const char* standsFor;
  };
  const Modifiers ctrlAlt{.ctrl = true, .alt = true};
  const Chord chords[] = {
      {"Ctrl+Alt+I", Key::I, ctrlAlt, "Ctrl+I"},           {"Ctrl+Alt+M", Key::M, ctrlAlt, "Ctrl+M"},
      {"Ctrl+J", Key::J, ctrl, "Ctrl+Enter"},              {"Alt+Backspace", Key::Backspace, alt, "Ctrl+Backspace"},
      {"Ctrl+Alt+H", Key::H, ctrlAlt, "Ctrl+Backspace"},   {"Ctrl+Alt+V", Key::V, ctrlAlt, "Shift+Ins"},
      {"Ctrl+Alt+B", Key::B, ctrlAlt, "Shift+Tab"},        {"Alt+Left", Key::Left, alt, "Ctrl+Left"},
      {"Alt+Right", Key::Right, alt, "Ctrl+Right"},        {"Ctrl+Alt+P", Key::P, ctrlAlt, "PrtSc"},
  };
  for (const Chord& c : chords) {
    // A chord that is a key of its own (Ctrl+J) gives what it stands for.
    std::erase_if(keys, [&](const MatrixKey& k) { return k.name == c.name; });
    const auto stroke = StrokeForName(c.standsFor, true);
    keys.push_back({c.name, c.key, c.held, KeyCodeOf(*stroke, static_cast<uint8_t>(shift::kNumLock | stroke->shiftFlags), false)});
  }
  return keys;
}

struct MatrixCount {
  int right = 0;
  int unreachable = 0;
  std::vector<std::string> wrong;
};

MatrixCount CountConsoleMatrix(ConsoleKeymap map) {
  MatrixCount count;
  for (const MatrixKey& k : ConsoleMatrixKeys()) {
    const auto bytes = ConsoleBytes(k.key, k.held, map);
    if (!bytes) {
      ++count.unreachable;
      continue;
    }
    TerminalInput in;
    in.setLinuxConsole(true);
    if (map == ConsoleKeymap::DebianUk) in.setFunctionKeyMap(DebianUkKeymap());
    in.setModifierSource([held = k.held]() -> std::optional<Modifiers> { return held; });
    const std::vector<int> codes = Codes(Strokes(in, *bytes));
    if (codes.empty()) {
      ++count.unreachable;
    } else if (codes == std::vector<int>{k.expected}) {
      ++count.right;
    } else {
      count.wrong.push_back(k.name + "=" + std::to_string(codes[0]));
    }
  }
  return count;
}

TEST(ConsoleKeyMatrix, OnlyKeysTheConsoleCannotTellApartComeWrong) {
  struct Expected {
    const char* keymap;
    ConsoleKeymap map;
    std::vector<std::string> wrong;
  };
  // Ctrl+M sends CR with Ctrl held as Ctrl+Enter does, Ctrl+[ is ESC,
  // Ctrl+# and Ctrl+\ send one byte, Ctrl+Backspace BS as Ctrl+H does; the
  // kernel's keymap sends F11's and F12's strings for Shift+F11 and
  // Shift+F12 as for Shift+F1 and Shift+F2.
  const std::vector<std::string> both = {"Ctrl+M=1452", "Ctrl+[=1", "Ctrl+#=1510", "Ctrl+Backspace=1459"};
  std::vector<std::string> kernel = both;
  kernel.insert(kernel.end(), {"Shift+F11=996", "Shift+F12=997"});
  const Expected expected[] = {
      {"kernel keymap", ConsoleKeymap::Kernel, kernel},
      {"Debian UK keymap", ConsoleKeymap::DebianUk, both},
  };
  const size_t total = ConsoleMatrixKeys().size();
  for (const Expected& e : expected) {
    const MatrixCount c = CountConsoleMatrix(e.map);
    std::string wrong;
    for (const std::string& w : c.wrong) wrong += " " + w;
    std::printf("console, %s: %d right / %zu wrong / %d unreachable of %zu\n   wrong:%s\n", e.keymap, c.right,
                c.wrong.size(), c.unreachable, total, wrong.c_str());
    EXPECT_EQ(c.wrong, e.wrong) << e.keymap;
  }
}

}  // namespace
}  // namespace pel
