/*
 * Builds CSV text for the kinds of data that FindExport looks up by name in one table of
 * functions. The invoice kinds share a path: the header row is written first, then ReadInvoices
 * walks the group files and hands the invoices it can read to an append function that tests the
 * period and adds rows. Ledger and stock have their own loops, and customers are passed on to
 * ExportCustomers. Reading goes through ReadSteadily, whose callback must be able to start again,
 * so it first drops the rows of an earlier pass.
 */
#include "exchange/exports.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <system_error>
#include <vector>

#include "core/csv.h"
#include "core/items.h"
#include "core/money.h"
#include "core/numbers.h"
#include "core/texts.h"
#include "customers/record_file.h"
#include "exchange/csv_columns.h"
#include "exchange/customer_csv.h"
#include "inventory/stock_file.h"
#include "invoicing/group_file.h"
#include "invoicing/invoice.h"
#include "invoicing/invoice_store.h"
#include "receivables/ledger_reading.h"

namespace exchange {

namespace fs = std::filesystem;

bool Period::Holds(std::string_view isoDate) const {
    // Without limits, rows with a blank or unreadable date are kept too. Once either limit is set,
    // the text must give a day number, and both end days count as inside.
    if (from == INT_MIN && to == INT_MAX) return true;
    const std::optional<int> day = DayNumber(isoDate);
    return day && *day >= from && *day <= to;
}

namespace {

using Row = std::vector<std::string>;

// --- invoices, their lines and their account entries ---

// The group files of "invoice/" by their numbers, lowest first.
std::vector<int32_t> GroupNumbers() {
    std::vector<int32_t> groups;
    std::error_code error;
    // Given an error code, the iterator of a folder that can't be opened is simply empty, so no
    // groups come back.
    for (const auto& entry : fs::directory_iterator(invoicing::kInvoiceFolder, error)) {
        const std::string name = entry.path().filename().string();
        // At most six digits are let through, so the largest value is 999999 and std::stoi can't
        // overflow.
        if (name.empty() || name.size() > 6 || name.find_first_not_of("0123456789") != name.npos)
            continue;
        const int32_t number = std::stoi(name);
        // A number that isn't the first of its group is dropped, since ForEachInvoice counts
        // upwards from it.
        if (invoicing::GroupNumber(number) == number) groups.push_back(number);
    }
    // Directory order is unspecified; sorting here is what puts the invoices in number order.
    std::sort(groups.begin(), groups.end());
    return groups;
}

// Every invoice of the group files that reads whole, in number order.
template <typename Visit>
void ForEachInvoice(Visit visit) {
    // The record file is opened before the first visit and closed after the last, because
    // AppendInvoice looks up customer records while the walk is under way.
    customers::ResetCustomers(customers::kMaxRecordCapacity);
    customers::OpenRecordFile();
    for (const int32_t group : GroupNumbers()) {
        const std::string content = core::ReadWholeFile(invoicing::GroupFileName(group));
        // A group spans ten numbers: group 120 tries 120 to 129. Numbers without a start marker in
        // the file are passed over, and so are blocks that don't read whole.
        for (int32_t number = group; number < group + 10; ++number) {
            const std::string marker = invoicing::StartMarker(std::to_string(number));
            if (!invoicing::HoldsStartMarker(content, marker)) continue;
            invoicing::Invoice invoice;
            if (invoicing::ReadInvoiceBlock(content, marker, invoice) == invoicing::BlockRead::Read)
                visit(number, invoice);
        }
    }
    customers::CloseRecordFile();
}

std::string InvoiceDate(const invoicing::Invoice& invoice) {
    return DateColumn(invoice.form[1]);
}

bool ReadInvoices(const Period& period, std::string& csv,
                  void (*append)(int32_t, const invoicing::Invoice&, const Period&, std::string&)) {
    return ReadSteadily(
        {std::string(invoicing::kInvoiceFolder), std::string(customers::kRecordFile)}, [&] {
            // Cuts the text back to the caller's header row, so a repeated pass doesn't add its
            // rows after those of an abandoned one. The caller must have written the header
            // already, and no column name may hold a line feed.
            csv.resize(csv.find('\n') + 1);
            ForEachInvoice([&](int32_t number, const invoicing::Invoice& invoice) {
                append(number, invoice, period, csv);
            });
        });
}

void AppendInvoice(int32_t number, const invoicing::Invoice& invoice, const Period& period,
                   std::string& csv) {
    const std::string date = InvoiceDate(invoice);
    if (!period.Holds(date)) return;
    // The customer as the printed invoice names it: from the record it belongs to.
    const long long record = core::RoundHalfEven(core::TextToNumber(invoice.recordNumberText));
    // The number is clamped while still a long long, so a huge value can't overflow the cast to
    // int; -5 becomes 0. The record column still shows the text as the invoice holds it.
    const std::string_view bytes = customers::ReadStoredRecord(
        static_cast<int>(std::clamp<long long>(record, 0, customers::kMaxRecordCapacity)));
    // The balance is worked out here from the two stored amounts: a total of 120 with 50 paid
    // leaves 70.
    const double total = core::AmountValue(invoice.stored.total);
    const double paid = core::AmountValue(invoice.stored.amountPaid);
    core::AppendCsvRow(csv,
                       {std::to_string(number), date, TextColumn(invoice.recordNumberText),
                        TextColumn(customers::FieldOf(bytes, customers::kAccount)),
                        TextColumn(customers::FieldOf(bytes, customers::kName)),
                        TextColumn(customers::FieldOf(bytes, customers::kCompany)),
                        MoneyColumn(invoice.stored.subtotal), MoneyColumn(invoice.stored.salesTax),
                        MoneyColumn(total), MoneyColumn(paid), MoneyColumn(total - paid)});
}

void AppendLines(int32_t number, const invoicing::Invoice& invoice, const Period& period,
                 std::string& csv) {
    // Lines carry no date of their own, so the invoice's date keeps or drops them together.
    if (!period.Holds(InvoiceDate(invoice))) return;
    // Items count from 1, and the same index goes out as the line column.
    for (int i = 1; i <= invoicing::ItemsInUse(invoice); ++i) {
        const invoicing::CodeItem& item = invoice.items[i];
        std::string_view code = core::Trimmed(item.code);
        // An asterisk anywhere in the code means not taxable, so this test must come before the
        // one at the end is cut off. "AB*" goes out as "AB" with "no"; "A*B" keeps its asterisk
        // and is "no" as well.
        const bool taxable = code.find('*') == std::string_view::npos;
        if (code.ends_with('*')) code.remove_suffix(1);
        core::AppendCsvRow(csv,
                           {std::to_string(number), std::to_string(i), TextColumn(item.quantity),
                            TextColumn(code), TextColumn(item.description), MoneyColumn(item.price),
                            taxable ? "yes" : "no", MoneyColumn(invoicing::Extension(item))});
    }
}

void AppendPayments(int32_t number, const invoicing::Invoice& invoice, const Period& period,
                    std::string& csv) {
    // The count comes from the invoice as read, so it is held to 0..kMaxEntries before it bounds
    // the index; a negative count gives no rows.
    const int count = std::clamp(invoice.entryCount, 0, invoicing::kMaxEntries);
    for (int i = 1; i <= count; ++i) {
        const invoicing::AccountEntry& entry = invoice.entries[i];
        const std::string date = DateColumn(entry.date);
        // The entry's own date decides, not the invoice's: a March payment on a January invoice
        // belongs to March. Later entries may still fit, so the loop goes on. The entry column
        // keeps the original position, which can leave gaps.
        if (!period.Holds(date)) continue;
        const std::string_view type = core::Trimmed(entry.type);
        core::AppendCsvRow(csv, {std::to_string(number), std::to_string(i),
                                 type == "D"   ? "debit"
                                 : type == "P" ? "payment"
                                               : TextColumn(type),
                                 MoneyColumn(entry.amount), date, TextColumn(entry.method)});
    }
}

bool ExportInvoices(const Period& period, std::string& csv) {
    csv.clear();
    core::AppendCsvRow(csv, {"invoice", "date", "record", "account", "name", "company", "subtotal",
                             "tax", "total", "paid", "balance"});
    return ReadInvoices(period, csv, AppendInvoice);
}

bool ExportInvoiceLines(const Period& period, std::string& csv) {
    csv.clear();
    core::AppendCsvRow(csv, {"invoice", "line", "quantity", "code", "description", "unit_price",
                             "taxable", "extension"});
    return ReadInvoices(period, csv, AppendLines);
}

bool ExportPayments(const Period& period, std::string& csv) {
    csv.clear();
    core::AppendCsvRow(csv, {"invoice", "entry", "kind", "amount", "date", "method"});
    return ReadInvoices(period, csv, AppendPayments);
}

// --- the ledger ---

// "mmyy.dat" as YYYY-MM; nothing for any other name.
std::optional<std::string> LedgerMonth(const std::string& name) {
    if (name.size() != 8 || !name.ends_with(".dat") ||
        name.substr(0, 4).find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    const int month = std::stoi(name.substr(0, 2)), year = std::stoi(name.substr(2, 2));
    if (month < 1 || month > 12) return std::nullopt;
    char text[32];
    // Two-digit years from 80 up fall in the 1900s and the rest in the 2000s: "0399.dat" gives
    // 1999-03 and "0305.dat" gives 2005-03.
    std::snprintf(text, sizeof text, "%04d-%02d", year + (year >= 80 ? 1900 : 2000), month);
    return text;
}

bool ExportLedger(const Period& period, std::string& csv) {
    std::vector<std::pair<std::string, std::string>> files;  // month, file name
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(".", error)) {
        const std::string name = entry.path().filename().string();
        if (const auto month = LedgerMonth(name); month && entry.is_regular_file(error))
            files.emplace_back(*month, name);
    }
    // Pairs compare by month first, which gives time order. File names alone would put "0105.dat"
    // (2005-01) before "1204.dat" (2004-12).
    std::sort(files.begin(), files.end());
    std::vector<std::string> paths;
    for (const auto& file : files) paths.push_back(file.second);
    return ReadSteadily(paths, [&] {
        // Here the header is rebuilt within the pass, so clearing everything is enough for a
        // repeat.
        csv.clear();
        core::AppendCsvRow(csv, {"month", "date", "account", "amount", "method", "invoice",
                                 "record", "non_taxable", "taxable", "tax"});
        for (const auto& [month, name] : files) {
            receivables::LedgerReader reader = receivables::LedgerReader::FromFile(name);
            receivables::LedgerEntry entry;
            while (reader.Next(entry)) {
                const std::string date = DateColumn(entry.date);
                // Tests the date in the entry; the month column comes from the file name, and the
                // two need not agree.
                if (!period.Holds(date)) continue;
                core::AppendCsvRow(
                    csv, {month, date, TextColumn(entry.account), MoneyColumn(entry.amount),
                          TextColumn(entry.method), TextColumn(entry.invoice),
                          std::to_string(entry.record), MoneyColumn(entry.nonTaxable),
                          MoneyColumn(entry.taxable), MoneyColumn(entry.salesTax)});
            }
        }
    });
}

// --- customers and stock ---

bool ExportAllCustomers(const Period&, std::string& csv) {
    // The period is ignored, so date limits don't narrow this kind; the same holds for stock.
    return ExportCustomers(csv);
}

bool ExportStock(const Period&, std::string& csv) {
    return ReadSteadily({std::string(inventory::kStockFile)}, [&csv] {
        csv.clear();
        core::AppendCsvRow(csv, {"item", "description", "location", "usage_date", "usage_quantity",
                                 "notes", "reorder_point", "price", "cost", "on_hand"});
        inventory::ResetStock();
        // The header is already written, so a folder without a stock file still gives a CSV with
        // its column names.
        if (!core::FileExists(std::string(inventory::kStockFile))) return;
        inventory::IndexStock();
        inventory::ForEachLiveItem([&csv](const inventory::StockRecord& item) {
            core::AppendCsvRow(csv, {TextColumn(item.itemNumber), TextColumn(item.description),
                                     TextColumn(item.location), DateColumn(item.usageDate),
                                     core::NumberText(item.usageQuantity), TextColumn(item.notes),
                                     std::to_string(item.reorderPoint), MoneyColumn(item.unitPrice),
                                     MoneyColumn(item.vendorCost), std::to_string(item.quantity)});
        });
    });
}

// These names are what the user types. kExportUsage in subcommands.cpp repeats them by hand, so a
// new kind needs a change there and a larger array size here.
constexpr std::array<Export, 6> kExports = {{
    {"customers", ExportAllCustomers},
    {"invoices", ExportInvoices},
    {"invoice-lines", ExportInvoiceLines},
    {"payments", ExportPayments},
    {"ledger", ExportLedger},
    {"stock", ExportStock},
}};

}  // namespace

// Names must match exactly, including case. The pointer leads into the constant table, so the
// caller never frees it.
const Export* FindExport(std::string_view kind) {
    for (const Export& e : kExports)
        if (e.kind == kind) return &e;
    return nullptr;
}

}  // namespace exchange
