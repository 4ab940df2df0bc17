// The monthly accounts-received ledger: one text file per month, "mmyy.dat" in the
// data folder, to which every payment and debit posted is appended as three lines of
// three quoted fields; the ledger reports read them back.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace receivables {

// The ledger file of an entry date: its first two characters name the month (their
// value, rounded, 1..12, written as two digits) and its last two are the year's two
// digits. Nothing for any other date, so that no typed text can name another path.
std::optional<std::string> LedgerFileName(std::string_view date);

// Appends the ledger entry of account entry `entry` (1..entry count) of the current
// invoice to the file of the entry's month, created when missing, in one durable write:
// date, ACCOUNT # and amount; method, invoice number and record number; the amount's
// non-taxable, taxable and sales-tax shares. False, told on the screen (with a key
// wait unless in batch mode), when the date names no month and year or the entry
// could not be put on the disk.
bool AppendLedgerEntry(int entry);
// The three lines AppendLedgerEntry writes for the entry; empty when there is no such
// entry.
std::string LedgerEntryText(int entry);

}  // namespace receivables
