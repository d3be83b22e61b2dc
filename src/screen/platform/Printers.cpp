#include "screen/platform/Printers.h"

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

#include "screen/platform/ChildProcess.h"
#include "screen/platform/Cp437Unicode.h"

extern char** environ;

namespace pel {

namespace {

std::string DeviceName(int port) { return "LPT" + std::to_string(port); }

bool IsExecutable(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

bool FindOnPath(const std::string& program) {
  if (program.find('/') != std::string::npos) return IsExecutable(program);
  const char* path = std::getenv("PATH");
  const std::string directories = path != nullptr && *path != '\0' ? path : "/usr/bin:/bin";
  size_t start = 0;
  for (;;) {
    const size_t end = directories.find(':', start);
    std::string directory = directories.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (directory.empty()) directory = ".";
    if (IsExecutable(directory + "/" + program)) return true;
    if (end == std::string::npos) return false;
    start = end + 1;
  }
}

// The program a print command starts: its first word. Empty when the
// command begins with something else (a variable assignment, a subshell),
// which cannot be judged before it runs.
std::string CommandProgram(const std::string& command) {
  size_t i = command.find_first_not_of(" \t");
  if (i == std::string::npos) return std::string();
  std::string word;
  for (; i < command.size(); ++i) {
    const char c = command[i];
    if (c == ' ' || c == '\t' || std::strchr(";|&<>()", c) != nullptr) break;
    if (std::strchr("$`\"'\\=", c) != nullptr) return std::string();
    word += c;
  }
  return word;
}

// A command given up has this long to end before it is killed.
constexpr std::chrono::seconds kEndingGrace(2);

// Waits for a child, ending it when it has not finished in time. Returns
// its wait status.
int Reap(pid_t pid, std::chrono::milliseconds limit) {
  const ChildWait wait = WaitForChild(pid, limit);
  return wait.end == ChildWait::End::StillRunning ? EndChildGroup(pid, kEndingGrace) : wait.status;
}

// Starts `/bin/sh -c command` with the given descriptor as its standard
// input and the other standard streams as given (-1: the null device).
int Spawn(const std::string& command, int input, int output, pid_t& pid) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (input >= 0) {
    posix_spawn_file_actions_adddup2(&actions, input, 0);
  } else {
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  }
  if (output >= 0) {
    posix_spawn_file_actions_adddup2(&actions, output, 1);
  } else {
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  }
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  // A process group of its own: a command given up is ended with all it
  // started.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
  posix_spawnattr_setpgroup(&attributes, 0);
  std::string shell = "sh", dashC = "-c", text = command;
  char* argv[] = {shell.data(), dashC.data(), text.data(), nullptr};
  const int err = ::posix_spawn(&pid, "/bin/sh", &actions, &attributes, argv, environ);
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  return err;
}

// A write to a named pipe whose reader has gone gives EPIPE here instead
// of the signal that would end the program.
ssize_t WriteWithoutSignal(int fd, const char* data, size_t size) {
  sigset_t pipeSignal, previous;
  sigemptyset(&pipeSignal);
  sigaddset(&pipeSignal, SIGPIPE);
  ::pthread_sigmask(SIG_BLOCK, &pipeSignal, &previous);
  const ssize_t n = ::write(fd, data, size);
  const int err = errno;
  if (n < 0 && err == EPIPE) {
    const timespec now{0, 0};
    while (::sigtimedwait(&pipeSignal, nullptr, &now) < 0 && errno == EINTR) {
    }
  }
  ::pthread_sigmask(SIG_SETMASK, &previous, nullptr);
  errno = err;
  return n;
}

// How long a print command may take its printout before the caller's
// step is asked about it.
constexpr std::chrono::milliseconds kQuietWait(500);

// A destination that is a print command: "|command" (text) or
// "raw|command" (bytes as they are). Empty for a file or device.
constexpr std::string_view kRawPrefix = "raw|";

std::string CommandOf(const std::string& destination, bool* text = nullptr) {
  if (text != nullptr) *text = false;
  if (destination.rfind(kRawPrefix, 0) == 0) return destination.substr(kRawPrefix.size());
  if (!destination.empty() && destination[0] == '|') {
    if (text != nullptr) *text = true;
    return destination.substr(1);
  }
  return std::string();
}

bool IsCommand(const std::string& destination) {
  return destination.rfind(kRawPrefix, 0) == 0 || (!destination.empty() && destination[0] == '|');
}

// Runs a command with its output read back, for at most `limit`. Returns
// its exit status, -1 when it could not run or did not end normally.
int RunCapture(const std::string& command, std::string& output, std::chrono::milliseconds limit) {
  output.clear();
  int pipeFds[2];
  if (::pipe2(pipeFds, O_CLOEXEC) != 0) return -1;
  pid_t pid = 0;
  if (Spawn(command, -1, pipeFds[1], pid) != 0) {
    ::close(pipeFds[0]);
    ::close(pipeFds[1]);
    return -1;
  }
  ::close(pipeFds[1]);
  const auto deadline = std::chrono::steady_clock::now() + limit;
  for (;;) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
    if (left <= 0) break;
    pollfd pfd{pipeFds[0], POLLIN, 0};
    const int ready = ::poll(&pfd, 1, static_cast<int>(left));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) break;
    char buffer[512];
    const ssize_t n = ::read(pipeFds[0], buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    output.append(buffer, static_cast<size_t>(n));
  }
  ::close(pipeFds[0]);
  const int status = Reap(pid, std::chrono::milliseconds(200));
  return status >= 0 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The words of a simple command line; nothing when it holds quoting,
// expansions or more than one command, which cannot be judged unrun.
std::vector<std::string> SimpleWords(const std::string& command) {
  std::vector<std::string> words;
  std::string word;
  for (char c : command) {
    if (std::strchr(";|&<>()$`\"'\\\n", c) != nullptr) return {};
    if (c == ' ' || c == '\t') {
      if (!word.empty()) words.push_back(word);
      word.clear();
    } else {
      word += c;
    }
  }
  if (!word.empty()) words.push_back(word);
  return words;
}

// The print service destination a simple lp or lpr command sends to: its
// -d (lp) or -P (lpr) option, else LPDEST or PRINTER, else empty for the
// default destination. False when the command is not lp or lpr.
bool SpoolerDestination(const std::string& command, std::string& destination) {
  const std::vector<std::string> words = SimpleWords(command);
  if (words.empty()) return false;
  const std::string& program = words[0];
  const std::string name = program.substr(program.rfind('/') == std::string::npos ? 0 : program.rfind('/') + 1);
  if (name != "lp" && name != "lpr") return false;
  const std::string option = name == "lp" ? "-d" : "-P";
  destination.clear();
  for (size_t i = 1; i < words.size(); ++i) {
    if (words[i] == option && i + 1 < words.size()) {
      destination = words[i + 1];
    } else if (words[i].size() > 2 && words[i].compare(0, 2, option) == 0) {
      destination = words[i].substr(2);
    }
  }
  if (destination.empty() && name == "lp") {
    if (const char* v = std::getenv("LPDEST"); v != nullptr) destination = v;
  }
  if (destination.empty()) {
    if (const char* v = std::getenv("PRINTER"); v != nullptr) destination = v;
  }
  return true;
}

// A destination name as one shell word.
std::string ShellWord(const std::string& text) { return "'" + text + "'"; }

// The print service's queues by name: "cups" is its default queue,
// "cups:office" the queue office, both as plain text.
constexpr std::string_view kQueueWord = "cups";

bool IsQueueForm(const std::string& destination) {
  return destination == kQueueWord ||
         (destination.size() > kQueueWord.size() + 1 && destination.rfind(kQueueWord, 0) == 0 &&
          destination[kQueueWord.size()] == ':');
}

}  // namespace

struct Printers::Open {
  int fd = -1;
  pid_t pid = 0;  // the print command, 0 for a file or device
  int column = 0;
  int failure = 0;  // the first write failure; later writes fail the same way
  bool text = false;  // UTF-8 plain text for the print service
};

Printers::Printers() {
  for (int port = 1; port <= 3; ++port) {
    const std::string variable = "PELMORIN_LPT" + std::to_string(port);
    if (const char* value = std::getenv(variable.c_str())) {
      destinations_[port - 1] = value;
      configured_[port - 1] = true;
      environment_[port - 1] = true;
    }
  }
}

Printers::~Printers() {
  for (int port = 1; port <= 3; ++port) close(port);
}

void Printers::configure(int port, const std::string& destination) {
  if (!Valid(port)) return;
  close(port);
  destinations_[port - 1] = destination;
  configured_[port - 1] = true;
  environment_[port - 1] = false;
}

void Printers::findDefaultPrinter() const {
  if (defaultLooked_) return;
  defaultLooked_ = true;
  if (!FindOnPath("lp") || !FindOnPath("lpstat")) return;
  std::string output;
  RunCapture("LC_ALL=C lpstat -d", output, std::chrono::seconds(3));
  // "system default destination: office"; without one lpstat says
  // "no system default destination".
  if (output.find("system default destination:") != std::string::npos) defaultDestination_ = "|lp";
}

// The print service's view of a destination: it must exist, be enabled
// (lpstat -p) and accept jobs (lpstat -a).
bool Printers::spoolerReady(const std::string& command) const {
  std::string destination;
  if (!SpoolerDestination(command, destination)) return true;  // not the print service's command
  const auto now = std::chrono::steady_clock::now();
  if (command == spoolerAsked_ && now - spoolerAskedAt_ < std::chrono::seconds(1)) return spoolerAnswer_;
  spoolerAsked_ = command;
  spoolerAskedAt_ = now;
  spoolerAnswer_ = false;
  if (!FindOnPath("lpstat")) return spoolerAnswer_ = true;  // nothing to ask: lp itself decides
  std::string output;
  if (destination.empty()) {
    if (RunCapture("LC_ALL=C lpstat -d", output, std::chrono::seconds(3)) != 0) return false;
    const std::string label = "system default destination:";
    const size_t at = output.find(label);
    if (at == std::string::npos) return false;
    const size_t start = output.find_first_not_of(" \t", at + label.size());
    const size_t end = output.find_first_of(" \t\r\n", start);
    if (start == std::string::npos) return false;
    destination = output.substr(start, end == std::string::npos ? std::string::npos : end - start);
  }
  if (destination.find('\'') != std::string::npos) return false;
  const std::string name = ShellWord(destination);
  if (RunCapture("LC_ALL=C lpstat -p " + name + " -a " + name, output, std::chrono::seconds(3)) != 0) return false;
  const bool enabled = output.find("enabled") != std::string::npos && output.find("disabled") == std::string::npos;
  const bool accepting =
      output.find("accepting requests") != std::string::npos && output.find("not accepting") == std::string::npos;
  return spoolerAnswer_ = enabled && accepting;
}

std::string Printers::destination(int port) const {
  if (!Valid(port)) return std::string();
  if (configured_[port - 1]) {
    const std::string& given = destinations_[port - 1];
    if (!IsQueueForm(given)) return given;
    if (given == kQueueWord) {
      findDefaultPrinter();
      return defaultDestination_;
    }
    const std::string queue = given.substr(kQueueWord.size() + 1);
    // A queue name is one word; one that could leave its quotes is no queue.
    if (queue.find('\'') != std::string::npos) return std::string();
    return "|lp -d " + ShellWord(queue);
  }
  if (port == 1) {
    findDefaultPrinter();
    return defaultDestination_;
  }
  return std::string();
}

int Printers::portCount() const {
  int count = 1;
  for (int port = 2; port <= 3; ++port) {
    if (!destination(port).empty()) count = port;
  }
  return count;
}

bool Printers::printsThroughSpooler(int port) const {
  std::string ignored;
  return SpoolerDestination(CommandOf(destination(port)), ignored);
}

uint8_t Printers::status(int port) const {
  const std::string target = destination(port);
  if (target.empty()) return kNotReady;
  if (IsCommand(target)) {
    const std::string command = CommandOf(target);
    const std::string program = CommandProgram(command);
    if (program.empty()) return command.find_first_not_of(" \t") == std::string::npos ? kNotReady : kReady;
    return FindOnPath(program) && spoolerReady(command) ? kReady : kNotReady;
  }
  struct stat st {};
  if (::stat(target.c_str(), &st) == 0) {
    if (S_ISDIR(st.st_mode) || ::access(target.c_str(), W_OK) != 0) return kNotReady;
    if (S_ISCHR(st.st_mode) || S_ISFIFO(st.st_mode)) {
      // A device is ready when it opens: a printer switched off, or a
      // named pipe nobody reads, does not.
      const int fd = ::open(target.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
      if (fd < 0) return kNotReady;
      ::close(fd);
    }
    return kReady;
  }
  // A file not there yet is made by the first output.
  const size_t slash = target.rfind('/');
  const std::string directory = slash == std::string::npos ? "." : slash == 0 ? "/" : target.substr(0, slash);
  return ::access(directory.c_str(), W_OK | X_OK) == 0 ? kReady : kNotReady;
}

bool Printers::printsText(int port) const {
  bool text = false;
  CommandOf(destination(port), &text);
  return text;
}

void Printers::setLineWidth(int port, int width) {
  if (Valid(port)) widths_[port - 1] = width > 0 ? width : 0;
}

DosError Printers::write(int port, const std::string& bytes) {
  if (!Valid(port)) return {dos::kBadFileName, std::string()};
  const std::string device = DeviceName(port);
  std::unique_ptr<Open>& open = open_[port - 1];
  if (!open) {
    const std::string target = destination(port);
    if (target.empty()) return {dos::kDeviceTimeout, device};
    auto fresh = std::make_unique<Open>();
    if (IsCommand(target)) {
      fresh->text = printsText(port);
      // A socket rather than a pipe: a command that ends early gives an
      // error on the next send instead of a signal that ends the program.
      int fds[2];
      if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds) != 0) return {CodeFromErrno(errno), device};
      ::shutdown(fds[1], SHUT_WR);
      const int err = Spawn(CommandOf(target), fds[1], -1, fresh->pid);
      ::close(fds[1]);
      if (err != 0) {
        ::close(fds[0]);
        return {CodeFromErrno(err), device};
      }
      ::shutdown(fds[0], SHUT_RD);
      fresh->fd = fds[0];
    } else {
      // Without waiting: a named pipe nobody reads is a printer not there.
      fresh->fd = ::open(target.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0666);
      if (fresh->fd < 0) return {CodeFromErrno(errno), device};
      const int flags = ::fcntl(fresh->fd, F_GETFL);
      if (flags >= 0) ::fcntl(fresh->fd, F_SETFL, flags & ~O_NONBLOCK);
    }
    open = std::move(fresh);
  }
  if (open->failure != 0) return {open->failure, device};

  // Break lines at the port's width, as the output channel does.
  std::string out;
  const int width = widths_[port - 1];
  out.reserve(bytes.size() + 8);
  for (char c : bytes) {
    if (c == '\r' || c == '\n' || c == '\f') {
      open->column = 0;
    } else {
      if (width > 0 && open->column >= width) {
        out += open->text ? "\n" : "\r\n";
        open->column = 0;
      }
      ++open->column;
    }
    if (!open->text) {
      out += c;
    } else if (c == '\n' || c == '\f' || c == '\t') {
      out += c;
    } else if (static_cast<unsigned char>(c) >= 32 && c != 127) {
      out += Cp437Utf8(static_cast<uint8_t>(c));
    }  // a carriage return or another control character has no place in plain text
  }

  size_t done = 0;
  while (done < out.size()) {
    const ssize_t n = open->pid != 0 ? ::send(open->fd, out.data() + done, out.size() - done, MSG_NOSIGNAL)
                                     : WriteWithoutSignal(open->fd, out.data() + done, out.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      open->failure = n < 0 ? CodeFromErrno(errno) : dos::kDeviceFault;
      return {open->failure, device};
    }
    done += static_cast<size_t>(n);
  }
  return {};
}

DosError Printers::close(int port, const WaitStep& step, Ending* ending) {
  Ending end = Ending::Printed;
  if (ending != nullptr) *ending = end;
  if (!Valid(port) || !open_[port - 1]) return {};
  const bool spooler = printsThroughSpooler(port);
  std::unique_ptr<Open> open = std::move(open_[port - 1]);
  const std::string device = DeviceName(port);
  int failure = 0;
  if (open->pid != 0) ::shutdown(open->fd, SHUT_WR);
  if (::close(open->fd) != 0 && open->failure == 0) failure = CodeFromErrno(errno);
  if (open->pid != 0) {
    int status = -1;
    if (!step) {
      status = Reap(open->pid, std::chrono::seconds(30));
    } else {
      // A command that takes its input at once is not worth a word.
      const ChildWait wait = WaitForChild(open->pid, [&](std::chrono::duration<double> waited) {
        return waited < kQuietWait || step(waited.count());
      });
      status = wait.status;
      if (wait.end == ChildWait::End::StillRunning) {
        EndChildGroup(open->pid, kEndingGrace);
        end = Ending::Abandoned;
      }
    }
    if (end != Ending::Abandoned && (status < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0)) {
      failure = dos::kDeviceFault;
      end = spooler && status >= 0 && WIFEXITED(status) ? Ending::Refused : Ending::Failed;
    }
    if (end == Ending::Abandoned) failure = dos::kDeviceTimeout;
  }
  if (failure == 0) failure = open->failure;
  if (failure != 0 && end == Ending::Printed) end = Ending::Failed;
  if (ending != nullptr) *ending = end;
  if (failure != 0) return {failure, device};
  return {};
}

int Printers::CodeFromErrno(int err) {
  switch (err) {
    case ENOSPC:  // the printer driver's "out of paper"; a full disk for a file
    case EDQUOT:
    case EFBIG:
      return dos::kOutOfPaper;
    case EIO:  // off-line or in error
    case EPIPE:
    case ECONNRESET:
      return dos::kDeviceFault;
    case EAGAIN:
    case EBUSY:
    case ETIMEDOUT:
      return dos::kDeviceTimeout;
    default:  // no such device, no access, no program to run
      return dos::kDiskNotReady;
  }
}

}  // namespace pel
