#include "receivables/ledger_file.h"

#include <algorithm>
#include <string>

#include "core/change_journal.h"
#include "core/durable_files.h"
#include "core/items.h"
#include "core/money.h"
#include "core/numbers.h"
#include "customers/record_file.h"
#include "invoicing/invoice.h"
#include "receivables/failures.h"

namespace receivables {

namespace {

using customers::Records;
using invoicing::AccountEntry;
using invoicing::Invoice;

constexpr int kMessageRow = 14;

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// How an entry's amount splits: the non-taxable part in proportion to the invoice's
// non-taxable total (all of it for a customer without a tax rate), the sales tax in
// proportion to the invoice's, the taxable part the rest. The ratios are single
// precision, so that the shares come out as the ledger files of every shop hold them.
// The taxable part is taken from the rounded amount and the two other rounded shares,
// so that the three written add up to the amount.
struct Shares {
    double nonTaxable = 0;
    double taxable = 0;
    double salesTax = 0;
};

Shares SharesOf(double amount, const Invoice& invoice) {
    const double total = core::TextToNumber(invoice.stored.total);
    const float nonTaxableRatio = total == 0 ? 1.0f : static_cast<float>(amount / total);
    const float taxRatio = total == 0 ? 0.0f : static_cast<float>(invoice.totals.salesTax / total);
    Shares shares;
    shares.nonTaxable = nonTaxableRatio * invoice.totals.nonTaxable;
    if (core::TextToNumber(Records().record.fields[customers::kTaxRate]) == 0)
        shares.nonTaxable = amount;
    shares.nonTaxable = core::RoundTo(shares.nonTaxable, 2);
    shares.salesTax = core::RoundTo(taxRatio * amount, 2);
    shares.taxable = core::RoundTo(amount, 2) - shares.salesTax - shares.nonTaxable;
    return shares;
}

std::string Cents(double share) {
    return core::RoundedText(share, 2);
}

// A field never holds a double quote: it would end the field early.
void AppendLine(std::string& text, std::string_view first, std::string_view second,
                std::string_view third) {
    core::AppendQuotedLine(text,
                           {core::ItemText(first), core::ItemText(second), core::ItemText(third)});
}

std::string EntryLines(const Invoice& invoice, const AccountEntry& entry) {
    const customers::RecordFileState& records = Records();
    const Shares shares = SharesOf(core::TextToNumber(entry.amount), invoice);
    std::string text;
    AppendLine(text, entry.date, records.record.fields[customers::kAccount], entry.amount);
    AppendLine(text, entry.method, invoice.numberText, std::to_string(records.currentRecord));
    AppendLine(text, Cents(shares.nonTaxable), Cents(shares.taxable), Cents(shares.salesTax));
    return text;
}

}  // namespace

std::optional<std::string> LedgerFileName(std::string_view date) {
    if (date.size() < 2) return std::nullopt;
    const long long month = core::RoundHalfEven(core::TextToNumber(date.substr(0, 2)));
    const std::string_view year = date.substr(date.size() - 2);
    if (month < 1 || month > 12 || !IsDigit(year[0]) || !IsDigit(year[1])) return std::nullopt;
    return (month < 10 ? "0" : "") + std::to_string(month) + std::string(year) + ".dat";
}

bool IsEntry(const Invoice& invoice, int entry) {
    return entry >= 1 && entry <= std::min(invoice.entryCount, invoicing::kMaxEntries);
}

std::string LedgerEntryText(int entry) {
    const Invoice& invoice = invoicing::CurrentInvoice();
    return IsEntry(invoice, entry) ? EntryLines(invoice, invoice.entries[entry]) : "";
}

bool AppendLedgerEntry(int entry) {
    const Invoice& invoice = invoicing::CurrentInvoice();
    if (!IsEntry(invoice, entry)) return false;
    const AccountEntry& account = invoice.entries[entry];
    const std::optional<std::string> name = LedgerFileName(account.date);
    if (!name) {
        ShowFailure(" THE ENTRY DATE NAMES NO MONTH AND YEAR - NOTHING WAS WRITTEN TO THE LEDGER ",
                    kMessageRow);
        return false;
    }
    if (!core::AppendDurably(*name, EntryLines(invoice, account))) {
        ShowFailure(
            core::FailureLine(" THE ENTRY COULD NOT BE WRITTEN TO THE LEDGER FILE " + *name + " "),
            kMessageRow);
        return false;
    }
    return true;
}

}  // namespace receivables
