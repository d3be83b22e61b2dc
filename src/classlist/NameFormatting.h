#pragma once
// Pupils' names: capitalising newly typed names and turning accent codes
// into accented letters (the sort key the class list is ordered by,
// NameSortKey, is the class list's own).
// All texts are code page 437 bytes.

#include <string>

#include "model/ClassList.h"  // NameSortKey

namespace pel {

struct Program;

// Capitalises a newly typed surname and first name (particles, "Mc", "O'",
// "d'", "l'", "St." and the old double-f surnames keep their forms) and
// turns accent codes into accented letters. With name capitalisation off
// the names stay as typed; when they hold accent codes the teacher is asked
// (over page 1) whether to turn the feature back on.
void FormatPupilName(Program& p, std::string& surname, std::string& firstName);

// A letter followed by one of ~ ^ \ / * (170) " becomes its accented form;
// every code character is removed, whether it accented anything or not.
void ApplyAccentCodes(std::string& text);

}  // namespace pel
