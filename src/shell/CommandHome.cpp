/*
 * Prepares the program to run a command without its screen. CommandProgram builds a Program on a
 * batch console, and OpenCommandHome then finds, enters and locks the home directory, picks the
 * school year and reads the settings and names. The startup state carries the results onward:
 * LoadCommandClassList takes the school year from it, so OpenCommandHome has to succeed first.
 * Problems go to the error stream as text for the host's terminal, and the caller gets a status, a
 * flag or a DosError.
 */
#include "shell/CommandHome.h"
#include "shell/NewHome.h"

#include <ostream>

#include "data/ClassListFile.h"
#include "data/FileGuard.h"
#include "model/SettingsSchema.h"
#include "output/ClassExport.h"
#include "program/Program.h"
#include "screen/Text.h"
#include "screen/platform/Cp437Unicode.h"
#include "screen/platform/DosFiles.h"
#include "screen/platform/SystemInfo.h"
#include "settings/SchoolNames.h"
#include "settings/SettingsFile.h"
#include "shell/HomeInUse.h"
#include "shell/ShellHooks.h"
#include "shell/Startup.h"

namespace pel {

// Years are counted from 1900, so 27 and 2027 both give 127, while 99 and 1999 both give 99. The
// limit of four digits also keeps std::stoi from overflowing. Text that is empty or holds anything
// but digits gives 0, as does a year outside the first and last school years.
int SchoolYearArgument(const std::string& text) {
  if (text.empty() || text.size() > 4 || text.find_first_not_of("0123456789") != std::string::npos) return 0;
  int n = std::stoi(text);
  if (text.size() == 4) n -= 1900;  // 2027: the school year 2026-27
  if (n < 80) n += 100;
  return n >= kFirstSchoolYear && n <= kLastSchoolYear ? n : 0;
}

// A --year that ends the list has no value to take, so it is left to the caller as an unknown
// argument.
bool CommandArguments::take(const std::vector<std::string>& args, size_t& i) {
  const std::string& a = args[i];
  if (a == "--year" && i + 1 < args.size()) {
    yearText = args[++i];
    return true;
  }
  if (!a.empty() && a[0] == '/') {
    tail += " " + a;
    return true;
  }
  return false;
}

std::string HostText(std::string_view cp437) { return Cp437TextToUtf8(cp437); }

std::string ShownPath(const Program& p, const std::string& dosPath) {
  std::string host;
  // A true result from hostPath means failure, and the DOS path is then shown alone.
  if (dosPath.empty() || p.dos.hostPath(dosPath, host)) return HostText(dosPath);
  return HostText(dosPath) + " (" + host + ")";
}

namespace {

// Where the home directory came from, for the message that finds none.
std::string HomeSource(const std::string& peldir, bool fromSwitch) {
  if (fromSwitch) return "/D";
  if (!peldir.empty()) return "PELDIR";
  return {};
}

}  // namespace

int OpenCommandHome(Program& p, const std::string& command, const CommandArguments& arguments,
                    const std::string& peldir, std::ostream& err) {
  const std::string prefix = "pelmorin " + command + ": ";
  InstallDefaultSettings(p.settings);
  StartupState& s = p.startup;
  // A host path keeps its case: the host's names are case sensitive.
  s.homeDirectory = !peldir.empty() && peldir[0] == '/' ? peldir : RaiseLetters(peldir);
  // Kept so that a change made by ParseCommandLine shows that /D was given. A /D naming the same
  // directory is still reported as PELDIR.
  const std::string fromEnvironment = s.homeDirectory;
  if (!arguments.tail.empty()) ParseCommandLine(p, arguments.tail);
  const bool fromSwitch = s.homeDirectory != fromEnvironment;
  // A bare "D:" becomes "D:.", the current directory of that drive, so that it can be entered like
  // any other path.
  if (s.homeDirectory.size() == 2 && s.homeDirectory[1] == ':') s.homeDirectory += '.';
  if (!s.homeDirectory.empty()) {
    if (const DosError e = p.dos.changeDirectory(s.homeDirectory)) {
      err << prefix << "cannot enter the home directory " << HostText(s.homeDirectory) << " given by "
          << HomeSource(peldir, fromSwitch) << " (" << DosProblem(e) << ")\n";
      return kCommandCannotRun;
    }
    SelectDrive(p, s.homeDirectory, "");
  }
  const std::string hostHome = p.dos.currentHostDirectory();
  if (!p.dos.exists(kSettingsFileName) && !p.dos.exists(kOlderSettingsFileName)) {
    const std::string source = HomeSource(peldir, fromSwitch);
    err << prefix << "no home directory was found: ";
    if (source.empty()) {
      err << "PELDIR is not set and no /D<directory> was given, and the directory it was started in, " << hostHome;
    } else {
      err << source << " names " << HostText(s.homeDirectory) << " (" << hostHome << ")";
    }
    err << ", has no settings file " << kSettingsFileName
        << " (set PELDIR or give /D<directory>, or start the program once in that directory)\n";
    return kCommandCannotRun;
  }
  // Another copy at work here may hold settings and data not yet written:
  // nothing is read while it runs.
  switch (LockHomeDirectory(p)) {
    case LockOutcome::Held: break;
    case LockOutcome::HeldElsewhere:
      err << prefix << "the home directory " << hostHome << " is in use by " << LockHolderText(p)
          << ": nothing was read or written (end that copy of the program first)\n";
      return kCommandCannotRun;
    case LockOutcome::Refused:
      err << prefix << "the home directory " << hostHome << " cannot be locked (" << p.homeLock.reason()
          << "): nothing was read or written\n";
      return kCommandCannotRun;
    // Unlike a refused lock, this one only warns, and the run goes on without a lock.
    case LockOutcome::Unavailable:
      err << prefix << "warning: the home directory could not be locked (" << p.homeLock.reason()
          << "), so another copy of the program could use it at the same time\n";
      break;
  }

  s.schoolYear = DefaultSchoolYear(p.machine.today());
  if (!arguments.yearText.empty()) {
    s.schoolYear = SchoolYearArgument(arguments.yearText);
    if (s.schoolYear == 0) {
      err << prefix << "--year " << arguments.yearText << " is no school year (give 27 or 2027 for 2026-27)\n";
      return kCommandCannotRun;
    }
  }
  s.schoolYearText = SchoolYearText(s.schoolYear);

  ReadHomeMapping(p);  // the home's own drives and printers
  ReadSettingsFile(p);
  ReadSchoolNames(p);
  // Tested only after the settings file is read, because the area count comes from the settings.
  if (p.settings.areaCount == 0) {
    err << prefix << "the settings in " << hostHome
        << " name no record areas (start the program once to set them up)\n";
    return kCommandCannotRun;
  }
  return kCommandDone;
}

namespace {

// Admits the directory holding the file before the path is used: "/home/me/a.txt" admits
// "/home/me". For a file directly below the root the slash is at 0 and the cut would leave an
// empty name, so "/" is given instead.
std::string AdmittedHostPath(Program& p, const std::string& path) {
  const std::string absolute = AbsoluteHostPath(path);
  const size_t slash = absolute.rfind('/');
  p.dos.admitHostDirectory(slash == 0 ? "/" : absolute.substr(0, slash));
  return absolute;
}

}  // namespace

// The console is declared before the program, so it exists when Program is built on it and is
// destroyed after it.
CommandProgram::CommandProgram() : program(std::make_unique<Program>(console)) {
  InstallShellHooks(*program);
  AnswerFileQuestionsForExport(*program, questions);
}

// Defined here because the header only declares Program, and unique_ptr needs the complete type to
// delete it.
CommandProgram::~CommandProgram() = default;

DosError ReadCommandFile(Program& p, const std::string& path, std::string& bytes) {
  return p.dos.readFile(AdmittedHostPath(p, path), bytes);
}

bool LoadCommandClassList(Program& p, const std::string& command, std::ostream& err) {
  const StartupState& s = p.startup;
  if (!p.dos.directoryExists(DirectoryName(SchoolYearDirectory(s.schoolYear)))) {
    err << "pelmorin " << command << ": there is no class list for" << s.schoolYearText << "\n";
    return false;
  }
  // A fresh list for this load alone, so since(0) below returns nothing asked earlier in the run.
  ExportQuestions questions;
  const FileQuestionAsker asker = p.dataHooks.askAboutFile;
  AnswerFileQuestionsForExport(p, questions);
  const bool loaded = LoadClassList(p, s.schoolYear);
  // Put back before the local list goes out of scope, on success and failure alike, so that later
  // file questions reach the earlier asker.
  p.dataHooks.askAboutFile = asker;
  // A load that reports success still counts as failed if a file question came up during it.
  if (const std::string problem = questions.since(0); !loaded || !problem.empty()) {
    err << "pelmorin " << command << ": the class list for" << s.schoolYearText
        << " cannot be used: " << HostText(problem) << "\n";
    return false;
  }
  return true;
}

}  // namespace pel
