/*
 * Shows each key as the program sees it, in a list with the newest entry on top. The loop waits by
 * pumping the machine until the keyboard has a stroke, works out its code and name, writes one
 * line to the log and the screen, and ends on two Escape codes in a row. The code comes from the
 * stroke together with the keyboard's lock bits; the name is found by trying known key names until
 * one gives the same stroke.
 */
#include "shell/KeyCodeScreen.h"

#include <deque>

#include "program/Program.h"
#include "screen/KeyInput.h"
#include "screen/Screen.h"
#include "screen/ScreenKit.h"
#include "screen/platform/TerminalConsole.h"

namespace pel {

namespace {

// Rows 8 to 20 inclusive hold 13 entries; the heading stands above them and the lock status below
// on row 22.
constexpr int kFirstLogRow = 8;
constexpr int kLastLogRow = 20;

// Gives the low eight bits as two digits, upper half first: 0x2C becomes "2C". Higher bits are
// dropped.
std::string Hex2(unsigned v) {
  static const char* kHex = "0123456789ABCDEF";
  return std::string{kHex[(v >> 4) & 15], kHex[v & 15]};
}

// Text longer than the width is kept whole, so a long number pushes its line to the right rather
// than losing digits. PadRight cuts instead, which keeps a line inside its frame.
std::string PadLeft(const std::string& s, size_t width) {
  return s.size() >= width ? s : std::string(width - s.size(), ' ') + s;
}

std::string PadRight(const std::string& s, size_t width) {
  return s.size() >= width ? s.substr(0, width) : s + std::string(width - s.size(), ' ');
}

std::string LockText(uint8_t bits) {
  std::string s = "Locks:";
  s += (bits & shift::kNumLock) ? " NUM" : " num";
  s += (bits & shift::kCapsLock) ? " CAPS" : " caps";
  s += (bits & shift::kScrollLock) ? " SCROLL" : " scroll";
  return s;
}

}  // namespace

// Joins the upper four bits of lockBits with the lower four of the stroke: lock bits 0x23 and
// stroke flags 0x44 give 0x24.
int KeyCodeOfStroke(const KeyStroke& stroke, uint8_t lockBits) {
  // The lock bits are the program's; the modifiers come with the stroke.
  return KeyCodeOf(stroke, static_cast<uint8_t>((lockBits & 0xF0) | (stroke.shiftFlags & 0x0F)), false);
}

std::string KeyNameOfStroke(const KeyStroke& stroke) {
  // A printable character typed without Ctrl or Alt is its own name, so Shift with a gives "A" and
  // not "Shift+A". Extended strokes go on to the search even when their character value is in this
  // range.
  if (stroke.ch >= 32 && stroke.ch != 127 && !stroke.extended && (stroke.shiftFlags & (shift::kCtrl | shift::kAlt)) == 0)
    return std::string(1, static_cast<char>(stroke.ch));
  static const char* const kKeys[] = {
      "Esc",  "Enter", "Tab",  "Backspace", "Space", "F1",   "F2",   "F3",  "F4",   "F5",   "F6",  "F7",
      "F8",   "F9",    "F10",  "F11",       "F12",   "Ins",  "Del",  "Home", "End", "PgUp", "PgDn", "Up",
      "Down", "Left",  "Right", "PrtSc",    "KPEnter", "KP/", "KP*", "KP-", "KP+", "KP0",  "KP1", "KP2",
      "KP3",  "KP4",   "KP5",  "KP6",       "KP7",   "KP8",  "KP9",  "KP.", "A",    "B",    "C",   "D",
      "E",    "F",     "G",    "H",         "I",     "J",    "K",    "L",   "M",    "N",    "O",   "P",
      "Q",    "R",     "S",    "T",         "U",     "V",    "W",    "X",   "Y",    "Z",    "0",   "1",
      "2",    "3",     "4",    "5",         "6",     "7",    "8",    "9",   "-",    "=",    "[",   "]",
      ";",    "'",     "`",    "#",         "\\",    ",",    ".",    "/",
  };
  static const char* const kPrefixes[] = {"", "Shift+", "Ctrl+", "Alt+", "Ctrl+Shift+", "Ctrl+Alt+", "Alt+Shift+"};
  const bool numLock = (stroke.shiftFlags & shift::kNumLock) != 0;
  // Plain names are tried before those with modifiers, and within a prefix the table order counts:
  // if two names give the same stroke, the earlier one is returned.
  for (const char* prefix : kPrefixes) {
    for (const char* key : kKeys) {
      const std::string name = std::string(prefix) + key;
      if (name.size() == 1) continue;  // a lone character names the character, not the key
      const auto s = StrokeForName(name, numLock);
      // Only the lower four flag bits are compared, so the lock bits in the stroke cannot prevent
      // a match.
      if (s && s->ch == stroke.ch && s->scan == stroke.scan && s->extended == stroke.extended &&
          (s->shiftFlags & 0x0F) == (stroke.shiftFlags & 0x0F))
        return name;
    }
  }
  return {};
}

void RunKeyCodeScreen(Program& p, std::ostream* keyLog) {
  ShowMainFrame(p, 25);
  DrawTitle(p, "KEY CODES");
  SetColour(p, colour::kBrightWhite, colour::kBlack);
  PrintAt(p, 6, 4, "  #   Code   Char  Scan  Flags  Ext  Key");
  SetColour(p, colour::kWhite, colour::kBlack);
  PrintAt(p, 23, 4, "Press any key to see the code the program reads for it.");
  auto showEndLine = [&](bool once) {
    SetColour(p, colour::kWhite, colour::kBlack);
    PrintAt(p, 24, 4, "Press " + KeyName("Esc") + (once ? " again to end.      " : " twice to end.      "));
  };
  showEndLine(false);
  // Null when the console is of another kind; the status line then shows the locks alone.
  const auto* terminal = dynamic_cast<const TerminalConsole*>(&p.machine.console());
  auto showStatus = [&] {
    SetColour(p, colour::kWhite, colour::kBlack);
    std::string status = LockText(p.machine.keyboard.shiftFlags());
    if (terminal != nullptr) status += "   " + terminal->description();
    // Padding to the full 74 columns wipes what a longer status left behind.
    PrintAt(p, 22, 4, PadRight(status, 74));
  };
  showStatus();
  ShowCursor(p, false);

  std::deque<std::string> log;
  int count = 0;
  bool escapeOnce = false;
  Keyboard& kb = p.machine.keyboard;
  for (;;) {
    while (kb.empty()) {
      p.machine.pump(kKeyPollMilliseconds);
      // No field is open here, so pasted text gives no key and is dropped;
      // text kept would stop the screen from being shown and the waits.
      p.machine.pastedText.clear();
      showStatus();  // a lock switched by a chord gives no key but shows here
    }
    const KeyStroke stroke = kb.take();
    // The lock bits are read from the keyboard when the stroke is taken, not from the stroke's own
    // flags.
    const uint8_t flags = kb.shiftFlags();
    const int code = KeyCodeOfStroke(stroke, flags);
    ++count;
    std::string line = PadLeft(NumberText(count), 3) + "  " + PadLeft(code == 0 ? "-" : NumberText(code), 5) +
                       "  " + PadLeft(NumberText(stroke.ch), 5) + "  " + PadLeft(NumberText(stroke.scan), 4) +
                       "    " + Hex2(stroke.shiftFlags) + "   " + (stroke.extended ? "yes" : " no") + "  ";
    std::string name = KeyNameOfStroke(stroke);
    if (code == 0) name += name.empty() ? "(ignored)" : " (ignored)";
    line += name;
    // std::endl flushes every line, so a script following the log sees each key at once.
    if (keyLog != nullptr) {
      *keyLog << (code == 0 ? std::string("-") : NumberText(code)) << '\t' << NumberText(stroke.ch) << '\t'
              << NumberText(stroke.scan) << '\t' << Hex2(stroke.shiftFlags) << '\t' << name << std::endl;
    }
    log.push_front(PadRight(line, 74));
    // The 14th entry pushes the oldest one out.
    if (log.size() > static_cast<size_t>(kLastLogRow - kFirstLogRow + 1)) log.pop_back();
    // Every entry has moved down a row, so the whole list is printed again; only the newest is
    // bright.
    for (size_t i = 0; i < log.size(); ++i) {
      SetColour(p, i == 0 ? colour::kBrightWhite : colour::kWhite, colour::kBlack);
      PrintAt(p, kFirstLogRow + static_cast<int>(i), 4, log[i]);
    }
    showStatus();
    // Any other key between two Escapes starts the count afresh: Escape, a, Escape does not end
    // the screen. The test comes after the output, so the closing Escape is logged too.
    if (code == key::kEscape) {
      if (escapeOnce) return;
      escapeOnce = true;
    } else {
      escapeOnce = false;
    }
    showEndLine(escapeOnce);
  }
}

}  // namespace pel
