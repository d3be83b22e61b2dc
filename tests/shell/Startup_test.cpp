#include "shell/Startup.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "data/ReferenceDataFile.h"
#include "model/SettingsSchema.h"
#include "program/Program.h"
#include "screen/platform/HomeLock.h"
#include "screen/platform/ProgramEnd.h"
#include "settings/SettingsFile.h"
#include "shell/ShutDown.h"
#include "support/FileSizeLimit.h"
#include "support/ProgramHarness.h"
#include "support/TempHome.h"

namespace pel {
namespace {

using testing::ProgramHarness;
using testing::TempHome;

TEST(CommandLine, Switches) {
  struct Case {
    const char* tail;
    const char* home;
    const char* help;
    bool alternative, defaultFile, memory, mono;
    int adapter;  // the state before: 0 none found, -1 EGA
    int adapterAfter;
  } cases[] = {
      {"NOTHING HERE", "PEL", "", false, false, false, false, -1, -1},
      {"/DC:\\REC /HC:\\HELP", "C:\\REC", "C:\\HELP\\", false, false, false, false, -1, -1},
      {"/H", "PEL", "\\", false, false, false, false, -1, -1},
      {"/HA:", "PEL", "A:", false, false, false, false, -1, -1},
      {"/HC:\\DOCS\\", "PEL", "C:\\DOCS\\", false, false, false, false, -1, -1},
      {"JUNK /W", "PEL", "", false, true, false, false, -1, -1},
      {"/A/M", "PEL", "", true, false, true, false, -1, -1},
      {"/B", "PEL", "", false, false, false, true, -1, -1},
      {"/B /C", "PEL", "", false, false, false, false, -1, -1},
      {"/E", "PEL", "", false, false, false, false, -1, -1},
      {"/E", "PEL", "", false, false, false, false, 0, 1},
      {"/D  X:\\ONE  /DY:\\TWO", "Y:\\TWO", "", false, false, false, false, -1, -1},  // the later wins
      {"/Q /Z VALUE /", "PEL", "", false, false, false, false, -1, -1},
      {"/D", "", "", false, false, false, false, -1, -1},
      // Switches in either case; paths of this system keep theirs and may
      // hold slashes and blanks.
      {"/dc:\\rec /hc:\\help /m", "C:\\REC", "C:\\HELP\\", false, false, true, false, -1, -1},
      {"/D/tmp/My Reports/Class 3 /m", "/tmp/My Reports/Class 3", "", false, false, true, false, -1, -1},
      {"/d/home/w/Records/a", "/home/w/Records/a", "", false, false, false, false, -1, -1},
      {"/H/usr/share/Help/ /W", "PEL", "/usr/share/Help/", false, true, false, false, -1, -1},
      {"/H/usr/share/Help", "PEL", "/usr/share/Help/", false, false, false, false, -1, -1},
      // An empty /D or /H followed by the next switch is no path.
      {"/D/M", "", "", false, false, true, false, -1, -1},
      {"/H/A/W", "PEL", "\\", true, true, false, false, -1, -1},
  };
  for (const Case& c : cases) {
    ProgramHarness h;
    StartupState& s = h.program.startup;
    s.homeDirectory = "PEL";
    s.adapterState = c.adapter;
    ParseCommandLine(h.program, c.tail);
    EXPECT_EQ(s.homeDirectory, c.home) << c.tail;
    EXPECT_EQ(s.helpDirectory, c.help) << c.tail;
    EXPECT_EQ(s.alternativeColours, c.alternative) << c.tail;
    EXPECT_EQ(s.defaultFileMode, c.defaultFile) << c.tail;
    EXPECT_EQ(s.memoryReport, c.memory) << c.tail;
    EXPECT_EQ(h.program.video().monochrome(), c.mono) << c.tail;
    EXPECT_EQ(s.adapterState, c.adapterAfter) << c.tail;
    // The look at the command line made before any program exists agrees.
    EXPECT_EQ(WantsDefaultFile(c.tail), c.defaultFile) << c.tail;
  }
  // That look raises the letters itself, and a W inside a value is no switch.
  EXPECT_TRUE(WantsDefaultFile("/m /w"));
  EXPECT_FALSE(WantsDefaultFile("/dw:\\reports"));
}

TEST(SchoolYear, ByDate) {
  struct Case {
    CivilDate date;
    int year;
    const char* text;
  } cases[] = {
      {{1995, 10, 1}, 96, " 1995-96"},    {{1996, 3, 1}, 96, " 1995-96"},   {{1996, 8, 31}, 96, " 1995-96"},
      {{1996, 9, 1}, 97, " 1996-97"},     {{1999, 10, 1}, 100, " 1999-2000"}, {{2000, 1, 1}, 100, " 1999-2000"},
      {{2000, 9, 1}, 101, " 2000-01"},    {{1985, 6, 1}, 93, " 1992-93"},   {{1979, 12, 1}, 93, " 1992-93"},
      {{2010, 6, 1}, 110, " 2009-10"},    {{2010, 10, 1}, 111, " 2010-11"}, {{2026, 12, 22}, 127, " 2026-27"},
      {{2078, 9, 1}, 179, " 2078-79"},    {{2079, 5, 1}, 179, " 2078-79"},  {{2079, 9, 1}, 93, " 1992-93"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DefaultSchoolYear(c.date), c.year) << c.date.year << "-" << c.date.month;
    EXPECT_EQ(SchoolYearText(c.year), c.text) << c.year;
  }
}

TEST(SelectDrive, OnlyADriveLetterAndColonChangeTheDrive) {
  ProgramHarness h;
  TempHome home(h.program.dos);
  EXPECT_EQ(SelectDrive(h.program, "D:.", ""), "C:");
  EXPECT_EQ(h.program.dos.currentDrive(), 'D');
  EXPECT_EQ(SelectDrive(h.program, "\\REC", "keep"), "keep");
  EXPECT_EQ(SelectDrive(h.program, "1:", "keep"), "keep");
  EXPECT_EQ(h.program.dos.currentDrive(), 'D');
}

TEST(ShutDown, LinesForEveryWayOut) {
  struct Case {
    bool defaultMode, written;
    int adapter;
    ProgramEnd end;
    std::vector<std::string> lines;
    bool pause;
  } cases[] = {
      {false, false, -1, {}, {"Ending."}, false},
      {false, false, -1, {98, {}}, {"Ending."}, false},
      {false, false, -1, {61, {}}, {"Error 61 has occurred.", "", "Ending."}, true},
      {false, false, -1, {71, "A:"}, {"Error 71 has occurred.", "Error device is A:.", "", "Ending."}, true},
      {true, true, -1, {}, {"", "Default initialisation file successfully written.", "", "Ending."}, false},
      {true, false, -1, {}, {"", "Unable to write default initialisation file.", "", "Ending."}, false},
      {false, false, 0, {}, {"", "An EGA or better graphics adapter is required to use this program.", "", "Ending."}, false},
  };
  for (const Case& c : cases) {
    ProgramHarness h;
    h.program.startup.defaultFileMode = c.defaultMode;
    h.program.startup.defaultFileWritten = c.written;
    h.program.startup.adapterState = c.adapter;
    const ShutDownLines out = ShutDown(h.program, c.end);
    EXPECT_EQ(out.lines, c.lines) << c.end.error;
    EXPECT_EQ(out.pauseAfterError, c.pause) << c.end.error;
  }
}

TEST(ShutDown, PutsTheMachineBack) {
  ProgramHarness h;
  h.program.startup.adapterState = -1;
  h.program.startup.savedLockBits = 0x60;
  h.program.machine.keyboard.setShiftFlags(0x10);
  h.program.machine.printScreenStatus = 1;
  h.program.machine.defaultPaletteLoading = false;
  h.program.video().loadPalette(Palette{});
  ShutDown(h.program, {});
  EXPECT_EQ(h.program.machine.keyboard.shiftFlags(), 0x70);
  EXPECT_EQ(h.program.machine.printScreenStatus, 0);
  EXPECT_TRUE(h.program.machine.defaultPaletteLoading);
  EXPECT_EQ(h.program.video().palette(), kDefaultEgaPalette);

  // With /E on a machine without an adapter nothing is told to the adapter.
  ProgramHarness e;
  e.program.startup.adapterState = 1;
  e.program.machine.defaultPaletteLoading = false;
  ShutDown(e.program, {});
  EXPECT_FALSE(e.program.machine.defaultPaletteLoading);
}

// Whole runs of the program on the headless console.
class ProgramRun : public ::testing::Test {
 protected:
  ProgramHarness h;
  TempHome home{h.program.dos};
  std::ostringstream out;
  void SetUp() override { home.write("PELMORIN.INF", ReferenceFile()); }
  static std::string ReferenceFile() {
    ReferenceData data;
    data.firstNames = {"Tom", "Ann"};
    return ReferenceDataBytes(data, "Reference data");
  }
  int Run(const std::string& tail, const std::string& peldir = "") {
    return RunProgram(h.program, tail, peldir, out);
  }
};

TEST_F(ProgramRun, NewHomeDirectoryThroughStartUpProblemsToTheMenuAndOut) {
  bool menuSeen = false;
  h.console.keys("Space D").then([&] {
    menuSeen = true;
    EXPECT_EQ(h.text(3, 59, 71), "is 22/12/2026");
    EXPECT_EQ(h.text(3, 3, 12), "is 2026-27");
  });
  h.console.keys("7");
  EXPECT_EQ(Run(""), 0);
  EXPECT_TRUE(menuSeen);
  EXPECT_EQ(out.str(), "Ending.\n");
  EXPECT_EQ(home.read("PELM_V22.INI"), SettingsFileText(h.program));
  EXPECT_EQ(h.program.settings.areaCount, 16);
  EXPECT_EQ(h.program.startup.schoolYear, 127);
}

TEST_F(ProgramRun, ExitAtStartUpProblemsWritesNothing) {
  h.console.keys("Space E");
  EXPECT_EQ(Run(""), 0);
  EXPECT_EQ(out.str(), "Ending.\n");
  EXPECT_FALSE(home.exists("PELM_V22.INI"));
}

// PELDIR names the home directory; a bare drive means that drive's current
// directory, and the drive becomes the current one while the program runs.
TEST(ProgramRunPeldir, SettingsAreReadFromPeldirAndSavedThere) {
  struct Case {
    const char* peldir;
    const char* driveCurrent;  // D:'s current directory before the run
    const char* home;
  } cases[] = {
      {"d:\\school", "D:\\", "D:\\SCHOOL"},
      {"D:", "D:\\SCHOOL", "D:."},
      {"d:", "D:\\SCHOOL", "D:."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.peldir);
    ProgramHarness h;
    TempHome home{h.program.dos};
    std::filesystem::create_directories(home.d() / "SCHOOL");
    ASSERT_FALSE(h.program.dos.changeDirectory(c.driveCurrent));
    std::ofstream(home.d() / "SCHOOL" / "PELM_V22.INI", std::ios::binary)
        << "PageWidth=132\r\nArea1=Reading\r\nArea2=Maths\r\n";
    ReferenceData data;
    data.firstNames = {"Tom", "Ann"};
    std::ofstream(home.d() / "SCHOOL" / "PELMORIN.INF", std::ios::binary) << ReferenceDataBytes(data, "Reference data");
    char driveInMenu = 0;
    h.console.keys("Space").then([&] { driveInMenu = h.program.dos.currentDrive(); }).keys("7");
    std::ostringstream out;
    RunProgram(h.program, "", c.peldir, out);
    EXPECT_EQ(h.program.startup.homeDirectory, c.home);
    EXPECT_EQ(h.program.startup.startDrive, "C:");
    EXPECT_EQ(driveInMenu, 'D');
    EXPECT_EQ(h.program.settings.areaCount, 2);
    EXPECT_FALSE(home.exists("PELM_V22.INI"));
    std::ifstream in(home.d() / "SCHOOL" / "PELM_V22.INI", std::ios::binary);
    std::stringstream saved;
    saved << in.rdbuf();
    EXPECT_NE(saved.str().find("PageWidth=132\r\n"), std::string::npos);
    EXPECT_NE(saved.str().find("Area2=Maths\r\nArea3=\r\n"), std::string::npos);
  }
}

TEST_F(ProgramRun, MissingHomeDirectoryIsSilentlyIgnored) {
  h.console.keys("Space D 7");
  Run("", "C:\\NOWHERE");
  EXPECT_EQ(out.str(), "Ending.\n");
  EXPECT_TRUE(home.exists("PELM_V22.INI"));  // written where the program was started
}

TEST_F(ProgramRun, NoSaveWhenTheSettingSaysNo) {
  home.write("PELM_V22.INI", "SaveSettingsOnExit=0\r\nArea1=Reading\r\n");
  h.console.keys("Space 7");
  Run("");
  EXPECT_EQ(home.read("PELM_V22.INI"), "SaveSettingsOnExit=0\r\nArea1=Reading\r\n");
}

// A settings file that nobody may read (root included) counts as missing:
// START-UP PROBLEMS asks for the areas, and the file is left as it is.
TEST_F(ProgramRun, ASettingsFileNobodyMayReadGivesTheStartUpProblems) {
  namespace fs = std::filesystem;
  const std::string text = "Area1=Reading\r\n";
  home.write("PELM_V22.INI", text);
  fs::permissions(home.c() / "PELM_V22.INI", fs::perms::owner_write);
  bool problemsShown = false;
  h.console.keys("Space").then([&] { problemsShown = h.dump().find("S T A R T - U P") != std::string::npos; });
  h.console.keys("D 7");
  Run("");
  fs::permissions(home.c() / "PELM_V22.INI", fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_TRUE(problemsShown);
  EXPECT_EQ(home.read("PELM_V22.INI"), text);
}

// A disk that takes nothing more at Finish: the settings file's failure is
// asked about once, not once more for the names file beside it.
TEST_F(ProgramRun, AFullDiskAtFinishAsksOnce) {
  home.write("PELM_V22.INI", "SaveSettingsOnExit=Yes\r\nArea1=Reading\r\n");
  std::optional<testing::FileSizeLimit> full;
  int questions = 0;
  h.console.keys("Space").then([&] { full.emplace(4); }).keys("7");
  h.console.then([&] { EXPECT_NE(h.dump().find("insufficient free disk space"), std::string::npos); }).keys("Space");
  h.console.then([&] {
    ++questions;
    EXPECT_NE(h.dump().find("not update initialisation file"), std::string::npos);
  }).keys("A");
  Run("");
  full.reset();
  EXPECT_EQ(questions, 1);
  EXPECT_TRUE(h.console.scriptDone());
  EXPECT_EQ(out.str(), "Ending.\n");
  EXPECT_EQ(home.read("PELM_V22.INI"), "SaveSettingsOnExit=Yes\r\nArea1=Reading\r\n");
}

TEST_F(ProgramRun, DefaultFileModeWritesTheDefaultsWithoutTheScreen) {
  home.write("PELM_V22.INI", "PageWidth=132\r\n");
  const std::string before = h.dump();
  EXPECT_EQ(Run("/w"), 0);
  EXPECT_EQ(out.str(), "\nDefault initialisation file successfully written.\n\nEnding.\n");
  ProgramHarness defaults;
  InstallDefaultSettings(defaults.program.settings);
  InstallDefaultAreas(defaults.program.settings);
  EXPECT_EQ(home.read("PELM_V22.INI"), SettingsFileText(defaults.program));
  EXPECT_EQ(h.dump(), before);  // the screen was never touched
  EXPECT_TRUE(h.console.scriptDone());
}

TEST_F(ProgramRun, DefaultFileModeInPeldir) {
  std::filesystem::create_directories(home.root / "D" / "PEL");
  Run("/W", "D:\\PEL");
  EXPECT_TRUE(std::filesystem::exists(home.root / "D" / "PEL" / "PELM_V22.INI"));
  EXPECT_FALSE(home.exists("PELM_V22.INI"));
}

TEST_F(ProgramRun, DefaultFileModeThatCannotWrite) {
  // Nobody, not even root, can make a file there.
  h.program.dos.mapDrive('C', "/proc/self");
  Run("/W");
  EXPECT_EQ(out.str(), "\nUnable to write default initialisation file.\n\nEnding.\n");
}

// A home directory that nobody may write is a write-protected disk, for the
// superuser too: the defaults are not written and nothing is left there.
TEST_F(ProgramRun, DefaultFileModeOnAWriteProtectedDisk) {
  namespace fs = std::filesystem;
  const fs::path pel = home.root / "D" / "PEL";
  fs::create_directories(pel);
  fs::permissions(pel, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                           fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
  Run("/W", "D:\\PEL");
  fs::permissions(pel, fs::perms::owner_write, fs::perm_options::add);
  EXPECT_EQ(out.str(), "\nUnable to write default initialisation file.\n\nEnding.\n");
  EXPECT_TRUE(fs::is_empty(pel));
}

// A second copy in the same home directory: told who has it, and gone
// without reading or writing a file, by E or by Escape.
TEST_F(ProgramRun, ASecondCopyIsTurnedAwayAndTouchesNothing) {
  const std::string settings = "PageWidth=132\r\nArea1=Reading\r\n";
  for (const char* key : {"E", "Esc"}) {
    ProgramHarness second;
    TempHome secondHome{second.program.dos};
    secondHome.write("PELM_V22.INI", settings);
    HomeLock first;
    ASSERT_EQ(first.acquire(secondHome.c().string(), {"teacher", "classroom-pc", "23/12/2026 09:15"}),
              LockOutcome::Held);
    bool shown = false;
    second.console.then([&] {
      shown = true;
      EXPECT_NE(second.row(3).find("S T A R T - U P    P R O B L E M S"), std::string::npos);
      // The window's text as one line, as it reads.
      std::string window;
      for (int r = 10; r <= 15; ++r) {
        std::string line = second.text(r, 10, 71);
        while (!line.empty() && line.back() == ' ') line.pop_back();
        window += line + " ";
      }
      EXPECT_NE(window.find("another copy of it is using this home directory: "
                            "teacher on classroom-pc since 23/12/2026 09:15.  Press E"),
                std::string::npos)
          << window;
    });
    second.console.keys(key);
    std::ostringstream lines;
    RunProgram(second.program, "", "", lines);
    EXPECT_TRUE(shown) << key;
    EXPECT_EQ(lines.str(), "Ending.\n") << key;
    EXPECT_EQ(second.program.settings.areaCount, 0) << key;  // the settings were never read
    EXPECT_EQ(secondHome.read("PELM_V22.INI"), settings) << key;
    EXPECT_EQ(ParseLockFile(secondHome.read("PELMORIN.LCK")).user, "teacher") << key;
  }
}

TEST_F(ProgramRun, DefaultFileModeWaitsForNoOneAndWritesNothingUnderARunningCopy) {
  home.write("PELM_V22.INI", "PageWidth=132\r\n");
  HomeLock first;
  ASSERT_EQ(first.acquire(home.c().string(), {"teacher", "classroom-pc", "23/12/2026 09:15"}), LockOutcome::Held);
  Run("/W");
  EXPECT_EQ(out.str(),
            "\nUnable to write default initialisation file.\n\n"
            "The home directory is in use by teacher on classroom-pc since 23/12/2026 09:15: nothing was written.\n"
            "Ending.\n");
  EXPECT_EQ(home.read("PELM_V22.INI"), "PageWidth=132\r\n");
  // Once the first has ended, /W writes, and lets the lock go again.
  first.release();
  std::ostringstream again;
  ProgramHarness next;
  next.program.dos.mapDrive('C', home.c().string());
  next.program.dos.changeDirectory("C:\\");
  RunProgram(next.program, "/W", "", again);
  EXPECT_EQ(again.str(), "\nDefault initialisation file successfully written.\n\nEnding.\n");
  EXPECT_FALSE(next.program.homeLock.held());
}

// The data installed with the program, in a host directory of its own.
struct InstalledData {
  explicit InstalledData(const TempHome& home) : directory(home.root / "installed") {
    std::filesystem::create_directories(directory);
  }
  void write(const std::string& name, const std::string& bytes) const {
    std::ofstream(directory / name, std::ios::binary) << bytes;
  }
  std::string path() const { return directory.string() + "/"; }
  std::filesystem::path directory;
};

std::string ReadInstalled(const InstalledData& installed, const std::string& name) {
  std::ifstream in(installed.directory / name, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST_F(ProgramRun, ANewHomeGetsTheInstalledSettingsAndReferenceData) {
  std::filesystem::remove(home.c() / "PELMORIN.INF");
  InstalledData installed(home);
  installed.write("PELM_V22.INI", "Area1=Reading\r\nArea2=Maths\r\n");
  ReferenceData names;
  names.firstNames = {"Installed", "Names"};
  installed.write("PELMORIN.INF", ReferenceDataBytes(names, "Installed"));
  h.program.startup.installedData = installed.path();
  // No START-UP PROBLEMS: the title screen, then the main menu at once.
  h.console.keys("Space").then([&] { EXPECT_EQ(h.dump().find("S T A R T - U P"), std::string::npos); });
  h.console.keys("7");
  Run("");
  EXPECT_TRUE(h.console.scriptDone());
  EXPECT_EQ(h.program.settings.areaCount, 2);
  EXPECT_FALSE(h.program.reference.firstNamesMissing);
  EXPECT_EQ(h.program.reference.firstNames[0], "Installed");
  EXPECT_EQ(home.read("PELMORIN.INF"), ReferenceDataBytes(names, "Installed"));
}

TEST_F(ProgramRun, AHomeKeepsItsOwnFilesOverTheInstalledOnes) {
  // The home's own reference data (from SetUp) and settings of the older
  // release: neither is replaced, and no newer settings file is put beside
  // them (it would be read first).
  home.write("PELMORIN.INI", "Area1=Art\r\n");
  InstalledData installed(home);
  installed.write("PELM_V22.INI", "Area1=Reading\r\nArea2=Maths\r\n");
  ReferenceData names;
  names.firstNames = {"Installed", "Names"};
  installed.write("PELMORIN.INF", ReferenceDataBytes(names, "Installed"));
  h.program.startup.installedData = installed.path();
  h.console.keys("Space 7");
  Run("");
  EXPECT_EQ(h.program.settings.areaCount, 1);
  EXPECT_EQ(home.read("PELMORIN.INF"), ReferenceFile());
  EXPECT_EQ(h.program.reference.firstNames[0], "Tom");
}

TEST_F(ProgramRun, ANewHomeIsMadeReadyForTheFirstRecord) {
  // The school year directory of today, PHRASES with the starter lists of
  // the default areas the home has none of, RECORDS as the word-processor
  // directory, and the home's drives and printers file.
  std::filesystem::remove(home.c() / "PELMORIN.INF");
  InstalledData installed(home);
  installed.write("PELM_V22.INI", "Area1=Speaking and Listening\r\nArea2=Reading\r\nArea3=Our own area\r\n");
  installed.write("PELMORIN.INF", ReferenceFile());
  std::filesystem::create_directories(installed.directory / "PHRASES");
  for (const char* name : {"PHRASE1.DAT", "PHRASE2.DAT", "PHRASE3.DAT"}) {
    installed.write(std::string("PHRASES/") + name, std::string("\"starter ") + name + "\"\r\n");
  }
  home.write("PHRASES/PHRASE2.DAT", "\"the teacher's own\"\r\n");
  h.program.startup.installedData = installed.path();
  h.console.keys("Space 7");
  Run("");
  EXPECT_TRUE(h.console.scriptDone());
  EXPECT_TRUE(std::filesystem::is_directory(home.c() / "-27"));
  EXPECT_EQ(home.read("PHRASES/PHRASE1.DAT"), "\"starter PHRASE1.DAT\"\r\n");
  EXPECT_EQ(home.read("PHRASES/PHRASE2.DAT"), "\"the teacher's own\"\r\n");  // kept
  EXPECT_FALSE(home.exists("PHRASES/PHRASE3.DAT"));  // not a default area any more
  EXPECT_TRUE(std::filesystem::is_directory(home.c() / "RECORDS"));
  EXPECT_EQ(h.program.settings[Setting::WordProcessorDirectory], "C:\\RECORDS\\");
  EXPECT_NE(home.read("PELM_V22.INI").find("WordProcessorDirectory=C:\\RECORDS\\\r\n"), std::string::npos);
  EXPECT_NE(home.read("PELHOST.INI").find("[Printers]"), std::string::npos);
  // The installed defaults themselves are not changed.
  EXPECT_EQ(ReadInstalled(installed, "PELM_V22.INI"),
            "Area1=Speaking and Listening\r\nArea2=Reading\r\nArea3=Our own area\r\n");
}

TEST_F(ProgramRun, AHomeWithItsSettingsIsNotSetUpAgain) {
  InstalledData installed(home);
  installed.write("PELM_V22.INI", "Area1=Speaking and Listening\r\n");
  std::filesystem::create_directories(installed.directory / "PHRASES");
  installed.write("PHRASES/PHRASE1.DAT", "\"starter\"\r\n");
  home.write("PELM_V22.INI", "Area1=Speaking and Listening\r\n");
  h.program.startup.installedData = installed.path();
  h.console.keys("Space 7");
  Run("");
  EXPECT_FALSE(home.exists("PHRASES"));
  EXPECT_FALSE(home.exists("RECORDS"));
  EXPECT_FALSE(home.exists("-27"));
  EXPECT_EQ(h.program.settings[Setting::WordProcessorDirectory], "");
}

// The closing lines as they reach the terminal, each with the console's
// clock at that moment.
class TimedLines : public std::streambuf {
 public:
  explicit TimedLines(HeadlessConsole& console) : console_(console) {}
  std::vector<std::pair<std::string, double>> lines;

 protected:
  int overflow(int c) override {
    if (c == '\n') {
      lines.emplace_back(current_, console_.secondsSinceMidnight());
      current_.clear();
    } else if (c != traits_type::eof()) {
      current_ += static_cast<char>(c);
    }
    return c;
  }

 private:
  HeadlessConsole& console_;
  std::string current_;
};

TEST_F(ProgramRun, AnUnexpectedFailureEndsWithItsNumber) {
  h.console.setTime(1000.0);
  h.console.keys("Space D").then([&] { throw ProgramEnd{61, "C:"}; });
  TimedLines timed(h.console);
  std::ostream terminal(&timed);
  RunProgram(h.program, "", "", terminal);
  using Line = std::pair<std::string, double>;
  // The error stays up for two seconds before the program says it is ending.
  EXPECT_EQ(timed.lines, (std::vector<Line>{{"Error 61 has occurred.", 1000.0},
                                            {"Error device is C:.", 1000.0},
                                            {"", 1000.0},
                                            {"Ending.", 1002.0}}));
}

}  // namespace
}  // namespace pel
