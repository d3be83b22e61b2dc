/*
 * Makes the file guard's questions as plain values, answers them when nobody can be asked, and
 * words them for a report. Each switch ends in a fallback return, for a kind outside the
 * enumeration.
 */
#include "program/FileQuestions.h"

namespace pel {

namespace {

// The directory text without one trailing backslash.
std::string Shown(const std::string& directory) {
  // "DATA\" is shown as "DATA"; only one backslash goes.
  if (!directory.empty() && directory.back() == '\\') return directory.substr(0, directory.size() - 1);
  return directory;
}

}  // namespace

// The drive, reason, consequence and overScreen keep their defaults; a caller that needs them sets
// them afterwards.
FileQuestion FileQuestionAbout(FileQuestionKind kind, const std::string& name, const std::string& directory) {
  FileQuestion q;
  q.kind = kind;
  q.name = name;
  q.directory = directory;
  return q;
}

// Only a missing directory gets Go; Exit is never given.
FileAnswer UnattendedAnswer(const FileQuestion& question) {
  switch (question.kind) {
    case FileQuestionKind::CreateDirectory:
      // The work to be saved in it is what the teacher had confirmed.
      return FileAnswer::Go;
    case FileQuestionKind::DiskProblem:
    case FileQuestionKind::Corrupted:
      return FileAnswer::Stop;
    case FileQuestionKind::ReadOnly:
    case FileQuestionKind::NoDiskSpace:
    case FileQuestionKind::HomeTaken:
      return FileAnswer::Stop;
  }
  return FileAnswer::Stop;
}

std::string FileQuestionText(const FileQuestion& q) {
  // Built for every kind, but used only for damaged and read-only files.
  const std::string file = "file " + q.name + " in the directory " + Shown(q.directory);
  switch (q.kind) {
    case FileQuestionKind::CreateDirectory:
      return "Sorry!  The program cannot continue due to the absence of the directory " + Shown(q.directory) +
             " on the current drive.";
    case FileQuestionKind::DiskProblem:
      // Code 17 says the drive cannot be accessed, code 1 that it cannot be written.
      return (q.consequence > 15 ? "Cannot access drive " : "Cannot write to the disk in drive ") + q.drive + "!";
    case FileQuestionKind::Corrupted:
      return "Sorry!  The " + file + " has become corrupted.";
    case FileQuestionKind::ReadOnly:
      return "Sorry!  The " + file + " has the read-only attribute set and cannot be updated.";
    case FileQuestionKind::NoDiskSpace:
      return "Sorry!  Drive " + q.drive + " has insufficient free disk space for the file " + q.name +
             " to be saved on it.";
    case FileQuestionKind::HomeTaken:
      return "Sorry!  The file " + q.name + " cannot be saved: " + q.why + ".";
  }
  return {};
}

}  // namespace pel
