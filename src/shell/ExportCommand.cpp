#include "shell/ExportCommand.h"

#include <exception>
#include <memory>
#include <ostream>

#include "data/ClassListFile.h"
#include "data/FileGuard.h"
#include "data/ReferenceDataFile.h"
#include "model/SettingsSchema.h"
#include "output/ClassExport.h"
#include "output/RecordFileWriter.h"
#include "program/Program.h"
#include "screen/Text.h"
#include "screen/platform/BatchConsole.h"
#include "screen/platform/ProgramEnd.h"
#include "settings/SchoolNames.h"
#include "settings/SettingsFile.h"
#include "shell/ShellHooks.h"
#include "shell/Startup.h"

namespace pel {

namespace {

int SchoolYearArgument(const std::string& text) {
  if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) return 0;
  int n = std::stoi(text.substr(0, 5));
  if (text.size() == 4) n -= 1900;  // 2027: the school year 2026-27
  if (n < 80) n += 100;
  return n >= kFirstSchoolYear && n <= kLastSchoolYear ? n : 0;
}

}  // namespace

int RunExportCommand(const std::vector<std::string>& args, const std::string& peldir, std::ostream& out,
                     std::ostream& err, bool terminal) {
  ClassExportOptions options;
  std::string tail;
  std::string yearText;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--overwrite") {
      options.overwrite = true;
    } else if ((a == "--one-file" || a == "--year") && i + 1 < args.size()) {
      (a == "--year" ? yearText : options.oneFile) = args[++i];
    } else if (!a.empty() && a[0] == '/') {
      tail += " " + a;
    } else {
      err << "pelmorin --export: unknown argument " << a << "\n"
          << "Usage: pelmorin --export [/D<directory>] [--year NN] [--overwrite] [--one-file NAME]\n";
      return 2;
    }
  }
  if (!options.oneFile.empty() && CleanRecordFileName(options.oneFile).empty()) {
    err << "pelmorin --export: " << options.oneFile << " is no file name\n";
    return 2;
  }

  BatchConsole console;
  auto program = std::make_unique<Program>(console);
  Program& p = *program;
  InstallShellHooks(p);
  try {
    InstallDefaultSettings(p.settings);
    StartupState& s = p.startup;
    s.homeDirectory = !peldir.empty() && peldir[0] == '/' ? peldir : RaiseLetters(peldir);
    if (!tail.empty()) ParseCommandLine(p, tail);
    if (s.homeDirectory.size() == 2 && s.homeDirectory[1] == ':') s.homeDirectory += '.';
    if (!s.homeDirectory.empty()) {
      if (const DosError e = p.dos.changeDirectory(s.homeDirectory)) {
        err << "pelmorin --export: cannot enter the home directory " << s.homeDirectory << " (" << DosProblem(e)
            << ")\n";
        return 2;
      }
      SelectDrive(p, s.homeDirectory, "");
    }
    s.schoolYear = DefaultSchoolYear(p.machine.today());
    if (!yearText.empty()) {
      s.schoolYear = SchoolYearArgument(yearText);
      if (s.schoolYear == 0) {
        err << "pelmorin --export: --year " << yearText << " is no school year (give 27 or 2027 for 2026-27)\n";
        return 2;
      }
    }
    s.schoolYearText = SchoolYearText(s.schoolYear);

    ReadSettingsFile(p);
    ReadSchoolNames(p);
    if (p.settings.areaCount == 0) {
      err << "pelmorin --export: the settings name no record areas (start the program once to set them up)\n";
      return 2;
    }
    const int before = QuestionsSoFar(p);
    LoadReferenceData(p, true);
    if (const std::string problem = QuestionsSince(p, before); !problem.empty()) {
      err << "pelmorin --export: warning: " << problem << "\n";
    }
    if (p.settings[Setting::InternalPhraseListCaching] == "On") SizeCacheFromMemory(p);
    if (!p.dos.directoryExists(DirectoryName(SchoolYearDirectory(s.schoolYear)))) {
      err << "pelmorin --export: there is no class list for" << s.schoolYearText << "\n";
      return 2;
    }
    const int beforeList = QuestionsSoFar(p);
    const bool loaded = LoadClassList(p, s.schoolYear);
    if (const std::string problem = QuestionsSince(p, beforeList); !loaded || !problem.empty()) {
      err << "pelmorin --export: the class list for" << s.schoolYearText << " cannot be used: " << problem << "\n";
      return 2;
    }

    auto progress = [&](const ExportedFile& file, int done, int total) {
      if (terminal) {
        constexpr int kBar = 30;
        const int filled = total > 0 ? done * kBar / total : kBar;
        out << "\r[" << std::string(static_cast<size_t>(filled), '#') << std::string(static_cast<size_t>(kBar - filled), ' ')
            << "] " << done << "/" << total << " " << file.pupilName << "\x1b[K" << std::flush;
        if (done == total) out << "\n";
      } else if (options.oneFile.empty()) {
        out << (file.written ? "written " : "failed  ") << file.path << "  " << file.pupilName << "\n";
      }
    };
    const std::vector<ExportedFile> files = ExportClassRecords(p, options, progress);
    int failures = 0;
    int written = 0;
    for (const ExportedFile& file : files) {
      if (file.written) ++written;
      if (file.problem.empty()) continue;
      ++failures;
      err << "pelmorin --export: " << (file.pupilName.empty() ? "" : file.pupilName + ": ")
          << (file.path.empty() ? "" : file.path + ": ") << file.problem << "\n";
    }
    if (files.empty()) {
      err << "pelmorin --export: the class list for" << s.schoolYearText << " has no pupils\n";
      return 1;
    }
    if (options.oneFile.empty()) {
      out << written << " of " << files.size() << " record files written in "
          << p.settings[Setting::RecordOutputFormat] << " to " << p.settings[Setting::WordProcessorDirectory] << "\n";
    } else if (files.back().written) {
      out << "written " << files.back().path << " in " << p.settings[Setting::RecordOutputFormat] << "\n";
    }
    return failures == 0 ? 0 : 1;
  } catch (const ProgramEnd& end) {
    err << "pelmorin --export: stopped"
        << (end.error != 0 && end.error != 98 ? " by error " + std::to_string(end.error) : std::string()) << ": "
        << console.lastQuestion() << "\n";
    return 1;
  } catch (const std::exception& e) {
    err << "pelmorin --export: stopped: " << e.what() << "\n";
    return 1;
  }
}

}  // namespace pel
