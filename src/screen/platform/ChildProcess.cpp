/*
 * Waits for a child process by polling, so that the caller can stop the wait between looks, and
 * ends a child that is given up, collecting its wait status.
 */
#include "screen/platform/ChildProcess.h"

#include <signal.h>
#include <sys/wait.h>

#include <cerrno>
#include <thread>

namespace pel {

namespace {

constexpr std::chrono::milliseconds kLookEvery(10);

}  // namespace

ChildWait WaitForChild(pid_t pid, const std::function<bool(std::chrono::duration<double> waited)>& keepWaiting) {
  const auto start = std::chrono::steady_clock::now();
  int status = 0;
  for (;;) {
    const pid_t done = ::waitpid(pid, &status, WNOHANG);
    if (done == pid) return {ChildWait::End::Ended, status};
    // An interrupted look counts as still running: `keepWaiting` is asked and the child looked at
    // again.
    if (done < 0 && errno != EINTR) return {ChildWait::End::Lost, -1};
    // Asked only after a look, so even a limit of zero collects a child that has already ended.
    if (!keepWaiting(std::chrono::steady_clock::now() - start)) return {ChildWait::End::StillRunning, -1};
    std::this_thread::sleep_for(kLookEvery);
  }
}

ChildWait WaitForChild(pid_t pid, std::chrono::milliseconds limit) {
  return WaitForChild(pid, [limit](std::chrono::duration<double> waited) { return waited < limit; });
}

int EndChildGroup(pid_t pid, std::chrono::milliseconds grace) {
  if (grace > std::chrono::milliseconds::zero()) {
    ::kill(-pid, SIGTERM);
    ::kill(pid, SIGTERM);
    const ChildWait wait = WaitForChild(pid, grace);
    // A lost child returns here with -1; only one still running goes on to the kill.
    if (wait.end != ChildWait::End::StillRunning) return wait.status;
  }
  ::kill(-pid, SIGKILL);
  ::kill(pid, SIGKILL);
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  return status;
}

}  // namespace pel
