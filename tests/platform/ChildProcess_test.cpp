// Waiting for a child and ending its process group: a child that ends in
// time, one that outlives the wait, one that ignores the termination
// signal, a wait given up by its question, and a process that is no child.

#include "screen/platform/ChildProcess.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace pel {
namespace {

using std::chrono::milliseconds;

// Starts `/bin/sh -c script` as the leader of a process group of its own.
pid_t Start(const std::string& script) {
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
  posix_spawnattr_setpgroup(&attributes, 0);
  std::string shell = "sh", dashC = "-c", text = script;
  char* argv[] = {shell.data(), dashC.data(), text.data(), nullptr};
  pid_t pid = 0;
  const int err = ::posix_spawn(&pid, "/bin/sh", nullptr, &attributes, argv, environ);
  posix_spawnattr_destroy(&attributes);
  return err == 0 ? pid : -1;
}

// Whether the process ignores `signal`, from the mask the kernel shows.
bool Ignores(pid_t pid, int signal) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("SigIgn:", 0) == 0) return (std::stoull(line.substr(7), nullptr, 16) >> (signal - 1)) & 1U;
  return false;
}

// Waits (at most half a minute) until the shell has set its trap: a loaded
// machine may not have run the script's first command yet.
bool WaitUntilIgnored(pid_t pid, int signal) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!Ignores(pid, signal)) {
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::sleep_for(milliseconds(5));
  }
  return true;
}

TEST(ChildProcess, AChildThatEndsInTimeGivesItsStatus) {
  const pid_t pid = Start("exit 3");
  ASSERT_GT(pid, 0);
  const ChildWait wait = WaitForChild(pid, milliseconds(30000));
  EXPECT_EQ(wait.end, ChildWait::End::Ended);
  ASSERT_TRUE(WIFEXITED(wait.status));
  EXPECT_EQ(WEXITSTATUS(wait.status), 3);
}

TEST(ChildProcess, AChildThatOutlivesTheWaitIsEndedWithItsGroup) {
  struct Case {
    const char* script;
    milliseconds grace;
    int signal;  // what ends it
  };
  for (const Case& c : {Case{"sleep 30", milliseconds(30000), SIGTERM},
                        Case{"trap '' TERM; sleep 30", milliseconds(100), SIGKILL},
                        Case{"sleep 30", milliseconds::zero(), SIGKILL}}) {
    const pid_t pid = Start(c.script);
    ASSERT_GT(pid, 0);
    if (std::string(c.script).rfind("trap", 0) == 0) {
      ASSERT_TRUE(WaitUntilIgnored(pid, SIGTERM)) << c.script;
    }
    const ChildWait wait = WaitForChild(pid, milliseconds(50));
    EXPECT_EQ(wait.end, ChildWait::End::StillRunning) << c.script;
    const int status = EndChildGroup(pid, c.grace);
    ASSERT_TRUE(WIFSIGNALED(status)) << c.script;
    EXPECT_EQ(WTERMSIG(status), c.signal) << c.script;
    EXPECT_EQ(::waitpid(pid, nullptr, WNOHANG), -1) << "collected: " << c.script;
  }
}

TEST(ChildProcess, TheQuestionIsAskedWithTheTimeWaitedAndCanGiveUp) {
  const pid_t pid = Start("sleep 30");
  ASSERT_GT(pid, 0);
  std::vector<double> asked;
  const ChildWait wait = WaitForChild(pid, [&](std::chrono::duration<double> waited) {
    asked.push_back(waited.count());
    return asked.size() < 3;
  });
  EXPECT_EQ(wait.end, ChildWait::End::StillRunning);
  ASSERT_EQ(asked.size(), 3u);
  EXPECT_LT(asked[0], asked[1]);
  EXPECT_LT(asked[1], asked[2]);
  EndChildGroup(pid, milliseconds::zero());
}

TEST(ChildProcess, AProcessThatIsNoChildIsLost) {
  const ChildWait wait = WaitForChild(::getpid(), milliseconds(1000));
  EXPECT_EQ(wait.end, ChildWait::End::Lost);
  EXPECT_EQ(wait.status, -1);
}

}  // namespace
}  // namespace pel
