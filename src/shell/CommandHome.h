#pragma once
// What every command run from the command line without the screen shares
// (--export, --import-class, --review): the home directory found from /D
// or PELDIR and entered, locked for the run as the full program locks it,
// the settings and names read; the school year of --year; and texts for
// the host's terminal (names as UTF-8, DOS paths with their host paths).

#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "output/ClassExport.h"
#include "screen/platform/BatchConsole.h"

namespace pel {

struct Program;

// The exit statuses the commands share.
inline constexpr int kCommandDone = 0;
inline constexpr int kCommandFailedSome = 1;  // some part failed, or (review) something was found
inline constexpr int kCommandCannotRun = 2;

// The school year number of --year: 27 or 2027 for 2026-27; 0 when the
// text is no school year.
int SchoolYearArgument(const std::string& text);

// The arguments of a command: its own options with their values, and
// the switches ("/D...") the full program also takes.
struct CommandArguments {
  std::string tail;  // the switches joined with blanks
  std::string yearText;
  // Takes args[i] when it is a switch or --year with its value (moving i
  // past the value); false for any other argument.
  bool take(const std::vector<std::string>& args, size_t& i);
};

// The program a command runs without the screen: on a batch console,
// with the shell's hooks, and the file guard's questions answered as the
// commands answer them (given up, and kept in `questions` for the report).
struct CommandProgram {
  CommandProgram();
  ~CommandProgram();
  CommandProgram(const CommandProgram&) = delete;
  CommandProgram& operator=(const CommandProgram&) = delete;

  BatchConsole console;
  std::unique_ptr<Program> program;
  ExportQuestions questions;
};

// Enters the home directory (PELDIR, or /D in `arguments.tail`), takes the
// home lock, reads the settings file and the names, and sets the school
// year (from --year or today). Returns kCommandDone when the home is
// ready; otherwise it has said why on `err` (prefixed by "pelmorin
// <command>: ") and returns kCommandCannotRun. A home directory another
// copy of the program holds is refused with who holds it.
int OpenCommandHome(Program& p, const std::string& command, const CommandArguments& arguments,
                    const std::string& peldir, std::ostream& err);

// A code page 437 text (a pupil's name, a message of the program) as the
// host's terminal shows it.
std::string HostText(std::string_view cp437);

// A DOS path with the host path it stands for beside it:
// "C:\RECORDS\BELL1.REC (/home/me/RECORDS/BELL1.REC)"; the DOS path alone
// when it reaches no host directory.
std::string ShownPath(const Program& p, const std::string& dosPath);

// Reads a file named on the command line: a path of this system,
// relative to the directory the command was started in.
struct DosError;
DosError ReadCommandFile(Program& p, const std::string& path, std::string& bytes);

// Loads the class list of the school year of the run. Returns false after
// saying on `err` why it cannot be used (no school year directory, a
// damaged file).
bool LoadCommandClassList(Program& p, const std::string& command, std::ostream& err);

}  // namespace pel
