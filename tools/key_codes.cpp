// The key code a PC keyboard gives for each named key, as the program's
// key table defines it: the BIOS pair of the key with its modifiers, read
// by the key reader. The end-to-end key matrix takes its expected codes
// from here, so that every terminal is held to one table.
//
//   key_codes < names      (one name a line: "a", "Shift+3", "Ctrl+F1",
//                            "KP5", "PrtSc"; keypad keys with Num Lock on)
//
// Prints "name<TAB>code" for each, "-" for a key the keyboard gives no
// code for (the BIOS drops it or the reader ignores it).

#include <iostream>
#include <string>

#include "screen/platform/BiosKeys.h"
#include "shell/KeyCodeScreen.h"

int main() {
  std::string name;
  while (std::getline(std::cin, name)) {
    if (name.empty()) continue;
    const auto stroke = pel::StrokeForName(name, true);
    const int code = stroke ? pel::KeyCodeOfStroke(*stroke, pel::shift::kNumLock) : 0;
    std::cout << name << '\t';
    if (code == 0) {
      std::cout << "-\n";
    } else {
      std::cout << code << '\n';
    }
  }
  return 0;
}
