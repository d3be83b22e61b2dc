// The repair form of the word-processor directory dialog, as the file guard
// opens it for the record files and their listing, and the option dialogs
// offered on the class list screen.

#include <gtest/gtest.h>

#include <string>

#include "classlist/ClassListScreen.h"
#include "data/ClassListFile.h"
#include "data/FileGuard.h"
#include "data/RecordFilesListing.h"
#include "model/SettingsSchema.h"
#include "program/Program.h"
#include "screen/Screen.h"
#include "settings/OptionDialogs.h"
#include "shell/Startup.h"
#include "support/TempHome.h"

namespace pel {
namespace {

using testing::HomeHarness;

// Drives the question and path form that appear when the stored word-processor directory is not
// found, and the option keys of the class list screen. A test queues keys, text and callbacks on
// the console first and then makes the call that consumes them, so a callback inspects the screen
// at its place in the script, while a window is still up. The harness fills rows 2 to 24 with
// dots, so a window that is not taken away again shows up when two dumps are compared. The class
// list tests build on the same harness.
struct RepairHarness : HomeHarness {
  RepairHarness() {
    InstallDefaultSettings(program.settings);
    for (int r = 2; r <= 24; ++r) PrintAt(program, r, 1, std::string(80, '.'));
  }
  std::string& directory() { return program.settings[Setting::WordProcessorDirectory]; }
  // Probes the record file RECORD.REC in the word-processor directory for
  // writing, as the record file writer does.
  ProbeResult probeRecordFile(std::string& probed) {
    // The probe gets this copy and not the setting itself. After a repair the caller's string
    // holds the new directory too, so tests can check both.
    probed = directory();
    CopyPage(program, 0, 1);
    return ProbeFile(program, FileKind::OutputWrite, probed, "RECORD.REC");
  }
  bool windowShows(const std::string& text) const { return dump().find(text) != std::string::npos; }
};

TEST(WordProcessorDirectoryRepairTest, DeclinedTheProbeRefusesAndTheSettingStays) {
  // Both ways of saying no must end alike, and each gets a fresh harness so that beeps and script
  // start from nothing.
  for (const char* answer : {"N", "Esc"}) {
    RepairHarness h;
    h.directory() = "C:\\NOWHERE\\";
    // Taken before the probe, to show afterwards that the question window gave back what it
    // covered.
    const std::string screen = h.dump();
    h.console.then([&] {
      EXPECT_EQ(h.at(12, 15, "Sorry!  The current word processor files directory,"),
                "Sorry!  The current word processor files directory,");
      EXPECT_EQ(h.at(13, 15, "C:\\NOWHERE\\, is invalid."), "C:\\NOWHERE\\, is invalid.");
      EXPECT_EQ(h.at(14, 15, "Do you want to enter the correct one? (Y/N)"),
                "Do you want to enter the correct one? (Y/N)");
      EXPECT_EQ(h.background(12, 15), 4);
      EXPECT_EQ(h.console.beeps(), 1);
    });
    h.console.keys(answer);
    std::string probed;
    const ProbeResult r = h.probeRecordFile(probed);
    EXPECT_FALSE(r.mayWrite()) << answer;
    EXPECT_FALSE(r.directoryFound) << answer;
    EXPECT_EQ(h.directory(), "C:\\NOWHERE\\") << answer;
    // Declining must not create the directory that was missing.
    EXPECT_FALSE(h.exists("NOWHERE")) << answer;
    EXPECT_EQ(h.dump(), screen) << answer;
    EXPECT_EQ(h.program.errors.context, 0);
    EXPECT_TRUE(h.console.scriptDone()) << answer;
  }
}

TEST(WordProcessorDirectoryRepairTest, AcceptedTheDirectoryTypedIsUsed) {
  RepairHarness h;
  h.mkdir("RECORDS");
  h.directory() = "C:\\NOWHERE\\";
  h.console.keys("y").then([&] {
    // The question is gone; the path form starts from the root of C:.
    EXPECT_FALSE(h.windowShows("is invalid."));
    EXPECT_EQ(h.at(12, 16, "Type the correct word processor files path below:"),
              "Type the correct word processor files path below:");
    EXPECT_EQ(h.at(14, 16, "C:\\ "), "C:\\ ");
  });
  h.console.text("rec ords").keys("Enter");
  std::string probed;
  const ProbeResult r = h.probeRecordFile(probed);
  EXPECT_TRUE(r.mayWrite());
  EXPECT_EQ(probed, "C:\\RECORDS\\");
  EXPECT_EQ(h.directory(), "C:\\RECORDS\\");
  EXPECT_TRUE(h.console.scriptDone());
}

TEST(WordProcessorDirectoryRepairTest, AskedAgainUntilADirectoryWorksOrTheTeacherGivesUp) {
  RepairHarness h;
  h.mkdir("RECORDS");
  h.directory() = "";
  h.console.then([&] { EXPECT_EQ(h.at(13, 15, "{none}, is invalid."), "{none}, is invalid."); });
  h.console.keys("Y").text("RECS").keys("Enter");
  h.console.then([&] { EXPECT_EQ(h.at(13, 15, "C:\\RECS\\, is invalid."), "C:\\RECS\\, is invalid."); });
  h.console.keys("Y").text("RECORDS").keys("Enter");
  std::string probed;
  EXPECT_TRUE(h.probeRecordFile(probed).mayWrite());
  EXPECT_EQ(h.directory(), "C:\\RECORDS\\");
  EXPECT_TRUE(h.console.scriptDone());
}

TEST(WordProcessorDirectoryRepairTest, EscapeOrAnEmptyPathInTheFormGivesUp) {
  struct Case {
    // Three backspaces erase the three characters of the drive root in the form, so Enter hands in
    // an empty path. That gives up like Esc, but it leaves the setting empty where Esc keeps the
    // old directory.
    const char* keys;
    const char* left;  // the setting afterwards
  } cases[] = {{"Y Esc", "D:\\GONE\\"}, {"Y Bksp Bksp Bksp Enter", ""}};
  for (const Case& c : cases) {
    RepairHarness h;
    h.directory() = "D:\\GONE\\";
    h.console.keys(c.keys);
    std::string probed;
    EXPECT_FALSE(h.probeRecordFile(probed).mayWrite()) << c.keys;
    EXPECT_EQ(h.directory(), c.left) << c.keys;
    EXPECT_TRUE(h.console.scriptDone()) << c.keys;
  }
}

TEST(WordProcessorDirectoryRepairTest, ALongDirectoryKeepsInsideTheWindow) {
  RepairHarness h;
  h.directory() = "C:\\AAAAAAAA\\BBBBBBBB\\CCCCCCCC\\DDDDDDDD\\EEEEEEEE\\";
  h.console.then([&] {
    // The whole path has 48 characters and ", is invalid." 13, so from column 15 the line would
    // run to column 75, past the border at 67. With the first 12 characters replaced by three dots
    // it has 39 + 13 = 52 and ends at column 66.
    EXPECT_EQ(h.at(13, 15, "...BBBBBBBB\\CCCCCCCC\\DDDDDDDD\\EEEEEEEE\\, is invalid."),
              "...BBBBBBBB\\CCCCCCCC\\DDDDDDDD\\EEEEEEEE\\, is invalid.");
    EXPECT_EQ(h.cell(13, 67).ch, 0xBA);  // the window's right side
  });
  h.console.keys("N");
  std::string probed;
  h.probeRecordFile(probed);
  // Only the text on the screen is shortened; the setting keeps the full path.
  EXPECT_EQ(h.directory(), "C:\\AAAAAAAA\\BBBBBBBB\\CCCCCCCC\\DDDDDDDD\\EEEEEEEE\\");
}

TEST(WordProcessorDirectoryRepairTest, TheRecordFilesListingAsksForAMissingDirectory) {
  {
    // Declined: the listing ends at once, without its message.
    RepairHarness h;
    h.directory() = "C:\\NOWHERE\\";
    const std::string screen = h.dump();
    h.console.keys("N");
    ShowRecordFiles(h.program);
    EXPECT_EQ(h.dump(), screen);
    EXPECT_TRUE(h.console.scriptDone());
  }
  {
    RepairHarness h;
    h.mkdir("RECORDS");
    // No directory is set in this block: the default settings leave it empty, hence {none}.
    h.console.then([&] { EXPECT_TRUE(h.windowShows("{none}, is invalid.")); });
    h.console.keys("Y").text("RECORDS").keys("Enter").then([&] {
      // The listing goes on with the repaired directory in the same call, and its message names it
      // without the closing backslash.
      EXPECT_TRUE(h.windowShows("The directory C:\\RECORDS currently contains "));
    });
    h.console.keys("Space");
    ShowRecordFiles(h.program);
    EXPECT_EQ(h.directory(), "C:\\RECORDS\\");
  }
}

// The class list of 2026-27 in edit mode, with its year group and sessions
// set so that it asks nothing on entry.
struct ClassListHarness : RepairHarness {
  ClassListHarness() {
    program.settings.areaCount = 16;
    // School years are counted from 1900 by the year they end in, so 127 is 2026-27. The same
    // number indexes the sessions below.
    program.startup.schoolYear = 127;
    program.startup.schoolYearText = SchoolYearText(127);
    ClearClassList(program.classList);
    program.classList.year = 127;
    program.classList.yearGroup = "Year 3";
    program.classList.sessions[127] = 190;
  }
  void run(ClassListMode mode) {
    int slot = 1;
    int key = 0;
    ClassListScreen(program, mode, slot, key);
  }
};

TEST(ClassListOptionKeysTest, EditModeOffersTheOptionDialogs) {
  struct Case {
    const char* keys;
    Setting setting;
    const char* value;
  } cases[] = {
      {"Ctrl+F R", Setting::RecordOutputFormat, "Rich Text"},
      {"Ctrl+O Home Ctrl+End 3 Enter Enter Enter Enter Enter", Setting::PrinterPort, "LPT3:"},
      {"Ctrl+W d : \\ r Enter", Setting::WordProcessorDirectory, "D:\\R\\"},
      {"Ctrl+E Home Ctrl+End t x t Enter", Setting::RecordFileExtension, "TXT"},
      {"Ctrl+N Y", Setting::NameCapitalisation, "Off"},
  };
  for (const Case& c : cases) {
    ClassListHarness h;
    h.directory() = "";
    std::string screen;
    // Runs when the screen first asks for a key, so it records the class list before a dialog has
    // covered it. The second callback compares against it once the dialog has closed.
    h.console.then([&] { screen = h.dump(); });
    h.console.keys(c.keys).then([&] { EXPECT_EQ(h.dump(), screen) << c.keys; });
    h.console.keys("Esc");
    h.run(ClassListMode::Edit);
    EXPECT_EQ(h.program.settings[c.setting], c.value) << c.keys;
  }
}

TEST(ClassListOptionKeysTest, ChooseModeOffersOnlyThePrinterSetup) {
  ClassListHarness h;
  h.program.classList.slot(1) = Pupil{1, "Smith", "Tom", "M", ""};
  const Settings before = h.program.settings;
  // The four other option keys are passed over silently in this mode, without even a beep.
  h.console.keys("Ctrl+F Ctrl+W Ctrl+E Ctrl+N").then([&] { EXPECT_EQ(h.console.beeps(), 0); });
  h.console.keys("Ctrl+O Home Ctrl+End 2 Enter Enter Enter Enter Enter Esc");
  h.run(ClassListMode::Choose);
  // Comparing the whole set of values, with just the port changed, also proves that the four
  // ignored keys altered nothing.
  Settings expected = before;
  expected[Setting::PrinterPort] = "LPT2:";
  EXPECT_EQ(h.program.settings.values, expected.values);
}

TEST(ClassListOptionKeysTest, CtrlDListsTheRecordFilesAfterTheRepair) {
  ClassListHarness h;
  h.mkdir("RECORDS");
  h.write("RECORDS/TOM.REC", "x");
  h.directory() = "C:\\OLD\\";
  h.console.keys("Ctrl+D").then([&] { EXPECT_TRUE(h.windowShows("C:\\OLD\\, is invalid.")); });
  h.console.keys("Y").text("records").keys("Enter").then([&] {
    EXPECT_TRUE(h.windowShows("Record files *.REC in C:\\RECORDS are:"));
    EXPECT_TRUE(h.windowShows("TOM.REC"));
  });
  // Space closes the listing and Esc then leaves the class list; without the Esc the screen would
  // go on asking for keys.
  h.console.keys("Space Esc");
  h.run(ClassListMode::Edit);
  EXPECT_EQ(h.directory(), "C:\\RECORDS\\");
}

}  // namespace
}  // namespace pel
