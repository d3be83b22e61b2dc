#pragma once
// Record editing: choosing a pupil, the list of record areas in its three
// modes, the attendance report and deleting an entry.

#include <string>

namespace pel {

struct Program;

// Main menu item 5. Clears redraw when it leaves the menu screen as it was.
void EditPupilRecords(Program& p, bool& redraw);

}  // namespace pel
