#pragma once
// `pelmorin --export`: the record files of a whole class written without
// the screens (see output/ClassExport.h for what is written).

#include <iosfwd>
#include <string>
#include <vector>

namespace pel {

// The command: `args` are the arguments after "--export". Prints a
// progress bar on `out` when it is a terminal, one line per file
// otherwise, and each failure on `err`. Returns 0 when every file was
// written, 1 when any failed, 2 when the command could not start.
int RunExportCommand(const std::vector<std::string>& args, const std::string& peldir, std::ostream& out,
                     std::ostream& err, bool terminal);

}  // namespace pel
