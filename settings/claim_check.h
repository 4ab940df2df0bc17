// The claim check: a one-page printout of the current customer record for a
// customer who leaves an item for repair (Down arrow or P on the record display).
#pragma once

namespace settings {

// Asks whether the printer is on line, waits for it, then prints the company
// header, the title, the record number and fields 2-17, 19 and 20 with the
// date and time. Nothing is printed on No or when the wait is cancelled.
void PrintClaimCheck();

}  // namespace settings
