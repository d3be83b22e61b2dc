#include <cstdio>
#include <cstring>
#include <exception>
#include <memory>

#include "screen/KeyInput.h"
#include "screen/Screen.h"
#include "screen/ScreenKit.h"
#include "screen/platform/TerminalConsole.h"
#include "shell/KeyCodeScreen.h"
#include "shell/Program.h"
#include "shell/ProgramEnd.h"

namespace {

// Until the start-up sequence is in place: the main frame, ended by Escape.
void RunFrame(pel::Program& p) {
  pel::ShowMainFrame(p, 25);
  pel::DrawTitle(p, "PELMORIN");
  pel::SetColour(p, 7, 0);
  pel::PrintAt(p, 23, 4, "Press \xAE" "Esc\xAF to end.");
  pel::ShowCursor(p, false);
  while (pel::ReadKey(p, true) != pel::key::kEscape) {
  }
}

}  // namespace

int main(int argc, char** argv) {
  const bool keyCodes = argc > 1 && std::strcmp(argv[1], "--keys") == 0;
  std::unique_ptr<pel::TerminalConsole> console;
  try {
    console = std::make_unique<pel::TerminalConsole>();
  } catch (const pel::TerminalUnavailable& e) {
    std::fprintf(stderr, "pelmorin: %s.\n", e.what());
    return 1;
  }
  pel::ProgramEnd end;
  bool failed = false;
  {
    auto program = std::make_unique<pel::Program>(*console);
    try {
      if (keyCodes) {
        pel::RunKeyCodeScreen(*program);
      } else {
        RunFrame(*program);
      }
    } catch (const pel::ProgramEnd& e) {
      end = e;
    } catch (const std::exception& e) {
      console->restore();
      std::fprintf(stderr, "pelmorin: %s\n", e.what());
      failed = true;
    }
  }
  // The terminal is put back before anything is printed on it.
  console->restore();
  if (failed) return 1;
  if (end.error != 0 && end.error != 98) {
    std::printf("Error %d has occurred.\n", end.error);
    if (!end.device.empty()) std::printf("%s\n", end.device.c_str());
  }
  std::puts("Ending.");
  return 0;
}
