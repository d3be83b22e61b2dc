#pragma once
// The hot keys that work on every screen and the search-letter timer. The
// console's strokes pass the key trap before they reach the keyboard
// buffer; a hot key's handler then runs between two program steps, from
// the key reader's wait and from long loops.

namespace pel {

struct Program;

// Runs what the traps have raised since the last call (hot key handlers,
// the timer). Called while the program waits for a key.
void ServiceTraps(Program& p);

}  // namespace pel
