// What a whole scripted session sends to the terminal, beside what the
// system's curses library sends for the same screens, at each colour depth.

#include <benchmark/benchmark.h>

#include "support/ScriptedSession.h"

namespace {

const std::vector<pel::VideoMemory>& Frames() {
  static const std::vector<pel::VideoMemory> frames =
      pel::testing::RecordScriptedSession(std::string(PELMORIN_BINARY_DIR) + "/share");
  return frames;
}

void BM_ScriptedSessionBytes(benchmark::State& state) {
  const auto depth = static_cast<pel::ColourDepth>(state.range(0));
  const auto& frames = Frames();
  size_t ours = 0;
  for (auto _ : state) {
    ours = pel::testing::RendererBytes(frames, depth);
    benchmark::DoNotOptimize(ours);
  }
  const size_t curses = pel::testing::CursesBytes(frames, depth);
  state.counters["bytes"] = static_cast<double>(ours);
  state.counters["curses_bytes"] = static_cast<double>(curses);
  state.counters["ratio"] = curses == 0 ? 0 : static_cast<double>(ours) / static_cast<double>(curses);
  state.counters["frames"] = static_cast<double>(frames.size());
}
BENCHMARK(BM_ScriptedSessionBytes)
    ->Arg(static_cast<int>(pel::ColourDepth::Colours16))
    ->Arg(static_cast<int>(pel::ColourDepth::Colours256))
    ->Arg(static_cast<int>(pel::ColourDepth::TrueColour))
    ->Unit(benchmark::kMillisecond);

// The same session on an ASCII terminal, frames in xterm's line-drawing set.
void BM_ScriptedSessionBytesAscii(benchmark::State& state) {
  const auto& frames = Frames();
  const pel::GlyphTable glyphs = pel::GlyphsFor(
      "ANSI_X3.4-1968",
      pel::LineDrawingSet{"``aaffggiijjkkllmmnnooppqqrrssttuuvvwwxxyyzz{{||}}~~", "\x1b(0", "\x1b(B", ""});
  size_t ours = 0;
  for (auto _ : state) {
    ours = pel::testing::RendererBytes(frames, pel::ColourDepth::Colours16, glyphs);
    benchmark::DoNotOptimize(ours);
  }
  state.counters["bytes"] = static_cast<double>(ours);
  state.counters["frames"] = static_cast<double>(frames.size());
}
BENCHMARK(BM_ScriptedSessionBytesAscii)->Unit(benchmark::kMillisecond);

}  // namespace
