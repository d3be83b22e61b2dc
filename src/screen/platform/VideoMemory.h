#pragma once
// The PC text screen as the rest of the program sees it: eight pages of
// 80 columns by 25, 43 or 50 rows of (code page 437 character, attribute)
// cells, the page written and the page shown, the cursor, the 16-entry
// palette of EGA colour values and the BIOS rows-minus-one byte.
// Consoles only read it (to show page 0); everything above the platform
// layer writes it.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace pel {

constexpr int kColumns = 80;
constexpr int kMaxRows = 50;
constexpr int kPageCount = 8;

struct Cell {
  uint8_t ch = ' ';
  uint8_t attr = 0x07;
  friend bool operator==(const Cell&, const Cell&) = default;
};

using Page = std::array<Cell, kColumns * kMaxRows>;
using Palette = std::array<uint8_t, 16>;

// The palette an EGA loads on its own: the sixteen CGA colours.
constexpr Palette kDefaultEgaPalette = {0, 1, 2, 3, 4, 5, 20, 7, 56, 57, 58, 59, 60, 61, 62, 63};

class VideoMemory {
 public:
  VideoMemory();

  // Screen height: 25, 43 or 50. Changing it clears every page, as a BIOS
  // mode change does.
  int rows() const { return rows_; }
  void setRows(int rows);
  // The BIOS data byte 0040:0084 (rows minus one).
  int rowsMinusOne() const { return rows_ - 1; }

  // Cells, 1-based row and column. Out-of-range positions are clamped
  // reads of a blank and ignored writes, so a caller's off-by-one can
  // never touch memory outside the page.
  Cell cell(int page, int row, int col) const;
  void setCell(int page, int row, int col, Cell c);
  // The characters of `chars` in `attr` from column `col` of `row` on, as
  // far as the row's end (the rest is not written): as setCell cell by
  // cell, but the row is looked up and stamped once.
  void setCells(int page, int row, int col, std::string_view chars, uint8_t attr);
  // `count` cells as they are from column `col` of `row` on, as far as the
  // row's end, compared and stamped as setCells does.
  void setCellRun(int page, int row, int col, const Cell* cells, size_t count);
  const Page& page(int index) const { return pages_[static_cast<size_t>(index)]; }
  void copyPage(int from, int to);

  int writePage() const { return writePage_; }
  void setWritePage(int page);
  int shownPage() const { return shownPage_; }
  void setShownPage(int page);

  // Video interrupt 10h functions 06h/07h: scroll the window (0-based,
  // inclusive corners) of the page written up or down by `lines`; 0 lines
  // clears the whole window. New lines are blanks in `attr`.
  void scrollUp(int top, int left, int bottom, int right, int lines, uint8_t attr);
  void scrollDown(int top, int left, int bottom, int right, int lines, uint8_t attr);
  void clearPage(int page, uint8_t attr);

  // Cursor: 1-based, one cursor for the whole screen.
  int cursorRow() const { return cursorRow_; }
  int cursorCol() const { return cursorCol_; }
  void setCursor(int row, int col);
  bool cursorVisible() const { return cursorVisible_; }
  void setCursorVisible(bool visible) { cursorVisible_ = visible; ++generation_; }
  // Scan lines of the cursor: a block (overwrite) or the low bar (insert).
  bool cursorBlock() const { return cursorBlock_; }
  void setCursorBlock(bool block) { cursorBlock_ = block; ++generation_; }

  const Palette& palette() const { return palette_; }
  void loadPalette(const Palette& p) { palette_ = p; ++generation_; }
  void restoreDefaultPalette() { palette_ = kDefaultEgaPalette; ++generation_; }

  // Monochrome display: the console shows intensities instead of colours.
  bool monochrome() const { return monochrome_; }
  void setMonochrome(bool mono) { monochrome_ = mono; ++generation_; }

  // Bumped on every change; a console compares it to skip idle frames.
  uint64_t generation() const { return generation_; }
  // The count of cell changes of any page so far, and when row `row`
  // (1-based) of `page` last changed: a row whose stamp is not above the
  // count a console saw at its last frame holds what it held then, so the
  // console need not compare it. A write that leaves a cell as it was is
  // no change.
  uint64_t changeCount() const { return changes_; }
  uint64_t rowChangedAt(int page, int row) const {
    return rowStamps_[static_cast<size_t>(page)][static_cast<size_t>(row - 1)];
  }

  // The last window scroll of page 0, so that a terminal can scroll its
  // rows too instead of drawing them again: rows (1-based) and how far,
  // positive up, negative down, with the generation it made.
  struct ScrollHint {
    uint64_t generation = 0;
    int top = 0;
    int bottom = 0;
    int lines = 0;
  };
  const ScrollHint& lastScroll() const { return lastScroll_; }
  // The number of window scrolls of page 0 so far.
  uint64_t scrollCount() const { return scrollCount_; }

 private:
  void scroll(int top, int left, int bottom, int right, int lines, uint8_t attr, int direction);
  static bool inside(int row, int col) { return row >= 1 && row <= kMaxRows && col >= 1 && col <= kColumns; }
  void stampRow(int page, int row) {
    rowStamps_[static_cast<size_t>(page)][static_cast<size_t>(row - 1)] = ++changes_;
  }
  void stampPage(int page) {
    for (int r = 1; r <= kMaxRows; ++r) stampRow(page, r);
  }
  std::array<Page, kPageCount> pages_{};
  std::array<std::array<uint64_t, kMaxRows>, kPageCount> rowStamps_{};
  uint64_t changes_ = 0;
  int rows_ = 25;
  int writePage_ = 0;
  int shownPage_ = 0;
  int cursorRow_ = 1;
  int cursorCol_ = 1;
  bool cursorVisible_ = true;
  bool cursorBlock_ = false;
  bool monochrome_ = false;
  Palette palette_ = kDefaultEgaPalette;
  uint64_t generation_ = 1;
  ScrollHint lastScroll_;
  uint64_t scrollCount_ = 0;
};

}  // namespace pel
