#pragma once
// Phrase letters and slots, and the stored form of the numbers in an entry
// item's value slots.

#include <optional>
#include <string>
#include <string_view>

namespace pel {

// Slot 1-40 of a phrase letter key code or an Alt code 301-340; 0 otherwise.
int PhraseSlotOfKey(int keyCode);
// The character code of the phrase letter of slot 1-40; 0 otherwise.
int PhraseLetterOfSlot(int slot);

// The number held in a two-character value slot; nothing for two blanks.
// The text form keeps the sign of a stored -0 ("-0").
std::optional<int> DecodeNumberSlot(std::string_view slot);
std::string NumberSlotText(std::string_view slot);
// The two characters that store n (-9999..9999; beyond, the nearest end).
// `negative` keeps the sign of a typed -0.
std::string EncodeNumberSlot(int n, bool negative = false);

// The paragraph item: character 238 and "new para".
inline const std::string kParagraphItem = std::string(1, '\xEE') + "new para";

}  // namespace pel
