#include "invoicing/invoice_store.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "core/items.h"
#include "invoicing_fixture.h"
#include "support/file_faults.h"

namespace invoicing {
namespace {

namespace fs = std::filesystem;
using customers::Records;
using customers::SlotItem;
using headless::FaultyFiles;

const std::string kFreeSlot(6, ' ');  // as slot A of record 2 was read

class InvoiceStore : public InvoicingTest {
  protected:
    // A new invoice for record 2 as entry leaves it: number issued, slot found, the
    // first lines copied from the record with "*", a labour charge and a fuse.
    void NewInvoice() {
        // Clearing comes first so that no line of the previous invoice is left behind. The number
        // is issued here, but the counter moves on to it only in StoreInvoice.
        ClearInvoice();
        Invoice& invoice = CurrentInvoice();
        invoice.newInvoice = true;
        invoice.slot = FindFreeSlot();
        ASSERT_TRUE(NextInvoiceNumber());
        invoice.form[1] = "*";
        invoice.form[2] = "*";
        invoice.form[3] = "BETA CO   ";
        invoice.form[7] = "LABOUR";
        invoice.form[8] = "40";
        invoice.form[17] = "CALL WHEN DONE";
        invoice.items[1] = {"2", "FUSE1", "FUSE 2A", "1.25"};
        invoice.itemCount = 1;
    }

    // Stores the current invoice as entry does: header, store, record.
    bool Store() {
        // The header goes first because it sets the non-taxable sum afresh. The record is written
        // last and only after a successful store, so a failed one leaves record.dta as it was.
        ShowInvoiceHeader();
        if (!StoreInvoice()) return false;
        return customers::WriteRecord();
    }

    std::string Slot(int slot, SlotItem item) {
        return customers::SlotText(Records().record, slot, item);
    }

    std::string ShownDuringPauses() {
        // Joins the screens captured at each pause, so a message is found even after a later
        // screen has replaced it.
        std::string shown;
        for (const std::string& screen : platform.pauseScreens) shown += screen;
        return shown;
    }
};

TEST_F(InvoiceStore, TheFirstInvoiceIs100001InItsOwnGroupFile) {
    ASSERT_FALSE(fs::exists("invoice"));
    NewInvoice();
    EXPECT_EQ(CurrentInvoice().number, 100001);
    ShowInvoiceHeader();
    ASSERT_TRUE(StoreInvoice());
    const std::string empty = "\"\"\r\n";
    // The literals are split after \xff because a hex escape would take the digits that follow as
    // part of itself. Two fuses at 1.25 and 40 of labour make 42.5; 25% tax is 10.625 and the
    // total 53.125, written as 53.13. The file keeps the third decimal of the tax, while the slot
    // has 10.63.
    EXPECT_EQ(folder.Read("invoice/100001"),
              "\"\xff"
              "100001\"\r\n\"07-01-26\"\r\n\"BAKER,BOB\"\r\n\"BETA CO\"\r\n" +
                  empty + empty + empty + "\"LABOUR\"\r\n\"40\"\r\n" + empty + empty + empty +
                  empty + empty + empty + empty + empty + "\"CALL WHEN DONE\"\r\n" + empty + empty +
                  "\"2\"\"42.5\"\"10.625\"\"53.13\"\"0\"\r\n\"1\"\r\n"
                  "\"2\"\"FUSE1\"\"FUSE 2A\"\"1.25\"\r\n\"0\"\r\n\"\xff\"\r\n");
    // The counter is on the disk before the record is written.
    EXPECT_EQ(folder.Read("toprec.dta"), "\"2\"\r\n\"100001\"\r\n");
    EXPECT_EQ(Slot(1, SlotItem::Number), "100001");
    EXPECT_EQ(Slot(1, SlotItem::Date), "07-01-26");
    EXPECT_EQ(Slot(1, SlotItem::Total), "53.13");
    EXPECT_EQ(Slot(1, SlotItem::Balance), "53.13");
    EXPECT_EQ(Slot(1, SlotItem::Tax), "10.63");
    ASSERT_TRUE(customers::WriteRecord());
    // Record 2 starts at offset 768, after one record of that length. Slot 1 holds number, date,
    // total and balance as 6 + 8 + 8 + 8 = 30 bytes from 616; its tax stands apart at 736.
    const std::string record = folder.Read("record.dta").substr(768);
    EXPECT_EQ(record.substr(616, 30), "10000107-01-2653.13   53.13   ");
    EXPECT_EQ(record.substr(736, 8), "10.63   ");
}

TEST_F(InvoiceStore, TenNumbersShareAGroupFileNamedAfterTheFirst) {
    const struct {
        int32_t number;
        const char* file;
    } cases[] = {{100001, "invoice/100001"}, {100009, "invoice/100001"},
                 {100010, "invoice/100001"}, {100011, "invoice/100011"},
                 {100020, "invoice/100011"}, {999999, "invoice/999991"}};
    // The file is named ((n - 1) / 10) * 10 + 1 in whole numbers: 100010 gives 100001, and 100011
    // gives itself.
    for (const auto& c : cases) EXPECT_EQ(GroupFileName(c.number), c.file) << c.number;

    const std::string nine = HandBlock("100001", "ADAMS,ANN");
    folder.Write("invoice/100001", nine);
    // With this counter the next number is the last of its group. The one after it opens a new
    // file and takes slot 2, and the first file has to come through that unchanged.
    Records().lastInvoiceNumber = 100009;
    NewInvoice();
    ASSERT_EQ(CurrentInvoice().number, 100010);
    ASSERT_TRUE(Store());
    const std::string group = folder.Read("invoice/100001");
    EXPECT_TRUE(
        group.starts_with("\"\xff"
                          "100010\"\r\n"));
    EXPECT_TRUE(group.ends_with("\"\xff\"\r\n" + OnOneLine(nine) + "\r\n"));

    NewInvoice();
    ASSERT_EQ(CurrentInvoice().number, 100011);
    ASSERT_TRUE(Store());
    EXPECT_TRUE(folder.Read("invoice/100011")
                    .starts_with("\"\xff"
                                 "100011\"\r\n"));
    EXPECT_EQ(folder.Read("invoice/100001"), group);
    EXPECT_EQ(Slot(2, SlotItem::Number), "100011");
    EXPECT_EQ(folder.Read("toprec.dta"), "\"2\"\r\n\"100011\"\r\n");
}

// The invoice read back and stored again: its block at the head, the other blocks of
// the group after it on one line in their order, nothing of its old block left.
TEST_F(InvoiceStore, AStoreAgainPutsTheBlockFirstAndTheOthersOnOneLine) {
    const std::string first = HandBlock("100001", "ADAMS,ANN", {{"1", "A1", "CAP", "2"}});
    const std::string third = HandBlock("100003", "DAVIS,DAN", {}, {{"P", "5", "070126", "CASH"}});
    folder.Write("invoice/100001",
                 first + HandBlock("100002", "BAKER,BOB", {{"3", "R7", "RESISTOR", ".1"}}) + third);
    ASSERT_EQ(LoadInvoice(100002), LoadResult::Loaded);
    Invoice& invoice = CurrentInvoice();
    // The load pads the name line to 29 characters, here 9 and 20 blanks; the store trims it
    // again, as the group file below shows.
    EXPECT_EQ(invoice.form[2], "BAKER,BOB" + std::string(20, ' '));
    // Makes the store go by the loaded number text instead of a newly issued number. The store
    // clears the flag once it is done.
    invoice.keepNumber = true;
    invoice.slot = 1;
    invoice.items[1].quantity = "4";
    ASSERT_TRUE(Store());

    const std::string group = folder.Read("invoice/100001");
    EXPECT_TRUE(
        group.starts_with("\"\xff"
                          "100002\"\r\n\"07-01-26\"\r\n\"BAKER,BOB\"\r\n"));
    EXPECT_TRUE(group.ends_with("\"4\"\"R7\"\"RESISTOR\"\".1\"\r\n\"0\"\r\n\"\xff\"\r\n" +
                                OnOneLine(first + third) + "\r\n"));
    // The search starts at 2 to step over the marker at index 1 of the new first block; a hit
    // further on would be the old block left behind.
    EXPECT_EQ(group.find("\xff"
                         "100002",
                         2),
              std::string::npos);
    EXPECT_FALSE(invoice.keepNumber);
    EXPECT_EQ(Records().lastInvoiceNumber, 0);  // not a new invoice: the counter stays

    for (const int32_t number : {100001, 100003, 100002}) {
        ASSERT_EQ(LoadInvoice(number), LoadResult::Loaded) << number;
    }
    EXPECT_EQ(CurrentInvoice().items[1].quantity, "4");
    ASSERT_EQ(LoadInvoice(100003), LoadResult::Loaded);
    EXPECT_EQ(CurrentInvoice().entries[1].method, "CASH");
}

// Another counter stores an invoice of the group between this one's read and store:
// a neighbour's store stays and this store goes on; a store of this invoice refuses
// this one, which then writes nothing.
TEST_F(InvoiceStore, OnlyAChangeOfThisInvoiceAtAnotherCounterRefusesItsStore) {
    const std::string first = HandBlock("100001", "ADAMS,ANN", {{"1", "A1", "CAP", "2"}});
    const std::string second = HandBlock("100002", "BAKER,BOB", {{"3", "R7", "RESISTOR", ".1"}});
    const struct {
        const char* name;
        std::string storedElsewhere;  // the group as the other counter's store left it
        bool stored;
    } cases[] = {
        {"a neighbour's store",
         HandBlock("100001", "ADAMS,ANN", {{"9", "A1", "CAP", "2"}}) + OnOneLine(second) + "\r\n",
         true},
        {"this invoice's store",
         HandBlock("100002", "BAKER,BOB", {{"3", "R7", "RESISTOR", ".1"}},
                   {{"P", "5", "070126", "CASH"}}) +
             OnOneLine(first) + "\r\n",
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        folder.Write("invoice/100001", first + second);
        ASSERT_EQ(LoadInvoice(100002), LoadResult::Loaded);
        Invoice& invoice = CurrentInvoice();
        invoice.keepNumber = true;
        invoice.slot = 1;
        invoice.items[1].quantity = "4";
        folder.Write("invoice/100001", c.storedElsewhere);
        EXPECT_EQ(Store(), c.stored);
        EXPECT_EQ(invoice.changedElsewhere, !c.stored);
        const std::string group = folder.Read("invoice/100001");
        if (!c.stored) {
            EXPECT_EQ(group, c.storedElsewhere);
            continue;
        }
        EXPECT_NE(group.find("\"9\"\"A1\"\"CAP\""), std::string::npos) << "the neighbour stays";
        ASSERT_EQ(LoadInvoice(100002), LoadResult::Loaded);
        EXPECT_EQ(invoice.items[1].quantity, "4");
    }
}

TEST_F(InvoiceStore, ADoubleQuoteInADescriptionOrAFormLineComesBack) {
    NewInvoice();
    Invoice& invoice = CurrentInvoice();
    // A double quote delimits the texts in the file, so the store writes byte 0x7F in its place
    // and the load turns it back. ItemText acts earlier and differently: it makes the quote an
    // apostrophe, which comes back as an apostrophe.
    invoice.form[7] = "SET \"AS IS\"";
    invoice.items[1].description = "12\" TUBE";
    invoice.items[2] = {"1", "KNOB", core::ItemText("5\" KNOB"), "3"};
    invoice.itemCount = 2;
    ASSERT_TRUE(Store());
    const std::string group = folder.Read("invoice/100001");
    EXPECT_NE(group.find("\"SET \x7f"
                         "AS IS\x7f\"\r\n"),
              std::string::npos);
    EXPECT_NE(group.find("\"FUSE1\"\"12\x7f TUBE\""), std::string::npos);
    EXPECT_NE(group.find("\"KNOB\"\"5' KNOB\""), std::string::npos);

    ASSERT_EQ(LoadInvoice(100001), LoadResult::Loaded);
    EXPECT_EQ(invoice.form[7], "SET \"AS IS\"" + std::string(24, ' '));
    EXPECT_EQ(invoice.items[1].description, "12\" TUBE");
    EXPECT_EQ(invoice.items[2].description, "5' KNOB");
}

TEST_F(InvoiceStore, LoadFillsTheInvoiceFromItsBlock) {
    folder.Write("invoice/100011",
                 HandBlock("100011", "ADAMS,ANN") +
                     HandBlock("100012", "A NAME LONGER THAN THE TWENTY-NINE OF ITS LINE",
                               {{"1", "A1", "CAP", "2"}, {"-1", "SVC*", "RETURN", "12.5"}},
                               {{"P", "5", "070126", "CASH"}, {"D", "-2", "07-02-26", "FEE"}}));
    ASSERT_EQ(LoadInvoice(100012), LoadResult::Loaded);
    const Invoice& invoice = CurrentInvoice();
    EXPECT_TRUE(invoice.invoiceRead);
    EXPECT_EQ(invoice.numberText, "100012");
    EXPECT_EQ(invoice.form[1], "07-01-26");
    EXPECT_EQ(invoice.form[2], "A NAME LONGER THAN THE TWENTY");
    EXPECT_EQ(invoice.form[19], std::string(50, ' '));
    EXPECT_EQ(invoice.recordNumberText, "1");
    EXPECT_EQ(invoice.stored.total, "10.60");
    EXPECT_EQ(invoice.itemCount, 2);
    EXPECT_EQ(invoice.items[2].code, "SVC*");
    EXPECT_EQ(invoice.entryCount, 2);
    EXPECT_EQ(invoice.entries[2].date, "07-02-26");
    EXPECT_EQ(invoice.entries[2].amount, "-2");
}

TEST_F(InvoiceStore, AMissingFileOrFolderAndAMissingInvoiceAreNotLoaded) {
    // Without the number's own group file the result is NoGroupFile, even when another group's
    // file is in the folder. With the file but no block of that number it is NotLoaded, and a
    // message is shown.
    EXPECT_EQ(LoadInvoice(100001), LoadResult::NoGroupFile);  // no folder "invoice"
    folder.Write("invoice/100011", HandBlock("100011", "ADAMS,ANN"));
    EXPECT_EQ(LoadInvoice(100001), LoadResult::NoGroupFile);
    // A marker within a text is not the start of a block.
    folder.Write("invoice/100001", HandBlock("100001",
                                             "SEE \xff"
                                             "100002 TOO"));
    EXPECT_EQ(LoadInvoice(100002), LoadResult::NotLoaded);
    EXPECT_NE(ShownDuringPauses().find("Reached end of file - Couldn't find invoice"),
              std::string::npos);
    EXPECT_FALSE(CurrentInvoice().invoiceRead);
}

// A count beyond its places, negative or not a number, or an end marker that is not
// where the counts say: the invoice is not read, and nothing of it stays in memory to
// be stored over the block.
TEST_F(InvoiceStore, ADamagedBlockIsRefusedAndTheFileLeftAlone) {
    const std::string ok = HandBlock("100001", "ADAMS,ANN");
    const std::string two = HandBlock("100002", "BAKER,BOB", {{"1", "A1", "CAP", "2"}});
    // Replaces the first place where from occurs. The counts carry no label, so each pattern
    // includes the start of the next line: "1" before a quantity is the item count, "0" before the
    // end marker the entry count.
    const auto countsAs = [&](const std::string& from, const std::string& to) {
        std::string damaged = two;
        damaged.replace(damaged.find(from), from.size(), to);
        return damaged;
    };
    const struct {
        const char* name;
        std::string block;
    } cases[] = {
        {"31 items", countsAs("\"1\"\r\n\"1\"", "\"31\"\r\n\"1\"")},
        {"26 entries", countsAs("\"0\"\r\n\"\xff\"", "\"26\"\r\n\"\xff\"")},
        {"a negative count", countsAs("\"1\"\r\n\"1\"", "\"-1\"\r\n\"1\"")},
        {"a count that is no number", countsAs("\"1\"\r\n\"1\"", "\"ONE\"\r\n\"1\"")},
        {"an empty count", countsAs("\"0\"\r\n\"\xff\"", "\"\"\r\n\"\xff\"")},
        {"more items than counted", countsAs("\"0\"\r\n\"\xff\"", "\"0\"\r\n\"X\"\r\n\"\xff\"")},
        {"a block cut short", two.substr(0, two.size() / 2)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The undamaged block in front is loaded at the end of each case. From the second case on,
        // the empty fields checked below therefore also show that a refused load clears the
        // invoice read before it.
        const std::string file = ok + c.block;
        folder.Write("invoice/100001", file);
        platform.pauseScreens.clear();
        EXPECT_EQ(LoadInvoice(100002), LoadResult::NotLoaded);
        EXPECT_NE(ShownDuringPauses().find("Invoice 100002 is damaged and cannot be read."),
                  std::string::npos);
        const Invoice& invoice = CurrentInvoice();
        EXPECT_FALSE(invoice.invoiceRead);
        EXPECT_EQ(invoice.form[2], "");
        EXPECT_EQ(invoice.items[1].code, "");
        EXPECT_EQ(invoice.itemCount, 0);
        EXPECT_EQ(folder.Read("invoice/100001"), file);
        EXPECT_EQ(LoadInvoice(100001), LoadResult::Loaded);  // the other block still reads
    }
}

// A group file that exists but cannot be read, or that holds this invoice's start with
// no end: storing would drop invoices of the group, so nothing is written.
TEST_F(InvoiceStore, AGroupFileThatCannotBeReadWholeIsNotOverwritten) {
    const std::string unended = HandBlock("100001", "ADAMS,ANN") +
                                "\"\xff"
                                "100002\"\r\n\"X\"\r\n";
    const struct {
        const char* name;
        std::string message;
    } cases[] = {
        {"unreadable", " INVOICE FILE invoice/100001 COULD NOT BE READ - NOTHING WAS CHANGED "},
        {"start without end",
         " INVOICE 100002 IS DAMAGED IN invoice/100001 - NOTHING WAS CHANGED "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all("invoice");
        if (c.name == std::string("unreadable")) {
            fs::create_directories("invoice/100001");  // exists, but is no file to read
        } else {
            folder.Write("invoice/100001", unended);
        }
        Records().lastInvoiceNumber = 100001;
        NewInvoice();
        CurrentInvoice().number = 100002;  // issued before the file was damaged
        platform.pauseScreens.clear();
        ShowInvoiceHeader();
        EXPECT_FALSE(StoreInvoice());
        EXPECT_NE(ShownDuringPauses().find(c.message), std::string::npos);
        if (fs::is_regular_file("invoice/100001")) {
            EXPECT_EQ(folder.Read("invoice/100001"), unended);
        }
        // The counter as the form left it, the number it took saved.
        const int32_t taken = Records().lastInvoiceNumber;
        EXPECT_GT(taken, 100001);
        EXPECT_EQ(folder.Read("toprec.dta"), "\"2\"\r\n\"" + std::to_string(taken) + "\"\r\n");
        EXPECT_EQ(Slot(1, SlotItem::Number), kFreeSlot);
    }
}

// The write of the group file fails at each of its steps, or the folder cannot be made:
// the user is told, and counter, slot and record are as they were once the form took
// its number.
TEST_F(InvoiceStore, AFailedGroupFileWriteChangesNothing) {
    const std::string old = HandBlock("100001", "ADAMS,ANN");
    const std::string record = folder.Read("record.dta");
    for (int step = 0; step <= 3; ++step) {
        SCOPED_TRACE(step);
        fs::remove_all("invoice");
        if (step == 0) {
            folder.Write("invoice", "a file where the folder belongs");
        } else {
            folder.Write("invoice/100001", old);
        }
        Records().lastInvoiceNumber = 100001;
        NewInvoice();
        FaultyFiles files;
        if (step > 0) files.Arm(FaultyFiles::Fault::Fail, step);
        platform.pauseScreens.clear();
        ShowInvoiceHeader();
        EXPECT_FALSE(StoreInvoice());
        EXPECT_NE(ShownDuringPauses().find(
                      " INVOICE COULD NOT BE WRITTEN TO DISK - NOTHING WAS CHANGED "),
                  std::string::npos);
        if (step > 0) {
            EXPECT_EQ(folder.Read("invoice/100001"), old);
            EXPECT_FALSE(folder.Exists("invoice/100001.tmp"));
        }
        EXPECT_EQ(Records().lastInvoiceNumber, 100002);
        EXPECT_TRUE(CurrentInvoice().newInvoice);
        EXPECT_EQ(folder.Read("toprec.dta"), "\"2\"\r\n\"100002\"\r\n");
        EXPECT_EQ(Slot(1, SlotItem::Number), kFreeSlot);
        EXPECT_EQ(folder.Read("record.dta"), record);
    }
}

// The number is taken when the form shows it, so that no other counter issues it: an
// invoice abandoned leaves a gap.
TEST_F(InvoiceStore, AnAbandonedInvoiceLeavesAGap) {
    NewInvoice();
    EXPECT_EQ(CurrentInvoice().number, 100001);
    NewInvoice();
    EXPECT_EQ(CurrentInvoice().number, 100002);
    EXPECT_EQ(Records().lastInvoiceNumber, 100002);
    EXPECT_EQ(folder.Read("toprec.dta"), "\"2\"\r\n\"100002\"\r\n");
    EXPECT_FALSE(fs::exists("invoice"));
}

// A stop after the group file was written and before the counter was saved: the
// number whose block stands in its file is not issued again.
TEST_F(InvoiceStore, ANumberWhoseBlockStandsIsPassedOver) {
    folder.Write("invoice/100001",
                 HandBlock("100001", "ADAMS,ANN") + HandBlock("100002", "BAKER,BOB"));
    folder.Write("invoice/100011", HandBlock("100010", "MISFILED,BLOCK"));
    NewInvoice();
    EXPECT_EQ(CurrentInvoice().number, 100003);
    Records().lastInvoiceNumber = 100009;
    folder.Write("invoice/100001", HandBlock("100010", "BAKER,BOB"));
    NewInvoice();
    EXPECT_EQ(CurrentInvoice().number, 100011);
    EXPECT_EQ(Records().lastInvoiceNumber, 100011);
}

TEST_F(InvoiceStore, NoNumberPast999999IsIssued) {
    folder.Write("invoice/999991", HandBlock("999999", "LAST,ONE"));
    // After 999998 comes 999999, whose block already stands; after the other two no number of six
    // digits is left. The number is set to 0 first to show that a failed issue does not change it.
    for (const int32_t counter : {999998, 999999, 1000000}) {
        SCOPED_TRACE(counter);
        Records().lastInvoiceNumber = counter;
        CurrentInvoice().number = 0;
        platform.pauseScreens.clear();
        EXPECT_FALSE(NextInvoiceNumber());
        EXPECT_EQ(CurrentInvoice().number, 0);
        EXPECT_NE(ShownDuringPauses().find(
                      " INVOICE NUMBERS ARE USED UP TO 999999 - NO NEW INVOICE CAN BE WRITTEN "),
                  std::string::npos);
    }
    // Only 999999 stands in that group file, so 999998 is free and can still be issued.
    Records().lastInvoiceNumber = 999997;
    EXPECT_TRUE(NextInvoiceNumber());
    EXPECT_EQ(CurrentInvoice().number, 999998);
}

TEST_F(InvoiceStore, AnInvoiceWithoutANumberIsNotStored) {
    NewInvoice();
    Invoice& invoice = CurrentInvoice();
    invoice.keepNumber = true;  // a number text that was never set
    invoice.numberText = "";
    ShowInvoiceHeader();
    EXPECT_FALSE(StoreInvoice());
    EXPECT_FALSE(fs::exists("invoice"));
    EXPECT_EQ(Records().lastInvoiceNumber, 100001) << "as the form took it";
    EXPECT_EQ(Slot(1, SlotItem::Number), kFreeSlot);
}

}  // namespace
}  // namespace invoicing
