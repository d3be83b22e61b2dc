#pragma once
// The help topic numbers the program passes to ShowHelp, each with the
// screen or question that passes it. The help file compiler refuses a
// source that lacks any of them, and a test holds the shipped file to the
// same list.

#include <vector>

#include "screen/HelpTopic.h"

namespace pel {

std::vector<int> HelpTopicNumbersUsed();

namespace helptopic {
// Topics whose key lines the viewer does not take from their own entry.
constexpr int kClassYearGroup = 16;
constexpr int kChoiceDialogKeys = 17;
constexpr int kFieldEditorKeys = 18;
constexpr int kDescriptionYearGroup = 56;
}  // namespace helptopic

}  // namespace pel
