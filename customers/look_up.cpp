#include "customers/look_up.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <utility>

#include "console/console.h"
#include "console/form_editor.h"
#include "console/prompts.h"
#include "console/screen_text.h"
#include "core/folder_changes.h"
#include "core/numbers.h"
#include "core/texts.h"
#include "customers/customer_index.h"
#include "customers/hooks.h"
#include "customers/record_entry.h"
#include "customers/record_file.h"
#include "platform/key_codes.h"
#include "shop/main_loop.h"

namespace customers {

namespace {

namespace key = console::key;

constexpr int kTelephone = 7;

// Commands of the display that are no character of their own: below every character
// code, so that no typed key (Ctrl+A, a CP437 graphic) can stand for them.
constexpr int kNoCommand = -1, kClaimCheck = -2;

constexpr std::string_view kCommandLine =
    " <Esc> Main / <spc> Edit / <F6> Clone / <F4> Delete / <Tab> Dial ";

LookUpState state;

// A record number as the entry holds it after a scan: a blank before it, unless "-".
std::string EntryText(int number) {
    return (number >= 0 ? " " : "") + std::to_string(number);
}

// Where the look-up goes next: the prompt (steps 1-4), the interpretation of the
// entry (5), the read (6-8), the display and its commands, or back to the main loop.
enum class Step { Prompt, Find, Read, Display, Leave };

void EraseEscHint() {
    console::WriteTextAt(std::string(25, ' '), 23, 28, Plain());
}

Step PromptScreen(int mode) {
    RecordFileState& records = Records();
    console::ClearScreen();
    const bool redisplay = std::exchange(state.redisplay, false);
    if (redisplay) state.entry = EntryText(records.currentRecord);
    console::DrawScreenFrame();
    records.currentRecord = 0;
    Index().searchPosition = records.topRecord + 1;
    Index().searchStarted = false;
    console::WriteTextAt(" Press <Esc> key for Menu ", 23, 27, console::MakeAttribute(18, 0));
    if (redisplay) {
        EraseEscHint();
        return Step::Find;
    }
    console::WriteTextAt(std::string(78, ' '), 24, 2, Plain());
    console::WriteTextAt(" Read Record Mode ", 12, 31, Inverse());
    if (mode == 3) {
        if (state.lastRecord > 0) {
            records.currentRecord = state.lastRecord;
            state.entry = ".";
            return Step::Read;
        }
        console::PlayTune(2);
        console::WriteTextAt(" No Record is currently active. ", 14, 24, Plain());
        console::PressAnyKey();
        records.currentRecord = 0;
        return Step::Leave;
    }
    console::WriteTextAt(
        mode == 1 ? " Enter customer or company name." : "  Enter record # or account #.", 14, 24,
        Plain());
    console::Locate(16, 23);
    console::Print("-->  ");
    state.entry.clear();
    console::EditField(state.entry, mode == 1 ? 8 : 11, false, true, console::EscFlag(), 23);
    EraseEscHint();
    return Step::Find;
}

void ShowNotInFile() {
    console::SetColour(7, 0);
    console::ClearScreen();
    console::DrawScreenFrame();
    console::WriteTextAt(" NOT IN FILE ", 12, 32, Inverse());
    console::PlayTune(1);
    console::PauseSeconds(1);
    Records().currentRecord = 0;
    state.entry.clear();
}

// Step 5. A number up to RecordCapacity is a record number, one above TopRecord or
// RecordCapacity an account number, anything else a name. The account remembered by
// record entry replaces the entry first, so that its owner is searched for even when
// the new record took a number below the top; the leading "0" rule is for what the
// user types at the prompt, so an account typed as "032045" still finds its owner.
// Nothing typed, and a fraction that rounds to no record, find nothing.
Step FindEntry() {
    RecordFileState& records = Records();
    if (console::EscFlag() == console::kExitEsc) return Step::Leave;
    bool ownerSearch = false;
    if (!state.rememberedAccount.empty()) {
        if (core::TextToNumber(state.rememberedAccount) > records.recordCapacity) {
            state.entry = state.rememberedAccount;
            Index().searchStarted = true;
            ownerSearch = true;
        }
        state.rememberedAccount.clear();
    }
    const std::string& entry = state.entry;
    const double value = core::TextToNumber(entry);
    if (value < 0 || (!ownerSearch && entry.starts_with('0'))) return Step::Leave;
    state.searchResult = false;
    bool beyondTop = false;
    if (value > 0 && value <= records.recordCapacity) {
        records.currentRecord = static_cast<int>(core::RoundHalfEven(value));
        if (records.currentRecord > records.topRecord) {
            records.currentRecord = 0;
            beyondTop = true;
        }
    }
    if (value == 0 || value > records.recordCapacity || beyondTop) {
        state.searchResult = true;
        if (entry.empty()) {
            records.currentRecord = 0;
        } else if (!FindNextMatch(entry)) {
            ShowNotInFile();
        }
    } else if (records.currentRecord == 0) {
        ShowNotInFile();
    }
    return Step::Read;
}

// Steps 6-8.
Step ReadFound() {
    RecordFileState& records = Records();
    state.lastRecord = records.currentRecord;
    if (records.currentRecord > 0) ReadRecord();
    return state.entry.empty() ? Step::Prompt : Step::Display;
}

// Display steps 6-8, also redrawn after a key that is no command.
void DrawCommandLines() {
    console::WriteTextAt(kCommandLine, 23, 10,
                         Monochrome() ? Inverse() : console::MakeAttribute(7, 1));
    if (state.searchResult) {
        console::WriteTextAt(" PRESS <Enter> for next match ", 1, 25,
                             Monochrome() ? Inverse() : console::MakeAttribute(26, 0));
    }
    console::WriteTextAt(" Scan down <<<< / up >>>> / Invoice <F10> ", 24, 20,
                         Monochrome() ? Inverse() : console::MakeAttribute(0, 2));
}

// Three lines a slot from row 4: number and date, total and balance due, a rule.
void DrawInvoiceSummaries(const CustomerRecord& record) {
    console::WriteTextAt(" Invoices: ", 2, 64, Inverse());
    console::WriteTextAt("INV#/amt. DATE/$due", 3, 60,
                         Monochrome() ? 10 : console::MakeAttribute(4, 7));
    for (int slot = 1; slot <= 4; ++slot) {
        auto item = [&](SlotItem which) {
            const int index = SummaryIndex(slot, which);
            return FieldText(record.summary[index], kSummaryWidths[index]);
        };
        const int row = 3 * slot + 1;
        console::WriteTextAt(" ", row, 59, Plain());
        console::WriteTextAt(item(SlotItem::Number) + "    " + item(SlotItem::Date), row, 60,
                             Inverse());
        console::WriteTextAt(" ", row + 1, 59, Plain());
        console::WriteTextAt(item(SlotItem::Total) + "  " + item(SlotItem::Balance), row + 1, 60,
                             Inverse());
        console::WriteTextAt(std::string(21, '-'), row + 2, 59, Plain());
    }
}

void DrawRecord() {
    console::CurrentFormKind() = console::FormKind::None;
    console::SetColour(7, 0);
    console::ClearScreen();
    ShowRecordValues();
    console::EscFlag() = 0;
    // The invoice read before may be another record's: edits and postings want it
    // read again from this one.
    Hooks().forgetInvoice();
    ShowRecordHeadings();
    ShowDefaultTaxRate();
    DrawCommandLines();
    DrawInvoiceSummaries(Records().record);
}

// The translation table of the display, in its order: each row may change what an
// earlier one gave. The rows of F4 and the arrows take those keys only, so that the
// characters ">" and "M" keep their own commands.
int KeyCommand(int16_t key) {
    const int code = std::abs(key);
    int command = static_cast<unsigned char>(core::UpperCase(static_cast<char>(code)));
    if (command == '@') command = 'C';  // F6
    if (command == '=') command = '-';
    if (command == '>') command = '+';
    if (command == 'D') command = '@';  // F10
    if (command == 'B') command = 'D';
    if (key == key::F4) command = 'D';
    if (key == key::Tab) command = 'M';
    if (key == key::Right) command = '+';
    if (key == key::Left) command = '-';
    if (key == key::Down || code == 'P' || code == 'p') command = kClaimCheck;
    return command;
}

// A click's command by the cell; a click on an invoice summary also picks its slot.
int ClickCommand(int row, int column) {
    auto within = [column](int first, int last) { return column >= first && column <= last; };
    if (row == 1) return key::Enter;
    if (row >= 4 && row <= 14 && row % 3 != 0) {
        state.goToInvoice = true;
        state.invoiceSlot = static_cast<char>('A' + (row - 4) / 3);
        return '@';
    }
    if (row == 23) {
        if (within(10, 21)) return key::Esc;
        if (within(23, 34)) return ' ';
        if (within(36, 47)) return 'C';
        if (within(49, 61)) return 'D';
        if (within(63, 74)) return 'M';
    }
    if (row == 24) {
        if (within(20, 34)) return '-';
        if (within(36, 44)) return '+';
        if (within(46, 59)) return '@';
    }
    return kNoCommand;
}

Step CommandLoop() {
    RecordFileState& records = Records();
    for (;;) {
        int row = 0, column = 0;
        console::MouseShow();
        const int16_t key = console::WaitKeyOrClick(row, column);
        console::MouseHide();
        const int command = key >= key::LeftButton ? ClickCommand(row, column) : KeyCommand(key);
        switch (command) {
            case kNoCommand:
                break;
            case kClaimCheck:
                Hooks().printClaimCheck();
                break;
            case 'M':
                Hooks().dialNumber(records.record.fields[kTelephone], 0, false,
                                   shell::MainLoop().menuColours);
                break;
            case key::Esc:
                console::ClearScreen();
                return Step::Leave;
            case '@':
                state.openInvoiceMenu = true;
                return Step::Leave;
            case '+':
            case '-':
                state.entry = EntryText(records.currentRecord + (command == '+' ? 1 : -1));
                return Step::Find;
            case key::Enter:
                Index().searchStarted = true;
                return Step::Find;
            case 'C':
                CloneRecord();
                return Step::Leave;
            case 'D':
                DeleteRecord();
                return Step::Leave;
            case ' ':
                EditRecord();
                return Step::Leave;
            default:
                DrawCommandLines();
                break;
        }
    }
}

void Run(Step step) {
    for (;;) {
        switch (step) {
            case Step::Prompt:
                step = PromptScreen(state.mode);
                break;
            // A key led here: the next match or record is found in the folder as it
            // is now, with what another counter changed meanwhile.
            case Step::Find:
                core::LookBeforeShowing();
                step = FindEntry();
                break;
            case Step::Read:
                core::LookBeforeShowing();
                step = ReadFound();
                break;
            case Step::Display:
                DrawRecord();
                step = CommandLoop();
                break;
            case Step::Leave:
                return;
        }
    }
}

}  // namespace

LookUpState& LookUpModes() {
    return state;
}

void ResetLookUpModes() {
    state.redisplay = false;
    state.rememberedAccount.clear();
    ResetRecordEntry();
}

void LookUp(int mode) {
    if (mode < 1 || mode > 3) return;
    state.mode = mode;
    Run(Step::Prompt);
}

void ShowRecord() {
    Run(Step::Display);
}

}  // namespace customers
