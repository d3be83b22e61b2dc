#include "screen/platform/TerminalOutput.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>

namespace pel {

namespace {

constexpr std::array<Rgb, 16> kAnsiColours = {{
    {0, 0, 0}, {170, 0, 0}, {0, 170, 0}, {170, 85, 0}, {0, 0, 170}, {170, 0, 170}, {0, 170, 170}, {170, 170, 170},
    {85, 85, 85}, {255, 85, 85}, {85, 255, 85}, {255, 255, 85}, {85, 85, 255}, {255, 85, 255}, {85, 255, 255},
    {255, 255, 255},
}};

constexpr std::array<int, 6> kCubeLevels = {0, 95, 135, 175, 215, 255};

int Distance(Rgb a, Rgb b) {
  const int dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b;
  return dr * dr + dg * dg + db * db;
}

int NearestCubeIndex(int v) {
  int best = 0;
  for (int i = 1; i < 6; ++i)
    if (std::abs(kCubeLevels[static_cast<size_t>(i)] - v) < std::abs(kCubeLevels[static_cast<size_t>(best)] - v))
      best = i;
  return best;
}

void AppendNumber(std::string& out, unsigned n) {
  char digits[12];
  int len = 0;
  do {
    digits[len++] = static_cast<char>('0' + n % 10);
    n /= 10;
  } while (n != 0);
  while (len > 0) out += digits[--len];
}

bool Contains(const char* text, std::string_view part) {
  return text != nullptr && std::string_view(text).find(part) != std::string_view::npos;
}

int DigitCount(int n) {
  int digits = 1;
  while (n >= 10) {
    n /= 10;
    ++digits;
  }
  return digits;
}

// Characters that show as an empty cell: only their background is seen.
constexpr std::array<bool, 256> kBlanks = [] {
  std::array<bool, 256> blanks{};
  blanks[' '] = blanks[0] = blanks[255] = true;
  return blanks;
}();
[[gnu::always_inline]] inline bool IsBlank(uint8_t ch) { return kBlanks[ch]; }
// Every character, blanks as ' '.
constexpr std::array<uint8_t, 256> kBlankAsSpace = [] {
  std::array<uint8_t, 256> chars{};
  for (size_t ch = 0; ch < 256; ++ch) chars[ch] = kBlanks[ch] ? ' ' : static_cast<uint8_t>(ch);
  return chars;
}();

// Two cells look the same: the same character in the same colours, or both
// blank on the same background. Asked for every cell a frame looks at.
[[gnu::always_inline]] inline bool SameOnScreen(const TerminalRenderer::Shown& a, const TerminalRenderer::Shown& b) {
  const uint64_t differ = a.bits ^ b.bits;
  if (differ >> TerminalRenderer::Shown::kBgShift) return false;
  if ((differ & TerminalRenderer::Shown::kChAndFgMask) == 0) return true;
  return IsBlank(a.ch()) && IsBlank(b.ch());
}

// Bytes of erasing `length` cells: ESC [ n X, or ESC [ K to the row's end.
int EraseCost(int length, bool toRowEnd) { return toRowEnd ? 3 : 3 + DigitCount(length); }

}  // namespace

ColourDepth ColourDepthFor(const char* colorterm, const char* term) {
  if (Contains(colorterm, "truecolor") || Contains(colorterm, "24bit")) return ColourDepth::TrueColour;
  if (Contains(term, "-direct") || Contains(term, "kitty")) return ColourDepth::TrueColour;
  if (Contains(term, "256")) return ColourDepth::Colours256;
  return ColourDepth::Colours16;
}

bool TerminalAddressesCursor(const char* term) {
  if (term == nullptr || *term == '\0') return true;
  const std::string_view t(term);
  return !(t == "unknown" || t == "dumb" || t.starts_with("dumb-"));
}

Rgb EgaToRgb(uint8_t ega) {
  auto level = [ega](int primaryBit, int secondaryBit) {
    return static_cast<uint8_t>(((ega >> primaryBit) & 1 ? 0xAA : 0) + ((ega >> secondaryBit) & 1 ? 0x55 : 0));
  };
  return Rgb{level(2, 5), level(1, 4), level(0, 3)};
}

int Nearest256(Rgb c) {
  const int ri = NearestCubeIndex(c.r), gi = NearestCubeIndex(c.g), bi = NearestCubeIndex(c.b);
  const Rgb cube{static_cast<uint8_t>(kCubeLevels[static_cast<size_t>(ri)]),
                 static_cast<uint8_t>(kCubeLevels[static_cast<size_t>(gi)]),
                 static_cast<uint8_t>(kCubeLevels[static_cast<size_t>(bi)])};
  const int cubeIndex = 16 + 36 * ri + 6 * gi + bi;
  const int average = (c.r + c.g + c.b) / 3;
  const int greyStep = std::clamp((average - 8 + 5) / 10, 0, 23);
  const uint8_t greyLevel = static_cast<uint8_t>(8 + 10 * greyStep);
  const Rgb grey{greyLevel, greyLevel, greyLevel};
  return Distance(c, grey) < Distance(c, cube) ? 232 + greyStep : cubeIndex;
}

int Nearest16(Rgb c) {
  int best = 0;
  for (int i = 1; i < 16; ++i)
    if (Distance(c, kAnsiColours[static_cast<size_t>(i)]) < Distance(c, kAnsiColours[static_cast<size_t>(best)]))
      best = i;
  return best;
}

namespace {

// An EGA colour value and the ANSI colour chosen for it.
struct Chosen {
  uint8_t ega;
  uint8_t ansi;
};

// Backgrounds of the program's palettes. Dark tones (dark blue, dark
// green, dark grey) become black, since terminals have none; the rose and
// crimson of questions and warnings magenta and red, never the 16-colour
// brown, which terminals show as a yellow no white text reads on; light
// grey behind a white screen (its shadow) becomes dark grey so that it
// shows; white stays bright white. The title palette's turning blues
// alternate between cyan and blue so that neighbouring blocks differ even
// where bright backgrounds are shown as normal ones.
constexpr Chosen kBackgrounds16[] = {
    {0, 0}, {1, 4}, {8, 0}, {16, 0}, {56, 0}, {12, 1}, {28, 5}, {60, 1}, {47, 5}, {19, 6},
    {7, 8}, {63, 15}, {31, 14}, {11, 4}, {25, 6}, {20, 1},
};

// The kinds of background, by what can be read on them.
enum class Ground { Dark, Red, Magenta, Cyan, Light };

Ground GroundOf(int ansiBackground) {
  switch (ansiBackground) {
    case 1: case 9: return Ground::Red;
    case 5: case 13: return Ground::Magenta;
    case 2: case 3: case 6: case 10: case 11: case 14: return Ground::Cyan;
    case 7: case 15: return Ground::Light;
    default: return Ground::Dark;
  }
}

// Foregrounds by the kind of background. On dark ones white is bright
// yellow, apart from light grey (37); the teal of a switched-off line
// light grey, apart from light cyan; the bright red that marks a wrong
// character white, which reads on blue where red does not. On red and
// magenta the text is white and what stands apart from it yellow (yellow
// does not read on magenta in every palette: frames there are white). On
// cyan everything is black; on white and light grey the text is blue,
// light grey text dark grey, and bright colours their normal tones.
constexpr Chosen kOnDark[] = {
    {63, 11}, {62, 11}, {7, 7}, {14, 7}, {31, 14}, {59, 14}, {35, 7}, {36, 15}, {56, 8}, {1, 12}, {25, 12}, {8, 4},
};
constexpr Chosen kOnRed[] = {
    {63, 15}, {56, 15}, {62, 11}, {1, 11}, {25, 11}, {36, 11}, {7, 7}, {14, 7}, {31, 14}, {59, 14}, {35, 7}, {8, 0},
};
constexpr Chosen kOnMagenta[] = {
    {63, 15}, {56, 15}, {62, 15}, {1, 15}, {25, 15}, {36, 11}, {7, 7}, {14, 7}, {31, 14}, {59, 14}, {35, 7}, {8, 0},
};
constexpr Chosen kOnCyan[] = {
    {63, 0}, {56, 0}, {62, 0}, {1, 0}, {25, 0}, {36, 1}, {7, 0}, {14, 0}, {31, 0}, {59, 0}, {35, 0}, {8, 0},
};
constexpr Chosen kOnLight[] = {
    {63, 0}, {56, 4}, {62, 0}, {1, 4}, {25, 4}, {36, 1}, {7, 8}, {14, 8}, {31, 6}, {59, 6}, {35, 6}, {8, 4},
};

template <size_t N>
int Lookup(const Chosen (&table)[N], uint8_t ega) {
  for (const Chosen& c : table)
    if (c.ega == ega) return c.ansi;
  return -1;
}

int NearestOf(Rgb c, int first, int last) {
  int best = first;
  for (int i = first + 1; i <= last; ++i)
    if (Distance(c, kAnsiColours[static_cast<size_t>(i)]) < Distance(c, kAnsiColours[static_cast<size_t>(best)]))
      best = i;
  return best;
}

// Colours no palette of the program holds: the nearest colour, a normal
// one behind text, and on light backgrounds a normal tone in front.
int OtherBackground(uint8_t ega) {
  const Rgb c = EgaToRgb(ega);
  return c == Rgb{255, 255, 255} ? 15 : NearestOf(c, 0, 7);
}

int OtherForeground(uint8_t ega, Ground ground) {
  int i = Nearest16(EgaToRgb(ega));
  if (ground == Ground::Light || ground == Ground::Cyan) {
    if (i == 7 || i == 15) return 8;
    if (i > 8) i -= 8;
  }
  return i;
}

// Greys: black stays black behind, any other grey becomes light grey (a
// window). In front, the bright greys are bold white on black and bold
// black on light grey; the others light grey on black, dark grey on light
// grey.
constexpr int kBrightGrey = 190;

int Grey(uint8_t ega) {
  const Rgb c = EgaToRgb(ega);
  return (c.r + c.g + c.b) / 3;
}

}  // namespace

AnsiPair Ansi16For(uint8_t foregroundEga, uint8_t backgroundEga, bool monochrome) {
  if (monochrome) {
    const int back = Grey(backgroundEga) == 0 ? 0 : 7;
    const int g = Grey(foregroundEga);
    const bool bright = g >= kBrightGrey;
    if (back == 7) return {bright ? 0 : 8, back, bright};
    return {bright ? 15 : g > 0 ? 7 : 0, back, bright};
  }
  int back = Lookup(kBackgrounds16, backgroundEga);
  if (back < 0) back = OtherBackground(backgroundEga);
  const Ground ground = GroundOf(back);
  int front = -1;
  switch (ground) {
    case Ground::Dark: front = Lookup(kOnDark, foregroundEga); break;
    case Ground::Red: front = Lookup(kOnRed, foregroundEga); break;
    case Ground::Magenta: front = Lookup(kOnMagenta, foregroundEga); break;
    case Ground::Cyan: front = Lookup(kOnCyan, foregroundEga); break;
    case Ground::Light: front = Lookup(kOnLight, foregroundEga); break;
  }
  if (front < 0) front = OtherForeground(foregroundEga, ground);
  return {front, back};
}

TerminalRenderer::TerminalRenderer(ColourDepth depth) : depth_(depth) {
  shown_.resize(static_cast<size_t>(kColumns * kMaxRows));
}

void TerminalRenderer::setSize(int rows, int columns) {
  if (rows == termRows_ && columns == termCols_) return;
  termRows_ = rows;
  termCols_ = columns;
  invalid_ = true;
}

uint32_t TerminalRenderer::resolve(uint8_t ega, bool monochrome) const {
  Rgb c = EgaToRgb(ega);
  if (monochrome) {
    const auto grey = static_cast<uint8_t>((c.r + c.g + c.b) / 3);
    c = Rgb{grey, grey, grey};
  }
  switch (depth_) {
    case ColourDepth::TrueColour:
      return (uint32_t{c.r} << 16) | (uint32_t{c.g} << 8) | c.b;
    case ColourDepth::Colours256:
      return static_cast<uint32_t>(Nearest256(c));
    case ColourDepth::Colours16:
      break;
  }
  return static_cast<uint32_t>(Nearest16(c));
}

std::pair<uint32_t, uint32_t> TerminalRenderer::coloursOf(uint8_t foregroundEga, uint8_t backgroundEga,
                                                          bool monochrome) const {
  if (depth_ == ColourDepth::Colours16) {
    const AnsiPair pair = Ansi16For(foregroundEga, backgroundEga, monochrome);
    return {static_cast<uint32_t>(pair.fg) | (pair.bold ? kBold16 : 0), static_cast<uint32_t>(pair.bg)};
  }
  return {resolve(foregroundEga, monochrome), resolve(backgroundEga, monochrome)};
}

TerminalRenderer::CellColours TerminalRenderer::coloursFor(const VideoMemory& video) const {
  CellColours colours;
  const Palette& palette = video.palette();
  for (size_t back = 0; back < 8; ++back) {
    for (size_t front = 0; front < 16; ++front) {
      const auto [fg, bg] = coloursOf(palette[front], palette[back], video.monochrome());
      colours.fg[back * 16 + front] = fg;
      colours.bg[back] = bg;
      colours.packed[back * 16 + front] = Shown::Pack(0, fg, bg);
    }
  }
  return colours;
}

void TerminalRenderer::appendColours(std::string& out, uint32_t fg, uint32_t bg) {
  if (fg == pen_.fg && bg == pen_.bg) return;
  out += "\x1b[";
  bool first = true;
  auto one = [&](uint32_t colour, bool foreground) {
    if (!first) out += ';';
    first = false;
    switch (depth_) {
      case ColourDepth::TrueColour:
        out += foreground ? "38;2;" : "48;2;";
        AppendNumber(out, (colour >> 16) & 0xFF);
        out += ';';
        AppendNumber(out, (colour >> 8) & 0xFF);
        out += ';';
        AppendNumber(out, colour & 0xFF);
        break;
      case ColourDepth::Colours256:
        out += foreground ? "38;5;" : "48;5;";
        AppendNumber(out, colour);
        break;
      case ColourDepth::Colours16: {
        // Bold goes with the foreground; after a reset (unknown) it is off.
        if (foreground) {
          const bool bold = (colour & kBold16) != 0;
          const bool wasBold = pen_.fg != kUnknown && (pen_.fg & kBold16) != 0;
          if (bold != wasBold) out += bold ? "1;" : "22;";
          colour &= ~kBold16;
        }
        AppendNumber(out, colour < 8 ? (foreground ? 30 : 40) + colour : (foreground ? 90 : 100) + colour - 8);
        break;
      }
    }
  };
  if (fg != pen_.fg) one(fg, true);
  if (bg != pen_.bg) one(bg, false);
  out += 'm';
  pen_.fg = fg;
  pen_.bg = bg;
}

void TerminalRenderer::setGlyphs(const GlyphTable& glyphs) {
  if (pen_.lineDrawing != 0) leaveBeforeNextFrame_ = glyphs_.leaveLineDrawing;
  glyphs_ = glyphs;
  pen_.lineDrawing = glyphs_.usesLineDrawing() ? kLineDrawingUnknown : 0;
  invalid_ = true;
}

void TerminalRenderer::switchLineDrawing(std::string& out, uint8_t on) {
  out += on ? glyphs_.enterLineDrawing : glyphs_.leaveLineDrawing;
  pen_.lineDrawing = on;
}

void TerminalRenderer::writeCell(std::string& out, const Shown& cell) {
  // A blank's foreground cannot be seen: keep the one in force.
  const uint8_t ch = cell.ch();
  const uint32_t fg = IsBlank(ch) && pen_.fg != kUnknown ? pen_.fg : cell.fg();
  if (fg != pen_.fg || cell.bg() != pen_.bg) appendColours(out, fg, cell.bg());
  // The printable ASCII characters are their own glyphs outside the
  // line-drawing set.
  if (ch >= 0x20 && ch < 0x7F && pen_.lineDrawing == 0) {
    out += static_cast<char>(ch);
    return;
  }
  // A blank is a space in either set.
  if (glyphs_.lineDrawing[ch] != pen_.lineDrawing && !IsBlank(ch)) switchLineDrawing(out, glyphs_.lineDrawing[ch]);
  out.append(glyphs_.bytes[ch].data(), glyphs_.length[ch]);
}

template <class Wanted>
int TerminalRenderer::rewriteCost(int from, int to, int limit, Wanted wanted) const {
  // Writing cells again is cheapest for a short gap whose cells need no
  // change of colours or of character set.
  int rewrite = 0;
  for (int c = from; c < to && rewrite <= limit; ++c) {
    const Shown w = wanted(c);
    const uint8_t ch = w.ch();
    const bool blank = IsBlank(ch);
    const bool sameState =
        w.bg() == pen_.bg && (w.fg() == pen_.fg || blank) && (glyphs_.lineDrawing[ch] == pen_.lineDrawing || blank);
    if (!sameState) return limit + 1;
    rewrite += glyphs_.length[ch];
  }
  return rewrite;
}

template <class Wanted>
void TerminalRenderer::moveCheaplyTo(std::string& out, int row, int col, Wanted wanted) {
  if (row == pen_.row && col == pen_.col) return;
  if (row == pen_.row && pen_.col > 0 && col > pen_.col) {
    const int gap = col - pen_.col;
    const int forward = gap == 1 ? 3 : 3 + DigitCount(gap);
    if (rewriteCost(pen_.col, col, forward, wanted) <= forward) {
      for (int c = pen_.col; c < col; ++c) out += glyphs_.glyph(wanted(c).ch());
    } else {
      out += "\x1b[";
      if (gap > 1) AppendNumber(out, static_cast<unsigned>(gap));
      out += 'C';
    }
    pen_.col = col;
    return;
  }
  const int absolute = 3 + DigitCount(row) + (col != 1 ? 1 + DigitCount(col) : 0);
  if (row == pen_.row && pen_.col > 0 && col < pen_.col) {
    // Back along the row: carriage return to its start, backspaces for a
    // step or two, else cursor left.
    const int back = pen_.col - col;
    const int left = back == 1 ? 3 : 3 + DigitCount(back);
    if (col == 1) {
      out += '\r';
    } else if (back <= 2) {
      out.append(static_cast<size_t>(back), '\b');
    } else if (left < absolute) {
      out += "\x1b[";
      AppendNumber(out, static_cast<unsigned>(back));
      out += 'D';
    } else {
      moveTo(out, row, col);
    }
    pen_.col = col;
    return;
  }
  if (pen_.row > 0 && pen_.col == col && row != pen_.row) {
    // Straight up or down the column.
    const int rowsApart = std::abs(row - pen_.row);
    if ((rowsApart == 1 ? 3 : 3 + DigitCount(rowsApart)) < absolute) {
      out += "\x1b[";
      if (rowsApart > 1) AppendNumber(out, static_cast<unsigned>(rowsApart));
      out += row > pen_.row ? 'B' : 'A';
      pen_.row = row;
      return;
    }
  }
  if (pen_.row > 0 && row == pen_.row + 1 && col == 1) {
    out += "\r\n";
  } else {
    out += "\x1b[";
    if (row != 1 || col != 1) AppendNumber(out, static_cast<unsigned>(row));
    if (col != 1) {
      out += ';';
      AppendNumber(out, static_cast<unsigned>(col));
    }
    out += 'H';
  }
  pen_.row = row;
  pen_.col = col;
}

void TerminalRenderer::moveTo(std::string& out, int row, int col) {
  if (row == pen_.row && col == pen_.col) return;
  out += "\x1b[";
  AppendNumber(out, static_cast<unsigned>(row));
  out += ';';
  AppendNumber(out, static_cast<unsigned>(col));
  out += 'H';
  pen_.row = row;
  pen_.col = col;
}

bool TerminalRenderer::scrollLikeTheWindow(const VideoMemory& video, const CellColours& colours,
                                           std::string& out, int& top, int& bottom) {
  const VideoMemory::ScrollHint& hint = video.lastScroll();
  top = hint.top;
  bottom = std::min(hint.bottom, video.rows());
  const int lines = std::abs(hint.lines);
  if (hint.lines == 0 || top < 1 || bottom - top + 1 <= lines || lines > 3) return false;
  const Page& page = video.page(0);
  auto wanted = [&](int r, int c) {
    const Cell cell = page[static_cast<size_t>((r - 1) * kColumns + (c - 1))];
    return colours.of(cell);
  };
  auto shownAt = [&](int r, int c) -> Shown& { return shown_[static_cast<size_t>((r - 1) * kColumns + (c - 1))]; };
  // Cells that would have to be drawn as the terminal is, and after its
  // rows were scrolled too (the rows moved in come blank).
  int now = 0;
  int scrolled = 0;
  for (int r = top; r <= bottom; ++r) {
    const int from = r + hint.lines;
    for (int c = 1; c <= kColumns; ++c) {
      const Shown w = wanted(r, c);
      if (!SameOnScreen(shownAt(r, c), w)) ++now;
      if (from < top || from > bottom || !SameOnScreen(shownAt(from, c), w)) ++scrolled;
    }
  }
  // A scroll costs some 20 bytes; a changed cell at least one.
  if (scrolled + 20 >= now) return false;
  out += "\x1b[";
  AppendNumber(out, static_cast<unsigned>(top));
  out += ';';
  AppendNumber(out, static_cast<unsigned>(bottom));
  out += 'r';
  // Line feeds at the region's foot scroll it up, reverse index at its
  // head down: understood by every terminal of the VT100 line.
  out += "\x1b[";
  AppendNumber(out, static_cast<unsigned>(hint.lines > 0 ? bottom : top));
  out += 'H';
  for (int i = 0; i < lines; ++i) out += hint.lines > 0 ? "\n" : "\x1bM";
  out += "\x1b[r";
  pen_.row = 1;
  pen_.col = 1;
  // The terminal's rows moved: so does what the renderer knows of them.
  if (hint.lines > 0) {
    for (int r = top; r <= bottom; ++r)
      for (int c = 1; c <= kColumns; ++c)
        shownAt(r, c) = r + lines <= bottom ? shownAt(r + lines, c) : Shown{' ', kUnknown, kUnknown};
  } else {
    for (int r = bottom; r >= top; --r)
      for (int c = 1; c <= kColumns; ++c)
        shownAt(r, c) = r - lines >= top ? shownAt(r - lines, c) : Shown{' ', kUnknown, kUnknown};
  }
  return true;
}

void TerminalRenderer::renderTooSmall(const VideoMemory& video, std::string& out) {
  tooSmallShown_ = true;
  std::string message = "Please make this window larger: the screen needs ";
  message += std::to_string(kColumns) + " columns and " + std::to_string(video.rows()) + " rows; the window has " +
             std::to_string(termCols_) + " columns and " + std::to_string(termRows_) + " rows.";
  out += "\x1b[0m\x1b[?25l\x1b[2J";
  pen_.fg = pen_.bg = kUnknown;
  cursorVisible_ = 0;
  // The message is letters, which the line-drawing set would turn into lines.
  if (pen_.lineDrawing != 0) switchLineDrawing(out, 0);
  // Word-wrapped into whatever width there is, from the top left.
  const int width = std::max(termCols_, 1);
  int row = 1;
  size_t pos = 0;
  while (pos < message.size() && row <= std::max(termRows_, 1)) {
    size_t len = std::min(message.size() - pos, static_cast<size_t>(width));
    if (pos + len < message.size()) {
      const size_t blank = message.rfind(' ', pos + len);
      if (blank != std::string::npos && blank > pos) len = blank - pos;
    }
    out += "\x1b[";
    AppendNumber(out, static_cast<unsigned>(row));
    out += ";1H";
    out.append(message, pos, len);
    pos += len;
    while (pos < message.size() && message[pos] == ' ') ++pos;
    ++row;
  }
  pen_.row = pen_.col = 0;
}

void TerminalRenderer::drawRow(std::string& out, int r, const Shown* want, int from) {
  Shown* shown = &shown_[static_cast<size_t>((r - 1) * kColumns)];
  auto wanted = [want](int col) { return want[col - 1]; };
  int c = from;
  while (c <= kColumns) {
    const Shown w = want[c - 1];
    if (SameOnScreen(shown[c - 1], w)) {
      ++c;
      continue;
    }
    if (IsBlank(w.ch())) {
      // A run of blanks on one background, through cells that already
      // show it too, is erased in one go when that is shorter.
      int end = c;
      while (end < kColumns && IsBlank(want[end].ch()) && want[end].bg() == w.bg()) ++end;
      const int length = end - c + 1;
      const bool toRowEnd = end == kColumns;
      if (EraseCost(length, toRowEnd) < length) {
        moveCheaplyTo(out, r, c, wanted);
        appendColours(out, pen_.fg == kUnknown ? w.fg() : pen_.fg, w.bg());
        if (toRowEnd) {
          out += "\x1b[K";
        } else {
          out += "\x1b[";
          AppendNumber(out, static_cast<unsigned>(length));
          out += 'X';
        }
        for (int k = c; k <= end; ++k) shown[k - 1] = Shown{' ', pen_.fg, w.bg()};
        c = end + 1;
        continue;
      }
    }
    // Mostly the cursor already stands there after the cell before.
    if (r != pen_.row || c != pen_.col) moveCheaplyTo(out, r, c, wanted);
    writeCell(out, w);
    shown[c - 1] = Shown{w.ch(), IsBlank(w.ch()) ? pen_.fg : w.fg(), w.bg()};
    // The cells straight after it that differ too and are printable
    // letters in the colours now in force, or spaces on the background in
    // force, are sent as they are, in one go: each would be drawn as
    // nothing but its character (a phrase highlighted or no longer so
    // recolours whole rows of words). Blanks that are cheaper erased end
    // the run, and the loop above erases them.
    int next = c + 1;
    if (pen_.lineDrawing == 0) {
      // Whether the cell in column `col`, which differs, is drawn as
      // nothing but its character.
      auto continuesRun = [&](int col) {
        const Shown& v = want[col - 1];
        if (v.bg() != pen_.bg) return false;
        if (v.ch() == ' ') {
          int end = col;
          while (end < kColumns && IsBlank(want[end].ch()) && want[end].bg() == v.bg()) ++end;
          return EraseCost(end - col + 1, end == kColumns) >= end - col + 1;
        }
        // A printable ASCII character other than the blank.
        return static_cast<uint8_t>(v.ch() - 0x21) < 0x7F - 0x21 && v.fg() == pen_.fg;
      };
      std::array<char, 4 * kColumns + 4> run;
      size_t length = 0;
      // The pen stays as it is over the run: its colours are held here, not
      // read again after every cell stored.
      const uint64_t penColours = Shown::Pack(0, pen_.fg, pen_.bg);
      while (next <= kColumns) {
        // Mostly letters in the pen's colours that the terminal does not
        // show yet (the test continuesRun and SameOnScreen make, for a
        // character that is no blank).
        for (; next <= kColumns; ++next) {
          const Shown v = want[next - 1];
          Shown& now = shown[next - 1];
          if (!(static_cast<uint8_t>(v.ch() - 0x21) < 0x7F - 0x21 && (v.bits & ~Shown::kChMask) == penColours) ||
              now.bits == v.bits)
            break;
          run[length++] = static_cast<char>(v.ch());
          now = v;
        }
        if (next > kColumns) break;
        const Shown& v = want[next - 1];
        const Shown& now = shown[next - 1];
        if (SameOnScreen(now, v)) {
          // Cells that already show what is wanted, such as the blanks
          // between recoloured words: the cursor is moved over them to the
          // next cell that differs, by writing them again where that is
          // shorter; when that cell goes on with the run, so does the run.
          int to = next + 1;
          while (to <= kColumns && SameOnScreen(shown[to - 1], want[to - 1])) ++to;
          if (to > kColumns || !continuesRun(to)) break;
          const int gap = to - next;
          const int forward = gap == 1 ? 3 : 3 + DigitCount(gap);
          if (rewriteCost(next, to, forward, wanted) > forward) break;
          for (; next < to; ++next) {
            // All four bytes are copied (the run has room), the glyph's
            // length counted.
            const uint8_t ch = want[next - 1].ch();
            std::memcpy(run.data() + length, glyphs_.bytes[ch].data(), 4);
            length += glyphs_.length[ch];
          }
          continue;
        }
        if (!continuesRun(next)) break;
        run[length++] = static_cast<char>(v.ch());
        shown[next - 1] = v.ch() == ' ' ? Shown{' ', pen_.fg, v.bg()} : v;
        ++next;
      }
      out.append(run.data(), length);
    }
    // With autowrap off the terminal's cursor stays in the last column.
    if (next <= kColumns) {
      pen_.col = next;
    } else {
      pen_.row = pen_.col = 0;
    }
    c = next;
  }
}

void TerminalRenderer::drawRowCheapest(std::string& out, int r, const Shown* want, int from, int differing) {
  Shown* shown = &shown_[static_cast<size_t>((r - 1) * kColumns)];
  if (!characterShifts_ || differing < kShiftWorthCells) {
    drawRow(out, r, want, from);
    return;
  }
  // The shift that leaves the fewest cells to draw: positive moves the
  // row's cells from `from` on to the right, negative to the left. Only a
  // shift that leaves at most half of the differing cells is worth it, so
  // a count that passes that half is given up.
  int best = 0;
  int bestLeft = differing / 2 + 1;
  // A cell matches only where the characters do (all blanks alike), which
  // is quick to count first, eight at a time: a shift that leaves too many
  // characters unmatched needs no closer look. Blanks count as ' ', so 0
  // and 255 never stand for a character: 0 marks the wanted cells before
  // `from`, 255 the shown ones before it and those beyond the row's ends,
  // and neither matches anything. The row's characters are in wantChars_
  // and shownChars_ already (the frame's comparison wrote them); only the
  // cells before `from` are marked here.
  static_assert(kColumns % 8 == 0);
  std::array<uint8_t, kColumns>& wantChars = wantChars_;
  std::array<uint8_t, kColumns + 2 * kMaxShift>& shownChars = shownChars_;
  for (int c = 1; c < from; ++c) {
    wantChars[static_cast<size_t>(c - 1)] = 0;
    shownChars[static_cast<size_t>(kMaxShift + c - 1)] = 255;
  }
  // Whether shift k can leave fewer than `bestLeft` cells to draw: enough
  // characters match, counted eight at a time and given up as soon as the
  // words still to come could not make up the count.
  auto mayLeaveFewer = [&](int k) {
    constexpr uint64_t kLow7 = 0x7F7F7F7F7F7F7F7FULL;
    constexpr uint64_t kOnes = 0x0101010101010101ULL;
    const int needed = kColumns - from + 2 - bestLeft;
    int matched = 0;
    for (size_t at = 0; at < kColumns; at += 8) {
      uint64_t a = 0, b = 0;
      std::memcpy(&a, shownChars.data() + kMaxShift - k + at, 8);
      std::memcpy(&b, wantChars.data() + at, 8);
      const uint64_t x = a ^ b;
      // 0x80 in each byte of x that is zero, nothing elsewhere.
      const uint64_t zero = ~(((x & kLow7) + kLow7) | x | kLow7);
      matched += static_cast<int>((((zero >> 7) * kOnes) >> 56) & 0xFF);
      if (matched + static_cast<int>(kColumns - at - 8) < needed) return false;
    }
    return matched >= needed;
  };
  for (int k = -kMaxShift; k <= kMaxShift; ++k) {
    if (k == 0) continue;
    if (!mayLeaveFewer(k)) continue;
    int left = 0;
    for (int c = from; c <= kColumns && left < bestLeft; ++c) {
      const int source = c - k;
      if (source < from || source > kColumns || !SameOnScreen(shown[source - 1], want[c - 1])) ++left;
    }
    if (left < bestLeft) {
      best = k;
      bestLeft = left;
    }
  }
  if (best == 0 || bestLeft * 2 > differing) {
    drawRow(out, r, want, from);
    return;
  }
  // Both ways are drawn; the shorter is kept, with the row and the pen
  // state it leaves.
  std::array<Shown, kColumns> before;
  std::copy(shown, shown + kColumns, before.begin());
  const PenState penBefore = pen_;
  direct_.clear();
  drawRow(direct_, r, want, from);
  std::array<Shown, kColumns> afterDirect;
  std::copy(shown, shown + kColumns, afterDirect.begin());
  const PenState penAfterDirect = pen_;

  std::copy(before.begin(), before.end(), shown);
  pen_ = penBefore;
  shifted_.clear();
  moveCheaplyTo(shifted_, r, from, [want](int c) { return want[c - 1]; });
  const int n = std::abs(best);
  shifted_ += "\x1b[";
  if (n > 1) AppendNumber(shifted_, static_cast<unsigned>(n));
  // Insert character pushes the cells right, delete character pulls them
  // left; the cells it opens are taken as unknown, since terminals fill
  // them differently.
  shifted_ += best > 0 ? '@' : 'P';
  const Shown opened{' ', kUnknown, kUnknown};
  if (best > 0) {
    for (int c = kColumns; c >= from + n; --c) shown[c - 1] = shown[c - 1 - n];
    for (int c = from; c < from + n; ++c) shown[c - 1] = opened;
  } else {
    for (int c = from; c <= kColumns - n; ++c) shown[c - 1] = shown[c - 1 + n];
    for (int c = kColumns - n + 1; c <= kColumns; ++c) shown[c - 1] = opened;
  }
  drawRow(shifted_, r, want, from);
  if (shifted_.size() < direct_.size()) {
    out += shifted_;
    return;
  }
  std::copy(afterDirect.begin(), afterDirect.end(), shown);
  pen_ = penAfterDirect;
  out += direct_;
}

void TerminalRenderer::render(const VideoMemory& video, std::string& out) {
  const int rows = video.rows();
  if (rows != lastRows_) invalid_ = true;
  if (!invalid_ && video.generation() == lastGeneration_) return;
  lastGeneration_ = video.generation();
  lastRows_ = rows;
  if (!leaveBeforeNextFrame_.empty()) {
    out += leaveBeforeNextFrame_;
    leaveBeforeNextFrame_.clear();
  }

  if (tooSmall(rows)) {
    if (!tooSmallShown_ || invalid_) renderTooSmall(video, out);
    invalid_ = false;
    return;
  }

  std::string& body = body_;
  body.clear();
  const bool full = invalid_ || tooSmallShown_;
  if (full) {
    // Everything is drawn again; whatever lies beyond the screen's 80 by
    // `rows` cells is cleared once here.
    body += "\x1b[0m\x1b[2J";
    pen_.fg = pen_.bg = kUnknown;
    // The terminal may have been disturbed: its character set is found out
    // again by the first cell that needs one.
    if (glyphs_.usesLineDrawing()) pen_.lineDrawing = kLineDrawingUnknown;
    pen_.row = pen_.col = 0;
    for (Shown& s : shown_) s = Shown{};
    invalid_ = false;
    tooSmallShown_ = false;
    cursorVisible_ = -1;
    cursorBlock_ = -1;
  }

  // The terminal colours of every attribute under the palette, worked out
  // again only when the palette changed.
  const bool mono = video.monochrome();
  if (!paletteResolved_ || video.palette() != resolvedPalette_ || mono != resolvedMonochrome_) {
    resolvedColours_ = coloursFor(video);
    resolvedPalette_ = video.palette();
    resolvedMonochrome_ = mono;
    paletteResolved_ = true;
  }
  const CellColours& colours = resolvedColours_;
  const int shownPage = video.shownPage();
  // Only rows written since the last frame can differ, unless the page
  // shown or the colours changed.
  const bool compareAll = full || shownPage != lastShownPage_ || colours != lastColours_;
  const uint64_t seen = lastChanges_;
  lastShownPage_ = shownPage;
  if (colours != lastColours_) lastColours_ = colours;
  lastChanges_ = video.changeCount();

  const int startRow = pen_.row;
  int scrollTop = 0, scrollBottom = -1;
  bool scrolled = false;
  if (video.scrollCount() == lastScrollCount_ + 1 && !full)
    scrolled = scrollLikeTheWindow(video, colours, body, scrollTop, scrollBottom);
  lastScrollCount_ = video.scrollCount();

  const Page& page = video.page(shownPage);
  int changedRows = 0;
  bool otherRows = false;  // rows changed other than the cursor's
  std::array<Shown, kColumns>& want = want_;
  for (int r = 1; r <= rows; ++r) {
    if (!compareAll && !(scrolled && r >= scrollTop && r <= scrollBottom) && video.rowChangedAt(shownPage, r) <= seen)
      continue;
    const size_t rowStart = static_cast<size_t>((r - 1) * kColumns);
    const Cell* const pageRow = page.data() + rowStart;
    const Shown* const shownRow = shown_.data() + rowStart;
    Shown* const wantRow = want.data();
    // Gathered here and copied once: stores of single characters into the
    // renderer itself would make every other value be read again.
    std::array<uint8_t, kColumns> wantChars, shownChars;
    int from = 0;
    int differing = 0;
    for (size_t i = 0; i < kColumns; ++i) {
      const Cell cell = pageRow[i];
      const Shown& now = shownRow[i];
      const Shown w = colours.of(cell);
      wantRow[i] = w;
      // The characters a sideways move of the row is judged by, all
      // blanks alike; with them the cell looks as it should (SameOnScreen)
      // when the characters and backgrounds match and, unless it is a
      // blank, the foregrounds.
      const uint8_t wantChar = kBlankAsSpace[cell.ch], shownChar = kBlankAsSpace[now.ch()];
      wantChars[i] = wantChar;
      shownChars[i] = shownChar;
      // Worked out without branches: which cells differ follows no
      // pattern a branch could be foreseen by.
      const uint64_t differ = now.bits ^ w.bits;
      const bool same = ((differ >> Shown::kBgShift) == 0) & (wantChar == shownChar) &
                        (((differ & ~Shown::kChMask) == 0) | (wantChar == ' '));
      differing += same ? 0 : 1;
      if (from == 0 && !same) from = static_cast<int>(i) + 1;
    }
    if (from == 0) continue;
    std::memcpy(wantChars_.data(), wantChars.data(), kColumns);
    std::memcpy(shownChars_.data() + kMaxShift, shownChars.data(), kColumns);
    ++changedRows;
    if (r != startRow) otherRows = true;
    drawRowCheapest(body, r, want.data(), from, differing);
  }

  const bool wantVisible = video.cursorVisible() && video.cursorRow() >= 1 && video.cursorRow() <= rows &&
                           video.cursorCol() >= 1 && video.cursorCol() <= kColumns;
  const bool drew = !body.empty();
  // A frame that changes more than one row is shown whole or not at all
  // (synchronised update); the cursor is kept out of sight while cells
  // change away from it, but a change on its own row, where it stays,
  // shows no cursor jumping about.
  const bool wrap = full || scrolled || changedRows > 1;
  const bool hide = drew && cursorVisible_ != 0 &&
                    (!wantVisible || cursorVisible_ != 1 || scrolled || otherRows || video.cursorRow() != startRow);
  if (wrap) out += "\x1b[?2026h";
  if (hide) {
    out += "\x1b[?25l";
    cursorVisible_ = 0;
  }
  out += body;

  if (wantVisible) {
    const size_t cursorRowStart = static_cast<size_t>((video.cursorRow() - 1) * kColumns);
    moveCheaplyTo(out, video.cursorRow(), video.cursorCol(), [&](int c) {
      const Cell cell = page[cursorRowStart + static_cast<size_t>(c - 1)];
      return colours.of(cell);
    });
    const int block = video.cursorBlock() ? 1 : 0;
    if (block != cursorBlock_) {
      // Blinking block for overwrite, blinking low bar for insert.
      if (linuxCursor_) {
        out += block ? "\x1b[?6c" : "\x1b[?2c";
      } else {
        out += block ? "\x1b[1 q" : "\x1b[3 q";
      }
      cursorBlock_ = block;
    }
    if (cursorVisible_ != 1) {
      out += "\x1b[?25h";
      cursorVisible_ = 1;
    }
  } else if (cursorVisible_ != 0) {
    out += "\x1b[?25l";
    cursorVisible_ = 0;
  }
  if (wrap) out += "\x1b[?2026l";
}

std::string WindowTitle(bool scrollLock) { return scrollLock ? "PELMORIN (Scroll Lock)" : "PELMORIN"; }

std::string WindowTitleSequence(bool scrollLock) { return "\x1b]0;" + WindowTitle(scrollLock) + "\x07"; }

}  // namespace pel
