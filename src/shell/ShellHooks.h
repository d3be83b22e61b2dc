#pragma once
// The shell's part of every run: the services the screen kit calls through
// its hooks (see ScreenContext), installed in a program before it is used.

#include "screen/ScreenKeys.h"

namespace pel {

struct Program;

// Installs the servicing of the hot keys and the timer while a key is
// awaited, the help viewer behind Ctrl+H, the dialogs behind the other
// shared keys, and the file guard's repair form of the word-processor
// directory and its questions about files.
void InstallShellHooks(Program& p);

// Opens what a shared key stands for on the screen that offered it: the
// help topic, the screen's listing, or the option dialog.
void ServeSharedKey(Program& p, SharedAction action, const ScreenKeys& keys);

}  // namespace pel
