// Finding a file in a directory of 0, 5,000 and 50,000 other names once
// the directory has been read: a pupil's record stored under a lower-case
// host name (so that its DOS name is looked up in the directory's index),
// and a name that is not there. The counters give the time of the first
// look, which reads the directory and builds its index, beside the time of
// only reading the names (opendir and readdir, nothing kept), and how often
// the directory was read after the first look.

#include <benchmark/benchmark.h>
#include <dirent.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ProcessRuns.h"
#include "screen/platform/DosFiles.h"

namespace {

using namespace pel;
namespace fs = std::filesystem;

struct FullDirectory {
  bench::ScratchDirectory scratch;
  explicit FullDirectory(int others) {
    const fs::path year = fs::path(scratch.path) / "-27";
    fs::create_directories(year);
    for (int i = 0; i < others; ++i) {
      char name[32];
      std::snprintf(name, sizeof name, "other%05d.dat", i);
      std::ofstream(year / name);
    }
    std::ofstream(year / "rec2_1.dat") << "record";
  }
};

// Milliseconds to read the names of `directory` and keep none of them.
double MillisecondsToReadNames(const std::string& directory) {
  const auto start = std::chrono::steady_clock::now();
  DIR* dir = ::opendir(directory.c_str());
  if (dir == nullptr) return -1;
  size_t names = 0;
  while (::readdir(dir) != nullptr) ++names;
  ::closedir(dir);
  benchmark::DoNotOptimize(names);
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// Made once for each size: 50,000 files take a while to make.
const FullDirectory& DirectoryOf(int others) {
  static std::map<int, std::unique_ptr<FullDirectory>> made;
  auto& d = made[others];
  if (!d) d = std::make_unique<FullDirectory>(others);
  return *d;
}

void BM_LookupInDirectory(benchmark::State& state) {
  const int others = static_cast<int>(state.range(0));
  const bool present = state.range(1) != 0;
  const FullDirectory& directory = DirectoryOf(others);
  DosFiles dos;
  for (char letter = 'A'; letter <= 'Z'; ++letter) dos.mapDrive(letter, "");
  dos.mapDrive('C', directory.scratch.path);
  dos.selectDrive('C');
  const std::string path = present ? "C:\\-27\\REC2_1.DAT" : "C:\\-27\\REC2_2.DAT";
  const auto start = std::chrono::steady_clock::now();
  if (dos.exists(path) != present) state.SkipWithError("the record was not found as it lies");
  const std::chrono::duration<double, std::milli> first = std::chrono::steady_clock::now() - start;
  const uint64_t reads = dos.directoryReads();
  const double readOnly = MillisecondsToReadNames(directory.scratch.path + "/-27");
  for (auto _ : state) benchmark::DoNotOptimize(dos.exists(path));
  state.counters["first_look_ms"] = first.count();
  state.counters["names_read_ms"] = readOnly;
  state.counters["reads_after_first"] = static_cast<double>(dos.directoryReads() - reads);
  state.SetLabel(present ? "found" : "absent");
}
BENCHMARK(BM_LookupInDirectory)
    ->ArgsProduct({{0, 5000, 50000}, {1, 0}})
    ->ArgNames({"others", "present"})
    ->Unit(benchmark::kMicrosecond);

// The first look itself, again and again: the directory read and its
// index built, beside reading the names only.
void BM_FirstLookInDirectory(benchmark::State& state) {
  const FullDirectory& directory = DirectoryOf(static_cast<int>(state.range(0)));
  std::vector<double> readOnly;
  for (auto _ : state) {
    DosFiles dos;
    for (char letter = 'A'; letter <= 'Z'; ++letter) dos.mapDrive(letter, "");
    dos.mapDrive('C', directory.scratch.path);
    dos.selectDrive('C');
    benchmark::DoNotOptimize(dos.exists("C:\\-27\\REC2_2.DAT"));
    state.PauseTiming();
    readOnly.push_back(MillisecondsToReadNames(directory.scratch.path + "/-27"));
    state.ResumeTiming();
  }
  std::sort(readOnly.begin(), readOnly.end());
  state.counters["names_read_ms"] = readOnly.empty() ? 0 : readOnly[readOnly.size() / 2];
}
BENCHMARK(BM_FirstLookInDirectory)->Arg(5000)->Arg(50000)->ArgName("others")->Unit(benchmark::kMillisecond);

}  // namespace
