#pragma once
// The attendance report of a pupil's record: the number of unauthorised
// absences and the matters of attendance.

namespace pel {

struct Program;

// The form for the attendance report of the record held for the pupil in
// the class list slot. Changed values are stored and the record marked
// changed; Escape keeps them as they were.
void AttendanceDialog(Program& p, int pupilSlot);

}  // namespace pel
