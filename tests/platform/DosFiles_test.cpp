#include "screen/platform/DosFiles.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

namespace pel {
namespace {

namespace fs = std::filesystem;

// A small tree of two drives and a directory outside both:
//   C/phrases/Phrase1.dat  C/-99/CLIST.DAT  C/Records/  C/link -> outside
//   D/DATA.TXT  D/Sub/
//   outside/secret.txt
class DosFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/pel-dos-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    root = pattern;
    fs::create_directories(root / "C" / "phrases");
    fs::create_directories(root / "C" / "-99");
    fs::create_directories(root / "C" / "Records");
    fs::create_directories(root / "D" / "Sub");
    fs::create_directories(root / "outside");
    Write(root / "C" / "phrases" / "Phrase1.dat", "phrases");
    Write(root / "C" / "-99" / "CLIST.DAT", "class");
    Write(root / "D" / "DATA.TXT", "data");
    Write(root / "outside" / "secret.txt", "secret");
    fs::create_directory_symlink(root / "outside", root / "C" / "link");
    for (char letter = 'A'; letter <= 'Z'; ++letter) dos.mapDrive(letter, "");
    dos.mapDrive('C', (root / "C").string());
    dos.mapDrive('D', (root / "D").string());
    ASSERT_FALSE(dos.selectDrive('C'));
  }
  void TearDown() override {
    std::error_code ignored;
    fs::permissions(root / "C" / "Records", fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(root, ignored);
  }

  static void Write(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }
  static std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  std::string Host(const std::string& dosPath) {
    std::string host;
    const DosError e = dos.hostPath(dosPath, host);
    if (e) return "error " + std::to_string(e.code) + " " + e.device;
    return fs::path(host).lexically_relative(root).generic_string();
  }
  std::vector<std::string> Entries(const fs::path& directory) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(directory)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  static bool Privileged() { return ::geteuid() == 0; }

  fs::path root;
  DosFiles dos;
};

TEST_F(DosFilesTest, DosPathsMapToHostPaths) {
  struct Case {
    const char* dosPath;
    const char* expected;
  };
  const Case cases[] = {
      {"PHRASES\\PHRASE1.DAT", "C/phrases/Phrase1.dat"},     // found without regard to case
      {"phrases\\phrase1.dat", "C/phrases/Phrase1.dat"},
      {"PHRASES\\PHRASE2.DAT", "C/phrases/PHRASE2.DAT"},     // a new name in upper case
      {"phrases\\new.dat", "C/phrases/NEW.DAT"},
      {"-99\\CLIST.DAT", "C/-99/CLIST.DAT"},
      {"C:\\RECORDS\\", "C/Records"},
      {"c:\\records", "C/Records"},
      {"D:DATA.TXT", "D/DATA.TXT"},
      {"d:\\data.txt", "D/DATA.TXT"},
      {"D:.", "D"},
      {"", "C"},
      {".\\PHRASES\\.\\PHRASE1.DAT", "C/phrases/Phrase1.dat"},
      {"PHRASES\\..\\-99\\CLIST.DAT", "C/-99/CLIST.DAT"},
      {"\\-99\\CLIST.DAT", "C/-99/CLIST.DAT"},
      {"PHRASES/PHRASE1.DAT", "C/phrases/Phrase1.dat"},      // a slash separates too
      {"PHRASES.\\PHRASE1.DAT", "C/phrases/Phrase1.dat"},    // a name without extension
      {"-99\\NEW.", "C/-99/NEW"},
      {"LINK\\SECRET.TXT", "C/link/secret.txt"},              // a link inside the drive is followed
      {"..\\outside\\secret.txt", "error 76 C:"},             // no climbing out of the drive
      {"C:\\..\\outside", "error 76 C:"},
      {"PHRASES\\..\\..\\C\\-99", "error 76 C:"},
      {"D:..\\C", "error 76 D:"},
      {"MISSING\\X.DAT", "error 76 C:"},
      {"PHRASES\\PHRASE1.DAT\\X", "error 76 C:"},             // a file is no directory
      {"E:\\X.DAT", "error 76 E:"},                           // a drive without a mapping
      {"PHR*.DAT", "error 52 C:"},
      {"A?B.DAT", "error 52 C:"},
      {"BAD|NAME", "error 52 C:"},
  };
  for (const Case& c : cases) EXPECT_EQ(Host(c.dosPath), c.expected) << c.dosPath;
}

TEST_F(DosFilesTest, LongHostNamesAreReachedByTheir83Form) {
  for (const char* name : {"My Records", "Documents", "report.backup", "Twin Files A", "twinfiles b"}) {
    fs::create_directory(root / "C" / name);
  }
  fs::create_directory(root / "C" / "Records Old");  // RECORDSO: no clash with Records
  struct Case {
    const char* dosPath;
    const char* expected;
  };
  const Case cases[] = {
      {"C:\\MYRECORD\\", "C/My Records"},
      {"DOCUMENT\\TOM.REC", "C/Documents/TOM.REC"},
      {"REPORT.BAC", "C/report.backup"},
      {"RECORDS", "C/Records"},    // the name itself comes before a short form
      {"RECORDSO", "C/Records Old"},
      {"TWINFILE", "C/Twin Files A"},  // two long names of one short form: the first
      {"DOCUMEN", "C/DOCUMEN"},       // no prefix matching
  };
  for (const Case& c : cases) EXPECT_EQ(Host(c.dosPath), c.expected) << c.dosPath;
}

TEST_F(DosFilesTest, NamesBeyondAsciiAreCodePage437InDosAndUtf8OnTheHost) {
  // Code page 437 137 is e with diaeresis, 142 A with diaeresis.
  ASSERT_FALSE(dos.replaceFile("RECORDS\\ZO\x89.REC", "x"));
  EXPECT_TRUE(fs::exists(root / "C" / "Records" / "ZO\u00cb.REC") || fs::exists(root / "C" / "Records" / "ZO\u00eb.REC"));
  EXPECT_EQ(Host("RECORDS\\ZO\x89.REC"), "C/Records/ZO\u00eb.REC");
  Write(root / "C" / "Records" / "\u00c4BY.REC", "x");
  Write(root / "C" / "Records" / "\u4e2d.REC", "x");  // no such character in the code page
  std::vector<std::string> names;
  uint64_t freeBytes = 0;
  EXPECT_FALSE(dos.list("RECORDS", "*.REC", names, freeBytes));
  EXPECT_EQ(names, (std::vector<std::string>{"ZO\x89.REC", "\x8e" "BY.REC"}));
  ASSERT_FALSE(dos.makeDirectory("\x8e" "RGER"));
  ASSERT_FALSE(dos.changeDirectory("\x8e" "RGER"));
  EXPECT_EQ(dos.currentDirectory('C'), "C:\\\x8e" "RGER");
  EXPECT_TRUE(fs::is_directory(root / "C" / "\u00c4RGER"));
}

TEST_F(DosFilesTest, HostPathsOnlyInsideTheDrivesOrTheHomeDirectory) {
  const std::string inside = (root / "C" / "PHRASES" / "PHRASE1.DAT").string();
  EXPECT_EQ(Host(inside), "C/phrases/Phrase1.dat");
  EXPECT_EQ(Host((root / "outside" / "secret.txt").string()), "error 76 C:");
  EXPECT_EQ(Host("/etc/passwd"), "error 76 C:");
  EXPECT_EQ(Host((root / "C" / ".." / "outside").string()), "error 76 C:");
}

TEST_F(DosFilesTest, EachDriveKeepsItsOwnCurrentDirectory) {
  ASSERT_FALSE(dos.changeDirectory("PHRASES"));
  EXPECT_EQ(Host("PHRASE1.DAT"), "C/phrases/Phrase1.dat");
  EXPECT_EQ(Host("..\\-99\\CLIST.DAT"), "C/-99/CLIST.DAT");
  EXPECT_EQ(dos.currentDirectory('C'), "C:\\PHRASES");

  // Changing D:'s directory leaves the current drive and its directory.
  ASSERT_FALSE(dos.changeDirectory("D:\\SUB"));
  EXPECT_EQ(dos.currentDrive(), 'C');
  EXPECT_EQ(Host("PHRASE1.DAT"), "C/phrases/Phrase1.dat");
  EXPECT_EQ(Host("D:X.DAT"), "D/Sub/X.DAT");
  EXPECT_EQ(Host("D:."), "D/Sub");

  ASSERT_FALSE(dos.selectDrive('d'));
  EXPECT_EQ(dos.currentDrive(), 'D');
  EXPECT_EQ(Host("X.DAT"), "D/Sub/X.DAT");
  EXPECT_EQ(Host("\\DATA.TXT"), "D/DATA.TXT");
  EXPECT_EQ(Host("C:PHRASE1.DAT"), "C/phrases/Phrase1.dat");
  EXPECT_EQ(fs::path(dos.currentHostDirectory()), root / "D" / "Sub");
}

TEST_F(DosFilesTest, ChangeDirectoryFailures) {
  struct Case {
    const char* path;
    int code;
    const char* device;
  };
  const Case cases[] = {
      {"MISSING", dos::kPathNotFound, "C:"},
      {"-99\\CLIST.DAT", dos::kPathNotFound, "C:"},  // a file
      {"..", dos::kPathNotFound, "C:"},
      {"Q:\\", dos::kPathNotFound, "Q:"},
      {"/no/such/directory", dos::kPathNotFound, "C:"},
  };
  for (const Case& c : cases) {
    const DosError e = dos.changeDirectory(c.path);
    EXPECT_EQ(e.code, c.code) << c.path;
    EXPECT_EQ(e.device, c.device) << c.path;
  }
  EXPECT_EQ(fs::path(dos.currentHostDirectory()), root / "C");
  const DosError e = dos.selectDrive('Q');
  EXPECT_EQ(e.code, dos::kPathNotFound);
  EXPECT_EQ(e.device, "Q:");
  EXPECT_EQ(dos.currentDrive(), 'C');
}

TEST_F(DosFilesTest, DriveWhoseDirectoryIsMissingIsNotReady) {
  dos.mapDrive('A', (root / "floppy").string());
  const DosError e = dos.changeDirectory("A:\\");
  EXPECT_EQ(e.code, dos::kDiskNotReady);
  EXPECT_EQ(e.device, "A:");
}

TEST_F(DosFilesTest, HostHomeDirectoryOutsideTheDrives) {
  // The program upper-cases PELDIR: the host path is found without regard to case.
  std::string upper = (root / "OUTSIDE").string();
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  ASSERT_FALSE(dos.changeDirectory(upper)) << upper;
  EXPECT_EQ(fs::path(dos.currentHostDirectory()), root / "outside");
  EXPECT_EQ(Host("SECRET.TXT"), "outside/secret.txt");
  EXPECT_EQ(Host("NEW.DAT"), "outside/NEW.DAT");
  EXPECT_EQ(Host("..\\C"), "error 76 C:");
  EXPECT_EQ(Host((root / "outside" / "secret.txt").string()), "outside/secret.txt");
  // Drive paths still reach the drives.
  EXPECT_EQ(Host("C:\\-99\\CLIST.DAT"), "C/-99/CLIST.DAT");
  EXPECT_EQ(Host("\\-99\\CLIST.DAT"), "C/-99/CLIST.DAT");

  // Subdirectories of the home directory, and back.
  fs::create_directory(root / "outside" / "Sub");
  ASSERT_FALSE(dos.changeDirectory("SUB"));
  EXPECT_EQ(Host("..\\SECRET.TXT"), "outside/secret.txt");
  ASSERT_FALSE(dos.changeDirectory(".."));
  EXPECT_EQ(fs::path(dos.currentHostDirectory()), root / "outside");

  // Selecting a drive leaves the host directory.
  ASSERT_FALSE(dos.selectDrive('C'));
  EXPECT_EQ(fs::path(dos.currentHostDirectory()), root / "C");
}

TEST_F(DosFilesTest, HostHomeDirectoryInsideADriveBecomesThatDrivesDirectory) {
  ASSERT_FALSE(dos.changeDirectory((root / "D" / "sub").string()));
  EXPECT_EQ(dos.currentDrive(), 'D');
  EXPECT_EQ(dos.currentDirectory('D'), "D:\\SUB");
  EXPECT_EQ(Host("..\\DATA.TXT"), "D/DATA.TXT");
  EXPECT_EQ(Host("..\\..\\C"), "error 76 D:");
}

TEST(DosErrorMapping, ErrnoBecomesTheDosErrorOfTheStep) {
  struct Case {
    int err;
    FileStep step;
    int code;
  };
  const Case cases[] = {
      {ENOENT, FileStep::Read, dos::kFileNotFound},
      {ENOENT, FileStep::Write, dos::kFileNotFound},
      {ENOENT, FileStep::Create, dos::kPathNotFound},
      {ENOENT, FileStep::Enter, dos::kPathNotFound},
      {ENOTDIR, FileStep::Read, dos::kPathNotFound},
      {EACCES, FileStep::Write, dos::kAccessError},  // a file the user may not write
      {EACCES, FileStep::Read, dos::kAccessError},
      {EPERM, FileStep::Write, dos::kAccessError},
      {EACCES, FileStep::Create, dos::kPermissionDenied},  // a directory the user may not write
      {EACCES, FileStep::Enter, dos::kPathNotFound},
      {EROFS, FileStep::Write, dos::kPermissionDenied},
      {EROFS, FileStep::Create, dos::kPermissionDenied},
      {ENOSPC, FileStep::Write, dos::kDiskFull},
      {EDQUOT, FileStep::Write, dos::kDiskFull},
      {EFBIG, FileStep::Write, dos::kDiskFull},
      {EMFILE, FileStep::Read, dos::kTooManyFiles},
      {ENFILE, FileStep::Create, dos::kTooManyFiles},
      {EIO, FileStep::Read, dos::kMediaError},
      {ENAMETOOLONG, FileStep::Create, dos::kBadFileName},
      {EINVAL, FileStep::Read, dos::kBadFileName},
      {ENOMEDIUM, FileStep::Read, dos::kDiskNotReady},
      {ENXIO, FileStep::Write, dos::kDiskNotReady},
      {EISDIR, FileStep::Write, dos::kAccessError},
      {EEXIST, FileStep::Create, dos::kAccessError},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DosFiles::CodeFromErrno(c.err, c.step), c.code)
        << std::strerror(c.err) << " step " << static_cast<int>(c.step);
  }
  EXPECT_EQ(DosFiles::CodeFromErrno(ENOENT, false), dos::kFileNotFound);
  EXPECT_EQ(DosFiles::CodeFromErrno(EACCES, true), dos::kAccessError);
}

TEST_F(DosFilesTest, ReadFile) {
  std::string bytes;
  EXPECT_FALSE(dos.readFile("phrases\\PHRASE1.DAT", bytes));
  EXPECT_EQ(bytes, "phrases");
  std::string big(200000, 'x');
  big[123456] = '\0';
  Write(root / "D" / "BIG.BIN", big);
  EXPECT_FALSE(dos.readFile("D:BIG.BIN", bytes));
  EXPECT_EQ(bytes, big);

  struct Case {
    const char* path;
    int code;
  };
  const Case failures[] = {
      {"PHRASES\\NONE.DAT", dos::kFileNotFound},
      {"NONE\\NONE.DAT", dos::kPathNotFound},
      {"PHRASES", dos::kAccessError},
      {"F:\\X", dos::kPathNotFound},
  };
  for (const Case& c : failures) {
    EXPECT_EQ(dos.readFile(c.path, bytes).code, c.code) << c.path;
    EXPECT_TRUE(bytes.empty());
  }
}

TEST_F(DosFilesTest, ReplaceFileWritesAWholeNewFile) {
  ASSERT_FALSE(dos.replaceFile("-99\\rec2_1.dat", "first"));
  EXPECT_EQ(Read(root / "C" / "-99" / "REC2_1.DAT"), "first");
  ::chmod((root / "C" / "-99" / "REC2_1.DAT").c_str(), 0640);
  ASSERT_FALSE(dos.replaceFile("-99\\REC2_1.DAT", "second, longer"));
  ASSERT_FALSE(dos.replaceFile("-99\\CLIST.DAT", ""));
  EXPECT_EQ(Read(root / "C" / "-99" / "REC2_1.DAT"), "second, longer");
  EXPECT_EQ(Read(root / "C" / "-99" / "CLIST.DAT"), "");
  // The old permissions stay and no temporary file is left behind.
  struct stat st {};
  ASSERT_EQ(::stat((root / "C" / "-99" / "REC2_1.DAT").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
  EXPECT_EQ(Entries(root / "C" / "-99"), (std::vector<std::string>{"CLIST.DAT", "REC2_1.DAT"}));

  // Through a link the file it points to is replaced and the link stays.
  ASSERT_FALSE(dos.replaceFile("LINK\\SECRET.TXT", "new"));
  EXPECT_TRUE(fs::is_symlink(root / "C" / "link"));
  EXPECT_EQ(Read(root / "outside" / "secret.txt"), "new");

  EXPECT_EQ(dos.replaceFile("NONE\\X.DAT", "x").code, dos::kPathNotFound);
  EXPECT_EQ(dos.replaceFile("PHRASES", "x").code, dos::kAccessError);
}

// What a save killed half way leaves: its temporary file. The next save in
// that directory removes it, but not one a running save holds, one made
// just now, or anything else.
TEST_F(DosFilesTest, ReplaceFileRemovesTemporaryFilesLeftByKilledSaves) {
  const fs::path dir = root / "C" / "-99";
  const auto old = fs::file_time_type::clock::now() - std::chrono::minutes(5);
  auto make = [&](const std::string& name, bool aged) {
    Write(dir / name, "part of a save");
    if (aged) fs::last_write_time(dir / name, old);
  };
  make(".pelmorin-1234.tmp", true);
  make(".pelmorin-5678.tmp", true);
  ::chmod((dir / ".pelmorin-5678.tmp").c_str(), 0444);  // its mode already set to the old file's
  make(".pelmorin-9999.tmp", false);                     // a save may have only just made it
  make(".pelmorin-held.tmp", true);
  make(".pelmorin-notes.txt", true);
  make("OTHER.TMP", true);
  fs::create_directory(dir / ".pelmorin-dir.tmp");
  // A running save holds its temporary file locked.
  const int held = ::open((dir / ".pelmorin-held.tmp").c_str(), O_WRONLY | O_CLOEXEC);
  ASSERT_GE(held, 0);
  struct flock lock {};
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  ASSERT_EQ(::fcntl(held, F_OFD_SETLK, &lock), 0);

  ASSERT_FALSE(dos.replaceFile("-99\\CLIST.DAT", "saved"));
  ::close(held);
  EXPECT_EQ(Entries(dir), (std::vector<std::string>{".pelmorin-9999.tmp", ".pelmorin-dir.tmp", ".pelmorin-held.tmp",
                                                    ".pelmorin-notes.txt", "CLIST.DAT", "OTHER.TMP"}));
  EXPECT_EQ(Read(dir / "CLIST.DAT"), "saved");
}

TEST_F(DosFilesTest, ReplaceFileKeepsTheOldFileWhenTheWriteFails) {
  // A file size limit makes the write fail part way, as a full disk would.
  const std::string old(5000, 'o');
  Write(root / "C" / "-99" / "CLIST.DAT", old);
  rlimit saved {};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
  auto previous = ::signal(SIGXFSZ, SIG_IGN);
  rlimit small = saved;
  small.rlim_cur = 1000;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  const DosError e = dos.replaceFile("-99\\CLIST.DAT", std::string(4000, 'n'));
  ::setrlimit(RLIMIT_FSIZE, &saved);
  ::signal(SIGXFSZ, previous);
  EXPECT_EQ(e.code, dos::kDiskFull);
  EXPECT_EQ(e.device, "C:");
  EXPECT_EQ(Read(root / "C" / "-99" / "CLIST.DAT"), old);
  EXPECT_EQ(Entries(root / "C" / "-99"), (std::vector<std::string>{"CLIST.DAT"}));
}

// Something other than an ordinary file where a data file should be: a
// named pipe (which would hold an ordinary open for good), a link to one,
// and, where the test may make one, a device node of its own and a link to
// it. None is opened for its content, read, written or replaced.
TEST_F(DosFilesTest, OnlyOrdinaryFilesAreOpenedReadOrReplaced) {
  const fs::path dir = root / "C" / "-99";
  ASSERT_EQ(::mkfifo((dir / "PIPE.DAT").c_str(), 0600), 0);
  fs::create_symlink(dir / "PIPE.DAT", dir / "TOPIPE.DAT");
  std::vector<std::string> names = {"PIPE.DAT", "TOPIPE.DAT"};
  // The same numbers as /dev/null, but a node in the test's own directory:
  // replacing it by mistake harms nothing else.
  if (::mknod((dir / "NODE").c_str(), S_IFCHR | 0600, makedev(1, 3)) == 0) {
    fs::create_symlink(dir / "NODE", dir / "TONODE.DAT");
    names.push_back("TONODE.DAT");
  }
  for (const std::string& name : names) {
    const std::string path = "-99\\" + name;
    for (OpenMode mode : {OpenMode::Read, OpenMode::ReadWrite}) {
      int handle = 0;
      EXPECT_EQ(dos.open(path, mode, handle).code, dos::kAccessError) << name;
    }
    std::string bytes = "old";
    EXPECT_EQ(dos.readFile(path, bytes).code, dos::kAccessError) << name;
    EXPECT_EQ(bytes, "") << name;
    EXPECT_EQ(dos.replaceFile(path, "new").code, dos::kAccessError) << name;
  }
  EXPECT_EQ(fs::status(dir / "PIPE.DAT").type(), fs::file_type::fifo);
  EXPECT_TRUE(fs::is_symlink(dir / "TOPIPE.DAT"));
  if (names.size() == 3) {
    EXPECT_EQ(fs::status(dir / "NODE").type(), fs::file_type::character);
    EXPECT_TRUE(fs::is_symlink(dir / "TONODE.DAT"));
  }
  // A link to an ordinary file still reads and is replaced through.
  Write(dir / "REAL.DAT", "real");
  fs::create_symlink(dir / "REAL.DAT", dir / "TOREAL.DAT");
  std::string bytes;
  EXPECT_FALSE(dos.readFile("-99\\TOREAL.DAT", bytes));
  EXPECT_EQ(bytes, "real");
  EXPECT_FALSE(dos.replaceFile("-99\\TOREAL.DAT", "new"));
  EXPECT_EQ(Read(dir / "REAL.DAT"), "new");
  EXPECT_TRUE(fs::is_symlink(dir / "TOREAL.DAT"));
}

// The read-only attribute is a file that nobody may write: refused to every
// user, the superuser too; one write permission bit is enough to write it.
TEST_F(DosFilesTest, AFileNobodyMayWriteIsReadOnlyForEveryUser) {
  struct Case {
    fs::perms mode;
    bool readOnly;
  };
  using enum fs::perms;
  const Case cases[] = {
      {owner_read | group_read | others_read, true},
      {owner_read, true},
      {owner_read | owner_write, false},
      {owner_read | group_read | group_write, false},
  };
  const fs::path file = root / "C" / "-99" / "CLIST.DAT";
  for (const Case& c : cases) {
    const std::string where = "mode " + std::to_string(static_cast<int>(c.mode));
    Write(file, "class");
    fs::permissions(file, c.mode);
    int handle = 0;
    const DosError open = dos.open("-99\\CLIST.DAT", OpenMode::ReadWrite, handle);
    if (!open) dos.close(handle);
    const DosError replace = dos.replaceFile("-99\\CLIST.DAT", "new");
    if (c.readOnly) {
      EXPECT_EQ(open.code, dos::kAccessError) << where;
      EXPECT_EQ(replace.code, dos::kAccessError) << where;
      EXPECT_EQ(Read(file), "class") << where;
    } else if (!Privileged() && (c.mode & owner_write) == none) {
      // Writable by the group only: this user may not, the superuser may.
      EXPECT_EQ(open.code, dos::kAccessError) << where;
    } else {
      EXPECT_FALSE(open) << where;
      EXPECT_FALSE(replace) << where;
      EXPECT_EQ(Read(file), "new") << where;
    }
    // Reading is never refused.
    EXPECT_FALSE(dos.open("-99\\CLIST.DAT", OpenMode::Read, handle)) << where;
    dos.close(handle);
    fs::permissions(file, owner_read | owner_write);
  }
}

TEST_F(DosFilesTest, ReplaceFileRefusesWhatTheUserMayNotWrite) {
  // A read-only file: the read-only attribute.
  ::chmod((root / "C" / "-99" / "CLIST.DAT").c_str(), 0444);
  DosError e = dos.replaceFile("-99\\CLIST.DAT", "new");
  EXPECT_EQ(e.code, dos::kAccessError);
  EXPECT_EQ(Read(root / "C" / "-99" / "CLIST.DAT"), "class");
  // A directory the user may not write: a protected disk.
  Write(root / "C" / "Records" / "OLD.REC", "old");
  ::chmod((root / "C" / "Records").c_str(), 0555);
  e = dos.replaceFile("RECORDS\\OLD.REC", "new");
  EXPECT_EQ(e.code, dos::kPermissionDenied);
  EXPECT_EQ(Read(root / "C" / "Records" / "OLD.REC"), "old");
  EXPECT_EQ(dos.replaceFile("RECORDS\\NEW.REC", "new").code, dos::kPermissionDenied);
  EXPECT_EQ(dos.makeDirectory("RECORDS\\SUB").code, dos::kPermissionDenied);
  ::chmod((root / "C" / "Records").c_str(), 0755);
  EXPECT_EQ(Entries(root / "C" / "Records"), (std::vector<std::string>{"OLD.REC"}));
}

TEST_F(DosFilesTest, ReadOnlyFileSystemIsAWriteProtectedDisk) {
  // A file system mounted read-only, in a mount namespace of a child
  // process so that nothing outside the test sees it.
  const fs::path disk = root / "D" / "Sub";
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (::unshare(CLONE_NEWNS) != 0 || ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        ::mount("none", disk.c_str(), "tmpfs", 0, nullptr) != 0) {
      ::_exit(77);
    }
    Write(disk / "CLIST.DAT", "class");
    if (::mount("none", disk.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) != 0) ::_exit(77);
    int handle = 0;
    std::string bytes;
    const bool checks[] = {
        dos.open("D:\\SUB\\CLIST.DAT", OpenMode::ReadWrite, handle).code == dos::kPermissionDenied,
        dos.open("D:\\SUB\\NEW.DAT", OpenMode::ReadWrite, handle).code == dos::kPermissionDenied,
        dos.replaceFile("D:\\SUB\\CLIST.DAT", "new").code == dos::kPermissionDenied,
        dos.replaceFile("D:\\SUB\\NEW.DAT", "new").code == dos::kPermissionDenied,
        dos.makeDirectory("D:\\SUB\\-99").code == dos::kPermissionDenied,
        !dos.readFile("D:\\SUB\\CLIST.DAT", bytes) && bytes == "class",
    };
    for (size_t i = 0; i < std::size(checks); ++i) {
      if (!checks[i]) ::_exit(static_cast<int>(10 + i));
    }
    ::_exit(0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  if (WEXITSTATUS(status) == 77) GTEST_SKIP() << "no private mount namespace here to make a read-only file system";
  EXPECT_EQ(WEXITSTATUS(status), 0) << "check " << WEXITSTATUS(status) - 10 << " failed";
}

TEST_F(DosFilesTest, FilesByHandle) {
  int handle = 0;
  // Read-write on a missing file gives a file without a name: it is
  // written and read like any other, and nothing ever stands under the
  // name (a kill at any moment leaves no empty file behind).
  ASSERT_FALSE(dos.open("-99\\rec2_3.dat", OpenMode::ReadWrite, handle));
  EXPECT_FALSE(fs::exists(root / "C" / "-99" / "REC2_3.DAT"));
  EXPECT_FALSE(dos.createdByOpen(handle));
  int64_t size = -1;
  EXPECT_FALSE(dos.length(handle, size));
  EXPECT_EQ(size, 0);
  EXPECT_FALSE(dos.writeAt(handle, 0, "abcdef"));
  EXPECT_FALSE(dos.writeAt(handle, 2, "XY"));
  EXPECT_FALSE(dos.sync(handle));
  std::string bytes;
  EXPECT_FALSE(dos.readAt(handle, 1, 3, bytes));
  EXPECT_EQ(bytes, "bXY");
  EXPECT_FALSE(dos.readAt(handle, 4, 10, bytes));  // fewer at the end
  EXPECT_EQ(bytes, "ef");
  EXPECT_FALSE(dos.readAt(handle, 100, 2, bytes));
  EXPECT_EQ(bytes, "");
  EXPECT_FALSE(dos.length(handle, size));
  EXPECT_EQ(size, 6);
  dos.close(handle);
  EXPECT_FALSE(fs::exists(root / "C" / "-99" / "REC2_3.DAT"));
  EXPECT_EQ(dos.readAt(handle, 0, 1, bytes).code, dos::kBadFileName);  // closed

  // Read-write keeps an existing file's content.
  ASSERT_FALSE(dos.open("-99\\CLIST.DAT", OpenMode::ReadWrite, handle));
  EXPECT_FALSE(dos.length(handle, size));
  EXPECT_EQ(size, 5);
  dos.close(handle);

  struct Case {
    const char* path;
    OpenMode mode;
    int code;
  };
  const Case failures[] = {
      {"-99\\NONE.DAT", OpenMode::Read, dos::kFileNotFound},
      {"-98\\CLIST.DAT", OpenMode::Read, dos::kPathNotFound},
      {"-98\\CLIST.DAT", OpenMode::ReadWrite, dos::kPathNotFound},
      {"PHRASES", OpenMode::ReadWrite, dos::kAccessError},
      {"G:CLIST.DAT", OpenMode::Read, dos::kPathNotFound},
  };
  for (const Case& c : failures) EXPECT_EQ(dos.open(c.path, c.mode, handle).code, c.code) << c.path;
}

TEST_F(DosFilesTest, NullDeviceOpensExactlyWhenItsDirectoryExists) {
  int handle = 0;
  ASSERT_FALSE(dos.open("C:\\RECORDS\\NUL", OpenMode::Read, handle));
  std::string bytes = "x";
  EXPECT_FALSE(dos.readAt(handle, 0, 10, bytes));
  EXPECT_EQ(bytes, "");
  dos.close(handle);
  EXPECT_EQ(dos.open("C:\\NOWHERE\\NUL", OpenMode::Read, handle).code, dos::kPathNotFound);
  EXPECT_FALSE(fs::exists(root / "C" / "Records" / "NUL"));
}

// Permissions no user has are refused to the superuser as well.
TEST_F(DosFilesTest, FilesTheUserMayNotWrite) {
  // A read-only file, however short: the read-only attribute.
  Write(root / "C" / "-99" / "EMPTY.DAT", "");
  for (const char* name : {"CLIST.DAT", "EMPTY.DAT"}) {
    ::chmod((root / "C" / "-99" / name).c_str(), 0444);
    int handle = 0;
    const DosError e = dos.open(std::string("-99\\") + name, OpenMode::ReadWrite, handle);
    EXPECT_EQ(e.code, dos::kAccessError) << name;
    EXPECT_EQ(e.device, "C:");
    EXPECT_FALSE(dos.open(std::string("-99\\") + name, OpenMode::Read, handle)) << name;
    dos.close(handle);
  }
  // A file the user may not even read.
  ::chmod((root / "C" / "-99" / "CLIST.DAT").c_str(), 0);
  std::string bytes;
  EXPECT_EQ(dos.readFile("-99\\CLIST.DAT", bytes).code, dos::kAccessError);
  // A directory the user may not write: creating the file is refused.
  ::chmod((root / "C" / "Records").c_str(), 0555);
  int handle = 0;
  EXPECT_EQ(dos.open("RECORDS\\NEW.DAT", OpenMode::ReadWrite, handle).code, dos::kPermissionDenied);
}

TEST_F(DosFilesTest, MakeDirectory) {
  EXPECT_FALSE(dos.makeDirectory("-00"));
  EXPECT_FALSE(dos.makeDirectory("records\\new"));
  EXPECT_TRUE(fs::is_directory(root / "C" / "-00"));
  EXPECT_TRUE(fs::is_directory(root / "C" / "Records" / "NEW"));
  EXPECT_TRUE(dos.directoryExists("RECORDS\\NEW"));
  EXPECT_EQ(dos.makeDirectory("PHRASES").code, dos::kAccessError);  // already there
  EXPECT_EQ(dos.makeDirectory("NONE\\SUB").code, dos::kPathNotFound);
  EXPECT_EQ(dos.makeDirectory("C:\\..\\X").code, dos::kPathNotFound);
}

TEST_F(DosFilesTest, ExistsAndRemove) {
  EXPECT_TRUE(dos.exists("-99\\clist.dat"));
  EXPECT_TRUE(dos.exists("PHRASES"));
  EXPECT_FALSE(dos.directoryExists("-99\\CLIST.DAT"));
  EXPECT_FALSE(dos.exists("-99\\NONE.DAT"));
  EXPECT_FALSE(dos.exists("..\\outside\\secret.txt"));
  EXPECT_FALSE(dos.removeFile("-99\\clist.dat"));
  EXPECT_FALSE(fs::exists(root / "C" / "-99" / "CLIST.DAT"));
  EXPECT_EQ(dos.removeFile("-99\\CLIST.DAT").code, dos::kFileNotFound);
  EXPECT_EQ(dos.removeFile("PHRASES").code, dos::kAccessError);
}

TEST_F(DosFilesTest, ListingMatchesDosWildcardsOnShortNames) {
  const fs::path dir = root / "C" / "Records";
  for (const char* name : {"TOM.REC", "amy.rec", "Bo.Rec", "A.TXT", "NOEXT", "LONGFILENAME.REC", "x.rec.bak",
                           "two words.rec", ".hidden.rec"}) {
    Write(dir / name, "x");
  }
  fs::create_directory(dir / "SUB.REC");
  struct Case {
    const char* pattern;
    std::vector<std::string> names;
  };
  const Case cases[] = {
      {"*.REC", {"AMY.REC", "BO.REC", "TOM.REC"}},
      {"*.rec", {"AMY.REC", "BO.REC", "TOM.REC"}},
      {"??.REC", {"BO.REC"}},
      {"?.*", {"A.TXT"}},
      {"T*.*", {"TOM.REC"}},
      {"*.*", {"A.TXT", "AMY.REC", "BO.REC", "NOEXT", "TOM.REC"}},
      {"*", {"NOEXT"}},
      {"*.RE?", {"AMY.REC", "BO.REC", "TOM.REC"}},
  };
  struct statvfs vfs {};
  ASSERT_EQ(::statvfs(dir.c_str(), &vfs), 0);
  const uint64_t expectedFree = static_cast<uint64_t>(vfs.f_bavail) * vfs.f_frsize;
  for (const Case& c : cases) {
    std::vector<std::string> names;
    uint64_t freeBytes = 0;
    EXPECT_FALSE(dos.list("RECORDS\\", c.pattern, names, freeBytes)) << c.pattern;
    EXPECT_EQ(names, c.names) << c.pattern;
    // Other processes write too: allow the free space to move a little.
    EXPECT_NEAR(static_cast<double>(freeBytes), static_cast<double>(expectedFree), 64.0 * 1024 * 1024);
  }

  std::vector<std::string> names;
  uint64_t freeBytes = 0;
  DosError e = dos.list("RECORDS", "*.DOC", names, freeBytes);
  EXPECT_EQ(e.code, dos::kFileNotFound);
  EXPECT_TRUE(names.empty());
  EXPECT_GT(freeBytes, 0u);
  e = dos.list("NOWHERE", "*.REC", names, freeBytes);
  EXPECT_EQ(e.code, dos::kPathNotFound);
  EXPECT_EQ(dos.list("-99\\CLIST.DAT", "*.*", names, freeBytes).code, dos::kPathNotFound);

  uint64_t space = 0;
  EXPECT_FALSE(dos.freeSpace("D:\\", space));
  EXPECT_GT(space, 0u);
  EXPECT_FALSE(dos.freeSpace("RECORDS\\NOT-YET.REC", space));
  EXPECT_EQ(dos.freeSpace("H:\\", space).code, dos::kPathNotFound);
}

TEST(DosFilesEnvironment, DriveTableFromTheEnvironment) {
  char pattern[] = "/tmp/pel-env-XXXXXX";
  ASSERT_NE(::mkdtemp(pattern), nullptr);
  const std::string dir = pattern;
  const char* oldHome = std::getenv("HOME");
  const std::string savedHome = oldHome != nullptr ? oldHome : "";
  ::setenv("HOME", dir.c_str(), 1);
  ::unsetenv("PELMORIN_DRIVE_C");
  ::setenv("PELMORIN_DRIVE_M", (dir + "/").c_str(), 1);
  {
    DosFiles d;
    EXPECT_EQ(d.driveRoot('C'), dir);
    EXPECT_EQ(d.driveRoot('m'), dir);
    EXPECT_FALSE(d.driveMapped('N'));
  }
  ::setenv("PELMORIN_DRIVE_C", "/", 1);
  {
    DosFiles d;
    EXPECT_EQ(d.driveRoot('C'), "/");
  }
  ::unsetenv("PELMORIN_DRIVE_C");
  ::unsetenv("PELMORIN_DRIVE_M");
  if (oldHome != nullptr) ::setenv("HOME", savedHome.c_str(), 1);
  ::rmdir(dir.c_str());
}

}  // namespace
}  // namespace pel

namespace pel {
namespace {

TEST_F(DosFilesTest, ADirectoryIsReadOnceForACheckAndTheOpenThatFollows) {
  for (int i = 0; i < 200; ++i) Write(root / "C" / "phrases" / ("other" + std::to_string(i) + ".dat"), "x");
  const uint64_t before = dos.directoryReads();
  // Phrase1.dat is found under its DOS name PHRASE1.DAT, and an absent file
  // is looked for too: one read of the directory for all of it.
  EXPECT_TRUE(dos.exists("C:\\PHRASES\\PHRASE1.DAT"));
  int handle = -1;
  ASSERT_FALSE(dos.open("C:\\PHRASES\\PHRASE1.DAT", OpenMode::Read, handle));
  dos.close(handle);
  EXPECT_FALSE(dos.exists("C:\\PHRASES\\RICHTEXT.STY"));
  EXPECT_FALSE(dos.exists("C:\\PHRASES\\RICHTEXT.STY"));
  EXPECT_EQ(dos.directoryReads() - before, 2u);  // the drive's root (PHRASES) and PHRASES itself

  // A file another program puts there is seen at the next look.
  Write(root / "C" / "phrases" / "richtext.sty", "style");
  const timespec later[2] = {{0, UTIME_OMIT}, {2000000000, 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, (root / "C" / "phrases").c_str(), later, 0), 0);
  EXPECT_TRUE(dos.exists("C:\\PHRASES\\RICHTEXT.STY"));
}

}  // namespace
}  // namespace pel

namespace pel {
namespace {

// The program's own changes go into the directory's index in place: after
// each, a name is found (or not) as the directory now holds it, in any
// case and by its 8.3 form, without the directory being read again.
TEST_F(DosFilesTest, TheIndexOfADirectoryFollowsTheProgramsOwnChanges) {
  const fs::path phrases = root / "C" / "phrases";
  for (int i = 0; i < 200; ++i) Write(phrases / ("other" + std::to_string(i) + ".dat"), "x");
  Write(phrases / "Twin.dat", "first in byte order");
  Write(phrases / "twin.DAT", "second");
  Write(phrases / "report.backup", "long name");
  // Long names that share one 8.3 form, LONGNAME.DAT.
  for (int i = 1; i <= 30; ++i) Write(phrases / ("longname" + std::to_string(i) + ".dat"), "x");
  Write(phrases / "Longname0.dat", "first in byte order");
  EXPECT_EQ(Host("C:\\PHRASES\\PHRASE1.DAT"), "C/phrases/Phrase1.dat");
  EXPECT_EQ(Host("C:\\PHRASES\\LONGNAME.DAT"), "C/phrases/Longname0.dat");
  const uint64_t reads = dos.directoryReads();

  struct Step {
    const char* what;
    std::function<DosError()> change;
    const char* dosPath;
    const char* host;  // where the path leads afterwards
    bool exists;
  };
  const Step steps[] = {
      {"a new file saved", [&] { return dos.replaceFile("PHRASES\\ADDED.DAT", "x"); }, "phrases\\Added.Dat",
       "C/phrases/ADDED.DAT", true},
      {"an old file saved again", [&] { return dos.replaceFile("PHRASES\\PHRASE1.DAT", "y"); },
       "PHRASES\\phrase1.dat", "C/phrases/Phrase1.dat", true},
      {"a file removed", [&] { return dos.removeFile("PHRASES\\phrase1.dat"); }, "PHRASES\\PHRASE1.DAT",
       "C/phrases/PHRASE1.DAT", false},
      {"one of two names of a DOS name removed", [&] { return dos.removeFile("PHRASES\\TWIN.DAT"); },
       "PHRASES\\TWIN.DAT", "C/phrases/twin.DAT", true},
      {"a long name removed by its 8.3 form", [&] { return dos.removeFile("PHRASES\\REPORT.BAC"); },
       "PHRASES\\REPORT.BAC", "C/phrases/REPORT.BAC", false},
      {"a directory made", [&] { return dos.makeDirectory("PHRASES\\SUB"); }, "PHRASES\\sub\\", "C/phrases/SUB",
       true},
      {"the new file removed", [&] { return dos.removeFile("PHRASES\\ADDED.DAT"); }, "PHRASES\\added.dat",
       "C/phrases/ADDED.DAT", false},
      {"the removed file saved again", [&] { return dos.replaceFile("PHRASES\\ADDED.DAT", "z"); },
       "PHRASES\\added.dat", "C/phrases/ADDED.DAT", true},
      {"one of many long names of an 8.3 form removed", [&] { return dos.removeFile("PHRASES\\LONGNAME.DAT"); },
       "PHRASES\\LONGNAME.DAT", "C/phrases/longname1.dat", true},
      {"a long name removed by its own name", [&] { return dos.removeFile("PHRASES\\longname1.dat"); },
       "PHRASES\\LONGNAME.DAT", "C/phrases/longname10.dat", true},
  };
  for (const Step& step : steps) {
    ASSERT_FALSE(step.change()) << step.what;
    EXPECT_EQ(Host(step.dosPath), step.host) << step.what;
    EXPECT_EQ(dos.exists(step.dosPath), step.exists) << step.what;
  }
  EXPECT_EQ(dos.directoryReads(), reads);
}

// Another program's change is seen as soon as the directory's times say
// so, also when the program itself changes the directory first.
TEST_F(DosFilesTest, AnotherProgramsChangeIsSeenWhenTheDirectorysTimesChange) {
  const fs::path phrases = root / "C" / "phrases";
  for (int i = 0; i < 50; ++i) Write(phrases / ("other" + std::to_string(i) + ".dat"), "x");
  EXPECT_TRUE(dos.exists("C:\\PHRASES\\OTHER1.DAT"));
  EXPECT_FALSE(dos.exists("C:\\PHRASES\\LATE.DAT"));
  uint64_t reads = dos.directoryReads();
  // Times of its own, so that the change shows however coarse the file
  // system's clock is.
  int64_t seconds = 2000000000;
  auto changedByAnother = [&](const std::function<void()>& change) {
    change();
    const timespec times[2] = {{0, UTIME_OMIT}, {seconds++, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, phrases.c_str(), times, 0), 0);
  };

  changedByAnother([&] {
    Write(phrases / "late.dat", "x");
    fs::remove(phrases / "other1.dat");
  });
  EXPECT_TRUE(dos.exists("C:\\PHRASES\\LATE.DAT"));
  EXPECT_FALSE(dos.exists("C:\\PHRASES\\OTHER1.DAT"));
  EXPECT_EQ(dos.directoryReads(), ++reads);

  // The program changes the directory right after another program did,
  // before it looked there again: the index is not carried over to the
  // new times.
  Write(phrases / "EXACT.DAT", "found by its own name, without the index");
  changedByAnother([&] { Write(phrases / "theirs.dat", "x"); });
  ASSERT_FALSE(dos.removeFile("C:\\PHRASES\\EXACT.DAT"));
  EXPECT_TRUE(dos.exists("C:\\PHRASES\\THEIRS.DAT"));
  EXPECT_FALSE(dos.exists("C:\\PHRASES\\exact.dat"));
  EXPECT_EQ(dos.directoryReads(), ++reads);
}

}  // namespace
}  // namespace pel

namespace pel {
namespace {

// A directory read ahead (here whatever its size) gives the same answers
// as one read at the first look, and is read once: in any case, by its 8.3
// form, and after the program's own change made before any look.
TEST_F(DosFilesTest, ADirectoryReadAheadIsFoundAsItHolds) {
  const fs::path records = root / "C" / "Records";
  for (int i = 0; i < 300; ++i) Write(records / ("other" + std::to_string(i) + ".doc"), "x");
  Write(records / "pupil1.rec", "lower case");
  Write(records / "Report Card.rec", "long name");
  const uint64_t before = dos.directoryReads();
  dos.readDirectoryAhead("C:\\RECORDS\\", 0);
  EXPECT_EQ(Host("C:\\RECORDS\\PUPIL1.REC"), "C/Records/pupil1.rec");
  EXPECT_EQ(Host("C:\\RECORDS\\REPORTCA.REC"), "C/Records/Report Card.rec");
  EXPECT_FALSE(dos.exists("C:\\RECORDS\\PUPIL2.REC"));
  // The root (for RECORDS) was looked through on the way; RECORDS itself
  // only by the read ahead.
  EXPECT_EQ(dos.directoryReads() - before, 2u);

  // Saved into before any look: the save itself takes the read ahead.
  dos.readDirectoryAhead("C:\\PHRASES", 0);
  ASSERT_FALSE(dos.replaceFile("C:\\PHRASES\\PHRASE2.DAT", "new"));
  EXPECT_EQ(Host("C:\\PHRASES\\phrase2.dat"), "C/phrases/PHRASE2.DAT");
  EXPECT_EQ(Host("C:\\PHRASES\\PHRASE1.DAT"), "C/phrases/Phrase1.dat");
  EXPECT_EQ(dos.directoryReads() - before, 3u);

  // A directory whose index is current is not read ahead again.
  dos.readDirectoryAhead("C:\\RECORDS\\", 0);
  EXPECT_TRUE(dos.exists("C:\\RECORDS\\pupil1.REC"));
  EXPECT_EQ(dos.directoryReads() - before, 3u);
}

// Whatever happens to the directory once its read ahead has started (while
// it goes on, or once it has finished), the first look finds what is there
// then, as a look without a read ahead does: a change another program makes
// (its times change), the directory taken away or put back as a file, and
// a read ahead of what is no directory.
TEST_F(DosFilesTest, AReadAheadNeverAnswersForADirectoryThatChanged) {
  const fs::path records = root / "C" / "Records";
  struct Case {
    const char* what;
    std::function<void()> meanwhile;  // done once the read ahead has started
    const char* ahead;                // the directory read ahead
  };
  int64_t seconds = 2000000000;
  const auto touch = [&] {
    const timespec times[2] = {{0, UTIME_OMIT}, {seconds++, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, records.c_str(), times, 0), 0);
  };
  const Case cases[] = {
      {"a file added by another program", [&] { Write(records / "late.rec", "x"), touch(); }, "C:\\RECORDS\\"},
      {"a file removed by another program", [&] { fs::remove(records / "pupil1.rec"), touch(); }, "C:\\RECORDS\\"},
      {"the directory taken away", [&] { fs::remove_all(records); }, "C:\\RECORDS\\"},
      {"the directory made a file", [&] { fs::remove_all(records), Write(records, "x"); }, "C:\\RECORDS\\"},
      {"a file read ahead as a directory", [] {}, "C:\\RECORDS\\PUPIL1.REC\\"},
      {"a directory that is not there", [] {}, "C:\\MISSING\\"},
  };
  const char* const looks[] = {"C:\\RECORDS\\PUPIL1.REC", "C:\\RECORDS\\LATE.REC", "C:\\RECORDS\\REPORTCA.REC",
                               "C:\\RECORDS\\PUPIL1.REC\\X", "C:\\MISSING\\X"};
  for (const Case& c : cases) {
    for (const bool finished : {false, true}) {
      std::error_code ignored;
      fs::remove_all(records, ignored);
      fs::create_directories(records);
      for (int i = 0; i < 500; ++i) Write(records / ("other" + std::to_string(i) + ".doc"), "x");
      Write(records / "pupil1.rec", "lower case");
      Write(records / "Report Card.rec", "long name");
      touch();
      DosFiles ahead;
      DosFiles plain;
      for (DosFiles* d : {&ahead, &plain}) {
        for (char letter = 'A'; letter <= 'Z'; ++letter) d->mapDrive(letter, "");
        d->mapDrive('C', (root / "C").string());
        ASSERT_FALSE(d->selectDrive('C'));
      }
      ahead.readDirectoryAhead(c.ahead, 0);
      if (finished) ahead.finishDirectoryReadAhead();
      c.meanwhile();
      for (const char* look : looks) {
        std::string aheadHost;
        std::string plainHost;
        const DosError aheadError = ahead.hostPath(look, aheadHost);
        const DosError plainError = plain.hostPath(look, plainHost);
        const std::string where = std::string(c.what) + (finished ? " (read ahead finished): " : ": ") + look;
        EXPECT_EQ(aheadError.code, plainError.code) << where;
        EXPECT_EQ(aheadHost, plainHost) << where;
        EXPECT_EQ(ahead.exists(look), plain.exists(look)) << where;
      }
    }
  }
}

}  // namespace
}  // namespace pel

namespace pel {
namespace {

// A directory of thousands of names is read in batches while they are
// indexed; every name is found as in a small one, first and last alike,
// read at the first look or ahead.
TEST_F(DosFilesTest, ADirectoryOfThousandsOfNamesIsIndexedWhole) {
  const fs::path records = root / "C" / "Records";
  constexpr int kOthers = 12000;
  for (int i = 0; i < kOthers; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "other%05d.doc", i);
    Write(records / name, "x");
  }
  Write(records / "pupil1.rec", "lower case");
  Write(records / "Twin.dat", "first in byte order");
  Write(records / "twin.DAT", "second");
  for (int i = 1; i <= 30; ++i) Write(records / ("longname" + std::to_string(i) + ".dat"), "x");
  Write(records / "Longname0.dat", "first in byte order");
  struct stat st {};
  ASSERT_EQ(::stat(records.c_str(), &st), 0);
  if (st.st_size < (off_t{256} << 10)) GTEST_SKIP() << "this file system keeps the directory small";
  const std::pair<const char*, const char*> looks[] = {
      {"C:\\RECORDS\\OTHER00000.DOC", "C/Records/other00000.doc"},
      {"C:\\RECORDS\\other11999.doc", "C/Records/other11999.doc"},
      {"C:\\RECORDS\\OTHER07777.DOC", "C/Records/other07777.doc"},
      {"C:\\RECORDS\\OTHER077.DOC", "C/Records/other07700.doc"},  // the first of its 8.3 form in byte order
      {"C:\\RECORDS\\PUPIL1.REC", "C/Records/pupil1.rec"},
      {"C:\\RECORDS\\TWIN.DAT", "C/Records/Twin.dat"},
      {"C:\\RECORDS\\LONGNAME.DAT", "C/Records/Longname0.dat"},
      {"C:\\RECORDS\\OTHER12000.DOC", "C/Records/OTHER12000.DOC"},  // not there
  };
  for (const bool ahead : {false, true}) {
    DosFiles d;
    for (char letter = 'A'; letter <= 'Z'; ++letter) d.mapDrive(letter, "");
    d.mapDrive('C', (root / "C").string());
    ASSERT_FALSE(d.selectDrive('C'));
    if (ahead) d.readDirectoryAhead("C:\\RECORDS\\");
    for (const auto& [dosPath, host] : looks) {
      std::string found;
      ASSERT_FALSE(d.hostPath(dosPath, found)) << dosPath;
      EXPECT_EQ(fs::path(found).lexically_relative(root).generic_string(), host) << dosPath << (ahead ? " ahead" : "");
    }
    // Every name, by its upper case.
    int missed = 0;
    for (int i = 0; i < kOthers; ++i) {
      char name[48];
      std::snprintf(name, sizeof name, "C:\\RECORDS\\OTHER%05d.DOC", i);
      std::string found;
      // (A name not found keeps the upper case it was asked in.)
      missed += !d.hostPath(name, found) && found.ends_with(".doc") ? 0 : 1;
    }
    EXPECT_EQ(missed, 0) << (ahead ? "ahead" : "");
    EXPECT_EQ(d.directoryReads(), 2u);  // the drive's root and RECORDS
  }
}

}  // namespace
}  // namespace pel
