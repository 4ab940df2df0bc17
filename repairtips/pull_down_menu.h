// The repair-tips program's own bar of pull-down menus: the titles on row 1, the list
// of the open title under it with a frame and a shadow, hot letters in colours of
// their own, and the keyboard and the mouse to move about and choose.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace repairtips {

// Indexed [row][column], every row as wide as row 0. Row 0 holds the titles (an empty
// title takes no room on the bar); rows 1.. the items of each column up to its first
// empty one. An item "-" is a separator line.
using MenuTable = std::vector<std::vector<std::string>>;
// The same shape: high byte the position of the hot letter in the text, low byte
// nonzero for an item that cannot be chosen.
using MenuStatus = std::vector<std::vector<int16_t>>;

struct MenuColours {
    int bar = 112;  // the bar and the lists
    int unavailable = 120;
    int highlight = 7;  // the open title and the current item
    int shadow = 8;
    int hot = 127;          // hot letters on the bar and the items
    int hotHighlight = 15;  // the hot letter of the current item
};

// Runs until an item, or a title without items, is chosen (key 13) or the user
// escapes (key 27), then puts the screen back as it was. column and item say where
// the menu opens and hand back where it ended; item is 0 for a title without items.
void PullDownMenu(const MenuTable& table, const MenuStatus& status, const MenuColours& colours,
                  int& column, int& item, int16_t& key);

}  // namespace repairtips
