#pragma once
// `pelmorin --import-class FILE.csv`: the pupils of a CSV file exported by
// a school's information system added to the class list of a school year
// (see classlist/ClassListImport.h for how the file is read).

#include <iosfwd>
#include <string>
#include <vector>

namespace pel {

// The command: `args` are the arguments after "--import-class". Says on
// `out` what became of each row and on `err` each row that could not be
// taken, by its line. Writes only the class list CLIST.DAT of the school
// year (and its directory when there was none). Returns 0 when every row
// was taken or was already on the list, 1 when any row was not taken or
// the class would have grown past 34 (then none is), 2 when it could not
// run.
int RunImportClassCommand(const std::vector<std::string>& args, const std::string& peldir, std::ostream& out,
                          std::ostream& err);

}  // namespace pel
