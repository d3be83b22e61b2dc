/*
 * Covers the viewer's text rows with a fixed note built from the current key names, then holds the
 * keyboard until a key that RunHelpViewer can act on comes in.
 */
#include "help/PrintScreenNote.h"

#include <array>
#include <string>

#include "screen/KeyInput.h"
#include "screen/Screen.h"
#include "screen/ScreenContext.h"
#include "screen/ScreenKit.h"

namespace pel {

int ShowPrintScreenNote(ScreenContext& p, int firstRow) {
  const std::string printScreen = KeyName("PRINT-SCREEN");
  const std::array<std::string, 13> kNote = {
      "In a terminal window the desktop often keeps " + printScreen + " for itself",
      "(to take a screenshot), so the key never reaches PELMORIN.  Hold down",
      KeyName("CTRL") + " and " + KeyName("ALT") + " and press P instead: it does the same in every",
      "terminal, and prints the list on the screen to the printer chosen",
      "with " + KeyName("CTRL") + " + O on the MAIN MENU.",
      "",
      "Where each printer port prints (a printer of the print service, a",
      "print command, a device or a file) is set in the file PELHOST.INI in",
      "the home directory.  A copy of the screen itself is best made with",
      "the terminal's or the desktop's own screenshot tool.",
      "",
      "",
      "",
  };
  // The empty entries at the end are printed too, as 73 blanks each, so that no help text stays
  // visible below the note.
  for (size_t i = 0; i < kNote.size(); ++i) {
    std::string line = kNote[i];
    line.resize(73, ' ');  // blanked to column 76
    PrintAt(p, firstRow + static_cast<int>(i), 4, line);
  }
  for (;;) {
    const int k = ReadKey(p, true);
    // Enter is folded into Escape, so either key makes RunHelpViewer close the whole help window;
    // other keys are ignored.
    if (k == key::kEscape || k == key::kEnter) return key::kEscape;
    if (k == 'I' || k == 'K') return k;
  }
}

}  // namespace pel
