#pragma once
// A program on a headless console whose current directory is a fresh,
// empty home directory (drive C:), with 16 record areas.

#include <fstream>
#include <sstream>
#include <string>

#include "support/TempHome.h"

namespace pel::testing {

struct DataHome : HomeHarness {
  DataHome() {
    program.settings.areaCount = 16;
    program.settings[Setting::NameCapitalisation] = "On";
    program.settings[Setting::InternalPhraseListCaching] = "On";
  }
};

// The bytes of a fixture in tests/fixtures/data.
inline std::string Fixture(const std::string& name) {
  std::ifstream in(std::string(PELMORIN_SOURCE_DIR) + "/tests/fixtures/data/" + name, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace pel::testing
