/*
 * Gives the record reports their common parts: adding up figures, laying out a record's fields,
 * slots and amounts, passing bytes to screen or printer, and the closing lines. Layout functions
 * write into a core::PrintLayout, whose bytes the report takes and gives to ShowLines, ListLines
 * or Send. The Listing carries the state between the steps: a printer failure sets its flags, the
 * loops over records stop on aborted, and ShowCount words its message by both. EndPrinting belongs
 * after the last Send and before ShowCount.
 */
#include "lists/record_report.h"

#include <string_view>
#include <vector>

#include "console/console.h"
#include "console/prompts.h"
#include "console/screen_text.h"
#include "core/dates.h"
#include "core/money.h"
#include "core/numbers.h"
#include "core/texts.h"
#include "lists/search_screens.h"
#include "platform/devices.h"
#include "platform/input.h"
#include "shop/printing.h"
#include "shop/settings_files.h"

namespace lists {

using customers::CustomerRecord;
using customers::SlotItem;

void AddUp(RecordFigures& totals, const RecordFigures& figures) {
    totals.invoices += figures.invoices;
    totals.balance += figures.balance;
    totals.collected += figures.collected;
    totals.tax += figures.tax;
}

void Hold(HeldRecords& held, int recordNumber) {
    held.recordNumbers.push_back(recordNumber);
    // Dropping from the front keeps the order of listing: with 2, 5 and 7 held, adding 9 leaves 5,
    // 7 and 9.
    if (held.recordNumbers.size() > HeldRecords::kSeen) held.recordNumbers.pop_front();
}

void ShowHeld(HeldRecords& held, const std::function<void(int)>& show) {
    for (const int recordNumber : held.recordNumbers) show(recordNumber);
    held.recordNumbers.clear();
}

namespace {

// The lines of laid-out bytes, each without its line end.
std::vector<std::string_view> LinesOf(std::string_view bytes) {
    std::vector<std::string_view> lines;
    size_t start = 0;
    // A line counts once its CR LF is found, so text after the last one is left out and a layout
    // must end its last line before it is shown. The lines are views into bytes, which must
    // outlive them.
    for (size_t end = bytes.find("\r\n"); end != std::string_view::npos;
         start = end + 2, end = bytes.find("\r\n", start))
        lines.push_back(bytes.substr(start, end - start));
    return lines;
}

}  // namespace

void ShowLines(std::string_view bytes) {
    console::PrintLines(LinesOf(bytes));
}

void ListLines(std::string_view bytes) {
    for (const std::string_view line : LinesOf(bytes)) console::ListLine(line);
}

namespace {

// Gives false so that Send and PrintHeld can return it after ||. It sets aborted too, because the
// loops over records test that flag and not printerFailed.
bool PrinterFailed(Listing& listing) {
    listing.printerFailed = true;
    listing.aborted = true;
    return false;
}

}  // namespace

bool Send(Listing& listing, std::string_view bytes) {
    return platform::AddToPrint(listing.printing, bytes) || PrinterFailed(listing);
}

bool PrintHeld(Listing& listing) {
    return platform::FlushPrint(listing.printing) || PrinterFailed(listing);
}

bool LookDue(Listing& listing) {
    return platform::LookDue(listing.looks);
}

void EndPrinting(Listing& listing) {
    if (!listing.hardCopy) return;
    // The bytes held must go out before the job is finished. A failure stays noted in the listing,
    // and the job is finished all the same.
    PrintHeld(listing);
    shell::NamePrintJob("report");
    if (!shell::FinishPrintJob()) listing.printerFailed = true;
}

void LayOutPrinterSetup(core::PrintLayout& layout) {
    layout.Command(shell::FormLengthCommand(shell::ProgramSettings().pageLength));
}

void LayOutCompilationDate(core::PrintLayout& layout) {
    layout.Line("Compilation date: " + core::DateText10(platform::Devices().clock->Now()));
}

void LayOutFields(core::PrintLayout& layout, const CustomerRecord& record, int firstField,
                  bool fullWidth) {
    for (int i = firstField; i <= customers::kFieldCount; ++i) {
        const std::string_view field = record.fields[i];
        layout.Text(fullWidth ? field : core::TrimmedRight(field));
        layout.Text("  ");
        layout.NextZone();
    }
    layout.EndLine();
}

void LayOutSlots(core::PrintLayout& layout, const CustomerRecord& record, bool everySlot) {
    for (int slot = 1; slot <= kSlots; ++slot) {
        const std::string& number = record.summary[customers::SummaryIndex(slot, SlotItem::Number)];
        // The number alone decides: a slot left out here still counts in the figures if it has a
        // total or balance.
        if (!everySlot && core::TextToNumber(number) <= 0) continue;
        for (SlotItem item :
             {SlotItem::Number, SlotItem::Date, SlotItem::Total, SlotItem::Balance}) {
            layout.Text(record.summary[customers::SummaryIndex(slot, item)]);
            layout.NextZone();
        }
        layout.EndLine();
    }
}

constexpr core::Picture kAmount{"$######.##"}, kTax{"$####.##"};

// Each line made in one text, the amounts formatted straight into it: a report lays
// out these lines for every record.
void LayOutFigures(core::PrintLayout& layout, const RecordFigures& figures, bool extraGap) {
    std::string line;
    // With extraGap both lines have 56 characters while the amounts fit their pictures: 16 + 10 +
    // 20 + 10 and 9 + 10 + 29 + 8.
    line.reserve(80);
    line = "Invoice Amount: ";
    core::AppendUsing(line, kAmount, figures.invoices);
    line += "  Amount Collected: ";
    core::AppendUsing(line, kAmount, figures.collected);
    layout.Line(line);
    line = "Bal. Due ";
    core::AppendUsing(line, kAmount, figures.balance);
    line += extraGap ? "        Sales Tax collected: " : "    Sales Tax collected: ";
    core::AppendUsing(line, kTax, figures.tax);
    layout.Line(line);
}

void LayOutDivider(core::PrintLayout& layout) {
    layout.Line(std::string(80, '-'));
}

std::string TotalsLine(const RecordFigures& totals, bool extraGap) {
    // With extraGap the text up to the balance has 80 characters while the amounts fit, 19 + 11 +
    // 12 + 11 + 12 + 11 + 4, so the sales tax starts the second row of an 80-column screen.
    return " TOTALS:  Invoices " + core::FormatUsing("$#######.##", totals.invoices) +
           "   Earnings " + core::FormatUsing("$#######.##", totals.collected) + "   Bal. Due " +
           core::FormatUsing("$#######.##", totals.balance) + (extraGap ? "    " : "") +
           " SALES TAX COLLECTED: " + core::FormatUsing("$#####.##", totals.tax) +
           "    NET EARNINGS: " + core::FormatUsing("$#######.##", totals.collected - totals.tax);
}

void ShowPrinterFailed() {
    console::PlayTune(1);
    console::PrintLine(" PRINTER ERROR - THE REPORT WAS NOT PRINTED WHOLE. ");
}

void ShowCount(const Listing& listing) {
    // The listing's window ends at row 23, so it is lifted before the message, which starts there
    // and runs on below.
    console::ResetTextWindow();
    console::WriteTextAt(std::string(80, ' '), 24, 1, console::CurrentColour());
    console::WriteTextAt(std::string(80, ' '), 23, 1, console::CurrentColour());
    console::Locate(23, 1);
    console::PrintLine(core::PrintedNumber(listing.count) + " records were " +
                       (listing.display ? "displayed. " : "calculated."));
    // Tested first, since a failed Send sets aborted as well and would otherwise read as a stop by
    // the user.
    if (listing.printerFailed) {
        ShowPrinterFailed();
    } else {
        console::PrintLine(listing.aborted ? " Then routine was aborted..." : "");
    }
}

void ShowTotals(std::string_view totalsLine, int foregroundAfter) {
    console::SetColour(0, 7);
    console::Print(totalsLine);
    console::SetColour(foregroundAfter, 0);
    console::PrintLine();
}

void PrintEnd(Listing& listing, std::string_view totalsLine) {
    core::PrintLayout layout;
    layout.Line(core::PrintedNumber(listing.count) + " records were " +
                (listing.display ? "printed. " : "calculated."));
    layout.EndLine();
    layout.Line(totalsLine);
    layout.EndLine();
    layout.FormFeed();
    // The result can be dropped because a failure stays in the listing. The bytes may still be
    // held, so EndPrinting has to follow.
    Send(listing, layout.Take());
}

}  // namespace lists
