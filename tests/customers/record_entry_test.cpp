/*
 * Drives the customer record form through a simulated keyboard and screen, then compares what is
 * shown, what is on disk and what the index in memory holds. In the first fixture a test lays out
 * records, starts the program, reaches the form from the main menu or from a displayed record,
 * types lines, and answers the confirmation and the option screen. The record file, the top
 * counter and the index are shared by the steps of a test, so snapshots are taken before the form
 * opens, because showing a new number can already raise the counter. The second fixture skips the
 * menus: it queues its keys and calls the form editor directly on a one-record file.
 */
#include "customers/record_entry.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/form_editor.h"
#include "console/keys.h"
#include "core/change_journal.h"
#include "record_screens_fixture.h"
#include "shell/soft_keys.h"
#include "shop/field_headings.h"
#include "shop/settings_files.h"
#include "support/file_faults.h"

namespace customers {
namespace {

using namespace headless::key;

// 26 letters plus the 24 from A to X make 50 characters, the full width of REMARKS, so an
// insertion has no blank at the end to absorb it.
const std::string kFullRemarks = "ABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJKLMNOPQRSTUVWX";

// A record with slot A filled and every field of the form in use.
std::string FullRecord() {
    // The tax rate 0.05 differs from the default 0.06 on purpose of comparison: a copied rate and
    // a defaulted one can be told apart in the clone test.
    return RecordImage({{1, "07-01-26"},
                        {2, "32045"},
                        {3, "SMITH,JOHN"},
                        {4, "ACME TV"},
                        {5, "12 ELM ST"},
                        {6, "SPRINGFIELD,IL,62701"},
                        {7, "555-0100"},
                        {8, "REPAIR"},
                        {12, "NO PICTURE"},
                        {18, kFullRemarks},
                        {20, "0.05"}},
                       {{1, "1001"}, {2, "07-02-26"}, {3, "127.20"}, {4, "27.20"}, {17, "7.20"}});
}

// The program keeps running between the helper calls, so each one relies on the screen the last
// one left: TypeLines and Confirm need the form open, and Confirm ends at the main menu.
class RecordEntryTest : public RecordScreens {
  protected:
    // Lines typed into the form from DATE on, each ended with Enter.
    void TypeLines(const std::vector<std::string>& lines) {
        // An empty line sends Enter alone, which keeps the field's value and moves to the next.
        // {"", "32200"} therefore skips DATE and fills ACCOUNT #.
        for (const std::string& line : lines) {
            platform.Type(line);
            platform.Key(Enter);
        }
        Idle();
    }
    // Esc ends the form, Y confirms, Esc on the option screen writes the record.
    void Confirm(int16_t option = Esc) {
        // Passing an option that leads anywhere but the main menu fails the last check here, which
        // is why the F3 tests press their keys themselves.
        Key(Esc);
        EXPECT_TRUE(Shows(" IS INFORMATION CORRECT? (Y/N) or <Esc> to Cancel "))
            << platform.Screen();
        Key('Y');
        EXPECT_TRUE(Shows(" Select Option: ")) << platform.Screen();
        Key(option);
        EXPECT_TRUE(AtMainMenu()) << platform.Screen();
    }
    // "rec #" and the number on row 1 of the form.
    int FormNumber() const {
        // The result is -1 when the form is not on the screen. For record 3 the six columns from
        // 12 hold " 3  / ", and the conversion has to skip the leading blank and stop before the
        // slash to give 3.
        if (platform.Text(1, 7, 5) != "rec #") return -1;
        return static_cast<int>(core::TextToNumber(platform.Text(1, 12, 6)));
    }
    std::vector<IndexEntry> IndexNow() const {
        // The result is a copy, so it still holds the old entries after the program changes the
        // index. Positions 0 to 11 are taken, which is more than the records used in these tests,
        // and the index must have at least 12 entries.
        const auto& entries = Index().entries;
        return {entries.begin(), entries.begin() + 12};
    }
    static bool Same(const std::vector<IndexEntry>& a, const std::vector<IndexEntry>& b) {
        // The loop runs over the length of a, so b must be at least as long; two results of
        // IndexNow both have 12 entries. Positions count too: the same entries in another order
        // are not the same index.
        for (size_t i = 0; i < a.size(); ++i) {
            if (a[i].recordNumber != b[i].recordNumber || a[i].key[0] != b[i].key[0] ||
                a[i].key[1] != b[i].key[1] || a[i].account != b[i].account)
                return false;
        }
        return true;
    }
};

TEST_F(RecordEntryTest, CreateTakesADeletedNumberFirstThenTheNextAboveTheTop) {
    // Record 3 is the only gap below the top record 5, so the first new entry must take 3 and
    // leave the top alone, and the second must take 5 + 1 = 6.
    Prepare({Customer("33001", "A"), Customer("33002", "B"), Deleted(), Customer("33004", "D"),
             Customer("33005", "E")});
    Start();
    Menu('C', 1);
    EXPECT_EQ(FormNumber(), 3);
    EXPECT_EQ(platform.Text(1, 1, 75),
              "      rec # 3  / PRESS  <Enter>  after each line,    <Esc>  when finished. ");
    EXPECT_EQ(platform.Attribute(1, 24), 0x70);  // " <Enter> "
    EXPECT_EQ(platform.Attribute(1, 33), 0x2F);  // " after each line, " in 15 on 2
    EXPECT_EQ(platform.Text(5, 6, 21), "    NAME/Last,1st:   ");
    EXPECT_EQ(platform.Attribute(5, 6), 0x70);
    // Values start at column 27, so the closing mark of a field stands at 27 plus its width: 27 +
    // 19 = 46 here and 27 + 50 = 77 for REMARKS. A field is on the row two below its number, NAME
    // being field 3 on row 5.
    EXPECT_EQ(platform.Text(5, 46, 1), "}");  // NAME is 19 wide
    EXPECT_EQ(platform.Attribute(5, 46), 0x01);
    EXPECT_EQ(platform.Text(20, 77, 1), "}");  // REMARKS, 50 wide
    TypeLines({"07-04-26", "32100", "newman,al", "new co"});
    Confirm();
    // The rate 0.06 was never typed: it is filled in when the record is stored.
    EXPECT_EQ(OnDisk(3),
              RecordImage(
                  {{1, "07-04-26"}, {2, "32100"}, {3, "newman,al"}, {4, "new co"}, {20, "0.06"}}));
    EXPECT_EQ(TopOnDisk(), "\"5\"\r\n\"0\"\r\n");
    // The key keeps the lower case that was typed, yet the look up for NEWMAN further down must
    // find this record, so case may not matter in a search.
    EXPECT_EQ(std::string(Index().entries[3].key, 2), "nn");
    EXPECT_EQ(Index().entries[3].account, 32100.0f);

    Menu('C', 1);
    EXPECT_EQ(FormNumber(), 6);
    TypeLines({"", "32200", "LAST,ONE"});
    Confirm();
    EXPECT_EQ(FieldOnDisk(6, kName), "LAST,ONE");
    EXPECT_EQ(TopOnDisk(), "\"6\"\r\n\"0\"\r\n");
    LookFor(1, "NEWMAN");
    EXPECT_EQ(Displayed(), 3);
}

TEST_F(RecordEntryTest, FullDatabaseIsReportedAndNothingIsWritten) {
    Prepare({Customer("33001", "A"), Customer("33002", "B"), Customer("33003", "C"),
             Customer("33004", "D"), Customer("33005", "E")});
    // This is 167 bytes. At 28 bytes a record there is room for 5, with 27 left over, one byte
    // short of a sixth, so the limit must be rounded down.
    platform.SetFreeMemory(28 * 5 + 27);
    Start();
    const std::string before = folder.Read("record.dta");
    // Tunes played while starting are dropped, so the comparison below sees just the one that
    // comes with the message.
    platform.tunes.clear();
    Menu('C', 1);
    EXPECT_EQ(platform.Text(20, 28, 24), "ALL  5  RECORDS ARE FULL") << platform.Screen();
    EXPECT_EQ(platform.Attribute(20, 28), 0x82);  // colour 18: blinking green
    EXPECT_EQ(platform.tunes, std::vector<int>{1});
    EXPECT_TRUE(Shows(" Press Any Key To Continue... "));
    Key(Enter);
    EXPECT_TRUE(AtMainMenu()) << platform.Screen();
    EXPECT_EQ(folder.Read("record.dta"), before);
}

TEST_F(RecordEntryTest, DuplicateAccountStopsTheEntryAndShowsItsOwner) {
    const struct {
        const char* what;
        std::vector<std::string> records;
        int newNumber, owner;
        const char* account;
    } cases[] = {
        {"new record above the top",
         {Customer("33001", "A"), FullRecord(), Customer("33003", "C")},
         4,
         2,
         "32045"},
        {"new record in a deleted slot",
         {Deleted(), Customer("33002", "B"), FullRecord()},
         1,
         3,
         "32045"},
        {"the account typed with a leading zero",
         {Customer("33001", "A"), FullRecord()},
         3,
         2,
         "032045"},
    };
    // Each case needs a fresh program over fresh files, so the one before is stopped before its
    // files are replaced.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        platform.Stop();
        Prepare(c.records);
        Start();
        // File, index and top are noted before the menu opens the form. The expected top is the
        // larger of the old top and the new number: max(3, 4) = 4, max(3, 1) = 3 and max(2, 3) = 3
        // for the three cases.
        const std::string file = folder.Read("record.dta");
        const std::vector<IndexEntry> index = IndexNow();
        // The number the form shows is taken when it shows it.
        const std::string top =
            "\"" + std::to_string(std::max(Records().topRecord, c.newNumber)) + "\"\r\n\"0\"\r\n";
        Menu('C', 1);
        EXPECT_EQ(FormNumber(), c.newNumber);
        // The check comes with the Enter on ACCOUNT #, before a name is typed. It compares numbers
        // and not text, so "032045" meets the stored "32045".
        TypeLines({"07-04-26", c.account});
        EXPECT_EQ(platform.Text(24, 50, 25), "Duplicate account number.") << platform.Screen();
        // 0x8A is the blink bit 0x80 plus colour 10, bright green.
        EXPECT_EQ(platform.Attribute(24, 50), 0x8A);
        Key(Enter);  // Press Any Key
        EXPECT_EQ(Displayed(), c.owner) << platform.Screen();
        EXPECT_EQ(platform.Text(5, 27, 10), "SMITH,JOHN");
        EXPECT_EQ(platform.Text(1, 25, 30), " PRESS <Enter> for next match ");
        EXPECT_EQ(folder.Read("record.dta"), file);
        EXPECT_EQ(TopOnDisk(), top);
        EXPECT_TRUE(Same(IndexNow(), index));
        Key(Esc);
        EXPECT_TRUE(AtMainMenu()) << platform.Screen();
    }
}

TEST_F(RecordEntryTest, EveryPassStartsWithTheDuplicateCheckArmed) {
    Prepare({Customer("33001", "A"), FullRecord()});
    Start();
    // Looking up with 2 takes a record number as well as an account, so "2" displays record 2. The
    // space then asks for the code and opens the edit.
    LookFor(2, "2");
    Key(' ');
    Code(kCode);
    Key(Esc);
    Key(Esc);  // an edit cancelled at the confirmation, its values just shown
    Menu('C', 1);
    // 32045 is the account the cancelled edit has just shown. A value or flag carried over from
    // that pass could hide the duplicate, and this entry would then go on.
    TypeLines({"", "32045"});
    EXPECT_TRUE(Shows("Duplicate account number.")) << platform.Screen();
}

TEST_F(RecordEntryTest, AccountBelow32000IsWarnedAboutAndTheEntryGoesOn) {
    Prepare({Customer("33001", "A")});
    Start();
    // The warning depends on the number the text begins with: 25000 and the 12 of "12AB" are below
    // the limit, 32000 itself is accepted, and "ABC", which begins with no number, passes without
    // a warning.
    const struct {
        const char* account;
        bool warned;
    } cases[] = {{"25000", true}, {"12AB", true}, {"32000", false}, {"ABC", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.account);
        platform.tunes.clear();
        Menu('C', 1);
        TypeLines({"", c.account});
        const std::string warning = "Acct. number must be greater than  32000 ";
        // Comparing the match with the expected flag tests both directions: the warning has to
        // appear when it is due and has to be absent when it is not.
        EXPECT_EQ(platform.Text(23, 25, 41) == warning, c.warned) << platform.Row(23);
        EXPECT_EQ(platform.tunes == std::vector<int>{3}, c.warned);
        // The cursor went back to ACCOUNT # after a warning, else on to NAME.
        Keys("Q");
        // The typed letter shows where the cursor stands: row 4 is ACCOUNT # and row 5 is NAME,
        // both with their first column at 27.
        EXPECT_EQ(platform.Text(c.warned ? 4 : 5, 27, 1), "Q") << platform.Screen();
        Key(Esc);
        Key(Esc);  // cancel at the confirmation
        EXPECT_TRUE(AtMainMenu()) << platform.Screen();
    }
    // Four cancelled entries must not have lengthened the file, which still holds the single
    // record it began with.
    EXPECT_EQ(folder.Read("record.dta").size(), size_t{kRecordLength});
}

TEST_F(RecordEntryTest, AnAccountCorrectedAfterTheWarningIsCheckedForDuplicates) {
    Prepare({Customer("33001", "A"), FullRecord()});
    Start();
    Menu('C', 1);
    TypeLines({"", "25000"});
    // Both numbers have five digits, so typing over 25000 leaves none of its digits behind, and
    // the check sees exactly 32045.
    Keys("32045");
    Key(Enter);
    EXPECT_TRUE(Shows("Duplicate account number.")) << platform.Screen();
}

TEST_F(RecordEntryTest, NoAtTheConfirmationKeepsTheValuesAndTheNumber) {
    Prepare({Customer("33001", "A"), FullRecord()});
    Start();
    Menu('C', 1);
    TypeLines({"07-04-26", "32300", "KEPT,NAME"});
    Key(Esc);
    Key('n');
    EXPECT_EQ(FormNumber(), 3);
    EXPECT_EQ(platform.Text(5, 27, 9), "KEPT,NAME");
    EXPECT_FALSE(Shows(" IS INFORMATION CORRECT?"));
    // The second pass runs no duplicate check: the entry is the user's to confirm.
    TypeLines({"", "32045", "", "SECOND CO"});
    EXPECT_FALSE(Shows("Duplicate account number."));
    Confirm();
    // DATE and NAME come from the first pass, because the empty lines of the second merely moved
    // past them. The account now equals that of record 2 and is stored all the same.
    EXPECT_EQ(FieldOnDisk(3, 1), "07-04-26");
    EXPECT_EQ(FieldOnDisk(3, kAccount), "32045");
    EXPECT_EQ(FieldOnDisk(3, kName), "KEPT,NAME");
    EXPECT_EQ(FieldOnDisk(3, kCompany), "SECOND CO");
    EXPECT_EQ(TopOnDisk(), "\"3\"\r\n\"0\"\r\n");
}

TEST_F(RecordEntryTest, EscAtTheConfirmationWritesNothing) {
    // The deleted record 2 gives the form a number below or at the top, so opening it does not
    // raise the counter and the counter can be compared unchanged afterwards.
    Prepare({Customer("33001", "A"), Deleted()});
    Start();
    const std::string file = folder.Read("record.dta"), top = TopOnDisk();
    const std::vector<IndexEntry> index = IndexNow();
    Menu('C', 1);
    EXPECT_EQ(FormNumber(), 2);
    TypeLines({"07-04-26", "32300", "NOT,WRITTEN"});
    Key(Esc);
    // Cleared between the two Esc keys, so only the tune of the cancellation is counted.
    platform.tunes.clear();
    Key(Esc);
    EXPECT_TRUE(Paused(" Function Cancelled "));
    EXPECT_EQ(platform.tunes, std::vector<int>{1});  // menu sound is on
    EXPECT_TRUE(AtMainMenu()) << platform.Screen();
    EXPECT_EQ(folder.Read("record.dta"), file);
    EXPECT_EQ(TopOnDisk(), top);
    EXPECT_TRUE(Same(IndexNow(), index));
    EXPECT_EQ(Records().currentRecord, 0);
}

TEST_F(RecordEntryTest, TaxRateLeftBlankStoresTheDefaultRate) {
    Prepare({Customer("33001", "A")});
    Start();
    Menu('C', 1);
    EXPECT_EQ(platform.Text(22, 27, 6), "0.06  ") << "shown while the field is empty";
    TypeLines({"", "32500", "DEFAULT,TAX"});
    Confirm();
    EXPECT_EQ(FieldOnDisk(2, 20), "0.06");

    Menu('C', 1);
    // Nineteen Enters lead from DATE, field 1, to TAX RATE, field 20, where the next call goes on
    // typing.
    TypeLines(std::vector<std::string>(19, ""));
    TypeLines({"0.08"});
    Confirm();
    EXPECT_EQ(FieldOnDisk(3, 20), "0.08");
}

TEST_F(RecordEntryTest, F3OnTheOptionScreenWritesAndOpensANewInvoiceForTheRecord) {
    Prepare({Customer("33001", "A")});
    Start();
    Menu('C', 1);
    TypeLines({"", "32600", "INVOICE,NEXT"});
    platform.tunes.clear();
    Key(Esc);
    Key('Y');
    Key(F3);
    // Just the first tune after the clearing is checked, since opening the invoice may play
    // others.
    EXPECT_EQ(platform.tunes.front(), 1);
    EXPECT_EQ(FieldOnDisk(2, kName), "INVOICE,NEXT");
    EXPECT_EQ(platform.Text(1, 10, 37), "Rec # 2  32600       Invoice#  100001")
        << platform.Screen();
    // The request for a new invoice has to be used up once the invoice is open; left set, it would
    // still stand at the next look up.
    EXPECT_FALSE(LookUpModes().newInvoice);
}

// The record, the counters and the index are one change: an index that cannot be
// saved leaves the record unwritten too, and the user is told. The counters already
// hold the number the form showed.
TEST_F(RecordEntryTest, ARecordWhoseIndexCannotBeSavedIsNotWrittenEither) {
    Prepare({Customer("33001", "A")});
    // Placed after Prepare, so that writing the starting files is neither logged nor counted.
    headless::FaultyFiles files;
    Start();
    const std::string file = folder.Read("record.dta");
    // The number is taken and the counters are saved when the form opens. The fault is armed after
    // that, so its count begins with the writes of the confirmation.
    Menu('C', 1);
    TypeLines({"", "32600", "COUNTED,NOT"});
    // The journal's write, sync and folder sync pass (it is made), then the record's
    // write and sync; the counters hold the number already: the index's write fails.
    files.Arm(headless::FaultyFiles::Fault::Fail, 5);
    Key(Esc);
    Key('Y');
    Key(Esc);
    EXPECT_TRUE(Shows(" RECORD COULD NOT BE WRITTEN TO DISK - NOTHING WAS CHANGED "))
        << platform.Screen();
    // The failed save, the record put back as it was, the journal's end mark put on
    // the disk (then the folder's sync).
    const std::vector<std::string>& log = files.Log();
    // Guards the iterator arithmetic below, which would step before the start of a shorter log. Of
    // the last seven operations six are compared; the seventh is the folder's sync. The record
    // must be back on the disk before the journal is ended, or a stop in between could leave half
    // a change with nothing to undo it.
    ASSERT_GE(log.size(), 7U);
    EXPECT_EQ(
        std::vector<std::string>(log.end() - 7, log.end() - 1),
        (std::vector<std::string>{"write nameindx.dat", "write record.dta", "sync record.dta",
                                  "write change.jnl.tmp", "sync change.jnl.tmp",
                                  "rename change.jnl.tmp change.jnl"}));
    EXPECT_EQ(folder.Read("record.dta"), file);
    EXPECT_EQ(TopOnDisk(), "\"2\"\r\n\"0\"\r\n");
    EXPECT_FALSE(core::JournalStands());
    Key(' ');
    EXPECT_TRUE(AtMainMenu()) << platform.Screen();
    EXPECT_EQ(Records().topRecord, 2);
}

TEST_F(RecordEntryTest, AWriteThatFailsIsToldAndLeavesTheIndexAsItWas) {
    Prepare({Customer("33001", "A"), Customer("33002", "B")});
    Start();
    const std::vector<IndexEntry> index = IndexNow();
    const std::string failed = " RECORD COULD NOT BE WRITTEN TO DISK - NOTHING WAS CHANGED ";
    LookFor(2, "2");
    std::filesystem::remove("record.dta");
    std::filesystem::create_directory("record.dta");  // no record can be written there
    // The same message is expected on three ways to write: this deletion, a new entry left with
    // F3, and an edit. In each the index must still match the snapshot taken at the start.
    Key('B');
    Code(kCode);
    Key('Y');
    EXPECT_TRUE(Shows(failed)) << platform.Screen();
    Key(Enter);
    EXPECT_TRUE(AtMainMenu()) << platform.Screen();
    EXPECT_TRUE(Same(IndexNow(), index)) << "record 2 is still found";

    Menu('C', 1);
    TypeLines({"", "32700", "LOST,NOT"});
    Key(Esc);
    Key('Y');
    Key(F3);
    EXPECT_TRUE(Shows(failed)) << platform.Screen();
    Key(Enter);
    EXPECT_TRUE(AtMainMenu()) << platform.Screen();
    // F3 asked for an invoice, but there is no stored record to attach it to, so the request must
    // be dropped with the failed write.
    EXPECT_FALSE(LookUpModes().newInvoice);
    EXPECT_TRUE(Same(IndexNow(), index));
    // The number the form showed was taken: the form not stored leaves a gap.
    EXPECT_EQ(TopOnDisk(), "\"3\"\r\n\"0\"\r\n");

    // An edit that could not be written leaves no trace in the index the exit saves.
    LookFor(2, "2");
    Key(' ');
    Code(kCode);
    // One step down leads from DATE to ACCOUNT #, where 34000 replaces all five digits of 33002.
    platform.Key(Down);
    Keys("34000");
    Key(Esc);
    Key('Y');
    Key(Esc);
    EXPECT_TRUE(Shows(failed)) << platform.Screen();
    Key(Enter);
    platform.AltKey('E');
    Key(Enter);
    platform.Type("Y");
    platform.Stop();
    EXPECT_TRUE(Same(IndexNow(), index)) << "record 2 is found by its account on disk";
}

TEST_F(RecordEntryTest, CloneKinds) {
    Prepare({Customer("33001", "A"), FullRecord()});
    Start();
    LookFor(2, "2");
    Key('C');
    EXPECT_EQ(platform.Text(12, 23, 26), " (1) Clone entire record. ");
    EXPECT_EQ(platform.Text(13, 23, 36), " (2) Clone only name, address, etc. ");
    Key('1');  // no security code
    EXPECT_EQ(FormNumber(), 3);
    EXPECT_EQ(platform.Text(3, 27, 8), "New date");
    EXPECT_EQ(platform.Text(4, 27, 5), "32045");
    Confirm();
    // "New date" has eight characters, exactly the width of DATE, which is the first field. The
    // part behind the customer fields is blanked, since the clone takes over no invoice.
    std::string expected = FullRecord();
    expected.replace(0, 8, "New date");
    expected.replace(kCustomerPartLength, kRecordLength - kCustomerPartLength,
                     std::string(kRecordLength - kCustomerPartLength, ' '));
    EXPECT_EQ(OnDisk(3), expected) << "every field, no invoice";

    LookFor(2, "2");
    Key('C');
    // The second kind is picked with the mouse, on the row where its line was shown.
    platform.Click(13, 30);  // kind 2
    Idle();
    EXPECT_EQ(FormNumber(), 4);
    TypeLines({"07-05-26"});
    Confirm();
    // Field 1 was typed, fields 2 to 7 are copied, and the rest are blank except the rate. That
    // one must be the default 0.06 and not the 0.05 of the original.
    for (int field = 1; field <= kFieldCount; ++field) {
        SCOPED_TRACE(field);
        if (field == 1) {
            EXPECT_EQ(FieldOnDisk(4, 1), "07-05-26");
        } else if (field <= 7) {
            EXPECT_EQ(FieldOnDisk(4, field), FieldOnDisk(2, field));
        } else {
            EXPECT_EQ(FieldOnDisk(4, field), field == 20 ? "0.06" : "");
        }
    }
    EXPECT_EQ(OnDisk(4).substr(kCustomerPartLength),
              std::string(kRecordLength - kCustomerPartLength, ' '));
    EXPECT_EQ(OnDisk(2), FullRecord()) << "the original is untouched";
}

TEST_F(RecordEntryTest, DeletingTheTopRecordLowersTopRecordByExactlyOne) {
    Prepare({Customer("33001", "A"), Customer("33002", "B"), Customer("33003", "C"), Deleted(),
             Customer("33005", "E")});
    Start();
    LookFor(2, "5");
    Key('b');
    EXPECT_EQ(platform.Text(12, 22, 28), "Please Enter Security Code. ");
    Code(kCode);
    EXPECT_EQ(platform.Text(12, 14, 51), "ARE YOU SURE YOU WANT TO DELETE RECORD #  5 ?  Y/N ");
    Key('y');
    EXPECT_TRUE(Paused("RECORD  5  DELETED"));
    EXPECT_TRUE(AtMainMenu()) << platform.Screen();
    EXPECT_EQ(OnDisk(5), Deleted());
    EXPECT_EQ(TopOnDisk(), "\"4\"\r\n\"0\"\r\n") << "record 4 is deleted too, yet stays the top";
    // A deleted record gives up its index entry: the mark replaces the key and the account becomes
    // 0, so neither a name nor an account can lead to it.
    EXPECT_EQ(Index().entries[5].key[0], kFreeMark);
    EXPECT_EQ(Index().entries[5].account, 0.0f);

    LookFor(2, "2");
    Key(F4);
    Code(kCode);
    Key('Y');
    EXPECT_EQ(OnDisk(2), Deleted());
    // Record 2 lies below the top, so deleting it leaves the counter at 4.
    EXPECT_EQ(TopOnDisk(), "\"4\"\r\n\"0\"\r\n");
    // Earlier pauses are forgotten, so that the check below can be met only by a pause of this
    // look up.
    platform.pauseScreens.clear();
    LookFor(1, "B");
    EXPECT_TRUE(Paused(" NOT IN FILE ")) << "a deleted record is not found";
    Key(Esc);
    platform.pauseScreens.clear();
    LookFor(2, "33002");
    EXPECT_TRUE(Paused(" NOT IN FILE "));
}

TEST_F(RecordEntryTest, WrongCodeOrNoChangesNothing) {
    Prepare({Customer("33001", "A"), FullRecord()});
    Start();
    const std::string file = folder.Read("record.dta"), top = TopOnDisk();
    // The commands cover the edit and the keys for deletion. A code followed by an extra blank
    // counts as wrong, and a right code still changes nothing when the question is answered with N
    // or Esc.
    const struct {
        int16_t command;
        const char* code;
        int16_t answer;  // to "ARE YOU SURE", 0 when not asked
    } cases[] = {
        {' ', "wrong", 0}, {'B', "wrong", 0}, {' ', "482 ", 0},
        {F4, "", 0},       {F4, kCode, 'N'},  {'b', kCode, Esc},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(1, static_cast<char>(c.command)) + " \"" + c.code + '"');
        LookFor(2, "2");
        Key(c.command);
        Code(c.code);
        // After a wrong code there is no question, and a further key would go to the main menu
        // instead.
        if (c.answer) Key(c.answer);
        EXPECT_TRUE(AtMainMenu()) << platform.Screen();
        EXPECT_EQ(folder.Read("record.dta"), file);
        EXPECT_EQ(TopOnDisk(), top);
    }
}

TEST_F(RecordEntryTest, EditTakesTheCodeInvisiblyAndWritesTheChange) {
    Prepare({Customer("33001", "A"), FullRecord()});
    Start();
    LookFor(2, "2");
    Key(' ');
    // The code is entered in two parts so that the colour can be looked at while its first
    // characters stand on the screen.
    Keys("48");
    EXPECT_EQ(platform.Attribute(12, 50), 0x00) << "typed in 0 on 0";
    Code("2");
    EXPECT_EQ(FormNumber(), 2);
    EXPECT_EQ(platform.Text(5, 27, 10), "SMITH,JOHN");
    platform.Key(Down);
    platform.Key(Down);
    platform.Key(Down);
    // Seven characters cover the seven of "ACME TV"; without the trailing blank the old V would
    // remain.
    Keys("NEW CO ");
    Confirm();
    EXPECT_EQ(FieldOnDisk(2, kCompany), "NEW CO");
    std::string expected = FullRecord();
    // COMPANY starts at offset 38, after 8 characters of DATE, 11 of ACCOUNT # and 19 of NAME.
    expected.replace(38, 7, "NEW CO ");
    EXPECT_EQ(OnDisk(2), expected) << "nothing else changed, the invoice slot kept";
    EXPECT_EQ(TopOnDisk(), "\"2\"\r\n\"0\"\r\n");
}

// The statements leave the index sorted by initials, where a position is no record
// number: an edit then changes its own record's entry and no other.
TEST_F(RecordEntryTest, AnEditAfterTheStatementsSortedTheIndexChangesItsOwnEntry) {
    // Sorted, the order is ADAMS (record 2), MOORE (3), ZED (1). An edit of record 1 that used its
    // number as a position would overwrite the entry of ADAMS, and the look up of 32100 below
    // would fail.
    Prepare({Customer("32900", "ZED,AL"), Customer("32100", "ADAMS,AL"),
             Customer("32500", "MOORE,AL")});
    Start();
    Menu('T', 1);  // the management report on the screen
    Key(Enter);
    Key(Esc);
    ASSERT_TRUE(AtMainMenu()) << platform.Screen();
    EXPECT_EQ(Index().entries[1].recordNumber, 2) << "sorted by initials";
    LookFor(2, "1");
    Key(' ');
    Code(kCode);
    platform.Key(Down);
    Keys("32901");
    Confirm();
    EXPECT_EQ(FieldOnDisk(1, kAccount), "32901");
    const struct {
        const char* account;
        int shown;  // -1: not in the file
    } lookUps[] = {{"32901", 1}, {"32100", 2}, {"32500", 3}, {"32900", -1}};
    for (const auto& lookUp : lookUps) {
        platform.pauseScreens.clear();
        LookFor(2, lookUp.account);
        EXPECT_EQ(Displayed(), lookUp.shown) << lookUp.account << platform.Screen();
        EXPECT_EQ(Paused(" NOT IN FILE "), lookUp.shown < 0) << lookUp.account;
        // Leaves whatever screen the look up ended on. Three tries bound the loop, so a screen
        // that will not close cannot hang the test.
        for (int i = 0; i < 3 && !AtMainMenu(); ++i) Key(Esc);
    }
}

// The form editor on the record form, called as the display calls it; keys, then Esc,
// Y and Esc at the option screen.
class RecordEntryForm : public ::testing::Test {
  protected:
    void SetUp() override {
        // The record screens and the soft keys are state shared by the whole process, so they are
        // set up anew for each test; no program start does it here.
        ResetRecordScreens();
        console::ClearSoftKeys();
        shell::DefineSoftKeys();
    }
    // Record 1 edited with the keys; the record as written.
    std::string Edited(const std::string& record, const std::function<void()>& keys) {
        // The order matters: the file has to exist and topRecord has to be set before the index is
        // rebuilt from them, and the record must be read before it is edited. EditRecord returns
        // only when the form is done, so all keys, including the closing Esc, Y and Esc, are
        // queued beforehand.
        folder.Write("record.dta", record);
        ResetCustomers(10);
        Records().topRecord = 1;
        RebuildIndex();
        Records().currentRecord = 1;
        ReadRecord();
        keys();
        platform.Key(Esc);
        platform.Key('Y');
        platform.Key(Esc);
        RecordEntry().clonePending = true;  // no security code
        EditRecord();
        return folder.Read("record.dta");
    }
    void Repeat(int16_t key, int times) {
        for (int i = 0; i < times; ++i) platform.Key(key);
    }
    // The record with one field changed.
    static std::string With(std::string record, int field, const std::string& text) {
        // Widths are counted from index 1, so the loop adds those of the fields in front: for NAME
        // 8 + 11 = 19. The new text is fitted to the field's width, which keeps the fields behind
        // it in place.
        int offset = 0;
        for (int i = 1; i < field; ++i) offset += kFieldWidths[i];
        record.replace(offset, kFieldWidths[field], FieldText(text, kFieldWidths[field]));
        return record;
    }

    // Declared before the platform, so the folder is made first and outlives it.
    headless::WorkFolder folder;
    headless::Platform platform;
};

TEST_F(RecordEntryForm, KeysOnTheRecordForm) {
    const std::string record = FullRecord();
    // Each case names the one field that may differ and its expected text. For example,
    // "12-31-2026" fills DATE with "12-31-20", then 2 and 6 each overwrite the last column, giving
    // "12-31-26". Twenty Enters from field 1 pass field 20 and land on DATE again.
    const struct {
        const char* what;
        std::function<void()> keys;
        int field;
        std::string text;
    } cases[] = {
        {"Insert on the full REMARKS line drops its last character",
         [&] { Repeat(Down, 17), platform.Key(Ins); }, 18, " " + kFullRemarks.substr(0, 49)},
        {"Delete on NAME", [&] { Repeat(Down, 2), platform.Key(Del); }, kName, "MITH,JOHN"},
        {"Backspace at column 1 does nothing", [&] { Repeat(Down, 2), platform.Key(Backspace); },
         kName, "SMITH,JOHN"},
        {"End goes to the 19th column of NAME",
         [&] { Repeat(Down, 2), platform.Key(End), platform.Type("X"); }, kName,
         "SMITH,JOHN        X"},
        {"Home", [&] { Repeat(Right, 4), platform.Key(Home), platform.Type("1"); }, 1, "17-01-26"},
        {"Enter on TAX RATE wraps to DATE", [&] { Repeat(Enter, 20), platform.Type("9"); }, 1,
         "97-01-26"},
        {"F9 on NAME puts back the name the form opened with and moves on",
         [&] { Repeat(Down, 2), platform.Type("JONES"), platform.Key(F9), platform.Type("Q"); },
         kCompany, "QCME TV"},
        {"typing past the end of DATE overwrites its last character",
         [&] { platform.Type("12-31-2026"); }, 1, "12-31-26"},
        {"control characters and characters above z are ignored",
         [&] {
             Repeat(Down, 2), platform.Key(1), platform.Key(26), platform.Key(Tab),
                 platform.Key(127), platform.Type("{|\x82\xff");
         },
         kName, "SMITH,JOHN"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Whole records are compared, so a key that also disturbed another field fails the case.
        EXPECT_EQ(Edited(record, c.keys), With(record, c.field, c.text));
    }
}

}  // namespace
}  // namespace customers
