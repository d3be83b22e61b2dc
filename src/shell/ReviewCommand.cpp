/*
 * Reviews a whole class without the screen and prints the report, with a copy in a text file on
 * request. Arguments are checked first, then the home, the reference data and the class list are
 * loaded, then the speller, and ReviewClass works on all of them. Missing word lists or a missing
 * dictionary only narrow the review and give a warning, whereas a class list that cannot be loaded
 * ends the run.
 */
#include "shell/ReviewCommand.h"

#include <exception>
#include <ostream>

#include "data/ReferenceDataFile.h"
#include "model/SettingsSchema.h"
#include "output/ClassExport.h"
#include "output/ClassReview.h"
#include "program/Program.h"
#include "screen/platform/BatchConsole.h"
#include "screen/platform/ProgramEnd.h"
#include "screen/platform/SpellChecker.h"
#include "shell/CommandHome.h"

namespace pel {

namespace {

constexpr const char* kCommand = "--review";
constexpr const char* kUsage = "Usage: pelmorin --review [/D<directory>] [--year NN] [--review-file NAME]\n";
constexpr const char* kDictionary = "en_GB";

}  // namespace

int RunReviewCommand(const std::vector<std::string>& args, const std::string& peldir, std::ostream& out,
                     std::ostream& err) {
  const std::string prefix = std::string("pelmorin ") + kCommand + ": ";
  CommandArguments shared;
  std::string reviewFile;
  for (size_t i = 0; i < args.size(); ++i) {
    // The value is taken with ++i, so the loop does not see it as an argument of its own. When
    // --review-file comes last there is no value to take, and it is passed to shared.take like any
    // other argument.
    if (args[i] == "--review-file" && i + 1 < args.size()) {
      reviewFile = args[++i];
    } else if (!shared.take(args, i)) {
      err << prefix << "unknown argument " << args[i] << "\n" << kUsage;
      return kCommandCannotRun;
    }
  }

  // An empty result means the name cannot be used. Testing it here stops the run before a long
  // review whose report could not be stored.
  if (!reviewFile.empty() && OneDocumentFileName(reviewFile, "TXT").empty()) {
    err << prefix << "--review-file " << NoDosFileName(reviewFile) << "\n";
    return kCommandCannotRun;
  }

  CommandProgram run;
  Program& p = *run.program;
  const BatchConsole& console = run.console;
  ExportQuestions& questions = run.questions;
  try {
    if (const int status = OpenCommandHome(p, kCommand, shared, peldir, err); status != kCommandDone) return status;
    LoadReferenceData(p, true);
    if (p.reference.wordListsMissing) {
      err << prefix << "warning: the word lists could not be loaded from " << kReferenceFileName
          << ", so the adverbs and adjectives are not checked\n";
    }
    if (!LoadCommandClassList(p, kCommand, err)) return kCommandCannotRun;

    SpellChecker speller;
    std::string dictionary;
    // The order of the cases matters: a speller that never started is told apart first, then a
    // path with ".aff" in it shows that a dictionary was found but not read, and what is left
    // counts as not found. The text serves both the warning below and the report, so each names
    // the same cause.
    if (speller.load(kDictionary)) {
      dictionary = "British English dictionary " + speller.where();
    } else if (!speller.started()) {
      dictionary = "the spelling program could not be run: " + speller.where();
    } else if (!speller.where().empty() && speller.where().find(".aff") != std::string::npos) {
      dictionary = "the British English dictionary could not be read: " + speller.where();
    } else {
      dictionary = "no British English dictionary (" + std::string(kDictionary) + ") was found in " +
                   (speller.where().empty() ? std::string("no directory") : speller.where()) +
                   "; install the package hunspell-en-gb";
    }
    if (!speller.loaded()) err << prefix << "warning: " << dictionary << "; the spelling is not checked\n";

    const size_t before = questions.asked.size();
    // The speller is passed even when no dictionary was loaded.
    ClassReview review = ReviewClass(p, &speller);
    // A question raised during the review has nobody to answer it, so it is added to the problems:
    // it then reaches the report and keeps the result from being kCommandDone.
    if (const std::string problem = questions.since(before); !problem.empty()) {
      review.problems.push_back(HostText(problem));
    }
    const std::string report = ReviewReport(p, review, dictionary);
    // Printed before the file is written, so the report is not lost when the write fails.
    out << report;
    if (!reviewFile.empty()) {
      // Beside the record files, in the word-processor directory.
      const std::string path = p.settings[Setting::WordProcessorDirectory] + OneDocumentFileName(reviewFile, "TXT");
      // A DosError converts to true when something went wrong, so the branch is the failure path.
      if (const DosError e = p.dos.replaceFile(path, report)) {
        err << prefix << "cannot write " << ShownPath(p, path) << " (" << DosProblem(e) << ")\n";
        return kCommandCannotRun;
      }
      out << "written " << ShownPath(p, path) << "\n";
    }
    // Findings count as well as problems: a review that ran without trouble but found one thing to
    // correct returns kCommandFailedSome, which lets a script tell it from a class with nothing to
    // correct.
    return review.findings() == 0 && review.problems.empty() ? kCommandDone : kCommandFailedSome;
  } catch (const ProgramEnd&) {
    // The program ended itself in the middle of the work; the last question on the console is the
    // best account of why.
    err << prefix << "stopped: " << HostText(console.lastQuestion()) << "\n";
    return kCommandCannotRun;
  } catch (const std::exception& e) {
    err << prefix << "stopped: " << e.what() << "\n";
    return kCommandCannotRun;
  }
}

}  // namespace pel
