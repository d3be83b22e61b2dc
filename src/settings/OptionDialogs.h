#pragma once
// The small dialogs that change one setting or a program-wide value. Each
// is one function, called by every screen that offers it.

#include <string>

namespace pel {

struct Program;

void RecordOutputFormatDialog(Program& p);   // Ctrl+F
void PrinterSetupDialog(Program& p);         // Ctrl+O
void WordProcessorDirectoryDialog(Program& p);  // Ctrl+W, the menu form
void RecordFileExtensionDialog(Program& p);  // Ctrl+E
// The yes/no question that switches setting 6 (FractionCreation),
// 7 (NameCapitalisation) or 8 (InternalPhraseListCaching).
void FeatureSwitchDialog(Program& p, int setting);
void NameInsertionFrequencyDialog(Program& p);
void DateDialog(Program& p);                 // Ctrl+D on the main menu
void SetSchoolYear(Program& p);              // main menu item 1

}  // namespace pel
