/*
 * Draws the screens of a search and reads the answers: the kind of search, the criteria, the
 * progress and counts, the choice of report and the return to the main menu. AskSearchKind,
 * AskCriteria and AskReport return false when the user leaves with Esc, and the caller then goes
 * no further with the answers. Where the mouse may answer, keys and clicks arrive as one code
 * through KeyOrClick, and a click is told by its row. The last functions set the shared record and
 * invoice state after a scan.
 */
#include "lists/search_screens.h"

#include <cstdint>
#include <string>
#include <string_view>

#include "console/console.h"
#include "console/keys.h"
#include "console/prompts.h"
#include "console/screen_text.h"
#include "core/texts.h"
#include "invoicing/invoice.h"
#include "platform/key_codes.h"
#include "shop/field_headings.h"
#include "shop/main_loop.h"

namespace lists {

namespace {

namespace key = console::key;

int Plain() {
    return console::MakeAttribute(7, 0);
}

int Inverse() {
    return console::MakeAttribute(0, 7);
}

SearchMode AskDateMode() {
    console::WriteTextAt(" Choose m, y, or f        ", 10, 26, Plain());
    console::WriteTextAt(" m (month)                ", 12, 26, Plain());
    console::WriteTextAt(" y (year / yy)            ", 13, 26, Plain());
    console::WriteTextAt(" f (full date - mm-dd-yy) ", 14, 26, Plain());
    int row = 0, column = 0;
    int16_t code = console::UpperCaseKey(KeyOrClick(row, column));
    // A click is turned into the letter of its row, so these rows must match the lines written
    // above. Clicks elsewhere and other keys, Esc included, fall through to Text.
    if (IsClick(code)) code = row == 12 ? 'M' : row == 13 ? 'Y' : row == 14 ? 'F' : 0;
    switch (code) {
        case 'M':
            return SearchMode::Month;
        case 'Y':
            return SearchMode::Year;
        case 'F':
            return SearchMode::FullDate;
        default:
            return SearchMode::Text;
    }
}

void ShowCriteriaPrompt(SearchMode mode) {
    console::WriteTextAt(" Search fields mode: ", 9, 30, console::MakeAttribute(10, 0));
    switch (mode) {
        case SearchMode::Month:
            console::WriteTextAt(" Type in Month (mm) and press <Enter>. ", 10, 22, Inverse());
            break;
        case SearchMode::Year:
            console::WriteTextAt(" Type in Year (yy) and press <Enter>. ", 10, 22, Inverse());
            break;
        case SearchMode::FullDate:
            console::WriteTextAt(" Type in date to search. >>", 10, 27, Inverse());
            break;
        case SearchMode::Text:
            console::ShowCentred(" Type in text to search and Press <Enter>. ", 27, 12);
            break;
    }
    console::WriteTextAt(" Press <Esc> for Main Menu ", 17, 27, console::CurrentColour());
}

// "mm-dd-yy" from the date field's six digits.
bool ReadDate(std::string& text) {
    std::string date;
    int exitCode = 0;
    console::Locate(10, 55);
    console::EditDate(date, exitCode, 23);
    if (exitCode == console::kExitEsc) return false;
    // The digits 123199 become 12-31-99; an entry of another length is passed on as typed. After
    // Esc text is unchanged.
    text = date.size() == 6 ? date.substr(0, 2) + "-" + date.substr(2, 2) + "-" + date.substr(4, 2)
                            : date;
    return true;
}

bool ReadText(std::string& text) {
    int exitCode = 0;
    console::Locate(14, 25);
    // Edits the caller's text directly, so unlike in ReadDate it may have changed even when Esc
    // gives false.
    console::EditField(text, 32, false, false, exitCode, 23);
    return exitCode != console::kExitEsc;
}

// A count as a number is printed, " 12 ": counts are whole and stay far below the 7
// digits of the exponent form.
std::string PrintedCount(int count) {
    return " " + std::to_string(count) + " ";
}

std::string CountLine(const SearchCounts& counts) {
    std::string line;
    // The fixed words take 24 characters, which leaves 24 for the two counts with their blanks.
    line.reserve(48);  // one allocation: the line is redrawn every 10 records of a scan
    line.append(" Matches found: ").append(PrintedCount(counts.found));
    line.append(" out of ").append(PrintedCount(counts.examined));
    return line;
}

}  // namespace

bool Monochrome() {
    // Mode 7 is the PC's monochrome text mode.
    return shell::MainLoop().videoMode == 7;
}

int16_t KeyOrClick(int& row, int& column) {
    console::MouseShow();
    // The pointer is visible during the wait alone, so drawing never runs under it. Callers use
    // row and column after IsClick has said yes.
    const int16_t code = console::WaitKeyOrClick(row, column);
    console::MouseHide();
    return code;
}

bool IsClick(int16_t code) {
    // Relies on the mouse codes lying above all key codes: a key numbered from LeftButton up would
    // pass for a click.
    return code >= key::LeftButton;
}

void ShowSearchScreen() {
    console::SetColour(Monochrome() ? 0 : 7, Monochrome() ? 7 : 0);
    console::ClearScreen();
    console::SetColour(10, 0);
    if (shell::MainLoop().colour) console::DrawScreenFrame();
    console::WriteTextAt(" Search fields mode: ", 9, 29, Inverse());
}

bool AskSearchKind(bool& cross) {
    const int colour = Monochrome() ? 112 : 15;
    console::ShowCentred(" Press <Spc Bar> key for SEARCH ", colour, 11);
    console::ShowCentred(" Press <X> for CROSS-SEARCH ", colour, 12);
    console::ShowCentred(" Press <Esc> for Main Menu ", colour, 13);
    int row = 0, column = 0;
    const int16_t code = KeyOrClick(row, column);
    if (code == key::Esc || (IsClick(code) && row == 13)) return false;
    // Anything but X or a click on row 12 means a plain search, not just the space bar. When the
    // user leaves, cross keeps its old value.
    cross = console::UpperCaseKey(code) == 'X' || (IsClick(code) && row == 12);
    console::DrawScreenFrame();
    if (cross) console::WriteTextAt(" CROSS-SEARCH MODE HAS BEEN CHOSEN ... ", 23, 22, Inverse());
    return true;
}

bool AskCriteria(SearchCriteria& criteria) {
    // For other fields the mode stays as the caller set it, so choice and mode must both be filled
    // in beforehand.
    if (criteria.choice == customers::kDate) criteria.mode = AskDateMode();
    console::WriteTextAt(std::string(50, ' '), 14, 14, console::CurrentColour());
    if (criteria.choice == customers::kDate) console::ClearScreen();
    ShowCriteriaPrompt(criteria.mode);
    // Month and Year are typed as free text like Text; their mode changes just the prompt here.
    const bool read =
        criteria.mode == SearchMode::FullDate ? ReadDate(criteria.text) : ReadText(criteria.text);
    if (!read) return false;
    // Capitals make "smith" and "Smith" the same criteria; the digits and dashes of a date stay as
    // they are.
    for (char& c : criteria.text) c = core::UpperCase(c);
    return true;
}

void ShowWorking(bool cross, const SearchCriteria& criteria) {
    console::ClearScreen();
    console::WriteTextAt(" WORKING... ", 12, 31, Inverse());
    console::WriteTextAt(" Please Wait... ", 14, 29, Inverse());
    if (cross) console::WriteTextAt(" CROSS-SEARCH ", 7, 30, Inverse());
    console::PrintLine();
    console::PrintLine();
    console::PrintTab(20);
    console::Print(" Searching " + HeadingOf(criteria.choice) + " for : ");
    console::WriteText(" " + criteria.text + " ", Inverse());
}

void ShowNoRecords() {
    console::ClearScreen();
    console::Print(" NO RECORDS ON FILE ");
    console::PauseSeconds(2);
}

void ShowProgress(const SearchCounts& counts) {
    // Written over the previous line without clearing it, which works while the counts grow, as
    // the line then never gets shorter.
    console::WriteTextAt(CountLine(counts), 12, 24, console::CurrentColour());
}

void ShowResults(const SearchCounts& counts) {
    console::SetColour(7, 0);
    console::ClearScreen();
    console::DrawScreenFrame();
    console::WriteTextAt(CountLine(counts), 12, 24, Plain());
}

bool AskReport(bool& hardCopy) {
    for (;;) {
        console::WriteTextAt("   Press a key for (D)isplay or (H)ardcopy / <ESC> Main Menu  ", 21,
                             9, Plain());
        const int16_t code = console::UpperCaseKey(console::ReadTypedKey());
        if (code == key::Esc) return false;
        if (code == 'D' || code == 'H') {
            hardCopy = code == 'H';
            return true;
        }
        // A key that is no answer plays the tune and asks again; hardCopy is set just before
        // returning true.
        console::PlayTune(1);
    }
}

void WaitForMainMenu() {
    console::PrintLine();
    console::PrintLine();
    console::SetColour(31, 0);
    console::Print(
        "                          Press <Esc> for main menu.                            ");
    for (;;) {
        int row = 0, column = 0;
        const int16_t code = KeyOrClick(row, column);
        if (code == key::Esc || IsClick(code)) break;
    }
    console::SetColour(2, 0);
}

void ForgetCurrentRecord() {
    // Record number 0 stands for no current record. The invoice number is kept both as a number
    // and as text, so both are cleared together; the working copy of the record is left alone.
    customers::Records().currentRecord = 0;
    invoicing::Invoice& invoice = invoicing::CurrentInvoice();
    invoice.number = 0;
    invoice.numberText.clear();
}

void ReadLastScanned(int recordNumber) {
    // 0 means the scan met no record, and the current one then stays. CalculateRecords calls this
    // while the record file is still open.
    if (recordNumber == 0) return;
    customers::Records().currentRecord = recordNumber;
    customers::ReadRecord();
}

std::string HeadingOf(int choice) {
    // Keeps the index within the headings, which are numbered from 1 to kAllFields inclusive.
    if (choice < 1 || choice > kAllFields) return "";
    return customers::FieldHeadings()[choice];
}

}  // namespace lists
