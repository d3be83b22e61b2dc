// The screen reference text: what a screen's reviewable file holds.

#include "support/ScreenReference.h"

#include <gtest/gtest.h>

#include <string>

namespace pel {
namespace {

// The line of the file that starts with the row number of row r in a part.
std::string LineOf(const std::string& text, const std::string& part, int r) {
  const size_t from = text.find("\n" + part);
  const std::string label = (r < 10 ? " " : "") + std::to_string(r) + " |";
  const size_t at = text.find("\n" + label, from);
  return text.substr(at + 1, text.find('\n', at + 1) - at - 1);
}

TEST(ScreenReference, TextAttributesLegendAndCursor) {
  VideoMemory video;
  video.setCell(0, 1, 1, Cell{0xC9, 0x0E});  // a frame corner, yellow on black
  video.setCell(0, 1, 2, Cell{'A', 0x4F});   // bright white on red
  video.setCell(0, 2, 80, Cell{'z', 0x8E});  // blinking
  video.setCell(1, 1, 1, Cell{'P', 0x07});   // another page does not count
  video.setCursor(2, 5);
  video.setCursorVisible(false);
  const std::string text = testing::ScreenReferenceText(video);
  EXPECT_EQ(text.substr(0, text.find('\n')), "rows 25, columns 80; cursor at row 2, column 5, hidden");
  EXPECT_EQ(LineOf(text, "text", 1), " 1 |\u2554A" + std::string(78, ' ') + "|");
  EXPECT_EQ(LineOf(text, "text", 2), " 2 |" + std::string(79, ' ') + "z|");
  // Letters in the order the colours are first met, row by row.
  EXPECT_EQ(LineOf(text, "attributes", 1), " 1 |ab" + std::string(78, 'c') + "|");
  EXPECT_EQ(LineOf(text, "attributes", 2), " 2 |" + std::string(79, 'c') + "d|");
  EXPECT_EQ(LineOf(text, "attributes", 25), "25 |" + std::string(80, 'c') + "|");
  EXPECT_NE(text.find("\n  a  14 on 0\n  b  15 on 4\n  c  7 on 0\n  d  14 on 0, blinking\n"), std::string::npos);
}

TEST(ScreenReference, OneCellOfAnotherColourMakesAnotherText) {
  VideoMemory video;
  const std::string before = testing::ScreenReferenceText(video);
  video.setCell(0, 25, 80, Cell{' ', 0x17});
  EXPECT_NE(testing::ScreenReferenceText(video), before);
}

}  // namespace
}  // namespace pel
