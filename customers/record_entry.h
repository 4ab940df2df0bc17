// Every change a user makes to a customer record by hand: create into a free record
// number, edit, clone and delete, the security code that guards edit and delete, and
// the confirmation shared with invoice entry.
#pragma once

#include <string>
#include <string_view>

namespace customers {

// Account numbers are meant to be this or more; record numbers stay below it.
constexpr int kLowestAccount = 32000;

enum class EntryMode { Create, Edit };

struct RecordEntryState {
    EntryMode mode = EntryMode::Create;
    // The values were just shown: the next form pass runs without the duplicate
    // check. In effect the check runs on the first pass of a new record only.
    bool checkOff = false;
    bool clonePending = false;  // the edit after a clone asks for no security code
};

RecordEntryState& RecordEntry();
// Idle values, the record form off.
void ResetRecordEntry();

// Main menu Create: a free record number and an empty form.
void CreateRecord();
// The commands of the record display on CurrentRecord.
void EditRecord();
void CloneRecord();
void DeleteRecord();

// CurrentRecord := a deleted record's number, else the next above TopRecord; 0 (after
// "ALL ... RECORDS ARE FULL") when every record is in use.
void FindFreeRecord();

// True when the code typed (invisibly) is the security code; the screen is cleared
// either way, and on false the caller returns to the main loop.
bool AskSecurityCode();

enum class Confirmation { Yes, No, Cancel };
// " IS INFORMATION CORRECT? ": N sets the entry mode edit; Esc shows " Function
// Cancelled " and drops CurrentRecord.
Confirmation ConfirmEntry();
// A change the user confirmed that did not reach the disk, told on a cleared screen
// with the refusal tune until a key: the line says what and why.
void ShowNotWritten(std::string_view line);

// The record form's check when the cursor first reaches NAME: an account below
// kLowestAccount is warned about (the cursor goes back to ACCOUNT #); one that another
// record has gives true after "Duplicate account number.", remembered for look-up.
bool DuplicateAccountCheck(std::string_view account, int& row, int& column);

// The record screen shared with the display: a field's text cut or padded to its
// width; "RECORD #" and the twenty values; the twenty headings (with end markers on
// the record form); the default tax rate when TAX RATE is blank.
std::string FieldText(std::string_view text, int width);
// The screens' two colours, 7 on 0 and 0 on 7, and whether the display is monochrome.
int Plain();
int Inverse();
bool Monochrome();
void ShowRecordValues();
void ShowRecordHeadings();
void ShowDefaultTaxRate();

}  // namespace customers
