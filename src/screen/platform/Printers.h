#pragma once
// The parallel printer ports LPT1: to LPT3:. Each port maps to a configured
// destination (PELMORIN_LPT1 ... PELMORIN_LPT3, else the home's PELHOST.INI):
// "|command" pipes the output to a print command such as "lp" as UTF-8
// plain text, "raw|command" pipes it to a command byte for byte (a raw
// queue of a dot-matrix printer), "cups:queue" is the print service's queue
// of that name as plain text ("|lp -d queue"), "cups" alone its default
// queue, and a path names a device or a file that output is appended to
// byte for byte. When nothing is configured, LPT1: prints through the
// system's default printer ("|lp") when the machine has one (looked up
// once, the first time it matters); a destination set but empty means no
// printer on that port. The BIOS reports as many ports as the highest one
// with a destination, and always LPT1:, so that a print request on a
// machine without printers can say so.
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
#include <functional>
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
  // True for a port whose destination came from PELMORIN_LPTn: it wins over
  // the home's own choice.
  bool fromEnvironment(int port) const { return Valid(port) && environment_[port - 1]; }
  // The destination the port prints to, "cups" forms resolved; empty for
  // no printer.
  std::string destination(int port) const;
  // The destination as it was configured ("cups:office"); empty when none
  // was.
  std::string configured(int port) const { return Valid(port) ? destinations_[port - 1] : std::string(); }
  // True for a port given a destination (an empty one included).
  bool isConfigured(int port) const { return Valid(port) && configured_[port - 1]; }
  // Byte 0040:0011 bits 6-7: the highest port with a destination, at
  // least 1.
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
  // How a printout ended, beyond the error number: a print command of the
  // print service (lp, lpr) that failed refused the job; a print command
  // given up while it ran was abandoned.
  enum class Ending { Printed, Failed, Refused, Abandoned };
  // Called while a print command has not finished taking the printout,
  // once it has run half a second past the end of its input, with the
  // seconds since that end; false gives it up: the command and everything it
  // started are ended. It does the waiting between the looks itself.
  using WaitStep = std::function<bool(double seconds)>;
  // Ends the output: a file is closed, a print command gets the end of its
  // input and is waited for (25 when it failed). Without a step, a command
  // is given 30 seconds.
  DosError close(int port, const WaitStep& step = {}, Ending* ending = nullptr);
  // True for a port that prints through the print service (lp or lpr).
  bool printsThroughSpooler(int port) const;

  // The one place host errors become printer error numbers.
  static int CodeFromErrno(int err);

 private:
  struct Open;
  void findDefaultPrinter() const;
  bool spoolerReady(const std::string& command) const;
  static bool Valid(int port) { return port >= 1 && port <= 3; }

  std::string destinations_[3];
  bool configured_[3] = {false, false, false};  // set from the environment or configure()
  bool environment_[3] = {false, false, false};  // set from the environment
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
