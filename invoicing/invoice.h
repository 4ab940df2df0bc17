// The current invoice: the one invoice in memory, beside the current customer record,
// that entry, line items, reading, printing and posting all work on; its totals and
// the money texts stored for it.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace invoicing {

constexpr int kFormLines = 19;
constexpr int kMaxItems = 30;
constexpr int kMaxEntries = 25;

// Widths of form lines 1..19, to which a loaded line is cut and padded; element 0 is
// unused.
inline constexpr std::array<int, kFormLines + 1> kFormWidths = {
    0, 8, 29, 30, 33, 27, 7, 35, 8, 35, 8, 35, 8, 35, 8, 35, 8, 50, 50, 50};

// A stock or service-code line. A "*" anywhere in the code marks it non-taxable.
struct CodeItem {
    std::string quantity;
    std::string code;
    std::string description;
    std::string price;  // unit price
};

// A payment ("P") or a debit ("D", its amount stored with a leading "-").
struct AccountEntry {
    std::string type;
    std::string amount;
    std::string date;
    std::string method;  // method of payment, or the reason for a debit
};

// The figures derived from the form, the items, the entries and the TAX RATE.
struct InvoiceTotals {
    double codeItems = 0;
    double nonCode = 0;  // the five amounts of the form
    double otherCharges = 0;
    double nonTaxable = 0;
    double subtotal = 0;
    double taxable = 0;
    double salesTax = 0;
    double total = 0;
    double amountPaid = 0;
    double balanceDue = 0;
};

// The totals as they were last loaded or stored.
struct StoredTotals {
    std::string subtotal;
    std::string salesTax;
    std::string total;
    std::string amountPaid;
};

// Arrays are used from element 1, as the form lines, items and entries are numbered.
inline constexpr std::string_view kInvoiceChangedElsewhere =
    " This invoice was changed at another counter - read it again. ";

struct Invoice {
    int32_t number = 0;
    std::string numberText;  // names the invoice in its group file and in the slot
    int slot = 0;            // 1..4 = slot A..D of the current record; 0 = none free
    std::array<std::string, kFormLines + 1> form;
    std::string recordNumberText;
    std::array<CodeItem, kMaxItems + 1> items;
    int itemCount = 0;
    std::string itemCountText;
    std::array<AccountEntry, kMaxEntries + 1> entries;
    int entryCount = 0;
    std::string entryCountText;
    StoredTotals stored;
    InvoiceTotals totals;
    bool invoiceRead = false;  // loaded, or stored from entry: edits and postings need it
    bool newInvoice = false;   // the number is new and the counter has still to advance
    bool keepNumber = false;   // re-edited or posted to: the number text stays
    // The invoice read last and its slot, held apart while the picking screen asks
    // (the number is then -1); the editing of code items takes them back.
    int32_t readLastNumber = 0;
    int readLastSlot = 0;
    // The invoice's block as it was read (BlockOfGroup): a store compares the block on
    // the disk with it, so that a store of a neighbour in its group is no change of it.
    std::optional<std::string> blockAsRead;
    bool changedElsewhere = false;  // the last store was refused for that
};

Invoice& CurrentInvoice();

// Empties the form, the record number text, the stored totals, every item and the
// entries in use, and sets the entry count to 0. The item count is left alone:
// adding items to a new invoice resets it.
void ClearInvoice();

// The first free slot of the current customer record, 1..4; 0 when all four are taken.
int FindFreeSlot();

// The totals of the current invoice. The form's part starts the non-taxable total
// afresh and the items' part adds to it, so the form's part always runs first.
void ComputeInvoiceTotals();
// The form's part: the five amounts, the other charges and the amounts marked "*".
void ComputeFormTotals();
// The rest: the items, subtotal, sales tax by the record's TAX RATE, total, amount
// paid and balance due.
void ComputeItemTotals();

// Whether the form line holds an amount: OTHER CHGS AMT. or the amount of a charge.
bool IsAmountLine(int line);

// The sales tax kept in the slot: the record's TAX RATE taken positive, in single
// precision, times the taxable amount, rounded to cents.
double SlotSalesTax(double taxable);
// Whether the invoice's total, balance due and slot sales tax, computed afresh from
// its texts, each fit their 8-character slot field (core::FitsAmountField). The
// totals the invoice holds stay as they were.
bool TotalsFitSlot();

// The code items counted in the totals: items 1..count up to the first whose code and
// quantity are both empty.
int ItemsInUse(const Invoice& invoice);
// Quantity times unit price, kept in single precision.
double Extension(const CodeItem& item);

// A total as stored and shown in a slot: " 106.50", " 12.00", " 12345.5", "-.50" (the
// sign position is a blank or "-"; callers trim). Made from the value rounded to two
// decimals, so that 72.96 stays 72.96.
std::string MoneyText(double value);

}  // namespace invoicing
