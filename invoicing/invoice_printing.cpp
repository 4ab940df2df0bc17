/*
 * Lays out the current invoice as printer text and runs the dialogue that prints it. PrintInvoice
 * asks for paper and printer, has InvoiceCopy build one whole copy as a string, sends it, and
 * repeats while the user wants more. Within a copy the parts run in paper order, and the code
 * items come before the totals because their sum is made while they print. The invoice, the
 * customer record, the headings and the settings are read from shared state for each copy, so they
 * must be loaded before the call.
 */
#include "invoicing/invoice_printing.h"

#include <array>
#include <string>
#include <utility>

#include "console/console.h"
#include "console/prompts.h"
#include "console/screen_text.h"
#include "core/dates.h"
#include "core/money.h"
#include "core/numbers.h"
#include "core/print_zones.h"
#include "core/texts.h"
#include "customers/record_file.h"
#include "invoicing/invoice.h"
#include "platform/devices.h"
#include "platform/key_codes.h"
#include "shop/field_headings.h"
#include "shop/printing.h"
#include "shop/settings_files.h"

namespace invoicing {

namespace {

namespace key = console::key;

constexpr core::Picture kAmount{"$######.##"};
constexpr std::string_view kDefaultClosing = "THANK YOU FOR YOUR VALUED PATRONAGE!";
// Form lines holding a charge's description; its amount is on the line after, so 7 pairs with 8
// and 15 with 16.
constexpr std::array<int, 5> kDescriptionLines = {7, 9, 11, 13, 15};
constexpr std::array<int, 3> kRemarkLines = {17, 18, 19};
// The job details: pairs of customer fields, each field after its heading.
constexpr std::array<std::pair<int, int>, 3> kJobFields = {{{8, 9}, {10, 11}, {12, 13}}};
constexpr int kCodeItemsHeading = 43, kNonCodeHeading = 42, kOtherChargesHeading = 28;
// The page ends before the item that leaves this many lines of the form: item 11 of
// a 66-line form, and never on a form shorter than 56 lines.
constexpr int kLinesAfterPageBreak = 55;

// Layout and page number travel together because a page break in the middle of the items has to
// print the header again with the new number.
struct Printout {
    core::PrintLayout layout;
    int page = 1;
};

std::string Amount(double value) {
    return core::FormatUsing(kAmount, value);
}

const std::string& Heading(int entry) {
    return customers::FieldHeadings()[entry];
}

const std::string& Field(int field) {
    return customers::Records().record.fields[field];
}

void DashLine(core::PrintLayout& layout) {
    static const std::string kDashes(80, '-');
    layout.Line(kDashes);
}

// --- the page header ---

void NumberLines(Printout& out) {
    core::PrintLayout& layout = out.layout;
    layout.Spaces(5);
    layout.Text("Invoice # ");
    layout.Text(CurrentInvoice().numberText);
    layout.Spaces(36);
    layout.Text("Page ");
    layout.Number(out.page);
    layout.Spaces(3);
    // The clock is read for each header, so page 2 or a further copy can show a later time than
    // the first page.
    layout.Line(core::TimeText(platform::Devices().clock->Now()));
    layout.Spaces(5);
    layout.Text("Record # ");
    layout.Number(customers::Records().currentRecord);
    layout.Spaces(40);
    layout.Text("Date: ");
    layout.Line(CurrentInvoice().form[1]);
}

void AddressLine(core::PrintLayout& layout, std::string_view billing, std::string_view shipping) {
    layout.Tab(5);
    layout.Text(core::UpperCased(billing));
    layout.Tab(45);
    layout.Line(core::UpperCased(shipping));
}

// The customer's billing address beside the invoice's own; the street and the city
// lines stand as they are held.
void AddressLines(core::PrintLayout& layout) {
    using namespace customers;
    const Invoice& invoice = CurrentInvoice();
    layout.EndLine();
    layout.Tab(15);
    layout.Text("Billing:");
    layout.Tab(50);
    layout.Line("Shpg./Other:");
    layout.EndLine();
    AddressLine(layout, core::Trimmed(Field(kCompany)), core::TrimmedRight(invoice.form[3]));
    AddressLine(layout,
                std::string(core::Trimmed(Field(kName))) + " " +
                    std::string(core::TrimmedRight(Field(kAccount))),
                core::TrimmedRight(invoice.form[2]));
    AddressLine(layout, Field(kAddress), invoice.form[4]);
    AddressLine(layout, Field(kCityStateZip), invoice.form[5]);
}

// The form length goes out one line short of what the reports send.
void PageHeader(Printout& out) {
    out.layout.Command(shell::FormLengthCommand(shell::ProgramSettings().pageLength - 1));
    shell::LayOutCompanyHeader(out.layout);
    DashLine(out.layout);
    NumberLines(out);
    AddressLines(out.layout);
}

// --- the body ---

// A field after its heading; the second field of a pair loses its heading when it
// is 20 characters or more.
void JobDetails(core::PrintLayout& layout) {
    DashLine(layout);
    for (const auto& [first, second] : kJobFields) {
        layout.Tab(2);
        layout.Text(core::UpperCased(core::Trimmed(Heading(first))));
        layout.Text("-");
        layout.Text(core::UpperCased(core::TrimmedRight(Field(first))));
        layout.Tab(45);
        // Trimmed before it is measured, so padding does not count: 19 characters keep the
        // heading, 20 start at column 45 without it.
        const std::string value = core::UpperCased(core::Trimmed(Field(second)));
        if (value.size() < 20) {
            layout.Text(core::UpperCased(core::Trimmed(Heading(second))));
            layout.Text("-");
        }
        layout.Line(value);
    }
    DashLine(layout);
}

// The amounts stand at column 68 behind the descriptions; an amount of 0 is left off.
void Charges(core::PrintLayout& layout) {
    const Invoice& invoice = CurrentInvoice();
    layout.Spaces(29);
    layout.Line("DESCRIPTION / CHARGES:");
    for (const int line : kDescriptionLines) {
        const std::string& description = invoice.form[line];
        // A blank description leaves out the whole row, its amount included.
        if (console::IsBlankText(description)) continue;
        layout.Text(description);
        // A description of 40 characters gets 27 spaces, so the amount starts at column 68
        // whatever the length. The cast keeps the subtraction signed.
        layout.Spaces(67 - static_cast<int>(description.size()));
        const double amount = core::TextToNumber(invoice.form[line + 1]);
        if (amount != 0) layout.Text(Amount(amount));
        layout.EndLine();
    }
    layout.CrLine();
    layout.Line("             Comments:");
    // Blank remarks are printed too, so this block is three lines high on every copy.
    for (const int line : kRemarkLines) layout.Line(invoice.form[line]);
    layout.CrLine();
}

void ItemHeads(core::PrintLayout& layout) {
    layout.Text("Qty.");
    layout.Tab(10);
    layout.Text(core::TrimmedLeft(Heading(kCodeItemsHeading)));
    layout.Tab(28);
    layout.Text("Description");
    layout.Tab(55);
    layout.Text("Unit price");
    layout.Tab(69);
    layout.Line("Extension");
    DashLine(layout);
}

void PageBreak(Printout& out) {
    core::PrintLayout& layout = out.layout;
    DashLine(layout);
    layout.CrLine();
    layout.Tab(35);
    layout.Line("SEE PAGE 2");
    // Set before PageHeader, which prints it. The pointer to page 2 has to go out before the form
    // feed, while the first sheet is still in place.
    out.page = 2;
    layout.FormFeed();
    PageHeader(out);
    layout.CrLine();
    DashLine(layout);
    ItemHeads(layout);
}

// The code items' total, added up as they print.
double CodeItems(Printout& out) {
    core::PrintLayout& layout = out.layout;
    const Invoice& invoice = CurrentInvoice();
    // The setting itself, not the length less one that PageHeader sends to the printer.
    const int formLength = shell::ProgramSettings().pageLength;
    ItemHeads(layout);
    const int count = ItemsInUse(invoice);
    double total = 0;
    for (int i = 1; i <= count; ++i) {
        const CodeItem& item = invoice.items[i];
        // Tested before the item is printed, so a 66-line form has items 1 to 10 on its first
        // page. The equality holds for one item at most, which is why PageBreak can name page 2
        // outright.
        if (formLength - i == kLinesAfterPageBreak) PageBreak(out);
        layout.Text(core::UpperCased(item.quantity));
        layout.Tab(10);
        layout.Text(core::UpperCased(item.code));
        layout.Tab(28);
        layout.Text(core::UpperCased(item.description));
        layout.Tab(55);
        layout.Text(Amount(core::TextToNumber(item.price)));
        layout.Tab(68);
        const double extension = Extension(item);
        layout.Line(Amount(extension));
        total += extension;
    }
    return total;
}

// A label ending at column 65, ": " and the amount.
void AmountLine(core::PrintLayout& layout, const std::string& label, double value) {
    // The 15 characters of "      Sub-Total" get 50 spaces. With ": " after column 65 the amount
    // starts at column 68, under those of the charges.
    layout.Spaces(65 - static_cast<int>(label.size()));
    layout.Text(label);
    layout.Text(": ");
    layout.Line(Amount(value));
}

void Totals(core::PrintLayout& layout, double codeItems) {
    const InvoiceTotals& totals = CurrentInvoice().totals;
    // Items of 100, non-code charges of 20 and other charges of 5 give 125; a stored tax of 6
    // makes the total 131. The tax is not worked out again here.
    const double subtotal = codeItems + totals.nonCode + totals.otherCharges;
    DashLine(layout);
    AmountLine(layout, Heading(kCodeItemsHeading), codeItems);
    AmountLine(layout, Heading(kNonCodeHeading), totals.nonCode);
    AmountLine(layout, Heading(kOtherChargesHeading), totals.otherCharges);
    AmountLine(layout, "      Sub-Total", subtotal);
    AmountLine(layout, "      Sales Tax", totals.salesTax);
    layout.Tab(50);
    layout.Line(std::string(28, '_'));
    layout.EndLine();
    AmountLine(layout, "          TOTAL", subtotal + totals.salesTax);
}

void Closing(core::PrintLayout& layout) {
    const std::string& remark = shell::ProgramSettings().closingRemark;
    layout.CrLine();
    shell::LayOutCentredLine(layout, remark.empty() ? kDefaultClosing : remark);
    // Ends the sheet, so a further copy starts on a new one.
    layout.FormFeed();
}

// One copy as the printer receives it.
std::string InvoiceCopy() {
    // New for each copy, so the page number starts at 1 again.
    Printout out;
    PageHeader(out);
    JobDetails(out.layout);
    Charges(out.layout);
    const double codeItems = CodeItems(out);
    Totals(out.layout, codeItems);
    Closing(out.layout);
    return out.layout.Take();
}

// --- the screens around it ---

// False on Esc; a click counts as Enter.
bool PaperAligned() {
    console::ClearScreen();
    console::ShowCentred(" Be sure printer is online and paper is aligned... ", 15, 11);
    console::ShowCentred(" Then Press any key to print or <Esc> to Abort... ", 15, 13);
    int row = 0, column = 0;
    console::MouseShow();
    const int16_t code = console::WaitKeyOrClick(row, column);
    console::MouseHide();
    console::ClearScreen();
    return code != key::Esc;
}

// The paper, then the printer; a wait for the printer cancelled asks for the paper
// again.
bool ReadyToPrint() {
    for (;;) {
        if (!PaperAligned()) return false;
        int ready = 0;
        // Stays 0 unless the wait reports the printer ready; the loop then returns to the paper
        // question, where Esc is the way out.
        console::WaitForPrinter(ready);
        if (ready) return true;
    }
}

bool PrintCopy() {
    console::ShowCentred(" NOW PRINTING ", 15, 12);
    console::PlayTune(1);
    return shell::SendToPrinter(InvoiceCopy());
}

void ShowPrinterFailed() {
    console::ClearScreen();
    console::PlayTune(1);
    console::ShowCentred(kPrinterFailed, 15, 12);
    console::PressAnyKey();
}

bool PrintAgain() {
    console::SetColour(7, 0);
    console::ClearScreen();
    console::DrawScreenFrame();
    console::ShowCentred("Print again? ", 15, 12);
    console::PlayTune(1);
    console::Locate(14, 32);
    int yes = 0;
    console::YesNoPrompt(yes);
    return yes != 0;
}

void LeaveScreen() {
    console::ResetTextWindow();
    console::ClearScreen();
    console::DrawScreenFrame();
}

}  // namespace

// The copies are one print job, ended when no more are wanted.
bool PrintInvoice() {
    int copies = 0;
    bool printed = true, declined = false;
    while (ReadyToPrint()) {
        // The job is named with the first copy alone; Esc before it leaves no job to finish.
        if (copies++ == 0)
            shell::NamePrintJob("invoice-" +
                                std::string(core::Trimmed(CurrentInvoice().numberText)));
        printed = PrintCopy();
        if (!printed || !PrintAgain()) {
            // The loop breaks for two reasons: after a failed copy this is false, after a good
            // copy and a No it is true.
            declined = printed;
            break;
        }
    }
    // FinishPrintJob stands first so that it runs after a failed copy too; behind the && it would
    // be skipped. Its own failure also makes the result false.
    if (copies > 0) printed = shell::FinishPrintJob() && printed;
    if (!printed) ShowPrinterFailed();
    // Esc at the paper question after good copies, or before the first, skips this redraw and
    // returns true.
    if (declined || !printed) LeaveScreen();
    return printed;
}

}  // namespace invoicing
