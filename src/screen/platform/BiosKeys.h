#pragma once
// The physical keys of a UK PC keyboard and what the keyboard BIOS puts in
// its buffer for each of them: a (character, scan code) pair. Both consoles
// turn their input into these pairs, so that the key reader above the
// platform sees exactly what a PC would give it.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pel {

// Bits of the BIOS shift-state byte 0040:0017.
namespace shift {
constexpr uint8_t kRightShift = 0x01;
constexpr uint8_t kLeftShift = 0x02;
constexpr uint8_t kCtrl = 0x04;
constexpr uint8_t kAlt = 0x08;
constexpr uint8_t kScrollLock = 0x10;
constexpr uint8_t kNumLock = 0x20;
constexpr uint8_t kCapsLock = 0x40;
constexpr uint8_t kInsert = 0x80;
}  // namespace shift

enum class Key : uint8_t {
  None,
  // Letters and the main block, by their unshifted UK legend.
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Digit0, Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9,
  Minus, Equals, LeftBracket, RightBracket, Semicolon, Apostrophe, Backquote, Hash, Backslash,
  Comma, Period, Slash, Space,
  Escape, Enter, Tab, Backspace,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  // The grey editing and cursor keys of the enhanced keyboard.
  Insert, Delete, Home, End, PageUp, PageDown, Up, Down, Left, Right,
  // The numeric keypad.
  Keypad0, Keypad1, Keypad2, Keypad3, Keypad4, Keypad5, Keypad6, Keypad7, Keypad8, Keypad9,
  KeypadPeriod, KeypadPlus, KeypadMinus, KeypadStar, KeypadSlash, KeypadEnter,
  PrintScreen,
};

// One key press as the keyboard hardware and BIOS see it: the buffer pair,
// the shift-state byte at the moment of the press and whether it came from
// one of the enhanced keyboard's own keys (the grey keys, keypad Enter and
// slash, Print Screen).
struct KeyStroke {
  uint8_t ch = 0;
  uint8_t scan = 0;
  uint8_t shiftFlags = 0;
  bool extended = false;
  friend bool operator==(const KeyStroke&, const KeyStroke&) = default;
};

struct Modifiers {
  bool shift = false;
  bool ctrl = false;
  bool alt = false;
};

// The BIOS pair for a key with modifiers, as int 16h would deliver it.
// Returns nothing for combinations the BIOS drops (Ctrl+1, for example).
// `numLock` selects what the keypad keys give; `capsLock` raises letters.
std::optional<KeyStroke> BiosStroke(Key key, Modifiers mods, bool numLock = false, bool capsLock = false);

// The key and shift state that type a code page 437 character on the UK
// layout (so "A" is Shift+A, "#" the hash key, "£" Shift+3). A character
// that no key types gives the pair (character, 0), as Alt plus keypad
// digits do.
KeyStroke StrokeForCharacter(uint8_t cp437);

// Keys by name, as tests and documentation write them: "Enter", "Esc",
// "Ctrl+W", "Alt+A", "Shift+Tab", "F1", "Ctrl+Left", "KP5", "PrtSc" or a
// single character such as "a" or "#". Returns nothing for an unknown name
// or a combination the BIOS drops.
std::optional<KeyStroke> StrokeForName(std::string_view name, bool numLock = false);
std::optional<Key> KeyForName(std::string_view name);

}  // namespace pel
