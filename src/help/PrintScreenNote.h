#pragma once
// The note about the Print Screen key that the help viewer shows over its
// text when the teacher presses "*" on a key line marked "(*)".

namespace pel {

struct ScreenContext;

// Shows the note over the 13 text rows from firstRow (columns 4-76) and
// waits for Escape, Enter, I or K. Returns that key, Enter as Escape.
int ShowPrintScreenNote(ScreenContext& p, int firstRow);

}  // namespace pel
