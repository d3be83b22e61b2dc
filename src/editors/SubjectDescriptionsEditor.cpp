#include "editors/SubjectDescriptionsEditor.h"

namespace pel {

void EditSubjectDescriptions(Program&) {}
void EditSubjectDescription(Program&, int, const std::string&) {}
void DeleteSubjectDescription(Program&, int, const std::string&) {}
void CopySubjectDescription(Program&, int, const std::string&) {}

}  // namespace pel
