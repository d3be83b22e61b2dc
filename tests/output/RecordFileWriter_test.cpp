// Whole record files in the three formats, and writing them: the
// directory check, the overwrite question, the writing message, a full
// disk, and the file name dialog.

#include "output/RecordFileWriter.h"

#include <gtest/gtest.h>
#include <iconv.h>
#include <signal.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "output/RecordHome.h"
#include "support/FileSizeLimit.h"
#include "screen/Screen.h"

namespace pel {
namespace {

using testing::Entry;
using testing::FileSizeLimit;
using testing::FullRecord;
using testing::Item;
using testing::RecordHome;

// The last line gets its line end too, and an empty string makes a blank line: {"a", ""} gives
// "a\r\n\r\n".
std::string Crlf(const std::vector<std::string>& lines) {
  std::string bytes;
  for (const std::string& line : lines) bytes += line + "\r\n";
  return bytes;
}

// The dotted lines for signature and date. They are runs of plain dots in the three formats, and
// are not turned into ellipsis characters.
const std::string kDots47(47, '.');
const std::string kDots27(27, '.');

// The text is compared byte for byte, blank lines included. Plain text has no typographic signs,
// so quotes stay straight, the fraction is spelt 3/4 and the dash becomes two line-drawing
// characters, \xC4\xC4. Braces and the backslash go through as they are, unlike in Rich Text.
TEST(RecordFile, AsciiText) {
  FullRecord h;
  EXPECT_EQ(h.build(OutputFormat::Ascii),
            Crlf({"HILLSIDE SCHOOL 2026-27",
                  "",
                  "Name: Jo Bell",
                  "",
                  "Year Group: Year 3",
                  "",
                  "Date of Birth: 12/03/1987",
                  "",
                  "Total number of sessions this year: 380       Number of unauthorised absences: 2",
                  "",
                  "Matters of attendance which have significantly affected Jo's schooling:",
                  "Ill in May.",
                  "",
                  "",
                  " READING",
                  "",
                  "Stories and poems.",
                  "",
                  "Jo reads \"Matilda\" well...",
                  "",
                  "Jo scored 3/4 in a caf\x82 quiz \xC4\xC4 a {first}.",
                  "",
                  "",
                  " GENERAL COMMENT",
                  "",
                  "Jo is a star\\ of the class.",
                  "",
                  "",
                  "",
                  "Teacher's Signature: " + kDots47 + "\t\tDate: " + kDots27,
                  "",
                  "",
                  "Headteacher's Signature: " + kDots47 + "\tDate: " + kDots27,
                  "",
                  "",
                  "Parent's Signature: " + kDots47 + "\t\tDate: " + kDots27}));
}

// The text of a file in a character set, as UTF-8.
std::string Decoded(const std::string& bytes, const char* charset) {
  // The target character set comes first and the source second.
  iconv_t cd = ::iconv_open("UTF-8", charset);
  // Failure is marked by -1 cast to the handle type, not by null. The text returned instead makes
  // the caller's search fail and then shows up in the test's message.
  if (cd == reinterpret_cast<iconv_t>(-1)) return "(no conversion from " + std::string(charset) + ")";
  // One byte of a single-byte character set is one character, and a UTF-8 character takes at most
  // 4 bytes, so the buffer cannot run out.
  std::string out(bytes.size() * 4, '\0');
  // The cast is needed because iconv takes a pointer to a non-const pointer, although it only
  // moves that pointer along and does not write to the input.
  char* in = const_cast<char*>(bytes.data());
  size_t inLeft = bytes.size();
  char* o = out.data();
  size_t outLeft = out.size();
  const size_t result = ::iconv(cd, &in, &inLeft, &o, &outLeft);
  ::iconv_close(cd);
  // A result other than -1 counts inexact conversions and is not an error. The handle is closed
  // before this test, so both ways out release it.
  if (result == static_cast<size_t>(-1)) return "(not " + std::string(charset) + ")";
  // Cuts off the unused tail. Ten bytes with one accented letter need 11: the buffer holds 40,
  // outLeft ends at 29, and 40 - 29 = 11.
  out.resize(out.size() - outLeft);
  return out;
}

// The byte comparisons pin the bytes; this test checks that those bytes mean the intended
// characters once they are read in code page 437 or 1252.
TEST(RecordFile, TheTextFormatsReadInTheirCharacterSets) {
  FullRecord h;
  const std::string ascii = Decoded(h.build(OutputFormat::Ascii), "CP437");
  // In code page 437, \x82 is the accented e and \xC4 the horizontal line, so the dash of the
  // phrase reads as two joined strokes.
  EXPECT_NE(ascii.find("Jo scored 3/4 in a caf\u00e9 quiz \u2500\u2500 a {first}."), std::string::npos) << ascii;
  const std::string ansi = Decoded(h.build(OutputFormat::Ansi), "CP1252");
  EXPECT_NE(ansi.find("Jo reads \u201cMatilda\u201d well\u2026"), std::string::npos) << ansi;
  EXPECT_NE(ansi.find("Jo scored \u00be in a caf\u00e9 quiz \u2014 a {first}."), std::string::npos) << ansi;
  // The dots that end a phrase become one ellipsis character, but the dotted line for the
  // signature must stay dots.
  EXPECT_NE(ansi.find("Teacher\u2019s Signature: ...."), std::string::npos) << ansi;
}

// The layout is that of the ASCII text; the typographic characters differ. Apostrophe, quotes,
// ellipsis, three quarters, accented e and dash take one byte each. When editing these strings,
// remember that a hex escape swallows the hex digits behind it: \x92s ends before the s, but a
// letter from a to f would be drawn into the number.
TEST(RecordFile, AnsiText) {
  FullRecord h;
  EXPECT_EQ(h.build(OutputFormat::Ansi),
            Crlf({"HILLSIDE SCHOOL 2026-27",
                  "",
                  "Name: Jo Bell",
                  "",
                  "Year Group: Year 3",
                  "",
                  "Date of Birth: 12/03/1987",
                  "",
                  "Total number of sessions this year: 380       Number of unauthorised absences: 2",
                  "",
                  "Matters of attendance which have significantly affected Jo\x92s schooling:",
                  "Ill in May.",
                  "",
                  "",
                  " READING",
                  "",
                  "Stories and poems.",
                  "",
                  "Jo reads \x93Matilda\x94 well\x85",
                  "",
                  "Jo scored \xBE in a caf\xE9 quiz \x97 a {first}.",
                  "",
                  "",
                  " GENERAL COMMENT",
                  "",
                  "Jo is a star\\ of the class.",
                  "",
                  "",
                  "",
                  "Teacher\x92s Signature: " + kDots47 + "\t\tDate: " + kDots27,
                  "",
                  "",
                  "Headteacher\x92s Signature: " + kDots47 + "\tDate: " + kDots27,
                  "",
                  "",
                  "Parent\x92s Signature: " + kDots47 + "\t\tDate: " + kDots27}));
}

TEST(RecordFile, RichText) {
  FullRecord h;
  // An empty paragraph that is kept with the next one, so a page break cannot fall between a
  // heading and the text below it.
  const std::string blank = "\\pard \\keepn {\\fs24 \\par }";
  // A space straight after a control word ends that word and is not text, which is why \rdblquote
  // and \emdash are followed by two spaces where one should show. Braces and backslashes in the
  // teacher's text are escaped, as they would otherwise open groups or commands. The last
  // paragraph lacks \keepn, having nothing to stay with, and its extra closing brace ends the
  // group opened by {\rtf1.
  EXPECT_EQ(
      h.build(OutputFormat::RichText),
      Crlf({"{\\rtf1\\ansi \\deff0\\deflang2057",
            "{\\fonttbl{\\f0\\froman\\fcharset0\\fprq2 Times New Roman;}}",
            "{\\colortbl;\\red0\\green0\\blue0;\\red0\\green0\\blue255;\\red0\\green255\\blue255;\\red0\\green255\\blue0;"
            "\\red255\\green0\\blue255;\\red255\\green0\\blue0;\\red255\\green255\\blue0;\\red255\\green255\\blue255;"
            "\\red0\\green0\\blue128;\\red0\\green128\\blue128;\\red0\\green128\\blue0;\\red128\\green0\\blue128;"
            "\\red128\\green0\\blue0;\\red128\\green128\\blue0;\\red128\\green128\\blue128;\\red192\\green192\\blue192;}",
            "{\\info{\\title JO BELL 2026-27}{\\subject Jo Bell's National Curriculum Record for 2026-27}"
            "{\\author Mrs Green}{\\creatim\\yr2027\\mo3\\dy4\\hr14\\min7}}",
            "\\paperw11906\\paperh16838\\margl1418\\margr1418\\margt1418\\margb1418 "
            "\\widowctrl\\ftnbj\\aenddoc\\sectd\\endnhere ",
            "\\pard\\plain \\keep\\keepn\\qc {\\b\\fs36\\ul HILLSIDE SCHOOL 2026-27\\par }",
            blank,
            "\\pard \\keep\\keepn {\\b\\fs24 Name:}{\\fs24  Jo Bell\\par }",
            blank,
            "\\pard \\keep\\keepn {\\b\\fs24 Year Group:}{\\fs24  Year 3\\par }",
            blank,
            "\\pard \\keep\\keepn {\\b\\fs24 Date of Birth:}{\\fs24  12/03/1987\\par }",
            blank,
            "\\pard \\keep\\keepn {\\b\\fs24 Total number of sessions this year:}{\\fs24  380       }"
            "{\\b\\fs24 Number of unauthorised absences:}{\\fs24  2\\par }",
            blank,
            "\\pard \\keep\\keepn {\\b\\fs24 Matters of attendance which have significantly affected Jo\\rquote s "
            "schooling:\\par }",
            "\\pard \\keep\\keepn {\\fs24 Ill in May.\\par }",
            blank,
            blank,
            "\\pard \\keep\\keepn\\li170 {\\b\\fs28 READING\\par }",
            blank,
            "\\pard \\keep\\keepn\\qj {\\i\\fs24 Stories and poems.\\par }",
            blank,
            "\\pard \\keep\\keepn\\qj {\\fs24 Jo reads \\ldblquote Matilda\\rdblquote  well\\'85\\par }",
            blank,
            "\\pard \\keep\\keepn\\qj {\\fs24 Jo scored \\'be in a caf\\'e9 quiz \\emdash  a \\{first\\}.\\par }",
            blank,
            blank,
            "\\pard \\keep\\keepn\\li170 {\\b\\fs28 GENERAL COMMENT\\par }",
            blank,
            "\\pard \\keep\\keepn\\qj {\\fs24 Jo is a star\\\\ of the class.\\par }",
            blank,
            blank,
            blank,
            "\\pard \\keep\\keepn {\\fs24 Teacher\\rquote s Signature: " + kDots47 + "\\tab \\tab Date: " + kDots27 +
                "\\par }",
            blank,
            blank,
            "\\pard \\keep\\keepn {\\fs24 Headteacher\\rquote s Signature: " + kDots47 + "\\tab Date: " + kDots27 +
                "\\par }",
            blank,
            blank,
            "\\pard \\keep {\\fs24 Parent\\rquote s Signature: " + kDots47 + "\\tab \\tab Date: " + kDots27 +
                "\\par }}"}));
}


// Whether a text is anywhere on the screen shown.
bool OnScreen(RecordHome& h, const std::string& text) {
  // Rows count from 1 and are searched one at a time, so a text that wraps on the screen is not
  // found as a whole. Tests look for a piece that fits on one row.
  for (int row = 1; row <= 25; ++row) {
    if (h.row(row).find(text) != std::string::npos) return true;
  }
  return false;
}

// Directory order is unspecified, so the names are sorted to make comparisons with a fixed list
// repeatable. Because the whole directory is listed, a leftover temporary file makes such a
// comparison fail.
std::vector<std::string> FilesIn(const std::filesystem::path& directory) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(directory)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

// The texts for the fixture's own settings: drive C:, file BELL1.REC, ASCII format. Tests that
// change one of these spell out their own message.
const std::string kWriting = "Writing C:\\RECORDS\\BELL1.REC in ASCII Text Format.  Please wait...";
const std::string kNoSpace = "Sorry!  Drive C: has insufficient free disk space";

TEST(WriteRecordFile, WritesTheFileAndHoldsTheMessageForThreeSeconds) {
  FullRecord h;
  const std::string expected = h.build(OutputFormat::Ascii);
  CopyPage(h.program, 0, 1);
  // The steps are queued before the call because WriteRecordFile takes its keys and waits from the
  // console while it runs. This first step runs with the message on the screen, and the file must
  // be complete by then.
  h.console.then([&] {
    EXPECT_TRUE(OnScreen(h, kWriting));
    EXPECT_EQ(h.read("RECORDS/BELL1.REC"), expected);
  });
  // The two waits bracket the three seconds: at 2.9 the message is still there, and 0.2 more makes
  // 3.1, by which time the wait is over.
  h.console.wait(2.9).then([&] { EXPECT_TRUE(OnScreen(h, kWriting)); }).wait(0.2);
  WriteRecordFile(h.program, 1);
  EXPECT_FALSE(OnScreen(h, kWriting));
  EXPECT_EQ(FilesIn(h.c() / "RECORDS"), std::vector<std::string>{"BELL1.REC"});
  EXPECT_EQ(h.program.errors.context, 0);
}

TEST(WriteRecordFile, HelpDuringTheWaitStartsTheThreeSecondsAgain) {
  FullRecord h;
  // Help hides the message after 2 seconds. If the clock ran on, the message would be gone 1
  // second after help closed, yet the next step expects it 2.9 seconds later.
  h.console.wait(2).keys("Ctrl+H").then([&] { EXPECT_FALSE(OnScreen(h, kWriting)); }).keys("Esc");
  h.console.wait(2.9).then([&] { EXPECT_TRUE(OnScreen(h, kWriting)); }).wait(0.2);
  WriteRecordFile(h.program, 1);
  EXPECT_FALSE(OnScreen(h, kWriting));
}

TEST(WriteRecordFile, EscapeEndsTheWaitAndTheFormatIsNamed) {
  FullRecord h;
  h.program.settings[Setting::RecordOutputFormat] = "Rich Text";
  // The extension is a setting of its own and does not follow from the format, so the test sets
  // both.
  h.program.settings[Setting::RecordFileExtension] = "RTF";
  h.console.then([&] {
    EXPECT_TRUE(OnScreen(h, "Writing C:\\RECORDS\\BELL1.RTF in Rich Text Format.  Please wait..."));
  }).keys("Esc");
  WriteRecordFile(h.program, 1);
  // Escape cuts the wait short but does not undo the writing: the whole file is there.
  EXPECT_EQ(h.read("RECORDS/BELL1.RTF"), h.build(OutputFormat::RichText));
}

TEST(WriteRecordFile, AnExistingFileIsReplacedOnlyAfterYes) {
  FullRecord h;
  h.write("RECORDS/BELL1.REC", "old record");
  h.console.then([&] {
    EXPECT_TRUE(OnScreen(h, "The file C:\\RECORDS\\BELL1.REC already exists."));
    EXPECT_TRUE(OnScreen(h, "old file with a new one? (Y/N)"));
  }).keys("N");
  WriteRecordFile(h.program, 1);
  EXPECT_EQ(h.read("RECORDS/BELL1.REC"), "old record");

  // The same home is used again, so this also shows that the refusal was not remembered: the
  // question comes again and Y answers it.
  h.console.keys("Y").wait(3);
  WriteRecordFile(h.program, 1);
  EXPECT_EQ(h.read("RECORDS/BELL1.REC"), h.build(OutputFormat::Ascii));
}

TEST(WriteRecordFile, AMissingDirectoryIsAskedForAgain) {
  for (const std::string directory : {"C:\\NOWHERE\\", ""}) {
    FullRecord h;
    h.program.settings[Setting::WordProcessorDirectory] = directory;
    // The teacher does not give another directory: nothing is written.
    h.console.then([&] { EXPECT_TRUE(OnScreen(h, "is invalid.")) << directory; }).keys("N");
    WriteRecordFile(h.program, 1);
    // The check inside the script counts only if the step ran. Without this line, a dialog that
    // did not appear could go unnoticed.
    EXPECT_TRUE(h.console.scriptDone());
    EXPECT_TRUE(FilesIn(h.c() / "RECORDS").empty()) << directory;
    // The missing directory is not created on the teacher's behalf.
    EXPECT_FALSE(h.exists("NOWHERE")) << directory;
  }
  // Given one that exists, the file goes there.
  FullRecord h;
  h.program.settings[Setting::WordProcessorDirectory] = "C:\\NOWHERE\\";
  // Y agrees to give another directory, Ctrl+Home clears the field, and the new path is typed
  // without a closing backslash.
  h.console.keys("Y Ctrl+Home").text("C:\\RECORDS").keys("Enter").wait(3);
  WriteRecordFile(h.program, 1);
  // The answer is kept in the settings with the backslash added, so a file name can be put
  // straight behind it.
  EXPECT_EQ(h.program.settings[Setting::WordProcessorDirectory], "C:\\RECORDS\\");
  EXPECT_EQ(FilesIn(h.c() / "RECORDS"), std::vector<std::string>{"BELL1.REC"});
}

TEST(WriteRecordFile, TheRecordFileNameCannotLeaveTheDirectory) {
  FullRecord h;
  // Dots and backslashes are dropped from the name, which leaves X. The path parts do not reach
  // the file system, and the file stays in RECORDS.
  h.program.record.recordFileName = "..\\..\\X";
  h.console.wait(3);
  WriteRecordFile(h.program, 1);
  EXPECT_EQ(FilesIn(h.c() / "RECORDS"), std::vector<std::string>{"X.REC"});
}

TEST(WriteRecordFile, AFullDiskKeepsTheOldFileAndLeavesNothingElse) {
  FullRecord h;
  h.write("RECORDS/BELL1.REC", "old record");
  {
    // The finished record is longer than 256 bytes, so it cannot be written whole. The inner block
    // keeps the limit to this one write, away from the checks below.
    FileSizeLimit limit(256);
    h.console.keys("Y").then([&] { EXPECT_TRUE(OnScreen(h, kNoSpace)); }).keys("Space");
    WriteRecordFile(h.program, 1);
  }
  EXPECT_TRUE(h.console.scriptDone());
  // The old text is intact after a write that broke off, so the old file must not be emptied
  // before the new one is complete.
  EXPECT_EQ(h.read("RECORDS/BELL1.REC"), "old record");
  EXPECT_EQ(FilesIn(h.c() / "RECORDS"), std::vector<std::string>{"BELL1.REC"});
  EXPECT_EQ(h.program.errors.context, 0);

  // A new file that does not fit is not left behind, not even empty.
  std::filesystem::remove(h.c() / "RECORDS" / "BELL1.REC");
  {
    FileSizeLimit limit(256);
    h.console.then([&] { EXPECT_TRUE(OnScreen(h, kNoSpace)); }).keys("Space");
    WriteRecordFile(h.program, 1);
  }
  EXPECT_TRUE(FilesIn(h.c() / "RECORDS").empty());
}

// Each step of writing a record file over an old one failing, in each
// format, with a media error, a full disk, a read-only file system and a
// refused permission: the old file stays byte for byte with nothing beside
// it, the disk-space message says so, and the next try writes it.
TEST(WriteRecordFile, AFailingStepKeepsTheOldFileInEveryFormat) {
  struct Format {
    const char* name;
    const char* extension;
    OutputFormat format;
  };
  const Format formats[] = {
      {"ASCII Text", "REC", OutputFormat::Ascii},
      {"ANSI Text", "TXT", OutputFormat::Ansi},
      {"Rich Text", "RTF", OutputFormat::RichText},
  };
  struct Step {
    HostCall call;
    int when;  // the probe makes the first open and write of the file
  };
  // The second open and the second write are the ones that fail, so the probe gets through and the
  // error hits the record itself. Sync and rename come once the content is written, and there the
  // first call fails.
  const Step steps[] = {{HostCall::Open, 2}, {HostCall::Write, 2}, {HostCall::Sync, 1}, {HostCall::Rename, 1}};
  for (const Format& format : formats) {
    for (const Step& step : steps) {
      // Three formats, four steps and four errors make 48 combinations, each on a fresh home so
      // that no count or leftover file carries over.
      for (const int err : {EIO, ENOSPC, EROFS, EACCES}) {
        // The checks below are the same lines for each combination, so a failure has to carry the
        // format, the step and the error to be traced.
        SCOPED_TRACE(std::string(format.name) + ", call " + std::to_string(static_cast<int>(step.call)) + ", " +
                     std::strerror(err));
        FullRecord h;
        h.program.settings[Setting::RecordOutputFormat] = format.name;
        h.program.settings[Setting::RecordFileExtension] = format.extension;
        const std::string name = std::string("BELL1.") + format.extension;
        h.write("RECORDS/" + name, "old record");
        // The hook is a lambda that captures by value. Sharing the counter through a pointer lets
        // it count from inside, and copies of the hook go on with the same count.
        auto seen = std::make_shared<int>(0);
        h.program.dos.setHostFaults([=](HostCall call, const std::string& host) {
          // Calls of another kind, or on another file, pass and are not counted, so the step's
          // number refers to this file alone.
          if (call != step.call || !host.ends_with(name)) return 0;
          // Equality makes the fault strike once: with when at 2, call 1 passes, call 2 fails and
          // call 3 would pass again.
          return ++*seen == step.when ? err : 0;
        });
        h.console.keys("Y").then([&] { EXPECT_TRUE(OnScreen(h, kNoSpace)); }).keys("Space");
        WriteRecordFile(h.program, 1);
        EXPECT_TRUE(h.console.scriptDone());
        EXPECT_EQ(h.read("RECORDS/" + name), "old record");
        EXPECT_EQ(FilesIn(h.c() / "RECORDS"), std::vector<std::string>{name});
        EXPECT_EQ(h.program.errors.context, 0);

        // With the fault gone, the same program and file are tried again. The old file is still
        // there, so the overwrite question needs its Y once more.
        h.program.dos.setHostFaults({});
        h.console.keys("Y").wait(3);
        WriteRecordFile(h.program, 1);
        EXPECT_EQ(h.read("RECORDS/" + name), h.build(format.format));
        EXPECT_EQ(FilesIn(h.c() / "RECORDS"), std::vector<std::string>{name});
      }
    }
  }
}

TEST(WriteRecordFile, ARealFullDisk) {
  // A small file system of its own, in a mount namespace of a child
  // process so that nothing outside the test sees it, filled to the brim.
  FullRecord h;
  // Drive D: is the directory on which the child mounts its small file system, so the writer meets
  // the full disk through an ordinary DOS path.
  h.program.settings[Setting::WordProcessorDirectory] = "D:\\";
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The namespace has to be made private before the tmpfs is mounted, or the mount could spread
    // back to the parent's. These calls need rights that not every machine gives, and exit code 77
    // tells the parent to skip.
    if (::unshare(CLONE_NEWNS) != 0 || ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        ::mount("none", h.d().c_str(), "tmpfs", 0, "size=64k") != 0) {
      ::_exit(77);
    }
    {
      // Written before the filler, while there is still room. The block closes the stream, so the
      // bytes are in the file before the disk fills up.
      std::ofstream old(h.d() / "BELL1.REC", std::ios::binary);
      old << "old record";
    }
    {
      // Offers up to 256 blocks of 1024 bytes, four times the 64k available. Flushing after each
      // block brings the error out at once, and the loop ends with the disk full.
      std::ofstream filler(h.d() / "FILLER", std::ios::binary);
      const std::string block(1024, 'x');
      for (int i = 0; i < 256 && filler; ++i) filler << block << std::flush;
    }
    // A failed EXPECT in the child would not reach the parent's test result, so the child notes
    // its findings in plain flags and reports them by exit code.
    bool sawMessage = false;
    h.console.keys("Y").then([&] { sawMessage = OnScreen(h, "Sorry!  Drive D: has insufficient free disk space"); })
        .keys("Space");
    WriteRecordFile(h.program, 1);
    std::ifstream in(h.d() / "BELL1.REC", std::ios::binary);
    std::string kept((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The order matters: a check's position becomes its exit code. The third one shows that no
    // temporary file is left beside the old record.
    const bool checks[] = {sawMessage, kept == "old record",
                           FilesIn(h.d()) == std::vector<std::string>{"BELL1.REC", "FILLER"}};
    for (size_t i = 0; i < std::size(checks); ++i) {
      // The codes are 10, 11 and 12 for the three checks, clear of 0 for success and 77 for a
      // skip. _exit leaves without running destructors or exit handlers, which are the parent's to
      // run.
      if (!checks[i]) ::_exit(static_cast<int>(10 + i));
    }
    ::_exit(0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  // A child killed by a signal has no exit code to read, so the test stops here instead of
  // misreading the status.
  ASSERT_TRUE(WIFEXITED(status));
  if (WEXITSTATUS(status) == 77) GTEST_SKIP() << "no private mount namespace here to make a small file system";
  // Subtracting 10 gives back the index in checks: exit code 11 means check 1, the old record's
  // text.
  EXPECT_EQ(WEXITSTATUS(status), 0) << "check " << WEXITSTATUS(status) - 10 << " failed";
}

// The file name dialog's window: the question, and the field under it.
struct NameDialog : RecordHome {
  // The loop variable hides the member function row, hence this->row.
  int questionColumn() {
    for (int row = 1; row <= 25; ++row) {
      const size_t at = this->row(row).find("Type the filename");
      // find counts from 0 and screen columns from 1: a match at 19 is column 20. That leaves 0
      // free to mean that the question is not on the screen.
      if (at != std::string::npos) return static_cast<int>(at) + 1;
    }
    return 0;
  }
};

TEST(RecordFileNameDialog, RefusesANameOfSeparatorsAndRaisesTheName) {
  NameDialog h;
  h.console.then([&] {
    const int column = h.questionColumn();
    // Ends this step when the dialog is missing, so that the next line does not read the screen at
    // column 0.
    ASSERT_GT(column, 0);
    // The field is on row 15 and starts in the same column as the question. It opens with the
    // present name in it.
    EXPECT_EQ(h.at(15, column, "BELL1"), "BELL1");
    EXPECT_TRUE(OnScreen(h, "extension.)"));
  });
  // Both characters are dropped by the cleaning, so nothing is left to use as a name and Enter is
  // not accepted.
  h.console.keys("Ctrl+Home").text("*?").keys("Enter");
  // The check keeps the field open: the teacher types again.
  h.console.then([&] { EXPECT_EQ(h.at(15, h.questionColumn(), "*?"), "*?"); });
  h.console.keys("Ctrl+Home").text("2jo.b").keys("Enter");
  RecordFileNameDialog(h.program, 1);
  EXPECT_TRUE(h.console.scriptDone());
  // The dot is dropped and the letters are raised: 2jo.b becomes 2JOB. A leading digit is allowed.
  EXPECT_EQ(h.program.record.recordFileName, "2JOB");
  EXPECT_TRUE(h.program.record.changed);
  EXPECT_FALSE(OnScreen(h, "Type the filename"));
}

TEST(RecordFileNameDialog, EscapeAndTheSameNameChangeNothing) {
  NameDialog h;
  h.console.keys("Ctrl+Home").text("NEW").keys("Esc");
  RecordFileNameDialog(h.program, 1);
  EXPECT_EQ(h.program.record.recordFileName, "BELL1");
  EXPECT_FALSE(h.program.record.changed);

  // The typed name is cleaned and raised before it is compared. bell1 becomes BELL1, equals the
  // name held, and the record is not marked as changed.
  h.console.keys("Ctrl+Home").text("bell1").keys("Enter");
  RecordFileNameDialog(h.program, 1);
  EXPECT_EQ(h.program.record.recordFileName, "BELL1");
  EXPECT_FALSE(h.program.record.changed);
}

TEST(RecordFileName, CleaningAndTheDefault) {
  // The name is cut to 8 characters after the separators are gone. Cutting first would keep
  // "a*b?c/d<" and give ABCD instead of ABCDEFGH.
  EXPECT_EQ(CleanRecordFileName("a*b?c/d<e>f:g+h;i|j[k(l m)n]o,p\\q.r\"s"), "ABCDEFGH");
  EXPECT_EQ(CleanRecordFileName("..\\..\\etc"), "ETC");
  // Control characters and DEL are dropped as well. The escape \x7F ends before the o, which is
  // not a hex digit.
  EXPECT_EQ(CleanRecordFileName("\x01\x1F\x7Fok"), "OK");
  RecordHome h;
  // A stored name that cleans to nothing gives way to the default, made of the surname and the
  // pupil's number: BELL1.
  h.program.record.recordFileName = "*?";
  EXPECT_EQ(RecordFileName(h.program, 1), "BELL1.REC");
  h.program.settings[Setting::RecordFileExtension] = "";
  h.program.record.recordFileName = "jo";
  EXPECT_EQ(RecordFileName(h.program, 1), "JO");
}

}  // namespace
}  // namespace pel

namespace pel {
namespace {

// A phrase list that cannot be read while the record file is built (a read
// error at its open): the teacher is told (the drive dialog), the area is
// left out and the record ends with the incomplete line. The phrase list
// and the descriptions held stay as they were: the writer reads its own.
TEST(RecordFile, APhraseListThatCannotBeReadMakesTheRecordIncompleteAndSaysSo) {
  testing::FullRecord h;
  Program& p = h.program;
  // The program holds another area's list with an unsaved change. If the writer loaded its lists
  // into this place, the teacher's edit would be lost, which the last checks would show.
  p.phraseList.area = 7;
  p.phraseList.phrase(1) = "Held, not yet saved.";
  p.phraseList.changed = true;
  // One failure is allowed for. It is shared by pointer so that copies of the hook use up the same
  // count.
  auto left = std::make_shared<int>(1);
  p.dos.setHostFaults([left](HostCall call, const std::string& host) {
    if (call != HostCall::Open || !host.ends_with("PHRASE16.DAT") || *left == 0) return 0;
    --*left;
    return EIO;
  });
  h.console.then([&] {
    EXPECT_EQ(h.at(12, 15, "Cannot access drive C:!"), "Cannot access drive C:!");
  }).keys("A");
  const BuiltRecordFile built = BuildRecordFile(p, 1, OutputFormat::Ascii);
  EXPECT_TRUE(h.console.scriptDone());
  // By now the fault is spent, and a second open would succeed. A record that is still incomplete
  // shows that the key A gives the list up and does not try it again.
  EXPECT_TRUE(built.incomplete);
  EXPECT_NE(built.bytes.find("This record is incomplete due to disk accessing problems."), std::string::npos);
  EXPECT_NE(built.bytes.find("reads \"Matilda\" well"), std::string::npos);  // the lists that could be read
  EXPECT_EQ(built.bytes.find("star"), std::string::npos);
  EXPECT_EQ(p.phraseList.area, 7);
  EXPECT_EQ(p.phraseList.phrase(1), "Held, not yet saved.");
  EXPECT_TRUE(p.phraseList.changed);
  // Building the record reads subject descriptions too, and these must not end up in the program's
  // own copy either.
  EXPECT_TRUE(p.descriptions.yearGroup.empty());
}

}  // namespace
}  // namespace pel
