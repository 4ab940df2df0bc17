/*
 * Holds the one current invoice and derives its totals from the texts in it. The two parts of the
 * computation share invoice.totals: ComputeFormTotals sets the form's sums, and ComputeItemTotals
 * adds the items to them and works out tax, total and balance. The tax rate comes from the current
 * customer record, so that record has to be the invoice's own whenever totals are computed.
 */
#include "invoicing/invoice.h"

#include <algorithm>
#include <cmath>

#include "core/money.h"
#include "core/numbers.h"
#include "customers/record_file.h"

namespace invoicing {

namespace {

// The amount lines of the form: other charges, then the five charges' amounts.
constexpr int kOtherChargesLine = 6;
constexpr std::array<int, 5> kAmountLines = {8, 10, 12, 14, 16};

double Value(const std::string& text) {
    return core::TextToNumber(text);
}

bool MarkedNonTaxable(const std::string& text) {
    return text.find('*') != std::string::npos;
}

}  // namespace

Invoice& CurrentInvoice() {
    static Invoice invoice;
    return invoice;
}

void ClearInvoice() {
    Invoice& invoice = CurrentInvoice();
    for (std::string& line : invoice.form) line.clear();
    invoice.recordNumberText.clear();
    invoice.stored = StoredTotals{};
    for (CodeItem& item : invoice.items) item = CodeItem{};
    // Runs before the count is set to 0, since the count decides which entries are emptied.
    for (int i = 1; i <= std::min(invoice.entryCount, kMaxEntries); ++i)
        invoice.entries[i] = AccountEntry{};
    invoice.entryCountText.clear();
    invoice.entryCount = 0;
}

int FindFreeSlot() {
    for (int slot = 1; slot <= 4; ++slot) {
        if (customers::SlotIsFree(customers::Records().record, slot)) return slot;
    }
    return 0;
}

void ComputeInvoiceTotals() {
    ComputeFormTotals();
    ComputeItemTotals();
}

void ComputeFormTotals() {
    Invoice& invoice = CurrentInvoice();
    InvoiceTotals& totals = invoice.totals;
    const std::string& other = invoice.form[kOtherChargesLine];
    totals.otherCharges = Value(other);
    totals.nonTaxable = MarkedNonTaxable(other) ? totals.otherCharges : 0;
    totals.nonCode = 0;
    for (const int line : kAmountLines) {
        const double amount = Value(invoice.form[line]);
        totals.nonCode += amount;
        if (MarkedNonTaxable(invoice.form[line])) totals.nonTaxable += amount;
    }
}

void ComputeItemTotals() {
    Invoice& invoice = CurrentInvoice();
    InvoiceTotals& totals = invoice.totals;
    totals.codeItems = 0;
    for (int i = 1; i <= ItemsInUse(invoice); ++i) {
        const double extension = Extension(invoice.items[i]);
        // Added to what the form's part left, so a second run without ComputeFormTotals before it
        // would count the marked items twice.
        if (MarkedNonTaxable(invoice.items[i].code)) totals.nonTaxable += extension;
        totals.codeItems += extension;
    }
    // Code items of 100, form amounts of 20 and other charges of 10 make a subtotal of 130. If 30
    // of that is non-taxable, a rate of 0.05 is taken on 100, for a tax of 5 and a total of 135.
    totals.subtotal = totals.codeItems + totals.nonCode + totals.otherCharges;
    totals.taxable = totals.subtotal - totals.nonTaxable;
    totals.salesTax =
        Value(customers::Records().record.fields[customers::kTaxRate]) * totals.taxable;
    totals.total = totals.subtotal + totals.salesTax;
    // A debit carries a leading "-" and so lowers the amount paid: a payment of 50 and a debit of
    // -20 leave 30, which raises the balance due.
    totals.amountPaid = 0;
    for (int i = 1; i <= std::min(invoice.entryCount, kMaxEntries); ++i)
        totals.amountPaid += core::RoundTo(Value(invoice.entries[i].amount), 2);
    totals.balanceDue = core::RoundTo(totals.total - totals.amountPaid, 2);
}

bool IsAmountLine(int line) {
    return line == kOtherChargesLine ||
           std::find(kAmountLines.begin(), kAmountLines.end(), line) != kAmountLines.end();
}

double SlotSalesTax(double taxable) {
    // Can differ from totals.salesTax, which takes the rate with its sign, in double precision,
    // and is not rounded.
    const float rate = std::fabs(
        static_cast<float>(Value(customers::Records().record.fields[customers::kTaxRate])));
    return core::RoundTo(rate * taxable, 2);
}

// The screens compute the form's part and the items' part at their own steps, so the
// totals they hold are put back.
bool TotalsFitSlot() {
    InvoiceTotals& totals = CurrentInvoice().totals;
    // The copy has to be taken before the computation overwrites the shared totals, and put back
    // only after the checks, which read the fresh figures through the reference.
    const InvoiceTotals held = totals;
    ComputeInvoiceTotals();
    const bool fit = core::FitsAmountField(totals.total) &&
                     core::FitsAmountField(totals.balanceDue) &&
                     core::FitsAmountField(SlotSalesTax(totals.taxable));
    totals = held;
    return fit;
}

// With a count of 5 and item 3 empty the result is 2, even if items 4 and 5 are filled. A negative
// count skips the loop and gives 0.
int ItemsInUse(const Invoice& invoice) {
    const int count = std::min(invoice.itemCount, kMaxItems);
    for (int i = 1; i <= count; ++i) {
        const CodeItem& item = invoice.items[i];
        if (item.code.empty() && item.quantity.empty()) return i - 1;
    }
    return std::max(count, 0);
}

double Extension(const CodeItem& item) {
    return static_cast<float>(Value(item.quantity) * Value(item.price));
}

std::string MoneyText(double value) {
    const std::string rounded = core::RoundedText(value, 2);
    const std::string text = rounded[0] == '-' ? rounded : " " + rounded;
    // The position counts from 0 with the sign place included: " 1234.5" has its point at 5 and
    // gets a "0", while " 12345.5" has it at 6 and stays as it is.
    const size_t point = text.find('.');
    if (point == std::string::npos) return text + ".00";
    // One "0" for a point at positions 1..6 (the sign position counts) with one
    // decimal behind it; a wider amount keeps its single decimal.
    if (point < 6 && text.size() - point - 1 < 2) return text + "0";
    return text;
}

}  // namespace invoicing
