/*
 * Lets the user pick one of the current record's four invoice slots and shows the invoice or opens
 * it for re-editing. PickAndReadInvoice loops: it draws the panel, takes a letter, looks up that
 * slot's number, puts number and slot into the shared current invoice and calls ReadInvoice, whose
 * result decides whether to ask again or return. A request set beforehand can supply the first
 * letter, and the panel is then skipped for that pass.
 */
#include "invoicing/invoice_reading.h"

#include <cmath>
#include <cstdint>
#include <string>
#include <utility>

#include "console/console.h"
#include "console/prompts.h"
#include "console/screen_text.h"
#include "core/folder_changes.h"
#include "core/numbers.h"
#include "core/texts.h"
#include "customers/look_up.h"
#include "customers/record_entry.h"
#include "customers/record_file.h"
#include "invoicing/invoice.h"
#include "invoicing/invoice_entry.h"
#include "invoicing/invoice_screens.h"
#include "invoicing/invoice_store.h"
#include "platform/key_codes.h"
#include "shop/settings_files.h"

namespace invoicing {

namespace {

namespace key = console::key;
using customers::Records;

// Used both to draw the panel and to interpret clicks, so the two stay in step.
constexpr int kFirstSlotRow = 11, kEscRow = 17;

// Steps 2 to 4: the panel over the screen beneath it, and the four slots.
void DrawPanel() {
    const bool monochrome = customers::Monochrome();
    console::SetColour(7, 0);
    console::WriteTextAt(std::string(61, ' '), 1, 10, customers::Plain());
    console::WriteTextAt(std::string(31, ' '), 23, 25, customers::Plain());
    console::ClearRect(7, 25, 18, 55,
                       monochrome ? customers::Inverse() : console::MakeAttribute(0, 9));
    // An invoice shown earlier leaves the mode at Edit; each return to the panel puts it back.
    customers::RecordEntry().mode = customers::EntryMode::Create;
    console::WriteTextAt(" Enter Invoice A, B, C, or D ", 8, 26, customers::Inverse());
    customers::CustomerRecord& record = Records().record;
    for (int slot = 1; slot <= 4; ++slot) {
        const std::string& number = customers::SlotText(record, slot, customers::SlotItem::Number);
        // The number's trailing blanks are cut and two added, so "1042   " shows as "1042  ".
        const std::string shown = core::TextToNumber(number) > 0
                                      ? number.substr(0, number.find_last_not_of(' ') + 1) + "  "
                                      : "VACANT  ";
        const std::string letter(1, static_cast<char>('A' + slot - 1));
        console::WriteTextAt("(" + letter + ") " + shown, kFirstSlotRow + slot - 1, 35,
                             customers::Inverse());
    }
    console::Locate(kEscRow, 28);
    console::SetColour(monochrome ? 0 : 27, monochrome ? 7 : 9);
    console::Print(" Press <Esc> for Menu. ");
}

// The slots as the record holds them now: another counter may have stored or paid an
// invoice of it since it was read.
void ReadRecordIfChanged() {
    if (core::LookBeforeShowing() && Records().currentRecord > 0) customers::ReadRecord();
}

// Step 5: a typed letter (upper-cased), Esc, or the slot of a row clicked.
int PickLetter() {
    for (;;) {
        int row = 0, column = 0;
        console::MouseShow();
        const int16_t code = console::WaitKeyOrClick(row, column);
        console::MouseHide();
        if (code >= key::LeftButton) {
            // Row 12 gives 'B'. Clicks on other rows are ignored and the wait goes on.
            if (row >= kFirstSlotRow && row < kFirstSlotRow + 4) return 'A' + row - kFirstSlotRow;
            if (row == kEscRow) return key::Esc;
        } else if (code > 0 && code <= 255 && code != key::Enter) {
            // Letters outside A to D are returned as well; the caller refuses them. 0 is never
            // returned, so the caller can use it for "no letter yet".
            return core::UpperCase(static_cast<char>(code));
        }
    }
}

// Step 7.
void ShowVacant(char letter) {
    console::PlayTune(1);
    console::WriteTextAt(" No Invoice " + std::string(1, letter) + " in Record #" +
                             core::PrintedNumber(Records().currentRecord) + "   ",
                         console::CursorRow(), 26, customers::Inverse());
    console::PauseSeconds(2);
}

// Step 10: the code typed invisibly; true when it is the security code.
bool AskAccessCode() {
    console::PrintLine();
    console::PrintLine();
    console::PrintLine("Type ACCESS CODE then <Enter> TO Edit screen ");
    console::Print("or simply press <Enter> to continue.>> ");
    return shell::SecurityCodeMatches(console::ReadSecretLine());
}

}  // namespace

void PickAndReadInvoice() {
    customers::LookUpState& modes = customers::LookUpModes();
    // The request is used up here. invoiceSlot has to hold a letter code such as 'B', not a slot
    // number from 1 to 4.
    int letter = std::exchange(modes.goToInvoice, false) ? modes.invoiceSlot : 0;
    for (;;) {
        if (letter == 0) {
            ReadRecordIfChanged();
            DrawPanel();
            letter = PickLetter();
        }
        if (letter == key::Esc) {
            console::WriteTextAt(std::string(31, ' '), kEscRow, 25, customers::Plain());
            modes.openInvoiceMenu = true;
            return;
        }
        const char picked = static_cast<char>(letter);
        // Cleared before any branch below, so the next pass asks again instead of repeating the
        // same pick.
        letter = 0;
        if (picked < 'A' || picked > 'D') {
            console::PlayTune(1);
            continue;
        }
        // The record may have changed during the wait for a key, and a requested slot has not
        // passed the look above at all, so the number is taken from a fresh reading.
        ReadRecordIfChanged();
        const int slot = picked - 'A' + 1;
        const double number = core::TextToNumber(
            customers::SlotText(Records().record, slot, customers::SlotItem::Number));
        if (number == 0) {
            ShowVacant(picked);
            continue;
        }
        Invoice& invoice = CurrentInvoice();
        // LoadInvoice searches by this number, so it must be set before ReadInvoice. Rounding
        // keeps a value just under 1042 from being cut to 1041.
        invoice.number = static_cast<int32_t>(std::lround(number));
        invoice.slot = slot;
        switch (ReadInvoice(picked)) {
            case ReadResult::NoGroupFile:
                // The next letter is taken here, with the message still on screen; the top of the
                // loop would draw the panel over it.
                letter = PickLetter();
                break;
            case ReadResult::ReEdited:
                return;
            case ReadResult::NotRead:
            case ReadResult::Shown:
                break;
        }
    }
}

ReadResult ReadInvoice(char letter) {
    console::SetColour(7, 0);
    console::ClearScreen();
    console::DrawScreenFrame();
    console::ShowCentred(" SEARCHING FOR INVOICE... PLEASE WAIT... ", 15, 12);
    switch (LoadInvoice(CurrentInvoice().number)) {
        case LoadResult::NoGroupFile:
            console::Locate(23, 15);
            console::Print("No invoice (" + std::string(1, letter) +
                           ") exists...Press <Esc> to continue. ");
            return ReadResult::NoGroupFile;
        case LoadResult::NotLoaded:
            return ReadResult::NotRead;
        case LoadResult::Loaded:
            break;
    }
    // FillForm keeps the loaded lines and draws no new number only in this mode.
    customers::RecordEntry().mode = customers::EntryMode::Edit;
    console::ClearScreen();
    ShowInvoiceHeader();
    ShowInvoiceFormHeadings();
    // In batch mode the code is not asked for and the summary follows directly.
    if (!BatchMode() && AskAccessCode()) {
        console::ClearScreen();
        ReEditInvoice();
        // Returned whether the re-edit was stored or cancelled; the picker ends either way.
        return ReadResult::ReEdited;
    }
    ShowInvoiceSummary();
    return ReadResult::Shown;
}

}  // namespace invoicing
