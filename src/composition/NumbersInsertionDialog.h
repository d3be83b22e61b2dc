#pragma once
// NUMBERS INSERTION: the numbers a phrase's "#" codes stand for in one
// pupil's record, asked one code at a time with the sentence shown as it
// will read.

#include <string>
#include <string_view>

namespace pel {

struct Program;

// Asks for a number for each of the first four "#" codes of `copy` (the
// phrase with its pronoun codes already expanded), filling each into
// `copy` as it is answered. Returns two characters per code, the value of
// the last code first, each a stored number or two blanks for none (an
// empty answer or Escape). pupilName, when given, is shown above the
// sentence.
std::string NumbersInsertionDialog(Program& p, std::string& copy, std::string_view pupilName = {});

// The pupil whose values the code value dialogs ask for, on row 5.
void ShowPupilName(Program& p, std::string_view pupilName);

}  // namespace pel
