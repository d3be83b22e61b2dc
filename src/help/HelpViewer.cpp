#include "help/Help.h"

namespace pel {

// The viewer is not built yet: help shows nothing for now.
void ShowHelp(Program& p, int topic, std::string_view choice) {
  (void)p;
  (void)topic;
  (void)choice;
}

}  // namespace pel
