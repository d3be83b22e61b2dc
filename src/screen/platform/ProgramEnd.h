#pragma once
// How the program ends from anywhere: ShutDown never returns to its caller,
// so ending unwinds to the program entry as a ProgramEnd, which runs the
// shutdown sequence there (and which a test can catch).

#include <string>

namespace pel {

// The error number of ExitRequest's end, which shows no message.
inline constexpr int kExitRequestError = 98;

struct ProgramEnd {
  int error = 0;       // the error number for "Error N has occurred.", 0 for none
  std::string device;  // the device that reported it, when known
};

// Ends the program through ShutDown. kExitRequestError is ExitRequest: no message.
[[noreturn]] void EndProgram(int error = 0, const std::string& device = {});
// ExitRequest: the orderly end that any screen may ask for.
[[noreturn]] void ExitRequest();

}  // namespace pel
