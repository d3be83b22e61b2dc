#include <gtest/gtest.h>

#include <algorithm>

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

// A key in a form costs about what it changes: a typed character shows
// itself and little more, the move to the next field moves the cursor.
TEST(TerminalBytes, AKeyInAFormCostsItsChange) {
  const testing::FormKeyFrames form = testing::RecordFormKeys(std::string(PELMORIN_BINARY_DIR) + "/share");
  ASSERT_EQ(form.typed.size(), 14u);
  ASSERT_EQ(form.nextField.size(), 3u);
  for (ColourDepth depth : {ColourDepth::Colours16, ColourDepth::Colours256, ColourDepth::TrueColour}) {
    const std::vector<size_t> bytes = testing::FrameBytes(form.frames, depth);
    size_t typed = 0, nextField = 0;
    // The form's first character also sets the field's colours, once.
    for (size_t k = 1; k < form.typed.size(); ++k) typed = std::max(typed, bytes[form.typed[k]]);
    // The move out of the last field closes the form: a new screen. A field
    // typed over rather than into shows the overwrite cursor: its shape is
    // set beside the move (five bytes).
    for (size_t k = 0; k + 1 < form.nextField.size(); ++k) {
      const size_t i = form.nextField[k];
      const bool shape = form.frames[i].cursorBlock() != form.frames[i - 1].cursorBlock();
      nextField = std::max(nextField, bytes[i] - (shape ? 5 : 0));
    }
    EXPECT_LE(typed, 12u) << "depth " << static_cast<int>(depth);
    EXPECT_LE(nextField, 8u) << "depth " << static_cast<int>(depth);
    std::cout << "depth " << static_cast<int>(depth) << ": a typed character at most " << typed
              << " bytes, the next field " << nextField << "\n";
  }
}

// Each turn of the title screen's border, where two rows of coloured
// blocks each move along by one block and the blocks of the sides change
// colour, costs no more than curses needs for it, at every depth and on
// every screen height the title is shown on.
TEST(TerminalBytes, ATitleScreenTurnCostsNoMoreThanCurses) {
  constexpr int kTurns = 8;
  for (const int rows : {25, 50}) {
    const std::vector<VideoMemory> frames = testing::RecordTitleTurns(rows, kTurns);
    ASSERT_EQ(frames.size(), static_cast<size_t>(kTurns) + 1) << rows;
    EXPECT_NE(frames[1].palette(), frames[0].palette());
    for (ColourDepth depth : {ColourDepth::Colours16, ColourDepth::Colours256, ColourDepth::TrueColour}) {
      const size_t ours = testing::RendererBytes(frames, depth);
      const size_t curses = testing::CursesBytes(frames, depth);
      ASSERT_GT(curses, 0u);
      EXPECT_LE(ours, curses) << rows << " rows, depth " << static_cast<int>(depth);
      std::cout << rows << " rows, depth " << static_cast<int>(depth) << ": " << ours / kTurns
                << " bytes a turn, curses " << curses / kTurns << "\n";
    }
  }
}

}  // namespace
}  // namespace pel
