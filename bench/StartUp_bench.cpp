// Start-up as the teacher sees it: from starting the program on a terminal
// (a pseudo-terminal of 80x25) in a home directory that is ready to use to
// the end of the title screen's first frame, beside a pager started on a
// text file to its first screen in the same runs. The counters give the
// medians of both and their ratio.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "ProcessRuns.h"

namespace {

using namespace pel::bench;
namespace fs = std::filesystem;

// What ends every frame of the program: the end of its synchronised update.
const std::string kFrameEnd = "\x1b[?2026l";

struct ReadyHome {
  ScratchDirectory scratch;
  std::string home;
  ReadyHome() {
    home = scratch.path + "/home";
    fs::create_directories(home);
    const fs::path share = ShareDirectory();
    for (const char* file : {"PELMORIN.INF", "PELM_V22.HLP"}) fs::copy_file(share / file, fs::path(home) / file);
    SecondsToRun({ProgramPath(), "/W"}, {"PELDIR=" + home});
  }
  std::vector<std::string> environment() const {
    // A UTF-8 locale, as a desktop's terminal has: in another the program
    // first asks the terminal whether it shows UTF-8, and this one, which
    // only reads, would be waited for.
    return {"PELDIR=" + home, "PELMORIN_DRIVE_C=" + scratch.path, "TERM=xterm-256color", "COLORTERM=",
            "LC_ALL=C.UTF-8"};
  }
};

void BM_StartToTitleFrame(benchmark::State& state) {
  ReadyHome ready;
  const std::vector<std::string> program = {ProgramPath()};
  // The pager on the program's own help text, a file of many screens.
  const std::string text = std::string(PELMORIN_SOURCE_DIR) + "/share/help/PELM_V22.txt";
  const std::vector<std::string> pager = {"/usr/bin/less", text};
  const std::vector<std::string> pagerEnvironment = {"TERM=xterm-256color", "LESS=", "LESSHISTFILE=-",
                                                     "LESSOPEN=", "LESSCLOSE="};
  const bool havePager = fs::exists(pager[0]);
  const size_t pagerBytes = havePager ? FirstFrameBytes(pager, pagerEnvironment) : 0;
  std::vector<double> ours, anchor, ourCpu, anchorCpu, ourFaults, anchorFaults;
  for (auto _ : state) {
    ProcessCost cost;
    const double t = SecondsToFirstFrame(program, ready.environment(), kFrameEnd, 0, &cost);
    if (t < 0) {
      state.SkipWithError("the program showed no frame");
      break;
    }
    state.SetIterationTime(t);
    ours.push_back(t);
    ourCpu.push_back(cost.cpuSeconds);
    ourFaults.push_back(static_cast<double>(cost.pageFaults));
    if (pagerBytes > 0) {
      anchor.push_back(SecondsToFirstFrame(pager, pagerEnvironment, "", pagerBytes, &cost));
      anchorCpu.push_back(cost.cpuSeconds);
      anchorFaults.push_back(static_cast<double>(cost.pageFaults));
    }
  }
  state.counters["ours_ms"] = Median(ours) * 1e3;
  state.counters["ours_cpu_ms"] = Median(ourCpu) * 1e3;
  state.counters["ours_faults"] = Median(ourFaults);
  if (!anchor.empty()) {
    state.counters["pager_ms"] = Median(anchor) * 1e3;
    state.counters["pager_cpu_ms"] = Median(anchorCpu) * 1e3;
    state.counters["pager_faults"] = Median(anchorFaults);
    state.counters["ratio"] = Median(ours) / Median(anchor);
  }
}
BENCHMARK(BM_StartToTitleFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
