#pragma once
// DOS files, directories and drives on the host file system.
//
// DOS paths ("PHRASES\PHRASE1.DAT", "-99\CLIST.DAT", "C:\RECORDS\") map to
// host paths: a backslash (or a slash) separates directories, each
// component is found without regard to case (an exact match first), and
// new names are made in upper case. A long host name can also be reached
// by its 8.3 form, the name DOS tidying makes of it when it is typed
// ("C:\MYRECORD" reaches "My Records", "C:\DOCUMENT" "Documents"). DOS
// names are code page 437 text, host names UTF-8. Drive letters map to
// host directories through the drive table (environment variables
// PELMORIN_DRIVE_A ... PELMORIN_DRIVE_Z, each a host directory; C:
// defaults to the user's home directory). A drive
// without a mapping does not exist: paths on it are "path not found"; a
// drive whose directory is missing is "disk not ready", like an empty
// floppy drive. Each drive keeps its own current directory, as in DOS;
// "D:." is the current directory of D:.
//
// Paths typed inside the program reach nothing outside the mapped drives:
// ".." is taken apart by name and never climbs above a drive's root (a
// symbolic link inside a drive is followed like any directory). A path
// beginning with "/" is a host path: changeDirectory accepts any existing
// host directory (the home directory from PELDIR or /D may be anywhere)
// and makes it current, and other operations accept a host path only when
// it lies inside a mapped drive or inside a host directory entered that
// way. The program never changes the process's own working directory.
//
// Every failure comes back as a DOS error number with the device that
// reported it ("C:"), mapped from the host's errors in one place:
//   53 file not found, 76 path not found, 70 permission denied (a file
//   system mounted read-only, a directory the user may not write), 75 path
//   or file access error (a file the user may not write: the read-only
//   attribute), 61 disk full, 67 too many files, 71 disk not ready,
//   72 media error, 52 bad file name, 62 read past the end.
//
// The last component "NUL" (with any extension) is the null device: it
// opens exactly when its directory exists, reads as empty and swallows
// what is written.

#include <sys/stat.h>
#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <string_view>
#include <ctime>
#include <functional>
#include <future>
#include <map>
#include <unordered_map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace pel {

struct DosError {
  int code = 0;        // 0: success
  std::string device;  // "C:", "LPT1" or empty
  explicit operator bool() const { return code != 0; }
};

namespace dos {
constexpr int kRefused = 5;
constexpr int kOutOfMemory = 7;
constexpr int kOutOfTextSpace = 14;
constexpr int kDeviceTimeout = 24;
constexpr int kDeviceFault = 25;
constexpr int kOutOfPaper = 27;
constexpr int kBadFileName = 52;
constexpr int kFileNotFound = 53;
constexpr int kDiskFull = 61;
constexpr int kReadPastEnd = 62;
constexpr int kTooManyFiles = 67;
constexpr int kPermissionDenied = 70;
constexpr int kDiskNotReady = 71;
constexpr int kMediaError = 72;
constexpr int kAccessError = 75;
constexpr int kPathNotFound = 76;
}  // namespace dos

// What was being done when a host error came back; the same errno means
// different DOS errors for different steps.
enum class FileStep {
  Read,       // opening or reading an existing file
  Write,      // writing to or opening an existing file for writing
  Create,     // making a new file or directory in a directory
  Enter,      // entering or listing a directory
};

enum class OpenMode {
  Read,       // existing file, reading
  ReadWrite,  // reading and writing without truncation. A missing file is
              // tested for with a file without a name in its directory, so
              // that no empty file ever appears under the name (where the
              // file system cannot make those, the file is made and
              // createdByOpen says so). An existing file the user may not
              // write fails with 75 (the read-only attribute); a read-only
              // file system with 70.
};

// The host calls a fault can be put into (DosFiles::setHostFaults).
enum class HostCall {
  Open,    // opening a file (for reading, writing or a new one)
  Read,    // reading from an open file
  Write,   // writing to an open file
  Sync,    // flushing a written file to the disk
  Rename,  // moving a new file into its place
};
// Asked before each host call with the host path it is for: an errno value
// makes the call fail as the host would have failed it, 0 lets it go ahead.
// A new file a save writes before its directory's names are known (see
// DosFiles::replaceFiles) is asked for with the path a new file of its
// name gets: the name in upper case in its directory.
// This is how the handling of failures a healthy disk never gives (a media
// error, a server that times out) is tried out.
using HostFaults = std::function<int(HostCall call, const std::string& hostPath)>;

// The host directories looked through, each read once into an index from
// the DOS form of its names (upper case, and the 8.3 form of a long name)
// to the host names. An index is kept while its directory's own times are
// unchanged (another program that adds or removes a name changes them),
// and the program's own changes are put into it in place. A directory
// about to be used can be read ahead, on a thread of its own, while the
// program does other work: the first look into it waits for that read and
// takes its index whole, or, when the read failed or the directory changed
// meanwhile, reads the directory itself as if nothing had been read ahead.
class DirectoryListings {
 public:
  DirectoryListings() = default;
  // Waits for a read ahead still going on.
  ~DirectoryListings();
  DirectoryListings(const DirectoryListings&) = delete;
  DirectoryListings& operator=(const DirectoryListings&) = delete;

  // Starts reading `directory` ahead, unless its index is current, a read
  // ahead is going on already, or the directory is smaller than `smallest`
  // bytes (see DosFiles::readDirectoryAhead).
  void readAhead(const std::string& directory, off_t smallest);
  // Waits until a read ahead has finished; what it read is still taken at
  // the first look. For tests that change a directory once it is read.
  void finishReadAhead() const {
    if (ahead_.valid()) ahead_.wait();
  }
  // Whether `directory` is being read ahead, its names not yet taken.
  bool readingAhead(const std::string& directory) const {
    return ahead_.valid() && directory == aheadDirectory_;
  }
  // Whether that read has finished (its names are taken without a wait).
  bool readAheadFinished() const {
    return ahead_.valid() && ahead_.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
  }
  // The host name in the directory that stands for `name`: of the names
  // that differ from it only in case, else of the long names whose 8.3
  // form it is, a name in upper case, else the first in byte order. False
  // when there is none or the directory cannot be read.
  bool match(const std::string& directory, const std::string& name, std::string& found);
  // The temporary files of saves in the directory (see DosFiles), or
  // nothing when it cannot be read.
  const std::vector<std::string>* temporaries(const std::string& directory);

  // A change the program itself makes to a directory, made while one of
  // these lives: made before the change, it lets go of an index that is no
  // longer current (another program changed the directory since it was
  // read); gone after it, it puts the names the change added and removed
  // into the index, which is then current for the directory's new times.
  // (A change another program makes in the moment between the two is not
  // seen until the directory's times change again.) A change to a
  // directory being read ahead does not wait for the read: it is kept, with
  // the directory's times before and after it, and put into the index the
  // read gives when that is taken, if the times show that nobody else
  // changed the directory since the read began.
  class Change {
   public:
    Change(DirectoryListings& listings, std::string directory);
    ~Change();
    Change(const Change&) = delete;
    Change& operator=(const Change&) = delete;
    void added(const std::string& name) { added_.push_back(name); }
    void removed(const std::string& name) { removed_.push_back(name); }

   private:
    DirectoryListings& listings_;
    std::string directory_;
    std::vector<std::string> added_, removed_;
    bool ahead_ = false;  // made while the directory is read ahead
    struct stat before_ {};
    bool timesTaken_ = false;
  };

  // How many times a directory was read, for tests and benchmarks (a read
  // ahead counts once its index is taken).
  uint64_t reads() const { return reads_; }

 private:
  struct Listing {
    ino_t inode = 0;
    dev_t device = 0;
    timespec modified{};
    timespec changed{};
    // The names, each once, in one block of text (names removed stay in
    // it, marked gone), found through two tables that keep the names of one
    // key together: by upper-case name, and by 8.3 form for the names whose
    // 8.3 form is not their upper-case name (most names are their own, and
    // their 8.3 form is not made). Many long names share an 8.3 form, so a
    // key leads to a chain of its names rather than to one name.
    struct Entry {
      uint32_t at = 0;                 // in `text`
      uint32_t length = 0;
      uint32_t nextSameName = 0;       // entry number + 1, 0 at the end
      uint32_t nextSameShortForm = 0;  // entry number + 1, 0 at the end
      bool gone = false;
    };
    struct Key {
      uint32_t at = 0;  // in `text`: the key's bytes, compared in upper case
      uint32_t length = 0;
      uint32_t first = 0;  // entry number + 1
    };
    struct Table {
      // A slot holds its key's hash beside its number, so that a look
      // passes the slots of other keys without reading their keys.
      struct Slot {
        uint32_t hash = 0;
        uint32_t key = 0;  // key number + 1, 0 free
      };
      std::vector<Key> keys;
      std::vector<Slot> slots;  // a power of two long
      // The key number + 1 of `upper` (its bytes in `text`), 0 when none.
      uint32_t find(const std::string& text, std::string_view upper, uint32_t hash) const;
      // The key of `upper`, made (with its bytes at `at`) when there is none.
      Key& findOrInsert(const std::string& text, std::string_view upper, uint32_t hash, uint32_t at);
      // Room for `keyCount` keys without growing.
      void reserve(size_t keyCount);
      // The slots made `size` long, the keys put in them again.
      void rehash(size_t size);
    };
    std::string text;
    std::vector<Entry> entries;
    Table byName, byShortForm;
    std::string upperName;  // the upper case of the name being added
    std::string shortForm;  // the 8.3 form of the name being added
    std::vector<std::string> temporaries;
    // Reads the names of `directory`, whose times `st` are, and indexes
    // them; false when the directory cannot be read to its end.
    bool read(const std::string& directory, const struct stat& st);
    // Adds the names of a batch the host handed over (its dirent64 items).
    void takeNames(const char* batch, size_t length);
    // Puts entries `first` to `last` (numbers + 1) into the tables.
    void indexNames(size_t first, size_t last);
    // `unique`: the name is known not to be in the index yet.
    void add(std::string_view name, bool unique);
    void remove(std::string_view name);
    bool match(std::string_view upper, std::string& found) const;
    // Puts entry `number` (+1) into the tables (`hash`: its name's).
    void index(uint32_t number);
    void index(uint32_t number, uint32_t hash);
    void takeTimes(const struct stat& st);
    bool sameTimes(const struct stat& st) const;
  };
  Listing* current(const std::string& directory);
  // Waits for a read ahead of `directory` and keeps its index when it is
  // current (with the program's own changes made meanwhile put into it).
  void takeReadAhead(const std::string& directory);
  // A change the program made while the directory was read ahead.
  struct ChangeAhead {
    timespec modifiedBefore{}, changedBefore{}, modifiedAfter{}, changedAfter{};
    std::vector<std::string> added, removed;
  };
  // Whether the changes, begun from the times `listing` was read at, are
  // all that happened to the directory, whose times are now `now`.
  static bool OnlyOwnChanges(const Listing& listing, const std::vector<ChangeAhead>& changes,
                             const struct stat& now);
  std::unordered_map<std::string, Listing> listings_;
  // The read ahead going on: its directory, and the listing it gives (none
  // when the directory could not be read).
  std::string aheadDirectory_;
  std::future<std::unique_ptr<Listing>> ahead_;
  std::vector<ChangeAhead> changesAhead_;
  bool changeAheadUnknown_ = false;  // a change whose times could not be taken
  uint64_t reads_ = 0;
};

class DosFiles {
 public:
  // Drive table and current directory from the environment.
  DosFiles();
  ~DosFiles();
  DosFiles(const DosFiles&) = delete;
  DosFiles& operator=(const DosFiles&) = delete;

  // Drive table.
  // Maps a drive (an empty directory removes it); its current directory
  // becomes its root.
  void mapDrive(char letter, const std::string& hostDirectory);
  bool driveMapped(char letter) const;
  std::string driveRoot(char letter) const;  // host directory, empty when unmapped
  const std::map<char, std::string>& drives() const { return drives_; }
  // The directory C: stands for when nothing else maps it: the user's home
  // directory ($HOME, else the one of the user database); empty when there
  // is none.
  static std::string DefaultDriveC();
  // The DOS path ("C:\PELMORIN\RECORDS\") by which paths typed in the
  // program reach an existing host directory: the names below the root of
  // the drive that holds it, each in its 8.3 form. Empty when no drive
  // holds it, or when the 8.3 names would lead elsewhere.
  std::string dosPathOf(const std::string& hostDirectory) const;

  // Int 21h 19h/0Eh: the current drive as a letter, and selecting one.
  char currentDrive() const { return currentDrive_; }
  DosError selectDrive(char letter);
  // CHDIR: a DOS path, or a host path starting with "/" (home directory only).
  // A path with a drive changes that drive's current directory, as DOS does.
  DosError changeDirectory(const std::string& path);
  // Lets host paths reach a host directory the program never entered (the
  // data installed with the program), as they reach the home directory.
  void admitHostDirectory(const std::string& hostDirectory);
  // The current directory as a host path.
  std::string currentHostDirectory() const;
  // The current directory of a drive in DOS form ("C:\RECORDS"); empty for
  // a drive without a mapping.
  std::string currentDirectory(char letter) const;
  DosError makeDirectory(const std::string& dosPath);

  // The host path of a DOS path: existing components found without regard
  // to case, missing ones in upper case. Error 76 when a directory on the
  // way does not exist or the path leaves its drive.
  DosError hostPath(const std::string& dosPath, std::string& host) const;
  bool exists(const std::string& dosPath) const;
  bool directoryExists(const std::string& dosPath) const;

  // Whole-file operations, used by the data file readers and writers.
  DosError readFile(const std::string& dosPath, std::string& bytes) const;
  // Writes a complete new file next to the old one and moves it into place,
  // so the old content survives any failure. Only an ordinary file is
  // replaced (a link to one replaces the file it names); anything else in
  // its place is 75, like a read-only file, and stays as it is.
  DosError replaceFile(const std::string& dosPath, const std::string& bytes);
  // Several files saved in turn, each as replaceFile saves it (or left as
  // it is when `keepExisting` and it exists), with the same outcome for
  // each as one call after the other gives. `saved` is told of each, in
  // order, as soon as its outcome is known. While a directory is being
  // read ahead (readDirectoryAhead), the saves into it do not wait for its
  // names: each writes and syncs its new file in the directory, without a
  // name where the file system can make one (else under a temporary name),
  // and the files are named and moved into place, in order, once the names
  // show which host name each DOS name stands for, with one sync of the
  // directory for all of them; the checks of the old file come first then,
  // as ever, and a check that fails removes the new file again.
  struct FileSave {
    std::string dosPath;
    std::string bytes;
    bool keepExisting = false;
    DosError error;        // what came of it
    bool existed = false;  // left as it was (keepExisting)
  };
  void replaceFiles(std::vector<FileSave>& saves, const std::function<void(size_t)>& saved = {});
  // How many saves wrote their file before their directory's names were
  // known, for tests.
  uint64_t savesBeforeNames() const { return savesBeforeNames_; }
  DosError removeFile(const std::string& dosPath);

  // Files by handle, for the file guard and for updates in place. Only
  // ordinary files open (and never wait to): a named pipe, a socket or a
  // device node in a file's place is 75, the file that cannot be used.
  DosError open(const std::string& dosPath, OpenMode mode, int& handle);
  DosError length(int handle, int64_t& bytes);
  // Reads up to `count` bytes; fewer at the end of the file, none past it.
  DosError readAt(int handle, int64_t position, size_t count, std::string& bytes);
  DosError writeAt(int handle, int64_t position, const std::string& bytes);
  // Writes to the file and flushes it to the disk.
  DosError sync(int handle);
  void close(int handle);
  // True when opening the handle made the file (it did not exist before).
  bool createdByOpen(int handle) const;

  // Names in a directory matching a DOS wildcard pattern ("*.REC"), in the
  // form DOS lists them: upper-case 8.3 names of regular files, sorted by
  // name (host names that are no valid 8.3 name cannot be shown and are
  // left out). No match gives 53 (file not found), as a DOS listing does;
  // the free bytes of the drive are filled in either way.
  DosError list(const std::string& dosDirectory, const std::string& pattern, std::vector<std::string>& names,
                uint64_t& freeBytes) const;
  DosError freeSpace(const std::string& dosPath, uint64_t& bytes) const;

  // The one place host errors become DOS error numbers.
  static int CodeFromErrno(int err, FileStep step);
  static int CodeFromErrno(int err, bool writing) {
    return CodeFromErrno(err, writing ? FileStep::Write : FileStep::Read);
  }

  // How many times a host directory has been read to find a name.
  uint64_t directoryReads() const { return listings_.reads(); }
  // Starts reading a directory that is about to be used (the one an export
  // writes to) on a thread of its own, so that reading a directory of
  // thousands of names goes on beside the program's other work. Nothing
  // else changes: the first look into it takes what was read, and a
  // directory that cannot be read is found so as it always is. A directory
  // smaller than `smallest` bytes (some thousands of names) is left to its
  // first look, which reads it in a moment: a second thread would cost the
  // whole program more (the C library's memory allocation, for one, takes
  // locks from then on) than it saves.
  static constexpr off_t kReadAheadFrom = off_t{256} << 10;
  void readDirectoryAhead(const std::string& dosDirectory, off_t smallest = kReadAheadFrom) const;
  // Waits until that read has finished, for tests.
  void finishDirectoryReadAhead() const { listings_.finishReadAhead(); }

  // Puts faults into the host calls from now on (empty: none).
  void setHostFaults(HostFaults faults) { faults_ = std::move(faults); }

 private:
  // The errno a fault puts into this call, 0 for none.
  int fault(HostCall call, const std::string& hostPath) const { return faults_ ? faults_(call, hostPath) : 0; }
  HostFaults faults_;
  struct Handle;
  struct Resolved;
  // A save's target as its checks found it.
  struct SaveTarget {
    std::string device;
    std::string target;     // host path (a link's file, not the link)
    std::string directory;  // the target's
    std::string targetName;
    struct stat old {};
    bool hadOld = false;
    bool nullDevice = false;
  };
  // A save's new file under its temporary name, open and locked (or, made
  // ahead of its directory's names, without a name yet).
  struct Temporary {
    std::string path;
    std::string name;
    int fd = -1;
    bool unnamed = false;
  };
  // A save whose new file was written before its directory's names were
  // known.
  struct EarlySave {
    std::string directory;
    std::string device;
    Temporary temporary;  // fd -1 when the writing failed
    DosError error;       // of the writing
  };
  // The checks of a save, in order: the path, then the old file.
  DosError findSaveTarget(const std::string& dosPath, SaveTarget& t) const;
  // Makes a new file in `directory`, open and locked (`unnamed`: without
  // a name where the file system can); faults are asked for `faultPath`.
  DosError createTemporary(const std::string& directory, const std::string& faultPath, const std::string& device,
                           bool unnamed, Temporary& temporary) const;
  // Writes and syncs it (with `old`'s mode and owner when there is one);
  // on a failure it is closed, and left for the caller to remove.
  DosError fillTemporary(const std::string& faultPath, const std::string& device, const std::string& bytes,
                         const struct stat* old, Temporary& temporary) const;
  // Gives a written file without a name a temporary name in `directory`.
  static bool NameUnnamed(const std::string& directory, Temporary& temporary);
  // Closes the new file and moves it to the target, then syncs the
  // directory (unless the caller does it for several renames); on a failure
  // the new file is removed.
  DosError moveIntoPlace(Temporary& temporary, const SaveTarget& t, DirectoryListings::Change& change,
                         bool syncDirectory) const;
  // The temporary files in the directory that saves killed half way may
  // have left (not `own`, those of saves going on).
  std::vector<std::string> staleTemporaries(const std::string& directory, const std::vector<std::string>& own) const;
  // The first step of a save made before its directory's names are known;
  // false when the save is not one to make so.
  bool beginEarlySave(const FileSave& save, EarlySave& early);
  // Its last step: the checks, then the new file moved into place (the
  // directory left to sync). True when it was moved.
  bool finishEarlySave(FileSave& save, EarlySave& early, const std::vector<std::string>& own);
  void discardEarlySave(EarlySave& early);
  uint64_t savesBeforeNames_ = 0;
  DosError resolve(const std::string& path, Resolved& out, bool anyHost) const;
  std::string deviceOf(const Resolved& r) const;
  std::map<char, std::string> drives_;                      // drive letter: host root
  std::map<char, std::vector<std::string>> driveCurrent_;  // per drive: host names below its root
  char currentDrive_ = 'C';
  // A current directory outside the drives (a host home directory): the
  // directory entered and the host names below it. Empty root: none.
  std::string hostRoot_;
  std::vector<std::string> hostCurrent_;
  std::vector<std::string> hostRoots_;  // every host directory entered by a host path
  std::map<int, std::unique_ptr<Handle>> handles_;
  int nextHandle_ = 5;
  mutable DirectoryListings listings_;
};

}  // namespace pel
