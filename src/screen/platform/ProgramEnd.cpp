/*
 * Ends the program by throwing ProgramEnd, which must not cross a noexcept function.
 */
#include "screen/platform/ProgramEnd.h"

namespace pel {

void EndProgram(int error, const std::string& device) { throw ProgramEnd{error, device}; }

void ExitRequest() { throw ProgramEnd{kExitRequestError, {}}; }

}  // namespace pel
