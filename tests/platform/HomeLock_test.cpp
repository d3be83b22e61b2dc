#include "screen/platform/HomeLock.h"

#include <gtest/gtest.h>
#include <pwd.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace pel {
namespace {

class HomeLockTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/pel-lock-XXXXXX";
    dir = ::mkdtemp(pattern);
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  std::string lockFile() const { return (dir / kHomeLockFileName).string(); }
  std::string read() const {
    std::ifstream in(lockFile(), std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  std::filesystem::path dir;
  const LockHolder first{"teacher", "classroom-pc", "23/12/2026 09:15"};
  const LockHolder second{"head", "office-pc", "23/12/2026 10:00"};
};

TEST_F(HomeLockTest, SecondHolderIsTurnedAwayAndToldWhoHasIt) {
  HomeLock a;
  ASSERT_EQ(a.acquire(dir.string(), first), LockOutcome::Held);
  EXPECT_TRUE(a.held());
  HomeLock b;
  EXPECT_EQ(b.acquire(dir.string(), second), LockOutcome::HeldElsewhere);
  EXPECT_FALSE(b.held());
  EXPECT_EQ(b.holder().user, "teacher");
  EXPECT_EQ(b.holder().machine, "classroom-pc");
  EXPECT_EQ(b.holder().since, "23/12/2026 09:15");
  // The one turned away leaves the holder's file as it was.
  EXPECT_EQ(ParseLockFile(read()).user, "teacher");

  a.release();
  EXPECT_EQ(b.acquire(dir.string(), second), LockOutcome::Held);
  EXPECT_EQ(ParseLockFile(read()).user, "head");
  EXPECT_TRUE(std::filesystem::exists(lockFile()));  // the file stays when the lock goes
}

TEST_F(HomeLockTest, AFileLeftByAKilledCopyDoesNotBlock) {
  // A longer text than the new holder's: none of it may remain.
  std::ofstream(lockFile(), std::ios::binary)
      << LockFileText({"someone-with-a-long-name", "a-machine-far-away", "01/01/2020 08:00"}) << "junk=1\n";
  HomeLock a;
  EXPECT_EQ(a.acquire(dir.string(), first), LockOutcome::Held);
  EXPECT_EQ(read(), LockFileText(first));
}

// Something other than an ordinary file where the lock file should be is a
// sign of trouble (a copy could be sidestepped): refused with the reason,
// never taken for a file system without locks.
TEST_F(HomeLockTest, SomethingOtherThanAFileInItsPlaceIsRefused) {
  // A named pipe would hold an ordinary open for good; a directory or a
  // link is not the lock file either.
  struct Case {
    const char* what;
    void (*make)(const std::string& path);
  } cases[] = {
      {"named pipe", [](const std::string& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); }},
      {"directory", [](const std::string& path) { std::filesystem::create_directory(path); }},
      {"link", [](const std::string& path) { std::filesystem::create_symlink("/dev/null", path); }},
  };
  for (const Case& c : cases) {
    std::filesystem::remove_all(lockFile());
    c.make(lockFile());
    HomeLock a;
    EXPECT_EQ(a.acquire(dir.string(), first), LockOutcome::Refused) << c.what;
    EXPECT_FALSE(a.held()) << c.what;
    EXPECT_FALSE(a.reason().empty()) << c.what;
  }
}

TEST_F(HomeLockTest, AMissingDirectoryCannotBeLocked) {
  HomeLock a;
  EXPECT_EQ(a.acquire((dir / "missing").string(), first), LockOutcome::Unavailable);
}

// A home directory that nobody may write is a write-protected disk, for the
// superuser too: it cannot be locked, and no lock file is made in it.
TEST_F(HomeLockTest, AWriteProtectedDirectoryCannotBeLocked) {
  namespace fs = std::filesystem;
  fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
  HomeLock a;
  EXPECT_EQ(a.acquire(dir.string(), first), LockOutcome::Unavailable);
  EXPECT_FALSE(a.reason().empty());
  EXPECT_FALSE(fs::exists(lockFile()));
  fs::permissions(dir, fs::perms::owner_all);
}

TEST_F(HomeLockTest, ALockFileThisUserMayNotWriteIsRefused) {
  if (::geteuid() == 0) GTEST_SKIP() << "root may write every file";
  std::ofstream(lockFile()) << "This home directory is in use by PELMORIN.\nuser=other\n";
  std::filesystem::permissions(lockFile(), std::filesystem::perms::owner_read | std::filesystem::perms::group_read |
                                               std::filesystem::perms::others_read);
  HomeLock a;
  EXPECT_EQ(a.acquire(dir.string(), first), LockOutcome::Refused);
  EXPECT_FALSE(a.reason().empty());
}

// The lock file deleted or replaced while the program runs: before the
// next save the program finds that the path no longer names the file it
// locked, and takes the lock again, or, when another copy has taken it,
// learns who has.
TEST_F(HomeLockTest, ALockFileDeletedOrReplacedMeanwhileIsNoticedBeforeTheNextSave) {
  HomeLock a;
  ASSERT_EQ(a.acquire(dir.string(), first), LockOutcome::Held);
  EXPECT_EQ(a.confirm(), LockOutcome::Held);

  std::filesystem::remove(lockFile());
  EXPECT_EQ(a.confirm(), LockOutcome::Held);  // taken again on a new file
  EXPECT_TRUE(std::filesystem::exists(lockFile()));
  HomeLock b;
  EXPECT_EQ(b.acquire(dir.string(), second), LockOutcome::HeldElsewhere);  // which counts for others

  std::filesystem::remove(lockFile());
  HomeLock c;
  ASSERT_EQ(c.acquire(dir.string(), second), LockOutcome::Held);  // a second copy slipped in
  EXPECT_EQ(a.confirm(), LockOutcome::HeldElsewhere);
  EXPECT_EQ(a.holder().user, "head");
  EXPECT_EQ(a.confirm(), LockOutcome::HeldElsewhere);  // and at every save after

  c.release();
  std::filesystem::remove(lockFile());
  ASSERT_EQ(::mkfifo(lockFile().c_str(), 0600), 0);
  HomeLock d;
  ASSERT_EQ(d.acquire((dir / "elsewhere").string(), first), LockOutcome::Unavailable);
  EXPECT_EQ(d.confirm(), LockOutcome::Unavailable);  // never held: nothing to confirm
}

TEST(HomeLockErrors, HeldOrNoLockingAtAll) {
  struct Case {
    int err;
    LockOutcome outcome;
  } cases[] = {
      {EAGAIN, LockOutcome::HeldElsewhere}, {EACCES, LockOutcome::HeldElsewhere},
      {ENOLCK, LockOutcome::Unavailable},   {EOPNOTSUPP, LockOutcome::Unavailable},
      {ENOSYS, LockOutcome::Unavailable},   {EINVAL, LockOutcome::Unavailable},
      {EIO, LockOutcome::Refused},
  };
  for (const Case& c : cases) EXPECT_EQ(LockOutcomeOfErrno(c.err), c.outcome) << c.err;
}

TEST(HomeLockFile, TextRoundTripsAndNothingUnprintableComesBack) {
  const LockHolder h{"teacher", "classroom-pc", "23/12/2026 09:15"};
  const LockHolder back = ParseLockFile(LockFileText(h));
  EXPECT_EQ(back.user, h.user);
  EXPECT_EQ(back.machine, h.machine);
  EXPECT_EQ(back.since, h.since);

  const LockHolder odd = ParseLockFile("user=\x1b[2Jx\r\nmachine=" + std::string(80, 'm') + "\nnonsense\n");
  EXPECT_EQ(odd.user, "?[2Jx?");
  EXPECT_EQ(odd.machine, std::string(32, 'm'));
  EXPECT_EQ(odd.since, "");
}

TEST(HomeLockFile, ThisProgramSaysWhoAndWhen) {
  const LockHolder me = ThisProgram();
  EXPECT_EQ(me.uid, static_cast<long long>(::geteuid()));
  EXPECT_EQ(me.since.size(), 16u);  // dd/mm/yyyy hh:mm
}

TEST_F(HomeLockTest, AHolderGivenByItsNumberIsNamedForTheCopyTurnedAway) {
  const passwd* pw = ::getpwuid(::geteuid());
  const std::string myName = pw != nullptr ? pw->pw_name : "user " + std::to_string(::geteuid());
  struct Case {
    LockHolder holder;
    std::string shown;
  };
  const Case cases[] = {
      {ThisProgram(), myName},
      // A number the user database does not know is shown as it is.
      {{"", "far-pc", "23/12/2026 09:15", 4000000000LL}, "user 4000000000"},
      // A holder that wrote its name keeps it.
      {{"teacher", "classroom-pc", "23/12/2026 09:15", 0}, "teacher"},
  };
  for (const Case& c : cases) {
    HomeLock a;
    ASSERT_EQ(a.acquire(dir.string(), c.holder), LockOutcome::Held);
    HomeLock b;
    ASSERT_EQ(b.acquire(dir.string(), second), LockOutcome::HeldElsewhere);
    EXPECT_EQ(b.holder().user, c.shown);
    EXPECT_EQ(b.holder().machine, c.holder.machine);
  }
  // A number that is no number is not looked up.
  EXPECT_EQ(ParseLockFile("user=\nuid=12a\n").uid, -1);
  EXPECT_EQ(ParseLockFile("user=\nuid=99999999999999999999\n").uid, -1);
  EXPECT_EQ(ParseLockFile("user=\nuid=1000\n").uid, 1000);
}

}  // namespace
}  // namespace pel
