/*
 * Runs a full-screen tree of numbered settings. SettingsTreeDialog loops: DrawTree paints the
 * items from firstShown on and reports where the current value stands, an editor works at that
 * place and returns the key that ended it, and that key moves the highlight, scrolls or leaves.
 * Items count from 1 across all sections, and an item's label code decides its label, unit, editor
 * and question. Editors change the caller's values directly, so Escape from the dialog keeps what
 * was altered. The caller also owns firstShown and current, which lets it reopen the tree at the
 * same place.
 */
#include "settings/SettingsTreeDialog.h"

#include <algorithm>
#include <array>

#include "program/Program.h"
#include "screen/FieldEditor.h"
#include "screen/KeyInput.h"
#include "screen/Screen.h"
#include "screen/ScreenKeys.h"
#include "screen/ScreenKit.h"
#include "screen/Text.h"
#include "settings/OptionDialogs.h"
#include "settings/RichTextStyles.h"

namespace pel {

namespace {

// The tree has 16 rows. Rows 2 to 4 above it hold the scroll marks, and rows 23 and 24 below it
// the instructions.
constexpr int kFirstTreeRow = 6;
constexpr int kLastTreeRow = 21;
constexpr int kLastClearedColumn = 78;

// The label code is the index here, so the order has to match the label constants. Code 0 has no
// label.
constexpr std::array<std::string_view, 25> kLabels = {
    "",
    "Preceding Page Break",
    "Style",
    "Formatting",
    "Alignment",
    "Underlining",
    "Text Flow",
    "Include Section Title",
    "Section Start Area",
    "Dots For Signatures",
    "Dots For Dates",
    "Teacher's Signature Tabs",
    "Headteacher's Signature Tabs",
    "Parent's Signature Tabs",
    "Character Set Number",
    "Font Size",
    "Indent",
    "Frequency",
    "Name",
    "Section Title",
    "Top",
    "Bottom",
    "Left",
    "Right",
    "Reset Insertion Count Every Paragraph",
};

// The six choice lists: a count, then the choices, every element followed
// by "/".
constexpr std::array<std::string_view, 7> kChoiceLists = {
    "",
    "2/Yes/No/",
    "6/Roman/Swiss/Decor/Modern/Script/Nil/",
    "4/Regular/Bold/Italic/Bold Italic/",
    "4/Left/Centred/Justified/Right/",
    "4/None/Single/Double/Dotted/",
    "2/Keep Together/Allow Page Breaks Within/",
};

// The choice list of a label code, 0 for items that are not choices.
int ChoiceListOf(int labelCode) {
  // Label codes 1 to 6 double as list numbers, so the order of kChoiceLists is tied to that of
  // kLabels.
  if (labelCode >= 1 && labelCode <= 6) return labelCode;
  if (labelCode == label::kIncludeSectionTitle || labelCode == label::kResetInsertionCount) return 1;
  return 0;
}

std::string_view UnitOf(int labelCode) {
  if (labelCode == label::kFontSize) return " points";
  // The range test relies on the four margin codes following one another from top to right.
  if (labelCode == label::kIndent || (labelCode >= label::kTopMargin && labelCode <= label::kRightMargin)) return " mm";
  return "";
}

// Reads leading digits and stops at anything else; empty text gives 0, which callers treat as no
// valid choice.
int NumberOf(const std::string& text) {
  int n = 0;
  for (char c : text) {
    if (c < '0' || c > '9') break;
    n = n * 10 + (c - '0');
  }
  return n;
}

bool EndsEditing(int k, bool upAllowed) {
  switch (k) {
    case key::kUp:
    case key::kShiftTab: return upAllowed;
    case key::kEscape:
    case key::kDown:
    case key::kTab:
    case key::kCtrlHome:
    case key::kCtrlEnd: return true;
    // Keys shared by the screens end the editing as well, so that the dialog can serve them; other
    // keys stay with the editor.
    default: return SharedKeyOn(KeyScreen::SettingsTree, k) != nullptr;
  }
}

// A section title shortened so that it ends before column 79.
std::string ShortenedTitle(const std::string& title, int column) {
  // At column 40 there is room for 39 characters; a title of 50 is shown as its first 36 and three
  // dots, ending in column 78.
  const int room = 79 - column;
  if (static_cast<int>(title.size()) <= room) return title;
  return title.substr(0, static_cast<size_t>(std::max(room - 3, 0))) + "...";
}

// Wipes what a longer earlier value left behind. It starts at the cursor, so it has to follow the
// printing directly.
void ClearToRowEnd(Program& p) {
  const int from = CursorColumn(p);
  if (from <= kLastClearedColumn) Print(p, Repeat(' ', kLastClearedColumn - from + 1));
}

void ShowValue(Program& p, int row, int column, int labelCode, const std::string& value) {
  Locate(p, row, column);
  if (labelCode == label::kSectionTitle) {
    Print(p, ShortenedTitle(value, column));
  } else {
    Print(p, value);
    Print(p, UnitOf(labelCode));
  }
  ClearToRowEnd(p);
}

struct Place {
  const TreeSection* section = nullptr;
  int index = 0;  // within the section
};

// The last section starting at or before the item wins, so sections have to be in ascending order
// of firstItem. An item ahead of the first section gets a null section, which callers test for.
// The pointer refers into the caller's span.
Place PlaceOf(std::span<const TreeSection> sections, int item) {
  Place place;
  for (const TreeSection& s : sections) {
    if (s.firstItem <= item) {
      place.section = &s;
      place.index = item - s.firstItem;
    }
  }
  return place;
}

// The editors: each runs at the value's place and returns the key that
// ended it.

int ChoiceEditor(Program& p, int row, int column, int labelCode, std::string& value) {
  const std::vector<std::string> choices = ChoicesOfLabel(labelCode);
  const int count = static_cast<int>(choices.size());
  // A stored value that is empty or out of range is brought to the nearest choice. The inner max
  // keeps the bounds in order should the list be empty.
  int chosen = std::clamp(NumberOf(value), 1, std::max(count, 1));
  for (;;) {
    std::string shown;
    for (int i = 1; i <= count; ++i) {
      if (i > 1) shown += '/';
      if (i == chosen) shown += cp437::kHighlightStart;
      shown += choices[static_cast<size_t>(i - 1)];
      if (i == chosen) shown += cp437::kHighlightEnd;
    }
    SetColour(p, colour::kWhite);
    PrintWrapped(p, shown, row, column, kLastClearedColumn - column + 1, row, -1);
    SetColour(p, colour::kWhite);
    // The choice is stored on each pass, before a key is read, so there is nothing to confirm.
    // Merely reaching the item replaces an invalid value by the choice shown.
    value = std::to_string(chosen);
    const int k = ReadKey(p, true);
    // This test comes ahead of the editor's own keys; Left and Right, handled below, stop at the
    // ends and do not wrap round.
    if (EndsEditing(k, true)) return k;
    switch (k) {
      case key::kHome: chosen = 1; break;
      case key::kEnd: chosen = count; break;
      case key::kLeft: chosen = std::max(chosen - 1, 1); break;
      case key::kRight: chosen = std::min(chosen + 1, count); break;
      default:
        if (k >= 'A' && k <= 'Z') {
          // A letter picks the first choice that begins with it: B in the formatting list gives
          // Bold, and Bold Italic is reached with the arrow or End keys.
          for (int i = 1; i <= count; ++i) {
            if (choices[static_cast<size_t>(i - 1)].front() == static_cast<char>(k)) {
              chosen = i;
              break;
            }
          }
        }
        break;
    }
  }
}

// A number item's label code is also the check kind of its field.
static_assert(label::kSectionStartArea == check::kRecordArea && label::kDotsForSignatures == check::kSignatureDots &&
              label::kTeachersTabs == check::kTeachersTabs && label::kParentsTabs == check::kParentsTabs &&
              label::kFontSize == check::kFontSize && label::kIndent == check::kIndent &&
              label::kFrequency == check::kNameFrequency && label::kTopMargin == check::kTopMargin &&
              label::kRightMargin == check::kRightMargin);

// The question the number editor asks for a label code.
std::string NumberQuestion(int labelCode, std::string_view sectionTitle) {
  const std::string section = LowerLetters(sectionTitle);
  switch (labelCode) {
    case label::kSectionStartArea: {
      // Dropping the last letter makes a singular of a plural title, so "Comments" is asked for as
      // a "comment". A title that does not end in a plural s would lose a letter it needs.
      const std::string area = section.empty() ? section : section.substr(0, section.size() - 1);
      return std::string("Type the number of the first record area in each record which is a") +
             (area.starts_with('o') ? "n" : "") + " \"" + area + "\":";
    }
    case label::kDotsForSignatures:
      return "How many dots do you want in each record for the teacher, headteacher, and parent to sign their "
             "names on? ";
    case label::kDotsForDates:
      return "How many dots do you want in each record for the teacher, headteacher, and parent to date their "
             "signatures on? ";
    case label::kTeachersTabs: return "How many tabs do you want to follow the dots for the teacher's signature? ";
    case label::kTeachersTabs + 1:
      return "How many tabs do you want to follow the dots for the headteacher's signature? ";
    case label::kParentsTabs: return "How many tabs do you want to follow the dots for the parent's signature? ";
    case label::kCharacterSet: return "Which specific character set within the font is to be used? ";
    case label::kFontSize: return "Type the font point size you want used for the " + section + ":";
    case label::kIndent: return "Type the indent for the " + section + " in mm:";
    case label::kFrequency:
      return "Type the frequency at which you want name codes replaced with a child's actual name:";
    default:
      // Codes without a case of their own end here, and the wording suits the margins: the label
      // "Top" gives "the size of the top margin".
      return "Type the size of the " + LowerLetters(kLabels[static_cast<size_t>(labelCode)]) + " margin in mm:";
  }
}

HelpTopic NumberTopic(int labelCode) {
  if (labelCode == label::kSectionStartArea) return HelpTopic::SectionStartArea;
  if (labelCode >= label::kTeachersTabs && labelCode <= label::kParentsTabs) return HelpTopic::SignatureTabs;
  if (labelCode >= label::kTopMargin && labelCode <= label::kRightMargin) return HelpTopic::PageMargin;
  // The remaining codes run parallel to the help topic numbers: code 15 gives topic 78.
  // Renumbering either side breaks the link.
  return TopicOfNumber(labelCode + 63);
}

// The length of the last line of a text wrapped at the width.
int LastLineLength(std::string_view text, int width) {
  // Breaks the question as a wrapped print would, dropping the blanks at the start of each new
  // line, so that AskNumber can put its field behind the last word.
  int length = 0;
  while (!text.empty()) {
    const int lineBreak = FindLineBreak(text, width);
    length = lineBreak;
    text.remove_prefix(static_cast<size_t>(lineBreak));
    if (text.empty()) break;
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  }
  return length;
}

// Asks for one number in a window sized to its question. The value changes when the form is
// completed.
void AskNumber(Program& p, int labelCode, std::string_view sectionTitle, std::string& value) {
  SavedScreen saved(p);
  const std::string question = NumberQuestion(labelCode, sectionTitle);
  // Tabs and the frequency take one digit, the other numbers two.
  const bool narrow = labelCode == label::kFrequency ||
                      (labelCode >= label::kTeachersTabs && labelCode <= label::kParentsTabs);
  const int fieldWidth = narrow ? 1 : 2;
  int width = 0;
  if (question.size() < 70) {
    OpenWindow(p, 3, static_cast<int>(question.size()) + fieldWidth + 4, colour::kBrown);
    width = static_cast<int>(question.size());
  } else {
    // The row of x's stands for the field and its margin, so the split point is chosen with their
    // space counted and the field fits behind the last line.
    const int split = MessageSplitPoint(question + std::string(static_cast<size_t>(fieldWidth + 2), 'x'));
    OpenWindow(p, 4, split + 2, colour::kBrown);
    width = split;
  }
  const int row = CursorRow(p);
  const int column = CursorColumn(p);
  PrintWrapped(p, question, row, column, width, 13, -1);
  // Row 13 is meant as on a 25-row screen; the field editor moves it along with the window on
  // taller ones. The column leaves one blank after the question.
  const FormField field[] = {{.row = 13,
                              .column = column + LastLineLength(question, width) + 1,
                              .width = fieldWidth,
                              .maxLength = fieldWidth,
                              .lastRow = 13,
                              .kind = FieldKind::Number,
                              .squeezeBlanks = 0,
                              .check = labelCode,
                              .finish = labelCode == label::kSectionStartArea ? finish::kNone : finish::kNumber}};
  // A stored value wider than the field (a frequency of 10, which the
  // settings file allows) is not offered for editing; Escape keeps it.
  std::vector<std::string> fields = {value.size() > static_cast<size_t>(fieldWidth) ? std::string() : value};
  // The dialog's values are text, so the field's content is taken over without conversion.
  if (EditField(p, fields, field, NumberTopic(labelCode))) value = fields[0];
}

// Enter opens the question and comes back to this loop, so the highlight stays on the item until a
// key that ends editing is pressed. Other keys are ignored.
int NumberEditor(Program& p, int row, int column, int labelCode, std::string_view sectionTitle, std::string& value) {
  for (;;) {
    const int k = ReadKey(p, true);
    if (EndsEditing(k, true)) return k;
    if (k != key::kEnter) continue;
    const std::string before = value;
    AskNumber(p, labelCode, sectionTitle, value);
    SetColour(p, colour::kBrightWhite, colour::kBlack);
    // The tree is not redrawn while the editor runs, so the editor itself shows the new value.
    ShowValue(p, row, column, labelCode, value);
    SetColour(p, colour::kWhite);
  }
}

// The 41 characters match the limit to which CheckCustomStyle cuts a font name.
constexpr FormField kFontNameField[] = {
    {.row = 15, .column = 13, .width = 41, .maxLength = 41, .lastRow = 15, .kind = FieldKind::Text,
     .squeezeBlanks = 1, .check = check::kNone, .finish = finish::kFontName},
};

// A title of up to 125 characters is typed over rows 13 to 15, though the tree may show it
// shortened.
constexpr FormField kTitleField[] = {
    {.row = 13, .column = 8, .width = 65, .maxLength = 125, .lastRow = 15, .kind = FieldKind::Text,
     .squeezeBlanks = 3, .check = check::kNone, .finish = finish::kNone},
};

// The font name and section title editors: a window with one field on
// Enter.
int TextEditor(Program& p, int row, int column, int labelCode, std::string_view sectionTitle, std::string& value) {
  const bool fontName = labelCode == label::kFontName;
  for (;;) {
    const int k = ReadKey(p, true);
    // On the font name, Up and Shift+Tab do not end the editing, so the highlight can't be moved
    // upwards from that item with them.
    if (EndsEditing(k, !fontName)) return k;
    if (k != key::kEnter) continue;
    std::vector<std::string> fields = {value};
    bool done = false;
    {
      // The saved screen lives in a block of its own, so that the window is finished with before
      // ShowValue draws the new value into the tree.
      SavedScreen saved(p);
      if (fontName) {
        OpenWindow(p, 7, 58, colour::kBrown);
        const int first = CursorRow(p);
        Print(p, "Type below the name of the font you would like used for");
        PrintAt(p, first + 1, 13, "your records, in exactly the same way as it appears in");
        PrintAt(p, first + 2, 13, "your word processor:");
        done = EditField(p, fields, kFontNameField, HelpTopic::FontName);
      } else {
        OpenWindow(p, 8, 68, colour::kBrown);
        const int first = CursorRow(p);
        Print(p, "Type below the title you want for the " + LowerLetters(sectionTitle) + " section of");
        PrintAt(p, first + 1, 8, "each record:");
        done = EditField(p, fields, kTitleField, HelpTopic::SectionTitle);
      }
    }
    // An empty font name falls back to the default, while an empty section title is accepted as
    // typed.
    if (done) value = fields[0].empty() && fontName ? std::string(kDefaultFontName) : fields[0];
    SetColour(p, colour::kBrightWhite, colour::kBlack);
    ShowValue(p, row, column, labelCode, value);
    SetColour(p, colour::kWhite);
  }
}

struct DrawnTree {
  int valueRow = 0;
  int valueColumn = 0;
};

// Draws from firstShown until the items or the rows run out. The returned place stays at row 0 if
// the current item was not reached, so the caller has to choose firstShown such that it is.
DrawnTree DrawTree(Program& p, std::span<const TreeSection> sections, const std::vector<std::string>& values,
                   int firstShown, int current) {
  const int n = static_cast<int>(values.size());
  const Place currentPlace = PlaceOf(sections, current);
  DrawnTree drawn;
  SetColour(p, colour::kLightCyan, colour::kBlack);
  // Characters 18 and 19 hex are the up and down arrows of code page 437. They appear above and
  // below "More" when items are hidden on that side.
  PrintAt(p, 2, 3, firstShown > 1 ? std::string(4, '\x18') : std::string(4, ' '));
  int row = kFirstTreeRow;
  int lastDrawn = firstShown - 1;
  for (int item = firstShown; item <= n && row <= kLastTreeRow; ++item) {
    const Place place = PlaceOf(sections, item);
    if (place.section == nullptr) break;
    const TreeSection& s = *place.section;
    const int code = s.labelCode(place.index);
    const bool lastOfSection = place.index == s.itemCount() - 1;
    SetColour(p, colour::kWhite);
    PrintAt(p, row, 3, Repeat(' ', kLastClearedColumn - 3 + 1));
    if (place.index == 0) {
      // The title is printed beside the section's first item alone, bright when the highlight is
      // anywhere in that section.
      SetColour(p, currentPlace.section == &s ? colour::kBrightWhite : colour::kWhite);
      PrintAt(p, row, 3, s.title);
      SetColour(p, colour::kWhite);
      // In code page 437 these are a plain line for a section of one item and a line with a branch
      // downwards for a longer one.
      Print(p, s.itemCount() == 1 ? " \xC4 " : " \xC2 ");
    } else {
      // The title starts in column 3 and a blank follows it, so the branch stands at its length
      // plus 4: a title of 8 fills columns 3 to 10 and the branch is in column 12.
      PrintAt(p, row, static_cast<int>(s.title.size()) + 4, lastOfSection ? "\xC0 " : "\xC3 ");
    }
    SetColour(p, item == current ? colour::kBrightWhite : colour::kWhite);
    Print(p, kLabels[static_cast<size_t>(std::clamp(code, 0, 24))]);
    SetColour(p, colour::kWhite);
    Print(p, ": ");
    const int valueColumn = CursorColumn(p);
    const std::string& value = values[static_cast<size_t>(item - 1)];
    if (item == current) {
      drawn.valueRow = row;
      drawn.valueColumn = valueColumn;
    }
    if (const int list = ChoiceListOf(code); list != 0) {
      // The current item's choices are left to ChoiceEditor, which prints the whole list at this
      // place. For other items a value outside the list shows as blank.
      if (item != current) {
        const std::vector<std::string> choices = ChoicesOfLabel(code);
        const int chosen = NumberOf(value);
        if (chosen >= 1 && chosen <= static_cast<int>(choices.size())) Print(p, choices[static_cast<size_t>(chosen - 1)]);
      }
      ClearToRowEnd(p);
    } else {
      ShowValue(p, row, valueColumn, code, value);
    }
    lastDrawn = item;
    ++row;
    // One blank row separates sections. It is cleared while it lies inside the tree, as an earlier
    // drawing may have had an item there.
    if (lastOfSection && item < n) {
      if (row <= kLastTreeRow) PrintAt(p, row, 3, Repeat(' ', kLastClearedColumn - 3 + 1));
      ++row;
    }
  }
  // The row after the tree is cleared only while it is one of the tree's
  // rows or the one just below; the instruction lines further down stay.
  if (row <= kLastTreeRow + 1) PrintAt(p, row, 3, Repeat(' ', kLastClearedColumn - 3 + 1));
  SetColour(p, colour::kLightCyan);
  PrintAt(p, 4, 3, lastDrawn < n ? std::string(4, '\x19') : std::string(4, ' '));
  SetColour(p, colour::kWhite);
  return drawn;
}

}  // namespace

int TreeSection::labelCode(int index) const {
  // Each item takes two characters of labelCodes, so index 3 reads characters 6 and 7. Past the
  // end the code is 0. Blanks are trimmed first because NumberOf would read a leading blank as 0.
  const auto from = static_cast<size_t>(index * 2);
  if (from >= labelCodes.size()) return 0;
  return NumberOf(TrimBlanks(labelCodes.substr(from, 2)));
}

std::vector<std::string> ChoicesOfLabel(int labelCode) {
  std::vector<std::string> choices;
  const int list = ChoiceListOf(labelCode);
  if (list == 0) return choices;
  std::string_view text = kChoiceLists[static_cast<size_t>(list)];
  // "2/Yes/No/" loses its count and leaves "Yes/No/". The closing slash makes the text run empty
  // after the last choice, which ends the loop without an empty extra entry.
  text.remove_prefix(text.find('/') + 1);  // the count
  while (!text.empty()) {
    const size_t slash = text.find('/');
    choices.emplace_back(text.substr(0, slash));
    text.remove_prefix(slash == std::string_view::npos ? text.size() : slash + 1);
  }
  return choices;
}

void SettingsTreeDialog(Program& p, std::string_view title, std::span<const TreeSection> sections,
                        std::vector<std::string>& values, int& firstShown, int& current, HelpTopic topic) {
  const int n = static_cast<int>(values.size());
  // With no values the clamps below would get an upper bound under the lower one, which std::clamp
  // does not allow.
  if (n == 0) return;
  current = std::clamp(current, 1, n);
  firstShown = std::clamp(firstShown, 1, n);
  // The frame, title and instructions are drawn once; each pass of the loop repaints just the tree
  // and its arrows.
  ShowMainFrame(p, 25);
  SetColour(p, colour::kYellow, colour::kBlack);
  PrintAt(p, 23, 3, "Use the arrow keys to move the highlight to the required setting and to");
  PrintAt(p, 24, 4, "alter multiple choice settings, or press " + KeyName("RETURN") + " to alter other settings.");
  DrawTitle(p, title);
  SetColour(p, colour::kLightCyan, colour::kBlack);
  PrintAt(p, 3, 3, "More");
  for (;;) {
    const DrawnTree drawn = DrawTree(p, sections, values, firstShown, current);
    const Place place = PlaceOf(sections, current);
    // An item without a section has code 0 and falls through to the number editor.
    const int code = place.section != nullptr ? place.section->labelCode(place.index) : 0;
    const std::string_view sectionTitle = place.section != nullptr ? place.section->title : std::string_view();
    std::string& value = values[static_cast<size_t>(current - 1)];
    int k = 0;
    if (ChoiceListOf(code) != 0) {
      k = ChoiceEditor(p, drawn.valueRow, drawn.valueColumn, code, value);
    } else if (code == label::kFontName || code == label::kSectionTitle) {
      k = TextEditor(p, drawn.valueRow, drawn.valueColumn, code, sectionTitle, value);
    } else {
      k = NumberEditor(p, drawn.valueRow, drawn.valueColumn, code, sectionTitle, value);
    }
    // Scroll Lock is looked at as soon as the editor returns, before a shared key is served, so
    // that its state belongs to the key just pressed.
    const bool scrollLock = (p.machine.keyboard.shiftFlags() & shift::kScrollLock) != 0;
    // A key served here becomes 0, so the switch ignores it and the tree is simply drawn again.
    if (ServeScreenKey(p, ScreenKeys(KeyScreen::SettingsTree, topic).helpWith("\x9B"), k)) k = 0;
    switch (k) {
      case key::kUp:
      case key::kShiftTab:
        current = std::max(current - 1, 1);
        // With Scroll Lock on, the arrow keys shift the view together with the highlight, so the
        // current item tends to stay on its row. Tab and Shift+Tab move the highlight alone.
        if (k == key::kUp && scrollLock) firstShown = std::max(firstShown - 1, 1);
        break;
      case key::kDown:
      case key::kTab:
        current = std::min(current + 1, n);
        if (k == key::kDown && scrollLock) firstShown = std::min(firstShown + 1, n);
        break;
      case key::kCtrlHome: current = 1; break;
      case key::kCtrlEnd: current = n; break;
      case key::kEscape: return;
      default: break;
    }
    // Keep the current item's section in view as far as it allows.
    const Place now = PlaceOf(sections, current);
    if (now.section != nullptr) {
      // A section starting above the view is scrolled to its first item, because its title is
      // drawn there. Otherwise the view moves down to at least lowestFirstShown: from 1 to 5 if
      // the section asks for 5. That number must not exceed firstItem and has to bring the
      // section's items onto rows 6 to 21, or the editor would get no valid row. The limits also
      // hold back scrolling with Scroll Lock.
      if (now.section->firstItem < firstShown) {
        firstShown = now.section->firstItem;
      } else if (firstShown < now.section->lowestFirstShown) {
        firstShown = now.section->lowestFirstShown;
      }
    }
  }
}

}  // namespace pel
