#pragma once
// Emptying a whole entry of a pupil's record.

namespace pel {

struct Program;

// Asks whether to delete the pupil's whole entry for the area (or, for the
// number of areas + 1, the attendance report) and empties it on "Y".
void DeleteEntryDialog(Program& p, int area, int pupilSlot);

}  // namespace pel
