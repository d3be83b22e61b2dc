// The frame renderer: glyphs, colours, and sending only what changed.

#include <gtest/gtest.h>

#include <string>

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

TEST(TerminalRenderer, FirstFrameDrawsEveryCellThenNothingUntilAChange) {
  VideoMemory v;
  Fill(v, 0x07);
  TerminalRenderer r;
  const std::string first = Frame(r, v);
  EXPECT_NE(first.find("\x1b[2J"), std::string::npos);
  EXPECT_EQ(GlyphCount(Visible(first)), static_cast<size_t>(80 * 25));
  EXPECT_EQ(Frame(r, v), "");
  // A write that changes nothing bumps the generation but sends no cell.
  v.setCell(0, 3, 3, Cell{'.', 0x07});
  EXPECT_EQ(GlyphCount(Visible(Frame(r, v))), 0u);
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
  EXPECT_NE(out.find("\x1b[2;1Hab"), std::string::npos);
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
