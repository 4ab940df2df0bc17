// The pop-up adding machine of F5: a framed window over any screen, amounts and
// operators keyed in as on a desk calculator, a running total, and a printer tape on
// F7. On leaving, the cells it covered and the cursor are exactly as they were.
#pragma once

#include <string>

namespace popups {

// Result codes of CalcEntryField: the key that ended the entry.
constexpr int kCalcPlus = 1, kCalcMinus = 2, kCalcTimes = 3, kCalcDivide = 4, kCalcEquals = 5,
              kCalcPrinter = 7, kCalcEnter = 13, kCalcEsc = 27;

// An entry above this is refused with a beep.
constexpr double kLargestEntry = 10'000'000'000.0;
// A total above this shows as "%%%%%%%%%%%%%%".
constexpr double kLargestTotal = 99'899'998'208.0;

// The calculator's number entry: a 13-cell field from (row, column), blanked in the
// colour. Digits and "." are typed at the cursor; Ins, Left, Right, Home, End, Del
// and Backspace edit. An operator, Enter, Esc or F7 ends it with its result code
// and the field's text in entry, unless the entry is above kLargestEntry. column
// comes back as the cursor column.
void CalcEntryField(int colour, int& result, std::string& entry, int row, int& column);

// The window of 18 rows by 22 columns with its top left corner at (top, left), in
// the foreground on the background colour.
void Calculator(int top, int left, int foreground, int background);

}  // namespace popups
