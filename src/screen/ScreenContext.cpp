/*
 * Passes trap servicing and help requests to the installed hooks, with fallbacks when there are
 * none, and ends the program on a failure by default.
 */
#include "screen/ScreenContext.h"

#include "screen/platform/ProgramEnd.h"

namespace pel {

void ScreenContext::serviceTraps() {
  if (hooks.serviceTraps) hooks.serviceTraps();
}

void ScreenContext::showHelp(HelpTopic topic, std::string_view choice) {
  if (hooks.showHelp) {
    hooks.showHelp(topic, choice);
  } else {
    machine.beep();
  }
}

FailureOutcome ScreenContext::handleFailure(const DosError& failure) { EndProgram(failure.code, failure.device); }

}  // namespace pel
