#pragma once
// The help viewer window on its own, for ShowHelp and for tests that give
// it a help file held in memory.

#include <string_view>

#include "help/HelpFile.h"
#include "screen/HelpTopic.h"

namespace pel {

struct Program;

// Reads the topic from file and, when it passes every check, shows it in
// the help window until the teacher leaves it. Returns false when the
// topic could not be shown (nothing was drawn then).
bool RunHelpViewer(Program& p, HelpBytes& file, HelpTopic topic, std::string_view choice);

}  // namespace pel
