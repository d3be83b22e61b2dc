#include "composition/RecordAreaScreen.h"

namespace pel {

void EditPupilRecords(Program&, bool&) {}

}  // namespace pel
