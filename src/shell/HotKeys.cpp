#include "shell/HotKeys.h"

namespace pel {

void ServiceTraps(Program& p) { (void)p; }

}  // namespace pel
