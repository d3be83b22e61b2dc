/*
 * Draws text through the machine's video memory, using the cursor held there and the colour pair
 * held in the context. Print does the writing for PrintAt and PrintLine, so wrapping and the
 * bottom limit are settled in one place. SavedScreen pairs a copy of the shown page with its
 * return when the guard goes out of scope.
 */
#include "screen/Screen.h"

#include "screen/ScreenContext.h"

namespace pel {

int ScreenRows(ScreenContext& p) { return p.video().rows(); }

void Locate(ScreenContext& p, int row, int col) { p.video().setCursor(row, col); }

int CursorRow(ScreenContext& p) { return p.video().cursorRow(); }

int CursorColumn(ScreenContext& p) { return p.video().cursorCol(); }

void ShowCursor(ScreenContext& p, bool visible) { p.video().setCursorVisible(visible); }

void SetCursorBlock(ScreenContext& p, bool block) { p.video().setCursorBlock(block); }

void SetColour(ScreenContext& p, int foreground, int background) {
  // A negative value leaves that colour as it is; others are cut to 0-15 and 0-7.
  if (foreground >= 0) p.text.foreground = foreground & 15;
  if (background >= 0) p.text.background = background & 7;
}

uint8_t CurrentAttribute(ScreenContext& p) {
  // Background in the high nibble: bright white (15) on brown (6) gives 0x6F.
  return static_cast<uint8_t>((p.text.background << 4) | p.text.foreground);
}

void Print(ScreenContext& p, std::string_view text) {
  VideoMemory& v = p.video();
  int row = v.cursorRow();
  int col = v.cursorCol();
  const uint8_t attr = CurrentAttribute(p);
  // A row's worth at a time; the text goes on at the start of the next row.
  while (!text.empty() && row <= v.rows()) {
    // The cells left in this row, the cursor's own included: from column 79 of 80, two characters.
    const size_t count = std::min(text.size(), static_cast<size_t>(kColumns - col + 1));
    v.setCells(v.writePage(), row, col, text.substr(0, count), attr);
    text.remove_prefix(count);
    col += static_cast<int>(count);
    if (col > kColumns) {
      col = 1;
      ++row;
    }
  }
  // Text that ran past the bottom leaves the row one too high, so it is held at the last row.
  v.setCursor(std::min(row, v.rows()), col);
}

void PrintAt(ScreenContext& p, int row, int col, std::string_view text) {
  Locate(p, row, col);
  Print(p, text);
}

void PrintLine(ScreenContext& p, std::string_view text) {
  Print(p, text);
  const int row = CursorRow(p);
  Locate(p, row < ScreenRows(p) ? row + 1 : row, 1);
}

void ClearScreen(ScreenContext& p) {
  VideoMemory& v = p.video();
  v.clearPage(v.writePage(), CurrentAttribute(p));
  v.setCursor(1, 1);
}

void CopyPage(ScreenContext& p, int from, int to) { p.video().copyPage(from, to); }

int ScreenChar(ScreenContext& p, int row, int col) {
  return p.video().cell(p.video().writePage(), row, col).ch;
}

int ScreenAttribute(ScreenContext& p, int row, int col) {
  return p.video().cell(p.video().writePage(), row, col).attr;
}

// The test matters because a negative count cast to size_t would ask for an enormous string.
std::string Repeat(char c, int count) { return count > 0 ? std::string(static_cast<size_t>(count), c) : std::string(); }

// Guards that are alive together need different pages, or the inner one overwrites the outer one's
// copy.
SavedScreen::SavedScreen(ScreenContext& p, int page) : p_(p), page_(page) { CopyPage(p_, 0, page_); }

SavedScreen::~SavedScreen() {
  SetColour(p_, -1, colour::kBlack);
  CopyPage(p_, page_, 0);
}

void SavedScreen::restore() { CopyPage(p_, page_, 0); }

}  // namespace pel
