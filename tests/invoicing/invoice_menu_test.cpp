/*
 * Drives the running program through its Invoice menu with typed keys and mouse clicks, then
 * checks the screens and the files left on disk. Each test starts on the shop that PrepareShop
 * writes, so the expected numbers, totals and stock counts all follow from that data. The classes
 * build on one another: InvoiceMenuItems starts the program and looks a record up, InvoiceEntry
 * fills in the form, InvoiceReading picks stored invoices and LineItemsMenu changes the items of
 * one already read. The tests depend on the exact order of keys, since each Enter or Esc answers
 * the screen that is then showing.
 */
#include "invoicing/invoice_menu.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/prompts.h"
#include "invoice_menu_fixture.h"
#include "invoicing/invoice.h"

namespace invoicing {
namespace {

using namespace headless::key;
using customers::SlotItem;

// Base of the other test classes here: the shop is prepared and the program running, with no
// record looked up yet.
class InvoiceMenuItems : public InvoiceMenuTest {
  protected:
    void SetUp() override {
        // The files have to be written before Start, because the program runs over this folder on
        // its own thread.
        PrepareShop();
        Start();
    }
    // Record n looked up and the display left for the main menu.
    void LookUpRecord(int number) {
        // The Esc closes the record display but the record stays the current one, which the
        // invoice items need. The ASSERT ends only this helper when it fails; the calling test
        // runs on.
        LookFor(2, std::to_string(number));
        Key(Esc);
        ASSERT_TRUE(AtMainMenu()) << platform.Screen();
    }
};

// Without a record looked up, each of the six rows gives the same refusal, one tune and a way back
// to the main menu.
TEST_F(InvoiceMenuItems, EveryItemNeedsACurrentRecord) {
    for (int row = 1; row <= 6; ++row) {
        SCOPED_TRACE(row);
        // Cleared in each round, so that the check below sees exactly one tune for this row and
        // none left from the row before.
        platform.tunes.clear();
        Menu('I', row);
        EXPECT_EQ(platform.Text(18, 4, 74),
                  " Must look-up or create a db record prior to read / create / edit invoice ")
            << platform.Screen();
        EXPECT_EQ(platform.tunes, std::vector<int>{1});
        // 0x8A is the blink bit 0x80 plus colour 10 on black.
        EXPECT_EQ(platform.Attribute(25, 49), 0x8A);  // Press Any Key in blinking light green
        Key(Enter);
        EXPECT_TRUE(AtMainMenu()) << platform.Screen();
    }
    EXPECT_FALSE(folder.Exists("invoice/100003"));
}

TEST_F(InvoiceMenuItems, ShippingLabelsAreNotInThisVersion) {
    // With a current record item 6 gets past the refusal tested above and reaches its own notice.
    LookUpRecord(2);
    Menu('I', 6);
    EXPECT_TRUE(Shows("NOT IN THIS VERSION.")) << platform.Screen();
    EXPECT_TRUE(Shows(" Press Any Key To Continue... "));
    Key(Enter);
    EXPECT_TRUE(AtMainMenu()) << platform.Screen();
}

// Lines typed on the invoice form, each ended with Enter (F9 where the text is "F9").
class InvoiceEntry : public InvoiceMenuItems {
  protected:
    // The keys are queued in one go and Idle is called once at the end, so screens between two
    // lines cannot be checked. An empty text is a bare Enter, which leaves the line as it stands
    // and moves on.
    void TypeLines(const std::vector<std::string>& lines) {
        for (const std::string& line : lines) {
            if (line == "F9") {
                platform.Key(F9);
                continue;
            }
            platform.Type(line);
            platform.Key(Enter);
        }
        Idle();
    }
    // A code at the code prompt (no stock list), its stock price taken, its quantity.
    void BillStockItem(const std::string& code, int16_t end, const std::string& quantity) {
        // Holds only for a code in stock: one that is not there brings up a notice instead of the
        // price question answered here by "y". Ending the code with F9 instead of Enter marks the
        // item non-taxable, shown by a star after the code.
        platform.Type("n");
        platform.Type(code);
        platform.Key(end);
        platform.Type("y");
        platform.Type(quantity);
        Key(Enter);
    }
    // Reads the number from row 1 of the form, or gives -1 when the form is not showing. "Invoice#
    // " is 9 characters long, so the number starts at 9 past the place found; its position in the
    // row may vary.
    int FormNumber() const {
        if (platform.Text(1, 10, 5) != "Rec #") return -1;
        const size_t at = platform.Row(1).find("Invoice# ");
        if (at == std::string::npos) return -1;
        return static_cast<int>(core::TextToNumber(platform.Row(1).substr(at + 9, 8)));
    }
};

// Follows one invoice through form, code items, summary, printing and payment, then compares the
// group file, the slot of the record, the stock and the counter with what was typed.
TEST_F(InvoiceEntry, ANewInvoiceFromTheMenuTakesTheNextNumberAndTheFirstFreeSlot) {
    LookUpRecord(1);
    Menu('I', 2);
    // The shop's counter stands at 100002, so the form takes 100003.
    EXPECT_EQ(FormNumber(), 100003) << platform.Screen();
    EXPECT_EQ(platform.Text(1, 10, 15), "Rec # 1  33001 ");
    EXPECT_TRUE(Shows(" Press <F9> to copy from main record. (Use F9 only on fields 1 - 5) "));
    EXPECT_EQ(platform.Text(22, 9, 61),
              " Press <f9> after each non-taxable amount instead of <Enter> ");
    EXPECT_EQ(platform.Text(4, 6, 21), "             NAME:   ") << platform.Screen();
    // The line starts at column 27, and 27 + 29 = 56 is the column of the closing mark.
    EXPECT_EQ(platform.Text(4, 56, 1), "}");     // NAME is 29 wide on the invoice
    // The foreground is the low digit; background 10 keeps its low three bits, 2, as the high
    // digit: 0x21.
    EXPECT_EQ(platform.Attribute(4, 56), 0x21);  // 1 on 10
    // DATE and NAME copied from the record; an amount marked non-taxable.
    TypeLines({"F9", "F9", "", "", "", "", "LABOUR", "25.00", "PARTS"});
    platform.Type("10");
    Key(F9);
    Key(Esc);
    EXPECT_EQ(platform.Text(3, 27, 8), "07-01-26") << platform.Screen();
    EXPECT_EQ(platform.Text(4, 27, 9), "ADAMS,ANN");
    EXPECT_EQ(platform.Text(12, 27, 3), "10*");
    EXPECT_TRUE(Shows(" IS INFORMATION CORRECT? (Y/N) or <Esc> to Cancel "));
    Key('Y');
    // A fuse from stock and the bench labour billed non-taxable with F9.
    EXPECT_TRUE(Shows("Do you wish to see list of items?")) << platform.Screen();
    BillStockItem("FUSE1", Enter, "4");
    BillStockItem("LAB1", F9, "1");
    // The stock list is declined once more, and Enter on an empty code ends the items.
    platform.Type("n");
    Key(Enter);  // no further code: stored
    EXPECT_TRUE(Shows("LAB1*")) << platform.Screen();
    Key(Enter);  // after the last item
    // Taxable are 25.00 for labour and 4 x 1.25 = 5.00 for fuses, together 30.00 with 1.80 tax at
    // 6 percent. The starred 10.00 and 45.00 bear none: 30.00 + 1.80 + 55.00 = 86.80.
    EXPECT_TRUE(Shows("BALANCE DUE:$   86.80")) << platform.Screen();
    Key(Enter);
    EXPECT_EQ(platform.Text(12, 24, 31), " Do you wish to print invoice? ") << platform.Screen();
    Key('Y');
    EXPECT_TRUE(Shows(" Be sure printer is online and paper is aligned... ")) << platform.Screen();
    Key(Enter);
    Key('N');  // print again?
    EXPECT_NE(platform.printed.find("Invoice # 100003"), std::string::npos) << platform.printed;
    EXPECT_NE(platform.printed.find("ADAMS,ANN"), std::string::npos);
    EXPECT_EQ(platform.Text(12, 17, 46), " Do you wish to post payment to this invoice. ")
        << platform.Screen();
    Key('Y');
    EXPECT_TRUE(Shows("Current invoice# 100003 from record#  1 ")) << platform.Screen();
    platform.Key('P');
    // Amount, date and text of the payment. The amount and the text end with Enter; the six digits
    // of the date fill their field, so the text follows without one.
    platform.Type("20\r070426CASH\r");
    Key('Y');
    Key(Enter);  // after the last item
    // 86.80 less the payment of 20.
    EXPECT_TRUE(Shows("BALANCE DUE:$   66.80")) << platform.Screen();
    Key(Enter);
    EXPECT_TRUE(AtMainMenu()) << platform.Screen();
    EXPECT_TRUE(folder.Exists("0726.dat"));

    const std::string group = folder.Read("invoice/100001");
    // The new block stands at the front of the group file. The literal is split after \xff because
    // a hex escape takes in all hex digits that follow, and would swallow the invoice number.
    EXPECT_TRUE(
        group.starts_with("\"\xff"
                          "100003\"\r\n\"07-01-26\"\r\n\"ADAMS,ANN\"\r\n"))
        << group;
    // The two invoices already in the group have to survive the store, since all three share one
    // file.
    EXPECT_NE(group.find("\"\xff"
                         "100001\""),
              std::string::npos);
    EXPECT_NE(group.find("\"\xff"
                         "100002\""),
              std::string::npos);
    EXPECT_EQ(SlotOnDisk(1, 1, SlotItem::Number), "100003");
    EXPECT_EQ(SlotOnDisk(1, 1, SlotItem::Date), "07-01-26");
    EXPECT_EQ(SlotOnDisk(1, 1, SlotItem::Total), "86.80");
    // The posting updates only the balance of the slot; the total above stays at the full 86.80.
    EXPECT_EQ(SlotOnDisk(1, 1, SlotItem::Balance), "66.80");
    // The count of items, then the first item with its quantity in front of its code.
    EXPECT_NE(group.find("\"2\"\r\n\"4\"\"FUSE1\""), std::string::npos) << group;
    // The 4 fuses billed leave 6 of 10 on hand and are added to the usage.
    EXPECT_EQ(inventory::ReadStockRecord(kFuse).quantity, 6);
    EXPECT_EQ(inventory::ReadStockRecord(kFuse).usageQuantity, 4);
    // One payment, with its letter, amount, date and text as typed.
    EXPECT_NE(group.find("\"1\"\r\n\"P\"\"20\"\"070426\"\"CASH\""), std::string::npos) << group;
    EXPECT_EQ(CounterOnDisk(), "\"100003\"\r\n");

    // Slot A is now taken, so the form opens for the next slot and takes 100004 at once. The two
    // Esc leave it unstored, yet the counter on disk has moved on.
    Menu('I', 2);
    EXPECT_EQ(FormNumber(), 100004) << "slot B of the same record";
    Key(Esc);
    Key(Esc);
    EXPECT_EQ(CounterOnDisk(), "\"100004\"\r\n") << "taken by the form, left as a gap";
}

// F3 leads straight from a finished new record to its first invoice, so the record must already be
// on disk under number 3 and be the current one, without a look-up.
TEST_F(InvoiceEntry, F3AfterANewRecordWritesItAndBillsIt) {
    Menu('C', 1);
    TypeLines({"07-04-26", "33300", "NEWMAN,AL", "NEW CO"});
    Key(Esc);
    Key('Y');
    Key(F3);
    EXPECT_EQ(FormNumber(), 100003) << platform.Screen();
    EXPECT_EQ(platform.Text(1, 10, 15), "Rec # 3  33300 ");
    // Date, name and company are copied from the record just typed.
    TypeLines({"F9", "F9", "F9"});
    Key(Esc);
    EXPECT_EQ(platform.Text(5, 27, 6), "NEW CO") << platform.Screen();
    Key('Y');
    // A fuse from stock, and a service code not in stock billed as typed.
    BillStockItem("FUSE1", Enter, "2");
    // Typed by hand instead of with BillStockItem, because a code not in stock asks for a
    // description and an amount of its own.
    platform.Type("n");
    platform.Type("SVC9");
    Key(Enter);
    EXPECT_TRUE(Shows(" This partnumber is not in current inventory list.")) << platform.Screen();
    Key(Enter);
    platform.Type("BENCH TEST");
    Key(Enter);
    platform.Type("30");
    Key(Enter);
    platform.Type("1");
    Key(Enter);
    platform.Type("n");
    Key(Enter);
    Key(Enter);  // after the last item
    // 2 x 1.25 + 30 = 32.50, and 6 percent of it is 1.95: 34.45.
    EXPECT_TRUE(Shows("BALANCE DUE:$   34.45")) << platform.Screen();
    Key(Enter);
    Key('N');
    Key('N');
    EXPECT_TRUE(AtMainMenu()) << platform.Screen();

    EXPECT_EQ(FieldOnDisk(3, customers::kName), "NEWMAN,AL");
    EXPECT_EQ(SlotOnDisk(3, 1, SlotItem::Number), "100003");
    EXPECT_EQ(SlotOnDisk(3, 1, SlotItem::Total), "34.45");
    const std::string group = folder.Read("invoice/100001");
    EXPECT_TRUE(
        group.starts_with("\"\xff"
                          "100003\"\r\n\"07-04-26\"\r\n\"NEWMAN,AL\"\r\n\"NEW CO\"\r\n"))
        << group;
    // The item from stock carries its description padded to 25 characters (7 + 18 blanks) and its
    // price with a leading blank. The item typed by hand is stored just as it was typed.
    EXPECT_NE(group.find("\"2\"\r\n\"2\"\"FUSE1\"\"FUSE 2A" + std::string(18, ' ') +
                         "\"\" 1.25\"\r\n\"1\"\"SVC9\"\"BENCH TEST\"\"30\"\r\n"),
              std::string::npos)
        << group;
    // Only the fuse touches the stock: 10 - 2 = 8.
    EXPECT_EQ(inventory::ReadStockRecord(kFuse).quantity, 8);
    EXPECT_EQ(CounterOnDisk(), "\"100003\"\r\n");
}

// A date that names no day and an amount the slot cannot hold keep the cursor in their
// line, told on row 24; an amount and a quantity of a code item that are no numbers an
// amount field holds are asked again. A double quote typed in a form line and in a
// description is stored as character 127 and is a quote again when the invoice is read.
TEST_F(InvoiceEntry, RefusedLinesKeepTheCursorAndDoubleQuotesComeBack) {
    const std::string improperAmount(console::kImproperAmount);
    LookUpRecord(1);
    Menu('I', 2);
    // Cleared so that the refused date accounts for the one tune expected below.
    platform.tunes.clear();
    TypeLines({"02-30-27"});
    EXPECT_NE(platform.Row(24).find(" Error - Improper date...Try again... "), std::string::npos)
        << platform.Screen();
    EXPECT_EQ(platform.tunes, std::vector<int>{1});
    // 2028 is a leap year, so this day exists. It is as long as the refused date and covers all of
    // it.
    TypeLines({"02-29-28"});  // over it, in the same line
    EXPECT_EQ(platform.Text(3, 27, 8), "02-29-28");
    EXPECT_EQ(platform.Row(24).find("Error"), std::string::npos) << "the error line is gone";
    TypeLines({"BELT BUYER", "", "", "", "5000", "BELT 27\" TV"});
    // Line 8, the amount of the charge: each refused, then typed over with blanks.
    for (const std::string refused : {"1e400", "1e9", "nan", "inf", "99999"}) {
        SCOPED_TRACE(refused);
        TypeLines({refused});
        EXPECT_NE(platform.Row(24).find(improperAmount), std::string::npos) << platform.Screen();
        EXPECT_EQ(platform.Text(10, 27, refused.size()), refused);
        // A refused text stays in its line, so blanks have to cover it before the next one is
        // typed; Home puts the cursor back at the start. Without them the rest of a longer text
        // would run into a shorter one.
        platform.Type(std::string(8, ' '));
        Key(Home);
    }
    TypeLines({"25"});
    EXPECT_EQ(platform.Row(24).find("Error"), std::string::npos);
    Key(Esc);
    Key('Y');
    // A service code not in stock, its amount and quantity each refused once.
    platform.Type("n");
    platform.Type("SVC9");
    Key(Enter);
    Key(Enter);
    // The description is accepted and 1e9 refused as the amount. The next list starts with the
    // amount again, then has nan refused as the quantity, and the last one gives the quantity 2.
    TypeLines({"KNOB 5\" DIA", "1e9"});
    EXPECT_NE(platform.Row(24).find(improperAmount), std::string::npos) << platform.Screen();
    TypeLines({"3", "nan"});
    EXPECT_NE(platform.Row(24).find(improperAmount), std::string::npos) << platform.Screen();
    TypeLines({"2"});
    platform.Type("n");
    Key(Enter);  // no further code: stored
    Key(Enter);  // after the last item
    Key(Enter);
    Key('N');
    Key('N');
    ASSERT_TRUE(AtMainMenu()) << platform.Screen();

    const std::string group = folder.Read("invoice/100001");
    EXPECT_TRUE(
        group.starts_with("\"\xff"
                          "100003\"\r\n\"02-29-28\"\r\n\"BELT BUYER\"\r\n"))
        << group;
    // The quote typed after 27 is on disk as \x7f, as a plain one would look like the end of the
    // quoted field.
    EXPECT_NE(group.find("\"5000\"\r\n\"BELT 27\x7f TV\"\r\n\"25\"\r\n"), std::string::npos)
        << group;
    EXPECT_NE(group.find("\"1\"\r\n\"2\"\"SVC9\"\"KNOB 5\x7f DIA\"\"3\"\r\n"), std::string::npos)
        << group;
    EXPECT_EQ(SlotOnDisk(1, 1, SlotItem::Date), "02-29-28");

    // The way back: the same invoice is read from disk through slot A, and the form line and the
    // item both show a double quote again.
    Menu('I', 1);
    Key('A');
    EXPECT_EQ(platform.Text(9, 27, 11), "BELT 27\" TV") << platform.Screen();
    Key(Enter);  // at the access code
    EXPECT_TRUE(Shows("KNOB 5\" DIA")) << platform.Screen();
    EXPECT_EQ(CurrentInvoice().items[1].description, "KNOB 5\" DIA");
}

// Answering N goes back into the form with number and lines kept; a later Esc gives the invoice
// up, but not the number it has taken.
TEST_F(InvoiceEntry, NKeepsTheLinesAndTheNumberAndEscLeavesItAGap) {
    LookUpRecord(1);
    Menu('I', 2);
    TypeLines({"07-04-26", "SOMEONE ELSE"});
    Key(Esc);
    Key('N');
    EXPECT_EQ(FormNumber(), 100003) << platform.Screen();
    EXPECT_EQ(platform.Text(4, 27, 12), "SOMEONE ELSE");
    EXPECT_EQ(platform.Text(5, 6, 21), "     COMPANY NAME:   ") << "the headings drawn again";
    // The empty text passes the date. SOMEONE covers the first 7 characters of SOMEONE ELSE and
    // Enter does not cut off the rest, so the line reads as before.
    TypeLines({"", "SOMEONE"});
    Key(Esc);
    EXPECT_EQ(platform.Text(4, 27, 13), "SOMEONE ELSE ") << "typed over in place";
    platform.pauseScreens.clear();
    // Esc at the question cancels the invoice, while N above only reopened the form.
    Key(Esc);
    EXPECT_TRUE(Paused(" Function Cancelled "));
    EXPECT_TRUE(AtMainMenu()) << platform.Screen();
    // The cancelled number is gone from the current invoice as well as missing from the slot, so
    // nothing later can go to an invoice that was never stored.
    EXPECT_EQ(CurrentInvoice().numberText, "");
    EXPECT_EQ(CounterOnDisk(), "\"100003\"\r\n") << "taken by the form, left as a gap";
    EXPECT_EQ(SlotOnDisk(1, 1, SlotItem::Number), "");

    LookUpRecord(1);
    Menu('I', 2);
    // 100003 is not given out a second time.
    EXPECT_EQ(FormNumber(), 100004);
}

TEST_F(InvoiceEntry, AFullRecordGetsNoFifthInvoice) {
    // The running program has to be stopped before its data folder is prepared anew, then started
    // again on the new files.
    platform.Stop();
    // Each slot has four items, number first, so the numbers of slots A to D are items 1, 5, 9 and
    // 13.
    Prepare({headless::RecordImage({{2, "33001"}, {3, "FULL,ONE"}},
                                   {{1, "100001"}, {5, "100002"}, {9, "100003"}, {13, "100004"}})});
    Start();
    LookUpRecord(1);
    platform.pauseScreens.clear();
    Menu('I', 2);
    EXPECT_TRUE(Paused("THIS RECORD IS FULL...")) << platform.Screen();
    EXPECT_TRUE(AtMainMenu()) << platform.Screen();
    // The counter reads 0 at the end: the refusal comes before a number is taken, unlike an Esc
    // from the form, which leaves a gap.
    EXPECT_EQ(TopOnDisk(), "\"1\"\r\n\"0\"\r\n");
}

class InvoiceReading : public InvoiceMenuItems {
  protected:
    // The picking screen of record 2.
    void PickingScreen() {
        LookUpRecord(2);
        Menu('I', 1);
        ASSERT_TRUE(AtPickingScreen()) << platform.Screen();
    }
    // The header of the invoice and the access-code question, then its summary (after
    // the page of its items, if it has any).
    void ExpectRead(int number, const std::string& name, const std::string& balance) {
        EXPECT_EQ(HeaderNumber(), number) << platform.Screen();
        EXPECT_EQ(platform.Text(4, 27, name.size()), name);
        EXPECT_EQ(platform.Text(4, 6, 21), "             NAME:   ") << "the form's headings";
        EXPECT_TRUE(AtAccessCode()) << platform.Screen();
        Key(Enter);
        // An invoice with items shows their page first and needs one more Enter; one without goes
        // straight to the summary.
        if (!Shows("BALANCE DUE:")) Key(Enter);
        EXPECT_TRUE(Shows("BALANCE DUE:$" + balance)) << platform.Screen();
        EXPECT_TRUE(CurrentInvoice().invoiceRead);
        Key(Enter);
        EXPECT_TRUE(AtPickingScreen()) << platform.Screen();
    }
};

TEST_F(InvoiceReading, TheFourSlotsByKeyAndByClick) {
    PickingScreen();
    EXPECT_EQ(platform.Text(11, 35, 12), "(A) 100001  ");
    EXPECT_EQ(platform.Text(12, 35, 12), "(B) VACANT  ");
    EXPECT_EQ(platform.Text(13, 35, 12), "(C) 100011  ");
    EXPECT_EQ(platform.Text(14, 35, 12), "(D) 100002  ");
    EXPECT_EQ(platform.Text(17, 28, 23), " Press <Esc> for Menu. ");
    // Foreground 27 is colour 11 plus 16 for blinking, which gives 0x8B; background 9 keeps its
    // low three bits, 1, and adds 0x10.
    EXPECT_EQ(platform.Attribute(17, 28), 0x9B);  // 27 on 9
    EXPECT_EQ(platform.Attribute(7, 25), 0x10);   // the panel, 0 on 9
    EXPECT_EQ(platform.Attribute(18, 55), 0x10);
    EXPECT_EQ(platform.Text(1, 10, 61), std::string(61, ' '));

    Key('a');
    // 2 x 1.25 = 2.50 with 6 percent tax is 2.65. The slot on disk says 10.60, so the summary is
    // worked out from the block of the invoice, not taken from the slot.
    ExpectRead(100001, "BAKER,BOB", "    2.65");
    EXPECT_EQ(CurrentInvoice().slot, 1);
    EXPECT_EQ(CurrentInvoice().items[1].code, "FUSE1");
    // Row 14 is the line of slot D; a click there works like its letter.
    platform.Click(14, 40);
    Idle();
    ExpectRead(100002, "BAKER,ROBERT", "    0.00");
    EXPECT_EQ(CurrentInvoice().slot, 4);
    EXPECT_EQ(CurrentInvoice().itemCount, 0);

    platform.tunes.clear();
    Key('x');
    EXPECT_EQ(platform.tunes, std::vector<int>{1});
    EXPECT_TRUE(AtPickingScreen());
    Key(Enter);  // no letter: the screen waits on
    EXPECT_TRUE(AtPickingScreen());
    // The click falls on the words about Esc in row 17 and acts as that key.
    platform.Click(17, 30);
    Idle();
    EXPECT_TRUE(Shows("Read/Edit Invoices")) << "Esc leaves the Invoice menu open";
    EXPECT_EQ(platform.Text(17, 25, 31), std::string(31, ' ')) << platform.Screen();
    Key(Esc);
    EXPECT_TRUE(AtMainMenu()) << platform.Screen();
    // Leaving the screens keeps the last invoice current, which the menu items for an invoice
    // already read build on.
    EXPECT_EQ(CurrentInvoice().number, 100002);
    EXPECT_TRUE(CurrentInvoice().invoiceRead) << "kept for printing, posting, line items";
}

TEST_F(InvoiceReading, AVacantSlotAndAMissingGroupFile) {
    PickingScreen();
    platform.tunes.clear();
    platform.pauseScreens.clear();
    Key('B');
    // A vacant slot is told in a pause and leads back to the picking screen.
    EXPECT_TRUE(Paused(" No Invoice B in Record # 2    ")) << platform.Screen();
    EXPECT_EQ(platform.tunes, std::vector<int>{1});
    EXPECT_TRUE(AtPickingScreen()) << platform.Screen();

    platform.pauseScreens.clear();
    Key('C');
    // Slot C does have a number, but its group file is missing. This is told on row 23 while the
    // picking screen goes on waiting, and nothing counts as read.
    EXPECT_EQ(platform.Text(23, 15, 49), "No invoice (C) exists...Press <Esc> to continue. ")
        << platform.Screen();
    EXPECT_FALSE(CurrentInvoice().invoiceRead);
    Key('A');  // the wait goes on from here: another slot can be picked at once
    ExpectRead(100001, "BAKER,BOB", "    2.65");
    Key('C');
    Key(Esc);
    EXPECT_TRUE(Shows("Read/Edit Invoices")) << platform.Screen();
}

TEST_F(InvoiceReading, AClickOnASlotOfTheRecordDisplayReadsThatInvoice) {
    LookFor(2, "2");
    platform.Click(14, 70);  // the second line of slot D
    Idle();
    // The click goes past the picking screen straight to the invoice; the picking screen comes
    // only after its summary.
    ExpectRead(100002, "BAKER,ROBERT", "    0.00");
    Key(Esc);
    Key(Esc);
    ASSERT_TRUE(AtMainMenu()) << platform.Screen();

    LookFor(2, "2");
    platform.pauseScreens.clear();
    platform.Click(7, 62);  // slot B, vacant
    Idle();
    EXPECT_TRUE(Paused(" No Invoice B in Record # 2    ")) << platform.Screen();
    EXPECT_TRUE(AtPickingScreen()) << platform.Screen();
    // The request set by the click must be used up even when the slot is vacant, or it would still
    // stand at a later look-up.
    EXPECT_FALSE(customers::LookUpModes().goToInvoice);
}

// With the right code the form opens on the stored invoice. Storing it replaces its block and uses
// no new number.
TEST_F(InvoiceReading, TheSecurityCodeReEditsTheHeaderUnderTheSameNumber) {
    PickingScreen();
    Key('A');
    ASSERT_TRUE(AtAccessCode()) << platform.Screen();
    Keys(kCode);
    EXPECT_EQ(platform.Text(25, 40, 3), kCode) << platform.Screen();
    for (int column = 40; column <= 42; ++column)
        EXPECT_EQ(platform.Attribute(25, column), 0x00) << "typed invisibly, black on black";
    Key(Enter);
    EXPECT_EQ(platform.Text(1, 10, 37), "Rec # 2  33002       Invoice#  100001")
        << platform.Screen();
    EXPECT_EQ(platform.Text(4, 27, 9), "BAKER,BOB") << "the lines of the invoice read";
    platform.Key(Down);
    platform.Key(Down);
    platform.Type("NEW CO");
    Key(Esc);
    Key('Y');
    EXPECT_FALSE(Shows("Do you wish to see list of items?")) << "no code items asked";
    Key(Enter);  // the page of its item
    EXPECT_TRUE(Shows("BALANCE DUE:")) << platform.Screen();
    Key(Enter);
    EXPECT_TRUE(Shows(" Do you wish to print invoice? ")) << platform.Screen();
    Key('N');
    EXPECT_TRUE(Shows(" Do you wish to post payment to this invoice. ")) << platform.Screen();
    Key('N');
    EXPECT_TRUE(AtMainMenu()) << platform.Screen();
    EXPECT_EQ(platform.printed, "");

    const std::string group = folder.Read("invoice/100001");
    EXPECT_TRUE(
        group.starts_with("\"\xff"
                          "100001\"\r\n\"07-01-26\"\r\n\"BAKER,BOB\"\r\n\"NEW CO\"\r\n"))
        << group;
    // The search starts at 1 to pass the block at the very front; a second find would mean that
    // the old block was left beside the new one.
    EXPECT_EQ(group.find("\"\xff"
                         "100001\"",
                         1),
              std::string::npos)
        << "one block of it";
    EXPECT_NE(group.find("\"\xff"
                         "100002\""),
              std::string::npos);
    EXPECT_NE(group.find("\"FUSE1\""), std::string::npos) << "its items kept";
    EXPECT_EQ(SlotOnDisk(2, 1, SlotItem::Number), "100001");
    // The slot held 10.60 before; the store writes the total worked out from the items.
    EXPECT_EQ(SlotOnDisk(2, 1, SlotItem::Total), "2.65");
    // A re-edit takes no number from the counter.
    EXPECT_EQ(CounterOnDisk(), "\"100002\"\r\n");
}

TEST_F(InvoiceReading, AWrongCodeShowsTheSummaryAsEnterDoes) {
    PickingScreen();
    Key('A');
    platform.Type("481");
    Key(Enter);
    Key(Enter);  // the page of its item
    EXPECT_TRUE(Shows("BALANCE DUE:$    2.65")) << platform.Screen();
    // The company line is still blank: the form was never opened for editing.
    EXPECT_EQ(CurrentInvoice().form[3], std::string(30, ' '));
}

TEST_F(InvoiceReading, ADisplayOrARecordFormWantsTheInvoiceReadAgain) {
    for (const char letter : {'L', 'C'}) {
        SCOPED_TRACE(letter);
        PickingScreen();
        // Invoice D has no items, so one Enter passes the access code and the next the summary;
        // the two Esc leave the picking screen and the menu. Invoice A needs a third Enter for the
        // page of its item.
        Key('D');
        Key(Enter);
        Key(Enter);
        Key(Esc);
        Key(Esc);
        ASSERT_TRUE(CurrentInvoice().invoiceRead);
        // Both a look-up and a new record form must drop the invoice read, since it may not belong
        // to the record shown next.
        Menu(letter, letter == 'L' ? 3 : 1);
        EXPECT_FALSE(CurrentInvoice().invoiceRead) << platform.Screen();
        Key(Esc);
        Key(Esc);
    }
}

TEST_F(InvoiceReading, TheInvoiceReadLastIsPrinted) {
    PickingScreen();
    Key('D');
    Key(Enter);
    Key(Enter);
    Key(Esc);
    Key(Esc);
    // Item 4 asks for no slot: it prints the invoice still held from the last reading.
    Menu('I', 4);
    EXPECT_TRUE(Shows(" Be sure printer is online and paper is aligned... ")) << platform.Screen();
    Key(Enter);
    Key('N');
    EXPECT_NE(platform.printed.find("Invoice # 100002"), std::string::npos) << platform.printed;
    EXPECT_NE(platform.printed.find("BAKER,ROBERT"), std::string::npos);
    EXPECT_TRUE(AtMainMenu()) << platform.Screen();
}

TEST_F(InvoiceReading, APaymentFromTheMenuGoesToTheInvoiceReadLast) {
    PickingScreen();
    Key('D');
    Key(Enter);
    Key(Enter);
    Key(Esc);
    Key(Esc);
    Menu('I', 5);
    EXPECT_TRUE(Shows("Current invoice# 100002 from record#  2 ")) << platform.Screen();
    platform.Key('P');
    platform.Type("4.60\r070426CHECK 7\r");
    Key('Y');
    Key(Enter);  // the summary
    EXPECT_TRUE(AtMainMenu()) << platform.Screen();
    // The invoice has no charges, so the balance is 0.00 - 4.60. It is worked out anew; the 10.60
    // held by the slot before plays no part.
    EXPECT_EQ(SlotOnDisk(2, 4, SlotItem::Balance), "-4.60");
    // The entry in the payments file carries the invoice number right after the text.
    EXPECT_NE(folder.Read("0726.dat").find("\"CHECK 7\"\"100002\""), std::string::npos);

    // Looking up even the same record drops the invoice read, so item 5 now refuses.
    LookUpRecord(2);
    Menu('I', 5);
    EXPECT_TRUE(Shows(" MUST READ INVOICE PRIOR TO POSTING ACCOUNT DATA... ")) << platform.Screen();
}

// An entry given up during posting must not leave invoice 100001 behind as the one that the next
// new invoice is stored under.
TEST_F(InvoiceReading, APostingAbandonedLeavesTheNextInvoiceItsOwnNumber) {
    PickingScreen();
    Key('A');
    // Three Enter: the access code, the page of the item and the summary.
    Key(Enter);
    Key(Enter);
    Key(Enter);
    Key(Esc);
    Key(Esc);
    Menu('I', 5);
    platform.Key('P');
    platform.Type("5\r070426CASH\r");
    Key('N');  // not correct: the entry starts again
    Key(Esc);
    ASSERT_TRUE(AtMainMenu()) << platform.Screen();
    // Taken after the posting was given up, to compare with the group once the new invoice is
    // stored.
    const std::string before = folder.Read("invoice/100001");

    Menu('I', 2);
    platform.Type("07-04-26");
    Key(Esc);
    Key('Y');
    platform.Type("n");
    Key(Enter);  // no code item
    Key(Enter);  // the summary
    Key('N');
    Key('N');
    ASSERT_TRUE(AtMainMenu()) << platform.Screen();
    const std::string group = folder.Read("invoice/100001");
    EXPECT_TRUE(
        group.starts_with("\"\xff"
                          "100003\"\r\n\"07-04-26\"\r\n"))
        << group;
    EXPECT_NE(group.find(OnOneLine(before)), std::string::npos) << "100001 and 100002 as they were";
    EXPECT_EQ(SlotOnDisk(2, 1, SlotItem::Number), "100001");
    // B is the first vacant slot of record 2, as A holds 100001.
    EXPECT_EQ(SlotOnDisk(2, 2, SlotItem::Number), "100003");
}

// The blanks at both ends belong to the text: the tests compare the row from column 2 over its
// full length.
const std::string kMustRead =
    "              Must read an invoice prior to editing that invoice.         ";

TEST_F(InvoiceReading, LineItemsNeedAnInvoiceReadForTheCurrentRecord) {
    // Never read, read before the record was shown again, and read with another
    // record's number in its block.
    LookUpRecord(2);
    Menu('I', 3);
    EXPECT_EQ(platform.Text(18, 2, kMustRead.size()), kMustRead) << platform.Screen();
    Key(Enter);
    ASSERT_TRUE(AtMainMenu()) << platform.Screen();

    PickingScreen();
    Key('D');
    Key(Enter);
    Key(Enter);
    Key(Esc);
    Key(Esc);
    LookUpRecord(2);
    platform.tunes.clear();
    Menu('I', 3);
    EXPECT_EQ(platform.Text(18, 2, kMustRead.size()), kMustRead) << platform.Screen();
    EXPECT_EQ(platform.tunes, std::vector<int>{1});
    Key(Enter);

    // The last argument is the record number in the block, here 1 instead of 2. The invoice can
    // still be picked and shown from record 2, but its line items are refused.
    folder.Write("invoice/100001", HandBlock("100002", "BAKER,ROBERT", {}, {}, "1"));
    PickingScreen();
    Key('D');
    Key(Enter);
    Key(Enter);
    Key(Esc);
    Key(Esc);
    Menu('I', 3);
    EXPECT_EQ(platform.Text(18, 2, kMustRead.size()), kMustRead) << platform.Screen();
    Key(Enter);
    EXPECT_TRUE(AtMainMenu()) << platform.Screen();
}

// Tests that change the items of invoice 100001, which starts with one item of 2 fuses, while
// stock holds 10.
class LineItemsMenu : public InvoiceReading {
  protected:
    // Invoice A of record 2 read, the Invoice menu left, its line-items menu open.
    void OpenLineItems() {
        PickingScreen();
        Key('A');
        Key(Enter);
        Key(Enter);  // the page of its item
        Key(Enter);
        Key(Esc);
        Key(Esc);
        Menu('I', 3);
        ASSERT_TRUE(Shows(" EDIT INVOICE LINE-ITEMS MENU: ")) << platform.Screen();
    }
    // The summary of the store, after the page of its items, then the main menu.
    void Stored() {
        Key(Enter);
        EXPECT_TRUE(Shows("BALANCE DUE:")) << platform.Screen();
        Key(Enter);
        EXPECT_TRUE(AtMainMenu()) << platform.Screen();
    }
    std::string Group() const { return folder.Read("invoice/100001"); }
};

TEST_F(LineItemsMenu, AnItemAddedToTheInvoiceReadIsStoredWithIt) {
    OpenLineItems();
    EXPECT_EQ(platform.Text(11, 18, 45), " (E)dit existing item(s) on current invoice? ");
    platform.tunes.clear();
    // A letter the menu does not know gives a tune and leaves the menu waiting, so the next key is
    // still taken as a choice.
    Key('x');
    EXPECT_EQ(platform.tunes, std::vector<int>{1});
    Key('a');
    EXPECT_TRUE(Shows("Do you wish to see list of items?")) << platform.Screen();
    platform.Type("n");
    platform.Type("FUSE1");
    platform.Key(Enter);
    platform.Type("y");
    platform.Type("3");
    Key(Enter);
    platform.Type("n");
    Key(Enter);
    Stored();
    // The count has gone from 1 to 2; the old item keeps its place and the new one follows it.
    EXPECT_NE(Group().find("\"2\"\r\n\"2\"\"FUSE1\"\"FUSE 2A\"\"1.25\"\r\n\"3\"\"FUSE1\""),
              std::string::npos)
        << Group();
    // Only the 3 added are taken from the 10; the 2 of the old item are not taken again.
    EXPECT_EQ(inventory::ReadStockRecord(kFuse).quantity, 7);
    EXPECT_EQ(SlotOnDisk(2, 1, SlotItem::Number), "100001");
    // (2 + 3) x 1.25 = 6.25, with 6 percent tax 6.625, stored rounded as 6.63.
    EXPECT_EQ(SlotOnDisk(2, 1, SlotItem::Total), "6.63");
    EXPECT_EQ(CounterOnDisk(), "\"100002\"\r\n");
}

TEST_F(LineItemsMenu, AnItemEditedUnderTheCodeIsStoredUnderTheSameNumber) {
    OpenLineItems();
    Key('E');
    EXPECT_TRUE(Shows(" Enter Security Code and press <Enter> to edit code-items. "))
        << platform.Screen();
    platform.Type(kCode);
    Key(Enter);
    // Picks the first item by its number; after the next two keys, 5 replaces its quantity of 2.
    platform.Type("1");
    Key(Enter);
    platform.Type("qy");
    platform.Type("5");
    Key(Enter);
    Key(Esc);
    Key('n');  // no other line
    Stored();
    EXPECT_NE(Group().find("\"1\"\r\n\"5\"\"FUSE1\""), std::string::npos) << Group();
    EXPECT_EQ(Group().find("\"\xff"
                           "100001\"",
                           1),
              std::string::npos)
        << "one block of it";
    // The stock moves by the difference, 5 - 2 = 3, not by the whole new quantity: 10 - 3 = 7.
    EXPECT_EQ(inventory::ReadStockRecord(kFuse).quantity, 7) << "3 more taken";
    EXPECT_EQ(SlotOnDisk(2, 1, SlotItem::Number), "100001");
    // 5 x 1.25 = 6.25 plus tax, the same as with 3 fuses added as a second item.
    EXPECT_EQ(SlotOnDisk(2, 1, SlotItem::Total), "6.63");
}

}  // namespace
}  // namespace invoicing
