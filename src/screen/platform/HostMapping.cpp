/*
 * Turns the lines of a text into two ordered maps and back, and carries them between the file and
 * the live DosFiles and Printers objects. Reading goes through ParseHostMapping into a
 * HostMapping, which ApplyHostMapping hands to the drives and ports; writing goes from the live
 * state through DefaultHostMapping and HostMappingText into a file made only when none exists. The
 * environment is asked both when defaults are gathered and when a mapping is applied, so its
 * settings are neither stored as defaults nor overridden.
 */
#include "screen/platform/HostMapping.h"

#include <cstdlib>

#include "screen/platform/DosFiles.h"
#include "screen/platform/Printers.h"

namespace pel {

namespace {

// Bounds both the digit accepted in a key and the loop over the default ports; PortOfKey reads a
// single digit, so this must stay below 10.
constexpr int kPorts = 3;

// The result is a view into the caller's text, valid only as long as that text. Dropping "\r" lets
// lines ending in CR LF parse like the others.
std::string_view Trimmed(std::string_view text) {
  const size_t start = text.find_first_not_of(" \t\r");
  // Without this return a blank line would call substr with npos, which throws.
  if (start == std::string_view::npos) return {};
  const size_t end = text.find_last_not_of(" \t\r");
  return text.substr(start, end - start + 1);
}

char UpperLetter(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// "LPT1" to "LPT3" in any case, with or without the colon: the port, else 0.
int PortOfKey(std::string_view key) {
  if (!key.empty() && key.back() == ':') key.remove_suffix(1);
  if (key.size() != 4) return 0;
  if (UpperLetter(key[0]) != 'L' || UpperLetter(key[1]) != 'P' || UpperLetter(key[2]) != 'T') return 0;
  // "lpt2:" has lost its colon by now and gives '2' - '0' = 2; "LPT4" gives 0.
  return key[3] >= '1' && key[3] <= '0' + kPorts ? key[3] - '0' : 0;
}

// "C" or "C:": the drive letter, else 0.
char DriveOfKey(std::string_view key) {
  if (!key.empty() && key.back() == ':') key.remove_suffix(1);
  if (key.size() != 1) return 0;
  const char letter = UpperLetter(key[0]);
  return letter >= 'A' && letter <= 'Z' ? letter : 0;
}

}  // namespace

HostMapping ParseHostMapping(std::string_view text) {
  HostMapping mapping;
  while (!text.empty()) {
    const size_t end = text.find('\n');
    std::string_view line = Trimmed(text.substr(0, end));
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    // Section headings are dropped without being remembered, so the form of the key alone decides:
    // an LPT1 line under [Drives] still sets the printer.
    if (line.empty() || line[0] == ';' || line[0] == '#' || line[0] == '[') continue;
    // Only the first "=" splits the line, so "LPT1=|lp -o a=b" keeps "|lp -o a=b" as its value.
    const size_t equals = line.find('=');
    if (equals == std::string_view::npos) continue;
    const std::string_view key = Trimmed(line.substr(0, equals));
    const std::string value(Trimmed(line.substr(equals + 1)));
    if (const int port = PortOfKey(key); port != 0) {
      // An empty value is stored, unlike for drives, because it means no printer there. A later
      // line for the same port replaces an earlier one.
      mapping.printers[port] = value;
    } else if (const char drive = DriveOfKey(key); drive != 0 && !value.empty()) {
      mapping.drives[drive] = value;
    }
  }
  return mapping;
}

std::string HostMappingText(const HostMapping& mapping) {
  std::string text =
      "; PELMORIN: where the DOS drives and the printer ports lead on this system.\n"
      "; Read at every start; the environment variables PELMORIN_DRIVE_A ...\n"
      "; PELMORIN_DRIVE_Z and PELMORIN_LPT1 ... PELMORIN_LPT3 win over it.\n"
      ";\n"
      "; A drive is a directory of this system:\n"
      ";   C=/home/me          C: is your home directory when no line gives it\n"
      ";   D=/media/usb        paths typed in the program never leave the drives\n"
      ";\n"
      "; A printer port LPT1, LPT2 or LPT3 prints to one of:\n"
      ";   LPT1=cups                    the print service's default printer\n"
      ";   LPT1=cups:office             the print service's printer \"office\"\n"
      ";   LPT1=|lp -d office           a print command, given plain text (UTF-8)\n"
      ";   LPT1=raw|lp -d matrix -o raw a print command, given the printer's own\n"
      ";                                bytes (a raw queue of a dot-matrix printer)\n"
      ";   LPT1=/dev/usb/lp0            a device or a file, given the bytes\n"
      ";   LPT1=                        no printer on this port\n"
      "; The printer setup (Ctrl+O on the main menu) chooses the port to print on.\n"
      "\n"
      "[Drives]\n";
  for (const auto& [letter, directory] : mapping.drives) text += std::string(1, letter) + "=" + directory + "\n";
  text += "\n[Printers]\n";
  for (const auto& [port, destination] : mapping.printers) {
    text += "LPT" + std::to_string(port) + "=" + destination + "\n";
  }
  return text;
}

HostMapping DefaultHostMapping(const DosFiles& dos, const Printers& printers) {
  HostMapping mapping;
  for (const auto& [letter, directory] : dos.drives()) {
    if (!DriveFromEnvironment(letter)) mapping.drives[letter] = directory;
  }
  // The loop above leaves out a C: set by the environment, so a missing entry alone does not show
  // that C: needs the home directory.
  if (!DriveFromEnvironment('C') && mapping.drives.count('C') == 0) {
    const std::string home = DosFiles::DefaultDriveC();
    if (!home.empty()) mapping.drives['C'] = home;
  }
  for (int port = 1; port <= kPorts; ++port) {
    if (printers.isConfigured(port) && !printers.fromEnvironment(port)) {
      mapping.printers[port] = printers.configured(port);
    } else if (port == 1) {
      // Port 1 also gets this when its destination comes from the environment; ports 2 and 3 then
      // get no line.
      mapping.printers[port] = "cups";
    }
  }
  return mapping;
}

bool ReadHostMapping(const DosFiles& dos, HostMapping& mapping) {
  std::string bytes;
  // readFile gives a true value on failure. `mapping` is assigned only after a successful read, so
  // the caller's values survive a false return.
  if (!dos.exists(kHostMappingFileName) || dos.readFile(kHostMappingFileName, bytes)) return false;
  mapping = ParseHostMapping(bytes);
  return true;
}

bool WriteHostMappingIfMissing(DosFiles& dos, const HostMapping& mapping) {
  if (dos.exists(kHostMappingFileName)) return false;
  return !dos.replaceFile(kHostMappingFileName, HostMappingText(mapping));
}

bool DriveFromEnvironment(char letter) {
  const std::string variable = std::string("PELMORIN_DRIVE_") + UpperLetter(letter);
  const char* value = std::getenv(variable.c_str());
  return value != nullptr && *value != '\0';
}

void ApplyHostMapping(const HostMapping& mapping, DosFiles& dos, Printers& printers) {
  for (const auto& [letter, directory] : mapping.drives) {
    if (DriveFromEnvironment(letter) || dos.driveRoot(letter) == directory) continue;
    dos.mapDrive(letter, directory);
  }
  for (const auto& [port, destination] : mapping.printers) {
    if (!printers.fromEnvironment(port)) printers.configure(port, destination);
  }
}

}  // namespace pel
