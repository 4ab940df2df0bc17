// The main program from its start to its exit, driven like a user at the keyboard.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "core/change_journal.h"
#include "customers/customer_index.h"
#include "customers/record_file.h"
#include "inventory/stock_file.h"
#include "shell/main_program.h"
#include "shop/main_loop.h"
#include "shop/settings_files.h"
#include "support/case_names.h"
#include "support/data_folder.h"
#include "support/file_faults.h"
#include "support/headless.h"

namespace {

using headless::key::Down;
using headless::key::End;
using headless::key::Enter;
using headless::key::Esc;
using headless::key::Right;

// Drives the whole program through its keyboard and screen. The program runs while the test goes
// on: Start launches it, and after a key WaitIdle holds the test until the program waits for input
// again, so the screen is looked at only when it is complete. WaitIdle gives false once the
// program has ended. The usual order is PrepareSettings, further files, Start,
// PassTitleAndWelcome, keys and checks, then ExitProgram before the exit code is read.
class StartUp : public ::testing::Test {
  protected:
    // Declared before the platform and therefore destroyed after it.
    headless::WorkFolder folder;
    headless::Platform platform;

    // Settings files present, so that start-up shows no message of its own.
    void PrepareSettings(int topRecord) {
        headless::PrepareDataFolder(folder);
        // Written after the prepared folder, so that the count asked for stands. For 3 the file
        // holds "3" and "0" on two lines, the form in which Exit is expected to write it back.
        folder.Write("toprec.dta", "\"" + std::to_string(topRecord) + "\"\r\n\"0\"\r\n");
    }

    void Start(std::vector<std::string> args = {}) {
        // The arguments are captured by value because Start returns while the program is still
        // running.
        platform.Start([args] { return shell::RunMainProgram(args); });
        ASSERT_TRUE(platform.WaitIdle()) << platform.Screen();
    }

    // From the title screen through the welcome screen to the main menu.
    void PassTitleAndWelcome() {
        platform.Key(Enter);  // title screen
        ASSERT_TRUE(platform.WaitIdle()) << platform.Screen();
        platform.Key(Enter);  // welcome screen
        ASSERT_TRUE(platform.WaitIdle()) << platform.Screen();
    }

    // Index of the first pause screen holding the text after position from, or -1.
    int PauseScreenWith(const std::string& text, int from = 0) const {
        // The search includes position from itself, so two texts on the same pause screen count as
        // being in order.
        const auto& screens = platform.pauseScreens;
        for (int i = from; i < static_cast<int>(screens.size()); ++i)
            if (screens[i].find(text) != std::string::npos) return i;
        return -1;
    }

    void ExitOnAFullDisk(const std::string& file, int fullDiskFromStep);

    // Alt-E and Enter bring up the question whether to exit, and Y may be typed only once it is
    // waiting. Stop follows instead of WaitIdle, which would report a program that has ended as a
    // failure.
    void ExitProgram() {
        platform.AltKey('E');
        platform.Key(Enter);
        ASSERT_TRUE(platform.WaitIdle()) << platform.Screen();
        platform.Type("Y");
        platform.Stop();
    }
};

// A damaged change counter, found so at the start or damaged while the program runs
// (another program's counter write cut short): written afresh, told once, and the
// folder read again.
TEST_F(StartUp, ADamagedChangeCounterIsWrittenAfreshAndToldOnce) {
    const std::string notice = " The change counter was damaged - the folder was read again. ";
    const std::string counter(core::kChangeCounterFile);
    const auto notices = [&] {
        return std::count_if(
            platform.pauseScreens.begin(), platform.pauseScreens.end(),
            [&](const std::string& screen) { return screen.find(notice) != std::string::npos; });
    };
    const auto nextPass = [&] {
        platform.AltKey('L');
        platform.Key(Esc);
        ASSERT_TRUE(platform.WaitIdle()) << platform.Screen();
    };
    headless::PrepareDataFolder(folder, {headless::Customer("33001", "ADAMS,ANN")});
    folder.Write(counter, "\"12x\"\r\n");
    Start();
    PassTitleAndWelcome();
    EXPECT_EQ(notices(), 1);
    EXPECT_EQ(folder.Read(counter).size(), 24u);
    nextPass();
    EXPECT_EQ(notices(), 1);

    platform.pauseScreens.clear();
    folder.Write("record.dta",
                 folder.Read("record.dta") + headless::Customer("33002", "BAKER,BOB"));
    folder.Write("toprec.dta", "\"2\"\r\n\"0\"\r\n");
    folder.Write(counter, std::string(30, '9'));
    nextPass();
    EXPECT_EQ(notices(), 1);
    EXPECT_EQ(folder.Read(counter).size(), 24u);
    EXPECT_NE(platform.Screen().find(" - Top of database: Record #  2  - "), std::string::npos)
        << platform.Screen();
    nextPass();
    EXPECT_EQ(notices(), 1);
}

TEST_F(StartUp, EmptyFolderShowsEveryMissingFileInOrderAndRunsTheHeaderEditor) {
    Start();
    const std::vector<std::string> messages = {
        " Maximum number of data-base records permitted",
        "NO SECURITY CODE FOUND...",
        "No Invoice closing remark found - Default will be utilized...",
        " NO INVENTORY RECORDS FOUND...",
        "No color preference - Default will be utilized...",
    };
    // Carries the position of the last message found into the next search, so the messages must
    // appear in the order of the list. A missing one gives -1 and ends the test before that is
    // used as a start.
    int at = 0;
    for (const std::string& message : messages) {
        at = PauseScreenWith(message, at);
        ASSERT_GE(at, 0) << message;
    }
    EXPECT_EQ(PauseScreenWith("482"), -1) << "the note never shows the default code";

    platform.Key(Enter);  // title screen
    ASSERT_TRUE(platform.WaitIdle());
    EXPECT_GE(PauseScreenWith(" No Company Header found "), 0);
    EXPECT_NE(platform.Screen().find("(E)dit or (N)ew Co. header?"), std::string::npos);
    // Leaves the header editor without typing a header; the file is written all the same, and
    // start-up goes on to the index and the welcome screen.
    platform.Key(Esc);
    ASSERT_TRUE(platform.WaitIdle());
    EXPECT_TRUE(folder.Exists("cohead.dta"));
    EXPECT_GE(PauseScreenWith(" NO RECORDS CURRENTLY INDEXED... "), 0);
    EXPECT_NE(platform.Row(3).find("For Pop-up Memo-Pad, Press <F8> at any time."),
              std::string::npos);

    platform.Key(Enter);  // welcome screen
    ASSERT_TRUE(platform.WaitIdle());
    EXPECT_NE(platform.Row(1).find("Look-up  Create  Search"), std::string::npos);
    EXPECT_NE(platform.Row(19).find(" - Top of database: Record #  0  - "), std::string::npos);
}

// Three items out of order, a NaN price, and a part record behind them.
TEST_F(StartUp, LoadsAndSortsTheStockIndexOfADamagedFile) {
    PrepareSettings(0);
    // Builds one stock record of 111 bytes: the code padded to 14, 85 blanks, two zero bytes, the
    // price as a four-byte float at offset 101, and six zero bytes. The replace puts zeros over
    // the four blanks at offset 57.
    auto item = [](const std::string& code, const std::string& price) {
        std::string record = code + std::string(14 - code.size(), ' ') + std::string(85, ' ');
        record.replace(57, 4, std::string(4, '\0'));
        return record + std::string(2, '\0') + price + std::string(6, '\0');
    };
    // The floats are little-endian, and their lengths are given because they begin with zero
    // bytes. 00 00 C0 7F is a NaN and 00 00 48 41 is 12.5. The file has 3 * 111 + 4 = 337 bytes,
    // and the four left over must not count as a fourth item.
    folder.Write("STOCK.DAT", item("WIDGET", std::string("\0\0\xc0\x7f", 4)) +
                                  item("100", std::string(4, '\0')) +
                                  item("ABC", std::string("\0\0\x48\x41", 4)) + "PART");
    Start();
    PassTitleAndWelcome();
    EXPECT_EQ(PauseScreenWith("NO INVENTORY RECORDS FOUND"), -1);
    const auto& stock = inventory::Stock();
    ASSERT_EQ(stock.count, 3);
    // Record numbers in the order of their codes: 100 is record 2, ABC is record 3 and WIDGET is
    // record 1. The index counts from 1, the list here from 0.
    const std::vector<int> order = {2, 3, 1};
    for (int p = 1; p <= 3; ++p) EXPECT_EQ(stock.index[p].recordNumber, order[p - 1]);
    // Typed in small letters, the code must still find WIDGET.
    std::string code = "widget";
    inventory::StockRecord record;
    ASSERT_TRUE(inventory::FindStockItem(code, record));
    EXPECT_EQ(record.unitPrice, 0) << "a NaN price reads as 0";
    EXPECT_NE(platform.Row(1).find("Look-up  Create  Search"), std::string::npos);
    ExitProgram();
    EXPECT_EQ(platform.ExitCode(), 0);
}

TEST_F(StartUp, RebuildsTheIndexWhenNoIndexFileIsThere) {
    PrepareSettings(3);
    folder.Write("record.dta", headless::Customer("40001", "SMITH,JOHN", "SMITTY'S") +
                                   headless::DeletedRecord() +
                                   headless::Customer("40003", "JONES", "ACME"));
    Start();
    PassTitleAndWelcome();
    EXPECT_GE(PauseScreenWith(" Customer Index Does Not Exist. "), 0);
    const auto& entries = customers::Index().entries;
    // The key is made of the first letters of the name and the company: SMITH,JOHN and SMITTY'S
    // give "SS". The deleted record keeps its place in the index under a key that starts with a
    // tilde.
    EXPECT_EQ(std::string(entries[1].key, 2), "SS");
    EXPECT_EQ(entries[2].key[0], '~');
    EXPECT_EQ(entries[3].account, 40003.0f);

    ExitProgram();
    EXPECT_EQ(platform.ExitCode(), 0);
    // Three entries of 8 bytes, the deleted record's included.
    EXPECT_EQ(folder.Read("nameindx.dat").size(), 3u * 8);
    EXPECT_EQ(folder.Read("toprec.dta"), "\"3\"\r\n\"0\"\r\n");
}

// The file stays for the other counters, which read it when this one changes a record.
TEST_F(StartUp, LoadsTheIndexFileAndKeepsIt) {
    PrepareSettings(1);
    folder.Write("record.dta", headless::Customer("40001", "SMITH", "ACME"));
    // Entry 1 as the last exit left it: record 1, key "ZZ", account 7.
    const std::string loaded("\x01\x00ZZ\x00\x00\xe0\x40", 8);
    folder.Write("nameindx.dat", loaded);
    Start();
    PassTitleAndWelcome();
    EXPECT_EQ(folder.Read("nameindx.dat"), loaded);
    EXPECT_EQ(std::string(customers::Index().entries[1].key, 2), "ZZ");
    EXPECT_EQ(customers::Index().entries[1].account, 7.0f);
    EXPECT_EQ(PauseScreenWith("Rebuilding"), -1);
}

TEST_F(StartUp, ExitRightAfterStartUpKeepsTheIndexAsLoaded) {
    PrepareSettings(1);
    folder.Write("record.dta", headless::Customer("40001", "SMITH", "ACME"));
    const std::string loaded("\x01\x00ZZ\x00\x00\xe0\x40", 8);  // not the record's "SA"
    folder.Write("nameindx.dat", loaded);
    Start();
    PassTitleAndWelcome();
    ExitProgram();
    // Exit must write the entries as they are in memory. An index built again from the records
    // would hold "SA" here.
    EXPECT_EQ(folder.Read("nameindx.dat"), loaded);
}

// The counters alone tell how many records there are.
TEST_F(StartUp, WithoutTheCountersFileTheDatabaseLooksEmpty) {
    PrepareSettings(0);
    // Takes away the counters just written. The record file holds a customer, yet nothing is
    // indexed and the top record is 0.
    std::remove("toprec.dta");
    folder.Write("record.dta", headless::Customer("40001", "SMITH", "ACME"));
    Start();
    PassTitleAndWelcome();
    EXPECT_GE(PauseScreenWith(" NO RECORDS CURRENTLY INDEXED... "), 0);
    EXPECT_EQ(PauseScreenWith("Rebuilding"), -1);
    EXPECT_EQ(PauseScreenWith("No Tax Rate"), -1) << "an empty database asks for no tax rate";
    EXPECT_NE(platform.Row(19).find("Record #  0  - "), std::string::npos) << platform.Row(19);
}

// Records entered into an empty database take the shop's rate, not an empty one.
TEST_F(StartUp, EmptyDatabaseStillTakesTheStoredTaxRate) {
    PrepareSettings(0);
    folder.Write("taxdef.dat", "\"0.07\"\r\n");
    Start();
    PassTitleAndWelcome();
    EXPECT_EQ(shell::ProgramSettings().defaultTaxRate, "0.07");
}

// An index file of the records that were there before would come back, stale, at the
// next start after this run wrote a record and crashed.
TEST_F(StartUp, EmptyDatabaseDoesNotKeepAnOldIndexFile) {
    PrepareSettings(0);
    folder.Write("nameindx.dat", std::string("\x01\x00ZZ\x00\x00\xe0\x40", 8));
    Start();
    PassTitleAndWelcome();
    // With a top record of 0 no entry is wanted from the file, but it must be deleted just as when
    // it is loaded.
    EXPECT_FALSE(folder.Exists("nameindx.dat"));
}

TEST_F(StartUp, TopRecordAboveTheCapacityIsLowered) {
    PrepareSettings(500);
    // A record takes 28 bytes of the free memory, so 8400 bytes hold 300 records and the stored
    // 500 comes down to 300.
    platform.SetFreeMemory(28 * 300);
    Start();
    PassTitleAndWelcome();
    EXPECT_NE(platform.Row(19).find("Record #  300  - "), std::string::npos) << platform.Row(19);
}

TEST_F(StartUp, CapacityMessageOnlyAboveOneHundredRecords) {
    const std::pair<int, bool> cases[] = {{100, false}, {101, true}};
    for (const auto& [capacity, shown] : cases) {
        SCOPED_TRACE(capacity);
        PrepareSettings(0);
        // Both rounds use the same platform, so the first one's screens are cleared before the
        // search.
        platform.pauseScreens.clear();
        // The 27 bytes on top are one short of another record, so the division must round down:
        // 2827 / 28 gives 100 and 2855 / 28 gives 101.
        platform.SetFreeMemory(28 * capacity + 27);
        Start();
        const int at = PauseScreenWith(" Maximum number of data-base records permitted");
        EXPECT_EQ(at >= 0, shown);
        if (shown) {
            EXPECT_NE(platform.pauseScreens[at].find("memory is  101 "), std::string::npos);
        }
        // The program still waits at the title screen and has to be stopped before the next round
        // starts another.
        platform.Stop();
    }
}

// Esc runs no item; the main screen is drawn afresh, each line at its place and colour.
TEST_F(StartUp, EscInTheMenuRedrawsTheMainScreen) {
    PrepareSettings(0);
    Start();
    PassTitleAndWelcome();
    platform.AltKey('L');
    platform.Key(Esc);
    ASSERT_TRUE(platform.WaitIdle());
    // The attribute is foreground + 16 * background, and 9 & 7 is 1, which makes 23.
    const int bar = 7 + 16 * 1;  // 7 on 9: the background keeps its low three bits
    struct Line {
        int row, column;
        std::string text;
        int attribute;
    };
    const Line lines[] = {
        {24, 4, " Then use <crsr keys> to highlight option... And press <Enter> to select. ", bar},
        {21, 31, " Free Ram: ", bar},
        {19, 22, " - Top of database: Record #  0  - ", 7},
        {10, 21, " Press <F1> for menu-sensitive help. ", 7},
        {23, 6, " To start the menu, <CRSR> or press Alt-L, C, S, O, I, A, U, N, T, E ", bar},
    };
    for (const Line& line : lines) {
        SCOPED_TRACE(line.text);
        // Rows and columns count from 1, and just as many cells are read as the expected text has
        // characters.
        EXPECT_EQ(platform.Text(line.row, line.column, static_cast<int>(line.text.size())),
                  line.text);
        EXPECT_EQ(platform.Attribute(line.row, line.column), line.attribute);
    }
    EXPECT_EQ(platform.Text(12, 40, 1), "\xb0");
    EXPECT_EQ(platform.Attribute(12, 40), 9) << "the shade in the screen colour";
    EXPECT_FALSE(folder.Exists("nameindx.dat")) << "no item ran";
}

TEST_F(StartUp, SlashBGivesTheMonochromeColours) {
    PrepareSettings(0);
    Start({"/b"});
    PassTitleAndWelcome();
    // 112 is 7 * 16 + 0, black on light grey.
    EXPECT_EQ(platform.Attribute(1, 79), 112);  // the bar beside the open title
    EXPECT_EQ(shell::MainLoop().menuColours.numbers[4], 15);
}

TEST_F(StartUp, ExitAnsweredNoReturnsToTheMenuAndYesSavesTheFiles) {
    PrepareSettings(0);
    Start();
    PassTitleAndWelcome();
    platform.AltKey('E');
    platform.Key(Enter);
    ASSERT_TRUE(platform.WaitIdle());
    // The question's frame covers its last blank.
    EXPECT_EQ(platform.Text(8, 11, 43), " Are you sure you want to exit the program?");
    EXPECT_EQ(platform.Attribute(8, 11), 0x80 | 10) << "26 is blinking light green on black";
    platform.Type("N");
    ASSERT_TRUE(platform.WaitIdle());
    EXPECT_NE(platform.Row(1).find("Look-up"), std::string::npos);
    // Exit saves after the answer and not before it: a No leaves no index file behind.
    EXPECT_FALSE(folder.Exists("nameindx.dat"));

    ExitProgram();
    EXPECT_EQ(platform.ExitCode(), 0);
    // The index file is written even when there are no records.
    EXPECT_TRUE(folder.Exists("nameindx.dat"));
    EXPECT_EQ(folder.Read("toprec.dta"), "\"0\"\r\n\"0\"\r\n");
}

// A file Exit cannot save keeps the program running and the files on the disk as they
// were; once the disk takes them again, Exit ends the program.
void StartUp::ExitOnAFullDisk(const std::string& file, int fullDiskFromStep) {
    PrepareSettings(1);
    folder.Write("record.dta", headless::Customer("33001", "SMITH"));
    headless::FaultyFiles files;
    Start();
    PassTitleAndWelcome();
    const std::string index = folder.Read("nameindx.dat");  // saved by the rebuild
    files.Arm(headless::FaultyFiles::Fault::FullDisk, fullDiskFromStep);
    platform.AltKey('E');
    platform.Key(Enter);
    ASSERT_TRUE(platform.WaitIdle());
    platform.Type("Y");
    ASSERT_TRUE(platform.WaitIdle()) << "the program ended";
    EXPECT_NE(platform.Row(12).find(file + " could not be saved - the program did not end."),
              std::string::npos)
        << platform.Screen();
    EXPECT_EQ(folder.Read("toprec.dta"), "\"1\"\r\n\"0\"\r\n");
    EXPECT_EQ(folder.Read("nameindx.dat"), index);
    platform.Key(Enter);
    ASSERT_TRUE(platform.WaitIdle());
    EXPECT_NE(platform.Row(1).find("Look-up"), std::string::npos) << platform.Screen();

    files.Arm(headless::FaultyFiles::Fault::None, 0);
    ExitProgram();
    EXPECT_EQ(platform.ExitCode(), 0);
    EXPECT_EQ(folder.Read("nameindx.dat").size(), 8u);
}

TEST_F(StartUp, ExitThatCannotSaveTheCountersSaysSoAndStays) {
    // The counters are saved before the index, so a disk full from the first step stops Exit at
    // toprec.dta.
    ExitOnAFullDisk("toprec.dta", 1);
}

// The counters take four steps: write, sync, rename and the folder's sync.
TEST_F(StartUp, ExitThatCannotSaveTheIndexSaysSoAndStays) {
    // Step 5 is the first one after the counters' four, so toprec.dta is stored and the index is
    // the file that fails.
    ExitOnAFullDisk("nameindx.dat", 5);
}

// Every item still to come says so, and the main menu comes back.
TEST_F(StartUp, TheSortUtilitiesRowSaysItIsNotYetImplemented) {
    PrepareSettings(0);
    Start();
    PassTitleAndWelcome();
    platform.AltKey('O');
    // End jumps to the last row of the column, so the test does not depend on how many rows stand
    // above it.
    platform.Key(End);
    platform.Key(Enter);
    ASSERT_TRUE(platform.WaitIdle());
    EXPECT_GE(PauseScreenWith("NOT YET IMPLEMENTED IN THIS VERSION..."), 0) << platform.Screen();
    EXPECT_NE(platform.Row(24).find("Then use <crsr keys> to highlight option"), std::string::npos);
}

// iNvty row 4 prints the item-number list; the menu then opens again on iNvty over
// the inventory control screen with its count.
TEST_F(StartUp, InventoryItemsRunAndReopenTheirColumn) {
    PrepareSettings(0);
    std::string stock = "KNOB" + std::string(107, ' ');
    // The record is 4 + 107 = 111 bytes long, and its last two bytes are zero instead of blank.
    stock[109] = stock[110] = '\0';
    folder.Write("STOCK.DAT", stock);
    Start();
    PassTitleAndWelcome();
    platform.AltKey('N');
    // The column opens on row 1, so three presses of Down reach row 4.
    for (int r = 1; r < 4; ++r) platform.Key(Down);
    // Printer on-line, the item-number list, printed: each key once the screen waits.
    for (const int16_t code : {int16_t{Enter}, int16_t{' '}, int16_t{'x'}, int16_t{' '}}) {
        platform.Key(code);
        ASSERT_TRUE(platform.WaitIdle());
    }
    // The list prints the platform's own date, as nothing in this test sets one.
    EXPECT_NE(platform.printed.find("Current Stock Items:  07-04-2026\r\n  KNOB"),
              std::string::npos);
    EXPECT_EQ(platform.Text(6, 27, 26), " INVENTORY CONTROL MODULE ");
    EXPECT_EQ(platform.Text(23, 21, 37), " Top Number of Inventory Records:  1 ");
    EXPECT_EQ(platform.Row(24).find("Then use <crsr keys> to highlight option"), std::string::npos)
        << "the menu is open without the main screen";
}

TEST_F(StartUp, HappyFaceShowsTheWelcomeScreenAgain) {
    PrepareSettings(0);
    Start();
    PassTitleAndWelcome();
    // Going to Look-up and back leaves the highlight on column 0, where Enter runs the happy face.
    platform.Key(Right);  // from column 0 to Look-up and back
    platform.Key(headless::key::Left);
    platform.Key(Enter);
    ASSERT_TRUE(platform.WaitIdle());
    EXPECT_NE(platform.Screen().find("Click on Happy Face Icon on Main Menu to see this screen."),
              std::string::npos);
}

// Damaged files never stop the start-up: it reaches the main menu with defaults.
struct DamagedFolder {
    const char* name;
    const char* file;
    std::string bytes;
};

// Adds the damaged file as a parameter to the fixture above, whose helpers are used unchanged.
class DamagedStartUp : public StartUp, public ::testing::WithParamInterface<DamagedFolder> {};

TEST_P(DamagedStartUp, ReachesTheMainMenu) {
    // The counters claim four records while the record file holds one. The case's file is written
    // last and replaces a prepared one of the same name, so a case for toprec.dta also replaces
    // this count.
    PrepareSettings(4);
    folder.Write("record.dta", headless::Customer("40001", "SMITH", "ACME"));
    folder.Write(GetParam().file, GetParam().bytes);
    Start();
    PassTitleAndWelcome();
    EXPECT_NE(platform.Row(1).find("Look-up"), std::string::npos) << platform.Screen();
    // Reaching the menu is not enough: the program must also be able to save its files and end
    // normally with what it made of the damaged ones.
    ExitProgram();
    EXPECT_EQ(platform.ExitCode(), 0);
}

// The cases cover different kinds of damage. Eleven index bytes are one entry of 8 and part of a
// second, where four records would need 32. The counters are words instead of numbers, or a single
// negative one with the second line absent. The header's quote is opened and not closed.
INSTANTIATE_TEST_SUITE_P(
    Files, DamagedStartUp,
    ::testing::Values(DamagedFolder{"ShortRecordFile", "record.dta", std::string(100, 'x')},
                      DamagedFolder{"TruncatedIndex", "nameindx.dat", std::string(11, '\x01')},
                      DamagedFolder{"CountersText", "toprec.dta", "\"lots\"\r\n\"x\"\r\n"},
                      DamagedFolder{"CountersNegative", "toprec.dta", "\"-7\"\r\n"},
                      DamagedFolder{"ColourJunk", "colordef.dat", std::string("\x00\xff\"", 3)},
                      DamagedFolder{"HeaderNoLineEnd", "cohead.dta", "\"ACME"},
                      DamagedFolder{"PageSizeJunk", "pagesize.dat", "\x01\x02\x03"}),
    headless::CaseName());

// A record rename stopped after its journal: record 2 and the counters as the change
// leaves them, in core's terms.
core::ChangeJournal RenameOfRecordTwo(const std::string& before, const std::string& after) {
    return {" A record write stopped by a crash was finished: record 2. ",
            {{core::FileStep::Kind::WriteAt, "record.dta", customers::kRecordLength, before, after},
             {core::FileStep::Kind::Replace, "toprec.dta", 0, "\"2\"\r\n\"0\"\r\n",
              "\"2\"\r\n\"100005\"\r\n"}},
            {}};
}

TEST_F(StartUp, AChangeStoppedByACrashIsFinishedAndTold) {
    const std::string old = headless::Customer("33002", "BAKER,BOB");
    const std::string renamed = headless::Customer("33002", "BROWN,BOB");
    headless::PrepareDataFolder(folder, {headless::Customer("33001", "ADAMS,ANN"), old});
    folder.Write("change.jnl", core::JournalText(RenameOfRecordTwo(old, renamed)));
    Start();
    PassTitleAndWelcome();
    EXPECT_GE(PauseScreenWith(" A record write stopped by a crash was finished: record 2. "), 0);
    EXPECT_EQ(folder.Read("record.dta").substr(customers::kRecordLength), renamed);
    EXPECT_EQ(folder.Read("toprec.dta"), "\"2\"\r\n\"100005\"\r\n");
    EXPECT_FALSE(core::JournalStands());
    EXPECT_EQ(customers::Records().lastInvoiceNumber, 100005) << "read after the finish";
}

// A journal the files no longer fit (record 2 was changed since): told, left, and a
// change refused with the same line: a new record's number is not even taken.
TEST_F(StartUp, AJournalThatDoesNotFitIsLeftAloneAndGuardsItsFiles) {
    const std::string since = headless::Customer("33002", "CHANGED,SINCE");
    headless::PrepareDataFolder(folder, {headless::Customer("33001", "ADAMS,ANN"), since});
    const std::string journal = core::JournalText(RenameOfRecordTwo(
        headless::Customer("33002", "BAKER,BOB"), headless::Customer("33002", "BROWN,BOB")));
    folder.Write("change.jnl", journal);
    const std::string records = folder.Read("record.dta");
    const std::string line =
        " change.jnl does not fit the files: left alone, nothing changed (see README) ";
    Start();
    PassTitleAndWelcome();
    EXPECT_GE(PauseScreenWith(line), 0);
    const std::string counters = folder.Read("toprec.dta");
    platform.AltKey('C');
    platform.Key(Enter);
    ASSERT_TRUE(platform.WaitIdle());
    EXPECT_NE(platform.Screen().find(line), std::string::npos) << platform.Screen();
    EXPECT_EQ(folder.Read("record.dta"), records);
    EXPECT_EQ(folder.Read("toprec.dta"), counters);
    EXPECT_EQ(folder.Read("change.jnl"), journal);
}

}  // namespace
