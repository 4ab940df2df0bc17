// The statements management report: every open invoice with its age, each customer's
// net balance and the total of them all on the screen, optionally on paper too.
#pragma once

namespace receivables {

void ShowManagementReport();

}  // namespace receivables
