#pragma once
// Context help: Ctrl+H on any screen shows the topic of that screen from
// the help file, with the keys accepted there.

#include <string_view>

#include "screen/HelpTopic.h"

namespace pel {

struct Program;

// choice: the keys of the prompt (see the help viewer).
void ShowHelp(Program& p, HelpTopic topic, std::string_view choice);

}  // namespace pel
