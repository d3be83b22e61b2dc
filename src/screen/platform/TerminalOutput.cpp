#include "screen/platform/TerminalOutput.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>

#include "screen/platform/Cp437Unicode.h"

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

}  // namespace

ColourDepth ColourDepthFor(const char* colorterm, const char* term) {
  if (Contains(colorterm, "truecolor") || Contains(colorterm, "24bit")) return ColourDepth::TrueColour;
  if (Contains(term, "-direct") || Contains(term, "kitty")) return ColourDepth::TrueColour;
  if (Contains(term, "256")) return ColourDepth::Colours256;
  return ColourDepth::Colours16;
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

void TerminalRenderer::appendColours(std::string& out, uint32_t fg, uint32_t bg) {
  if (fg == sgrFg_ && bg == sgrBg_) return;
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
      case ColourDepth::Colours16:
        AppendNumber(out, colour < 8 ? (foreground ? 30 : 40) + colour : (foreground ? 90 : 100) + colour - 8);
        break;
    }
  };
  if (fg != sgrFg_) one(fg, true);
  if (bg != sgrBg_) one(bg, false);
  out += 'm';
  sgrFg_ = fg;
  sgrBg_ = bg;
}

void TerminalRenderer::moveTo(std::string& out, int row, int col) {
  if (row == cursorRow_ && col == cursorCol_) return;
  out += "\x1b[";
  AppendNumber(out, static_cast<unsigned>(row));
  out += ';';
  AppendNumber(out, static_cast<unsigned>(col));
  out += 'H';
  cursorRow_ = row;
  cursorCol_ = col;
}

void TerminalRenderer::renderTooSmall(const VideoMemory& video, std::string& out) {
  tooSmallShown_ = true;
  std::string message = "Please make this window larger: the screen needs ";
  message += std::to_string(kColumns) + " columns and " + std::to_string(video.rows()) + " rows; the window has " +
             std::to_string(termCols_) + " columns and " + std::to_string(termRows_) + " rows.";
  out += "\x1b[0m\x1b[?25l\x1b[2J";
  sgrFg_ = sgrBg_ = kUnknown;
  cursorVisible_ = 0;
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
  cursorRow_ = cursorCol_ = 0;
}

void TerminalRenderer::render(const VideoMemory& video, std::string& out) {
  const int rows = video.rows();
  if (rows != lastRows_) invalid_ = true;
  if (!invalid_ && video.generation() == lastGeneration_) return;
  lastGeneration_ = video.generation();
  lastRows_ = rows;

  if (tooSmall(rows)) {
    if (!tooSmallShown_ || invalid_) renderTooSmall(video, out);
    invalid_ = false;
    return;
  }

  const size_t start = out.size();
  const std::string_view beginFrame = "\x1b[?2026h";
  out += beginFrame;
  if (invalid_ || tooSmallShown_) {
    // Everything is drawn again; whatever lies beyond the screen's 80 by
    // `rows` cells is cleared once here.
    out += "\x1b[0m\x1b[2J";
    sgrFg_ = sgrBg_ = kUnknown;
    cursorRow_ = cursorCol_ = 0;
    for (Shown& s : shown_) s = Shown{};
    invalid_ = false;
    tooSmallShown_ = false;
    cursorVisible_ = -1;
    cursorBlock_ = -1;
  }

  const bool mono = video.monochrome();
  std::array<uint32_t, 16> colours{};
  for (size_t i = 0; i < 16; ++i) colours[i] = resolve(video.palette()[i], mono);

  const Page& page = video.page(0);
  bool drew = false;
  for (int r = 1; r <= rows; ++r) {
    for (int c = 1; c <= kColumns; ++c) {
      const size_t index = static_cast<size_t>((r - 1) * kColumns + (c - 1));
      const Cell cell = page[index];
      const uint32_t fg = colours[cell.attr & 15];
      const uint32_t bg = colours[(cell.attr >> 4) & 7];
      Shown& s = shown_[index];
      if (s.ch == cell.ch && s.fg == fg && s.bg == bg) continue;
      if (!drew && cursorVisible_ != 0) {
        // Keep the cursor out of sight while cells change under it.
        out += "\x1b[?25l";
        cursorVisible_ = 0;
      }
      drew = true;
      moveTo(out, r, c);
      appendColours(out, fg, bg);
      out += Cp437Utf8(cell.ch);
      s = Shown{cell.ch, fg, bg};
      // With autowrap off the terminal's cursor stays in the last column.
      if (c < kColumns) {
        cursorCol_ = c + 1;
      } else {
        cursorRow_ = cursorCol_ = 0;
      }
    }
  }

  const bool wantVisible = video.cursorVisible() && video.cursorRow() >= 1 && video.cursorRow() <= rows &&
                           video.cursorCol() >= 1 && video.cursorCol() <= kColumns;
  if (wantVisible) {
    moveTo(out, video.cursorRow(), video.cursorCol());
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

  if (out.size() == start + beginFrame.size()) {
    out.resize(start);
  } else {
    out += "\x1b[?2026l";
  }
}

std::string WindowTitle(bool scrollLock) { return scrollLock ? "PELMORIN (Scroll Lock)" : "PELMORIN"; }

std::string WindowTitleSequence(bool scrollLock) { return "\x1b]0;" + WindowTitle(scrollLock) + "\x07"; }

}  // namespace pel
