#pragma once
// The title screen: the program's name in block letters inside a border of
// coloured blocks whose colours move along every half second, until a key
// is pressed. Shown at start and by the Ctrl+P hot key.

#include <cstdint>
#include <string>
#include <vector>

namespace pel {

struct Program;

// mode 0: the title screen, then the colour scheme in force again;
// mode -1: the same, but the other colour scheme follows.
void ShowTitleScreen(Program& p, int mode);

// The banner rows (code page 437) printed from row 6, column 8.
const std::vector<std::string>& TitleBanner();
extern const char* const kTitleSubtitle;

// The bottom row of the block border for the BIOS rows-minus-one value.
int TitleBorderBottom(int rowsMinusOne);

// The memory report line of the /M switch.
// The /M report of the title screen's first row; each figure in at most
// six characters (MemoryFigureText), so the line ends by column 78.
std::string MemoryFigureText(int64_t bytes);
std::string MemoryReportLine(int64_t freeData, int64_t unusedStack, int64_t freeText);

}  // namespace pel
