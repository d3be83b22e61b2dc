#include "settings/OptionDialogs.h"

namespace pel {

void RecordOutputFormatDialog(Program&) {}
void PrinterSetupDialog(Program&) {}
void WordProcessorDirectoryDialog(Program&) {}
void RecordFileExtensionDialog(Program&) {}
void FeatureSwitchDialog(Program&, int) {}
void NameInsertionFrequencyDialog(Program&) {}
void DateDialog(Program&) {}
void SetSchoolYear(Program&) {}

}  // namespace pel
