#pragma once
// The file guard: every data, settings, help and output file is probed here
// before it is opened. The probe finds out whether the directory and the
// file exist, whether the file holds anything and whether it may be written,
// and shows the dialogs for a missing directory, a read-only file and a
// drive that cannot be reached. The dialogs for a corrupted file and a full
// disk live here too, for the readers and writers to call.

#include <cstddef>
#include <string>

namespace pel {

struct Program;

// File kinds passed to ProbeFile. Write kinds are 1-4, read kinds 8-13;
// the kind modulo 8 says what happens when the directory is missing
// (1: offer to create it, 2: ask for the word-processor directory).
namespace filekind {
constexpr int kDataWrite = 1;
constexpr int kOutputWrite = 2;
constexpr int kSettingsWrite = 3;
constexpr int kReferenceWrite = 4;
constexpr int kHelpRead = 8;
constexpr int kDataRead = 9;
constexpr int kOutputDirectoryRead = 10;
constexpr int kSettingsRead = 11;
constexpr int kReferenceRead = 12;
constexpr int kStyleRead = 13;
}  // namespace filekind

enum class FileKind {
  DataWrite = 1,
  OutputWrite = 2,
  SettingsWrite = 3,
  ReferenceWrite = 4,
  HelpRead = 8,
  DataRead = 9,
  OutputDirectoryRead = 10,
  SettingsRead = 11,
  ReferenceRead = 12,
  StyleRead = 13,
};

// What a probe found. Read the file when mayRead(); write it when
// mayWrite().
struct ProbeResult {
  enum class Verdict { GoAhead, Refused, DiskFull };
  bool directoryFound = false;
  bool hasData = false;  // the file exists and is not empty
  Verdict verdict = Verdict::GoAhead;

  bool mayRead() const { return directoryFound && hasData && verdict == Verdict::GoAhead; }
  bool mayWrite() const { return verdict == Verdict::GoAhead; }
  bool diskFull() const { return verdict == Verdict::DiskFull; }
};

// Probes directory + name for the access its kind names (kinds below 8
// write, the others read). For the output kinds the directory may be
// replaced by the one the teacher gives in the word-processor directory
// dialog. ErrorContext is 0 on return.
ProbeResult ProbeFile(Program& p, FileKind kind, std::string& directory, const std::string& name);

// Probes directory + name.
//   status on entry: 1 for a read access, 0 for a write access.
//   On return: directoryFound is -1 when the directory exists; hasData is -1
//   when the file exists and is not empty; status is -1 when the access must
//   not go ahead, 99 when the disk is full or too many files are open, and
//   otherwise 0 (write) or unchanged (read).
// Read when directoryFound == -1 and hasData == -1; write when status == 0.
// For kinds 2 and 10 the directory may be replaced by the one the teacher
// gives in the word-processor directory dialog. ErrorContext is 0 on return.
void ProbeFile(Program& p, int& directoryFound, int& hasData, int& status, int kind, std::string& directory,
               const std::string& name);

// The reading pattern: probes directory + name with a read kind and, when
// the file has data, reads it (at most its first MiB: every file the
// program reads is far smaller) into bytes, under ErrorContext 1.
enum class ProbedRead { NoDirectory, NoData, Read };
ProbedRead ReadProbedFile(Program& p, int kind, const std::string& directory, const std::string& name,
                          std::string& bytes);
inline ProbedRead ReadProbedFile(Program& p, FileKind kind, const std::string& directory, const std::string& name,
                                 std::string& bytes) {
  return ReadProbedFile(p, static_cast<int>(kind), directory, name, bytes);
}
// The data text files' reading (kind 9, which offers to create a missing
// directory). False when the directory is missing; bytes is empty when the
// file has no data.
bool ReadDataFile(Program& p, const std::string& directory, const std::string& name, std::string& bytes);

// Reads at most the first `longest` bytes of a file, under the error
// handling in force (the caller sets ErrorContext). False when the file
// could not be read; bytes is then empty.
bool ReadFileFront(Program& p, const std::string& path, size_t longest, std::string& bytes);

// The writing pattern: probes directory + name for writing (kind 1 for the
// data text files, 4 for the reference data) and, when that is allowed,
// writes bytes as a complete new file moved into place, so the old file
// stays whole until the new one is. A write that fails (a full disk, say)
// asks the teacher to abort or retry. True when the file was written;
// false leaves the file as it was.
bool WriteDataFile(Program& p, int kind, const std::string& directory, const std::string& name,
                   const std::string& bytes);
inline bool WriteDataFile(Program& p, FileKind kind, const std::string& directory, const std::string& name,
                          const std::string& bytes) {
  return WriteDataFile(p, static_cast<int>(kind), directory, name, bytes);
}

// The directory text without one trailing backslash: "PHRASES\" gives
// "PHRASES", "A:\" gives "A:", "" gives "".
std::string DirectoryName(const std::string& directory);

// Tells the teacher a file ended in the middle of its data. Returns when the
// teacher chose D (or Escape): the caller then clears its data. E ends the
// program.
void ShowCorruptedFile(Program& p, const std::string& name, const std::string& directory);

// Tells the teacher a file cannot be updated because it is read-only.
void ShowReadOnlyFile(Program& p, const std::string& name, const std::string& directory);

// Tells the teacher a drive lacks the room for a file. Restores the screen
// from page 1 first.
void ShowNoDiskSpace(Program& p, const std::string& name, const std::string& drive);
// The same message over the screen in use, which comes back when it is
// closed (a data file's save, which may happen on any screen).
void ShowNoDiskSpaceOverScreen(Program& p, const std::string& name, const std::string& drive);

}  // namespace pel
