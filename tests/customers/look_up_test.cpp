/*
 * Drives the customer look-up with scripted keys and clicks and judges it by what the headless
 * screen, printer and serial line received. The first fixture starts the whole program on ten
 * records and reaches the look-up through the main menu; the second calls ShowRecord and LookUp
 * directly on a file of three records. Input must be queued before such a direct call, which ends
 * by returning or, when it wants more input than was queued, by a ScriptEnded exception. Records()
 * and LookUpModes() are shared program state that outlives a single look-up, so several tests
 * check what one look-up leaves for the next.
 */
#include "customers/look_up.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "console/console.h"
#include "record_screens_fixture.h"
#include "shop/field_headings.h"
#include "shop/settings_files.h"

namespace customers {
namespace {

using namespace headless::key;

// Ten records: SMITH,JOHN (2), account 12 (3), account 32045 (4), SMITTY'S GARAGE as
// COMPANY (5), SMITH,ANN (7), record 9 deleted.
std::vector<std::string> TenRecords() {
    std::vector<std::string> records;
    // Without the changes below, record r has the account 33000 + r and the name DOE,r, so that
    // neither gets in the way of the searches for SMI or for small numbers.
    for (int r = 1; r <= 10; ++r)
        records.push_back(Customer(std::to_string(33000 + r), "DOE," + std::to_string(r)));
    // The vector counts from 0, so records[1] is record 2.
    records[1] = Customer("33002", "SMITH,JOHN");
    // Account 12 lies above the top record, 10; this is what lets a typed 12 mean the account and
    // not a record number.
    records[2] = Customer("12", "LOW,NUMBER");
    records[3] = Customer("32045", "BAKER,AL", "ACME");
    records[4] = Customer("33005", "KLEIN,OTTO", "SMITTY'S GARAGE");
    records[6] = Customer("33007", "SMITH,ANN");
    records[8] = Deleted();
    return records;
}

class LookUpTest : public RecordScreens {
  protected:
    void SetUp() override {
        Prepare(TenRecords());
        Start();
    }
    // Esc until the main menu is back (from the display or the prompt).
    void BackToMenu() {
        // How many Esc it takes depends on where the case ended. The limit of three turns a screen
        // that cannot be left into a failed assertion instead of an endless loop.
        for (int i = 0; i < 3 && !AtMainMenu(); ++i) Key(Esc);
        ASSERT_TRUE(AtMainMenu()) << platform.Screen();
    }
    // Takes exactly the 30 cells of the message, with the blank at either end, so callers must
    // compare with both blanks.
    std::string NextMatchLine() const { return platform.Text(1, 25, 30); }
};

TEST_F(LookUpTest, NameFindsTheHighestMatchFirstAndEnterWalksOnDown) {
    LookFor(1, "smi");
    EXPECT_EQ(Displayed(), 7);
    EXPECT_EQ(NextMatchLine(), " PRESS <Enter> for next match ");
    Key(Enter);
    EXPECT_EQ(Displayed(), 5);  // by COMPANY
    platform.Click(1, 40);      // the next-match line
    Idle();
    EXPECT_EQ(Displayed(), 2);
    // Below record 2 there is no further match. The search then ends with the message and the
    // prompt for another name, not with the main menu.
    Key(Enter);
    EXPECT_TRUE(Paused(" NOT IN FILE ")) << platform.Screen();
    EXPECT_TRUE(Shows(" Enter customer or company name.")) << platform.Screen();
    Key(Esc);
    EXPECT_TRUE(AtMainMenu()) << platform.Screen();
}

TEST_F(LookUpTest, EntriesAtThePrompt) {
    // Negative, so that they cannot be mistaken for a record number; the checks below tell the two
    // apart by c.shown > 0.
    const int kNotInFile = -2, kMainMenu = -3, kPrompt = -4;
    // In mode 2 a number up to the top record, 10, is shown directly and offers no next match; a
    // larger one is searched as an account, so 12 finds record 3 and 11 finds nothing. The entries
    // that begin with 0 or a minus sign lead to the main menu, even 0SMITH and 07, while .4 begins
    // with a point and ends as not found. The nextMatch column is compared just for cases that
    // show a record.
    const struct {
        int mode;
        const char* entry;
        int shown;  // a record number, or where the look-up ends
        bool nextMatch;
    } cases[] = {
        {2, "7", 7, false},
        {2, "9", 9, false},    // a deleted record is shown as it is
        {2, "1.5", 2, false},  // rounded, halves to even
        {2, "12", 3, true},    // above TopRecord: the account 12
        {2, "11", kNotInFile, true},
        {1, "32045", 4, true},  // numbers in the name mode too
        {2, "32045", 4, true},
        {2, "99999999", kNotInFile, true},
        {2, "99999999999", kNotInFile, true},
        {2, "1E99", kNotInFile, true},
        {1, "\x01sm\x1ai", 7, true},   // control characters are not typed
        {2, ".4", kNotInFile, false},  // no record number
        {2, "-5", kMainMenu, false},
        {2, "0", kMainMenu, false},
        {1, "0SMITH", kMainMenu, false},
        {2, "07", kMainMenu, false},
        {1, "ZZZ", kNotInFile, true},
        {1, "", kPrompt, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("mode ") + std::to_string(c.mode) + " entry \"" + c.entry + '"');
        // The recorded pauses pile up over the cases; without this a NOT IN FILE of an earlier
        // entry would count for this one.
        platform.pauseScreens.clear();
        LookFor(c.mode, c.entry);
        if (c.shown > 0) {
            EXPECT_EQ(Displayed(), c.shown) << platform.Screen();
            EXPECT_EQ(NextMatchLine() == " PRESS <Enter> for next match ", c.nextMatch);
            // A record shown becomes the last record, which mode 3 of the menu brings back.
            EXPECT_EQ(LookUpModes().lastRecord, c.shown);
        } else if (c.shown == kMainMenu) {
            EXPECT_TRUE(AtMainMenu()) << platform.Screen();
        } else {
            // An empty entry asks again without any message, so the pause must be missing there.
            EXPECT_EQ(Paused(" NOT IN FILE "), c.shown == kNotInFile);
            EXPECT_TRUE(Shows(c.mode == 1 ? " Enter customer or company name."
                                          : "  Enter record # or account #."))
                << platform.Screen();
            // A look-up that ends at the prompt forgets the last record, even though an earlier
            // case had set it.
            EXPECT_EQ(LookUpModes().lastRecord, 0);
        }
        // The program runs on through all the cases, and the next one starts from the main menu.
        BackToMenu();
    }
}

TEST_F(LookUpTest, AnEntryLongerThanTheFieldEndsItWhenFull) {
    Menu('L', 1);
    // No Enter is sent: the field takes eight characters and ends by itself. "SMITH,AN" still
    // tells SMITH,ANN (7) from SMITH,JOHN (2).
    Keys("smith,ann");  // the ninth character reaches the display: no command
    EXPECT_EQ(LookUpModes().entry, "SMITH,AN");
    EXPECT_EQ(Displayed(), 7);
}

TEST_F(LookUpTest, ModeThreeShowsTheLastRecordUntilALookUpFails) {
    LookFor(2, "5");
    Key(Esc);
    // Mode 3 asks for nothing and shows record 5 again, since leaving the display with Esc keeps
    // it as the last record.
    Menu('L', 3);
    EXPECT_EQ(Displayed(), 5);
    EXPECT_EQ(platform.Text(5, 27, 10), "KLEIN,OTTO");
    Key(Esc);

    // The failed search clears the last record, so the same menu choice now has nothing to show.
    LookFor(1, "NOBODY");
    EXPECT_TRUE(Paused(" NOT IN FILE "));
    Key(Esc);
    // Drops the tunes played so far, so that the list below holds just the one that comes with the
    // message.
    platform.tunes.clear();
    Menu('L', 3);
    EXPECT_EQ(platform.Text(14, 24, 32), " No Record is currently active. ");
    EXPECT_EQ(platform.tunes, std::vector<int>{2});
    EXPECT_EQ(Records().currentRecord, 0);
    Key(Enter);
    EXPECT_TRUE(AtMainMenu()) << platform.Screen();
}

TEST_F(LookUpTest, ScanningGoesByRecordNumber) {
    LookFor(2, "8");
    // Each step starts from the record the step before it reached, so the order matters: 8, 9, 10,
    // 9, 8, 7 and back to 8.
    const struct {
        int16_t key;
        int row, column;  // a click when key is 0
        int shown;
    } steps[] = {
        {Right, 0, 0, 9},  // the deleted record, as it is
        {'>', 0, 0, 10},   // up
        {Left, 0, 0, 9},   // down
        {'=', 0, 0, 8},    // down
        {0, 24, 25, 7},    // a click on "Scan down <<<<"
        {0, 24, 40, 8},    // a click on "up >>>>"
    };
    for (const auto& step : steps) {
        if (step.key != 0) {
            platform.Key(step.key);
        } else {
            platform.Click(step.row, step.column);
        }
        Idle();
        EXPECT_EQ(Displayed(), step.shown) << step.key << " " << step.column;
        if (step.shown == 9) {
            EXPECT_EQ(platform.Text(5, 27, 2), "~ ") << "shown unchanged";
        }
    }
    // From record 8 this passes 9 and 10 and asks for 11, one above the top.
    Key(Right);
    Key(Right);
    Key(Right);  // above TopRecord: the account 11, which no record has
    EXPECT_TRUE(Paused(" NOT IN FILE "));
    EXPECT_TRUE(Shows("  Enter record # or account #.")) << platform.Screen();
    Key(Esc);

    LookFor(2, "1");
    // The scan upwards has already recorded a NOT IN FILE, which would satisfy the check below on
    // its own.
    platform.pauseScreens.clear();
    // A typed "0" leads to the main menu, but " 0" begins with a blank and so runs as a search
    // that finds nothing. The prompt that follows is still that of mode 2, in which the look-up
    // began.
    Key(Left);  // record 0: a name search for " 0"
    EXPECT_TRUE(Paused(" NOT IN FILE "));
    EXPECT_TRUE(Shows("  Enter record # or account #.")) << platform.Screen();
}

TEST_F(LookUpTest, InvoiceCommandOpensTheMenuOverTheDisplay) {
    LookFor(2, "4");
    Key('D');
    EXPECT_TRUE(Shows("Read/Edit Invoices")) << platform.Screen();
    // Row 22 is the TAX RATE line of the display, which the menu does not cover.
    EXPECT_EQ(platform.Text(22, 27, 4), "0.06") << "the display stays beneath the menu";
    // This text belongs to the main screen; its absence shows that the menu was opened without
    // drawing that screen first.
    EXPECT_FALSE(Shows(" - Top of database")) << platform.Screen();
    Key(Esc);
    EXPECT_TRUE(AtMainMenu()) << platform.Screen();
    EXPECT_TRUE(Shows(" - Top of database")) << "the next pass draws the main screen";
    EXPECT_FALSE(LookUpModes().goToInvoice);

    // A click on a slot skips the menu: the slot is opened at once, even when empty.
    LookFor(2, "4");
    platform.pauseScreens.clear();
    // A slot has two lines and a rule below it, starting at row 4: A is on rows 4 and 5, B on 7
    // and 8, C on 10 and 11, D on 13 and 14.
    platform.Click(11, 70);  // the second line of slot C
    Idle();
    EXPECT_TRUE(Paused(" No Invoice C in Record # 4 ")) << platform.Screen();
    EXPECT_TRUE(Shows(" Enter Invoice A, B, C, or D ")) << platform.Screen();
    // The request to go straight to a slot is used up by then; left set, it would also apply to
    // the next invoice command.
    EXPECT_FALSE(LookUpModes().goToInvoice);
}

// The display, called as other screens call it, on record 2 of three.
class LookUpDisplay : public ::testing::Test {
  protected:
    void SetUp() override {
        ResetRecordScreens();
        int mouse = 0;
        // The program's own start-up is not run in this fixture, so the mouse and the customer
        // state are prepared by hand.
        console::MouseReset(mouse);
        folder.Write("record.dta",
                     Customer("33001", "ADAMS") +
                         RecordImage({{2, "33002"}, {3, "BROWN,BOB"}, {7, "555-0100"}}) +
                         Customer("33003", "CLARK"));
        ResetCustomers(100);
        // The rebuild reads records up to topRecord, so the top has to be set first, and
        // ResetCustomers has to come before both.
        Records().topRecord = 3;
        RebuildIndex();
    }
    // The display of record 2 after the keys, until it returns or waits for more.
    void ShowAfter(const std::vector<int16_t>& keys) {
        // Starts each call with a clean state, so that the flags checked afterwards were set by
        // this call.
        LookUpModes() = LookUpState{};
        Records().currentRecord = 2;
        ReadRecord();
        // ShowRecord waits for input inside the call, so all keys are queued beforehand.
        for (int16_t key : keys) platform.Key(key);
        try {
            ShowRecord();
            returned = true;
        } catch (const headless::ScriptEnded&) {
            // The display asked for more input than was queued. The screen stays as it was at that
            // moment, which is what the tests then look at.
            returned = false;
        }
    }
    bool Shows(std::string_view text) const {
        return platform.Screen().find(text) != std::string::npos;
    }

    headless::WorkFolder folder;
    headless::Platform platform;
    bool returned = false;
};

TEST_F(LookUpDisplay, KeysAndClicks) {
    // Marks a case that clicks; it is never sent as a key.
    const int16_t kClick = 0;
    // F10 and the letter d ask for the invoice menu without a slot, while a click on a slot also
    // names it. Where shows is a text, the call was still waiting with that text on screen: a scan
    // to another record or a key that is no command stays within the display.
    const struct {
        const char* what;
        std::vector<int16_t> keys;  // kClick: a click at row, column
        int row, column;
        const char* shows;  // nullptr: the function returned to its caller
        bool invoiceMenu;
        char slot;
    } cases[] = {
        {"F10", {F10}, 0, 0, nullptr, true, ' '},
        {"letter d", {'d'}, 0, 0, nullptr, true, ' '},
        {"Esc", {Esc}, 0, 0, nullptr, false, ' '},
        {"F6", {F6}, 0, 0, " (1) Clone entire record. ", false, ' '},
        {"letter c", {'c'}, 0, 0, " (1) Clone entire record. ", false, ' '},
        {"@", {'@'}, 0, 0, " (1) Clone entire record. ", false, ' '},
        {"F4", {F4}, 0, 0, "Please Enter Security Code.", false, ' '},
        {"letter b", {'b'}, 0, 0, "Please Enter Security Code.", false, ' '},
        {"blank", {' '}, 0, 0, "Please Enter Security Code.", false, ' '},
        {"Tab", {Tab}, 0, 0, "PICK UP PHONE HANDSET", false, ' '},
        {"letter M", {'M'}, 0, 0, "PICK UP PHONE HANDSET", false, ' '},
        {"Down", {Down}, 0, 0, " Is printer ON-LINE?  (Y/N) ", false, ' '},
        {"letter P, answered n", {'P', 'n'}, 0, 0, "RECORD # 2 ", false, ' '},
        {"Right", {Right}, 0, 0, "RECORD # 3 ", false, ' '},
        {">", {'>'}, 0, 0, "RECORD # 3 ", false, ' '},
        {"Left", {Left}, 0, 0, "RECORD # 1 ", false, ' '},
        {"=", {'='}, 0, 0, "RECORD # 1 ", false, ' '},
        {"no command: the lines drawn again", {'x'}, 0, 0, "RECORD # 2 ", false, ' '},
        {"Ctrl+A is no command", {1}, 0, 0, "RECORD # 2 ", false, ' '},
        {"a graphic character is no command", {254}, 0, 0, "RECORD # 2 ", false, ' '},
        {"click on slot A, line 2", {kClick}, 5, 70, nullptr, true, 'A'},
        {"click on slot D, line 1", {kClick}, 13, 59, nullptr, true, 'D'},
        {"click on a rule", {kClick}, 6, 60, "RECORD # 2 ", false, ' '},
        {"click <Esc> Main", {kClick}, 23, 12, nullptr, false, ' '},
        {"click <spc> Edit", {kClick}, 23, 30, "Please Enter Security Code.", false, ' '},
        {"click <F6> Clone", {kClick}, 23, 40, " (1) Clone entire record. ", false, ' '},
        {"click <F4> Delete", {kClick}, 23, 55, "Please Enter Security Code.", false, ' '},
        {"click <Tab> Dial", {kClick}, 23, 70, "PICK UP PHONE HANDSET", false, ' '},
        {"click between two commands", {kClick}, 23, 22, "RECORD # 2 ", false, ' '},
        {"click Scan down", {kClick}, 24, 20, "RECORD # 1 ", false, ' '},
        {"click up", {kClick}, 24, 44, "RECORD # 3 ", false, ' '},
        {"click Invoice <F10>", {kClick}, 24, 59, nullptr, true, ' '},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The platform lives through all the cases, so what an earlier one dialled or printed must
        // be dropped.
        platform.serialSent.clear();
        platform.printed.clear();
        if (c.keys[0] == kClick) {
            // The click is queued before the call in the same way as a key, and ShowAfter then
            // adds none.
            platform.Click(c.row, c.column);
            ShowAfter({});
        } else {
            ShowAfter(c.keys);
        }
        EXPECT_EQ(returned, c.shows == nullptr);
        if (c.shows) {
            EXPECT_TRUE(Shows(c.shows)) << platform.Screen();
        }
        EXPECT_EQ(LookUpModes().openInvoiceMenu, c.invoiceMenu);
        // The flag to go straight to an invoice belongs with a chosen slot, so it must be false
        // wherever the slot is blank.
        EXPECT_EQ(LookUpModes().goToInvoice, c.slot != ' ');
        EXPECT_EQ(LookUpModes().invoiceSlot, c.slot);
        const std::string shows = c.shows ? c.shows : "";
        // The printer question must stand in the one case that stops at it. After P and n it has
        // to be gone again, with the record redrawn.
        EXPECT_EQ(Shows(" Is printer ON-LINE?"), shows == " Is printer ON-LINE?  (Y/N) ");
        const bool dialled = shows == "PICK UP PHONE HANDSET";
        if (dialled) {  // the whole TELEPHONE field, as the dialler is given it
            // The blank after the number comes from the padding of the field, which is sent along.
            EXPECT_TRUE(platform.serialSent.starts_with("atdt555-0100 ")) << platform.serialSent;
        } else {
            EXPECT_EQ(platform.serialSent, "");
        }
        // No case here prints: Down stops at the question, and P is answered with n.
        EXPECT_EQ(platform.printed, "");
    }
}

TEST_F(LookUpDisplay, ClaimCheckPrintsTheRecordOnScreenAndWaitsAgain) {
    ShowAfter({Down, 'y'});
    // Printing does not end the display; it waits for the next command, and the script is empty.
    EXPECT_FALSE(returned);
    EXPECT_NE(platform.printed.find("-Customer Claim Check-"), std::string::npos);
    EXPECT_NE(platform.printed.find("BROWN,BOB"), std::string::npos);
    EXPECT_TRUE(Shows("RECORD # 2 ")) << platform.Screen();
}

TEST_F(LookUpDisplay, JunkInARecordIsShownAndNothingIsWritten) {
    std::string junk = RecordImage({{2, "33002"}, {7, "555-0100"}});
    // NAME starts at byte 19, after 8 and 11 bytes of earlier fields, and COMPANY at byte 38. The
    // 60 bytes run through both and 11 bytes beyond. The values rise by 5 and wrap round after
    // 255, so they cover control characters, letters and bytes above 127.
    for (int i = 0; i < 60; ++i) junk[19 + i] = static_cast<char>(i * 5);  // NAME, COMPANY
    junk[0] = '\0';
    // The index is the length of the customer part, so this is the first byte behind it.
    junk[kCustomerPartLength] = '\xff';
    folder.Write("record.dta", Customer("33001", "ADAMS") + junk + Customer("33003", "CLARK"));
    const std::string file = folder.Read("record.dta");
    // The file was replaced behind the index, so the entries must be made again for the search
    // below to meet the junk.
    RebuildIndex();
    ShowAfter({});
    // COMPANY begins at i = 19, so its first bytes are 95, 100 and 105: "_di".
    EXPECT_EQ(platform.Text(6, 27, 3), "_DI") << "COMPANY as read, upper-cased";
    // The length is needed because the first character is a zero byte.
    EXPECT_EQ(platform.Text(5, 27, 2), std::string("\0\x05", 2));
    ShowAfter({Esc});
    EXPECT_TRUE(returned);
    // The company begins "_D" in capitals, so "_X" fails on its second character, after the record
    // has been read.
    platform.Type("_x");  // passes the filter on the COMPANY initial: the junk is read
    platform.Key(Enter);
    platform.Key(Esc);
    LookUp(1);
    EXPECT_TRUE(
        std::any_of(platform.pauseScreens.begin(), platform.pauseScreens.end(),
                    [](const std::string& s) { return s.find(" NOT IN FILE ") != s.npos; }));
    // Showing and searching the junk must leave the file as it was, byte for byte.
    EXPECT_EQ(folder.Read("record.dta"), file);
}

// Record 2 with slots A and C filled, found by name; TAX RATE blank.
TEST_F(LookUpDisplay, ScreenCellByCell) {
    // In the second list slot A has the numbers 1 to 4 and slot C 9 to 12; 5 to 8 and 13 to 16 are
    // not set, which leaves slots B and D empty on screen. Number 17 does not appear in the
    // display at all.
    folder.Write("record.dta", Customer("33001", "ADAMS") +
                                   RecordImage({{1, "07-01-26"},
                                                {2, "32045"},
                                                {3, "SMITH,JOHN"},
                                                {4, "ACME TV"},
                                                {5, "12 ELM ST"},
                                                {6, "SPRINGFIELD,IL,62701"},
                                                {7, "555-0100"},
                                                {12, "NO PICTURE"},
                                                {18, "CALL FIRST"}},
                                               {{1, "1001"},
                                                {2, "07-02-26"},
                                                {3, "127.20"},
                                                {4, "27.20"},
                                                {9, "1005"},
                                                {10, "07-09-26"},
                                                {11, "50.00"},
                                                {12, "0.00"},
                                                {17, "7.20"}}) +
                                   Customer("33003", "CLARK"));
    // The search by name goes through the index, which still holds BROWN,BOB for record 2 until it
    // is rebuilt.
    RebuildIndex();
    platform.Type("smith");
    platform.Key(Enter);
    // No key follows the Enter, so the look-up ends while the display waits and the finished
    // screen can be compared.
    EXPECT_THROW(LookUp(1), headless::ScriptEnded);

    const std::vector<std::string> expected = {
        "                         PRESS <Enter> for next match",
        "                                RECORD # 2                      Invoices:",
        "                  DATE:   07-01-26                         INV#/amt. DATE/$due",
        "            ACCOUNT # :   32045                            1001      07-02-26",
        "         NAME/Last,1st:   SMITH,JOHN                       127.20    27.20",
        "          COMPANY NAME:   ACME TV                         ---------------------",
        "               ADDRESS:   12 ELM ST",
        "           CITY,ST,ZIP:   SPRINGFIELD,IL,62701",
        "           TELEPHONE/s:   555-0100                        ---------------------",
        "            TRANS.TYPE:                                    1005      07-09-26",
        "            DEPT.CODES:                                    50.00     0.00",
        "            MANUF/TYPE:                                   ---------------------",
        "             ID#/PO#/s:",
        "               PROBLEM:   NO PICTURE",
        "              EST.AMT.:                                   ---------------------",
        "            EST.STATUS:",
        "              PROPOSED:",
        "                ACTION:",
        "          TRANS.STATUS:",
        "               REMARKS:   CALL FIRST",
        "          TAX EXEMPT #:",
        "              TAX RATE:   0.06",
        "          <Esc> Main / <spc> Edit / <F6> Clone / <F4> Delete / <Tab> Dial",
        "                    Scan down <<<< / up >>>> / Invoice <F10>",
        "",
    };
    for (int row = 1; row <= 25; ++row) {
        std::string shown = platform.Row(row);
        // On a blank row nothing is found and npos + 1 wraps to 0, so the whole row is erased and
        // equals "".
        shown.erase(shown.find_last_not_of(' ') + 1);
        EXPECT_EQ(shown, expected[row - 1]) << "row " << row;
    }
    EXPECT_EQ(Records().record.fields[20], "0.06") << "the default, in memory only";

    // The low four bits are the foreground, the next three the background and 0x80 is blinking:
    // 0x74 is 4 on 7, and 0x8A is blinking 10. Neighbouring cells are checked in pairs to pin down
    // where a colour ends, as at columns 74 and 75 of row 23.
    const struct {
        int row, column, attribute;
    } cells[] = {
        {1, 25, 0x8A},                                  // next match: blinking light green
        {2, 33, 0x07},  {2, 64, 0x70},  {3, 60, 0x74},  // " Invoices: ", its heading
        {3, 6, 0x70},   {3, 25, 0x70},  {3, 26, 0x07},  // a heading and the blank behind it
        {5, 27, 0x07},  {4, 59, 0x07},  {4, 60, 0x70},  {5, 77, 0x70},  // a slot
        {6, 59, 0x07},  {7, 60, 0x70},                                  // a rule, an empty slot
        {23, 10, 0x17}, {23, 74, 0x17}, {23, 75, 0x07},                 // command line: 7 on 1
        {24, 20, 0x20}, {24, 61, 0x20}, {24, 62, 0x07},                 // scan line: 0 on 2
    };
    for (const auto& cell : cells) {
        EXPECT_EQ(platform.Attribute(cell.row, cell.column), cell.attribute)
            << "row " << cell.row << ", column " << cell.column;
    }

    // Mode 7 is the monochrome text mode, in which the coloured lines must come out differently.
    shell::MainLoop().videoMode = 7;
    Records().currentRecord = 2;
    ShowAfter({});
    // MainLoop() is not a member of the fixture and is not made anew with it, so the mode is set
    // back here.
    shell::MainLoop().videoMode = 3;
    // The command and scan lines, 0x17 and 0x20 in colour, both become reverse video, 0x70; the
    // heading on row 3 changes from 0x74 to a bright 10 on black.
    for (const auto& [row, column] : {std::pair{23, 10}, {24, 20}, {3, 60}})
        EXPECT_EQ(platform.Attribute(row, column), row == 3 ? 10 : 0x70) << row;
}

}  // namespace
}  // namespace customers
