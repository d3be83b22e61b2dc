#include "shell/ShellHooks.h"

#include "help/Help.h"
#include "program/Program.h"
#include "settings/OptionDialogs.h"
#include "shell/HotKeys.h"

namespace pel {

void InstallShellHooks(Program& p) {
  p.hooks.serviceTraps = [&p] { ServiceTraps(p); };
  p.hooks.showHelp = [&p](HelpTopic topic, std::string_view choice) { ShowHelp(p, topic, choice); };
  p.dataHooks.repairWordProcessorDirectory = [&p] { RepairWordProcessorDirectory(p); };
}

}  // namespace pel
