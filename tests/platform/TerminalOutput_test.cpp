// The frame renderer: glyphs, colours, and sending only what changed.

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "screen/platform/Cp437Unicode.h"
#include "screen/platform/TerminalOutput.h"

namespace pel {
namespace {

// The visible text of terminal output: control sequences removed, UTF-8
// kept. A stray ESC left over means a sequence was malformed.
std::string Visible(const std::string& out) {
  std::string text;
  for (size_t i = 0; i < out.size(); ++i) {
    if (out[i] == '\x1b' && i + 1 < out.size() && out[i + 1] == '[') {
      i += 2;
      while (i < out.size() && !(out[i] >= 0x40 && out[i] <= 0x7E)) ++i;
      continue;
    }
    text += out[i];
  }
  return text;
}

size_t GlyphCount(const std::string& utf8) {
  size_t n = 0;
  for (char c : utf8)
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
  return n;
}

void Fill(VideoMemory& v, uint8_t attr) {
  for (int r = 1; r <= v.rows(); ++r)
    for (int c = 1; c <= kColumns; ++c) v.setCell(0, r, c, Cell{'.', attr});
}

std::string Frame(TerminalRenderer& r, const VideoMemory& v) {
  std::string out;
  r.render(v, out);
  return out;
}

// A small model of a terminal: it keeps what the renderer's output would
// leave on the screen (glyph and 24-bit colours of each cell). It reads
// UTF-8, or with `utf8` off one character a byte; and it has the VT100's
// two character sets, either of which may be the DEC line-drawing one
// (ESC ( 0 and ESC ) 0), with SO and SI to shift between them: a
// character drawn from the line-drawing set shows as "acs:" and its byte.
struct ModelTerminal {
  struct Cell {
    std::string glyph = " ";
    std::string fg, bg;
  };
  int rows, cols;
  std::vector<Cell> cells;
  int row = 1, col = 1;
  int scrollTop = 1, scrollBottom = 0;  // 0: the last row
  std::string fg, bg;
  bool utf8 = true;
  bool lineDrawingSet[2] = {false, false};  // G0 and G1
  int shiftedTo = 0;                       // the set in use: 1 after SO, 0 after SI
  ModelTerminal(int r, int c) : rows(r), cols(c), cells(static_cast<size_t>(r * c)) {}
  bool drawingLines() const { return lineDrawingSet[shiftedTo]; }

  Cell& at(int r, int c) { return cells[static_cast<size_t>((r - 1) * cols + c - 1)]; }
  // The rows of the scroll region move one up (direction 1) or down (-1).
  void scrollRegion(int direction) {
    const int bottomRow = scrollBottom == 0 ? rows : scrollBottom;
    if (direction > 0) {
      for (int r = scrollTop; r < bottomRow; ++r)
        for (int c = 1; c <= cols; ++c) at(r, c) = at(r + 1, c);
      for (int c = 1; c <= cols; ++c) at(bottomRow, c) = Cell{" ", fg, bg};
    } else {
      for (int r = bottomRow; r > scrollTop; --r)
        for (int c = 1; c <= cols; ++c) at(r, c) = at(r - 1, c);
      for (int c = 1; c <= cols; ++c) at(scrollTop, c) = Cell{" ", fg, bg};
    }
  }

  void apply(const std::string& out) {
    size_t i = 0;
    while (i < out.size()) {
      if (out[i] == '\x1b' && i + 1 < out.size() && out[i + 1] == '[') {
        size_t j = i + 2;
        while (j < out.size() && !(out[j] >= 0x40 && out[j] <= 0x7E)) ++j;
        control(out.substr(i + 2, j - i - 2), out[j]);
        i = j + 1;
        continue;
      }
      if (out[i] == '\r') {
        col = 1;
        ++i;
        continue;
      }
      if (out[i] == '\b') {
        if (col > 1) --col;
        ++i;
        continue;
      }
      if (out[i] == '\n') {
        if (row == (scrollBottom == 0 ? rows : scrollBottom)) {
          scrollRegion(1);
        } else if (row < rows) {
          ++row;
        }
        ++i;
        continue;
      }
      if (out[i] == '\x1b' && i + 1 < out.size() && out[i + 1] == 'M') {
        if (row == scrollTop) {
          scrollRegion(-1);
        } else if (row > 1) {
          --row;
        }
        i += 2;
        continue;
      }
      if (out[i] == '\x1b' && i + 2 < out.size() && (out[i + 1] == '(' || out[i + 1] == ')')) {
        lineDrawingSet[out[i + 1] == '(' ? 0 : 1] = out[i + 2] == '0';
        i += 3;
        continue;
      }
      if (out[i] == '\x0e' || out[i] == '\x0f') {
        shiftedTo = out[i] == '\x0e' ? 1 : 0;
        ++i;
        continue;
      }
      size_t len = 1;
      while (utf8 && i + len < out.size() && (static_cast<unsigned char>(out[i + len]) & 0xC0) == 0x80) ++len;
      std::string glyph = out.substr(i, len);
      if (drawingLines() && glyph != " ") glyph = "acs:" + glyph;
      if (row >= 1 && row <= rows && col >= 1 && col <= cols)
        cells[static_cast<size_t>((row - 1) * cols + col - 1)] = Cell{glyph, fg, bg};
      if (col < cols) ++col;  // no autowrap: the last column is overwritten
      i += len;
    }
  }
  void control(const std::string& params, char final) {
    auto number = [](const std::string& text, int fallback) { return text.empty() ? fallback : std::stoi(text); };
    if (final == 'H') {
      const size_t semi = params.find(';');
      row = number(params.substr(0, semi), 1);
      col = semi == std::string::npos ? 1 : number(params.substr(semi + 1), 1);
    } else if (final == 'r') {
      const size_t semi = params.find(';');
      scrollTop = params.empty() ? 1 : number(params.substr(0, semi), 1);
      scrollBottom = semi == std::string::npos ? 0 : number(params.substr(semi + 1), 0);
      row = col = 1;
    } else if (final == 'C') {
      col = std::min(col + number(params, 1), cols);
    } else if (final == 'D') {
      col = std::max(col - number(params, 1), 1);
    } else if (final == 'A') {
      row = std::max(row - number(params, 1), 1);
    } else if (final == 'B') {
      row = std::min(row + number(params, 1), rows);
    } else if (final == '@' || final == 'P') {
      // Characters inserted (pushing the rest of the row right, off its
      // end) or deleted (pulling it left); the cells opened take the
      // background in force.
      const int n = std::min(number(params, 1), cols - col + 1);
      Cell* line = &cells[static_cast<size_t>((row - 1) * cols)];
      if (final == '@') {
        for (int c = cols; c >= col + n; --c) line[c - 1] = line[c - 1 - n];
        for (int c = col; c < col + n; ++c) line[c - 1] = Cell{" ", fg, bg};
      } else {
        for (int c = col; c <= cols - n; ++c) line[c - 1] = line[c - 1 + n];
        for (int c = cols - n + 1; c <= cols; ++c) line[c - 1] = Cell{" ", fg, bg};
      }
    } else if (final == 'X' || final == 'K') {
      // Erased cells take the background in force.
      const int last = final == 'K' ? cols : std::min(col + number(params, 1) - 1, cols);
      for (int c = col; c <= last; ++c) cells[static_cast<size_t>((row - 1) * cols + c - 1)] = Cell{" ", fg, bg};
    } else if (final == 'J' && params == "2") {
      for (Cell& c : cells) c = Cell{" ", "", ""};
    } else if (final == 'm') {
      std::vector<std::string> parts;
      size_t start = 0;
      for (size_t k = 0; k <= params.size(); ++k) {
        if (k == params.size() || params[k] == ';') {
          parts.push_back(params.substr(start, k - start));
          start = k + 1;
        }
      }
      for (size_t k = 0; k < parts.size(); ++k) {
        if (parts[k] == "0" || parts[k].empty()) {
          fg.clear();
          bg.clear();
        } else if ((parts[k] == "38" || parts[k] == "48") && k + 4 < parts.size() && parts[k + 1] == "2") {
          (parts[k] == "38" ? fg : bg) = parts[k + 2] + "," + parts[k + 3] + "," + parts[k + 4];
          k += 4;
        }
      }
    }
  }
};

TEST(TerminalRenderer, FirstFrameDrawsEveryCellThenNothingUntilAChange) {
  VideoMemory v;
  Fill(v, 0x07);
  TerminalRenderer r;
  const std::string first = Frame(r, v);
  EXPECT_NE(first.find("\x1b[2J"), std::string::npos);
  EXPECT_EQ(GlyphCount(Visible(first)), static_cast<size_t>(80 * 25));
  EXPECT_EQ(Frame(r, v), "");
  // A write that changes nothing sends nothing.
  v.setCell(0, 3, 3, Cell{'.', 0x07});
  EXPECT_EQ(Frame(r, v), "");
}

TEST(TerminalRenderer, OneChangedCellSendsOnlyThatCell) {
  VideoMemory v;
  Fill(v, 0x07);
  v.setCursorVisible(false);
  TerminalRenderer r;
  Frame(r, v);
  v.setCell(0, 5, 10, Cell{'X', 0x07});
  const std::string out = Frame(r, v);
  EXPECT_EQ(Visible(out), "X");
  EXPECT_NE(out.find("\x1b[5;10HX"), std::string::npos);
  EXPECT_EQ(out.find("\x1b[2J"), std::string::npos);
  EXPECT_LT(out.size(), 40u);
}

TEST(TerminalRenderer, NeighbouringChangesNeedNoSecondCursorMove) {
  VideoMemory v;
  Fill(v, 0x07);
  v.setCursorVisible(false);
  TerminalRenderer r;
  Frame(r, v);
  v.setCell(0, 2, 1, Cell{'a', 0x07});
  v.setCell(0, 2, 2, Cell{'b', 0x07});
  const std::string out = Frame(r, v);
  EXPECT_NE(out.find("\x1b[2Hab"), std::string::npos);
}

// What wraps a frame follows what it changes: a change on the cursor's own
// row, where the cursor stays, goes out bare; cells changed away from the
// cursor hide it while they are drawn; a frame of several rows is one
// synchronised update.
TEST(TerminalRenderer, FrameWrappingFollowsWhatChanged) {
  const std::string hide = "\x1b[?25l", show = "\x1b[?25h", begin = "\x1b[?2026h", end = "\x1b[?2026l";
  struct Case {
    const char* what;
    std::function<void(VideoMemory&)> change;
    std::string exactly;  // empty: only the wrapping is checked
    bool hidden, wrapped;
  };
  const std::vector<Case> cases = {
      {"a character typed at the cursor", [](VideoMemory& v) {
         v.setCell(0, 10, 20, Cell{'x', 0x07});
         v.setCursor(10, 21);
       }, "x", false, false},
      {"the cursor to the next field", [](VideoMemory& v) { v.setCursor(12, 30); }, "\x1b[12;30H", false, false},
      {"a character inserted, the rest of the field pushed along", [](VideoMemory& v) {
         for (int c = 20; c <= 30; ++c) v.setCell(0, 10, c, Cell{static_cast<uint8_t>('a' + c - 20), 0x07});
         v.setCursor(10, 21);
       }, "", false, false},
      {"a cell on another row", [](VideoMemory& v) { v.setCell(0, 3, 5, Cell{'y', 0x07}); }, "", true, false},
      {"the cursor's row changed and the cursor moved off it", [](VideoMemory& v) {
         v.setCell(0, 10, 20, Cell{'x', 0x07});
         v.setCursor(11, 1);
       }, "", true, false},
      {"two rows", [](VideoMemory& v) {
         v.setCell(0, 10, 20, Cell{'x', 0x07});
         v.setCell(0, 11, 20, Cell{'x', 0x07});
       }, "", true, true},
  };
  for (const Case& c : cases) {
    VideoMemory v;
    Fill(v, 0x07);
    v.setCursor(10, 20);
    TerminalRenderer r(ColourDepth::Colours16);
    ModelTerminal t(25, 80);
    t.apply(Frame(r, v));
    c.change(v);
    const std::string out = Frame(r, v);
    t.apply(out);
    if (!c.exactly.empty()) {
      EXPECT_EQ(out, c.exactly) << c.what;
    }
    EXPECT_EQ(out.find(hide) != std::string::npos, c.hidden) << c.what << ": " << out;
    if (c.hidden) {
      // Shown again at the end.
      EXPECT_EQ(out.substr(out.size() - show.size() - (c.wrapped ? end.size() : 0), show.size()), show) << c.what;
    }
    EXPECT_EQ(out.find(begin) != std::string::npos, c.wrapped) << c.what;
    EXPECT_EQ(out.find(end) != std::string::npos, c.wrapped) << c.what;
    for (int row = 1; row <= 25; ++row)
      for (int col = 1; col <= kColumns; ++col)
        ASSERT_EQ(t.at(row, col).glyph, std::string(Cp437Utf8(v.cell(0, row, col).ch))) << c.what;
    EXPECT_EQ(t.row, v.cursorRow()) << c.what;
    EXPECT_EQ(t.col, v.cursorCol()) << c.what;
  }
}

// A row whose cells only moved sideways (a border of coloured blocks
// turning by one block, text pushed along) is moved with one delete or
// insert character and the cells it opens drawn, not drawn again whole.
TEST(TerminalRenderer, CellsMovedAlongARowAreShiftedNotRedrawn) {
  auto blocks = [](VideoMemory& v, int phase) {
    for (int c = 1; c <= kColumns; ++c)
      v.setCell(0, 2, c, Cell{' ', static_cast<uint8_t>((1 + ((c - 1) / 2 + phase) % 4) << 4)});
  };
  for (const int by : {1, -1}) {
    for (ColourDepth depth : {ColourDepth::Colours16, ColourDepth::Colours256, ColourDepth::TrueColour}) {
      VideoMemory v;
      Fill(v, 0x07);
      blocks(v, 0);
      v.setCursorVisible(false);
      TerminalRenderer r(depth);
      ModelTerminal t(25, 80);
      t.apply(Frame(r, v));
      std::string redrawn;
      {
        // The same change for a renderer that cannot shift cells.
        TerminalRenderer plain(depth);
        plain.setCharacterShifts(false);
        VideoMemory before;
        Fill(before, 0x07);
        blocks(before, 0);
        before.setCursorVisible(false);
        Frame(plain, before);
        blocks(before, by);
        redrawn = Frame(plain, before);
      }
      blocks(v, by);
      const std::string out = Frame(r, v);
      t.apply(out);
      EXPECT_NE(out.find(by > 0 ? "\x1b[2P" : "\x1b[2@"), std::string::npos) << out;
      EXPECT_LT(out.size() * 5, redrawn.size()) << out;
      for (int col = 1; col <= kColumns; ++col) {
        const Rgb b = EgaToRgb(v.palette()[(v.cell(0, 2, col).attr >> 4) & 7]);
        if (depth == ColourDepth::TrueColour) {
          ASSERT_EQ(t.at(2, col).bg, std::to_string(b.r) + "," + std::to_string(b.g) + "," + std::to_string(b.b))
              << col;
        }
      }
    }
  }
}

TEST(TerminalRenderer, BlankRunsAreErasedAndShortGapsRewritten) {
  VideoMemory v;
  Fill(v, 0x07);
  for (int c = 1; c <= kColumns; ++c) v.setCell(0, 3, c, Cell{'x', 0x07});
  v.setCursorVisible(false);
  TerminalRenderer r(ColourDepth::Colours16);
  Frame(r, v);
  // Row 3 blanked to its end in another background: one erase.
  for (int c = 11; c <= kColumns; ++c) v.setCell(0, 3, c, Cell{' ', 0x1F});
  std::string out = Frame(r, v);
  EXPECT_NE(out.find("\x1b[3;11H\x1b[44m\x1b[K"), std::string::npos) << out;
  EXPECT_LT(out.size(), 40u);
  // Two changes one unchanged cell apart: the cell between is written again
  // rather than the cursor moved.
  v.setCell(0, 3, 2, Cell{'a', 0x07});
  v.setCell(0, 3, 4, Cell{'b', 0x07});
  out = Frame(r, v);
  EXPECT_NE(out.find("axb"), std::string::npos) << out;
  // A blank's foreground is not seen: changing it sends nothing.
  v.setCell(0, 3, 40, Cell{' ', 0x1A});
  EXPECT_EQ(Frame(r, v), "");
}

TEST(TerminalRenderer, PaletteChangeRepaintsTheCellsItChanges) {
  VideoMemory v;
  Fill(v, 0x07);
  for (int c = 1; c <= 10; ++c) v.setCell(0, 4, c, Cell{'#', 0x1E});  // yellow on blue
  v.setCursorVisible(false);
  TerminalRenderer r(ColourDepth::TrueColour);
  Frame(r, v);
  Palette p = v.palette();
  p[1] = 4;  // background 1 becomes red
  v.loadPalette(p);
  std::string out = Frame(r, v);
  EXPECT_EQ(Visible(out), "##########");
  EXPECT_NE(out.find("48;2;170;0;0"), std::string::npos);
  // An entry no cell uses changes nothing on the screen.
  p[9] = 63;
  v.loadPalette(p);
  EXPECT_EQ(GlyphCount(Visible(Frame(r, v))), 0u);
}

TEST(TerminalRenderer, ControlPositionsAreDrawnAsGlyphs) {
  VideoMemory v;
  Fill(v, 0x07);
  v.setCursorVisible(false);  // no cursor move back along the row after the cells
  TerminalRenderer r;
  Frame(r, v);
  const uint8_t chars[] = {0, 1, 2, 7, 8, 10, 13, 27, 127, 255};
  for (size_t i = 0; i < sizeof chars; ++i) v.setCell(0, 1, static_cast<int>(i) + 1, Cell{chars[i], 0x07});
  const std::string out = Frame(r, v);
  EXPECT_EQ(Visible(out), " \u263A\u263B\u2022\u25D8\u25D9\u266A\u2190\u2302\u00A0");
  for (char c : Visible(out)) {
    const auto b = static_cast<unsigned char>(c);
    EXPECT_TRUE(b >= 0x20 && b != 0x7F) << "control byte " << int(b) << " reached the terminal";
  }
}

TEST(TerminalRenderer, ColoursAtEachDepth) {
  struct DepthCase {
    ColourDepth depth;
    std::string foreground;  // attribute 0x1E in the default palette: yellow on blue
    std::string background;
  };
  const DepthCase cases[] = {
      {ColourDepth::TrueColour, "38;2;255;255;85", "48;2;0;0;170"},
      {ColourDepth::Colours256, "38;5;227", "48;5;19"},
      {ColourDepth::Colours16, "93", "44"},
  };
  for (const DepthCase& c : cases) {
    VideoMemory v;
    Fill(v, 0x1E);
    TerminalRenderer r(c.depth);
    const std::string out = Frame(r, v);
    EXPECT_NE(out.find("\x1b[" + c.foreground + ";" + c.background + "m"), std::string::npos)
        << static_cast<int>(c.depth);
  }
}

TEST(TerminalRenderer, MonochromeShowsGreys) {
  VideoMemory v;
  v.setMonochrome(true);
  Fill(v, 0x1E);
  TerminalRenderer r(ColourDepth::TrueColour);
  const std::string out = Frame(r, v);
  EXPECT_NE(out.find("38;2;198;198;198;48;2;56;56;56m"), std::string::npos);
}

// At 16 colours monochrome's bright text is bold, and the next text that is
// not turns bold off; nothing is sent again while it stays.
TEST(TerminalRenderer, MonochromeBrightTextIsBoldAtSixteenColours) {
  VideoMemory v;
  v.setMonochrome(true);
  Fill(v, 0x07);
  v.setCursorVisible(false);
  TerminalRenderer r(ColourDepth::Colours16);
  Frame(r, v);
  v.setCell(0, 5, 10, Cell{'a', 0x0F});
  v.setCell(0, 5, 11, Cell{'b', 0x0F});
  v.setCell(0, 5, 12, Cell{'c', 0x07});
  const std::string out = Frame(r, v);
  EXPECT_NE(out.find("\x1b[1;97mab\x1b[22;37mc"), std::string::npos) << out;
}

TEST(TerminalRenderer, NearestColours) {
  EXPECT_EQ(EgaToRgb(62), (Rgb{255, 255, 85}));
  EXPECT_EQ(EgaToRgb(20), (Rgb{170, 85, 0}));
  EXPECT_EQ(Nearest256(Rgb{0, 0, 0}), 16);
  EXPECT_EQ(Nearest256(Rgb{255, 255, 255}), 231);
  EXPECT_EQ(Nearest256(Rgb{85, 85, 85}), 240);  // the grey ramp is nearer than the cube
  EXPECT_EQ(Nearest16(EgaToRgb(20)), 3);        // brown
  EXPECT_EQ(Nearest16(EgaToRgb(56)), 8);        // dark grey
  EXPECT_EQ(Nearest16(EgaToRgb(63)), 15);
}

TEST(TerminalRenderer, OnlyTerminalsThatPlaceTheCursorAreTaken) {
  struct Case {
    const char* term;
    bool taken;
  };
  for (const Case& c : {Case{"dumb", false}, Case{"dumb-emacs-ansi", false}, Case{"unknown", false},
                        Case{"xterm", true}, Case{"linux", true}, Case{"tmux-256color", true},
                        Case{"dumbo", true}, Case{"", true}, Case{nullptr, true}})
    EXPECT_EQ(TerminalAddressesCursor(c.term), c.taken) << (c.term ? c.term : "unset");
}

TEST(TerminalRenderer, DepthFromEnvironment) {
  EXPECT_EQ(ColourDepthFor("truecolor", "xterm-256color"), ColourDepth::TrueColour);
  EXPECT_EQ(ColourDepthFor("24bit", "xterm"), ColourDepth::TrueColour);
  EXPECT_EQ(ColourDepthFor(nullptr, "xterm-kitty"), ColourDepth::TrueColour);
  EXPECT_EQ(ColourDepthFor(nullptr, "tmux-256color"), ColourDepth::Colours256);
  EXPECT_EQ(ColourDepthFor(nullptr, "linux"), ColourDepth::Colours16);
  EXPECT_EQ(ColourDepthFor(nullptr, nullptr), ColourDepth::Colours16);
}

TEST(TerminalRenderer, CursorFollowsTheVideoMemory) {
  VideoMemory v;
  Fill(v, 0x07);
  v.setCursor(12, 30);
  v.setCursorBlock(true);
  TerminalRenderer r;
  std::string out = Frame(r, v);
  EXPECT_NE(out.find("\x1b[12;30H\x1b[1 q\x1b[?25h"), std::string::npos);
  v.setCursorBlock(false);
  out = Frame(r, v);
  EXPECT_NE(out.find("\x1b[3 q"), std::string::npos);
  EXPECT_EQ(out.find("12;30H"), std::string::npos);  // already there
  v.setCursorVisible(false);
  EXPECT_NE(Frame(r, v).find("\x1b[?25l"), std::string::npos);
}

TEST(TerminalRenderer, BiggerTerminalIsClearedOnceAndUsedTopLeft) {
  VideoMemory v;
  Fill(v, 0x07);
  TerminalRenderer r;
  r.setSize(40, 120);
  EXPECT_NE(Frame(r, v).find("\x1b[2J"), std::string::npos);
  v.setCell(0, 25, 80, Cell{'Z', 0x07});
  const std::string out = Frame(r, v);
  EXPECT_EQ(out.find("\x1b[2J"), std::string::npos);
  EXPECT_NE(out.find("\x1b[25;80HZ"), std::string::npos);
}

TEST(TerminalRenderer, TooSmallTerminalGetsAMessageUntilResized) {
  VideoMemory v;
  Fill(v, 0x07);
  TerminalRenderer r;
  r.setSize(20, 60);
  std::string out = Frame(r, v);
  EXPECT_TRUE(r.tooSmall(25));
  EXPECT_NE(Visible(out).find("Please make this window larger"), std::string::npos);
  EXPECT_EQ(Visible(out).find('.'), Visible(out).size() - 1);  // the message's full stop, no cells
  v.setCell(0, 1, 1, Cell{'Q', 0x07});
  EXPECT_EQ(Frame(r, v), "");  // nothing is drawn unseen
  r.setSize(25, 80);
  out = Frame(r, v);
  EXPECT_FALSE(r.tooSmall(25));
  EXPECT_EQ(GlyphCount(Visible(out)), static_cast<size_t>(80 * 25));
  // 43 rows do not fit in 25.
  EXPECT_TRUE(r.tooSmall(43));
}


TEST(TerminalRenderer, AScrolledWindowScrollsTheTerminalsRows) {
  // A text window inside frames, as the help viewer shows it: scrolling
  // its text by a row costs a scroll and the new row, not the window.
  VideoMemory v;
  Fill(v, 0x07);
  auto textRow = [&](int row, int line) {
    v.setCell(0, row, 1, Cell{186, 0x1F});
    v.setCell(0, row, 3, Cell{186, 0x2F});
    for (int c = 4; c <= 77; ++c) v.setCell(0, row, c, Cell{static_cast<uint8_t>('a' + (line * 7 + c) % 26), 0x2F});
    v.setCell(0, row, 78, Cell{186, 0x2F});
    v.setCell(0, row, 80, Cell{186, 0x1F});
  };
  for (int row = 5; row <= 19; ++row) textRow(row, row);
  v.setCursorVisible(false);
  for (ColourDepth depth : {ColourDepth::TrueColour, ColourDepth::Colours256, ColourDepth::Colours16}) {
    TerminalRenderer r(depth);
    ModelTerminal t(25, 80);
    std::string out;
    r.render(v, out);
    t.apply(out);
    for (int step = 0; step < 2; ++step) {
      const bool up = step == 0;
      if (up) {
        v.scrollUp(4, 3, 18, 76, 1, 0x2F);
        textRow(19, 40);
      } else {
        v.scrollDown(4, 3, 18, 76, 1, 0x2F);
        textRow(5, 41);
      }
      out.clear();
      r.render(v, out);
      t.apply(out);
      EXPECT_LT(out.size(), 300u) << static_cast<int>(depth) << " " << up;
      for (int row = 1; row <= 25; ++row)
        for (int col = 1; col <= 80; ++col)
          ASSERT_EQ(t.at(row, col).glyph, std::string(Cp437Utf8(v.cell(0, row, col).ch))) << row << "," << col;
    }
  }
}

// What a model terminal shows for a character sent by this table.
std::string ShownGlyph(const GlyphTable& table, uint8_t ch) {
  const std::string bytes(table.glyph(ch));
  return table.lineDrawing[ch] ? "acs:" + bytes : bytes;
}

// The line-drawing sets of xterm (G0 switched) and of the VT100 (G1 made
// the DEC set once, then shifted in and out).
const LineDrawingSet kXtermLines{"``aaffggiijjkkllmmnnooppqqrrssttuuvvwwxxyyzz{{||}}~~", "\x1b(0", "\x1b(B", ""};
const LineDrawingSet kVt100Lines{"``aaffggjjkkllmmnnooppqqrrssttuuvvwwxxyyzz{{||}}~~", "\x0e", "\x0f",
                                 "\x1b(B\x1b)0"};

// Random changes of every kind the renderer shortens (scrolls, sideways
// moves, erased blanks, rewritten gaps), each frame applied to the model
// terminal, which must then show the page: for a UTF-8 terminal and for
// terminals sent another set, where entering and leaving the line-drawing
// set has to be tracked through all of them.
void ReplayRandomChanges(const GlyphTable& table) {
  std::mt19937 rng(7);
  VideoMemory v;
  TerminalRenderer r(ColourDepth::TrueColour);
  r.setGlyphs(table);
  r.setSize(52, 90);
  ModelTerminal t(52, 90);
  t.utf8 = table.utf8();
  t.apply(table.enableLineDrawing);
  for (int frame = 0; frame < 300; ++frame) {
    const int action = static_cast<int>(rng() % 30);
    if (action == 0) {
      static constexpr int kRows[] = {25, 43, 50};
      v.setRows(kRows[rng() % 3]);
    } else if (action == 1) {
      Palette p;
      for (auto& e : p) e = static_cast<uint8_t>(rng() % 64);
      v.loadPalette(p);
    } else if (action <= 8) {
      // A window scrolled by one to three rows, up or down.
      const int top = static_cast<int>(rng() % 48), left = static_cast<int>(rng() % 70);
      const int bottom = std::min(49, top + 2 + static_cast<int>(rng() % 20));
      const int right = std::min(79, left + 5 + static_cast<int>(rng() % 80));
      const int lines = 1 + static_cast<int>(rng() % 3);
      const auto attr = static_cast<uint8_t>(rng() % 256);
      if (rng() % 2) {
        v.scrollUp(top, left, bottom, right, lines, attr);
      } else {
        v.scrollDown(top, left, bottom, right, lines, attr);
      }
      if (rng() % 2) v.setCell(0, top + 1, left + 1, Cell{'#', attr});
    } else if (action <= 10 && action % 2 == 1) {
      // A row's cells from some column on moved sideways by one to five,
      // as a border turning or text pushed along a field.
      const int row = 1 + static_cast<int>(rng() % 50), from = 1 + static_cast<int>(rng() % 60);
      const int by = (1 + static_cast<int>(rng() % 5)) * (rng() % 2 ? 1 : -1);
      std::vector<Cell> line;
      for (int col = 1; col <= kColumns; ++col) line.push_back(v.cell(0, row, col));
      for (int col = from; col <= kColumns; ++col) {
        const int source = col - by;
        if (source >= from && source <= kColumns) v.setCell(0, row, col, line[static_cast<size_t>(source - 1)]);
      }
    } else if (action <= 10) {
      // A window opened or cleared: a rectangle of blanks on one background,
      // some of them written as character 0 or 255.
      const int top = 1 + static_cast<int>(rng() % 50), left = 1 + static_cast<int>(rng() % 80);
      const int bottom = std::min(50, top + static_cast<int>(rng() % 12));
      const int right = std::min(80, left + static_cast<int>(rng() % 80));
      const auto attr = static_cast<uint8_t>(rng() % 256);
      for (int row = top; row <= bottom; ++row)
        for (int col = left; col <= right; ++col) {
          static constexpr uint8_t kBlanks[] = {' ', ' ', ' ', 0, 255};
          v.setCell(0, row, col, Cell{kBlanks[rng() % 5], static_cast<uint8_t>((attr & 0xF0) | (rng() % 16))});
        }
    } else if (action >= 24 && action <= 26) {
      // Text in a frame, all in one colour: lines and letters side by
      // side, written whole or every second or third cell changed, so that
      // the gaps between changes are rewritten rather than skipped.
      static constexpr uint8_t kFramed[] = {'a', 'B', ' ', 0xC4, 0xCD, 0xBA, 0xC9, 0x82, 0xB1};
      static constexpr uint8_t kTextColour = 0x1F;
      const int row = 1 + static_cast<int>(rng() % 25), left = 1 + static_cast<int>(rng() % 60);
      const int step = action == 24 ? 1 : action - 23;
      for (int col = left; col < left + 20; col += step)
        v.setCell(0, row, col, Cell{kFramed[rng() % std::size(kFramed)], kTextColour});
    } else if (action >= 28) {
      // Words over a few rows in one colour, then some of them in another,
      // as an editor's highlight moves: the blanks between the words show
      // the same either way.
      static constexpr char kWords[] = "one two three  four five  six seven ";
      const int row = 1 + static_cast<int>(rng() % 45), left = 1 + static_cast<int>(rng() % 20);
      const auto attr = static_cast<uint8_t>(rng() % 256);
      const int rows = 1 + static_cast<int>(rng() % 4);
      for (int pass = 0; pass < 2; ++pass) {
        const auto colour = static_cast<uint8_t>(pass == 0 ? attr : (attr & 0xF0) | (rng() % 16));
        for (int rr = row; rr < row + rows; ++rr)
          for (int col = left; col <= kColumns; ++col)
            v.setCell(0, rr, col, Cell{static_cast<uint8_t>(kWords[(col + rr) % (sizeof kWords - 1)]), colour});
        if (pass == 0 && rng() % 2) {
          std::string settled;
          r.render(v, settled);
          t.apply(settled);
        }
      }
    } else if (action == 27) {
      // Another program had the terminal meanwhile and left it drawing
      // lines; the renderer is told only that the terminal was disturbed.
      t.apply(table.enterLineDrawing);
      r.invalidate();
    } else {
      const int changes = action == 2 ? 4000 : static_cast<int>(rng() % 30);
      for (int k = 0; k < changes; ++k)
        v.setCell(0, 1 + static_cast<int>(rng() % 50), 1 + static_cast<int>(rng() % 80),
                  Cell{static_cast<uint8_t>(rng() % 256), static_cast<uint8_t>(rng() % 256)});
    }
    v.setCursor(1 + static_cast<int>(rng() % 25), 1 + static_cast<int>(rng() % 80));
    std::string out;
    r.render(v, out);
    t.apply(out);
    for (int row = 1; row <= v.rows(); ++row) {
      for (int col = 1; col <= kColumns; ++col) {
        const Cell c = v.cell(0, row, col);
        const Rgb f = EgaToRgb(v.palette()[c.attr & 15]);
        const Rgb b = EgaToRgb(v.palette()[(c.attr >> 4) & 7]);
        const auto& shown = t.cells[static_cast<size_t>((row - 1) * 90 + col - 1)];
        ASSERT_EQ(shown.bg, std::to_string(b.r) + "," + std::to_string(b.g) + "," + std::to_string(b.b));
        // A blank shows only its background.
        const bool blank = c.ch == ' ' || c.ch == 0 || c.ch == 255;
        if (blank && (shown.glyph == " " || shown.glyph == "\u00A0")) continue;
        ASSERT_EQ(shown.glyph, ShownGlyph(table, c.ch)) << "frame " << frame << " at " << row << "," << col;
        ASSERT_EQ(shown.fg, std::to_string(f.r) + "," + std::to_string(f.g) + "," + std::to_string(f.b));
        ASSERT_EQ(shown.bg, std::to_string(b.r) + "," + std::to_string(b.g) + "," + std::to_string(b.b));
      }
    }
  }
}

TEST(TerminalRenderer, RandomChangesLeaveTheTerminalShowingThePage) {
  {
    SCOPED_TRACE("UTF-8");
    ReplayRandomChanges(Utf8Glyphs());
  }
  {
    SCOPED_TRACE("ASCII, xterm's line drawing");
    ReplayRandomChanges(GlyphsFor("ANSI_X3.4-1968", kXtermLines));
  }
  {
    SCOPED_TRACE("ISO 8859-1, the VT100's line drawing");
    ReplayRandomChanges(GlyphsFor("ISO-8859-1", kVt100Lines));
  }
}

// A terminal that is not sent UTF-8: a double frame with a word in it is
// drawn with the line-drawing set (double lines as single ones), the
// letters out of it, é as the terminal's own or as "e"; and nothing
// reaches an ASCII terminal but ASCII.
TEST(TerminalRenderer, NonUtf8FrameIsDrawnWithTheLineDrawingSet) {
  VideoMemory v;
  v.setCursorVisible(false);
  const std::string top = "\xC9\xCD\xCD\xCD\xCD\xCD\xCD\xBB", middle = "\xBA Caf\x82 \xBA",
                    bottom = "\xC8\xCD\xCD\xCD\xCD\xCD\xCD\xBC";
  auto put = [&](int row, const std::string& text) {
    for (size_t i = 0; i < text.size(); ++i)
      v.setCell(0, row, 3 + static_cast<int>(i), Cell{static_cast<uint8_t>(text[i]), 0x07});
  };
  put(2, top);
  put(3, middle);
  put(4, bottom);
  struct Case {
    const char* what;
    GlyphTable table;
    std::string frameTop, word;
  } cases[] = {
      {"ASCII, xterm", GlyphsFor("ANSI_X3.4-1968", kXtermLines), "\x1b(0lqqqqqqk", "\x1b(BCafe"},
      {"ISO 8859-1, VT100", GlyphsFor("ISO-8859-1", kVt100Lines), "\x0elqqqqqqk", "\x0f" "Caf\xE9"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TerminalRenderer r;
    r.setGlyphs(c.table);
    ModelTerminal t(25, 80);
    t.utf8 = false;
    t.apply(c.table.enableLineDrawing);
    const std::string out = Frame(r, v);
    t.apply(out);
    EXPECT_NE(out.find(c.frameTop), std::string::npos);
    EXPECT_NE(out.find(c.word), std::string::npos);
    EXPECT_EQ(t.at(2, 3).glyph, "acs:l");
    EXPECT_EQ(t.at(3, 3).glyph, "acs:x");
    EXPECT_EQ(t.at(3, 7).glyph, "f");
    EXPECT_EQ(t.at(4, 10).glyph, "acs:j");
    if (!c.table.enableLineDrawing.empty()) continue;
    for (const char ch : out) EXPECT_LT(static_cast<unsigned char>(ch), 0x80) << "not ASCII";
  }

  // A row of lines and letters pushed along (the renderer weighs an
  // insert or delete character against drawing it as it is, and must keep
  // the character set of the way it takes).
  for (const int by : {1, -1, 2, -3}) {
    SCOPED_TRACE(by);
    TerminalRenderer r;
    r.setGlyphs(GlyphsFor("ANSI_X3.4-1968", kXtermLines));
    ModelTerminal t(25, 80);
    t.utf8 = false;
    VideoMemory w;
    w.setCursorVisible(false);
    const std::string pattern = "ab\xC4\xC4\xC4" "cd\xCD\xBA";
    auto row = [&](int shift) {
      for (int col = 1; col <= kColumns; ++col) {
        const int at = col - shift;
        const char ch = at >= 1 ? pattern[static_cast<size_t>(at) % pattern.size()] : ' ';
        w.setCell(0, 10, col, Cell{static_cast<uint8_t>(ch), 0x07});
      }
    };
    row(0);
    t.apply(Frame(r, w));
    row(by);
    t.apply(Frame(r, w));
    for (int col = 1; col <= kColumns; ++col)
      ASSERT_EQ(t.at(10, col).glyph, ShownGlyph(r.glyphs(), w.cell(0, 10, col).ch)) << col;
  }

  // The table changes (a late answer of the terminal): the line-drawing
  // set is left before the screen is drawn again in UTF-8; and a window
  // too small gets its message in letters, out of the set too.
  TerminalRenderer r;
  r.setGlyphs(GlyphsFor("ANSI_X3.4-1968", kXtermLines));
  ModelTerminal t(25, 80);
  t.utf8 = false;
  t.apply(Frame(r, v));
  v.setCell(0, 25, 80, Cell{0xC4, 0x07});  // a line drawn last: the set stays in force
  t.apply(Frame(r, v));
  ASSERT_TRUE(t.drawingLines());
  r.setSize(10, 80);
  t.apply(Frame(r, v));
  EXPECT_FALSE(t.drawingLines());
  r.setSize(25, 80);
  t.apply(Frame(r, v));
  ASSERT_TRUE(t.drawingLines());
  r.setGlyphs(Utf8Glyphs());
  t.utf8 = true;
  t.apply(Frame(r, v));
  EXPECT_FALSE(t.drawingLines());
  EXPECT_EQ(t.at(2, 3).glyph, "\u2554");
  EXPECT_EQ(t.at(3, 8).glyph, "\u00E9");
}

// A row moved sideways where drawing it as it is turns out shorter than
// the insert or delete character: the renderer drew it both ways and keeps
// the direct one, so what it knows of the terminal afterwards (colours,
// line-drawing set, cursor) must be what the direct way left, not the
// other. A change that relies on that state follows in the same and in the
// next frame; the model terminal must show the page and the cursor.
TEST(TerminalRenderer, ARowDrawnAsItIsAfterAShiftWasWeighedKeepsItsState) {
  constexpr int kRow = 10;
  constexpr uint8_t kText = 0x07, kOther = 0x1E;  // light grey on black; yellow on blue
  auto put = [](VideoMemory& v, int col, const std::string& text, uint8_t attr) {
    for (size_t i = 0; i < text.size(); ++i)
      v.setCell(0, kRow, col + static_cast<int>(i), Cell{static_cast<uint8_t>(text[i]), attr});
  };
  struct Case {
    const char* what;
    GlyphTable table;
    std::function<void(VideoMemory&)> before, move, then;
  };
  const Case cases[] = {
      {"pulled left by one: the cell the delete opens at the row's end is a line in other colours, which "
       "the shift alone draws",
       GlyphsFor("ANSI_X3.4-1968", kXtermLines),
       [&](VideoMemory& v) {
         put(v, 40, "abcde", kText);
         v.setCell(0, kRow, kColumns, Cell{0xC4, kOther});
       },
       [&](VideoMemory& v) { put(v, 40, "bcde.", kText); },
       // A line in those colours: it must enter the set and set the colours.
       [](VideoMemory& v) { v.setCell(0, kRow + 2, 5, Cell{0xC4, kOther}); }},
      {"pushed right by two: the direct way ends two cells further on",
       Utf8Glyphs(),
       [&](VideoMemory& v) { put(v, 40, "ab..", kText); },
       [&](VideoMemory& v) { put(v, 40, "..ab", kText); },
       // The cursor placed from where the renderer takes it to be.
       [](VideoMemory& v) { v.setCursor(kRow, 50); }},
  };
  for (const Case& c : cases) {
    for (const bool sameFrame : {false, true}) {
      SCOPED_TRACE(c.what);
      SCOPED_TRACE(sameFrame ? "the change that follows in the same frame" : "the change in the next frame");
      VideoMemory v;
      Fill(v, kText);
      v.setCursor(kRow, 60);
      c.before(v);
      TerminalRenderer r(ColourDepth::TrueColour);
      r.setGlyphs(c.table);
      ModelTerminal t(25, 80);
      t.utf8 = c.table.utf8();
      t.apply(Frame(r, v));
      c.move(v);
      if (sameFrame) c.then(v);
      const std::string moved = Frame(r, v);
      // The case holds only while the direct way is the one taken.
      ASSERT_EQ(moved.find("\x1b[P"), std::string::npos) << moved;
      ASSERT_EQ(moved.find('@'), std::string::npos) << moved;
      t.apply(moved);
      if (!sameFrame) {
        c.then(v);
        t.apply(Frame(r, v));
      }
      for (int row = 1; row <= 25; ++row) {
        for (int col = 1; col <= kColumns; ++col) {
          const Cell cell = v.cell(0, row, col);
          const Rgb f = EgaToRgb(v.palette()[cell.attr & 15]);
          const Rgb b = EgaToRgb(v.palette()[(cell.attr >> 4) & 7]);
          ASSERT_EQ(t.at(row, col).glyph, ShownGlyph(c.table, cell.ch)) << row << "," << col;
          ASSERT_EQ(t.at(row, col).fg, std::to_string(f.r) + "," + std::to_string(f.g) + "," + std::to_string(f.b))
              << row << "," << col;
          ASSERT_EQ(t.at(row, col).bg, std::to_string(b.r) + "," + std::to_string(b.g) + "," + std::to_string(b.b))
              << row << "," << col;
        }
      }
      EXPECT_EQ(t.row, v.cursorRow());
      EXPECT_EQ(t.col, v.cursorCol());
    }
  }
}

TEST(Cp437Unicode, EveryPositionHasAGlyphThatMapsBack) {
  for (int i = 1; i < 256; ++i) {
    const auto back = UnicodeToCp437(Cp437ToUnicode(static_cast<uint8_t>(i)));
    ASSERT_TRUE(back.has_value()) << i;
    EXPECT_EQ(*back, i) << i;
    EXPECT_GE(Cp437ToUnicode(static_cast<uint8_t>(i)), 0x20u) << i;
  }
  EXPECT_EQ(Cp437Utf8(1), "\u263A");
  EXPECT_EQ(Cp437Utf8(127), "\u2302");
  EXPECT_EQ(Cp437Utf8(130), "\u00E9");
  EXPECT_EQ(Cp437Utf8(196), "\u2500");
  EXPECT_EQ(Cp437Utf8(0), " ");
}

TEST(Cp437Unicode, TypedCharactersOutsideTheCodePageHaveNoByte) {
  EXPECT_EQ(UnicodeToCp437(0x20AC), std::nullopt);  // euro sign
  EXPECT_EQ(UnicodeToCp437(0x1F600), std::nullopt);
  EXPECT_EQ(UnicodeToCp437(0x0A), std::nullopt);
  EXPECT_EQ(UnicodeToCp437(0x85), std::nullopt);
  EXPECT_EQ(UnicodeToCp437(0x03B2), 225);  // beta typed for sharp s
  EXPECT_EQ(UnicodeToCp437(0x00DF), 225);
  EXPECT_EQ(UnicodeToCp437(0x00A3), 156);
}

}  // namespace
}  // namespace pel
