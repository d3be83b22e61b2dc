#pragma once
// The character set the terminal shows, and how each of the 256 code page
// 437 characters is sent to it. A UTF-8 terminal gets every glyph as it is.
// Any other gets, for each character: the byte of its own character set
// where the set has the character (é in ISO 8859-1), else the terminal's
// line-drawing set for frames, blocks and a few symbols (terminfo's acsc,
// entered and left with smacs and rmacs, as curses does; double lines as
// the single lines the set has), else the nearest ASCII character. The
// table is made once at start, so drawing a cell costs one look-up.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace pel {

// The terminal's answer to the probe written at start: a two-byte UTF-8
// character after the cursor was placed, then a request for the cursor's
// position.
enum class CursorProbe {
  Unanswered,   // no answer in time (or the probe could not be made)
  OneColumn,    // the character took one column: the terminal reads UTF-8
  MoreColumns,  // it took two (each byte a character) or none
};

// What the probe's answer says, from the column the character was written
// at and the column the cursor was reported at.
CursorProbe ProbeAnswerFor(int writtenAt, int reportedAt);

// True for the names UTF-8 goes by ("UTF-8", "utf8", in any case).
bool CodesetIsUtf8(std::string_view codeset);

// The character set of the locale the environment names for characters
// (LC_ALL, LC_CTYPE, LANG), as nl_langinfo(CODESET) gives it. Where the
// system lacks that locale, the codeset its name gives ("en_GB.UTF-8"
// gives "UTF-8"), since the name still tells what the terminal was set up
// for; with no name, or none with a codeset, the C locale's ASCII.
std::string EnvironmentCodeset();

// Whether the terminal is sent UTF-8. A UTF-8 locale decides at once. A
// locale of another set does not decide alone: a UTF-8 terminal reached
// over ssh often arrives with LANG=C or with a locale the remote system
// lacks, and it shows UTF-8 well; so the terminal's own answer to the
// probe decides, and where it gave none, TERM: the terminals that know
// no other encoding are taken as UTF-8, the rest as the locale says.
bool TerminalTakesUtf8(std::string_view codeset, CursorProbe probe, const char* term);

// A terminal's line-drawing set as terminfo describes it: acsc pairs the
// VT100's line-drawing letters with the characters this terminal shows
// them by while smacs is in force; rmacs leaves the set and enacs (where
// given) makes it available once at start.
struct LineDrawingSet {
  std::string acsc, smacs, rmacs, enacs;
};

// How each code page 437 character is sent.
struct GlyphTable {
  std::array<std::array<char, 4>, 256> bytes{};
  std::array<uint8_t, 256> length{};
  // 1 where the character is sent in the line-drawing set.
  std::array<uint8_t, 256> lineDrawing{};
  // smacs, rmacs and enacs; empty where the line-drawing set is not used.
  std::string enterLineDrawing, leaveLineDrawing, enableLineDrawing;
  std::string codeset = "UTF-8";

  std::string_view glyph(uint8_t ch) const { return std::string_view(bytes[ch].data(), length[ch]); }
  bool utf8() const { return CodesetIsUtf8(codeset); }
  bool usesLineDrawing() const { return !enterLineDrawing.empty(); }
};

// Every character as its UTF-8 glyph.
const GlyphTable& Utf8Glyphs();
// The characters for a terminal of `codeset` (iconv's names, as
// nl_langinfo gives them) with the line-drawing set `lines` (none: frames
// in ASCII). A UTF-8 codeset gives Utf8Glyphs().
GlyphTable GlyphsFor(std::string_view codeset, const std::optional<LineDrawingSet>& lines);

// What each byte stands for when a terminal of a set of one byte a
// character (ISO 8859-1, ASCII) sends it as typed text: the Unicode
// character, or 0 where the set has none there. Bytes below 0x80 are
// ASCII (control bytes included) in every such set; 0x80-0x9F, the C1
// control characters where the set has them, are no characters.
using ByteCharacters = std::array<char32_t, 256>;
// The table for `codeset` (iconv's names), made through iconv; none for
// UTF-8, nor for a set that spends more than one byte on some characters,
// whose typed bytes are read as UTF-8.
std::optional<ByteCharacters> TypedCharactersOf(std::string_view codeset);

// The character's one-byte form in `codeset` through iconv's
// transliteration ("e" for é in ASCII), if it has one that a terminal
// shows: not "?", not a control byte. Transliteration depends on the
// locale in force, and the C locale's knows no accented letters, so it is
// tried under a UTF-8 locale and under the C locale (which knows Greek).
std::optional<char> Transliterated(char32_t cp, std::string_view codeset);

// The nearest ASCII character to each code page 437 character, the last
// resort where neither the terminal's set nor transliteration has one.
char AsciiLookalike(uint8_t ch);

}  // namespace pel
