#pragma once
// The shell's part of every run: the services the screen kit calls through
// its hooks (see ScreenContext), installed in a program before it is used.

namespace pel {

struct Program;

// Installs the servicing of the hot keys and the timer while a key is
// awaited, the help viewer behind Ctrl+H and the file guard's repair form
// of the word-processor directory.
void InstallShellHooks(Program& p);

}  // namespace pel
