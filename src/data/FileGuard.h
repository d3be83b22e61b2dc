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
// the number of a write kind also picks the consequence the failure dialog
// names. The data files offer to create a missing directory, the
// word-processor files ask for the word-processor directory.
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

// What the word-processor directory's repair form leaves in front of the
// setting when the teacher declines to give a directory.
inline constexpr char kDeclinedDirectoryMark = '\x9E';  // code page 437 character 158

// Probes directory + name for the access its kind names (kinds below 8
// write, the others read). For the output kinds the directory may be
// replaced by the one the teacher gives in the word-processor directory
// dialog. ErrorContext is 0 on return.
ProbeResult ProbeFile(Program& p, FileKind kind, std::string& directory, const std::string& name);

// The reading pattern: probes directory + name with a read kind and, when
// the file has data, reads it (at most its first MiB: every file the
// program reads is far smaller) into bytes, under ErrorContext 1.
enum class ProbedRead { NoDirectory, NoData, Read };
ProbedRead ReadProbedFile(Program& p, FileKind kind, const std::string& directory, const std::string& name,
                          std::string& bytes);
// The data text files' reading (DataRead, which offers to create a missing
// directory). False when the directory is missing; bytes is empty when the
// file has no data.
bool ReadDataFile(Program& p, const std::string& directory, const std::string& name, std::string& bytes);

// Reads at most the first `longest` bytes of a file, under the error
// handling in force (the caller sets ErrorContext). False when the file
// could not be read; bytes is then empty.
bool ReadFileFront(Program& p, const std::string& path, size_t longest, std::string& bytes);

// The writing pattern: probes directory + name for writing (DataWrite for the
// data text files, ReferenceWrite for the reference data) and, when allowed,
// writes bytes as a complete new file moved into place, so the old file
// stays whole until the new one is. A write that fails (a full disk, say)
// asks the teacher to abort or retry. True when the file was written;
// false leaves the file as it was.
bool WriteDataFile(Program& p, FileKind kind, const std::string& directory, const std::string& name,
                   const std::string& bytes);

// The directory text without one trailing backslash: "PHRASES\" gives
// "PHRASES", "A:\" gives "A:", "" gives "".
std::string DirectoryName(const std::string& directory);

// Tells the teacher a file ended in the middle of its data. Returns when the
// teacher chose D (or Escape): the caller then clears its data. E ends the
// program.
// Before returning on D the file's bytes are kept beside it under
// DamagedCopyName (CLIST.DAT: CLIST.BAD).
void ShowCorruptedFile(Program& p, const std::string& name, const std::string& directory);
std::string DamagedCopyName(const std::string& name);

// Tells the teacher a file cannot be updated because it is read-only.
void ShowReadOnlyFile(Program& p, const std::string& name, const std::string& directory);

// Tells the teacher a drive lacks the room for a file. Restores the screen
// from page 1 first.
void ShowNoDiskSpace(Program& p, const std::string& name, const std::string& drive);
// The same message over the screen in use, which comes back when it is
// closed (a data file's save, which may happen on any screen).
void ShowNoDiskSpaceOverScreen(Program& p, const std::string& name, const std::string& drive);

}  // namespace pel
