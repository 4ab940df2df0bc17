// The screens that loop on their own, between two keys, while another counter changes
// the folder: what they show next is the folder as it is now.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "console/keys.h"
#include "customers/record_file.h"
#include "inventory/stock_file.h"
#include "inventory/stock_maintenance.h"
#include "invoice_menu_fixture.h"
#include "invoicing/invoice.h"
#include "invoicing/invoice_entry.h"
#include "invoicing/invoice_screens.h"
#include "invoicing/invoice_store.h"
#include "support/case_names.h"
#include "support/other_counter.h"

namespace invoicing {
namespace {

using headless::key::Enter;
using headless::key::PgDn;
using headless::key::Right;

class OtherCounters : public InvoiceMenuTest {
  protected:
    void SetUp() override {
        PrepareShop();
        Start();
    }
};

// A look-up's next key while another counter renamed a record or made a new one.
struct LookUpCase {
    std::string name;
    int mode;  // of the look-up
    std::string entry;
    int shownFirst;
    int changedRecord;
    std::string changedName;
    int16_t key;
    int shownNext;
};

class OtherCountersLookUp : public OtherCounters,
                            public ::testing::WithParamInterface<LookUpCase> {};

TEST_P(OtherCountersLookUp, TheNextRecordShownIsAsTheOtherCounterLeftIt) {
    const LookUpCase& c = GetParam();
    LookFor(c.mode, c.entry);
    ASSERT_EQ(Displayed(), c.shownFirst) << platform.Screen();
    ASSERT_TRUE(headless::RecordWrittenAtAnotherCounter(
        c.changedRecord, {{customers::kAccount, "33900"}, {customers::kName, c.changedName}}));
    Key(c.key);
    EXPECT_EQ(Displayed(), c.shownNext) << platform.Screen();
    EXPECT_TRUE(Shows(c.changedName)) << platform.Screen();
}

INSTANTIATE_TEST_SUITE_P(
    Keys, OtherCountersLookUp,
    ::testing::Values(
        // Walking down from BAKER: ADAMS, now BAXTER, is the next match by its new name.
        LookUpCase{"next match renamed", 1, "BA", 2, 1, "BAXTER,BEA", Enter, 1},
        // A scan up past the top that was: the record made meanwhile is shown.
        LookUpCase{"scan up to a new record", 2, "2", 2, 3, "CARTER,CY", Right, 3}),
    headless::CaseName());

// The picking screen of record 1 is up when the other counter stores an invoice into
// its slot A: the letter typed reads that invoice.
TEST_F(OtherCounters, TheInvoicePickedIsTheOneStoredAtTheOtherCounterMeanwhile) {
    LookFor(2, "1");
    Key(headless::key::Esc);
    Menu('I', 1);
    ASSERT_TRUE(AtPickingScreen()) << platform.Screen();
    ASSERT_TRUE(Shows("(A) VACANT")) << platform.Screen();
    ASSERT_TRUE(headless::AtAnotherCounter([] {
        headless::ReadAtAnotherCounter(1);
        ClearInvoice();
        Invoice& invoice = CurrentInvoice();
        invoice.newInvoice = true;
        invoice.slot = FindFreeSlot();
        if (!NextInvoiceNumber()) return false;
        invoice.form[7] = "BENCH REPAIR";
        invoice.form[8] = "40";
        BatchMode() = true;
        ShowInvoiceHeader();
        return StoreInvoiceAndRecord();
    }));
    Key('A');
    EXPECT_EQ(HeaderNumber(), 100003) << platform.Screen();
    EXPECT_TRUE(Shows("BENCH REPAIR")) << platform.Screen();
}

// The item CAP9 added at the other counter as its stock screens add one.
bool CapacitorAddedAtAnotherCounter() {
    return headless::AtAnotherCounter([] {
        inventory::ResetStock();
        inventory::IndexStock();
        inventory::SortStockIndex();
        inventory::StockRecord cap;
        cap.itemNumber = "CAP9";
        cap.description = "CAPACITOR 9UF";
        cap.unitPrice = 2;
        return inventory::AddStockRecord(cap);
    });
}

// The stock list pages on while the other counter adds an item: the next page has it.
TEST_F(OtherCounters, TheNextPageOfTheStockListHasTheItemAddedAtTheOtherCounter) {
    Menu('N', inventory::kFindItems);
    ASSERT_TRUE(Shows("Do you wish to see list of items?")) << platform.Screen();
    Key('Y');
    ASSERT_TRUE(Shows("BENCH LABOUR")) << platform.Screen();
    ASSERT_FALSE(Shows("CAP9"));
    ASSERT_TRUE(CapacitorAddedAtAnotherCounter());
    Key(PgDn);
    EXPECT_TRUE(Shows("CAPACITOR 9UF")) << platform.Screen();
    EXPECT_TRUE(Shows("BENCH LABOUR"));
}

// An item found, then another counter's change: the folder read again still holds the
// item, and the delete acts on it.
TEST_F(OtherCounters, TheItemFoundLastStaysFoundWhenTheFolderIsReadAgain) {
    Menu('N', inventory::kFindItems);
    ASSERT_TRUE(Shows("Do you wish to see list of items?")) << platform.Screen();
    Keys("NFUSE1\r ");
    Keys("N");
    Key(headless::key::Esc);
    ASSERT_TRUE(Shows("INVENTORY CONTROL MODULE")) << platform.Screen();
    Key(headless::key::Esc);
    ASSERT_TRUE(AtMainMenu()) << platform.Screen();
    ASSERT_TRUE(CapacitorAddedAtAnotherCounter());
    Menu('N', inventory::kDeleteItem);
    EXPECT_TRUE(Shows("Item-number: FUSE1")) << platform.Screen();
}

}  // namespace
}  // namespace invoicing
