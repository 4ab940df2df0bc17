// Two real q84mn in real terminals on one data folder, as at the front counter and
// the workbench: each sees what the other changed, no number is given twice, and a
// record changed at one is not written over from the other's older copy.
#include <gtest/gtest.h>

#include <signal.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "customers/record_file.h"
#include "inventory/stock_file.h"
#include "invoicing/stock_note.h"
#include "support/data_folder.h"
#include "support/headless.h"
#include "support/terminal_program.h"
#include "support/tmux_session.h"

namespace shell {
namespace {

using customers::FieldOf;
using customers::kName;

class TmuxCounters : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!tmux::Available()) GTEST_SKIP() << "tmux is not installed";
        headless::PrepareDataFolder(folder_, {headless::Customer("33001", "OLD,CUSTOMER")});
        if (!stock_.empty()) folder_.Write(std::string(inventory::kStockFile), stock_);
        for (tmux::Session* counter : {&front_, &bench_}) {
            ASSERT_TRUE(headless::StartQ84mnInTerminal(*counter, folder_));
            ASSERT_TRUE(counter->ScreenShows("Press Any Key To Continue...")) << counter->Screen();
            Expect(*counter, {"Enter"}, "Click on Happy Face Icon");
            Expect(*counter, {"Enter"}, "To start the menu");
        }
    }

    // Keys, then the text they lead to; after a failure the rest is skipped at once.
    void Expect(tmux::Session& counter, const std::vector<std::string>& keys,
                const std::string& text) {
        if (HasFatalFailure()) return;
        counter.SendKeys(keys);
        ASSERT_TRUE(counter.ScreenShows(text)) << text << "\n" << counter.Screen();
    }
    void Line(tmux::Session& counter, const std::string& text) {
        counter.SendKeys({"-l", text});
        counter.SendKeys({"Enter"});
    }
    void ShowRecordOne(tmux::Session& counter) {
        Expect(counter, {"M-l"}, "Read a db record by rec# or acct.#.");
        Expect(counter, {"Down", "Enter"}, "Enter record # or account #.");
        Line(counter, "1");
        Expect(counter, {}, "OLD,CUSTOMER");
    }
    // The record's form opened for an edit, with the security code.
    void OpenEdit(tmux::Session& counter) {
        Expect(counter, {"Space"}, "Please Enter Security Code.");
        counter.SendKeys({"-l", "482"});
        Expect(counter, {"Enter"}, "rec # 1  / PRESS");
    }
    // Typed into its NAME line and confirmed, up to the option screen.
    void EditName(tmux::Session& counter, const std::string& name) {
        counter.SendKeys({"Down", "Down", "-l", name});
        Expect(counter, {}, name);
        Expect(counter, {"Escape"}, "IS INFORMATION CORRECT? (Y/N) or <Esc> to Cancel");
        Expect(counter, {"y"}, "Select Option:");
    }
    // The answer once the question's box is up: a key typed ahead of it is dropped.
    void Answer(tmux::Session& counter, const std::string& question, const std::string& key) {
        if (HasFatalFailure()) return;
        ASSERT_TRUE(tmux::WaitFor([&] {
            const std::string screen = counter.Screen();
            return screen.find(question) != std::string::npos &&
                   screen.find("(Y)es / (N)o") != std::string::npos;
        })) << question
            << "\n"
            << counter.Screen();
        counter.SendKeys({key});
    }
    std::string NameOnDisk(int record) {
        return std::string(FieldOf(
            folder_.Read("record.dta").substr((record - 1) * customers::kRecordLength), kName));
    }

    headless::WorkFolder folder_;
    std::string stock_;  // the stock file the counters start on, if any
    tmux::Session front_, bench_;
};

TEST_F(TmuxCounters, ARecordCreatedAtOneIsFoundByNameAtTheOther) {
    Expect(front_, {"M-c"}, "Write a customer data-base record.");
    Expect(front_, {"Enter"}, "rec # 2  / PRESS");
    for (const char* line : {"07-04-26", "33100", "TWIN,COUNTER"}) Line(front_, line);
    Expect(front_, {}, "TWIN,COUNTER");
    Expect(front_, {"Escape"}, "IS INFORMATION CORRECT? (Y/N) or <Esc> to Cancel");
    Expect(front_, {"y"}, "Select Option:");
    Expect(front_, {"Escape"}, "To start the menu");

    Expect(bench_, {"M-l"}, "Read a db record by customer name.");
    Expect(bench_, {"Enter"}, "Enter customer or company name.");
    Line(bench_, "TWIN");
    Expect(bench_, {}, "PRESS <Enter> for next match");
    Expect(bench_, {}, "TWIN,COUNTER");
    EXPECT_NE(tmux::Line(bench_.Screen(), 2).find("RECORD # 2 "), std::string::npos)
        << bench_.Screen();
}

// Each form takes its number when it shows it, under the write lock.
TEST_F(TmuxCounters, InvoicesBegunAtBothGetDifferentNumbers) {
    ShowRecordOne(front_);
    ShowRecordOne(bench_);
    Expect(front_, {"F10"}, "Create Invoice");
    Expect(front_, {"Down", "Enter"}, "Invoice#  100001");
    Expect(bench_, {"F10"}, "Create Invoice");
    Expect(bench_, {"Down", "Enter"}, "Invoice#  100002");
    EXPECT_EQ(folder_.Read("toprec.dta"), "\"1\"\r\n\"100002\"\r\n");
}

// A payment posted at one while the other shows the record: the other's next look
// shows the balance the payment left.
TEST_F(TmuxCounters, APaymentAtOneIsSeenAtTheOthersNextLook) {
    ShowRecordOne(front_);
    Expect(front_, {"F10"}, "Create Invoice");
    Expect(front_, {"Down", "Enter"}, "Invoice#  100001");
    Expect(front_, {"F9", "F9"}, "OLD,CUSTOMER");
    for (int line = 3; line <= 6; ++line) front_.SendKeys({"Enter"});
    Line(front_, "BENCH REPAIR");
    Line(front_, "40");
    Expect(front_, {"Escape"}, "IS INFORMATION CORRECT? (Y/N) or <Esc> to Cancel");
    Expect(front_, {"y"}, "Press <Enter> to escape and store this invoice.");
    Expect(front_, {"Enter"}, "BALANCE DUE:$   42.40");
    front_.SendKeys({"Enter"});
    Answer(front_, "Do you wish to print invoice?", "n");
    Answer(front_, "Do you wish to post payment to this invoice.", "y");

    ShowRecordOne(bench_);
    Expect(bench_, {}, "42.40");
    Expect(front_, {}, "Type of transaction: (P)ayment or (D)ebit");
    Expect(front_, {"p"}, "Amount $");
    Line(front_, "30");
    Expect(front_, {}, "Press F2 or Enter Payment date:");
    front_.SendKeys({"-l", "070426"});
    Expect(front_, {}, "Method of pymt.:");
    Line(front_, "CASH");
    Expect(front_, {}, "IS INFORMATION CORRECT? y/n");
    Expect(front_, {"y"}, "BALANCE DUE:$   12.40");
    Expect(front_, {"Enter"}, "To start the menu");

    Expect(bench_, {"Escape"}, "To start the menu");
    ShowRecordOne(bench_);
    Expect(bench_, {}, "12.40");
}

// Both edit record 1: the first write stands, the second is refused and says why.
TEST_F(TmuxCounters, ARecordEditedAtBothTakesTheFirstWriteAndRefusesTheSecond) {
    ShowRecordOne(front_);
    ShowRecordOne(bench_);
    OpenEdit(front_);
    OpenEdit(bench_);
    EditName(front_, "ALPHA");
    Expect(front_, {"Escape"}, "To start the menu");
    const std::string first = folder_.Read("record.dta");
    ASSERT_NE(NameOnDisk(1).find("ALPHA"), std::string::npos) << NameOnDisk(1);

    EditName(bench_, "BRAVO");
    Expect(bench_, {"Escape"}, "This record was changed at another counter - read it again.");
    EXPECT_EQ(folder_.Read("record.dta"), first);
    Expect(bench_, {"Enter"}, "To start the menu");
    EXPECT_EQ(folder_.Read("record.dta"), first);
}

// Ten fuses in stock.
class TmuxStockCounters : public TmuxCounters {
  protected:
    TmuxStockCounters() {
        inventory::StockRecord fuse;
        fuse.itemNumber = "FUSE1";
        fuse.description = "FUSE 2A";
        fuse.unitPrice = 1.25f;
        fuse.quantity = 10;
        const inventory::StockRecordBytes bytes = inventory::EncodeStockRecord(fuse);
        stock_.assign(bytes.data(), bytes.size());
    }

    // A new invoice for record 1 with its form confirmed, up to its first code item.
    void BeginInvoice(tmux::Session& counter, const std::string& number) {
        ShowRecordOne(counter);
        Expect(counter, {"F10"}, "Create Invoice");
        Expect(counter, {"Down", "Enter"}, "Invoice#  " + number);
        Expect(counter, {"F9", "F9"}, "OLD,CUSTOMER");
        Expect(counter, {"Escape"}, "IS INFORMATION CORRECT? (Y/N) or <Esc> to Cancel");
        counter.SendKeys({"y"});
    }
    // Fuses billed at their price, then back at the stock list's question.
    void BillFuses(tmux::Session& counter, const std::string& quantity) {
        Answer(counter, "Do you wish to see list of items?", "n");
        Expect(counter, {}, "Type-in a stock # or service code");
        Line(counter, "FUSE1");
        Answer(counter, "Is Unit Price OK?", "y");
        Expect(counter, {}, "Quantity  >>");
        Line(counter, quantity);
    }
    int FusesOnHand() {
        inventory::StockRecordBytes bytes{};
        const std::string file = folder_.Read(std::string(inventory::kStockFile));
        std::copy_n(file.begin(), std::min(file.size(), bytes.size()), bytes.begin());
        return inventory::DecodeStockRecord(bytes).quantity;
    }
    // The process that noted a take: its note is named by its process id.
    pid_t TakerOfStock() {
        for (const auto& entry : std::filesystem::directory_iterator(folder_.Path())) {
            const std::string name = entry.path().filename().string();
            if (name.starts_with(invoicing::kStockNotePrefix) &&
                name.ends_with(invoicing::kStockNoteExtension) && entry.file_size() > 0)
                return std::atoi(name.c_str() + invoicing::kStockNotePrefix.size());
        }
        return 0;
    }
};

// While the front counter has fuses on an invoice under way, the bench bills fuses and
// stores: both takes count. The front counter killed, the next start gives its take back.
TEST_F(TmuxStockCounters, BothTakesCountAndAKilledCountersTakeGoesBackAtTheNextStart) {
    BeginInvoice(front_, "100001");
    BillFuses(front_, "3");
    Answer(front_, "Do you wish to see list of items?", "n");
    ASSERT_TRUE(tmux::WaitFor([&] { return FusesOnHand() == 7; })) << FusesOnHand();

    BeginInvoice(bench_, "100002");
    BillFuses(bench_, "2");
    Answer(bench_, "Do you wish to see list of items?", "n");
    Expect(bench_, {}, "Type-in a stock # or service code");
    Expect(bench_, {"Enter"}, "FUSE 2A");
    Expect(bench_, {"Enter"}, "BALANCE DUE:");
    bench_.SendKeys({"Enter"});
    Answer(bench_, "Do you wish to print invoice?", "n");
    Answer(bench_, "Do you wish to post payment to this invoice.", "n");
    Expect(bench_, {}, "To start the menu");
    EXPECT_EQ(FusesOnHand(), 5);

    const pid_t front = TakerOfStock();
    ASSERT_GT(front, 0);
    ASSERT_EQ(kill(front, SIGKILL), 0);
    tmux::Session next;
    ASSERT_TRUE(headless::StartQ84mnInTerminal(next, folder_));
    Expect(next, {}, "Press Any Key To Continue...");
    Expect(next, {"Enter"}, "Click on Happy Face Icon");
    Expect(next, {"Enter"},
           "Invoice 100001 was not stored: the stock its items took was given back.");
    Expect(next, {}, "To start the menu");
    EXPECT_EQ(FusesOnHand(), 8);
    EXPECT_EQ(TakerOfStock(), 0);
}

// The bench adds to the fuses by hand on the inventory screen while the front counter
// bills two of them: the quantity typed adds to what the disk holds when it is typed.
TEST_F(TmuxStockCounters, AQuantityAddedByHandCountsBesideTheOthersTake) {
    Expect(bench_, {"M-n", "Down", "Down", "Down", "Down", "Enter"}, "Please enter security code");
    bench_.SendKeys({"-l", "482"});
    bench_.SendKeys({"Enter"});
    Answer(bench_, "Do you wish to see list of items?", "n");
    Expect(bench_, {}, "Type an item number (SKU)");
    Line(bench_, "FUSE1");
    Expect(bench_, {}, "Press Any Key To Continue...");
    bench_.SendKeys({"Space"});
    Answer(bench_, "Do you wish to see list of items?", "n");
    Expect(bench_, {}, "Type an item number (SKU)");
    Expect(bench_, {"Escape"}, "SELECT A, D, E, or <Esc>");
    Expect(bench_, {"a"}, "Enter qty. to add:");

    BeginInvoice(front_, "100001");
    BillFuses(front_, "2");
    Answer(front_, "Do you wish to see list of items?", "n");
    ASSERT_TRUE(tmux::WaitFor([&] { return FusesOnHand() == 8; })) << FusesOnHand();

    Line(bench_, "5");
    Expect(bench_, {}, "Edit another?");
    EXPECT_EQ(FusesOnHand(), 13);
}

}  // namespace
}  // namespace shell
