#include "editors/PhraseListScreen.h"

#include "screen/KeyInput.h"

namespace pel {

int PhraseListScreen(Program&, PhraseListMode, int, int, int&) { return key::kEscape; }

void EditPhraseLists(Program&) {}

}  // namespace pel
