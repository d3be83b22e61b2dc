/*
 * Runs the class list editor, the sessions dialog, the merge with last year's list and the record
 * files window against scripted keys. A test sets up a ClassHome, queues keys on its console, then
 * calls the screen, which uses the script up. Checks queued with then() run at their place between
 * the keys, so they see the screen while it is still open; checks after the call look at the list
 * and settings left behind. The whole script therefore has to be queued before the call it is
 * meant for, and scriptDone() shows that no key was left over.
 */
#include "classlist/ClassListScreen.h"

#include <gtest/gtest.h>

#include "classlist/MergeClassLists.h"
#include "classlist/NameFormatting.h"
#include "classlist/PupilDetailsForm.h"
#include "data/ClassListFile.h"
#include "data/DataHome.h"
#include "data/RecordFilesListing.h"
#include "model/SettingsSchema.h"
#include "screen/KeyInput.h"
#include "shell/Startup.h"
#include "support/ScreenReference.h"

namespace pel {
namespace {

// A class list of school year 2026-27 in a fresh home directory, with a
// year group and sessions already set so the screen asks nothing on entry.
struct ClassHome : testing::DataHome {
  // School years go by the year they end in, counted from 1900: 2026-27 is 127 and last year's
  // list is 126. The year, the year group and a session count for 127 are filled in because the
  // editor asks for a missing year group or count before it takes list keys, and those questions
  // would swallow a test's script.
  ClassHome() {
    InstallDefaultSettings(program.settings);
    program.settings.areaCount = 16;
    program.startup.schoolYear = 127;
    program.startup.schoolYearText = SchoolYearText(127);
    ClearClassList(program.classList);
    program.classList.year = 127;
    program.classList.yearGroup = "Year 3";
    program.classList.sessions[127] = 190;
  }
  ClassList& list() { return program.classList; }
  // Takes the first empty slot and stores the pupil there directly, without the form or any keys.
  // The search has no upper bound of its own, so a test may add at most kClassSlots pupils. On a
  // fresh list the record numbers follow the order of the calls, starting at 1.
  void addPupil(const std::string& surname, const std::string& first, const std::string& sex = "M") {
    int slot = 1;
    while (!list().slot(slot).empty()) ++slot;
    StorePupil(program, surname, first, "", slot);
    list().slot(slot).sex = sex;
  }
  // Keys that fill in the pupil details form opened by Enter.
  void typePupil(const std::string& surname, const std::string& first, const std::string& dob = "") {
    // The first Enter opens the form on the highlighted slot, and the other three finish the
    // surname, first name and date of birth in turn. Nothing happens until a screen is run, so
    // several pupils can be queued one after another.
    console.keys("Enter").text(surname).keys("Enter").text(first).keys("Enter").text(dob).keys("Enter");
  }
  // The slot goes in as the starting highlight and comes back as the final one, which is how the
  // tests see where the highlight went. The key that ended the screen is dropped; tests that need
  // it call ClassListScreen themselves.
  void runEdit(int& slot) {
    int key = 0;
    ClassListScreen(program, ClassListMode::Edit, slot, key);
  }
  std::vector<std::string> surnames() {
    std::vector<std::string> names;
    // Stops at the first empty slot, so comparing the result with a full list of names also shows
    // that no gap was left between pupils. The bound is tested first, so a full list is not read
    // past its last slot.
    for (int n = 1; n <= kClassSlots && !list().slot(n).empty(); ++n) names.push_back(list().slot(n).surname);
    return names;
  }
};

TEST(ConvertYearGroupTest, ConvertsBothWays) {
  struct Case {
    const char* in;
    const char* out;
  };
  // The two directions are not inverses: N gives Nursery, but Nursery gives NY. The second
  // argument is what comes back for a text that is neither a known code nor a known name, such as
  // 7, Year 7 or nothing.
  for (const Case c : {Case{"N", "Nursery"}, Case{"R", "Reception"}, Case{"1", "Year 1"}, Case{"6", "Year 6"},
                       Case{"Nursery", "NY"}, Case{"Reception", "RN"}, Case{"Year 3", "Y3"}, Case{"7", "-"},
                       Case{"Year 7", "-"}, Case{"", "-"}}) {
    EXPECT_EQ(ConvertYearGroup(c.in, "-"), c.out) << c.in;
  }
}

// Slot n of the left column is on row n + 4, and colour 15 marks the highlight. Tom Smith goes
// into slot 1 and the finder moves to slot 2. Jess Adams is typed there but sorts first, so Smith
// moves down to slot 2 and the finder goes on to slot 3, row 7.
TEST(ClassListScreenTest, PupilsAreStoredInSortedOrderAndTheHighlightFollows) {
  ClassHome h;
  h.program.settings[Setting::ClassListEndFinder] = "On";
  int slot = 0;
  h.typePupil("smith", "tom", "010318");
  h.console.then([&] {
    EXPECT_EQ(h.text(5, 3, 16), " 1 - Tom Smith");
    EXPECT_EQ(h.foreground(6, 3), 15);  // the end finder moved on to slot 2
  });
  h.typePupil("adams", "jess");
  h.console.then([&] {
    EXPECT_EQ(h.text(5, 3, 17), " 1 - Jess Adams");
    EXPECT_EQ(h.text(6, 3, 16), " 2 - Tom Smith");
    EXPECT_EQ(h.foreground(7, 3), 15);
  });
  h.console.keys("Esc");
  h.runEdit(slot);
  EXPECT_EQ(h.surnames(), (std::vector<std::string>{"Adams", "Smith"}));
  EXPECT_EQ(h.list().slot(2).dateOfBirth, "010318");
  EXPECT_EQ(h.list().slot(1).recordNumber, 2);  // record numbers stay with their pupils
  EXPECT_EQ(h.list().slot(2).recordNumber, 1);
  EXPECT_EQ(slot, 3);
  EXPECT_TRUE(h.list().changed);
  EXPECT_EQ(h.program.settings[Setting::ClassListEndFinder], "On");
}

// Abbot is typed into slot 3 but sorts before Baker and Cole, so the pupil ends in slot 1 and the
// highlight goes there too. With the end finder on it would have gone to slot 4.
TEST(ClassListScreenTest, WithoutTheEndFinderTheHighlightFollowsThePupil) {
  ClassHome h;
  h.addPupil("Baker", "Ann");
  h.addPupil("Cole", "Ben");
  int slot = 3;
  h.typePupil("Abbot", "Cal");
  h.console.keys("Esc");
  h.runEdit(slot);
  EXPECT_EQ(h.surnames(), (std::vector<std::string>{"Abbot", "Baker", "Cole"}));
  EXPECT_EQ(slot, 1);
}

// On entry the finder looks for the slot after the last pupil. An empty list gives slot 1 whatever
// slot was passed in, here 7; a full list has no such slot, so the highlight stays at 12.
TEST(ClassListScreenTest, EndFinderOnAnEmptyAndAFullList) {
  {
    ClassHome h;
    h.program.settings[Setting::ClassListEndFinder] = "On";
    int slot = 7;
    h.console.keys("Esc");
    h.runEdit(slot);
    EXPECT_EQ(slot, 1);
  }
  {
    ClassHome h;
    h.program.settings[Setting::ClassListEndFinder] = "On";
    // The first letter runs through A to Z and the second changes after 26, so the names all
    // differ: PupilAA for n = 0, PupilZA for 25, PupilAB for 26.
    for (int n = 0; n < kClassSlots; ++n) h.addPupil("Pupil" + std::string(1, static_cast<char>('A' + n % 26)) +
                                                         std::string(1, static_cast<char>('A' + n / 26)),
                                                     "X");
    int slot = 12;
    h.console.keys("Esc");
    h.runEdit(slot);
    EXPECT_EQ(slot, 12);
  }
}

// End acts as a toggle and shows the new state on row 3. Switching on moves the highlight at once,
// from Baker in slot 1 to the empty slot 2 on row 6. The state is kept in the settings, so it
// outlasts the screen.
TEST(ClassListScreenTest, EndSwitchesTheEndFinder) {
  ClassHome h;
  h.addPupil("Baker", "Ann");
  int slot = 1;
  h.console.keys("End").then([&] {
    EXPECT_EQ(h.text(3, 3, 15), "Finder Is On ");
    EXPECT_EQ(h.foreground(3, 3), 11);
    EXPECT_EQ(h.foreground(6, 3), 15);  // seeks the slot after the last pupil
  });
  h.console.keys("End").then([&] {
    EXPECT_EQ(h.text(3, 3, 15), "Finder Is Off");
    EXPECT_EQ(h.foreground(3, 3), 8);
  });
  h.console.keys("Esc");
  h.runEdit(slot);
  EXPECT_EQ(h.program.settings[Setting::ClassListEndFinder], "Off");
}

// The comparison ignores the apostrophe, as NameSortKey does when it gives both spellings the key
// ONEILL-style, letters only. The changed flag is cleared after the setup so that the last check
// speaks for the refused entry alone. Space closes the message and Esc leaves the editor.
TEST(ClassListScreenTest, ADuplicateIsRefusedEvenWithDifferentPunctuation) {
  ClassHome h;
  h.addPupil("OBrien", "Tom");
  h.list().changed = false;
  int slot = 2;
  h.typePupil("O'Brien", "Tom");
  h.console.then([&] {
    EXPECT_NE(h.dump().find("Tom O'Brien is already "), std::string::npos);
    EXPECT_NE(h.dump().find("on the class list!"), std::string::npos);
  });
  h.console.keys("Space Esc");
  h.runEdit(slot);
  EXPECT_EQ(h.surnames(), (std::vector<std::string>{"OBrien"}));
  EXPECT_FALSE(h.list().changed);
  EXPECT_GE(h.console.beeps(), 1);
}

// Adams becomes Young and so moves from slot 1 to slot 3. The pupil keeps record number 1 and its
// sex, because a rename changes the existing entry rather than making a new pupil, and the
// highlight follows it.
TEST(ClassListScreenTest, ARenameMovesThePupilWithItsRecordNumberAndSex) {
  ClassHome h;
  h.addPupil("Adams", "Jess", "F");
  h.addPupil("Baker", "Ann", "F");
  h.addPupil("Cole", "Ben", "M");
  int slot = 1;
  // Surname field: Ctrl+Backspace clears it before the new name.
  h.console.keys("Enter Ctrl+Backspace").text("Young").keys("Enter Enter Enter Esc");
  h.runEdit(slot);
  EXPECT_EQ(h.surnames(), (std::vector<std::string>{"Baker", "Cole", "Young"}));
  EXPECT_EQ(slot, 3);
  EXPECT_EQ(h.list().slot(3).recordNumber, 1);
  EXPECT_EQ(h.list().slot(3).sex, "F");
}

TEST(ClassListScreenTest, DigitsSelectSlotsAndTwoQuickDigitsMakeANumber) {
  struct Case {
    const char* keys;
    double pause;
    int expected;
  };
  // Two digits join if the number is a slot and the second comes soon enough: a pause of 1.4 still
  // joins, 1.6 does not. 35 and 42 are beyond the 34 slots, so the second digit counts alone. A
  // single 0 means slot 10. After 27 the number is complete, and a further 1 starts afresh.
  for (const Case c : {Case{"2 7", 0, 27}, Case{"3 5", 0, 5}, Case{"1 0", 0, 10}, Case{"0", 0, 10},
                       Case{"2 7", 1.6, 7}, Case{"1 2", 1.4, 12}, Case{"4 2", 0, 2}, Case{"2 7 1", 0, 1}}) {
    ClassHome h;
    int slot = 1;
    const std::string keys = c.keys;
    // The pause has to fall between the first digit and the rest, so the key string is cut after
    // one character. For the case with a single 0 the rest is empty, which substr allows at the
    // end of a string.
    h.console.keys(keys.substr(0, 1)).wait(c.pause).keys(keys.substr(1)).keys("Esc");
    h.runEdit(slot);
    EXPECT_EQ(slot, c.expected) << c.keys << " with a pause of " << c.pause;
  }
}

TEST(ClassListScreenTest, ArrowsStayWithinTheColumns) {
  struct Case {
    int from;
    const char* key;
    int to;
  };
  // Each column holds 17 slots, 1 to 17 and 18 to 34, so Left and Right move by 17: from 18 Left
  // gives 1. A move with no column on that side does nothing, as with Right from 18. Down does
  // cross over, from 17 to 18, but stops at 34.
  for (const Case c : {Case{18, "Right", 35 - 17}, Case{17, "Left", 17}, Case{17, "Down", 18}, Case{18, "Left", 1},
                       Case{1, "Right", 18}, Case{1, "Up", 1}, Case{34, "Down", 34}, Case{20, "Home", 1},
                       Case{5, "Ctrl+End", 34}}) {
    ClassHome h;
    int slot = c.from;
    h.console.keys(c.key).keys("Esc");
    h.runEdit(slot);
    EXPECT_EQ(slot, c.to) << c.key << " from " << c.from;
  }
}

// With a single possible year group there is nothing to choose, so the script holds no answer.
// Filling it in still counts as an edit, and the list is marked changed so that the year group
// gets saved.
TEST(ClassListScreenTest, TheYearGroupIsSetWithoutAskingWhenOnlyOneIsPossible) {
  ClassHome h;
  h.list().yearGroup.clear();
  h.list().changed = false;
  h.program.settings[Setting::PossibleYearGroups] = "3";
  int slot = 1;
  h.console.then([&] { EXPECT_EQ(h.text(2, 62, 67), "Year 3"); }).keys("Esc");
  h.runEdit(slot);
  EXPECT_EQ(h.list().yearGroup, "Year 3");
  EXPECT_TRUE(h.list().changed);
}

TEST(ClassListScreenTest, TheYearGroupQuestionOffersTheCodes) {
  ClassHome h;
  h.list().yearGroup.clear();
  int slot = 1;
  h.console.then([&] {
    EXPECT_NE(h.dump().find("To which year group does this class belong? (N/R/1/2/3/4/5/6)"), std::string::npos);
  });
  // x is not among the codes offered and is passed over while the question stays open; r is taken
  // although the codes are shown in capitals.
  h.console.keys("x r Esc");
  h.runEdit(slot);
  EXPECT_EQ(h.list().yearGroup, "Reception");
}

// A list without a year group is not edited: one Esc ends both the question and the screen, and
// the caller gets Esc as the final key.
TEST(ClassListScreenTest, EscapeAtTheFirstYearGroupQuestionLeavesTheEditor) {
  ClassHome h;
  h.list().yearGroup.clear();
  int slot = 1;
  int key = 0;
  h.console.keys("Esc");
  ClassListScreen(h.program, ClassListMode::Edit, slot, key);
  // The local variable does not hide the other key here, because a name before :: is looked up
  // among namespaces and types only.
  EXPECT_EQ(key, key::kEscape);
  EXPECT_TRUE(h.console.scriptDone());
}

TEST(ClassListScreenTest, DeleteAsksFirstAndIgnoresEmptySlots) {
  ClassHome h;
  h.addPupil("Adams", "Jess");
  h.addPupil("Baker", "Ann");
  int slot = 1;
  h.console.keys("Del").then([&] {
    EXPECT_NE(h.dump().find("Do you want to delete Jess Adams "), std::string::npos);
    EXPECT_NE(h.dump().find("from the class list? (Y/N)"), std::string::npos);
  });
  // Backspace deletes as Delete does; on an empty slot neither key asks.
  h.console.keys("N Backspace Y Down Down Del Backspace Esc");
  h.runEdit(slot);
  EXPECT_EQ(h.surnames(), (std::vector<std::string>{"Baker"}));
  EXPECT_TRUE(h.console.scriptDone());
}

// The two names share 31 characters. After a surname of 25 there are 6 left, so Christopher is cut
// to Christ.
TEST(ClassListScreenTest, ALongSurnameLeavesTheRestOfThirtyOneForTheFirstName) {
  ClassHome h;
  int slot = 1;
  const std::string surname = "Abcdefghijklmnopqrstuvwxy";  // 25 characters
  h.typePupil(surname, "Christopher");
  h.console.keys("Esc");
  h.runEdit(slot);
  EXPECT_EQ(h.list().slot(1).surname, surname);
  EXPECT_EQ(h.list().slot(1).firstName, "Christ");
}

TEST(ClassListScreenTest, ClearingTheSurnameOffersToDelete) {
  ClassHome h;
  h.addPupil("Adams", "Jess");
  h.list().changed = false;
  int slot = 1;
  // The three Enters pass through the emptied surname, the first name and the date of birth; the
  // question comes after that. N puts nothing into the list, so Adams keeps its old name and the
  // list is not marked changed.
  h.console.keys("Enter Ctrl+Backspace Enter Enter Enter N Esc");
  h.runEdit(slot);
  EXPECT_EQ(h.surnames(), (std::vector<std::string>{"Adams"}));
  EXPECT_FALSE(h.list().changed);
}

// The new names are compared after formatting, not as typed, so adams and jess count as Adams and
// Jess. Opening the form and confirming it is not an edit either, and so causes no needless save.
TEST(ClassListScreenTest, SameNamesAgainDoNotMarkTheListChanged) {
  ClassHome h;
  h.addPupil("Adams", "Jess");
  h.list().changed = false;
  int slot = 1;
  h.console.keys("Enter Enter Enter Enter Esc");
  h.runEdit(slot);
  EXPECT_FALSE(h.list().changed);
  // Typed again in lower case: the same names once formatted.
  h.console.keys("Enter Ctrl+Backspace").text("adams").keys("Enter Ctrl+Backspace").text("jess").keys("Enter Enter Esc");
  h.runEdit(slot);
  EXPECT_EQ(h.list().slot(1).firstName, "Jess");
  EXPECT_FALSE(h.list().changed);
  EXPECT_TRUE(h.console.scriptDone());
}

TEST(ClassListScreenTest, ChooseModeAsksTheSexOfAPupilWithoutOne) {
  ClassHome h;
  // Without the first name lists the sex cannot be looked up, so the question has to be asked. The
  // pupil is also added with an empty sex, since one that is already known would be used as it is.
  h.program.reference.firstNamesMissing = true;
  h.addPupil("Adams", "Jess", "");
  int slot = 1;
  int key = 0;
  h.console.keys("Enter").then([&] {
    EXPECT_NE(h.dump().find("Is Jess Adams male or female? (M/F)"), std::string::npos);
  });
  h.console.keys("Esc");  // no answer: the screen stays
  // Enter has to be pressed again because Esc dropped the choice along with the question. The
  // answer f is stored as F, and the screen then ends with Enter as its key, as if the sex had
  // been known from the start.
  h.console.keys("Enter f");
  ClassListScreen(h.program, ClassListMode::Choose, slot, key);
  EXPECT_EQ(key, key::kEnter);
  EXPECT_EQ(h.list().slot(1).sex, "F");
}

TEST(AskPupilSexTest, TheFirstNameListsAnswerWhenTheyKnowTheName) {
  struct Case {
    const char* first;
    const char* sex;  // empty: the question is asked (and answered M)
  };
  // Case does not matter, and only the first part of a name is looked up, so Mary-Anne Jo is found
  // as Mary. Sam stands in both lists and comes out as F. A name in neither list, or an empty one,
  // leads to the question.
  for (const Case c : {Case{"tom", "M"}, Case{"Mary-Anne Jo", "F"}, Case{"Sam", "F"}, Case{"Xyzzy", ""},
                       Case{"", ""}}) {
    ClassHome h;
    h.program.reference.firstNames[0] = " Tom Sam ";
    h.program.reference.firstNames[1] = " Mary Sam ";
    h.addPupil("Adams", c.first, "");
    const bool asks = std::string(c.sex).empty();
    // The answer is queued only where a question is expected. scriptDone() then shows that it was
    // really asked, since an unused M would be left in the script.
    if (asks) h.console.keys("M");
    AskPupilSex(h.program, 1, true);
    EXPECT_EQ(h.list().slot(1).sex, asks ? "M" : c.sex) << c.first;
    EXPECT_TRUE(h.console.scriptDone());
  }
}

// Each refused count beeps once, hence two beeps for 99 and 501. A count of 0 stands for unknown,
// which is what an emptied field stores, so empty is accepted although 0 lies outside the range.
TEST(SessionsDialogTest, TakesOnlyCountsFrom100To500OrNone) {
  ClassHome h;
  h.list().changed = false;
  // 99 and 501 are refused; the field stays open until 250.
  h.console.keys("Ctrl+Backspace").text("99").keys("Enter").then([&] {
    EXPECT_NE(h.dump().find("Number of sessions in school year 2026-27: "), std::string::npos);
  });
  h.console.keys("Ctrl+Backspace").text("501").keys("Enter Ctrl+Backspace").text("250").keys("Enter");
  SessionsDialog(h.program, 127, false);
  EXPECT_EQ(h.list().sessionsOf(127), 250);
  EXPECT_TRUE(h.list().changed);
  EXPECT_EQ(h.console.beeps(), 2);
  // An empty field makes the count unknown again.
  h.console.keys("Ctrl+Backspace Enter");
  SessionsDialog(h.program, 127, false);
  EXPECT_EQ(h.list().sessionsOf(127), 0);
}

TEST(SessionsDialogTest, ClearingTheCountRemovesTheSessionsLine) {
  ClassHome h;
  int slot = 1;
  h.console.then([&] { EXPECT_EQ(h.text(3, 61, 75), " 190 sessions  "); });
  // The check covers 18 columns, more than the 15 of the text shown before, so a leftover of the
  // old line would be noticed.
  h.console.keys("Ctrl+S Ctrl+Backspace Enter").then([&] { EXPECT_EQ(h.text(3, 61, 78), std::string(18, ' ')); });
  h.console.keys("Esc");
  h.runEdit(slot);
  EXPECT_EQ(h.list().sessionsOf(127), 0);
  EXPECT_TRUE(h.list().changed);
}

// The dialog comes before the list takes any keys. The digits of 190 therefore go into its field;
// in the list itself they would select slots.
TEST(SessionsDialogTest, OpensByItselfForAYearWithoutACount) {
  ClassHome h;
  h.list().sessions[127] = 0;
  int slot = 1;
  h.console.text("190").keys("Enter").then([&] { EXPECT_EQ(h.text(3, 61, 75), " 190 sessions  "); }).keys("Esc");
  h.runEdit(slot);
  EXPECT_EQ(h.list().sessionsOf(127), 190);
}

// Writes last year's class list (2025-26) to disk.
void WriteLastYear(ClassHome& h, int pupils, const std::string& prefix) {
  ClassList last;
  ClearClassList(last);
  last.nextRecordNumber = pupils + 1;
  for (int n = 1; n <= pupils; ++n) {
    Pupil& pupil = last.slot(n);
    pupil.recordNumber = n;
    // The slower letter comes first, so the names are already in sorted order: LAA for 1, LAT for
    // 20, LBA for 27. The record numbers run from 1 in the same order.
    pupil.surname = prefix + std::string(1, static_cast<char>('A' + (n - 1) / 26)) +
                    std::string(1, static_cast<char>('A' + (n - 1) % 26));
    pupil.firstName = "Old";
    pupil.sex = "M";
  }
  h.write("-26/CLIST.DAT", ClassListBytes(last, 126));
}

TEST(MergeTest, TwentyAndFourteenMakeAFullList) {
  ClassHome h;
  WriteLastYear(h, 20, "L");
  for (int n = 0; n < 14; ++n) h.addPupil("N" + std::string(1, static_cast<char>('A' + n)), "New");
  // Read before the merge, because the merge hands out numbers from here. With 14 pupils added it
  // is 15, so last year's twenty take 15 to 34 and the next free number is 35. Their old numbers 1
  // to 20 would clash with those already in use this year.
  const int next = h.list().nextRecordNumber;
  h.console.keys("Y");
  MergeLastYearsClassList(h.program);
  EXPECT_EQ(h.surnames().size(), 34u);
  EXPECT_EQ(h.surnames().front(), "LAA");
  EXPECT_EQ(h.list().slot(1).recordNumber, next);  // last year's pupils get new numbers in order
  EXPECT_EQ(h.list().slot(2).recordNumber, next + 1);
  EXPECT_EQ(h.list().nextRecordNumber, next + 20);
  EXPECT_EQ(h.list().yearGroup, "Year 3");
  EXPECT_EQ(h.list().sessionsOf(127), 190);
  EXPECT_EQ(*h.list().year, 127);
  EXPECT_TRUE(h.list().changed);
}

// 20 and 15 make 35, one more than fits. The refusal has to leave no trace: the slots, the next
// record number and the changed flag are all compared with the state before, so a half-finished
// merge or used-up numbers would show.
TEST(MergeTest, ThirtyFivePupilsAreRefusedAndNothingChanges) {
  // Last year's names sort before this year's ("L" < "N"), so last year's
  // list runs out first, or after them ("P"), so this year's runs out first.
  for (const char* lastPrefix : {"L", "P"}) {
    SCOPED_TRACE(lastPrefix);
    ClassHome h;
    WriteLastYear(h, 20, lastPrefix);
    for (int n = 0; n < 15; ++n) h.addPupil("N" + std::string(1, static_cast<char>('A' + n)), "New");
    h.list().changed = false;
    const ClassList before = h.list();
    h.console.keys("Y").then([&] {
      EXPECT_NE(h.dump().find("Sorry!  Unable to merge since combined"), std::string::npos);
      EXPECT_NE(h.dump().find("class lists contain more than 34 pupils."), std::string::npos);
    });
    h.console.keys("Space");
    MergeLastYearsClassList(h.program);
    EXPECT_TRUE(h.console.scriptDone());
    EXPECT_EQ(h.list().slots, before.slots);
    EXPECT_EQ(h.list().nextRecordNumber, before.nextRecordNumber);
    EXPECT_FALSE(h.list().changed);
  }
}

TEST(MergeTest, MergingTheSameNamesKeepsTheListButMarksItChanged) {
  ClassHome h;
  WriteLastYear(h, 3, "L");  // LAA, LAB and LAC, first name Old, numbers 1-3
  for (const char* surname : {"LAC", "LAA", "LAB"}) h.addPupil(surname, "Old");
  // Numbers 11 to 13 differ from last year's 1 to 3, so it would show if the merge took over an
  // old entry. As all three names match, no new number is handed out and the next one stays 14.
  for (int n = 1; n <= 3; ++n) h.list().slot(n).recordNumber = 10 + n;
  h.list().nextRecordNumber = 14;
  h.list().changed = false;
  const ClassList before = h.list();
  h.console.keys("Y");
  MergeLastYearsClassList(h.program);
  EXPECT_TRUE(h.console.scriptDone());
  EXPECT_EQ(h.list().slots, before.slots);
  EXPECT_EQ(h.list().nextRecordNumber, 14);
  EXPECT_TRUE(h.list().changed);
}

// A previous list that holds no pupils ends the merge quietly: no beep, no message to close, and
// the changed flag stays off, unlike a merge of matching names, which sets it.
TEST(MergeTest, AnEmptyPreviousListLeavesTheListUnchangedWithoutAMessage) {
  ClassHome h;
  WriteLastYear(h, 0, "L");
  h.addPupil("Adams", "Jess");
  h.list().changed = false;
  const ClassList before = h.list();
  h.console.keys("Y");
  MergeLastYearsClassList(h.program);
  EXPECT_TRUE(h.console.scriptDone());
  EXPECT_EQ(h.console.beeps(), 0);
  EXPECT_EQ(h.list().slots, before.slots);
  EXPECT_EQ(h.list().nextRecordNumber, before.nextRecordNumber);
  EXPECT_FALSE(h.list().changed);
}

// LAB is in both lists and is matched by name. This year's entry wins as a whole: record number 1,
// sex F where last year's file has M, and the date of birth. LAA is only in last year's list and
// is added before it.
TEST(MergeTest, PupilsInBothYearsKeepThisYearsDetails) {
  ClassHome h;
  WriteLastYear(h, 2, "L");  // LAA and LAB, first name Old
  h.addPupil("LAB", "Old", "F");
  h.list().slot(1).dateOfBirth = "010118";
  h.console.keys("y");
  MergeLastYearsClassList(h.program);
  EXPECT_EQ(h.surnames(), (std::vector<std::string>{"LAA", "LAB"}));
  EXPECT_EQ(h.list().slot(2).recordNumber, 1);
  EXPECT_EQ(h.list().slot(2).sex, "F");
  EXPECT_EQ(h.list().slot(2).dateOfBirth, "010118");
}

TEST(MergeTest, APupilWhoseNameHasNoLettersIsNotTakenForTheEndOfTheList) {
  ClassHome h;
  WriteLastYear(h, 2, "L");
  // Blanks compare lower than letters, which puts this pupil at the front. A merge that took a
  // blank key for the end of the list would stop there and lose Adams as well.
  h.addPupil("?", "?");  // its sort key is all blanks, and it sorts first
  h.addPupil("Adams", "Jess");
  h.console.keys("Y");
  MergeLastYearsClassList(h.program);
  EXPECT_EQ(h.surnames(), (std::vector<std::string>{"?", "Adams", "LAA", "LAB"}));
  EXPECT_EQ(h.list().slot(1).recordNumber, 1);
  EXPECT_EQ(h.list().slot(2).recordNumber, 2);
}

TEST(MergeTest, AnEmptyOrMissingPreviousListChangesNothing) {
  ClassHome h;
  h.addPupil("Adams", "Jess");
  h.list().changed = true;  // unsaved edits survive the merge attempt
  h.write("-26/CLIST.DAT", "");
  h.console.keys("Y");
  MergeLastYearsClassList(h.program);
  EXPECT_EQ(h.surnames(), (std::vector<std::string>{"Adams"}));
  EXPECT_TRUE(h.list().changed);
  EXPECT_EQ(*h.list().year, 127);
  // Declining the merge is the other way out; the single N is all it asks for.
  h.console.keys("N");
  MergeLastYearsClassList(h.program);
  EXPECT_TRUE(h.console.scriptDone());
}

// Last year's file is damaged and cannot be set aside (every name for a
// damaged copy is taken), so it stays as it is and the merge ends: this
// year's list, unsaved edits included, is still the one in memory, and it
// is still this year's, so leaving the editor saves it.
TEST(MergeTest, APreviousListThatCannotBeReadChangesNothing) {
  ClassHome h;
  h.addPupil("Adams", "Jess");
  h.addPupil("Brown", "Sam");
  h.list().changed = true;
  const ClassList before = h.list();
  // The second pupil's line breaks off after the surname, which is what makes the file unreadable.
  const std::string damaged = "3,190,\"Year 2\"\r\n1,\"Ames\",\"Ann\",\"F\",\"\"\r\n2,\"Cole\"\r\n";
  h.write("-26/CLIST.DAT", damaged);
  h.write("-26/CLIST.BAD", "other");
  // Fills the numbered names BA1 to BA9 and B10 to B99. The prefix gets shorter at 10 so that the
  // extension keeps to three characters. With BAD that makes 100 names taken.
  for (int n = 1; n < 100; ++n) h.write("-26/CLIST." + std::string(n < 10 ? "BA" : "B") + std::to_string(n), "other");
  h.console.keys("Y D");
  MergeLastYearsClassList(h.program);
  EXPECT_TRUE(h.console.scriptDone());
  EXPECT_EQ(h.list().slots, before.slots);
  EXPECT_EQ(h.list().nextRecordNumber, before.nextRecordNumber);
  EXPECT_EQ(h.list().yearGroup, "Year 3");
  EXPECT_EQ(h.list().sessionsOf(127), 190);
  // Stops the test if the year is gone, since reading an empty optional on the next line would be
  // undefined.
  ASSERT_TRUE(h.list().year.has_value());
  EXPECT_EQ(*h.list().year, 127);
  EXPECT_TRUE(h.list().changed);
  EXPECT_EQ(h.read("-26/CLIST.DAT"), damaged);
}

TEST(MergeTest, CtrlMDoesNothingInTheFirstSchoolYear) {
  ClassHome h;
  h.program.startup.schoolYear = 93;
  h.program.startup.schoolYearText = SchoolYearText(93);
  // The count for year 93 is needed here too, or the sessions dialog would open first and take the
  // keys. A merge question after Ctrl+M would likewise use up the Esc meant for the editor.
  h.list().sessions[93] = 190;
  int slot = 1;
  h.console.keys("Ctrl+M Esc");
  h.runEdit(slot);
  EXPECT_TRUE(h.console.scriptDone());
}

TEST(RecordFilesTest, SevenFilesMakeTwoLinesInAWindowOfEight) {
  ClassHome h;
  h.mkdir("RECORDS");
  for (const char* name : {"A1", "B2", "C3", "D4", "E5", "F6", "G7"}) h.write(std::string("RECORDS/") + name + ".REC", "x");
  h.write("RECORDS/OTHER.TXT", "x");
  h.program.settings[Setting::WordProcessorDirectory] = "C:\\RECORDS\\";
  h.console.then([&] {
    const std::string screen = h.dump();
    EXPECT_NE(screen.find("Record files *.REC in C:\\RECORDS are:"), std::string::npos);
    EXPECT_NE(screen.find("Bytes free on drive C:."), std::string::npos);
    EXPECT_EQ(screen.find("OTHER"), std::string::npos);
    // Five names to a line in columns of 14, then the other two.
    EXPECT_NE(screen.find("A1.REC        B2.REC        C3.REC        D4.REC        E5.REC"), std::string::npos);
    EXPECT_NE(screen.find("F6.REC        G7.REC "), std::string::npos);
    // Height 8: rows 9-16 on a 25-row screen.
    EXPECT_EQ(h.cell(9, 5).ch, 0xC9);
    EXPECT_EQ(h.cell(16, 5).ch, 0xC8);
  });
  h.console.keys("Space");
  ShowRecordFiles(h.program);
  EXPECT_EQ(h.program.errors.context, 0);
}

TEST(RecordFilesTest, MoreThanEightyFilesShowTheFirstEighty) {
  ClassHome h;
  h.mkdir("RECORDS");
  // Starting at 101 gives every name three digits, so alphabetical order is also number order. The
  // eightieth file is R180, and R181 is the first one left out.
  for (int n = 1; n <= 85; ++n) h.write("RECORDS/R" + std::to_string(100 + n) + ".REC", "x");
  h.program.settings[Setting::WordProcessorDirectory] = "C:\\RECORDS\\";
  h.console.then([&] {
    const std::string screen = h.dump();
    EXPECT_NE(screen.find("R176.REC      R177.REC      R178.REC      R179.REC      R180.REC"), std::string::npos);
    EXPECT_EQ(screen.find("R181"), std::string::npos);
    // Sixteen lines of names: a window of height 22, rows 2-23.
    EXPECT_EQ(h.cell(2, 5).ch, 0xC9);
    EXPECT_EQ(h.cell(23, 5).ch, 0xC8);
  });
  h.console.keys("Space");
  ShowRecordFiles(h.program);
}

// The screen is recorded before the call and compared after it, so the message window has to put
// back what it covered.
TEST(RecordFilesTest, ADirectoryWithoutRecordFilesSaysSo) {
  ClassHome h;
  h.mkdir("RECORDS");
  h.program.settings[Setting::WordProcessorDirectory] = "C:\\RECORDS\\";
  const std::string before = h.dump(0, true);
  h.console.then([&] {
    const std::string screen = h.dump();
    EXPECT_NE(screen.find("The directory C:\\RECORDS currently contains "), std::string::npos);
    EXPECT_NE(screen.find("no record files (extension *.REC)."), std::string::npos);
  });
  h.console.keys("Esc");
  ShowRecordFiles(h.program);
  EXPECT_EQ(h.dump(0, true), before);
}

TEST(ClassListScreenTest, MatchesItsReference) {
  ClassHome h;
  h.addPupil("Adams", "Jess", "F");
  h.addPupil("Brown", "Sam");
  h.addPupil("O'Neill", "Kim", "F");
  h.mkdir("-27");
  // EditClassList takes no slot argument; the highlight starts from this stored one, here on
  // Brown.
  h.program.classListScreen.currentSlot = 2;
  h.console.then([&] { EXPECT_TRUE(testing::MatchesScreenReference(h.program.video(), "class_list")); });
  h.console.keys("Esc");
  EditClassList(h.program);
}

}  // namespace
}  // namespace pel
