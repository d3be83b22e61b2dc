/*
 * Runs the record entry editor, and the run that adds one phrase to many pupils' records, against
 * a scripted console and a data home made for the test. EditorHome fills a Program by hand; a test
 * sets the starting entry and queues keys and checks, and the script is played when the editor or
 * AddPhraseToAllRecords is called. Checks queued with then() see the screen at their place among
 * the keys; checks after the call see the entry, its changed flag, the settings and the files.
 * Entries are given as letter strings, which Items, Letters and Entry turn into stored items and
 * back.
 */
#include "composition/RecordEntryEditor.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

#include "data/ClassListFile.h"
#include "data/DataHome.h"
#include "data/PhraseListFile.h"
#include "data/PupilRecordFile.h"
#include "data/WordLists.h"
#include "model/SettingsSchema.h"
#include "rendering/PhraseLetters.h"
#include "screen/platform/ProgramEnd.h"
#include "shell/Startup.h"
#include "support/FileSizeLimit.h"
#include "support/ScreenReference.h"

namespace pel {
namespace {

constexpr int kArea = 1;  // Speaking and Listening
constexpr int kTom = 3;   // the pupil whose record is open

// An entry written as its phrase letters, "/" for a paragraph item; the
// value slots are blank.
std::string Items(std::string_view letters) {
  // Each letter becomes nine characters, itself and eight blanks, so "A/B" has a whole paragraph
  // item in its middle. kParagraphItem has to be as long as a phrase item, or the offsets worked
  // out from kEntryItemLength in Letters and Entry would drift.
  std::string items;
  for (char c : letters) items += c == '/' ? kParagraphItem : std::string(1, c) + std::string(8, ' ');
  return items;
}
// Takes the first character of each item and goes by entry.count, not by the length of the text.
// Values in the slots are dropped, so a test that cares about a number or a word has to compare
// items itself.
std::string Letters(const RecordEntry& entry) {
  std::string letters;
  for (int i = 0; i < entry.count; ++i) {
    const char c = entry.items[static_cast<size_t>(i * kEntryItemLength)];
    letters += c == kParagraphItem.front() ? '/' : c;
  }
  return letters;
}
// The count comes from dividing the text by the item length: "AB/" gives 27 characters and a count
// of 3. The two fields must agree, so a test that appends to items by hand has to raise count as
// well.
RecordEntry Entry(std::string_view letters) {
  std::string items = Items(letters);
  return RecordEntry{static_cast<int>(items.size()) / kEntryItemLength, items};
}

// A class of school year 2026-27 in a fresh home: Tom Smith's record is
// open, the first area's phrase list is loaded and both word lists hold a
// few words.
struct EditorHome : testing::DataHome {
  // The lists and the record are cleared first and filled afterwards. With phraseList.area already
  // set to kArea the editor finds its phrases in memory; with another area there it would go to
  // the PHRASES directory for them.
  EditorHome() {
    Program& p = program;
    InstallDefaultSettings(p.settings);
    InstallDefaultAreas(p.settings);
    p.settings[Setting::RecordEntryRows] = "25";
    // 127 is the school year that ends in 2027 (1900 + 127), shown as 2026-27; its record files
    // lie in the directory "-27".
    p.startup.schoolYear = 127;
    p.startup.schoolYearText = SchoolYearText(127);
    ClearClassList(p.classList);
    p.classList.year = 127;
    addPupil(1, "Adams", "Jess", "F");
    addPupil(2, "Brown", "Sam", "M");
    addPupil(kTom, "Smith", "Tom", "M");
    addPupil(4, "Young", "Zoe", "F");
    p.classList.nextRecordNumber = 5;
    ClearPhraseList(p.phraseList);
    p.phraseList.area = kArea;
    // C is given no text, which makes it the empty phrase that several tests rely on. D asks for
    // one number, E for an adverb, and F for two numbers and an adjective.
    phrase('A') = "$+2 listens carefully.";
    phrase('B') = "$+2 speaks clearly.";
    phrase('D') = "$+2 has read # books.";
    phrase('E') = "$+2 works ^AV in a group.";
    phrase('F') = "$+2 scored # out of # and was ^AJ.";
    phrase('G') = "$+2 helps others.";
    AddWord(p.reference, kAdverbList, "carefully");
    AddWord(p.reference, kAdverbList, "quietly");
    AddWord(p.reference, kAdjectiveList, "exciting");
    p.reference.changed = false;
    ClearPupilRecord(p.record);
    p.record.key = std::pair{127, kTom};
    p.record.recordFileName = "SMITH3";
  }
  // The slot is also stored as the pupil's own number, so slot, record number and file name go
  // together here: slot 3 is Tom and REC2_3.DAT is his file.
  void addPupil(int slot, const char* surname, const char* first, const char* sex) {
    program.classList.slot(slot) = Pupil{slot, surname, first, sex, ""};
  }
  // Reads in binary so that line ends arrive unaltered. A file that cannot be opened gives an
  // empty string and no error of its own.
  static std::string readBuilt(const std::string& path) {
    std::ifstream in(std::string(PELMORIN_BINARY_DIR) + "/" + path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  std::string& phrase(char letter) { return program.phraseList.phrase(PhraseSlotOfKey(letter)); }
  RecordEntry& entry() { return program.record.entry(kArea); }
  // Queues the keys and a closing Esc before calling the editor, so whatever a test put on the
  // console earlier is taken first. Tests in which the editor does not open, or ends some other
  // way, call RecordEntryEditor directly, because this Esc would be left over.
  void edit(const char* keys = "") {
    console.keys(keys).keys("Esc");
    RecordEntryEditor(program, kArea, kTom, "TOM SMITH");
  }
  // A pupil's record file with the first area's entry given by letters.
  void writeRecord(int recordNumber, std::string_view letters) {
    // Just the first area gets items. The 16 given to PupilRecordBytes has to match the one in
    // storedEntry, or a record written here would not read back.
    PupilRecord record;
    ClearPupilRecord(record);
    record.entry(kArea) = Entry(letters);
    record.recordFileName = "REC" + std::to_string(recordNumber);
    write("-27/" + PupilRecordFileName(recordNumber), PupilRecordBytes(record, 16));
  }
  // Reads the file and not program.record, so it shows what was really saved and says nothing
  // about edits still held in memory.
  RecordEntry storedEntry(int recordNumber, const std::string& directory = "-27") {
    PupilRecord record;
    EXPECT_TRUE(ParsePupilRecord(read(directory + "/" + PupilRecordFileName(recordNumber)), 16, record));
    return record.entry(kArea);
  }
  // The text rows of the shown screen from `from` to `to`, trimmed, joined.
  std::string shown(int from, int to) const {
    // Blank rows are left out, so "a|b" means two rows of text but not that they touch. On a blank
    // row find_last_not_of gives npos, and npos + 1 wraps to 0, so erase empties the line.
    std::string all;
    for (int r = from; r <= to; ++r) {
      std::string line = text(r, 3, 78);
      line.erase(line.find_last_not_of(' ') + 1);
      if (!line.empty()) all += (all.empty() ? "" : "|") + line;
    }
    return all;
  }
};

// The changed flag is expected exactly where the letters differ from the start, and scriptDone()
// catches a key left unread. Deleted phrases come back last one first: ABDE with Right Del Del
// leaves AE, the first Ins gives ADE, the second ABDE. The position stays on the phrase put back,
// so Alt+A lands before B and gives AABDE.
TEST(RecordEntryEditorTest, KeysEditTheEntry) {
  const struct {
    const char* name;
    const char* start;
    const char* keys;
    const char* expected;
  } cases[] = {
      {"Alt with a letter inserts at the position and moves on", "", "Alt+A Alt+B", "AB"},
      {"Home goes to the first item", "AB", "End Home Alt+B", "BAB"},
      {"Up and Left stop at the first item", "AB", "Up Left Alt+B", "BAB"},
      {"Right and Down stop after the last item", "AB", "Right Down Right Down Alt+B", "ABB"},
      {"Left moves back one item", "AB", "End Left Alt+A", "AAB"},
      {"Enter at position 1 does nothing", "AB", "Enter", "AB"},
      {"Enter between phrases starts a paragraph", "AB", "Right Enter", "A/B"},
      {"Enter moves the position past the paragraph", "AB", "Right Enter Alt+A", "A/AB"},
      {"Enter on a paragraph item does nothing", "A/B", "Right Enter", "A/B"},
      {"Enter after a paragraph item does nothing", "A/B", "Right Right Enter", "A/B"},
      {"Enter at the end adds a final paragraph", "AB", "End Enter", "AB/"},
      {"Delete removes the highlighted phrase", "ABA", "Right Del", "AA"},
      {"Delete after the last item does nothing", "AB", "End Del", "AB"},
      {"Delete of the first phrase takes the paragraph after it", "A/B", "Del", "B"},
      {"Delete between two paragraphs leaves one", "A/B/B", "Right Right Del", "A/B"},
      {"Backspace at position 1 does nothing", "AB", "Backspace", "AB"},
      {"Backspace removes the item before the position", "AB", "End Backspace", "A"},
      {"Backspace between two paragraphs leaves the position on the one left", "A/B/A",
       "Right Right Right Backspace Alt+B", "AB/A"},
      {"Delete, Delete, Insert, Insert restores both in order at the position", "ABDE", "Right Del Del Ins Ins Alt+A",
       "AABDE"},
      {"Insert with nothing deleted does nothing", "AB", "Ins", "AB"},
      {"a deleted paragraph item is not kept", "A/B", "Right Del Ins", "AB"},
      {"an item whose phrase was emptied is not kept", "AC", "Del Del Ins Ins", "A"},
      {"12 items: letters, Alt codes, Enter and Insert do nothing", "ABABABABABAB",
       "Home Del Alt+B Ins B End Enter Alt+A", "BBABABABABAB"},
      {"12 items: Backspace still works", "ABABABABABAB", "End Backspace", "ABABABABABA"},
  };
  // Two paragraph items never end up side by side: in A/B/A, removing B would leave A//A, so one
  // goes and the position rests on the other, where Alt+B gives AB/A. In the first 12-item row Del
  // makes room for one item, Alt+B uses it up, and the keys after that find the entry full again.
  for (const auto& c : cases) {
    EditorHome h;
    h.entry() = Entry(c.start);
    h.edit(c.keys);
    EXPECT_EQ(Letters(h.entry()), c.expected) << c.name;
    EXPECT_EQ(h.program.record.changed, std::string(c.start) != c.expected) << c.name;
    EXPECT_TRUE(h.console.scriptDone()) << c.name;
  }
}

// The title is drawn with spaces between its letters, so the search text is spaced the same way.
// The editor shows the pupil's name on this row, which is how the two screens are told apart.
bool ShowsPhraseList(const EditorHome& h) { return h.row(3).find("P H R A S E    L I S T") != std::string::npos; }

// Keys that a terminal delivers together are each taken, in order.
TEST(RecordEntryEditorTest, KeysArrivingTogetherAreEachTaken) {
  EditorHome h;
  h.entry() = Entry("ABDE");
  // Right arrives as a key of its own and the five others in one burst. Were one Ins lost, the
  // result would be AADE.
  h.console.keys("Right").typeAhead("Del Del Ins Ins Alt+A");
  h.edit();
  EXPECT_EQ(Letters(h.entry()), "AABDE");
}

// A plain letter does not insert by itself: it opens the list with that phrase highlighted, and
// Enter or Esc decides. Alt normally inserts at once, but C has no text, so Alt+C opens the list
// at C instead; Up moves to B and Enter takes it.
TEST(RecordEntryEditorTest, APhraseLetterOffersThePhraseListToChooseFrom) {
  const struct {
    const char* name;
    const char* start;
    const char* move;    // keys in the editor before
    const char* letter;  // the key that opens the phrase list
    const char* choose;  // keys in the phrase list
    const char* expected;
  } cases[] = {
      {"Enter takes the highlighted phrase", "", "", "A", "Down Enter", "B"},
      {"a letter moves to its phrase", "A", "End", "D", "G Enter", "AG"},
      {"the phrase goes in at the edit position", "AB", "Right", "G", "Enter", "AGB"},
      {"Escape inserts nothing", "A", "", "B", "Esc", "A"},
      {"an empty phrase is not inserted", "A", "", "C", "Enter", "A"},
      {"Alt with an empty phrase's letter opens the list at it", "", "", "Alt+C", "Up Enter", "B"},
  };
  for (const auto& c : cases) {
    EditorHome h;
    h.entry() = Entry(c.start);
    // The first check runs with the list open, the second after the keys that close it. Both run
    // inside h.edit(), while c and h still exist, so capturing them by reference holds.
    h.console.keys(c.move).keys(c.letter).then([&] {
      EXPECT_TRUE(ShowsPhraseList(h)) << c.name;
      EXPECT_EQ(h.at(23, 3, "Use the arrow keys to select, or type the letter of, the phrase you wish to"),
                "Use the arrow keys to select, or type the letter of, the phrase you wish to")
          << c.name;
    });
    h.console.keys(c.choose).then([&] { EXPECT_FALSE(ShowsPhraseList(h)) << c.name; });
    h.edit();
    EXPECT_EQ(Letters(h.entry()), c.expected) << c.name;
  }
}

TEST(RecordEntryEditorTest, ThePhraseListIsShownOnTwentyFiveRowsAndTheEditorComesBackOnItsOwn) {
  EditorHome h;
  h.program.settings[Setting::RecordEntryRows] = "50";
  h.console.keys("Alt+A").then([&] {
    EXPECT_EQ(h.console.presentedRows(), 50);
    // Byte \335 (0xDD, written \xDD elsewhere) is the mark drawn after the last item when the edit
    // position is past it, which is where Alt+A leaves it.
    EXPECT_EQ(h.shown(7, 7), "Tom listens carefully.  \335");
  });
  // The phrase list has its own row count, so opening it takes the screen from 50 rows to 25 and
  // closing it goes back. The stored setting has to stay at 50 throughout, as the last check of
  // the test confirms.
  h.console.keys("B").then([&] {
    EXPECT_TRUE(ShowsPhraseList(h));
    EXPECT_EQ(h.console.presentedRows(), 25);
  });
  h.console.keys("Enter").then([&] {
    EXPECT_EQ(h.console.presentedRows(), 50);
    EXPECT_EQ(h.shown(7, 7), "Tom listens carefully.  He speaks clearly.  \335");
    // Row 49 exists just on the 50-row screen, so finding the last instruction line there shows
    // that the whole screen was drawn again and not only the entry.
    EXPECT_EQ(h.at(49, 4, "to be deleted."), "to be deleted.");
  });
  h.edit();
  EXPECT_EQ(h.program.settings[Setting::RecordEntryRows], "50");
}

// Both ways into the phrase list are tried at the limit of 12 items: the plain letter, and Alt
// with the letter of an empty phrase.
TEST(RecordEntryEditorTest, AFullEntryOffersNoPhraseList) {
  EditorHome h;
  h.entry() = Entry("ABABABABABAB");
  h.console.keys("A").then([&] { EXPECT_FALSE(ShowsPhraseList(h)); });
  h.console.keys("Alt+C").then([&] { EXPECT_FALSE(ShowsPhraseList(h)); });
  h.edit();
  EXPECT_EQ(Letters(h.entry()), "ABABABABABAB");
}

// Tom's entry is changed in memory, while the other pupils' records are loaded, added to and
// saved. Sam has no file beforehand and gets one that holds just G. Y answers the question and E
// chooses the end of each entry.
TEST(RecordEntryEditorTest, CtrlEnterInThePhraseListAddsThePhraseToEveryRecord) {
  EditorHome h;
  h.writeRecord(1, "B");
  h.entry() = Entry("A");
  h.program.record.changed = false;
  h.console.keys("End G Ctrl+Enter").then([&] {
    EXPECT_NE(h.row(13).find("Do you want to add phrase G to all records for 2026-27? (Y/N)"), std::string::npos);
  });
  h.console.keys("Y E").then([&] { EXPECT_EQ(h.shown(7, 7), "Tom listens carefully.  He helps others.  \xDD"); });
  h.edit();
  EXPECT_EQ(Letters(h.entry()), "AG");
  EXPECT_EQ(Letters(h.storedEntry(1)), "BG");
  EXPECT_EQ(Letters(h.storedEntry(2)), "G");
  EXPECT_TRUE(h.program.record.changed);
}

// The items stay ABG from start to finish; what changes is the data their wording is worked out
// from. The answer F turns He into She, S turns Lucas' into Lucas's, and a name insertion
// frequency of 1 puts the name where She stood.
TEST(RecordEntryEditorTest, CtrlKeysOpenTheirDialogsAndTheEntryReadsByTheAnswers) {
  EditorHome h;
  // The first name has to end in s, or the apostrophe choice made after Ctrl+A would not show in
  // the text.
  h.program.classList.slot(kTom).firstName = "Lucas";
  h.phrase('B') = "$+6 voice is clear.";
  h.entry() = Entry("ABG");
  h.console.then(
      [&] { EXPECT_EQ(h.shown(7, 7), "Lucas listens carefully.  Lucas' voice is clear.  He helps others."); });
  h.console.keys("Ctrl+S").then(
      [&] { EXPECT_NE(h.dump().find("Is Lucas Smith male or female? (M/F)"), std::string::npos); });
  h.console.keys("F").then(
      [&] { EXPECT_EQ(h.shown(7, 7), "Lucas listens carefully.  Lucas' voice is clear.  She helps others."); });
  h.console.keys("Ctrl+A").then([&] { EXPECT_NE(h.dump().find("names ending in"), std::string::npos); });
  h.console.keys("S").then(
      [&] { EXPECT_EQ(h.shown(7, 7), "Lucas listens carefully.  Lucas's voice is clear.  She helps others."); });
  h.console.keys("Ctrl+I").then(
      [&] { EXPECT_NE(h.dump().find("replaced with a child's actual name:"), std::string::npos); });
  h.console.keys("Backspace 1 Enter").then([&] {
    EXPECT_EQ(h.shown(7, 7), "Lucas listens carefully.  Lucas's voice is clear.  Lucas helps others.");
  });
  h.console.keys("Ctrl+E").then(
      [&] { EXPECT_NE(h.dump().find("Type the 3 letter/number extension"), std::string::npos); });
  h.console.keys("Esc Ctrl+N").then(
      [&] { EXPECT_NE(h.dump().find("Type the filename"), std::string::npos); });
  // This runs while the script is still being put together, so the help file is in place before
  // Ctrl+H is played.
  h.write("PELM_V22.HLP", h.readBuilt("share/PELM_V22.HLP"));
  h.console.keys("Esc Ctrl+H").then([&] {
    EXPECT_NE(h.dump().find("one record area of a child's record"), std::string::npos);
  });
  h.console.keys("Esc").then([&] { EXPECT_EQ(h.at(5, 4, "SPEAKING AND LISTENING"), "SPEAKING AND LISTENING"); });
  h.edit();
  EXPECT_EQ(h.program.classList.slot(kTom).sex, "F");
  EXPECT_EQ(h.program.settings[Setting::SApostrophe], "'s");
  EXPECT_EQ(h.program.settings[Setting::NameInsertionFrequency], "1");
  EXPECT_EQ(Letters(h.entry()), "ABG");
}

TEST(RecordEntryEditorTest, AnEntryEditedBackAsItWasIsNotMarkedChanged) {
  EditorHome h;
  h.entry() = Entry("AB");
  // The paragraph added after A is taken out again, and on leaving with Esc the entry is judged by
  // what it finally holds. The next test shows the other side: if the program is ended in
  // mid-edit, Del followed by Ins does count as a change.
  h.edit("Right Enter Backspace");
  EXPECT_EQ(Letters(h.entry()), "AB");
  EXPECT_FALSE(h.program.record.changed);
}

// An end request (a hang-up, a termination signal) at any moment in the
// editor finds every edit made so far marked: the save on the way out
// keeps it. Each row: the keys before the end, the letters then held.
TEST(RecordEntryEditorTest, EveryEditIsMarkedAtOnceForTheSaveOnTheWayOut) {
  const std::pair<const char*, const char*> cases[] = {
      {"Alt+A", "A"},            // a phrase inserted at once
      {"Alt+A Alt+G", "AG"},     // two
      {"Del", "B"},              // one removed
      {"Alt+A Enter", "A/"},  // a paragraph break
      {"Del Ins", "AB"},         // removed and put back: still an edit
  };
  for (const auto& [keys, letters] : cases) {
    SCOPED_TRACE(keys);
    EditorHome h;
    // Rows that begin with Del start from AB so that there is something to delete; the others
    // start from an empty entry.
    h.entry() = std::string_view(keys).starts_with("Del") ? Entry("AB") : RecordEntry{};
    h.console.keys(keys).then([&] { h.console.requestEnd(); });
    // No Esc is queued, since the editor is left by the ProgramEnd exception. Nothing after its
    // key loop can be counted on then, so the entry and the flag must already be up to date in
    // program.record.
    EXPECT_THROW(RecordEntryEditor(h.program, kArea, kTom, "TOM SMITH"), ProgramEnd);
    EXPECT_EQ(Letters(h.entry()), letters);
    EXPECT_TRUE(h.program.record.changed);
  }
}

TEST(RecordEntryEditorTest, ShowsTheEntryAsItWillReadWithThePositionHighlighted) {
  EditorHome h;
  h.entry() = Entry("AB");
  h.console.then([&] {
    EXPECT_NE(h.row(3).find("T O M    S M I T H"), std::string::npos);
    EXPECT_EQ(h.at(5, 4, "SPEAKING AND LISTENING  (2 phrases)"), "SPEAKING AND LISTENING  (2 phrases)");
    EXPECT_EQ(h.shown(7, 22), "Tom listens carefully.  He speaks clearly.");
    // Colour 15 marks the item at the edit position. "Tom listens carefully." is 22 characters and
    // two spaces follow, so from column 3 the second sentence starts at 3 + 24 = 27.
    EXPECT_EQ(h.foreground(7, 3), 15);  // the first phrase
    EXPECT_EQ(h.foreground(7, 27), 7);  // the second
  });
  h.console.keys("Del").then([&] {
    // The area name fills columns 4 to 25, so the count starts at 26. The last space in the
    // expected text matters: "(1 phrase)" is one shorter than "(2 phrases)", and the old bracket
    // has to be wiped.
    EXPECT_EQ(h.at(5, 26, "  (1 phrase) "), "  (1 phrase) ");
    // With A gone, B opens the entry, so its $+2 reads as the name and no longer as He.
    EXPECT_EQ(h.shown(7, 22), "Tom speaks clearly.");
  });
  h.console.keys("End").then([&] {
    EXPECT_EQ(h.shown(7, 22), "Tom speaks clearly.  \xDD");
    EXPECT_EQ(h.foreground(7, 24), 15);
  });
  h.console.keys("Backspace").then([&] {
    EXPECT_EQ(h.text(5, 26, 78), std::string(53, ' '));
    EXPECT_EQ(h.shown(7, 22), "{no entry}");
  });
  h.edit();
}

TEST(RecordEntryEditorTest, UsesTheRowsOfTheSettingWithTheirInstructionLines) {
  const struct {
    const char* setting;
    int rows;
    int firstLine;
    // An octal escape ends after three digits. Written in hex, the mark before ALT, ESCAPE or
    // DELETE would swallow the next letter as one more digit.
    const char* lines;
  } cases[] = {
      {"25", 25, 23,
       "Use the arrow keys to select the edit position in the entry.  Type the|"
       " letter/number/symbol of a phrase for a choice of phrases to insert."},
      {"43", 43, 39,
       "Use the arrow keys to select the edit position in the entry.  Type the|"
       " letter/number/symbol of a phrase for a choice of phrases to insert, or hold|"
       " down \256ALT\257 and type the letter/number/symbol of a phrase to directly|"
       " insert it.  Press \256ESCAPE\257 when you have finished."},
      {"50", 50, 44,
       "Use the arrow keys to select the edit position in the entry.  Type the|"
       " letter/number/symbol of a phrase for a choice of phrases to insert, or hold|"
       " down \256ALT\257 and type the letter/number/symbol of a phrase to directly|"
       " insert it.  Press \256ESCAPE\257 when you have finished.  Pressing \256DELETE\257 will|"
       " delete the highlighted phrase, and then \256INSERT\257 will replace the last one|"
       " to be deleted.  You may have up to 12 phrases in any record area."},
  };
  for (const auto& c : cases) {
    EditorHome h;
    h.program.settings[Setting::RecordEntryRows] = c.setting;
    // Twelve long phrases: more text than 25 rows have room for.
    h.phrase('A') =
        "$+3 listens with care to instructions and to the ideas of others, and answers questions fully "
        "and thoughtfully.";
    // Without its name code the phrase is 107 characters, so twelve make at least 1284, while the
    // 16 rows from 7 to 22 hold 16 x 76 = 1216.
    h.entry() = Entry("AAAAAAAAAAAA");
    h.console.then([&] {
      EXPECT_EQ(h.console.presentedRows(), c.rows) << c.setting;
      EXPECT_EQ(h.shown(c.firstLine, c.rows - 1), c.lines) << c.setting;
      // The entry's area ends one row above the instructions: 22 before 23, 38 before 39 and 43
      // before 44.
      const int lastRow = c.rows == 25 ? 22 : c.rows == 43 ? 38 : 43;
      const std::string entry = h.shown(7, lastRow);
      // 13 is the length of "thoughtfully.". The size is tested first because on a shorter text
      // the subtraction would wrap round and substr would throw.
      const bool whole = entry.size() >= 13 && entry.substr(entry.size() - 13) == "thoughtfully.";
      // On 25 rows the text is cut after row 22; the taller screens show it all.
      EXPECT_EQ(whole, c.rows != 25) << c.setting;
      EXPECT_NE(h.text(22, 3, 78), std::string(76, ' ')) << c.setting;
    });
    h.edit();
    EXPECT_EQ(h.program.video().rows(), 25);
  }
}

// When the chosen rows do not fit, the screen falls back to 25 and not to the next smaller size:
// with 45 rows available a choice of 50 shows 25, although 43 would fit. Ctrl+R steps on from the
// stored choice, 25 to 43 to 50 to 25, so in a 25-row window a stored 43 needs two presses to
// reach 25.
TEST(RecordEntryEditorTest, CtrlRCyclesTheRowsAndTheRowsChosenAreStored) {
  // The screen shows as many of the chosen rows as the window has room
  // for; what is stored is the choice, so that a session in a small window
  // keeps the teacher's preference for the next one.
  const struct {
    const char* setting;
    int available;
    const char* keys;
    int shownRows;
    const char* stored;
  } cases[] = {
      {"25", 50, "Ctrl+R", 43, "43"}, {"43", 50, "Ctrl+R", 50, "50"},
      {"50", 50, "Ctrl+R", 25, "25"}, {"25", 50, "Ctrl+R Ctrl+R Ctrl+R Ctrl+R", 43, "43"},
      {"50", 50, "", 50, "50"},       {"", 50, "", 25, "25"},
      {"43", 25, "", 25, "43"},  // a window of 25 rows shows 25 and keeps 43
      {"50", 30, "", 25, "50"},
      {"25", 45, "Ctrl+R", 43, "43"},
      {"25", 45, "Ctrl+R Ctrl+R", 25, "50"},         // 50 cannot be shown, but was chosen
      {"43", 25, "Ctrl+R Ctrl+R", 25, "25"},         // 43 -> 50 -> 25 whatever the window shows
      {"25", 25, "Ctrl+R Ctrl+R Ctrl+R", 25, "25"},  // round the cycle
  };
  for (const auto& c : cases) {
    EditorHome h;
    h.console.setAvailableRows(c.available);
    h.program.settings[Setting::RecordEntryRows] = c.setting;
    h.entry() = Entry("AB");
    h.console.keys(c.keys).then([&] {
      EXPECT_EQ(h.console.presentedRows(), c.shownRows) << c.setting << " " << c.keys;
      EXPECT_EQ(h.shown(7, 7), "Tom listens carefully.  He speaks clearly.") << c.setting << " " << c.keys;
    });
    h.edit();
    EXPECT_EQ(h.program.settings[Setting::RecordEntryRows], c.stored) << c.setting << " " << c.keys;
    EXPECT_EQ(h.program.video().rows(), 25);
  }
}

TEST(RecordEntryEditorTest, AltInsertionAsksForNumbersAndWordsOnTwentyFiveRows) {
  EditorHome h;
  h.program.settings[Setting::RecordEntryRows] = "43";
  // The prompts for values run on 25 rows even from a 43-row editor, which comes back after the
  // last answer. Numbers are asked before the word, and the sentence on row 6 is filled in as the
  // answers are given.
  h.console.keys("Alt+F").then([&] {
    EXPECT_EQ(h.console.presentedRows(), 25);
    EXPECT_EQ(h.at(5, 3, "Tom Smith"), "Tom Smith");
    EXPECT_EQ(h.at(6, 3, "Tom scored # out of # and was ^AJ."), "Tom scored # out of # and was ^AJ.");
  });
  h.console.keys("7 Enter 1 0 Enter").then([&] {
    EXPECT_EQ(h.at(6, 3, "Tom scored 7 out of 10 and was ^AJ."), "Tom scored 7 out of 10 and was ^AJ.");
    EXPECT_NE(h.row(3).find("A D J E C T I V E"), std::string::npos);
  });
  h.console.keys("A Enter").then([&] {
    EXPECT_EQ(h.console.presentedRows(), 43);
    EXPECT_EQ(h.shown(7, 7), "Tom scored 7 out of 10 and was exciting.  \xDD");
  });
  h.edit();
  ASSERT_EQ(h.entry().count, 1);
  // An item is a letter and four slots of two characters. The word code takes the first slot,
  // while numbers are laid in from the end: 7, asked first, is in the last slot and 10 in the one
  // before it.
  EXPECT_EQ(h.entry().items, "F2#  " + EncodeNumberSlot(10) + EncodeNumberSlot(7));
}

TEST(RecordEntryEditorTest, WithoutWordListsWordCodesStayAsTypedAndAreNotAsked) {
  EditorHome h;
  h.program.reference.wordListsMissing = true;
  // No chooser opens, so the phrase goes in at once with its slots blank and the text shows the
  // bare ^AV.
  h.console.keys("Alt+E").then([&] { EXPECT_EQ(h.shown(7, 7), "Tom works ^AV in a group.  \xDD"); });
  h.edit();
  EXPECT_EQ(h.entry().items, "E        ");
}

// A teacher composes a whole area: phrases, a number, a word, a paragraph
// break; the saved record file holds exactly the items.
TEST(RecordEntryEditorTest, ComposedAreaIsSavedAsItsEntryItems) {
  EditorHome h;
  // Alt+D asks for a number and gets 12; the second Enter in a row is the paragraph break. Alt+E
  // opens the adverb chooser, where B and Enter pick the second word. Left, Del and Ins take G out
  // and put it back, which must leave its item as it was.
  h.edit("Alt+A Alt+D 1 2 Enter Enter Alt+E B Enter Alt+G Left Del Ins");
  const std::string expected = Items("AD") + kParagraphItem + "E1$      " + Items("G");
  std::string withNumber = expected;
  // D is the second item and starts at 9; its last slot lies 7 characters further on, at 16.
  withNumber.replace(9 + 7, 2, EncodeNumberSlot(12));
  EXPECT_EQ(h.entry().items, withNumber);
  EXPECT_TRUE(h.program.record.changed);
  h.mkdir("-27");
  SavePupilRecord(h.program, kTom, 127);
  const std::string file = h.read("-27/REC2_3.DAT");
  // The first line holds the first area: its count, 5, and its items in quotes. Cutting at the
  // newline keeps the carriage return, so the line end is checked as well.
  EXPECT_EQ(file.substr(0, file.find('\n')), "5,\"" + withNumber + "\"\r");
}

// The editor on each of its row counts, an entry of phrases, a number
// and a paragraph break with the edit position on its second phrase.
TEST(RecordEntryEditorTest, EachRowCountMatchesItsReference) {
  for (const char* rows : {"25", "43", "50"}) {
    EditorHome h;
    h.program.settings[Setting::RecordEntryRows] = rows;
    h.entry() = Entry("AB/G");
    // Entry() leaves value slots blank, so the item with a number is appended by hand: the letter
    // and three blank slots make 7 characters, the number the last 2. The count has to follow.
    h.entry().items += "D      " + EncodeNumberSlot(4);
    ++h.entry().count;
    h.console.keys("Right").then([&] {
      EXPECT_TRUE(testing::MatchesScreenReference(h.program.video(), std::string("record_entry_") + rows)) << rows;
    });
    h.edit();
  }
}

// Pupils 1, 2 and 4 have records on disk; pupil 5's entry is full.
struct ClassOfRecords : EditorHome {
  // Files are written for slots 1, 2 and 5. Slot 4, Zoe, has none, so a run has to start her
  // record from nothing, and Tom's entry exists in memory alone.
  ClassOfRecords() {
    addPupil(5, "Young", "Kim", "F");
    writeRecord(1, "AB");
    writeRecord(2, "ABABA");
    writeRecord(5, "ABABABABABAB");
    entry() = Entry("ABA");
    program.record.changed = false;
  }
};

// E adds at the end; C adds at the editor's position, or at the end of an entry too short to reach
// it. With C and position 4, Sam's ABABA becomes ABAGBA, while Jess's AB becomes ABG. The position
// moves on by one with C, since Tom's own insertion pushes his items along, and stays put with E.
TEST(AddPhraseToAllRecordsTest, AddsAtTheEndOrAtThePositionOfEveryEntry) {
  const struct {
    const char* answer;
    int position;
    const char* jess;
    const char* sam;
    const char* tom;
    const char* zoe;
    int tomPosition;
  } cases[] = {
      {"E", 1, "ABG", "ABABAG", "ABAG", "G", 1},
      {"C", 4, "ABG", "ABAGBA", "ABAG", "G", 5},
      {"C", 2, "AGB", "AGBABA", "AGBA", "G", 3},
  };
  for (const auto& c : cases) {
    ClassOfRecords h;
    int position = c.position;
    h.console.keys("Y").keys(c.answer);
    AddPhraseToAllRecords(h.program, position, kArea, PhraseSlotOfKey('G'), kTom);
    EXPECT_EQ(Letters(h.storedEntry(1)), c.jess) << c.answer << c.position;
    EXPECT_EQ(Letters(h.storedEntry(2)), c.sam) << c.answer << c.position;
    EXPECT_EQ(Letters(h.storedEntry(4)), c.zoe) << c.answer << c.position;
    EXPECT_EQ(Letters(h.storedEntry(5)), "ABABABABABAB") << "a full entry is skipped";
    EXPECT_FALSE(h.exists("-27/REC2_3.DAT")) << "the current pupil is saved when the pupil is left";
    EXPECT_EQ(Letters(h.entry()), c.tom) << c.answer << c.position;
    // The other pupils' records are handled during the run, so Tom's has to be the current one
    // again when it ends.
    EXPECT_EQ(h.program.record.key, (std::pair{127, kTom}));
    EXPECT_TRUE(h.program.record.changed);
    EXPECT_EQ(position, c.tomPosition) << c.answer << c.position;
  }
}

// Every pupil's place comes from the position at the start of the run: the
// current pupil's own insertion moves the editor on, not the others' place.
TEST(AddPhraseToAllRecordsTest, PupilsAfterTheCurrentOneGetThePhraseAtTheSamePlace) {
  constexpr int kSam = 2;
  ClassOfRecords h;
  // Sam is current and slots 3 to 5 come after him. If they were given the position as moved on by
  // his insertion, 5 and not 4, they would end up as ABABGA.
  for (int slot : {1, 3, 4, 5}) h.writeRecord(slot, "ABABA");
  h.program.record.key = std::pair{127, kSam};
  h.entry() = Entry("ABABA");
  int position = 4;
  h.console.keys("Y C");
  AddPhraseToAllRecords(h.program, position, kArea, PhraseSlotOfKey('G'), kSam);
  for (int slot : {1, 3, 4, 5}) EXPECT_EQ(Letters(h.storedEntry(slot)), "ABAGBA") << "pupil " << slot;
  EXPECT_EQ(Letters(h.entry()), "ABAGBA");
  EXPECT_EQ(position, 5) << "the editor stays on the item it was on";
}

TEST(AddPhraseToAllRecordsTest, AsksFirstAndChangesNothingUnlessToldTo) {
  // N and Esc stop at the first question. "Y Esc" passes it and leaves at the second, where E or C
  // is expected, and by then nothing may have been written either.
  for (const char* keys : {"N", "Esc", "Y Esc"}) {
    ClassOfRecords h;
    int position = 2;
    const std::string jess = h.read("-27/REC2_1.DAT");
    h.console.then([&] {
      EXPECT_EQ(h.at(13, 11, "Do you want to add phrase G to all records for 2026-27? (Y/N)"),
                "Do you want to add phrase G to all records for 2026-27? (Y/N)");
    });
    h.console.keys(keys);
    AddPhraseToAllRecords(h.program, position, kArea, PhraseSlotOfKey('G'), kTom);
    EXPECT_EQ(h.read("-27/REC2_1.DAT"), jess) << keys;
    EXPECT_EQ(Letters(h.entry()), "ABA") << keys;
    EXPECT_FALSE(h.program.record.changed) << keys;
    EXPECT_EQ(position, 2) << keys;
  }
}

TEST(AddPhraseToAllRecordsTest, EachPupilIsAskedForTheValuesByName) {
  ClassOfRecords h;
  int position = 1;
  h.console.keys("Y E");
  const struct {
    const char* name;
    const char* sentence;
    const char* answer;
  } asked[] = {
      {"Jess Adams", "Jess has read # books.", "1"},
      {"Sam Brown", "Sam has read # books.", "2"},
      {"Tom Smith", "Tom has read # books.", "3"},
      {"Zoe Young", "Zoe has read # books.", "4"},
  };
  for (const auto& a : asked) {
    // Capturing a by reference holds although the script is played after the loop, because a
    // refers to an element of the asked array, which lives to the end of the test. Kim, in slot 5,
    // is not in the table: a full entry is skipped without asking.
    h.console.then([&] {
      EXPECT_EQ(h.at(5, 3, a.name), a.name);
      EXPECT_EQ(h.at(6, 3, a.sentence), a.sentence);
    });
    h.console.keys(a.answer).keys("Enter");
  }
  AddPhraseToAllRecords(h.program, position, kArea, PhraseSlotOfKey('D'), kTom);
  auto last = [](const RecordEntry& e) { return e.items.substr(e.items.size() - 9); };
  EXPECT_EQ(last(h.storedEntry(1)), "D      " + EncodeNumberSlot(1));
  EXPECT_EQ(last(h.storedEntry(2)), "D      " + EncodeNumberSlot(2));
  EXPECT_EQ(last(h.entry()), "D      " + EncodeNumberSlot(3));
  EXPECT_EQ(last(h.storedEntry(4)), "D      " + EncodeNumberSlot(4));
}

TEST(AddPhraseToAllRecordsTest, TheProgressWindowCountsUp) {
  ClassOfRecords h;
  int position = 1;
  h.console.keys("Y E");
  // The progress window is kept while the numbers are asked: 20% after the
  // first of five pupils, 40% after the second.
  auto progress = [&h] {
    std::string shown;
    for (int c = 26; c <= 41; ++c) shown += static_cast<char>(h.cell(13, c, 6).ch);
    return shown;
  };
  // Each prompt shows the share of pupils already dealt with: 0, 1, 2 and 3 of 5. Kim's full entry
  // brings no prompt but still counts, so the run ends on 100%. The pointer percent is copied into
  // the check because it is gone when the loop ends, before the script is played.
  for (const char* percent : {"  0% Completed. ", " 20% Completed. ", " 40% Completed. ", " 60% Completed. "}) {
    h.console.then([&, percent] { EXPECT_EQ(progress(), percent); });
    h.console.keys("5 Enter");
  }
  AddPhraseToAllRecords(h.program, position, kArea, PhraseSlotOfKey('D'), kTom);
  EXPECT_EQ(progress(), "100% Completed. ");
}

TEST(AddPhraseToAllRecordsTest, ARecordThatCannotBeLoadedStopsTheRunAndKeepsWhatWasDone) {
  ClassOfRecords h;
  int position = 1;
  h.console.keys("Y E 1 Enter 2 Enter");
  // The school year directory goes while Tom's number is asked.
  h.console.then([&] { std::filesystem::rename(h.c() / "-27", h.c() / "-27x"); });
  h.console.keys("3 Enter").then(
      [&] { EXPECT_NE(h.row(12).find("Sorry!  The program cannot continue"), std::string::npos); });
  h.console.keys("A");
  AddPhraseToAllRecords(h.program, position, kArea, PhraseSlotOfKey('D'), kTom);
  EXPECT_TRUE(h.console.scriptDone());
  EXPECT_EQ(Letters(h.storedEntry(1, "-27x")), "ABD");
  EXPECT_EQ(Letters(h.storedEntry(2, "-27x")), "ABABAD");
  EXPECT_EQ(Letters(h.storedEntry(5, "-27x")), "ABABABABABAB");
  EXPECT_EQ(Letters(h.entry()), "ABAD");
  EXPECT_EQ(h.program.record.key, (std::pair{127, kTom}));
  EXPECT_EQ(h.program.record.recordFileName, "SMITH3");
  EXPECT_TRUE(h.program.record.changed);
}

}  // namespace
}  // namespace pel

namespace pel {
namespace {

TEST(AddPhraseToAllRecordsTest, ARecordThatCannotBeSavedStopsTheRun) {
  ClassOfRecords h;
  int position = 1;
  const std::string jess = h.read("-27/REC2_1.DAT");
  const std::string sam = h.read("-27/REC2_2.DAT");
  // The limit makes the save of the first pupil, Jess, fail. Her old file has to survive that byte
  // for byte, and the run must not go on to Sam.
  testing::FileSizeLimit full(40);
  h.console.keys("Y E").then([&] { EXPECT_NE(h.dump().find("insufficient free disk space"), std::string::npos); }).keys("Space").then([&] {
    EXPECT_NE(h.dump().find("Cannot write to the disk"), std::string::npos);
  });
  h.console.keys("A");
  AddPhraseToAllRecords(h.program, position, kArea, PhraseSlotOfKey('G'), kTom);
  full.lift();
  EXPECT_TRUE(h.console.scriptDone());
  EXPECT_EQ(h.read("-27/REC2_1.DAT"), jess);
  EXPECT_EQ(h.read("-27/REC2_2.DAT"), sam);
  EXPECT_EQ(Letters(h.entry()), "ABA");  // Tom comes after the pupil that stopped the run
  EXPECT_EQ(h.program.record.key, (std::pair{127, kTom}));
}

}  // namespace
}  // namespace pel

namespace pel {
namespace {

TEST(RecordEntryEditorTest, WithoutItsPhraseListTheEditorDoesNotOpen) {
  EditorHome h;
  h.entry() = Entry("AB");
  // The editor needs area 1's phrases and finds area 2's loaded, so it has to fetch the list
  // before it can show anything. A at the prompt gives up, and no Esc is queued because the editor
  // never starts to read keys.
  h.program.phraseList.area = 2;  // area 1's list is read from PHRASES, which is missing
  h.console.then(
      [&] { EXPECT_NE(h.dump().find("Press C to create the directory or A to abort."), std::string::npos); });
  h.console.keys("A");
  RecordEntryEditor(h.program, kArea, kTom, "TOM SMITH");
  EXPECT_TRUE(h.console.scriptDone());
  EXPECT_EQ(Letters(h.entry()), "AB");
  EXPECT_FALSE(h.program.record.changed);
  EXPECT_EQ(h.program.settings[Setting::RecordEntryRows], "25");
}

TEST(RecordEntryEditorTest, AnEditedPhraseListThatCouldNotBeSavedIsNotDroppedForTheArea) {
  EditorHome h;
  h.mkdir("PHRASES");
  PhraseList& list = h.program.phraseList;
  ClearPhraseList(list);
  list.area = 2;
  list.phrase(1) = "Kept in memory.";
  list.changed = true;
  // The saved list is 19 characters with its quotes and line end, well over the limit of 8. Area
  // 2's list must be saved before area 1's can take its place in memory, so a failed save has to
  // keep the editor shut.
  testing::FileSizeLimit full(8);
  h.console.then([&] { EXPECT_NE(h.dump().find("insufficient free disk space"), std::string::npos); }).keys("Space").then([&] {
    EXPECT_NE(h.dump().find("Cannot write to the disk"), std::string::npos);
  });
  h.console.keys("A");
  RecordEntryEditor(h.program, kArea, kTom, "TOM SMITH");
  EXPECT_TRUE(h.console.scriptDone());
  EXPECT_EQ(list.area, 2);
  EXPECT_EQ(list.phrase(1), "Kept in memory.");
  EXPECT_TRUE(list.changed);
  // With room on the disk the list is written and the editor opens on area 1.
  full.lift();
  // The same call now gets through: it writes area 2's list first and then replaces it, which the
  // reference list shows by turning to area 1.
  h.edit();
  EXPECT_EQ(h.read("PHRASES/PHRASE2.DAT"), "\"Kept in memory.\"\r\n");
  EXPECT_EQ(list.area, kArea);
}

}  // namespace
}  // namespace pel
