#pragma once
// NUMBERS INSERTION: the numbers a phrase's "#" codes stand for in one
// pupil's record, asked one code at a time with the sentence shown as it
// will read.

#include <string>

namespace pel {

struct Program;

// Asks for a number for each of the first four "#" codes of `copy` (the
// phrase with its pronoun codes already expanded), filling each into
// `copy` as it is answered. Returns two characters per code, the value of
// the last code first, each a stored number or two blanks for none (an
// empty answer or Escape).
std::string NumbersInsertionDialog(Program& p, std::string& copy);

}  // namespace pel
