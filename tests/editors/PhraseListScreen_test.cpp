/*
 * Drives the phrase list screen and the editor around it with scripted keys, and checks the drawn
 * cells, the highlighted slot, the ending key and the files written. Each test queues keys and
 * checks on the console first and then starts the screen, which takes them in order, so a check
 * sees the screen as the keys before it left it. The script has to contain a key that ends the
 * screen. Tests of the screen alone work on a list in memory, while the editor tests go through
 * the record area list and save to PHRASES.
 */
#include "editors/PhraseListScreen.h"

#include <gtest/gtest.h>

#include "composition/RecordAreaScreen.h"
#include "data/DataHome.h"
#include "data/PhraseListFile.h"
#include "model/SettingsSchema.h"
#include "rendering/PhraseLetters.h"
#include "screen/KeyInput.h"
#include "screen/PhraseCodes.h"
#include "screen/platform/Keyboard.h"
#include "support/FileSizeLimit.h"

namespace pel {
namespace {

// Area 1's phrase list held in memory, in a fresh home with the default
// settings and record areas, the end finder off.
struct PhraseHome : testing::DataHome {
  // The defaults are installed before the two settings are turned off, so that the Off values are
  // the ones that last. With the end finder on, the highlight would seek an empty slot on entry
  // and upset the tests that start from a given slot.
  PhraseHome() {
    InstallDefaultSettings(program.settings);
    InstallDefaultAreas(program.settings);
    program.settings[Setting::PhraseListEndFinder] = "Off";
    program.settings[Setting::FractionCreation] = "Off";
    ClearPhraseList(program.phraseList);
    program.phraseList.area = 1;
  }
  // Slots count from 1 (A) to 40 (#). The reference lets a test put a phrase in directly, without
  // setting the list's changed flag.
  std::string& phrase(int slot) { return program.phraseList.phrase(slot); }
  void fill(int from, int to) {
    for (int slot = from; slot <= to; ++slot) phrase(slot) = "Phrase " + std::to_string(slot) + ".";
  }
  // The slot is both input and output: it says where the highlight starts and afterwards where it
  // ended. The result is the key that ended the screen.
  int run(PhraseListMode mode, int& slot) { return PhraseListScreen(program, mode, 1, 1, slot); }
  bool shows(const std::string& text) const { return dump().find(text) != std::string::npos; }
  bool entryWindowShown() const { return shows("Type your new phrase"); }
  // The letter at the top of the left column.
  char topLetter() const { return row(5)[2]; }
};

TEST(PhraseListLayoutTest, ViewOffsetKeepsTheSlotInViewWithinOneToFifteen) {
  struct Case {
    int slot, offset, expected;
  };
  // The view shows 26 slots, so slot 27 needs an offset of at least 27 - 25 = 2, and slot 40 needs
  // 15, the largest allowed. A slot above the view becomes its top, as 3 does from offset 10.
  // Offsets outside the range are brought back into it even when the slot is near: 12 from -4
  // gives 1, 30 from 17 gives 15.
  for (const Case c : {Case{40, 1, 15}, Case{26, 1, 1}, Case{27, 1, 2}, Case{3, 10, 3}, Case{12, -4, 1},
                       Case{30, 17, 15}, Case{20, 7, 7}, Case{1, 15, 1}}) {
    EXPECT_EQ(PhraseListViewOffset(c.slot, c.offset), c.expected) << c.slot << " from " << c.offset;
  }
}

TEST(PhraseListLayoutTest, LongPhrasesAreCutForTheColumns) {
  struct Case {
    std::string phrase, listed;
  };
  const std::string thirtyThree(33, 'x');
  // Up to 33 characters fit. A longer phrase keeps its first 30 and gets three dots, 33 again;
  // spaces left at the cut are dropped first, so 28 letters and two spaces become 28 letters and
  // the dots.
  for (const Case& c :
       {Case{"", ""}, Case{thirtyThree, thirtyThree}, Case{std::string(34, 'y'), std::string(30, 'y') + "..."},
        Case{std::string(28, 'z') + "   and more", std::string(28, 'z') + "..."}}) {
    EXPECT_EQ(ListedPhrase(c.phrase), c.listed) << c.phrase;
  }
}

TEST(PhraseListScreenTest, DrawsTwoColumnsTheAreaAndTheWholeHighlightedPhrase) {
  PhraseHome h;
  const std::string longPhrase = "$+2 listens carefully to stories and retells them with great enthusiasm.";
  h.phrase(1) = longPhrase;
  h.phrase(14) = "Short.";
  int slot = 1;
  h.console.then([&] {
    EXPECT_NE(h.row(3).find("P H R A S E    L I S T"), std::string::npos);
    EXPECT_EQ(h.text(2, 53, 77), "Record area is Speaking  ");
    EXPECT_EQ(h.foreground(2, 53), 15);
    EXPECT_EQ(h.foreground(2, 68), 11);
    // The left column is 39 cells wide: four for the letter, 33 for the cut phrase and two blanks.
    // Slots 1 to 13 fill rows 5 to 17 here, so slot 14 (N) heads the right column and slot 26 (Z)
    // ends it.
    EXPECT_EQ(h.text(5, 3, 41), "A - " + longPhrase.substr(0, 30) + "...  ");
    EXPECT_EQ(h.foreground(5, 3), 15);
    EXPECT_EQ(h.text(5, 42, 79), "N - Short." + std::string(28, ' '));
    EXPECT_EQ(h.foreground(5, 42), 7);
    EXPECT_EQ(h.text(17, 42, 45), "Z - ");
    EXPECT_EQ(h.text(19, 3, 78).substr(0, 68), longPhrase.substr(0, 68));
    EXPECT_EQ(h.text(2, 3, 15), "Automatic End");
    EXPECT_EQ(h.foreground(2, 3), 8);
  });
  h.console.keys("Esc");
  EXPECT_EQ(h.run(PhraseListMode::Edit, slot), key::kEscape);
}

TEST(PhraseListScreenTest, KeysMoveThePhraseSlot) {
  struct Case {
    int from;
    const char* keys;
    int to;
  };
  // Right and Left move by one column, 13 slots, and do nothing when there is no column on that
  // side. Up and Down stop at slots 1 and 40. A starting slot of 0 is taken as 1, which is why
  // Down from it gives 2.
  for (const Case c : {Case{1, "#", 40}, Case{1, "C", 3}, Case{1, "0", 36}, Case{1, "=", 37}, Case{1, "[", 38},
                       Case{1, "]", 39}, Case{1, "Up", 1}, Case{40, "Down", 40}, Case{5, "Right", 18},
                       Case{18, "Left", 5}, Case{5, "Left", 5}, Case{18, "Right", 18}, Case{20, "Home", 1},
                       Case{20, "Ctrl+Home", 1}, Case{3, "Ctrl+End", 40}, Case{0, "Down", 2}}) {
    PhraseHome h;
    int slot = c.from;
    h.console.keys(c.keys).keys("Esc");
    h.run(PhraseListMode::Edit, slot);
    EXPECT_EQ(slot, c.to) << c.keys << " from " << c.from;
  }
}

TEST(PhraseListScreenTest, HashScrollsSoThatSlotFortyIsInView) {
  PhraseHome h;
  int slot = 1;
  h.console.keys("#").then([&] {
    EXPECT_EQ(h.topLetter(), 'O');  // slot 15 heads the left column
    EXPECT_EQ(h.text(17, 42, 45), "# - ");
    EXPECT_EQ(h.foreground(17, 42), 15);
  });
  h.console.keys("Esc");
  h.run(PhraseListMode::Edit, slot);
  // The offset outlives the screen, in the program's own state.
  EXPECT_EQ(h.program.phraseListScreen.viewOffset, 15);
}

TEST(PhraseListScreenTest, ScrollLockMovesTheViewWithTheHighlight) {
  PhraseHome h;
  h.program.phraseListScreen.viewOffset = 5;
  int slot = 10;
  Keyboard& keyboard = h.program.machine.keyboard;
  auto scrollLock = [&](bool on) {
    keyboard.setShiftFlags(static_cast<uint8_t>(on ? keyboard.shiftFlags() | shift::kScrollLock
                                                   : keyboard.shiftFlags() & ~shift::kScrollLock));
  };
  // Slot 10 starts with E (5) at the top. With Scroll Lock on, Down gives slot 11 under F, and two
  // Ups give slot 9 under D. With it off, Down returns to slot 10 and the view stays at D, since
  // the slot is still visible.
  h.console.then([&] { scrollLock(true); }).keys("Down").then([&] { EXPECT_EQ(h.topLetter(), 'F'); });
  h.console.keys("Up Up").then([&] { EXPECT_EQ(h.topLetter(), 'D'); });
  h.console.then([&] { scrollLock(false); }).keys("Down").then([&] { EXPECT_EQ(h.topLetter(), 'D'); });
  h.console.keys("Esc");
  h.run(PhraseListMode::Edit, slot);
  EXPECT_EQ(slot, 10);
}

TEST(PhraseListScreenTest, AltLetterOpensThePhraseAtOnceInEditMode) {
  PhraseHome h;
  h.phrase(3) = "Old.";
  int slot = 1;
  h.console.keys("Alt+C").then([&] {
    EXPECT_EQ(h.at(8, 5, "Type your new phrase C below.  (F1 = he/she, F2 = Name/He/She,"),
              "Type your new phrase C below.  (F1 = he/she, F2 = Name/He/She,");
    EXPECT_EQ(h.at(9, 5, "F3 = Name,"), "F3 = Name,");
    EXPECT_EQ(h.at(10, 5, "F7 = his/hers,"), "F7 = his/hers,");
    EXPECT_EQ(h.at(11, 5, "F11 = adverb, F12 = adjective, # = number.)"),
              "F11 = adverb, F12 = adjective, # = number.)");
    EXPECT_EQ(h.background(8, 5), 6);
    EXPECT_EQ(h.cell(7, 4).ch, 0xC9);  // the window's frame: rows 7-18, columns 4-77
    EXPECT_EQ(h.cell(18, 77).ch, 0xBC);
    EXPECT_EQ(h.at(13, 5, "Old."), "Old.");
  });
  // Ctrl+Home empties the field of the old phrase. Enter stores the new one with a full stop
  // added, and Esc then leaves the list.
  h.console.keys("Ctrl+Home").text("$+2 sings").keys("Enter Esc");
  h.run(PhraseListMode::Edit, slot);
  EXPECT_EQ(h.phrase(3), "$+2 sings.");
  EXPECT_TRUE(h.program.phraseList.changed);
}

TEST(PhraseListScreenTest, AltLetterInChooseModePicksOnlyAPhraseThatIsThere) {
  {
    PhraseHome h;
    h.phrase(3) = "Chosen.";
    int slot = 1;
    // No Esc is queued: the key itself ends the screen when the slot holds a phrase. In the second
    // half slot 3 is empty, so the same key only moves the highlight to row 7 and an Esc is
    // needed.
    h.console.keys("Alt+C");
    EXPECT_EQ(h.run(PhraseListMode::Choose, slot), key::kEnter);
    EXPECT_EQ(slot, 3);
  }
  {
    PhraseHome h;
    int slot = 1;
    h.console.keys("Alt+C").then([&] { EXPECT_EQ(h.foreground(7, 3), 15); }).keys("Esc");
    EXPECT_EQ(h.run(PhraseListMode::Choose, slot), key::kEscape);
    EXPECT_EQ(slot, 3);
  }
}

TEST(PhraseListScreenTest, EndingKeysOfChooseMode) {
  struct Case {
    const char* keys;
    bool occupied;
    int ending;
  };
  // Enter and Ctrl+Enter end the screen even on an empty slot. Ctrl+G ends it as Ctrl+Enter does,
  // but only on a phrase; on an empty slot it is passed over and the Esc behind it gives the
  // ending.
  for (const Case c : {Case{"Enter", false, key::kEnter}, Case{"Enter", true, key::kEnter},
                       Case{"Ctrl+G", true, key::kCtrlEnter}, Case{"Ctrl+G Esc", false, key::kEscape},
                       Case{"Ctrl+Enter", false, key::kCtrlEnter}, Case{"End Esc", false, key::kEscape}}) {
    PhraseHome h;
    if (c.occupied) h.phrase(2) = "Here.";
    int slot = 2;
    h.console.keys(c.keys);
    EXPECT_EQ(h.run(PhraseListMode::Choose, slot), c.ending) << c.keys;
  }
}

TEST(PhraseListScreenTest, ChoosingStartsWithTheSlotInTheMiddleOfTheView) {
  PhraseHome h;
  int slot = 20;
  // Slot 20 puts G (7) at the top, 13 slots above it, so the highlight starts at the head of the
  // right column.
  h.console.then([&] { EXPECT_EQ(h.topLetter(), 'G'); }).keys("Esc");
  h.run(PhraseListMode::Choose, slot);
}

TEST(PhraseListScreenTest, EditModeIgnoresTheChoosingKeys) {
  PhraseHome h;
  h.phrase(2) = "Here.";
  int slot = 2;
  // Slot 2 holds a phrase, so Ctrl+G would pick it in Choose mode. Here none of these keys may end
  // the list or open the entry window, which leaves the Esc to give the result.
  h.console.keys("Ctrl+G Ctrl+Enter End End").then([&] { EXPECT_FALSE(h.entryWindowShown()); }).keys("Esc");
  EXPECT_EQ(h.run(PhraseListMode::Edit, slot), key::kEscape);
}

TEST(PhraseListScreenTest, FunctionKeysStartOnlyAnEmptyPhrase) {
  PhraseHome h;
  h.phrase(1) = "Kept.";
  int slot = 1;
  h.console.keys("F1").then([&] { EXPECT_FALSE(h.entryWindowShown()); });
  h.console.keys("Down F1").then([&] {
    EXPECT_TRUE(h.entryWindowShown());
    EXPECT_EQ(h.at(13, 5, "$-1 "), "$-1 ");
  });
  // The field already ends in a space and the typed text begins with one, yet the stored phrase
  // has a single space between code and word.
  h.console.text(" helps others").keys("Enter");
  h.console.keys("Down F10").then([&] { EXPECT_EQ(h.at(13, 5, "$-0 "), "$-0 "); }).keys("Esc");
  // F11 and F12 are word codes, typed inside a phrase but not starting one.
  h.console.keys("F11").then([&] { EXPECT_FALSE(h.entryWindowShown()); });
  // F12 puts the adjective code ^AJ into the text at the cursor. Slot 3 is still empty at this
  // point, so Enter opens a blank field.
  h.console.keys("Enter").text("A ").keys("F12").text(" reader").keys("Enter Esc");
  h.run(PhraseListMode::Edit, slot);
  EXPECT_EQ(h.phrase(1), "Kept.");
  EXPECT_EQ(h.phrase(2), "$-1 helps others.");
  EXPECT_EQ(h.phrase(3), "A ^AJ reader.");  // Escape from F10 left it empty
}

TEST(PhraseListScreenTest, AMalformedCodeKeepsThePhraseOpen) {
  PhraseHome h;
  int slot = 1;
  h.console.keys("Enter").text("$+x is kind").keys("Enter").then([&] {
    EXPECT_NE(h.dump().find("You have entered an illegal phrase!"), std::string::npos);
  });
  h.console.keys("Space").then([&] {
    EXPECT_TRUE(h.entryWindowShown());
    // The field is open again with the cursor on the fault, shown in green.
    const int fault = CheckPhrase("$+x is kind");
    // Zero would mean no fault. The position counts from 1 and the field starts at column 5, so
    // the faulty character stands at 5 + fault - 1, and the one after it has the normal colour.
    ASSERT_GT(fault, 0);
    EXPECT_EQ(h.foreground(13, 5 + fault - 1), 10);
    EXPECT_EQ(h.foreground(13, 5 + fault), 15);
  });
  // The first Esc closes the entry field without storing anything, the second leaves the list.
  h.console.keys("Esc Esc");
  h.run(PhraseListMode::Edit, slot);
  EXPECT_EQ(h.phrase(1), "");
  EXPECT_FALSE(h.program.phraseList.changed);
}

TEST(PhraseListScreenTest, ClearingAPhraseAsksWhetherToDeleteIt) {
  for (const char* answer : {"N", "Y"}) {
    PhraseHome h;
    h.phrase(4) = "Old phrase.";
    int slot = 4;
    // An emptied field does not delete the phrase by itself: Enter closes the entry window and
    // puts the question, and N leaves both the phrase and the changed flag alone.
    h.console.keys("Enter Ctrl+Home Enter").then([&] {
      EXPECT_FALSE(h.entryWindowShown());
      EXPECT_EQ(h.at(12, 26, "Do you want to delete phrase D"), "Do you want to delete phrase D");
      EXPECT_EQ(h.at(13, 26, "from the phrase list? (Y/N)"), "from the phrase list? (Y/N)");
    });
    h.console.keys(answer).keys("Esc");
    h.run(PhraseListMode::Edit, slot);
    const bool deleted = std::string(answer) == "Y";
    EXPECT_EQ(h.phrase(4), deleted ? "" : "Old phrase.") << answer;
    EXPECT_EQ(h.program.phraseList.changed, deleted) << answer;
  }
}

TEST(PhraseListScreenTest, DeleteAsksOnlyOnAPhrase) {
  PhraseHome h;
  h.phrase(1) = "Gone soon.";
  int slot = 2;
  h.console.keys("Del").then([&] { EXPECT_EQ(h.dump().find("Do you want to delete"), std::string::npos); });
  // Backspace asks the same question as Del once the highlight is on a phrase.
  h.console.keys("Up Backspace").then([&] {
    EXPECT_NE(h.dump().find("Do you want to delete phrase A"), std::string::npos);
  });
  h.console.keys("Y").then([&] {
    EXPECT_EQ(h.dump().find("Do you want to delete"), std::string::npos);  // the screen is put back
    EXPECT_EQ(h.text(5, 3, 8), "A -   ");
  });
  h.console.keys("Esc");
  h.run(PhraseListMode::Edit, slot);
  EXPECT_EQ(h.phrase(1), "");
}

TEST(PhraseListScreenTest, EndFinderMovesToTheFirstEmptySlotAfterAPhrase) {
  PhraseHome h;
  h.program.settings[Setting::PhraseListEndFinder] = "On";
  h.fill(1, 7);
  int slot = 5;
  h.console.then([&] { EXPECT_EQ(h.foreground(12, 3), 15); });  // seeks slot 8 on entry
  // E goes back to slot 5, and storing that phrase makes the finder seek slot 8 again, at row 12.
  // The text is typed after "Phrase 5.", so the field opens with the cursor at its end.
  h.console.keys("E Enter").text(" again").keys("Enter").then([&] {
    EXPECT_EQ(h.foreground(12, 3), 15);
    EXPECT_EQ(h.text(3, 3, 15), "Finder Is On ");
  });
  h.console.keys("End").then([&] { EXPECT_EQ(h.text(3, 3, 15), "Finder Is Off"); });
  h.console.keys("Esc");
  h.run(PhraseListMode::Edit, slot);
  EXPECT_EQ(slot, 8);
  EXPECT_EQ(h.phrase(5), "Phrase 5. again.");
  // The End key changes the setting itself, so the choice lasts beyond this screen.
  EXPECT_EQ(h.program.settings[Setting::PhraseListEndFinder], "Off");
}

TEST(PhraseListEditorTest, TwoPhrasesTypedForAnAreaAreOnDiskWhenLeft) {
  PhraseHome h;
  // Drops the area 1 list the fixture holds, so the editor starts without one.
  h.program.phraseList = PhraseList{};
  h.mkdir("PHRASES");
  h.console.then([&] {
    EXPECT_NE(h.row(3).find("R E C O R D    A R E A S"), std::string::npos);
    EXPECT_EQ(h.at(5, 3, " 1 - Speaking"), " 1 - Speaking");
    EXPECT_EQ(h.foreground(5, 3), 15);
  });
  h.console.keys("Down Enter").then([&] { EXPECT_NE(h.row(2).find("Record area is"), std::string::npos); });
  h.console.keys("Enter").text("$+2 reads # books a term").keys("Enter");
  h.console.keys("Down F4").text(" work is neat").keys("Enter Esc");
  h.console.then([&] { EXPECT_NE(h.row(3).find("R E C O R D    A R E A S"), std::string::npos); });
  h.console.keys("Esc");
  EditPhraseLists(h.program);
  // The lines stop at the last phrase in use, without empty quotes for the other 38 slots. Area 1
  // was only highlighted, never opened, so it gets no file.
  EXPECT_EQ(h.read("PHRASES/PHRASE2.DAT"), "\"$+2 reads # books a term.\"\r\n\"$-4 work is neat.\"\r\n");
  EXPECT_FALSE(h.exists("PHRASES/PHRASE1.DAT"));
  EXPECT_EQ(h.program.phraseListScreen.rememberedSlot[2], 2);
}

TEST(PhraseListEditorTest, AListWhoseSaveWasAbortedIsWrittenBeforeAnotherAreaIsOpened) {
  PhraseHome h;
  h.mkdir("PHRASES");
  // The limit plays the part of a full disk until lift() is called; the saved line alone is 19
  // bytes, well over 8.
  testing::FileSizeLimit full(8);
  h.console.keys("Enter Enter").text("Kept in memory").keys("Enter Esc").then([&] {
    EXPECT_TRUE(h.shows("has insufficient free disk space")) << h.dump();  // the disk is full: told so first
  }).keys("Space").then([&] {
    EXPECT_TRUE(h.shows("Cannot write to the disk")) << h.dump();
  });
  // A gives up the first save and returns to the areas with the list still unsaved. Opening area 2
  // would replace it in memory, so the save is tried again first and fails in the same way.
  h.console.keys("A Down Enter").then([&] {
    EXPECT_TRUE(h.shows("has insufficient free disk space")) << h.dump();  // the disk is full: told so first
  }).keys("Space").then([&] {
    EXPECT_TRUE(h.shows("Cannot write to the disk"));
  });
  h.console.keys("A").then([&] {
    // Area 2 is not opened while area 1's list could not be written.
    EXPECT_TRUE(h.shows("R E C O R D    A R E A S"));
    EXPECT_EQ(h.program.phraseList.area, 1);
    EXPECT_EQ(h.program.phraseList.phrase(1), "Kept in memory.");
  });
  // Area 1 shows the phrase although no file holds it, so it comes from memory. With the limit
  // lifted, leaving the list writes it.
  h.console.keys("Up Enter").then([&] {
    EXPECT_EQ(h.at(5, 3, "A - Kept in memory."), "A - Kept in memory.");
    full.lift();
  });
  h.console.keys("Esc Esc");
  EditPhraseLists(h.program);
  EXPECT_EQ(h.read("PHRASES/PHRASE1.DAT"), "\"Kept in memory.\"\r\n");
}

TEST(PhraseListEditorTest, TheSlotLastUsedInAnAreaIsWhereItsListReopens) {
  PhraseHome h;
  h.mkdir("PHRASES");
  // E is slot 5, shown at row 9. Area 2 still opens at slot 1, row 5, because the slot is
  // remembered for each area separately.
  h.console.keys("Enter E Esc");
  h.console.keys("Down Enter").then([&] { EXPECT_EQ(h.foreground(5, 3), 15); }).keys("Esc");
  h.console.keys("Up Enter").then([&] { EXPECT_EQ(h.foreground(9, 3), 15); }).keys("Esc Esc");
  EditPhraseLists(h.program);
}

}  // namespace
}  // namespace pel
