#include "shell/ShellHooks.h"

#include "help/Help.h"
#include "program/Program.h"
#include "screen/Screen.h"
#include "settings/OptionDialogs.h"
#include "shell/FileDialogs.h"
#include "shell/HotKeys.h"

namespace pel {

void InstallShellHooks(Program& p) {
  p.hooks.serviceTraps = [&p] { ServiceTraps(p); };
  p.hooks.showHelp = [&p](HelpTopic topic, std::string_view choice) { ShowHelp(p, topic, choice); };
  p.dataHooks.repairWordProcessorDirectory = [&p] {
    CopyPage(p, 1, 0);
    RepairWordProcessorDirectory(p);
  };
  p.dataHooks.askAboutFile = [&p](const FileQuestion& question) { return AskFileDialog(p, question); };
}

}  // namespace pel
