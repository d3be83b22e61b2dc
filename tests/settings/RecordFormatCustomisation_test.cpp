/*
 * Drives the record format screens with scripted keys and checks what they draw and what they
 * leave in the settings. The screen tests queue keys, typed text and `then` checks on the console
 * before they call the screen function. The queue is worked through during that call, so a check
 * sees the screen as the keys ahead of it left it. A script has to end with the keys that close
 * the open questions and trees, since the final settings are compared after the call returns. Tree
 * positions are held in program.recordFormat, where a test can preset them to open on a chosen
 * item.
 */
#include "settings/RecordFormatCustomisation.h"

#include <gtest/gtest.h>

#include "model/SettingsSchema.h"
#include "screen/platform/BiosKeys.h"
#include "settings/RichTextStyles.h"
#include "settings/SettingsFile.h"
#include "support/TempHome.h"
#include "support/ScreenReference.h"

namespace pel {
namespace {

// The default settings bring no areas with them, so the areas are installed separately; otherwise
// the section start numbers would have nothing to point at.
struct CustomiseHome : testing::HomeHarness {
  CustomiseHome() {
    InstallDefaultSettings(program.settings);
    InstallDefaultAreas(program.settings);
  }
  std::string screenText() const {
    std::string all;
    // Rows count from 1 and are joined by newlines, so shows() cannot find a phrase that wraps
    // onto the next row.
    for (int r = 1; r <= 25; ++r) all += row(r) + "\n";
    return all;
  }
  bool shows(const std::string& text) const { return screenText().find(text) != std::string::npos; }
};

TEST(RecordContentOptions, TheTreeShowsTheSettingsAsItems) {
  CustomiseHome h;
  h.console.then([&] {
    EXPECT_EQ(h.text(3, 3, 6), "More");
    // The high bytes are code page 437 line pieces: 0xC2 branches down from a section's first
    // item, 0xC3 has a further item below it and 0xC0 closes the section.
    EXPECT_EQ(h.at(6, 3, "NAME INSERTION \xC2 Frequency: 3"), "NAME INSERTION \xC2 Frequency: 3");
    EXPECT_EQ(h.foreground(6, 3), 15);   // the current item's section
    EXPECT_EQ(h.foreground(6, 20), 15);  // and its label
    EXPECT_EQ(h.at(7, 18, "\xC0 Reset Insertion Count Every Paragraph: "),
              "\xC0 Reset Insertion Count Every Paragraph: ");
    EXPECT_EQ(h.at(9, 3, "CORE AREAS \xC2 Section Start Area: 1"), "CORE AREAS \xC2 Section Start Area: 1");
    EXPECT_EQ(h.at(10, 14, "\xC3 Preceding Page Break: "), "\xC3 Preceding Page Break: ");
    // Row 2 is blank because nothing lies above the first item; the down arrows on row 4 say that
    // the tree goes on below.
    EXPECT_EQ(h.text(2, 3, 6), "    ");
    EXPECT_EQ(h.text(4, 3, 6), "\x19\x19\x19\x19");
  });
  h.console.keys("Esc");
  EditRecordContentOptions(h.program);
}

TEST(RecordContentOptions, ScrollsOnlyWhenASectionWouldNotFit) {
  struct Case {
    int downs;
    bool scrollLock;
    int firstShown;
  };
  // From item 1, n presses reach item n + 1. Nine leave the view at the top, the tenth moves the
  // first item shown to 2, and 14 and 18 both give 7. With Scroll Lock on, three presses are
  // enough to move it to 3.
  for (const Case c : {Case{9, false, 1}, Case{10, false, 2}, Case{14, false, 7}, Case{18, false, 7},
                       Case{3, true, 3}, Case{12, true, 10}, Case{14, true, 12}}) {
    // recordFormat keeps its position after the tree closes, so a fresh program is needed for each
    // case to start on item 1 again.
    CustomiseHome h;
    h.program.machine.keyboard.setShiftFlags(c.scrollLock ? shift::kScrollLock : 0);
    for (int i = 0; i < c.downs; ++i) h.console.keys("Down");
    h.console.keys("Esc");
    EditRecordContentOptions(h.program);
    EXPECT_EQ(h.program.recordFormat.contentCurrent, c.downs + 1) << c.downs;
    EXPECT_EQ(h.program.recordFormat.contentFirstShown, c.firstShown) << c.downs << " " << c.scrollLock;
  }
}

// The record content options on their first items and scrolled to the
// other areas, and a custom style's tree at its page margins.
TEST(SettingsTree, MatchesItsReferences) {
  // Ten presses are enough to scroll the content tree, as the scroll test shows, so the second
  // reference covers a moved view.
  const struct {
    bool styles;
    int downs;
    const char* name;
  } cases[] = {
      {false, 0, "settings_tree_content"},
      {false, 10, "settings_tree_content_other_areas"},
      {true, 30, "settings_tree_style_margins"},
  };
  for (const auto& c : cases) {
    CustomiseHome h;
    for (int i = 0; i < c.downs; ++i) h.console.keys("Down");
    h.console.then([&] { EXPECT_TRUE(testing::MatchesScreenReference(h.program.video(), c.name)); });
    // Leaving a style's tree here brings a yes/no question. N leaves the active style as it was,
    // where Y would make the edited style active.
    h.console.keys(c.styles ? "Esc N" : "Esc");
    if (c.styles) {
      EditCustomStyle(h.program, 1);
    } else {
      EditRecordContentOptions(h.program);
    }
  }
}

// The instruction lines below the tree stay whatever item is drawn last,
// also when it closes its section on the tree's last row.
TEST(SettingsTree, TheInstructionLinesStayWhenTheTreeEndsASection) {
  // With 10 and 14 presses the content tree has scrolled, to first items 2 and 7, so the fixed
  // lines are also checked under a moved view.
  const struct {
    bool styles;
    int downs;
  } cases[] = {{false, 0}, {false, 10}, {false, 14}, {true, 0}, {true, 19}, {true, 23}, {true, 28}};
  for (const auto& c : cases) {
    CustomiseHome h;
    for (int i = 0; i < c.downs; ++i) h.console.keys("Down");
    h.console.then([&] {
      // Columns 3 to 73 hold exactly the 71 characters of this sentence, so a single overwritten
      // cell fails the check.
      EXPECT_EQ(h.text(23, 3, 73), "Use the arrow keys to move the highlight to the required setting and to")
          << c.styles << " " << c.downs;
      EXPECT_EQ(h.at(24, 4, "alter multiple choice settings"), "alter multiple choice settings");
    });
    h.console.keys(c.styles ? "Esc N" : "Esc");
    if (c.styles) {
      EditCustomStyle(h.program, 1);
    } else {
      EditRecordContentOptions(h.program);
    }
  }
}

// A frequency of 10 (allowed in the settings file) cannot be shown in the
// one-digit field, so the field opens empty; Escape keeps the 10.
TEST(RecordContentOptions, AFrequencyOfTenOpensAnEmptyField) {
  const struct {
    const char* stored;
    const char* keys;
    const char* shownInField;
    const char* kept;
  } cases[] = {
      {"10", "Esc", " ", "10"},
      {"10", "4 Enter", " ", "4"},
      {"3", "Esc", "3", "3"},
  };
  for (const auto& c : cases) {
    CustomiseHome h;
    h.program.settings[Setting::NameInsertionFrequency] = c.stored;
    h.console.keys("Enter").then([&] {
      // The question's last line ends on row 13; the field follows it.
      const std::string end = "actual name:";
      const size_t at = h.row(13).find(end);
      // Without this stop, npos + 12 + 1 would wrap round to 12 and the next check would read an
      // unrelated column. It leaves only the lambda; the script carries on.
      ASSERT_NE(at, std::string::npos);
      EXPECT_EQ(h.row(13).substr(at + end.size() + 1, 1), c.shownInField) << c.stored;
    });
    // The case's keys finish the question; the extra Escape closes the tree so that the call
    // returns.
    h.console.keys(c.keys).keys("Esc");
    EditRecordContentOptions(h.program);
    EXPECT_EQ(h.program.settings[Setting::NameInsertionFrequency], c.kept) << c.stored << " " << c.keys;
  }
}

TEST(RecordContentOptions, ChangesReachTheSettings) {
  CustomiseHome h;
  // Frequency 5; the foundation areas get a page break and a new title.
  h.console.keys("Enter").then([&] { EXPECT_TRUE(h.shows("Type the frequency at which you want name codes")); });
  // The field opens holding the default 3, which Backspace removes before the 5 goes in.
  h.console.keys("Backspace").text("5").keys("Enter");
  h.console.keys("Down Down Down Down Down Down Down Left");  // item 8: foundation page break, Yes
  h.console.keys("Down Enter").then([&] { EXPECT_TRUE(h.shows("foundation areas section of")); });
  // Home then Ctrl+End clears the old title, so the typed text replaces it instead of joining it.
  h.console.keys("Home Ctrl+End").text("Our other work").keys("Enter");
  h.console.keys("Esc");
  // This takes effect before the keys queued above, which wait for the call below. The Yes
  // expected later can therefore only come from the Left key.
  h.program.settings[Setting::FoundationAreasPageBreak] = "No";
  EditRecordContentOptions(h.program);
  EXPECT_EQ(h.program.settings[Setting::NameInsertionFrequency], "5");
  EXPECT_EQ(h.program.settings[Setting::FoundationAreasPageBreak], "Yes");
  EXPECT_EQ(h.program.settings[Setting::FoundationAreasTitle], "Our other work");
}

TEST(RecordContentOptions, AStartAreaBeyondTheAreasIsRefusedAndAnEmptyOneAccepted) {
  CustomiseHome h;
  // With ten areas, 12 lies past the last one and has to be refused.
  h.program.settings.areaCount = 10;
  h.program.settings[Setting::CoreAreasStart] = "1";
  // Item 3 is the core start area, so Enter opens its question without any Down keys.
  h.program.recordFormat.contentCurrent = 3;
  h.console.keys("Enter").then([&] { EXPECT_TRUE(h.shows("\"core area\":")); });
  h.console.keys("Backspace").text("12").keys("Enter");  // refused: the field opens again
  h.console.then([&] { EXPECT_GT(h.console.beeps(), 0); });
  // The refused 12 is still in the field: two Backspaces empty it, Enter accepts the blank and
  // Escape leaves the tree.
  h.console.keys("End Backspace Backspace Enter Esc");
  EditRecordContentOptions(h.program);
  EXPECT_EQ(h.program.settings[Setting::CoreAreasStart], "");
}

TEST(RecordContentOptions, TheOtherAreasQuestionSaysAn) {
  CustomiseHome h;
  // Item 11 is the start area of the other areas.
  h.program.recordFormat.contentCurrent = 11;
  h.console.keys("Enter").then([&] { EXPECT_TRUE(h.shows("which is an \"other area\":")); }).keys("Esc Esc");
  EditRecordContentOptions(h.program);
}

TEST(StyleTree, ALetterPicksTheFirstChoiceBeginningWithIt) {
  CustomiseHome h;
  h.program.recordFormat.styleCurrent[0] = 4;  // school name and year: formatting
  h.console.keys("B").then([&] { EXPECT_TRUE(h.shows("Regular/Bold/Italic/Bold Italic")); });
  // No choice begins with Z, so that key must change nothing.
  h.console.keys("Z Esc N");
  EditCustomStyle(h.program, 1);
  // Choices are stored by position from 1, so Bold is 2 and Bold Italic, which also begins with B,
  // would be 4. The default style already holds 2 here.
  EXPECT_EQ(StyleField(h.program.settings[Setting::CustomStyle1Options], 4), 2);
  h.program.recordFormat.styleCurrent[0] = 4;
  // Home goes to the first choice, so the last Home undoes what B picked and Regular, 1, is
  // stored.
  h.console.keys("Home B Home Esc N");
  EditCustomStyle(h.program, 1);
  EXPECT_EQ(StyleField(h.program.settings[Setting::CustomStyle1Options], 4), 1);
}

TEST(StyleTree, TheStyleIsRebuiltWithItsFontAndSizes) {
  CustomiseHome h;
  // A font name typed with a semicolon loses it.
  h.console.keys("Enter Home Ctrl+End").text("Arial; Bold").keys("Enter");
  // Four presses from the font reach item 5, which edits field 5; the two Backspaces remove the
  // default 18.
  h.console.keys("Down Down Down Down Enter Backspace Backspace").text("24").keys("Enter");  // school name size
  h.console.keys("Esc Y");
  EditCustomStyle(h.program, 2);
  std::string font = h.program.settings[Setting::CustomStyle2Font];
  std::string options = h.program.settings[Setting::CustomStyle2Options];
  EXPECT_EQ(font, "Arial Bold");
  // Field 1 holds the length of the font name, 10 for "Arial Bold", so it has to follow a change
  // of font.
  EXPECT_EQ(options.substr(0, 2), "10");
  EXPECT_EQ(StyleField(options, 5), 24);
  // A style is 33 fields of two characters each, with one-digit values padded by a blank.
  EXPECT_EQ(options.size(), 66u);
  EXPECT_EQ(h.program.settings[Setting::ActiveRichTextStyle], "Custom Style 2");
  // Checking a style that is already in order must leave it as it is.
  CheckCustomStyle(font, options);
  EXPECT_EQ(font, "Arial Bold");
  EXPECT_EQ(StyleField(options, 5), 24);
}

TEST(StylesScreen, KeysChooseAndActivateStyles) {
  CustomiseHome h;
  // The screen opens on the active style, so one other than the default is made active to show it.
  h.program.settings[Setting::ActiveRichTextStyle] = "Custom Style 2";
  h.console.then([&] {
    EXPECT_EQ(h.program.recordFormat.selectedStyle, 2);
    EXPECT_EQ(h.at(10, 7, "Custom Style 2"), "Custom Style 2");
    EXPECT_EQ(h.foreground(10, 7), 15);
    EXPECT_EQ(h.at(6, 30, "(Font: Times New Roman)"), "(Font: Times New Roman)");
    EXPECT_EQ(h.at(17, 7, "Custom Style 2 is currently active."), "Custom Style 2 is currently active.");
  });
  // Enter on the default style does nothing; A makes it active.
  h.console.keys("D Enter A").then([&] {
    EXPECT_EQ(h.at(17, 7, "Default Style is currently active."), "Default Style is currently active.");
  });
  // Alt+3 makes style 3 active and opens it.
  h.console.keys("Alt+3").then([&] { EXPECT_TRUE(h.shows("C U S T O M    S T Y L E    3")); });
  h.console.keys("Esc Esc");
  StylesScreen(h.program);
  EXPECT_EQ(h.program.settings[Setting::ActiveRichTextStyle], "Custom Style 3");
  EXPECT_EQ(h.program.recordFormat.selectedStyle, 3);
}

TEST(StylesScreen, TheEntryAsksContentOrStyles) {
  CustomiseHome h;
  // Starting from true shows that the call itself writes false when the question is escaped.
  bool redraw = true;
  h.console.then([&] { EXPECT_TRUE(h.shows("styles used to format records saved as RTF files? (C/S)")); });
  h.console.keys("Esc");
  CustomiseRecordFormat(h.program, redraw);
  EXPECT_FALSE(redraw);
  h.console.keys("S").then([&] { EXPECT_TRUE(h.shows("R E C O R D    F O R M A T T I N G")); }).keys("Esc");
  // The first call left this false; choosing a screen has to end with it true.
  redraw = true;
  CustomiseRecordFormat(h.program, redraw);
  EXPECT_TRUE(redraw);
}

TEST(CustomStyleCheck, ShortOptionsGetDefaultMarginsAndAnOversizedFontIsRepaired) {
  std::string font = "Arial";
  // 58 characters are the first 29 fields, which leaves out the four margins, fields 30 to 33.
  std::string options = std::string(kDefaultStyleOptions).substr(0, 58);
  CheckCustomStyle(font, options);
  EXPECT_EQ(options.substr(58), "25252525");
  options.replace(8, 2, "99");  // field 5: the school name's size
  CheckCustomStyle(font, options);
  // A size out of range goes back to the default 18; it is not cut to the nearest limit.
  EXPECT_EQ(StyleField(options, 5), 18);
}

}  // namespace
}  // namespace pel
