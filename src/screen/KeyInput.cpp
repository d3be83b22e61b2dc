/*
 * Turns keyboard strokes, pasted text and keys injected by the trap servicing into one set of
 * integer key codes, and builds the small prompts on top. ReadKey is the centre: it waits in the
 * machine's pump, runs the traps after each wait and passes strokes to KeyCodeOf. The prompts loop
 * on it until an accepted key arrives. The search timer lives in the shared trap state, where
 * TrapWaitMilliseconds turns it into the limit on each wait.
 */
#include "screen/KeyInput.h"

#include <array>
#include <cmath>
#include <utility>

#include "screen/Screen.h"
#include "screen/ErrorHandling.h"
#include "screen/ScreenContext.h"
#include "screen/ScreenKit.h"

namespace pel {

namespace {

constexpr std::array<int, 49> kAltTable = {
    327, 328, 329, 330, 331, 332, 333, 334, 335, 336, 0,   337, 0,   0,   317, 323, 305,
    318, 320, 325, 321, 309, 315, 316, 338, 339, 0,   0,   301, 319, 304, 306, 307, 308,
    310, 311, 312, 0,   0,   0,   0,   340, 326, 324, 303, 322, 302, 314, 313,
};

// The longest question shown on one line; a longer one is wrapped.
constexpr size_t kOneLineQuestion = 72;

}  // namespace

// Index 0 of the table belongs to scan code 2, so scan 30 reads index 28 and gives 301, kAltA.
// Scans outside the table, and its zero entries, give 0, which the reader ignores.
int AltKeyCode(int scan) {
  if (scan < 2 || scan > 50) return 0;
  return kAltTable[static_cast<size_t>(scan - 2)];
}

bool IsPrintableKeyCharacter(int c) {
  return (c >= 32 && c <= 126) || (c >= 128 && c <= 144) || (c >= 147 && c <= 157) || (c >= 159 && c <= 165) ||
         (c >= 170 && c <= 172) || c == 196 || c == 225 || c == 246 || c == 248 || c == 253;
}

namespace {

// The next character of pasted text as the key code typing it gives, for
// the field being edited; 0 when there is none. Where no field is open
// pasted text is dropped: it never acts as keys.
int TakePastedCharacter(ScreenContext& p, bool raise) {
  std::string& pasted = p.machine.pastedText;
  if (p.errors.context != context::kEditingLine) pasted.clear();
  while (!pasted.empty()) {
    const int c = static_cast<unsigned char>(pasted.front());
    pasted.erase(0, 1);
    if (!IsPrintableKeyCharacter(c)) continue;
    int result = c == '{' ? '(' : c == '}' ? ')' : c;
    if (raise && result >= 'a' && result <= 'z') result -= 32;
    return result;
  }
  return 0;
}

}  // namespace

int ReadKey(ScreenContext& p, bool raise) {
  if (raise) FlushKeyboard(p);
  // Cleared first, so that only a key injected during this call can end the wait.
  p.traps.injectedKey = 0;
  Keyboard& kb = p.machine.keyboard;
  for (;;) {
    // Pasted text is looked at only while no stroke waits, and before pumping, so characters left
    // from one paste come out one per call without a wait.
    while (kb.empty() && p.traps.injectedKey == 0) {
      if (const int pasted = TakePastedCharacter(p, raise)) return pasted;
      p.machine.pump(TrapWaitMilliseconds(p));
      p.serviceTraps();
    }
    KeyStroke stroke;
    if (!kb.empty()) stroke = kb.take();
    const uint8_t flags = kb.shiftFlags();
    // An injected key takes precedence over the stroke, and is returned as it stands, without
    // translation or raising.
    if (p.traps.injectedKey != 0) return p.traps.injectedKey;
    const int result = KeyCodeOf(stroke, flags, raise);
    if (result != 0) return result;
  }
}

// Raising is done here because passing true to ReadKey would also flush the waiting keys.
int ReadRaisedKey(ScreenContext& p) {
  const int key = ReadKey(p, false);
  return key >= 'a' && key <= 'z' ? key - ('a' - 'A') : key;
}

int KeyCodeOf(const KeyStroke& stroke, uint8_t flags, bool raise) {
  int c = stroke.ch;
  int s = stroke.scan;
  int f = flags & 0x0F;
  const bool numLock = (flags & shift::kNumLock) != 0;
  // Keypad corrections.
  if (c == '0' && s == 82 && !numLock) c = 0;
  // Shift with NumLock on turns these keypad keys into cursor keys. The Shift bits are dropped so
  // that scan 71 gives 471, kHome, and not 471 + 512 = 983.
  if (c == 0 && numLock && (f & (shift::kCtrl | shift::kAlt)) == 0 && (f & 3) != 0 &&
      (s == 71 || (s >= 79 && s <= 83))) {
    f = 0;
  }
  int result = 0;
  if (IsPrintableKeyCharacter(c)) {
    result = c == '{' ? '(' : c == '}' ? ')' : c;
    if (raise && result >= 'a' && result <= 'z') result -= 32;
  } else if (s < 2) {
    result = s;
  } else if (f & shift::kAlt) {
    // Scans from 120 up are moved down to the table's start: 120 becomes 2, which gives 327,
    // kAlt1.
    if (s > 119) s -= 118;
    result = s < 51 ? AltKeyCode(s) : 0;
  } else {
    result = 400 + s;
    // These replacements must come before the modifiers are added: scan 224 becomes kEnter, 428,
    // and with Ctrl 1452, kCtrlEnter.
    if (result == 533) result = key::kF11;
    if (result == 534) result = key::kF12;
    if (result == 624) result = key::kEnter;
    if (f & 3) result += 512;
    if (f & shift::kCtrl) result += 1024;
  }
  return result;
}

void FlushKeyboard(ScreenContext& p) {
  // The buffer and everything typed behind it: the look that found nothing
  // more waiting ends it, so no key is left pending to throw away.
  p.machine.discardTypeAhead();
}

std::string AskChoice(ScreenContext& p, std::string_view allowed, HelpTopic helpTopic) {
  for (;;) {
    // Raising also flushes, so keys typed before the prompt, or while help was shown, cannot
    // answer it.
    const int k = ReadKey(p, true);
    if (k == key::kCtrlH) {
      p.showHelp(helpTopic, allowed);
    } else if (k == key::kEscape) {
      return kEscapeMarker;
    } else if (k >= 48 && k <= 90 && allowed.find(static_cast<char>(k)) != std::string_view::npos) {
      return std::string(1, static_cast<char>(k));
    }
  }
}

void WaitForSpacebar(ScreenContext& p, HelpTopic helpTopic, bool showLine, bool beep) {
  if (showLine) {
    Print(p, "Press " + KeyName("SPACEBAR") + " to continue.");
    Locate(p, CursorRow(p) + 1, 1);
  }
  if (beep) p.machine.beep();
  for (;;) {
    const int k = ReadKey(p, true);
    if (k == ' ' || k == key::kEscape) return;
    if (k == key::kCtrlH) {
      if (helpTopic != HelpTopic::None) {
        p.showHelp(helpTopic, std::string(1, '\x9E'));
      } else {
        p.machine.beep();
      }
    }
  }
}

std::string AskCodeChoice(ScreenContext& p, std::string_view questionStart, std::string_view codes, HelpTopic topic) {
  std::string question(questionStart);
  for (size_t i = 0; i < codes.size(); ++i) {
    if (i > 0) question += '/';
    question += codes[i];
  }
  question += ')';
  // The window is two columns wider than its text, so a question of 72 characters opens one of 74.
  if (question.size() <= kOneLineQuestion) {
    OpenWindow(p, 3, static_cast<int>(question.size()) + 2, colour::kBrown);
    Print(p, question);
  } else if (MessageSplitPoint(question) + 2 <= kColumns) {
    ShowMessageWindow(p, question, 4, colour::kBrown);
  } else {
    // Two lines would make the window wider than the screen (a long year
    // group and record area name in the question): three lines instead.
    const int width = ThreeLineSplitWidth(question);
    OpenWindow(p, 5, width + 2, colour::kBrown);
    const int row = CursorRow(p);
    PrintWrapped(p, question, row, CursorColumn(p), width, row + 2, -1);
  }
  return AskChoice(p, codes, topic);
}

void StartSearchTimer(ScreenContext& p, std::function<void()> expired) {
  p.traps.timerRunning = true;
  p.traps.timerExpired = std::move(expired);
  p.traps.timerStart = p.machine.timeOfDay();
}

// The callback stays stored; clearing the flag is enough for TrapWaitMilliseconds to stop limiting
// the wait.
void StopSearchTimer(ScreenContext& p) { p.traps.timerRunning = false; }

TypedLine LineOfTypedDigit(int key, int previousKey, double elapsed, int lastLine) {
  if (key < '0' || key > '9') return {};
  const int digit = key - '0';
  if (previousKey >= '1' && previousKey <= '9' && elapsed < kTwoDigitSeconds) {
    const int joined = 10 * (previousKey - '0') + digit;
    if (joined <= lastLine) return {joined, true};
  }
  const int line = digit == 0 ? 10 : digit;
  return {line <= lastLine ? line : 0, false};
}

int TrapWaitMilliseconds(ScreenContext& p) {
  if (!p.traps.timerRunning) return -1;
  const double elapsed = p.machine.secondsSince(p.traps.timerStart);
  const double left = kSearchTimerSeconds - elapsed;
  // An overdue timer still gets a wait of 1 ms, so the servicing soon runs. Rounding up keeps a
  // fraction of a millisecond from becoming 0; 2.5 seconds left gives 2500.
  return left <= 0 ? 1 : static_cast<int>(std::ceil(left * 1000.0));
}

}  // namespace pel
