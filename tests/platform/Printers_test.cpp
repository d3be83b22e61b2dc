/*
 * Drives the printer ports against real files, named pipes and shell commands in a temporary
 * directory, then looks at what arrived and at the error reported. A port is configured, written
 * to and closed, and for a command the close is where its exit status becomes known. Errors come
 * back as values that are false on success, so EXPECT_FALSE around a write or close means that it
 * worked. One fixture starts with the ports empty; the other leaves them to the environment and
 * the default printer lookup, with stub print commands placed first on the PATH. Several tests
 * also check that no child process is left, so a test that leaks one can make a later test fail.
 */
#include "screen/platform/Printers.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

namespace pel {
namespace {

namespace fs = std::filesystem;

class PrintersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/pel-lpt-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    dir = pattern;
    // No port from the machine's environment, and no default printer lookup.
    for (int port = 1; port <= 3; ++port) printers.configure(port, "");
  }
  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(dir, ignored);
  }
  // Binary mode keeps carriage returns and form feeds comparable byte for byte. A file that does
  // not exist reads as an empty string.
  static std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // True when this process has no child left, finished or not.
  static bool NoChildren() { return ::waitpid(-1, nullptr, WNOHANG) < 0 && errno == ECHILD; }

  fs::path dir;
  Printers printers;
};

TEST_F(PrintersTest, FileDestinationIsAppendedTo) {
  const fs::path file = dir / "printer.out";
  printers.configure(1, file.string());
  EXPECT_EQ(printers.status(1), Printers::kReady);  // made by the first output
  EXPECT_FALSE(printers.write(1, "Class list\r\n"));
  EXPECT_FALSE(printers.write(1, "Tom\r\n\f"));
  EXPECT_FALSE(printers.close(1));
  // Writing after a close opens the file again and adds to its end, so the earlier page must still
  // be there. Line ends reach a file as sent, unlike those for a text command.
  EXPECT_FALSE(printers.write(1, "again\r\n"));
  EXPECT_FALSE(printers.close(1));
  EXPECT_EQ(Read(file), "Class list\r\nTom\r\n\fagain\r\n");
  EXPECT_EQ(printers.status(1), Printers::kReady);
}

TEST_F(PrintersTest, LongLinesAreBrokenAtTheLineWidth) {
  const fs::path file = dir / "printer.out";
  printers.configure(1, file.string());
  printers.setLineWidth(1, 5);
  EXPECT_FALSE(printers.write(1, "abcdefghij\r\nxy"));
  EXPECT_FALSE(printers.write(1, "zuvw"));  // the column carries over between writes
  EXPECT_FALSE(printers.close(1));
  // The break goes in before the sixth character, not after the fifth: "fghij" fills the line and
  // is followed only by the CR LF that was sent. Then "xy" leaves the column at 2, "zuv" fills the
  // line and "w" starts the next.
  EXPECT_EQ(Read(file), "abcde\r\nfghij\r\nxyzuv\r\nw");
}

TEST_F(PrintersTest, CommandGetsTheDataOnItsInputOnly) {
  const fs::path file = dir / "piped.out";
  const fs::path planted = dir / "planted";
  printers.configure(2, "raw|cat > '" + file.string() + "'");
  EXPECT_EQ(printers.status(2), Printers::kReady);
  // Printed data that looks like shell code stays data.
  const std::string data = "$(touch " + planted.string() + ")`touch " + planted.string() + "`; exit 1\r\n";
  EXPECT_FALSE(printers.write(2, data));
  // This is more than a Linux pipe holds by default, so the write has to carry on while cat drains
  // the other end.
  std::string big(300000, 'p');
  EXPECT_FALSE(printers.write(2, big));
  EXPECT_FALSE(printers.close(2));
  EXPECT_EQ(Read(file), data + big);
  EXPECT_FALSE(fs::exists(planted));
  EXPECT_TRUE(NoChildren());
}

TEST_F(PrintersTest, FailingCommandIsADeviceFault) {
  // A command that ends without reading: the output fails, the program goes on.
  printers.configure(1, "|exit 3");
  DosError e;
  // The pipe can accept data before the command has exited, so the first write may succeed. Up to
  // 64 writes of 64 KiB are tried until one reports the broken pipe, which must come back as an
  // error and not end the process with SIGPIPE.
  for (int i = 0; i < 64 && !e; ++i) e = printers.write(1, std::string(65536, 'x'));
  EXPECT_EQ(e.code, dos::kDeviceFault);
  EXPECT_EQ(e.device, "LPT1");
  EXPECT_EQ(printers.close(1).code, dos::kDeviceFault);
  EXPECT_TRUE(NoChildren());

  printers.configure(1, "|cat >/dev/null; exit 2");
  // Here cat reads everything, so the write succeeds and the only sign of failure is the exit
  // status of 2, which close has to report.
  EXPECT_FALSE(printers.write(1, "text"));
  EXPECT_EQ(printers.close(1).code, dos::kDeviceFault);
  EXPECT_TRUE(NoChildren());
}

TEST_F(PrintersTest, NamedPipeWithoutReaderIsNotThere) {
  const fs::path fifo = dir / "printer.fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  printers.configure(1, fifo.string());
  // Opening a pipe for writing without blocking fails with ENXIO when nobody reads it, and that
  // error maps to this code. A blocking open would hang the test here.
  EXPECT_EQ(printers.write(1, "x").code, dos::kDiskNotReady);  // at once, without waiting for a reader

  // A reader that goes away part way: a device fault, not the end of the program.
  const pid_t reader = ::fork();
  ASSERT_GE(reader, 0);
  // The child reads one batch and leaves through _exit, so it does not run the parent's test
  // teardown or flush its buffers a second time.
  if (reader == 0) {
    const int fd = ::open(fifo.c_str(), O_RDONLY);
    char buffer[16];
    if (fd >= 0 && ::read(fd, buffer, sizeof buffer) > 0) ::close(fd);
    ::_exit(0);
  }
  DosError e;
  // Two phases share this loop. Until the reader has opened the pipe, each try gives "not ready",
  // which is cleared and retried after a millisecond; after that the writes go on until the
  // reader's departure shows as a fault. The limit of 2000 keeps a broken build from looping for
  // ever.
  for (int i = 0; i < 2000 && !e; ++i) {
    e = printers.write(1, std::string(4096, 'x'));
    if (e.code == dos::kDiskNotReady) {  // the reader has not opened it yet
      e = {};
      printers.close(1);
      ::usleep(1000);
    }
  }
  EXPECT_EQ(e.code, dos::kDeviceFault);
  printers.close(1);
  ::waitpid(reader, nullptr, 0);
}

TEST_F(PrintersTest, UnfinishedOutputIsEndedWithThePorts) {
  const fs::path file = dir / "late.out";
  {
    // There is no close here on purpose: the destructor must end the command's input and wait for
    // it. Without the wait the file could still be empty when it is read, and a child would
    // remain.
    Printers local;
    local.configure(3, "|cat > '" + file.string() + "'");
    EXPECT_FALSE(local.write(3, "unfinished"));
  }
  EXPECT_EQ(Read(file), "unfinished");
  EXPECT_TRUE(NoChildren());
}

TEST_F(PrintersTest, StatusOfDestinations) {
  fs::create_directory(dir / "sub");
  ASSERT_EQ(::mkfifo((dir / "unread.fifo").c_str(), 0600), 0);
  struct Case {
    std::string destination;
    uint8_t status;
  };
  // The paths for new.out and x.out both name files that do not exist; they differ in that the
  // first one's directory is there. "raw|" and "|" have the form of a command but name none.
  const Case cases[] = {
      {"", Printers::kNotReady},
      {(dir / "new.out").string(), Printers::kReady},
      {(dir / "missing" / "x.out").string(), Printers::kNotReady},
      {(dir / "sub").string(), Printers::kNotReady},  // a directory
      {"/dev/null", Printers::kReady},
      {(dir / "unread.fifo").string(), Printers::kNotReady},  // a device that does not open
      {"|cat", Printers::kReady},
      {"raw|cat", Printers::kReady},
      {"raw|", Printers::kNotReady},
      {"|no-such-print-command-here -x", Printers::kNotReady},
      {"|", Printers::kNotReady},
  };
  for (const Case& c : cases) {
    printers.configure(1, c.destination);
    EXPECT_EQ(printers.status(1), c.status) << c.destination;
  }
  // Port numbers on either side of 1 to 3 must get an answer, not reach past the ports.
  EXPECT_EQ(printers.status(0), Printers::kNotReady);
  EXPECT_EQ(printers.status(4), Printers::kNotReady);
}

TEST_F(PrintersTest, TextCommandsGetUtf8PlainText) {
  struct Case {
    std::string sent;
    std::string received;
  };
  // The sent bytes are DOS code page characters: 0x89 becomes the two-byte UTF-8 ë, and CR LF
  // becomes a bare newline. Only the control byte itself is dropped, so the E after the escape
  // stays and the result starts with "Ebold".
  const Case cases[] = {
      {"Zo\x89 Fran\x87ois \x9C" "5\r\n", "Zoë François £5\n"},
      {"page one\r\n\fpage two", "page one\n\fpage two"},
      {"\x1B" "E\x0F" "bold\ttab\x7F\r\n", "Ebold\ttab\n"},  // control codes dropped, a tab kept
      {"\xC9\xCD\xBB", "╔═╗"},
  };
  const fs::path file = dir / "text.out";
  for (const Case& c : cases) {
    // The shell's > empties the file for each case, so nothing from the case before is left in it.
    printers.configure(1, "|cat > '" + file.string() + "'");
    EXPECT_TRUE(printers.printsText(1));
    EXPECT_FALSE(printers.write(1, c.sent));
    EXPECT_FALSE(printers.close(1));
    EXPECT_EQ(Read(file), c.received) << c.sent;
  }
  // Lines are broken by their characters, not their UTF-8 bytes.
  printers.setLineWidth(1, 4);
  EXPECT_FALSE(printers.write(1, "\x89\x89\x89\x89\x89"));
  EXPECT_FALSE(printers.close(1));
  // Five characters at width 4 break after the fourth. Counted as bytes they would be ten, and the
  // break would come after the second. The added break is a bare newline here, where a file gets
  // CR LF.
  EXPECT_EQ(Read(file), "ëëëë\në");

  printers.configure(1, "raw|cat");
  EXPECT_FALSE(printers.printsText(1));
  printers.configure(1, (dir / "file.out").string());
  EXPECT_FALSE(printers.printsText(1));
}

TEST_F(PrintersTest, WriteFailures) {
  DosError e = printers.write(2, "x");  // nothing configured
  EXPECT_EQ(e.code, dos::kDeviceTimeout);
  EXPECT_EQ(e.device, "LPT2");
  printers.configure(1, (dir / "missing" / "x.out").string());
  e = printers.write(1, "x");
  EXPECT_EQ(e.code, dos::kDiskNotReady);
  EXPECT_EQ(e.device, "LPT1");
  // The open failed, so there is nothing to end, and the error already returned by write is not
  // reported a second time.
  EXPECT_FALSE(printers.close(1));

  struct Case {
    int err;
    int code;
  };
  const Case mapping[] = {
      {ENOSPC, dos::kOutOfPaper}, {EIO, dos::kDeviceFault},   {EPIPE, dos::kDeviceFault},
      {EAGAIN, dos::kDeviceTimeout}, {EBUSY, dos::kDeviceTimeout}, {ENOENT, dos::kDiskNotReady},
      {EACCES, dos::kDiskNotReady}, {ENXIO, dos::kDiskNotReady},
  };
  // The mapping is checked directly because conditions such as a full disk are hard to bring about
  // in a test.
  for (const Case& c : mapping) EXPECT_EQ(Printers::CodeFromErrno(c.err), c.code) << c.err;
}

TEST_F(PrintersTest, ReadOnlyFileIsNotReady) {
  // Root may write to a file whatever its mode bits say, so the 0444 below would have no effect.
  if (::geteuid() == 0) GTEST_SKIP() << "running as root: permission checks do not apply";
  const fs::path file = dir / "locked.out";
  std::ofstream(file) << "";
  ::chmod(file.c_str(), 0444);
  printers.configure(1, file.string());
  EXPECT_EQ(printers.status(1), Printers::kNotReady);
  EXPECT_EQ(printers.write(1, "x").code, dos::kDiskNotReady);
}

TEST_F(PrintersTest, PortCountIsTheHighestPortWithADestinationAndAtLeastLpt1) {
  struct Case {
    const char* lpt1;
    const char* lpt2;
    const char* lpt3;
    int count;
  };
  const Case cases[] = {
      {"", "", "", 1},  // LPT1: is always there, with or without a printer
      {"|lp", "", "", 1},
      {"|lp", "/dev/null", "", 2},
      {"|lp", "/dev/null", "|cat", 3},
      {"|lp", "", "|cat", 3},
      {"", "/dev/null", "", 2},
  };
  for (const Case& c : cases) {
    printers.configure(1, c.lpt1);
    printers.configure(2, c.lpt2);
    printers.configure(3, c.lpt3);
    // The count is a highest port number, not a tally: with LPT2 empty and LPT3 set the answer is
    // 3, so a gap does not hide the port after it.
    EXPECT_EQ(printers.portCount(), c.count) << c.lpt1 << "," << c.lpt2 << "," << c.lpt3;
  }
}

TEST_F(PrintersTest, ACommandThatDoesNotEndIsAskedAboutAndCanBeGivenUp) {
  // The command and the process it starts are both ended when the step
  // gives up; the step is asked while the command runs, from half a second
  // after the end of its input, with the time passed since that end.
  const fs::path started = dir / "started";
  // The command drains its input first, so the write succeeds and only its end is late. The 40
  // seconds are far beyond the 10 allowed below, so the test passes only if close stops waiting.
  printers.configure(1, "|cat >/dev/null; touch '" + started.string() + "'; sleep 40");
  EXPECT_FALSE(printers.write(1, "listing\r\n"));
  std::vector<double> asked;
  Printers::Ending ending = Printers::Ending::Printed;
  const auto begin = std::chrono::steady_clock::now();
  const DosError e = printers.close(
      1,
      [&](double seconds) {
        asked.push_back(seconds);
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        // True means keep waiting and false means give up. With calls from 0.5 seconds on and a
        // pause of 50 ms in each, several fit in before 0.8, which is why at least two are
        // expected.
        return seconds < 0.8;
      },
      &ending);
  EXPECT_LT(std::chrono::steady_clock::now() - begin, std::chrono::seconds(10));
  EXPECT_TRUE(e);
  EXPECT_EQ(ending, Printers::Ending::Abandoned);
  ASSERT_GE(asked.size(), 2u);
  EXPECT_GE(asked.front(), 0.5);  // a quick command is never asked about
  EXPECT_LE(asked.front(), asked.back());
  EXPECT_TRUE(NoChildren());

  // A command that ends by itself is waited for as long as it runs.
  printers.configure(1, "|cat >/dev/null; sleep 1");
  EXPECT_FALSE(printers.write(1, "listing\r\n"));
  int looks = 0;
  EXPECT_FALSE(printers.close(
      1,
      [&](double) {
        ++looks;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        return true;
      },
      &ending));
  EXPECT_EQ(ending, Printers::Ending::Printed);
  // The callback can run from half a second until the command ends after about one second. At 20
  // ms a call that allows some two dozen, so asking for more than three leaves room for a slow
  // machine.
  EXPECT_GT(looks, 3);
}

TEST_F(PrintersTest, QueueFormsNameTheLpCommand) {
  const struct {
    const char* given;
    const char* destination;
  } cases[] = {
      {"cups:office", "|lp -d 'office'"},
      {"cups:Room 4", "|lp -d 'Room 4'"},
      {"cups:it's", ""},  // a name that could leave its quotes is no queue
      {"cups:", "cups:"},  // no queue named: a file of that name
      {"cupsx", "cupsx"},
      {"|lp -d office", "|lp -d office"},
  };
  for (const auto& c : cases) {
    printers.configure(2, c.given);
    // What was given and what it turns into are kept apart: destination returns the expanded
    // command, configured the original words. The quotes keep a name with a blank, such as Room 4,
    // one argument to lp.
    EXPECT_EQ(printers.destination(2), c.destination) << c.given;
    EXPECT_EQ(printers.configured(2), c.given);
  }
  EXPECT_FALSE(printers.fromEnvironment(2));
}

// The machine's print commands replaced by small scripts on the PATH.
class DefaultPrinterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/pel-lp-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    dir = pattern;
    const char* path = std::getenv("PATH");
    savedPath = path != nullptr ? path : "";
    for (int port = 1; port <= 3; ++port) {
      const std::string name = "PELMORIN_LPT" + std::to_string(port);
      if (const char* value = std::getenv(name.c_str())) saved[port - 1] = value;
      // Whether a variable was set is kept separately from its value, because set but empty means
      // "no printer" while unset leads to the default lookup. Restoring from the text alone would
      // confuse the two.
      hadSaved[port - 1] = std::getenv(name.c_str()) != nullptr;
      ::unsetenv(name.c_str());
    }
    ::setenv("PATH", (dir.string() + ":" + savedPath).c_str(), 1);
  }
  void TearDown() override {
    ::setenv("PATH", savedPath.c_str(), 1);
    for (int port = 1; port <= 3; ++port) {
      const std::string name = "PELMORIN_LPT" + std::to_string(port);
      if (hadSaved[port - 1]) ::setenv(name.c_str(), saved[port - 1].c_str(), 1);
    }
    std::error_code ignored;
    fs::remove_all(dir, ignored);
  }
  void Script(const char* name, const std::string& body) {
    const fs::path file = dir / name;
    // The stream is a temporary, so the file is written out and closed by the end of this
    // statement, before it is made executable and run.
    std::ofstream(file) << "#!/bin/sh\n" << body << "\n";
    ::chmod(file.c_str(), 0755);
  }

  fs::path dir;
  std::string savedPath;
  std::string saved[3];
  bool hadSaved[3] = {false, false, false};
};

// An lpstat that knows the printers "office" (the default) and those
// given, each with its -p and -a lines.
std::string LpstatScript(const std::string& printers) {
  // The extra printers are inserted ahead of "office" and the catch-all because a shell case takes
  // the first pattern that matches; placed after the *, they would be unknown. A name that is not
  // known goes to stderr with exit status 1.
  return "case \"$1\" in\n"
         "  -d) echo 'system default destination: office';;\n"
         "  -p) name=$2\n"
         "      case \"$name\" in\n" +
         printers +
         "      office) echo \"printer office is idle.  enabled since today\"; echo \"office accepting requests since today\";;\n"
         "      *) echo \"lpstat: Invalid destination name in list \\\"$name\\\".\" >&2; exit 1;;\n"
         "      esac;;\n"
         "esac\n";
}

TEST_F(DefaultPrinterTest, PrintServiceDestinationsMustBeEnabledAndAccepting) {
  // Each stub fails one condition alone: "paused" accepts jobs but is disabled, "closed" is
  // enabled but does not accept. "busy" shows that a printer at work still counts as ready.
  Script("lpstat", LpstatScript(
                       "      paused) echo 'printer paused disabled since today -'; echo 'paused accepting requests since today';;\n"
                       "      closed) echo 'printer closed is idle.  enabled since today'; echo 'closed not accepting requests since today -';;\n"
                       "      busy) echo 'printer busy now printing busy-3.  enabled since today'; echo 'busy accepting requests since today';;\n"));
  Script("lp", "cat >/dev/null");
  Script("lpr", "cat >/dev/null");
  struct Case {
    std::string destination;
    uint8_t status;
  };
  // The printer's name has to be found whether it is joined to its option or separate (-dbusy, -d
  // paused, -Poffice, -P paused), with other options after it, and behind the raw prefix too.
  const Case cases[] = {
      {"|lp", Printers::kReady},  // the default destination
      {"|lp -d office", Printers::kReady},
      {"|lp -dbusy", Printers::kReady},
      {"|lp -d paused", Printers::kNotReady},
      {"|lp -d closed -o raw", Printers::kNotReady},
      {"raw|lp -d closed", Printers::kNotReady},
      {"|lp -d nowhere", Printers::kNotReady},
      {"|lpr -P paused", Printers::kNotReady},
      {"|lpr -Poffice", Printers::kReady},
      {"|cat", Printers::kReady},  // not the print service's
  };
  Printers printers;
  for (const Case& c : cases) {
    printers.configure(1, c.destination);
    EXPECT_EQ(printers.status(1), c.status) << c.destination;
  }
  ::setenv("LPDEST", "paused", 1);
  // The command names no printer, and lpstat's default, office, would be ready. Not ready
  // therefore shows that LPDEST was consulted before that default.
  printers.configure(1, "|lp");
  EXPECT_EQ(printers.status(1), Printers::kNotReady);
  ::unsetenv("LPDEST");
}

TEST_F(DefaultPrinterTest, Lpt1PrintsThroughTheDefaultPrinter) {
  Script("lpstat", LpstatScript(""));
  Script("lp", "cat > '" + (dir / "spooled").string() + "'");
  Printers printers;
  // Nothing is configured and no variable is set, so the destination comes from the lookup, which
  // finds office through the stub lpstat.
  EXPECT_EQ(printers.destination(1), "|lp");
  EXPECT_EQ(printers.portCount(), 1);
  EXPECT_EQ(printers.status(1), Printers::kReady);
  EXPECT_FALSE(printers.write(1, "record\r\n"));
  EXPECT_FALSE(printers.close(1));
  std::ifstream in(dir / "spooled");
  std::stringstream s;
  s << in.rdbuf();
  EXPECT_EQ(s.str(), "record\n");  // plain text for the print service
}

TEST_F(DefaultPrinterTest, TheDefaultQueueWordAndARefusedJob) {
  Script("lpstat", LpstatScript(""));
  // An lp that refuses every job, as the print service does for a queue
  // that is not there or not accepting.
  Script("lp", "cat >/dev/null; echo 'lp: The printer or class does not exist.' >&2; exit 1");
  Printers printers;
  printers.configure(1, "cups");
  EXPECT_EQ(printers.destination(1), "|lp");
  EXPECT_TRUE(printers.printsThroughSpooler(1));
  EXPECT_FALSE(printers.write(1, "record\r\n"));
  Printers::Ending ending = Printers::Ending::Printed;
  // An empty callback means that close waits without asking anyone. A refused job and a failed
  // command give the same error code, so only the ending tells them apart.
  EXPECT_EQ(printers.close(1, {}, &ending).code, dos::kDeviceFault);
  EXPECT_EQ(ending, Printers::Ending::Refused);

  // Another print command that fails has failed, not been refused.
  printers.configure(1, "|cat >/dev/null; exit 4");
  EXPECT_FALSE(printers.printsThroughSpooler(1));
  EXPECT_FALSE(printers.write(1, "record\r\n"));
  EXPECT_EQ(printers.close(1, {}, &ending).code, dos::kDeviceFault);
  EXPECT_EQ(ending, Printers::Ending::Failed);
}

TEST_F(DefaultPrinterTest, NoDefaultPrinterNoPort) {
  Script("lpstat", "echo 'no system default destination'");
  Script("lp", "exit 0");
  Printers printers;
  // The lp command is there, but lpstat names no default, so LPT1 stays without a destination. The
  // port is still counted.
  EXPECT_EQ(printers.destination(1), "");
  EXPECT_EQ(printers.portCount(), 1);
  EXPECT_EQ(printers.status(1), Printers::kNotReady);
}

TEST_F(DefaultPrinterTest, PortsFromTheEnvironment) {
  Script("lpstat", "echo 'system default destination: office'");
  Script("lp", "exit 0");
  ::setenv("PELMORIN_LPT1", "", 1);  // set but empty: no printer, no lookup
  ::setenv("PELMORIN_LPT2", "/dev/null", 1);
  Printers printers;
  EXPECT_EQ(printers.destination(1), "");
  EXPECT_EQ(printers.destination(2), "/dev/null");
  // An empty variable still counts as coming from the environment; if it did not, the default
  // lookup would give LPT1 the office printer that the stub offers.
  EXPECT_TRUE(printers.fromEnvironment(1));
  EXPECT_TRUE(printers.fromEnvironment(2));
  EXPECT_FALSE(printers.fromEnvironment(3));
  EXPECT_EQ(printers.portCount(), 2);
  ::setenv("PELMORIN_LPT1", "|cat", 1);
  // A second object is made because the changed variable is to be read by a new set of ports.
  Printers configured;
  EXPECT_EQ(configured.destination(1), "|cat");
  EXPECT_EQ(configured.portCount(), 2);
  ::unsetenv("PELMORIN_LPT1");
  ::unsetenv("PELMORIN_LPT2");
}

}  // namespace
}  // namespace pel
