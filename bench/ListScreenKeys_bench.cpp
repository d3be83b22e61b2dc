// A keystroke on the phrase list and on the record area list: each key
// redraws the list (40 long phrases in two columns with the highlighted
// phrase wrapped below; 17 areas with their phrase counts) before the next
// key is read. Measured per key over a run of cursor keys.

#include <benchmark/benchmark.h>

#include <string>

#include "composition/RecordAreaScreen.h"
#include "editors/PhraseListScreen.h"
#include "model/SettingsSchema.h"
#include "program/Program.h"
#include "screen/platform/HeadlessConsole.h"

namespace {

using namespace pel;

constexpr int kKeys = 200;

struct Fixture {
  HeadlessConsole console;
  Program program{console};

  Fixture() {
    Program& p = program;
    InstallDefaultSettings(p.settings);
    p.settings.areaCount = 17;
    for (int n = 1; n <= 17; ++n)
      p.settings.areas[static_cast<size_t>(n - 1)] = "Record area number " + std::to_string(n);
    p.settings[Setting::PhraseListEndFinder] = "Off";
    p.phraseList.area = 1;
    for (int slot = 1; slot <= 40; ++slot) {
      p.phraseList.phrase(slot) =
          "$+2 has settled ^AV into the class and $-4 work is always presented with care, "
          "phrase " +
          std::to_string(slot) + ".";
    }
    for (int area = 1; area <= 17; ++area)
      p.record.entry(area) = {area % 13, std::string(static_cast<size_t>(area % 13) * 9, 'A')};
    p.classList.slot(1) = {1, "Smith", "Tom", "M", ""};
  }
  void script() {
    for (int k = 0; k < kKeys; ++k) console.keys(k % 50 < 25 ? "Down" : "Up");
    console.keys("Esc");
  }
};

void BM_PhraseListScreenKey(benchmark::State& state) {
  Fixture f;
  for (auto _ : state) {
    f.script();
    int slot = 1;
    benchmark::DoNotOptimize(PhraseListScreen(f.program, PhraseListMode::Edit, 1, 0, slot));
  }
  state.SetItemsProcessed(state.iterations() * (kKeys + 1));
}
BENCHMARK(BM_PhraseListScreenKey);

void BM_RecordAreaScreenKey(benchmark::State& state) {
  Fixture f;
  for (auto _ : state) {
    f.script();
    int selected = 1;
    benchmark::DoNotOptimize(RecordAreaScreen(f.program, RecordAreaMode::Record, 1, "", selected));
  }
  state.SetItemsProcessed(state.iterations() * (kKeys + 1));
}
BENCHMARK(BM_RecordAreaScreenKey);

}  // namespace
