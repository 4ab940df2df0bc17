#include "shell/main_program.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "console/console.h"
#include "console/keys.h"
#include "console/menu.h"
#include "console/prompts.h"
#include "console/screen_text.h"
#include "core/change_journal.h"
#include "core/folder_changes.h"
#include "core/numbers.h"
#include "customers/customer_index.h"
#include "customers/hooks.h"
#include "customers/look_up.h"
#include "customers/record_entry.h"
#include "customers/record_file.h"
#include "inventory/stock_file.h"
#include "inventory/stock_maintenance.h"
#include "invoicing/hooks.h"
#include "invoicing/invoice.h"
#include "invoicing/invoice_menu.h"
#include "invoicing/invoice_screens.h"
#include "invoicing/item_stock.h"
#include "lists/field_search.h"
#include "lists/sort_listing.h"
#include "platform/devices.h"
#include "platform/key_codes.h"
#include "platform/program_start.h"
#include "receivables/batch_payment.h"
#include "receivables/ledger_report.h"
#include "receivables/payment_posting.h"
#include "receivables/statement_menu.h"
#include "settings/claim_check.h"
#include "settings/dialler.h"
#include "settings/util_menu.h"
#include "shell/hot_keys.h"
#include "shell/main_menu.h"
#include "shell/screens.h"
#include "shell/soft_keys.h"
#include "shop/field_headings.h"
#include "shop/last_search.h"
#include "shop/main_loop.h"
#include "shop/settings_files.h"
#include "shop/shared_screens.h"

namespace shell {

namespace {

MainLoopState& state = MainLoop();

// The values are column indexes into the menu table, so their order must match kMainMenuItems, up
// to kExit = 10.
enum Column {
    kHappyFace = 0,
    kLookUp,
    kCreate,
    kSearch,
    kSort,
    kInvoice,
    kAcct,
    kUtil,
    kInventory,
    kStatement,
    kExit
};

std::string Blanks(int count) {
    return std::string(std::max(count, 0), ' ');
}

// A field heading right-aligned in 15 blanks, as the Search and sOrt lists show it.
std::string MenuHeading(const std::string& heading) {
    // A four-letter heading gets 11 blanks before it; a heading over 15 characters loses its end.
    std::string cut = heading.substr(0, 15);
    return Blanks(15 - static_cast<int>(cut.size())) + cut;
}

// Built anew for each menu run, so field headings changed during the run appear the next time the
// menu opens.
console::MenuTable BuildMainMenu() {
    console::MenuTable table(kMenuRows, kMenuColumns);
    table.At(0, 0) = std::string(1, '\x01');  // the Happy Face Icon
    for (int column = 1; column <= kMenuColumns; ++column) {
        const auto& items = kMainMenuItems[column];
        for (size_t row = 0; row < items.size(); ++row)
            table.At(static_cast<int>(row), column) = std::string(items[row]);
    }
    const auto& headings = customers::FieldHeadings();
    // Row and heading number are the same here, and Dispatch relies on it: the chosen row is
    // passed on as the field to search or sort by. Entry 0 of the headings is not shown.
    for (int row = 1; row <= 20; ++row) {
        table.At(row, kSearch) = MenuHeading(headings[row]);
        table.At(row, kSort) = MenuHeading(headings[row]);
    }
    table.At(21, kSearch) = "  DISPLAY LAST";
    table.At(22, kSearch) = "   ALL FIELDS";
    table.At(21, kSort) = "    UTILITIES:";
    return table;
}

console::MenuColours MenuColoursOf(const MenuColourSet& set) {
    // The menu engine takes the first five of the set's eight numbers.
    return {set.numbers[0], set.numbers[1], set.numbers[2], set.numbers[3], set.numbers[4]};
}

void PrintAt(int row, int column, std::string_view text) {
    console::Locate(row, column);
    console::Print(text);
}

void ShowCentredMessage(std::string_view text, double seconds) {
    console::ClearScreen();
    console::ShowCentred(text, 15, 12);
    console::PauseSeconds(seconds);
}

int FreeMemory() {
    // The limit is applied in 64 bits before the cast, so a large memory figure is cut down rather
    // than overflowing int.
    return static_cast<int>(
        std::min<int64_t>(platform::Devices().machine->FreeMemory(), platform::kMaxFreeMemory));
}

// --- start-up ---

void ShowCapacity(int capacity) {
    console::SetColour(9, 0);
    console::ClearScreen();
    if (capacity <= 100) return;
    PrintAt(12, 27, " Maximum number of data-base records permitted with present memory is ");
    console::PrintNumber(capacity);
    console::PauseSeconds(2);
}

void ChooseColours(const std::vector<std::string>& args) {
    state.videoMode = console::VideoMode();
    console::MouseReset(state.mousePresent);
    const int display = console::DetectDisplay();
    state.colour = console::IsColourDisplay(display) && !platform::HasSwitch(args, "/B");
    const int eighth = (display == 3 || display == 4 || display == 5) ? 7 : 12;
    state.menuColours = state.colour ? MenuColourSet{{48, 49, 48, 52, 31, 64, 30, eighth}}
                                     : MenuColourSet{{112, 112, 112, 112, 15, 80, 7, eighth}};
}

void LoadStock() {
    console::SetColour(0, 7);
    inventory::ResetStock();
    inventory::IndexStock();
    if (inventory::Stock().count == 0) ShowCentredMessage(" NO INVENTORY RECORDS FOUND...", 1);
    inventory::SortStockIndex();
}

void RemoveIndexFile() {
    // Does nothing when there is no such file, so callers need not check first.
    std::remove(std::string(customers::kIndexFile).c_str());
}

void LoadCustomerIndex() {
    auto& records = customers::Records();
    if (records.topRecord > 0) {
        customers::MarkAllFree();
        LoadDefaultTaxRate();
        // An index file that is not the image of this database is as good as none.
        if (!console::FileExists(customers::kIndexFile) || !customers::LoadIndex()) {
            console::ClearScreen();
            console::DrawScreenFrame();
            PrintAt(12, 24, " Customer Index Does Not Exist. ");
            console::PauseSeconds(1);
            console::ClearScreen();
            PrintAt(12, 20, " Rebuilding Customer Index - Please Wait... ");
            customers::RebuildIndex();
            // The other counters read the index from its file.
            customers::SaveIndexFile();
        }
        // The file stays: every change keeps it current for the other counters.
        customers::LimitTopRecord();
    }
    if (records.topRecord == 0) {
        ShowCentredMessage(" NO RECORDS CURRENTLY INDEXED... ", 1);
        customers::MarkAllFree();
        // An index file of earlier records would be loaded as it stands at the next
        // start, should this run write records and then crash; the exit would have
        // replaced it anyway.
        RemoveIndexFile();
        // The shop's rate still comes from its file when there is one: the records
        // entered before the next start would otherwise carry no sales tax.
        if (console::FileExists(kTaxRateFile)) LoadDefaultTaxRate();
    }
}

void SettleScreenColour() {
    Settings& settings = ProgramSettings();
    if (state.videoMode == 7) {
        settings.screenColour = 7;
    } else if (settings.screenColour == 0) {
        settings.screenColour = 9;
    }
}

void ShowCounterRepaired() {
    ShowCentredMessage(" The change counter was damaged - the folder was read again. ", 2);
}

// The line of a change journal finished or left alone, told once the screens are up.
void ShowJournalFinish(const core::JournalFinish& finish) {
    // A stock move finished tells nothing of its own: its note tells what went back.
    if (finish.result == core::JournalFinish::Result::None || finish.line.empty()) return;
    console::ClearScreen();
    if (finish.result == core::JournalFinish::Result::LeftAlone) console::PlayTune(1);
    console::ShowCentred(finish.line, 15, 12);
    console::PauseSeconds(3);
}

void StartUp(const std::vector<std::string>& args) {
    // Before any file is read: a change stopped by a crash is finished first.
    const core::JournalFinish finish = core::FinishChangeJournal();
    // Made whole before start-up's own writes would make it so in silence.
    const bool counterRepaired =
        core::LookAtFolder() == core::FolderLook::Damaged && core::RepairChangeCounter();
    // The counter noted before the files are read: a change made meanwhile is seen.
    core::FolderRead();
    const int capacity = std::min(FreeMemory() / 28, customers::kMaxRecordCapacity);
    ShowCapacity(capacity);
    customers::ResetCustomers(capacity);
    lists::ResetLastSearch(customers::Records().recordCapacity);
    customers::LookUpModes() = customers::LookUpState{};
    invoicing::CurrentInvoice() = invoicing::Invoice{};
    ChooseColours(args);
    ResetSettings();
    LoadSecurityCode();
    LoadPageSize();
    LoadClosingRemark();
    DefineSoftKeys();
    LoadStock();
    // What invoices never stored took, once the journal has put the stock file in step.
    const std::vector<std::string> givenBack = invoicing::GiveBackStockOfStoppedPrograms();
    LoadScreenColour();
    ShowTitleScreen();
    LoadCompanyHeader();
    customers::LoadCounters();
    LoadCustomerIndex();
    SettleScreenColour();
    customers::LoadFieldHeadings();
    ShowWelcomeScreen();
    ShowJournalFinish(finish);
    for (const std::string& line : givenBack) ShowCentredMessage(line, 3);
    if (counterRepaired) ShowCounterRepaired();
    receivables::ShowUnfinishedBatch();
}

// --- the other counters ---

// What another counter may have changed, read again in silence: the counters, the
// customer index, the stock index and the settings. The current record, the last
// search's marks and the screens stay this program's own.
void ReadFolderAgain() {
    customers::ReloadCustomers();
    inventory::ReadStockAgain();
    ReloadSettings();
    SettleScreenColour();
}

// At every pass one small read tells whether another counter changed the folder;
// true when it had.
bool SeeOtherCounters() {
    const core::FolderLook look = core::LookAtFolder();
    if (look == core::FolderLook::Same) return false;
    if (look == core::FolderLook::Damaged && core::RepairChangeCounter()) ShowCounterRepaired();
    core::FolderRead();
    ReadFolderAgain();
    return true;
}

// Inside a screen: the folder read again beneath the screen as it stands, which the
// reads' own words (the stock's indexing) would mark; the screen redraws what it shows.
bool SeeOtherCountersInScreen() {
    if (core::LookAtFolder() == core::FolderLook::Same) return false;
    console::RectBuffer screen;
    console::SaveRect(1, 1, 25, 80, screen);
    const int row = console::CursorRow(), column = console::CursorColumn();
    const int colour = console::CurrentColour();
    SeeOtherCounters();
    console::RestoreRect(1, 1, 25, 80, screen);
    console::SetColour((colour & 15) + (colour & 128 ? 16 : 0), (colour >> 4) & 7);
    console::Locate(row, column);
    return true;
}

// --- the main screen ---

int BarColour() {
    return console::MakeAttribute(7, TitleColours().barBackground);
}

void DrawMainScreen() {
    console::SetColour(7, 0);
    console::ClearScreen();
    const int fill = ProgramSettings().screenColour;
    const std::string shade(80, '\xB0');
    // Fills all 25 rows first; the texts below are written over the shading and would be lost if
    // the order were reversed.
    for (int row = 1; row <= 25; ++row) console::WriteTextAt(shade, row, 1, fill);
    const int bar = BarColour();
    console::WriteTextAt(
        " Then use <crsr keys> to highlight option... And press <Enter> to select. ", 24, 4, bar);
    console::WriteTextAt(" Free Ram: " + core::PrintedNumber(FreeMemory()), 21, 31, bar);
    // 112 is reverse video, dark on light, which sets the text off from the background in
    // monochrome mode.
    const int plain = state.videoMode == 7 ? 112 : 7;
    console::WriteTextAt(" - Top of database: Record # " +
                             core::PrintedNumber(customers::Records().topRecord) + " - ",
                         19, 22, plain);
    console::WriteTextAt(" Press <F1> for menu-sensitive help. ", 10, 21, plain);
}

void ShowMenuHint() {
    console::ShowCursor(true);
    console::WriteTextAt(" To start the menu, <CRSR> or press Alt-L, C, S, O, I, A, U, N, T, E ",
                         23, 6, BarColour());
}

// Runs the menu engine; false when it ended with Esc.
bool RunMenu(int column) {
    console::DrawFrame(2, 1, 25, 80, 3, ProgramSettings().screenColour);
    // The start position goes in through these two fields and the choice is read from them
    // afterwards by Dispatch. The row starts at 1, the first item below the title.
    state.menuColumn = column;
    state.menuRow = 1;
    int action = 0;
    std::string key;
    // Paired with MouseHide below, so the pointer is shown only while the menu is active.
    console::MouseShow();
    console::MenuBarSelect(BuildMainMenu(), console::MenuStatus(kMenuRows, kMenuColumns),
                           state.menuColumn, state.menuRow, key, action,
                           MenuColoursOf(state.menuColours));
    console::MouseHide();
    console::Locate(7, 1);
    return console::KeyCode(key) != console::key::Esc;
}

// --- exit ---

// The program stays, so that nothing of this run is lost; the files on the disk are
// as they were.
bool ExitRefused(std::string_view file) {
    console::SetColour(7, 0);
    console::ClearScreen();
    console::PlayTune(1);
    console::ShowCentred(core::FailureLine(" " + std::string(file) +
                                           " could not be saved - the program did not end. "),
                         15, 12);
    console::PressAnyKey();
    return false;
}

// True when the user confirmed and the counters and the index are saved.
bool ConfirmExit() {
    console::WriteTextAt(" Are you sure you want to exit the program? ", 8, 11,
                         console::MakeAttribute(26, 0));
    console::Locate(8, 11 + 44);
    int yes = 0;
    console::YesNoPrompt(yes);
    if (!yes) return false;
    console::WriteTextAt("PLEASE WAIT TO TURN OFF SYSTEM...", 8, 25, 9);
    // What the exit saves is the folder as the other counters left it.
    SeeOtherCounters();
    if (!customers::SaveCounters()) return ExitRefused("toprec.dta");
    if (customers::Records().currentRecord > 0) customers::UpdateEntry();
    console::WriteTextAt(" Saving Customer Index to Disk...Please Wait. ", 10, 20, 7);
    if (!customers::SaveIndex()) return ExitRefused(customers::kIndexFile);
    console::SetColour(7, 0);
    console::ClearScreen();
    PrintAt(12, 15, " You may now turn system off or enter Dos commands.");
    return true;
}

// Runs the chosen item; false when the program is to end.
bool Dispatch(int column, int row) {
    // Every branch but the exit ends in true, including a column or row that matches nothing.
    switch (column) {
        case kHappyFace:
            ShowWelcomeScreen();
            break;
        case kLookUp:
            customers::LookUp(row);
            break;
        case kCreate:
            console::ClearScreen();
            customers::CreateRecord();
            break;
        case kSearch:
            lists::FieldSearch(row);
            break;
        case kSort:
            // The UTILITIES row has nothing behind it in this version.
            if (row > customers::kFieldCount) {
                ShowNotYetImplemented();
                break;
            }
            console::ClearScreen();
            // SortListing takes no argument; it works from the field set here, so the assignment
            // must come first.
            lists::SortField() = row;
            lists::SortListing();
            break;
        case kInvoice:
            invoicing::InvoiceMenu(row);
            break;
        case kAcct:
            if (row == 1) {
                receivables::PostPaymentOrDebit();
            } else if (row == 2) {
                receivables::LedgerReportUtility(lists::LastSearch().marks);
            } else if (row == 3) {
                receivables::BatchPaymentByAccount();
            }
            break;
        case kUtil:
            console::EscFlag() = 1;
            settings::UtilMenu(row);
            break;
        case kInventory:
            inventory::InventoryMenu(row);
            // Brings the next menu up on this column, over the inventory screen, until the user
            // leaves with Esc or chooses something else.
            state.presetColumn = kInventory;
            break;
        case kStatement:
            receivables::StatementMenu(row);
            break;
        case kExit:
            // Inverted: a confirmed exit means the loop must not go on.
            return !ConfirmExit();
        default:
            // The items of the subsystems still to come.
            ShowNotYetImplemented();
            break;
    }
    return true;
}

// A slot clicked on the record display, or F3 after record entry, goes to the Invoice
// handler without the menu.
bool InvoiceRequested() {
    const customers::LookUpState& modes = customers::LookUpModes();
    return modes.goToInvoice || modes.newInvoice;
}

// One pass of the main loop; false when the program is to end.
bool MainLoopPass() {
    SeeOtherCounters();
    ArmHotKeys();
    state.menuColumn = 0;
    state.menuRow = 0;
    console::EscFlag() = 0;
    invoicing::BatchMode() = false;
    customers::ResetLookUpModes();
    RedefinePassSoftKeys();
    // A preset column opens the menu over the screen the last handler left.
    const int preset = std::exchange(state.presetColumn, -1);
    if (preset < 0) {
        DrawMainScreen();
        ShowMenuHint();
    }
    if (InvoiceRequested()) {
        state.menuColumn = kInvoice;
        state.menuRow = 1;
    } else if (!RunMenu(std::max(preset, 0))) {
        return true;
    }
    // The menu waited for the user: what the item shows is the folder as it is now.
    SeeOtherCounters();
    const bool going = Dispatch(state.menuColumn, state.menuRow);
    if (std::exchange(customers::LookUpModes().openInvoiceMenu, false))
        state.presetColumn = kInvoice;
    return going;
}

}  // namespace

void ConnectFloors() {
    customers::RecordHooks& records = customers::Hooks();
    records.printClaimCheck = settings::PrintClaimCheck;
    records.dialNumber = settings::DialNumber;
    records.forgetInvoice = [] { invoicing::CurrentInvoice().invoiceRead = false; };
    invoicing::Hooks().postPaymentOrDebit = receivables::PostPaymentOrDebit;
    core::SetReloadUnderLock(customers::ReloadCounters);
    core::SetLookBeforeShowing(SeeOtherCountersInScreen);
}

int RunMainProgram(const std::vector<std::string>& args) {
    ConnectFloors();
    state = MainLoopState{};
    console::ResetConsole();
    console::ResetMenuEngine();
    StartUp(args);
    while (MainLoopPass()) {
    }
    return 0;
}

}  // namespace shell
