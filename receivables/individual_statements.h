// The statement of one account, asked for by its number, as many as the user wants.
#pragma once

namespace receivables {

void PrintIndividualStatements();

}  // namespace receivables
