#pragma once
// The shell's part of every run: the services the screen kit calls through
// its hooks (see ScreenContext), installed in a program before it is used.

#include "screen/ScreenContext.h"
#include "screen/platform/DosFiles.h"

namespace pel {

struct Program;

// Installs the servicing of the hot keys and the timer while a key is
// awaited, the help viewer behind Ctrl+H, the failure policy and the file
// guard's repair form of the word-processor directory.
void InstallShellHooks(Program& p);

// The failure policy: decides what a failure means in the situation in
// force, showing the dialogs the rules call for. Does not return when the
// program must end.
FailureOutcome ApplyFailurePolicy(Program& p, const DosError& failure);

}  // namespace pel
