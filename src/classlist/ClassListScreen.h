#pragma once
// The class list editor: the class list of the current school year on one
// screen in two columns, to add, change and delete pupils and to set the
// class's year group and sessions (edit mode), or to choose the pupil whose
// record is to be edited (choose mode).

#include <string>
#include <string_view>

namespace pel {

struct Program;

enum class ClassListMode { Edit, Choose };

// Runs the screen. `slot` is the current slot (read and updated); `key`
// returns the key that ended the screen: Escape (1) or Enter (428). In
// choose mode Enter is returned only on a pupil who has a sex code.
void ClassListScreen(Program& p, ClassListMode mode, int& slot, int& key);

// Main menu item 2: loads the class list of the current school year, runs
// the screen in edit mode and writes the list back when it changed.
void EditClassList(Program& p);

// Stores a pupil into the list in sorted order, moving it from `slot`
// (which then names the slot the pupil went to). Refuses a duplicate name
// with its message. Empty texts remove the pupil of `slot`.
void StorePupil(Program& p, const std::string& surname, const std::string& firstName,
                const std::string& dateOfBirth, int& slot);
// Asks whether to delete the pupil of `slot` and does so on "Y".
void DeletePupil(Program& p, int slot);

}  // namespace pel
