// The sample shop: made twice on one day it is the same to the byte, and the programs
// at work on it find what it holds.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include "console/console.h"
#include "customers/record_file.h"
#include "customers/record_screens_fixture.h"
#include "inventory/stock_file.h"
#include "inventory/stock_maintenance.h"
#include "receivables/aging.h"
#include "repairtips/remedex_program.h"
#include "shop_generator/shop_generator.h"
#include "support/data_folder.h"

namespace shop_generator {
namespace {

namespace fs = std::filesystem;
using customers::SlotItem;

using headless::FilesBelow;

// Returns what std::system gives, which is not the plain exit code, so callers only compare it
// with 0. The single quotes let the folder hold blanks but not a quote. The shell inherits the
// working directory, so a relative folder lands below it.
int RunTool(const fs::path& folder, const std::string& today) {
    const std::string command = std::string(ORVANE_BUILD_DIR) + "/sample_shop --today " + today +
                                " '" + folder.string() + "' 2>/dev/null";
    return std::system(command.c_str());
}

// A failed run is reported but does not stop the test, since EXPECT cannot return out of a
// function with a value; the files found are handed back either way.
std::map<std::string, std::string> ToolRun(const fs::path& folder, const std::string& today) {
    EXPECT_EQ(RunTool(folder, today), 0) << folder;
    return FilesBelow(folder);
}

TEST(SampleShopTool, TheSameDayGivesTheSameFilesAnotherDayMovesTheDatesAShopIsKept) {
    headless::WorkFolder work;
    const auto first = ToolRun("first", "2026-07-04");
    const auto second = ToolRun("second", "2026-07-04");
    // With equal counts, finding each name of the first run in the second proves both sets of
    // names equal. The bytes are compared inside EXPECT_TRUE so that a failure prints the name and
    // not a whole binary file.
    ASSERT_EQ(first.size(), second.size());
    for (const auto& [name, bytes] : first) EXPECT_TRUE(second.at(name) == bytes) << name;

    for (const char* name :
         {"record.dta", "nameindx.dat", "toprec.dta", "cohead.dta", "colordef.dat", "taxdef.dat",
          "closing.dat", "pagesize.dat", "custom.dta", "STOCK.DAT", "Remdb.dat", "invoice/100001"})
        EXPECT_TRUE(first.contains(name)) << name;
    EXPECT_FALSE(first.contains("dontread.dta")) << "the default security code applies";
    // The ledger of the twelve months up to July 2026, one of them with a debit.
    int ledgers = 0, debits = 0;
    for (const char* month : {"0825", "0925", "1025", "1125", "1225", "0126", "0226", "0326",
                              "0426", "0526", "0626", "0726"}) {
        const auto ledger = first.find(std::string(month) + ".dat");
        if (ledger == first.end()) continue;
        ++ledgers;
        // Counts ledgers that hold such an entry, not the entries: two in one month would still
        // add one.
        if (ledger->second.find("\"RETURNED CHECK") != std::string::npos) ++debits;
    }
    EXPECT_EQ(ledgers, 12);
    EXPECT_EQ(debits, 1);

    EXPECT_NE(RunTool("first", "2026-07-04"), 0) << "a folder holding a shop is refused";
    // Comparing names and bytes of the whole folder shows that the refused run wrote nothing.
    EXPECT_TRUE(FilesBelow("first") == first);

    // One month on, the dates in the records differ while the file keeps its length, and the
    // newest ledger becomes 0826.
    const auto later = ToolRun("later", "2026-08-04");
    EXPECT_NE(later.at("record.dta"), first.at("record.dta"));
    EXPECT_EQ(later.at("record.dta").size(), first.at("record.dta").size());
    EXPECT_TRUE(later.contains("0826.dat"));
}

// The programs on a sample shop made on the headless platform's day, 07-04-2026.
class SampleShop : public customers::RecordScreens {
  protected:
    // A fatal failure in SetUp keeps the test body from running, so no test works on a half-made
    // shop.
    void SetUp() override { ASSERT_TRUE(MakeSampleShop(folder.Path())); }

    // Reads one summary field straight from the record's bytes, past the screens. Fields are
    // numbered from 1 behind the customer part, so the widths of fields 1 to index - 1 add up to
    // the offset; for index 1 nothing is added.
    std::string SlotOnDisk(int recordNumber, int slot, SlotItem item) const {
        const int index = customers::SummaryIndex(slot, item);
        int offset = customers::kCustomerPartLength;
        for (int i = 1; i < index; ++i) offset += customers::kSummaryWidths[i];
        std::string text = OnDisk(recordNumber).substr(offset, customers::kSummaryWidths[index]);
        // For an all-blank field find_last_not_of gives npos, and npos + 1 wraps to 0, so the
        // result is empty. The ageing test relies on this to pass over unused slots.
        return text.substr(0, text.find_last_not_of(' ') + 1);
    }
};

TEST_F(SampleShop, TheAgingCustomerOwesInEveryAgeClassOverTwoRecords) {
    // The fixed day matches the clock the shop was made under. An invoice 45 days old is dated
    // 05-20-26, and subtracting day numbers gives 45 again across the month ends.
    const int today = console::DateToDayNumberWindowed("07-04-26");
    std::set<int> classes;
    for (int record : {kAgingCustomerRecord, kAgingCustomerRecord + 1}) {
        EXPECT_EQ(customers::FieldOf(OnDisk(record), customers::kAccount), "32151");
        EXPECT_EQ(customers::FieldOf(OnDisk(record), customers::kName), kAgingCustomerName);
        for (int slot = 1; slot <= 4; ++slot) {
            const std::string date = SlotOnDisk(record, slot, SlotItem::Date);
            if (date.empty()) continue;
            EXPECT_GT(core::TextToNumber(SlotOnDisk(record, slot, SlotItem::Balance)), 0.01);
            classes.insert(receivables::AgeClass(today - console::DateToDayNumberWindowed(date)));
        }
    }
    // The set drops repeats, so this asks for each class at least once and for no class outside 1
    // to 5.
    EXPECT_EQ(classes, (std::set<int>{1, 2, 3, 4, 5}));
}

TEST_F(SampleShop, ANameLookUpFindsTheCustomerAndItsInvoiceOfSlotAReadsBack) {
    Start();
    LookFor(1, "QUILLER");
    ASSERT_EQ(Displayed(), kAgingCustomerRecord + 1) << "the newer record first";
    EXPECT_TRUE(Shows(std::string(kAgingCustomerCompany))) << platform.Screen();
    Key(headless::key::Esc);
    ASSERT_TRUE(AtMainMenu()) << platform.Screen();

    Menu('I', 1);
    Key('A');
    const std::string number = SlotOnDisk(kAgingCustomerRecord + 1, 1, SlotItem::Number);
    // The heading is 11 characters, so the width is 11 plus the number plus one blank: 18 cells
    // for a six-digit number. The closing blank proves that the number ends there.
    EXPECT_EQ(platform.Text(1, 1, 10 + number.size() + 2), "INVOICE #  " + number + " ")
        << platform.Screen();
    EXPECT_EQ(platform.Text(4, 27, kAgingCustomerName.size()), kAgingCustomerName);
    Key(headless::key::Enter);  // past the access code
    // The second Enter is sent only while the balance is not yet on the screen.
    if (!Shows("BALANCE DUE:")) Key(headless::key::Enter);
    const std::string screen = platform.Screen();
    const size_t balance = screen.find("BALANCE DUE:$");
    // Must be fatal: npos + 13 would wrap to 12 and read unrelated cells.
    ASSERT_NE(balance, std::string::npos) << screen;
    std::string shown;
    // The label is 13 characters long. Extraction skips the padding before the amount and stops at
    // the next blank, leaving text that compares directly with the trimmed field on disk.
    std::istringstream(screen.substr(balance + 13, 12)) >> shown;
    EXPECT_EQ(shown, SlotOnDisk(kAgingCustomerRecord + 1, 1, SlotItem::Balance));
}

TEST_F(SampleShop, TheAgingCustomersStatementShowsEveryAgeClassUnderOneHeading) {
    Start();
    Menu('T', 3);  // Print Customer Statement.(individual)
    Keys("07-04-26");
    Key(headless::key::Enter);
    Key(headless::key::Enter);  // any key to print
    Keys("32151");
    Key(headless::key::Enter);
    ASSERT_TRUE(Shows(" Press (A)gain for another or <Esc> key for main menu..."))
        << platform.Screen();
    const std::string& printed = platform.printed;
    size_t statements = 0;
    // Each search starts one character past the last match, so the loop moves on and ends at npos.
    for (size_t at = printed.find("STATEMENT:"); at != std::string::npos;
         at = printed.find("STATEMENT:", at + 1))
        ++statements;
    EXPECT_EQ(statements, 1u) << "two records, one customer: " << printed;
    EXPECT_NE(printed.find(kAgingCustomerName), std::string::npos) << printed;
    // The line end after the label is part of the match, so a label that merely begins a longer
    // line does not count.
    for (int ageClass = 1; ageClass <= 5; ++ageClass)
        EXPECT_NE(printed.find(std::string(receivables::AgeLabel(ageClass)) + "\r\n"),
                  std::string::npos)
            << receivables::AgeLabel(ageClass) << printed;
    EXPECT_NE(printed.find("PLEASE PAY >>>   Net Balance Due: $"), std::string::npos);
    Key(headless::key::Esc);
    EXPECT_TRUE(AtMainMenu()) << platform.Screen();
}

TEST_F(SampleShop, TheReorderReportListsTheItemsAtOrBelowTheirReorderPoint) {
    Start();
    Menu('N', inventory::kPrintInventory);
    Key(' ');  // the printer is on-line
    Key('R');
    int listed = 0;
    for (int n = 1; n <= kSampleStockItems; ++n) {
        const inventory::StockRecord item = StockItem(n);
        std::string code = item.itemNumber;
        // Padding to the full field width keeps a short code from matching the start of a longer
        // one.
        code.resize(inventory::kItemNumberWidth, ' ');
        // A quantity equal to the reorder point counts as low. The deleted item is excluded by
        // number because StockItem computes the record from n and knows nothing of the deletion.
        const bool low = !inventory::IsServiceCode(item) && item.reorderPoint >= item.quantity &&
                         n != kDeletedStockItem;
        const bool shown = platform.printed.find("Item Number>>>  " + code) != std::string::npos;
        EXPECT_EQ(shown, low) << item.itemNumber;
        listed += shown;
    }
    // Without this floor the test would also pass if no item were low and nothing were printed.
    EXPECT_GE(listed, 8);
}

TEST_F(SampleShop, RemedexCountsTheTips) {
    platform.Key(' ');
    platform.Start([] { return repairtips::RunRemedex({}); });
    Idle();
    // The count is kSampleTips, and the 36 cells include the blanks at both ends.
    EXPECT_EQ(platform.Text(20, 24, 36), " There are  150  files in Database. ");
}

}  // namespace
}  // namespace shop_generator
