#pragma once
// Pupils' names: capitalising newly typed names, turning accent codes into
// accented letters, and the sort key the class list is ordered by.
// All texts are code page 437 bytes.

#include <string>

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

// 16 characters of folded surname and 16 of folded first name: letters
// raised, accented letters spelt out plainly, everything else dropped.
std::string NameSortKey(const std::string& surname, const std::string& firstName);

}  // namespace pel
