#pragma once
// Shown when the settings name no record areas: the teacher either takes
// the default areas (D) or leaves the program to put the file right (E).

namespace pel {

struct Program;

// Afterwards the record area count is 16 (D) or still 0 (E).
void StartUpProblemsDialog(Program& p);

}  // namespace pel
