#pragma once
// The small dialogs that change one setting or a program-wide value. Each
// is one function, called by every screen that offers it. Every one keeps
// the screen behind it and leaves its setting as it was on Escape.

#include <string>

#include "data/FileGuard.h"  // kDeclinedDirectoryMark
#include "model/Settings.h"  // Setting

namespace pel {

struct Program;

void RecordOutputFormatDialog(Program& p);   // Ctrl+F
void PrinterSetupDialog(Program& p);         // Ctrl+O
void WordProcessorDirectoryDialog(Program& p);  // Ctrl+W, the menu form
void RecordFileExtensionDialog(Program& p);  // Ctrl+E
// The yes/no question that switches FractionCreation, NameCapitalisation
// or InternalPhraseListCaching; any other setting asks nothing.
void FeatureSwitchDialog(Program& p, Setting setting);
void NameInsertionFrequencyDialog(Program& p);
void DateDialog(Program& p);                 // Ctrl+D on the main menu

// The repair form of the word-processor directory dialog, for the file
// guard when WordProcessorDirectory is missing or cannot be reached (the
// shell installs it as the guard's repair hook): the teacher is asked
// whether to give the right one. When the teacher declines (or leaves the
// path with Escape) the setting is left with kDeclinedDirectoryMark (see
// data/FileGuard.h) in front, which the guard takes off again; an empty
// path empties the setting.
void RepairWordProcessorDirectory(Program& p);

}  // namespace pel
