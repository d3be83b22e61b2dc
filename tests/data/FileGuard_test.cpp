#include "data/FileGuard.h"

#include <gtest/gtest.h>

#include "data/DataHome.h"
#include "screen/ScreenKit.h"
#include "shell/ErrorHandler.h"

namespace pel {
namespace {

using testing::DataHome;

TEST(DirectoryName, DropsOneTrailingBackslash) {
  const std::pair<const char*, const char*> cases[] = {
      {"-99\\", "-99"}, {"PHRASES\\", "PHRASES"}, {"A:\\", "A:"}, {"", ""}, {"C:\\REC", "C:\\REC"}, {"X\\\\", "X\\"},
  };
  for (const auto& [in, want] : cases) EXPECT_EQ(DirectoryName(in), want) << in;
}

struct ProbeCase {
  const char* name;
  int kind;
  int status;  // on entry
  std::string directory, file;
  int found, hasData, statusAfter;
};

// Probes that need no dialog (or only the word-processor directory
// question, declined), in a home holding -99\CLIST.DAT (with data),
// -99\EMPTY.DAT (empty) and ONE.DAT (one byte).
TEST(ProbeFile, OutcomesWithoutDialogs) {
  const ProbeCase cases[] = {
      {"read, data", 9, 1, "-99\\", "CLIST.DAT", -1, -1, 1},
      {"read, empty file", 9, 1, "-99\\", "EMPTY.DAT", -1, 0, 1},
      {"read, no file", 9, 1, "-99\\", "REC2_1.DAT", -1, 0, 0},
      {"read, current directory", 12, 1, "", "PELMORIN.INF", -1, 0, 0},
      {"read, settings in a missing directory", 11, 1, "NOWHERE\\", "PELM_V22.INI", 0, 0, 0},
      {"write, data", 1, 0, "-99\\", "CLIST.DAT", -1, -1, 0},
      {"write, settings", 3, 0, "", "ONE.DAT", -1, -1, 0},
      {"write, new file", 1, 0, "-99\\", "NEW.DAT", -1, 0, 0},
      {"output, no directory given, repair declined", 2, 0, "", "SMITH12.REC", 0, 0, -1},
      {"listing, no directory given, repair declined", 10, 1, "", "NUL", 0, 0, -1},
      {"listing, directory there", 10, 1, "-99\\", "NUL", -1, 0, 1},
  };
  for (const ProbeCase& c : cases) {
    SCOPED_TRACE(c.name);
    DataHome h;
    h.write("-99/CLIST.DAT", "1,0,\"\"\r\n");
    h.write("-99/EMPTY.DAT", "");
    h.write("ONE.DAT", "x");
    int found = 7, hasData = 7, status = c.status;
    std::string directory = c.directory;
    h.program.errors.context = context::kReadingDataFile;
    if (c.kind % 8 == 2 && c.directory.empty()) h.console.keys("N");
    ProbeFile(h.program, found, hasData, status, c.kind, directory, c.file);
    EXPECT_TRUE(h.console.scriptDone());
    EXPECT_EQ(found, c.found);
    EXPECT_EQ(hasData, c.hasData);
    EXPECT_EQ(status, c.statusAfter);
    EXPECT_EQ(h.program.errors.context, 0);
    EXPECT_EQ(directory, c.directory);
    // The write test leaves every file as it was.
    EXPECT_EQ(h.read("-99/CLIST.DAT"), "1,0,\"\"\r\n");
    EXPECT_EQ(h.read("ONE.DAT"), "x");
    EXPECT_EQ(h.read("-99/EMPTY.DAT"), "");
  }
}

TEST(ProbeFile, AWriteProbeOfAMissingFileCreatesItEmpty) {
  DataHome h;
  h.mkdir("-99");
  int found = 0, hasData = 0, status = 0;
  std::string directory = "-99\\";
  ProbeFile(h.program, found, hasData, status, 1, directory, "NEW.DAT");
  EXPECT_TRUE(h.exists("-99/NEW.DAT"));
  EXPECT_EQ(h.read("-99/NEW.DAT"), "");
}

TEST(ProbeFile, MissingDataDirectoryCreatedOrRefused) {
  for (const char* answer : {"C", "A", "Esc"}) {
    SCOPED_TRACE(answer);
    DataHome h;
    h.console.then([&] { EXPECT_EQ(h.at(13, 12, "the directory -07 on"), "the directory -07 on"); }).keys(answer);
    int found = 0, hasData = 0, status = 0;
    std::string directory = "-07\\";
    ProbeFile(h.program, found, hasData, status, 1, directory, "CLIST.DAT");
    const bool created = std::string(answer) == "C";
    EXPECT_EQ(h.exists("-07"), created);
    EXPECT_EQ(found, created ? -1 : 0);
    EXPECT_EQ(hasData, 0);
    EXPECT_EQ(status, created ? 0 : -1);
    EXPECT_EQ(h.console.beeps(), 1);
    EXPECT_EQ(h.text(13, 12, 31), std::string(20, ' '));  // the screen is back
  }
}

TEST(ProbeFile, ReadOnlyFileRefusesTheWrite) {
  if (DataHome::Privileged()) GTEST_SKIP() << "running as root: permission checks do not apply";
  DataHome h;
  h.write("-99/CLIST.DAT", "1,0,\"\"\r\n");
  h.makeReadOnly("-99/CLIST.DAT");
  h.console.then([&] {
    EXPECT_EQ(h.at(12, 14, "Sorry!  The file CLIST.DAT in the directory -99"),
              "Sorry!  The file CLIST.DAT in the directory -99");
    EXPECT_EQ(h.at(14, 14, "Press "), "Press ");
  }).keys("Space");
  int found = 0, hasData = 0, status = 0;
  std::string directory = "-99\\";
  ProbeFile(h.program, found, hasData, status, 1, directory, "CLIST.DAT");
  EXPECT_EQ(found, -1);
  EXPECT_EQ(hasData, -1);
  EXPECT_EQ(status, -1);
  // Reading it is fine.
  status = 1;
  ProbeFile(h.program, found, hasData, status, 9, directory, "CLIST.DAT");
  EXPECT_EQ(status, 1);
  EXPECT_EQ(hasData, -1);
}

TEST(ProbeFile, ADirectoryThatCannotBeCreatedGivesTheDiskDialog) {
  if (DataHome::Privileged()) GTEST_SKIP() << "running as root: permission checks do not apply";
  DataHome h;
  std::filesystem::permissions(h.c(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  h.console.keys("C").then([&] {
    EXPECT_EQ(h.at(12, 15, "Cannot write to the disk in drive C:!  Press A to"),
              "Cannot write to the disk in drive C:!  Press A to");
    EXPECT_EQ(h.at(13, 15, "abort and exit the program"), "abort and exit the program");
  }).keys("A");
  int found = 0, hasData = 0, status = 0;
  std::string directory = "-99\\";
  ProbeFile(h.program, found, hasData, status, 1, directory, "CLIST.DAT");
  EXPECT_EQ(status, -1);
  EXPECT_EQ(found, 0);
}

TEST(ShowNoDiskSpace, TellsTheDriveAndTheFile) {
  DataHome h;
  h.console.then([&] {
    EXPECT_EQ(h.at(12, 16, "Sorry!  Drive A: has insufficient free disk space"),
              "Sorry!  Drive A: has insufficient free disk space");
    EXPECT_EQ(h.at(13, 16, "for the file SMITH12.REC to be saved on it."),
              "for the file SMITH12.REC to be saved on it.");
  }).keys("Space");
  ShowNoDiskSpace(h.program, "SMITH12.REC", "A:");
  EXPECT_EQ(h.console.beeps(), 1);
}

}  // namespace
}  // namespace pel
