#pragma once
// A full screen of settings shown as a tree: sections with their items,
// each item a label and a value that its editor changes in place. The
// record content options and the custom rich-text styles are edited with
// it.

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "screen/HelpTopic.h"

namespace pel {

struct Program;

// The label codes of the items: what an item is called and how its value
// is shown and edited.
namespace label {
constexpr int kPrecedingPageBreak = 1;
constexpr int kStyle = 2;
constexpr int kFormatting = 3;
constexpr int kAlignment = 4;
constexpr int kUnderlining = 5;
constexpr int kTextFlow = 6;
constexpr int kIncludeSectionTitle = 7;
constexpr int kSectionStartArea = 8;
constexpr int kDotsForSignatures = 9;
constexpr int kDotsForDates = 10;
constexpr int kTeachersTabs = 11;
constexpr int kParentsTabs = 13;
constexpr int kCharacterSet = 14;
constexpr int kFontSize = 15;
constexpr int kIndent = 16;
constexpr int kFrequency = 17;
constexpr int kFontName = 18;
constexpr int kSectionTitle = 19;
constexpr int kTopMargin = 20;
constexpr int kRightMargin = 23;
constexpr int kResetInsertionCount = 24;
}  // namespace label

struct TreeSection {
  std::string_view title;
  // One two-character field per item, each a label code padded with a
  // blank ("17 24").
  std::string_view labelCodes;
  int firstItem;         // items are numbered 1 to n through all sections
  int lowestFirstShown;  // the lowest first shown item while one of these is current

  int itemCount() const { return static_cast<int>((labelCodes.size() + 1) / 2); }
  int labelCode(int index) const;  // index 0 for the section's first item
};

// The choice texts of a choice item's label code ("Yes", "No" for code 1).
std::vector<std::string> ChoicesOfLabel(int labelCode);

// Runs the dialog on values[0..n-1] (item k's value is values[k - 1]: the
// choice number for choice items, the text otherwise) until Escape.
// firstShown and current (1-based items) are read and left where the
// teacher left them.
void SettingsTreeDialog(Program& p, std::string_view title, std::span<const TreeSection> sections,
                        std::vector<std::string>& values, int& firstShown, int& current, HelpTopic topic);

}  // namespace pel
