#pragma once
// Pupils taken into the class list from a CSV file, as a school's
// information system exports its class lists: a header row naming the
// columns (Surname, Legal Surname, Forename, Preferred Forename, First
// Name, Date of Birth, DOB, Gender, Sex, in any order and case), fields
// separated by commas or semicolons, in UTF-8 (with or without a
// byte-order mark) or the Windows character set.
//
// Each pupil is tidied as the pupil details form tidies what is typed
// (runs of blanks cut to one, names capitalised by FormatPupilName when
// name capitalisation is on, at most 25 characters a name and 31 both
// together) and its date of birth must pass the form's date check. A pupil
// already on the list with the same name and date of birth is kept as it
// is; the list stays in name order.

#include <string>
#include <string_view>
#include <vector>

#include "model/ClassList.h"

namespace pel {

struct Program;

// One row of the file and what became of it.
struct ImportedPupil {
  int line = 0;   // where the row starts in the file
  Pupil pupil;    // names in code page 437, date of birth as ddmmyy
  bool alreadyListed = false;  // on the list before, with the same date of birth: kept as it was
  bool added = false;
  std::string problem;  // why the row cannot be taken; empty when it can
};

struct ClassImport {
  std::string encoding;  // "UTF-8", "UTF-8 with a byte-order mark" or "Windows-1252"
  std::string problem;   // why the file cannot be read at all
  std::vector<ImportedPupil> pupils;
};

// Reads the pupils of a CSV file's bytes. The class list is not touched.
ClassImport ReadClassImport(Program& p, std::string_view bytes);

// A date of birth as the file may give it, dd/mm/yyyy, yyyy-mm-dd or
// dd-mm-yy (a day or month may have one digit, a time after the date is
// ignored), as the six digits ddmmyy; empty when it is none of these or
// its year is outside 1980-2079, the years that six digits hold.
std::string ImportedDateOfBirth(std::string_view text);

// The sex code of "M", "F", "Male", "Female" (any case); empty otherwise.
std::string ImportedSex(std::string_view text);

// Adds the pupils that can be taken to the class list in memory, in name
// order with new record numbers, and marks it changed when any was added.
// A row with the name of another row of the file is refused. When the
// class would have more than 34 pupils nothing is added and the reason
// comes back; otherwise the result is empty.
std::string AddImportedPupils(Program& p, ClassImport& import);

}  // namespace pel
