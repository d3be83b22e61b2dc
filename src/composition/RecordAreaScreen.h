#pragma once
// Record editing: choosing a pupil, the list of record areas in its three
// modes, the attendance report and deleting an entry; and the main menu
// items that start from that list.

#include <string>
#include <string_view>

#include "composition/AttendanceDialog.h"
#include "composition/DeleteEntryDialog.h"

namespace pel {

struct Program;

// Main menu item 3: choose a record area, then edit its phrase list.
void EditPhraseLists(Program& p);

// Main menu item 4: choose the year group, then work on its descriptions.
void EditSubjectDescriptions(Program& p);

// Main menu item 5. Clears redraw when it leaves the menu screen as it was.
void EditPupilRecords(Program& p, bool& redraw);

// What the list of record areas is shown for: a pupil's record (with the
// phrase count of each area and the attendance report as the last line),
// the subject descriptions of a year group (with whether each area has
// one), or choosing the area of a phrase list.
enum class RecordAreaMode { Record, Description, Phrase };

// Shows the record areas with `selected` (0 stands for area 1; the
// attendance report is the number of areas + 1) and handles keys until
// Escape or an Enter that ends the list. Returns that key: Escape (1) or
// Enter (428). pupilSlot is the pupil of record mode; descriptionTitle is
// the year group name of description mode.
int RecordAreaScreen(Program& p, RecordAreaMode mode, int pupilSlot, const std::string& descriptionTitle,
                     int& selected);

}  // namespace pel
