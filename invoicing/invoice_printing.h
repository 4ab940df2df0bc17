// The current invoice on the line printer: the company header, the addresses, the
// job details of the current customer record, the charges, the code items, the totals
// and the closing remark.
#pragma once

#include <string_view>

namespace invoicing {

inline constexpr std::string_view kPrinterFailed =
    " PRINTER ERROR - THE INVOICE WAS NOT PRINTED WHOLE. ";

// Asks for the paper and the printer, prints one copy and offers another, until the
// user declines or aborts. The charges' total, the other charges and the sales tax are
// those of the last totals computation; the code items are added up as they print.
// False when a copy failed at the printer: the user has been told and nothing more is
// printed.
bool PrintInvoice();

}  // namespace invoicing
