#include <cstring>
#include <exception>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "program/Program.h"
#include "screen/platform/HeadlessConsole.h"
#include "screen/platform/HostMapping.h"
#include "screen/platform/LocaleText.h"
#include "screen/platform/ProgramEnd.h"
#include "screen/platform/SystemInfo.h"
#include "screen/platform/TerminalConsole.h"
#include "shell/CommandLineHelp.h"
#include "shell/ExportCommand.h"
#include "shell/ImportClassCommand.h"
#include "shell/ReviewCommand.h"
#include "shell/KeyCodeScreen.h"
#include "shell/Startup.h"

namespace {

// The key code screen of --keys, ended by Escape pressed twice; with a
// file named after it, every key is written to that file as well.
int RunKeyCodes(pel::TerminalConsole& console, const char* logPath) {
  bool failed = false;
  {
    std::ofstream log;
    if (logPath != nullptr) {
      log.open(logPath, std::ios::app);
      if (!log) {
        console.restore();
        std::cerr << "pelmorin: cannot write the key log " << logPath << ".\n";
        return 1;
      }
    }
    auto program = std::make_unique<pel::Program>(console);
    try {
      pel::RunKeyCodeScreen(*program, logPath != nullptr ? &log : nullptr);
    } catch (const pel::ProgramEnd&) {
    } catch (const std::exception& e) {
      console.restore();
      std::cerr << "pelmorin: " << e.what() << "\n";
      failed = true;
    }
  }
  console.restore();
  return failed ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
  // What goes to standard output and error is written in the locale's
  // character set.
  const pel::LocaleStandardStreams localeStreams;
  const char* first = argc > 1 ? argv[1] : "";
  if (std::strcmp(first, "--help") == 0) {
    pel::DosFiles dos;
    pel::Printers printers;
    // The drives and printers of the home a run would use: its PELHOST.INI
    // under the environment's own choices.
    const std::string home = pel::EnvironmentValue("PELDIR");
    if (home.empty() || !dos.changeDirectory(home)) {
      pel::HostMapping mapping;
      if (pel::ReadHostMapping(dos, mapping)) pel::ApplyHostMapping(mapping, dos, printers);
    }
    pel::PrintCommandLineHelp(std::cout, dos, printers);
    return 0;
  }
  if (std::strcmp(first, "--version") == 0) {
    pel::PrintVersion(std::cout);
    return 0;
  }
  const std::string tail = pel::CommandTail(argc, argv);
  const std::string peldir = pel::EnvironmentValue("PELDIR");
  if (std::strcmp(first, "--export") == 0) {
    // The record files of a whole class, without the screen.
    return pel::RunExportCommand(std::vector<std::string>(argv + 2, argv + argc), peldir, std::cout, std::cerr,
                                 pel::StandardOutputIsTerminal());
  }
  if (std::strcmp(first, "--review") == 0) {
    return pel::RunReviewCommand(std::vector<std::string>(argv + 2, argv + argc), peldir, std::cout, std::cerr);
  }
  if (std::strcmp(first, "--import-class") == 0) {
    return pel::RunImportClassCommand(std::vector<std::string>(argv + 2, argv + argc), peldir, std::cout, std::cerr);
  }
  if (pel::WantsDefaultFile(tail)) {
    // Writing the default settings file needs no screen: the terminal is
    // left alone.
    pel::HeadlessConsole none;
    auto program = std::make_unique<pel::Program>(none);
    return pel::RunProgram(*program, tail, peldir, std::cout);
  }
  std::unique_ptr<pel::TerminalConsole> console;
  try {
    console = std::make_unique<pel::TerminalConsole>();
  } catch (const pel::TerminalUnavailable& e) {
    std::cerr << "pelmorin: " << e.what() << ".\n";
    return 1;
  }
  if (std::strcmp(first, "--keys") == 0) return RunKeyCodes(*console, argc > 2 ? argv[2] : nullptr);
  auto program = std::make_unique<pel::Program>(*console);
  program->startup.installedData = pel::InstalledDataDirectory();
  return pel::RunProgram(*program, tail, peldir, std::cout);
}
