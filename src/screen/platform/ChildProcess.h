#pragma once

// Waiting for a child process the program has started (a print command,
// the word processor that makes PDF), each the leader of a process group
// of its own, and ending it with all it started when it is given up.

#include <sys/types.h>

#include <chrono>
#include <functional>

namespace pel {

// How a wait for a child ended: it ended itself (`status` its wait
// status), it is still running because the wait was given up, or it
// cannot be waited for (not a child, already collected).
struct ChildWait {
  enum class End { Ended, StillRunning, Lost };
  End end = End::Lost;
  int status = -1;
};

// Waits for the child, looking every few milliseconds; after each look
// that finds it still running, `keepWaiting` is asked with the time
// waited so far, and the wait is given up when it says no.
ChildWait WaitForChild(pid_t pid, const std::function<bool(std::chrono::duration<double> waited)>& keepWaiting);

// Waits for the child for at most `limit`.
ChildWait WaitForChild(pid_t pid, std::chrono::milliseconds limit);

// Ends the child and its process group and collects it: a termination
// signal first and, when it has not ended within `grace`, a kill; with no
// grace at once the kill. Returns its wait status, -1 when it could not
// be collected.
int EndChildGroup(pid_t pid, std::chrono::milliseconds grace);

}  // namespace pel
