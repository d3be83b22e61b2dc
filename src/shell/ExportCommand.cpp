/*
 * Runs the export of a whole class from the command line. Arguments are checked first, then the
 * home directory is opened, the reference data and class list are loaded, and ExportClassRecords
 * makes the files, reporting each through a callback. The files it returns are then counted for
 * the closing line and the exit status. Questions that the screens would put to a user are
 * collected in run.questions, and a non-empty answer from there stops the command.
 */
#include "shell/ExportCommand.h"

#include <exception>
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
#include "screen/platform/PdfConverter.h"
#include "screen/platform/ProgramEnd.h"
#include "settings/SchoolNames.h"
#include "settings/SettingsFile.h"
#include "shell/CommandHome.h"
#include "shell/Startup.h"

namespace pel {

int RunExportCommand(const std::vector<std::string>& args, const std::string& peldir, std::ostream& out,
                     std::ostream& err, bool terminal) {
  ClassExportOptions options;
  CommandArguments shared;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--overwrite") {
      options.overwrite = true;
    } else if (a == "--utf8") {
      options.utf8 = true;
    } else if (a == "--pdf") {
      options.pdf = true;
    } else if (a == "--one-file" && i + 1 < args.size()) {
      // The increment takes the name along with its switch, so the loop does not read it as an
      // argument. Without a following name the switch falls through to shared.take.
      options.oneFile = args[++i];
    } else if (!shared.take(args, i)) {
      err << "pelmorin --export: unknown argument " << a << "\n"
          << "Usage: pelmorin --export [/D<directory>] [--year NN] [--overwrite] [--one-file NAME] [--utf8 | --pdf]\n";
      return kCommandCannotRun;
    }
  }
  // This and the next two checks come before any home directory is opened, so a wrong combination
  // ends with nothing loaded or written.
  if (options.utf8 && options.pdf) {
    err << "pelmorin --export: --utf8 is for the text formats and --pdf makes PDF: give one of them\n";
    return kCommandCannotRun;
  }
  if (options.pdf && OfficeProgram().empty()) {
    err << "pelmorin --export: --pdf needs LibreOffice, which is not installed (install the package "
        << kOfficePackage << ")\n";
    return kCommandCannotRun;
  }
  // The empty extension serves only to test the name; an empty result means it cannot be used as a
  // DOS file name.
  if (!options.oneFile.empty() && OneDocumentFileName(options.oneFile, "").empty()) {
    err << "pelmorin --export: --one-file " << NoDosFileName(options.oneFile) << "\n";
    return kCommandCannotRun;
  }

  // Declared outside the try block because the handler for ProgramEnd still reads the console's
  // last question.
  CommandProgram run;
  Program& p = *run.program;
  const BatchConsole& console = run.console;
  ExportQuestions& questions = run.questions;
  try {
    if (const int status = OpenCommandHome(p, "--export", shared, peldir, err); status != kCommandDone) return status;
    StartupState& s = p.startup;
    // The word-processor directory may hold thousands of other files: its
    // names are read while the class is loaded and the first record made.
    p.dos.readDirectoryAhead(p.settings[Setting::WordProcessorDirectory]);
    LoadReferenceData(p, true);
    // Missing names or word lists only bring a warning; the export goes on without them.
    if (p.reference.firstNamesMissing || p.reference.wordListsMissing) {
      err << "pelmorin --export: warning: the "
          << (p.reference.firstNamesMissing && p.reference.wordListsMissing ? "first names and the word lists"
              : p.reference.firstNamesMissing                                ? "first names"
                                                                             : "word lists")
          << " could not be loaded from " << kReferenceFileName << "\n";
    }
    // No phrase list cache: the export reads each list once for the class
    // and keeps it while the class is made.
    if (!p.dos.directoryExists(DirectoryName(SchoolYearDirectory(s.schoolYear)))) {
      err << "pelmorin --export: there is no class list for" << s.schoolYearText << "\n";
      return 2;
    }
    // The count taken before loading lets since() return only what this load asked. Any such
    // question makes the list unusable, even when LoadClassList returns true.
    const size_t beforeList = questions.asked.size();
    const bool loaded = LoadClassList(p, s.schoolYear);
    if (const std::string problem = questions.since(beforeList); !loaded || !problem.empty()) {
      err << "pelmorin --export: the class list for" << s.schoolYearText << " cannot be used: " << problem << "\n";
      return 2;
    }

    const std::string formatName =
        options.pdf ? std::string("PDF")
                    : p.settings[Setting::RecordOutputFormat] +
                          (options.utf8 && OutputFormatOf(p.settings) != OutputFormat::RichText ? " as UTF-8" : "");
    // Without a terminal the notice goes to err, which keeps out to lines about the files.
    if (options.pdf) {
      // The converter takes some seconds before the first file is done.
      (terminal ? out : err) << "Converting the Rich Text records to PDF with LibreOffice...\n" << std::flush;
    }
    if (options.utf8 && OutputFormatOf(p.settings) == OutputFormat::RichText) {
      err << "pelmorin --export: note: --utf8 changes only the text formats; Rich Text is written as always\n";
    }
    auto progress = [&](const ExportedFile& file, int done, int total) {
      if (terminal) {
        constexpr int kBar = 30;
        // Integer arithmetic on a bar of 30: 7 of 25 pupils gives 210 / 25 = 8 marks and 22
        // spaces. A total of 0 shows a full bar and avoids dividing by zero.
        const int filled = total > 0 ? done * kBar / total : kBar;
        // \r redraws the same line, and the escape sequence ESC [K clears what a longer name left
        // behind.
        out << "\r[" << std::string(static_cast<size_t>(filled), '#') << std::string(static_cast<size_t>(kBar - filled), ' ')
            << "] " << done << "/" << total << " " << HostText(file.pupilName) << "\x1b[K" << std::flush;
        if (done == total) out << "\n";
      } else if (options.oneFile.empty()) {
        out << (file.written ? "written " : "failed  ") << ShownPath(p, file.path) << "  " << HostText(file.pupilName)
            << "\n";
      }
    };
    const std::vector<ExportedFile> files = ExportClassRecords(p, options, progress);
    // A single entry with neither path nor success stands for a failed start, hence status 2 and
    // not 1.
    if (files.size() == 1 && files[0].path.empty() && !files[0].written) {
      // Nothing could be written at all: no word-processor directory.
      err << "pelmorin --export: " << HostText(files[0].problem) << "\n";
      return kCommandCannotRun;
    }
    int failures = 0;
    int written = 0;
    for (const ExportedFile& file : files) {
      if (file.written) ++written;
      // Failures are counted by the problem text, not by the written flag, so the two counts need
      // not add up to the number of files.
      if (file.problem.empty()) continue;
      ++failures;
      err << "pelmorin --export: " << (file.pupilName.empty() ? "" : HostText(file.pupilName) + ": ")
          << (file.path.empty() ? "" : ShownPath(p, file.path) + ": ") << HostText(file.problem) << "\n";
    }
    // Must come before files.back() below, which needs at least one entry.
    if (files.empty()) {
      err << "pelmorin --export: the class list for" << s.schoolYearText << " has no pupils\n";
      return 1;
    }
    if (options.oneFile.empty()) {
      out << written << " of " << files.size() << " record files written in "
          << formatName << " to "
          << ShownPath(p, p.settings[Setting::WordProcessorDirectory]) << "\n";
    } else if (files.back().written) {
      out << "written " << ShownPath(p, files.back().path) << " in " << formatName << "\n";
    }
    return failures == 0 ? 0 : 1;
  } catch (const ProgramEnd& end) {
    // The number is left out for error 0 and for an exit request; error 98 would print "stopped by
    // error 98: " and then the last question.
    err << "pelmorin --export: stopped"
        << (end.error != 0 && end.error != kExitRequestError ? " by error " + std::to_string(end.error) : std::string()) << ": "
        << HostText(console.lastQuestion()) << "\n";
    return 1;
  } catch (const std::exception& e) {
    err << "pelmorin --export: stopped: " << e.what() << "\n";
    return 1;
  }
}

}  // namespace pel
