#pragma once
// Runs of the real program (and of other programs beside it) as the
// teacher starts them: on a pseudo-terminal until the first complete frame
// has arrived, or without one until the process ends. Each returns the
// wall time in seconds, or a negative number when the run went wrong.

#include <string>
#include <vector>

namespace pel::bench {

// The middle of the measures (0 for none).
double Median(std::vector<double> values);
// A whole file's bytes (empty when it cannot be read), and a file written
// with these bytes, its directories made.
std::string ReadWholeFile(const std::string& path);
void WriteWholeFile(const std::string& path, const std::string& bytes);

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

// A program on a pseudo-terminal of `rows` by `columns`, typed at key by
// key as a person types: each key goes only once the program has dealt
// with the one before (it is back waiting for the keyboard and all it wrote
// has been read), so that no two keys reach it together.
class TerminalSession {
 public:
  TerminalSession(const std::vector<std::string>& argv, const std::vector<std::string>& environment, int rows,
                  int columns);
  ~TerminalSession();
  TerminalSession(const TerminalSession&) = delete;
  TerminalSession& operator=(const TerminalSession&) = delete;

  // Waits until the program waits for the keyboard and has written nothing
  // for `quietMilliseconds`; false when it never does within a few seconds.
  bool settle(int quietMilliseconds);
  // Sends the bytes of one key and waits until the program has dealt with
  // them; false when it has not come back to its wait within a few seconds.
  bool type(const std::string& key);
  // A cursor key ('A' up, 'B' down, 'C' right, 'D' left) as the terminal
  // sends it in the cursor key mode the program has asked for.
  std::string cursorKey(char direction) const;
  // Everything the program has written so far.
  const std::string& output() const { return output_; }
  // The processor time the process has spent so far, in nanoseconds, from
  // the scheduler's account.
  unsigned long long cpuNanoseconds() const;

 private:
  struct Sample {
    bool waiting = false;  // blocked in a wait for input
    unsigned long long cpu = 0;
    unsigned long long slices = 0;
  };
  Sample sample() const;
  bool drain(int timeoutMicroseconds);
  bool backAtWait(unsigned long long cpuBefore, int quietMilliseconds);

  int pid_ = -1;
  int master_ = -1;
  std::string output_;
};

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
