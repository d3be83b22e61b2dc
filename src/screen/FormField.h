#pragma once
// One field of a form: where it is typed, how long it may grow, what kind
// of text it takes and how it is checked and tidied when the form is
// completed. Forms are written as a table of these with designated
// initialisers:
//
//   constexpr FormField kSessionsForm[] = {
//       {.row = 13, .column = 40, .width = 3, .maxLength = 3, .lastRow = 13,
//        .kind = FieldKind::Number, .check = 19},
//   };
//
// Rows are given as on a 25-row screen; the form editor moves them down on
// 43- and 50-row screens.

namespace pel {

enum class FieldKind { Text = 1, Number = 2, Date = 3 };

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
  int check = 0;   // check kind 0-24 (0: none)
  int finish = 0;  // finish kind 0-7 (0: none)
};

}  // namespace pel
