/*
 * Maps phrase keys to slots 1-40 and back, and packs signed numbers into two characters. Entry
 * rendering uses the first to find an item's phrase and NumberSlotText to fill its number codes.
 */
#include "rendering/PhraseLetters.h"

#include <algorithm>
#include <cstdlib>

namespace pel {

namespace {
// Position is the slot number less one: "A" is slot 1, "1" is 27, "#" is 40. Reordering would make
// stored items point at other phrases.
constexpr std::string_view kLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ1234567890=[]#";
}

int PhraseSlotOfKey(int keyCode) {
  if (keyCode >= 301 && keyCode <= 340) return keyCode - 300;
  if (keyCode < 0 || keyCode > 255) return 0;
  const auto pos = kLetters.find(static_cast<char>(keyCode));
  return pos == std::string_view::npos ? 0 : static_cast<int>(pos) + 1;
}

int PhraseLetterOfSlot(int slot) {
  if (slot < 1 || slot > 40) return 0;
  return static_cast<unsigned char>(kLetters[static_cast<size_t>(slot - 1)]);
}

std::optional<int> DecodeNumberSlot(std::string_view slot) {
  if (slot.size() < 2 || slot.substr(0, 2) == "  ") return std::nullopt;
  const int h = static_cast<unsigned char>(slot[0]);
  const int l = static_cast<unsigned char>(slot[1]);
  if (h < 135) return (h - 35) * 100 + (l - 35);
  return -((h - 135) * 100 + (l - 35));
}

std::string NumberSlotText(std::string_view slot) {
  const auto n = DecodeNumberSlot(slot);
  if (!n) return {};
  // An integer has no negative zero, so the sign is read from the first character again.
  if (*n == 0 && static_cast<unsigned char>(slot[0]) >= 135) return "-0";
  return std::to_string(*n);
}

std::string EncodeNumberSlot(int n, bool negative) {
  negative = negative || n < 0;
  // Four digits is all two characters hold; a larger number would read back
  // with the wrong sign, so it is held at the largest.
  const int magnitude = std::min(std::abs(n), 9999);
  std::string s(2, ' ');
  // 1234 gives codes 47 and 69; -1234 gives 147 and 69. Neither code falls below 35, so no number
  // reads as blanks.
  s[0] = static_cast<char>(35 + magnitude / 100 + (negative ? 100 : 0));
  s[1] = static_cast<char>(35 + magnitude % 100);
  return s;
}

}  // namespace pel
