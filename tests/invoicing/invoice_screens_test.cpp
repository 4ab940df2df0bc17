/*
 * Checks the invoice header screen and the summary of items, totals and payments by reading the
 * headless screen at fixed rows and columns. The header has to be shown before each summary: it
 * sets the non-taxable sum afresh from the form, and the summary adds the marked items to it.
 * Outside batch mode the summary waits for keys, and a wait with none left ends it with an
 * exception, which lets a test look at a screen halfway through.
 */
#include "invoicing/invoice_screens.h"

#include <gtest/gtest.h>

#include <string>

#include "console/console.h"
#include "console/screen_text.h"
#include "invoicing_fixture.h"

namespace invoicing {
namespace {

namespace key = headless::key;

class InvoiceScreens : public InvoicingTest {
  protected:
    void SetUp() override {
        InvoicingTest::SetUp();
        BatchMode() = false;
        SetTaxRate("0");
        Invoice& invoice = CurrentInvoice();
        invoice.number = 100001;
        invoice.form[1] = "07-04-26";
        invoice.form[2] = "BAKER,BOB";
        invoice.form[8] = "4*";
        invoice.form[19] = "LAST REMARK";
        invoice.entries[1] = {"P", "20", "070426", "CHECK 1234"};
        invoice.entryCount = 1;
    }

    // Items 1..count, item i a quantity of 1 at i dollars.
    void AddItems(int count) {
        Invoice& invoice = CurrentInvoice();
        for (int i = 1; i <= count; ++i)
            invoice.items[i] = {"1", "P" + std::to_string(i), "PART " + std::to_string(i),
                                std::to_string(i)};
        invoice.itemCount = count;
    }

    // The summary until it waits with no key left; false when it did not wait.
    bool SummaryWaits() {
        // The exception abandons the summary, so the next call starts again at the first item and
        // needs keys for the earlier stops too.
        try {
            ShowInvoiceSummary();
        } catch (const headless::ScriptEnded&) {
            return true;
        }
        return false;
    }
};

TEST_F(InvoiceScreens, TheHeaderShowsTheNumbersAndTheFormLines) {
    ShowInvoiceHeader();
    EXPECT_EQ(platform.Text(1, 1, 47), "INVOICE #  100001  from RECORD # 2  33002      ");
    EXPECT_EQ(platform.Text(3, 27, 8), "07-04-26");
    EXPECT_EQ(platform.Text(4, 27, 9), "BAKER,BOB");
    EXPECT_EQ(platform.Text(21, 27, 11), "LAST REMARK");
    EXPECT_EQ(platform.Text(3, 1, 26), std::string(26, ' '));
    EXPECT_DOUBLE_EQ(CurrentInvoice().totals.nonTaxable, 4);
}

// Eleven items fill the first screen; the key after them clears it and the totals
// follow on a fresh one.
TEST_F(InvoiceScreens, ElevenItemsThenTheTotalsOnAFreshScreen) {
    // Items take rows 5 to 15, one each. They sum to 66, the charge makes it 70 and the payment of
    // 20 leaves a balance of 50.
    AddItems(11);
    ShowInvoiceHeader();
    ASSERT_TRUE(SummaryWaits());
    EXPECT_EQ(platform.Text(2, 1, 76),
              "  Qty.   Part number       Description                Unit price   Extension");
    EXPECT_EQ(platform.Text(5, 1, 76),
              "  1      P1                PART 1                     $    1.00    $    1.00");
    EXPECT_EQ(platform.Text(15, 10, 3), "P11");
    EXPECT_EQ(platform.Text(16, 1, 80), std::string(80, ' '));
    EXPECT_NE(platform.Row(25).find("Press Any Key To Continue"), std::string::npos);

    platform.Key(' ');
    ASSERT_TRUE(SummaryWaits());
    EXPECT_EQ(platform.Row(1), std::string(80, '-'));
    EXPECT_EQ(platform.Text(2, 1, 26), "Code-Items       $   66.00");
    EXPECT_EQ(platform.Text(3, 1, 26), "Non-code Items   $    4.00");
    EXPECT_EQ(platform.Text(4, 1, 26), "OTHER CHGS AMT.: $    0.00");
    EXPECT_EQ(platform.Text(5, 1, 26), "      Sales tax: $    0.00");
    EXPECT_EQ(platform.Text(6, 1, 26), "          TOTAL: $   70.00");
    EXPECT_EQ(platform.Row(7), std::string(80, '-'));
    EXPECT_EQ(platform.Text(8, 1, 21), "Transactions Summary:");
    EXPECT_EQ(platform.Text(9, 1, 71),
              "Type          "
              " Date               Amount            Pymt method / other");
    EXPECT_EQ(platform.Text(10, 1, 64),
              "P             070426              $20                 CHECK 1234");
    EXPECT_EQ(platform.Row(11), std::string(80, '-'));
    EXPECT_EQ(platform.Text(12, 1, 21), "BALANCE DUE:$   50.00");
    EXPECT_EQ(platform.Text(23, 26, 28), "Press <Enter> to continue...");
    EXPECT_EQ(platform.Attribute(23, 26), console::MakeAttribute(18, 0));

    platform.Keys({' ', 'x', key::Enter});  // only Enter (or a click) ends the summary
    EXPECT_FALSE(SummaryWaits());
    EXPECT_EQ(console::CurrentColour(), 10);
}

TEST_F(InvoiceScreens, WithoutItemsTheTotalsFollowTheHeads) {
    ShowInvoiceHeader();
    // The screen is not cleared in this case, so the totals begin on row 4 below the heads and
    // TOTAL stands on row 9 instead of row 6.
    ASSERT_TRUE(SummaryWaits());
    EXPECT_EQ(platform.Text(2, 3, 4), "Qty.");
    EXPECT_EQ(platform.Row(4), std::string(80, '-'));
    EXPECT_EQ(platform.Text(9, 1, 26), "          TOTAL: $    4.00");
}

TEST_F(InvoiceScreens, BatchModeStopsForNothing) {
    BatchMode() = true;
    // 1 + ... + 25 is 325, and the charge of 4 makes it 329. No key is queued, so a stop at any
    // screen would make SummaryWaits true.
    AddItems(25);
    ShowInvoiceHeader();
    EXPECT_FALSE(SummaryWaits());
    EXPECT_EQ(platform.Text(6, 1, 26), "          TOTAL: $  329.00");
}

TEST_F(InvoiceScreens, ASecondSummaryWithoutTheHeaderCountsMarkedItemsTwice) {
    BatchMode() = true;
    AddItems(1);
    // The header sets the sum to 4 and a summary adds 1 for the marked item, giving 5. A second
    // summary adds 1 again for 6, until the next header starts over.
    CurrentInvoice().items[1].code = "P1*";
    ShowInvoiceHeader();
    ShowInvoiceSummary();
    EXPECT_DOUBLE_EQ(CurrentInvoice().totals.nonTaxable, 5);
    ShowInvoiceSummary();
    EXPECT_DOUBLE_EQ(CurrentInvoice().totals.nonTaxable, 6);
    ShowInvoiceHeader();
    ShowInvoiceSummary();
    EXPECT_DOUBLE_EQ(CurrentInvoice().totals.nonTaxable, 5);
}

}  // namespace
}  // namespace invoicing
