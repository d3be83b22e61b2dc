/*
 * Keeps the colour tables and loads 16-entry slices of the run's own copy into the display.
 * LoadPalettes must fill that copy before the others read it.
 */
#include "screen/Palettes.h"

#include "screen/ScreenContext.h"

namespace pel {

const std::array<uint8_t, 48> kPaletteTable = {
    // standard colour scheme
    1, 8, 16, 0, 12, 56, 28, 7, 35, 0, 36, 31, 14, 7, 62, 63,
    // alternative colour scheme
    63, 7, 19, 0, 60, 56, 47, 7, 59, 0, 36, 25, 8, 0, 1, 56,
    // title palette
    0, 31, 11, 25, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 14, 63,
};

void LoadPalettes(ScreenContext& p) { p.traps.palettes = kPaletteTable; }

// The start may be 0 to 32 at most, as 16 entries are read from it.
Palette PaletteAt(const ScreenContext& p, int first) {
  Palette palette{};
  for (int i = 0; i < 16; ++i) palette[static_cast<size_t>(i)] = p.traps.palettes[static_cast<size_t>(first + i)];
  return palette;
}

void LoadPaletteAt(ScreenContext& p, int first) {
  if (p.video().monochrome()) return;
  p.video().loadPalette(PaletteAt(p, first));
}

void ApplyColourScheme(ScreenContext& p, int switchFlag) {
  // Swaps the two offsets: 16 - 0 = 16, and 16 - 16 = 0.
  if (switchFlag == -1) p.traps.colourSchemeIndex = 16 - p.traps.colourSchemeIndex;
  LoadPaletteAt(p, p.traps.colourSchemeIndex);
}

}  // namespace pel
