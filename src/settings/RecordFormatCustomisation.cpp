/*
 * Lets the teacher change what goes into a record and the styles of records saved as RTF.
 * CustomiseRecordFormat asks which of the two is wanted and goes on to EditRecordContentOptions or
 * StylesScreen, which calls EditCustomStyle for a custom style. Both editors turn settings into a
 * list of strings, one for each item, pass it to SettingsTreeDialog and turn the list back into
 * settings afterwards. Styles are numbered 0 for the default and 1 to 4 for the custom ones, and
 * the selected one is kept in p.recordFormat between visits.
 */
#include "settings/RecordFormatCustomisation.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "model/SettingsSchema.h"
#include "program/Program.h"
#include "screen/KeyInput.h"
#include "screen/Screen.h"
#include "screen/ScreenKeys.h"
#include "screen/ScreenKit.h"
#include "screen/Text.h"
#include "settings/OptionDialogs.h"
#include "settings/RichTextStyles.h"

namespace pel {

namespace {

constexpr std::array kContentSections = {
    TreeSection{"NAME INSERTION", "1724", 1, 1},
    TreeSection{"CORE AREAS", "8 1 197 ", 3, 1},
    TreeSection{"FOUNDATION AREAS", "8 1 197 ", 7, 1},
    TreeSection{"OTHER AREAS", "8 1 197 ", 11, 2},
    TreeSection{"SIGNATURE SPACES", "9 10111213", 15, 7},
};
constexpr int kContentItems = 19;
// Item k of the content options is this setting plus k - 1.
constexpr int kFirstContentSetting = static_cast<int>(Setting::NameInsertionFrequency);

constexpr std::array kStyleSections = {
    TreeSection{"FONT DETAILS", "182 14", 1, 1},
    TreeSection{"SCHOOL NAME AND YEAR", "3 154 5 ", 4, 1},
    TreeSection{"PERSONAL DETAILS HEADINGS", "3 15", 8, 1},
    TreeSection{"PERSONAL DETAILS", "3 15", 10, 1},
    TreeSection{"RECORD SECTION HEADINGS", "3 154 5 ", 12, 4},
    TreeSection{"RECORD AREA TITLES", "3 155 16", 16, 8},
    TreeSection{"SUBJECT DESCRIPTIONS", "3 154 6 ", 20, 11},
    TreeSection{"RECORD ENTRIES", "3 154 6 ", 24, 15},
    TreeSection{"SIGNATURE SPACES", "3 15", 28, 17},
    TreeSection{"PAGE MARGINS", "22232021", 30, 21},
};

// Items 2, 4, 6 and so on up to 14 are the yes/no ones; they need translating on the way into the
// dialog and out of it.
bool IsYesNoContentItem(int item) { return item >= 2 && item <= 14 && item % 2 == 0; }

// Rests on the order of the Setting values: the 19 content settings must follow one another from
// NameInsertionFrequency, in the order of the items.
Setting ContentSetting(int item) { return static_cast<Setting>(kFirstContentSetting + item - 1); }

std::string StyleName(int style) {
  return style == 0 ? std::string("Default Style") : "Custom Style " + std::to_string(style);
}

// The custom styles lie in Setting as pairs, font then options, so style 3 has its font 4 places
// after CustomStyle1Font and its options 5 places after. Only 1 to 4 are valid here; the default
// style has no settings of its own.
Setting FontSetting(int style) {
  return static_cast<Setting>(static_cast<int>(Setting::CustomStyle1Font) + 2 * (style - 1));
}
Setting OptionsSetting(int style) { return static_cast<Setting>(static_cast<int>(FontSetting(style)) + 1); }

std::string FontOf(Program& p, int style) {
  return style == 0 ? std::string(kDefaultFontName) : p.settings[FontSetting(style)];
}

// The style ActiveRichTextStyle names: 1-4 for a custom style, else 0.
int ActiveStyle(Program& p) {
  const std::string& active = p.settings[Setting::ActiveRichTextStyle];
  for (int style = 1; style <= 4; ++style) {
    if (active == StyleName(style)) return style;
  }
  return 0;
}

// The setting holds the name and not the number, and ActiveStyle compares with the same StyleName,
// so a change to the wording there would make stored names read as the default style.
void MakeActive(Program& p, int style) { p.settings[Setting::ActiveRichTextStyle] = StyleName(style); }

void DrawStylesScreen(Program& p) {
  ShowMainFrame(p, 25);
  SetColour(p, colour::kYellow, colour::kBlack);
  PrintAt(p, 23, 3, "Use the arrow keys to choose a style and then press " + KeyName("RETURN") + " to edit it, or");
  PrintAt(p, 24, 4, "press A to make it active.  Press " + KeyName("ESCAPE") + " when you have finished.");
  DrawTitle(p, "RECORD FORMATTING STYLES");
  SetColour(p, colour::kBrightWhite, colour::kBlack);
  PrintAt(p, 19, 7, "NB.");
  SetColour(p, colour::kWhite);
  Print(p, " You cannot edit the default style.  Formatting styles are only");
  PrintAt(p, 20, 11, "applied to records which are saved in Rich Text format.  The current");
}

// Draws the parts that can change, once for every key read; the fixed text comes from
// DrawStylesScreen.
void DrawStyles(Program& p, int selected) {
  SetColour(p, colour::kWhite, colour::kBlack);
  PrintAt(p, 21, 11, "output format is " + p.settings[Setting::RecordOutputFormat] + ". ");
  // Blanks out to column 78 what a longer text may have left behind: with the cursor at column 40,
  // 39 blanks fill columns 40 to 78. Past column 78 the count is held at 0.
  Print(p, Repeat(' ', std::max(78 - CursorColumn(p) + 1, 0)));
  for (int style = 0; style <= 4; ++style) {
    SetColour(p, style == selected ? colour::kBrightWhite : colour::kWhite);
    // The five styles stand on every second row, 6 to 14.
    const int row = 2 * style + 6;
    PrintAt(p, row, 7, StyleName(style));
    PrintAt(p, row, 30, "(Font: " + FontOf(p, style) + ")");
    Print(p, Repeat(' ', std::max(78 - CursorColumn(p) + 1, 0)));
  }
  SetColour(p, colour::kBrightWhite);
  PrintAt(p, 17, 7, StyleName(ActiveStyle(p)) + " is currently active. ");
  Print(p, Repeat(' ', std::max(78 - CursorColumn(p) + 1, 0)));
  SetColour(p, colour::kWhite);
}

}  // namespace

std::span<const TreeSection> RecordContentSections() { return kContentSections; }
std::span<const TreeSection> RichTextStyleSections() { return kStyleSections; }

void CustomiseRecordFormat(Program& p, bool& redraw) {
  OpenWindow(p, 4, 61, colour::kBrown);
  const int row = CursorRow(p);
  Print(p, "Do you want to customise the content of the records or the");
  PrintAt(p, row + 1, 12, "styles used to format records saved as RTF files? (C/S)");
  const std::string answer = AskChoice(p, "CS", HelpTopic::CustomiseContentOrStyles);
  if (answer == "C") {
    EditRecordContentOptions(p);
  } else if (answer == "S") {
    StylesScreen(p);
  } else {
    // Neither letter was chosen: the page kept behind the dialog is copied back, so the caller is
    // told that it need not draw again. The other two branches leave `redraw` as the caller set
    // it.
    SetColour(p, -1, colour::kBlack);
    CopyPage(p, page::kBehindDialog, page::kShown);
    redraw = false;
  }
}

void EditRecordContentOptions(Program& p) {
  std::vector<std::string> values(kContentItems);
  for (int item = 1; item <= kContentItems; ++item) {
    const std::string& setting = p.settings[ContentSetting(item)];
    // The dialog works with "1" for yes and "2" for no. Any stored value other than "Yes" goes in
    // as "2", and so comes back as "No" if it is left alone.
    values[static_cast<size_t>(item - 1)] = IsYesNoContentItem(item) ? (setting == "Yes" ? "1" : "2") : setting;
  }
  RecordFormatState& state = p.recordFormat;
  SettingsTreeDialog(p, "RECORD CONTENT OPTIONS", kContentSections, values, state.contentFirstShown,
                     state.contentCurrent, HelpTopic::RecordContentOptions);
  for (int item = 1; item <= kContentItems; ++item) {
    const std::string& value = values[static_cast<size_t>(item - 1)];
    p.settings[ContentSetting(item)] = IsYesNoContentItem(item) ? (value == "1" ? "Yes" : "No") : value;
  }
  // Comes after the loop because it works on the settings themselves, which must all hold their
  // new values by then.
  CheckAreaGroupStarts(p.settings);
}

// For the custom styles 1 to 4 only: `at` is the style less one, which 0 would turn into an index
// far out of range.
void EditCustomStyle(Program& p, int style) {
  RecordFormatState& state = p.recordFormat;
  const std::string& options = p.settings[OptionsSetting(style)];
  std::vector<std::string> values(kStyleFields);
  values[0] = p.settings[FontSetting(style)];
  for (int field = 2; field <= kStyleFields; ++field) {
    values[static_cast<size_t>(field - 1)] = std::to_string(StyleField(options, field));
  }
  const auto at = static_cast<size_t>(style - 1);
  SettingsTreeDialog(p, RaiseLetters(StyleName(style)), kStyleSections, values, state.styleFirstShown[at],
                     state.styleCurrent[at], HelpTopic::CustomStyleSettings);
  p.settings[FontSetting(style)] = values[0];
  // Packs the options into one string: the length of the font name first, then fields 2 onwards,
  // each filled up with blanks to two characters. A five-letter font name followed by the values
  // 12 and 7 begins "5 127 ". The length is worked out anew, since the font may have been changed.
  std::string rebuilt = std::to_string(values[0].size());
  rebuilt.resize(2, ' ');
  for (int field = 2; field <= kStyleFields; ++field) {
    std::string value = values[static_cast<size_t>(field - 1)];
    value.resize(std::max<size_t>(value.size(), 2), ' ');
    rebuilt += value;
  }
  p.settings[OptionsSetting(style)] = rebuilt;
  // The question is left out when the style is already active, as it is when StylesScreen was
  // given Alt with its number.
  if (ActiveStyle(p) != style) {
    SavedScreen saved(p);
    OpenWindow(p, 3, 63, colour::kBrown);
    Print(p, "Would you like to make " + StyleName(style) + " the active style? (Y/N)");
    if (AskChoice(p, "YN", HelpTopic::MakeStyleActive) == "Y") MakeActive(p, style);
  }
}

void StylesScreen(Program& p) {
  RecordFormatState& state = p.recordFormat;
  // A negative number means that no style has been selected yet, so the first visit starts at the
  // active one. Later visits find the style selected last, because `selected` refers to the kept
  // state.
  if (state.selectedStyle < 0) state.selectedStyle = ActiveStyle(p);
  int& selected = state.selectedStyle;
  DrawStylesScreen(p);
  for (;;) {
    DrawStyles(p, selected);
    const int k = ReadScreenKey(p, ScreenKeys(KeyScreen::RecordFormattingStyles, HelpTopic::RecordFormattingStyles));
    int edit = 0;
    switch (k) {
      case 'D':
      case key::kHome:
      case key::kCtrlHome: selected = 0; break;
      case key::kEnd:
      case key::kCtrlEnd: selected = 4; break;
      case key::kUp: selected = std::max(selected - 1, 0); break;
      case key::kDown: selected = std::min(selected + 1, 4); break;
      case 'A': MakeActive(p, selected); break;
      // With the default style selected this leaves `edit` at 0, and so nothing is opened for
      // editing.
      case key::kEnter: edit = selected; break;
      case key::kEscape: return;
      default:
        if (k >= '1' && k <= '4') selected = k - '0';
        // Alt with a digit does three things at once: kAlt1 + 2 selects style 3, makes it active
        // and opens it. A plain digit only selects.
        if (k >= key::kAlt1 && k <= key::kAlt1 + 3) {
          selected = k - key::kAlt1 + 1;
          MakeActive(p, selected);
          edit = selected;
        }
        break;
    }
    if (edit != 0) {
      EditCustomStyle(p, edit);
      // The editor has drawn over the screen, so the fixed text is put back here; the start of the
      // next turn draws the styles with any new font or active style.
      DrawStylesScreen(p);
    }
  }
}

}  // namespace pel
