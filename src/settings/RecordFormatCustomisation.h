#pragma once
// Customising the records: their content options and the Rich Text styles.

#include <span>

#include "settings/SettingsTreeDialog.h"

namespace pel {

struct Program;

// Main menu item 6. Clears redraw when it leaves the menu screen as it was.
void CustomiseRecordFormat(Program& p, bool& redraw);

// Settings 22-40 in the settings tree.
void EditRecordContentOptions(Program& p);

// The default style and the four custom styles: choosing, making one
// active and editing a custom style.
void StylesScreen(Program& p);

// Edits custom style 1-4 in the settings tree and rebuilds its options text.
void EditCustomStyle(Program& p, int style);

std::span<const TreeSection> RecordContentSections();
std::span<const TreeSection> RichTextStyleSections();

}  // namespace pel
