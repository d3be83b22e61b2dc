#pragma once
// Customising the records: their content options and the Rich Text styles.

namespace pel {

struct Program;

// Main menu item 6. Clears redraw when it leaves the menu screen as it was.
void CustomiseRecordFormat(Program& p, bool& redraw);

}  // namespace pel
