#pragma once
// The parallel printer ports LPT1: to LPT3:. Each port maps to a configured
// destination (PELMORIN_LPT1 ... PELMORIN_LPT3): "|command" pipes the output
// to a print command such as "lp" as UTF-8 plain text, "raw|command" pipes
// it to a command byte for byte (a raw queue of a dot-matrix printer), a
// path names a device or a file that output is appended to byte for byte.
// When nothing is configured, LPT1: prints through the system's default
// printer ("|lp") when the machine has one (looked up once, the first time
// it matters); a variable set but empty means no printer on that port. The
// number of ports the BIOS reports is the number configured one after the
// other from LPT1:.
//
// A text command is a modern printer behind the system's print service: the
// code page 437 characters reach it as UTF-8, lines end with a line feed
// only, the form feed stays the page break and other control characters
// are left out (callers leave out the dot-matrix control codes too).
//
// A print command is the user's own configuration: it is run by /bin/sh
// exactly as configured, and the printed data only ever reaches its
// standard input. Its own output is discarded so that it cannot disturb the
// screen.

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

#include "screen/platform/DosFiles.h"

namespace pel {

class Printers {
 public:
  static constexpr uint8_t kReady = 0xDF;     // not busy, acknowledged, selected, no error
  static constexpr uint8_t kNotReady = 0x47;  // busy, not selected, error: an off-line printer

  Printers();  // from the environment
  ~Printers();
  Printers(const Printers&) = delete;
  Printers& operator=(const Printers&) = delete;

  void configure(int port, const std::string& destination);  // port 1-3; empty removes it
  std::string destination(int port) const;
  // Byte 0040:0011 bits 6-7: the count of consecutive ports from LPT1:.
  int portCount() const;
  // The printer status byte: kReady for a destination that can be written
  // (a file the user may write, a device that opens, a command whose
  // program is on the PATH and, for the print service's lp and lpr, whose
  // destination is enabled and accepting jobs), kNotReady otherwise.
  uint8_t status(int port) const;
  // True for a port that prints through a text command ("|command").
  bool printsText(int port) const;
  // The line width of the port: after that many characters on a line the
  // output gets a carriage return and line feed of its own. 0: no limit.
  void setLineWidth(int port, int width);
  // Sends bytes to the port. A print command is started on first use and
  // finished by close(); a failure comes back as 24 (timeout), 25 (device
  // fault), 27 (out of paper) or 71 (not ready) with the device "LPT1".
  DosError write(int port, const std::string& bytes);
  // Ends the output: a file is closed, a print command gets the end of its
  // input and is waited for (25 when it failed).
  DosError close(int port);

  // The one place host errors become printer error numbers.
  static int CodeFromErrno(int err);

 private:
  struct Open;
  void findDefaultPrinter() const;
  bool spoolerReady(const std::string& command) const;
  static bool Valid(int port) { return port >= 1 && port <= 3; }

  std::string destinations_[3];
  bool configured_[3] = {false, false, false};  // set from the environment or configure()
  int widths_[3] = {0, 0, 0};
  mutable bool defaultLooked_ = false;
  mutable std::string defaultDestination_;
  std::unique_ptr<Open> open_[3];
  // The print service is asked at most once a second while a wait loop
  // reads the status over and over.
  mutable std::string spoolerAsked_;
  mutable bool spoolerAnswer_ = false;
  mutable std::chrono::steady_clock::time_point spoolerAskedAt_{};
};

}  // namespace pel
