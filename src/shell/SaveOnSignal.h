#pragma once
// When a hang-up or a termination signal ends the program, the work the
// teacher has confirmed is saved on the way out, as the editors and Finish
// would have saved it: every kind of data held in memory and marked
// changed, and the settings and the names when SaveSettingsOnExit is "Yes".
// Each file goes through the ordinary file guard and is written whole and
// moved into place. No dialog is shown (nobody may be there to answer);
// what could not be saved is told in the closing lines instead. Typing in a
// form that was never completed is not data yet and is not saved.

namespace pel {

struct Program;

// True when everything due was saved. Also run on the way out after a
// fatal error ("Error NN has occurred."), so that its edits are not lost.
bool SaveOnSignal(Program& p);

}  // namespace pel
