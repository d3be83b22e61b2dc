#include <gtest/gtest.h>

#include "support/ScriptedSession.h"

namespace pel {
namespace {

// A whole session through the real renderer costs no more bytes than the
// system's curses library needs to show the same screens, at each colour
// depth the program sends.
TEST(TerminalBytes, AScriptedSessionCostsNoMoreThanCursesForTheSameScreens) {
  const std::vector<VideoMemory> frames = testing::RecordScriptedSession(std::string(PELMORIN_BINARY_DIR) + "/share");
  ASSERT_GT(frames.size(), 40u);
  // The session went where it was meant to: help, and the five pupils.
  auto shown = [&](const std::string& text) {
    for (const VideoMemory& v : frames) {
      for (int r = 1; r <= v.rows(); ++r) {
        std::string row;
        for (int c = 1; c <= kColumns; ++c) row += static_cast<char>(v.cell(0, r, c).ch);
        if (row.find(text) != std::string::npos) return true;
      }
    }
    return false;
  };
  EXPECT_TRUE(shown("Instructions"));
  EXPECT_TRUE(shown("START-UP PROBLEMS") || shown("S T A R T - U P"));
  EXPECT_TRUE(shown("Ravi Patel"));
  EXPECT_TRUE(shown("Tom Smith"));
  for (ColourDepth depth : {ColourDepth::Colours16, ColourDepth::Colours256, ColourDepth::TrueColour}) {
    const size_t ours = testing::RendererBytes(frames, depth);
    const size_t curses = testing::CursesBytes(frames, depth);
    ASSERT_GT(curses, 0u) << "curses could not set up its terminal";
    EXPECT_LE(ours, curses) << "depth " << static_cast<int>(depth);
    std::cout << "depth " << static_cast<int>(depth) << ": " << ours << " bytes, curses " << curses << " ("
              << static_cast<double>(ours) / static_cast<double>(curses) << ")\n";
  }
}

}  // namespace
}  // namespace pel
