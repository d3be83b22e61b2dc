// The help viewer on the headless console: paging and scrolling through
// the two sections, the key lines chosen by the prompt, the Print Screen
// note, the failure message, and the search for the help file with the
// places it remembers for the run.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "help/Help.h"
#include "help/HelpFile.h"
#include "help/HelpViewer.h"
#include "screen/Screen.h"
#include "support/ProgramHarness.h"
#include "support/TempHome.h"

namespace pel {
namespace {

using testing::HomeHarness;
using testing::ProgramHarness;

// Text takes offsets 0 to 12 from here, thirteen rows in all. Offset 13 is the dividing line and
// offset 14 the footer, which are rows 19 and 20.
constexpr int kFirstRow = 6;  // first text row of the window on 25 rows

HelpTopicSource Topic(int number, std::vector<std::string> text, std::vector<std::string> keys = {}) {
  HelpTopicSource t;
  t.number = number;
  t.text = std::move(text);
  t.keys = std::move(keys);
  return t;
}

// The lines carry their own numbers, so the text found on a row tells how far the view has moved.
std::vector<std::string> Numbered(int count, const std::string& prefix = "Line ") {
  std::vector<std::string> lines;
  for (int i = 1; i <= count; ++i) lines.push_back(prefix + std::to_string(i));
  return lines;
}

// The text shown on row r of the window (columns 4-76), trailing blanks cut.
std::string Shown(const ProgramHarness& h, int offset) {
  // Columns 4 to 76 are 73 characters, the full width of a help line.
  std::string s = h.text(kFirstRow + offset, 4, 76);
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

std::string Footer(const ProgramHarness& h) { return h.text(kFirstRow + 14, 4, 75); }

// Builds the topics into a file in memory and starts the viewer on it directly, without the search
// for the help file that ShowHelp makes.
struct Viewer : ProgramHarness {
  // topic: the number of one of the fixture's topics.
  bool run(const std::vector<HelpTopicSource>& topics, int topic, std::string_view choice = "") {
    HelpBytesInMemory bytes(BuildHelpFile(topics));
    return RunHelpViewer(program, bytes, TopicOfNumber(topic), choice);
  }
};

// Five lines fit in the thirteen rows, so no moving key may change the view, and K has no section
// to go to. The script is queued before run, which then works through the keys and checks in
// order.
TEST(HelpViewer, ShortTopicWithoutKeysCannotMoveAndEnterEnds) {
  Viewer h;
  h.console.then([&] {
         EXPECT_EQ(Shown(h, 0), "Line 1");
         EXPECT_EQ(Shown(h, 4), "Line 5");
         EXPECT_EQ(Shown(h, 5), "");
         // In code page 437 these are the joints and the line that tie the divider to the window's
         // double side borders.
         EXPECT_EQ(h.text(kFirstRow + 13, 3, 4), "\xC7\xC4");
         EXPECT_EQ(h.text(kFirstRow + 13, 78, 78), "\xB6");
         EXPECT_EQ(Footer(h), "\xAERETURN\xAF = Next, \xAE" "ESCAPE\xAF = Exit, I = Instructions, K = Keys.           ");
       })
      .keys("Down PgDn End")
      .text("k")
      .then([&] {
        EXPECT_EQ(Shown(h, 0), "Line 1");
        EXPECT_EQ(Shown(h, 4), "Line 5");
      })
      .keys("Enter");
  EXPECT_TRUE(h.run({Topic(3, Numbered(5))}, 3));
  // Shows that the whole script was used up; otherwise a viewer that ended early would leave later
  // checks unrun and the test would still pass.
  EXPECT_TRUE(h.console.scriptDone());
}

TEST(HelpViewer, PagingStopsAtTheLastPage) {
  for (const char* key : {"PgDn", "Enter"}) {
    Viewer h;
    h.console.keys(key)
        .then([&] {
          EXPECT_EQ(Shown(h, 0), "Line 8") << key;
          EXPECT_EQ(Shown(h, 12), "Line 20") << key;
        })
        .keys("PgUp")
        .then([&] { EXPECT_EQ(Shown(h, 0), "Line 1") << key; })
        .keys("Esc");
    EXPECT_TRUE(h.run({Topic(3, Numbered(20))}, 3));
  }
}

TEST(HelpViewer, KeysArrivingTogetherAreEachTaken) {
  Viewer h;
  // The second PgDn arrives together with the first. Both moves count: the top goes from 1 to 14
  // and then to 27, still short of the last page, which starts at 28.
  h.console.keys("PgDn").typeAhead("PgDn").then([&] { EXPECT_EQ(Shown(h, 0), "Line 27"); }).keys("Esc");
  EXPECT_TRUE(h.run({Topic(3, Numbered(40))}, 3));
  EXPECT_TRUE(h.console.scriptDone());
}

TEST(HelpViewer, EnterSkipsABlankLineAtTheTopOfThePage) {
  struct Case {
    // Counted from 1; 0 leaves the text without a blank line.
    int blankLine;
    std::string top;
  };
  for (const Case& c : {Case{0, "Line 14"}, Case{14, "Line 15"}}) {
    std::vector<std::string> text = Numbered(40);
    if (c.blankLine != 0) text[static_cast<size_t>(c.blankLine - 1)] = "";
    Viewer h;
    h.console.keys("Enter").then([&] { EXPECT_EQ(Shown(h, 0), c.top); }).keys("Esc");
    EXPECT_TRUE(h.run({Topic(3, text)}, 3));
  }
  // PgDn does not skip it.
  std::vector<std::string> text = Numbered(40);
  text[13] = "";
  Viewer h;
  h.console.keys("PgDn").then([&] { EXPECT_EQ(Shown(h, 0), ""); EXPECT_EQ(Shown(h, 1), "Line 15"); }).keys("Esc");
  EXPECT_TRUE(h.run({Topic(3, text)}, 3));
}

TEST(HelpViewer, OneLineMovesScrollTheText) {
  Viewer h;
  h.console.keys("Down Down")
      .then([&] {
        EXPECT_EQ(Shown(h, 0), "Line 3");
        EXPECT_EQ(Shown(h, 12), "Line 15");
        // The bottom row is new after a scroll, so its colours show whether it was painted like
        // the rest of the window.
        EXPECT_EQ(h.background(kFirstRow + 12, 40), 2);
        EXPECT_EQ(h.foreground(kFirstRow + 12, 4), 15);
      })
      .keys("Up")
      .then([&] {
        EXPECT_EQ(Shown(h, 0), "Line 2");
        EXPECT_EQ(Shown(h, 12), "Line 14");
      })
      .keys("End")
      .then([&] { EXPECT_EQ(Shown(h, 0), "Line 8"); })
      .keys("Down")
      .then([&] { EXPECT_EQ(Shown(h, 0), "Line 8"); })
      .keys("Home Up")
      .then([&] { EXPECT_EQ(Shown(h, 0), "Line 1"); })
      .keys("Esc");
  EXPECT_TRUE(h.run({Topic(3, Numbered(20))}, 3));
}

TEST(HelpViewer, EnterGoesOnFromInstructionsToKeysAndThenEnds) {
  Viewer h;
  h.console.keys("Enter")
      .then([&] {
        EXPECT_EQ(Shown(h, 0), "Key 1");
        EXPECT_EQ(Shown(h, 2), "");  // the Keys section alone is shown
      })
      .keys("Up")
      .then([&] { EXPECT_EQ(Shown(h, 0), "Key 1"); })
      .text("i")
      .then([&] { EXPECT_EQ(Shown(h, 0), "Line 1"); })
      .text("k")
      .then([&] { EXPECT_EQ(Shown(h, 1), "Key 2"); })
      .keys("Enter");
  EXPECT_TRUE(h.run({Topic(3, Numbered(4), Numbered(2, "Key "))}, 3));
  EXPECT_TRUE(h.console.scriptDone());
}

// The topic has no key lines of its own; the three shown come from the choice "YN".
TEST(HelpViewer, YesNoQuestionOffersYesNoAndCancelWithoutKeyLinesInTheFile) {
  Viewer h;
  h.console.text("k")
      .then([&] {
        EXPECT_EQ(Shown(h, 0), "Y                       Yes");
        EXPECT_EQ(Shown(h, 1), "N                       No");
        EXPECT_EQ(Shown(h, 2), "\xAE" "ESCAPE\xAF                Cancel");
      })
      .keys("Esc");
  EXPECT_TRUE(h.run({Topic(27, {"Delete?"})}, 27, "YN"));
}

// The topic's own key line must not appear, since the lines made from the codes in "R12" take its
// place. The check of the fifth row shows that nothing follows the cancel line.
TEST(HelpViewer, YearGroupQuestionListsTheOfferedCodesInOrder) {
  Viewer h;
  h.console.text("k")
      .then([&] {
        EXPECT_EQ(Shown(h, 0), "R                       Reception");
        EXPECT_EQ(Shown(h, 1), "1                       Year 1");
        EXPECT_EQ(Shown(h, 2), "2                       Year 2");
        EXPECT_EQ(Shown(h, 3), "\xAE" "ESCAPE\xAF                Cancel");
        EXPECT_EQ(Shown(h, 4), "");
      })
      .keys("Esc");
  EXPECT_TRUE(h.run({Topic(16, {"Year group"}, {"from the file"})}, 16, "R12"));
}

// The mark is on the second key line because one on the first would not count. The star works
// while that line is on view, and the footer offers it just then.
TEST(HelpViewer, NoteLineOffersThePrintScreenNote) {
  Viewer h;
  h.console.text("*")  // not shown yet: nothing happens
      .then([&] { EXPECT_EQ(Shown(h, 0), "Line 1"); })
      .text("k")
      .then([&] { EXPECT_EQ(Footer(h).substr(60), ", * = Note. "); })
      .text("*")
      .then([&] {
        EXPECT_EQ(Shown(h, 0).substr(0, 45), "In a terminal window the desktop often keeps ");
        EXPECT_NE(Shown(h, 2).find("and press P instead"), std::string::npos);
        EXPECT_EQ(Shown(h, 9), "the terminal's or the desktop's own screenshot tool.");
        EXPECT_EQ(Shown(h, 12), "");
      })
      .text("i")
      .then([&] {
        EXPECT_EQ(Shown(h, 0), "Line 1");
        // The footer is 72 characters long, so offset 60 leaves its last 12. The offer of the note
        // fills exactly these, and blanks take its place when it goes.
        EXPECT_EQ(Footer(h).substr(60), ".           ");
      })
      .text("k*")
      .keys("Enter");  // Enter in the note ends the viewer
  EXPECT_TRUE(h.run({Topic(5, Numbered(3), {"First", "Print (*)"})}, 5));
  EXPECT_TRUE(h.console.scriptDone());
}

TEST(HelpViewer, FormTopicsShowTheScreenBehindTheFormFirst) {
  struct Case {
    int topic;
    const char* behind;
  };
  for (const Case& c : {Case{57, "saved screen"}, Case{12, "saved screen"}, Case{20, "the form    "}}) {
    Viewer h;
    PrintAt(h.program, 2, 3, "saved screen");
    // Page 1 must be taken before the form is printed, so that it holds the screen behind the
    // form. Topics 57 and 12 bring that page up; topic 20 leaves the form in view.
    CopyPage(h.program, 0, 1);
    PrintAt(h.program, 2, 3, "the form    ");
    h.console.then([&] { EXPECT_EQ(h.text(2, 3, 14), c.behind) << c.topic; }).keys("Esc");
    EXPECT_TRUE(h.run({Topic(c.topic, {"text"})}, c.topic));
  }
}

TEST(HelpViewer, ABadTopicShowsNothing) {
  Viewer h;
  std::string file = BuildHelpFile({Topic(1, {"fine"}), Topic(2, {"bad"})});
  // Topic 2's only record gets the length 74.
  file[file.size() - 2 - 4] = '\x4A';
  HelpBytesInMemory bytes(file);
  const std::string before = h.dump();
  EXPECT_FALSE(RunHelpViewer(h.program, bytes, TopicOfNumber(2), ""));
  // An unchanged screen shows that the topic is checked in full before the window is drawn.
  EXPECT_EQ(h.dump(), before);
}

// A home directory on drive C: (the current directory) and a second
// drive D:, both fresh temporary directories.
struct HelpHome : HomeHarness {
  // Takes PELDIR out of the environment so that a setting on the host machine cannot steer the
  // search; the destructor puts it back.
  HelpHome() {
    const char* old = ::getenv("PELDIR");
    hadPeldir = old != nullptr;
    // The value is copied before unsetenv, because the pointer from getenv need not stay valid
    // after the environment changes.
    if (hadPeldir) oldPeldir = old;
    ::unsetenv("PELDIR");
  }
  ~HelpHome() {
    if (hadPeldir) {
      ::setenv("PELDIR", oldPeldir.c_str(), 1);
    } else {
      ::unsetenv("PELDIR");
    }
  }
  // A copy would restore the environment a second time when it is destroyed.
  HelpHome(const HelpHome&) = delete;
  HelpHome& operator=(const HelpHome&) = delete;

  // Puts a help file whose topic 1 reads `marker` into a host directory
  // below the temporary root ("C", "D/HELP").
  void helpFileIn(const std::string& dir, const std::string& marker) const {
    std::filesystem::create_directories(root / dir);
    std::ofstream(root / dir / "PELM_V22.HLP", std::ios::binary) << BuildHelpFile({Topic(1, {marker})});
  }
  // Ctrl+H as the main menu does it; checks what the window shows.
  void showExpecting(const std::string& marker) {
    // The check and the key have to be queued before ShowHelp, which does not return until the
    // viewer has been ended.
    console.then([this, marker] { EXPECT_EQ(Shown(*this, 0), marker); }).keys("Esc");
    ShowHelp(program, HelpTopic::MainMenu, "");
    EXPECT_TRUE(console.scriptDone());
  }
  void showExpectingFailure() {
    console.then([this] { EXPECT_EQ(text(12, 27, 53), "Unable to access help file!"); })
        .keys("Space");
    ShowHelp(program, HelpTopic::MainMenu, "");
    EXPECT_TRUE(console.scriptDone());
  }

  // Tells a variable that was not set from one set to an empty string, so that the destructor
  // restores the right state.
  bool hadPeldir = false;
  std::string oldPeldir;
};

TEST(HelpSearch, TheCurrentDirectoryIsLookedAtFirst) {
  HelpHome h;
  h.helpFileIn("C", "in the home directory");
  h.helpFileIn("D/HELP", "in PELDIR");
  ::setenv("PELDIR", "D:\\HELP", 1);
  h.showExpecting("in the home directory");
  // The search stopped at the first place, so PELDIR was not looked at. An empty directory stands
  // for the current one.
  EXPECT_FALSE(h.program.help.triedPeldir);
  EXPECT_EQ(h.program.help.directory, "");
}

TEST(HelpSearch, FoundInPeldirItIsOpenedThereFromThenOn) {
  HelpHome h;
  h.helpFileIn("D/HELP", "in PELDIR");
  ::setenv("PELDIR", "D:\\HELP", 1);
  h.showExpecting("in PELDIR");
  // The remembered directory has a closing backslash although PELDIR was set without one.
  EXPECT_EQ(h.program.help.directory, "D:\\HELP\\");
  EXPECT_TRUE(h.program.help.triedCurrentDirectory);
  EXPECT_TRUE(h.program.help.triedStartDrive);
  EXPECT_TRUE(h.program.help.triedPeldir);
  // A help file that turns up in the current directory later is not used.
  h.helpFileIn("C", "in the home directory");
  // The remembered place now comes before the usual order, in which the current directory would
  // win.
  h.showExpecting("in PELDIR");
}

// The failed search is remembered too: a file put into the current directory afterwards is not
// found in the same run.
TEST(HelpSearch, FoundNowhereLaterCallsDoNotSearchAgain) {
  HelpHome h;
  std::filesystem::create_directories(h.root / "D" / "EMPTY");
  ::setenv("PELDIR", "D:\\EMPTY", 1);
  h.showExpectingFailure();
  EXPECT_EQ(h.console.beeps(), 1);
  h.helpFileIn("C", "in the home directory");
  h.showExpectingFailure();
}

TEST(HelpSearch, TheInstalledHelpFileComesLast) {
  struct Case {
    const char* what;
    bool inPeldir;
    bool installed;
    const char* shown;  // nullptr: the failure message
  };
  const Case cases[] = {
      {"PELDIR comes before the installed file", true, true, "in PELDIR"},
      {"without PELDIR's file the installed one", false, true, "installed"},
      {"nowhere", false, false, nullptr},
  };
  for (const Case& c : cases) {
    // The search remembers its result in the program, so each row needs a fresh one.
    HelpHome h;
    // The directory exists in every row, so PELDIR names a real place even when no file is in it.
    std::filesystem::create_directories(h.root / "D" / "HELP");
    if (c.inPeldir) h.helpFileIn("D/HELP", "in PELDIR");
    if (c.installed) h.helpFileIn("share/pelmorin", "installed");
    ::setenv("PELDIR", "D:\\HELP", 1);
    const std::string installed = (h.root / "share" / "pelmorin").string() + "/";
    h.program.startup.installedData = installed;
    // The installed directory is a host path without a drive letter and is made known to the DOS
    // layer before help is asked for.
    h.program.dos.admitHostDirectory(installed);
    if (c.shown != nullptr) {
      h.showExpecting(c.shown);
    } else {
      h.showExpectingFailure();
    }
    // PELDIR was tried in all three rows, also when the file came from the installed directory.
    EXPECT_TRUE(h.program.help.triedPeldir) << c.what;
  }
  // An empty PELDIR goes straight on to the installed file.
  HelpHome h;
  h.helpFileIn("share/pelmorin", "installed");
  const std::string installed = (h.root / "share" / "pelmorin").string() + "/";
  h.program.startup.installedData = installed;
  h.program.dos.admitHostDirectory(installed);
  h.showExpecting("installed");
  EXPECT_EQ(h.program.help.directory, installed);
  // Found there, it is opened there from then on.
  h.helpFileIn("C", "in the home directory");
  h.showExpecting("installed");
}

TEST(HelpSearch, TheHelpDirectoryThenTheStartDriveComeFirst) {
  HelpHome h;
  h.program.startup.helpDirectory = "D:\\MISSING\\";
  h.program.startup.startDrive = "D:";
  h.helpFileIn("D", "on the start drive");
  // This file is there to be passed over, as the start drive is tried before the current
  // directory.
  h.helpFileIn("C", "in the home directory");
  h.showExpecting("on the start drive");
  EXPECT_EQ(h.program.help.directory, "D:");
  EXPECT_FALSE(h.program.help.triedCurrentDirectory);
}

TEST(HelpSearch, TheHelpDirectoryOfTheCommandLineIsUsedAtOnce) {
  HelpHome h;
  h.program.startup.helpDirectory = "D:\\HELP\\";
  h.helpFileIn("D/HELP", "from /H");
  h.helpFileIn("C", "in the home directory");
  h.showExpecting("from /H");
  // Finding the file in the given directory ends the search before the start drive.
  EXPECT_FALSE(h.program.help.triedStartDrive);
}

TEST(HelpSearch, TheScreenAndColoursComeBackAfterHelp) {
  HelpHome h;
  h.helpFileIn("C", "help text");
  SetColour(h.program, 14, 3);
  PrintAt(h.program, 10, 10, "under the help window");
  // Printing 21 characters from column 10 leaves the cursor further right, so 12 is a position
  // that help has to restore on purpose.
  Locate(h.program, 10, 12);
  const std::string before = h.dump(0, true);
  h.showExpecting("help text");
  EXPECT_EQ(h.dump(0, true), before);
  EXPECT_EQ(h.program.text.background, 3);
  EXPECT_EQ(CursorRow(h.program), 10);
  EXPECT_EQ(CursorColumn(h.program), 12);
  EXPECT_EQ(h.program.errors.context, 0);
}

TEST(HelpSearch, AFailedTopicAtAPromptShowsTheScreenBehindTheDialog) {
  HelpHome h;
  h.helpFileIn("C", "only topic 1");
  PrintAt(h.program, 3, 3, "behind the dialog");
  CopyPage(h.program, 0, 1);
  // The closing blank makes this 18 characters, enough to cover the 17 of the text below it. Any
  // trace of the old text seen later therefore comes from page 1.
  PrintAt(h.program, 3, 3, "the dialog itself ");
  h.console.then([&] {
         EXPECT_EQ(h.text(3, 3, 19), "behind the dialog");
         EXPECT_EQ(h.text(12, 27, 53), "Unable to access help file!");
         EXPECT_EQ(h.text(13, 27, 55), "Press \xAESPACEBAR\xAF to continue.");
       })
      .keys("Esc");
  ShowHelp(h.program, HelpTopic::DeletePupil, "YN");  // a topic this file lacks
  // Once the message is answered the dialog is back, so the page behind it was shown just for the
  // message.
  EXPECT_EQ(h.text(3, 3, 20), "the dialog itself ");
  // Topics 1-10 keep the screen as it is under the message.
  h.console.then([&] { EXPECT_EQ(h.text(3, 3, 20), "the dialog itself "); }).keys("Esc");
  ShowHelp(h.program, HelpTopic::RecordAreas, "");
}

}  // namespace
}  // namespace pel
