// The program's --export as the teacher runs it, a process from start to
// end, on a class of 34 pupils with full records:
//
// - a file per pupil into a word-processor directory that holds none,
//   5,000 or 50,000 other files, beside the same export into an empty one
//   and beside a process that writes the same 34 files' bytes with the
//   same protocol into the same full directory, in the same runs (each run
//   writes the 34 files anew, so that every name is looked for in the
//   directory); the first read of the full directory (its names read and
//   indexed, as the program does it) is measured apart, so that the
//   ratios can also be given without it, and the processor time (user and
//   system, of all the program's threads) is given beside the time taken,
//   since the program reads the directory on a thread of its own while it
//   makes the records;
// - the whole class into one document in each format, beside a process
//   that writes the same bytes with the same protocol (a new file beside
//   the old, synced, moved into place, the directory synced).
//
// The counters give the medians and the ratios.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "ClassOnDisk.h"
#include "ProcessRuns.h"
#include "screen/platform/DosFiles.h"

namespace {

using namespace pel::bench;
namespace fs = std::filesystem;

void RemoveRecordFiles(const std::string& directory) {
  for (int n = 1; n <= 34; ++n) fs::remove(fs::path(directory) / ("PUPIL" + std::to_string(n) + ".REC"));
}

// Writes each of `files` (a host path and its bytes) the way the program
// saves a file, in a process of its own: a new file beside the old one,
// written, synced, closed and moved into place, then the directory synced.
double SecondsToWriteAsTheProgramDoes(const std::vector<std::pair<std::string, std::string>>& files) {
  const auto start = std::chrono::steady_clock::now();
  const pid_t pid = ::fork();
  if (pid == 0) {
    bool ok = true;
    for (const auto& [target, bytes] : files) {
      const std::string directory = fs::path(target).parent_path().string();
      const std::string temporary = directory + "/.pelmorin-" + std::to_string(::getpid()) + ".tmp";
      const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
      ok = ok && fd >= 0 && ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size()) &&
           ::fsync(fd) == 0;
      ok = fd >= 0 && ::close(fd) == 0 && ok && ::rename(temporary.c_str(), target.c_str()) == 0;
      const int dirFd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
      ok = ok && dirFd >= 0 && ::fsync(dirFd) == 0;
      if (dirFd >= 0) ::close(dirFd);
    }
    ::_exit(ok ? 0 : 1);
  }
  int status = 0;
  if (pid < 0 || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double SecondsToWriteAsTheProgramDoes(const std::string& target, const std::string& bytes) {
  return SecondsToWriteAsTheProgramDoes({{target, bytes}});
}

// Seconds for the program's first look into `directory` of drive C: at
// `root`: its names read and indexed.
double SecondsOfFirstRead(const std::string& root, const std::string& directory) {
  pel::DosFiles dos;
  for (char letter = 'A'; letter <= 'Z'; ++letter) dos.mapDrive(letter, "");
  dos.mapDrive('C', root);
  dos.selectDrive('C');
  const auto start = std::chrono::steady_clock::now();
  benchmark::DoNotOptimize(dos.exists("C:\\" + directory + "\\NOTTHERE.REC"));
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

const char* const kFormats[] = {"ASCII Text", "ANSI Text", "Rich Text"};

void BM_ExportBesideOtherFiles(benchmark::State& state) {
  const int others = static_cast<int>(state.range(0));
  ClassOnDisk empty("ASCII Text");
  ClassOnDisk full("ASCII Text");
  for (int i = 0; i < others; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "other%05d.doc", i);
    std::ofstream(fs::path(full.records()) / name);
  }
  const std::vector<std::string> run = {ProgramPath(), "--export", "--year", "27"};
  std::vector<std::pair<std::string, std::string>> written;
  std::vector<double> none, beside, anchor, firstRead, noneCpu, besideCpu;
  for (auto _ : state) {
    int status = -1;
    double cpu = 0;
    RemoveRecordFiles(full.records());
    const double t = SecondsToRun(run, full.environment(), &status, &cpu);
    besideCpu.push_back(cpu);
    if (t < 0 || status != 0) {
      state.SkipWithError("the export failed");
      break;
    }
    state.SetIterationTime(t);
    beside.push_back(t);
    if (written.empty()) {
      for (int n = 1; n <= 34; ++n) {
        const fs::path file = fs::path(full.records()) / ("PUPIL" + std::to_string(n) + ".REC");
        written.emplace_back(file.string(), ReadWholeFile(file));
      }
    }
    RemoveRecordFiles(full.records());
    anchor.push_back(SecondsToWriteAsTheProgramDoes(written));
    firstRead.push_back(SecondsOfFirstRead(full.scratch.path, "RECORDS"));
    RemoveRecordFiles(empty.records());
    none.push_back(SecondsToRun(run, empty.environment(), nullptr, &cpu));
    noneCpu.push_back(cpu);
  }
  const double ours = Median(beside);
  const double read = Median(firstRead);
  state.counters["none_ms"] = Median(none) * 1e3;
  state.counters["beside_others_ms"] = ours * 1e3;
  state.counters["same_bytes_ms"] = Median(anchor) * 1e3;
  state.counters["first_read_ms"] = read * 1e3;
  state.counters["none_cpu_ms"] = Median(noneCpu) * 1e3;
  state.counters["beside_others_cpu_ms"] = Median(besideCpu) * 1e3;
  state.counters["ratio"] = Median(none) > 0 ? ours / Median(none) : 0;
  state.counters["ratio_without_first_read"] = Median(none) > 0 ? (ours - read) / Median(none) : 0;
  state.counters["ratio_same_bytes"] = Median(anchor) > 0 ? ours / Median(anchor) : 0;
}
BENCHMARK(BM_ExportBesideOtherFiles)
    ->Arg(0)
    ->Arg(5000)
    ->Arg(50000)
    ->ArgName("others")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(15);

void BM_OneFileExport(benchmark::State& state) {
  ClassOnDisk home(kFormats[state.range(0)]);
  const std::vector<std::string> run = {ProgramPath(), "--export", "--year", "27", "--overwrite", "--one-file",
                                        "CLASS"};
  const fs::path document = fs::path(home.records()) / "CLASS.REC";
  std::vector<double> ours, ourCpu, anchor;
  std::string bytes;
  for (auto _ : state) {
    int status = -1;
    double cpu = 0;
    const double t = SecondsToRun(run, home.environment(), &status, &cpu);
    ourCpu.push_back(cpu);
    if (t < 0 || status != 0) {
      state.SkipWithError("the export failed");
      break;
    }
    state.SetIterationTime(t);
    ours.push_back(t);
    if (bytes.empty()) bytes = ReadWholeFile(document);
    anchor.push_back(SecondsToWriteAsTheProgramDoes((fs::path(home.records()) / "SAME.REC").string(), bytes));
  }
  state.counters["bytes"] = static_cast<double>(bytes.size());
  state.counters["ours_ms"] = Median(ours) * 1e3;
  state.counters["ours_cpu_ms"] = Median(ourCpu) * 1e3;
  state.counters["same_bytes_ms"] = Median(anchor) * 1e3;
  state.counters["ratio"] = Median(anchor) > 0 ? Median(ours) / Median(anchor) : 0;
  state.SetLabel(kFormats[state.range(0)]);
}
BENCHMARK(BM_OneFileExport)->DenseRange(0, 2)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace
