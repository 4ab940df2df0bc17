// The keys that work on every screen of the main program: F1 help for the menu
// column in use, F5 the calculator, F8 the memo pad. A press is taken at the next
// step of whatever waits for input; that operation then carries on unchanged.
#pragma once

namespace shell {

// The help page of a main-menu column and row: the column, except that the Create
// column with no row chosen shows the start page.
int HelpNumber(int column, int row);

// Armed on every main-loop pass.
void ArmHotKeys();

}  // namespace shell
