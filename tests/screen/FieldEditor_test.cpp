/*
 * Plays scripted keys into the line editor and compares the texts, the cursor and the screen with
 * what a user should get. keys and text queue input and then queues a look at the screen between
 * two keys; nothing of this runs until EditLine or EditField is called, so the script must be
 * complete before that. EditLine edits one string and hands back the cursor, while EditField works
 * through a form with one string per entry, checks and finishes them at the end, and returns false
 * after Esc. The last test sends the frames through the terminal renderer as well, to measure its
 * output.
 */
#include "screen/FieldEditor.h"

#include <gtest/gtest.h>

#include "screen/platform/TerminalOutput.h"

#include "screen/ErrorHandling.h"
#include "screen/Screen.h"
#include "screen/ScreenKit.h"
#include "support/ProgramHarness.h"

namespace pel {
namespace {

using testing::ProgramHarness;

// One date field at row 10, column 20, as the pupil form has it.
bool EditDate(ProgramHarness& h, std::string& date) {
  // EditField changes its vector in place, one string for each form entry, so the date is copied
  // in here and back out after the edit.
  std::vector<std::string> fields{date};
  // The width is 8 and the length 6 because the two slashes are shown but not stored: 05/12/99 on
  // the screen is 051299 in the text.
  const FormField form[] = {
      {.row = 10, .column = 20, .width = 8, .maxLength = 6, .lastRow = 10, .kind = FieldKind::Date, .squeezeBlanks = 0},
  };
  const bool done = EditField(h.program, fields, form, HelpTopic::MainMenu);
  date = fields[0];
  return done;
}

TEST(EditFieldDateTest, SpacesAndTabFillTheGroups) {
  struct Case {
    const char* start;
    const char* keys;
    const char* shown;
    const char* text;
  };
  // Space and Tab depend on what the group holds. After a lone 5, Space completes it to 05; at the
  // start of an empty group it types a 0; on a digit already there it only steps over it. That is
  // why Home Space 5 turns 111299 into 151299.
  for (const Case c : {Case{"", "5 Space 1 2 9 9", "05/12/99", "051299"},
                       Case{"", "5 Space Space 3", "05/03/  ", "0503"},    // Space at a group's start: 0
                       Case{"", "Space", "0 /  /  ", "0"},
                       Case{"", "1 Tab 2", "01/2 /  ", "012"},
                       Case{"", "0 1 0 1 9 9 5", "01/01/99", "010199"},    // a full date takes no more
                       Case{"", "a - /", "  /  /  ", ""},                 // digits only
                       Case{"121299", "Home Tab 0 3", "12/03/99", "120399"},  // Tab: to the next group
                       Case{"111299", "Home Space 5", "15/12/99", "151299"},  // Space: one digit on
                       Case{"111299", "Home Ins 2", "11/12/99", "111299"}}) {  // Ins: no seventh digit
    ProgramHarness h;
    std::string date = c.start;
    // The look at the screen has to come before Enter, which ends the edit. Columns 20 to 27 are
    // both included and make up the eight cells of the date.
    h.console.keys(c.keys).then([&] { EXPECT_EQ(h.text(10, 20, 27), c.shown) << c.keys; }).keys("Enter");
    EXPECT_TRUE(EditDate(h, date));
    EXPECT_EQ(date, c.text) << c.keys;
  }
}

TEST(EditFieldDateTest, CursorStandsOnTheDigitBeingTyped) {
  ProgramHarness h;
  std::string date;
  // Digits stand in columns 20, 21, 23, 24, 26 and 27, with slashes in 22 and 25. The cursor skips
  // a slash as soon as a group is full, and after six digits it stands at 20 + 8 = 28.
  h.console.keys("1").then([&] {
    EXPECT_EQ(CursorColumn(h.program), 21);
    EXPECT_TRUE(h.program.video().cursorBlock()) << "a date is typed over";
  });
  h.console.keys("2").then([&] { EXPECT_EQ(CursorColumn(h.program), 23) << "past the slash"; });
  h.console.keys("1 2 9 9").then([&] { EXPECT_EQ(CursorColumn(h.program), 28) << "after the last digit"; });
  h.console.keys("Enter");
  EditDate(h, date);
}

TEST(EditFieldTest, NumberFieldsTakeDigitsAndAMinusOnlyWithFourCharacters) {
  struct Case {
    int maxLength;
    const char* keys;
    const char* text;
  };
  // With length 4 the sign comes on top of four digits, so the 5 in "- 1 2 3 4 5" is refused but
  // the 4 is not. A minus is taken only at the very front and only once, and a digit typed in
  // front of it is dropped.
  for (const Case c : {Case{4, "- 1 2 3 4 5", "-1234"},       // the minus sign is a fifth character
                       Case{4, "1 2 3 4 5", "1234"},
                       Case{4, "- 1 2 Home 9", "-12"},         // nothing in front of the minus
                       Case{4, "1 2 Home -", "-12"},
                       Case{4, "- 1 Home -", "-1"},            // one minus sign only
                       Case{4, "1 - 2", "12"},                 // not after the first character
                       Case{3, "- 1", "1"},                    // other lengths have no sign
                       Case{4, "a Space F1 Ctrl+M 7", "7"}}) {  // letters and insertions are ignored
    ProgramHarness h;
    std::vector<std::string> fields{""};
    h.console.keys(c.keys).keys("Enter");
    const FormField form[] = {
        {.row = 10, .column = 20, .width = 6, .maxLength = c.maxLength, .lastRow = 10,
         .kind = FieldKind::Number, .squeezeBlanks = 0},
    };
    EXPECT_TRUE(EditField(h.program, fields, form, HelpTopic::MainMenu));
    EXPECT_EQ(fields[0], c.text) << c.keys;
  }
}

TEST(EditLineTest, AFullFieldEnteredAtItsFaultIsTypedOver) {
  ProgramHarness h;
  SetColour(h.program, 15, 6);
  std::string text = "abcd";
  // A negative cursor asks for the end of the text and marks that cell: four characters from
  // column 10 put it at column 14, in colour 10 instead of 15. As the text is already at its
  // length of 4, x and y replace a and b.
  int cursor = -1;
  h.console.then([&] {
    EXPECT_TRUE(h.program.video().cursorBlock());
    EXPECT_EQ(CursorColumn(h.program), 14);
    EXPECT_EQ(h.foreground(10, 14), 10) << "the cell at fault is marked";
  });
  h.console.keys("Home").then([&] { EXPECT_EQ(h.foreground(10, 14), 15) << "on entry only"; });
  h.console.keys("x y Enter");
  EditLine(h.program, text, 10, 10, 10, 4, 10, 0, 1, cursor, HelpTopic::MainMenu);
  EXPECT_EQ(text, "xycd");
  EXPECT_EQ(cursor, 2);
}

// The text is as full as in the test before, but entered without a fault: no mark, and insert
// mode, so x and y find no room and are dropped.
TEST(EditFieldTest, FieldsAreEnteredAtTheirEndInInsertMode) {
  ProgramHarness h;
  std::vector<std::string> fields{"abcd"};
  h.console.then([&] {
    EXPECT_FALSE(h.program.video().cursorBlock());
    EXPECT_EQ(CursorColumn(h.program), 14);
    EXPECT_EQ(h.foreground(10, 14), 15);
  });
  h.console.keys("x Home y Enter");  // full: nothing more goes in
  const FormField form[] = {
      {.row = 10, .column = 10, .width = 10, .maxLength = 4, .lastRow = 10, .squeezeBlanks = 0},
  };
  EXPECT_TRUE(EditField(h.program, fields, form, HelpTopic::MainMenu));
  EXPECT_EQ(fields[0], "abcd");
}

// Editing keys on one line: text "one two three" unless the case says otherwise.
TEST(EditLineTest, EditingKeys) {
  struct Case {
    const char* keys;
    int cursor;
    const char* text;
    int cursorAfter;
    // A deletion of any size replaces the buffer, even a single Backspace or Del; moving the
    // cursor or a key with nothing to delete leaves it alone.
    const char* cut;  // the text cut buffer afterwards ("keep" when untouched)
    // Cases that leave out the last three values edit "one two three" as kind 1 with room for 40
    // characters.
    int kind = 1;
    int maxLength = 40;
    const char* start = "one two three";
  };
  // Cursor values count from 0: the words start at 0, 4 and 8, and 13 is the end. Ctrl+Backspace
  // at 13 therefore cuts positions 8 to 12 and leaves the cursor at 8, while Ctrl+Del at 0 takes
  // the blank after the word along and cuts "one ".
  for (const Case c : {
           // An insertion goes in whole or not at all. Pasting "keep" into 13 characters needs 17,
           // so a length of 16 refuses it and 17 takes it; F1 needs three places, and "ab" with a
           // length of 4 has only two.
           Case{"Ctrl+Left", 13, "one two three", 8, "keep"},
           Case{"Ctrl+Left Ctrl+Left", 13, "one two three", 4, "keep"},
           Case{"Ctrl+Left", 6, "one two three", 4, "keep"},  // inside a word: its start
           Case{"Ctrl+Left", 4, "one two three", 0, "keep"},  // in the first word: the start
           Case{"Ctrl+Right", 0, "one two three", 4, "keep"},
           Case{"Ctrl+Right", 3, "one two three", 4, "keep"},  // from a blank: just past it
           Case{"Ctrl+Right", 8, "one two three", 13, "keep"},
           Case{"Ctrl+Backspace", 13, "one two ", 8, "three"},
           Case{"Ctrl+Backspace", 4, "two three", 0, "one "},
           Case{"Ctrl+Home", 8, "three", 0, "one two "},
           Case{"Ctrl+Del", 0, "two three", 0, "one "},
           Case{"Ctrl+Del", 8, "one two ", 8, "three"},
           Case{"Ctrl+End", 4, "one ", 4, "two three"},
           Case{"Backspace", 4, "onetwo three", 3, " "},
           Case{"Backspace", 0, "one two three", 0, "keep"},
           Case{"Del", 4, "one wo three", 4, "t"},
           Case{"Del", 13, "one two three", 13, "keep"},
           Case{"Home", 7, "one two three", 0, "keep"},
           Case{"End", 2, "one two three", 13, "keep"},
           Case{"Left Left Right", 13, "one two three", 12, "keep"},
           Case{"Right", 13, "one two three", 13, "keep"},
           Case{"Left", 0, "one two three", 0, "keep"},
           Case{"Ctrl+Backspace Shift+Ins", 8, "one two three", 8, "two ", 1, 13},
           Case{"Shift+Ins", 0, "one two three", 0, "keep", 1, 16},  // "keep" does not fit
           Case{"Shift+Ins", 3, "onekeep two three", 7, "keep", 1, 17},
           Case{"Ins x", 0, "xne two three", 1, "keep"},
           Case{"F1", 0, "$-1", 3, "keep", 1, 40, ""},
           Case{"F11 F12", 0, "^AV^AJ", 6, "keep", 1, 40, ""},
           Case{"F1", 2, "ab", 2, "keep", 1, 4, "ab"},  // three more do not fit
           Case{"Ctrl+2 Ctrl+O Ctrl+D Ctrl+B Ctrl+M", 0, "\xFD\xF8\xF6\xE1\xC4\xC4", 6, "keep", 1, 40, ""},
           Case{"Space a Space", 0, "a ", 2, "keep", 1, 40, ""},  // no blank to start with
           Case{"Tab Shift+Tab Down Up x", 3, "abcx", 4, "keep", 1, 40, "abc"},  // no neighbours, one line
       }) {
    ProgramHarness h;
    std::string text = c.start;
    int cursor = c.cursor;
    // A known text in the buffer tells an untouched buffer from an overwritten one, and its four
    // characters are what the paste cases count on.
    h.program.editor.cutBuffers[1] = "keep";
    h.console.keys(c.keys).keys("Enter");
    EditLine(h.program, text, 10, 10, 40, c.maxLength, 10, 0, c.kind, cursor, HelpTopic::MainMenu);
    EXPECT_EQ(text, c.text) << c.keys << " @" << c.cursor;
    EXPECT_EQ(cursor, c.cursorAfter) << c.keys << " @" << c.cursor;
    EXPECT_EQ(h.program.editor.cutBuffers[1], c.cut) << c.keys << " @" << c.cursor;
  }
}

TEST(EditLineTest, ErrorContextIsNineExactlyWhileALineIsEdited) {
  ProgramHarness h;
  std::string text;
  int cursor = 0;
  h.console.then([&] { EXPECT_EQ(h.program.errors.context, context::kEditingLine); }).keys("a Enter");
  EditLine(h.program, text, 10, 10, 10, 10, 10, 0, 1, cursor, HelpTopic::MainMenu);
  EXPECT_EQ(h.program.errors.context, context::kNone);
  EXPECT_FALSE(h.program.video().cursorVisible());
  // Leaving with Esc must reset the context just as Enter does. The marker replaces the text, so
  // the "a" typed before is gone and a caller has to test for the marker before using the string.
  h.console.keys("Esc");
  EditLine(h.program, text, 10, 10, 10, 10, 10, 0, 1, cursor, HelpTopic::MainMenu);
  EXPECT_EQ(h.program.errors.context, context::kNone);
  EXPECT_EQ(text, kEscapeMarker);
}

TEST(EditLineTest, HelpLeavesTheLineBeingEdited) {
  ProgramHarness h;
  std::string text = "ab";
  int cursor = 1;
  // Without a help file, help shows its failure message, closed with Space.
  h.console.keys("Ctrl+H Space").then([&] {
    // Help puts its own screen over the edit, so the context, the cursor and the line must all be
    // restored. The Space that closes the message must not reach the line, or the text would not
    // end as "axb".
    EXPECT_EQ(h.program.errors.context, context::kEditingLine) << "set again after help";
    EXPECT_TRUE(h.program.video().cursorVisible());
    EXPECT_EQ(h.text(10, 10, 11), "ab");
  }).keys("x Enter");
  EditLine(h.program, text, 10, 10, 10, 10, 10, 0, 1, cursor, HelpTopic::RecordAreas);
  EXPECT_EQ(text, "axb");
}

TEST(EditLineTest, KeysTypedAheadAreDiscarded) {
  ProgramHarness h;
  std::string text;
  int cursor = 0;
  // The first x and Enter are waiting before the edit begins. If they were not thrown away, the
  // edit would end at once with "x".
  h.console.typeAhead("x Enter").keys("y Enter");
  EditLine(h.program, text, 10, 10, 10, 10, 10, 0, 1, cursor, HelpTopic::MainMenu);
  EXPECT_EQ(text, "y");
}

TEST(EditFieldTest, ACutWordIsPastedIntoALaterForm) {
  ProgramHarness h;
  std::vector<std::string> first{"reads well"};
  // The cursor starts at the end, so this cuts "well". The buffer belongs to the program and not
  // to the form, which lets the second form paste it.
  h.console.keys("Ctrl+Backspace Enter");
  const FormField form[] = {
      {.row = 10, .column = 10, .width = 30, .maxLength = 30, .lastRow = 10, .squeezeBlanks = 3},
  };
  EXPECT_TRUE(EditField(h.program, first, form, HelpTopic::MainMenu));
  EXPECT_EQ(first[0], "reads ");

  // The buffers are per kind: the number field of the later form has its own.
  std::vector<std::string> later{"Tom ", "12"};
  h.console.keys("Shift+Ins Tab Shift+Ins Enter");
  const FormField laterForm[] = {
      {.row = 10, .column = 10, .width = 30, .maxLength = 30, .lastRow = 10, .squeezeBlanks = 3},
      {.row = 12, .column = 10, .width = 30, .maxLength = 3, .lastRow = 12,
       .kind = FieldKind::Number, .squeezeBlanks = 3},
  };
  EXPECT_TRUE(EditField(h.program, later, laterForm, HelpTopic::MainMenu));
  EXPECT_EQ(later[0], "Tom well");
  EXPECT_EQ(later[1], "12");
}

TEST(EditFieldTest, TabAndShiftTabStopAtTheEnds) {
  ProgramHarness h;
  std::vector<std::string> fields{"a", "b"};
  // Shift+Tab in the first field and Tab in the last stay where they are, so x and z still go into
  // the field being edited. "ax" ends at column 20 + 2 = 22. Of the last two Enters, the first
  // moves on to field 2 and the second ends the form.
  h.console.keys("Shift+Tab x Tab").then([&] { EXPECT_EQ(CursorRow(h.program), 12); });
  h.console.keys("y Tab z").then([&] { EXPECT_EQ(CursorRow(h.program), 12) << "Tab in the last field"; });
  h.console.keys("Shift+Tab").then([&] { EXPECT_EQ(CursorColumn(h.program), 22) << "back at the end of field 1"; });
  h.console.keys("q Enter Enter");
  const FormField form[] = {
      {.row = 10, .column = 20, .width = 10, .maxLength = 10, .lastRow = 10},
      {.row = 12, .column = 20, .width = 10, .maxLength = 10, .lastRow = 12},
  };
  EXPECT_TRUE(EditField(h.program, fields, form, HelpTopic::MainMenu));
  EXPECT_EQ(fields[0], "axq");
  EXPECT_EQ(fields[1], "byz");
}

TEST(EditFieldTest, AFailedCheckReopensTheFieldThenGoesOnToTheNext) {
  ProgramHarness h;
  SetColour(h.program, 15, 6);
  std::vector<std::string> fields{"1", "95", "3"};
  // Checks run only after Enter in the last field. Kind 9 stops at 90, so 95 fails on its last
  // character, at column 20 + 1 = 21. The field is then typed over: Left and 4 make it 45, and
  // Enter goes on to field 3 instead of ending the form.
  h.console.keys("Enter Enter Enter").then([&] {
    EXPECT_EQ(h.console.beeps(), 1);
    EXPECT_EQ(CursorRow(h.program), 12);
    EXPECT_EQ(CursorColumn(h.program), 21) << "on the last character";
    EXPECT_EQ(h.foreground(12, 21), 10);
    EXPECT_TRUE(h.program.video().cursorBlock()) << "a full field is typed over";
  });
  h.console.keys("Left 4 Enter").then([&] { EXPECT_EQ(CursorRow(h.program), 14) << "field 3 comes again"; });
  h.console.keys("Enter");
  const FormField form[] = {
      {.row = 10, .column = 20, .width = 5, .maxLength = 2, .lastRow = 10,
       .kind = FieldKind::Number, .squeezeBlanks = 0},
      {.row = 12, .column = 20, .width = 5, .maxLength = 2, .lastRow = 12,
       .kind = FieldKind::Number, .squeezeBlanks = 0, .check = 9},
      {.row = 14, .column = 20, .width = 5, .maxLength = 2, .lastRow = 14,
       .kind = FieldKind::Number, .squeezeBlanks = 0},
  };
  EXPECT_TRUE(EditField(h.program, fields, form, HelpTopic::MainMenu));
  EXPECT_EQ(fields, (std::vector<std::string>{"1", "45", "3"}));
  EXPECT_EQ(h.console.beeps(), 1);
}

TEST(EditFieldTest, TheFirstFailingFieldIsReopenedAndTheChecksRunAgain) {
  ProgramHarness h;
  // Both fields fail; the second is only reported once the first is right.
  std::vector<std::string> fields{"-", "101399"};
  // Each pass stops at the first failure. The lone minus is reported first, and Del and 5 replace
  // it; Enter then only moves on to the date, and the next Enter starts the checks again. Month 13
  // fails at its second digit, cursor 3, and the one slash before it makes that column 20 + 3 + 1
  // = 24.
  h.console.keys("Enter Enter").then([&] { EXPECT_EQ(CursorRow(h.program), 10); });
  h.console.keys("Del 5 Enter").then([&] { EXPECT_EQ(CursorRow(h.program), 12); });
  h.console.keys("Enter").then([&] {
    EXPECT_EQ(h.console.beeps(), 2);
    EXPECT_EQ(CursorRow(h.program), 12);
    EXPECT_EQ(CursorColumn(h.program), 24) << "the month's second digit";
  });
  h.console.keys("2 Enter");
  const FormField form[] = {
      {.row = 10, .column = 20, .width = 8, .maxLength = 4, .lastRow = 10,
       .kind = FieldKind::Number, .squeezeBlanks = 0, .check = 2},
      {.row = 12, .column = 20, .width = 8, .maxLength = 6, .lastRow = 12,
       .kind = FieldKind::Date, .squeezeBlanks = 0, .check = 4},
  };
  EXPECT_TRUE(EditField(h.program, fields, form, HelpTopic::MainMenu));
  EXPECT_EQ(fields, (std::vector<std::string>{"5", "101299"}));
}

TEST(EditFieldTest, AnIllegalPhraseShowsTheMessageAndReopensAtTheCode) {
  ProgramHarness h;
  std::vector<std::string> fields{"$2 likes it"};
  h.console.keys("Enter").then([&] { EXPECT_EQ(h.text(8, 18, 52), "You have entered an illegal phrase!"); });
  h.console.keys("Space").then([&] {
    EXPECT_EQ(CursorColumn(h.program), 5);
    EXPECT_EQ(h.foreground(13, 5), 10);
    EXPECT_EQ(h.text(13, 5, 15), "$2 likes it");
  });
  // The plus is sent through text because in keys it joins the parts of a key name, as in Ctrl+H.
  // The field is not full, so it is reopened in insert mode and the plus goes in after the dollar
  // sign.
  h.console.keys("Right").text("+").keys("Enter");
  const FormField form[] = {
      {.row = 13, .column = 5, .width = 71, .maxLength = 253, .lastRow = 17,
       .squeezeBlanks = 3, .check = 1, .finish = 1},
  };
  EXPECT_TRUE(EditField(h.program, fields, form, HelpTopic::PhraseEntry));
  EXPECT_EQ(fields[0], "$+2 likes it.");
  EXPECT_EQ(h.console.beeps(), 1) << "the message's own beep only";
}

TEST(EditFieldTest, BlanksAreSqueezedAndFieldsFinishedAtTheEnd) {
  ProgramHarness h;
  h.program.settings[Setting::FractionCreation] = "On";
  std::vector<std::string> fields{"", ""};
  // Four blanks are cut to one because the first field keeps the form's default for squeezeBlanks.
  // Then 1/2 becomes the single fraction character and the full stop is added. In the second
  // field, finish 3 reduces 007 to 7.
  h.console.text("good    work 1/2").keys("Tab 0 0 7 Enter");
  const FormField form[] = {
      {.row = 10, .column = 10, .width = 30, .maxLength = 30, .lastRow = 10, .finish = 1},
      {.row = 12, .column = 10, .width = 30, .maxLength = 3, .lastRow = 12,
       .kind = FieldKind::Number, .squeezeBlanks = 0, .finish = 3},
  };
  EXPECT_TRUE(EditField(h.program, fields, form, HelpTopic::MainMenu));
  EXPECT_EQ(fields[0], "good work \xAB.");
  EXPECT_EQ(fields[1], "7");
}

TEST(EditFieldTest, EscapeAbandonsTheFormWithoutChecks) {
  ProgramHarness h;
  std::vector<std::string> fields{"95", "x"};
  // 95 is over the limit of check 9, so a check would have beeped. Esc marks only the field it was
  // pressed in; the other keeps its text, and the false result is what tells the caller not to use
  // the form.
  h.console.keys("Tab Esc");
  const FormField form[] = {
      {.row = 10, .column = 20, .width = 5, .maxLength = 2, .lastRow = 10,
       .kind = FieldKind::Number, .squeezeBlanks = 0, .check = 9},
      {.row = 12, .column = 20, .width = 5, .maxLength = 2, .lastRow = 12, .squeezeBlanks = 0},
  };
  EXPECT_FALSE(EditField(h.program, fields, form, HelpTopic::MainMenu));
  EXPECT_EQ(fields[0], "95");
  EXPECT_EQ(fields[1], kEscapeMarker);
  EXPECT_EQ(h.console.beeps(), 0);
}

TEST(EditFieldTest, NegativeMaximumLengthsShareThirtyOneCharacters) {
  ProgramHarness h;
  std::vector<std::string> fields{"", "Abcdefghijklmnopqrstuvwxyz12"};  // 28 characters
  // The second text already takes 28 of the 31 characters, which leaves 3 for the first: "Thomas"
  // stops at "Tho". The two are then at 31 together, so the x in the second field is refused as
  // well.
  h.console.text("Thomas").keys("Tab").text("x").keys("Enter");
  const FormField form[] = {
      {.row = 11, .column = 20, .width = 25, .maxLength = -2, .lastRow = 11},
      {.row = 13, .column = 20, .width = 25, .maxLength = -1, .lastRow = 13},
  };
  EXPECT_TRUE(EditField(h.program, fields, form, HelpTopic::MainMenu));
  EXPECT_EQ(fields[0], "Tho");
  EXPECT_EQ(fields[1], "Abcdefghijklmnopqrstuvwxyz12");

  // Never more than 25 for one of them.
  std::vector<std::string> alone{"", ""};
  // With the partner empty, 31 would be left, but the limit of 25 stops the typing at y, the 25th
  // letter.
  h.console.text("abcdefghijklmnopqrstuvwxyz0123").keys("Enter Enter");
  const FormField aloneForm[] = {
      {.row = 11, .column = 20, .width = 30, .maxLength = -2, .lastRow = 11},
      {.row = 13, .column = 20, .width = 30, .maxLength = -1, .lastRow = 13},
  };
  EXPECT_TRUE(EditField(h.program, alone, aloneForm, HelpTopic::MainMenu));
  EXPECT_EQ(alone[0], "abcdefghijklmnopqrstuvwxy");
}

// Up and Down keep the column within the wrapped line. The text holds 10 characters on the first
// row, so the end, position 19, is column 9 of the second row, and Up leads to position 9. Three
// steps left of the end is column 6, and Up from there leads to position 6, inside "bbbb". Home
// goes to the start of the whole field, not of the row.
TEST(EditFieldTest, UpAndDownFollowTheWrappedLines) {
  struct Case {
    const char* keys;
    const char* text;
  };
  // "aaaa bbbb " on row 10, "cccc dddd" on row 11; the cursor starts at the end.
  for (const Case c : {Case{"Up X", "aaaa bbbbX cccc dddd"},         // column 9 of line 1: the break's blank
                       Case{"Home Down X", "aaaa bbbb Xcccc dddd"},
                       Case{"Left Left Left Up X", "aaaa bXbbb cccc dddd"},
                       Case{"Down X", "aaaa bbbb cccc ddddX"},        // no line below
                       Case{"Ctrl+Up X", "aaaa bbbbX cccc dddd"},
                       Case{"Home Ctrl+Down X", "aaaa bbbb Xcccc dddd"},
                       Case{"Home Up X", "Xaaaa bbbb cccc dddd"}}) {  // already on the first row
    ProgramHarness h;
    std::vector<std::string> fields{"aaaa bbbb cccc dddd"};
    h.console.keys(c.keys).keys("Enter");
    const FormField form[] = {
        {.row = 10, .column = 20, .width = 10, .maxLength = 40, .lastRow = 13, .squeezeBlanks = 3},
    };
    EXPECT_TRUE(EditField(h.program, fields, form, HelpTopic::MainMenu));
    EXPECT_EQ(fields[0], c.text) << c.keys;
  }
}

TEST(EditFieldTest, DownInAOneLineFieldDoesNothing) {
  ProgramHarness h;
  std::vector<std::string> fields{"abc def"};
  // Two steps left of the end is position 5, between d and e. Neither Down key may move the
  // cursor, or the x would land elsewhere.
  h.console.keys("Left Left Down Ctrl+Down x Enter");
  const FormField form[] = {
      {.row = 10, .column = 20, .width = 10, .maxLength = 10, .lastRow = 10, .squeezeBlanks = 3},
  };
  EXPECT_TRUE(EditField(h.program, fields, form, HelpTopic::MainMenu));
  EXPECT_EQ(fields[0], "abc dxef");
}

TEST(EditFieldTest, ABlankTypedAtTheEndOfAFullLineMovesTheCursorToTheNextRow) {
  ProgramHarness h;
  std::vector<std::string> fields{"aaaaa"};
  // Five letters fill the row of width 5, so the blank is the sixth character and falls at the
  // break. It is stored but takes no cell on the next row, and b appears in that row's first
  // column.
  h.console.keys("Space").then([&] {
    EXPECT_EQ(CursorRow(h.program), 11);
    EXPECT_EQ(CursorColumn(h.program), 20);
  });
  h.console.keys("b").then([&] { EXPECT_EQ(h.text(11, 20, 20), "b"); }).keys("Enter");
  const FormField form[] = {
      {.row = 10, .column = 20, .width = 5, .maxLength = 20, .lastRow = 12, .squeezeBlanks = 3},
  };
  EXPECT_TRUE(EditField(h.program, fields, form, HelpTopic::MainMenu));
  EXPECT_EQ(fields[0], "aaaaa b");
}

TEST(EditFieldTest, FormsMoveDownOnTallerScreens) {
  struct Case {
    int rows;
    int offset;
  };
  // Form rows are meant for 25 lines, and taller screens push them down by half of the extra
  // lines, rounded down: (50 - 25) / 2 gives 12. The form keeps row 10, and the editor adds the
  // offset.
  for (const Case c : {Case{25, 0}, Case{43, 9}, Case{50, 12}}) {
    ProgramHarness h;
    ASSERT_TRUE(h.program.machine.setScreenRows(c.rows));
    EXPECT_EQ(FormRowOffset(h.program), c.offset);
    std::vector<std::string> fields{"abc"};
    h.console.then([&] { EXPECT_EQ(CursorRow(h.program), 10 + c.offset); }).keys("Enter");
    const FormField form[] = {
        {.row = 10, .column = 20, .width = 10, .maxLength = 10, .lastRow = 10, .squeezeBlanks = 3},
    };
    EXPECT_TRUE(EditField(h.program, fields, form, HelpTopic::MainMenu));
    EXPECT_EQ(h.text(10 + c.offset, 20, 22), "abc") << c.rows;
  }
}

}  // namespace
}  // namespace pel

namespace pel {
namespace {

// A headless console that also sends each frame through the terminal
// renderer, counting what would be written.
struct RenderingConsole : HeadlessConsole {
  // The renderer lives as long as the console, so it can compare a frame with the one before and
  // write only what differs.
  TerminalRenderer renderer;
  int writes = 0;
  size_t bytes = 0;
  std::string last;
  void present(const VideoMemory& video) override {
    HeadlessConsole::present(video);
    std::string out;
    renderer.render(video, out);
    // A frame that leaves the terminal as it was gives no output and is not counted as a write.
    if (!out.empty()) {
      ++writes;
      bytes += out.size();
      last = out;
    }
  }
};

TEST(FormFrames, MovingToTheNextFieldIsOneSmallFrame) {
  RenderingConsole console;
  Program program(console);
  constexpr FormField kForm[] = {
      {.row = 10, .column = 10, .width = 10, .maxLength = 10, .lastRow = 10},
      {.row = 12, .column = 10, .width = 10, .maxLength = 10, .lastRow = 12},
  };
  std::vector<std::string> fields = {"one", "two"};
  // The form as its window shows it before it is edited.
  SetColour(program, colour::kBrightWhite);
  // The texts are printed in the same places as the form's fields, so that drawing them again on
  // moving to the next field changes no cell.
  PrintAt(program, 10, 10, "one");
  PrintAt(program, 12, 10, "two");
  // The callbacks capture these by reference and run inside EditField, so they must stay in scope
  // until it returns. They take the counts once the form is open, which leaves out the output of
  // the first frame.
  int writes = 0;
  size_t bytes = 0;
  console.then([&] {
    writes = console.writes;
    bytes = console.bytes;
  });
  console.keys("Enter").then([&] {
    // One write means that the move is not split into several frames. Eight bytes is just enough
    // for a cursor sequence with a two-digit row and column, such as ESC [12;14H, so a redrawn
    // field would go over the limit.
    EXPECT_EQ(console.writes, writes + 1);
    EXPECT_LE(console.bytes - bytes, 8u) << ::testing::PrintToString(console.last);  // the cursor moved, nothing else
  });
  console.keys("Enter");
  EXPECT_TRUE(EditField(program, fields, kForm, HelpTopic::MainMenu));
}

}  // namespace
}  // namespace pel
