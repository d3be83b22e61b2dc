#include "shell/TitleScreen.h"

#include <algorithm>
#include <cmath>

#include "program/Program.h"
#include "screen/ErrorHandling.h"
#include "screen/KeyInput.h"
#include "screen/Palettes.h"
#include "screen/Screen.h"
#include "screen/platform/SystemInfo.h"
#include "shell/HotKeys.h"
#include "shell/Startup.h"

namespace pel {

const char* const kTitleSubtitle = "School Reports for Primary Teachers";

namespace {

// Letters five blocks wide and seven high, one column apart.
const std::vector<std::string>& BannerDrawing() {
  static const std::vector<std::string> kDrawing = {
      "####  ##### #     #   #  ###  ####  ##### #   #    ###      ### ",
      "#   # #     #     ## ## #   # #   #   #   ##  #   #   #    #   #",
      "#   # #     #     # # # #   # #   #   #   ##  #       #        #",
      "####  ####  #     #   # #   # ####    #   # # #      #        # ",
      "#     #     #     #   # #   # # #     #   #  ##     #        #  ",
      "#     #     #     #   # #   # #  #    #   #  ##    #    ##  #   ",
      "#     ##### ##### #   #  ###  #   # ##### #   #   ##### ## #####",
  };
  return kDrawing;
}

void DrawBlock(Program& p, int row, int col) {
  p.startup.titleBlockColour = p.startup.titleBlockColour % 4 + 1;
  SetColour(p, -1, p.startup.titleBlockColour);
  PrintAt(p, row, col, "  ");
  PrintAt(p, row + 1, col, "  ");
}

void DrawBorder(Program& p, int bottom) {
  for (int c = 1; c <= 79; c += 2) DrawBlock(p, 2, c);
  for (int r = 4; r <= bottom - 2; r += 2) DrawBlock(p, r, 79);
  for (int c = 79; c >= 1; c -= 2) DrawBlock(p, bottom, c);
  for (int r = bottom - 2; r >= 4; r -= 2) DrawBlock(p, r, 1);
}

// The animation turns the palette once each half second: armed once the
// half second is past this fraction of it, turned in the next below the
// other.
constexpr double kArmAbove = 0.7;
constexpr double kTurnBelow = 0.3;

// Entries 1-4 of the title palette move one place, against the drawing
// order of the blocks.
void TurnTitlePalette(Program& p) {
  auto& t = p.traps.palettes;
  const uint8_t first = t[kTitlePalette + 1];
  for (int i = 1; i <= 3; ++i) t[static_cast<size_t>(kTitlePalette + i)] = t[static_cast<size_t>(kTitlePalette + i + 1)];
  t[kTitlePalette + 4] = first;
  LoadPaletteAt(p, kTitlePalette);
}

}  // namespace

const std::vector<std::string>& TitleBanner() {
  static const std::vector<std::string> kBanner = [] {
    std::vector<std::string> rows = BannerDrawing();
    for (std::string& r : rows) {
      for (char& c : r) c = c == '#' ? '\xDB' : ' ';
    }
    return rows;
  }();
  return kBanner;
}

int TitleBorderBottom(int rowsMinusOne) {
  if (rowsMinusOne == 42) return 40;
  if (rowsMinusOne == 49) return 48;
  return 24;
}

std::string MemoryFigureText(int64_t bytes) {
  // At most six characters, so that the three figures and their words fit
  // the row from column 7: bytes up to 999999, then whole kilobytes,
  // megabytes or gigabytes (of 1024) up to 99999 with their letter.
  if (bytes < 1000000) return std::to_string(std::max<int64_t>(bytes, 0));
  static constexpr char kUnits[] = {'K', 'M', 'G', 'T', 'P'};
  int64_t value = bytes;
  for (char unit : kUnits) {
    value /= 1024;
    if (value <= 99999) return std::to_string(value) + unit;
  }
  return std::to_string(value) + 'P';
}

std::string MemoryReportLine(int64_t freeData, int64_t unusedStack, int64_t freeText) {
  return "Total Free Memory = " + MemoryFigureText(freeData) + ", Unused Stack = " + MemoryFigureText(unusedStack) +
         ", String Space = " + MemoryFigureText(freeText);
}

void ShowTitleScreen(Program& p, int mode) {
  const bool mono = p.video().monochrome();
  EnableColourAndTitleKeys(p, false);
  StopSearchTimer(p);
  if (!mono) {
    ClearScreen(p);
    LoadPaletteAt(p, kTitlePalette);
  }
  SetColour(p, colour::kBrightWhite, colour::kBlack);
  ClearScreen(p);
  ShowCursor(p, false);
  const auto& banner = TitleBanner();
  for (size_t i = 0; i < banner.size(); ++i) PrintAt(p, 6 + static_cast<int>(i), 8, banner[i]);
  PrintAt(p, 13, 7, Repeat('\xC4', 69));
  PrintAt(p, 16, 23, kTitleSubtitle);
  PrintAt(p, 22, 26, "Press any key to continue...");
  const int bottom = TitleBorderBottom(p.video().rowsMinusOne());
  if (p.startup.memoryReport) {
    const MemoryFigures m = MeasureMemoryFigures();
    SetColour(p, colour::kYellow);
    PrintAt(p, 1, 7, MemoryReportLine(m.freeData, m.unusedStack, m.freeText));
  }
  DrawBorder(p, bottom);
  FlushKeyboard(p);
  bool armed = false;
  KeyStroke stroke;
  for (;;) {
    if (p.machine.takePending(stroke)) break;
    if (mono) {
      p.machine.pump(-1);  // nothing moves: wait for the key
      continue;
    }
    const double now = p.machine.timeOfDay();
    const double twice = 2.0 * now;
    const double f = twice - std::floor(twice);
    if (f < kTurnBelow && armed) {
      TurnTitlePalette(p);
      armed = false;
    } else if (f > kArmAbove) {
      armed = true;
    }
    // The picture changes only when the palette turns, so the program
    // sleeps until the next half second begins or a key comes; a sleep
    // that went past the arming point arms the animation as a look at
    // that moment would have (a clock gone back past midnight too).
    p.machine.pump(static_cast<int>(std::ceil((1.0 - f) / 2.0 * 1000.0)) + 1);
    const double slept = p.machine.timeOfDay() - now;
    if (!armed && (slept > (kArmAbove - f) / 2.0 || slept < 0)) armed = true;
  }
  SetColour(p, -1, colour::kBlack);
  ClearScreen(p);
  ApplyColourScheme(p, mode == -1 ? -1 : 0);
  EnableColourAndTitleKeys(p, true);
  if (p.errors.context == context::kEditingLine) ShowCursor(p, true);
  p.machine.takePending(stroke);
}

}  // namespace pel
