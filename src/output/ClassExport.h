#pragma once
// The record files of a whole class in one step, without the screens:
//
//   pelmorin --export [/D<home>] [--year NN] [--overwrite] [--one-file NAME] [--utf8 | --pdf]
//
// Every pupil of the class list of the school year gets the record file
// the record screens would write (the same layout and format, through the
// same writer), in the word-processor directory of the settings. An
// existing file is left alone unless --overwrite is given. --one-file
// writes the whole class into the one document NAME instead: Rich Text
// with a page break between the pupils, the text formats with a form feed.
// Data that would make a screen ask a question (a damaged file, a missing
// directory) makes that pupil fail with the question's text; nothing is
// changed in the data files.

#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "program/FileQuestions.h"
#include "screen/platform/DosFiles.h"

namespace pel {

struct Program;

struct ClassExportOptions {
  bool overwrite = false;
  std::string oneFile;  // the document's name (see OneDocumentFileName); empty: a file per pupil
  bool utf8 = false;    // the text formats as UTF-8 with the host's line ends (Utf8RecordFile.h)
  // PDF, made from the Rich Text files by LibreOffice (screen/platform/PdfConverter.h):
  // a pupil's file is named by the record file name and .PDF.
  bool pdf = false;
};

// What happened to one pupil (or to the one document).
struct ExportedFile {
  std::string pupilName;  // first name and surname; empty for the one document
  std::string path;       // DOS path of the file
  bool written = false;
  std::string problem;  // why not, or what is missing from it
};

// Called after each file with the number of pupils done and their total.
using ExportProgress = std::function<void(const ExportedFile& file, int done, int total)>;

// Writes the record files of the class list in memory (school year
// p.startup.schoolYear). Returns one outcome per pupil, or one for the
// document with --one-file, or one without a path when nothing can be
// written at all (no word-processor directory).
std::vector<ExportedFile> ExportClassRecords(Program& p, const ClassExportOptions& options,
                                             const ExportProgress& progress = {});

// The file name of the one document: the name as given, its letters
// raised (DOS names are upper case), with its own extension or, when it
// has none, `extension` (RecordFileExtension). "class.rtf" gives
// CLASS.RTF, "class" with REC gives CLASS.REC. Empty when the name is no
// DOS file name: 1 to 8 characters, and an extension of at most 3, that
// hold none of the characters a file name cannot hold.
std::string OneDocumentFileName(std::string_view name, const std::string& extension);

// What a command says of a name OneDocumentFileName refuses: the name
// and why it is refused, "CLASS* is no DOS file name (a name of up to 8
// letters or digits, with an extension of up to 3 or none)".
std::string NoDosFileName(std::string_view name);

// The document information of the one document of a class: its title and
// subject name the class (its year group) and the school year.
std::string ClassDocumentTitle(const Program& p);
std::string ClassDocumentSubject(const Program& p);

// What a failed file operation of the export means, as the report says it.
std::string DosProblem(const DosError& e);

// The file guard's questions met by an export, in order. Installed as the
// data files' asking, it answers each as giving up (a damaged file is left
// as it is, no directory is made, no drive tried again), so that no data
// file is changed, and keeps the question for the report.
struct ExportQuestions {
  std::vector<FileQuestion> asked;
  // The questions from `before` on (a count of asked) as a problem text;
  // empty when there were none.
  std::string since(size_t before) const;
};
void AnswerFileQuestionsForExport(Program& p, ExportQuestions& questions);

}  // namespace pel
