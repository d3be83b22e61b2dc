#pragma once
// Runs of the real program (and of other programs beside it) as the
// teacher starts them: on a pseudo-terminal until the first complete frame
// has arrived, or without one until the process ends. Each returns the
// wall time in seconds, or a negative number when the run went wrong.

#include <string>
#include <vector>

namespace pel::bench {

// The program this build made, or the one PELMORIN_BENCH_PROGRAM names.
std::string ProgramPath();
// The data files this build made (the help file, the reference data).
std::string ShareDirectory();

// What the process had spent when its first frame had arrived: time on
// the processor and page faults.
struct ProcessCost {
  double cpuSeconds = 0;
  long pageFaults = 0;
};

// Starts `argv` with `environment` added on an 80x25 pseudo-terminal and
// reads what it writes until `frameEnd` has arrived (or, when `frameEnd`
// is empty, until `bytes` bytes have); then kills it.
double SecondsToFirstFrame(const std::vector<std::string>& argv, const std::vector<std::string>& environment,
                           const std::string& frameEnd, size_t bytes = 0, ProcessCost* cost = nullptr);

// How many bytes `argv` writes on the pseudo-terminal before it is quiet
// for a tenth of a second: the size of its first frame.
size_t FirstFrameBytes(const std::vector<std::string>& argv, const std::vector<std::string>& environment);

// Runs `argv` with `environment` added, its output thrown away, and waits
// for its end; `status` gets its exit status, `cpuSeconds` the processor
// time it took (user and system).
double SecondsToRun(const std::vector<std::string>& argv, const std::vector<std::string>& environment,
                    int* status = nullptr, double* cpuSeconds = nullptr);

// A new empty directory under /tmp, removed with everything in it when
// the object goes.
struct ScratchDirectory {
  ScratchDirectory();
  ~ScratchDirectory();
  ScratchDirectory(const ScratchDirectory&) = delete;
  ScratchDirectory& operator=(const ScratchDirectory&) = delete;
  std::string path;
};

}  // namespace pel::bench
