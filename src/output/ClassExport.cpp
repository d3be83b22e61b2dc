#include "output/ClassExport.h"

#include <exception>
#include <memory>
#include <ostream>

#include "data/ClassListFile.h"
#include "data/FileGuard.h"
#include "data/PupilRecordFile.h"
#include "data/ReferenceDataFile.h"
#include "output/RecordFileWriter.h"
#include "screen/Screen.h"
#include "screen/Text.h"
#include "screen/platform/BatchConsole.h"
#include "settings/SchoolNames.h"
#include "settings/SettingsFile.h"
#include "settings/SettingsSchema.h"
#include "shell/ErrorHandler.h"
#include "shell/Program.h"
#include "shell/ProgramEnd.h"
#include "shell/Startup.h"

namespace pel {

namespace {

std::string DosProblem(const DosError& e) {
  switch (e.code) {
    case dos::kDiskFull: return "the disk is full";
    case dos::kPermissionDenied: return "the disk or directory may not be written";
    case dos::kAccessError: return "the file is read-only";
    case dos::kPathNotFound: return "the directory does not exist";
    case dos::kDiskNotReady: return "the drive " + e.device + " is not ready";
    case dos::kBadFileName: return "the file name is not allowed";
    default: return "error " + std::to_string(e.code);
  }
}

// Questions the screens asked since `before`, as a problem text; empty
// when there were none (or no batch console counts them).
std::string QuestionsSince(Program& p, int before) {
  auto* batch = dynamic_cast<BatchConsole*>(&p.machine.console());
  if (!batch || batch->questions() == before) return {};
  return "the program would have asked: " + batch->lastQuestion();
}

int QuestionsSoFar(Program& p) {
  auto* batch = dynamic_cast<BatchConsole*>(&p.machine.console());
  return batch ? batch->questions() : 0;
}

// Writes the bytes unless the file is there and may not be replaced.
void WriteExported(Program& p, ExportedFile& file, const std::string& bytes, bool overwrite) {
  if (!overwrite && p.dos.exists(file.path)) {
    file.problem = "the file exists (give --overwrite to replace it)";
    return;
  }
  const DosError e = p.dos.replaceFile(file.path, bytes);
  if (e) {
    file.problem = "not written: " + DosProblem(e);
    return;
  }
  file.written = true;
}

// The record of the pupil in the slot as a file, or its problem.
bool BuildPupil(Program& p, int slot, OutputFormat format, ExportedFile& file, std::string& bytes) {
  const int before = QuestionsSoFar(p);
  int failed = 0;
  LoadPupilRecord(p, slot, p.startup.schoolYear, failed);
  file.problem = QuestionsSince(p, before);
  if (failed != 0 && file.problem.empty()) file.problem = "the record could not be read";
  if (!file.problem.empty()) return false;
  const BuiltRecordFile built = BuildRecordFile(p, slot, format);
  file.problem = QuestionsSince(p, before);
  if (!file.problem.empty()) return false;
  if (built.incomplete) file.problem = "incomplete: phrase lists or subject descriptions could not be read";
  bytes = built.bytes;
  return true;
}

// Joins the pupils' files into one document: one Rich Text header, each
// record but the last without the brace that ends the document and a page
// break after it; the text formats with a form feed before each record
// but the first.
void AppendToDocument(std::string& document, std::string record, OutputFormat format, bool first) {
  if (format != OutputFormat::RichText) {
    if (!first) document += '\f';
    document += record;
    return;
  }
  if (!first) {
    size_t at = 0;
    for (int line = 0; line < 5 && at != std::string::npos; ++line) at = record.find("\r\n", at) + 2;
    record.erase(0, at);
    // The previous record's end of document becomes a page break.
    if (document.size() >= 3 && document.compare(document.size() - 3, 3, "}\r\n") == 0) {
      document.erase(document.size() - 3);
      document += "\r\n\\page\r\n";
    }
  }
  document += record;
}

int SchoolYearArgument(const std::string& text) {
  if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) return 0;
  int n = std::stoi(text.substr(0, 5));
  if (text.size() == 4) n -= 1900;  // 2027: the school year 2026-27
  if (n < 80) n += 100;
  return n >= kFirstSchoolYear && n <= kLastSchoolYear ? n : 0;
}

}  // namespace

std::vector<ExportedFile> ExportClassRecords(Program& p, const ClassExportOptions& options,
                                             const ExportProgress& progress) {
  std::vector<ExportedFile> files;
  const std::string directory = p.settings[Setting::WordProcessorDirectory];
  if (directory.empty() || !p.dos.directoryExists(directory + ".")) {
    ExportedFile none;
    none.problem = directory.empty() ? "no word-processor directory is set (Ctrl+W in the program sets it)"
                                     : "the word-processor directory " + directory + " does not exist";
    files.push_back(none);
    return files;
  }
  const OutputFormat format = OutputFormatOf(p.settings);
  std::vector<int> slots;
  for (int slot = 1; slot <= kClassSlots; ++slot) {
    if (!p.classList.slot(slot).empty()) slots.push_back(slot);
  }
  const int total = static_cast<int>(slots.size());
  const std::string& extension = p.settings[Setting::RecordFileExtension];

  std::string document;
  ExportedFile whole;
  if (!options.oneFile.empty()) {
    const std::string name = CleanRecordFileName(options.oneFile);
    whole.path = directory + (extension.empty() ? name : name + "." + extension);
  }
  int done = 0;
  bool firstInDocument = true;
  for (int slot : slots) {
    const Pupil& pupil = p.classList.slot(slot);
    ExportedFile file;
    file.pupilName = pupil.firstName + " " + pupil.surname;
    std::string bytes;
    if (BuildPupil(p, slot, format, file, bytes)) {
      if (options.oneFile.empty()) {
        file.path = directory + RecordFileName(p, slot);
        const std::string missing = file.problem;
        WriteExported(p, file, bytes, options.overwrite);
        if (file.problem.empty()) file.problem = missing;
      } else {
        AppendToDocument(document, std::move(bytes), format, firstInDocument);
        firstInDocument = false;
        file.path = whole.path;
        file.written = true;
      }
    }
    ++done;
    if (progress) progress(file, done, total);
    if (options.oneFile.empty() || !file.problem.empty()) files.push_back(file);
  }
  if (!options.oneFile.empty()) {
    if (firstInDocument) {
      whole.problem = "no record could be put into it";
    } else {
      WriteExported(p, whole, document, options.overwrite);
    }
    files.push_back(whole);
  }
  return files;
}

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
    int failed = 0;
    const int beforeList = QuestionsSoFar(p);
    LoadClassList(p, s.schoolYear, failed);
    if (const std::string problem = QuestionsSince(p, beforeList); failed != 0 || !problem.empty()) {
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
