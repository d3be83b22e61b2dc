#include "screen/platform/VideoMemory.h"

#include <gtest/gtest.h>

#include <string>

namespace pel {
namespace {

// Rows 1-5 of column 1 hold A-E; the window is rows 2-4 (0-based 1-3),
// columns 1-2 (0-based 0-1).
std::string ColumnAfter(bool up, int lines) {
  VideoMemory v;
  for (int r = 1; r <= 5; ++r) v.setCell(0, r, 1, Cell{static_cast<uint8_t>('A' + r - 1), 0x07});
  if (up) {
    v.scrollUp(1, 0, 3, 1, lines, 0x2F);
  } else {
    v.scrollDown(1, 0, 3, 1, lines, 0x2F);
  }
  std::string column;
  for (int r = 1; r <= 5; ++r) column += static_cast<char>(v.cell(0, r, 1).ch);
  return column;
}

TEST(VideoMemoryTest, ScrollsAWindowAndBlanksWhatItLeaves) {
  struct Case {
    bool up;
    int lines;
    const char* column;
  };
  for (const Case c : {Case{true, 1, "ACD E"}, Case{false, 1, "A BCE"}, Case{true, 2, "AD  E"},
                       Case{false, 2, "A  BE"}, Case{true, 0, "A   E"}, Case{false, 9, "A   E"}}) {
    EXPECT_EQ(ColumnAfter(c.up, c.lines), c.column) << (c.up ? "up " : "down ") << c.lines;
  }
  VideoMemory v;
  v.scrollUp(1, 0, 3, 1, 1, 0x2F);
  EXPECT_EQ(v.cell(0, 4, 2).attr, 0x2F);  // the new row takes the fill attribute
  EXPECT_EQ(v.cell(0, 4, 3).attr, 0x07);  // nothing outside the window changes
}

}  // namespace
}  // namespace pel
