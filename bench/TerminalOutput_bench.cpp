// Frame rendering cost: a whole screen changing (a new screen drawn, a
// palette change) and a single cell changing (typing in a field).

#include <benchmark/benchmark.h>

#include <string>

#include "screen/platform/TerminalOutput.h"

namespace {

// Each row carries one attribute and the letters run across it, so the colour changes between rows
// and not within one. With 'A' and 0x10, column 1 of row 1 gets 'B' in 0x11, and column 26 wraps
// back to 'A'.
void FillScreen(pel::VideoMemory& v, uint8_t ch, uint8_t attr) {
  for (int r = 1; r <= v.rows(); ++r)
    for (int c = 1; c <= pel::kColumns; ++c)
      v.setCell(0, r, c, pel::Cell{static_cast<uint8_t>(ch + (c % 26)), static_cast<uint8_t>(attr + (r % 7))});
}

void BM_FullScreenChange(benchmark::State& state) {
  pel::VideoMemory v;
  pel::TerminalRenderer r(static_cast<pel::ColourDepth>(state.range(0)));
  std::string out;
  FillScreen(v, 'A', 0x10);
  // Rendered once before the timing starts, so that the cost of a first frame stays out of the
  // result.
  r.render(v, out);
  bool flip = false;
  size_t bytes = 0;
  for (auto _ : state) {
    flip = !flip;
    // Both the letter and the attribute alternate, so every cell differs from the frame before.
    // The filling itself is timed along with the rendering.
    FillScreen(v, flip ? 'a' : 'A', flip ? 0x20 : 0x10);
    out.clear();
    r.render(v, out);
    bytes = out.size();
    benchmark::DoNotOptimize(out.data());
  }
  // The size of the last frame rendered, not a sum over the passes.
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_FullScreenChange)
    ->Arg(static_cast<int>(pel::ColourDepth::TrueColour))
    ->Arg(static_cast<int>(pel::ColourDepth::Colours256))
    ->Arg(static_cast<int>(pel::ColourDepth::Colours16));

void BM_OneCellChange(benchmark::State& state) {
  pel::VideoMemory v;
  pel::TerminalRenderer r(pel::ColourDepth::TrueColour);
  std::string out;
  FillScreen(v, 'A', 0x10);
  r.render(v, out);
  bool flip = false;
  size_t bytes = 0;
  for (auto _ : state) {
    flip = !flip;
    // The fill left 'O' in 0x15 here, so the first pass changes letter and colour; later passes
    // swap 'x' and 'y' in the same colour.
    v.setCell(0, 12, 40, pel::Cell{static_cast<uint8_t>(flip ? 'x' : 'y'), 0x1F});
    out.clear();
    r.render(v, out);
    bytes = out.size();
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_OneCellChange);

// A screen of frames and text changing whole, sent as UTF-8 (0) or to an
// ASCII terminal with xterm's line-drawing set (1), which enters and
// leaves the set along every row.
void BM_FramedScreenChange(benchmark::State& state) {
  pel::VideoMemory v;
  pel::TerminalRenderer r(pel::ColourDepth::TrueColour);
  if (state.range(0) == 1)
    r.setGlyphs(pel::GlyphsFor("ANSI_X3.4-1968",
                               pel::LineDrawingSet{"``aaffggiijjkkllmmnnooppqqrrssttuuvvwwxxyyzz{{||}}~~", "\x1b(0",
                                                   "\x1b(B", ""}));
  auto frame = [&](bool flip) {
    for (int row = 1; row <= v.rows(); ++row)
      for (int col = 1; col <= pel::kColumns; ++col) {
        // Lines fill columns 1, 11, 21 and so on, and the whole of rows 1, 6, 11 and so on;
        // letters fill the rest. A flip swaps 0xC4 for 0xCD, the single and double horizontal
        // lines of code page 437, so line cells change as well as letters.
        const bool line = col % 10 == 1 || row % 5 == 1;
        const auto ch = static_cast<uint8_t>(line ? (flip ? 0xCD : 0xC4) : (flip ? 'a' : 'A') + col % 26);
        v.setCell(0, row, col, pel::Cell{ch, 0x17});
      }
  };
  std::string out;
  frame(false);
  r.render(v, out);
  bool flip = false;
  size_t bytes = 0;
  for (auto _ : state) {
    flip = !flip;
    frame(flip);
    out.clear();
    r.render(v, out);
    bytes = out.size();
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_FramedScreenChange)->Arg(0)->Arg(1);

// The screen is left alone between renders, which gives the cost of a frame that has nothing new
// to show.
void BM_NothingChanged(benchmark::State& state) {
  pel::VideoMemory v;
  pel::TerminalRenderer r(pel::ColourDepth::TrueColour);
  std::string out;
  FillScreen(v, 'A', 0x10);
  r.render(v, out);
  for (auto _ : state) {
    out.clear();
    r.render(v, out);
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(BM_NothingChanged);

}  // namespace
