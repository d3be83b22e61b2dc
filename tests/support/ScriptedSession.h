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

// Bytes after the first frame (the start-up's own output left out).
size_t RendererBytes(const std::vector<VideoMemory>& frames, ColourDepth depth);
// The same frames drawn with curses on a terminal of its database
// (xterm-256color for 16 and 256 colours, xterm-direct for 24-bit), its
// output kept in memory. 0 when curses cannot set up that terminal.
size_t CursesBytes(const std::vector<VideoMemory>& frames, ColourDepth depth);

}  // namespace pel::testing
