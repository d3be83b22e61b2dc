// The home's file of drives and printers: read forgivingly, written with
// every form explained, and applied only where the environment is silent.

#include "screen/platform/HostMapping.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "screen/platform/DosFiles.h"
#include "screen/platform/Printers.h"

namespace pel {
namespace {

namespace fs = std::filesystem;

// A temporary directory as drive C: and the current directory, with no
// drive or printer variables in the environment.
class HostMappingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/pel-hostmap-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    root = pattern;
    fs::create_directories(root / "other");
    for (const char* name : {"PELMORIN_DRIVE_C", "PELMORIN_DRIVE_E", "PELMORIN_LPT1", "PELMORIN_LPT2"}) {
      ::unsetenv(name);
    }
    // The fixture's members are constructed before SetUp runs, so whatever they took from the
    // machine is overwritten here. Each letter from A to Z is unmapped first, then C: alone gets
    // the temporary root; the other order would unmap C: again.
    for (char letter = 'A'; letter <= 'Z'; ++letter) dos.mapDrive(letter, "");
    dos.mapDrive('C', root.string());
    dos.selectDrive('C');
    dos.changeDirectory("C:\\");
    for (int port = 1; port <= 3; ++port) printers.configure(port, "");
  }
  void TearDown() override {
    for (const char* name : {"PELMORIN_DRIVE_E", "PELMORIN_LPT2"}) ::unsetenv(name);
    std::error_code ignored;
    fs::remove_all(root, ignored);
  }
  fs::path root;
  DosFiles dos;
  Printers printers;
};

TEST_F(HostMappingTest, LinesAreReadForgivingly) {
  const HostMapping m = ParseHostMapping(
      "; a comment\n"
      "# another\n"
      "[Drives]\n"
      "  c = /home/me  \r\n"
      "E:=/media/usb\n"
      "F=\n"            // no directory: no drive
      "[Printers]\n"
      "lpt1 = cups:office\n"
      "LPT2:=\n"        // no printer on LPT2:
      "LPT4=/dev/null\n"  // no such port
      "DD=/x\n"
      "no equals sign\n");
  // An empty value means different things in the two sections: F= leaves no drive entry, while
  // LPT2:= keeps an entry with an empty destination, which records that the port has no printer.
  // Keys match in either case, with or without their colon, and the blanks and carriage return
  // around a value are trimmed.
  const HostMapping expected{{{'C', "/home/me"}, {'E', "/media/usb"}}, {{1, "cups:office"}, {2, ""}}};
  EXPECT_EQ(m, expected);
}

TEST_F(HostMappingTest, TheWrittenTextReadsBackAndExplainsEveryForm) {
  // The values contain blanks, a pipe and option dashes, so reading them back shows that a value
  // runs to the end of its line.
  const HostMapping m{{{'C', "/home/me"}, {'H', "/srv/My Reports"}}, {{1, "cups"}, {3, "raw|lp -d matrix -o raw"}}};
  const std::string text = HostMappingText(m);
  EXPECT_EQ(ParseHostMapping(text), m);
  // The blank in "LPT1=cups " tells the bare word from "LPT1=cups:office". Forms such as the
  // latter are not in m, so they come from the explanations, and since the text parses back to
  // exactly m, those examples must not be read as settings.
  for (const char* form : {"LPT1=cups ", "LPT1=cups:office", "LPT1=|lp -d office", "LPT1=raw|", "LPT1=/dev/",
                           "PELMORIN_LPT1", "PELMORIN_DRIVE_A"}) {
    EXPECT_NE(text.find(form), std::string::npos) << form;
  }
}

TEST_F(HostMappingTest, TheDefaultsAreThisRunsDrivesAndTheDefaultQueue) {
  const HostMapping m = DefaultHostMapping(dos, printers);
  // The expected root is asked of dos instead of being taken from the fixture, so the comparison
  // holds whatever spelling of the path dos keeps.
  EXPECT_EQ(m.drives, (std::map<char, std::string>{{'C', dos.driveRoot('C')}}));
  // LPT1: configured empty here: written so, no printer.
  EXPECT_EQ(m.printers, (std::map<int, std::string>{{1, ""}, {2, ""}, {3, ""}}));
  Printers fresh;  // nothing configured: LPT1: goes to the default queue
  EXPECT_EQ(DefaultHostMapping(dos, fresh).printers.at(1), "cups");
}

TEST_F(HostMappingTest, WrittenOnceReadBackAndTheEnvironmentWins) {
  HostMapping m;
  // The temporary directory is new, so there is no file to read yet; the order of the next steps
  // matters, because the first write is the one that stays.
  EXPECT_FALSE(ReadHostMapping(dos, m));
  const HostMapping first{{{'E', (root / "other").string()}}, {{1, "|cat"}, {2, "/dev/null"}}};
  EXPECT_TRUE(WriteHostMappingIfMissing(dos, first));
  EXPECT_FALSE(WriteHostMappingIfMissing(dos, HostMapping{}));  // never replaced
  ASSERT_TRUE(ReadHostMapping(dos, m));
  EXPECT_EQ(m, first);

  ::setenv("PELMORIN_LPT2", "|lp -d office", 1);
  // LPT2's variable is set before this object is made, since the ports take their settings from
  // the environment. LPT1 has no variable and so takes "|cat" from the file.
  Printers fromEnvironment;
  ApplyHostMapping(m, dos, fromEnvironment);
  EXPECT_EQ(fromEnvironment.destination(1), "|cat");
  EXPECT_EQ(fromEnvironment.destination(2), "|lp -d office");
  EXPECT_TRUE(dos.driveMapped('E'));
  EXPECT_EQ(fs::path(dos.driveRoot('E')), root / "other");

  ::setenv("PELMORIN_DRIVE_E", "/elsewhere", 1);
  // E: is mapped by hand to match the variable. The second apply must leave it there and not put
  // back the "other" directory that the file still names.
  dos.mapDrive('E', "/elsewhere");
  ApplyHostMapping(m, dos, fromEnvironment);
  EXPECT_EQ(dos.driveRoot('E'), "/elsewhere");
}

TEST_F(HostMappingTest, TheDosPathOfAHostDirectory) {
  fs::create_directories(root / "pelmorin" / "RECORDS");
  fs::create_directories(root / "School Reports 2027" / "records");
  EXPECT_EQ(dos.dosPathOf((root / "pelmorin" / "RECORDS").string()), "C:\\PELMORIN\\RECORDS\\");
  // The long name loses its blanks and is cut to eight letters: "School Reports 2027" gives
  // SCHOOLRE. The directories are created first because a path that does not exist gives an empty
  // string.
  EXPECT_EQ(dos.dosPathOf((root / "School Reports 2027" / "records").string()), "C:\\SCHOOLRE\\RECORDS\\");
  EXPECT_EQ(dos.dosPathOf(root.string()), "C:\\");
  EXPECT_EQ(dos.dosPathOf("/tmp"), "");  // no drive holds it
  EXPECT_EQ(dos.dosPathOf((root / "missing").string()), "");
}

}  // namespace
}  // namespace pel
