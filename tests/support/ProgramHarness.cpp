/*
 * Turns the program's video memory into strings: rows are read from page 0, one unconverted byte
 * per cell, and page dumps come from DumpPage.
 */
#include "support/ProgramHarness.h"

namespace pel::testing {

std::string ProgramHarness::row(int r) const { return text(r, 1, kColumns); }

std::string ProgramHarness::text(int r, int from, int to) const {
  std::string s;
  for (int c = from; c <= to; ++c) s += static_cast<char>(program.machine.video.cell(0, r, c).ch);
  return s;
}

std::string ProgramHarness::dump(int page, bool attributes) const {
  return DumpPage(program.machine.video, page, attributes);
}

}  // namespace pel::testing
