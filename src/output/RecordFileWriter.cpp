#include "output/RecordFileWriter.h"

namespace pel {

void WriteRecordFile(Program&, int) {}
void RecordFileNameDialog(Program&, int) {}

}  // namespace pel
