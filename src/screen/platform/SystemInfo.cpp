#include "screen/platform/SystemInfo.h"

#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>

#include "screen/platform/Console.h"

namespace pel {

namespace {

// A "Name:   1234 kB" line of a /proc file, in bytes; -1 when missing.
int64_t ProcKilobytes(const char* file, const std::string& name) {
  std::ifstream in(file);
  std::string line;
  while (std::getline(in, line)) {
    if (line.compare(0, name.size() + 1, name + ":") != 0) continue;
    std::istringstream fields(line.substr(name.size() + 1));
    int64_t kilobytes = -1;
    if (fields >> kilobytes) return kilobytes * 1024;
  }
  return -1;
}

// Where this thread's stack begins (its highest address): field 28 of
// /proc/self/stat. 0 when unknown.
uintptr_t StackStart() {
  std::ifstream in("/proc/self/stat");
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The command name in field 2 may hold blanks: count from its closing parenthesis.
  const size_t close = text.rfind(')');
  if (close == std::string::npos) return 0;
  std::istringstream fields(text.substr(close + 1));
  std::string field;
  for (int number = 3; fields >> field; ++number) {
    if (number == 28) return static_cast<uintptr_t>(std::strtoull(field.c_str(), nullptr, 10));
  }
  return 0;
}

int64_t Limit(int resource) {
  rlimit limit {};
  if (::getrlimit(resource, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return -1;
  return static_cast<int64_t>(std::min<rlim_t>(limit.rlim_cur, std::numeric_limits<int64_t>::max()));
}

}  // namespace

std::string CommandTail(int argc, char** argv) {
  std::string tail;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) tail += ' ';
    tail += argv[i];
  }
  return tail;
}

std::string EnvironmentValue(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : std::string();
}

bool StandardOutputIsTerminal() { return ::isatty(STDOUT_FILENO) != 0; }

std::string AbsoluteHostPath(const std::string& path) {
  if (path.empty()) return path;
  std::error_code failed;
  const std::filesystem::path absolute = std::filesystem::absolute(path, failed);
  return failed ? path : absolute.lexically_normal().string();
}

std::string InstalledDataDirectoryFor(const std::string& programPath) {
#ifdef PELMORIN_DATA_FROM_BIN
  if (programPath.empty()) return {};
  const std::filesystem::path bin = std::filesystem::path(programPath).parent_path();
  std::error_code error;
  // Looked for first, so that a program that was never installed (run
  // from its build directory) is told at once.
  if (!std::filesystem::is_directory(bin / PELMORIN_DATA_FROM_BIN, error)) return {};
  const std::filesystem::path data =
      std::filesystem::weakly_canonical(bin / PELMORIN_DATA_FROM_BIN, error);
  if (error || !std::filesystem::is_directory(data, error)) return {};
  std::string directory = data.string();
  if (directory.empty() || directory.back() != '/') directory += '/';
  return directory;
#else
  (void)programPath;
  return {};
#endif
}

std::string InstalledDataDirectory() {
  std::error_code error;
  // PELMORIN_DATA names it where the program's own place does not tell
  // (a program run from its build directory by scripts/run.sh).
  if (const std::string named = EnvironmentValue("PELMORIN_DATA"); !named.empty()) {
    if (!std::filesystem::is_directory(named, error)) return {};
    const std::filesystem::path data = std::filesystem::absolute(named, error);
    if (error) return {};
    std::string directory = data.string();
    if (directory.back() != '/') directory += '/';
    return directory;
  }
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::string() : InstalledDataDirectoryFor(self.string());
}

MemoryFigures MeasureMemoryFigures() {
  MemoryFigures m;
  int64_t available = ProcKilobytes("/proc/meminfo", "MemAvailable");
  if (available < 0) {
    const long pages = ::sysconf(_SC_AVPHYS_PAGES);
    const long pageSize = ::sysconf(_SC_PAGESIZE);
    available = pages > 0 && pageSize > 0 ? static_cast<int64_t>(pages) * pageSize : 0;
  }
  // Limits on the process itself come first where they are tighter.
  const int64_t addressLimit = Limit(RLIMIT_AS);
  const int64_t addressUsed = ProcKilobytes("/proc/self/status", "VmSize");
  if (addressLimit >= 0 && addressUsed >= 0) available = std::min(available, std::max<int64_t>(0, addressLimit - addressUsed));
  const int64_t dataLimit = Limit(RLIMIT_DATA);
  const int64_t dataUsed = ProcKilobytes("/proc/self/status", "VmData");
  if (dataLimit >= 0 && dataUsed >= 0) available = std::min(available, std::max<int64_t>(0, dataLimit - dataUsed));
  m.freeData = available;
  m.freeText = available;

  // The stack in use runs from its start down to here.
  volatile char here = 0;
  const auto current = reinterpret_cast<uintptr_t>(&here);
  const uintptr_t start = StackStart();
  int64_t used = start > current ? static_cast<int64_t>(start - current) : -1;
  if (used < 0) used = std::max<int64_t>(0, ProcKilobytes("/proc/self/status", "VmStk"));
  const int64_t stackLimit = Limit(RLIMIT_STACK);
  // Without a limit the stack grows until memory runs out.
  m.unusedStack = stackLimit >= 0 ? std::max<int64_t>(0, stackLimit - used) : available;
  return m;
}

double LocalSecondsSinceMidnight() {
  timespec ts{};
  ::clock_gettime(CLOCK_REALTIME, &ts);
  tm local{};
  const time_t t = ts.tv_sec;
  ::localtime_r(&t, &local);
  return local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec + static_cast<double>(ts.tv_nsec) / 1e9;
}

CivilDate LocalToday() {
  const time_t t = ::time(nullptr);
  tm local{};
  ::localtime_r(&t, &local);
  return CivilDate{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

}  // namespace pel
