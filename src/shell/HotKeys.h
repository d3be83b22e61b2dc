#pragma once
// The hot keys that work on every screen and the search-letter timer. The
// console's strokes pass the key trap before they reach the keyboard
// buffer; a hot key's handler then runs between two program steps, from
// the key reader's wait and from long loops.
//
//   Ctrl+X        switches between the standard and the alternative
//                 colour scheme
//   Ctrl+P        shows the title screen over the current screen
//   Print Screen  (or Shift with the key of scan code 55) hands the
//                 print request, key code 256, to the key reader

#include "screen/KeyInput.h"  // the search-letter timer
#include "screen/Palettes.h"  // ApplyColourScheme
#include "screen/platform/BiosKeys.h"

namespace pel {

struct Program;

// Hot key definitions 15-25 (see HotKeyShiftByte).
constexpr int kFirstHotKey = 15;
constexpr int kLastHotKey = 25;

// Installs the trap on the machine's keyboard and arms every definition.
void InstallHotKeys(Program& p);

// The shift byte and scan code of a definition as it stands now: 17, 20
// and 23 follow the Num Lock state the main menu has seen.
int HotKeyShiftByte(const Program& p, int definition);
int HotKeyScanCode(int definition);
// The definition a stroke matches (0: none). Shift, Ctrl, Alt, Num Lock,
// Caps Lock and the extended-key mark must all be as the definition says.
int MatchHotKey(const Program& p, const KeyStroke& stroke);

// Ctrl+X and Ctrl+P off (their presses are dropped) and on again.
void EnableColourAndTitleKeys(Program& p, bool on);

// After each main menu key: follows a change of Num Lock so that the Caps
// Lock variants of the hot keys cover Caps Lock with Num Lock.
void CheckNumLock(Program& p);

// Runs what the traps have raised since the last call (hot key handlers,
// the timer). Called while the program waits for a key.
void ServiceTraps(Program& p);

}  // namespace pel
