#include "data/FileGuard.h"

#include <algorithm>

#include "program/Program.h"
#include "screen/ErrorHandling.h"
#include "screen/platform/ProgramEnd.h"

namespace pel {

std::string DirectoryName(const std::string& directory) {
  if (!directory.empty() && directory.back() == '\\') return directory.substr(0, directory.size() - 1);
  return directory;
}

FileAnswer AskAboutFile(Program& p, const FileQuestion& question) {
  if (p.errors.unattended || !p.dataHooks.askAboutFile) return UnattendedAnswer(question);
  return p.dataHooks.askAboutFile(question);
}

namespace {

// The drive named in the disk dialogs: the one the failure came from, else
// the drive of the path, else the current drive.
std::string DriveOf(Program& p, const std::string& directory, const DosError& failure) {
  if (!failure.device.empty()) return failure.device;
  if (directory.size() >= 2 && directory[1] == ':') return directory.substr(0, 2);
  return std::string(1, p.dos.currentDrive()) + ":";
}

bool RetryChosen(Program& p, int consequence, const std::string& directory, const DosError& failure) {
  FileQuestion q;
  q.kind = FileQuestionKind::DiskProblem;
  q.drive = DriveOf(p, directory, failure);
  q.consequence = consequence;
  return AskAboutFile(p, q) == FileAnswer::Go;
}

// The consequence code added for a drive that cannot be reached (the
// "Cannot access" form of the disk problem dialog).
constexpr int kUnreachable = 16;

// Runs a step of the file guard: a failure is recorded in `failure`, never
// handled (no dialog, no end of the program), and the step is given up.
template <class Step>
bool Try(Program& p, DosError& failure, Step step) {
  failure = {};
  const ErrorContextScope guard(p, p.errors.context == context::kWritingDefaultSettings
                                       ? context::kWritingDefaultSettings
                                       : context::kFileGuard);
  const DosError e = step();
  if (!e) return true;
  if (p.errors.context == context::kWritingDefaultSettings) HandleFailure(p, e);  // ends the program
  failure = e;
  return false;
}

bool MissingDirectoryDialog(Program& p, const std::string& directory) {
  if (AskAboutFile(p, FileQuestionAbout(FileQuestionKind::CreateDirectory, "", directory)) != FileAnswer::Go) {
    return false;
  }
  for (;;) {
    DosError failure;
    Try(p, failure, [&] { return p.dos.makeDirectory(DirectoryName(directory)); });
    if (failure.code == dos::kPermissionDenied || failure.code == dos::kDiskNotReady) {
      const int consequence = failure.code == dos::kPermissionDenied ? 6 : 6 + kUnreachable;
      if (RetryChosen(p, consequence, directory, failure)) continue;
      return false;
    }
    // Other creation errors (the directory appeared meanwhile, say) count
    // as success; the file access that follows finds out the rest.
    return true;
  }
}

// What a probe does when the file's directory is missing.
enum class MissingDirectory { Nothing, OfferToCreate, AskForWordProcessorDirectory };

MissingDirectory WhenDirectoryMissing(FileKind kind) {
  switch (kind) {
    case FileKind::DataWrite:
    case FileKind::DataRead: return MissingDirectory::OfferToCreate;
    case FileKind::OutputWrite:
    case FileKind::OutputDirectoryRead: return MissingDirectory::AskForWordProcessorDirectory;
    default: return MissingDirectory::Nothing;
  }
}

bool IsWriteKind(FileKind kind) { return static_cast<int>(kind) < static_cast<int>(FileKind::HelpRead); }

// The probe; for a read that may go ahead on a file with data, `kept` (when
// given) gets the handle the probe opened, still open, and `keptLength`
// the file's length, so that the read needs no second open. -1 otherwise.
ProbeResult Probe(Program& p, FileKind fileKind, std::string& directory, const std::string& name, int* kept,
                  int64_t* keptLength);

}  // namespace

ProbeResult ProbeFile(Program& p, FileKind fileKind, std::string& directory, const std::string& name) {
  return Probe(p, fileKind, directory, name, nullptr, nullptr);
}

namespace {

ProbeResult Probe(Program& p, FileKind fileKind, std::string& directory, const std::string& name, int* kept,
                  int64_t* keptLength) {
  // The kind's number also says which failure dialog serves it (the number
  // itself, + 16 for a drive that cannot be reached).
  const int kind = static_cast<int>(fileKind);
  const bool writing = IsWriteKind(fileKind);
  const MissingDirectory whenMissing = WhenDirectoryMissing(fileKind);
  const bool asksToRetry = writing || fileKind == FileKind::DataRead || fileKind == FileKind::OutputDirectoryRead;
  using Verdict = ProbeResult::Verdict;
  DosError failure;
  auto result = [&](bool found, bool data, Verdict verdict) {
    return ProbeResult{.directoryFound = found, .hasData = data, .verdict = verdict, .failure = failure};
  };
  if (kept != nullptr) *kept = -1;
  for (;;) {
    int handle = -1;
    failure = {};
    if (directory.empty() && whenMissing == MissingDirectory::AskForWordProcessorDirectory) {
      failure.code = dos::kPathNotFound;
    } else {
      const OpenMode mode = writing ? OpenMode::ReadWrite : OpenMode::Read;
      Try(p, failure, [&] { return p.dos.open(directory + name, mode, handle); });
    }

    switch (failure.code) {
      case 0:
        break;
      case dos::kDiskNotReady:
        if (asksToRetry && RetryChosen(p, kind + kUnreachable, directory, failure)) continue;
        return result(false, false, writing ? Verdict::Refused : Verdict::CannotRead);
      case dos::kPathNotFound:
        if (whenMissing == MissingDirectory::AskForWordProcessorDirectory) {
          // The word-processor directory is missing or unreachable: the
          // teacher is asked for the right one, and the probe goes on with
          // it, until one works or the teacher gives up.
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
        if (whenMissing == MissingDirectory::OfferToCreate) {
          if (MissingDirectoryDialog(p, directory)) return result(true, false, Verdict::GoAhead);
          return result(false, false, Verdict::Refused);
        }
        return result(false, false, Verdict::GoAhead);
      case dos::kFileNotFound:
        // Simply not there: no data yet. The one failure that means so.
        return result(true, false, Verdict::GoAhead);
      case dos::kPermissionDenied:
        if (writing && RetryChosen(p, kind, directory, failure)) continue;
        return result(true, false, writing ? Verdict::Refused : Verdict::CannotRead);
      case dos::kAccessError:
        // A file the user may not write cannot even be opened for writing
        // here; it is the read-only file of the dialog.
        if (writing) {
          ShowReadOnlyFile(p, name, directory);
          return result(true, true, Verdict::Refused);
        }
        if (asksToRetry && RetryChosen(p, kind + kUnreachable, directory, failure)) continue;
        return result(true, false, Verdict::CannotRead);
      case dos::kDiskFull:
      case dos::kTooManyFiles:
        if (!writing) {
          if (asksToRetry && RetryChosen(p, kind + kUnreachable, directory, failure)) continue;
          return result(true, false, Verdict::CannotRead);
        }
        return result(true, false, Verdict::DiskFull);
      default:
        // The file is there (or may be) and cannot be opened: a media
        // error, a network file system that timed out. A read says so and
        // may be tried again; it never takes the file for an empty one.
        if (asksToRetry && RetryChosen(p, kind + kUnreachable, directory, failure)) continue;
        return result(true, false, writing ? Verdict::Refused : Verdict::CannotRead);
    }

    // The probe only tests: a file it had to make for that (where the file
    // system has no files without a name) is taken away again, so that a
    // save that then fails, or never comes, leaves no empty file where
    // there was none.
    const bool made = p.dos.createdByOpen(handle);
    auto close = [&] {
      p.dos.close(handle);
      if (made) p.dos.removeFile(directory + name);
    };
    int64_t length = 0;
    Try(p, failure, [&] { return p.dos.length(handle, length); });
    const bool data = length != 0;
    if (writing && !failure) {
      // Write back what is there: a file shorter than two bytes gets back
      // exactly what it had (nothing, for an empty one), so the test never
      // changes a file.
      std::string head;
      if (Try(p, failure, [&] { return p.dos.readAt(handle, 0, 2, head); })) {
        Try(p, failure, [&] { return p.dos.writeAt(handle, 0, head); });
      }
      if (failure.code == dos::kAccessError) {
        close();
        ShowReadOnlyFile(p, name, directory);
        return result(true, true, Verdict::Refused);
      }
    }
    if (kept != nullptr && !writing && !made && !failure && data) {
      *kept = handle;
      *keptLength = length;
      return result(true, true, Verdict::GoAhead);
    }
    close();
    if (failure.code == dos::kPermissionDenied) {
      if (RetryChosen(p, kind, directory, failure)) continue;
      return result(true, true, Verdict::Refused);
    }
    if (failure && !writing) {
      if (asksToRetry && RetryChosen(p, kind + kUnreachable, directory, failure)) continue;
      return result(true, false, Verdict::CannotRead);
    }
    failure = {};
    return result(true, data, Verdict::GoAhead);
  }
}

}  // namespace

bool ReadFileFront(Program& p, const std::string& path, size_t longest, std::string& bytes, DosError& failure) {
  bytes.clear();
  int handle = -1;
  if (!Try(p, failure, [&] { return p.dos.open(path, OpenMode::Read, handle); })) return false;
  int64_t length = 0;
  bool read = Try(p, failure, [&] { return p.dos.length(handle, length); });
  if (read) {
    const auto count = static_cast<size_t>(std::clamp<int64_t>(length, 0, static_cast<int64_t>(longest)));
    read = Try(p, failure, [&] { return p.dos.readAt(handle, 0, count, bytes); });
  }
  p.dos.close(handle);
  if (!read) bytes.clear();
  return read;
}

ProbedRead ReadProbedFile(Program& p, FileKind kind, const std::string& directory, const std::string& name,
                          std::string& bytes) {
  for (;;) {
    bytes.clear();
    std::string dir = directory;
    // The file the probe opened is read through the probe's handle.
    int handle = -1;
    int64_t length = 0;
    const ProbeResult probe = Probe(p, kind, dir, name, &handle, &length);
    if (!probe.directoryFound && !probe.cannotRead()) return ProbedRead::NoDirectory;
    if (probe.verdict != ProbeResult::Verdict::GoAhead) return ProbedRead::CannotRead;
    if (!probe.hasData) return ProbedRead::NoData;
    // The readers stop after their fixed number of records, far inside this;
    // a bigger file is not one of ours and is not read whole.
    constexpr size_t kLongestFile = 1 << 20;
    DosError failure;
    if (handle >= 0) {
      const auto count = static_cast<size_t>(std::clamp<int64_t>(length, 0, static_cast<int64_t>(kLongestFile)));
      const bool read = Try(p, failure, [&] { return p.dos.readAt(handle, 0, count, bytes); });
      p.dos.close(handle);
      if (read) return ProbedRead::Read;
      bytes.clear();
    } else if (ReadFileFront(p, dir + name, kLongestFile, bytes, failure)) {
      return ProbedRead::Read;
    }
    // The file opened but its content could not be read: the same
    // question as for an open that failed, and the same answer.
    if (failure.code == dos::kFileNotFound) return ProbedRead::NoData;  // gone meanwhile
    if (kind == FileKind::DataRead && RetryChosen(p, static_cast<int>(kind) + kUnreachable, dir, failure)) continue;
    return ProbedRead::CannotRead;
  }
}

bool RetryUnreachableChosen(Program& p, FileKind kind, const std::string& directory, const DosError& failure) {
  return RetryChosen(p, static_cast<int>(kind) + kUnreachable, directory, failure);
}

bool ReadDataFile(Program& p, const std::string& directory, const std::string& name, std::string& bytes) {
  const ProbedRead read = ReadProbedFile(p, FileKind::DataRead, directory, name, bytes);
  return read == ProbedRead::Read || read == ProbedRead::NoData;
}

namespace {

// A save goes ahead only while the home directory's lock is this
// program's: a lock file deleted or replaced meanwhile is locked again,
// and when another copy has it nothing is saved, and the teacher is told.
bool HomeStillOurs(Program& p, const std::string& name) {
  const LockOutcome lock = p.homeLock.confirm();
  if (lock == LockOutcome::Held || lock == LockOutcome::Unavailable) return true;
  FileQuestion q = FileQuestionAbout(FileQuestionKind::HomeTaken, name, "");
  if (lock == LockOutcome::HeldElsewhere) {
    const LockHolder& h = p.homeLock.holder();
    q.why = "another copy of the program (" + (h.user.empty() ? std::string("an unknown user") : h.user) +
            (h.machine.empty() ? "" : " on " + h.machine) + ") now holds this home directory";
  } else {
    q.why = "this home directory can no longer be locked (" + p.homeLock.reason() + ")";
  }
  AskAboutFile(p, q);
  return false;
}

}  // namespace

bool WriteDataFile(Program& p, FileKind kind, const std::string& directory, const std::string& name,
                   const std::string& bytes) {
  if (!HomeStillOurs(p, name)) return false;
  for (;;) {
    std::string dir = directory;
    const ProbeResult probe = ProbeFile(p, kind, dir, name);
    if (probe.verdict == ProbeResult::Verdict::Refused) return false;
    DosError failure = probe.failure;
    if (probe.mayWrite()) {
      // Any failure here leaves the old file whole: the new one is written
      // beside it and moved into place only when complete.
      if (Try(p, failure, [&] { return p.dos.replaceFile(dir + name, bytes); })) return true;
    } else if (failure.code != dos::kTooManyFiles) {
      failure.code = dos::kDiskFull;
    }
    if (failure.code == dos::kAccessError) {
      ShowReadOnlyFile(p, name, dir);
      return false;
    }
    // Nothing was written and the old file is whole: the teacher may free
    // some room or mend the disk and try again. A full disk is told as
    // such first, so that the teacher knows what to mend.
    if (failure.code == dos::kDiskFull) {
      ShowNoDiskSpaceOverScreen(p, name, DriveOf(p, dir, failure));
    }
    const int consequence = static_cast<int>(kind);
    const bool unreachable = failure.code == dos::kDiskNotReady;
    if (!RetryChosen(p, unreachable ? consequence + kUnreachable : consequence, dir, failure)) return false;
  }
}

namespace {

// The names a damaged file's copy may take, in order: .BAD, .BA1 ... .BA9,
// .B10 ... .B99.
constexpr int kDamagedCopies = 100;

std::string DamagedCopyExtension(int n) {
  if (n == 0) return "BAD";
  if (n < 10) return "BA" + std::to_string(n);
  return "B" + std::to_string(n);
}

}  // namespace

std::string DamagedCopyName(Program& p, const std::string& directory, const std::string& name,
                            const std::string& bytes) {
  const std::string base = name.substr(0, name.find('.'));
  for (int n = 0; n < kDamagedCopies; ++n) {
    const std::string copy = base + "." + DamagedCopyExtension(n);
    if (!p.dos.exists(directory + copy)) return copy;
    // The same damage met again (the file was not saved since) keeps the
    // copy it has.
    std::string held;
    if (!p.dos.readFile(directory + copy, held) && held == bytes) return copy;
  }
  return {};
}

bool KeepDamagedCopy(Program& p, const std::string& directory, const std::string& name, const std::string& bytes) {
  const std::string copy = DamagedCopyName(p, directory, name, bytes);
  if (copy.empty()) return false;
  std::string held;
  if (p.dos.exists(directory + copy) && !p.dos.readFile(directory + copy, held) && held == bytes) return true;
  return WriteDataFile(p, FileKind::DataWrite, directory, copy, bytes);
}

bool ShowCorruptedFile(Program& p, const std::string& name, const std::string& directory) {
  const FileAnswer answer =
      AskAboutFile(p, FileQuestionAbout(FileQuestionKind::Corrupted, name, directory));
  if (answer == FileAnswer::Exit) ExitRequest();
  if (answer != FileAnswer::Go) return false;
  // The file is overwritten at the next save: what it holds is kept first,
  // byte for byte, beside it under a name of its own, so that whatever can
  // still be read in it is not lost with it. Without that copy nothing is
  // discarded.
  std::string bytes;
  DosError failure;
  if (!Try(p, failure, [&] { return p.dos.readFile(directory + name, bytes); })) return false;
  return KeepDamagedCopy(p, directory, name, bytes);
}

void ShowReadOnlyFile(Program& p, const std::string& name, const std::string& directory) {
  AskAboutFile(p, FileQuestionAbout(FileQuestionKind::ReadOnly, name, directory));
}

void ShowNoDiskSpace(Program& p, const std::string& name, const std::string& drive) {
  FileQuestion q = FileQuestionAbout(FileQuestionKind::NoDiskSpace, name, "");
  q.drive = drive;
  AskAboutFile(p, q);
}

void ShowNoDiskSpaceOverScreen(Program& p, const std::string& name, const std::string& drive) {
  FileQuestion q = FileQuestionAbout(FileQuestionKind::NoDiskSpace, name, "");
  q.drive = drive;
  q.overScreen = true;
  AskAboutFile(p, q);
}

}  // namespace pel
