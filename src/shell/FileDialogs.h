#pragma once
// The dialogs behind the file guard's questions on a screen: the missing
// directory, the disk problem, the damaged file, the read-only file and the
// full disk. Installed as the data files' asking by InstallShellHooks.

#include "program/FileQuestions.h"

namespace pel {

struct Program;

FileAnswer AskFileDialog(Program& p, const FileQuestion& question);

}  // namespace pel
