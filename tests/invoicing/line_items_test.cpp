#include "invoicing/line_items.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "console/keys.h"
#include "core/change_journal.h"
#include "core/folder_changes.h"
#include "inventory/stock_file.h"
#include "invoicing/group_file.h"
#include "invoicing/invoice_entry.h"
#include "invoicing/invoice_store.h"
#include "invoicing/stock_note.h"
#include "invoicing_fixture.h"
#include "shell/main_program.h"
#include "shop/settings_files.h"
#include "support/file_faults.h"

namespace invoicing {
namespace {

namespace key = headless::key;
using Fault = headless::FaultyFiles::Fault;
using inventory::StockRecord;

constexpr const char* kCode = "Shop 7";
// Records 1..4 of the stock file.
constexpr int kFuse = 1, kCapacitor = 2, kLabour = 3, kBig = 4;
const char* const kStockWriteFailed =
    " STOCK FILE COULD NOT BE WRITTEN TO DISK - NOTHING WAS CHANGED ";
const char* const kQuantityRefused =
    " Quantity on hand must stay within -32768 and 32767 - not changed ";

StockRecord Stocked(const std::string& code, const std::string& description, float price,
                    int16_t quantity, float usage = 0, const std::string& notes = "") {
    StockRecord record;
    record.itemNumber = code;
    record.description = description;
    record.unitPrice = price;
    record.quantity = quantity;
    record.usageQuantity = usage;
    record.notes = notes;
    return record;
}

std::string Padded(std::string text, size_t width) {
    text.resize(width, ' ');
    return text;
}

class LineItems : public InvoicingTest {
  protected:
    void SetUp() override {
        InvoicingTest::SetUp();
        console::SetSoftKey(9, "*\r");
        shell::ProgramSettings().securityCode = kCode;
        LoadStock({Stocked("FUSE1", "FUSE 2A", 1.25f, 10),
                   Stocked("CAP22", "CAPACITOR 22UF", 0.5f, 100),
                   Stocked("LAB1", "BENCH LABOUR", 45, 0, 0, "SVC HOURLY"),
                   Stocked("BIG", "BULK SCREW", 0.02f, 32760)});
    }
    void TearDown() override {
        console::ClearSoftKeys();
        shell::ResetSettings();
        InvoicingTest::TearDown();
    }

    // The stock file of the records, indexed as start-up does.
    void LoadStock(const std::vector<StockRecord>& records) {
        std::string file;
        for (const StockRecord& record : records) {
            const inventory::StockRecordBytes bytes = inventory::EncodeStockRecord(record);
            file.append(bytes.data(), bytes.size());
        }
        folder.Write(std::string(inventory::kStockFile), file);
        inventory::ResetStock();
        inventory::IndexStock();
        inventory::SortStockIndex();
    }

    // Items added as entry adds them, to the number it has issued.
    void AddToNewInvoice() {
        CurrentInvoice().number = 100001;
        AddCodeItems(ItemsStart::NewInvoice);
    }

    // An invoice as the picking screen leaves it after reading it: its number held
    // apart as the one read last.
    void ReadInvoice(const std::vector<CodeItem>& items) {
        Invoice& invoice = CurrentInvoice();
        invoice.number = -1;
        invoice.numberText = "100001";
        invoice.readLastNumber = 100001;
        invoice.readLastSlot = 1;
        invoice.invoiceRead = true;
        for (size_t i = 0; i < items.size(); ++i) invoice.items[i + 1] = items[i];
        invoice.itemCount = static_cast<int>(items.size());
        invoice.itemCountText = std::to_string(items.size());
    }

    // One code typed at the code prompt, after no to the stock list.
    void Code(const std::string& code, int16_t end = key::Enter) {
        platform.Type("n");
        platform.Type(code);
        platform.Key(end);
    }
    void Line(const std::string& text) {
        platform.Type(text);
        platform.Key(key::Enter);
    }
    // A stock item billed at its price.
    void StockItem(const std::string& code, const std::string& quantity, int16_t end = key::Enter) {
        Code(code, end);
        platform.Type("y");
        Line(quantity);
    }
    void EndOfItems() { Code(""); }

    StockRecord OnFile(int record) const { return inventory::ReadStockRecord(record); }
    std::string StockFile() const { return folder.Read(std::string(inventory::kStockFile)); }

    bool Paused(const std::string& text) const {
        for (const std::string& screen : platform.pauseScreens)
            if (screen.find(text) != std::string::npos) return true;
        return false;
    }
};

// A stock item, a service code billed non-taxable with F9 and a code not in stock: the
// stock file gives the quantities billed at once.
TEST_F(LineItems, BillingTakesStockAndUsesItsPrices) {
    StockItem("fuse1", "3");
    StockItem("LAB1", "2", key::F9);
    Code("WIDGET");
    platform.Key(key::Enter);  // bill it as typed
    Line("odd part");
    Line("7.5");
    Line("1");
    EndOfItems();
    AddToNewInvoice();

    const Invoice& invoice = CurrentInvoice();
    ASSERT_EQ(invoice.itemCount, 3);
    EXPECT_EQ(invoice.itemCountText, "3");
    const struct {
        const char* quantity;
        const char* code;
        std::string description;
        const char* price;
    } expected[] = {{"3", "FUSE1", Padded("FUSE 2A", 25), " 1.25"},
                    {"2", "LAB1*", Padded("BENCH LABOUR", 25), " 45"},
                    {"1", "WIDGET", "ODD PART", "7.5"}};
    for (int i = 1; i <= 3; ++i) {
        SCOPED_TRACE(i);
        const CodeItem& item = invoice.items[i];
        EXPECT_EQ(item.quantity, expected[i - 1].quantity);
        EXPECT_EQ(item.code, expected[i - 1].code);
        EXPECT_EQ(item.description, expected[i - 1].description);
        EXPECT_EQ(item.price, expected[i - 1].price);
    }
    EXPECT_EQ(OnFile(kFuse).quantity, 7);
    EXPECT_EQ(OnFile(kFuse).usageQuantity, 3);
    EXPECT_EQ(OnFile(kLabour).quantity, -2);
    EXPECT_EQ(OnFile(kLabour).usageQuantity, 2);
    EXPECT_EQ(OnFile(kCapacitor).quantity, 100);

    // The closing table, and the service code billed as non-taxable.
    EXPECT_EQ(platform.Text(2, 3, 4), "Qty.");
    EXPECT_EQ(platform.Text(5, 10, 5), "FUSE1");
    EXPECT_EQ(platform.Text(5, 55, 19), "$    1.25 $    3.75");
    EXPECT_EQ(platform.Text(6, 55, 19), "$   45.00 $   90.00");
    EXPECT_EQ(platform.Text(7, 30, 8), "ODD PART");
    ShowInvoiceHeader();
    ComputeItemTotals();
    EXPECT_DOUBLE_EQ(invoice.totals.codeItems, 101.25);
    EXPECT_DOUBLE_EQ(invoice.totals.nonTaxable, 90);
}

// Esc at the price question cancels the item (the next one takes its line), no lets
// the user type price and description, any key but Enter drops a code not in stock.
TEST_F(LineItems, CancelledItemsLeaveNoTraceAndNoTakesTypedTexts) {
    Code("FUSE1");
    platform.Key(key::Esc);
    Code("NOPE");
    platform.Type("x");
    Code("FUSE1");
    platform.Type("n");
    Line("9.99");
    Line("special \"fuse\"");
    Line("2");
    EndOfItems();
    AddToNewInvoice();

    const Invoice& invoice = CurrentInvoice();
    ASSERT_EQ(invoice.itemCount, 1);
    EXPECT_EQ(invoice.items[1].code, "FUSE1");
    EXPECT_EQ(invoice.items[1].price, "9.99");
    EXPECT_EQ(invoice.items[1].description, "special \"fuse\"");
    EXPECT_EQ(invoice.items[2].code, "");
    EXPECT_EQ(OnFile(kFuse).quantity, 8);
}

// I, Q, D and U on a stock item, then the quantity of a non-taxable service code set
// to 0: its quantity comes back although its code ends in "*".
TEST_F(LineItems, EditingKeepsTheStockInStep) {
    // As the billing of 3 FUSE1 and 2 LAB1* left them.
    LoadStock({Stocked("FUSE1", "FUSE 2A", 1.25f, 7, 3),
               Stocked("CAP22", "CAPACITOR 22UF", 0.5f, 100),
               Stocked("LAB1", "BENCH LABOUR", 45, -2, 2, "SVC")});
    ReadInvoice({{"3", "FUSE1", "FUSE 2A", " 1.25"}, {"2", "LAB1*", "BENCH LABOUR", " 45"}});

    Line(kCode);
    Line("1");
    platform.Type("qy");
    Line("5");
    platform.Type("iy");
    Line("cap22");
    platform.Type("dy");
    Line("big fuse");
    platform.Type("uy");
    Line("2l.5");
    platform.Key(key::Esc);
    platform.Type("y");
    Line("2");
    platform.Type("qy");
    Line("0");
    platform.Key(key::Esc);
    platform.Type("n");
    EditCodeItems();

    const Invoice& invoice = CurrentInvoice();
    EXPECT_EQ(invoice.number, 100001);
    EXPECT_EQ(invoice.slot, 1);
    EXPECT_TRUE(invoice.keepNumber);
    const CodeItem& first = invoice.items[1];
    EXPECT_EQ(first.quantity, "5");
    EXPECT_EQ(first.code, "CAP22");
    EXPECT_EQ(first.description, "BIG FUSE");
    EXPECT_EQ(first.price, " 21.5");
    EXPECT_EQ(invoice.items[2].quantity, "0");
    // FUSE1: 7 + (3 - 5), then the 5 given back by the code change.
    EXPECT_EQ(OnFile(kFuse).quantity, 10);
    EXPECT_EQ(OnFile(kFuse).usageQuantity, 5);
    EXPECT_EQ(OnFile(kCapacitor).quantity, 95);
    EXPECT_EQ(OnFile(kLabour).quantity, 0);
    EXPECT_EQ(OnFile(kLabour).usageQuantity, 0);
    EXPECT_NE(platform.Screen().find("Sorting - Please Wait..."), std::string::npos);
}

// A new quantity or unit price that is no number an amount field holds is asked again,
// told with the error line, before the stock is touched; a new description keeps its
// double quote.
TEST_F(LineItems, EditingAsksAgainForAnAmountTheInvoiceCannotTake) {
    ReadInvoice({{"3", "FUSE1", "FUSE 2A", " 1.25"}});
    Line(kCode);
    Line("1");
    platform.Type("qy");
    Line("1e9");
    Line("5");
    platform.Type("uy");
    Line("nan");  // no number is left of it
    Line("99999999");
    Line("2l.5");
    platform.Type("dy");
    Line("belt 27\" tv");
    platform.Key(key::Esc);
    platform.Type("n");
    EditCodeItems();

    const CodeItem& item = CurrentInvoice().items[1];
    EXPECT_EQ(item.quantity, "5");
    EXPECT_EQ(item.price, " 21.5");
    EXPECT_EQ(item.description, "BELT 27\" TV");
    EXPECT_EQ(OnFile(kFuse).quantity, 8);
    EXPECT_EQ(OnFile(kFuse).usageQuantity, 2);
    EXPECT_EQ(std::count(platform.tunes.begin(), platform.tunes.end(), 1), 3);
}

TEST_F(LineItems, TheCodeChangeTakesThePriceOfTheNewItem) {
    ReadInvoice({{"2", "FUSE1*", "MY FUSE", "3"}});
    Line(kCode);
    Line("1");
    platform.Type("iy");
    Line("cap22*");
    EXPECT_THROW(EditCodeItems(), headless::ScriptEnded);
    EXPECT_EQ(CurrentInvoice().items[1].code, "CAP22*");
    EXPECT_EQ(CurrentInvoice().items[1].price, ".5");
    EXPECT_EQ(CurrentInvoice().items[1].description, "MY FUSE");
    EXPECT_EQ(OnFile(kFuse).quantity, 12);
    EXPECT_EQ(OnFile(kCapacitor).quantity, 98);
    const std::string screen = platform.Screen();
    EXPECT_NE(screen.find("Adding old qty. to inventory..."), std::string::npos);
    EXPECT_NE(screen.find("If this new unit price; $     0.50, is not correct, Select `U` below"),
              std::string::npos)
        << screen;
}

TEST_F(LineItems, TheSecurityCodeIsTypedInvisiblyAndAWrongOneEditsNothing) {
    ReadInvoice({{"3", "FUSE1", "FUSE 2A", " 1.25"}});
    platform.Type("Sho");
    EXPECT_THROW(EditCodeItems(), headless::ScriptEnded);
    EXPECT_EQ(platform.Text(14, 30, 3), "Sho");
    EXPECT_EQ(platform.Attribute(14, 30), 0x00);

    ReadInvoice({{"3", "FUSE1", "FUSE 2A", " 1.25"}});
    const std::string stock = StockFile();
    Line("shop 7");
    Line("1");
    platform.Type("qy");
    Line("1");
    EditCodeItems();
    EXPECT_EQ(CurrentInvoice().items[1].quantity, "3");
    EXPECT_FALSE(CurrentInvoice().keepNumber);
    EXPECT_EQ(StockFile(), stock);
    EXPECT_EQ(platform.Screen().find_first_not_of(" \n"), std::string::npos);
}

TEST_F(LineItems, TheLinePromptShowsTheTableOnSpaceAndAsksAgainOutOfRange) {
    ReadInvoice({{"3", "FUSE1", "FUSE 2A", " 1.25"}, {"2", "LAB1*", "BENCH LABOUR", " 45"}});
    Line(kCode);
    platform.Type(" ");
    EXPECT_THROW(EditCodeItems(), headless::ScriptEnded);
    EXPECT_EQ(platform.Text(5, 1, 11), "Line number");
    EXPECT_EQ(platform.Text(5, 67, 12), " Unit Price ");
    EXPECT_EQ(platform.Text(9, 1, 3), " 2 ");
    EXPECT_EQ(platform.Text(9, 15, 1), "2");
    EXPECT_EQ(platform.Text(9, 25, 5), "LAB1*");
    EXPECT_EQ(platform.Text(9, 41, 12), "BENCH LABOUR");
    EXPECT_EQ(platform.Text(9, 67, 10), "$    45.00");
    EXPECT_NE(platform.Row(12).find("Press <Space Bar> to view"), std::string::npos)
        << platform.Screen();

    // Line 3 does not exist: the prompt comes back and Esc leaves.
    Line(kCode);
    Line("3");
    platform.Key(key::Esc);
    EditCodeItems();
    EXPECT_EQ(CurrentInvoice().items[2].quantity, "2");
}

// After the 30th item no code is asked for: the table, then the maximum message.
TEST_F(LineItems, NoThirtyFirstItemIsStarted) {
    for (const int held : {29, 30}) {
        SCOPED_TRACE(held);
        std::vector<CodeItem> items;
        for (int i = 1; i <= held; ++i)
            items.push_back({"1", "S" + std::to_string(i), "SERVICE", "1"});
        ReadInvoice(items);
        if (held == 29) StockItem("FUSE1", "1");
        platform.Type("abc");  // the table's two page keys, the message's key
        AddCodeItems(ItemsStart::CurrentInvoice);
        EXPECT_EQ(CurrentInvoice().itemCount, 30);
        EXPECT_EQ(CurrentInvoice().itemCountText, "30");
        EXPECT_EQ(CurrentInvoice().items[30].code, held == 29 ? "FUSE1" : "S30");
        EXPECT_NE(platform.Row(15).find("Maximum of 30 stock or service code items have been "
                                        "entered for this invoice."),
                  std::string::npos)
            << platform.Screen();
        EXPECT_EQ(console::ReadTypedKeyNoWait(), 0) << "every key was taken";
    }
    EXPECT_EQ(OnFile(kFuse).quantity, 9);
}

TEST_F(LineItems, AnInvoiceNeverReadTakesNoItems) {
    CurrentInvoice().numberText = "";
    platform.Type("x");
    AddCodeItems(ItemsStart::CurrentInvoice);
    EXPECT_NE(platform.Row(5).find("Must read invoice prior to editing."), std::string::npos)
        << platform.Screen();
    EXPECT_EQ(CurrentInvoice().itemCount, 0);
}

// The quantity asked again on its own row leaves the refusal below it readable.
TEST_F(LineItems, AQuantityRefusalStaysReadableWhileTheQuantityIsAskedAgain) {
    StockItem("BIG", "-10");
    EXPECT_THROW(AddToNewInvoice(), headless::ScriptEnded);
    EXPECT_NE(platform.Row(24).find(kQuantityRefused), std::string::npos) << platform.Screen();
    EXPECT_EQ(platform.Text(22, 1, 22), "  Quantity  >>        ") << platform.Screen();
}

// The quantity on hand is 16 bits: a change beyond it is refused and changes nothing,
// in adding (the quantity is asked again) and in editing.
TEST_F(LineItems, AQuantityBeyondSixteenBitsIsRefused) {
    StockItem("BIG", "-10");
    Line("5");
    EndOfItems();
    AddToNewInvoice();
    EXPECT_TRUE(Paused(kQuantityRefused));
    EXPECT_EQ(CurrentInvoice().items[1].quantity, "5");
    EXPECT_EQ(OnFile(kBig).quantity, 32755);
    EXPECT_EQ(OnFile(kBig).usageQuantity, 5);

    platform.pauseScreens.clear();
    ReadInvoice({CurrentInvoice().items[1]});
    const std::string stock = StockFile();
    Line(kCode);
    Line("1");
    platform.Type("qy");
    Line("-20");
    platform.Key(key::Esc);
    platform.Type("n");
    EditCodeItems();
    EXPECT_TRUE(Paused(kQuantityRefused));
    EXPECT_EQ(CurrentInvoice().items[1].quantity, "5");
    EXPECT_EQ(StockFile(), stock);
}

// A stock write that fails is told; the item is not billed and the file is as it was.
// A code change whose second move fails takes the first one's quantity again.
TEST_F(LineItems, AFailedStockWriteIsToldAndChangesNothing) {
    const std::string stock = StockFile();
    {
        headless::FaultyFiles files;
        files.Arm(Fault::Fail, 1);
        StockItem("FUSE1", "3");
        EndOfItems();
        AddToNewInvoice();
    }
    EXPECT_TRUE(Paused(kStockWriteFailed));
    EXPECT_EQ(CurrentInvoice().itemCount, 0);
    EXPECT_EQ(CurrentInvoice().items[1].code, "");
    EXPECT_EQ(StockFile(), stock);

    platform.pauseScreens.clear();
    ReadInvoice({{"3", "FUSE1", "FUSE 2A", " 1.25"}});
    {
        headless::FaultyFiles files;
        files.Arm(Fault::Fail, 13);  // the write of the new code's record, in the second move
        Line(kCode);
        Line("1");
        platform.Type("iy");
        Line("CAP22");
        platform.Key(key::Esc);
        platform.Type("n");
        EditCodeItems();
    }
    EXPECT_TRUE(Paused(kStockWriteFailed));
    EXPECT_EQ(CurrentInvoice().items[1].code, "FUSE1");
    EXPECT_EQ(CurrentInvoice().items[1].price, " 1.25");
    EXPECT_EQ(StockFile(), stock);
}

// --- several counters ---

class StockAtSeveralCounters : public LineItems {
  protected:
    static constexpr const char* kGivenBack =
        " Invoice 100001 was not stored: the stock its items took was given back. ";

    // A new invoice of the current record billing FUSE1, its items added as entry adds
    // them; false when no number was issued or the take was not billed.
    bool BillFuses(const std::string& quantity) {
        Invoice& invoice = CurrentInvoice();
        ClearInvoice();
        invoice.newInvoice = true;
        invoice.slot = FindFreeSlot();
        if (!NextInvoiceNumber()) return false;
        StockItem("FUSE1", quantity);
        EndOfItems();
        AddCodeItems(ItemsStart::NewInvoice);
        return invoice.itemCount == 1;
    }
    static bool Store() {
        ShowInvoiceHeader();
        return StoreInvoiceAndRecord();
    }

    // The exit code of the act in a child process: another counter on the folder,
    // which bills for record 1 while this one has record 2.
    int AtAnotherCounter(const std::function<bool()>& act) {
        const pid_t child = fork();
        if (child == 0) {
            core::ResetChangeJournal();
            customers::Records().currentRecord = 1;
            customers::ReadRecord();
            try {
                std::_Exit(act() ? 0 : 1);
            } catch (const headless::ScriptEnded&) {
                std::_Exit(2);
            }
        }
        int status = 0;
        waitpid(child, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    // This counter stops as a crash stops it, and the program starts again on the
    // folder, up to its main menu.
    void StopAndStartAgain() {
        core::ResetChangeJournal();
        platform.pauseScreens.clear();
        platform.Keys({key::Enter, key::Enter});
        try {
            shell::RunMainProgram({});
        } catch (const headless::ScriptEnded&) {
        }
    }

    // This counter takes 3 of FUSE1's 10 for invoice 100001, the other 2 for 100002,
    // which it stores.
    void BillAtBothCounters() {
        ASSERT_TRUE(BillFuses("3"));
        EXPECT_EQ(CurrentInvoice().number, 100001);
        EXPECT_EQ(OnFile(kFuse).quantity, 7);
        EXPECT_EQ(AtAnotherCounter([this] {
                      return BillFuses("2") && CurrentInvoice().number == 100002 && Store();
                  }),
                  0);
        EXPECT_EQ(OnFile(kFuse).quantity, 5);
        EXPECT_EQ(OnFile(kFuse).usageQuantity, 5);
    }

    int TimesTold(const std::string& line) const {
        return static_cast<int>(std::count_if(
            platform.pauseScreens.begin(), platform.pauseScreens.end(),
            [&](const std::string& screen) { return screen.find(line) != std::string::npos; }));
    }

    static int NotesLeft() {
        int notes = 0;
        for (const auto& entry : std::filesystem::directory_iterator("."))
            if (entry.path().extension() == kStockNoteExtension) ++notes;
        return notes;
    }
};

// While this counter has an invoice with a stock item under way, another bills the same
// item and stores: neither is refused and both takes count.
TEST_F(StockAtSeveralCounters, BothTakesOfOneItemCountAndNeitherIsRefused) {
    ASSERT_NO_FATAL_FAILURE(BillAtBothCounters());
    EXPECT_TRUE(HoldsStartMarker(folder.Read("invoice/100001"), StartMarker("100002")))
        << "the other's invoice stored";
    EXPECT_EQ(NotesLeft(), 2) << "this counter's take and the other's emptied note";
}

// Stopped before its store, this counter's take alone goes back at the next start, told
// once; stored, nothing does. The notes of both counters are gone after the start.
TEST_F(StockAtSeveralCounters, AStopBeforeTheStoreGivesBackThatInvoicesTakeAlone) {
    ASSERT_NO_FATAL_FAILURE(BillAtBothCounters());
    StopAndStartAgain();
    EXPECT_EQ(OnFile(kFuse).quantity, 8);
    EXPECT_EQ(OnFile(kFuse).usageQuantity, 2);
    EXPECT_EQ(TimesTold(kGivenBack), 1);
    EXPECT_EQ(NotesLeft(), 0);
}

TEST_F(StockAtSeveralCounters, AStoredInvoiceKeepsItsTake) {
    ASSERT_NO_FATAL_FAILURE(BillAtBothCounters());
    ASSERT_TRUE(Store());
    StopAndStartAgain();
    EXPECT_EQ(OnFile(kFuse).quantity, 5);
    EXPECT_EQ(OnFile(kFuse).usageQuantity, 5);
    EXPECT_EQ(TimesTold(kGivenBack), 0);
    EXPECT_EQ(NotesLeft(), 0);
}

// An invoice whose store failed gives back what it took by quantity: the take made at
// the other counter since stays, and the next start has nothing left to give back.
TEST_F(StockAtSeveralCounters, AFailedStoreGivesBackItsTakeAndKeepsTheOtherCountersTake) {
    ASSERT_NO_FATAL_FAILURE(BillAtBothCounters());
    {
        headless::FaultyFiles files;
        files.Arm(Fault::Fail, 1);  // the store's journal
        platform.Key(key::Enter);   // after the failure is told
        EXPECT_FALSE(Store());
    }
    EXPECT_EQ(OnFile(kFuse).quantity, 8);
    EXPECT_EQ(OnFile(kFuse).usageQuantity, 2);
    EXPECT_EQ(folder.Read(core::OwnFileName(kStockNotePrefix, kStockNoteExtension)), "");
    StopAndStartAgain();
    EXPECT_EQ(OnFile(kFuse).quantity, 8);
    EXPECT_EQ(TimesTold(kGivenBack), 0);
    EXPECT_EQ(NotesLeft(), 0);
}

// A counter that is still running gives back the take of one that stopped when it
// begins its next invoice, before that invoice takes its own, and tells it.
TEST_F(StockAtSeveralCounters, ARunningCounterGivesBackAStoppedOnesTakeAtItsNextInvoice) {
    ASSERT_TRUE(BillFuses("3"));
    core::ResetChangeJournal();  // this counter stops
    EXPECT_EQ(AtAnotherCounter([this] {
                  return BillFuses("2") && TimesTold(kGivenBack) == 1 &&
                         OnFile(kFuse).quantity == 8 && NotesLeft() == 1;
              }),
              0);
    EXPECT_EQ(OnFile(kFuse).quantity, 8);
}

// The note a program that stopped left, as the next start finds it.
struct StoppedNote {
    std::string name;
    std::string bytes;
    int onHand;        // FUSE1's, of 10, after the start
    std::string told;  // the line the start tells, if any
    bool left;         // the note still stands
};

class StoppedProgramsNote : public StockAtSeveralCounters,
                            public ::testing::WithParamInterface<StoppedNote> {};

TEST_P(StoppedProgramsNote, IsGivenBackAtTheNextStart) {
    const StoppedNote& note = GetParam();
    folder.Write("taken1.stk", note.bytes);
    StopAndStartAgain();
    EXPECT_EQ(OnFile(kFuse).quantity, note.onHand);
    // Told once, in its own line, or not at all.
    EXPECT_EQ(TimesTold(" was not stored: ") + TimesTold("taken1.stk"), note.told.empty() ? 0 : 1);
    if (!note.told.empty()) {
        EXPECT_EQ(TimesTold(note.told), 1);
    }
    EXPECT_EQ(folder.Exists("taken1.stk"), note.left);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StoppedProgramsNote,
    ::testing::Values(
        StoppedNote{"EmptyGoesWithoutAWord", "", 10, "", false},
        StoppedNote{"ATakeGoesBack", "\"TAKEN\"\"100007\"\"1\"\"FUSE1\"\"3\"\"-3\"\r\n", 13,
                    " Invoice 100007 was not stored: the stock its items took was given back. ",
                    false},
        // The record was given to another item at a counter since.
        StoppedNote{"ARecordHoldingAnotherItemGetsNothing",
                    "\"TAKEN\"\"100007\"\"1\"\"CAP22\"\"3\"\"-3\"\r\n", 10,
                    " Invoice 100007 was not stored: the stock its items took was given back. ",
                    false},
        StoppedNote{"DamagedIsToldAndLeft", "\"TAKEN\"\"100007\"\"1\"", 10,
                    " taken1.stk cannot be read: left alone, no stock given back ", true}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace invoicing
