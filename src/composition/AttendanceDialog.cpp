#include "composition/AttendanceDialog.h"

#include <string>
#include <vector>

#include "program/Program.h"
#include "rendering/EntryRendering.h"
#include "screen/FieldEditor.h"
#include "screen/Screen.h"
#include "screen/ScreenKit.h"

namespace pel {

namespace {

// The absences are digits only, from 0 to the year's sessions (500 while
// the sessions are not known), and may be left empty; the matters are
// tidied as a sentence with a capital first letter.
constexpr FormField kAttendanceForm[] = {
    {.row = 8, .column = 43, .width = 3, .maxLength = 3, .lastRow = 8, .kind = FieldKind::Number,
     .squeezeBlanks = 0, .check = check::kSessionsAttended, .finish = finish::kNone},
    {.row = 13, .column = 10, .width = 61, .maxLength = 245, .lastRow = 17, .kind = FieldKind::Text,
     .squeezeBlanks = 3, .check = check::kNone, .finish = finish::kTidyCapital},
};

}  // namespace

void AttendanceDialog(Program& p, int pupilSlot) {
  SavedScreen saved(p);
  OpenWindow(p, 12, 64, colour::kBrown);
  const int offset = FormRowOffset(p);
  std::string label = "Number of unauthorised absences:     ";
  if (const int sessions = p.classList.sessionsOf(p.startup.schoolYear); sessions != 0) {
    label += "(out of " + NumberText(sessions) + ")";
  }
  Print(p, label);
  PupilRecord& record = p.record;
  const std::string& firstName = p.classList.slot(pupilSlot).firstName;
  PrintWrapped(p,
               "Type below any matters of attendance which have significantly affected " +
                   PossessiveOf(p, firstName) + " schooling this year.",
               10 + offset, 10, 61, 11 + offset, -1);
  PrintWrapped(p, record.matters, 13 + offset, 10, 61, 17 + offset, -1);

  std::vector<std::string> fields = {record.absences, record.matters};
  if (!EditField(p, fields, kAttendanceForm, HelpTopic::Attendance)) return;
  if (fields[0] != record.absences || fields[1] != record.matters) {
    record.absences = fields[0];
    record.matters = fields[1];
    record.changed = true;
  }
}

}  // namespace pel
