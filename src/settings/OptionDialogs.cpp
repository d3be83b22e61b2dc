/*
 * Puts up small windows that ask for a setting or for the date and store the answer. The choice
 * dialogs act on the letter AskChoice returns; the form dialogs hand EditField a vector of strings
 * with a table of fields and store the strings only when it returns true. Each dialog makes its
 * SavedScreen before it opens a window, since what is to be saved is the screen as it was before.
 */
#include "settings/OptionDialogs.h"

#include <array>
#include <string>
#include <vector>

#include "program/Program.h"
#include "screen/FieldEditor.h"
#include "screen/FormField.h"
#include "screen/KeyInput.h"
#include "screen/Screen.h"
#include "screen/ScreenKit.h"
#include "screen/Text.h"

namespace pel {

namespace {

// True for an empty text too, so DateDialog checks the length as well.
bool AllDigits(const std::string& text) {
  for (char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

// The caller must make sure that both characters are there and are digits: in "250394", position 2
// gives 3 and position 4 gives 94.
int TwoDigits(const std::string& text, size_t at) { return (text[at] - '0') * 10 + (text[at + 1] - '0'); }

// The five printer settings in the order of the form's fields.
constexpr std::array<Setting, 5> kPrinterSettings = {Setting::PrinterPort, Setting::PageWidth, Setting::PrintStyle,
                                                     Setting::DraftOn, Setting::DraftOff};

// The entries stand in the order of kPrinterSettings, because the strings to edit are filled from
// that array and written back by the same index. The rows and columns are those where
// PrinterSetupDialog prints the values behind their labels, so a change to its window or its
// wording has to be made here too.
constexpr FormField kPrinterForm[] = {
    // The port: "2", "lpt2" and "LPT2:" all become LPT2:, anything unknown LPT1:.
    {.row = 8, .column = 22, .width = 5, .maxLength = 5, .lastRow = 8, .kind = FieldKind::Text, .squeezeBlanks = 0,
     .finish = finish::kPrinterPort},
    {.row = 10, .column = 33, .width = 3, .maxLength = 3, .lastRow = 10, .kind = FieldKind::Number,
     .squeezeBlanks = 0, .check = check::kPageWidth, .finish = finish::kNumber},
    // The codes are typed without their escape character and kept in the
    // slash notation, with the escape put in front.
    {.row = 16, .column = 32, .width = 40, .maxLength = 40, .lastRow = 16, .kind = FieldKind::Text,
     .squeezeBlanks = 1, .finish = finish::kPrinterCodes},
    {.row = 18, .column = 28, .width = 20, .maxLength = 20, .lastRow = 18, .kind = FieldKind::Text,
     .squeezeBlanks = 1, .finish = finish::kPrinterCodes},
    {.row = 20, .column = 29, .width = 20, .maxLength = 20, .lastRow = 20, .kind = FieldKind::Text,
     .squeezeBlanks = 1, .finish = finish::kPrinterCodes},
};

constexpr FormField kExtensionForm[] = {
    {.row = 13, .column = 68, .width = 3, .maxLength = 3, .lastRow = 13, .kind = FieldKind::Text, .squeezeBlanks = 0,
     .check = check::kExtension},
};

constexpr FormField kFrequencyForm[] = {
    {.row = 13, .column = 54, .width = 1, .maxLength = 1, .lastRow = 13, .kind = FieldKind::Number,
     .squeezeBlanks = 0, .check = check::kNameFrequency},
};

constexpr FormField kDateForm[] = {
    {.row = 13, .column = 48, .width = 6, .maxLength = 6, .lastRow = 13, .kind = FieldKind::Date, .squeezeBlanks = 0,
     .check = check::kDate},
};

// What FeatureSwitchDialog needs to ask about one feature. The question is kept without its
// question mark and "(Y/N)", which the dialog adds.
struct FeatureSwitch {
  Setting setting;
  const char* question;
  HelpTopic topic;
};

// Each question asks about turning the feature off, so that Y stores "Off" for every entry. A new
// entry has to be worded the same way round.
constexpr FeatureSwitch kFeatureSwitches[] = {
    {Setting::FractionCreation, "Would you prefer to have the automatic fraction formatting feature disabled",
     HelpTopic::FractionSwitch},
    {Setting::NameCapitalisation, "Would you prefer to have the automatic name capitalisation feature disabled",
     HelpTopic::CapitalisationSwitch},
    {Setting::InternalPhraseListCaching, "Would you prefer to disable caching of phrase lists within the program",
     HelpTopic::CachingSwitch},
};

}  // namespace

void RecordOutputFormatDialog(Program& p) {
  SavedScreen saved(p);
  OpenWindow(p, 5, 48, colour::kBrown);
  const int row = CursorRow(p);
  Print(p, "Do you want to output word processor files as");
  PrintAt(p, row + 1, 18, "DOS text (ASCII), Windows text (ANSI), or in");
  PrintAt(p, row + 2, 18, "the Rich Text Format (RTF)? (D/W/R)");
  const std::string answer = AskChoice(p, "DWR", HelpTopic::RecordOutputFormat);
  std::string& format = p.settings[Setting::RecordOutputFormat];
  // An answer that is none of the three letters passes all three tests and leaves the format as it
  // was.
  if (answer == "D") format = "ASCII Text";
  if (answer == "W") format = "ANSI Text";
  if (answer == "R") format = "Rich Text";
}

void PrinterSetupDialog(Program& p) {
  SavedScreen saved(p);
  OpenWindow(p, 18, 68, colour::kBrown);
  const int row = CursorRow(p);
  // A reference and not a copy: the values printed below are those in force before the edit.
  const Settings& s = p.settings;
  Print(p, "Use this dialogue box to specify the characteristics of your");
  PrintAt(p, row + 1, 8, "printer.");
  PrintAt(p, row + 3, 8, "Printer Port: " + s[Setting::PrinterPort]);
  PrintAt(p, row + 5, 8, "Page Width (characters): " + s[Setting::PageWidth]);
  PrintAt(p, row + 7, 8, "Note that you do not need to type the escape character at the");
  PrintAt(p, row + 8, 8, "beginning of the following codes.  Hold down " + KeyName("CTRL") + " and press H");
  PrintAt(p, row + 9, 8, "for instructions on how to enter other special characters.");
  PrintAt(p, row + 11, 8, "Print Style Setup Code: " + s[Setting::PrintStyle]);
  PrintAt(p, row + 13, 8, "Draft Mode On Code: " + s[Setting::DraftOn]);
  PrintAt(p, row + 15, 8, "Draft Mode Off Code: " + s[Setting::DraftOff]);
  std::vector<std::string> fields;
  // The fields are copies, so that nothing in the settings changes while the teacher types. All
  // five are stored together after EditField returns true, or none of them.
  for (Setting setting : kPrinterSettings) fields.push_back(s[setting]);
  if (!EditField(p, fields, kPrinterForm, HelpTopic::PrinterSetup)) return;
  for (size_t i = 0; i < kPrinterSettings.size(); ++i) p.settings[kPrinterSettings[i]] = fields[i];
}

void RecordFileExtensionDialog(Program& p) {
  SavedScreen saved(p);
  OpenWindow(p, 3, 65, colour::kBrown);
  Print(p, "Type the 3 letter/number extension for your record files:");
  std::vector<std::string> fields = {p.settings[Setting::RecordFileExtension]};
  if (EditField(p, fields, kExtensionForm, HelpTopic::RecordFileExtension)) {
    // The extension is kept in capitals however it was typed: "abc" is stored as "ABC".
    p.settings[Setting::RecordFileExtension] = RaiseLetters(fields[0]);
  }
}

// Looks the setting up in kFeatureSwitches and asks at the first match. The screen is saved inside
// the loop, after the match, so a setting that is not in the table neither opens a window nor
// touches the screen.
void FeatureSwitchDialog(Program& p, Setting setting) {
  for (const FeatureSwitch& feature : kFeatureSwitches) {
    if (feature.setting != setting) continue;
    SavedScreen saved(p);
    ShowMessageWindow(p, std::string(feature.question) + "? (Y/N)", 4, colour::kBrown);
    const std::string answer = AskChoice(p, "YN", feature.topic);
    // The question asks whether to switch the feature off.
    if (answer == "Y") p.settings[feature.setting] = "Off";
    // Y and N are tested one by one, not as either-or, so that another answer keeps the present
    // value.
    if (answer == "N") p.settings[feature.setting] = "On";
    return;
  }
}

void NameInsertionFrequencyDialog(Program& p) {
  SavedScreen saved(p);
  OpenWindow(p, 4, 51, colour::kBrown);
  const int row = CursorRow(p);
  Print(p, "Enter the frequency at which you want name codes");
  PrintAt(p, row + 1, 17, "replaced with a child's actual name:");
  // The settings file allows 10, which this one-digit field cannot show:
  // such a value is not offered for editing (Escape keeps it).
  const std::string& current = p.settings[Setting::NameInsertionFrequency];
  // A value of "7" is put in the field as it is; "10", "0" or an empty setting starts the field
  // empty.
  const bool oneToNine = current.size() == 1 && current[0] >= '1' && current[0] <= '9';
  std::vector<std::string> fields = {oneToNine ? current : std::string()};
  if (EditField(p, fields, kFrequencyForm, HelpTopic::NameInsertionFrequency)) {
    p.settings[Setting::NameInsertionFrequency] = fields[0];
  }
}

void DateDialog(Program& p) {
  SavedScreen saved(p);
  OpenWindow(p, 3, 34, colour::kBrown);
  Print(p, "Type the correct date:");
  // The field starts empty and does not show the date now in force.
  std::vector<std::string> fields = {""};
  const bool typed = EditField(p, fields, kDateForm, HelpTopic::CorrectDate);
  // The window is taken down before the date is looked at, so the screen is back whether the date
  // is then set or the function returns early.
  saved.restore();
  SetColour(p, colour::kLightCyan, colour::kBlack);
  const std::string& date = fields[0];
  // TwoDigits reads positions 0 to 5 without a check of its own, so anything but six digits must
  // stop here.
  if (!typed || date.size() != 6 || !AllDigits(date)) return;
  // The date the program goes by for the rest of the run; the host's own
  // clock is left alone (a date outside what the machine takes is refused
  // there and the date stays as it was).
  const int yy = TwoDigits(date, 4);
  // The digits are typed as day, month, year and passed on the other way round. Years 80 to 99
  // fall in 1980 to 1999 and 00 to 79 in 2000 to 2079: "250394" becomes 1994, 3, 25 and "010205"
  // becomes 2005, 2, 1.
  p.machine.setToday(CivilDate{yy >= 80 ? 1900 + yy : 2000 + yy, TwoDigits(date, 2), TwoDigits(date, 0)});
}

}  // namespace pel
