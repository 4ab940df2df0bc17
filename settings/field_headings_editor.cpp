/*
 * Changes the live table of field headings, one heading per pass, after a single try at the
 * security code. Each pass lists the editable headings, reads a field number and, when IsEditable
 * accepts it, replaces that entry in place by way of ExplainField and ShapedHeading. BuildMainMenu
 * reads the same table, so the Search and sOrt lists pick up a new heading without a restart. The
 * file is written once, after the last pass.
 */
#include "settings/field_headings_editor.h"

#include <string>
#include <string_view>

#include "console/prompts.h"
#include "console/screen_text.h"
#include "core/items.h"
#include "core/numbers.h"
#include "shop/field_headings.h"
#include "shop/settings_files.h"

namespace settings {

namespace {

constexpr int kHeadingWidth = 12;

// Guards the indexing of the table. It takes a long long so that a large entry is refused before
// EditFieldHeadings narrows it to int.
bool IsEditable(long long n) {
    return (n >= 8 && n <= 19) || n == 28 || n == 42 || n == 43;
}

bool IsInvoiceHeading(int n) {
    return n == 28 || n == 42 || n == 43;
}

std::string FieldNumber(int n) {
    return "Field #" + core::PrintedNumber(n);
}

void PrintEmptyLines(int count) {
    for (int i = 0; i < count; ++i) console::PrintLine();
}

bool CodeAccepted() {
    console::ClearScreen();
    console::ShowCentred("Enter security code...then press <Enter>", 15, 12);
    console::Locate(13, 35);
    console::ShowCursor(false);
    const std::string typed = console::ReadSecretLine();
    console::ClearScreen();
    console::SetColour(7, 0);
    PrintEmptyLines(3);
    return shell::SecurityCodeMatches(typed);
}

void ListHeadings(const customers::HeadingTable& headings) {
    console::ClearScreen();
    for (int n = 8; n <= 19; ++n) console::PrintLine(FieldNumber(n) + " -----" + headings[n]);
    for (int n : {28, 42, 43}) console::PrintLine(FieldNumber(n) + "On invoices---" + headings[n]);
}

long long AskFieldNumber() {
    PrintEmptyLines(2);
    console::Print(" Which field # to change?   (Type <Enter> for Main Menu.)>> ");
    // Halves go to the even number, so 8.5 picks field 8 and 9.5 picks field 10. Text that is not
    // a number gives 0, which IsEditable refuses.
    return core::RoundHalfEven(core::TextToNumber(console::ReadLine()));
}

// What the field is for, before the entry; the empty lines to print after it, before
// an invoice heading is shown again.
int ExplainField(int n, const std::string& current) {
    // The empty lines printed first and the count returned add up to 4 in each case: 1 + 3, 2 + 2,
    // 3 + 1 and 4 + 0.
    switch (n) {
        case 28:
            PrintEmptyLines(1);
            console::PrintLine(
                "This Field stores money data; change to SHPG/HNDG, SERVICE CHG., etc.; ");
            console::PrintLine("Enter new field heading.");
            return 3;
        case 42:
            PrintEmptyLines(2);
            console::PrintLine(
                "This Field heading is on the invoice for total non-code items."
                "Change to Labor, regular chgs, etc.; ");
            console::PrintLine("Enter new field heading.");
            return 2;
        case 43:
            PrintEmptyLines(3);
            console::PrintLine(
                "This Field heading is on the invoice for total code items."
                "Change to Materials, Parts, etc.; ");
            console::PrintLine("Enter new field heading.");
            return 1;
        default:
            PrintEmptyLines(4);
            console::PrintLine(current);
            PrintEmptyLines(1);
            console::PrintLine("Enter new field heading.");
            return 0;
    }
}

// Right-aligned in 12; the customer headings take the form of the defaults,
// " " + 12 + ": ".
std::string ShapedHeading(int n, std::string entry) {
    // For an entry of blanks alone the search gives npos, and npos + 1 is 0, so the whole text
    // goes and the heading becomes 12 blanks.
    entry.erase(entry.find_last_not_of(' ') + 1);
    // "Phone" gets 7 blanks in front. The entry must not be longer than 12: the subtraction is
    // unsigned and would wrap to a huge count.
    entry.insert(0, kHeadingWidth - entry.size(), ' ');
    return IsInvoiceHeading(n) ? entry : " " + entry + ": ";
}

void ChangeHeading(int n, std::string& heading) {
    const int linesAfter = ExplainField(n, heading);
    // Typed control characters would reach the printer with every invoice.
    const std::string entry =
        core::ItemText(console::CheckedInput(24, 33, kHeadingWidth, false, false));
    heading = ShapedHeading(n, entry);
    if (!IsInvoiceHeading(n)) return;
    PrintEmptyLines(linesAfter);
    console::PrintLine(heading);
}

bool AnotherField() {
    console::ClearScreen();
    console::Print("Another? ");
    int answer = 0;
    console::YesNoPrompt(answer);
    return answer == -1;
}

}  // namespace

void EditFieldHeadings() {
    if (!CodeAccepted()) return;
    customers::HeadingTable& headings = customers::FieldHeadings();
    do {
        ListHeadings(headings);
        const long long n = AskFieldNumber();
        if (IsEditable(n)) ChangeHeading(static_cast<int>(n), headings[n]);
    } while (AnotherField());
    // Reached even when no heading was changed. A failed save shows the notice but does not put
    // the old headings back in the table.
    if (!shell::SaveFieldHeadings()) shell::ShowSettingsNotSaved();
}

}  // namespace settings
