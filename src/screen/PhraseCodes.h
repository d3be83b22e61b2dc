#pragma once
// The phrase code language: the codes a phrase may hold (pronoun codes
// "$+2", word codes "^AV"/"^AJ", number codes "#", list brackets), the
// check that refuses malformed phrases and the texts the function keys
// type into phrase fields.

#include <array>
#include <string_view>

namespace pel {

struct ScreenContext;

// F1-F12 in a text field insert these code texts.
inline constexpr std::array<std::string_view, 12> kFKeyCodeTexts = {
    "$-1", "$+2", "$+3", "$-4", "$+5", "$+6", "$-7", "$-8", "$-9", "$-0", "^AV", "^AJ"};

// The code text of a function key code (F1 459 .. F12 470); empty for any
// other key.
std::string_view FKeyCodeText(int keyCode);

// Most word and number codes one phrase may hold together.
constexpr int kMaxPhraseValueCodes = 4;

// 0 when the phrase is well formed, otherwise the 1-based position of the
// first offending character. An empty phrase is well formed.
int CheckPhrase(std::string_view phrase);

// Shows the illegal phrase message over the screen behind the form's
// dialog and waits for Space; the screen is put back afterwards.
void ShowIllegalPhrase(ScreenContext& p);

}  // namespace pel
