// Util row 2: an address label for each record of the last search, printed on
// continuous label stock in the order of the customer index sorted by initials and
// account, so that the records of one customer sit together and get one label.
#pragma once

namespace lists {

// The sort, the alignment screen, the passes of printing and "Print same label(s)
// again?"; returns to the main menu. The customer index stays in the labels' order.
void PrintMailingLabels();

}  // namespace lists
