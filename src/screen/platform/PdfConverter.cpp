/*
 * Converts a batch of RTF documents to PDF with one run of LibreOffice in a temporary directory of
 * its own. ConvertRichTextToPdf finds the program, writes numbered input files, lets Run start it
 * and watch the time, and collects the output under the same numbers, so that pdfs[i] belongs to
 * documents[i]. Success is judged by the PDF files found, not by the exit status; when some are
 * missing, `problem` says why and those that were made are still returned.
 */
#include "screen/platform/PdfConverter.h"

#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "screen/platform/ChildProcess.h"

extern char** environ;

namespace pel {

namespace {

namespace fs = std::filesystem;

bool Executable(const std::string& path) { return !path.empty() && ::access(path.c_str(), X_OK) == 0; }

// A directory for one conversion, removed however it ends.
struct WorkDirectory {
  // Empty when mkdtemp failed; the destructor and the caller both test for that.
  fs::path path;
  WorkDirectory() {
    // A writable array, because mkdtemp puts the name it chose over the X's.
    char pattern[] = "/tmp/pel-pdf-XXXXXX";
    if (::mkdtemp(pattern) != nullptr) path = pattern;
  }
  ~WorkDirectory() {
    // With an error code remove_all reports a failure instead of throwing out of the destructor.
    std::error_code ignored;
    if (!path.empty()) fs::remove_all(path, ignored);
  }
  WorkDirectory(const WorkDirectory&) = delete;
  WorkDirectory& operator=(const WorkDirectory&) = delete;
};

// Index 0 gives "R0001" and index 9 "R0010". Numbers of more than four digits stay whole; the size
// test keeps the unsigned subtraction from wrapping round.
std::string DocumentName(size_t i) {
  std::string number = std::to_string(i + 1);
  return "R" + std::string(number.size() < 4 ? 4 - number.size() : 0, '0') + number;
}

// Runs the program with its arguments, its output into `log`; the wait
// status, or -1 when it could not be started or was ended for taking too
// long (`timedOut` then set).
int Run(const std::vector<std::string>& args, const fs::path& log, std::chrono::seconds limit, bool& timedOut) {
  timedOut = false;
  std::vector<char*> argv;
  // posix_spawn wants writable char pointers. They point into these copies, which must not be
  // resized or destroyed before the call.
  std::vector<std::string> copies = args;
  for (std::string& a : copies) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  // The actions run in order: descriptor 1 must already be the log when 2 is made a copy of it.
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  // Its own process group, so that the helpers it starts end with it.
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
  // Group 0 means a new group numbered like the child, so `pid` also names the group that
  // EndChildGroup ends.
  posix_spawnattr_setpgroup(&attributes, 0);
  pid_t pid = 0;
  // The error number is the return value, not errno. argv[0] is taken as a path, without a search
  // of PATH.
  const int err = ::posix_spawn(&pid, argv[0], &actions, &attributes, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  if (err != 0) return -1;
  const ChildWait wait = WaitForChild(pid, limit);
  if (wait.end != ChildWait::End::StillRunning) return wait.status;
  timedOut = true;
  EndChildGroup(pid, std::chrono::milliseconds::zero());
  return -1;
}

// A file that cannot be opened gives an empty string, which the caller counts as a PDF not made.
std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

}  // namespace

std::string OfficeProgram() {
  if (const char* own = std::getenv("PELMORIN_SOFFICE"); own != nullptr && *own != '\0') {
    // A variable that is set decides alone: if it names nothing executable, PATH is not tried.
    return Executable(own) ? std::string(own) : std::string();
  }
  const char* path = std::getenv("PATH");
  std::string directories = path != nullptr ? path : "/usr/bin:/bin";
  size_t from = 0;
  while (from <= directories.size()) {
    size_t to = directories.find(':', from);
    if (to == std::string::npos) to = directories.size();
    const std::string candidate = directories.substr(from, to - from) + "/soffice";
    // An empty entry in PATH is skipped; it would otherwise become "/soffice" in the root
    // directory.
    if (to > from && Executable(candidate)) return candidate;
    from = to + 1;
  }
  return {};
}

PdfConversion ConvertRichTextToPdf(const std::vector<std::string>& documents, std::chrono::seconds limit) {
  PdfConversion result;
  result.pdfs.resize(documents.size());
  const std::string office = OfficeProgram();
  if (office.empty()) {
    result.problem = "LibreOffice is not installed (install the package " + std::string(kOfficePackage) + ")";
    return result;
  }
  WorkDirectory work;
  std::error_code failed;
  if (work.path.empty() || !fs::create_directories(work.path / "in", failed) ||
      !fs::create_directories(work.path / "out", failed)) {
    result.problem = "no room for the conversion in /tmp";
    return result;
  }
  // The profile inside the work directory keeps this run apart from a LibreOffice the user may
  // have open, and goes away with the directory.
  std::vector<std::string> args = {office,
                                   "-env:UserInstallation=file://" + (work.path / "profile").string(),
                                   "--headless",
                                   "--norestore",
                                   "--nolockcheck",
                                   "--convert-to",
                                   "pdf",
                                   "--outdir",
                                   (work.path / "out").string()};
  for (size_t i = 0; i < documents.size(); ++i) {
    const fs::path file = work.path / "in" / (DocumentName(i) + ".rtf");
    // The temporary stream closes at the end of the statement, so the file is complete before Run
    // starts the program.
    std::ofstream(file, std::ios::binary) << documents[i];
    args.push_back(file.string());
  }
  bool timedOut = false;
  const int status = Run(args, work.path / "log", limit, timedOut);
  size_t made = 0;
  for (size_t i = 0; i < documents.size(); ++i) {
    const fs::path pdf = work.path / "out" / (DocumentName(i) + ".pdf");
    if (fs::exists(pdf)) {
      result.pdfs[i] = ReadAll(pdf);
      if (!result.pdfs[i].empty()) ++made;
    }
  }
  if (made == documents.size()) return result;
  // Tested before the status, since Run returns -1 for a timeout as well as for a failed start.
  if (timedOut) {
    result.problem = "LibreOffice did not finish the conversion within " + std::to_string(limit.count()) + " s";
  } else if (status == -1) {
    result.problem = "LibreOffice (" + office + ") could not be started";
  } else {
    std::string log = ReadAll(work.path / "log");
    while (!log.empty() && (log.back() == '\n' || log.back() == ' ')) log.pop_back();
    // Only the log's last line is quoted: "a\nb" gives "b". With a single line rfind gives npos,
    // and npos + 1 wraps to 0, which takes it whole.
    result.problem = "LibreOffice made " + std::to_string(made) + " of " + std::to_string(documents.size()) +
                     " PDF files" + (log.empty() ? "" : ": " + log.substr(log.rfind('\n') + 1));
  }
  return result;
}

}  // namespace pel
