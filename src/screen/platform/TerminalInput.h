#pragma once
// Terminal input as the keyboard BIOS would have buffered it: the bytes a
// terminal sends (plain characters as UTF-8 or in the terminal's own set
// of one byte a character, control characters, the
// escape sequences of xterm, VT, rxvt and the Linux console, xterm's
// modifyOtherKeys forms and the kitty keyboard protocol) become the
// (character, scan code, shift flags) strokes of the same keys pressed on
// a UK PC keyboard. Pure: no file descriptors, no clock; the console feeds
// it bytes and tells it when the short wait after a lone ESC has run out.
//
// Keys a legacy terminal cannot tell apart have chords that work in every
// terminal:
//   Ctrl+Alt+I                     Ctrl+I
//   Ctrl+Alt+M                     Ctrl+M
//   Ctrl+J                         Ctrl+Enter
//   Alt+Backspace or Ctrl+Alt+H    Ctrl+Backspace
//   Ctrl+Alt+P                     Print Screen
//   Ctrl+Alt+S                     Scroll Lock (switches it on and off)
// Alt+Tab, Ctrl+Tab and Alt+Enter also give Ctrl+I and Ctrl+M where the
// terminal and the desktop let them through, and the NUL byte (Ctrl+2,
// or Ctrl+Space in some terminals) gives Ctrl+2.

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "screen/platform/BiosKeys.h"
#include "screen/platform/TerminalCharset.h"

namespace pel {

struct InputEvent;  // one key, character or report, as parsed

// What the Linux console's function key strings (F1's to F20's) stand
// for: the keymap says which key sends each, alone or with Shift. The
// kernel's own keymap sends F11's and F12's strings for F11 and F12 and
// for Shift+F1 and Shift+F2, and F13's to F20's for Shift+F3 to Shift+F10;
// Debian's UK keymap sends F13's to F20's for Shift+F1 to Shift+F8.
struct FunctionKeyMap {
  static constexpr int kStrings = 20;
  std::array<Key, kStrings> plain{};    // the key that sends the string alone, or Key::None
  std::array<Key, kStrings> shifted{};  // the key that sends it with Shift held, or Key::None
  static FunctionKeyMap KernelDefault();
};

struct LockState {
  bool numLock = false;
  bool capsLock = false;
  bool scrollLock = false;
  // The lock bits of the BIOS shift-state byte.
  uint8_t bits() const;
};

class TerminalInput {
 public:
  // The modifier keys held right now, for terminals that send the same
  // bytes whether or not Ctrl or Shift is held (the Linux console can be
  // asked). Consulted only for keys whose bytes carry no modifiers.
  using ModifierSource = std::function<std::optional<Modifiers>()>;
  void setModifierSource(ModifierSource source) { modifierSource_ = std::move(source); }

  // Takes the bytes that arrived and appends the strokes they complete.
  // An incomplete sequence is kept for the next call.
  void feed(std::string_view bytes, std::vector<KeyStroke>& out);
  // True while bytes wait for the rest of a sequence (a lone ESC above all).
  // Not while a paste is coming in: that waits for its end marker only.
  bool pending() const { return !buffer_.empty() && !pasting_; }

  // Bracketed paste: what the terminal sends between ESC [ 200 ~ and
  // ESC [ 201 ~ is text pasted, never keys. Each paste, once complete, is
  // taken here as code page 437 characters, with line ends, tabs, other
  // control characters and characters the code page lacks left out.
  bool takePaste(std::string& text);
  // A paste is coming in: its end marker has not come yet.
  bool pasting() const { return pasting_; }
  // The terminal has gone quiet in the middle of a paste (the end marker
  // lost): what came is the paste, and what comes next is keys again.
  void endPaste();
  // No more bytes came within the short wait: what is held is taken as
  // typed (a lone ESC is the Escape key, ESC [ is Alt+[); the rest of an
  // unfinished sequence is dropped.
  void expire(std::vector<KeyStroke>& out);

  // The lock keys as far as the terminal shows them (the kitty protocol
  // reports Caps Lock and Num Lock; Scroll Lock is switched by its key
  // there and by Ctrl+Alt+S everywhere).
  const LockState& locks() const { return locks_; }
  void setLocks(const LockState& locks) { locks_ = locks; }
  // True once the terminal answered the kitty keyboard protocol query.
  bool kittyProtocol() const { return kitty_; }
  // A key came as a character that a terminal sending Alt as the eighth
  // bit gives for Alt with a letter or digit (Alt+A as "á").
  bool metaCharacterSeen() const { return metaSeen_; }
  // The modifyOtherKeys level the terminal reported (0 until it answers).
  int otherKeysLevel() const { return otherKeysLevel_; }
  // The last cursor position the terminal reported (CSI row ; column R)
  // for a row other than the first, taken once.
  struct CursorReport {
    int row = 0, column = 0;
  };
  std::optional<CursorReport> takeCursorReport() { return std::exchange(cursorReport_, std::nullopt); }
  // The Linux console's own sequences: a bare CSI P is its Pause key there,
  // and its function key strings are read by the keymap in force.
  void setLinuxConsole(bool on) { linuxConsole_ = on; }
  void setFunctionKeyMap(const FunctionKeyMap& map) { functionKeys_ = map; }
  // How typed and pasted characters come: as UTF-8 (none, the start), or
  // one byte each in the terminal's own set by this table. A byte of 0x80
  // or more is then always that set's character (é from a Latin-1
  // terminal, or a byte the set leaves out, dropped as any unknown byte),
  // never a key with Alt: Alt comes as ESC before the key.
  void setTypedCharacters(const std::optional<ByteCharacters>& table) { typedCharacters_ = table; }
  // The terminal's erase character is BS (stty erase ^H): its Backspace key
  // sends the BS byte, which is then Backspace wherever Ctrl+H is known to
  // come as a sequence of its own.
  void setEraseIsBackspaceByte(bool on) { eraseIsBs_ = on; }

 private:
  void emit(const InputEvent& e, std::vector<KeyStroke>& out);
  void emitCharacter(uint8_t ch, std::vector<KeyStroke>& out) const;
  void takeLocks(int modifierParameter, bool kittyForm);

  // Takes pasted bytes from the start of buffer_; returns how many.
  size_t feedPaste();

  std::string buffer_;
  bool pasting_ = false;
  std::string paste_;                // the paste coming in
  std::vector<std::string> pastes_;  // complete pastes not yet taken
  ModifierSource modifierSource_;
  LockState locks_;
  bool kitty_ = false;
  int otherKeysLevel_ = 0;
  std::optional<CursorReport> cursorReport_;
  bool linuxConsole_ = false;
  bool eraseIsBs_ = false;
  bool metaSeen_ = false;
  std::optional<ByteCharacters> typedCharacters_;
  FunctionKeyMap functionKeys_ = FunctionKeyMap::KernelDefault();
};

}  // namespace pel
