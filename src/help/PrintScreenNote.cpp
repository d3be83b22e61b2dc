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
      "If you are running PELMORIN from Windows you should note that, by",
      "default, " + printScreen + " copies the screen to the Windows clipboard.  If",
      "you want to print directly from the program, you need to run it from a",
      "PIF (Program Information File), and reserve the " + printScreen + " key for",
      "use by the program.",
      "",
      "If you require the usual DOS function of " + printScreen + " (i.e. dump the",
      "screen to the default printer), then you could try holding down " + KeyName("SHIFT"),
      "and pressing " + printScreen + ".  This has the desired effect on some",
      "computers.",
      "",
      "",
      "",
  };
  for (size_t i = 0; i < kNote.size(); ++i) {
    std::string line = kNote[i];
    line.resize(73, ' ');  // blanked to column 76
    PrintAt(p, firstRow + static_cast<int>(i), 4, line);
  }
  for (;;) {
    const int k = ReadKey(p, true);
    if (k == key::kEscape || k == key::kEnter) return key::kEscape;
    if (k == 'I' || k == 'K') return k;
  }
}

}  // namespace pel
