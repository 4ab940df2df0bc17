// How the receivables tell a refusal or a failed write.
#pragma once

#include <string_view>

namespace receivables {

// The refusal tune and the text centred on the row, then a key; in batch mode a pause
// instead, as a batch run stops for no key.
void ShowFailure(std::string_view text, int row);

}  // namespace receivables
