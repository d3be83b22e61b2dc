/*
 * Runs the class list import from start to finish without the screen. The CSV bytes are read and
 * parsed in full before the class list is touched, then the list of the chosen year is loaded or
 * started empty, the pupils are added in memory and the outcome is told row by row. Only after
 * that is the list saved, and only when it changed. Errors that end the run go to err and return
 * early, so the summary at the end stands for a run that got through.
 */
#include "shell/ImportClassCommand.h"

#include <exception>
#include <ostream>

#include "classlist/ClassListImport.h"
#include "data/ClassListFile.h"
#include "data/FileGuard.h"
#include "output/ClassExport.h"
#include "program/Program.h"
#include "screen/platform/BatchConsole.h"
#include "screen/platform/ProgramEnd.h"
#include "shell/CommandHome.h"

namespace pel {

namespace {

constexpr const char* kCommand = "--import-class";
constexpr const char* kUsage = "Usage: pelmorin --import-class FILE.csv [--year NN] [/D<directory>]\n";

std::string PupilName(const Pupil& pupil) { return HostText(pupil.firstName + " " + pupil.surname); }

}  // namespace

int RunImportClassCommand(const std::vector<std::string>& args, const std::string& peldir, std::ostream& out,
                          std::ostream& err) {
  const std::string prefix = std::string("pelmorin ") + kCommand + ": ";
  // The file comes first: a path of this system may begin with "/" like a switch.
  if (args.empty() || args[0].empty() || args[0].compare(0, 2, "--") == 0) {
    err << prefix << "which file? " << kUsage;
    return kCommandCannotRun;
  }
  const std::string& file = args[0];
  CommandArguments shared;
  for (size_t i = 1; i < args.size(); ++i) {
    if (!shared.take(args, i)) {
      err << prefix << "unknown argument " << args[i] << "\n" << kUsage;
      return kCommandCannotRun;
    }
  }

  // Declared outside the try block because the references below point into it and the ProgramEnd
  // handler still reads the console after the stack has unwound.
  CommandProgram run;
  Program& p = *run.program;
  const BatchConsole& console = run.console;
  ExportQuestions& questions = run.questions;
  try {
    if (const int status = OpenCommandHome(p, kCommand, shared, peldir, err); status != kCommandDone) return status;
    const int year = p.startup.schoolYear;
    const std::string& yearText = p.startup.schoolYearText;

    std::string bytes;
    if (const DosError e = ReadCommandFile(p, file, bytes)) {
      err << prefix << "cannot read " << file << " (" << DosProblem(e) << ")\n";
      return kCommandCannotRun;
    }
    // A problem with the file as a whole ends the run here; problems of single rows travel in
    // import.pupils and are told further down.
    ClassImport import = ReadClassImport(p, bytes);
    if (!import.problem.empty()) {
      err << prefix << file << ": " << import.problem << "\n";
      return kCommandCannotRun;
    }

    const std::string directory = DirectoryName(SchoolYearDirectory(year));
    // A missing year directory means a year with no list yet, so the list is emptied and given its
    // year in memory. The directory itself is made only when there is something to save: a file
    // whose rows are all unusable leaves no empty directory behind.
    const bool newYear = !p.dos.directoryExists(directory);
    if (newYear) {
      ClearClassList(p.classList);
      p.classList.year = year;
    } else if (!LoadCommandClassList(p, kCommand, err)) {
      return kCommandCannotRun;
    }

    const std::string refused = AddImportedPupils(p, import);
    int added = 0;
    int kept = 0;
    int problems = 0;
    int withoutSex = 0;
    for (const ImportedPupil& row : import.pupils) {
      const std::string line = "line " + std::to_string(row.line) + ": ";
      // The tests run in this order, so a row with a problem counts as a problem whatever else is
      // marked on it. A row with none of the three marks prints nothing.
      if (!row.problem.empty()) {
        ++problems;
        err << prefix << line << (row.pupil.surname.empty() ? "" : PupilName(row.pupil) + ": ") << row.problem
            << "\n";
      } else if (row.alreadyListed) {
        ++kept;
        out << line << "kept " << PupilName(row.pupil) << " (on the class list already)\n";
      } else if (row.added) {
        ++added;
        if (row.pupil.sex.empty()) ++withoutSex;
        out << line << "added " << PupilName(row.pupil) << "\n";
      }
    }
    // Tested after the rows so that their own problems are still reported, and before the save so
    // that a refused import leaves the file on disk as it was.
    if (!refused.empty()) {
      err << prefix << refused << "\n";
      return kCommandFailedSome;
    }
    const std::string listPath = SchoolYearDirectory(year) + "CLIST.DAT";
    if (p.classList.changed) {
      if (newYear) {
        if (const DosError e = p.dos.makeDirectory(directory)) {
          err << prefix << "cannot make the school year directory " << directory << " (" << DosProblem(e) << ")\n";
          return kCommandCannotRun;
        }
      }
      // Questions may have been noted before this point; remembering the count lets since() pick
      // out just those the save gives rise to.
      const size_t before = questions.asked.size();
      SaveClassList(p, year);
      // Two signs of a failed save are checked: the list still marked as changed, or a question
      // noted while saving. Either one ends the run before the summary could claim that the list
      // was saved.
      if (const std::string problem = questions.since(before); p.classList.changed || !problem.empty()) {
        err << prefix << "the class list " << ShownPath(p, listPath) << " was not saved"
            << (problem.empty() ? "" : ": " + HostText(problem)) << "\n";
        return kCommandCannotRun;
      }
    }
    // No space stands between "for" and yearText, so the year text has to bring its own.
    out << added << (added == 1 ? " pupil" : " pupils") << " added, " << kept << " on the list already, " << problems
        << (problems == 1 ? " row" : " rows") << " not taken (" << import.encoding << "); the class list for"
        << yearText << " has " << PupilCount(p.classList) << " pupils";
    if (added > 0) out << ", saved in " << ShownPath(p, listPath);
    out << "\n";
    if (withoutSex > 0) {
      out << withoutSex << (withoutSex == 1 ? " pupil has" : " pupils have")
          << " no sex given: the program asks when the record is first opened\n";
    }
    // Rows already on the list do not spoil the result: 20 added, 5 kept and no problems give
    // kCommandDone, while a single bad row gives kCommandFailedSome although the other 20 were
    // saved.
    return problems == 0 ? kCommandDone : kCommandFailedSome;
  } catch (const ProgramEnd& end) {
    err << prefix << "stopped: " << HostText(console.lastQuestion()) << "\n";
    return kCommandCannotRun;
  } catch (const std::exception& e) {
    err << prefix << "stopped: " << e.what() << "\n";
    return kCommandCannotRun;
  }
}

}  // namespace pel
