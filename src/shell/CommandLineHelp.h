#pragma once
// What `pelmorin --help` and `pelmorin --version` print.

#include <iosfwd>

namespace pel {

class DosFiles;
class Printers;

// The switches, the environment variables, and the drives and printers as
// they are set up for this run.
void PrintCommandLineHelp(std::ostream& out, const DosFiles& dos, const Printers& printers);
void PrintVersion(std::ostream& out);

}  // namespace pel
