#include "customers/record_entry.h"

#include <algorithm>
#include <array>
#include <cfloat>
#include <cstdint>
#include <vector>

#include "console/console.h"
#include "console/form_editor.h"
#include "console/keys.h"
#include "console/prompts.h"
#include "console/screen_text.h"
#include "core/change_journal.h"
#include "core/numbers.h"
#include "core/texts.h"
#include "customers/customer_index.h"
#include "customers/hooks.h"
#include "customers/look_up.h"
#include "customers/record_file.h"
#include "platform/key_codes.h"
#include "shop/field_headings.h"
#include "shop/last_search.h"
#include "shop/main_loop.h"
#include "shop/settings_files.h"

namespace customers {

namespace {

namespace key = console::key;

constexpr int kFormRow = 3, kFormColumn = 27, kHeadingColumn = 6;
constexpr int kCopyLines = 5;     // F9 works on the first five lines
constexpr int kClonedFields = 7;  // a clone of kind 2 keeps DATE .. TELEPHONE

RecordEntryState entryState;

std::string Blanks(int count) {
    return std::string(std::max(count, 0), ' ');
}

bool IsBlank(std::string_view text) {
    return text.find_first_not_of(' ') == std::string_view::npos;
}

std::string Number(int value) {
    return core::PrintedNumber(value);
}

void PrintIn(std::string_view text, int foreground, int background) {
    console::SetColour(foreground, background);
    console::Print(text);
}

// Row 1 of the form: the record number and how to move on and finish.
void ShowEntryTitle() {
    console::Locate(1, 1);
    PrintIn("      rec #" + Number(Records().currentRecord) + " / PRESS ", 7, 0);
    PrintIn(" <Enter> ", 0, 7);
    PrintIn(" after each line, ", 15, 2);
    PrintIn("  ", 15, 2);
    PrintIn(" <Esc> ", 0, 7);
    PrintIn(" when finished. ", 15, 2);
    console::SetColour(7, 0);
}

// Step 11 of the entry: the values as they stand; the next form pass skips the check.
void ShowEnteredValues() {
    ShowRecordValues();
    entryState.checkOff = true;
}

// One pass of the form editor over the twenty fields of the working copy. F9 on one
// of the first five lines puts back that line as the entry opened with it.
console::FormResult RunForm(const std::array<std::string, kCopyLines>& opened) {
    CustomerRecord& record = Records().record;
    std::vector<std::string> form(kFieldCount + 1);
    for (int i = 1; i <= kFieldCount; ++i) form[i] = FieldText(record.fields[i], kFieldWidths[i]);
    console::FormContext context;
    context.widths.assign(kFieldWidths.begin(), kFieldWidths.end());
    context.copySource = opened;
    context.recordCheck = [&form](int& row, int& column) {
        return DuplicateAccountCheck(form[kAccount], row, column);
    };
    context.recordCheckArmed = !entryState.checkOff;
    entryState.checkOff = false;
    context.menuSound = shell::ProgramSettings().menuSound;
    console::SetColour(7, 0);
    const console::FormResult result = console::EditForm(kFormRow, kFormColumn, form, context);
    for (int i = 1; i <= kFieldCount; ++i) record.fields[i] = form[i];
    return result;
}

std::array<std::string, kCopyLines> OpenedLines() {
    const CustomerRecord& record = Records().record;
    std::array<std::string, kCopyLines> lines;
    for (int i = 0; i < kCopyLines; ++i) lines[i] = record.fields[i + 1];
    return lines;
}

// The option screen after a confirmed entry: "-" (F3) asks for a new invoice; "1",
// "2" and Esc only write the record.
int16_t ChooseOption() {
    console::ClearScreen();
    if (Monochrome()) {
        console::SetColour(7, 0);
    } else {
        console::SetColour(15, 1);
    }
    console::Locate(12, 32);
    console::Print(" Select Option: ");
    console::Locate(14, 29);
    console::Print(" <F3> Write New Invoice ");
    console::Locate(15, 29);
    console::Print(" <Esc> Go to Main Menu  ");
    console::SetColour(9, 0);
    int16_t key = 0;
    while (key != '1' && key != '2' && key != key::Esc && key != '-') key = console::ReadTypedKey();
    console::PlayTune(1);
    return key;
}

// A record the user confirmed did not reach the disk: told, not passed over.
void ShowWriteFailure() {
    ShowNotWritten(WriteFailureLine(" RECORD COULD NOT BE WRITTEN TO DISK - NOTHING WAS CHANGED "));
}

// Steps 2 to 15 of create and edit: the form until the user confirms, then the
// option screen and the write.
void EnterRecord() {
    RecordFileState& records = Records();
    CustomerRecord& record = records.record;
    // What F9 puts back: the lines of the record edited, blanks on a new one.
    std::array<std::string, kCopyLines> opened;
    if (entryState.mode == EntryMode::Edit) opened = OpenedLines();
    for (;;) {
        console::EscFlag() = 0;
        Hooks().forgetInvoice();
        console::Locate(1, 1);
        if (entryState.mode == EntryMode::Create) {
            for (std::string& item : record.summary) item.clear();
            record.fields[kTaxRate].clear();
            FindFreeRecord();
        }
        if (records.currentRecord == 0) return;
        ShowEntryTitle();
        ShowRecordHeadings();
        ShowDefaultTaxRate();
        if (entryState.mode == EntryMode::Create) {
            for (int i = 1; i <= kFieldCount; ++i) record.fields[i] = Blanks(kFieldWidths[i]);
        }
        if (RunForm(opened) == console::FormResult::Duplicate) {
            entryState.mode = EntryMode::Create;
            LookUpModes().redisplay = true;
            LookUp(2);
            return;
        }
        ShowRecordHeadings();
        ShowDefaultTaxRate();
        ShowEnteredValues();
        const Confirmation answer = ConfirmEntry();
        if (answer == Confirmation::Cancel) return;
        if (answer == Confirmation::Yes) break;
    }
    entryState.mode = EntryMode::Create;
    const int16_t option = ChooseOption();
    if (!WriteRecord()) {
        // The working copy is not what the disk holds: no record is active, so the
        // exit does not carry its values into the index it saves.
        records.currentRecord = 0;
        ShowWriteFailure();
        return;
    }
    // The main loop takes the request to the Invoice handler.
    if (option == '-') LookUpModes().newInvoice = true;
}

// The clone's kind: a typed 1 or 2, or a click on its line.
char CloneChoice() {
    for (;;) {
        int row = 0, column = 0;
        console::MouseShow();
        const int16_t key = console::WaitKeyOrClick(row, column);
        console::MouseHide();
        const bool click = key >= key::LeftButton;
        if (key == '1' || (click && row == 12)) return '1';
        if (key == '2' || (click && row == 13)) return '2';
    }
}

}  // namespace

RecordEntryState& RecordEntry() {
    return entryState;
}

void ResetRecordEntry() {
    entryState = RecordEntryState{};
    console::CurrentFormKind() = console::FormKind::None;
}

int Plain() {
    return console::MakeAttribute(7, 0);
}

int Inverse() {
    return console::MakeAttribute(0, 7);
}

bool Monochrome() {
    return shell::MainLoop().videoMode == 7;
}

std::string FieldText(std::string_view text, int width) {
    std::string fitted(text.substr(0, std::max(width, 0)));
    fitted.resize(std::max(width, 0), ' ');
    return fitted;
}

void ShowRecordValues() {
    const RecordFileState& records = Records();
    console::WriteTextAt("RECORD #" + Number(records.currentRecord), 2, 33, Plain());
    for (int i = 1; i <= kFieldCount; ++i) {
        console::WriteTextAt(FieldText(records.record.fields[i], kFieldWidths[i]), i + 2,
                             kFormColumn, Plain());
    }
}

void ShowRecordHeadings() {
    const HeadingTable& headings = FieldHeadings();
    for (int i = 1; i <= kFieldCount; ++i)
        console::ShowFormHeading(headings[i], i + 2, kHeadingColumn, kFieldWidths);
}

void ShowDefaultTaxRate() {
    std::string& rate = Records().record.fields[kTaxRate];
    if (!IsBlank(rate)) return;
    rate = shell::ProgramSettings().defaultTaxRate;
    console::WriteTextAt(FieldText(rate, kFieldWidths[kTaxRate]), kTaxRate + 2, kFormColumn,
                         console::CurrentColour());
}

void CreateRecord() {
    console::SetColour(7, 0);
    console::ClearScreen();
    entryState.mode = EntryMode::Create;
    console::CurrentFormKind() = console::FormKind::Record;
    EnterRecord();
}

void EditRecord() {
    entryState.mode = EntryMode::Edit;
    if (entryState.clonePending) {
        entryState.clonePending = false;
    } else if (!AskSecurityCode()) {
        return;
    }
    console::CurrentFormKind() = console::FormKind::Record;
    ShowEnteredValues();
    EnterRecord();
}

void CloneRecord() {
    console::ClearScreen();
    console::Locate(12, 23);
    console::Print(" (1) Clone entire record. ");
    console::Locate(13, 23);
    console::Print(" (2) Clone only name, address, etc. ");
    console::Locate(14, 32);
    console::Print("Press 1 OR 2");
    const char kind = CloneChoice();
    console::ClearScreen();
    console::Locate(24, 27);
    console::Print(" CLONING... Please wait...");
    CustomerRecord& record = Records().record;
    if (kind == '2') {
        for (int i = kClonedFields + 1; i <= kFieldCount; ++i)
            record.fields[i] = Blanks(kFieldWidths[i]);
    }
    console::PauseSeconds(1);
    FindFreeRecord();
    if (Records().currentRecord == 0) return;
    record.fields[kDate] = "New date";
    // All of each slot, its tax included: the copy has no invoices of its own.
    for (std::string& item : record.summary) item.clear();
    entryState.clonePending = true;
    EditRecord();
}

void DeleteRecord() {
    console::ClearScreen();
    if (!AskSecurityCode()) return;
    RecordFileState& records = Records();
    const int number = records.currentRecord;
    console::Locate(12, 14);
    console::ShowCursor(true);
    console::PlayTune(2);
    console::Print("ARE YOU SURE YOU WANT TO DELETE RECORD # " + Number(number) + "?  Y/N ");
    const int16_t key = console::ReadTypedKey();
    if (key != 'Y' && key != 'y') return;
    console::ClearScreen();
    CustomerRecord& record = records.record;
    const CustomerRecord kept = record;
    for (std::string& field : record.fields) field.clear();
    record.fields[kAccount] = std::string(1, kFreeMark);
    record.fields[kName] = std::string(1, kFreeMark);
    FreeEntry(number);
    for (std::string& item : record.summary) item.clear();
    // The freed record and the lowered top change together.
    core::BeginChange(" A record delete stopped by a crash was finished: record " +
                      std::to_string(number) + ". ");
    const int top = records.topRecord;
    bool deleted = WriteRecord();
    if (deleted && records.topRecord <= number) {
        --records.topRecord;
        // The index file stays one entry longer: the next change of a record cuts it,
        // and until then another counter reads the index from the records.
        deleted = SaveCounters();
    }
    if (!core::EndChangeIf(deleted)) {
        records.topRecord = top;
        record = kept;  // the record is still there: so is its index entry
        UpdateEntry();
        ShowWriteFailure();
        return;
    }
    // A search's mark would otherwise give the gone customer a label.
    lists::SetMark(number, false);
    console::Locate(20, 30);
    console::Print("RECORD " + Number(number) + " DELETED");
    console::PauseSeconds(1);
}

// The number above the top, saved with the index grown to it; false (told, the change
// given up) when it could not be saved.
bool TakeNewNumber() {
    RecordFileState& records = Records();
    const int number = records.topRecord + 1;
    records.topRecord = number;
    if (SaveCounters() && SaveIndexEntry(number, IndexEntry{})) {
        records.currentRecord = number;
        return true;
    }
    core::DropChange();
    records.topRecord = number - 1;
    records.currentRecord = 0;
    ShowWriteFailure();
    return false;
}

// A free index entry naming no possible record is passed over; so is a free record
// above the top when the capacity leaves no room there.
void FindFreeRecord() {
    RecordFileState& records = Records();
    records.currentRecord = 0;
    console::Locate(20, 11);
    console::Print("Searching for free space... Please Wait...");
    // A new number above the top is taken now, under the write lock with the counters
    // read from the disk, so that no other counter takes it too; a form abandoned
    // leaves a gap.
    core::BeginChange(" A record number taken was saved. ");
    const std::vector<IndexEntry>& entries = Index().entries;
    for (int p = 1; p <= records.topRecord; ++p) {
        if (entries[p].key[0] != kFreeMark) continue;
        const int number = entries[p].recordNumber;
        if (number >= 1 && number <= records.recordCapacity) records.currentRecord = number;
        break;
    }
    console::ClearScreen();
    const int top = records.topRecord;
    if (records.currentRecord == 0 && records.topRecord < records.recordCapacity &&
        !TakeNewNumber())
        return;
    if (!core::EndChange()) {
        records.currentRecord = 0;
        records.topRecord = top;
        ShowWriteFailure();
        return;
    }
    if (records.currentRecord > 0) {
        NoteRecordAsRead();
        // The new customer was not found by the last search.
        lists::SetMark(records.currentRecord, false);
        return;
    }
    console::Locate(20, 28);
    console::SetColour(18, 0);
    console::PlayTune(1);
    console::Print("ALL " + Number(records.recordCapacity) + " RECORDS ARE FULL");
    console::PauseSeconds(2);
    console::PressAnyKey();
    console::SetColour(10, 0);
}

bool AskSecurityCode() {
    console::ClearScreen();
    console::Locate(12, 22);
    console::Print("Please Enter Security Code. ");
    const std::string typed = console::ReadSecretLine();
    console::SetColour(7, 0);
    console::ClearScreen();
    return shell::SecurityCodeMatches(typed);
}

void ShowNotWritten(std::string_view line) {
    console::SetColour(7, 0);
    console::ClearScreen();
    console::PlayTune(1);
    console::ShowCentred(line, 15, 12);
    console::PressAnyKey();
}

Confirmation ConfirmEntry() {
    for (;;) {
        console::Locate(23, 15);
        console::WriteTextAt(" IS INFORMATION CORRECT? (Y/N) or <Esc> to Cancel ", 23, 15,
                             console::MakeAttribute(15, 1));
        const int16_t key = console::ReadTypedKey();
        console::WriteTextAt(Blanks(51), 23, 15, Plain());
        if (key == 'Y' || key == 'y') return Confirmation::Yes;
        if (key == 'N' || key == 'n') {
            entryState.mode = EntryMode::Edit;
            return Confirmation::No;
        }
        if (key != key::Esc) continue;
        console::ClearScreen();
        console::DrawScreenFrame();
        console::WriteTextAt(" Function Cancelled ", 12, 29, Inverse());
        console::PauseSeconds(1);
        entryState.mode = EntryMode::Create;
        Records().currentRecord = 0;
        if (shell::ProgramSettings().menuSound) console::PlayTune(1);
        return Confirmation::Cancel;
    }
}

bool DuplicateAccountCheck(std::string_view account, int& row, int& column) {
    std::string text(core::Trimmed(account));
    for (char& c : text) c = core::UpperCase(c);
    const double value = core::TextToNumber(text);
    if (value <= 0 || text.empty()) return false;
    if (value < kLowestAccount) {
        console::WriteTextAt("Acct. number must be greater than " + Number(kLowestAccount), 23, 25,
                             console::CurrentColour());
        console::PlayTune(3);
        row = kFormRow + kAccount - 1;
        column = kFormColumn;
        return false;
    }
    // As the index holds it: single precision, the largest float at most.
    const float wanted = static_cast<float>(std::min(value, double{FLT_MAX}));
    const std::vector<IndexEntry>& entries = Index().entries;
    for (int p = Records().topRecord; p >= 1; --p) {
        if (entries[p].key[0] == kFreeMark || entries[p].account != wanted) continue;
        LookUpModes().rememberedAccount = text;
        console::PlayTune(1);
        console::WriteTextAt("Duplicate account number.", 24, 50, console::MakeAttribute(26, 0));
        console::PressAnyKey();
        return true;
    }
    return false;
}

}  // namespace customers
