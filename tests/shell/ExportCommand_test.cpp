// `pelmorin --export` as a command: the home it finds (or says it did not
// find), the lock it takes, the names and paths it shows the host's
// terminal, the one document's file name and its exit statuses.

#include "shell/ExportCommand.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "screen/platform/BatchConsole.h"
#include "screen/platform/HomeLock.h"
#include "screen/platform/PdfConverter.h"
#include "settings/SettingsFile.h"
#include "shell/CommandHome.h"
#include "shell/CommandFixture.h"
#include "support/FileSizeLimit.h"
#include "support/TempHome.h"

namespace pel {
namespace {


// Runs the export command on a temporary home and checks its exit status, its messages and the
// files it leaves in C:\OUT\. The status is 0 when the documents were written, 1 when a file could
// not be written and 2 when the export could not start. The fixture supplies two pupils, Bell and
// Cole, and a fresh home for each test; runs within one test share that home, so later runs pass
// --overwrite where earlier ones left files. Text is stored in code page 437 but shown to the host
// in UTF-8.
struct ExportCommand : testing::CommandHomeFixture {
  Run run(const std::vector<std::string>& args, bool terminal = false, const std::string& peldir = "") {
    // The fixture calls commands with four parameters, so the lambda carries the fifth, whether
    // the output is a terminal.
    return command(
        [terminal](const std::vector<std::string>& a, const std::string& peldirGiven, std::ostream& out, std::ostream& err) {
          return RunExportCommand(a, peldirGiven, out, err, terminal);
        },
        args, peldir);
  }
};

TEST_F(ExportCommand, NamesAndPathsReachTheTerminalAsItShowsThem) {
  const Run lines = run({"--year", "27"});
  ASSERT_EQ(lines.status, 0) << lines.err;
  // The file name joins the surname in capitals and the pupil's number on the class list: Bell
  // with number 1 gives BELL1, Cole with number 2 gives COLE2.
  const std::string host = (home.c() / "OUT" / "BELL1.REC").string();
  EXPECT_NE(lines.out.find("written C:\\OUT\\BELL1.REC (" + host + ")  Chlo\xC3\xA9 Bell\n"), std::string::npos)
      << lines.out;
  EXPECT_NE(lines.out.find("to C:\\OUT\\ (" + (home.c() / "OUT").string()), std::string::npos) << lines.out;

  // On a terminal the run shows a progress bar with the pupil's name. The name must be converted
  // there as well, so the stored byte 0x82 may not appear anywhere in the output.
  const Run bar = run({"--year", "27", "--overwrite"}, true);
  ASSERT_EQ(bar.status, 0) << bar.err;
  EXPECT_NE(bar.out.find("] 1/2 Chlo\xC3\xA9 Bell"), std::string::npos) << bar.out;
  EXPECT_EQ(bar.out.find('\x82'), std::string::npos);
}

TEST_F(ExportCommand, TheOneDocumentKeepsTheNameAsGiven) {
  const Run given = run({"--year", "27", "--one-file", "class.rtf"});
  ASSERT_EQ(given.status, 0) << given.err;
  // The given extension wins over the one in the settings; a name without one gets the record file
  // extension, as CLASS.REC does in the UTF-8 test.
  EXPECT_TRUE(home.exists("OUT/CLASS.RTF"));
  EXPECT_NE(given.out.find("written C:\\OUT\\CLASS.RTF ("), std::string::npos) << given.out;

  // Each name breaks the DOS rule of eight characters and three for the extension in its own way:
  // a wildcard, twelve characters, a four-letter extension, and no name before the dot.
  for (const std::string refused : {"class*", "classrecords", "class.rtfx", ".rtf"}) {
    const Run bad = run({"--year", "27", "--one-file", refused});
    EXPECT_EQ(bad.status, 2) << refused;
    EXPECT_NE(bad.err.find("--one-file " + refused + " is no DOS file name"), std::string::npos) << bad.err;
  }
}

TEST_F(ExportCommand, ExitStatusTwoWhenItCannotStart) {
  struct Case {
    const char* what;
    // Brings the home into the state that the case needs, just before the run.
    std::function<void(testing::CommandHomeFixture&)> change;
    std::vector<std::string> args;
    std::string said;
  };
  const std::vector<Case> cases = {
      {"no word-processor directory", [](testing::CommandHomeFixture& f) { f.setWordProcessorDirectory(""); },
       {"--year", "27"}, "no word-processor directory is set"},
      {"a missing word-processor directory",
       [](testing::CommandHomeFixture& f) { f.setWordProcessorDirectory("C:\\GONE\\"); }, {"--year", "27"},
       "the word-processor directory C:\\GONE\\ does not exist"},
      {"a year that is none", [](testing::CommandHomeFixture&) {}, {"--year", "99x"}, "--year 99x is no school year"},
      {"no class list that year", [](testing::CommandHomeFixture&) {}, {"--year", "28"}, "there is no class list for 2027-28"},
      {"an unknown argument", [](testing::CommandHomeFixture&) {}, {"--fast"}, "unknown argument --fast"},
  };
  for (const Case& c : cases) {
    c.change(*this);
    const Run r = run(c.args);
    EXPECT_EQ(r.status, 2) << c.what << ": " << r.err;
    EXPECT_NE(r.err.find(c.said), std::string::npos) << c.what << ": " << r.err;
    // A refused run must stop before the first document.
    EXPECT_FALSE(home.exists("OUT/BELL1.REC")) << c.what;
    // The cases share one home, so the directory is put back here; otherwise the later cases would
    // fail on the directory and not on their own fault.
    setWordProcessorDirectory("C:\\OUT\\");
  }
}

TEST_F(ExportCommand, WithoutAHomeItSaysWhereItLooked) {
  // C:\OUT exists but holds no settings file, which is what makes it unfit as a home.
  const std::string empty = (home.c() / "OUT").string();
  const Run named = run({"--year", "27"}, false, empty);
  EXPECT_EQ(named.status, 2);
  EXPECT_NE(named.err.find("no home directory was found: PELDIR names " + empty + " (" + empty +
                           "), has no settings file PELM_V22.INI"),
            std::string::npos)
      << named.err;

  // Neither PELDIR nor /D: the directory it was started in.
  const std::filesystem::path before = std::filesystem::current_path();
  // The current directory belongs to the whole process. It is set back straight after the call and
  // before the checks, so a failing check cannot leave later tests in the wrong place.
  std::filesystem::current_path(empty);
  std::ostringstream out;
  std::ostringstream err;
  // Called directly because the fixture's helper replaces an empty PELDIR with the real home, and
  // this case needs it to stay empty.
  const int status = RunExportCommand({"--year", "27"}, "", out, err, false);
  std::filesystem::current_path(before);
  EXPECT_EQ(status, 2);
  EXPECT_NE(err.str().find("PELDIR is not set and no /D<directory> was given, and the directory it was started in, " +
                           empty),
            std::string::npos)
      << err.str();
}

TEST_F(ExportCommand, AHomeInUseIsRefusedWithItsHolder) {
  // The lock is held by another process, as by a running copy of the
  // program (a process's own locks never stop itself).
  int ready[2];
  int done[2];
  // Two pipes keep the processes in step: the child reports on the first that it has tried the
  // lock, and waits on the second until the parent has finished its run.
  ASSERT_EQ(::pipe(ready), 0);
  ASSERT_EQ(::pipe(done), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  // The child leaves through _exit, so it neither goes on with the test body nor runs the
  // destructors of the fixture it copied.
  if (child == 0) {
    HomeLock lock;
    // The outcome travels back as a character, since a failed expectation in the child would not
    // reach the parent's test result.
    const bool held = lock.acquire(hostHome, {"teacher", "classroom", "24/12/2026 09:00"}) == LockOutcome::Held;
    char c = held ? '1' : '0';
    (void)!::write(ready[1], &c, 1);
    (void)!::read(done[0], &c, 1);
    ::_exit(0);
  }
  char held = 0;
  // Blocks until the child has answered, so the export cannot start before the lock is taken.
  ASSERT_EQ(::read(ready[0], &held, 1), 1);
  // The child is still waiting on the second pipe here, so the lock is held for the whole run.
  const Run r = run({"--year", "27"});
  const char c = 'x';
  (void)!::write(done[1], &c, 1);
  ::waitpid(child, nullptr, 0);
  for (int fd : {ready[0], ready[1], done[0], done[1]}) ::close(fd);
  // Checked only after the child has been released and reaped, so that a failure here leaves no
  // waiting process behind.
  ASSERT_EQ(held, '1');
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("is in use by teacher on classroom since 24/12/2026 09:00: nothing was read or written"),
            std::string::npos)
      << r.err;
  EXPECT_FALSE(home.exists("OUT/BELL1.REC"));

  // Free again: the export runs.
  EXPECT_EQ(run({"--year", "27"}).status, 0);
}

// A Rich Text file without its creation time, which moves with the clock.
std::string WithoutCreationTime(std::string bytes) {
  const size_t at = bytes.find("{\\creatim");
  // Erases from the opening brace up to, but not including, the closing one. Both sides of a
  // comparison are cut in the same way, so the brace left over does no harm; text without the
  // group comes back unchanged.
  if (at != std::string::npos) bytes.erase(at, bytes.find('}', at) - at);
  return bytes;
}

TEST_F(ExportCommand, Utf8WritesTheTextFormatsForThisSystemAndLeavesRichText) {
  struct Case {
    const char* format;
    const char* nameLine;      // as written without --utf8
    const char* utf8NameLine;  // with it
  };
  // The same é is stored as 0x82 in the ASCII format (code page 437) and as 0xE9 in the ANSI
  // format (Windows-1252). With --utf8 both become the two bytes C3 A9, and CR LF becomes a plain
  // LF.
  for (const Case& c : std::vector<Case>{{"ASCII Text", "Name: Chlo\x82 Bell\r\n", "Name: Chlo\xC3\xA9 Bell\n"},
                                         {"ANSI Text", "Name: Chlo\xE9 Bell\r\n", "Name: Chlo\xC3\xA9 Bell\n"}}) {
    setSetting("RecordOutputFormat", c.format);
    ASSERT_EQ(run({"--year", "27", "--overwrite"}).status, 0) << c.format;
    const std::string plain = home.read("OUT/BELL1.REC");
    EXPECT_NE(plain.find(c.nameLine), std::string::npos) << c.format;
    const Run utf8 = run({"--year", "27", "--overwrite", "--utf8"});
    ASSERT_EQ(utf8.status, 0) << utf8.err;
    EXPECT_NE(utf8.out.find(std::string("written in ") + c.format + " as UTF-8"), std::string::npos) << utf8.out;
    const std::string converted = home.read("OUT/BELL1.REC");
    EXPECT_NE(converted.find(c.utf8NameLine), std::string::npos) << c.format;
    EXPECT_EQ(converted.find('\r'), std::string::npos) << c.format;
    // Line for line the same file: only the characters and line ends differ.
    EXPECT_EQ(std::count(converted.begin(), converted.end(), '\n'), std::count(plain.begin(), plain.end(), '\n'));

    // The one document keeps its form feed between the pupils.
    ASSERT_EQ(run({"--year", "27", "--overwrite", "--utf8", "--one-file", "class"}).status, 0);
    const std::string document = home.read("OUT/CLASS.REC");
    EXPECT_NE(document.find("\n\f"), std::string::npos) << c.format;
    EXPECT_EQ(document.find('\r'), std::string::npos) << c.format;
  }

  setSetting("RecordOutputFormat", "Rich Text");
  ASSERT_EQ(run({"--year", "27", "--overwrite"}).status, 0);
  // Kept from a run without --utf8 as the reference: with the option the bytes must be the same,
  // apart from the creation time.
  const std::string rich = home.read("OUT/BELL1.REC");
  const Run utf8 = run({"--year", "27", "--overwrite", "--utf8"});
  EXPECT_EQ(utf8.status, 0);
  // The option has no effect on Rich Text, so the user is told on standard error, but the export
  // still counts as a success.
  EXPECT_NE(utf8.err.find("--utf8 changes only the text formats"), std::string::npos) << utf8.err;
  EXPECT_EQ(WithoutCreationTime(home.read("OUT/BELL1.REC")), WithoutCreationTime(rich));
}

// The output of a command, as popen gives it.
std::string CommandOutput(const std::string& command) {
  std::string text;
  // If the command cannot be started the result is empty, and the searches in the tests then fail.
  if (FILE* pipe = ::popen(command.c_str(), "r")) {
    char buffer[4096];
    size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) text.append(buffer, n);
    ::pclose(pipe);
  }
  return text;
}

TEST_F(ExportCommand, PdfFilesAndTheClassInOnePdf) {
  if (OfficeProgram().empty() || std::system("command -v pdftotext >/dev/null && command -v pdfinfo >/dev/null") != 0)
    GTEST_SKIP() << "LibreOffice or poppler-utils not installed";
  // The record needs a phrase with a name in it: the marker $+2 comes out as the pupil's forename,
  // so the PDF must read "Chloé reads well."
  home.write("HOME/PHRASES/PHRASE2.DAT", "\"$+2 reads well.\"\r\n");
  std::string record;
  // One row for each of the 16 areas, empty except area 2, whose phrase file was written above.
  for (int area = 1; area <= 16; ++area) record += area == 2 ? "1,\"A        \"\r\n" : "0,\"\"\r\n";
  home.write("HOME/-27/REC2_1.DAT", record + "\"\",\"\"\r\n\"BELL1\"\r\n");

  // Whatever format the settings name, the PDF is made from the Rich Text file.
  const Run each = run({"--year", "27", "--pdf"});
  ASSERT_EQ(each.status, 0) << each.err;
  EXPECT_NE(each.out.find("2 of 2 record files written in PDF"), std::string::npos) << each.out;
  const std::string bell = (home.c() / "OUT" / "BELL1.PDF").string();
  // PDF files begin with these five characters, so the check tells a real PDF from Rich Text under
  // another extension.
  EXPECT_EQ(home.read("OUT/BELL1.PDF").substr(0, 5), "%PDF-");
  EXPECT_EQ(home.read("OUT/COLE2.PDF").substr(0, 5), "%PDF-");
  const std::string text = CommandOutput("pdftotext -layout '" + bell + "' -");
  EXPECT_NE(text.find("Chlo\xC3\xA9 reads well."), std::string::npos) << text;
  EXPECT_NE(text.find("Name: Chlo\xC3\xA9 Bell"), std::string::npos) << text;
  // The Rich Text that the PDF is made from must not stay behind as a record file.
  EXPECT_FALSE(home.exists("OUT/BELL1.REC"));

  const Run one = run({"--year", "27", "--pdf", "--one-file", "class.pdf"});
  ASSERT_EQ(one.status, 0) << one.err;
  const std::string info = CommandOutput("pdfinfo '" + (home.c() / "OUT" / "CLASS.PDF").string() + "'");
  // Two pupils with a page each, so the one document must keep the page break between them.
  EXPECT_NE(info.find("Pages:           2\n"), std::string::npos) << info;
  EXPECT_NE(info.find("Title:           YEAR 3 2026-27"), std::string::npos) << info;

  // Without the converter it says which package brings it.
  ::setenv("PELMORIN_SOFFICE", (home.c() / "no-soffice").c_str(), 1);
  const Run none = run({"--year", "27", "--pdf", "--overwrite"});
  ::unsetenv("PELMORIN_SOFFICE");
  EXPECT_EQ(none.status, 2);
  EXPECT_NE(none.err.find("install the package libreoffice-writer-nogui"), std::string::npos) << none.err;
}

// A file that cannot be written (the disk full as it is written, or a
// directory the user may not write, where no new file can be made beside
// the old one) is reported on standard error with status 1, leaves the old
// file byte for byte and nothing beside it, and the next run writes it.
TEST_F(ExportCommand, AFileThatCannotBeWrittenKeepsTheOldOneAndSaysSo) {
  struct Fault {
    const char* what;
    bool readOnlyDirectory;  // else the disk is full
  };
  const Fault faults[] = {{"a full disk", false}, {"a directory that may not be written", true}};
  struct Target {
    const char* file;
    std::vector<std::string> args;
  };
  // A pupil's own file and the one document for the class are both tried under each fault.
  const Target targets[] = {{"BELL1.REC", {"--year", "27", "--overwrite"}},
                            {"CLASS.RTF", {"--year", "27", "--overwrite", "--one-file", "class.rtf"}}};
  for (const Fault& fault : faults) {
    for (const Target& target : targets) {
      SCOPED_TRACE(std::string(fault.what) + ", " + target.file);
      const std::string path = std::string("OUT/") + target.file;
      home.write(path, "old");
      Run failed{};
      if (fault.readOnlyDirectory) {
        // Without write permission on the directory no new file can be made in it. The permission
        // is given back before the checks, as the retry below has to write there.
        std::filesystem::permissions(home.c() / "OUT", std::filesystem::perms::owner_write,
                                     std::filesystem::perm_options::remove);
        failed = run(target.args);
        std::filesystem::permissions(home.c() / "OUT", std::filesystem::perms::owner_write,
                                     std::filesystem::perm_options::add);
      } else {
        // The limit of 16 bytes lasts as long as this object, so it ends with the block and the
        // retry runs without it.
        testing::FileSizeLimit full(16);
        failed = run(target.args);
      }
      EXPECT_EQ(failed.status, 1) << failed.out << failed.err;
      const size_t said = failed.err.find(std::string("C:\\OUT\\") + target.file + " (");
      ASSERT_NE(said, std::string::npos) << failed.err;
      // Searched from where the file's path was found, so that the reason comes after this file's
      // name and not from an earlier message.
      EXPECT_NE(failed.err.find("): not written: ", said), std::string::npos) << failed.err;
      EXPECT_EQ(home.read(path), "old");
      for (const auto& entry : std::filesystem::directory_iterator(home.c() / "OUT")) {
        EXPECT_FALSE(entry.path().filename().string().ends_with(".tmp")) << entry.path();
      }
      // The same arguments succeed once the fault is gone, which shows that the failed run left
      // nothing in the way.
      const Run again = run(target.args);
      EXPECT_EQ(again.status, 0) << again.err;
      EXPECT_NE(home.read(path), "old");
    }
  }
}

TEST(SchoolYearArgument, TwoOrFourDigits) {
  struct Case {
    const char* text;
    int year;
  };
  // Years count from 1900: 2027 gives 127 and 1999 gives 99. Two digits are placed in a century,
  // so 99 stays 99 while 00 becomes 100 and 27 becomes 127. Zero means that the text is no school
  // year, as for a sign, a trailing letter, five digits or the year 3000.
  for (const Case& c : std::vector<Case>{{"27", 127}, {"2027", 127}, {"99", 99}, {"1999", 99}, {"00", 100},
                                          {"", 0}, {"27x", 0}, {"-27", 0}, {"20270", 0}, {"3000", 0}}) {
    EXPECT_EQ(SchoolYearArgument(c.text), c.year) << c.text;
  }
}

}  // namespace
}  // namespace pel
