#pragma once
// The file guard: every data, settings, help and output file is probed here
// before it is opened. The probe finds out whether the directory and the
// file exist, whether the file holds anything and whether it may be written,
// and shows the dialogs for a missing directory, a read-only file and a
// drive that cannot be reached. The dialogs for a corrupted file and a full
// disk live here too, for the readers and writers to call.

#include <cstddef>
#include <string>

#include "program/FileQuestions.h"
#include "screen/platform/DosFiles.h"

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

// What a probe found: a typed verdict, with the failure behind it.
//   GoAhead     the access may go ahead (for a read: the file has data
//               when hasData, else it is simply not there or empty);
//   Refused     the access must not go ahead (the teacher gave up on a
//               directory, a drive or a read-only file);
//   DiskFull    the disk is full or too many files are open;
//   CannotRead  the file is there but could not be opened or read (a
//               media error, a server that timed out, no permission to
//               read): it must not be taken for an empty file.
// Read the file when mayRead(); write it when mayWrite().
struct ProbeResult {
  enum class Verdict { GoAhead, Refused, DiskFull, CannotRead };
  bool directoryFound = false;
  bool hasData = false;  // the file exists and is not empty
  Verdict verdict = Verdict::GoAhead;
  DosError failure;  // the failure behind the verdict (code 0: none)

  bool mayRead() const { return directoryFound && hasData && verdict == Verdict::GoAhead; }
  bool mayWrite() const { return verdict == Verdict::GoAhead; }
  bool diskFull() const { return verdict == Verdict::DiskFull; }
  bool cannotRead() const { return verdict == Verdict::CannotRead; }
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
// program reads is far smaller) into bytes. Only a file that is not there
// (or empty) gives NoData; one that is there and cannot be read gives
// CannotRead, after the teacher was asked to retry (the data kinds), and
// never reads as empty.
enum class ProbedRead { NoDirectory, NoData, Read, CannotRead };
ProbedRead ReadProbedFile(Program& p, FileKind kind, const std::string& directory, const std::string& name,
                          std::string& bytes);
// The data text files' reading (DataRead, which offers to create a missing
// directory). False when the directory is missing or the file cannot be
// read: the caller then leaves the data it holds as it is. bytes is empty
// when the file has no data.
bool ReadDataFile(Program& p, const std::string& directory, const std::string& name, std::string& bytes);

// Reads at most the first `longest` bytes of a file; a failure is recorded,
// never handled. False when the file could not be read; bytes is then
// empty and `failure` tells why.
bool ReadFileFront(Program& p, const std::string& path, size_t longest, std::string& bytes, DosError& failure);

// Asks the file guard's question of whoever answers them (the dialogs the
// shell installs); nobody there, or a save nobody attends, gets the
// unattended answer.
FileAnswer AskAboutFile(Program& p, const FileQuestion& question);

// Asks the teacher whether to try again a file of `kind` that could not be
// reached or read (the "Cannot access drive" question, with what giving up
// means for the kind). True when the teacher chose to retry.
bool RetryUnreachableChosen(Program& p, FileKind kind, const std::string& directory, const DosError& failure);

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

// Tells the teacher a file ended in the middle of its data. E ends the
// program. On D (or Escape) the file's bytes are first kept beside it
// under a name of its own (DamagedCopyName), and true tells the caller to
// clear its data (the file is overwritten at the next save). False: the
// damaged file could not be kept (a full disk, say) or the question was
// declined, and the caller must leave it alone (its data then belongs to
// no file, so nothing is saved over it).
bool ShowCorruptedFile(Program& p, const std::string& name, const std::string& directory);
// The first name in directory, of NAME.BAD, NAME.BA1 ... NAME.BA9,
// NAME.B10 ... NAME.B99, that is free or already holds exactly `bytes`:
// every damaged file gets a copy of its own. Empty when all are taken.
std::string DamagedCopyName(Program& p, const std::string& directory, const std::string& name,
                            const std::string& bytes);
// Keeps `bytes` (a damaged file's) beside it under DamagedCopyName. False
// when no copy could be made.
bool KeepDamagedCopy(Program& p, const std::string& directory, const std::string& name, const std::string& bytes);

// Tells the teacher a file cannot be updated because it is read-only.
void ShowReadOnlyFile(Program& p, const std::string& name, const std::string& directory);

// Tells the teacher a drive lacks the room for a file. Restores the screen
// from page 1 first.
void ShowNoDiskSpace(Program& p, const std::string& name, const std::string& drive);
// The same message over the screen in use, which comes back when it is
// closed (a data file's save, which may happen on any screen).
void ShowNoDiskSpaceOverScreen(Program& p, const std::string& name, const std::string& drive);

// What loading a data file into the data held found.
enum class HeldFile {
  Unreadable,   // the file could not be read: the data held is as it was
  Empty,        // no file, or an empty one: the caller clears the data
  Read,         // the data now holds the file's
  Discarded,    // a damaged file, kept beside itself: the data is cleared
  KeptDamaged,  // a damaged file left as it is: its data is nobody's
};

// The shared load of a data file into the data held. Once the file is
// read, `forget` takes the data held away from its key: until the caller
// sets the new key it belongs to no file, so nothing saves it over one
// (the corrupted-file dialog may be where the program is ended). `parse`
// reads the bytes into the data, false for a damaged file, which goes
// through ShowCorruptedFile.
template <class Forget, class Parse>
HeldFile LoadHeld(Program& p, const std::string& directory, const std::string& name, Forget forget, Parse parse) {
  std::string bytes;
  if (!ReadDataFile(p, directory, name, bytes)) return HeldFile::Unreadable;
  forget();
  if (bytes.empty()) return HeldFile::Empty;
  if (parse(bytes)) return HeldFile::Read;
  return ShowCorruptedFile(p, name, directory) ? HeldFile::Discarded : HeldFile::KeptDamaged;
}

}  // namespace pel
