#pragma once
// Composing one record area of a pupil's record from phrases.

#include <string>

namespace pel {

struct Program;

// Runs the editor on the pupil's entry for the area; title is the pupil's
// name in capitals.
void RecordEntryEditor(Program& p, int area, int pupilSlot, const std::string& title);

}  // namespace pel
