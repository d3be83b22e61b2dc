#include "settings/RecordFormatCustomisation.h"

namespace pel {

void CustomiseRecordFormat(Program&, bool&) {}

}  // namespace pel
