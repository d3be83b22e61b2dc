#pragma once
// Context help: Ctrl+H on any screen shows the topic of that screen from
// the help file, with the keys accepted there.

#include <string_view>

#include "screen/HelpTopic.h"

namespace pel {

struct Program;

// topic 1-255; choice: the keys of the prompt (see the help viewer).
void ShowHelp(Program& p, int topic, std::string_view choice);
inline void ShowHelp(Program& p, HelpTopic topic, std::string_view choice) { ShowHelp(p, TopicNumber(topic), choice); }

}  // namespace pel
