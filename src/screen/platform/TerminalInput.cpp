#include "screen/platform/TerminalInput.h"

#include <array>

#include "screen/platform/Cp437Unicode.h"

namespace pel {

FunctionKeyMap FunctionKeyMap::KernelDefault() {
  FunctionKeyMap m;
  static constexpr Key kKeys[] = {Key::F1, Key::F2, Key::F3, Key::F4, Key::F5,  Key::F6,
                                  Key::F7, Key::F8, Key::F9, Key::F10, Key::F11, Key::F12};
  for (size_t i = 0; i < std::size(kKeys); ++i) m.plain[i] = kKeys[i];
  // Shift+F1 to Shift+F10 send the strings of F11 to F20.
  for (size_t i = 0; i < 10; ++i) m.shifted[i + 10] = kKeys[i];
  return m;
}

uint8_t LockState::bits() const {
  return static_cast<uint8_t>((scrollLock ? shift::kScrollLock : 0) | (numLock ? shift::kNumLock : 0) |
                              (capsLock ? shift::kCapsLock : 0));
}

struct InputEvent {
  enum class Kind { None, KeyPress, Text, ScrollLock, KittyReply, OtherKeysReply, CursorReport };
  Kind kind = Kind::None;
  Key key = Key::None;
  Modifiers mods;
  int keypad = -1;            // keypad keys: 1 the digit, 0 the cursor function
  bool askModifiers = false;  // the bytes say nothing about Ctrl, Shift or Alt
  bool f11Alias = false;      // CSI 23~ / 24~, which some consoles also send for Shift+F1 / Shift+F2
  std::vector<uint8_t> text;  // Text: code page 437 characters
  int modifierParameter = 0;  // as sent (1 + modifier bits), 0 when absent
  bool kittyForm = false;
  bool backspaceByte = false;  // a bare BS (0x08): Ctrl+H, or Ctrl+Backspace where Ctrl+H comes otherwise
  int otherKeysLevel = 0;      // OtherKeysReply: the modifyOtherKeys level the terminal says is in force
  int reportRow = 0, reportColumn = 0;  // CursorReport: where the terminal says its cursor is
  bool escapePrefix = false;   // Alt is only an ESC before the key (a Meta key, or a keymap's own string)
  int functionString = -1;     // the Linux console's function key string (0 for F1's, 12 for F13's)
  bool eightBitMeta = false;   // a character that Alt with a letter or digit gives as 8-bit meta
  bool fileSeparator = false;  // a bare FS (0x1C): Ctrl+backslash, or a console's Print Screen

  static InputEvent press(Key k, Modifiers m = {}) {
    InputEvent e;
    e.kind = Kind::KeyPress;
    e.key = k;
    e.mods = m;
    return e;
  }
  static InputEvent character(uint8_t ch) {
    InputEvent e;
    e.kind = Kind::Text;
    e.text.push_back(ch);
    return e;
  }
  static InputEvent of(Kind kind) {
    InputEvent e;
    e.kind = kind;
    return e;
  }
};

namespace {

constexpr char kEsc = '\x1b';
constexpr size_t kLongestSequence = 64;
constexpr int kKittyFunctionalBase = 57344;

enum class Status { Complete, Incomplete, Invalid };

struct Parsed {
  Status status = Status::Invalid;
  size_t length = 1;
  InputEvent event;
};

Parsed Complete(size_t length, InputEvent e) { return Parsed{Status::Complete, length, std::move(e)}; }
Parsed Incomplete() { return Parsed{Status::Incomplete, 0, {}}; }
Parsed Invalid(size_t length) { return Parsed{Status::Invalid, length, {}}; }

struct CharKey {
  Key key = Key::None;
  bool shift = false;
};

// The key (and whether Shift goes with it) that types each code page 437
// character on the UK layout.
const std::array<CharKey, 256>& CharKeys() {
  static const std::array<CharKey, 256> table = [] {
    std::array<CharKey, 256> t{};
    for (int k = static_cast<int>(Key::A); k <= static_cast<int>(Key::Space); ++k) {
      const Key key = static_cast<Key>(k);
      const auto plain = BiosStroke(key, {});
      if (plain && plain->ch != 0 && t[plain->ch].key == Key::None) t[plain->ch] = CharKey{key, false};
      const auto shifted = BiosStroke(key, {.shift = true});
      if (shifted && shifted->ch != 0 && t[shifted->ch].key == Key::None) t[shifted->ch] = CharKey{key, true};
    }
    return t;
  }();
  return table;
}

Modifiers DecodeModifiers(int parameter, bool kitty) {
  Modifiers m;
  if (parameter < 2) return m;
  const int bits = parameter - 1;
  m.shift = (bits & 1) != 0;
  m.alt = (bits & 2) != 0 || (!kitty && (bits & 8) != 0);  // xterm's Meta counts as Alt
  m.ctrl = (bits & 4) != 0;
  return m;
}

using Parameters = std::vector<std::vector<int>>;

// ';' separates the parameters of a control sequence, ':' their parts; an
// empty part is -1.
Parameters SplitParameters(std::string_view p) {
  Parameters out(1, std::vector<int>(1, -1));
  for (char c : p) {
    if (c == ';') {
      out.emplace_back(1, -1);
    } else if (c == ':') {
      out.back().push_back(-1);
    } else if (c >= '0' && c <= '9') {
      int& v = out.back().back();
      if (v < 0) v = 0;
      if (v < 10000000) v = v * 10 + (c - '0');
    }
  }
  return out;
}

int Part(const Parameters& params, size_t index, size_t part = 0, int fallback = -1) {
  if (index >= params.size() || part >= params[index].size() || params[index][part] < 0) return fallback;
  return params[index][part];
}

// A character typed with modifiers becomes the press of its key; one that
// no key of the layout types stays a character (the modifiers are lost).
InputEvent EventForCharacter(uint8_t ch, Modifiers mods) {
  const CharKey& k = CharKeys()[ch];
  if (k.key == Key::None || (!mods.ctrl && !mods.alt && !(mods.shift && !k.shift))) {
    return InputEvent::character(ch);
  }
  mods.shift = mods.shift || k.shift;
  return InputEvent::press(k.key, mods);
}

// A key named by its Unicode character, as the kitty protocol and
// modifyOtherKeys name keys.
InputEvent EventForCodepoint(char32_t cp, Modifiers mods) {
  switch (cp) {
    case 27:
      return InputEvent::press(Key::Escape, mods);
    case 13:
      return InputEvent::press(Key::Enter, mods);
    case 9:
      return InputEvent::press(Key::Tab, mods);
    case 8:
    case 127:
      return InputEvent::press(Key::Backspace, mods);
    default:
      break;
  }
  const auto ch = UnicodeToCp437(cp);
  if (!ch) return {};
  return EventForCharacter(*ch, mods);
}

InputEvent Keypad(Key k, bool digit, Modifiers mods) {
  InputEvent e = InputEvent::press(k, mods);
  e.keypad = digit ? 1 : 0;
  return e;
}

// The kitty protocol's own numbers for keys without a character.
InputEvent KittyFunctional(int code, Modifiers mods) {
  static constexpr Key kKeypadDigits[] = {Key::Keypad0, Key::Keypad1, Key::Keypad2, Key::Keypad3, Key::Keypad4,
                                          Key::Keypad5, Key::Keypad6, Key::Keypad7, Key::Keypad8, Key::Keypad9};
  if (code >= 57399 && code <= 57408) return Keypad(kKeypadDigits[code - 57399], true, mods);
  switch (code) {
    case 57409: return Keypad(Key::KeypadPeriod, true, mods);
    case 57410: return InputEvent::press(Key::KeypadSlash, mods);
    case 57411: return InputEvent::press(Key::KeypadStar, mods);
    case 57412: return InputEvent::press(Key::KeypadMinus, mods);
    case 57413: return InputEvent::press(Key::KeypadPlus, mods);
    case 57414: return InputEvent::press(Key::KeypadEnter, mods);
    case 57415: return EventForCharacter('=', mods);
    case 57416: return EventForCharacter(',', mods);
    case 57417: return Keypad(Key::Keypad4, false, mods);
    case 57418: return Keypad(Key::Keypad6, false, mods);
    case 57419: return Keypad(Key::Keypad8, false, mods);
    case 57420: return Keypad(Key::Keypad2, false, mods);
    case 57421: return Keypad(Key::Keypad9, false, mods);
    case 57422: return Keypad(Key::Keypad3, false, mods);
    case 57423: return Keypad(Key::Keypad7, false, mods);
    case 57424: return Keypad(Key::Keypad1, false, mods);
    case 57425: return Keypad(Key::Keypad0, false, mods);
    case 57426: return Keypad(Key::KeypadPeriod, false, mods);
    case 57427: return Keypad(Key::Keypad5, false, mods);
    case 57359: return InputEvent::of(InputEvent::Kind::ScrollLock);
    case 57361: return InputEvent::press(Key::PrintScreen, mods);
    default:
      // Caps Lock and Num Lock (their state comes with every key), Pause,
      // Menu, F13 and above, media keys and the modifier keys themselves.
      return {};
  }
}

// The numbered keys of CSI n ~ (xterm, VT220, rxvt, Linux console).
bool NumberedKey(int n, Key& key, bool& shifted) {
  shifted = false;
  switch (n) {
    case 1: case 7: key = Key::Home; return true;
    case 2: key = Key::Insert; return true;
    case 3: key = Key::Delete; return true;
    case 4: case 8: key = Key::End; return true;
    case 5: key = Key::PageUp; return true;
    case 6: key = Key::PageDown; return true;
    case 11: key = Key::F1; return true;
    case 12: key = Key::F2; return true;
    case 13: key = Key::F3; return true;
    case 14: key = Key::F4; return true;
    case 15: key = Key::F5; return true;
    case 17: key = Key::F6; return true;
    case 18: key = Key::F7; return true;
    case 19: key = Key::F8; return true;
    case 20: key = Key::F9; return true;
    case 21: key = Key::F10; return true;
    case 23: key = Key::F11; return true;
    case 24: key = Key::F12; return true;
    default: break;
  }
  // rxvt and the Linux console send Shift+F3 to Shift+F10 as F13 to F20.
  static constexpr std::pair<int, Key> kShifted[] = {{25, Key::F3}, {26, Key::F4}, {28, Key::F5}, {29, Key::F6},
                                                     {31, Key::F7}, {32, Key::F8}, {33, Key::F9}, {34, Key::F10}};
  for (const auto& [number, k] : kShifted) {
    if (number == n) {
      key = k;
      shifted = true;
      return true;
    }
  }
  return false;
}

// The keys whose Ctrl form the screens use and whose Alt form means nothing.
bool IsCtrlCursorKey(Key k) {
  switch (k) {
    case Key::Left: case Key::Right: case Key::Up: case Key::Down: case Key::Home: case Key::End:
    case Key::PageUp: case Key::PageDown: case Key::Delete:
      return true;
    default:
      return false;
  }
}

// The Linux console's strings F6 to F20 (CSI 17~ to CSI 34~) by the
// number of the string, F1 counting 0; -1 for any other number.
int ConsoleFunctionString(int n) {
  static constexpr int kNumbers[] = {17, 18, 19, 20, 21, 23, 24, 25, 26, 28, 29, 31, 32, 33, 34};
  for (size_t i = 0; i < std::size(kNumbers); ++i) {
    if (kNumbers[i] == n) return static_cast<int>(i) + 5;
  }
  return -1;
}

// How the bytes are read: which terminal, and in which character set
// typed characters come (none: UTF-8).
struct Reading {
  bool linuxConsole = false;
  const ByteCharacters* typed = nullptr;
};

Parsed ParseAny(std::string_view s, const Reading& reading);

// A character typed, as the code page 437 character it is (none where the
// code page lacks it). `byte` is the one byte it came as, in a UTF-8
// terminal its value when below 0x100 (0 for none): a terminal that sends
// Alt as the eighth bit sends Alt with a letter or digit as the letter's
// byte with 0x80 added, Alt+A as 0xE1 (á in Latin-1, and as UTF-8 in a
// UTF-8 terminal), so such a character is noted.
InputEvent TypedCharacter(char32_t cp, uint8_t byte) {
  const auto ch = UnicodeToCp437(cp);
  InputEvent typed = ch ? InputEvent::character(*ch) : InputEvent{};
  const uint8_t low = byte & 0x7F;
  typed.eightBitMeta = byte >= 0x80 && ((low >= 'a' && low <= 'z') || (low >= '0' && low <= '9'));
  return typed;
}

Parsed ParseSingle(std::string_view s, const Reading& reading) {
  const auto b = static_cast<uint8_t>(s[0]);
  if (b >= 0x20 && b < 0x7F) {
    InputEvent c = InputEvent::character(b);
    // Some console keymaps have no control code for Ctrl+2 and type the
    // digit: only the keyboard driver's shift state tells the two apart.
    c.askModifiers = b == '2';
    return Complete(1, c);
  }
  const Modifiers ctrl{.ctrl = true};
  InputEvent e;
  switch (b) {
    case 0x00: return Complete(1, InputEvent::press(Key::Digit2, ctrl));
    case 0x08:
      e = InputEvent::press(Key::H, ctrl);
      e.backspaceByte = true;
      return Complete(1, e);
    case 0x0A: return Complete(1, InputEvent::press(Key::Enter, ctrl));
    case 0x09: e = InputEvent::press(Key::Tab); break;
    case 0x0D: e = InputEvent::press(Key::Enter); break;
    case 0x7F: e = InputEvent::press(Key::Backspace); break;
    case 0x1C:
      e = InputEvent::press(Key::Backslash, ctrl);
      e.fileSeparator = true;
      return Complete(1, e);
    case 0x1D: return Complete(1, InputEvent::press(Key::RightBracket, ctrl));
    case 0x1E: return Complete(1, InputEvent::press(Key::Digit6, ctrl));
    case 0x1F: return Complete(1, InputEvent::press(Key::Minus, ctrl));
    default:
      break;
  }
  if (e.kind == InputEvent::Kind::KeyPress) {
    e.askModifiers = true;
    return Complete(1, e);
  }
  if (b >= 0x01 && b <= 0x1A) {
    return Complete(1, InputEvent::press(static_cast<Key>(static_cast<int>(Key::A) + b - 1), ctrl));
  }
  if (b < 0x80) return Invalid(1);
  if (reading.typed != nullptr) {
    const char32_t cp = (*reading.typed)[b];
    if (cp == 0) return Invalid(1);
    return Complete(1, TypedCharacter(cp, b));
  }
  char32_t cp = 0;
  const int len = DecodeUtf8(s, cp);
  if (len == 0) return Incomplete();
  if (len < 0) return Invalid(1);
  return Complete(static_cast<size_t>(len), TypedCharacter(cp, cp < 0x100 ? static_cast<uint8_t>(cp) : 0));
}

InputEvent CsiLetter(char final, Modifiers mods) {
  switch (final) {
    case 'A': return InputEvent::press(Key::Up, mods);
    case 'B': return InputEvent::press(Key::Down, mods);
    case 'C': return InputEvent::press(Key::Right, mods);
    case 'D': return InputEvent::press(Key::Left, mods);
    case 'H': return InputEvent::press(Key::Home, mods);
    case 'F': return InputEvent::press(Key::End, mods);
    case 'E':
    case 'G': return Keypad(Key::Keypad5, false, mods);
    case 'P': return InputEvent::press(Key::F1, mods);
    case 'Q': return InputEvent::press(Key::F2, mods);
    case 'R': return InputEvent::press(Key::F3, mods);
    case 'S': return InputEvent::press(Key::F4, mods);
    case 'Z': mods.shift = true; return InputEvent::press(Key::Tab, mods);
    default: break;
  }
  return {};
}

Parsed ParseCsi(std::string_view s, bool linuxConsole) {
  // s starts with ESC [.
  if (s.size() < 3) return Incomplete();
  if (s[2] == '[') {
    // The Linux console's F1-F5: ESC [ [ A to ESC [ [ E.
    if (s.size() < 4) return Incomplete();
    if (s[3] >= 'A' && s[3] <= 'E') {
      InputEvent e = InputEvent::press(static_cast<Key>(static_cast<int>(Key::F1) + (s[3] - 'A')));
      e.askModifiers = true;
      e.functionString = s[3] - 'A';
      return Complete(4, e);
    }
    return Invalid(4);
  }
  size_t i = 2;
  char marker = 0;
  if (s[i] == '<' || s[i] == '=' || s[i] == '>' || s[i] == '?') marker = s[i++];
  const size_t paramStart = i;
  while (i < s.size() && s[i] >= 0x30 && s[i] <= 0x3F) ++i;
  const std::string_view paramText = s.substr(paramStart, i - paramStart);
  // rxvt ends Shift+key sequences with '$', which is otherwise an
  // intermediate byte.
  while (i < s.size() && s[i] >= 0x20 && s[i] <= 0x2F && s[i] != '$') ++i;
  // However the bytes were split between reads, a sequence that runs on
  // past the longest one we know is dropped at the same place.
  if (i >= kLongestSequence) return Invalid(kLongestSequence);
  if (i >= s.size()) return Incomplete();
  const char final = s[i];
  if (!((final >= 0x40 && final <= 0x7E) || final == '$')) return Invalid(i);
  const size_t length = i + 1;
  const Parameters params = SplitParameters(paramText);

  if (marker == '?') {
    if (final == 'u') return Complete(length, InputEvent::of(InputEvent::Kind::KittyReply));
    return Complete(length, {});  // device attributes and other reports
  }
  if (marker == '>' && final == 'm' && Part(params, 0) == 4) {
    // The answer to the modifyOtherKeys query: CSI > 4 ; level m.
    InputEvent e = InputEvent::of(InputEvent::Kind::OtherKeysReply);
    e.otherKeysLevel = Part(params, 1, 0, 0);
    return Complete(length, e);
  }
  if (marker != 0) return Complete(length, {});

  const int modifierParameter = Part(params, 1, 0, 0);
  const int eventType = Part(params, 1, 1, 1);
  if (eventType == 3) return Complete(length, {});  // a key released

  if (final == 'u') {
    // CSI code[:shifted[:base]] ; modifiers[:event] ; text u  (kitty, and
    // xterm's modifyOtherKeys with formatOtherKeys=1).
    const int code = Part(params, 0);
    const Modifiers mods = DecodeModifiers(modifierParameter, true);
    InputEvent e;
    if (code >= kKittyFunctionalBase) {
      e = KittyFunctional(code, mods);
    } else if (code >= 32 && code != 127 && !mods.ctrl && !mods.alt) {
      // A key that types: take the text the terminal says it types, so
      // that any keyboard layout gives its own characters.
      if (params.size() > 2 && Part(params, 2) > 0) {
        e.kind = InputEvent::Kind::Text;
        for (int cp : params[2]) {
          if (cp <= 0) continue;
          if (const auto ch = UnicodeToCp437(static_cast<char32_t>(cp))) e.text.push_back(*ch);
        }
      } else if (mods.shift && Part(params, 0, 1) > 0) {
        e = EventForCodepoint(static_cast<char32_t>(Part(params, 0, 1)), {});
      } else {
        e = EventForCodepoint(static_cast<char32_t>(code), mods);
      }
    } else if (code >= 0) {
      e = EventForCodepoint(static_cast<char32_t>(code), mods);
    }
    // No modifiers field means none held and no lock on.
    e.modifierParameter = modifierParameter == 0 ? 1 : modifierParameter;
    e.kittyForm = true;
    return Complete(length, e);
  }

  if (final == '~' && Part(params, 0) == 27) {
    // modifyOtherKeys: CSI 27 ; modifiers ; code ~
    const Modifiers mods = DecodeModifiers(Part(params, 1, 0, 1), false);
    const int code = Part(params, 2);
    if (code < 0) return Complete(length, {});
    InputEvent e = EventForCodepoint(static_cast<char32_t>(code), mods);
    e.modifierParameter = Part(params, 1, 0, 0);
    return Complete(length, e);
  }

  if (final == '~' || final == '^' || final == '$' || final == '@') {
    Key key = Key::None;
    bool shifted = false;
    const int number = Part(params, 0);
    if (!NumberedKey(number, key, shifted)) return Complete(length, {});
    Modifiers mods = DecodeModifiers(modifierParameter, false);
    if (shifted || final == '$' || final == '@') mods.shift = true;
    if (final == '^' || final == '@') mods.ctrl = true;
    InputEvent e = InputEvent::press(key, mods);
    e.modifierParameter = modifierParameter;
    e.askModifiers = modifierParameter == 0 && final == '~';
    e.f11Alias = e.askModifiers && (number == 23 || number == 24);
    if (linuxConsole && e.askModifiers) e.functionString = ConsoleFunctionString(number);
    return Complete(length, e);
  }

  if (final >= 'a' && final <= 'd') {
    // rxvt: Shift with the arrows.
    static constexpr Key kArrows[] = {Key::Up, Key::Down, Key::Right, Key::Left};
    return Complete(length, InputEvent::press(kArrows[final - 'a'], Modifiers{.shift = true}));
  }
  if (final == 'R' && Part(params, 0, 0, 1) != 1) {
    // A cursor position report; one of the first row reads as Shift+F3
    // and the others with modifiers, which send the same bytes.
    InputEvent e = InputEvent::of(InputEvent::Kind::CursorReport);
    e.reportRow = Part(params, 0, 0, 1);
    e.reportColumn = Part(params, 1, 0, 1);
    return Complete(length, e);
  }
  // The Linux console sends F1 as ESC [ [ A and Pause as a bare CSI P.
  if (final == 'P' && modifierParameter == 0 && linuxConsole) return Complete(length, {});
  InputEvent e = CsiLetter(final, DecodeModifiers(modifierParameter, false));
  e.modifierParameter = modifierParameter;
  e.askModifiers = modifierParameter == 0;
  return Complete(length, e);
}

// The Linux console's application keypad sends the four keys above the
// digits as ESC O with the letters xterm gives F1-F4 (whose own strings
// there are ESC [ [ A to D), and keypad plus as the ESC O l that is
// keypad comma elsewhere.
std::optional<InputEvent> LinuxApplicationKeypad(char final) {
  Key k = Key::None;
  switch (final) {
    case 'P': return InputEvent{};  // Num Lock
    case 'Q': k = Key::KeypadSlash; break;
    case 'R': k = Key::KeypadStar; break;
    case 'S': k = Key::KeypadMinus; break;
    case 'l': k = Key::KeypadPlus; break;
    default: return std::nullopt;
  }
  InputEvent e = InputEvent::press(k);
  e.askModifiers = true;
  return e;
}

Parsed ParseSs3(std::string_view s, bool linuxConsole) {
  // s starts with ESC O.
  size_t i = 2;
  while (i < s.size() && ((s[i] >= '0' && s[i] <= '9') || s[i] == ';')) ++i;
  if (i >= kLongestSequence) return Invalid(kLongestSequence);
  if (i >= s.size()) return Incomplete();
  const char final = s[i];
  const size_t length = i + 1;
  const Parameters params = SplitParameters(s.substr(2, i - 2));
  // Old forms put the modifiers alone (ESC O 5 P), newer ones after 1;.
  const int modifierParameter = params.size() > 1 ? Part(params, 1, 0, 0) : Part(params, 0, 0, 0);
  const Modifiers mods = DecodeModifiers(modifierParameter, false);
  InputEvent e;
  if (linuxConsole && modifierParameter == 0) {
    if (const auto keypad = LinuxApplicationKeypad(final)) return Complete(length, *keypad);
  }
  if (final >= 'p' && final <= 'y') {
    static constexpr Key kDigits[] = {Key::Keypad0, Key::Keypad1, Key::Keypad2, Key::Keypad3, Key::Keypad4,
                                      Key::Keypad5, Key::Keypad6, Key::Keypad7, Key::Keypad8, Key::Keypad9};
    e = Keypad(kDigits[final - 'p'], true, mods);
  } else if (final >= 'a' && final <= 'd') {
    // rxvt: Ctrl with the arrows.
    static constexpr Key kArrows[] = {Key::Up, Key::Down, Key::Right, Key::Left};
    e = InputEvent::press(kArrows[final - 'a'], Modifiers{.ctrl = true});
  } else {
    switch (final) {
      case 'M': e = InputEvent::press(Key::KeypadEnter, mods); break;
      case 'j': e = InputEvent::press(Key::KeypadStar, mods); break;
      case 'k': e = InputEvent::press(Key::KeypadPlus, mods); break;
      case 'm': e = InputEvent::press(Key::KeypadMinus, mods); break;
      case 'o': e = InputEvent::press(Key::KeypadSlash, mods); break;
      case 'n': e = Keypad(Key::KeypadPeriod, true, mods); break;
      case 'l': e = EventForCharacter(',', mods); break;
      case 'X': e = EventForCharacter('=', mods); break;
      default:
        if (final < 0x40 || final > 0x7E) return Invalid(i);
        e = CsiLetter(final, mods);
        break;
    }
  }
  e.modifierParameter = modifierParameter;
  e.askModifiers = e.askModifiers || modifierParameter == 0;
  return Complete(length, e);
}

// Whether the event is the terminal's answer to a question, not a key.
bool IsTerminalReply(const InputEvent& e) {
  using Kind = InputEvent::Kind;
  return e.kind == Kind::CursorReport || e.kind == Kind::KittyReply || e.kind == Kind::OtherKeysReply;
}

// Alt with whatever key the rest of the bytes are.
Parsed WithAlt(Parsed inner) {
  if (inner.status != Status::Complete) return inner;
  ++inner.length;
  InputEvent& e = inner.event;
  if (e.kind == InputEvent::Kind::Text && e.text.size() == 1) {
    e = EventForCharacter(e.text[0], Modifiers{.alt = true});
  } else if (e.kind == InputEvent::Kind::KeyPress) {
    e.mods.alt = true;
  }
  e.escapePrefix = true;
  return inner;
}

Parsed ParseAny(std::string_view s, const Reading& reading) {
  if (s[0] != kEsc) return ParseSingle(s, reading);
  if (s.size() < 2) return Incomplete();
  if (s[1] == '[') return ParseCsi(s, reading.linuxConsole);
  if (s[1] == 'O') {
    if (s.size() < 3) return Incomplete();
    return ParseSs3(s, reading.linuxConsole);
  }
  const Parsed inner = ParseAny(s.substr(1), reading);
  if (inner.status == Status::Complete && IsTerminalReply(inner.event)) {
    // No terminal sends its answers with Alt: the Escape before one was
    // typed just before it came, and is read as the key it is.
    return Complete(1, InputEvent::press(Key::Escape));
  }
  return WithAlt(inner);
}

}  // namespace

namespace {

constexpr std::string_view kPasteStart = "\x1b[200~";
constexpr std::string_view kPasteEnd = "\x1b[201~";

}  // namespace

size_t TerminalInput::feedPaste() {
  const std::string_view s = buffer_;
  const size_t end = s.find(kPasteEnd);
  // Everything up to the end marker, or up to what may be the start of it
  // or of a UTF-8 character still coming.
  size_t usable = end != std::string_view::npos ? end : s.size();
  if (end == std::string_view::npos) {
    for (size_t keep = std::min(s.size(), kPasteEnd.size() - 1); keep > 0; --keep) {
      if (kPasteEnd.starts_with(s.substr(s.size() - keep))) {
        usable = s.size() - keep;
        break;
      }
    }
  }
  size_t pos = 0;
  while (pos < usable) {
    char32_t cp = 0;
    int len = 1;
    if (typedCharacters_) {
      cp = (*typedCharacters_)[static_cast<uint8_t>(s[pos])];
      if (cp == 0) len = -1;
    } else {
      len = DecodeUtf8(s.substr(pos, usable - pos), cp);
    }
    if (len == 0) {
      if (end != std::string_view::npos) pos = usable;  // cut off by the end marker
      break;
    }
    if (len < 0) {
      ++pos;
      continue;
    }
    pos += static_cast<size_t>(len);
    if (cp < 32 || cp == 127) continue;
    if (const auto ch = UnicodeToCp437(cp); ch && *ch >= 32) paste_ += static_cast<char>(*ch);
  }
  if (end != std::string_view::npos && pos >= end) {
    pasting_ = false;
    pastes_.push_back(std::move(paste_));
    paste_.clear();
    return end + kPasteEnd.size();
  }
  return pos;
}

void TerminalInput::endPaste() {
  if (!pasting_) return;
  feedPaste();
  pasting_ = false;
  buffer_.clear();
  pastes_.push_back(std::move(paste_));
  paste_.clear();
}

bool TerminalInput::takePaste(std::string& text) {
  if (pastes_.empty()) return false;
  text = std::move(pastes_.front());
  pastes_.erase(pastes_.begin());
  return true;
}

void TerminalInput::feed(std::string_view bytes, std::vector<KeyStroke>& out) {
  buffer_.append(bytes);
  size_t pos = 0;
  while (pos < buffer_.size()) {
    if (pasting_) {
      buffer_.erase(0, pos);
      pos = 0;
      const size_t used = feedPaste();
      if (used == 0 && pasting_) break;  // the rest of the paste is still to come
      pos = used;
      continue;
    }
    if (std::string_view(buffer_).substr(pos).starts_with(kPasteStart)) {
      pasting_ = true;
      pos += kPasteStart.size();
      continue;
    }
    const Parsed parsed = ParseAny(std::string_view(buffer_).substr(pos),
                                   Reading{linuxConsole_, typedCharacters_ ? &*typedCharacters_ : nullptr});
    if (parsed.status == Status::Incomplete) break;
    if (parsed.status == Status::Complete) emit(parsed.event, out);
    pos += parsed.length;
  }
  buffer_.erase(0, pos);
}

void TerminalInput::expire(std::vector<KeyStroke>& out) {
  while (!buffer_.empty()) {
    if (buffer_[0] != kEsc) {
      buffer_.clear();  // the rest of a UTF-8 character never came
      return;
    }
    if (buffer_.size() == 1 || buffer_[1] == kEsc) {
      emit(InputEvent::press(Key::Escape), out);
      buffer_.erase(0, 1);
      continue;
    }
    if (buffer_.size() == 2 && buffer_[1] == '[') {
      emit(InputEvent::press(Key::LeftBracket, Modifiers{.alt = true}), out);
    } else if (buffer_.size() == 2 && buffer_[1] == 'O') {
      emit(InputEvent::press(Key::O, Modifiers{.shift = true, .alt = true}), out);
    }
    buffer_.clear();
  }
}

void TerminalInput::takeLocks(int modifierParameter, bool kittyForm) {
  if (modifierParameter < 1 || !(kittyForm || kitty_)) return;
  const int bits = modifierParameter - 1;
  locks_.capsLock = (bits & 64) != 0;
  locks_.numLock = (bits & 128) != 0;
}

void TerminalInput::emitCharacter(uint8_t ch, std::vector<KeyStroke>& out) const {
  KeyStroke s = StrokeForCharacter(ch);
  s.shiftFlags = static_cast<uint8_t>((s.shiftFlags & 0x0F) | locks_.bits());
  out.push_back(s);
}

void TerminalInput::emit(const InputEvent& e, std::vector<KeyStroke>& out) {
  using Kind = InputEvent::Kind;
  if (e.modifierParameter > 0) takeLocks(e.modifierParameter, e.kittyForm);
  if (e.eightBitMeta) metaSeen_ = true;
  switch (e.kind) {
    case Kind::None:
      return;
    case Kind::KittyReply:
      kitty_ = true;
      return;
    case Kind::OtherKeysReply:
      otherKeysLevel_ = e.otherKeysLevel;
      return;
    case Kind::CursorReport:
      cursorReport_ = CursorReport{e.reportRow, e.reportColumn};
      return;
    case Kind::ScrollLock:
      locks_.scrollLock = !locks_.scrollLock;
      return;
    case Kind::Text:
      if (e.askModifiers && modifierSource_) {
        if (const auto held = modifierSource_(); held && held->ctrl && !held->alt) {
          emit(InputEvent::press(Key::Digit2, Modifiers{.ctrl = true}), out);
          return;
        }
      }
      for (uint8_t ch : e.text) emitCharacter(ch, out);
      return;
    case Kind::KeyPress:
      break;
  }
  Key key = e.key;
  Modifiers mods = e.mods;
  // A terminal that sends Ctrl+H as a sequence of its own (the kitty
  // protocol, modifyOtherKeys 2) leaves the bare BS byte to Ctrl+Backspace,
  // or to Backspace itself where that is the terminal's erase character.
  if (e.backspaceByte && (kitty_ || otherKeysLevel_ >= 2)) {
    key = Key::Backspace;
    if (eraseIsBs_) mods = Modifiers{};
  }
  // The Linux console's keymaps give Print Screen the byte of Ctrl+\: with
  // no Ctrl held it is Print Screen.
  if (e.fileSeparator && modifierSource_) {
    if (const auto now = modifierSource_(); now && !now->ctrl) {
      key = Key::PrintScreen;
      mods = Modifiers{};
    }
  }
  std::optional<Modifiers> held;
  if (e.askModifiers && modifierSource_) held = modifierSource_();
  if (held) {
    mods.shift = mods.shift || held->shift;
    mods.ctrl = mods.ctrl || held->ctrl;
    mods.alt = mods.alt || held->alt;
    if (e.f11Alias && held->shift && e.functionString < 0) key = key == Key::F11 ? Key::F1 : Key::F2;
  }
  if (e.functionString >= 0 && e.functionString < FunctionKeyMap::kStrings) {
    // The console's keymap says which key, alone or with Shift, sends the
    // string; with Shift held the shifted one wins.
    const auto index = static_cast<size_t>(e.functionString);
    const Key plain = functionKeys_.plain[index];
    const Key shifted = functionKeys_.shifted[index];
    const bool shiftHeld = held && held->shift;
    if (shifted != Key::None && (shiftHeld || plain == Key::None)) {
      key = shifted;
      mods.shift = true;
    } else if (plain != Key::None) {
      key = plain;
      mods.shift = shiftHeld;
    } else {
      return;  // a string no key of this keymap sends
    }
  }
  // A keymap that sends ESC TAB for Shift+Tab (Debian's UK console
  // keymap): with Shift held and no Alt, it is Shift+Tab.
  if (key == Key::Tab && e.escapePrefix && held && held->shift && !held->alt) {
    mods = Modifiers{.shift = true};
  } else if ((key == Key::Tab && (mods.alt || mods.ctrl)) || (key == Key::I && mods.ctrl && mods.alt)) {
    // The chords that stand for keys a legacy terminal cannot send.
    key = Key::I;
    mods = Modifiers{.ctrl = true};
  } else if ((key == Key::Enter && mods.alt) || (key == Key::M && mods.ctrl && mods.alt)) {
    // Alt+Enter, Ctrl+Alt+M; on the Linux console Ctrl+Alt+M sends ESC CR
    // with Ctrl and Alt held.
    key = Key::M;
    mods = Modifiers{.ctrl = true};
  } else if (key == Key::J && mods.ctrl && !mods.alt) {
    key = Key::Enter;
    mods = Modifiers{.ctrl = true};
  } else if ((key == Key::Backspace && mods.alt) || (key == Key::H && mods.ctrl && mods.alt)) {
    key = Key::Backspace;
    mods = Modifiers{.ctrl = true};
  } else if (key == Key::P && mods.ctrl && mods.alt) {
    key = Key::PrintScreen;
    mods = Modifiers{};
  } else if (key == Key::S && mods.ctrl && mods.alt) {
    locks_.scrollLock = !locks_.scrollLock;
    return;
  } else if (key == Key::V && mods.ctrl && mods.alt) {
    // Shift+Ins pastes the terminal's own selection in most terminals.
    key = Key::Insert;
    mods = Modifiers{.shift = true};
  } else if (key == Key::B && mods.ctrl && mods.alt) {
    // Shift+Tab, for terminals whose Shift+Tab sends a plain TAB.
    key = Key::Tab;
    mods = Modifiers{.shift = true};
  } else if (mods.alt && !mods.ctrl && !mods.shift && IsCtrlCursorKey(key)) {
    // Alt with a cursor key stands for Ctrl with it (the keyboard gives
    // Alt with these keys no meaning), for terminals or links that lose
    // Ctrl on them.
    mods = Modifiers{.ctrl = true};
  }
  bool numLock = locks_.numLock;
  if (e.keypad >= 0) numLock = (e.keypad == 1) != mods.shift;  // what the terminal said the key did
  auto stroke = BiosStroke(key, mods, numLock, locks_.capsLock);
  if (!stroke) return;
  if (e.keypad >= 0 && !mods.shift && stroke->ch != 0 && !locks_.numLock) {
    // The terminal typed the keypad key's digit, but the lock state the key
    // reader will see has Num Lock off, and with it off a keypad "0" is
    // the BIOS's sign of Shift+Ins. The digit goes in as the character typed.
    emitCharacter(stroke->ch, out);
    return;
  }
  stroke->shiftFlags = static_cast<uint8_t>((stroke->shiftFlags & 0x0F) | locks_.bits());
  out.push_back(*stroke);
}

}  // namespace pel
