#pragma once
// Code page 437 and Unicode: the glyph of every one of the 256 characters
// (the control positions 0-31 and 127 included, as the PC's character
// generator draws them), and the way back for typed or pasted text.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace pel {

// The Unicode character the PC draws for a code page 437 byte.
char32_t Cp437ToUnicode(uint8_t ch);
// The same as UTF-8 bytes (1 to 3 of them), precomputed.
std::string_view Cp437Utf8(uint8_t ch);
// The code page 437 byte for a Unicode character, if the code page has it.
// The glyphs of the control positions map back to them (U+263A to 1), and
// the usual alternatives are accepted (U+00DF sharp s and U+03B2 beta
// both give 225; U+00B5 micro and U+03BC mu give 230; U+2211 and U+03A3
// give 228; U+2126 ohm and U+03A9 give 234; U+2205 and U+00F8, U+03C6
// give 237; U+2208 and U+03B5 give 238). Control characters have no byte.
std::optional<uint8_t> UnicodeToCp437(char32_t cp);
// A code page 437 text as UTF-8 text for the host: every printable
// character as its glyph, the control characters (line ends, tabs, form
// feeds) left as they are.
std::string Cp437TextToUtf8(std::string_view text);
// One UTF-8 character at the start of s: its byte count, 0 when more
// bytes are needed, -1 when the bytes are not UTF-8.
int DecodeUtf8(std::string_view s, char32_t& cp);
// UTF-8 text as code page 437. False when it is not UTF-8 or holds a
// character the code page does not have (`missing` then tells which; 0
// for bytes that are not UTF-8); control characters are kept as they are.
bool Utf8ToCp437Text(std::string_view utf8, std::string& out, char32_t& missing);
// Appends the UTF-8 encoding of a code point (up to U+10FFFF).
void AppendUtf8(std::string& out, char32_t cp);

}  // namespace pel
