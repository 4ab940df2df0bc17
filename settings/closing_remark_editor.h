// The invoice closing remark editor (Util row 8).
#pragma once

namespace settings {

// A new remark typed from empty; an empty one lets invoices print their default.
void EditClosingRemark();

}  // namespace settings
