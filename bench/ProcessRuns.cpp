/*
 * Starts programs as child processes and measures them from outside, either on a pseudo-terminal
 * or with their standard streams on /dev/null. The terminal runs share a pair of helpers: one
 * forks the child and hands back a master descriptor, the other kills and reaps it, so a
 * successful start has to be matched by one stop. Output is read from the master, while processor
 * time, page faults and the current system call come from /proc and can be had only until the
 * child is reaped. A session keeps one child alive over many keys and uses repeated looks at /proc
 * to tell when the next key may go.
 */
#include "ProcessRuns.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string_view>

extern char** environ;

namespace pel::bench {

// Takes its own copy to sort, so the caller's order is kept. An even count gives the upper of the
// two middle values, not their mean: for 1, 2, 3, 4 the index is 4 / 2 = 2 and the result 3.
double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

std::string ReadWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

void WriteWholeFile(const std::string& path, const std::string& bytes) {
  const std::filesystem::path p(path);
  // A bare file name has no parent, and there is then no directory to make.
  if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

namespace {

// Seconds on the monotonic clock, which setting the system time does not move; only the difference
// of two readings means anything.
double Now() {
  timespec ts{};
  ::clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) / 1e9;
}

// How long a run may take before it counts as gone wrong.
constexpr int kGiveUpMilliseconds = 5000;
// The quiet after a first frame.
constexpr int kQuietMilliseconds = 100;

// The environment of this process with `extra` ("NAME=value") put over it.
std::vector<std::string> Environment(const std::vector<std::string>& extra) {
  std::vector<std::string> out;
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string entry = *e;
    const std::string name = entry.substr(0, entry.find('='));
    bool replaced = false;
    // Whole names are compared, up to the first '=', so an extra "TERM=x" replaces TERM but leaves
    // TERMINFO alone.
    for (const std::string& x : extra) replaced = replaced || x.substr(0, x.find('=')) == name;
    if (!replaced) out.push_back(entry);
  }
  out.insert(out.end(), extra.begin(), extra.end());
  return out;
}

// The null-terminated array that exec wants. The pointers lead into `texts`, which must outlive
// the result and not be changed meanwhile.
std::vector<char*> Pointers(std::vector<std::string>& texts) {
  std::vector<char*> out;
  for (std::string& t : texts) out.push_back(t.data());
  out.push_back(nullptr);
  return out;
}

// A child on a new pseudo-terminal (of 80x25 unless told): its pid and the
// master side.
pid_t StartOnTerminal(const std::vector<std::string>& argv, const std::vector<std::string>& environment,
                      int& master, int rows = 25, int columns = 80) {
  std::vector<std::string> args = argv;
  std::vector<std::string> env = Environment(environment);
  // Both arrays are built before the fork, so the child has nothing to allocate and goes straight
  // to execve. That call does not search PATH, so argv[0] has to be a path; if it fails, the child
  // ends with status 127.
  std::vector<char*> argp = Pointers(args);
  std::vector<char*> envp = Pointers(env);
  winsize size{};
  size.ws_row = static_cast<unsigned short>(rows);
  size.ws_col = static_cast<unsigned short>(columns);
  const pid_t pid = ::forkpty(&master, nullptr, nullptr, &size);
  if (pid == 0) {
    ::execve(argp[0], argp.data(), envp.data());
    ::_exit(127);
  }
  // Only the parent gets here; a negative pid means that the fork failed and there is nothing to
  // stop.
  return pid;
}

// The processor time (from the scheduler's account) and the page faults
// of a running process.
ProcessCost CostOf(pid_t pid) {
  // Whatever cannot be read from /proc stays 0, so a zero may also mean "not known".
  ProcessCost cost;
  const std::string proc = "/proc/" + std::to_string(pid);
  if (std::FILE* f = std::fopen((proc + "/schedstat").c_str(), "r")) {
    unsigned long long ns = 0;
    if (std::fscanf(f, "%llu", &ns) == 1) cost.cpuSeconds = static_cast<double>(ns) / 1e9;
    std::fclose(f);
  }
  if (std::FILE* f = std::fopen((proc + "/stat").c_str(), "r")) {
    char text[1024] = {};
    const size_t n = std::fread(text, 1, sizeof text - 1, f);
    std::fclose(f);
    // Field 10 (minor faults) and 12 (major faults), counted after the
    // command name's closing parenthesis.
    const char* at = std::strrchr(text, ')');
    long minor = 0, major = 0;
    if (n > 0 && at != nullptr &&
        std::sscanf(at + 1, " %*c %*d %*d %*d %*d %*d %*u %ld %*u %ld", &minor, &major) == 2) {
      cost.pageFaults = minor + major;
    }
  }
  return cost;
}

// Needs the pid of a started child: kill takes -1 to mean every process it may signal, so callers
// test the pid first. The waitpid after the kill reaps the child and leaves no zombie behind for
// the next measurement.
void Stop(pid_t pid, int master) {
  ::kill(pid, SIGKILL);
  int status = 0;
  ::waitpid(pid, &status, 0);
  ::close(master);
}

}  // namespace

// Goes by the built program's own place, even when PELMORIN_BENCH_PROGRAM names another one to
// run.
std::string ShareDirectory() { return (std::filesystem::path(PELMORIN_PROGRAM).parent_path() / "share").string(); }

std::string ProgramPath() {
  // Another build of the program can be measured in its place.
  const char* other = std::getenv("PELMORIN_BENCH_PROGRAM");
  return other != nullptr && *other != '\0' ? other : PELMORIN_PROGRAM;
}

double SecondsToFirstFrame(const std::vector<std::string>& argv, const std::vector<std::string>& environment,
                           const std::string& frameEnd, size_t bytes, ProcessCost* cost) {
  int master = -1;
  // The clock starts before the fork, so the time covers process creation and exec as well as the
  // program's own start.
  const double start = Now();
  const pid_t pid = StartOnTerminal(argv, environment, master);
  if (pid < 0) return -1;
  std::string seen;
  char buffer[65536];
  double end = -1;
  while (end < 0) {
    pollfd pfd{master, POLLIN, 0};
    if (::poll(&pfd, 1, kGiveUpMilliseconds) <= 0) break;
    const ssize_t n = ::read(master, buffer, sizeof buffer);
    // A read that fails or returns nothing means the child has closed its terminal; `end` is then
    // still negative and the run counts as failed.
    if (n <= 0) break;
    // Where the end could begin: it may straddle two reads.
    const size_t from = seen.size() >= frameEnd.size() ? seen.size() - frameEnd.size() : 0;
    seen.append(buffer, static_cast<size_t>(n));
    // The search starts one marker length before the new bytes instead of at the beginning. With
    // 100 bytes seen and a marker of 6 it starts at 94, which still finds a marker begun in the
    // last read.
    const bool done = frameEnd.empty() ? seen.size() >= bytes : seen.find(frameEnd, from) != std::string::npos;
    if (done) {
      // The time is taken before the /proc files are read, so reading them is not counted. The
      // cost has to be fetched before Stop, since the /proc entry goes when the child is reaped.
      end = Now();
      if (cost != nullptr) *cost = CostOf(pid);
    }
  }
  Stop(pid, master);
  return end < 0 ? -1 : end - start;
}

size_t FirstFrameBytes(const std::vector<std::string>& argv, const std::vector<std::string>& environment) {
  int master = -1;
  const pid_t pid = StartOnTerminal(argv, environment, master);
  if (pid < 0) return 0;
  size_t total = 0;
  char buffer[65536];
  for (;;) {
    pollfd pfd{master, POLLIN, 0};
    // The first byte may take as long as a whole start; after it, a short silence ends the count.
    // A program that writes nothing gives 0.
    if (::poll(&pfd, 1, total == 0 ? kGiveUpMilliseconds : kQuietMilliseconds) <= 0) break;
    const ssize_t n = ::read(master, buffer, sizeof buffer);
    if (n <= 0) break;
    total += static_cast<size_t>(n);
  }
  Stop(pid, master);
  return total;
}

double SecondsToRun(const std::vector<std::string>& argv, const std::vector<std::string>& environment,
                    int* status, double* cpuSeconds) {
  // These copies own the text that the pointer arrays refer to and so must stay alive until
  // posix_spawn has returned.
  std::vector<std::string> args = argv;
  std::vector<std::string> env = Environment(environment);
  std::vector<char*> argp = Pointers(args);
  std::vector<char*> envp = Pointers(env);
  posix_spawn_file_actions_t actions;
  ::posix_spawn_file_actions_init(&actions);
  ::posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  ::posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  ::posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t pid = -1;
  const double start = Now();
  const int spawned = ::posix_spawn(&pid, argp[0], &actions, nullptr, argp.data(), envp.data());
  ::posix_spawn_file_actions_destroy(&actions);
  // posix_spawn returns the error number itself, not -1, so anything other than 0 is a failure.
  if (spawned != 0) return -1;
  int result = 0;
  rusage usage{};
  // wait4 reports the usage of this one child, where getrusage would add up all children reaped so
  // far.
  if (::wait4(pid, &result, 0, &usage) != pid) return -1;
  const double end = Now();
  // A program ended by a signal gives status -1, yet the elapsed time is still returned; a caller
  // who cares about success has to look at `status`.
  if (status != nullptr) *status = WIFEXITED(result) ? WEXITSTATUS(result) : -1;
  auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6; };
  if (cpuSeconds != nullptr) *cpuSeconds = seconds(usage.ru_utime) + seconds(usage.ru_stime);
  return end - start;
}

namespace {

// The system calls in which a program waits for its keyboard.
bool IsWaitForInput(long call) {
  // The older calls stand under #ifdef because some architectures, such as arm64, have no number
  // for them and offer just the newer forms.
  switch (call) {
#ifdef SYS_poll
    case SYS_poll:
#endif
#ifdef SYS_select
    case SYS_select:
#endif
#ifdef SYS_epoll_wait
    case SYS_epoll_wait:
#endif
    case SYS_ppoll:
    case SYS_pselect6:
    case SYS_epoll_pwait:
      return true;
    default:
      return false;
  }
}

// How long one look at the process waits before the next.
constexpr int kLookMicroseconds = 100;

}  // namespace

TerminalSession::TerminalSession(const std::vector<std::string>& argv, const std::vector<std::string>& environment,
                                 int rows, int columns) {
  // A failed start shows only as a negative `pid_`; the destructor and backAtWait test for it.
  pid_ = StartOnTerminal(argv, environment, master_, rows, columns);
}

TerminalSession::~TerminalSession() {
  if (pid_ > 0) Stop(pid_, master_);
}

TerminalSession::Sample TerminalSession::sample() const {
  Sample s;
  const std::string proc = "/proc/" + std::to_string(pid_);
  if (std::FILE* f = std::fopen((proc + "/schedstat").c_str(), "r")) {
    unsigned long long waited = 0;
    // The three numbers are time on the processor, time spent waiting for one, and time slices
    // run. The third shows that the process ran between two looks even if the first has not moved.
    if (std::fscanf(f, "%llu %llu %llu", &s.cpu, &waited, &s.slices) != 3) s.cpu = s.slices = 0;
    std::fclose(f);
  }
  // The system call the process is blocked in ("running" while it runs),
  // with its first argument.
  if (std::FILE* f = std::fopen((proc + "/syscall").c_str(), "r")) {
    long call = -1;
    unsigned long long first = 0;
    const int got = std::fscanf(f, "%ld %llx", &call, &first);
    std::fclose(f);
    // For "running" no number is read, `got` is 0 and the process counts as not waiting.
    s.waiting = got >= 1 && IsWaitForInput(call);
    // A read of its terminal waits for a key too.
    if (got == 2 && call == SYS_read) {
      char target[64] = {};
      const std::string link = proc + "/fd/" + std::to_string(first);
      const ssize_t n = ::readlink(link.c_str(), target, sizeof target - 1);
      // For a read, the first argument is the descriptor. Its link in /proc tells a terminal from
      // a file or pipe, on which a blocked read is no wait for a key.
      s.waiting = n > 0 && (std::string_view(target).starts_with("/dev/pts/") ||
                            std::string_view(target).starts_with("/dev/tty"));
    }
  }
  return s;
}

unsigned long long TerminalSession::cpuNanoseconds() const { return sample().cpu; }

bool TerminalSession::drain(int timeoutMicroseconds) {
  bool got = false;
  for (;;) {
    pollfd pfd{master_, POLLIN, 0};
    // Only the first look waits; once something has come, the rest is taken without waiting. The
    // time goes wholly into the nanosecond field, so it must stay below 1,000,000 microseconds.
    const timespec wait{0, static_cast<long>(got ? 0 : timeoutMicroseconds) * 1000};
    if (::ppoll(&pfd, 1, &wait, nullptr) <= 0) return got;
    char buffer[65536];
    const ssize_t n = ::read(master_, buffer, sizeof buffer);
    if (n <= 0) return got;
    output_.append(buffer, static_cast<size_t>(n));
    got = true;
  }
}

// Back at the wait: blocked waiting for input in two looks in a row
// between which it did not run, having run since `cpuBefore`, and nothing
// written for `quietMilliseconds`.
bool TerminalSession::backAtWait(unsigned long long cpuBefore, int quietMilliseconds) {
  if (pid_ <= 0) return false;
  const double giveUp = Now() + kGiveUpMilliseconds / 1000.0;
  double lastOutput = Now();
  Sample last = sample();
  while (Now() < giveUp) {
    if (drain(kLookMicroseconds)) lastOutput = Now();
    const Sample s = sample();
    const bool still = s.waiting && last.waiting && s.cpu == last.cpu && s.slices == last.slices;
    // Processor time beyond `cpuBefore` proves that the program has woken since the key was sent.
    // Without this test, a program still asleep in its old wait would pass as finished.
    if (still && s.cpu > cpuBefore && Now() - lastOutput >= quietMilliseconds / 1000.0) {
      // What it wrote before it went back to its wait is all there.
      drain(0);
      return true;
    }
    last = s;
  }
  return false;
}

// With 0 as the earlier time, any processor time at all will do, so this also serves right after
// the start.
bool TerminalSession::settle(int quietMilliseconds) { return backAtWait(0, quietMilliseconds); }

bool TerminalSession::type(const std::string& key) {
  // Read before the write: taken afterwards, it could already include the work on this key, and
  // the wait for more would run out.
  const unsigned long long before = sample().cpu;
  if (::write(master_, key.data(), key.size()) != static_cast<ssize_t>(key.size())) return false;
  return backAtWait(before, 0);
}

std::string TerminalSession::cursorKey(char direction) const {
  // The last of the cursor key mode's switches decides: on (application
  // mode) gives ESC O, off ESC [.
  const size_t on = output_.rfind("\x1b[?1h");
  // If neither switch has been written, both are npos and the key goes out as ESC [. The search
  // needs the session's whole output, so `output_` must not be trimmed.
  const size_t off = output_.rfind("\x1b[?1l");
  const bool application = on != std::string::npos && (off == std::string::npos || on > off);
  return std::string(application ? "\x1bO" : "\x1b[") + direction;
}

ScratchDirectory::ScratchDirectory() {
  char pattern[] = "/tmp/pel-bench-XXXXXX";
  // mkdtemp fills in the X's in place. On failure `path` stays empty, which callers can test and
  // the destructor respects.
  if (::mkdtemp(pattern) != nullptr) path = pattern;
}

ScratchDirectory::~ScratchDirectory() {
  std::error_code ignored;
  // The error_code form does not throw on a file system error, as a destructor must not.
  if (!path.empty()) std::filesystem::remove_all(path, ignored);
}

}  // namespace pel::bench
