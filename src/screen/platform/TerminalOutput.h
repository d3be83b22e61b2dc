#pragma once
// Turns the shown page of the video memory into terminal output: each cell
// as the glyph of its code page 437 character (UTF-8, or what the glyph
// table gives for a terminal of another character set) in the colours the
// palette in force gives its attribute. The renderer remembers what the
// terminal shows and sends only the cells that differ, as one block of
// bytes per frame; it knows nothing of file descriptors, so tests can look
// at exactly what would be written.

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "screen/platform/TerminalCharset.h"
#include "screen/platform/VideoMemory.h"

namespace pel {

enum class ColourDepth { TrueColour, Colours256, Colours16 };

// The depth a terminal offers, from $COLORTERM and $TERM: "truecolor" or
// "24bit" in COLORTERM gives 24-bit colour, a TERM naming 256 colours (or
// a terminal known to have them) 256, anything else the 16 ANSI colours.
ColourDepth ColourDepthFor(const char* colorterm, const char* term);

// Whether a terminal of this TERM can place its cursor anywhere on the
// screen, which a full-screen program needs: not "dumb" (nor "unknown",
// what some systems set where the terminal is not known), nor the dumb
// terminal's variants. An unset TERM is given the benefit of the doubt.
bool TerminalAddressesCursor(const char* term);

struct Rgb {
  uint8_t r = 0, g = 0, b = 0;
  friend bool operator==(const Rgb&, const Rgb&) = default;
};

// An EGA colour value (bits 0-2 blue, green, red at two thirds; bits 3-5
// the same at one third) as 8-bit red, green and blue.
Rgb EgaToRgb(uint8_t ega);
// The nearest colour of the xterm 256-colour cube and grey ramp (16-255).
int Nearest256(Rgb c);
// The nearest of the 16 ANSI colours (0-7 normal, 8-15 bright), taking
// them at their PC values.
int Nearest16(Rgb c);

// A cell's colours on a terminal of 16 colours, as ANSI colour indices
// (0-7 normal, 8-15 bright; a background of 8-15 is sent as 100-107).
// Terminals show these colours in palettes of their own, far from the
// PC's: "white" (37) is nearly as light as bright white (97), the normal
// colours are lighter, dark tones do not exist. So the colours are chosen
// for the pair, not one by one: backgrounds that keep light text readable
// (no yellow-brown, no light grey behind white text), and on each kind of
// background the foregrounds that can be read on it in the common
// terminal palettes. White text, which the screens set beside light grey
// text to pick something out, is shown bright yellow on dark backgrounds,
// since 97 and 37 look alike. Monochrome shows only greys, and its bright
// text bold, the intensity a monochrome display has: terminals have no two
// light greys that look different.
struct AnsiPair {
  int fg = 7;
  int bg = 0;
  bool bold = false;
  friend bool operator==(const AnsiPair&, const AnsiPair&) = default;
};
AnsiPair Ansi16For(uint8_t foregroundEga, uint8_t backgroundEga, bool monochrome);

// The window title the program gives its terminal: "PELMORIN", with
// "(Scroll Lock)" added while Scroll Lock is on, since a terminal shows no
// keyboard lights. The bytes that set it (an OSC 0 sequence).
std::string WindowTitle(bool scrollLock);
std::string WindowTitleSequence(bool scrollLock);

class TerminalRenderer {
 public:
  explicit TerminalRenderer(ColourDepth depth = ColourDepth::TrueColour);

  ColourDepth depth() const { return depth_; }
  // The terminal's size; a change repaints everything at the next frame.
  void setSize(int rows, int columns);
  int terminalRows() const { return termRows_; }
  int terminalColumns() const { return termCols_; }
  // Forget what the terminal shows (after it was disturbed or resized).
  void invalidate() { invalid_ = true; }
  // True when the terminal cannot show a screen of `rows` rows.
  bool tooSmall(int rows) const { return termCols_ < kColumns || termRows_ < rows; }
  bool showingTooSmallMessage() const { return tooSmallShown_; }
  // The Linux console shapes its cursor with its own sequence (CSI ? n c)
  // instead of DECSCUSR.
  void setLinuxCursorShapes(bool linux) { linuxCursor_ = linux; }
  // Whether the terminal inserts and deletes characters in a row (ICH,
  // DCH); every terminal of the VT102 line does.
  void setCharacterShifts(bool available) { characterShifts_ = available; }
  // How each character is sent (UTF-8 until told otherwise). The screen
  // is drawn again with the new table at the next frame, after leaving
  // the old one's line-drawing set.
  void setGlyphs(const GlyphTable& glyphs);
  const GlyphTable& glyphs() const { return glyphs_; }
  // Something else wrote to the terminal: whether its line-drawing set is
  // in force is no longer known.
  void forgetLineDrawing() {
    if (glyphs_.usesLineDrawing()) pen_.lineDrawing = kLineDrawingUnknown;
  }

  // Appends to `out` what brings the terminal up to date with the shown
  // page of `video`, its cursor and its palette. Appends nothing when
  // nothing has changed since the last frame.
  void render(const VideoMemory& video, std::string& out);

  // The colours a cell of these EGA colour values is sent in at this
  // depth: 16- or 256-colour indices, or red, green and blue in one number.
  std::pair<uint32_t, uint32_t> coloursOf(uint8_t foregroundEga, uint8_t backgroundEga, bool monochrome) const;

  // A colour not known (above every colour the depths give, 24 bits at
  // most).
  static constexpr uint32_t kUnknown = 0x0FFFFFFF;
  // At 16 colours, a foreground sent bold.
  static constexpr uint32_t kBold16 = 0x10;
  // A cell as the terminal shows it, packed into one word so that a cell
  // is copied and compared whole: the character in the low 8 bits, the
  // foreground in the next 28, the background in the top 28.
  struct Shown {
    static constexpr int kFgShift = 8;
    static constexpr int kBgShift = 36;
    static constexpr uint64_t kChMask = 0xFF;
    static constexpr uint64_t kChAndFgMask = (uint64_t{1} << kBgShift) - 1;
    static constexpr uint64_t Pack(uint8_t ch, uint32_t fg, uint32_t bg) {
      return uint64_t{ch} | (uint64_t{fg} << kFgShift) | (uint64_t{bg} << kBgShift);
    }
    uint64_t bits = Pack(0, kUnknown, kUnknown);
    constexpr Shown() = default;
    constexpr Shown(uint8_t c, uint32_t f, uint32_t b) : bits(Pack(c, f, b)) {}
    static constexpr Shown FromBits(uint64_t bits) {
      Shown s;
      s.bits = bits;
      return s;
    }
    constexpr uint8_t ch() const { return static_cast<uint8_t>(bits); }
    constexpr uint32_t fg() const { return static_cast<uint32_t>(bits >> kFgShift) & kUnknown; }
    constexpr uint32_t bg() const { return static_cast<uint32_t>(bits >> kBgShift); }
  };

 private:

  // The colours of every attribute under one palette: foreground by
  // background (the 16-colour form depends on both), and backgrounds.
  struct CellColours {
    std::array<uint32_t, 128> fg{};
    std::array<uint32_t, 8> bg{};
    // Both colours of each attribute (the blink bit left out) as a packed
    // cell with no character.
    std::array<uint64_t, 128> packed{};
    Shown of(const Cell& cell) const { return Shown::FromBits(packed[cell.attr & 0x7F] | cell.ch); }
    friend bool operator==(const CellColours&, const CellColours&) = default;
  };
  uint32_t resolve(uint8_t ega, bool monochrome) const;
  CellColours coloursFor(const VideoMemory& video) const;
  void appendColours(std::string& out, uint32_t fg, uint32_t bg);
  void moveTo(std::string& out, int row, int col);
  // Moves the cursor by the shortest bytes: on along the row, rewriting the
  // cells in between when that is shorter, to the next row, or directly.
  template <class Wanted>
  void moveCheaplyTo(std::string& out, int row, int col, Wanted wanted);
  // The bytes of writing the cells of columns `from` to `to` - 1 again as
  // wanted, which must leave the colours and the character set as they
  // are; more than `limit` when that cannot be or costs more.
  template <class Wanted>
  int rewriteCost(int from, int to, int limit, Wanted wanted) const;
  void writeCell(std::string& out, const Shown& cell);
  // Enters (1) or leaves (0) the terminal's line-drawing set.
  void switchLineDrawing(std::string& out, uint8_t on);
  // When the program scrolled a window of the screen since the last frame
  // and scrolling the terminal's rows too leaves fewer cells to draw, the
  // terminal scrolls them; returns whether it did, with the rows moved.
  bool scrollLikeTheWindow(const VideoMemory& video, const CellColours& colours, std::string& out,
                           int& top, int& bottom);
  // Draws the cells of row `row` from column `from` on that differ from
  // what the terminal shows (`want` holds the row's 80 cells).
  void drawRow(std::string& out, int row, const Shown* want, int from);
  // The same, by the shorter of two ways when most of the row's cells
  // only moved sideways (a border turning, text pushed along): drawn as
  // they are, or moved with one insert or delete character first.
  // `differing` is the count of the row's cells that differ; wantChars_
  // and shownChars_ hold the row's characters.
  void drawRowCheapest(std::string& out, int row, const Shown* want, int from, int differing);
  void renderTooSmall(const VideoMemory& video, std::string& out);

  ColourDepth depth_;
  int termRows_ = 25;
  int termCols_ = 80;
  bool invalid_ = true;
  bool tooSmallShown_ = false;
  uint64_t lastGeneration_ = 0;
  uint64_t lastScrollCount_ = 0;
  int lastRows_ = 0;
  std::vector<Shown> shown_;
  // What the terminal's next bytes are drawn with, as the last frame (or
  // the row just drawn) left it: the colours in force, whether its
  // line-drawing set is, and where its cursor stands. One value, so that a
  // row drawn two ways to keep the shorter can take it back whole.
  static constexpr uint8_t kLineDrawingUnknown = 2;
  struct PenState {
    uint32_t fg = kUnknown;
    uint32_t bg = kUnknown;
    // 0 no, 1 yes, or not known; always 0 with a table that does not use it.
    uint8_t lineDrawing = 0;
    int row = 0;  // 0: unknown
    int col = 0;
  };
  PenState pen_;
  int cursorVisible_ = -1;  // -1 unknown
  int cursorBlock_ = -1;
  bool linuxCursor_ = false;
  bool characterShifts_ = true;
  GlyphTable glyphs_ = Utf8Glyphs();
  std::string leaveBeforeNextFrame_;  // what leaves a table's set replaced
  // What the last frame was drawn from: the page shown, its colours and
  // the video memory's change count, so that rows not written since need
  // no comparing.
  int lastShownPage_ = -1;
  CellColours lastColours_{};
  uint64_t lastChanges_ = 0;
  // The palette's colours at this depth, kept from frame to frame.
  bool paletteResolved_ = false;
  Palette resolvedPalette_{};
  bool resolvedMonochrome_ = false;
  CellColours resolvedColours_{};
  // A row needs this many changed cells before a sideways move is tried,
  // by at most this many cells.
  static constexpr int kShiftWorthCells = 4;
  static constexpr int kMaxShift = 4;
  std::string body_, direct_, shifted_;
  // The row being drawn: its cells as wanted, and the characters wanted
  // and shown (blanks as ' ') between kMaxShift cells of 255 at each end,
  // which match nothing.
  std::array<Shown, kColumns> want_{};
  std::array<uint8_t, kColumns> wantChars_{};
  std::array<uint8_t, kColumns + 2 * kMaxShift> shownChars_ = [] {
    std::array<uint8_t, kColumns + 2 * kMaxShift> chars{};
    chars.fill(255);
    return chars;
  }();
};

}  // namespace pel
