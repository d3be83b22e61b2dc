// Both consoles draw the page video memory shows, whichever it is, not
// page 0 regardless.

#include <gtest/gtest.h>

#include <string>

#include "screen/platform/HeadlessConsole.h"
#include "screen/platform/TerminalOutput.h"
#include "screen/platform/VideoMemory.h"

namespace pel {
namespace {

// Page 0 full of 'a', page 1 full of 'b', page 1 shown.
VideoMemory TwoPagesShowingTheSecond() {
  VideoMemory v;
  for (int r = 1; r <= v.rows(); ++r) {
    for (int c = 1; c <= kColumns; ++c) {
      v.setCell(0, r, c, Cell{'a', 0x07});
      v.setCell(1, r, c, Cell{'b', 0x07});
    }
  }
  v.setShownPage(1);
  return v;
}

TEST(ShownPage, TheHeadlessConsolePresentsIt) {
  const VideoMemory v = TwoPagesShowingTheSecond();
  HeadlessConsole console;
  console.present(v);
  EXPECT_EQ(console.row(1), std::string(kColumns, 'b'));
  EXPECT_EQ(console.row(v.rows()), std::string(kColumns, 'b'));
}

TEST(ShownPage, TheTerminalRendererDrawsIt) {
  const VideoMemory v = TwoPagesShowingTheSecond();
  TerminalRenderer renderer;
  std::string out;
  renderer.render(v, out);
  EXPECT_NE(out.find("bbbb"), std::string::npos);
  EXPECT_EQ(out.find('a'), std::string::npos);
}

}  // namespace
}  // namespace pel
