// The real program on a pseudo-terminal whose other side plays the
// terminal: in the C locale it asks whether the terminal shows UTF-8, and
// draws its frames by the answer (the key code screen, `--keys`, has a
// frame and needs no home directory).

#include <gtest/gtest.h>

#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr std::string_view kProbeRequest = "\x1b[6n";
constexpr std::string_view kUtf8DoubleLine = "\u2550";
constexpr std::string_view kXtermEnterLines = "\x1b(0";
constexpr int kWaitMs = 30000;  // a limit only: every wait ends when what it waits for comes

double Now() {
  timespec ts{};
  ::clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) / 1e9;
}

// The program running on a terminal of 80 by 25, and what it wrote.
class ProgramOnTerminal {
 public:
  // With `keyLog`, each key is written to that file too.
  explicit ProgramOnTerminal(const std::vector<std::string>& environment, std::string keyLog = {}) {
    std::vector<std::string> env = environment;
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string program = std::string(PELMORIN_BINARY_DIR) + "/pelmorin";
    std::string keys = "--keys";
    char* argv[] = {program.data(), keys.data(), keyLog.empty() ? nullptr : keyLog.data(), nullptr};
    winsize size{};
    size.ws_row = 25;
    size.ws_col = 80;
    pid_ = ::forkpty(&master_, nullptr, nullptr, &size);
    if (pid_ == 0) {
      ::execve(argv[0], argv, envp.data());
      ::_exit(127);
    }
  }
  ~ProgramOnTerminal() {
    if (pid_ > 0 && !ended_) {
      ::kill(pid_, SIGKILL);
      int status = 0;
      ::waitpid(pid_, &status, 0);
    }
    if (master_ >= 0) ::close(master_);
  }

  // Reads until `what` has been written after byte `from`; false when it
  // does not come in time. Returns where it starts in `at`.
  bool readUntil(std::string_view what, size_t from = 0, size_t* at = nullptr) {
    const double until = Now() + kWaitMs / 1000.0;
    for (;;) {
      const size_t found = out_.find(what, from);
      if (found != std::string::npos) {
        if (at != nullptr) *at = found;
        return true;
      }
      const int left = static_cast<int>((until - Now()) * 1000);
      if (left <= 0) return false;
      pollfd pfd{master_, POLLIN, 0};
      if (::poll(&pfd, 1, left) <= 0) return false;
      char buf[8192];
      const ssize_t n = ::read(master_, buf, sizeof buf);
      if (n <= 0) {
        // The terminal can read as hung up for a moment while the program
        // is still starting (seen with many runs at once): wait on while it
        // runs; once it has ended, all it wrote has been read.
        if (!running()) return false;
        pause(10);
        continue;
      }
      out_.append(buf, static_cast<size_t>(n));
    }
  }
  void type(std::string_view bytes) { ASSERT_EQ(::write(master_, bytes.data(), bytes.size()), ssize_t(bytes.size())); }
  static void pause(int ms) {
    timespec ts{0, ms * 1'000'000L};
    ::nanosleep(&ts, nullptr);
  }
  // Waits for the program to end (reading what it still writes); its exit
  // status, or -1 when it has not ended in time.
  int exitStatus() {
    const double until = Now() + kWaitMs / 1000.0;
    while (Now() < until) {
      int status = 0;
      if (::waitpid(pid_, &status, WNOHANG) == pid_) {
        ended_ = true;
        readUntil("\x01never");  // the rest of the output, up to the hang-up
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      }
      readUntil("\x01never");
      pause(10);
    }
    return -1;
  }
  const std::string& output() const { return out_; }
  // Whether the program has not ended yet (its status is left to collect).
  bool running() const {
    if (ended_) return false;
    siginfo_t info{};
    return ::waitid(P_PID, static_cast<id_t>(pid_), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == 0;
  }

 private:
  pid_t pid_ = -1;
  int master_ = -1;
  bool ended_ = false;
  std::string out_;
};

bool AllAscii(std::string_view s) {
  for (const char c : s)
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  return true;
}

// The C locale, a terminal that does not answer: frames in xterm's
// line-drawing set and nothing but ASCII; the answer coming late still
// brings UTF-8; and the terminal is left out of the line-drawing set.
TEST(TerminalCharsetRun, UnansweredProbeInTheCLocaleDrawsWithLineDrawing) {
  ProgramOnTerminal run({"TERM=xterm", "LC_ALL=C", "LANG=C"});
  size_t probe = 0;
  ASSERT_TRUE(run.readUntil(kProbeRequest, 0, &probe)) << "no probe: " << run.output();
  const size_t after = probe + kProbeRequest.size();
  ASSERT_TRUE(run.readUntil("Press any key", after)) << run.output();
  ASSERT_TRUE(run.readUntil(kXtermEnterLines, after));
  EXPECT_TRUE(AllAscii(std::string_view(run.output()).substr(after)));
  const size_t beforeLateAnswer = run.output().size();
  run.type("\x1b[2;2R");
  EXPECT_TRUE(run.readUntil(kUtf8DoubleLine, beforeLateAnswer)) << "a late answer did not bring UTF-8";
  run.type("\x1b");
  ProgramOnTerminal::pause(100);
  run.type("\x1b");
  EXPECT_EQ(run.exitStatus(), 0);
  size_t end = 0;
  ASSERT_TRUE(run.readUntil("\x1b[?1049l", 0, &end));
  EXPECT_NE(run.output().find("\x1b(B", end), std::string::npos) << "the line-drawing set was not left";
}

// The C locale, a terminal that answers that it shows UTF-8 (a UTF-8
// terminal over ssh with LANG=C): UTF-8 frames as in a UTF-8 locale. An
// Escape typed before the answer came is kept: with one more the screen
// ends.
TEST(TerminalCharsetRun, AProbeAnsweredAsUtf8KeepsUtf8AndTheKeysTypedMeanwhile) {
  ProgramOnTerminal run({"TERM=xterm", "LC_ALL=C"});
  size_t probe = 0;
  ASSERT_TRUE(run.readUntil(kProbeRequest, 0, &probe)) << "no probe: " << run.output();
  run.type("\x1b");
  ProgramOnTerminal::pause(100);
  run.type("\x1b[2;2R");
  const size_t after = probe + kProbeRequest.size();
  ASSERT_TRUE(run.readUntil("Press any key", after)) << run.output();
  ASSERT_TRUE(run.readUntil(kUtf8DoubleLine, after));
  EXPECT_EQ(run.output().find(kXtermEnterLines, after), std::string::npos);
  run.type("\x1b");
  EXPECT_EQ(run.exitStatus(), 0) << "the Escape typed during the probe was lost";
}

// A UTF-8 locale asks nothing; neither does a terminal that knows only
// UTF-8 need an answer.
TEST(TerminalCharsetRun, Utf8LocaleOrUtf8OnlyTerminalNeedsNoAnswer) {
  for (const std::vector<std::string>& env : {std::vector<std::string>{"TERM=xterm", "LC_ALL=C.UTF-8"},
                                              std::vector<std::string>{"TERM=xterm-kitty", "LC_ALL=C"}}) {
    SCOPED_TRACE(env[0] + " " + env[1]);
    ProgramOnTerminal run(env);
    ASSERT_TRUE(run.readUntil(kUtf8DoubleLine)) << run.output();
    if (env[1] == "LC_ALL=C.UTF-8") {
      EXPECT_EQ(run.output().find(kProbeRequest), std::string::npos);
    }
    EXPECT_EQ(run.output().find(kXtermEnterLines), std::string::npos);
  }
}

// A terminal that is not sent UTF-8 types in its own set: é from a
// Latin-1 terminal (a Latin-1 locale, whether or not this system has it)
// is the one byte 0xE9, and reaches the key reader as é; in the C locale
// the byte is no character and is dropped. Alt with a letter comes as ESC
// before it in both.
TEST(TerminalCharsetRun, TypedBytesAreReadInTheTerminalsOwnSet) {
  const struct {
    const char* locale;
    std::vector<std::string> codes;  // the key codes logged, Escape's last two left out
  } cases[] = {
      {"LC_ALL=en_GB.ISO-8859-1", {"130", "97", "301"}},
      {"LC_ALL=C", {"97", "301"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.locale);
    // A name of its own, so that runs side by side do not share the log.
    const std::string log = ::testing::TempDir() + "pelmorin-typed-keys-" + std::to_string(::getpid()) + ".log";
    std::remove(log.c_str());
    {
      ProgramOnTerminal run({"TERM=xterm", c.locale}, log);
      ASSERT_TRUE(run.readUntil(kProbeRequest)) << "no probe: " << run.output();
      run.type("\x1b[2;3R");  // the probe's two bytes took two columns
      ASSERT_TRUE(run.readUntil(kXtermEnterLines)) << run.output();
      run.type("\xE9" "a\x1b" "a");
      ProgramOnTerminal::pause(200);
      run.type("\x1b");
      ProgramOnTerminal::pause(100);
      run.type("\x1b");
      ASSERT_EQ(run.exitStatus(), 0);
    }
    std::ifstream in(log);
    std::vector<std::string> codes;
    for (std::string line; std::getline(in, line);) codes.push_back(line.substr(0, line.find('\t')));
    ASSERT_GE(codes.size(), 2u) << "the two Escapes were not logged";
    codes.resize(codes.size() - 2);
    EXPECT_EQ(codes, c.codes);
    std::remove(log.c_str());
  }
}

}  // namespace
