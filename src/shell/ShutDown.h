#pragma once
// The one way out of the program. The machine is put back first (palette,
// palette loading, lock keys, the Print Screen function); the lines that
// end the run are handed back for the program entry to print once the
// terminal is itself again.

#include <string>
#include <vector>

#include "screen/platform/ProgramEnd.h"

namespace pel {

struct Program;

struct ShutDownLines {
  std::vector<std::string> lines;  // printed one per line on the terminal
  bool pauseAfterError = false;    // two seconds before the last line, "Ending.",
                                   // so the error can be read
};

ShutDownLines ShutDown(Program& p, const ProgramEnd& end);

}  // namespace pel
