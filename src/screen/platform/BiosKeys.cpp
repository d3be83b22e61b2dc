/*
 * Turns a key with its modifiers into the character, scan code and shift flags that a PC BIOS
 * reports for it. BiosStroke does the work, looking the key up in three tables: the main block,
 * the special keys and the keypad. StrokeForCharacter and StrokeForName start from a character or
 * a written name such as "Ctrl+A", find the key and pass it through BiosStroke, so the tables are
 * the one place where codes are kept. An empty result means an unknown name or a combination that
 * gives no keystroke.
 */
#include "screen/platform/BiosKeys.h"

#include <array>
#include <cctype>

namespace pel {

namespace {

// One key of the main block. With Shift or without a modifier the scan code stays the make code;
// Ctrl and Alt may replace it.
struct KeyRow {
  Key key;
  const char* name;
  uint8_t scan;      // make code
  uint8_t normal;    // character unshifted (0 when none)
  uint8_t shifted;   // character with Shift
  uint8_t ctrlCh;    // character with Ctrl (0xFF: the BIOS drops the key)
  uint8_t ctrlScan;  // scan code with Ctrl (0: same as make code)
  uint8_t altScan;   // scan code with Alt (0: same as make code, 0xFF: dropped)
};

// Zero could not mark a dropped key, because it is a real character here: Ctrl+2 gives character 0
// with scan code 0x03.
constexpr uint8_t kDrop = 0xFF;

// Letters, digits and the main block on the UK layout. Characters are code
// page 437: 156 is the pound sign, 170 the not sign.
constexpr KeyRow kMainKeys[] = {
    {Key::A, "A", 0x1E, 'a', 'A', 0x01, 0, 0},     {Key::B, "B", 0x30, 'b', 'B', 0x02, 0, 0},
    {Key::C, "C", 0x2E, 'c', 'C', 0x03, 0, 0},     {Key::D, "D", 0x20, 'd', 'D', 0x04, 0, 0},
    {Key::E, "E", 0x12, 'e', 'E', 0x05, 0, 0},     {Key::F, "F", 0x21, 'f', 'F', 0x06, 0, 0},
    {Key::G, "G", 0x22, 'g', 'G', 0x07, 0, 0},     {Key::H, "H", 0x23, 'h', 'H', 0x08, 0, 0},
    {Key::I, "I", 0x17, 'i', 'I', 0x09, 0, 0},     {Key::J, "J", 0x24, 'j', 'J', 0x0A, 0, 0},
    {Key::K, "K", 0x25, 'k', 'K', 0x0B, 0, 0},     {Key::L, "L", 0x26, 'l', 'L', 0x0C, 0, 0},
    {Key::M, "M", 0x32, 'm', 'M', 0x0D, 0, 0},     {Key::N, "N", 0x31, 'n', 'N', 0x0E, 0, 0},
    {Key::O, "O", 0x18, 'o', 'O', 0x0F, 0, 0},     {Key::P, "P", 0x19, 'p', 'P', 0x10, 0, 0},
    {Key::Q, "Q", 0x10, 'q', 'Q', 0x11, 0, 0},     {Key::R, "R", 0x13, 'r', 'R', 0x12, 0, 0},
    {Key::S, "S", 0x1F, 's', 'S', 0x13, 0, 0},     {Key::T, "T", 0x14, 't', 'T', 0x14, 0, 0},
    {Key::U, "U", 0x16, 'u', 'U', 0x15, 0, 0},     {Key::V, "V", 0x2F, 'v', 'V', 0x16, 0, 0},
    {Key::W, "W", 0x11, 'w', 'W', 0x17, 0, 0},     {Key::X, "X", 0x2D, 'x', 'X', 0x18, 0, 0},
    {Key::Y, "Y", 0x15, 'y', 'Y', 0x19, 0, 0},     {Key::Z, "Z", 0x2C, 'z', 'Z', 0x1A, 0, 0},
    {Key::Digit1, "1", 0x02, '1', '!', kDrop, 0, 0x78},
    {Key::Digit2, "2", 0x03, '2', '"', 0x00, 0x03, 0x79},
    {Key::Digit3, "3", 0x04, '3', 156, kDrop, 0, 0x7A},
    {Key::Digit4, "4", 0x05, '4', '$', kDrop, 0, 0x7B},
    {Key::Digit5, "5", 0x06, '5', '%', kDrop, 0, 0x7C},
    {Key::Digit6, "6", 0x07, '6', '^', 0x1E, 0, 0x7D},
    {Key::Digit7, "7", 0x08, '7', '&', kDrop, 0, 0x7E},
    {Key::Digit8, "8", 0x09, '8', '*', kDrop, 0, 0x7F},
    {Key::Digit9, "9", 0x0A, '9', '(', kDrop, 0, 0x80},
    {Key::Digit0, "0", 0x0B, '0', ')', kDrop, 0, 0x81},
    {Key::Minus, "-", 0x0C, '-', '_', 0x1F, 0, 0x82},
    {Key::Equals, "=", 0x0D, '=', '+', kDrop, 0, 0x83},
    {Key::LeftBracket, "[", 0x1A, '[', '{', 0x1B, 0, 0},
    {Key::RightBracket, "]", 0x1B, ']', '}', 0x1D, 0, 0},
    {Key::Semicolon, ";", 0x27, ';', ':', kDrop, 0, 0},
    {Key::Apostrophe, "'", 0x28, '\'', '@', kDrop, 0, 0},
    {Key::Backquote, "`", 0x29, '`', 170, kDrop, 0, 0},
    {Key::Hash, "#", 0x2B, '#', '~', 0x1C, 0, 0},
    {Key::Backslash, "\\", 0x56, '\\', '|', 0x1C, 0, 0},
    {Key::Comma, ",", 0x33, ',', '<', kDrop, 0, 0},
    {Key::Period, ".", 0x34, '.', '>', kDrop, 0, 0},
    {Key::Slash, "/", 0x35, '/', '?', kDrop, 0, 0},
    {Key::Space, "Space", 0x39, ' ', ' ', ' ', 0, 0},
};

// Keys whose character does not depend on Shift in the way the main block's
// does: (character, scan) per modifier. A character of kDrop drops the key.
struct SpecialRow {
  Key key;
  const char* name;
  // Copied into the stroke whatever the modifier.
  bool extended;
  uint8_t ch, scan;            // plain
  uint8_t shiftCh, shiftScan;  // with Shift
  uint8_t ctrlCh, ctrlScan;    // with Ctrl
  uint8_t altCh, altScan;      // with Alt
};

// The separate cursor keys carry character 0xE0 except with Alt, which tells them from the keypad:
// Left gives 0xE0 with 0x4B, while keypad 4 without Num Lock gives 0 with the same scan code.
constexpr SpecialRow kSpecialKeys[] = {
    {Key::Escape, "Esc", false, 0x1B, 0x01, 0x1B, 0x01, 0x1B, 0x01, 0x00, 0x01},
    {Key::Enter, "Enter", false, 0x0D, 0x1C, 0x0D, 0x1C, 0x0A, 0x1C, 0x00, 0x1C},
    {Key::Tab, "Tab", false, 0x09, 0x0F, 0x00, 0x0F, 0x00, 0x94, 0x00, 0xA5},
    {Key::Backspace, "Backspace", false, 0x08, 0x0E, 0x08, 0x0E, 0x7F, 0x0E, 0x00, 0x0E},
    {Key::F1, "F1", false, 0, 0x3B, 0, 0x54, 0, 0x5E, 0, 0x68},
    {Key::F2, "F2", false, 0, 0x3C, 0, 0x55, 0, 0x5F, 0, 0x69},
    {Key::F3, "F3", false, 0, 0x3D, 0, 0x56, 0, 0x60, 0, 0x6A},
    {Key::F4, "F4", false, 0, 0x3E, 0, 0x57, 0, 0x61, 0, 0x6B},
    {Key::F5, "F5", false, 0, 0x3F, 0, 0x58, 0, 0x62, 0, 0x6C},
    {Key::F6, "F6", false, 0, 0x40, 0, 0x59, 0, 0x63, 0, 0x6D},
    {Key::F7, "F7", false, 0, 0x41, 0, 0x5A, 0, 0x64, 0, 0x6E},
    {Key::F8, "F8", false, 0, 0x42, 0, 0x5B, 0, 0x65, 0, 0x6F},
    {Key::F9, "F9", false, 0, 0x43, 0, 0x5C, 0, 0x66, 0, 0x70},
    {Key::F10, "F10", false, 0, 0x44, 0, 0x5D, 0, 0x67, 0, 0x71},
    {Key::F11, "F11", false, 0, 0x85, 0, 0x87, 0, 0x89, 0, 0x8B},
    {Key::F12, "F12", false, 0, 0x86, 0, 0x88, 0, 0x8A, 0, 0x8C},
    {Key::Insert, "Ins", true, 0xE0, 0x52, 0xE0, 0x52, 0xE0, 0x92, 0x00, 0xA2},
    {Key::Delete, "Del", true, 0xE0, 0x53, 0xE0, 0x53, 0xE0, 0x93, 0x00, 0xA3},
    {Key::Home, "Home", true, 0xE0, 0x47, 0xE0, 0x47, 0xE0, 0x77, 0x00, 0x97},
    {Key::End, "End", true, 0xE0, 0x4F, 0xE0, 0x4F, 0xE0, 0x75, 0x00, 0x9F},
    {Key::PageUp, "PgUp", true, 0xE0, 0x49, 0xE0, 0x49, 0xE0, 0x84, 0x00, 0x99},
    {Key::PageDown, "PgDn", true, 0xE0, 0x51, 0xE0, 0x51, 0xE0, 0x76, 0x00, 0xA1},
    {Key::Up, "Up", true, 0xE0, 0x48, 0xE0, 0x48, 0xE0, 0x8D, 0x00, 0x98},
    {Key::Down, "Down", true, 0xE0, 0x50, 0xE0, 0x50, 0xE0, 0x91, 0x00, 0xA0},
    {Key::Left, "Left", true, 0xE0, 0x4B, 0xE0, 0x4B, 0xE0, 0x73, 0x00, 0x9B},
    {Key::Right, "Right", true, 0xE0, 0x4D, 0xE0, 0x4D, 0xE0, 0x74, 0x00, 0x9D},
    {Key::KeypadStar, "KP*", false, '*', 0x37, '*', 0x37, 0x00, 0x96, 0x00, 0x37},
    {Key::KeypadMinus, "KP-", false, '-', 0x4A, '-', 0x4A, 0x00, 0x8E, 0x00, 0x4A},
    {Key::KeypadPlus, "KP+", false, '+', 0x4E, '+', 0x4E, 0x00, 0x90, 0x00, 0x4E},
    {Key::KeypadSlash, "KP/", true, '/', 0xE0, '/', 0xE0, 0x00, 0x95, 0x00, 0xA4},
    {Key::KeypadEnter, "KPEnter", true, 0x0D, 0xE0, 0x0D, 0xE0, 0x0A, 0xE0, 0x00, 0xA6},
    {Key::PrintScreen, "PrtSc", true, 0x00, 0x37, 0x00, 0x37, 0x00, 0x72, 0x00, 0x37},
};

// The keypad's digit keys: scan code, digit, and the Ctrl scan code of the
// cursor function.
struct KeypadRow {
  Key key;
  const char* name;
  uint8_t scan;
  // The character typed when the keypad gives digits; for the period key it is the period.
  uint8_t digit;
  uint8_t ctrlScan;
};

constexpr KeypadRow kKeypadKeys[] = {
    {Key::Keypad7, "KP7", 0x47, '7', 0x77}, {Key::Keypad8, "KP8", 0x48, '8', 0x8D},
    {Key::Keypad9, "KP9", 0x49, '9', 0x84}, {Key::Keypad4, "KP4", 0x4B, '4', 0x73},
    {Key::Keypad5, "KP5", 0x4C, '5', 0x8F}, {Key::Keypad6, "KP6", 0x4D, '6', 0x74},
    {Key::Keypad1, "KP1", 0x4F, '1', 0x75}, {Key::Keypad2, "KP2", 0x50, '2', 0x91},
    {Key::Keypad3, "KP3", 0x51, '3', 0x76}, {Key::Keypad0, "KP0", 0x52, '0', 0x92},
    {Key::KeypadPeriod, "KP.", 0x53, '.', 0x93},
};

uint8_t FlagsOf(Modifiers m, bool numLock, bool capsLock) {
  uint8_t f = 0;
  // Shift is reported as the left one, since Modifiers does not say which was pressed.
  if (m.shift) f |= shift::kLeftShift;
  if (m.ctrl) f |= shift::kCtrl;
  if (m.alt) f |= shift::kAlt;
  if (numLock) f |= shift::kNumLock;
  if (capsLock) f |= shift::kCapsLock;
  return f;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  // The equal lengths let one index serve both texts, and a mere prefix does not match.
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    // std::tolower is undefined for negative values other than EOF, hence the casts to unsigned
    // char.
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  }
  return true;
}

}  // namespace

// When several modifiers are held, Alt decides before Ctrl and Ctrl before Shift, but the flags
// still report all of them. The result is empty for a key the tables do not hold and for
// combinations that give no keystroke, so callers must test it.
std::optional<KeyStroke> BiosStroke(Key key, Modifiers mods, bool numLock, bool capsLock) {
  const uint8_t flags = FlagsOf(mods, numLock, capsLock);
  for (const auto& row : kMainKeys) {
    if (row.key != key) continue;
    KeyStroke s{0, row.scan, flags, false};
    if (mods.alt) {
      if (row.altScan == kDrop) return std::nullopt;
      // Alt takes the character away from the main keys except the space bar.
      s.ch = (key == Key::Space) ? ' ' : 0;
      // A table value of 0 keeps the make code: Alt+A is 0 with 0x1E, while Alt+1 is 0 with 0x78.
      if (row.altScan) s.scan = row.altScan;
      return s;
    }
    if (mods.ctrl) {
      if (row.ctrlCh == kDrop) return std::nullopt;
      s.ch = row.ctrlCh;
      if (row.ctrlScan) s.scan = row.ctrlScan;
      return s;
    }
    bool upper = mods.shift;
    const bool letter = row.normal >= 'a' && row.normal <= 'z';
    // Caps Lock acts on letters alone and is undone by Shift: with both, A gives 'a', while the 1
    // key with Caps Lock still gives '1'.
    if (letter && capsLock) upper = !upper;
    s.ch = upper ? row.shifted : row.normal;
    return s;
  }
  for (const auto& row : kSpecialKeys) {
    if (row.key != key) continue;
    KeyStroke s{row.ch, row.scan, flags, row.extended};
    if (mods.alt) {
      s.ch = row.altCh;
      s.scan = row.altScan;
    } else if (mods.ctrl) {
      s.ch = row.ctrlCh;
      s.scan = row.ctrlScan;
    } else if (mods.shift) {
      s.ch = row.shiftCh;
      s.scan = row.shiftScan;
    }
    return s;
  }
  for (const auto& row : kKeypadKeys) {
    if (row.key != key) continue;
    KeyStroke s{0, row.scan, flags, false};
    if (mods.alt) return std::nullopt;  // Alt + keypad digits compose a character
    if (mods.ctrl) {
      // The character stays 0, so Ctrl with keypad 7 is 0 with 0x77.
      s.scan = row.ctrlScan;
      return s;
    }
    // Num Lock and Shift cancel each other on the keypad.
    const bool digits = numLock != mods.shift;
    // Without a digit the character stays 0 and the scan code alone names the cursor function.
    // With Num Lock on, keypad 7 gives '7' with 0x47; holding Shift as well gives 0 with 0x47.
    if (digits) s.ch = row.digit;
    // The middle key has no cursor function, so it gives nothing here; with Ctrl it has already
    // been returned above with 0x8F.
    if (key == Key::Keypad5 && !digits) return std::nullopt;
    return s;
  }
  return std::nullopt;
}

// Finds the main key that types the character, so 'A' comes back as the A key with the Shift flag
// set. Keypad and special keys are not searched: '*' is Shift+8, not the keypad star.
KeyStroke StrokeForCharacter(uint8_t ch) {
  for (const auto& row : kMainKeys) {
    // The result can be dereferenced because a main key without Alt or Ctrl yields a stroke in
    // every case.
    if (row.normal == ch) return *BiosStroke(row.key, {}, false, false);
    if (row.shifted == ch && row.key != Key::Space) return *BiosStroke(row.key, {.shift = true}, false, false);
  }
  // A character no main key types, such as an accented letter, is sent with scan code 0 and no
  // flags.
  return KeyStroke{ch, 0, 0, false};
}

// Looks in the tables first and then among the aliases, ignoring case. The names are those of
// keys, not characters, so "1" is the digit of the main block and the keypad's is "KP1".
std::optional<Key> KeyForName(std::string_view name) {
  for (const auto& row : kMainKeys)
    if (EqualsIgnoreCase(name, row.name)) return row.key;
  for (const auto& row : kSpecialKeys)
    if (EqualsIgnoreCase(name, row.name)) return row.key;
  for (const auto& row : kKeypadKeys)
    if (EqualsIgnoreCase(name, row.name)) return row.key;
  // Second spellings for keys the tables list under a shorter or different name, such as "Return"
  // for "Enter".
  struct Alias {
    const char* name;
    Key key;
  };
  static constexpr Alias kAliases[] = {
      {"Escape", Key::Escape},   {"Return", Key::Enter},       {"Insert", Key::Insert},
      {"Delete", Key::Delete},   {"PageUp", Key::PageUp},      {"PageDown", Key::PageDown},
      {"PrintScreen", Key::PrintScreen}, {"Bksp", Key::Backspace},
  };
  for (const auto& a : kAliases)
    if (EqualsIgnoreCase(name, a.name)) return a.key;
  return std::nullopt;
}

// Reads any number of Ctrl, Alt and Shift prefixes in any order and then a key name: "Ctrl+A" sets
// ctrl, leaves "A" and gives character 0x01 with scan code 0x1E. Case matters only for a name of
// one character: "a" and "A" are different strokes, but "Ctrl+a" and "Ctrl+A" are the same.
std::optional<KeyStroke> StrokeForName(std::string_view name, bool numLock) {
  Modifiers mods;
  // A single character (other than "+", which is also the separator) is typed as it is.
  if (name.size() == 1) return StrokeForCharacter(static_cast<uint8_t>(name[0]));
  for (;;) {
    const auto plus = name.find('+');
    // A plus at the very end belongs to the key's name. That keeps "KP+" whole, also in "Ctrl+KP+"
    // once the prefix is taken off.
    if (plus == std::string_view::npos || plus + 1 >= name.size()) break;
    const std::string_view prefix = name.substr(0, plus);
    if (EqualsIgnoreCase(prefix, "Ctrl")) {
      mods.ctrl = true;
    } else if (EqualsIgnoreCase(prefix, "Alt")) {
      mods.alt = true;
    } else if (EqualsIgnoreCase(prefix, "Shift")) {
      mods.shift = true;
    } else {
      // An unknown prefix is left in the name, which then matches no key and gives an empty
      // result.
      break;
    }
    name.remove_prefix(plus + 1);
  }
  const auto key = KeyForName(name);
  if (!key) return std::nullopt;
  // May still be empty for a known key: "Ctrl+1" is a combination the table drops.
  return BiosStroke(*key, mods, numLock, false);
}

}  // namespace pel
