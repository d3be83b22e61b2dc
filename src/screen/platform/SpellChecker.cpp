#include "screen/platform/SpellChecker.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

extern char** environ;

namespace pel {
namespace {

constexpr const char* kCompanionName = "pelmorin-spell";
// Loading a large dictionary takes a fraction of a second; a companion
// silent for this long is taken as hung.
constexpr int kLoadTimeoutMs = 20000;
constexpr int kAnswerTimeoutMs = 5000;
// How long a companion that was told to end (its input closed) is given
// before it is killed.
constexpr int kEndWaitMs = 1000;
constexpr size_t kLongestAnswer = 64 * 1024;

bool Runnable(const std::filesystem::path& path) {
  std::error_code error;
  return std::filesystem::is_regular_file(path, error) && ::access(path.c_str(), X_OK) == 0;
}

// Reaps the child, killing it when it does not end by itself in time.
void Reap(pid_t child) {
  int status = 0;
  for (int waited = 0; waited < kEndWaitMs; ++waited) {
    const pid_t done = ::waitpid(child, &status, WNOHANG);
    if (done == child || (done < 0 && errno != EINTR)) return;
    const timespec millisecond{0, 1000000};
    ::nanosleep(&millisecond, nullptr);
  }
  ::kill(child, SIGKILL);
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
}

}  // namespace

std::string SpellCompanionFor(const std::string& programPath, std::string& looked) {
  looked.clear();
  if (programPath.empty()) return {};
  const std::filesystem::path bin = std::filesystem::path(programPath).parent_path();
  std::vector<std::filesystem::path> places{bin};
#ifdef PELMORIN_SPELL_FROM_BIN
  places.push_back((bin / PELMORIN_SPELL_FROM_BIN).lexically_normal());
#endif
  for (const auto& place : places) {
    if (!looked.empty()) looked += ", ";
    looked += place.string();
    if (Runnable(place / kCompanionName)) return (place / kCompanionName).string();
  }
  return {};
}

SpellChecker::SpellChecker() {
  std::error_code error;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  std::string looked;
  companion_ = error ? std::string() : SpellCompanionFor(self.string(), looked);
  if (companion_.empty()) {
    where_ = std::string(kCompanionName) + " was not found in " + (looked.empty() ? "no directory" : looked);
  }
}

SpellChecker::SpellChecker(std::string companion) : companion_(std::move(companion)) {}

SpellChecker::~SpellChecker() { stop(); }

void SpellChecker::stop() const {
  loaded_ = false;
  if (socket_ >= 0) ::close(socket_);  // the companion reads the end of its input and ends
  socket_ = -1;
  if (child_ > 0) Reap(child_);
  child_ = -1;
  pending_.clear();
}

bool SpellChecker::readLine(std::string& line, int timeoutMs) const {
  for (;;) {
    if (const size_t end = pending_.find('\n'); end != std::string::npos) {
      line.assign(pending_, 0, end);
      pending_.erase(0, end + 1);
      return true;
    }
    if (pending_.size() > kLongestAnswer) return false;
    pollfd ready{socket_, POLLIN, 0};
    const int n = ::poll(&ready, 1, timeoutMs);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    char buffer[4096];
    const ssize_t got = ::read(socket_, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    pending_.append(buffer, static_cast<size_t>(got));
  }
}

bool SpellChecker::load(const std::string& language) {
  stop();
  answers_.clear();
  started_ = false;
  failed_ = false;
  if (companion_.empty()) return false;

  int ends[2];
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) {
    where_ = companion_ + " could not be started (" + std::strerror(errno) + ")";
    return false;
  }
  // The language and the directory setting are its arguments; the words
  // go over the socket, its input and output.
  std::vector<std::string> args{companion_, language};
  if (const char* own = std::getenv("PELMORIN_DICTIONARY_DIR"); own != nullptr && *own != '\0') args.emplace_back(own);
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, ends[1], 0);
  posix_spawn_file_actions_adddup2(&actions, ends[1], 1);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  // Whatever the program blocks or handles, the companion starts with
  // every signal unblocked and at its default.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t none, all;
  sigemptyset(&none);
  sigfillset(&all);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setsigdefault(&attributes, &all);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  pid_t child = -1;
  const int failed = ::posix_spawn(&child, companion_.c_str(), &actions, &attributes, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  ::close(ends[1]);
  if (failed != 0) {
    ::close(ends[0]);
    where_ = companion_ + " could not be started (" + std::strerror(failed) + ")";
    return false;
  }
  socket_ = ends[0];
  child_ = child;

  // Its first line: "found PATH", "unreadable PATH (WHY)" or "missing
  // DIRECTORIES".
  std::string first;
  if (!readLine(first, kLoadTimeoutMs)) {
    stop();
    where_ = companion_ + " did not answer";
    return false;
  }
  const size_t blank = first.find(' ');
  const std::string kind = first.substr(0, blank);
  const std::string rest = blank == std::string::npos ? std::string() : first.substr(blank + 1);
  if (kind != "found" && kind != "unreadable" && kind != "missing") {
    stop();
    where_ = companion_ + " answered what it should not: " + first.substr(0, 80);
    return false;
  }
  started_ = true;
  where_ = rest;
  if (kind != "found") {
    stop();
    return false;
  }
  loaded_ = true;
  return true;
}

bool SpellChecker::ask(std::string_view word) const {
  std::string line(word);
  line += '\n';
  size_t sent = 0;
  while (sent < line.size()) {
    // No SIGPIPE from a companion that has gone: the send fails instead.
    const ssize_t n = ::send(socket_, line.data() + sent, line.size() - sent, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      failed_ = true;
      stop();
      return true;
    }
    sent += static_cast<size_t>(n);
  }
  std::string answer;
  if (!readLine(answer, kAnswerTimeoutMs) || (answer != "+" && answer != "-")) {
    failed_ = true;
    stop();
    return true;
  }
  return answer == "+";
}

bool SpellChecker::knows(std::string_view word) const {
  if (!loaded_) return failed_;
  // A word is one line of the exchange; one that cannot be is not known.
  if (word.empty() || word.find_first_of(std::string_view("\n\r\0", 3)) != std::string_view::npos) return false;
  if (const auto seen = answers_.find(std::string(word)); seen != answers_.end()) return seen->second;
  const bool known = ask(word);
  if (failed_) return true;
  answers_.emplace(word, known);
  return known;
}

}  // namespace pel
