#pragma once
// The questions the file guard needs answered (a missing directory to make,
// a drive to retry, a damaged file to discard) and the news it has to give
// (a read-only file, a full disk). The data files draw nothing: they put
// each question as a value to the one who installed the asking (the shell's
// dialogs for a run on a screen, the export's record of what went wrong),
// and take the typed answer back.

#include <functional>
#include <string>

namespace pel {

enum class FileQuestionKind {
  CreateDirectory,  // a data directory is missing: make it? (C/A)
  DiskProblem,      // a drive cannot be written or reached: retry? (A/R)
  Corrupted,        // a file ends in the middle of its data: discard it? (D/E)
  ReadOnly,         // news: a file cannot be updated
  NoDiskSpace,      // news: a drive lacks the room for a file
  HomeTaken,        // news: the home directory's lock is no longer this
                    // program's (another copy took it): nothing is saved
};

struct FileQuestion {
  FileQuestionKind kind = FileQuestionKind::DiskProblem;
  std::string name;       // the file (Corrupted, ReadOnly, NoDiskSpace)
  std::string directory;  // its directory (CreateDirectory, Corrupted, ReadOnly)
  std::string drive;      // DiskProblem, NoDiskSpace
  std::string why;        // HomeTaken: who holds the home directory, or why it cannot be locked
  // DiskProblem: the consequence code of the disk problem dialog (above 15:
  // the drive cannot be reached; modulo 16 what giving up means).
  int consequence = 0;
  // NoDiskSpace: shown over the screen in use (a data file's save); else the
  // screen behind the record writer's message (page 1) comes back first.
  bool overScreen = false;
};

enum class FileAnswer {
  Go,    // C, R or D (also Escape on the damaged-file question): go ahead
  Stop,  // A or Escape: give the operation up; news acknowledged
  Exit,  // E on the damaged-file question: end the program
};

// Who answers the file guard's questions.
using FileQuestionAsker = std::function<FileAnswer(const FileQuestion& question)>;

// A question about a file in a directory.
FileQuestion FileQuestionAbout(FileQuestionKind kind, const std::string& name, const std::string& directory);

// The answer when nobody can be asked (the save on the way out after a
// signal): make the directory for the work to be saved, give up on a drive,
// leave a damaged file alone, take the news.
FileAnswer UnattendedAnswer(const FileQuestion& question);

// A question as one line of a report, in the words of its dialog: "Sorry!
// The file CLIST.DAT in the directory -27 has become corrupted."
std::string FileQuestionText(const FileQuestion& question);

}  // namespace pel
