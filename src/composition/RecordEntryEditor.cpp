#include "composition/RecordEntryEditor.h"

namespace pel {

void RecordEntryEditor(Program&, int, int, const std::string&) {}

}  // namespace pel
