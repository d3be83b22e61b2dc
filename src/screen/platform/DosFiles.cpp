#include "screen/platform/DosFiles.h"

#include "screen/platform/Cp437Unicode.h"

#include <dirent.h>
#include <fcntl.h>
#include <pthread.h>
#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/types.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <bit>
#include <filesystem>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>
#include <thread>
#include <mutex>
#include <condition_variable>
#include <deque>
#include <system_error>
#include <string_view>
#include <ctime>

namespace pel {

namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

std::string UpperText(const std::string& s) {
  std::string out = s;
  for (char& c : out) c = Upper(c);
  return out;
}

std::vector<std::string> SplitPath(const std::string& path) {
  std::vector<std::string> parts;
  std::string part;
  for (char c : path) {
    if (IsSeparator(c)) {
      if (!part.empty()) parts.push_back(part);
      part.clear();
    } else {
      part += c;
    }
  }
  if (!part.empty()) parts.push_back(part);
  return parts;
}

std::string JoinHost(const std::string& root, const std::vector<std::string>& names) {
  std::string out = root;
  for (const std::string& name : names) {
    if (out.empty() || out.back() != '/') out += '/';
    out += name;
  }
  return out.empty() ? "/" : out;
}

// The components of an absolute host path with "." and ".." taken apart by
// name.
std::vector<std::string> HostComponents(const std::string& absolute) {
  std::vector<std::string> out;
  for (const std::string& part : SplitPath(absolute)) {
    if (part == ".") continue;
    if (part == "..") {
      if (!out.empty()) out.pop_back();
      continue;
    }
    out.push_back(part);
  }
  return out;
}

std::string WorkingDirectory() {
  std::string buffer(4096, '\0');
  for (;;) {
    if (::getcwd(buffer.data(), buffer.size()) != nullptr) return buffer.c_str();
    if (errno != ERANGE) return "/";
    buffer.resize(buffer.size() * 2);
  }
}

// A host directory as an absolute path without "." or ".." parts.
std::string NormalHostDirectory(const std::string& directory) {
  std::string absolute = directory;
  if (absolute.empty() || absolute[0] != '/') absolute = WorkingDirectory() + "/" + absolute;
  return JoinHost("", HostComponents(absolute));
}

bool IsDirectory(const std::string& host) {
  struct stat st {};
  return ::stat(host.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// A component a DOS path may hold: no wildcards, no control characters and
// none of the characters DOS keeps for devices and redirection.
bool ValidComponent(const std::string& name) {
  if (name.empty() || name.size() > 255) return false;
  for (char c : name) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 32 || std::strchr("\"*?<>|:", c) != nullptr) return false;
  }
  return true;
}

// The characters DOS tidying leaves out of a typed name, as a table by
// byte: names are looked at by the thousand when a directory is read.
constexpr std::array<bool, 256> kLeftOutOfShortForms = [] {
  std::array<bool, 256> table{};
  for (char c : std::string_view("*?/<>:+;|[()],\" ")) table[static_cast<unsigned char>(c)] = true;
  return table;
}();

bool LeftOutOfShortForm(char c) { return kLeftOutOfShortForms[static_cast<unsigned char>(c)]; }

// The 8.3 form a long host name takes when it is typed and tidied as a DOS
// directory name: upper case, without blanks and the characters DOS does
// not allow, the name cut to 8 and the extension to 3 characters
// ("My Records" gives MYRECORD, "Documents" DOCUMENT).
std::string ShortForm(std::string_view name) {
  // The characters kept end before any trailing dots: those go.
  size_t end = name.size();
  while (end > 0 && (name[end - 1] == '.' || LeftOutOfShortForm(name[end - 1]))) --end;
  constexpr size_t kBase = 8;
  constexpr size_t kExtension = 3;
  char base[kBase];
  char extension[kExtension];
  size_t baseLength = 0;
  size_t extensionLength = 0;
  bool dot = false;
  for (size_t i = 0; i < end; ++i) {
    const char c = name[i];
    if (LeftOutOfShortForm(c)) continue;
    if (!dot) {
      if (c == '.') {
        dot = true;
      } else if (baseLength < kBase) {
        base[baseLength++] = Upper(c);
      }
    } else if (c != '.' && extensionLength < kExtension) {
      extension[extensionLength++] = Upper(c);
    }
  }
  std::string out(base, baseLength);
  if (extensionLength > 0) {
    out += '.';
    out.append(extension, extensionLength);
  }
  return out;
}

// Whether a name's 8.3 form is the name in upper case (most names are),
// told without making the form.
bool IsItsOwnShortForm(std::string_view name) {
  if (name.empty() || name.back() == '.') return false;
  for (char c : name) {
    if (LeftOutOfShortForm(c)) return false;
  }
  const size_t dot = name.find('.');
  if (dot == std::string_view::npos) return name.size() <= 8;
  const std::string_view extension = name.substr(dot + 1);
  return dot <= 8 && extension.size() <= 3 && extension.find('.') == std::string_view::npos;
}

// Finds `name` in the host directory: the exact name first, then a name
// that differs only in case, then a long name whose 8.3 form it is. The
// directory is read once into its index and kept while it is unchanged, so
// that a name costs the same to find in a directory of thousands as in an
// empty one.
// `mode` gets what the name itself is when it was found as it stands (the
// file type of its lstat), 0 when that was not looked at.
bool FindEntry(const std::string& directory, const std::string& name, std::string& found,
               DirectoryListings& listings, mode_t& mode) {
  mode = 0;
  struct stat st {};
  if (::lstat(JoinHost(directory, {name}).c_str(), &st) == 0) {
    found = name;
    mode = st.st_mode;
    return true;
  }
  return listings.match(directory, name, found);
}

// DOS names are code page 437 text, host names UTF-8.
std::string HostName(const std::string& dosName) {
  std::string out;
  for (char c : dosName) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 128) {
      out += c;
    } else {
      out += Cp437Utf8(u);
    }
  }
  return out;
}

// The code page 437 form of a host name; false when it holds a character
// the code page does not have (or is no UTF-8).
bool DosName(const std::string& hostName, std::string& out) {
  out.clear();
  for (size_t i = 0; i < hostName.size();) {
    const auto lead = static_cast<unsigned char>(hostName[i]);
    if (lead < 128) {
      out += hostName[i++];
      continue;
    }
    const int length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
    if (length == 0 || i + static_cast<size_t>(length) > hostName.size()) return false;
    char32_t cp = lead & (0x7F >> length);
    for (int k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(hostName[i + static_cast<size_t>(k)]);
      if ((next & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (next & 0x3F);
    }
    const std::optional<uint8_t> byte = UnicodeToCp437(cp);
    if (!byte || *byte < 128) return false;
    out += static_cast<char>(*byte);
    i += static_cast<size_t>(length);
  }
  return true;
}

bool IsNullDevice(const std::string& name) {
  const std::string base = UpperText(name.substr(0, name.find('.')));
  return base == "NUL";
}

DosError Failure(int code, const std::string& device) { return {code, device}; }

// A file that nobody may write carries the read-only attribute, also for
// the superuser, whom the system would let write it all the same.
bool ReadOnlyMode(mode_t mode) { return (mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0; }
bool WritingFlags(int flags) { return (flags & O_ACCMODE) != O_RDONLY; }
// A file that nobody may read cannot be read by the superuser either.
bool UnreadableMode(mode_t mode) { return (mode & (S_IRUSR | S_IRGRP | S_IROTH)) == 0; }
bool ReadingFlags(int flags) { return (flags & O_ACCMODE) != O_WRONLY; }

// A directory that nobody may write is a write-protected disk, also for the
// superuser: no file is made, replaced or removed in it, and no directory.
bool DirectoryNobodyMayWrite(const std::string& directory) {
  struct stat st {};
  return ::stat(directory.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && ReadOnlyMode(st.st_mode);
}

// Opens an existing file only when it is an ordinary one: a named pipe, a
// socket or a device node (also through a link) is never opened for its
// content, and could hold the program for good in open() or read(). The
// file is looked at first, so that a device is not even opened, and opened
// without waiting, so that one put in its place meanwhile cannot hold it
// either. Returns the descriptor, or -1 with the DOS error in `code`.
// `seenOrdinary`: the path was just found to name an ordinary file itself
// (no link), so it is not looked at again before it is opened.
int OpenOrdinaryFile(const std::string& host, int flags, FileStep step, int& code, bool seenOrdinary) {
  struct stat before {};
  if (!seenOrdinary && ::stat(host.c_str(), &before) == 0 && !S_ISREG(before.st_mode)) {
    code = dos::kAccessError;
    return -1;
  }
  const int fd = ::open(host.c_str(), flags | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    code = DosFiles::CodeFromErrno(errno, step);
    return -1;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || (WritingFlags(flags) && ReadOnlyMode(st.st_mode)) ||
      (ReadingFlags(flags) && UnreadableMode(st.st_mode))) {
    ::close(fd);
    code = dos::kAccessError;
    return -1;
  }
  // Back to waiting reads and writes: the status flags are set to those of
  // `flags` (none of them is one, the access mode is not changed), which
  // clears O_NONBLOCK without asking for the flags first.
  ::fcntl(fd, F_SETFL, flags & ~O_ACCMODE);
  code = 0;
  return fd;
}

// The temporary files of replaceFile: ".pelmorin-<number>.tmp", a name no
// DOS listing shows.
constexpr std::string_view kTemporaryPrefix = ".pelmorin-";
constexpr std::string_view kTemporarySuffix = ".tmp";
// A temporary file younger than this may belong to a save that has only
// just made it and not yet locked it.
constexpr time_t kStaleAfterSeconds = 60;

bool IsTemporaryName(std::string_view name) {
  return name.size() > kTemporaryPrefix.size() + kTemporarySuffix.size() && name.starts_with(kTemporaryPrefix) &&
         name.ends_with(kTemporarySuffix);
}

// A lock on the open file (F_WRLCK or F_RDLCK), without waiting. A save
// holds a write lock on its temporary file while it writes it, so that
// another program can tell it from one left behind: a read lock is then
// refused.
bool LockOpenFile(int fd, short type) {
  struct flock lock {};
  lock.l_type = type;
  lock.l_whence = SEEK_SET;
#ifdef F_OFD_SETLK
  return ::fcntl(fd, F_OFD_SETLK, &lock) == 0;
#else
  return ::fcntl(fd, F_SETLK, &lock) == 0;
#endif
}

// The temporary files of saves that never finished (the program was killed
// in the middle of one) are removed when their directory is next written.
// One still being written is locked by its save and left alone, and so is
// one that is younger than a minute. Returns the names removed.
std::vector<std::string> RemoveStaleTemporaries(const std::string& directory, const std::vector<std::string>& names) {
  std::vector<std::string> removed;
  const time_t now = ::time(nullptr);
  for (const std::string& name : names) {
    const std::string path = JoinHost(directory, {name});
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) continue;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && now - st.st_mtime >= kStaleAfterSeconds &&
        LockOpenFile(fd, F_RDLCK) && ::unlink(path.c_str()) == 0) {
      removed.push_back(name);
    }
    ::close(fd);
  }
  return removed;
}

bool WriteAll(int fd, const std::string& bytes, int64_t position, int& err) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = position < 0 ? ::write(fd, bytes.data() + done, bytes.size() - done)
                                   : ::pwrite(fd, bytes.data() + done, bytes.size() - done,
                                              static_cast<off_t>(position + static_cast<int64_t>(done)));
    if (n < 0) {
      if (errno == EINTR) continue;
      err = errno;
      return false;
    }
    if (n == 0) {
      err = ENOSPC;
      return false;
    }
    done += static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

namespace {

// Eight bytes with the letters a-z among them in upper case: each byte
// that is one gets 0x20 taken off, all at once.
uint64_t UpperBytes(uint64_t bytes) {
  constexpr uint64_t kOnes = 0x0101010101010101u;
  constexpr uint64_t kHighBits = kOnes * 0x80;
  const uint64_t low = bytes & ~kHighBits;
  // The high bit of each byte: set where the byte is at least 'a', and
  // where it is past 'z' (a byte of 0x80 and more is neither).
  const uint64_t fromA = low + kOnes * (0x80 - 'a');
  const uint64_t pastZ = low + kOnes * (0x80 - 'z' - 1);
  const uint64_t letters = (fromA ^ pastZ) & ~bytes & kHighBits;
  return bytes - (letters >> 2);
}

// The hash of a name in upper case, eight bytes at a time, its bits mixed
// at the end so that names alike but for a digit spread over the table's
// slots (names are hashed by the thousand when a directory is read).
uint32_t UpperHash(std::string_view name) {
  constexpr uint64_t kMultiplier = 0x9E3779B97F4A7C15u;
  uint64_t h = name.size() * kMultiplier;
  size_t i = 0;
  for (; i + sizeof(uint64_t) <= name.size(); i += sizeof(uint64_t)) {
    uint64_t word;
    std::memcpy(&word, name.data() + i, sizeof word);
    h = (std::rotl(h, 23) ^ UpperBytes(word)) * kMultiplier;
  }
  if (i < name.size()) {
    // (Put together byte by byte: a copy of a few bytes would wait for
    // the call that makes it.)
    uint64_t word = 0;
    for (size_t k = i; k < name.size(); ++k) word |= uint64_t{static_cast<unsigned char>(name[k])} << (8 * (k - i));
    h = (std::rotl(h, 23) ^ UpperBytes(word)) * kMultiplier;
  }
  h ^= h >> 32;
  h *= 0xD6E8FEB86659FD93u;
  h ^= h >> 32;
  return static_cast<uint32_t>(h);
}

// Whether `bytes` in upper case are `upper`.
bool UpperEquals(std::string_view bytes, std::string_view upper) {
  if (bytes.size() != upper.size()) return false;
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (Upper(bytes[i]) != upper[i]) return false;
  }
  return true;
}

// Whether a name in upper case is preferred to another for the same DOS
// name: a name in upper case, else the first in byte order.
bool Preferable(std::string_view name, std::string_view other) {
  const auto upper = [](std::string_view n) {
    return std::none_of(n.begin(), n.end(), [](char c) { return c >= 'a' && c <= 'z'; });
  };
  const bool nameUpper = upper(name);
  const bool otherUpper = upper(other);
  return nameUpper != otherUpper ? nameUpper : name < other;
}

constexpr size_t kFirstSlots = 16;
// The fewest bytes a name takes in a directory on most file systems.
constexpr size_t kDirectoryBytesPerName = 16;
// The most room reserved for a directory's names.
constexpr off_t kMostReserved = off_t{64} << 20;
// The room the names of a small directory are read into, at least.
constexpr size_t kLeastNamesBuffer = size_t{32} << 10;
// A directory this big (some thousands of names) is read on a thread of
// its own in batches of this many bytes, indexed as they come.
constexpr size_t kReadBesideFrom = size_t{256} << 10;
constexpr size_t kNamesBatch = size_t{64} << 10;
// The bytes a name of a dozen characters takes in a directory on most file
// systems: the guess at how many names a big directory holds.
constexpr size_t kDirectoryBytesPerNameOften = 32;
// How many names ahead a name's slot is asked for.
constexpr size_t kHashesAhead = 16;

// A few directories are in use at a time; a long run through many does
// not keep them all.
constexpr size_t kListingsKept = 16;

}  // namespace

uint32_t DirectoryListings::Listing::Table::find(const std::string& text, std::string_view upper,
                                                uint32_t hash) const {
  if (slots.empty()) return 0;
  const size_t mask = slots.size() - 1;
  for (size_t i = hash & mask;; i = (i + 1) & mask) {
    const Slot slot = slots[i];
    if (slot.key == 0) return 0;
    if (slot.hash != hash) continue;
    const Key& key = keys[slot.key - 1];
    if (UpperEquals(std::string_view(text).substr(key.at, key.length), upper)) return slot.key;
  }
}

DirectoryListings::Listing::Key& DirectoryListings::Listing::Table::findOrInsert(const std::string& text,
                                                                                 std::string_view upper,
                                                                                 uint32_t hash, uint32_t at) {
  // Kept at most half full, so that a look ends soon at a free slot.
  if ((keys.size() + 1) * 2 > slots.size()) rehash(std::max(kFirstSlots, slots.size() * 2));
  const size_t mask = slots.size() - 1;
  size_t i = hash & mask;
  for (;; i = (i + 1) & mask) {
    const Slot slot = slots[i];
    if (slot.key == 0) break;
    if (slot.hash != hash) continue;
    Key& key = keys[slot.key - 1];
    if (UpperEquals(std::string_view(text).substr(key.at, key.length), upper)) return key;
  }
  keys.push_back(Key{at, static_cast<uint32_t>(upper.size()), 0});
  slots[i] = Slot{hash, static_cast<uint32_t>(keys.size())};
  return keys.back();
}

void DirectoryListings::Listing::Table::reserve(size_t keyCount) {
  keys.reserve(keyCount);
  const size_t size = std::bit_ceil(std::max(kFirstSlots, keyCount * 2 + 2));
  if (size > slots.size()) rehash(size);
}

void DirectoryListings::Listing::Table::rehash(size_t size) {
  std::vector<Slot> old(size);
  old.swap(slots);
  const size_t mask = size - 1;
  for (const Slot& slot : old) {
    if (slot.key == 0) continue;
    size_t i = slot.hash & mask;
    while (slots[i].key != 0) i = (i + 1) & mask;
    slots[i] = slot;
  }
}

void DirectoryListings::Listing::add(std::string_view name, bool unique) {
  if (!unique) {
    upperName.assign(name);
    for (char& c : upperName) c = Upper(c);
    if (const uint32_t key = byName.find(text, upperName, UpperHash(name))) {
      for (uint32_t e = byName.keys[key - 1].first; e != 0; e = entries[e - 1].nextSameName) {
        Entry& entry = entries[e - 1];
        if (std::string_view(text).substr(entry.at, entry.length) == name) {
          // Known already, or known and removed since: it is there again.
          entry.gone = false;
          if (IsTemporaryName(name) &&
              std::find(temporaries.begin(), temporaries.end(), name) == temporaries.end()) {
            temporaries.emplace_back(name);
          }
          return;
        }
      }
    }
  }
  entries.push_back(Entry{static_cast<uint32_t>(text.size()), static_cast<uint32_t>(name.size()), 0, 0, false});
  text.append(name);
  index(static_cast<uint32_t>(entries.size()));
}

void DirectoryListings::Listing::index(uint32_t number) {
  const Entry& entry = entries[number - 1];
  index(number, UpperHash(std::string_view(text).substr(entry.at, entry.length)));
}

void DirectoryListings::Listing::index(uint32_t number, uint32_t hash) {
  Entry& entry = entries[number - 1];
  // The name is looked at before anything is added to `text`, which may
  // move it.
  const std::string_view name = std::string_view(text).substr(entry.at, entry.length);
  upperName.assign(name);
  for (char& c : upperName) c = Upper(c);
  if (IsTemporaryName(name)) temporaries.emplace_back(name);
  const bool hasShortForm = !IsItsOwnShortForm(name) && (shortForm = ShortForm(name)) != upperName;
  Key& key = byName.findOrInsert(text, upperName, hash, entry.at);
  entry.nextSameName = key.first;
  key.first = number;
  if (!hasShortForm) return;
  // A new 8.3 form gets its bytes at the end of `text`, where its key says.
  const auto shortAt = static_cast<uint32_t>(text.size());
  Key& shortKey = byShortForm.findOrInsert(text, shortForm, UpperHash(shortForm), shortAt);
  if (shortKey.first == 0) text += shortForm;
  entry.nextSameShortForm = shortKey.first;
  shortKey.first = number;
}

void DirectoryListings::Listing::takeNames(const char* batch, size_t length) {
  for (size_t at = 0; at < length;) {
    const auto* item = reinterpret_cast<const struct dirent64*>(batch + at);
    at += item->d_reclen;
    const std::string_view name = item->d_name;
    if (name == "." || name == "..") continue;
    entries.push_back(Entry{static_cast<uint32_t>(text.size()), static_cast<uint32_t>(name.size()), 0, 0, false});
    text.append(name);
  }
}

void DirectoryListings::Listing::indexNames(size_t first, size_t last) {
  // Each name's slot is asked of the memory some names before the name is
  // put there: the table is too big for the cache, and the names would
  // otherwise wait for it one by one.
  std::array<uint32_t, kHashesAhead> hashes{};
  const auto hashAhead = [&](size_t number) {
    if (number > last) return;
    const Entry& entry = entries[number - 1];
    const uint32_t hash = UpperHash(std::string_view(text).substr(entry.at, entry.length));
    hashes[number % kHashesAhead] = hash;
    if (!byName.slots.empty()) __builtin_prefetch(&byName.slots[hash & (byName.slots.size() - 1)]);
  };
  for (size_t number = first; number < first + kHashesAhead; ++number) hashAhead(number);
  for (size_t number = first; number <= last; ++number) {
    const uint32_t hash = hashes[number % kHashesAhead];
    hashAhead(number + kHashesAhead);
    index(static_cast<uint32_t>(number), hash);
  }
}

namespace {

// Blocks every signal in the thread that makes one while it lives: a
// thread made meanwhile takes none, and they go on reaching the program's
// own thread, whose waits they are meant to interrupt.
class SignalsHeld {
 public:
  SignalsHeld() {
    sigset_t all;
    ::sigfillset(&all);
    ::pthread_sigmask(SIG_SETMASK, &all, &kept_);
  }
  ~SignalsHeld() { ::pthread_sigmask(SIG_SETMASK, &kept_, nullptr); }
  SignalsHeld(const SignalsHeld&) = delete;
  SignalsHeld& operator=(const SignalsHeld&) = delete;

 private:
  sigset_t kept_;
};

// The batches of names a directory's reader has read and not yet handed
// over.
struct NameBatches {
  std::mutex mutex;
  std::condition_variable more;
  std::deque<std::pair<std::unique_ptr<char[]>, size_t>> read;
  bool ended = false;
  bool whole = true;  // the directory was read to its end
};

void ReadNameBatches(int fd, NameBatches& batches) {
  for (;;) {
    std::unique_ptr<char[]> batch(new char[kNamesBatch]);
    ssize_t got;
    do {
      got = ::getdents64(fd, batch.get(), kNamesBatch);
    } while (got < 0 && errno == EINTR);
    const std::lock_guard<std::mutex> hold(batches.mutex);
    if (got <= 0) {
      batches.ended = true;
      batches.whole = got == 0;
    } else {
      batches.read.emplace_back(std::move(batch), static_cast<size_t>(got));
    }
    batches.more.notify_one();
    if (got <= 0) return;
  }
}

}  // namespace

bool DirectoryListings::Listing::read(const std::string& directory, const struct stat& st) {
  const int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  const struct Closed {
    int fd;
    ~Closed() { ::close(fd); }
  } closed{fd};
  takeTimes(st);
  // The names go straight into the text, then into the tables; the
  // directory's size is a guess at their length (and the number of names
  // at most a sixteenth of it on most file systems).
  const auto guess = static_cast<size_t>(std::clamp<off_t>(st.st_size, 0, kMostReserved));
  text.reserve(guess);
  entries.reserve(guess / kDirectoryBytesPerName);
  bool whole = true;
  if (guess < kReadBesideFrom) {
    // A small directory comes in a call or two, and is indexed then.
    const size_t bufferSize = std::max(guess, kLeastNamesBuffer);
    const std::unique_ptr<char[]> buffer(new char[bufferSize]);
    for (;;) {
      const ssize_t got = ::getdents64(fd, buffer.get(), bufferSize);
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) {
        whole = got == 0;
        break;
      }
      takeNames(buffer.get(), static_cast<size_t>(got));
    }
    byName.reserve(entries.size());
    if (whole) indexNames(1, entries.size());
  } else {
    // A big one is read by a thread of its own batch by batch, and each
    // batch indexed as soon as it is read, while the host reads the next.
    byName.reserve(guess / kDirectoryBytesPerNameOften);
    NameBatches batches;
    {
      std::jthread reader;
      try {
        const SignalsHeld held;
        reader = std::jthread(ReadNameBatches, fd, std::ref(batches));
      } catch (const std::system_error&) {
        ReadNameBatches(fd, batches);  // no thread to be had: all read first
      }
      for (;;) {
        std::unique_lock<std::mutex> hold(batches.mutex);
        batches.more.wait(hold, [&] { return !batches.read.empty() || batches.ended; });
        if (batches.read.empty()) break;
        auto [batch, length] = std::move(batches.read.front());
        batches.read.pop_front();
        hold.unlock();
        const size_t first = entries.size() + 1;
        takeNames(batch.get(), length);
        indexNames(first, entries.size());
      }
    }
    whole = batches.whole;
  }
  return whole;
}

void DirectoryListings::Listing::remove(std::string_view name) {
  const std::string upper = UpperText(std::string(name));
  if (const uint32_t key = byName.find(text, upper, UpperHash(name))) {
    for (uint32_t e = byName.keys[key - 1].first; e != 0; e = entries[e - 1].nextSameName) {
      Entry& entry = entries[e - 1];
      if (std::string_view(text).substr(entry.at, entry.length) == name) entry.gone = true;
    }
  }
  std::erase(temporaries, name);
}

bool DirectoryListings::Listing::match(std::string_view upper, std::string& found) const {
  const std::string_view all(text);
  const uint32_t hash = UpperHash(upper);
  // The names that differ only in case; when there are none, the long
  // names of this 8.3 form.
  for (const bool shortForms : {false, true}) {
    const Table& table = shortForms ? byShortForm : byName;
    const uint32_t key = table.find(text, upper, hash);
    if (key == 0) continue;
    std::string_view best;
    bool any = false;
    for (uint32_t e = table.keys[key - 1].first; e != 0;) {
      const Entry& entry = entries[e - 1];
      const std::string_view name = all.substr(entry.at, entry.length);
      if (!entry.gone && (!any || Preferable(name, best))) {
        best = name;
        any = true;
      }
      e = shortForms ? entry.nextSameShortForm : entry.nextSameName;
    }
    if (any) {
      found.assign(best);
      return true;
    }
  }
  return false;
}

void DirectoryListings::Listing::takeTimes(const struct stat& st) {
  inode = st.st_ino;
  device = st.st_dev;
  modified = st.st_mtim;
  changed = st.st_ctim;
}

bool DirectoryListings::Listing::sameTimes(const struct stat& st) const {
  return inode == st.st_ino && device == st.st_dev && modified.tv_sec == st.st_mtim.tv_sec &&
         modified.tv_nsec == st.st_mtim.tv_nsec && changed.tv_sec == st.st_ctim.tv_sec &&
         changed.tv_nsec == st.st_ctim.tv_nsec;
}

DirectoryListings::~DirectoryListings() {
  if (ahead_.valid()) ahead_.wait();
}

void DirectoryListings::readAhead(const std::string& directory, off_t smallest) {
  if (ahead_.valid()) return;
  struct stat st {};
  if (::stat(directory.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_size < smallest) return;
  if (auto it = listings_.find(directory); it != listings_.end() && it->second.sameTimes(st)) return;
  const SignalsHeld held;
  try {
    ahead_ = std::async(std::launch::async, [directory]() -> std::unique_ptr<Listing> {
      try {
        // The times are taken before the names are read: a change made
        // while they are read keeps the index from being used.
        struct stat times {};
        if (::stat(directory.c_str(), &times) != 0) return nullptr;
        auto listing = std::make_unique<Listing>();
        if (!listing->read(directory, times)) return nullptr;
        return listing;
      } catch (const std::exception&) {
        return nullptr;  // (out of memory, say) the first look reads the directory itself
      }
    });
    aheadDirectory_ = directory;
  } catch (const std::system_error&) {
    // No thread to be had: the directory is read when it is first looked into.
  }
}

void DirectoryListings::takeReadAhead(const std::string& directory) {
  if (!ahead_.valid() || directory != aheadDirectory_) return;
  std::unique_ptr<Listing> listing = ahead_.get();
  aheadDirectory_.clear();
  if (listing == nullptr) return;
  ++reads_;
  struct stat st {};
  if (::stat(directory.c_str(), &st) != 0 || !listing->sameTimes(st)) return;
  if (listings_.size() >= kListingsKept && listings_.find(directory) == listings_.end()) listings_.clear();
  listings_[directory] = std::move(*listing);
}

DirectoryListings::Listing* DirectoryListings::current(const std::string& directory) {
  takeReadAhead(directory);
  struct stat st {};
  if (::stat(directory.c_str(), &st) != 0) return nullptr;
  auto it = listings_.find(directory);
  if (it != listings_.end() && it->second.sameTimes(st)) return &it->second;
  // The times are taken before the names are read: a change made while
  // they are read makes the next look read them again.
  Listing listing;
  if (!listing.read(directory, st)) return nullptr;
  ++reads_;
  if (it != listings_.end()) {
    it->second = std::move(listing);
    return &it->second;
  }
  if (listings_.size() >= kListingsKept) listings_.clear();
  return &(listings_[directory] = std::move(listing));
}

bool DirectoryListings::match(const std::string& directory, const std::string& name, std::string& found) {
  Listing* listing = current(directory);
  return listing != nullptr && listing->match(UpperText(name), found);
}

const std::vector<std::string>* DirectoryListings::temporaries(const std::string& directory) {
  Listing* listing = current(directory);
  return listing == nullptr ? nullptr : &listing->temporaries;
}

DirectoryListings::Change::Change(DirectoryListings& listings, std::string directory)
    : listings_(listings), directory_(std::move(directory)) {
  listings_.takeReadAhead(directory_);
  auto& kept = listings_.listings_;
  auto it = kept.find(directory_);
  if (it == kept.end()) return;
  struct stat st {};
  if (::stat(directory_.c_str(), &st) != 0 || !it->second.sameTimes(st)) kept.erase(it);
}

DirectoryListings::Change::~Change() {
  auto& kept = listings_.listings_;
  auto it = kept.find(directory_);
  if (it == kept.end()) return;
  struct stat st {};
  if (::stat(directory_.c_str(), &st) != 0) {
    kept.erase(it);
    return;
  }
  for (const std::string& name : removed_) it->second.remove(name);
  for (const std::string& name : added_) it->second.add(name, false);
  it->second.takeTimes(st);
}

struct DosFiles::Handle {
  int fd = -1;
  bool nullDevice = false;
  bool created = false;
  std::string device;
  std::string host;
};

// A DOS path resolved to a host path: the root it lies under (a drive's or
// a host home directory's) and the host names below it.
struct DosFiles::Resolved {
  char drive = 0;  // the drive it lies on; 0 for a host directory outside the drives
  std::string root;
  std::vector<std::string> names;
  bool found = true;  // the last component exists (a path naming a root always does)
  mode_t lastMode = 0;  // its file type as found (no link followed), 0 when not known
  bool ordinary() const { return found && !names.empty() && S_ISREG(lastMode); }
  std::string host() const { return JoinHost(root, names); }
  std::string parent() const {
    std::vector<std::string> up = names;
    if (!up.empty()) up.pop_back();
    return JoinHost(root, up);
  }
  std::string last() const { return names.empty() ? std::string() : names.back(); }
};

DosFiles::DosFiles() {
  for (char letter = 'A'; letter <= 'Z'; ++letter) {
    const std::string variable = std::string("PELMORIN_DRIVE_") + letter;
    const char* value = std::getenv(variable.c_str());
    if (value != nullptr && *value != '\0') mapDrive(letter, value);
  }
  if (!driveMapped('C')) {
    const std::string directory = DefaultDriveC();
    if (!directory.empty()) mapDrive('C', directory);
  }
  // The program starts in the directory it was started in: on the drive
  // that holds it, or as a host directory of its own.
  const std::string start = NormalHostDirectory(WorkingDirectory());
  Resolved r;
  if (resolve(start, r, true)) return;
  if (r.drive != 0) {
    currentDrive_ = r.drive;
    driveCurrent_[r.drive] = r.names;
  } else {
    hostRoot_ = r.root;
    hostCurrent_ = r.names;
    hostRoots_.push_back(r.root);
  }
}

std::string DosFiles::DefaultDriveC() {
  const char* home = std::getenv("HOME");
  std::string directory = home != nullptr ? home : "";
  if (directory.empty()) {
    if (const passwd* pw = ::getpwuid(::getuid()); pw != nullptr && pw->pw_dir != nullptr) directory = pw->pw_dir;
  }
  return directory;
}

std::string DosFiles::dosPathOf(const std::string& hostDirectory) const {
  std::error_code error;
  const std::filesystem::path target = std::filesystem::canonical(hostDirectory, error);
  if (error) return std::string();
  // The drive whose root holds the directory most closely.
  char best = 0;
  std::filesystem::path bestRoot;
  for (const auto& [letter, root] : drives_) {
    const std::filesystem::path canonicalRoot = std::filesystem::canonical(root, error);
    if (error) continue;
    const std::filesystem::path below = target.lexically_relative(canonicalRoot);
    if (below.empty() || *below.begin() == "..") continue;
    if (best == 0 || canonicalRoot.string().size() > bestRoot.string().size()) {
      best = letter;
      bestRoot = canonicalRoot;
    }
  }
  if (best == 0) return std::string();
  std::string path = std::string(1, best) + ":\\";
  for (const auto& name : target.lexically_relative(bestRoot)) {
    if (name == ".") continue;
    std::string dosName;
    if (!DosName(name.string(), dosName)) return std::string();
    path += ShortForm(dosName) + "\\";
  }
  std::string host;
  if (hostPath(path, host)) return std::string();
  const std::filesystem::path reached = std::filesystem::canonical(host, error);
  return !error && reached == target ? path : std::string();
}

DosFiles::~DosFiles() {
  for (auto& entry : handles_) {
    if (entry.second->fd >= 0) ::close(entry.second->fd);
  }
}

void DosFiles::mapDrive(char letter, const std::string& hostDirectory) {
  letter = Upper(letter);
  if (letter < 'A' || letter > 'Z') return;
  if (hostDirectory.empty()) {
    drives_.erase(letter);
    driveCurrent_.erase(letter);
    // Without its drive the current drive is C: again, as after a start.
    if (letter == currentDrive_) currentDrive_ = 'C';
    return;
  }
  drives_[letter] = NormalHostDirectory(hostDirectory);
  driveCurrent_[letter].clear();
}

bool DosFiles::driveMapped(char letter) const { return drives_.count(Upper(letter)) != 0; }

std::string DosFiles::driveRoot(char letter) const {
  auto it = drives_.find(Upper(letter));
  return it == drives_.end() ? std::string() : it->second;
}

std::string DosFiles::deviceOf(const Resolved& r) const {
  return std::string(1, r.drive != 0 ? r.drive : currentDrive_) + ":";
}

DosError DosFiles::resolve(const std::string& path, Resolved& out, bool anyHost) const {
  out = Resolved{};
  std::string rest = path;
  const std::string currentDevice = std::string(1, currentDrive_) + ":";
  const bool hostForm = !path.empty() && path[0] == '/';
  if (hostForm) {
    out.root = "/";
  } else if (path.size() >= 2 && path[1] == ':' && std::isalpha(static_cast<unsigned char>(path[0]))) {
    out.drive = Upper(path[0]);
    rest = path.substr(2);
    auto it = drives_.find(out.drive);
    if (it == drives_.end()) return Failure(dos::kPathNotFound, deviceOf(out));
    out.root = it->second;
    if (rest.empty() || !IsSeparator(rest[0])) out.names = driveCurrent_.at(out.drive);
  } else if (!rest.empty() && IsSeparator(rest[0])) {
    out.drive = currentDrive_;
    auto it = drives_.find(out.drive);
    if (it == drives_.end()) return Failure(dos::kPathNotFound, currentDevice);
    out.root = it->second;
  } else if (!hostRoot_.empty()) {
    out.root = hostRoot_;
    out.names = hostCurrent_;
  } else {
    out.drive = currentDrive_;
    auto it = drives_.find(out.drive);
    if (it == drives_.end()) return Failure(dos::kPathNotFound, currentDevice);
    out.root = it->second;
    out.names = driveCurrent_.at(out.drive);
  }
  const std::string device = deviceOf(out);
  if (!IsDirectory(out.root)) {
    // A drive whose directory is missing is a drive without its disk.
    return Failure(out.drive != 0 && !hostForm ? dos::kDiskNotReady : dos::kPathNotFound, device);
  }

  const std::vector<std::string> parts = SplitPath(rest);
  for (size_t i = 0; i < parts.size(); ++i) {
    std::string part = parts[i];
    // "NAME." is DOS's way of writing a name without an extension.
    if (part.size() > 1 && part.back() == '.' && part.find('.') == part.size() - 1) part.pop_back();
    const bool last = i + 1 == parts.size();
    if (part == ".") continue;
    if (part == "..") {
      if (out.names.empty()) return Failure(dos::kPathNotFound, device);
      out.names.pop_back();
      out.lastMode = 0;
      continue;
    }
    if (!ValidComponent(part)) return Failure(dos::kBadFileName, device);
    if (!hostForm) part = HostName(part);
    std::string found;
    if (FindEntry(out.host(), part, found, listings_, out.lastMode)) {
      out.names.push_back(found);
      // A directory seen as one needs no second look; a link does.
      if (!last && !S_ISDIR(out.lastMode) && !IsDirectory(out.host())) return Failure(dos::kPathNotFound, device);
    } else {
      if (!last) return Failure(dos::kPathNotFound, device);
      out.names.push_back(UpperText(part));
      out.found = false;
    }
  }

  if (hostForm) {
    // A host path counts as lying on the drive or host home directory
    // that holds it (the longest root that is a prefix of it).
    const std::vector<std::string> full = out.names;
    size_t best = 0;
    bool matched = false;
    auto consider = [&](char drive, const std::string& root) {
      const std::vector<std::string> rootNames = HostComponents(root);
      if (rootNames.size() > full.size() || (matched && rootNames.size() < best)) return;
      if (!std::equal(rootNames.begin(), rootNames.end(), full.begin())) return;
      matched = true;
      best = rootNames.size();
      out.drive = drive;
      out.root = root;
      out.names.assign(full.begin() + static_cast<std::ptrdiff_t>(rootNames.size()), full.end());
    };
    for (const std::string& root : hostRoots_) consider(0, root);
    for (const auto& [letter, root] : drives_) consider(letter, root);
    if (!matched) {
      if (!anyHost) return Failure(dos::kPathNotFound, currentDevice);
      out.drive = 0;
      out.root = JoinHost("", full);
      out.names.clear();
      if (!out.found) {
        // Keep the missing last name below its parent.
        std::vector<std::string> up = full;
        out.names.push_back(up.back());
        up.pop_back();
        out.root = JoinHost("", up);
      }
    }
  }
  return {};
}

DosError DosFiles::selectDrive(char letter) {
  letter = Upper(letter);
  if (!driveMapped(letter)) return Failure(dos::kPathNotFound, std::string(1, letter) + ":");
  currentDrive_ = letter;
  hostRoot_.clear();
  hostCurrent_.clear();
  return {};
}

DosError DosFiles::changeDirectory(const std::string& path) {
  Resolved r;
  if (DosError e = resolve(path, r, true)) return e;
  const std::string host = r.host();
  if (!r.found || !IsDirectory(host)) return Failure(dos::kPathNotFound, deviceOf(r));
  if (::access(host.c_str(), X_OK) != 0) return Failure(CodeFromErrno(errno, FileStep::Enter), deviceOf(r));
  const bool hostForm = !path.empty() && path[0] == '/';
  if (r.drive == 0) {
    // A host directory outside the drives becomes the current directory
    // and, entered by a host path, a root that ".." does not leave.
    hostRoot_ = r.root;
    hostCurrent_ = r.names;
    if (std::find(hostRoots_.begin(), hostRoots_.end(), r.root) == hostRoots_.end()) hostRoots_.push_back(r.root);
    return {};
  }
  driveCurrent_[r.drive] = r.names;
  // A host path is the current directory from now on, on whatever drive it
  // lies; a DOS path changes only its drive's current directory.
  if (hostForm || r.drive == currentDrive_) {
    currentDrive_ = r.drive;
    hostRoot_.clear();
    hostCurrent_.clear();
  }
  return {};
}

void DosFiles::admitHostDirectory(const std::string& hostDirectory) {
  if (hostDirectory.empty() || !IsDirectory(hostDirectory)) return;
  const std::string root = NormalHostDirectory(hostDirectory);
  if (std::find(hostRoots_.begin(), hostRoots_.end(), root) == hostRoots_.end()) hostRoots_.push_back(root);
}

std::string DosFiles::currentHostDirectory() const {
  if (!hostRoot_.empty()) return JoinHost(hostRoot_, hostCurrent_);
  auto it = drives_.find(currentDrive_);
  if (it == drives_.end()) return std::string();
  return JoinHost(it->second, driveCurrent_.at(currentDrive_));
}

std::string DosFiles::currentDirectory(char letter) const {
  letter = Upper(letter);
  auto it = driveCurrent_.find(letter);
  if (it == driveCurrent_.end()) return std::string();
  std::string out = std::string(1, letter) + ":\\";
  for (size_t i = 0; i < it->second.size(); ++i) {
    if (i > 0) out += '\\';
    std::string name;
    out += DosName(it->second[i], name) ? UpperText(name) : UpperText(it->second[i]);
  }
  return out;
}

DosError DosFiles::makeDirectory(const std::string& dosPath) {
  Resolved r;
  if (DosError e = resolve(dosPath, r, false)) return e;
  if (r.names.empty() || r.found) return Failure(dos::kAccessError, deviceOf(r));
  if (DirectoryNobodyMayWrite(r.parent())) return Failure(dos::kPermissionDenied, deviceOf(r));
  DirectoryListings::Change change(listings_, r.parent());
  if (::mkdir(r.host().c_str(), 0777) != 0) return Failure(CodeFromErrno(errno, FileStep::Create), deviceOf(r));
  change.added(r.last());
  return {};
}

DosError DosFiles::hostPath(const std::string& dosPath, std::string& host) const {
  Resolved r;
  if (DosError e = resolve(dosPath, r, false)) return e;
  host = r.host();
  return {};
}

void DosFiles::readDirectoryAhead(const std::string& dosDirectory, off_t smallest) const {
  Resolved r;
  // (A trailing "." names the directory itself, with or without a
  // separator before it.)
  if (resolve(dosDirectory + ".", r, false) || !r.found) return;
  listings_.readAhead(r.host(), smallest);
}

bool DosFiles::exists(const std::string& dosPath) const {
  Resolved r;
  if (resolve(dosPath, r, false)) return false;
  struct stat st {};
  return r.found && ::stat(r.host().c_str(), &st) == 0;
}

bool DosFiles::directoryExists(const std::string& dosPath) const {
  Resolved r;
  return !resolve(dosPath, r, false) && r.found && IsDirectory(r.host());
}

DosError DosFiles::readFile(const std::string& dosPath, std::string& bytes) const {
  bytes.clear();
  Resolved r;
  if (DosError e = resolve(dosPath, r, false)) return e;
  const std::string device = deviceOf(r);
  if (!r.names.empty() && IsNullDevice(r.last())) return {};
  if (!r.found || r.names.empty()) return Failure(r.names.empty() ? dos::kAccessError : dos::kFileNotFound, device);
  if (const int err = fault(HostCall::Open, r.host())) return Failure(CodeFromErrno(err, FileStep::Read), device);
  int code = 0;
  const int fd = OpenOrdinaryFile(r.host(), O_RDONLY, FileStep::Read, code, r.ordinary());
  if (fd < 0) return Failure(code, device);
  char buffer[65536];
  for (;;) {
    if (const int err = fault(HostCall::Read, r.host())) {
      ::close(fd);
      bytes.clear();
      return Failure(CodeFromErrno(err, FileStep::Read), device);
    }
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      const int err = errno;
      ::close(fd);
      bytes.clear();
      return Failure(CodeFromErrno(err, FileStep::Read), device);
    }
    if (n == 0) break;
    bytes.append(buffer, static_cast<size_t>(n));
  }
  ::close(fd);
  return {};
}

DosError DosFiles::replaceFile(const std::string& dosPath, const std::string& bytes) {
  Resolved r;
  if (DosError e = resolve(dosPath, r, false)) return e;
  const std::string device = deviceOf(r);
  if (r.names.empty()) return Failure(dos::kAccessError, device);
  if (IsNullDevice(r.last())) return {};
  std::string target = r.host();
  struct stat old {};
  bool hadOld = false;
  if (r.found) {
    struct stat link {};
    if (::lstat(target.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
      // Replace the file the link points to, not the link.
      if (char* real = ::realpath(target.c_str(), nullptr)) {
        target = real;
        std::free(real);
      }
    }
    if (::stat(target.c_str(), &old) == 0) {
      // Only an ordinary file is replaced: a device node, a named pipe or a
      // socket (reached through a link, say) is left as it is.
      if (!S_ISREG(old.st_mode)) return Failure(dos::kAccessError, device);
      hadOld = true;
      // A file the user may not write keeps its content: the read-only
      // attribute.
      if (::access(target.c_str(), W_OK) != 0) return Failure(CodeFromErrno(errno, FileStep::Write), device);
      if (ReadOnlyMode(old.st_mode)) return Failure(dos::kAccessError, device);
    }
  }
  const std::string directory = target.substr(0, target.rfind('/') == 0 ? 1 : target.rfind('/'));
  const std::string targetName = target.substr(target.rfind('/') + 1);
  if (DirectoryNobodyMayWrite(directory)) return Failure(dos::kPermissionDenied, device);

  // What the save leaves changed in the directory goes into its index:
  // the stale temporary files removed, and the file (when it is new).
  std::vector<std::string> stale;
  if (const std::vector<std::string>* temporaries = listings_.temporaries(directory)) stale = *temporaries;
  DirectoryListings::Change change(listings_, directory);
  for (const std::string& name : RemoveStaleTemporaries(directory, stale)) change.removed(name);
  // A new file beside the old one, under a name no DOS listing shows,
  // locked while it is written.
  std::random_device seed;
  std::mt19937 random(seed());
  std::string temporary;
  int fd = -1;
  if (const int err = fault(HostCall::Open, target)) return Failure(CodeFromErrno(err, FileStep::Create), device);
  for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    temporary = JoinHost(directory, {std::string(kTemporaryPrefix) + std::to_string(random() % 100000000u) +
                                     std::string(kTemporarySuffix)});
    fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EEXIST) return Failure(CodeFromErrno(errno, FileStep::Create), device);
  }
  if (fd < 0) return Failure(dos::kAccessError, device);
  LockOpenFile(fd, F_WRLCK);

  int err = fault(HostCall::Write, target);
  bool ok = err == 0 && WriteAll(fd, bytes, -1, err);
  if (ok && hadOld) {
    // Keep the old file's permissions and, where allowed, its owner.
    if (::fchmod(fd, old.st_mode & 07777) != 0) { /* the new file keeps its default mode */ }
    if (::fchown(fd, old.st_uid, old.st_gid) != 0) { /* only possible for its owner or root */ }
  }
  if (ok && (err = fault(HostCall::Sync, target)) != 0) ok = false;
  if (ok && ::fsync(fd) != 0) {
    err = errno;
    ok = false;
  }
  if (::close(fd) != 0 && ok) {
    err = errno;
    ok = false;
  }
  if (ok && (err = fault(HostCall::Rename, target)) != 0) ok = false;
  if (ok && ::rename(temporary.c_str(), target.c_str()) != 0) {
    err = errno;
    ok = false;
  }
  if (!ok) {
    ::unlink(temporary.c_str());
    return Failure(CodeFromErrno(err, FileStep::Write), device);
  }
  change.added(targetName);
  // Make the rename itself durable.
  const int dirFd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd >= 0) {
    if (::fsync(dirFd) != 0) { /* some file systems cannot sync a directory */ }
    ::close(dirFd);
  }
  return {};
}

DosError DosFiles::removeFile(const std::string& dosPath) {
  Resolved r;
  if (DosError e = resolve(dosPath, r, false)) return e;
  const std::string device = deviceOf(r);
  if (r.names.empty() || IsDirectory(r.host())) return Failure(dos::kAccessError, device);
  if (!r.found) return Failure(dos::kFileNotFound, device);
  if (DirectoryNobodyMayWrite(r.parent())) return Failure(dos::kPermissionDenied, device);
  DirectoryListings::Change change(listings_, r.parent());
  if (::unlink(r.host().c_str()) != 0) return Failure(CodeFromErrno(errno, FileStep::Create), device);
  change.removed(r.last());
  return {};
}

DosError DosFiles::open(const std::string& dosPath, OpenMode mode, int& handle) {
  handle = 0;
  Resolved r;
  if (DosError e = resolve(dosPath, r, false)) return e;
  auto h = std::make_unique<Handle>();
  h->device = deviceOf(r);
  h->host = r.host();
  if (r.names.empty()) return Failure(dos::kAccessError, h->device);
  if (IsNullDevice(r.last())) {
    h->nullDevice = true;
    h->fd = ::open("/dev/null", O_RDWR | O_CLOEXEC);
    if (h->fd < 0) return Failure(CodeFromErrno(errno, FileStep::Read), h->device);
  } else if (mode == OpenMode::Read) {
    if (!r.found) return Failure(dos::kFileNotFound, h->device);
    if (const int err = fault(HostCall::Open, r.host())) return Failure(CodeFromErrno(err, FileStep::Read), h->device);
    int code = 0;
    h->fd = OpenOrdinaryFile(r.host(), O_RDONLY, FileStep::Read, code, r.ordinary());
    if (h->fd < 0) return Failure(code, h->device);
  } else if (!r.found) {
    if (const int err = fault(HostCall::Open, r.host())) return Failure(CodeFromErrno(err, FileStep::Create), h->device);
    if (DirectoryNobodyMayWrite(r.parent())) return Failure(dos::kPermissionDenied, h->device);
    // A file without a name answers whether one could be made here (the
    // directory writable, room for it) and vanishes with its close: no
    // moment exists in which an empty file stands under the name.
#ifdef O_TMPFILE
    h->fd = ::open(r.parent().c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0666);
    if (h->fd < 0 && errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) {
      return Failure(CodeFromErrno(errno, FileStep::Create), h->device);
    }
#endif
    if (h->fd < 0) {
      DirectoryListings::Change change(listings_, r.parent());
      h->fd = ::open(r.host().c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
      if (h->fd < 0) return Failure(CodeFromErrno(errno, FileStep::Create), h->device);
      change.added(r.last());
      h->created = true;
    }
  } else {
    if (const int err = fault(HostCall::Open, r.host())) return Failure(CodeFromErrno(err, FileStep::Write), h->device);
    int code = 0;
    h->fd = OpenOrdinaryFile(r.host(), O_RDWR, FileStep::Write, code, r.ordinary());
    if (h->fd < 0) return Failure(code, h->device);
  }
  handle = nextHandle_++;
  handles_[handle] = std::move(h);
  return {};
}

DosError DosFiles::length(int handle, int64_t& bytes) {
  bytes = 0;
  auto it = handles_.find(handle);
  if (it == handles_.end()) return Failure(dos::kBadFileName, std::string());
  struct stat st {};
  if (::fstat(it->second->fd, &st) != 0) return Failure(CodeFromErrno(errno, FileStep::Read), it->second->device);
  bytes = S_ISREG(st.st_mode) ? static_cast<int64_t>(st.st_size) : 0;
  return {};
}

DosError DosFiles::readAt(int handle, int64_t position, size_t count, std::string& bytes) {
  bytes.clear();
  auto it = handles_.find(handle);
  if (it == handles_.end() || position < 0) return Failure(dos::kBadFileName, std::string());
  if (const int err = fault(HostCall::Read, it->second->host)) {
    return Failure(CodeFromErrno(err, FileStep::Read), it->second->device);
  }
  bytes.resize(count);
  size_t done = 0;
  while (done < count) {
    const ssize_t n = ::pread(it->second->fd, bytes.data() + done, count - done,
                              static_cast<off_t>(position + static_cast<int64_t>(done)));
    if (n < 0) {
      if (errno == EINTR) continue;
      const int err = errno;
      bytes.clear();
      return Failure(CodeFromErrno(err, FileStep::Read), it->second->device);
    }
    if (n == 0) break;
    done += static_cast<size_t>(n);
  }
  bytes.resize(done);
  return {};
}

DosError DosFiles::writeAt(int handle, int64_t position, const std::string& bytes) {
  auto it = handles_.find(handle);
  if (it == handles_.end() || position < 0) return Failure(dos::kBadFileName, std::string());
  Handle& h = *it->second;
  if (h.nullDevice) return {};
  int err = fault(HostCall::Write, h.host);
  if (err != 0 || !WriteAll(h.fd, bytes, position, err)) return Failure(CodeFromErrno(err, FileStep::Write), h.device);
  return {};
}

DosError DosFiles::sync(int handle) {
  auto it = handles_.find(handle);
  if (it == handles_.end()) return Failure(dos::kBadFileName, std::string());
  if (it->second->nullDevice) return {};
  if (::fsync(it->second->fd) != 0 && errno != EINVAL && errno != EROFS) {
    return Failure(CodeFromErrno(errno, FileStep::Write), it->second->device);
  }
  return {};
}

bool DosFiles::createdByOpen(int handle) const {
  auto it = handles_.find(handle);
  return it != handles_.end() && it->second->created;
}

void DosFiles::close(int handle) {
  auto it = handles_.find(handle);
  if (it == handles_.end()) return;
  if (it->second->fd >= 0) ::close(it->second->fd);
  handles_.erase(it);
}

namespace {

// The 8.3 form of a host name: upper case, a name of 1-8 and an extension
// of 0-3 characters DOS allows. False when the name has no such form.
bool ShortName(const std::string& name, std::string& base, std::string& extension) {
  const size_t dot = name.find('.');
  base = UpperText(name.substr(0, dot));
  extension = dot == std::string::npos ? std::string() : UpperText(name.substr(dot + 1));
  if (base.empty() || base.size() > 8 || extension.size() > 3) return false;
  if (extension.find('.') != std::string::npos) return false;
  for (char c : base + extension) {
    const auto u = static_cast<unsigned char>(c);
    const bool allowed = (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || u >= 128 ||
                         std::strchr("!#$%&'()-@^_`{}~", c) != nullptr;
    if (!allowed) return false;
  }
  return true;
}

// A DOS wildcard field: "*" fills the rest with "?", and "?" matches any
// character, the blank padding included.
std::string PatternField(const std::string& text, size_t width) {
  std::string out;
  for (char c : text) {
    if (out.size() == width) break;
    if (c == '*') {
      out.append(width - out.size(), '?');
      break;
    }
    out += Upper(c);
  }
  out.append(width - out.size(), ' ');
  return out;
}

bool FieldMatches(const std::string& pattern, std::string value, size_t width) {
  value.append(width - value.size(), ' ');
  for (size_t i = 0; i < width; ++i) {
    if (pattern[i] != '?' && pattern[i] != value[i]) return false;
  }
  return true;
}

}  // namespace

DosError DosFiles::list(const std::string& dosDirectory, const std::string& pattern, std::vector<std::string>& names,
                        uint64_t& freeBytes) const {
  names.clear();
  freeBytes = 0;
  Resolved r;
  if (DosError e = resolve(dosDirectory, r, false)) return e;
  const std::string device = deviceOf(r);
  const std::string directory = r.host();
  if (!r.found || !IsDirectory(directory)) return Failure(dos::kPathNotFound, device);
  if (DosError e = freeSpace(dosDirectory, freeBytes)) return e;

  const size_t dot = pattern.find('.');
  const std::string patternBase = PatternField(pattern.substr(0, dot), 8);
  const std::string patternExtension =
      PatternField(dot == std::string::npos ? std::string() : pattern.substr(dot + 1), 3);

  DIR* dir = ::opendir(directory.c_str());
  if (dir == nullptr) return Failure(CodeFromErrno(errno, FileStep::Enter), device);
  while (const dirent* entry = ::readdir(dir)) {
    const std::string name = entry->d_name;
    std::string dosName, base, extension;
    if (!DosName(name, dosName) || !ShortName(dosName, base, extension)) continue;
    struct stat st {};
    if (::stat(JoinHost(directory, {name}).c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
    if (!FieldMatches(patternBase, base, 8) || !FieldMatches(patternExtension, extension, 3)) continue;
    names.push_back(extension.empty() ? base : base + "." + extension);
  }
  ::closedir(dir);
  std::sort(names.begin(), names.end());
  names.erase(std::unique(names.begin(), names.end()), names.end());
  if (names.empty()) return Failure(dos::kFileNotFound, device);
  return {};
}

DosError DosFiles::freeSpace(const std::string& dosPath, uint64_t& bytes) const {
  bytes = 0;
  Resolved r;
  if (DosError e = resolve(dosPath, r, false)) return e;
  struct statvfs vfs {};
  const std::string where = r.found ? r.host() : r.parent();
  if (::statvfs(where.c_str(), &vfs) != 0) return Failure(CodeFromErrno(errno, FileStep::Enter), deviceOf(r));
  bytes = static_cast<uint64_t>(vfs.f_bavail) * static_cast<uint64_t>(vfs.f_frsize);
  return {};
}

int DosFiles::CodeFromErrno(int err, FileStep step) {
  switch (err) {
    case 0:
      return 0;
    case ENOENT:
      return step == FileStep::Read || step == FileStep::Write ? dos::kFileNotFound : dos::kPathNotFound;
    case ENOTDIR:
    case ELOOP:
      return dos::kPathNotFound;
    case EACCES:
    case EPERM:
      // A file the user may not read or write carries the read-only
      // attribute; a directory the user may not write is a protected disk;
      // a directory that cannot be entered is not there for the program.
      if (step == FileStep::Create) return dos::kPermissionDenied;
      if (step == FileStep::Enter) return dos::kPathNotFound;
      return dos::kAccessError;
    case EROFS:
      return dos::kPermissionDenied;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return dos::kDiskFull;
    case EMFILE:
    case ENFILE:
      return dos::kTooManyFiles;
    case EIO:
      return dos::kMediaError;
    case ENAMETOOLONG:
    case EINVAL:
    case EILSEQ:
      return dos::kBadFileName;
    case ENXIO:
    case ENODEV:
    case ENOMEDIUM:
    case EAGAIN:
    case EBUSY:
      return dos::kDiskNotReady;
    case ENOMEM:
      return dos::kOutOfMemory;
    default:
      // EISDIR, EEXIST, ETXTBSY and anything unforeseen.
      return dos::kAccessError;
  }
}

}  // namespace pel
