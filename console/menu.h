// The menu engine of the main program: a bar of titles on row 1, a pull-down list
// under the open title, a clock on row 22, and the keyboard and mouse to move
// between them. The main loop calls MenuBarSelect and dispatches on the menu and
// choice it hands back.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace console {

// A table indexed (row, column), rows 0..rows and columns 0..columns, row by row.
template <typename T>
struct MenuGrid {
    int rows = 0;     // highest row index
    int columns = 0;  // highest column index
    std::vector<T> cells;

    MenuGrid() = default;
    MenuGrid(int rows, int columns)
        : rows(rows), columns(columns), cells((rows + 1) * (columns + 1)) {}
    T& At(int row, int column) { return cells[row * (columns + 1) + column]; }
    const T& At(int row, int column) const { return cells[row * (columns + 1) + column]; }
};

// Column c is one menu: row 0 its title, rows 1.. its items up to the first empty
// one; an item "-" is a separator line.
using MenuTable = MenuGrid<std::string>;
// Nonzero marks an item as unavailable.
using MenuStatus = MenuGrid<int16_t>;

struct MenuColours {
    int bar;       // the whole bar row
    int frame;     // the list's border
    int item;      // available items
    int disabled;  // unavailable items
    int selected;  // the highlighted item
};

// Actions: 0 modal (runs until Enter or Esc, then restores the screen); 1 start
// polling, 2 redraw the list without saving under it, 3 continue polling (each
// does one pass and leaves action 3, or 4 when the pass ended with Enter or Esc);
// 4 is taken as 1; 5 closes (restores the screen).
// key: "\r" chosen, "\x1b" escaped; in polling modes whatever the pass read: one
// character, or character 0 and the scan code for a key without one; empty for none.
// choice 0: no item highlighted.
void MenuBarSelect(const MenuTable& table, const MenuStatus& status, int& menu, int& choice,
                   std::string& key, int& action, const MenuColours& colours);

// Forgets everything the engine keeps between calls (program start, tests).
void ResetMenuEngine();

}  // namespace console
