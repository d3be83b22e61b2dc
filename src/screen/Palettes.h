#pragma once
// The three palettes of the program in one table of 48 EGA colour values:
// entries 0-15 the standard colour scheme, 16-31 the alternative one and
// 32-47 the palette of the title screen, whose entries 33-36 turn while the
// title screen waits.

#include <array>
#include <cstdint>

#include "screen/platform/VideoMemory.h"

namespace pel {

struct ScreenContext;

constexpr int kStandardScheme = 0;
constexpr int kAlternativeScheme = 16;
constexpr int kTitlePalette = 32;

extern const std::array<uint8_t, 48> kPaletteTable;

// Copies the built-in table into the program's palettes.
void LoadPalettes(ScreenContext& p);
// The 16 entries from `first` of the program's palettes.
Palette PaletteAt(const ScreenContext& p, int first);
// Loads them into the display unless the display is monochrome.
void LoadPaletteAt(ScreenContext& p, int first);
// The colour scheme: -1 first switches to the other scheme; then the
// scheme's palette is loaded (never on a monochrome display).
void ApplyColourScheme(ScreenContext& p, int switchFlag);

}  // namespace pel
