#pragma once
// A scripted session of the whole program, as a teacher new to it would
// go through it, recorded frame by frame (every screen the terminal would
// be sent when the program waits), and what those frames cost in bytes:
// through the program's own renderer, and through the system's curses
// library given the same screens, as the measure to hold it to.
//
// The session: the title screen, START-UP PROBLEMS in a new home, help on
// the main menu scrolled down and up, a class list of five pupils typed
// in, and the end.

#include <cstddef>
#include <string>
#include <vector>

#include "screen/platform/TerminalOutput.h"
#include "screen/platform/VideoMemory.h"

namespace pel::testing {

std::vector<VideoMemory> RecordScriptedSession(const std::string& shareDirectory);

// The title screen on a screen of `rows` rows, shown and then left up for
// `turns` turns of its border's colours before a key is pressed: its
// first frame and one frame a turn.
std::vector<VideoMemory> RecordTitleTurns(int rows, int turns);

// A pupil's details typed into the pupil form of a new class list, frame
// by frame, with which frames a typed character made and which the move
// to the next field (Enter).
struct FormKeyFrames {
  std::vector<VideoMemory> frames;
  std::vector<size_t> typed;
  std::vector<size_t> nextField;
};
FormKeyFrames RecordFormKeys(const std::string& shareDirectory);

// What each frame costs through the renderer, drawn in turn.
std::vector<size_t> FrameBytes(const std::vector<VideoMemory>& frames, ColourDepth depth);

// Bytes after the first frame (the start-up's own output left out), for a
// terminal sent the characters as `glyphs` says.
size_t RendererBytes(const std::vector<VideoMemory>& frames, ColourDepth depth,
                     const GlyphTable& glyphs = Utf8Glyphs());
// The same frames drawn with curses on a terminal of its database
// (xterm-256color for 16 and 256 colours, xterm-direct for 24-bit), its
// output kept in memory. 0 when curses cannot set up that terminal.
// Frames of more rows than 25 need a terminal of as many.
size_t CursesBytes(const std::vector<VideoMemory>& frames, ColourDepth depth);

}  // namespace pel::testing
