#include "data/FileGuard.h"

#include <algorithm>

#include "program/Program.h"
#include "screen/ErrorHandling.h"
#include "screen/KeyInput.h"
#include "screen/Screen.h"
#include "screen/ScreenKit.h"
#include "screen/platform/ProgramEnd.h"

namespace pel {

std::string DirectoryName(const std::string& directory) {
  if (!directory.empty() && directory.back() == '\\') return directory.substr(0, directory.size() - 1);
  return directory;
}

namespace {

// The drive named in the disk dialogs: the one the failure came from, else
// the drive of the path, else the current drive.
std::string DriveOf(Program& p, const std::string& directory) {
  if (!p.errors.recordedDevice.empty()) return p.errors.recordedDevice;
  if (directory.size() >= 2 && directory[1] == ':') return directory.substr(0, 2);
  return std::string(1, p.dos.currentDrive()) + ":";
}

bool RetryChosen(Program& p, int consequence, const std::string& directory) {
  return DiskProblemDialog(p, consequence, DriveOf(p, directory)) == "R";
}

// Offers to create a missing data directory. True once it exists.
bool CreateDirectoryWanted(Program& p, const std::string& directory) {
  SavedScreen saved(p, 5);
  OpenWindow(p, 5, 60, colour::kRed);
  const int row = CursorRow(p);
  Print(p, "Sorry!  The program cannot continue due to the absence of");
  PrintAt(p, row + 1, 12, "the directory " + DirectoryName(directory) + " on the current drive.");
  PrintAt(p, row + 2, 12, "Press C to create the directory or A to abort. (C/A)");
  p.machine.beep();
  return AskChoice(p, "CA", HelpTopic::MissingDirectory) == "C";
}

bool MissingDirectoryDialog(Program& p, const std::string& directory) {
  // Unattended the directory is made unasked: the work to be saved in it
  // is what the teacher had confirmed.
  if (!p.errors.unattended && !CreateDirectoryWanted(p, directory)) return false;
  for (;;) {
    p.errors.recordedCode = 0;
    p.errors.recordedDevice.clear();
    p.errors.context = context::kFileGuard;
    Attempt(p, [&] { return p.dos.makeDirectory(DirectoryName(directory)); });
    const int code = p.errors.recordedCode;
    if (code == dos::kPermissionDenied || code == dos::kDiskNotReady) {
      if (RetryChosen(p, code == dos::kPermissionDenied ? 6 : 22, directory)) continue;
      return false;
    }
    // Other creation errors (the directory appeared meanwhile, say) count
    // as success; the file access that follows finds out the rest.
    return true;
  }
}

}  // namespace

ProbeResult ProbeFile(Program& p, FileKind fileKind, std::string& directory, const std::string& name) {
  // The kind's number says what a missing directory means (modulo 8) and
  // which failure dialog serves it (the number itself, + 16 for a drive
  // that is not ready).
  const int kind = static_cast<int>(fileKind);
  const bool writing = kind < 8;
  using Verdict = ProbeResult::Verdict;
  auto result = [&](bool found, bool data, Verdict verdict) {
    p.errors.context = 0;
    return ProbeResult{.directoryFound = found, .hasData = data, .verdict = verdict};
  };
  for (;;) {
    if (p.errors.context != context::kWritingDefaultSettings) p.errors.context = context::kFileGuard;
    p.errors.recordedCode = 0;
    p.errors.recordedDevice.clear();

    int handle = -1;
    int code = 0;
    if (directory.empty() && kind % 8 == 2) {
      code = dos::kPathNotFound;
    } else {
      const OpenMode mode = writing ? OpenMode::ReadWrite : OpenMode::Read;
      if (!Attempt(p, [&] { return p.dos.open(directory + name, mode, handle); })) code = p.errors.recordedCode;
    }

    switch (code) {
      case 0:
        break;
      case dos::kDiskNotReady:
        if ((kind <= 4 || kind == 9 || kind == 10) && RetryChosen(p, kind + 16, directory)) continue;
        return result(false, false, Verdict::Refused);
      case dos::kPathNotFound:
        if (kind % 8 == 2) {
          // The word-processor directory is missing or unreachable: the
          // teacher is asked for the right one, and the probe goes on with
          // it, until one works or the teacher gives up.
          CopyPage(p, 1, 0);
          if (!p.dataHooks.repairWordProcessorDirectory) return result(false, false, Verdict::Refused);
          p.dataHooks.repairWordProcessorDirectory();
          std::string& chosen = p.settings[Setting::WordProcessorDirectory];
          if (!chosen.empty() && chosen.front() == kDeclinedDirectoryMark) {
            chosen.erase(0, 1);
            return result(false, false, Verdict::Refused);
          }
          if (chosen.empty()) return result(false, false, Verdict::Refused);
          directory = chosen;
          continue;
        }
        if (kind % 8 == 1) {
          if (MissingDirectoryDialog(p, directory)) return result(true, false, Verdict::GoAhead);
          return result(false, false, Verdict::Refused);
        }
        return result(false, false, Verdict::GoAhead);
      case dos::kFileNotFound:
        return result(true, false, Verdict::GoAhead);
      case dos::kPermissionDenied:
        if (writing && RetryChosen(p, kind, directory)) continue;
        return result(true, false, Verdict::Refused);
      case dos::kAccessError:
        // A file the user may not write cannot even be opened for writing
        // here; it is the read-only file of the dialog.
        if (writing) {
          ShowReadOnlyFile(p, name, directory);
          return result(true, true, Verdict::Refused);
        }
        return result(true, false, Verdict::Refused);
      case dos::kDiskFull:
      case dos::kTooManyFiles:
        return result(true, false, Verdict::DiskFull);
      default:
        // Anything else counts as an open that worked; the access itself
        // will meet the failure again under the ordinary error rules.
        return result(true, false, Verdict::GoAhead);
    }

    // The probe only tests: a file it had to make for that is taken away
    // again, so that a save that then fails, or never comes, leaves no
    // empty file where there was none.
    const bool made = p.dos.createdByOpen(handle);
    auto close = [&] {
      p.dos.close(handle);
      if (made) p.dos.removeFile(directory + name);
    };
    int64_t length = 0;
    Attempt(p, [&] { return p.dos.length(handle, length); });
    const bool data = length != 0;
    if (writing && p.errors.recordedCode == 0) {
      // Write back what is there: a file shorter than two bytes gets back
      // exactly what it had (nothing, for an empty one), so the test never
      // changes a file.
      std::string head;
      if (Attempt(p, [&] { return p.dos.readAt(handle, 0, 2, head); })) {
        Attempt(p, [&] { return p.dos.writeAt(handle, 0, head); });
      }
      if (p.errors.recordedCode == dos::kAccessError) {
        close();
        ShowReadOnlyFile(p, name, directory);
        return result(true, true, Verdict::Refused);
      }
    }
    close();
    if (p.errors.recordedCode == dos::kPermissionDenied) {
      if (RetryChosen(p, kind, directory)) continue;
      return result(true, true, Verdict::Refused);
    }
    return result(true, data, Verdict::GoAhead);
  }
}

bool ReadFileFront(Program& p, const std::string& path, size_t longest, std::string& bytes) {
  bytes.clear();
  int handle = -1;
  if (!Attempt(p, [&] { return p.dos.open(path, OpenMode::Read, handle); })) return false;
  int64_t length = 0;
  bool read = Attempt(p, [&] { return p.dos.length(handle, length); });
  if (read) {
    const auto count = static_cast<size_t>(std::clamp<int64_t>(length, 0, static_cast<int64_t>(longest)));
    read = Attempt(p, [&] { return p.dos.readAt(handle, 0, count, bytes); });
  }
  p.dos.close(handle);
  if (!read) bytes.clear();
  return read;
}

ProbedRead ReadProbedFile(Program& p, FileKind kind, const std::string& directory, const std::string& name,
                          std::string& bytes) {
  bytes.clear();
  std::string dir = directory;
  const ProbeResult probe = ProbeFile(p, kind, dir, name);
  if (!probe.directoryFound) return ProbedRead::NoDirectory;
  if (!probe.hasData) return ProbedRead::NoData;
  // The readers stop after their fixed number of records, far inside this;
  // a bigger file is not one of ours and is not read whole.
  constexpr size_t kLongestFile = 1 << 20;
  const ErrorContextScope reading(p, context::kReadingDataFile);
  return ReadFileFront(p, dir + name, kLongestFile, bytes) ? ProbedRead::Read : ProbedRead::NoData;
}

bool ReadDataFile(Program& p, const std::string& directory, const std::string& name, std::string& bytes) {
  return ReadProbedFile(p, FileKind::DataRead, directory, name, bytes) != ProbedRead::NoDirectory;
}

bool WriteDataFile(Program& p, FileKind kind, const std::string& directory, const std::string& name,
                   const std::string& bytes) {
  for (;;) {
    std::string dir = directory;
    const ProbeResult probe = ProbeFile(p, kind, dir, name);
    if (probe.verdict == ProbeResult::Verdict::Refused) return false;
    int code = p.errors.recordedCode == dos::kTooManyFiles ? dos::kTooManyFiles : dos::kDiskFull;
    if (probe.mayWrite()) {
      const ErrorContextScope writing(p, context::kFileGuard);
      p.errors.recordedCode = 0;
      p.errors.recordedDevice.clear();
      const bool written = Attempt(p, [&] { return p.dos.replaceFile(dir + name, bytes); });
      code = p.errors.recordedCode;
      if (written) return true;
    }
    if (code == dos::kAccessError) {
      ShowReadOnlyFile(p, name, dir);
      return false;
    }
    // Nothing was written and the old file is whole: the teacher may free
    // some room or mend the disk and try again. A full disk is told as
    // such first, so that the teacher knows what to mend.
    if (code == dos::kDiskFull) ShowNoDiskSpaceOverScreen(p, name, DriveOf(p, dir));
    const int consequence = static_cast<int>(kind);
    if (!RetryChosen(p, code == dos::kDiskNotReady ? consequence + 16 : consequence, dir)) return false;
  }
}

std::string DamagedCopyName(const std::string& name) { return name.substr(0, name.find('.')) + ".BAD"; }

void ShowCorruptedFile(Program& p, const std::string& name, const std::string& directory) {
  std::string answer;
  {
    SavedScreen saved(p);
    // The window is 55 wide, wider when the first line needs it (a long
    // file name such as DESCRPRN.DAT): it stays centred and its lines start
    // together at its first text column.
    const std::string first = "Sorry!  The file " + name + " in the directory " + DirectoryName(directory);
    constexpr int kWidth = 55;
    constexpr int kFrameColumns = 2;
    OpenWindow(p, 6, std::clamp(static_cast<int>(first.size()) + kFrameColumns, kWidth, kColumns), colour::kRed);
    const int row = CursorRow(p);
    const int column = CursorColumn(p);
    Print(p, first);
    PrintAt(p, row + 1, column, "has become corrupted.  Press D to discard the file");
    PrintAt(p, row + 2, column, "and create a new empty one, or E to exit the program");
    PrintAt(p, row + 3, column, "and attempt to repair its structure yourself. (D/E)");
    answer = AskChoice(p, "DE", HelpTopic::CorruptedFile);
  }
  if (answer == "E") ExitRequest();
  // The file is overwritten at the next save: what it holds is kept first,
  // byte for byte, beside it under the same name with .BAD, so that
  // whatever can still be read in it is not lost with it.
  std::string bytes;
  {
    const ErrorContextScope reading(p, context::kFileGuard);
    if (!Attempt(p, [&] { return p.dos.readFile(directory + name, bytes); })) return;
  }
  WriteDataFile(p, FileKind::DataWrite, directory, DamagedCopyName(name), bytes);
}

void ShowReadOnlyFile(Program& p, const std::string& name, const std::string& directory) {
  if (p.errors.unattended) return;
  SavedScreen saved(p, 4);
  OpenWindow(p, 5, 57, colour::kRed);
  const int row = CursorRow(p);
  Print(p, "Sorry!  The file " + name + " in the directory " + DirectoryName(directory));
  PrintAt(p, row + 1, 14, "has the read-only attribute set and cannot be updated.");
  Locate(p, row + 2, 14);
  WaitForSpacebar(p, HelpTopic::ReadOnlyFile, true, true);
}

namespace {

void NoDiskSpaceWindow(Program& p, const std::string& name, const std::string& drive) {
  OpenWindow(p, 5, 52, colour::kRed);
  const int row = CursorRow(p);
  Print(p, "Sorry!  Drive " + drive + " has insufficient free disk space");
  PrintAt(p, row + 1, 16, "for the file " + name + " to be saved on it.");
  Locate(p, row + 2, 16);
  WaitForSpacebar(p, HelpTopic::NoDiskSpace, true, true);
  SetColour(p, -1, colour::kBlack);
}

}  // namespace

void ShowNoDiskSpace(Program& p, const std::string& name, const std::string& drive) {
  if (p.errors.unattended) return;
  CopyPage(p, 1, 0);
  NoDiskSpaceWindow(p, name, drive);
}

void ShowNoDiskSpaceOverScreen(Program& p, const std::string& name, const std::string& drive) {
  if (p.errors.unattended) return;
  SavedScreen screen(p, 4);
  NoDiskSpaceWindow(p, name, drive);
}

}  // namespace pel
