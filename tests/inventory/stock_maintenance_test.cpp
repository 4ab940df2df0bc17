/*
 * Drives the stock screens for finding, adding, editing and deleting with typed keys, then checks
 * the screen, the index and the bytes of the stock file. A script queues its keys on the headless
 * platform, and the menu item runs until it returns or wants a key that is not there. Menu items
 * run one after the other in a test share the stock index and the last look-up, so their order
 * matters: a delete acts on what an earlier find or edit left found. The tests with two counters
 * run the items on the platform's thread and let a forked child change the same folder while they
 * wait for a key.
 */
#include "inventory/stock_maintenance.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/change_journal.h"
#include "core/texts.h"
#include "shop/settings_files.h"
#include "stock_fixture.h"
#include "support/case_names.h"
#include "support/file_faults.h"

namespace inventory {
namespace {

namespace key = headless::key;

using Script = std::function<void(headless::Platform&)>;

// Set as the shop's code by SetUp and typed by StartEdit. It is compared with its case, as the
// same word in small letters is refused.
constexpr const char* kCode = "OPEN-SESAME";

// The record as a string, so that it compares directly with a slice of the file.
std::string Bytes(const StockRecordBytes& bytes) {
    return std::string(bytes.data(), bytes.size());
}

// Record numbers start at 1: record 2 begins at byte 111. The number one past the last record
// gives an empty string; 0 or a number further out makes substr throw.
std::string RecordAt(const std::string& file, int recordNumber) {
    return file.substr(size_t{111} * (recordNumber - 1), 111);
}

// For entries that Enter ends. A field that ends itself when full needs Type alone, or the Enter
// goes to the next question.
void Enter(headless::Platform& p, const std::string& text) {
    p.Type(text);
    p.Key(key::Enter);
}

// No list, the code, the item shown until a key; then no list again.
void Find(headless::Platform& p, const std::string& code) {
    p.Type("n");
    Enter(p, code);
    p.Key(' ');
}

void EndFind(headless::Platform& p) {
    // The find screen starts over after each item, so it is left by refusing the list once more
    // and pressing Esc at the code.
    p.Type("n");
    p.Key(key::Esc);
}

// Every question of the add screen up to the quantity, the last one.
void AddItemUpToTheQuantity(headless::Platform& p, const std::string& code) {
    // The answers follow the order of the screen: number, description, location, date, notes,
    // reorder point, price and vendor cost. Stopping before the quantity leaves the item checked
    // but not yet written, which is the moment the tests with two counters need.
    Enter(p, code);
    Enter(p, "NEW PART");
    Enter(p, "BIN 4");
    Enter(p, "03-04-26");
    Enter(p, "svc call out");
    Enter(p, "3");
    Enter(p, "12.5");
    Enter(p, "6.25");
}

void AddItem(headless::Platform& p, const std::string& code, const std::string& quantity) {
    // The screen then asks for another item, so a script that is to end the menu item still has to
    // answer n.
    AddItemUpToTheQuantity(p, code);
    Enter(p, quantity);
}

// The security code, then the look-up of code for the edit.
void StartEdit(headless::Platform& p, const std::string& code) {
    // Ends on the edit menu, where a, d and e choose to add, subtract or edit fields. The look-up
    // runs as its own loop inside the edit and has to be ended before that menu comes.
    Enter(p, kCode);
    Find(p, code);
    EndFind(p);
}

// The edit of BBB's item number (field 1) to ZZZ, then no further edit.
void RenumberBBBAsZZZ(headless::Platform& p) {
    // The Esc after the new number leaves the field menu, and that is when the record is written;
    // the n then declines another item.
    StartEdit(p, "BBB");
    p.Type("e1");
    Enter(p, "ZZZ");
    p.Key(key::Esc);
    p.Type("n");
}

// Adds to the stock fixture what the menu needs: a known security code, a fresh look-up state and
// two ways to run an item, to its end or up to a wait.
class StockMaintenanceTest : public StockTest {
  protected:
    void SetUp() override {
        StockTest::SetUp();
        // The settings outlive a test, so they are reset first; the code must be set afterwards,
        // or the reset would take it away again.
        shell::ResetSettings();
        shell::ProgramSettings().securityCode = kCode;
        // Without this an item found by an earlier test could still count as found, and a delete
        // or an edit would not ask for a look-up.
        Maintenance() = MaintenanceState{};
        int mouse = 0;
        console::MouseReset(mouse);
    }

    // The menu item run to its end with the script's keys.
    void Run(int item, const Script& script) {
        // The keys are queued before the item starts. Should it ask for one more than the script
        // holds, ScriptEnded is thrown and the failure prints the screen it was stuck on.
        script(platform);
        EXPECT_NO_THROW(InventoryMenu(item)) << platform.Screen();
    }

    // The menu item run until it waits for a key the script has not given.
    void RunUntilItWaits(int item, const Script& script) {
        // Running out of keys is the expected end here, and an item that returns by itself fails
        // the check. The exception leaves the screen as it stood at the wait, ready to be
        // compared.
        script(platform);
        EXPECT_THROW(InventoryMenu(item), headless::ScriptEnded);
    }

    bool PausedWith(const std::string& text) const {
        // Searches the screens kept from the pauses, so a message is found even after later output
        // has covered it. They add up over the runs of one test; clear pauseScreens where an
        // earlier run could have shown the same text.
        for (const std::string& screen : platform.pauseScreens)
            if (screen.find(text) != std::string::npos) return true;
        return false;
    }
};

TEST_F(StockMaintenanceTest, ALowerCaseCodeFindsTheUpperCaseItem) {
    Load(HandFile({{"WIDGET", "BLUE WIDGET", 2.5f, 7}, {"TUBE-6L6", "POWER TUBE"}}));
    const std::string before = StockFile();
    // The spaces around the typed code are dropped as well as its case.
    RunUntilItWaits(kFindItems, [](auto& p) { p.Type("n"), Enter(p, " tube-6l6 "); });
    EXPECT_EQ(platform.Text(12, 1, 23), "Item Number:   TUBE-6L6");
    EXPECT_EQ(platform.Text(13, 1, 25), "Description:   POWER TUBE");
    // The found record is the place in the file, not in the sorted index: TUBE-6L6 sorts before
    // WIDGET but is the second record.
    EXPECT_EQ(Stock().foundRecord, 2);
    EXPECT_EQ(StockFile(), before);
}

TEST_F(StockMaintenanceTest, ACodeNotInStockAndADeletedOneAreNotFound) {
    Load(HandFile({{"WIDGET"}, {"Z~"}}));
    // WIDGE is the beginning of a stored number, so a partial match must not count. Z~ is what a
    // deleted record carries as its number, and typing it must not bring up that record.
    for (const std::string code : {"WIDGE", "Z~"}) {
        SCOPED_TRACE(code);
        RunUntilItWaits(kFindItems, [&code](auto& p) { p.Type("n"), Enter(p, code); });
        // The width is the length of the code plus the 33 characters of the message with its
        // spaces.
        EXPECT_EQ(platform.Text(12, 10, static_cast<int>(code.size()) + 33),
                  code + " NOT FOUND IN CURRENT INVENTORY. ");
        EXPECT_FALSE(Maintenance().lastLookUpFound);
    }
}

TEST_F(StockMaintenanceTest, FindWithoutStockSaysSo) {
    Load("");
    // No keys are given: the message comes before any question about a list or a code.
    RunUntilItWaits(kFindItems, [](auto&) {});
    EXPECT_EQ(platform.Text(16, 28, 24), "No records in file yet. ");
}

TEST_F(StockMaintenanceTest, AnAddReusesTheFirstDeletedPlaceAndIsFoundAfterTheSort) {
    // Records 2 and 4 are deleted. The new item has to take record 2, leave record 4 byte for byte
    // and keep the file at 4 * 111 = 444 bytes.
    Load(HandFile({{"WIDGET"}, {"Z~"}, {"ABC"}, {"Z~"}}));
    const std::string before = StockFile();
    Run(kAddItems, [](auto& p) { AddItem(p, "knob", "9"), p.Type("n"); });
    const std::string file = StockFile();
    ASSERT_EQ(file.size(), 444u) << "the file did not grow";
    // The whole record is compared in its stored form. The small letters typed for the number and
    // the notes are expected in capitals.
    StockRecord expected;
    expected.itemNumber = "KNOB";
    expected.description = "NEW PART";
    expected.location = "BIN 4";
    expected.usageDate = "03-04-26";
    expected.notes = "SVC CALL OUT";
    expected.reorderPoint = 3;
    expected.unitPrice = 12.5f;
    expected.vendorCost = 6.25f;
    expected.quantity = 9;
    EXPECT_EQ(RecordAt(file, 2), Bytes(EncodeStockRecord(expected)));
    EXPECT_EQ(RecordAt(file, 4), RecordAt(before, 4));
    EXPECT_EQ(Stock().count, 4);

    // Finding the item through the menu shows that the index was brought up to date and sorted
    // with the new number in place of the deleted one.
    RunUntilItWaits(kFindItems, [](auto& p) { p.Type("n"), Enter(p, "KNOB"); });
    EXPECT_EQ(Stock().foundRecord, 2);
    EXPECT_EQ(platform.Text(17, 1, 27), "      Notes:   SVC CALL OUT");
}

TEST_F(StockMaintenanceTest, AnAddRefusesTakenEmptyAndDeletedNumbersAndAsksAgain) {
    Load(HandFile({{"WIDGET"}}));
    // Both refusals happen within one run: the screen asks for the number again without leaving
    // the add, and GADGET is then taken at the same question.
    Run(kAddItems, [](auto& p) {
        Enter(p, "widget");
        Enter(p, "Z~");
        AddItem(p, "GADGET", "1");
        p.Type("n");
    });
    EXPECT_TRUE(PausedWith("Item number WIDGET is already in the file"));
    EXPECT_TRUE(PausedWith("An item number can not be empty or Z~"));
    // Two records of 111 bytes: the refused numbers left nothing in the file.
    EXPECT_EQ(StockFile().size(), 222u);
    EXPECT_EQ(RecordAt(StockFile(), 2).substr(0, 14), Padded("GADGET", 14));
    // One tune for each of the two refusals, none for the item that was added.
    EXPECT_EQ(platform.tunes.size(), 2u);
}

TEST_F(StockMaintenanceTest, AQuantityThatLeavesSixteenBitsIsAskedAgain) {
    Load("");
    Run(kAddItems, [](auto& p) {
        // The quantity is stored in two signed bytes, where 40000 would turn into -25536. It is
        // refused and asked again, and the highest value that fits, 32767, is taken.
        AddItem(p, "BIG", "40000");
        Enter(p, "32767");
        p.Type("n");
    });
    EXPECT_TRUE(PausedWith("Quantity on hand must stay within -32768 and 32767"));
    EXPECT_EQ(ReadStockRecord(1).quantity, 32767);
}

TEST_F(StockMaintenanceTest, DeleteAddDeleteWithoutANewLookUpTouchesNothing) {
    Load(HandFile({{"AAA"}, {"BBB"}, {"CCC"}}));
    const std::string before = StockFile();
    // The look-up and the delete are separate menu items; the found record is what passes from one
    // to the other.
    Run(kFindItems, [](auto& p) { Find(p, "BBB"), EndFind(p); });
    Run(kDeleteItem, [](auto& p) { p.Type("d"); });
    std::string file = StockFile();
    // A delete writes the deleted record over the old one in place. The file keeps its length and
    // the other records keep their numbers.
    EXPECT_EQ(RecordAt(file, 2), Bytes(EncodeStockRecord(DeletedStockRecord())));
    EXPECT_EQ(RecordAt(file, 1) + RecordAt(file, 3), RecordAt(before, 1) + RecordAt(before, 3));

    // DDD goes into record 2, the place just freed. If the delete had left BBB's record number as
    // found, the next delete would now strike DDD.
    Run(kAddItems, [](auto& p) { AddItem(p, "DDD", "1"), p.Type("n"); });
    file = StockFile();
    EXPECT_EQ(RecordAt(file, 2).substr(0, 14), Padded("DDD", 14));

    RunUntilItWaits(kDeleteItem, [](auto&) {});
    EXPECT_EQ(platform.Text(12, 12, 55), " No Item number found - Look up Item number to delete..");
    EXPECT_EQ(StockFile(), file);
}

TEST_F(StockMaintenanceTest, DeleteShowsTheRecordItDeletesAndOnlyDeletesOnD) {
    Load(HandFile({{"AAA"}, {"BBB"}}));
    Run(kFindItems, [](auto& p) { Find(p, "AAA"), EndFind(p); });
    const std::string before = StockFile();
    // Esc at the question leaves the record alone and keeps it found, so the next run of the
    // delete shows AAA again without a new look-up.
    Run(kDeleteItem, [](auto& p) { p.Key(key::Esc); });
    EXPECT_EQ(StockFile(), before);
    RunUntilItWaits(kDeleteItem, [](auto&) {});
    EXPECT_EQ(platform.Text(12, 30, 27), "Item-number: AAA           ");
}

TEST_F(StockMaintenanceTest, ANumberChangeThenADeleteMarksTheRightRecord) {
    Load(HandFile({{"AAA"}, {"BBB"}, {"CCC"}}));
    Run(kEditItems, [](auto& p) {
        StartEdit(p, "BBB");
        // The new number moves the item in the index from place 2 to place 3, behind CCC, while
        // its record in the file stays number 2. A delete that went by the old place in the index
        // would strike CCC.
        p.Type("e1");
        Enter(p, "ZZZ");
        p.Key(key::Esc);
        p.Type("n");  // no other item
    });
    EXPECT_EQ(RecordAt(StockFile(), 2).substr(0, 14), Padded("ZZZ", 14));
    EXPECT_EQ(KeyAt(3), "ZZZ") << "sorted after the edit";
    const std::string before = StockFile();

    // No find comes in between: the look-up made inside the edit still counts, now for the
    // renumbered item.
    Run(kDeleteItem, [](auto& p) { p.Type("d"); });
    const std::string file = StockFile();
    EXPECT_EQ(RecordAt(file, 2), Bytes(EncodeStockRecord(DeletedStockRecord())));
    EXPECT_EQ(RecordAt(file, 1) + RecordAt(file, 3), RecordAt(before, 1) + RecordAt(before, 3));
    // The index has to lead to the remaining items on both sides of the deleted one.
    std::string code = "CCC";
    StockRecord record;
    EXPECT_TRUE(FindStockItem(code, record));
    code = "AAA";
    EXPECT_TRUE(FindStockItem(code, record));
}

TEST_F(StockMaintenanceTest, AFailedWriteOfAnEditIsToldAndChangesNothing) {
    Load(HandFile({{"AAA"}, {"BBB"}, {"CCC"}}));
    const std::string before = StockFile();
    // Made and armed after Load, so that the first file step of the edit is the one that fails and
    // not a step of preparing the stock.
    headless::FaultyFiles faults;
    faults.Arm(headless::FaultyFiles::Fault::Fail, 1);
    // The refusal is an ordinary end of the edit: the item tells it and returns, without an
    // exception.
    Run(kEditItems, RenumberBBBAsZZZ);
    EXPECT_TRUE(PausedWith("STOCK FILE COULD NOT BE WRITTEN TO DISK - NOTHING WAS CHANGED"));
    EXPECT_EQ(StockFile(), before);
    // The index in memory has to agree with the unchanged file, so BBB is still found and ZZZ is
    // still free.
    std::string code = "BBB";
    StockRecord record;
    EXPECT_TRUE(FindStockItem(code, record)) << "the index kept the old number";
    EXPECT_FALSE(ItemNumberTaken("ZZZ", 0));
}

// While a journal left alone stands, an edit is refused with the journal's line, whichever
// file it names (the edit is a change of its own, and no change is made past such a
// journal), and the items are still read.
TEST_F(StockMaintenanceTest, AnEditWhileAJournalIsLeftAloneIsRefusedWithItsLine) {
    const std::string stockFile(kStockFile);
    for (const std::string& named : {stockFile, std::string("cohead.dta")}) {
        SCOPED_TRACE(named);
        Load(HandFile({{"AAA"}, {"BBB"}, {"CCC"}}));
        folder.Write("cohead.dta", "\"ACME\"\r\n");
        const std::string before = StockFile();
        // Written after the stock is loaded and before the journal state is reset, so that
        // FinishChangeJournal looks at this file anew. The assertion then makes sure that it
        // really was left alone; otherwise the edit below would not meet a standing journal.
        folder.Write(std::string(core::kChangeJournalFile),
                     "\"CHANGE\"\"\"\r\n\"WRITE\"\"" + named + "\"\"0\"\"a\"\"b\"\r\n");
        core::ResetChangeJournal();
        ASSERT_EQ(core::FinishChangeJournal().result, core::JournalFinish::Result::LeftAlone);
        // The second pass must not be satisfied by messages that the first pass showed.
        platform.pauseScreens.clear();
        Run(kEditItems, RenumberBBBAsZZZ);
        EXPECT_TRUE(PausedWith(core::StandingJournalLine()));
        // The refusal gives the journal as its reason and must not be told as a failed write.
        EXPECT_FALSE(PausedWith("STOCK FILE COULD NOT BE WRITTEN TO DISK"));
        EXPECT_EQ(StockFile(), before);
        std::string code = "BBB";
        StockRecord record;
        EXPECT_TRUE(FindStockItem(code, record)) << "the items are read as before";
    }
}

TEST_F(StockMaintenanceTest, AnEditCannotTakeAnotherItemsNumber) {
    Load(HandFile({{"AAA"}, {"BBB"}}));
    Run(kEditItems, [](auto& p) {
        StartEdit(p, "BBB");
        p.Type("e1");
        // The refused number is asked again at once, which is why two Esc follow: one for the
        // entry, one for the field menu.
        Enter(p, "AAA");
        p.Key(key::Esc);  // the number asked again is left as it was
        p.Key(key::Esc);
        p.Type("n");
    });
    EXPECT_TRUE(PausedWith("Item number AAA is already in the file"));
    EXPECT_EQ(RecordAt(StockFile(), 2).substr(0, 14), Padded("BBB", 14));
}

struct RefusalCase {
    const char* name;
    // Run twice by the test, each time from the start of the menu item.
    int item;
    Script refused;  // the keys up to the refusal
    int messageRow;
    std::string message;
    int promptRow;  // where the entry asked again (or the next question) stands
    std::string prompt;
    // Typed in the second run right after the refused keys, to see the message go.
    char nextKey;
    std::string afterKey;  // the prompt row once the next key is typed
    int keptRow;           // a row of the screen that the message leaves alone
    std::string kept;
};

class RefusalMessage : public StockMaintenanceTest,
                       public ::testing::WithParamInterface<RefusalCase> {};

// The entry asked again stands where its screen puts it, the message beside it stays
// readable, and the next key typed takes the message away.
TEST_P(RefusalMessage, StaysReadableUntilTheNextKey) {
    const RefusalCase& c = GetParam();
    // BBB has 3 on hand, so that taking away 4 falls below 0.
    Load(HandFile({{"AAA"}, {"BBB", "TUBE", 1.0f, 3}}));
    RunUntilItWaits(c.item, c.refused);
    EXPECT_NE(platform.Row(c.messageRow).find(c.message), std::string::npos) << platform.Screen();
    EXPECT_NE(platform.Row(c.promptRow).find(c.prompt), std::string::npos) << platform.Screen();
    EXPECT_NE(platform.Row(c.keptRow).find(c.kept), std::string::npos) << platform.Screen();

    // The first run was ended by the missing key, so the item starts anew with the same keys and
    // one more. This works because a refused entry writes nothing: the second run meets the same
    // stock.
    RunUntilItWaits(c.item, [&c](auto& p) { c.refused(p), p.Type(std::string(1, c.nextKey)); });
    EXPECT_EQ(platform.Row(c.messageRow).find(c.message), std::string::npos) << platform.Screen();
    EXPECT_NE(platform.Row(c.promptRow).find(c.afterKey), std::string::npos) << platform.Screen();
}

// The number field has 14 places, and the character 0xDF marks the free ones. Before a key there
// are 14 of them, after one letter these 13 follow it.
const std::string kCodePlaceholders(13, '\xdf');

// The add screen tells its refusals on row 24, the edit screen on row 22. The kept row lies
// outside the message, to show that it covers nothing it should not. In the edit the entry opens
// with the old number, and a key overwrites its first letter: BBB becomes XBB. The refused
// subtraction goes on to the next question instead; x is no answer to it, so the prompt stays
// while the message goes.
INSTANTIATE_TEST_SUITE_P(
    StockScreens, RefusalMessage,
    ::testing::Values(
        RefusalCase{
            "an item number already in the file", kAddItems, [](auto& p) { Enter(p, "aaa"); }, 24,
            " Item number AAA is already in the file ", 3, "Code Item: \xdf" + kCodePlaceholders,
            'c', "Code Item: C" + kCodePlaceholders, 2, "Code Item: AAA"},
        RefusalCase{"a quantity beyond sixteen bits", kAddItems,
                    [](auto& p) { AddItem(p, "CCC", "40000"); }, 24,
                    " Quantity on hand must stay within -32768 and 32767 - not changed ", 15,
                    "Quantity   : ", '5', "Quantity   : 5", 14, "Quantity   : 40000"},
        RefusalCase{"another item's number in the edit", kEditItems,
                    [](auto& p) { StartEdit(p, "BBB"), p.Type("e1"), Enter(p, "AAA"); }, 22,
                    " Item number AAA is already in the file ", 24, "New Item Number: BBB", 'x',
                    "New Item Number: XBB", 17, "<Esc>  Escape"},
        RefusalCase{"a subtraction below 0", kEditItems,
                    [](auto& p) { StartEdit(p, "BBB"), Enter(p, "d4"); }, 22,
                    " Quantity on hand can not go below 0 - not changed ", 25,
                    "Edit another\xba (Y)es / (N)o \xba", 'x', "Edit another\xba (Y)es / (N)o \xba",
                    23, " SELECT A, D, E, or <Esc> "}),
    headless::CaseName());

struct QuantityCase {
    const char* name;
    // BBB's quantity when the edit starts.
    int16_t onHand;
    std::string keys;  // A or D and the typed quantity
    // What the file must hold afterwards; the same as onHand when the change is refused.
    int16_t stored;
    const char* refusal;  // the message when refused, else empty
};

class StockQuantityChange : public StockMaintenanceTest,
                            public ::testing::WithParamInterface<QuantityCase> {};

TEST_P(StockQuantityChange, IsWrittenOrRefused) {
    const QuantityCase& c = GetParam();
    // AAA lies before BBB so that a write at the wrong record shows up in its bytes.
    Load(HandFile({{"AAA"}, {"BBB", "TUBE", 1.0f, c.onHand}}));
    const std::string before = StockFile();
    Run(kEditItems, [&c](auto& p) {
        StartEdit(p, "BBB");
        Enter(p, c.keys);
        // One script serves both outcomes: whether the quantity was written or refused, the screen
        // asks next for another item.
        p.Type("n");
    });
    EXPECT_EQ(ReadStockRecord(2).quantity, c.stored);
    EXPECT_EQ(RecordAt(StockFile(), 1), RecordAt(before, 1));
    if (*c.refusal) {
        EXPECT_TRUE(PausedWith(c.refusal));
        // After a refusal the whole file is compared, not the quantity alone.
        EXPECT_EQ(StockFile(), before);
    }
}

// The point in 2.9 is not accepted as a key, so the digits read 29 and 40 becomes 69. Adding 1 to
// 32767 leaves the sixteen bits. Taking 4 from 3 gives -1, which two signed bytes could hold, but
// a subtraction stops at 0 all the same.
INSTANTIATE_TEST_SUITE_P(
    AddOrSubtract, StockQuantityChange,
    ::testing::Values(QuantityCase{"the point of 2.9 is refused and 29 added", 40, "a2.9", 69, ""},
                      QuantityCase{"an empty field adds nothing", 40, "a", 40, ""},
                      QuantityCase{"subtracted", 40, "d15", 25, ""},
                      QuantityCase{"32767 and 1 more is refused", 32767, "a1", 32767,
                                   "Quantity on hand must stay within -32768 and 32767"},
                      QuantityCase{"a subtraction below 0 is refused", 3, "d4", 3,
                                   "Quantity on hand can not go below 0"}),
    headless::CaseName());

TEST_F(StockMaintenanceTest, FieldEditsAreWrittenWhenTheFieldMenuIsLeft) {
    Load(HandFile({{"AAA", "TUBE", 4.0f, 10}}));
    // The expectation starts from the stored record, so a field that was not edited has to come
    // back unchanged.
    StockRecord expected = ReadStockRecord(1);
    Run(kEditItems, [](auto& p) {
        StartEdit(p, "AAA");
        p.Type("e");
        p.Type("2"), Enter(p, "valve");
        p.Type("4"), Enter(p, "12-24-26");
        p.Type("6"), Enter(p, "7");
        p.Type("7"), Enter(p, "9.95");
        // The fifth digit completes the entry, so no Enter is sent here; it would answer the
        // question that is asked again.
        p.Type("9"), p.Type("70000");  // a full field ends it: refused, asked again
        Enter(p, "12");
        p.Key(key::Esc);
        p.Type("n");
    });
    expected.description = Padded("VALVE", 25);
    expected.usageDate = "12-24-26";
    expected.usageQuantity = 0;
    expected.reorderPoint = 7;
    // The vendor cost is not set: it was stored as 2, half the old price of 4, and a new price
    // must leave it there.
    expected.unitPrice = 9.95f;
    expected.quantity = 12;
    EXPECT_EQ(StockFile(), Bytes(EncodeStockRecord(expected)));
    EXPECT_TRUE(PausedWith("Quantity on hand must stay within -32768 and 32767"));
}

TEST_F(StockMaintenanceTest, AWrongSecurityCodeEditsNothing) {
    Load(HandFile({{"AAA"}}));
    const std::string before = StockFile();
    // One wrong code ends the edit. The script holds no further keys, and Run would fail if the
    // screen asked again.
    Run(kEditItems, [](auto& p) { Enter(p, "open-sesame"); });
    EXPECT_EQ(StockFile(), before);
    EXPECT_EQ(platform.Text(6, 27, 26), " INVENTORY CONTROL MODULE ");
}

TEST_F(StockMaintenanceTest, AnEditAfterAFailedLookUpSaysItCannot) {
    Load(HandFile({{"AAA"}}));
    RunUntilItWaits(kEditItems, [](auto& p) {
        Enter(p, kCode);
        // The space acknowledges that NOPE was not found; the look-up is then ended without an
        // item, and the edit has nothing to work on.
        p.Type("n"), Enter(p, "NOPE"), p.Key(' ');
        EndFind(p);
    });
    EXPECT_EQ(platform.Text(12, 17, 47), "Can not edit...  Item selected was not found...");
}

// --- several counters ---

// Another counter on the folder, in a process of its own: its index read from the disk
// as its start reads it.
void StartTheOtherCounter() {
    // The forked child starts with a copy of this counter's memory, its index and journal state
    // included. They are thrown away and read from the disk, or the child would act on what this
    // counter knew. The index is sorted after it is built, as a look-up needs it.
    core::ResetChangeJournal();
    ResetStock();
    IndexStock();
    SortStockIndex();
}

// The item of the code as the other counter finds it.
StockRecord FoundAtTheOtherCounter(const std::string& code) {
    StartTheOtherCounter();
    std::string typed = code;
    StockRecord record;
    // Runs in the child, so it ends the process with a code of its own and the parent's check for
    // 0 fails. _Exit skips the exit handlers that came along from the parent.
    if (!FindStockItem(typed, record)) std::_Exit(3);
    return record;
}

// BBB's take of 2 at the other counter, as an invoice's line item takes it.
bool OtherTakesTwoBBB() {
    StockRecord record = FoundAtTheOtherCounter("BBB");
    // Leaves 8 of BBB's 10 on hand, the number from which the cases below count.
    return MoveStockQuantities(Stock().foundRecord, record, {-2, 2}) == StockMove::Moved;
}

// The code is a template argument, so that each item gives a plain function that fits the pointer
// in CounterCase; a lambda with a capture would not convert to it.
template <const char* code>
bool OtherEditsTheDescription() {
    StockRecord record = FoundAtTheOtherCounter(code);
    record.description = "BENCH SPARE";
    return UpdateStockRecord(record);
}
// Named arrays, because a string literal cannot be the argument of a pointer template parameter.
constexpr char kAAA[] = "AAA", kBBB[] = "BBB";

// Marks the record as deleted in place, so this counter still has a record number for BBB that no
// longer holds it.
bool OtherDeletesBBB() {
    StockRecord record = FoundAtTheOtherCounter("BBB");
    return DeleteStockRecord(record);
}

// Goes straight to AddStockRecord, without the screen; the fields besides the number keep their
// defaults.
template <const char* code>
bool OtherAdds() {
    StartTheOtherCounter();
    StockRecord record;
    record.itemNumber = code;
    return AddStockRecord(record);
}
// DIAL is an item this counter does not know of, KNOB the very one it is about to add.
constexpr char kDIAL[] = "DIAL", kKNOB[] = "KNOB";

class StockScreensAtTwoCounters : public StockMaintenanceTest {
  protected:
    void TearDown() override {
        // The program's thread is stopped before the rest is taken down. After a failed check it
        // may still be waiting for a key and using the stock and the folder.
        platform.Stop();
        StockMaintenanceTest::TearDown();
    }

    // The menu items run one after the other on the program's thread: the keys before,
    // the other counter's act once this one waits for the user, then the keys after, to
    // the items' end. The file as the other counter left it.
    std::string RunWithTheOtherBetween(const std::vector<int>& items, const Script& before,
                                       bool (*other)(), const Script& after) {
        // The list is captured by value, since the function runs on the platform's thread. The
        // items follow each other in one program, so a find and a delete share the found record.
        platform.Start([items] {
            for (const int item : items) InventoryMenu(item);
            return 0;
        });
        before(platform);
        // The other counter may act only once this one has used up its keys and waits. Its change
        // then falls at a fixed point between reading the record and writing it.
        EXPECT_TRUE(platform.WaitIdle()) << platform.Screen();
        EXPECT_EQ(AtTheOtherCounter(other), 0);
        // Read before the remaining keys are sent; afterwards the file may hold this counter's
        // change as well.
        const std::string otherLeft = StockFile();
        after(platform);
        // WaitIdle gives false once the program has ended. True would mean that an item still
        // wants a key after the script.
        EXPECT_FALSE(platform.WaitIdle()) << "the items did not end: " << platform.Screen();
        EXPECT_EQ(platform.ExitCode(), 0);
        return otherLeft;
    }

    // The exit code of the act in a child process.
    static int AtTheOtherCounter(bool (*act)()) {
        // The child has its own copy of the memory, so what it does reaches this counter through
        // the files alone, as from another process on the folder. The forking thread is the only
        // one that exists in it, so the act calls the stock functions directly and uses no screen.
        const pid_t child = fork();
        if (child == 0) std::_Exit(act() ? 0 : 1);
        // A child that was killed gives -1, which differs from a refused act (1) and from an item
        // not found (3).
        int status = 0;
        waitpid(child, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
};

struct CounterCase {
    const char* name;
    std::vector<int> items;  // the menu items this counter runs
    Script before;           // its keys up to the other counter's act
    bool (*other)();         // what the other counter does meanwhile
    Script after;            // its keys to the end
    // BBB's record as this counter writes it over what the other left; none when it
    // writes nothing.
    std::function<void(StockRecord&)> written;
    // Empty when the change goes through.
    std::string told;  // the refusal this counter tells, if any
};

class StockChangeAtTwoCounters : public StockScreensAtTwoCounters,
                                 public ::testing::WithParamInterface<CounterCase> {};

// This counter has BBB (10 on hand) on its screen while the other changes the folder: a
// typed quantity moves what the disk holds when it is typed, a whole record written
// from what this one read is refused once the other has changed it, and nothing of the
// other's change is lost.
TEST_P(StockChangeAtTwoCounters, KeepsTheOthersChange) {
    const CounterCase& c = GetParam();
    Load(HandFile({{"AAA", "KNOB", 2.0f, 4}, {"BBB", "TUBE", 1.0f, 10}}));
    const std::string otherLeft = RunWithTheOtherBetween(c.items, c.before, c.other, c.after);
    // Without a change by the other counter there would be no conflict to test, and the cases
    // could pass for the wrong reason.
    ASSERT_NE(otherLeft, HandFile({{"AAA", "KNOB", 2.0f, 4}, {"BBB", "TUBE", 1.0f, 10}}))
        << "the other counter changed nothing";
    const std::string file = StockFile();
    EXPECT_EQ(RecordAt(file, 1), RecordAt(otherLeft, 1));
    // The expected record is built from what the other counter left, with this counter's own
    // change laid over it. A write from the older reading would bring back old values in the
    // remaining fields and fail here.
    StockRecordBytes bytes;
    const std::string left = RecordAt(otherLeft, 2);
    std::copy(left.begin(), left.end(), bytes.begin());
    StockRecord expected = DecodeStockRecord(bytes);
    if (c.written) c.written(expected);
    EXPECT_EQ(RecordAt(file, 2), Bytes(EncodeStockRecord(expected)));
    // Checked both ways: the message must appear where it is expected and must not appear in the
    // cases that are written or refused for another reason.
    EXPECT_EQ(PausedWith(std::string(kStockChangedElsewhere)), c.told == kStockChangedElsewhere);
    if (!c.told.empty()) {
        EXPECT_TRUE(PausedWith(c.told)) << c.told;
    }
}

const Script kEditBBB = [](auto& p) { StartEdit(p, "BBB"); };
const Script kNoMore = [](auto& p) { p.Type("n"); };
// The text is captured by value, since the script runs after the call that made it has returned.
// No Enter is sent: a single letter chooses from a menu.
Script Typed(const std::string& text) {
    return [text](auto& p) { p.Type(text); };
}
Script Entered(const std::string& text) {
    return [text](auto& p) { Enter(p, text); };
}
// Joins two scripts into one and keeps copies of both. The pause for the other counter is not made
// here but by giving one script as before and the other as after.
Script Then(Script first, Script second) {
    return [first, second](auto& p) { first(p), second(p); };
}
// Field 2 typed anew on the field menu.
const Script kNewDescription = Then(kEditBBB, [](auto& p) { p.Type("e2"), Enter(p, "VALVE"); });
// Leaving the field menu is what writes the record, so the other counter's act comes after the
// typing but before the write.
const Script kLeaveTheFields = [](auto& p) { p.Key(key::Esc), p.Type("n"); };

// The take leaves 8 on hand while this screen still shows 10. Adding 5 gives 13 and taking 3 gives
// 5; taking 9 is refused, though 10 would have allowed it. Quantities are moved on the disk's
// value, but a field edit or a delete rests on the whole record as read and is refused once that
// record has changed. The check is for the record alone: a change to AAA does not hinder the edit
// of BBB.
INSTANTIATE_TEST_SUITE_P(
    StockScreens, StockChangeAtTwoCounters,
    ::testing::Values(CounterCase{"an added quantity counts beside the others take",
                                  {kEditItems},
                                  Then(kEditBBB, Typed("a")),
                                  OtherTakesTwoBBB,
                                  Then(Entered("5"), kNoMore),
                                  [](StockRecord& r) { r.quantity = 13; },
                                  ""},
                      CounterCase{"a subtraction counts from what the other left",
                                  {kEditItems},
                                  Then(kEditBBB, Typed("d")),
                                  OtherTakesTwoBBB,
                                  Then(Entered("3"), kNoMore),
                                  [](StockRecord& r) { r.quantity = 5; },
                                  ""},
                      CounterCase{"a subtraction below what the other left is refused",
                                  {kEditItems},
                                  Then(kEditBBB, Typed("d")),
                                  OtherTakesTwoBBB,
                                  Then(Entered("9"), kNoMore),
                                  nullptr,
                                  " Quantity on hand can not go below 0 - not changed "},
                      CounterCase{"an added quantity of an item the other deleted is refused",
                                  {kEditItems},
                                  Then(kEditBBB, Typed("a")),
                                  OtherDeletesBBB,
                                  Then(Entered("5"), kNoMore),
                                  nullptr,
                                  std::string(kStockChangedElsewhere)},
                      CounterCase{"a field edit after the others take is refused",
                                  {kEditItems},
                                  kNewDescription,
                                  OtherTakesTwoBBB,
                                  kLeaveTheFields,
                                  nullptr,
                                  std::string(kStockChangedElsewhere)},
                      CounterCase{"a field edit after the others edit is refused",
                                  {kEditItems},
                                  kNewDescription,
                                  OtherEditsTheDescription<kBBB>,
                                  kLeaveTheFields,
                                  nullptr,
                                  std::string(kStockChangedElsewhere)},
                      CounterCase{"a field edit after the others edit of another item is written",
                                  {kEditItems},
                                  kNewDescription,
                                  OtherEditsTheDescription<kAAA>,
                                  kLeaveTheFields,
                                  [](StockRecord& r) { r.description = Padded("VALVE", 25); },
                                  ""},
                      CounterCase{"a delete after the others take is refused",
                                  {kFindItems, kDeleteItem},
                                  [](auto& p) { Find(p, "BBB"), EndFind(p); },
                                  OtherTakesTwoBBB,
                                  Typed("d"),
                                  nullptr,
                                  std::string(kStockChangedElsewhere)}),
    headless::CaseName());

struct AddCase {
    const char* name;
    // Items numbered Z~ are deleted places that an add may fill.
    std::vector<HandItem> items;
    bool (*other)();  // the other counter's add
    int otherRecord;  // where it goes
    int ownRecord;    // where this counter's KNOB goes; 0: refused, as the other has one
};

class StockAddAtTwoCounters : public StockScreensAtTwoCounters,
                              public ::testing::WithParamInterface<AddCase> {};

// The other counter adds an item while this one asks for KNOB's quantity: each takes a
// place of its own, and this counter's index finds both; the same KNOB is stored once.
TEST_P(StockAddAtTwoCounters, TakeDifferentRecords) {
    const AddCase& c = GetParam();
    Load(HandFile(c.items));
    // The other adds after this counter has found KNOB to be free and before it writes. Both the
    // check of the number and the choice of the place therefore have to hold at the time of
    // writing, not at the time of typing.
    const std::string otherLeft = RunWithTheOtherBetween(
        {kAddItems}, [](auto& p) { AddItemUpToTheQuantity(p, "KNOB"); }, c.other,
        Then(Entered("9"), kNoMore));
    // Reads the record where the case expects the other's item, so a wrong otherRecord is noticed
    // here and not blamed on this counter.
    const std::string otherCode(core::TrimmedRight(ReadStockRecord(c.otherRecord).itemNumber));
    EXPECT_TRUE(otherCode == "DIAL" || otherCode == "KNOB") << "the other added nothing there";
    std::vector<std::pair<std::string, int>> found = {{otherCode, c.otherRecord}};
    if (c.ownRecord == 0) {
        // The refusal must leave the other's KNOB as the only one, with the file just as that
        // counter left it.
        EXPECT_EQ(StockFile(), otherLeft);
        EXPECT_TRUE(PausedWith(" Item number KNOB is already in the file "));
    } else {
        EXPECT_EQ(RecordAt(StockFile(), c.ownRecord).substr(0, 14), Padded("KNOB", 14));
        EXPECT_EQ(ReadStockRecord(c.ownRecord).quantity, 9);
        found.emplace_back("KNOB", c.ownRecord);
    }
    // This counter's index was read before the other's add, so finding both items at their records
    // shows that it took in the other's change too.
    for (auto [code, record] : found) {
        StockRecord item;
        EXPECT_TRUE(FindStockItem(code, item)) << code;
        EXPECT_EQ(Stock().foundRecord, record) << code;
    }
}

// With two items DIAL goes to record 3 and KNOB behind it to 4. With one deleted place DIAL fills
// record 2, so KNOB, which would have gone there, moves to 4; with two deleted places it takes the
// next one, 3. In the last two cases the other's KNOB stands already, and this counter gets no
// record.
INSTANTIATE_TEST_SUITE_P(
    StockScreens, StockAddAtTwoCounters,
    ::testing::Values(
        AddCase{"behind the last record", {{"AAA"}, {"BBB"}}, OtherAdds<kDIAL>, 3, 4},
        AddCase{
            "the deleted place the other took", {{"AAA"}, {"Z~"}, {"BBB"}}, OtherAdds<kDIAL>, 2, 4},
        AddCase{"the next deleted place", {{"AAA"}, {"Z~"}, {"Z~"}}, OtherAdds<kDIAL>, 2, 3},
        AddCase{"the same item behind the last record", {{"AAA"}, {"BBB"}}, OtherAdds<kKNOB>, 3, 0},
        AddCase{"the same item in a deleted place",
                {{"AAA"}, {"Z~"}, {"BBB"}},
                OtherAdds<kKNOB>,
                2,
                0}),
    headless::CaseName());

}  // namespace
}  // namespace inventory
