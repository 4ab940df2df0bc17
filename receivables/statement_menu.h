// The sTatement column of the main menu.
#pragma once

namespace receivables {

// Runs the column's row 1..4 on a cleared screen and clears it again afterwards.
void StatementMenu(int row);

}  // namespace receivables
