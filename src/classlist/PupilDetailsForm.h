#pragma once
// The small dialogs that fill in a pupil's entry in the class list and the
// class's number of sessions.

namespace pel {

struct Program;

// Edits the pupil of the class list slot (surname, first name, date of
// birth), or creates one in an empty slot. `slot` follows the pupil when
// storing moves it to another slot.
void PupilDetailsForm(Program& p, int& slot);
// Sets the sex code of the pupil in the slot: from the first-name lists
// when `lookupAllowed` and they know the name, otherwise by asking.
void AskPupilSex(Program& p, int slot, bool lookupAllowed);
// Edits the sessions count of a school year. With `loadAndSave` the class
// list of that year is loaded first and written back after the change.
void SessionsDialog(Program& p, int schoolYear, bool loadAndSave);

}  // namespace pel
