#pragma once
// The parallel printer ports LPT1: to LPT3:. Each port maps to a configured
// destination (PELMORIN_LPT1 ... PELMORIN_LPT3): "|command" pipes the output
// to a print command such as "lp", a path names a device or a file that
// output is appended to. When nothing is configured, LPT1: prints through
// the system's default printer ("|lp") when the machine has one. The number
// of ports the BIOS reports is the number configured.

#include <cstdint>
#include <string>

#include "screen/platform/DosFiles.h"

namespace pel {

class Printers {
 public:
  Printers();  // from the environment
  void configure(int port, const std::string& destination);  // port 1-3; empty removes it
  std::string destination(int port) const;
  // Byte 0040:0011 bits 6-7: the count of consecutive ports from LPT1:.
  int portCount() const;
  // The printer status byte: ready (0xDF, bits 4 and 7 set and the busy
  // line idle) for a destination that can be written.
  uint8_t status(int port) const;
  // Sends bytes to the port. A print command is started on first use and
  // finished by close(); a failure comes back as 24, 25, 27 or 71.
  DosError write(int port, const std::string& bytes);
  DosError close(int port);
  ~Printers();

 private:
  struct Port;
  std::string destinations_[3];
  struct Open;
  Open* open_[3] = {nullptr, nullptr, nullptr};
};

}  // namespace pel
