#pragma once
// The program from its start to its end: the machine prepared, the command
// line and PELDIR read, the home directory entered, the settings read, the
// title screen, the main menu, and the way out through ShutDown.

#include <cstdint>
#include <iosfwd>
#include <string>

#include "model/ClassList.h"  // SchoolYearText
#include "screen/platform/Console.h"

namespace pel {

struct Program;

// Runs the whole program (installing the shell's hooks first): `tail` is the command tail (the arguments after
// the program name joined by blanks), `peldir` the value of PELDIR (empty
// when not set). Ends through ShutDown, restores the console, prints the
// closing lines on `out` and returns the exit status, which is always 0.
int RunProgram(Program& p, const std::string& tail, const std::string& peldir, std::ostream& out);

// The start-up sequence up to the end of the main menu. Returns normally
// when the run is over; ending early unwinds as ProgramEnd.
void StartUp(Program& p, const std::string& tail, const std::string& peldir);

// A new home directory (the current one once the home is entered) gets
// the files installed with the program that it lacks: the default settings
// when it has neither settings file, the reference data when it has none.
// Nothing happens for a program that has no installed data. True when the
// home got its settings file here: it is new, and SetUpNewHome follows
// once the settings are read.
bool FurnishNewHome(Program& p);

// True when the command tail asks for default-file mode (/W), which runs
// without the screen.
bool WantsDefaultFile(const std::string& tail);

// The switches /A /B /C /D /E /H /M /W of a command tail, in either case;
// a /D or /H value that is a path of this system ("/D/home/me/reports")
// keeps its case.
void ParseCommandLine(Program& p, const std::string& tail);

// Adapter state and monochrome mode from the display adapter.
void CheckDisplayAdapter(Program& p);

// When the path starts with a drive letter and a colon, that drive becomes
// the current one and the previous drive ("C:") is returned; otherwise
// `previous` comes back unchanged.
std::string SelectDrive(Program& p, const std::string& path, const std::string& previous);

// The school year in force by default on a date: the two-digit number of
// the calendar year in which the school year ends, 93 (1992-93) to 179
// (2078-79), 100 standing for 2000.
int DefaultSchoolYear(const CivilDate& today);

// Sizes the phrase-list cache from the memory available for data, less the
// free text space, in units of one cache slot (10240 bytes), capped at the
// record area count.
void SizeCacheFromMemory(Program& p);

}  // namespace pel
