#pragma once
// The form editor: every text the teacher types is typed into a form of
// one or more fields, edited one after another with the line editor, then
// checked and tidied field by field.
//
// The attributes of the fields are given as field parameter strings, each
// field's value in a fixed-width column of the string (blanks around the
// digits allowed, an empty column is 0):
//   rows, columns, widths, last rows: 2 characters per field
//   maximum lengths: 3 characters; -k means 31 minus the length of field k,
//                    at most 25 (two fields that share 31 characters)
//   kinds (1 text, 2 number, 3 date ddmmyy), blank squeezes, finish kinds: 1
//   check kinds: 2
// For example rows "111315" puts three fields on rows 11, 13 and 15.

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "screen/FormField.h"
#include "screen/HelpTopic.h"

namespace pel {

struct Program;

namespace field {
constexpr int kText = 1;
constexpr int kNumber = 2;
constexpr int kDate = 3;
}  // namespace field

// Neighbour flags of EditLine.
namespace neighbour {
constexpr int kFollowing = 1;
constexpr int kPreceding = 2;
}  // namespace neighbour

// The first character of a text EditLine hands back after Shift+Tab.
constexpr char kShiftTabMark = '\xD3';

// Field i's value (1-based) of a field parameter string of column width w.
int FieldParameter(std::string_view parameters, int field, int width);

// How far forms move down on 43- and 50-row screens (9 and 12), so that a
// form laid out for 25 rows stays inside its centred window.
int FormRowOffset(Program& p);

// Edits the form: fields[i] is typed into form[i]. Returns true when every
// field was left, checked and tidied; false when the teacher pressed Escape
// (the fields then hold what was typed, the current one the escape marker,
// and are to be discarded). Ctrl+H in any field shows the topic.
bool EditField(Program& p, std::vector<std::string>& fields, std::span<const FormField> form, HelpTopic topic);

// Edits the form. Returns true when every field was left, checked and
// tidied; false when the teacher pressed Escape (the fields then hold what
// was typed, the current one the escape marker, and are to be discarded).
bool EditField(Program& p, std::vector<std::string>& fields, std::string_view rows, std::string_view columns,
               std::string_view widths, std::string_view maxLengths, std::string_view lastRows,
               std::string_view kinds, std::string_view blankSqueezes, std::string_view checkKinds,
               std::string_view finishKinds, int helpTopic);
// The same, reporting through `escaped`: -1 after Escape, 0 otherwise.
void EditField(Program& p, std::vector<std::string>& fields, std::string_view rows, std::string_view columns,
               std::string_view widths, std::string_view maxLengths, std::string_view lastRows,
               std::string_view kinds, std::string_view blankSqueezes, std::string_view checkKinds,
               std::string_view finishKinds, int helpTopic, int& escaped);

// Edits one field in place. The cursor is a character offset, 0 before the
// first character; -1 on entry stands for the end of the text. A cursor
// before the end on entry (-1 included) is where a check failed: the cell
// there is shown in colour 10 until the first key, and a full field is then
// typed over. On return the text is the edited text, the escape marker
// after Escape, or the edited text behind kShiftTabMark after Shift+Tab to
// the preceding field.
void EditLine(Program& p, std::string& text, int row, int column, int width, int maxLength, int lastRow,
              int neighbours, int kind, int& cursor, HelpTopic helpTopic);

}  // namespace pel
