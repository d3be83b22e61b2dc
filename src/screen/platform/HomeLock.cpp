#include "screen/platform/HomeLock.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <ctime>

namespace pel {

namespace {

// The longest name kept from the lock file: it is shown in a window.
constexpr size_t kLongestField = 32;

// What a window can show of a field: printable ASCII, nothing that could
// reach the terminal as a control, cut to kLongestField.
std::string Printable(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (out.size() == kLongestField) break;
    out += c >= 32 && c < 127 ? c : '?';
  }
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

// Takes the lock without waiting: a lock of the open file itself where the
// system has those (a second open in the same process is turned away too,
// and closing another descriptor of the file cannot drop it), else a lock
// of the process.
int TryLock(int fd) {
  struct flock lock {};
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
#ifdef F_OFD_SETLK
  if (::fcntl(fd, F_OFD_SETLK, &lock) == 0) return 0;
  if (errno != EINVAL) return errno;
  lock = {};
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
#endif
  return ::fcntl(fd, F_SETLK, &lock) == 0 ? 0 : errno;
}

// The longest user number read back from a lock file.
constexpr size_t kLongestUid = 10;

// The name of a user number in the system's user database, else the
// number itself.
std::string UserName(long long uid) {
  if (const passwd* pw = ::getpwuid(static_cast<uid_t>(uid)); pw != nullptr && pw->pw_name != nullptr) {
    const std::string name = Printable(pw->pw_name);
    if (!name.empty()) return name;
  }
  return "user " + std::to_string(uid);
}

std::string ReasonOf(int err) {
  switch (err) {
    case EROFS: return "the disk is read-only";
    case EACCES:
    case EPERM: return "the lock file or its directory may not be written";
    case ENOLCK:
    case EOPNOTSUPP:
    case ENOSYS:
    case EINVAL: return "its file system has no locks";
    case ENOSPC:
    case EDQUOT: return "the disk is full";
    default: return "the lock file cannot be used";
  }
}

}  // namespace

LockOutcome LockOutcomeOfErrno(int err) {
  if (err == EAGAIN || err == EACCES) return LockOutcome::HeldElsewhere;
  // Only a file system that has no locks at all runs unlocked.
  if (err == ENOLCK || err == EOPNOTSUPP || err == ENOSYS || err == EINVAL) return LockOutcome::Unavailable;
  return LockOutcome::Refused;
}

std::string LockFileText(const LockHolder& holder) {
  return "This home directory is in use by PELMORIN.\n"
         "user=" + holder.user + (holder.uid >= 0 ? "\nuid=" + std::to_string(holder.uid) : std::string()) +
         "\nmachine=" + holder.machine + "\nsince=" + holder.since + "\n";
}

LockHolder ParseLockFile(const std::string& text) {
  LockHolder holder;
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(at, end - at);
    at = end + 1;
    const size_t equals = line.find('=');
    if (equals == std::string::npos) continue;
    const std::string key = line.substr(0, equals);
    const std::string value = Printable(line.substr(equals + 1));
    if (key == "user") holder.user = value;
    if (key == "machine") holder.machine = value;
    if (key == "since") holder.since = value;
    if (key == "uid" && !value.empty() && value.size() <= kLongestUid &&
        value.find_first_not_of("0123456789") == std::string::npos) {
      holder.uid = std::stoll(value);
    }
  }
  return holder;
}

LockHolder ThisProgram() {
  LockHolder me;
  me.uid = ::geteuid();
  char host[256] = {};
  if (::gethostname(host, sizeof host - 1) == 0) me.machine = host;
  const time_t now = ::time(nullptr);
  tm local{};
  ::localtime_r(&now, &local);
  char since[32];
  std::strftime(since, sizeof since, "%d/%m/%Y %H:%M", &local);
  me.since = since;
  me.machine = Printable(me.machine);
  return me;
}

HomeLock::~HomeLock() { release(); }

LockOutcome HomeLock::acquire(const std::string& hostDirectory, const LockHolder& me) {
  release();
  holder_ = {};
  reason_.clear();
  directory_ = hostDirectory;
  me_ = me;
  std::string path = hostDirectory;
  if (path.empty() || path.back() != '/') path += '/';
  path += kHomeLockFileName;
  // A directory that nobody may write takes no new lock file, from the
  // superuser either: it is a write-protected disk.
  struct stat home {};
  struct stat before {};
  if (::lstat(path.c_str(), &before) != 0 && errno == ENOENT && ::stat(hostDirectory.c_str(), &home) == 0 &&
      S_ISDIR(home.st_mode) && (home.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) {
    reason_ = ReasonOf(EACCES);
    return LockOutcome::Unavailable;
  }
  // Never waits: a named pipe put in the lock file's place is refused
  // below instead of holding the start up.
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666);
  if (fd < 0) {
    const int err = errno;
    struct stat there {};
    const bool exists = ::lstat(path.c_str(), &there) == 0;
    reason_ = ReasonOf(err);
    if (exists && S_ISLNK(there.st_mode)) {
      reason_ = "the lock file is a symbolic link";
      return LockOutcome::Refused;
    }
    if (exists && (err == EACCES || err == EPERM)) {
      // Another user's lock file: that copy's lock cannot be tested, so
      // it may be at work here.
      reason_ = "the lock file may not be written by this user";
      return LockOutcome::Refused;
    }
    if (exists && !S_ISREG(there.st_mode)) {
      reason_ = "the lock file is not an ordinary file";
      return LockOutcome::Refused;
    }
    return LockOutcome::Unavailable;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    reason_ = "the lock file is not an ordinary file";
    return LockOutcome::Refused;
  }
  if (const int err = TryLock(fd); err != 0) {
    const LockOutcome outcome = LockOutcomeOfErrno(err);
    if (outcome == LockOutcome::HeldElsewhere) {
      std::string text(1024, '\0');
      const ssize_t n = ::pread(fd, text.data(), text.size(), 0);
      text.resize(n > 0 ? static_cast<size_t>(n) : 0);
      holder_ = ParseLockFile(text);
      if (holder_.user.empty() && holder_.uid >= 0) holder_.user = UserName(holder_.uid);
    } else {
      reason_ = ReasonOf(err);
    }
    ::close(fd);
    return outcome;
  }
  // Ours: say who holds it. The text is only information, so a failure to
  // write it changes nothing. It is written over the old one and what is
  // left of that cut off after it: emptying the file first would make the
  // file system give back its blocks and take them again, which costs a
  // start far more than the few bytes.
  const std::string text = LockFileText(me);
  size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::pwrite(fd, text.data() + done, text.size() - done, static_cast<off_t>(done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  if (::ftruncate(fd, static_cast<off_t>(done)) != 0) { /* a longer old text stays behind its end */ }
  fd_ = fd;
  holder_ = me;
  taken_ = true;
  return LockOutcome::Held;
}

LockOutcome HomeLock::confirm() {
  if (!taken_) return LockOutcome::Unavailable;
  std::string path = directory_;
  if (path.empty() || path.back() != '/') path += '/';
  path += kHomeLockFileName;
  struct stat named {};
  struct stat held {};
  if (fd_ >= 0 && ::lstat(path.c_str(), &named) == 0 && ::fstat(fd_, &held) == 0 && named.st_dev == held.st_dev &&
      named.st_ino == held.st_ino) {
    return LockOutcome::Held;
  }
  // The path no longer names the file this program locked.
  const std::string directory = directory_;
  const LockHolder me = me_;
  const LockOutcome again = acquire(directory, me);
  // Still without locks there (it was lockable before): take it as
  // refused, not as a file system that never had them.
  return again == LockOutcome::Unavailable ? LockOutcome::Refused : again;
}

void HomeLock::release() {
  if (fd_ < 0) return;
  ::close(fd_);
  fd_ = -1;
}

}  // namespace pel
