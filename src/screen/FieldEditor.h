#pragma once
// The form editor: every text the teacher types is typed into a form of
// one or more fields, edited one after another with the line editor, then
// checked and tidied field by field.

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "screen/FormField.h"
#include "screen/HelpTopic.h"
#include "screen/ScreenKit.h"

namespace pel {

struct ScreenContext;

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
constexpr char kShiftTabMark = cp437::kShiftTabMarker;

// How far forms move down on 43- and 50-row screens (9 and 12), so that a
// form laid out for 25 rows stays inside its centred window.
int FormRowOffset(ScreenContext& p);

// Edits the form: fields[i] is typed into form[i]. Returns true when every
// field was left, checked and tidied; false when the teacher pressed Escape
// (the fields then hold what was typed, the current one the escape marker,
// and are to be discarded). Ctrl+H in any field shows the topic.
bool EditField(ScreenContext& p, std::vector<std::string>& fields, std::span<const FormField> form, HelpTopic topic);

// Edits one field in place. The cursor is a character offset, 0 before the
// first character; -1 on entry stands for the end of the text. A cursor
// before the end on entry (-1 included) is where a check failed: the cell
// there is shown in colour 10 until the first key, and a full field is then
// typed over. On return the text is the edited text, the escape marker
// after Escape, or the edited text behind kShiftTabMark after Shift+Tab to
// the preceding field.
void EditLine(ScreenContext& p, std::string& text, int row, int column, int width, int maxLength, int lastRow,
              int neighbours, int kind, int& cursor, HelpTopic helpTopic);

}  // namespace pel
