#include "screen/platform/TerminalCharset.h"

#include <iconv.h>
#include <langinfo.h>
#include <locale.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

#include "screen/platform/Cp437Unicode.h"
#include "screen/platform/TransliterationLocales.h"

namespace pel {

namespace {

// The VT100 line-drawing letter (terminfo's acsc names) of each character
// that has one. Double and mixed lines take the single line of the same
// shape; the three shades take the one checker board.
constexpr std::pair<char32_t, char> kLineDrawingLetters[] = {
    {0x2518, 'j'}, {0x255D, 'j'}, {0x255C, 'j'}, {0x255B, 'j'},  // lower right corners
    {0x2510, 'k'}, {0x2557, 'k'}, {0x2556, 'k'}, {0x2555, 'k'},  // upper right corners
    {0x250C, 'l'}, {0x2554, 'l'}, {0x2553, 'l'}, {0x2552, 'l'},  // upper left corners
    {0x2514, 'm'}, {0x255A, 'm'}, {0x2559, 'm'}, {0x2558, 'm'},  // lower left corners
    {0x253C, 'n'}, {0x256C, 'n'}, {0x256B, 'n'}, {0x256A, 'n'},  // crossings
    {0x2500, 'q'}, {0x2550, 'q'},                                // horizontal lines
    {0x251C, 't'}, {0x2560, 't'}, {0x255F, 't'}, {0x255E, 't'},  // tees pointing right
    {0x2524, 'u'}, {0x2563, 'u'}, {0x2562, 'u'}, {0x2561, 'u'},  // tees pointing left
    {0x2534, 'v'}, {0x2569, 'v'}, {0x2568, 'v'}, {0x2567, 'v'},  // tees pointing up
    {0x252C, 'w'}, {0x2566, 'w'}, {0x2565, 'w'}, {0x2564, 'w'},  // tees pointing down
    {0x2502, 'x'}, {0x2551, 'x'},                                // vertical lines
    {0x2591, 'a'}, {0x2592, 'a'}, {0x2593, 'a'},                 // shades
    {0x2588, '0'},                                               // full block
    {0x2666, '`'},                                               // diamond
    {0x00B0, 'f'}, {0x00B1, 'g'}, {0x2264, 'y'}, {0x2265, 'z'}, {0x03C0, '{'}, {0x00A3, '}'},
    {0x00B7, '~'}, {0x2219, '~'}, {0x2022, '~'},                 // bullets
    {0x2192, '+'}, {0x2190, ','}, {0x2191, '-'}, {0x2193, '.'},  // arrows
    {0x25BA, '+'}, {0x25C4, ','}, {0x25B2, '-'}, {0x25BC, '.'},  // pointers
};

// The VT100 line-drawing letter of a character, 0 where it has none.
char LineDrawingLetter(char32_t cp) {
  for (const auto& [unicode, letter] : kLineDrawingLetters)
    if (unicode == cp) return letter;
  return 0;
}

// The nearest ASCII character to each code page 437 character (position
// 0 and 255 are blanks).
constexpr char kLowLookalikes[] = " oo*****#o#mfdd*><|!PS-|^v><L-^v";
constexpr char kHighLookalikes[] =
    "CueaaaaceeeiiiAAEaAooouuyOUcLYPfaiounNao?--%%!<>"  // 128-175
    "###|++++++|+++++++++-++++++++=+++++++++++++#####"  // 176-223
    "aBGpSsutFOOd8fen=+><()/~o..vn2# ";                 // 224-255
static_assert(sizeof kLowLookalikes == 33 && sizeof kHighLookalikes == 129);

// A byte a terminal of a single-byte set shows as one character: not a
// control character of either half (0x80-0x9F would be read as C1
// controls, 0x9B as the start of a control sequence).
bool ShowableByte(unsigned char b) { return (b >= 0x20 && b < 0x7F) || b >= 0xA0; }

// An iconv conversion from UTF-8 into one byte of a set, closed when it
// goes.
class OneByteConversion {
 public:
  explicit OneByteConversion(const std::string& to) : cd_(::iconv_open(to.c_str(), "UTF-8")) {}
  ~OneByteConversion() {
    if (ok()) ::iconv_close(cd_);
  }
  OneByteConversion(const OneByteConversion&) = delete;
  OneByteConversion& operator=(const OneByteConversion&) = delete;
  bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

  // The character in the target set, when it converts whole into a single
  // byte a terminal shows.
  std::optional<char> of(char32_t cp) {
    if (!ok()) return std::nullopt;
    std::string in;
    AppendUtf8(in, cp);
    char out[16];
    char* inPtr = in.data();
    size_t inLeft = in.size();
    char* outPtr = out;
    size_t outLeft = sizeof out;
    ::iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    const size_t converted = ::iconv(cd_, &inPtr, &inLeft, &outPtr, &outLeft);
    // A flush, for the sets that hold a shift state.
    if (converted != static_cast<size_t>(-1)) ::iconv(cd_, nullptr, nullptr, &outPtr, &outLeft);
    if (converted == static_cast<size_t>(-1) || inLeft != 0 || sizeof out - outLeft != 1) return std::nullopt;
    const auto b = static_cast<unsigned char>(out[0]);
    if (!ShowableByte(b)) return std::nullopt;
    return static_cast<char>(b);
  }

 private:
  iconv_t cd_;
};

// iconv's transliteration into a set, under each locale that knows some
// of it in turn.
class Transliteration {
 public:
  explicit Transliteration(std::string_view codeset)
      : convert_(std::string(codeset) + "//TRANSLIT"), locales_(/*environmentFirst=*/false) {}

  std::optional<char> of(char32_t cp) {
    if (!convert_.ok()) return std::nullopt;
    std::optional<char> found;
    locales_.untilOneGives([&] {
      found = convert_.of(cp);
      // "?" is what transliteration gives for a character it does not know.
      if (found && *found == '?' && cp != U'?') found.reset();
      return found.has_value();
    });
    return found;
  }

 private:
  OneByteConversion convert_;
  TransliterationLocales locales_;
};

// The codeset part of a locale name: "UTF-8" of "en_GB.UTF-8@euro".
std::string CodesetOfName(std::string_view name) {
  const size_t dot = name.find('.');
  if (dot == std::string_view::npos) return {};
  const std::string_view rest = name.substr(dot + 1);
  return std::string(rest.substr(0, rest.find('@')));
}

// The locale name the environment gives for characters, as setlocale
// would read it.
std::string LocaleNameForCharacters() {
  for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    const char* value = std::getenv(variable);
    if (value != nullptr && *value != '\0') return value;
  }
  return {};
}

// The terminals that show nothing but UTF-8, by their TERM.
bool Utf8OnlyTerminal(std::string_view term) {
  static constexpr std::string_view kPrefixes[] = {"xterm-kitty", "alacritty", "foot", "wezterm", "contour",
                                                   "xterm-ghostty"};
  for (const std::string_view p : kPrefixes)
    if (term.starts_with(p)) return true;
  return false;
}

}  // namespace

CursorProbe ProbeAnswerFor(int writtenAt, int reportedAt) {
  return reportedAt == writtenAt + 1 ? CursorProbe::OneColumn : CursorProbe::MoreColumns;
}

bool CodesetIsUtf8(std::string_view codeset) {
  std::string folded;
  for (const char c : codeset)
    if (c != '-' && c != '_') folded += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return folded == "utf8";
}

std::string EnvironmentCodeset() {
  // A locale whose name says UTF-8 (almost every one today) is UTF-8
  // whether it is installed or not: no locale data need be loaded for it,
  // which would cost every start its page faults.
  const std::string named = CodesetOfName(LocaleNameForCharacters());
  if (CodesetIsUtf8(named)) return named;
  // newlocale reads the environment as setlocale(LC_CTYPE, "") would,
  // without changing the locale the rest of the program runs in.
  if (const locale_t environment = ::newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(nullptr))) {
    std::string codeset = ::nl_langinfo_l(CODESET, environment);
    ::freelocale(environment);
    return codeset;
  }
  return named.empty() ? "ANSI_X3.4-1968" : named;
}

bool TerminalTakesUtf8(std::string_view codeset, CursorProbe probe, const char* term) {
  if (CodesetIsUtf8(codeset)) return true;
  switch (probe) {
    case CursorProbe::OneColumn: return true;
    case CursorProbe::MoreColumns: return false;
    case CursorProbe::Unanswered: break;
  }
  return term != nullptr && Utf8OnlyTerminal(term);
}

const GlyphTable& Utf8Glyphs() {
  static const GlyphTable table = [] {
    GlyphTable t;
    for (size_t i = 0; i < 256; ++i) {
      const std::string_view g = Cp437Utf8(static_cast<uint8_t>(i));
      t.length[i] = static_cast<uint8_t>(g.size());
      std::memcpy(t.bytes[i].data(), g.data(), g.size());
    }
    return t;
  }();
  return table;
}

std::optional<char> Transliterated(char32_t cp, std::string_view codeset) {
  Transliteration transliterate(codeset);
  return transliterate.of(cp);
}

std::optional<ByteCharacters> TypedCharactersOf(std::string_view codeset) {
  if (CodesetIsUtf8(codeset)) return std::nullopt;
  const iconv_t cd = ::iconv_open("UTF-32LE", std::string(codeset).c_str());
  if (cd == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
  ByteCharacters table{};
  bool oneByteEach = true;
  for (size_t b = 0; b < 0x80; ++b) table[b] = static_cast<char32_t>(b);
  for (size_t b = 0x80; b < 256 && oneByteEach; ++b) {
    char in = static_cast<char>(b);
    unsigned char out[8];
    char* inPtr = &in;
    size_t inLeft = 1;
    char* outPtr = reinterpret_cast<char*>(out);
    size_t outLeft = sizeof out;
    ::iconv(cd, nullptr, nullptr, nullptr, nullptr);
    if (::iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<size_t>(-1)) {
      // The first byte of a longer character: not a set of one byte each.
      if (errno == EINVAL) oneByteEach = false;
      continue;  // EILSEQ: a byte the set leaves out
    }
    if (sizeof out - outLeft != 4) continue;
    const char32_t cp = static_cast<char32_t>(out[0]) | static_cast<char32_t>(out[1]) << 8 |
                        static_cast<char32_t>(out[2]) << 16 | static_cast<char32_t>(out[3]) << 24;
    if (cp >= 0xA0) table[b] = cp;
  }
  ::iconv_close(cd);
  if (!oneByteEach) return std::nullopt;
  return table;
}

char AsciiLookalike(uint8_t ch) {
  if (ch < 32) return kLowLookalikes[ch];
  if (ch == 127) return '^';
  if (ch < 127) return static_cast<char>(ch);
  return kHighLookalikes[ch - 128];
}

GlyphTable GlyphsFor(std::string_view codeset, const std::optional<LineDrawingSet>& lines) {
  if (CodesetIsUtf8(codeset)) return Utf8Glyphs();
  GlyphTable t;
  t.codeset = std::string(codeset);
  // The line-drawing set is used only with all three of its strings.
  const bool drawLines = lines && !lines->acsc.empty() && !lines->smacs.empty() && !lines->rmacs.empty();
  if (drawLines) {
    t.enterLineDrawing = lines->smacs;
    t.leaveLineDrawing = lines->rmacs;
    t.enableLineDrawing = lines->enacs;
  }
  // What each VT100 letter is shown by in this terminal's set.
  std::array<char, 128> shownBy{};
  if (drawLines) {
    const std::string& acsc = lines->acsc;
    for (size_t i = 0; i + 1 < acsc.size(); i += 2) {
      const auto letter = static_cast<unsigned char>(acsc[i]);
      const auto shown = static_cast<unsigned char>(acsc[i + 1]);
      if (letter < 128 && shown >= 0x20 && shown < 0x7F) shownBy[letter] = static_cast<char>(shown);
    }
  }
  OneByteConversion exact{std::string(codeset)};
  Transliteration transliterate(codeset);
  for (size_t i = 0; i < 256; ++i) {
    const auto ch = static_cast<uint8_t>(i);
    const char32_t cp = Cp437ToUnicode(ch);
    const char letter = drawLines ? LineDrawingLetter(cp) : 0;
    char byte = AsciiLookalike(ch);
    uint8_t inLineDrawing = 0;
    if (ch == 0 || ch == 255 || (cp >= 0x20 && cp < 0x7F)) {
      // ASCII as it is; the blanks as plain spaces, the same in either set.
    } else if (const std::optional<char> own = exact.of(cp)) {
      byte = *own;
    } else if (letter != 0 && shownBy[static_cast<size_t>(letter)] != 0) {
      byte = shownBy[static_cast<size_t>(letter)];
      inLineDrawing = 1;
    } else if (const std::optional<char> near = transliterate.of(cp)) {
      byte = *near;
    }
    t.bytes[i][0] = byte;
    t.length[i] = 1;
    t.lineDrawing[i] = inLineDrawing;
  }
  return t;
}

}  // namespace pel
