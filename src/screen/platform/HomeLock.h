#pragma once
// One program at a time in a home directory. The program holds an
// exclusive record lock on the lock file PELMORIN.LCK in its home directory
// for the whole run; the operating system lets go of it however the
// program ends (a crash or a kill included), and file systems that share
// locks over the network honour it from other machines too. Whoever holds
// the lock writes into the file who they are, so that a copy that is
// turned away can say by whom; the contents are only information, the
// lock alone decides. The file itself is never removed: a copy that had
// opened it just before would otherwise lock a file nobody else sees.

#include <string>

namespace pel {

inline constexpr const char* kHomeLockFileName = "PELMORIN.LCK";

// Who holds the lock, as its holder wrote it into the lock file. A field
// the holder has not written yet (it has only just started) is empty.
struct LockHolder {
  std::string user;
  std::string machine;
  std::string since;  // dd/mm/yyyy hh:mm, local time of the holder
  // The holder's user number, written in place of its name: the name is
  // looked up (a call to the system's user database) only when a copy that
  // is turned away must say who holds the lock. -1: not given.
  long long uid = -1;
};

enum class LockOutcome {
  Held,         // this program holds the lock
  HeldElsewhere,  // another running program holds it
  Unavailable,  // the directory cannot be locked (no locking on its file
                // system, a read-only disk, or no lock file can be made)
  Refused,      // the lock file is there but cannot be used: not an
                // ordinary file (a named pipe, a link), or not writable by
                // this user. That is a sign of trouble, not of a file
                // system without locks: the program must not run unlocked.
};

// What a lock error number means: another holder, or no locking here.
LockOutcome LockOutcomeOfErrno(int err);

// The lock file's text for a holder, and reading it back.
std::string LockFileText(const LockHolder& holder);
LockHolder ParseLockFile(const std::string& text);
// This process: its user number, machine name and the time now.
LockHolder ThisProgram();

class HomeLock {
 public:
  HomeLock() = default;
  ~HomeLock();
  HomeLock(const HomeLock&) = delete;
  HomeLock& operator=(const HomeLock&) = delete;

  // Tries to lock the lock file in the host directory, without waiting.
  // Held: the lock is this program's until release() or the end of the
  // process, and the file names `me`. HeldElsewhere: holder() tells who
  // has it. Unavailable: reason() tells why in a few words.
  LockOutcome acquire(const std::string& hostDirectory, const LockHolder& me);
  // Lets the lock go (the file stays).
  void release();
  // Before a save: whether the lock is still this program's. The lock
  // file may have been deleted or replaced while the program runs (the
  // lock then holds a file nobody else sees): the lock is taken again on
  // the file the path names now. Held: go ahead; HeldElsewhere (holder()
  // tells who) or Refused: another copy may be at work, nothing may be
  // saved. A program that never held the lock gets Unavailable.
  LockOutcome confirm();
  bool held() const { return fd_ >= 0; }
  const LockHolder& holder() const { return holder_; }
  const std::string& reason() const { return reason_; }

 private:
  int fd_ = -1;
  std::string directory_;  // where the lock was taken, for confirm()
  bool taken_ = false;     // the lock was this program's at some time
  LockHolder me_;
  LockHolder holder_;
  std::string reason_;
};

}  // namespace pel
