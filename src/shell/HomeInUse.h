#pragma once
// One copy of the program at a time in a home directory: the lock is
// taken once the home directory is current, before any file in it is read,
// and held until the program ends. A second copy is shown who has the
// directory and leaves without reading or writing anything.

#include <string>

#include "screen/platform/HomeLock.h"

namespace pel {

struct Program;

// Locks the home directory (the current directory) for this run.
// HeldElsewhere: another running copy holds it. Unavailable: the directory
// cannot be locked at all; the program carries on as before and
// NoteUnlockedHome tells the closing lines so.
LockOutcome LockHomeDirectory(Program& p);
void NoteUnlockedHome(Program& p);

// "Name on machine since dd/mm/yyyy hh:mm" of the copy holding the lock,
// as far as it has said.
std::string LockHolderText(const Program& p);

// Shown to the second copy over the main frame: who holds the home
// directory. Returns when the teacher presses E or Escape; the caller then
// ends the program.
void HomeInUseDialog(Program& p);

}  // namespace pel
