#pragma once
// The key code screen (`pelmorin --keys`): for every key pressed it shows
// the key code the key reader returns and the BIOS pair (character, scan
// code, shift flags) the console produced, so that a teacher or tester
// can check what their terminal sends. Escape pressed twice ends it.

#include <ostream>
#include <string>

#include "screen/platform/BiosKeys.h"

namespace pel {

struct Program;

// With a log, each key is also written to it as a line "code<TAB>character
// <TAB>scan code<TAB>shift flags<TAB>name" ("-" for a code the reader
// ignores), so that a script can press many keys and read them all.
void RunKeyCodeScreen(Program& p, std::ostream* log = nullptr);

// The key code the key reader returns for a stroke arriving with the given
// lock bits in the shift-state byte; 0 when the reader ignores it.
int KeyCodeOfStroke(const KeyStroke& stroke, uint8_t lockBits);
// A name for the key that gives this stroke ("Ctrl+H", "Shift+F1", "a"),
// empty when none is known.
std::string KeyNameOfStroke(const KeyStroke& stroke);

}  // namespace pel
