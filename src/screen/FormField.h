#pragma once
// One field of a form: where it is typed, how long it may grow, what kind
// of text it takes and how it is checked and tidied when the form is
// completed. Forms are written as a table of these with designated
// initialisers:
//
//   constexpr FormField kSessionsForm[] = {
//       {.row = 13, .column = 40, .width = 3, .maxLength = 3, .lastRow = 13,
//        .kind = FieldKind::Number, .check = check::kSessionsInYear},
//   };
//
// Rows are given as on a 25-row screen; the form editor moves them down on
// 43- and 50-row screens.

namespace pel {

enum class FieldKind { Text = 1, Number = 2, Date = 3 };

// The check a field goes through when its form is completed. Kinds 7-24
// are number ranges (RangeOfCheckKind); kinds 8-23 are also the settings
// tree's label codes of the same settings.
namespace check {
constexpr int kNone = 0;
constexpr int kPhrase = 1;             // the phrase codes are legal
constexpr int kNotADash = 2;           // anything but a lone "-"
constexpr int kDateNotAhead = 3;       // a ddmmyy date, not in the future
constexpr int kDate = 4;               // a ddmmyy date
constexpr int kExtension = 5;          // three letters or digits
constexpr int kFileName = 6;           // something beside the name separators
constexpr int kSessionsAttended = 7;   // up to the school year's sessions, or empty
constexpr int kRecordArea = 8;         // 1 to the record area count, or empty
constexpr int kSignatureDots = 9;      // 0-90
constexpr int kDateDots = 10;          // 0-45
constexpr int kTeachersTabs = 11;      // 0-5
constexpr int kHeadteachersTabs = 12;  // 0-5
constexpr int kParentsTabs = 13;       // 0-5
constexpr int kCharacterSet = 14;      // 0-15
constexpr int kFontSize = 15;          // 6-72
constexpr int kIndent = 16;            // 0-99
constexpr int kNameFrequency = 17;     // 1-9
constexpr int kOneTo999 = 18;          // 1-999
constexpr int kSessionsInYear = 19;    // 100-500, or empty
constexpr int kTopMargin = 20;         // 10-60, as the bottom, left and right margins
constexpr int kBottomMargin = 21;
constexpr int kLeftMargin = 22;
constexpr int kRightMargin = 23;
constexpr int kPageWidth = 24;         // 40-320
constexpr int kFirstRange = kSessionsAttended;
constexpr int kLast = kPageWidth;
}  // namespace check

// How a field is tidied once every field of its form has passed its check.
namespace finish {
constexpr int kNone = 0;
constexpr int kTidy = 1;            // fractions, a closing full stop, outer blanks
constexpr int kPrinterPort = 2;     // LPT1:, LPT2: or LPT3:
constexpr int kNumber = 3;          // the number without leading zeros or blanks
constexpr int kFontName = 4;        // only the characters a font name may hold
constexpr int kTidyCapital = 5;     // as kTidy, the first letter raised
constexpr int kPrinterCodes = 6;    // the slash notation of printer codes
constexpr int kLowerLetters = 7;    // lower-case letters and "-" only
}  // namespace finish

struct FormField {
  int row = 0;
  int column = 0;
  int width = 0;
  // A negative maximum -k ties this field to field k (1-based): the two
  // share 31 characters, this one at most 25.
  int maxLength = 0;
  int lastRow = 0;
  FieldKind kind = FieldKind::Text;
  // Runs of blanks longer than this are cut to it when the form is
  // completed (0 removes every blank).
  int squeezeBlanks = 1;
  int check = check::kNone;    // one of check::
  int finish = finish::kNone;  // one of finish::
};

}  // namespace pel
