#include "shell/CommandLineHelp.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "screen/platform/DosFiles.h"
#include "screen/platform/Printers.h"

namespace pel {
namespace {

// Characters as a terminal shows them: UTF-8 continuation bytes take no column.
std::size_t Columns(const std::string& line) {
  std::size_t columns = 0;
  for (const unsigned char c : line) {
    if ((c & 0xC0) != 0x80) ++columns;
  }
  return columns;
}

// `pelmorin --help` is read in the terminal the program runs in, which is
// 80 columns wide: no line of its own text may wrap there. The lines that
// name this run's drives and printers hold the user's paths and are left out.
TEST(CommandLineHelp, FitsAnEightyColumnTerminal) {
  const DosFiles dos;
  const Printers printers;
  std::ostringstream out;
  PrintCommandLineHelp(out, dos, printers);
  std::istringstream lines(out.str());
  std::string line;
  bool inRunList = false;
  int count = 0;
  while (std::getline(lines, line)) {
    ++count;
    if (line == "Drives for this run:" || line == "Printers for this run:") {
      inRunList = true;
      continue;
    }
    if (inRunList && line.rfind("  ", 0) == 0) continue;
    inRunList = false;
    EXPECT_LE(Columns(line), 79u) << "line " << count << ": " << line;
  }
  EXPECT_GT(count, 20);
}

}  // namespace
}  // namespace pel
