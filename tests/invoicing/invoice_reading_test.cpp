/*
 * Checks that reading an invoice in batch mode finishes without a key, both when the block is
 * found and shown and when its group file is missing.
 */
#include "invoicing/invoice_reading.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "customers/record_entry.h"
#include "invoicing/invoice.h"
#include "invoicing_fixture.h"

namespace invoicing {
namespace {

// The read as the batch payment enters it: the number set, in batch mode, no key
// queued (a wait would end the script).
class BatchRead : public InvoicingTest {
  protected:
    ReadResult Read(int32_t number) {
        CurrentInvoice().number = number;
        return ReadInvoice('A');
    }
};

TEST_F(BatchRead, ShowsTheInvoiceWithoutAQuestion) {
    std::filesystem::create_directory("invoice");
    folder.Write("invoice/100001",
                 HandBlock("100001", "ADAMS,ANN") +
                     HandBlock("100002", "BAKER,BOB", {{"1", "FUSE1", "FUSE", "2"}}));
    // One fuse at 2.00 with the fixture's 25% tax gives the balance of 2.50. The loaded name is
    // padded, hence the comparison of its first 9 characters.
    EXPECT_EQ(Read(100002), ReadResult::Shown);
    EXPECT_TRUE(CurrentInvoice().invoiceRead);
    EXPECT_EQ(CurrentInvoice().form[2].substr(0, 9), "BAKER,BOB");
    EXPECT_EQ(customers::RecordEntry().mode, customers::EntryMode::Edit);
    EXPECT_NE(platform.Screen().find("BALANCE DUE:$    2.50"), std::string::npos)
        << platform.Screen();
    EXPECT_EQ(platform.Screen().find("ACCESS CODE"), std::string::npos);
}

TEST_F(BatchRead, AMissingGroupFileIsToldForTheCaller) {
    // The text speaks of Esc, yet the call returns with no key queued; a wait would throw
    // ScriptEnded and fail the test.
    EXPECT_EQ(Read(100011), ReadResult::NoGroupFile);
    EXPECT_FALSE(CurrentInvoice().invoiceRead);
    EXPECT_EQ(platform.Text(23, 15, 49), "No invoice (A) exists...Press <Esc> to continue. ");
}

}  // namespace
}  // namespace invoicing
