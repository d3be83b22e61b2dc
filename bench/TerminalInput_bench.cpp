// Key parsing cost: the bytes of one key press turned into its BIOS
// stroke, for a typed letter, a legacy escape sequence, a keypad digit and
// a kitty protocol report.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "screen/platform/TerminalInput.h"

namespace {

struct KeyBytes {
  const char* name;
  const char* bytes;
};
const KeyBytes kKeys[] = {
    {"letter", "a"}, {"Ctrl+Left", "\x1B[1;5D"}, {"keypad 0", "\x1BOp"}, {"kitty keypad 0", "\x1B[57399;129u"}};

void BM_OneKeyPress(benchmark::State& state) {
  const KeyBytes& key = kKeys[state.range(0)];
  const std::string bytes = key.bytes;
  pel::TerminalInput in;
  std::vector<pel::KeyStroke> out;
  for (auto _ : state) {
    out.clear();
    in.feed(bytes, out);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetLabel(key.name);
}
BENCHMARK(BM_OneKeyPress)->DenseRange(0, 3);

}  // namespace
