#include "repairtips/remedex_program.h"

#include <algorithm>
#include <cstdint>

#include "console/console.h"
#include "console/keys.h"
#include "console/screen_text.h"
#include "core/numbers.h"
#include "core/print_zones.h"
#include "core/texts.h"
#include "platform/devices.h"
#include "platform/input.h"
#include "platform/key_codes.h"
#include "platform/print_block.h"
#include "platform/program_start.h"
#include "repairtips/pull_down_menu.h"
#include "repairtips/tips_table.h"

namespace repairtips {

namespace {

namespace key = console::key;

constexpr int kLastRow = 25, kLastColumn = 80;
// The values are column numbers in the menu table, so they must keep the order of the list in
// SetUpMenu. Act also relies on kCreate to kReports being one unbroken run.
enum MenuColumn { kCreate = 1, kLookUp, kBrowse, kEdit, kReports, kUtilities, kQuit };
// Look-up has the longest list, eight items below its title. SetUpMenu copies without a bounds
// check, so a ninth item needs a higher value here.
constexpr int kMenuRows = 8;
constexpr std::string_view kLineEnd = "\r\n";

struct Remedex {
    TipsTable table;
    bool tableOpen = false;
    TipRecord record = BlankRecord();  // the record last retrieved, entered or edited
    MenuTable menu;
    MenuStatus status;
    MenuColours colours;
    int column = 0;  // chosen last in the menu
    int item = 0;

    Remedex() = default;
    // The destructor closes the table, so a copy would hold the same database handle and close it
    // a second time.
    Remedex(const Remedex&) = delete;
    Remedex& operator=(const Remedex&) = delete;
    ~Remedex() { CloseAll(table); }
};

// A typed answer as a field holds it: upper case, cut and padded to the width.
std::string FieldValue(const std::string& answer, int width) {
    // With width 5, "tv" becomes "TV" and three spaces, the same padded form that Retrieve gives a
    // field.
    std::string value = core::UpperCased(answer.substr(0, width));
    value.resize(width, ' ');
    return value;
}

MenuColours HotColours(const std::vector<std::string>& args) {
    MenuColours colours;
    if (platform::HasSwitch(args, "/NOHI")) {
        const bool monochrome = platform::HasSwitch(args, "/B");
        colours.hot = monochrome ? 7 : 116;
        colours.hotHighlight = monochrome ? 112 : 2;
    }
    return colours;
}

void SetUpMenu(Remedex& r) {
    // The empty title in column 0 makes the visible titles count from 1, as MenuColumn does. The
    // Look-up items must follow the order of the Column enum, because Act turns the item number
    // straight into a Column.
    const std::vector<std::vector<std::string>> columns = {
        {""},
        {" Create ", "Write new record"},
        {" Look-up ", "Equipment type (TV,VCR)", "Make (Manufacturer)", "Model", "Model #",
         "Chassis #", "Symptom", "Cure (Fix)", "Comments"},
        {" Browse ", "Browse the Data-base"},
        {"  Edit  ", "Edit Current Record"},
        {" Reports "},
        {" Utilities "},
        {" Quit ", "Return to Orvane"},
    };
    r.menu.assign(kMenuRows + 1, std::vector<std::string>(columns.size()));
    r.status.assign(kMenuRows + 1, std::vector<int16_t>(columns.size(), 0));
    for (size_t column = 0; column < columns.size(); ++column) {
        for (size_t row = 0; row < columns[column].size(); ++row) {
            r.menu[row][column] = columns[column][row];
        }
    }
}

// --- start-up ---

void ShowTitleScreen() {
    console::SetColour(5, 0);
    constexpr std::string_view kWord = "ISAM  ";
    std::string row(kLastColumn, ' ');
    for (int r = 1; r <= kLastRow; ++r) {
        for (int c = 0; c < kLastColumn; ++c) {
            // The word runs on from one row to the next: 80 % 6 is 2, so row 2 starts at the "A",
            // row 3 at the first blank, and row 4 at the "I" again.
            row[c] = kWord[((r - 1) * kLastColumn + c) % kWord.size()];
        }
        console::WriteTextAt(row, r, 1, console::CurrentColour());
    }
    std::string line = std::string(18, ' ') + "Press Any Key..." + std::string(48, ' ');
    // Two columns wider than the screen: its first two characters lie left of it.
    const int column = 40 - static_cast<int>(line.size()) / 2;
    do {
        console::WriteTextAt(line, 24, column, 111);
        console::WaitTicks(2);
        // Moving the first character to the end shifts the text one column left on each pass, and
        // it comes back in from the right.
        std::rotate(line.begin(), line.begin() + 1, line.end());
    } while (console::KeysWaiting() == 0);
    // Takes the key that ended the loop, which would otherwise still be waiting when the menu
    // opens.
    console::ReadRawKey();
}

bool OpenTips(TipsTable& table) {
    console::SetColour(23, 0);
    console::WriteTextAt(" Creating Indexes ", 24, 61, console::CurrentColour());
    platform::PumpInput(0, platform::WaitKind::Pause);  // shown while the work goes on
    if (!OpenTable(table)) return false;
    // Every index each time, the first one twice; one that exists stays as it is.
    for (Column column :
         {Equip, Comments, Symptom, Make, Model, ModelNum, ChassisNum, Cure, Equip}) {
        // A failed index does not fail the start: the store's walks state their own ORDER BY, so
        // the records come in the same order without it, only more slowly.
        CreateIndex(table, kColumns[column].indexName, kColumns[column].name);
    }
    return true;
}

// --- screens ---

void ShowMainScreen(Remedex& r) {
    const int colour = console::MakeAttribute(0, 3);
    // Once damage is found the warning replaces the count for the rest of the run, since the store
    // keeps that flag until the table is closed.
    if (r.tableOpen && !Damaged(r.table)) {
        console::WriteTextAt(" There are " +
                                 core::PrintedNumber(static_cast<double>(RecordCount(r.table))) +
                                 " files in Database. ",
                             20, 24, colour);
    } else {
        const std::string line = " " + std::string(r.tableOpen ? kDamaged : kNoDatabase) + " ";
        console::WriteTextAt(line, 20, (kLastColumn - static_cast<int>(line.size())) / 2, colour);
    }
    console::SetColour(9, 0);
    console::MouseShow();
    console::DrawFrame(1, 1, kLastRow, kLastColumn, 3, -1);
}

// One line, centred on row 12, for the time to read it.
void ShowProblem(std::string_view text) {
    console::Locate(12, (kLastColumn - static_cast<int>(text.size())) / 2);
    console::Print(text);
    console::PauseSeconds(2);
}

void ShowRecord(const TipRecord& record) {
    console::ClearScreen();
    console::SetColour(3, 0);
    console::DrawFrame(1, 1, kLastRow, kLastColumn, 3, console::CurrentColour());
    for (int column = 0; column < kColumnCount; ++column) {
        console::WriteTextAt(kColumns[column].screenLabel, 4 + column, 4, console::CurrentColour());
    }
    console::SetColour(9, 0);
    for (int column = 0; column < kColumnCount; ++column) {
        console::WriteTextAt(record.fields[column], 4 + column, 20, console::CurrentColour());
    }
}

// Asks for every field; an empty answer keeps the value in the buffer.
void EnterRecord(TipRecord& record) {
    console::ClearScreen();
    for (int column = 0; column < kColumnCount; ++column) {
        console::Locate(1 + column, 1);
        const std::string answer = console::ReadLine(kColumns[column].promptLabel);
        if (!answer.empty()) record.fields[column] = FieldValue(answer, kColumns[column].width);
    }
}

// --- the menu's actions ---

void CreateRecord(Remedex& r) {
    // The buffer is not blanked first, so an empty answer takes over the value of the record last
    // shown or entered. Insert leaves the cursor where it was: a following Edit works on the
    // earlier current record, not on the new one.
    EnterRecord(r.record);
    if (!Insert(r.table, r.record)) ShowProblem(kNotSaved);
}

// Enter or Esc; other keys ask again.
int16_t WaitForNextMatch() {
    for (;;) {
        console::Locate(22, 20);
        console::Print(" Press <Enter> for next match - 'Esc' to Quit. ");
        const int16_t key = console::ReadRawKey();
        // The local variable does not hide the namespace alias here, because a name before "::" is
        // looked up among namespaces and types only.
        if (key == key::Enter || key == key::Esc) return key;
    }
}

// Shows, one per Enter, the records whose field begins with the key typed. Esc keeps
// the record shown current; otherwise the last one shown becomes current again.
void LookUp(Remedex& r, Column column) {
    const ColumnInfo& info = kColumns[column];
    // This only selects the order; the cursor moves with the seek below. The blanks that follow
    // number 80 - 29 = 51 and cover columns 30 to 80.
    SetIndex(r.table, info.indexName);
    // A longer prompt and key of an earlier look-up would still show behind this one.
    console::WriteTextAt(std::string(kLastColumn - 29, ' '), 12, 30, console::CurrentColour());
    console::Locate(12, 30);
    // The field holds no more than its width, so no more of the key can match.
    const std::string key =
        core::UpperCased(console::ReadLine("Which " + std::string(info.indexName), true))
            .substr(0, info.width);
    // Lands on the first record not below the key. An empty key starts at the first record and
    // matches all of them, so the whole table is shown in this order.
    SeekAtLeast(r.table, key);
    while (Retrieve(r.table, r.record) &&
           core::UpperCased(r.record.fields[column]).compare(0, key.size(), key) == 0) {
        ShowRecord(r.record);
        // Returning before MoveNext is what keeps the record on screen current for a later Edit.
        if (WaitForNextMatch() == key::Esc) return;
        MoveNext(r.table);
    }
    // The loop stopped one record too far. If that was past the end, MoveBack starts from above
    // all keys and lands on the last record of the index.
    MoveBack(r.table);
    Retrieve(r.table, r.record);
}

void Browse(Remedex& r) {
    SetIndex(r.table, "Manuf");
    // Esc leaves the shown record current. Running off the end leaves none, so Edit then asks for
    // a look-up, while the buffer still holds the last record's values.
    for (MoveFirst(r.table); Retrieve(r.table, r.record); MoveNext(r.table)) {
        ShowRecord(r.record);
        if (console::ReadRawKey() == key::Esc) return;
    }
}

void EditRecord(Remedex& r) {
    // Reads the record afresh, because the buffer may hold answers typed for Create or for an
    // update that failed.
    if (!Retrieve(r.table, r.record)) {
        ShowProblem(kNoCurrentRecord);
        return;
    }
    ShowRecord(r.record);
    EnterRecord(r.record);
    if (!Update(r.table, r.record)) {
        ShowProblem(kNotUpdated);
        return;
    }
    console::Print("File Updated");
    console::PauseSeconds(1);
}

void AppendPrinted(std::string& block, const TipRecord& record) {
    for (const std::string& field : record.fields) {
        core::AppendPrintable(block, field);
        block += kLineEnd;
    }
}

// True when Esc waits; the keyboard is looked at only when a look is due.
bool EscWaiting(platform::KeyLooks& looks) {
    return platform::LookDue(looks) && console::ReadRawKeyNoWait() == key::Esc;
}

// Every record in order of make; Esc between two records stops. The printer gets a
// block of records at a time.
void PrintAllRecords(Remedex& r) {
    console::ClearScreen();
    SetIndex(r.table, "Manuf");
    MoveFirst(r.table);
    bool more = Retrieve(r.table, r.record);
    console::Locate(12, 20);
    console::Print(" NOW PRINTING...Press <Esc> to Abort. ");
    platform::Printer& printer = *platform::Devices().printer;
    printer.NameJob("tips");
    const std::string separator =
        std::string(56, '-') + std::string(kLineEnd) + std::string(kLineEnd);
    platform::PrintBlock block;
    platform::KeyLooks looks;
    std::string tip;
    bool printed = true;
    while (more && printed) {
        tip.clear();
        AppendPrinted(tip, r.record);
        MoveNext(r.table);
        more = Retrieve(r.table, r.record) && !EscWaiting(looks);
        if (more) tip += separator;
        printed = platform::AddToPrint(block, tip);
    }
    printed = printed && platform::AddToPrint(block, "\f" + std::string(kLineEnd)) &&
              platform::FlushPrint(block);
    printed = printer.EndJob() && printed;
    console::Locate(12, 20);
    console::Print(std::string(42, ' '));
    if (!printed) ShowProblem(kPrinterFailed);
}

// A damaged file is still read, where it can be, but never written.
void Act(Remedex& r) {
    if (r.column >= kCreate && r.column <= kReports && !r.tableOpen) {
        ShowProblem(kNoDatabase);
        return;
    }
    // Taken before the command runs, so that the check at the end reports only damage this command
    // came upon.
    const bool sound = !Damaged(r.table);
    if ((r.column == kCreate || r.column == kEdit) && !sound) {
        ShowProblem(kDamaged);
        return;
    }
    switch (r.column) {
        case kCreate:
            CreateRecord(r);
            break;
        case kLookUp:
            LookUp(r, Column(r.item - 1));
            break;
        case kBrowse:
            Browse(r);
            break;
        case kEdit:
            EditRecord(r);
            break;
        case kReports:
            PrintAllRecords(r);
            break;
        case kUtilities:
            console::Locate(12, 32);
            console::Print("Not Available...");
            console::PauseSeconds(2);
            break;
        default:
            break;
    }
    // Damage known earlier is not announced again after each command; the main screen already
    // shows it.
    if (sound && Damaged(r.table)) ShowProblem(kDamaged);
}

int Quit(Remedex& r) {
    console::ClearScreen();
    console::Locate(12, 28);
    console::Print("Program Terminated by user.");
    // Must come before the other program starts, as this one may not get control back. It also
    // records the clean close that spares the next open a full check. The destructor's later
    // CloseAll finds an empty table and does nothing.
    CloseAll(r.table);
    platform::Devices().machine->StartProgram(kMainProgram, {});
    // Still here: the main program is not beside this one, or would not start.
    console::Locate(14, 20);
    console::Print("The main program q84mn could not be started.");
    return 1;
}

}  // namespace

int RunRemedex(const std::vector<std::string>& args) {
    Remedex r;
    r.colours = HotColours(args);
    ShowTitleScreen();
    r.tableOpen = OpenTips(r.table);
    console::SetColour(5, 0);
    console::ClearScreen();
    r.record = BlankRecord();
    SetUpMenu(r);
    int mouse = 0;
    console::MouseReset(mouse);
    if (mouse) console::MouseMoveTo(5, 5);
    for (;;) {
        // Redrawn before each menu, so the count takes in a record just created.
        ShowMainScreen(r);
        int16_t key = 0;
        PullDownMenu(r.menu, r.status, r.colours, r.column, r.item, key);
        // Esc only forgets the last menu position and opens the menu again; the loop is left
        // through Quit alone.
        if (key == key::Esc) {
            r.column = r.item = 0;
        } else if (r.column == kQuit) {
            return Quit(r);
        } else {
            Act(r);
        }
    }
}

}  // namespace repairtips
