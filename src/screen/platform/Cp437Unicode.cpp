/*
 * Converts between code page 437 bytes, Unicode code points and UTF-8. One glyph table is the
 * source for both directions: a UTF-8 table is computed from it at compile time, and a reverse map
 * is built from it on the first lookup that needs one. The whole-text functions go through these
 * character by character but pass control characters straight through, so a control byte in a text
 * stays a control and does not become its glyph.
 */
#include "screen/platform/Cp437Unicode.h"

#include <array>
#include <unordered_map>

namespace pel {

namespace {

// What the PC draws for each byte. Position 0 draws nothing, so it is a
// blank here; 255 is the no-break space.
constexpr std::array<char32_t, 256> kGlyphs = {
    0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,
    0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,
    0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,
    0x0020, 0x0021, 0x0022, 0x0023, 0x0024, 0x0025, 0x0026, 0x0027,
    0x0028, 0x0029, 0x002A, 0x002B, 0x002C, 0x002D, 0x002E, 0x002F,
    0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035, 0x0036, 0x0037,
    0x0038, 0x0039, 0x003A, 0x003B, 0x003C, 0x003D, 0x003E, 0x003F,
    0x0040, 0x0041, 0x0042, 0x0043, 0x0044, 0x0045, 0x0046, 0x0047,
    0x0048, 0x0049, 0x004A, 0x004B, 0x004C, 0x004D, 0x004E, 0x004F,
    0x0050, 0x0051, 0x0052, 0x0053, 0x0054, 0x0055, 0x0056, 0x0057,
    0x0058, 0x0059, 0x005A, 0x005B, 0x005C, 0x005D, 0x005E, 0x005F,
    0x0060, 0x0061, 0x0062, 0x0063, 0x0064, 0x0065, 0x0066, 0x0067,
    0x0068, 0x0069, 0x006A, 0x006B, 0x006C, 0x006D, 0x006E, 0x006F,
    0x0070, 0x0071, 0x0072, 0x0073, 0x0074, 0x0075, 0x0076, 0x0077,
    0x0078, 0x0079, 0x007A, 0x007B, 0x007C, 0x007D, 0x007E, 0x2302,
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};

// Each glyph's UTF-8 bytes, worked out when the program is compiled: the
// renderer looks one up for every cell it draws.
struct Utf8Table {
  std::array<std::array<char, 4>, 256> bytes{};
  // How many of the four bytes count; the rest stay zero and are not part of the glyph.
  std::array<uint8_t, 256> length{};
  constexpr Utf8Table() {
    for (size_t i = 0; i < 256; ++i) {
      const char32_t cp = kGlyphs[i];
      std::array<char, 4>& b = bytes[i];
      if (cp < 0x80) {
        b[0] = static_cast<char>(cp);
        length[i] = 1;
      } else if (cp < 0x800) {
        // Byte 130 is U+00E9: 0xC0 | 3 gives 0xC3 and 0x80 | 0x29 gives 0xA9.
        b[0] = static_cast<char>(0xC0 | (cp >> 6));
        b[1] = static_cast<char>(0x80 | (cp & 0x3F));
        length[i] = 2;
      } else {
        // Three bytes are enough because no glyph in the table lies above U+FFFF; a larger one
        // would need a fourth branch here.
        b[0] = static_cast<char>(0xE0 | (cp >> 12));
        b[1] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        b[2] = static_cast<char>(0x80 | (cp & 0x3F));
        length[i] = 3;
      }
    }
  }
};

constexpr Utf8Table kUtf8;

const std::unordered_map<char32_t, uint8_t>& Reverse() {
  static const std::unordered_map<char32_t, uint8_t> map = [] {
    std::unordered_map<char32_t, uint8_t> m;
    // Starts at 1 because position 0 is a blank too: emplace keeps the first entry for a key, and
    // U+0020 has to belong to 32.
    for (int i = 1; i < 256; ++i) m.emplace(kGlyphs[static_cast<size_t>(i)], static_cast<uint8_t>(i));
    // Characters that look the same and that keyboards and documents use
    // in place of the code page's own.
    static constexpr std::pair<char32_t, uint8_t> kAlternatives[] = {
        {0x03B2, 225}, {0x00B5, 230}, {0x2211, 228}, {0x2126, 234}, {0x2205, 237}, {0x00F8, 237},
        {0x03D5, 237}, {0x2208, 238},
    };
    // These work in one direction only: U+00F8 gives 237, but 237 still turns into U+03C6.
    for (const auto& [cp, ch] : kAlternatives) m.emplace(cp, ch);
    return m;
  }();
  return map;
}

}  // namespace

char32_t Cp437ToUnicode(uint8_t ch) { return kGlyphs[ch]; }

// The view points into the static table, so it stays valid for the whole run.
std::string_view Cp437Utf8(uint8_t ch) {
  return std::string_view(kUtf8.bytes[ch].data(), kUtf8.length[ch]);
}

std::optional<uint8_t> UnicodeToCp437(char32_t cp) {
  // Byte 127 is still reachable, through its glyph U+2302, but not through U+007F.
  if (cp < 0x20 || cp == 0x7F || (cp >= 0x80 && cp < 0xA0)) return std::nullopt;
  // From 0x20 to 0x7E the code page equals ASCII, so plain text never touches the map.
  if (cp < 0x7F) return static_cast<uint8_t>(cp);
  const auto& m = Reverse();
  const auto it = m.find(cp);
  if (it == m.end()) return std::nullopt;
  return it->second;
}

// A value above U+10FFFF appends nothing.
void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp <= 0x10FFFF) {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

std::string Cp437TextToUtf8(std::string_view text) {
  std::string out;
  // Only a lower bound: a glyph can take up to three bytes, and the string then grows.
  out.reserve(text.size());
  for (const char c : text) {
    const auto u = static_cast<uint8_t>(c);
    if (u < 0x20 || u == 0x7F) {
      out += c;
    } else {
      out += Cp437Utf8(u);
    }
  }
  return out;
}

// `s` must not be empty, as its first byte is read unchecked. `cp` is only meaningful when the
// result is positive; after 0 or -1 it may hold a partial value.
int DecodeUtf8(std::string_view s, char32_t& cp) {
  const auto b0 = static_cast<uint8_t>(s[0]);
  int len = 0;
  if (b0 < 0x80) {
    cp = b0;
    // 0xC0 and 0xC1 could only begin overlong forms of ASCII, so two-byte leads start at 0xC2.
    return 1;
  } else if (b0 >= 0xC2 && b0 <= 0xDF) {
    len = 2;
    cp = b0 & 0x1F;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    len = 3;
    cp = b0 & 0x0F;
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    len = 4;
    cp = b0 & 0x07;
  } else {
    return -1;
  }
  for (int i = 1; i < len; ++i) {
    // The bytes that are there are judged before a shortage is reported: E2 96 gives 0, but E2 41
    // gives -1.
    if (static_cast<size_t>(i) >= s.size()) return 0;
    const auto b = static_cast<uint8_t>(s[static_cast<size_t>(i)]);
    if ((b & 0xC0) != 0x80) return -1;
    // Each byte adds six bits: E2 96 88 goes from 0x2 to 0x96 to 0x2588.
    cp = (cp << 6) | (b & 0x3F);
  }
  return len;
}

// `utf8` must not be a view of `out`, which is cleared first. On failure `out` keeps what was
// converted up to that point.
bool Utf8ToCp437Text(std::string_view utf8, std::string& out, char32_t& missing) {
  out.clear();
  missing = 0;
  size_t at = 0;
  while (at < utf8.size()) {
    char32_t cp = 0;
    const int length = DecodeUtf8(utf8.substr(at), cp);
    // The whole text is at hand, so a character cut off at its end is an error here as well.
    if (length <= 0) return false;
    at += static_cast<size_t>(length);
    // Handled before the lookup, because UnicodeToCp437 refuses control characters.
    if (cp < 0x20 || cp == 0x7F) {
      out += static_cast<char>(cp);
      continue;
    }
    const std::optional<uint8_t> byte = UnicodeToCp437(cp);
    if (!byte) {
      missing = cp;
      return false;
    }
    out += static_cast<char>(*byte);
  }
  return true;
}

}  // namespace pel
