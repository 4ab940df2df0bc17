// What the customer screens call on the floors above them: the record display's claim
// check and dialler, and the current invoice, which another record leaves behind.
// Start-up fills them in.
#pragma once

#include <string_view>

#include "shop/main_loop.h"

namespace customers {

struct RecordHooks {
    void (*printClaimCheck)() = nullptr;  // Down or P on the record display
    // Tab or M: the dialler, as settings::DialNumber takes its number.
    void (*dialNumber)(std::string_view number, int port, bool plainDial,
                       const shell::MenuColourSet& colours) = nullptr;
    // Another record is shown or entered: the invoice read before is no longer read.
    void (*forgetInvoice)() = nullptr;
};

RecordHooks& Hooks();

}  // namespace customers
