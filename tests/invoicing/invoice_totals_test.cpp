/*
 * Checks how amounts of money become text and which totals an invoice ends up with when it is
 * stored. The first test feeds plain numbers to MoneyText. The second runs a table of invoices
 * through one loop: each is built in the shared current invoice, stored into slot 1 of the
 * customer record the fixture has loaded, then compared as numbers, as block texts and as slot
 * texts. Because invoice and record outlive each pass, the loop has to reset both before filling
 * in the next case.
 */
#include <gtest/gtest.h>

#include <map>

#include "customers/record_file.h"
#include "invoicing/invoice.h"
#include "invoicing/invoice_store.h"
#include "invoicing_fixture.h"

namespace invoicing {
namespace {

using customers::SlotItem;

// A non-negative amount starts with a space where a negative one has its minus, and a fraction
// below 1 has no zero before the point. The added zero depends on length: " 1234.5" has seven
// characters and becomes " 1234.50", while " 12345.5" has eight and stays. Rounding to cents comes
// first, so 99.999 gives " 100.00", -0.004 loses its sign, and 1.005 goes up to 1.01 although its
// double lies just below the half.
TEST(MoneyText, OneZeroAddedToAShortAmountOnly) {
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {106.5, " 106.50"},     {12, " 12.00"},
        {1234.5, " 1234.50"},   {12345.5, " 12345.5"},
        {-0.5, "-.50"},         {-1234.5, "-1234.50"},
        {-12345.5, "-12345.5"}, {0, " 0.00"},
        {72.96, " 72.96"},      {72.95999908447266, " 72.96"},
        {1.005, " 1.01"},       {0.05, " .05"},
        {99.999, " 100.00"},    {-0.004, " 0.00"},
    };
    for (const auto& c : cases) EXPECT_EQ(MoneyText(c.value), c.text) << c.value;
}

// The invoice of each case stored for record 2: the totals computed, the texts of the
// block and of slot A.
class Totals : public InvoicingTest {};

// Tax is the rate times subtotal less non-taxable: in the first case (35 - 25) * 0.25 = 2.5, so
// the total is 37.5.
TEST_F(Totals, ComputedAndStoredAsTheShopKeepsThem) {
    const struct {
        const char* name;
        // Keyed by form line. A trailing "*" on the amount puts it in both subtotal and
        // nonTaxable, so "5*" alone gives 5, 5 and no tax.
        std::map<int, std::string> form;
        std::vector<CodeItem> items;
        // Payments and debits are summed with their sign: 50 and -10 make an amountPaid of 40.
        std::vector<AccountEntry> entries;
        const char* rate;
        // The sums keep their single-precision residue, but balanceDue is rounded to cents:
        // 72.95999908447266 leaves 72.96 due.
        double subtotal, nonTaxable, salesTax, total, amountPaid, balanceDue;
        // The subtotal is stored unrounded and without added zeros, unlike the total, which gets
        // cents but no leading space.
        const char* subtotalText;
        const char* salesTaxText;
        const char* totalText;
        const char* balanceText;
        // Kept apart from salesTaxText because the two differ when there is no tax: "0" in the
        // block, "0.00" in the slot.
        const char* slotTaxText;
    } cases[] = {
        {"25.00* on the form is not taxed",
         {{8, "25.00*"}, {10, "10"}},
         {},
         {},
         "0.25",
         35,
         25,
         2.5,
         37.5,
         0,
         37.5,
         "35",
         "2.5",
         "37.50",
         "37.50",
         "2.5"},
        {"25.00 on the form is taxed",
         {{8, "25.00"}, {10, "10"}},
         {},
         {},
         "0.25",
         35,
         0,
         8.75,
         43.75,
         0,
         43.75,
         "35",
         "8.75",
         "43.75",
         "43.75",
         "8.75"},
        {"an item coded with * is not taxed",
         {},
         {{"2", "TUBE*", "TUBE", "12.5"}, {"1", "FUSE", "FUSE", "10"}},
         {},
         "0.25",
         35,
         25,
         2.5,
         37.5,
         0,
         37.5,
         "35",
         "2.5",
         "37.50",
         "37.50",
         "2.5"},
        {"other charges marked *",
         {{6, "5*"}},
         {},
         {},
         "0.25",
         5,
         5,
         0,
         5,
         0,
         5,
         "5",
         "0",
         "5.00",
         "5.00",
         "0.00"},
        {"a payment and a debit of 10",
         {{8, "100"}},
         {},
         {{"P", "50", "070126", "CASH"}, {"D", "-10", "070226", "FEE"}},
         "0",
         100,
         0,
         0,
         100,
         40,
         60,
         "100",
         "0",
         "100.00",
         "60.00",
         "0.00"},
        {"a payment of 1.005 counts 1.01",
         {{8, "10"}},
         {},
         {{"P", "1.005", "070126", "CASH"}},
         "0",
         10,
         0,
         0,
         10,
         1.01,
         8.99,
         "10",
         "0",
         "10.00",
         "8.99",
         "0.00"},
        {"a total of 106.5",
         {{8, "106.5"}},
         {},
         {},
         "0",
         106.5,
         0,
         0,
         106.5,
         0,
         106.5,
         "106.5",
         "0",
         "106.50",
         "106.50",
         "0.00"},
        {"a total of 12",
         {{8, "12"}},
         {},
         {},
         "0",
         12,
         0,
         0,
         12,
         0,
         12,
         "12",
         "0",
         "12.00",
         "12.00",
         "0.00"},
        {"a total of 12345.5",
         {{8, "12345.5"}},
         {},
         {},
         "0",
         12345.5,
         0,
         0,
         12345.5,
         0,
         12345.5,
         "12345.5",
         "0",
         "12345.5",
         "12345.5",
         "0.00"},
        // Three times 24.32 in single precision is 72.9599990844...
        {"a total of 72.96 from items",
         {},
         {{"3", "X", "", "24.32"}},
         {},
         "0",
         72.95999908447266,
         0,
         0,
         72.95999908447266,
         0,
         72.96,
         "72.95999908447266",
         "0",
         "72.96",
         "72.96",
         "0.00"},
        {"a negative TAX RATE",
         {{8, "100"}},
         {},
         {},
         "-.05",
         100,
         0,
         -5,
         95,
         0,
         95,
         "100",
         "-5",
         "95.00",
         "95.00",
         "5.00"},
        {"a TAX RATE of 0",
         {{8, "100"}},
         {},
         {},
         "0.00",
         100,
         0,
         0,
         100,
         0,
         100,
         "100",
         "0",
         "100.00",
         "100.00",
         "0.00"},
        {"an item without code and quantity ends the items",
         {},
         {{"1", "A", "", "5"}, {"", "", "NOTE", "99"}, {"1", "B", "", "7"}},
         {},
         "0",
         5,
         0,
         0,
         5,
         0,
         5,
         "5",
         "0",
         "5.00",
         "5.00",
         "0.00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CurrentInvoice() = Invoice{};
        ClearInvoice();
        // Frees slot 1 again after the previous case, so that FindFreeSlot picks it and the checks
        // below can read slot 1 every time.
        customers::SlotText(customers::Records().record, 1, SlotItem::Number) = "";
        SetTaxRate(c.rate);
        Invoice& invoice = CurrentInvoice();
        for (const auto& [line, text] : c.form) invoice.form[line] = text;
        // Items and entries count from 1, so element 0 of the table goes to index 1.
        for (size_t i = 0; i < c.items.size(); ++i) invoice.items[i + 1] = c.items[i];
        // Counts the blank row too. In the last case it is 3, so the subtotal of 5 instead of 12
        // shows that the blank item itself ends the summing.
        invoice.itemCount = static_cast<int>(c.items.size());
        for (size_t i = 0; i < c.entries.size(); ++i) invoice.entries[i + 1] = c.entries[i];
        invoice.entryCount = static_cast<int>(c.entries.size());
        invoice.number = 100001;
        invoice.slot = FindFreeSlot();

        ShowInvoiceHeader();
        // A failed store leaves the test at once, skipping the remaining cases; the EXPECT checks
        // below let the loop go on.
        ASSERT_TRUE(StoreInvoice());
        const InvoiceTotals& totals = invoice.totals;
        // Allows only a few units in the last place, so 72.95999908447266 and 72.96 still count as
        // different.
        EXPECT_DOUBLE_EQ(totals.subtotal, c.subtotal);
        EXPECT_DOUBLE_EQ(totals.nonTaxable, c.nonTaxable);
        EXPECT_DOUBLE_EQ(totals.salesTax, c.salesTax);
        EXPECT_DOUBLE_EQ(totals.total, c.total);
        EXPECT_DOUBLE_EQ(totals.amountPaid, c.amountPaid);
        EXPECT_DOUBLE_EQ(totals.balanceDue, c.balanceDue);
        EXPECT_EQ(invoice.stored.subtotal, c.subtotalText);
        EXPECT_EQ(invoice.stored.salesTax, c.salesTaxText);
        EXPECT_EQ(invoice.stored.total, c.totalText);
        customers::CustomerRecord& record = customers::Records().record;
        EXPECT_EQ(customers::SlotText(record, 1, SlotItem::Total), c.totalText);
        EXPECT_EQ(customers::SlotText(record, 1, SlotItem::Balance), c.balanceText);
        EXPECT_EQ(customers::SlotText(record, 1, SlotItem::Tax), c.slotTaxText);
    }
}

}  // namespace
}  // namespace invoicing
