#pragma once
// The MAIN MENU: the school year and today's date, the seven items chosen
// by their digits, and the Ctrl keys of the option dialogs.

#include <array>
#include <functional>
#include <string>

namespace pel {

struct Program;

// An item of the menu. `redraw` comes in set; an item that leaves the menu
// screen as it found it (page 1 copied back) clears it so that the menu is
// not built again.
using MenuItem = std::function<void(Program& p, bool& redraw)>;

// The items 1-6 (index 0-5); item 7 ends the menu. An empty entry does
// nothing yet.
std::array<MenuItem, 6> MainMenuItems();

// Runs until item 7 is chosen.
void MainMenu(Program& p);

// Today's date as dd/mm/yyyy.
std::string DateText(Program& p);

}  // namespace pel
