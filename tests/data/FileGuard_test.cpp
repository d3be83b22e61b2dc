/*
 * Exercises the checks made before a data file is read or written, the dialogs they may show, and
 * the guarded save itself. A test sets up files in a temporary home, queues key presses on the
 * headless console, and calls ProbeFile with a file kind, directory and name. The result tells
 * whether the directory was found, whether the file holds data, and whether the caller may go on.
 * Steps queued with `then` look at the screen while a dialog is open, so they must be queued ahead
 * of the call that opens it. The last test goes through WriteDataFile and the lock on the home
 * directory.
 */
#include "data/FileGuard.h"

#include <gtest/gtest.h>
#include <filesystem>

#include "data/DataHome.h"
#include "screen/ErrorHandling.h"
#include "screen/ScreenKit.h"

namespace pel {
namespace {

using testing::DataHome;

TEST(DirectoryName, DropsOneTrailingBackslash) {
  // One backslash goes, not a run of them: `X\\` keeps its first. A name without a backslash at
  // its end, such as `C:\REC`, is returned as it is.
  const std::pair<const char*, const char*> cases[] = {
      {"-99\\", "-99"}, {"PHRASES\\", "PHRASES"}, {"A:\\", "A:"}, {"", ""}, {"C:\\REC", "C:\\REC"}, {"X\\\\", "X\\"},
  };
  for (const auto& [in, want] : cases) EXPECT_EQ(DirectoryName(in), want) << in;
}

using Verdict = ProbeResult::Verdict;

struct ProbeCase {
  const char* name;
  FileKind kind;
  std::string directory, file;
  bool found, hasData;
  Verdict verdict;
};

// Probes that need no dialog (or only the word-processor directory
// question, declined), in a home holding -99\CLIST.DAT (with data),
// -99\EMPTY.DAT (empty) and ONE.DAT (one byte).
TEST(ProbeFile, OutcomesWithoutDialogs) {
  // A missing file and an empty one give the same result, GoAhead without data. Settings read from
  // a missing directory also go ahead, with directoryFound false and no question asked. An empty
  // directory means the current one for data, reference and settings kinds, but counts as not
  // given for the two output kinds.
  const ProbeCase cases[] = {
      {"read, data", FileKind::DataRead, "-99\\", "CLIST.DAT", true, true, Verdict::GoAhead},
      {"read, empty file", FileKind::DataRead, "-99\\", "EMPTY.DAT", true, false, Verdict::GoAhead},
      {"read, no file", FileKind::DataRead, "-99\\", "REC2_1.DAT", true, false, Verdict::GoAhead},
      {"read, current directory", FileKind::ReferenceRead, "", "PELMORIN.INF", true, false, Verdict::GoAhead},
      {"read, settings in a missing directory", FileKind::SettingsRead, "NOWHERE\\", "PELM_V22.INI", false, false,
       Verdict::GoAhead},
      {"write, data", FileKind::DataWrite, "-99\\", "CLIST.DAT", true, true, Verdict::GoAhead},
      {"write, settings", FileKind::SettingsWrite, "", "ONE.DAT", true, true, Verdict::GoAhead},
      {"write, new file", FileKind::DataWrite, "-99\\", "NEW.DAT", true, false, Verdict::GoAhead},
      {"output, no directory given, repair declined", FileKind::OutputWrite, "", "SMITH12.REC", false, false, Verdict::Refused},
      {"listing, no directory given, repair declined", FileKind::OutputDirectoryRead, "", "NUL", false, false, Verdict::Refused},
      {"listing, directory there", FileKind::OutputDirectoryRead, "-99\\", "NUL", true, false, Verdict::GoAhead},
  };
  for (const ProbeCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A new home for each case keeps one probe from changing what the next one finds.
    DataHome h;
    h.write("-99/CLIST.DAT", "1,0,\"\"\r\n");
    h.write("-99/EMPTY.DAT", "");
    h.write("ONE.DAT", "x");
    std::string directory = c.directory;
    h.program.errors.context = context::kReadingDataFile;
    const bool output = c.kind == FileKind::OutputWrite || c.kind == FileKind::OutputDirectoryRead;
    // The answer is queued just for the cases that ask. A key left over would fail the scriptDone
    // check after the probe.
    if (output && c.directory.empty()) h.console.keys("N");
    const ProbeResult probe = ProbeFile(h.program, c.kind, directory, c.file);
    EXPECT_TRUE(h.console.scriptDone());
    EXPECT_EQ(probe.directoryFound, c.found);
    EXPECT_EQ(probe.hasData, c.hasData);
    EXPECT_EQ(probe.verdict, c.verdict);
    EXPECT_EQ(h.program.errors.context, context::kReadingDataFile);  // the situation it was called in, as it was
    // The directory is handed over in a variable of its own; declining the question must leave it
    // as the caller had it.
    EXPECT_EQ(directory, c.directory);
    // The write test leaves every file as it was.
    EXPECT_EQ(h.read("-99/CLIST.DAT"), "1,0,\"\"\r\n");
    EXPECT_EQ(h.read("ONE.DAT"), "x");
    EXPECT_EQ(h.read("-99/EMPTY.DAT"), "");
  }
}

TEST(ProbeFile, AWriteProbeOfAMissingFileLeavesNoFileBehind) {
  DataHome h;
  h.mkdir("-99");
  // An empty file that exists and one made by the write test look alike afterwards, so size cannot
  // decide whether to remove it. NEW.DAT must be gone after its probe, OLD.DAT must stay.
  h.write("-99/OLD.DAT", "");
  for (const char* name : {"NEW.DAT", "OLD.DAT"}) {
    std::string directory = "-99\\";
    EXPECT_TRUE(ProbeFile(h.program, FileKind::DataWrite, directory, name).mayWrite()) << name;
  }
  EXPECT_FALSE(h.exists("-99/NEW.DAT"));
  EXPECT_TRUE(h.exists("-99/OLD.DAT"));  // an empty file that was there stays
}

TEST(ProbeFile, MissingDataDirectoryCreatedOrRefused) {
  for (const char* answer : {"C", "A", "Esc"}) {
    SCOPED_TRACE(answer);
    DataHome h;
    // The directory is passed as `-07\` and shown without its backslash. The check runs while the
    // question is open, before the answer key is taken.
    h.console.then([&] { EXPECT_EQ(h.at(13, 12, "the directory -07 on"), "the directory -07 on"); }).keys(answer);
    std::string directory = "-07\\";
    const ProbeResult probe = ProbeFile(h.program, FileKind::DataWrite, directory, "CLIST.DAT");
    // C creates the directory and the probe goes ahead; A and Esc both refuse and leave nothing on
    // the disk.
    const bool created = std::string(answer) == "C";
    EXPECT_EQ(h.exists("-07"), created);
    EXPECT_EQ(probe.directoryFound, created);
    EXPECT_FALSE(probe.hasData);
    EXPECT_EQ(probe.verdict, created ? Verdict::GoAhead : Verdict::Refused);
    EXPECT_EQ(h.console.beeps(), 1);
    // Columns 12 to 31 of row 13 held the question's text, so 20 blanks there show that the dialog
    // took itself off the screen.
    EXPECT_EQ(h.text(13, 12, 31), std::string(20, ' '));  // the screen is back
  }
}

// A file nobody may write is read-only for every user, the superuser too.
TEST(ProbeFile, ReadOnlyFileRefusesTheWrite) {
  DataHome h;
  h.write("-99/CLIST.DAT", "1,0,\"\"\r\n");
  h.makeReadOnly("-99/CLIST.DAT");
  h.console.then([&] {
    EXPECT_EQ(h.at(12, 14, "Sorry!  The file CLIST.DAT in the directory -99"),
              "Sorry!  The file CLIST.DAT in the directory -99");
    EXPECT_EQ(h.at(14, 14, "Press "), "Press ");
  }).keys("Space");
  std::string directory = "-99\\";
  const ProbeResult write = ProbeFile(h.program, FileKind::DataWrite, directory, "CLIST.DAT");
  EXPECT_TRUE(write.directoryFound);
  // The refusal does not hide what was found: the directory and the file's data are still
  // reported, and the same file can be probed for reading straight after.
  EXPECT_TRUE(write.hasData);
  EXPECT_EQ(write.verdict, Verdict::Refused);
  // Reading it is fine.
  const ProbeResult read = ProbeFile(h.program, FileKind::DataRead, directory, "CLIST.DAT");
  EXPECT_EQ(read.verdict, Verdict::GoAhead);
  EXPECT_TRUE(read.mayRead());
}

TEST(ProbeFile, ADirectoryThatCannotBeCreatedGivesTheDiskDialog) {
  DataHome h;
  // Without write permission on the home directory, making -99 inside it fails, while listing and
  // entering it still work.
  std::filesystem::permissions(h.c(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  // Two dialogs follow one another here: C agrees to create the directory, the attempt fails, and
  // A then leaves the disk dialog. The probe must end as Refused with no directory found.
  h.console.keys("C").then([&] {
    EXPECT_EQ(h.at(12, 15, "Cannot write to the disk in drive C:!  Press A to"),
              "Cannot write to the disk in drive C:!  Press A to");
    EXPECT_EQ(h.at(13, 15, "abort and exit the program"), "abort and exit the program");
  }).keys("A");
  std::string directory = "-99\\";
  const ProbeResult probe = ProbeFile(h.program, FileKind::DataWrite, directory, "CLIST.DAT");
  EXPECT_EQ(probe.verdict, Verdict::Refused);
  EXPECT_FALSE(probe.directoryFound);
}

TEST(ShowNoDiskSpace, TellsTheDriveAndTheFile) {
  DataHome h;
  h.console.then([&] {
    EXPECT_EQ(h.at(12, 16, "Sorry!  Drive A: has insufficient free disk space"),
              "Sorry!  Drive A: has insufficient free disk space");
    EXPECT_EQ(h.at(13, 16, "for the file SMITH12.REC to be saved on it."),
              "for the file SMITH12.REC to be saved on it.");
  }).keys("Space");
  // The dialog is called directly, since it takes its drive and file name as arguments and needs
  // no full disk to be shown.
  ShowNoDiskSpace(h.program, "SMITH12.REC", "A:");
  EXPECT_EQ(h.console.beeps(), 1);
}

}  // namespace
}  // namespace pel

namespace pel {
namespace {

// A second copy that got the home directory while this one runs (its lock
// file deleted and made anew): this copy's next save writes nothing and
// says why; once the other copy has ended, the save goes ahead again.
TEST(WriteDataFile, NothingIsSavedOnceAnotherCopyHoldsTheHomeDirectory) {
  testing::DataHome h;
  Program& p = h.program;
  const std::string home = h.c().string();
  ASSERT_EQ(p.homeLock.acquire(home, {"teacher", "pc", "24/12/2026 09:00"}), LockOutcome::Held);
  // The order matters. Removing the lock file while the first lock is still held lets the second
  // acquire succeed, so both objects have been told Held for the same directory.
  std::filesystem::remove(h.c() / kHomeLockFileName);
  HomeLock other;
  ASSERT_EQ(other.acquire(home, {"head", "office", "24/12/2026 09:05"}), LockOutcome::Held);
  h.console.then([&] {
    EXPECT_NE(h.dump().find("Sorry!  The file ONE.DAT cannot be saved: another copy of"), std::string::npos)
        << h.dump();
  }).keys("Space");
  // The save must look at the lock again at the time of writing and not rely on the earlier Held.
  // It returns false and does not even create the file.
  EXPECT_FALSE(WriteDataFile(p, FileKind::DataWrite, "", "ONE.DAT", "x"));
  EXPECT_TRUE(h.console.scriptDone());
  EXPECT_FALSE(h.exists("ONE.DAT"));

  // The first lock is not acquired anew by the test, and no key is queued, so the second save has
  // to go through without a dialog.
  other.release();
  EXPECT_TRUE(WriteDataFile(p, FileKind::DataWrite, "", "ONE.DAT", "x"));
  EXPECT_EQ(h.read("ONE.DAT"), "x");
}

}  // namespace
}  // namespace pel
