#include "screen/platform/VideoMemory.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace pel {

namespace {

// A page of blanks in the default colours, copied whole where pages are
// cleared (a copy of the whole block is far quicker than cell by cell).
const Page& BlankPage() {
  static const Page kBlank{};
  return kBlank;
}

}  // namespace

// The pages start blank: every Cell is made blank.
VideoMemory::VideoMemory() = default;

void VideoMemory::setRows(int rows) {
  rows_ = (rows == 43 || rows == 50) ? rows : 25;
  for (auto& p : pages_) p = BlankPage();
  for (int page = 0; page < kPageCount; ++page) stampPage(page);
  cursorRow_ = 1;
  cursorCol_ = 1;
  ++generation_;
}

Cell VideoMemory::cell(int page, int row, int col) const {
  if (page < 0 || page >= kPageCount || !inside(row, col)) return Cell{};
  return pages_[static_cast<size_t>(page)][static_cast<size_t>((row - 1) * kColumns + col - 1)];
}

void VideoMemory::setCell(int page, int row, int col, Cell c) {
  if (page < 0 || page >= kPageCount || !inside(row, col)) return;
  Cell& at = pages_[static_cast<size_t>(page)][static_cast<size_t>((row - 1) * kColumns + col - 1)];
  if (at == c) return;
  at = c;
  stampRow(page, row);
  if (page == shownPage_) ++generation_;
}

void VideoMemory::setCells(int page, int row, int col, std::string_view chars, uint8_t attr) {
  if (page < 0 || page >= kPageCount || !inside(row, col)) return;
  const size_t count = std::min(chars.size(), static_cast<size_t>(kColumns - col + 1));
  Cell* at = &pages_[static_cast<size_t>(page)][static_cast<size_t>((row - 1) * kColumns + col - 1)];
  // The cells as wanted, compared with what is there in one go: a row
  // that already holds them is no change.
  // Built as 16-bit words (the character in the cell's first byte), which
  // the compiler does many at a time.
  static_assert(sizeof(Cell) == 2);
  const auto word = [](Cell c) {
    uint16_t w = 0;
    std::memcpy(&w, &c, sizeof w);
    return w;
  };
  const uint16_t attrBits = word(Cell{0, attr});
  const int charShift = word(Cell{1, 0}) == 1 ? 0 : 8;
  // Always a whole row's worth, so that the loop has a fixed length.
  std::array<uint8_t, kColumns> text{};
  std::memcpy(text.data(), chars.data(), count);
  std::array<uint16_t, kColumns> wanted;
  for (size_t i = 0; i < kColumns; ++i)
    wanted[i] = static_cast<uint16_t>(attrBits | (static_cast<uint16_t>(text[i]) << charShift));
  if (std::memcmp(wanted.data(), at, 2 * count) == 0) return;
  std::memcpy(static_cast<void*>(at), wanted.data(), 2 * count);
  stampRow(page, row);
  if (page == shownPage_) ++generation_;
}

void VideoMemory::setCellRun(int page, int row, int col, const Cell* cells, size_t count) {
  if (page < 0 || page >= kPageCount || !inside(row, col)) return;
  count = std::min(count, static_cast<size_t>(kColumns - col + 1));
  Cell* at = &pages_[static_cast<size_t>(page)][static_cast<size_t>((row - 1) * kColumns + col - 1)];
  if (std::memcmp(cells, at, count * sizeof(Cell)) == 0) return;
  std::memcpy(static_cast<void*>(at), cells, count * sizeof(Cell));
  stampRow(page, row);
  if (page == shownPage_) ++generation_;
}

void VideoMemory::copyPage(int from, int to) {
  if (from < 0 || from >= kPageCount || to < 0 || to >= kPageCount || from == to) return;
  const Page& source = pages_[static_cast<size_t>(from)];
  Page& target = pages_[static_cast<size_t>(to)];
  bool changed = false;
  for (int r = 1; r <= kMaxRows; ++r) {
    const auto first = static_cast<std::ptrdiff_t>((r - 1) * kColumns);
    if (std::equal(source.begin() + first, source.begin() + first + kColumns, target.begin() + first)) continue;
    std::copy(source.begin() + first, source.begin() + first + kColumns, target.begin() + first);
    stampRow(to, r);
    changed = true;
  }
  if (changed && to == shownPage_) ++generation_;
}

void VideoMemory::setWritePage(int page) {
  if (page >= 0 && page < kPageCount) writePage_ = page;
}

void VideoMemory::setShownPage(int page) {
  if (page >= 0 && page < kPageCount) shownPage_ = page;
  ++generation_;
}

void VideoMemory::scrollUp(int top, int left, int bottom, int right, int lines, uint8_t attr) {
  scroll(top, left, bottom, right, lines, attr, 1);
}

void VideoMemory::scrollDown(int top, int left, int bottom, int right, int lines, uint8_t attr) {
  scroll(top, left, bottom, right, lines, attr, -1);
}

// Moves the window's rows `lines` rows up (direction 1) or down (-1),
// walking from the edge they move towards so no row is read after it was
// overwritten; the rows left behind are blanks in `attr`.
void VideoMemory::scroll(int top, int left, int bottom, int right, int lines, uint8_t attr, int direction) {
  top = std::max(top, 0);
  left = std::max(left, 0);
  bottom = std::min(bottom, rows_ - 1);
  right = std::min(right, kColumns - 1);
  if (top > bottom || left > right) return;
  const int height = bottom - top + 1;
  if (lines <= 0 || lines >= height) lines = height;
  for (int i = 0; i < height; ++i) {
    const int r = direction > 0 ? top + i : bottom - i;
    const int from = r + direction * lines;
    for (int c = left; c <= right; ++c) {
      Cell v{' ', attr};
      if (from >= top && from <= bottom) v = cell(writePage_, from + 1, c + 1);
      setCell(writePage_, r + 1, c + 1, v);
    }
  }
  if (writePage_ == 0) {
    ++scrollCount_;
    lastScroll_ = ScrollHint{generation_, top + 1, bottom + 1, direction * lines};
  }
}

void VideoMemory::clearPage(int page, uint8_t attr) {
  if (page < 0 || page >= kPageCount) return;
  pages_[static_cast<size_t>(page)].fill(Cell{' ', attr});
  stampPage(page);
  if (page == shownPage_) ++generation_;
}

void VideoMemory::setCursor(int row, int col) {
  cursorRow_ = std::clamp(row, 1, kMaxRows);
  cursorCol_ = std::clamp(col, 1, kColumns);
  ++generation_;
}

}  // namespace pel
