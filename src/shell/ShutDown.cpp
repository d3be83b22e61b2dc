/*
 * Gathers the closing lines and puts the machine back, for RunProgram to print after the console
 * is restored. Default-file mode and a missing adapter leave the screen alone; other endings reset
 * the palette and clear it. Closing notes follow, then "Ending.", which must stay last because
 * RunProgram pauses before the final line.
 */
#include "shell/ShutDown.h"

#include "program/Program.h"
#include "screen/Screen.h"

namespace pel {

ShutDownLines ShutDown(Program& p, const ProgramEnd& end) {
  ShutDownLines out;
  auto line = [&out](std::string text) { out.lines.push_back(std::move(text)); };
  if (p.startup.defaultFileMode) {
    line("");
    line(p.startup.defaultFileWritten ? "Default initialisation file successfully written."
                                      : "Unable to write default initialisation file.");
    line("");
  } else if (p.startup.adapterState == 0) {
    line("");
    line("An EGA or better graphics adapter is required to use this program.");
    line("");
  } else {
    VideoMemory& v = p.video();
    if (!v.monochrome()) {
      v.restoreDefaultPalette();
      // Only a detected adapter (-1) had palette loading turned off; state 1 comes from /E.
      if (p.startup.adapterState == -1) p.machine.defaultPaletteLoading = true;
    }
    SetColour(p, colour::kWhite, colour::kBlack);
    ClearScreen(p);
    if (end.error != 0 && end.error != kExitRequestError) {
      line("Error " + std::to_string(end.error) + " has occurred.");
      if (!end.device.empty()) line("Error device is " + end.device + ".");
      line("");
      out.pauseAfterError = true;
    }
  }
  for (const std::string& note : p.startup.closingNotes) line(note);
  line("Ending.");
  Keyboard& kb = p.machine.keyboard;
  // Locks set during the run stay on: saved 0x20 with current 0x40 gives 0x60.
  kb.setShiftFlags(static_cast<uint8_t>(kb.shiftFlags() | p.startup.savedLockBits));
  p.machine.printScreenStatus = 0;
  return out;
}

}  // namespace pel
