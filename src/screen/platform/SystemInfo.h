#pragma once
// What the program asks of the system besides files and devices: the
// command tail, the environment, the local time and the free memory
// figures.

#include <cstdint>
#include <string>

namespace pel {

struct CivilDate;

// The command tail as DOS hands it over: the arguments after the program
// name joined by single blanks.
std::string CommandTail(int argc, char** argv);

// The value of an environment variable; empty when it is not set.
std::string EnvironmentValue(const char* name);

// Whether the program's standard output goes to a terminal.
bool StandardOutputIsTerminal();

// A host path given on the command line made absolute from the directory
// the program was started in ("class.csv" gives "/home/me/class.csv").
std::string AbsoluteHostPath(const std::string& path);

// The host directory (ending in "/") of the data files installed with the
// program (the help file and the reference data), found from where the
// running program lies and the way from its bin directory to the data
// directory fixed at build time; empty when that directory does not
// exist, as for a program run from its build directory. PELMORIN_DATA,
// when set, names the directory instead.
std::string InstalledDataDirectory();
// The same for a program at `programPath`.
std::string InstalledDataDirectoryFor(const std::string& programPath);

// The local time of day in seconds (with their fraction) and today's local
// date, as the consoles that run on the real clock give them.
double LocalSecondsSinceMidnight();
CivilDate LocalToday();

struct MemoryFigures {
  int64_t freeData = 0;     // memory the program can still take for its data
  int64_t unusedStack = 0;  // room left on the stack
  int64_t freeText = 0;     // room left for texts
};

// Measured on this machine: the memory available to new allocations
// (MemAvailable, within the process's address space and data limits), the
// stack limit less what is in use, and for texts the same as for data,
// since texts are allocated from the same memory as everything else.
MemoryFigures MeasureMemoryFigures();

}  // namespace pel
