/*
 * Runs the printing choice of InventoryMenu against stock files built in memory and compares the
 * bytes sent to the printer, or the text left on the screen, with expected text. Small builders
 * such as StockLines and CostLine spell out the expected lines, and the parameterized cases join
 * them into whole reports. A test loads a file, queues its keys, calls the menu and then reads
 * what the platform recorded. The keys have to be queued before the call, because the menu takes
 * them while it runs.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "inventory/stock_maintenance.h"
#include "shop/settings_files.h"
#include "stock_fixture.h"
#include "support/case_names.h"
#include "support/printed_lines.h"

namespace inventory {
namespace {

using headless::LineAt;

namespace key = headless::key;

// An empty line in a report carries one more carriage return than a normal line end, and the exact
// comparison depends on it.
const std::string kCrLine = "\r\r\n";
const std::string kDashes = std::string(80, '-') + "\r\n";
// The literal is split because a hex escape takes every hex digit that follows: "\x1bC" would be
// read as one escape, not as ESC and the letter C.
const std::string kFormLength =
    "\x1b"
    "C"
    "\x42";  // 66 lines
const std::string kFormFeed = "\x0c\r\n";

// Seven live items, one of them a service code, and a deleted record; the vendor cost
// is half the price.
std::string ReportFile() {
    // The deleted record stands between live ones, and the items are out of alphabetical order. A
    // report that stopped at the deletion, printed it or kept the file order would therefore fail.
    const StockRecordBytes deleted = EncodeStockRecord(DeletedStockRecord());
    return HandFile({{"WIRE", "HOOKUP WIRE", 0.2f, 3, "", 2}}) +
           std::string(deleted.data(), deleted.size()) +
           HandFile({{"CAP", "CAPACITOR", 5.0f, 4, "", 5},
                     {"LABOR", "BENCH LABOR", 40.0f, 0, "svc hourly", 0},
                     {"FUSE", "FUSE 2A", 1.0f, 5, "", 5},
                     {"KNOB", "KNOB", 3.0f, 6, "", 5},
                     {"BOLT", "HEX BOLT", 0.5f, 100, "", 5},
                     {"DIAL", "DIAL", 2.0f, -2, "", 0}});
}

// The company header of the fixture, each line centred, then an empty line.
std::string Header() {
    // The columns fit (80 - length) / 2, with halves rounded to the even number, plus 1. The 11
    // characters of the name give 34.5, so 34 and column 35; the 9 of the street give 35.5, so 36
    // and column 37.
    return LineAt({{35, "ACME REPAIR"}}) + LineAt({{37, "1 MAIN ST"}}) + LineAt({{39, "TOWN"}}) +
           LineAt({{39, "555"}}) + "\r\n";
}

// The quantity heading is a parameter because the all-items report prints "Qty" and the reorder
// report "Qty.".
std::string Heads(const std::string& quantity) {
    return LineAt({{5, "Description"},
                   {38, "Location"},
                   {50, "Reorder-Pt."},
                   {64, "Unit Price"},
                   {76, quantity}}) +
           kDashes + kCrLine;
}

// An item takes two lines, its number and then its details. Numbers come with their own blanks: a
// positive quantity has one in the place of the sign, as in " 4 " beside "-2 ".
std::string StockLines(const std::string& code, const std::string& description,
                       const std::string& reorder, const std::string& price,
                       const std::string& quantity) {
    return "Item Number>>>  " + Padded(code, 14) + "\r\n" +
           LineAt({{1, Padded(description, 25)},
                   {38, "SHELF 1   "},
                   {50, reorder},
                   {63, price},
                   {74, quantity}});
}

// One line for an item, where the extension is cost times quantity: 0.25 times 100 gives 25.00.
// The extension has its dollar sign in column 50, with no blank before it.
std::string CostLine(const std::string& code, const std::string& cost, const std::string& quantity,
                     const std::string& extension) {
    return LineAt({{1, Padded(code, 14)}, {20, cost}, {40, quantity}, {50, extension}});
}

struct ReportCase {
    const char* name;
    std::string choice;  // the key at the report choice
    std::string report;  // between the form-length command and the form feed
};

class StockReports : public StockTest, public ::testing::WithParamInterface<ReportCase> {
  protected:
    void SetUp() override {
        StockTest::SetUp();
        shell::ResetSettings();
        // Set after the reset, so that the reset cannot undo it. Header() expects the four filled
        // entries and no line above them for the empty first one.
        shell::ProgramSettings().companyHeader = {"", "ACME REPAIR", "1 MAIN ST", "TOWN", "555"};
        int mouse = 0;
        console::MouseReset(mouse);
        Load(ReportFile());
    }
};

TEST_P(StockReports, PrintTheLiveItemsInIndexOrder) {
    const ReportCase& c = GetParam();
    // The first blank is used up before the report choice and the last one after the report.
    // Without the last, the menu runs out of keys and throws ScriptEnded, which the screen tests
    // below rely on.
    platform.Type(" " + c.choice + " ");
    InventoryMenu(kPrintInventory);
    // Compares the whole output, so a stray byte before, inside or after the report fails too.
    EXPECT_EQ(platform.printed, kFormLength + c.report + kFormFeed);
    EXPECT_EQ(platform.printJobs, 1);
}

// The reorder report leaves out WIRE (3 on hand, reorder point 2), KNOB (6 and 5) and BOLT (100
// and 5). LABOR has 0 and 0 and would qualify by quantity, so only its notes keep it out. The cost
// total is 25.00 + 10.00 - 2.00 + 2.50 + 9.00 + 0.30 = 44.80: the negative stock of DIAL lowers
// it. In the short list each number is padded to 14 with two blanks before it.
INSTANTIATE_TEST_SUITE_P(
    Choice, StockReports,
    ::testing::Values(
        ReportCase{"any other key lists the item numbers five a line", "x",
                   kCrLine + "Current Stock Items:  07-04-2026\r\n" + "  BOLT            CAP   " +
                       "          DIAL            FUSE            KNOB          \r\n" +
                       "  LABOR           WIRE          \r\n"},
        ReportCase{"A lists every item with its details", "a",
                   Header() + kCrLine + LineAt({{18, "Current Stock Items On-Hand:  07-04-2026"}}) +
                       kCrLine + Heads("Qty") +
                       StockLines("BOLT", "HEX BOLT", " 5 ", " $    0.50", " 100 ") +
                       StockLines("CAP", "CAPACITOR", " 5 ", " $    5.00", " 4 ") +
                       StockLines("DIAL", "DIAL", " 0 ", " $    2.00", "-2 ") +
                       StockLines("FUSE", "FUSE 2A", " 5 ", " $    1.00", " 5 ") +
                       StockLines("KNOB", "KNOB", " 5 ", " $    3.00", " 6 ") +
                       StockLines("LABOR", "BENCH LABOR", " 0 ", " $   40.00", " 0 ") +
                       StockLines("WIRE", "HOOKUP WIRE", " 2 ", " $    0.20", " 3 ")},
        ReportCase{"R lists stock at or below its reorder point, no service code", "r",
                   Header() + kCrLine + LineAt({{17, "Re-order the following stock items:"}}) +
                       kCrLine + kCrLine + Heads("Qty.") +
                       StockLines("CAP", "CAPACITOR", " 5 ", " $    5.00", " 4 ") +
                       StockLines("DIAL", "DIAL", " 0 ", " $    2.00", "-2 ") +
                       StockLines("FUSE", "FUSE 2A", " 5 ", " $    1.00", " 5 ")},
        ReportCase{"C totals the printed extensions of the stock items", "c",
                   Header() + kCrLine +
                       LineAt({{15, "Cost analysis of stock items.:    07-04-2026"}}) + kCrLine +
                       kCrLine +
                       LineAt({{3, "Description"},
                               {20, "Unit cost"},
                               {40, "Qty."},
                               {52, "Unit cost extension"}}) +
                       kDashes + kCrLine + CostLine("BOLT", " $    0.25", " 100 ", "$     25.00") +
                       CostLine("CAP", " $    2.50", " 4 ", "$     10.00") +
                       CostLine("DIAL", " $    1.00", "-2 ", "$     -2.00") +
                       CostLine("FUSE", " $    0.50", " 5 ", "$      2.50") +
                       CostLine("KNOB", " $    1.50", " 6 ", "$      9.00") +
                       CostLine("WIRE", " $    0.10", " 3 ", "$      0.30") + kCrLine +
                       "The total value of inventory is $     44.80\r\n"}),
    headless::CaseName());

// The bytes of a report between its form-length command and its form feed that the
// printer would take as commands: any other than the line ends.
std::string ControlBytesInside(const std::string& printed) {
    // Output without the expected frame comes back whole, so that a failed comparison shows what
    // was printed.
    if (!printed.starts_with(kFormLength) || !printed.ends_with(kFormFeed)) return printed;
    std::string controls;
    for (const char c : printed.substr(kFormLength.size(),
                                       printed.size() - kFormLength.size() - kFormFeed.size())) {
        // Plain char may be signed, and then bytes from 128 up would be negative and count as
        // below the blank.
        const auto code = static_cast<unsigned char>(c);
        if ((code < ' ' || code == 127) && c != '\r' && c != '\n') controls += c;
    }
    return controls;
}

struct ForeignItemCase {
    const char* name;
    std::string choice;
    std::string printed;  // the item as the report prints it
};

class ForeignStockReports : public StockTest,
                            public ::testing::WithParamInterface<ForeignItemCase> {
  protected:
    void SetUp() override {
        StockTest::SetUp();
        shell::ResetSettings();
        int mouse = 0;
        console::MouseReset(mouse);
        // An escape sequence (bold on) and a delete in the item number, a form feed in
        // the description: a stock file from elsewhere, or a damaged one.
        Load(
            HandFile({{"A\x7f"
                       "B\x1b"
                       "E1",
                       "TUBE\x0c"
                       "6L6",
                       1.0f, 1, "", 2}}));
    }
};

// Each control byte has to become exactly one blank, which keeps the columns in place: the six
// bytes of the item number print as "A B E1". The item has 1 on hand and a reorder point of 2, so
// the reorder report lists it as well.
TEST_P(ForeignStockReports, PrintControlCharactersAsBlanks) {
    const ForeignItemCase& c = GetParam();
    platform.Type(" " + c.choice + " ");
    InventoryMenu(kPrintInventory);
    EXPECT_NE(platform.printed.find(c.printed), std::string::npos) << platform.printed;
    EXPECT_EQ(ControlBytesInside(platform.printed), "");
}

INSTANTIATE_TEST_SUITE_P(
    Choice, ForeignStockReports,
    ::testing::Values(
        ForeignItemCase{"the item-number list", "x", "\r\n  " + Padded("A B E1", 14) + "\r\n"},
        ForeignItemCase{"the all-items report", "a",
                        "Item Number>>>  " + Padded("A B E1", 14) + "\r\nTUBE 6L6   "},
        ForeignItemCase{"the reorder report", "r",
                        "Item Number>>>  " + Padded("A B E1", 14) + "\r\nTUBE 6L6   "},
        ForeignItemCase{"the cost analysis", "c",
                        CostLine("A B E1", " $    0.50", " 1 ", "$      0.50")}),
    headless::CaseName());

// The items the reorder report and the cost analysis choose: a service code has "SVC"
// first in its notes, in any case; the reorder report takes a reorder point at or above
// the quantity on hand.
TEST_F(StockTest, TheReorderReportAndTheCostAnalysisChooseTheirItems) {
    // LOWER has 9 on hand against 5, so only the cost analysis shows that its lower-case notes
    // count. With negative stock, -2 is at or below -1 but not at or below -3.
    const struct {
        HandItem item;  // number, description, price, on hand, notes, reorder point
        bool reordered;
        bool costed;
    } cases[] = {
        {{"UPPER", "", 1.0f, 0, "SVC LABOUR", 5}, false, false},
        {{"MIXED", "", 1.0f, 0, "Svc-bench", 5}, false, false},
        {{"LOWER", "", 1.0f, 9, "svc", 5}, false, false},
        {{"BLANKFIRST", "", 1.0f, 0, " SVC", 5}, true, true},
        {{"SHORT", "", 1.0f, 0, "SV", 5}, true, true},
        {{"EQUAL", "", 1.0f, 7, "", 7}, true, true},
        {{"ABOVE", "", 1.0f, 8, "", 7}, false, true},
        {{"NEGATIVE", "", 1.0f, -2, "", -1}, true, true},
        {{"BELOW", "", 1.0f, -2, "", -3}, false, true},
    };
    shell::ResetSettings();
    std::vector<HandItem> items;
    for (const auto& c : cases) items.push_back(c.item);
    Load(HandFile(items));
    platform.Type(" r ");
    InventoryMenu(kPrintInventory);
    const std::string reorder = std::move(platform.printed);
    // A moved-from string has an unspecified value, so it is cleared before the second report is
    // added to it.
    platform.printed.clear();
    platform.Type(" c ");
    InventoryMenu(kPrintInventory);
    for (const auto& c : cases) {
        const std::string code = Padded(c.item.itemNumber, 14);
        EXPECT_EQ(reorder.find("Item Number>>>  " + code + "\r\n") != std::string::npos,
                  c.reordered)
            << c.item.itemNumber;
        // A cost line starts with the item number, so the search ties the number to the line end
        // before it. The reorder report is searched by its label instead.
        EXPECT_EQ(platform.printed.find("\n" + code + " ") != std::string::npos, c.costed)
            << c.item.itemNumber;
    }
}

TEST_F(StockTest, TheCostAnalysisIsEchoedOnTheScreen) {
    shell::ResetSettings();
    Load(ReportFile());
    // No key follows the choice, so the menu throws at its next wait and the report is still on
    // the screen to be read.
    platform.Type(" c");
    EXPECT_THROW(InventoryMenu(kPrintInventory), headless::ScriptEnded);
    EXPECT_EQ(platform.Text(1, 1, 45), " Cost analysis of stock items.:    07-04-2026");
    EXPECT_NE(platform.Screen().find("The total value of inventory is $     44.80"),
              std::string::npos);
}

// More cost lines than the screen holds: it ends as printing them one by one leaves it,
// the last of them above the total.
TEST_F(StockTest, ALongCostAnalysisEndsTheScreenWithItsLastLines) {
    shell::ResetSettings();
    constexpr int kItems = 40, kRowsAboveTotal = 23;
    std::vector<HandItem> items;
    // Counting from 101 gives every number three digits, so that the index order is also the order
    // of i. At a price of 2.00 the cost is 1.00, each extension equals i, and the total is 40 * 41
    // / 2 = 820.
    for (int i = 1; i <= kItems; ++i)
        items.push_back({"ITEM" + std::to_string(100 + i), "PART", 2.0f, static_cast<int16_t>(i)});
    Load(HandFile(items));
    platform.Type(" c");
    EXPECT_THROW(InventoryMenu(kPrintInventory), headless::ScriptEnded);
    for (int row = 1; row <= kRowsAboveTotal; ++row) {
        // Row 1 shows item 40 - 23 + 1 = 18 and row 23 shows item 40; the total follows in row 24.
        const int i = kItems - kRowsAboveTotal + row;
        const std::string extension = std::to_string(i) + ".00";
        // All 80 columns are compared, so anything left over from a line that scrolled away would
        // fail.
        EXPECT_EQ(
            platform.Text(row, 1, 80),
            Padded(headless::At({{1, Padded("ITEM" + std::to_string(100 + i), 14)},
                                 {20, " $    1.00"},
                                 {40, " " + std::to_string(i) + " "},
                                 {50, "$" + std::string(10 - extension.size(), ' ') + extension}}),
                   80))
            << "row " << row;
    }
    EXPECT_EQ(platform.Text(kRowsAboveTotal + 1, 1, 43),
              "The total value of inventory is $    820.00");
}

// A cost that is no number reads as 0, a huge one prints whole behind "%", and the bytes
// behind the last whole record are no item.
TEST_F(StockTest, ADamagedFilePrintsWhatItHolds) {
    shell::ResetSettings();
    std::string file = HandFile({{"HUGE", "", 0, 32767}, {"NAN", "", 0, 3}});
    // The cost is the 4-byte single at offset 105 of a 111-byte record. Each replacement has the
    // same length, so the second record stays where it was.
    file.replace(105, 4, Single(3e38f));
    // 0x7FC00000 is the bit pattern of a quiet NaN in a single.
    file.replace(111 + 105, 4, LittleEndian(0x7FC00000, 4));
    Load(file + "PARTIAL");
    platform.Type(" c ");
    InventoryMenu(kPrintInventory);
    EXPECT_NE(platform.printed.find("NAN                 $    0.00           3        $      0.00"),
              std::string::npos);
    EXPECT_NE(platform.printed.find("\r\nHUGE                $%3"), std::string::npos);
    EXPECT_EQ(platform.printed.find("PARTIAL"), std::string::npos);
    // 3e38 times 32767 is about 9.8301e42, beyond the range of a single, so the extension and the
    // total need a wider type. The NaN item adds 0; carried into the sum, it would spoil the
    // total.
    EXPECT_NE(platform.printed.find("The total value of inventory is $%98301"), std::string::npos)
        << platform.printed;
}

TEST_F(StockTest, EscAtTheChoiceOrACancelledPrinterWaitPrintsNothing) {
    shell::ResetSettings();
    Load(ReportFile());
    // The blank leads to the report choice, and Esc answers that.
    platform.Type(" ");
    platform.Key(key::Esc);
    InventoryMenu(kPrintInventory);
    // Now the choice is made, but the printer is not ready, so Esc ends the wait for it. Not even
    // the form-length command may have been sent by then.
    platform.SetPrinterReady(false);
    platform.Type(" a");
    platform.Key(key::Esc);
    InventoryMenu(kPrintInventory);
    EXPECT_EQ(platform.printed, "");
    EXPECT_EQ(platform.printJobs, 0);
}

}  // namespace
}  // namespace inventory
