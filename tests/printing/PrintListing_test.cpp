/*
 * Drives the listing printouts from key press to printer and compares the exact bytes that arrive
 * with the expected text. The listing tests fill a program's class list, phrases, record and
 * settings directly, queue keys and checks on a scripted console, and then call PrintListing,
 * which works through that script as it runs. The script must therefore be complete before the
 * call, and the output is read back from the file set up as port 1 afterwards. Later tests replace
 * that file with an unreachable path, an empty destination or a shell command to exercise the wait
 * for the printer and its failures.
 */
#include "printing/PrintListing.h"

#include <gtest/gtest.h>

#include <chrono>
#include <signal.h>
#include <sys/resource.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "classlist/ClassListScreen.h"
#include "data/ClassListFile.h"
#include "data/DataHome.h"
#include "data/WordLists.h"
#include "model/SettingsSchema.h"
#include "printing/Listings.h"
#include "printing/PrinterOutput.h"
#include "rendering/PhraseLetters.h"
#include "screen/Screen.h"
#include "shell/HotKeys.h"
#include "shell/Startup.h"

namespace pel {
namespace {

// With no draft codes set this is the last byte of a finished printout, so comparing the whole
// file also shows that nothing follows it.
const std::string kFormFeed = "\f";

// A home with the class of 2026-27, default settings and LPT1: printing
// into a file of the home's own directory.
struct PrintHome : testing::DataHome {
  PrintHome() {
    InstallDefaultSettings(program.settings);
    InstallDefaultAreas(program.settings);
    // School years are held as the closing year less 1900: 127 stands for 2027 and is shown as
    // 2026-27.
    program.startup.schoolYear = 127;
    program.startup.schoolYearText = SchoolYearText(127);
    ClearClassList(program.classList);
    program.classList.year = 127;
    program.classList.yearGroup = "Year 3";
    printerFile = (root / "printer.out").string();
    program.printers.configure(1, printerFile);
    // An empty destination means that the port has no printer, so output can only arrive through
    // port 1.
    program.printers.configure(2, "");
    program.printers.configure(3, "");
    mkdir("PHRASES");
  }
  // The slot is both the index and a field of the pupil. The date is six digits, ddmmyy, or empty
  // for none: "010979" prints as 01/09/2079.
  void addPupil(int slot, const std::string& first, const std::string& surname, const std::string& sex,
                const std::string& dateOfBirth) {
    program.classList.slot(slot) = Pupil{slot, surname, first, sex, dateOfBirth};
  }
  // Answers the question with `answer` (and, for a record, the second
  // with `second`) and prints.
  void print(ListingKind kind, int context = 0, const std::string& text = "", const std::string& answers = "Y") {
    // The keys are queued first because PrintListing reads them while it runs. Several answers are
    // separated by blanks, as in "Y N".
    console.keys(answers);
    PrintListing(program, kind, context, text);
  }
  // True when the text is somewhere on the screen.
  bool shows(const std::string& text) const { return dump().find(text) != std::string::npos; }
  // Read in binary so that line ends and control bytes stay as sent. A missing file also gives an
  // empty string, so tests that expect no output check that the file does not exist.
  std::string printed() const {
    std::ifstream in(printerFile, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // The listing lines joined with their line ends.
  static std::string Lines(std::initializer_list<std::string> lines) {
    // The last line gets its line end too, and an empty string makes a blank line.
    std::string all;
    for (const std::string& line : lines) all += line + "\r\n";
    return all;
  }

  // Stays the same when a test points port 1 elsewhere, so printed() keeps reading this path and
  // the port can be set back to it.
  std::string printerFile;
};

// The text must not be longer than the width, or the unsigned subtraction wraps round. The width
// counts bytes, so UTF-8 text needs one more for each two-byte letter.
std::string Padded(const std::string& text, int width) {
  return text + std::string(static_cast<size_t>(width) - text.size(), ' ');
}

TEST(PrinterCodes, DecodedFromTheirStoredForm) {
  struct Case {
    const char* stored;
    std::string bytes;
  };
  // A number between slashes becomes that byte and a doubled slash becomes one slash. In
  // "/27//15/" the middle pair closes one group and opens the next, so it is not a doubled slash.
  // The literal is split before E because E is a hex digit and would otherwise be read as part of
  // the \x escape.
  const Case cases[] = {
      {"", ""},
      {"/27/E", "\x1B" "E"},
      {"/27//15/", "\x1B\x0F"},
      {"a//b", "a/b"},
      {"/0/", std::string(1, '\0')},
      {"/255/", "\xFF"},
      {"/12", "/12"},  // no closing slash: not a group
      {"x/", "x/"},
  };
  for (const Case& c : cases) EXPECT_EQ(DecodePrinterCodes(c.stored), c.bytes) << c.stored;
}

TEST(PrintListingTest, ClassList) {
  struct Case {
    const char* name;
    int pageWidth;
    bool pupils;
    std::string expected;
  };
  const std::string heading = PrintHome::Lines({"  CLASS LIST", "", "Current school year is 2026-27", ""});
  // Names start with a blank and fill 38 columns, while the date heading starts one column
  // earlier. That heading ends at 37 + 13 = 50, yet the date column appears only from width 51.
  // Rows without a date keep their padding.
  const Case cases[] = {
      {"empty", 80, false, heading + PrintHome::Lines({"The class list is unstarted."})},
      {"with dates, 79 in this century and 80 in the last", 80, true,
       heading + PrintHome::Lines({Padded("Name", 37) + "Date of Birth", "", Padded(" Amy Adams", 38) + "01/09/2079",
                                   Padded(" Ben Brown", 38) + "28/02/1980", Padded(" Cara Cole", 38)})},
      {"no date column at width 50", 50, true,
       heading + PrintHome::Lines({Padded("Name", 37), "", Padded(" Amy Adams", 38), Padded(" Ben Brown", 38),
                                   Padded(" Cara Cole", 38)})},
      {"date column at width 51", 51, true,
       heading + PrintHome::Lines({Padded("Name", 37) + "Date of Birth", "", Padded(" Amy Adams", 38) + "01/09/2079",
                                   Padded(" Ben Brown", 38) + "28/02/1980", Padded(" Cara Cole", 38)})},
  };
  // Each case has its own home because printouts are added to the end of the same printer file.
  for (const Case& c : cases) {
    PrintHome h;
    h.program.settings[Setting::PageWidth] = std::to_string(c.pageWidth);
    if (c.pupils) {
      h.addPupil(1, "Amy", "Adams", "F", "010979");
      h.addPupil(2, "Ben", "Brown", "M", "280280");
      h.addPupil(3, "Cara", "Cole", "F", "");
      h.addPupil(5, "Lost", "Afterthegap", "F", "");  // after the first empty slot
    }
    h.print(ListingKind::ClassList);
    EXPECT_EQ(h.printed(), c.expected + kFormFeed) << c.name;
  }
}

TEST(PrintListingTest, PhraseListEndsWithItsUnusedLetters) {
  struct Case {
    const char* name;
    std::vector<int> emptySlots;
    std::string closing;
  };
  // The closing line has a form for none, one and several. Slots 1 to 26 go with A to Z, and slot
  // 40 with #.
  const Case cases[] = {
      {"all used", {}, "No phrases are unused."},
      {"slot 1 empty", {1}, "Phrase A is unused."},
      {"several", {11, 12, 40}, "Phrases K, L and # are unused."},
      {"two", {2, 26}, "Phrases B and Z are unused."},
  };
  for (const Case& c : cases) {
    PrintHome h;
    PhraseList& list = h.program.phraseList;
    // The area matches the one passed to print, and this test writes no phrase file, so the text
    // printed is the list held in memory.
    list.area = 3;
    for (int slot = 1; slot <= kPhraseSlots; ++slot) list.phrase(slot) = "p" + std::to_string(slot);
    for (int slot : c.emptySlots) list.phrase(slot).clear();
    h.print(ListingKind::PhraseList, 3);
    std::string expected =
        PrintHome::Lines({"  PHRASE LIST", "", "Record Area is " + h.program.settings.area(3), ""});
    // An empty slot drops its line and the blank line after it, but later phrases keep their
    // letters: with slot 1 empty the list starts at "B - p2".
    for (int slot = 1; slot <= kPhraseSlots; ++slot) {
      if (list.phrase(slot).empty()) continue;
      const std::string letter(1, static_cast<char>(PhraseLetterOfSlot(slot)));
      expected += PrintHome::Lines({letter + " - p" + std::to_string(slot), ""});
    }
    expected += PrintHome::Lines({c.closing});
    EXPECT_EQ(h.printed(), expected + kFormFeed) << c.name;
  }
}

TEST(PrintListingTest, LongTextsWrapAtThePageWidthLessThree) {
  PrintHome h;
  h.program.settings[Setting::PageWidth] = "40";  // lines of at most 37
  PhraseList& list = h.program.phraseList;
  list.area = 1;
  // "A - Listens with care and answers " is 34 characters, and "questions" would bring it to 43,
  // past the limit of 37, so the line breaks there. The two blanks at the end of the phrase are
  // not printed.
  list.phrase(1) = "Listens with care and answers questions in full sentences.  ";
  for (int slot = 2; slot <= kPhraseSlots; ++slot) list.phrase(slot) = "x";
  h.print(ListingKind::PhraseList, 1);
  const std::string printed = h.printed();
  // The break keeps the blank it falls on; the next line starts without it.
  EXPECT_NE(printed.find("\r\nA - Listens with care and answers \r\nquestions in full sentences.\r\n\r\nB - x\r\n"),
            std::string::npos)
      << printed;
}

// Words run down the columns, and the columns on the left take any left over: 10 words in four
// columns make 3, 3, 2 and 2. The last word of a row is not padded.
TEST(PrintListingTest, WordListInColumns) {
  struct Case {
    const char* name;
    int words;
    int pageWidth;
    std::vector<std::string> rows;
  };
  // Words w01.. in alphabetical order; columns of 19 from columns 1, 20, 39, 58.
  const Case cases[] = {
      {"10 words at width 80: columns of 3, 3, 2 and 2", 10, 80,
       {Padded("w01", 19) + Padded("w04", 19) + Padded("w07", 19) + "w09",
        Padded("w02", 19) + Padded("w05", 19) + Padded("w08", 19) + "w10", Padded("w03", 19) + "w06"}},
      {"8 words fill every column", 8, 80,
       {Padded("w01", 19) + Padded("w03", 19) + Padded("w05", 19) + "w07",
        Padded("w02", 19) + Padded("w04", 19) + Padded("w06", 19) + "w08"}},
      {"3 words at width 40 in two columns", 3, 40, {Padded("w01", 19) + "w03", "w02"}},
      {"no words", 0, 80, {}},
  };
  for (const Case& c : cases) {
    PrintHome h;
    h.program.settings[Setting::PageWidth] = std::to_string(c.pageWidth);
    for (int i = 1; i <= c.words; ++i) {
      // The leading zero keeps alphabetical order the same as number order, so that w10 comes
      // after w09.
      AddWord(h.program.reference, kAdverbList, (i < 10 ? "w0" : "w") + std::to_string(i));
    }
    h.print(ListingKind::WordList, kAdverbList, "Adverb");
    // The heading is the text passed in, made plural and put in capitals, with no blank line after
    // it. An empty list prints the heading alone.
    std::string expected = PrintHome::Lines({"  ADVERBS"});
    for (const std::string& row : c.rows) expected += row + "\r\n";
    EXPECT_EQ(h.printed(), expected + kFormFeed) << c.name;
  }
}

TEST(PrintListingTest, RecordAreasAndSubjectDescriptions) {
  PrintHome h;
  // Limits the listing to the first three areas; the expected text below has no others.
  h.program.settings.areaCount = 3;
  h.print(ListingKind::RecordAreas);
  EXPECT_EQ(h.printed(), PrintHome::Lines({"  RECORD AREAS", "", h.program.settings.area(1), h.program.settings.area(2),
                                           h.program.settings.area(3)}) +
                             kFormFeed);

  // With no text for any area, one sentence takes the place of the area blocks.
  PrintHome none;
  none.program.settings.areaCount = 3;
  none.program.descriptions.yearGroup = "Year 3";
  none.print(ListingKind::SubjectDescriptions, 0, "Year 3");
  EXPECT_EQ(none.printed(), PrintHome::Lines({"  SUBJECT DESCRIPTIONS LIST", "", "Year group is Year 3", "",
                                              "There are currently no subject descriptions."}) +
                                kFormFeed);

  PrintHome some;
  some.program.settings.areaCount = 3;
  // These arrays count from 0 while area() counts from 1, so index 1 is the second area. Areas 1
  // and 3 have no text and are left out of the printout, titles included.
  some.program.settings.areas[1] = "Reading and Writing";
  some.program.descriptions.yearGroup = "Year 3";
  some.program.descriptions.text[1] = "Pupils read simple books.";
  some.program.descriptions.changed = true;  // the editor's text, not yet written, is what prints
  // This check runs inside PrintListing, while the question is up, because print() queues its Y
  // after it.
  some.console.then([&] { EXPECT_TRUE(some.shows("Do you want to print the year 3 subject descriptions? (Y/N)")); });
  some.print(ListingKind::SubjectDescriptions, 0, "Year 3");
  EXPECT_EQ(some.printed(), PrintHome::Lines({"  SUBJECT DESCRIPTIONS LIST", "", "Year group is Year 3", "", "",
                                              "READING AND WRITING", "", "Pupils read simple books."}) +
                                kFormFeed);
}

// A pupil with phrases in areas 1 and 3 and a paragraph item only in area 2.
struct RecordHome : PrintHome {
  RecordHome() {
    program.settings.areaCount = 3;
    program.settings.areas[0] = "Speaking";
    program.settings.areas[1] = "Reading";
    program.settings.areas[2] = "Number";
    addPupil(1, "Zo\x89", "Brown", "F", "010979");
    program.record = PupilRecord{};
    // The key holds the same year and slot as the class list and the pupil added above, so the
    // record in memory is the one that belongs to pupil 1.
    program.record.key = std::make_pair(127, 1);
    // The letter picks a line of that area's phrase file: A in area 1 is "Speaks clearly." and B
    // in area 3 is the second line, "Counts to ten."
    program.record.entry(1) = RecordEntry{1, "A        "};
    program.record.entry(2) = RecordEntry{1, kParagraphItem};
    program.record.entry(3) = RecordEntry{1, "B        "};
    write("PHRASES/PHRASE1.DAT", "\"Speaks clearly.\"\r\n");
    write("PHRASES/PHRASE2.DAT", "\"Reads.\"\r\n");
    write("PHRASES/PHRASE3.DAT", "\"x\"\r\n\"Counts to ten.\"\r\n");
  }
};

TEST(PrintListingTest, PupilRecordQuestions) {
  RecordHome h;
  h.console.then([&] { EXPECT_TRUE(h.shows("Do you want to print Zo\x89 Brown's record? (Y/N)")); });
  // The first Y brings up the second question, which is checked before print() supplies its N.
  h.console.keys("Y").then([&] {
    EXPECT_TRUE(h.shows("Do you want to include subject descriptions in this printout? (Y/N)"));
  });
  h.print(ListingKind::PupilRecord, 1, "Zo\x89 Brown", "N");
  // An unfinished script would mean that one of the two questions was never asked.
  EXPECT_TRUE(h.console.scriptDone());
}

TEST(PrintListingTest, PupilRecord) {
  const std::string speaking = PrintHome::Lines({"", "", "SPEAKING", "", "Speaks clearly."});
  const std::string number = PrintHome::Lines({"", "", "NUMBER", "", "Counts to ten."});
  struct Case {
    const char* name;
    std::string descriptions;  // DESCRPY3.DAT, none when empty
    bool phrases;              // false: the entries hold nothing but a paragraph
    std::string answers;
    std::string expected;
  };
  // READING never appears, since area 2 holds only a paragraph item. The heading turns the
  // accented letter \x89 into a plain capital E. An area whose description is empty prints its
  // phrases without an extra blank line.
  const Case cases[] = {
      {"without descriptions", "\"Talk in class.\"\r\n", true, "Y N",
       PrintHome::Lines({"  ZOE BROWN"}) + speaking + number},
      {"with descriptions, one area without one", "\"Talk in class.\"\r\n\"\"\r\n\"\"\r\n", true, "Y Y",
       PrintHome::Lines({"  ZOE BROWN", "", "", "SPEAKING", "", "Talk in class.", "", "Speaks clearly."}) + number},
      {"no descriptions for the year group at all", "", true, "Y Y",
       PrintHome::Lines({"  ZOE BROWN"}) + speaking + number},
      {"nothing but a paragraph", "", false, "Y N",
       PrintHome::Lines({"  ZOE BROWN", "", "This record is currently unstarted."})},
  };
  for (const Case& c : cases) {
    RecordHome h;
    if (!c.descriptions.empty()) h.write("PHRASES/DESCRPY3.DAT", c.descriptions);
    if (!c.phrases) {
      // Area 2 keeps its paragraph item, which does not count as a started record.
      h.program.record.entry(1) = RecordEntry{};
      h.program.record.entry(3) = RecordEntry{};
    }
    h.print(ListingKind::PupilRecord, 1, "Zo\x89 Brown", c.answers);
    EXPECT_EQ(h.printed(), c.expected + kFormFeed) << c.name;
  }
}

// The printout needs the phrase lists of areas 1 and 3 and the descriptions for Year 3, which take
// the place of the edited ones in memory. Without a save first, the edits would be lost.
TEST(PrintListingTest, EditsHeldInMemoryAreSavedBeforeARecordPrintoutLoadsOtherLists) {
  RecordHome h;
  h.program.phraseList = PhraseList{};
  h.program.phraseList.area = 2;
  h.program.phraseList.phrase(1) = "Edited, not yet saved.";
  h.program.phraseList.changed = true;
  h.program.descriptions = SubjectDescriptions{};
  h.program.descriptions.yearGroup = "Year 5";
  h.program.descriptions.text[0] = "Changed too.";
  h.program.descriptions.changed = true;
  // The second Y matters: it makes the printout load descriptions, which is what puts the Year 5
  // edits at risk.
  h.print(ListingKind::PupilRecord, 1, "Zo\x89 Brown", "Y Y");
  EXPECT_EQ(h.read("PHRASES/PHRASE2.DAT"), "\"Edited, not yet saved.\"\r\n");
  EXPECT_EQ(h.read("PHRASES/DESCRPY5.DAT"), "\"Changed too.\"\r\n");
  EXPECT_NE(h.printed().find("Speaks clearly."), std::string::npos);
}

TEST(PrintListingTest, RecordWithAnUnloadablePhraseListIsMarkedIncomplete) {
  RecordHome h;
  // Done after the fixture is built, because its constructor writes the phrase files into this
  // directory.
  std::filesystem::remove_all(h.c() / "PHRASES");
  // The missing-directory question of each load is declined.
  h.print(ListingKind::PupilRecord, 1, "Zo\x89 Brown", "Y N Esc Esc");
  EXPECT_EQ(h.printed(),
            PrintHome::Lines({"  ZOE BROWN", "", "This printout is incomplete due to disk accessing problems."}) +
                kFormFeed);
  EXPECT_EQ(h.program.errors.context, 0);
}

TEST(PrintListingTest, StyleCodeOnceARunDraftCodesEveryTime) {
  PrintHome h;
  h.program.settings[Setting::PrintStyle] = "/27/E";
  h.program.settings[Setting::DraftOn] = "/27/x/1/";
  // Decodes to ESC, x and a zero byte: only the numbers between slashes are converted, and the x
  // is sent as it stands.
  h.program.settings[Setting::DraftOff] = "/27/x/0/";
  const std::string body = PrintHome::Lines({"  CLASS LIST", "", "Current school year is 2026-27", "",
                                             "The class list is unstarted."});
  // The zero byte is appended as a character because a string literal converted to std::string
  // would end at it.
  const std::string on = "\x1Bx\x01", off = std::string("\x1Bx") + '\0';
  h.print(ListingKind::ClassList);
  h.print(ListingKind::ClassList);
  h.program.settings[Setting::PrintStyle] = "/27/M";
  h.print(ListingKind::ClassList);
  const std::string first = "\x1B" "E", changed = "\x1BM";
  // The style code leads the first printout, is missing from the second and returns when the
  // setting changes. The draft codes surround each listing, with the closing one after the form
  // feed.
  EXPECT_EQ(h.printed(), first + on + body + "\f" + off + on + body + "\f" + off + changed + on + body + "\f" + off);
}

TEST(PrintListingTest, NothingIsSentWithoutAYes) {
  struct Case {
    const char* name;
    ListingKind kind;
    std::string keys;
  };
  const Case cases[] = {
      {"N", ListingKind::ClassList, "N"},
      {"Escape", ListingKind::ClassList, "Esc"},
      {"Escape at the subject descriptions question", ListingKind::PupilRecord, "Y Esc"},
  };
  for (const Case& c : cases) {
    RecordHome h;
    // With a style code set, even a code sent too early would create the printer file and fail the
    // test.
    h.program.settings[Setting::PrintStyle] = "/27/E";
    SetColour(h.program, 7, 0);
    // Text put on the screen beforehand shows that the question's box is cleared away again.
    PrintAt(h.program, 12, 1, "the screen behind");
    h.print(c.kind, 1, "Zo\x89 Brown", c.keys);
    EXPECT_FALSE(std::filesystem::exists(h.printerFile)) << c.name;
    EXPECT_EQ(h.at(12, 1, "the screen behind"), "the screen behind") << c.name;
    // The style must not be recorded as sent, or the next real printout would leave it out.
    EXPECT_EQ(h.program.printing.lastPrintStyle, "") << c.name;
  }
}

TEST(PrinterReadyWait, GivesUpAfterTenSecondsAndSaysSo) {
  PrintHome h;
  // A file in a directory that does not exist cannot be opened, which stands for a printer that is
  // off-line.
  h.program.printers.configure(1, (h.root / "no-such-dir" / "printer.out").string());
  h.console.then([&] { EXPECT_TRUE(h.shows("Please put your printer on-line...")); });
  h.console.wait(9.9).then([&] { EXPECT_TRUE(h.shows("Please put your printer on-line...")); });
  double waited = 0;
  const double start = h.program.machine.timeOfDay();
  // Runs 14.9 seconds into the script, when the ten seconds have passed and the message has
  // replaced the request. The time is the machine's own clock, taken from before the call.
  h.console.wait(5).then([&] {
    waited = h.program.machine.timeOfDay() - start;
    EXPECT_TRUE(h.shows("The printer did not come on-line: the printout was not printed."));
    EXPECT_FALSE(h.shows("Please put"));
  });
  h.console.keys("Space");
  PrintListing(h.program, ListingKind::ClassList, 0, "");
  EXPECT_TRUE(h.console.scriptDone());
  EXPECT_GT(waited, 10.0);
  EXPECT_FALSE(h.shows("not printed"));  // the screen is back
  EXPECT_FALSE(std::filesystem::exists(h.root / "no-such-dir"));
}

TEST(PrinterReadyWait, APortWithoutAPrinterSaysSo) {
  // No destination on the port chosen: said at once, nothing waited for.
  for (const char* port : {"LPT1:", "LPT3:"}) {
    PrintHome h;
    // All three ports are emptied, so there is no other printer to turn to and the message must
    // name the port chosen.
    for (int n = 1; n <= 3; ++n) h.program.printers.configure(n, "");
    h.program.settings[Setting::PrinterPort] = port;
    h.console.then([&] {
      EXPECT_TRUE(h.shows(std::string("No printer is set up for ") + port)) << port;
      EXPECT_FALSE(h.shows("Please put"));
      EXPECT_FALSE(h.shows("Do you want to print"));
    });
    h.console.keys("Space");
    const double start = h.program.machine.timeOfDay();
    PrintListing(h.program, ListingKind::ClassList, 0, "");
    EXPECT_TRUE(h.console.scriptDone());
    EXPECT_LT(h.program.machine.timeOfDay() - start, 1.0);
    EXPECT_FALSE(h.shows("No printer"));
  }
}

TEST(PrinterReadyWait, EscapeEndsTheWait) {
  PrintHome h;
  h.program.printers.configure(1, (h.root / "no-such-dir" / "printer.out").string());
  // Two seconds is well inside the ten, so it is the key that ends the wait and not the time
  // limit.
  h.console.wait(2).keys("Esc");
  PrintListing(h.program, ListingKind::ClassList, 0, "");
  EXPECT_TRUE(h.console.scriptDone());
}

TEST(PrinterReadyWait, APrinterComingOnLineGoesAhead) {
  PrintHome h;
  const auto dir = h.root / "later";
  h.program.printers.configure(1, (dir / "printer.out").string());
  // Creating the directory is enough to make the destination usable. The short wait after it gives
  // the waiting loop time to notice before the question is checked.
  h.console.wait(3).then([&] { std::filesystem::create_directory(dir); }).wait(0.1);
  h.console.then([&] { EXPECT_TRUE(h.shows("Do you want to print the class list for 2026-27? (Y/N)")); });
  h.console.keys("Y");
  PrintListing(h.program, ListingKind::ClassList, 0, "");
  EXPECT_TRUE(std::filesystem::exists(dir / "printer.out"));
}

TEST(PrinterReadyWait, CtrlOTakesTheStatusAsTheReadyCode) {
  PrintHome h;
  // The destination itself works; only the mismatch between 144 and the reported 223 holds the
  // printout up.
  h.program.settings[Setting::PrinterReady] = "144";  // this printer reports 223 when ready
  h.console.wait(1).keys("Ctrl+O");
  h.console.then([&] { EXPECT_TRUE(h.shows("Do you want to print the class list")); });
  const double start = h.program.machine.timeOfDay();
  h.console.keys("Y");
  PrintListing(h.program, ListingKind::ClassList, 0, "");
  EXPECT_EQ(h.program.settings[Setting::PrinterReady], "223");
  // One second before the key and 1.5 seconds of display make the 2.5.
  EXPECT_GE(h.program.machine.timeOfDay() - start, 2.5);  // the new code is shown for 1.5 seconds
  EXPECT_NE(h.printed().find("  CLASS LIST"), std::string::npos);
}

TEST(PrinterReadyWait, HelpStartsTheTenSecondsAgain) {
  PrintHome h;
  h.program.printers.configure(1, (h.root / "no-such-dir" / "printer.out").string());
  h.program.startup.helpDirectory = "D:\\NONE\\";
  // Help without a help file says so and waits for a key.
  h.console.wait(8).keys("Ctrl+H").keys("Esc").wait(9).then([&] {
    EXPECT_TRUE(h.shows("Please put your printer on-line..."));
  });
  h.console.keys("Esc");
  PrintListing(h.program, ListingKind::ClassList, 0, "");
  EXPECT_TRUE(h.console.scriptDone());  // the wait was still up for the last Escape
}

// Output that fails after `limit` bytes, as a printer running out of
// paper part way through.
struct FileSizeLimit {
  explicit FileSizeLimit(rlim_t limit) {
    ::getrlimit(RLIMIT_FSIZE, &saved);
    // Writing past the limit raises SIGXFSZ, which ends the process by default. Ignored, it lets
    // the write fail with an error that the program can handle.
    previous = ::signal(SIGXFSZ, SIG_IGN);
    rlimit l = saved;
    // Only the soft limit is lowered; the hard limit stays, so the old value can be put back
    // without special rights.
    l.rlim_cur = limit;
    ::setrlimit(RLIMIT_FSIZE, &l);
  }
  // The limit is restored before the signal handler, so no write can meet the low limit with the
  // default action in force. Both settings apply to the whole process, so the object should live
  // no longer than the printout.
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &saved);
    ::signal(SIGXFSZ, previous);
  }
  rlimit saved{};
  void (*previous)(int) = nullptr;
};

TEST(PrinterError, StopsTheListingWithoutAFormFeed) {
  PrintHome h;
  // The headings take 104 bytes and each pupil 40, so twenty pupils run far past 200 and the
  // output stops within the third row.
  for (int n = 1; n <= 20; ++n) h.addPupil(n, "Pupil" + std::to_string(n), "Name", "F", "");
  h.console.keys("Y").then([&] {
    EXPECT_TRUE(h.shows("There is a problem with the printer!"));
  });
  h.console.keys("Space");
  {
    FileSizeLimit limit(200);
    PrintListing(h.program, ListingKind::ClassList, 0, "");
  }
  // Read after the block has ended and the limit is lifted. The bytes accepted before the failure
  // stay in the file, exactly 200 of them.
  const std::string printed = h.printed();
  EXPECT_EQ(printed.size(), 200u);
  EXPECT_EQ(printed.find('\f'), std::string::npos);
  EXPECT_EQ(h.program.errors.context, 0);
  EXPECT_TRUE(h.console.scriptDone());
}

TEST(PrinterError, TheStyleCodeGoesAgainAfterAFailedPrintout) {
  PrintHome h;
  h.program.settings[Setting::PrintStyle] = "/27/E";
  // The command reads everything and then exits with 1, so the failure shows only after the
  // listing has been handed over.
  h.program.printers.configure(1, "raw|cat >/dev/null; exit 1");
  h.console.keys("Y Space");
  PrintListing(h.program, ListingKind::ClassList, 0, "");
  // A failed printout clears the remembered style, so the next one sends the code again although
  // the setting is unchanged.
  EXPECT_EQ(h.program.printing.lastPrintStyle, "");
  h.program.printers.configure(1, h.printerFile);
  h.print(ListingKind::ClassList);
  // Four bytes: ESC, E and the two blanks that start the heading.
  EXPECT_EQ(h.printed().substr(0, 4), "\x1B" "E  ");
  EXPECT_EQ(h.program.printing.lastPrintStyle, "/27/E");
}

TEST(PrinterError, AFailingPrintCommandIsThePrinterError) {
  PrintHome h;
  h.program.printers.configure(1, "|cat >/dev/null; exit 1");
  h.console.keys("Y").then([&] { EXPECT_TRUE(h.shows("There is a problem with the printer!")); });
  h.console.keys("Space");
  PrintListing(h.program, ListingKind::ClassList, 0, "");
  EXPECT_TRUE(h.console.scriptDone());
  EXPECT_EQ(h.program.errors.context, 0);
}

TEST(PrinterError, APrintCommandStillBusyShowsItAndEscapeGivesItUp) {
  PrintHome h;
  const auto started = h.root / "started";
  // The marker file is made only after cat has reached the end of its input, so its presence shows
  // that the command has the whole listing and is now just sleeping.
  h.program.printers.configure(1, "|cat >/dev/null; touch '" + started.string() + "'; sleep 40");
  h.console.keys("Y").then([&] {
    EXPECT_TRUE(h.shows("Sending the printout to LPT1:...  Press Escape to stop."));
    EXPECT_TRUE(std::filesystem::exists(started));
  });
  h.console.keys("Esc");
  // Measured in real time, because the command runs outside the machine's clock. Finishing within
  // 20 seconds proves that the 40-second sleep was not waited for.
  const auto begin = std::chrono::steady_clock::now();
  PrintListing(h.program, ListingKind::ClassList, 0, "");
  EXPECT_LT(std::chrono::steady_clock::now() - begin, std::chrono::seconds(20));
  EXPECT_TRUE(h.console.scriptDone());
  EXPECT_FALSE(h.shows("Sending"));
  // Giving up by choice is not reported as a printer error.
  EXPECT_FALSE(h.shows("problem with the printer"));
  EXPECT_EQ(h.program.errors.context, 0);
}

TEST(PrintCommand, GetsUtf8TextWithoutPrinterCodes) {
  PrintHome h;
  const std::string out = (h.root / "spooled.txt").string();
  h.program.printers.configure(1, "|cat > '" + out + "'");
  // The codes are set so that their absence from the command's input means something.
  h.program.settings[Setting::PrintStyle] = "/27/E";
  h.program.settings[Setting::DraftOn] = "/27/x/1/";
  h.program.settings[Setting::DraftOff] = "/27/x/0/";
  h.addPupil(1, "Zo\x89", "Fran\x87ois", "F", "");
  h.print(ListingKind::ClassList);
  std::ifstream in(out, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  // A command gets plain line feeds in place of the printer's CR and LF, but still the form feed.
  // The padding is 38 + 2 because ë and ç take two bytes each in UTF-8.
  EXPECT_EQ(s.str(), "  CLASS LIST\n\nCurrent school year is 2026-27\n\n" + Padded("Name", 37) + "Date of Birth\n\n" +
                         Padded(" Zoë François", 38 + 2) + "\n\f");
}

TEST(ClassListScreenPrinting, PrintScreenPrintsTheClassList) {
  PrintHome h;
  // Print Screen works through the hot keys, so they must be installed before the screen opens.
  InstallHotKeys(h.program);
  h.program.classList.sessions[127] = 190;
  h.addPupil(1, "Amy", "Adams", "F", "010979");
  // PrtSc starts the printout from within the screen, Y answers its question and Esc then leaves
  // the class list.
  h.console.keys("PrtSc Y Esc");
  int slot = 1, key = 0;
  ClassListScreen(h.program, ClassListMode::Edit, slot, key);
  EXPECT_EQ(h.printed().substr(0, 14), "  CLASS LIST\r\n");
}

}  // namespace
}  // namespace pel
