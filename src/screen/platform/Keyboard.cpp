#include "screen/platform/Keyboard.h"

namespace pel {

bool Keyboard::push(const KeyStroke& stroke) {
  const int after = next(tail_);
  if (after == head_) return false;
  slots_[static_cast<size_t>((tail_ - kBufferStart) / 2)] = stroke;
  tail_ = after;
  return true;
}

KeyStroke Keyboard::take() {
  if (empty()) return {};
  KeyStroke s = slots_[static_cast<size_t>((head_ - kBufferStart) / 2)];
  head_ = next(head_);
  // The lock bits are the program's own (it switches them off at start and
  // back on at the end); the modifiers come from the key press.
  shiftFlags_ = static_cast<uint8_t>((shiftFlags_ & 0xF0) | (s.shiftFlags & 0x0F));
  return s;
}

}  // namespace pel
