#pragma once
// Merging last year's class list into this year's (Ctrl+M on the class list
// screen).

namespace pel {

struct Program;

// Asks, then merges the pupils of the previous school year's class list
// into the list in memory, keeping it sorted and each pupil once; refuses
// as a whole when the result would not fit into 34 slots.
void MergeLastYearsClassList(Program& p);

}  // namespace pel
