// The customer credit file "Credit.act": what a batch payment leaves over is appended
// to it, one entry of six lines per overpayment. It is never read.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace receivables {

inline constexpr std::string_view kCreditFile = "Credit.act";

struct CreditEntry {
    std::string date;          // as typed
    std::string account;       // the ACCOUNT # field of the last record read, or empty
    std::string name;          // its NAME field, or empty
    std::string typedAccount;  // the account number as typed
    int64_t overpaymentCents = 0;
};

// An empty line, then date, account, name, typed account and overpayment, each line
// ended by a carriage return and then CR LF.
std::string CreditEntryText(const CreditEntry& entry);

// The entry appended in one durable write; false when it is not on the disk.
bool AppendCreditEntry(const CreditEntry& entry);

}  // namespace receivables
