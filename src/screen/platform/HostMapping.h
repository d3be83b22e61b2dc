#pragma once
// Where the DOS drives and the printer ports lead on this system, as the
// home directory keeps it: the file PELHOST.INI, a short text of this
// system (UTF-8, line feeds) with comments that explain every form:
//
//   [Drives]
//   C=/home/me
//   [Printers]
//   LPT1=cups
//
// A drive line "X=directory" maps drive X: to a directory of this system;
// a printer line "LPTn=destination" gives port LPTn: a destination of the
// forms Printers takes (an empty one: no printer there). The file is
// written with the defaults when the home has none and read at every
// start; the environment variables PELMORIN_DRIVE_A ... PELMORIN_DRIVE_Z
// and PELMORIN_LPT1 ... PELMORIN_LPT3 win over it.

#include <map>
#include <string>
#include <string_view>

namespace pel {

class DosFiles;
class Printers;

inline constexpr const char* kHostMappingFileName = "PELHOST.INI";

struct HostMapping {
  std::map<char, std::string> drives;  // drive letter A-Z: host directory
  std::map<int, std::string> printers;  // port 1-3: destination, empty for none
  bool operator==(const HostMapping&) const = default;
};

// The lines of the file: sections and comments (from ";" or "#" at the
// start of a line) are skipped, keys in any case, blanks around keys and
// values dropped. Unknown keys and drive lines without a directory are
// skipped.
HostMapping ParseHostMapping(std::string_view text);
// The file as it is written: the explanations, then the mapping.
std::string HostMappingText(const HostMapping& mapping);
// The defaults, as this run has them where the environment sets nothing:
// the drives mapped (C: is the user's home directory), the printer ports
// configured, and LPT1: the print service's default queue when nothing
// else is configured for it.
HostMapping DefaultHostMapping(const DosFiles& dos, const Printers& printers);

// Reads the file in the current directory of `dos`; false when there is
// none (a file that cannot be read counts as none).
bool ReadHostMapping(const DosFiles& dos, HostMapping& mapping);
// Writes the file into the current directory of `dos` unless one is there
// already. True when it was written.
bool WriteHostMappingIfMissing(DosFiles& dos, const HostMapping& mapping);
// Applies the mapping where the environment sets nothing: drives mapped
// (a drive already mapped to the same directory is left as it is, with
// its current directory) and printer destinations configured.
void ApplyHostMapping(const HostMapping& mapping, DosFiles& dos, Printers& printers);
// True when the environment maps the drive (PELMORIN_DRIVE_X set, not
// empty).
bool DriveFromEnvironment(char letter);

}  // namespace pel
