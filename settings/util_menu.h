// The Util column of the main menu: settings editors and the hand-over to Remedex.
#pragma once

namespace settings {

constexpr const char* kHandOverMarker = "remedexm.mkr";

// Runs the action of the chosen Util row (1..11) and returns to the main loop.
void UtilMenu(int row);

// Row 11: hands the computer over to the repair-tips program. Returns only when that
// could not be done, with nothing left behind.
void HandOverToRemedex();

}  // namespace settings
