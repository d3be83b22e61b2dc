#pragma once
// The BIOS keyboard buffer (0040:001E-003D, head at 001A, tail at 001C) and
// the shift-state byte (0040:0017). Consoles push key strokes into it; the
// key reader takes them out exactly as it would on a PC.

#include <array>
#include <cstdint>

#include "screen/platform/BiosKeys.h"

namespace pel {

class Keyboard {
 public:
  static constexpr int kBufferStart = 0x1E;
  static constexpr int kBufferEnd = 0x3E;
  static constexpr int kSlots = (kBufferEnd - kBufferStart) / 2;

  // Adds a stroke at the tail; a full buffer drops it (and the PC beeps).
  bool push(const KeyStroke& stroke);
  bool empty() const { return head_ == tail_; }
  // How many more strokes fit (15 when empty: one slot always stays free).
  int room() const { return kSlots - 1 - (tail_ - head_ + 2 * kSlots) % (2 * kSlots) / 2; }
  // Takes the stroke at the head. The shift-state byte becomes the state at
  // the moment of that key press, so a reader that looks at the flags after
  // taking a key sees the modifiers that went with it.
  KeyStroke take();
  // Head := tail.
  void flush() { head_ = tail_; }

  int head() const { return head_; }
  int tail() const { return tail_; }

  uint8_t shiftFlags() const { return shiftFlags_; }
  void setShiftFlags(uint8_t flags) { shiftFlags_ = flags; }

 private:
  static int next(int offset) { return offset + 2 >= kBufferEnd ? kBufferStart : offset + 2; }
  std::array<KeyStroke, kSlots> slots_{};
  int head_ = kBufferStart;
  int tail_ = kBufferStart;
  uint8_t shiftFlags_ = 0;
};

}  // namespace pel
