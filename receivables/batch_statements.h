// The batch statements: one printed statement per customer, its open invoices in the
// aging columns, its totals and the net balance it is asked to pay.
#pragma once

namespace receivables {

void PrintBatchStatements();

}  // namespace receivables
