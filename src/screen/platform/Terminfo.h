#pragma once
// What the terminfo database says of a terminal, read through the system's
// terminfo library (ncurses' libtinfo), which is loaded only when asked.

#include <optional>

#include "screen/platform/TerminalCharset.h"

namespace pel {

// The line-drawing set of the terminal named `term` (acsc, smacs, rmacs,
// enacs, padding left out); none when terminfo does not know the terminal
// or gives it no acsc.
std::optional<LineDrawingSet> LineDrawingOf(const char* term);

}  // namespace pel
