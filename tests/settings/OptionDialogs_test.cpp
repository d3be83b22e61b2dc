/*
 * Runs the settings dialogs against a scripted keyboard and checks what they show, store and
 * refuse. A dialog call returns only when the dialog has closed, so each test queues its keys
 * first, and puts checks of the open window between them with then(), which run when the script
 * gets that far. Settings the dialog should start from must likewise be set before the call.
 * Afterwards the tests read the program's settings, its date or the screen. Cases in a loop build
 * a new harness each time, so no setting, beep count or leftover key passes from one to the next.
 */
#include "settings/OptionDialogs.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "data/PhraseListFile.h"
#include "model/SettingsSchema.h"
#include "program/Program.h"
#include "screen/Screen.h"
#include "shell/MainMenu.h"
#include "support/ProgramHarness.h"
#include "support/TempHome.h"

namespace pel {
namespace {

using testing::ProgramHarness;

// A program with the built-in settings and a screen worth restoring.
struct DialogHarness : ProgramHarness {
  DialogHarness() {
    InstallDefaultSettings(program.settings);
    // Each row gets a letter of its own, from b in row 1 to z in row 25, so a row that a closing
    // window leaves behind or puts back in the wrong place shows up when two dumps are compared.
    for (int r = 1; r <= 25; ++r) PrintAt(program, r, 1, std::string(80, static_cast<char>('a' + r % 26)));
  }
  Settings& settings() { return program.settings; }
  // Gives a reference into the program's own settings, so a test can set a value before the dialog
  // opens and read the stored one afterwards with the same expression.
  std::string& operator[](Setting s) { return program.settings[s]; }
  // The text of row r between the window's side frames, without outer blanks.
  std::string insideFrame(int r) const {
    const std::string line = row(r);
    // 0xBA is the double vertical line of the PC character set. The row must have one on each
    // side: with frames at positions 10 and 60 the 49 characters between them are taken.
    const size_t left = line.find('\xBA');
    const size_t right = line.rfind('\xBA');
    std::string inside = line.substr(left + 1, right - left - 1);
    // On a blank row nothing is found, so this erases the whole string. The next line then gets
    // npos + 1, which is 0, and leaves it empty.
    inside.erase(0, inside.find_first_not_of(' '));
    inside.erase(inside.find_last_not_of(' ') + 1);
    return inside;
  }
  // Keys that empty a one-line field entered with the cursor at its end.
  HeadlessConsole& clearField() { return console.keys("Home Ctrl+End"); }
};

TEST(OptionDialogsTest, EscapeLeavesEverySettingAndTheScreenAsTheyWere) {
  struct Case {
    const char* name;
    std::function<void(Program&)> dialog;
    const char* typedFirst;  // typed before Escape
  };
  // What is typed first gives Escape something to throw away. The printer's keys leave two fields
  // with Enter before Escape comes, so entries already finished must be dropped as well as the one
  // being typed. The lambdas are there because FeatureSwitchDialog also takes the setting.
  const Case cases[] = {
      {"output format", RecordOutputFormatDialog, ""},
      {"printer", PrinterSetupDialog, "3 Enter 1 2 0 Enter"},
      {"directory", WordProcessorDirectoryDialog, "d"},
      {"extension", RecordFileExtensionDialog, "Bksp t"},
      {"fractions", [](Program& p) { FeatureSwitchDialog(p, Setting::FractionCreation); }, ""},
      {"names", [](Program& p) { FeatureSwitchDialog(p, Setting::NameCapitalisation); }, ""},
      {"caching", [](Program& p) { FeatureSwitchDialog(p, Setting::InternalPhraseListCaching); }, ""},
      {"frequency", NameInsertionFrequencyDialog, "Bksp 7"},
      {"date", DateDialog, "0 1 0 1 0 1"},
  };
  for (const Case& c : cases) {
    DialogHarness h;
    h[Setting::WordProcessorDirectory] = "C:\\RECORDS\\";
    const Settings before = h.settings();
    const std::string screen = h.dump();
    const CivilDate today = h.program.machine.today();
    if (*c.typedFirst) h.console.keys(c.typedFirst);
    h.console.keys("Esc");
    c.dialog(h.program);
    EXPECT_EQ(h.settings().values, before.values) << c.name;
    EXPECT_EQ(h.dump(), screen) << c.name;
    EXPECT_EQ(h.program.machine.today(), today) << c.name;
    // Keys left over would mean that the dialog closed before it read Escape, and the checks above
    // would then say nothing about Escape.
    EXPECT_TRUE(h.console.scriptDone()) << c.name;
  }
}

TEST(OptionDialogsTest, RecordOutputFormatTakesTheLetterChosen) {
  struct Case {
    const char* key;
    const char* format;
  } cases[] = {{"d", "ASCII Text"}, {"W", "ANSI Text"}, {"r", "Rich Text"}};
  // The setting starts as ANSI Text, so D and r must change it while W must leave it as it is.
  // Small and capital letters both count as answers.
  for (const Case& c : cases) {
    DialogHarness h;
    h[Setting::RecordOutputFormat] = "ANSI Text";
    h.console.then([&] {
      EXPECT_EQ(h.at(12, 18, "Do you want to output word processor files as"),
                "Do you want to output word processor files as");
      EXPECT_EQ(h.at(13, 18, "DOS text (ASCII), Windows text (ANSI), or in"),
                "DOS text (ASCII), Windows text (ANSI), or in");
      EXPECT_EQ(h.at(14, 18, "the Rich Text Format (RTF)? (D/W/R)"), "the Rich Text Format (RTF)? (D/W/R)");
    });
    h.console.keys(std::string("x ") + c.key);  // other letters are not answers
    RecordOutputFormatDialog(h.program);
    EXPECT_EQ(h[Setting::RecordOutputFormat], c.format) << c.key;
  }
}

TEST(OptionDialogsTest, PrinterPortTakesItsForms) {
  struct Case {
    const char* typed;
    // A digit alone, small letters and the full name lead to the same form. An answer that names
    // no port from 1 to 3 gives LPT1:, not the LPT3: that was in force, and so does an empty
    // field.
    const char* port;
  } cases[] = {{"2", "LPT2:"}, {"lpt3", "LPT3:"}, {"LPT2:", "LPT2:"}, {"4", "LPT1:"}, {"", "LPT1:"}};
  for (const Case& c : cases) {
    DialogHarness h;
    h[Setting::PrinterPort] = "LPT3:";
    // The dialog has five fields, and each takes one Enter: port, page width, print style, draft
    // on and draft off. A test that skips an Enter would leave the dialog waiting in a field.
    h.clearField().text(c.typed).keys("Enter Enter Enter Enter Enter");
    PrinterSetupDialog(h.program);
    EXPECT_EQ(h[Setting::PrinterPort], c.port) << c.typed;
  }
}

TEST(OptionDialogsTest, PrinterSetupShowsTheSettingsAndStoresTheFiveFields) {
  DialogHarness h;
  h[Setting::PageWidth] = "80";
  h[Setting::DraftOn] = "/27/x0";
  h.console.then([&] {
    EXPECT_EQ(h.at(5, 8, "Use this dialogue box"), "Use this dialogue box");
    EXPECT_EQ(h.at(8, 8, "Printer Port: LPT1:"), "Printer Port: LPT1:");
    EXPECT_EQ(h.at(10, 8, "Page Width (characters): 80"), "Page Width (characters): 80");
    EXPECT_EQ(h.at(16, 8, "Print Style Setup Code: "), "Print Style Setup Code: ");
    EXPECT_EQ(h.at(18, 8, "Draft Mode On Code: /27/x0"), "Draft Mode On Code: /27/x0");
    EXPECT_EQ(h.at(20, 8, "Draft Mode Off Code: "), "Draft Mode Off Code: ");
  });
  h.console.keys("Enter");
  // The cleared field matters here: without it the new width would be added to the 80 already
  // there. The print style and draft off fields start empty and are typed into directly.
  h.clearField().text("132").keys("Enter");
  // A code that does not begin with the escape character, 27, gets it put in front when stored, so
  // (s3B becomes /27/(s3B.
  h.console.text("(s3B").keys("Enter");  // typed without the escape character
  h.console.keys("Enter");               // kept as it is
  h.console.text("/27/x1").keys("Enter");
  PrinterSetupDialog(h.program);
  EXPECT_EQ(h[Setting::PrinterPort], "LPT1:");
  EXPECT_EQ(h[Setting::PageWidth], "132");
  EXPECT_EQ(h[Setting::PrintStyle], "/27/(s3B");
  EXPECT_EQ(h[Setting::DraftOn], "/27/x0");
  EXPECT_EQ(h[Setting::DraftOff], "/27/x1");
}

TEST(OptionDialogsTest, TallerScreensMoveTheLabelsWithTheirFields) {
  // The record editor's screen has 43 or 50 rows; the window and the
  // fields move down together.
  for (const int rows : {25, 43, 50}) {
    DialogHarness h;
    ASSERT_TRUE(h.program.machine.setScreenRows(rows));
    // The window moves down by half of the extra rows, rounded down: (43 - 25) / 2 is 9 and (50 -
    // 25) / 2 is 12.
    const int offset = rows == 43 ? 9 : rows == 50 ? 12 : 0;
    // The 3 is typed before the check, so it shows that the field itself has moved and not just
    // its label. It still reads 3 here, as the form LPT3: is only made when the setting is stored.
    h.clearField().text("3").then([&] {
      EXPECT_EQ(h.at(8 + offset, 8, "Printer Port: 3"), "Printer Port: 3") << rows;
      EXPECT_EQ(h.at(10 + offset, 8, "Page Width (characters): 80"), "Page Width (characters): 80") << rows;
      EXPECT_EQ(h.at(20 + offset, 8, "Draft Mode Off Code: "), "Draft Mode Off Code: ") << rows;
    });
    h.console.keys("Esc");
    PrinterSetupDialog(h.program);
  }
}

TEST(OptionDialogsTest, PageWidthOutsideFortyToThreeHundredAndTwentyIsRefused) {
  // The two numbers lie just outside the limits of 40 and 320, and the empty field stands for no
  // number at all.
  for (const char* width : {"39", "321", ""}) {
    DialogHarness h;
    h.console.keys("Enter");
    // The Enters finish the width and the three fields after it. The width is judged once, after
    // the last field: a check at each Enter would beep more than the one time expected below.
    h.clearField().text(width).keys("Enter Enter Enter Enter");
    h.console.then([&] {
      // Back in the width field, on its last character.
      EXPECT_EQ(CursorRow(h.program), 10) << width;
      // The label starts at column 8 and takes 25 characters, so the field starts at column 33.
      // The cursor is then at 33 for the empty field, 34 for 39 and 35 for 321.
      EXPECT_GE(CursorColumn(h.program), 33) << width;
      EXPECT_LE(CursorColumn(h.program), 35) << width;
      EXPECT_EQ(h.console.beeps(), 1) << width;
    });
    // 40 is the lowest width allowed, so this also checks that the limit itself is accepted. The
    // three later fields have to be passed again.
    h.clearField().text("40").keys("Enter Enter Enter Enter");
    PrinterSetupDialog(h.program);
    EXPECT_EQ(h[Setting::PageWidth], "40") << width;
  }
}

TEST(OptionDialogsTest, PrinterCodesAreNormalised) {
  struct Case {
    const char* typed;
    // Numbers between slashes are character codes, so a slash that is plain text is doubled: a/b
    // becomes /27/a//b. A code above 255 wraps round, 300 - 256 = 44, and as 44 is not the escape
    // character, /27/ goes in front. An empty code stays empty and gets no escape character.
    const char* stored;
  } cases[] = {{"(s3B", "/27/(s3B"}, {"/27/E", "/27/E"}, {"a/b", "/27/a//b"}, {"/300/", "/27//44/"}, {"", ""}};
  for (const Case& c : cases) {
    DialogHarness h;
    // The first two Enters pass the port and the page width, so the text lands in the print style
    // field.
    h.console.keys("Enter Enter").text(c.typed).keys("Enter Enter Enter");
    PrinterSetupDialog(h.program);
    EXPECT_EQ(h[Setting::PrintStyle], c.stored) << c.typed;
  }
}

TEST(OptionDialogsTest, WordProcessorDirectoryFromTheMenu) {
  struct Case {
    const char* typed;
    // The path is put into capitals, loses its blanks and gets a closing backslash. A bare name is
    // placed on C:, and an empty field is stored as empty, not as the root of a drive.
    const char* stored;
  } cases[] = {{"d:\\my docs\\recs", "D:\\MYDOCS\\RECS\\"}, {"records", "C:\\RECORDS\\"}, {"", ""}};
  for (const Case& c : cases) {
    DialogHarness h;
    h[Setting::WordProcessorDirectory] = "C:\\OLD\\";
    h.console.then([&] {
      EXPECT_EQ(h.at(12, 16, "Type the correct word processor files path below:"),
                "Type the correct word processor files path below:");
      EXPECT_EQ(h.at(14, 16, "C:\\OLD\\"), "C:\\OLD\\");  // starts with the directory in force
    });
    h.clearField().text(c.typed).keys("Enter");
    WordProcessorDirectoryDialog(h.program);
    EXPECT_EQ(h[Setting::WordProcessorDirectory], c.stored) << c.typed;
  }
}

// A teacher on Linux types the directory as their file manager shows it:
// it is stored as the DOS path that reaches it, whatever drive holds it. A
// directory that is not there, or that no drive holds, is tidied as DOS
// text is (the old names run together), to be refused when a file is written.
TEST(OptionDialogsTest, WordProcessorDirectoryTypedAsADirectoryOfThisSystem) {
  // Names are cut to the 8.3 form: Documents loses its last letter, while class.27 fits and keeps
  // its extension. For /nonexistent/recs the slashes go first, which leaves nonexistentrecs, and
  // its first eight letters make NONEXIST.
  struct Case {
    const char* typed;  // @C and @D stand for the host directories of C: and D:
    const char* stored;
  } cases[] = {
      {"@C/Documents", "C:\\DOCUMENT\\"},
      {"@C/Documents/", "C:\\DOCUMENT\\"},
      {"@C/class.27", "C:\\CLASS.27\\"},
      {"@D/reports", "D:\\REPORTS\\"},
      {"@C", "C:\\"},
      {"/", "C:\\"},  // no drive holds the root: tidied as text, every "/" dropped
      {"/nonexistent/recs", "C:\\NONEXIST\\"},
      {"~/Documents", "C:\\DOCUMENT\\"},  // ~ is the user's home directory
      {"~", "C:\\"},
  };
  // The value is copied at once, since a later setenv may overwrite what this pointer points to.
  // The pointer itself is afterwards only compared with null, to tell an unset HOME from an empty
  // one.
  const char* savedHome = std::getenv("HOME");
  const std::string userHome = savedHome != nullptr ? savedHome : "";
  for (const Case& c : cases) {
    DialogHarness h;
    testing::TempHome home(h.program.dos);
    // The directories must be there before the dialog runs, as a typed path is turned into its DOS
    // form only if it exists.
    std::filesystem::create_directories(home.c() / "Documents");
    std::filesystem::create_directories(home.c() / "class.27");
    std::filesystem::create_directories(home.d() / "reports");
    std::string typed = c.typed;
    // rfind with position 0 looks at the start of the text only, so this asks whether the text
    // begins with @C.
    if (typed.rfind("@C", 0) == 0) typed.replace(0, 2, home.c().string());
    if (typed.rfind("@D", 0) == 0) typed.replace(0, 2, home.d().string());
    // The real path of the temporary directory depends on the machine. If it is too long for the
    // field, the test stops here with the reason, where otherwise a wrong stored path would have
    // to be puzzled out.
    ASSERT_LE(typed.size(), 45u) << "the field holds 45 characters: " << typed;
    ::setenv("HOME", home.c().c_str(), 1);
    h.clearField().text(typed).keys("Enter");
    WordProcessorDirectoryDialog(h.program);
    EXPECT_EQ(h[Setting::WordProcessorDirectory], c.stored) << c.typed;
  }
  // The environment belongs to the whole process, so HOME is put back for the tests that run after
  // this one, and removed again if it was not set before.
  if (savedHome != nullptr) {
    ::setenv("HOME", userHome.c_str(), 1);
  } else {
    ::unsetenv("HOME");
  }
}

TEST(OptionDialogsTest, RecordFileExtensionIsThreeLettersOrDigitsInCapitals) {
  {
    DialogHarness h;
    h.console.then([&] { EXPECT_EQ(h.at(13, 68, "REC"), "REC"); });
    h.clearField().text("txt").keys("Enter");
    RecordFileExtensionDialog(h.program);
    EXPECT_EQ(h[Setting::RecordFileExtension], "TXT");
  }
  // The first is too short, and the second has the right length but contains a dot.
  for (const char* refused : {"tx", "t.t"}) {
    DialogHarness h;
    h.clearField().text(refused).keys("Enter");
    h.console.then([&] { EXPECT_EQ(h.console.beeps(), 1) << refused; });  // refused, the field open again
    // The refused text may still be in the field, so it is cleared before r2d is typed, which also
    // shows that a digit is accepted.
    h.clearField().text("r2d").keys("Enter");
    RecordFileExtensionDialog(h.program);
    EXPECT_EQ(h[Setting::RecordFileExtension], "R2D") << refused;
  }
}

TEST(OptionDialogsTest, FeatureSwitchesAskWhetherToSwitchOff) {
  struct Case {
    Setting changed;
    const char* question;
    const char* answer;
    const char* value;
  } cases[] = {
      {Setting::FractionCreation, "Would you prefer to have the automatic fraction formatting feature disabled", "Y", "Off"},
      {Setting::NameCapitalisation, "Would you prefer to have the automatic name capitalisation feature disabled", "y", "Off"},
      {Setting::InternalPhraseListCaching, "Would you prefer to disable caching of phrase lists within the program", "Y", "Off"},
      {Setting::InternalPhraseListCaching, "Would you prefer to disable caching of phrase lists within the program", "n", "On"},
  };
  for (const Case& c : cases) {
    DialogHarness h;
    // The setting starts at the opposite of the value expected, so the answer has to change it. N
    // therefore switches a feature that is off back on, and does not just leave it. The
    // std::string makes this a comparison of text and not of two pointers.
    h[c.changed] = c.value == std::string("On") ? "Off" : "On";
    h.console.then([&] {
      // The question wraps onto two lines of the message window.
      EXPECT_EQ(h.insideFrame(12) + " " + h.insideFrame(13), std::string(c.question) + "? (Y/N)");
    });
    h.console.keys(c.answer);
    FeatureSwitchDialog(h.program, c.changed);
    EXPECT_EQ(h[c.changed], c.value) << c.question << c.answer;
  }
}

TEST(OptionDialogsTest, CachingSwitchedOffKeepsTheCacheOfThisRun) {
  DialogHarness h;
  h.settings().areaCount = 16;
  // With 1 << 30 given as the size, the cache comes into use with one slot for each of the 16
  // areas, which is the count checked at the end.
  SizePhraseListCache(h.program, int64_t{1} << 30);
  // An assertion and not an expectation, because without a cache in use the checks after the
  // dialog would have nothing to show.
  ASSERT_TRUE(h.program.phraseCache.inUse());
  h.console.keys("Y");
  // Only the stored setting changes. The cache already set up keeps its slots, so code that uses
  // it during this run can go on doing so.
  FeatureSwitchDialog(h.program, Setting::InternalPhraseListCaching);
  EXPECT_EQ(h[Setting::InternalPhraseListCaching], "Off");
  EXPECT_TRUE(h.program.phraseCache.inUse());
  EXPECT_EQ(h.program.phraseCache.slotCount, 16);
}

TEST(OptionDialogsTest, FeatureSwitchOfAnotherSettingAsksNothing) {
  DialogHarness h;
  const Settings before = h.settings();
  // No keys are queued, so the call has to return without waiting for an answer.
  FeatureSwitchDialog(h.program, Setting::PhraseListEndFinder);
  EXPECT_EQ(h.settings().values, before.values);
}

TEST(OptionDialogsTest, NameInsertionFrequencyIsOneToNine) {
  DialogHarness h;
  h.console.then([&] {
    EXPECT_EQ(h.at(12, 17, "Enter the frequency at which you want name codes"),
              "Enter the frequency at which you want name codes");
    EXPECT_EQ(h.at(13, 17, "replaced with a child's actual name: 3"), "replaced with a child's actual name: 3");
  });
  // The field opens with 3 in it and a refused digit stays there, so a Bksp comes before each new
  // one.
  h.console.keys("Bksp 0 Enter");
  h.console.then([&] { EXPECT_EQ(h.console.beeps(), 1); });  // 0 refused
  h.console.keys("Bksp 9 Enter");
  NameInsertionFrequencyDialog(h.program);
  EXPECT_EQ(h[Setting::NameInsertionFrequency], "9");
}

TEST(OptionDialogsTest, AFrequencyOfTenFromTheSettingsFileIsNotShownAsOne) {
  DialogHarness h;
  h[Setting::NameInsertionFrequency] = "10";
  // The label starts at column 17 and takes 37 characters, so the field is the single column 54.
  // Of 10 only the 1 would fit there, and Enter would then store a frequency nobody chose. The
  // field is left blank instead, and Escape keeps the 10.
  h.console.then([&] { EXPECT_EQ(h.at(13, 54, " "), " "); });
  h.console.keys("Enter");
  h.console.then([&] { EXPECT_EQ(h.console.beeps(), 1); });  // an empty field is no frequency
  h.console.keys("Esc");
  NameInsertionFrequencyDialog(h.program);
  EXPECT_EQ(h[Setting::NameInsertionFrequency], "10");
}

TEST(OptionDialogsTest, DateSetsTheProgramsDateNotTheHostClock) {
  // Dates are typed as day, month and two figures of the year. Years 80 to 99 belong to the 1900s
  // and 00 to 79 to the 2000s, so the cases include both ends of the range, 1980 and 2079. 29
  // February 2000 is valid, since 2000 divides by 400.
  struct Case {
    const char* typed;
    CivilDate date;
  } cases[] = {{"290200", {2000, 2, 29}}, {"311299", {1999, 12, 31}}, {"010180", {1980, 1, 1}},
               {"311279", {2079, 12, 31}}};
  for (const Case& c : cases) {
    DialogHarness h;
    // The date is kept in the program's machine, while console.today() stands for the host's
    // clock, which must read the same before and after.
    const CivilDate host = h.console.today();
    h.console.then([&] { EXPECT_EQ(h.at(13, 25, "Type the correct date:"), "Type the correct date:"); });
    h.console.text(c.typed).keys("Enter");
    DateDialog(h.program);
    EXPECT_EQ(h.program.machine.today(), c.date) << c.typed;
    EXPECT_EQ(h.console.today(), host) << c.typed;
    // The dialog must also leave these text colours behind, 11 on 0, for whatever is drawn next.
    EXPECT_EQ(h.program.text.foreground, 11);
    EXPECT_EQ(h.program.text.background, 0);
  }
  DialogHarness h;
  h.console.text("290200").keys("Enter");
  DateDialog(h.program);
  EXPECT_EQ(DateText(h.program), "29/02/2000");  // what the main menu shows
}

TEST(OptionDialogsTest, ImpossibleOrShortDatesChangeNothing) {
  // April has 30 days, 2001 is not a leap year, and 32 is not a whole date. Each is refused with
  // one beep and leaves the dialog open, so Escape is needed to close it.
  for (const char* typed : {"310499", "290201", "32"}) {
    DialogHarness h;
    const CivilDate today = h.program.machine.today();
    h.console.text(typed).keys("Enter");
    h.console.then([&] { EXPECT_EQ(h.console.beeps(), 1) << typed; });
    h.console.keys("Esc");
    DateDialog(h.program);
    EXPECT_EQ(h.program.machine.today(), today) << typed;
  }
  // An empty field is no date: nothing is set.
  DialogHarness h;
  const CivilDate today = h.program.machine.today();
  // No Escape follows here: Enter on the empty field closes the dialog by itself, unlike the
  // frequency dialog, which refuses an empty field.
  h.console.keys("Enter");
  DateDialog(h.program);
  EXPECT_EQ(h.program.machine.today(), today);
}

}  // namespace
}  // namespace pel
