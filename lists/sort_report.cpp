#include <cfloat>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "console/keys.h"
#include "console/prompts.h"
#include "console/screen_text.h"
#include "core/numbers.h"
#include "core/print_zones.h"
#include "core/texts.h"
#include "lists/record_report.h"
#include "lists/search_screens.h"
#include "lists/sort_listing.h"
#include "platform/input.h"
#include "platform/key_codes.h"

namespace lists {

namespace {

namespace key = console::key;
using customers::CustomerRecord;
using customers::SlotItem;

// Tax over total in single precision; a slot without a total counts it all. A share
// beyond the single range is infinite rather than undefined.
float TaxShare(double tax, double total) {
    if (total == 0) return 1;
    const double share = tax / total;
    if (std::fabs(share) > FLT_MAX) return share > 0 ? INFINITY : -INFINITY;
    return static_cast<float>(share);
}

// The figures from the slots of a record's summary fields, summary(i) giving field i
// of the working copy or of the file's bytes.
template <typename Summary>
RecordFigures UnroundedFiguresFrom(const Summary& summary) {
    auto value = [&summary](int slot, SlotItem item) {
        return core::TextToNumber(summary(customers::SummaryIndex(slot, item)));
    };
    RecordFigures figures;
    for (int slot = 1; slot <= kSlots; ++slot) {
        const double total = value(slot, SlotItem::Total);
        const double balance = value(slot, SlotItem::Balance);
        const float share = TaxShare(value(slot, SlotItem::Tax), total);
        figures.invoices += total;
        figures.balance += balance;
        figures.tax += share * (total - balance);
    }
    figures.collected = figures.invoices - figures.balance;
    return figures;
}

bool AskCalculateOnly() {
    console::ClearScreen();
    console::ShowCentred(" Press (D)isplay and calculate / (C)alculate only. ",
                         console::CurrentColour(), 12);
    int row = 0, column = 0;
    const int16_t code = KeyOrClick(row, column);
    return IsClick(code) ? column > 30 : console::UpperCaseKey(code) == 'C';
}

void PrintHeading(Listing& listing, int field) {
    core::PrintLayout layout;
    LayOutPrinterSetup(layout);
    layout.Line("Sorted report sorted on " + HeadingOf(field) + " field.");
    LayOutCompilationDate(layout);
    layout.EndLine();
    Send(listing, layout.Take());
}

std::string AccountText(const CustomerRecord& record) {
    return " " + std::string(core::TrimmedRight(record.fields[customers::kAccount])) + " ";
}

// Fields 3..20, the four slots and the figures, alike on the screen and the paper.
void LayOutBody(core::PrintLayout& layout, const CustomerRecord& record,
                const RecordFigures& figures) {
    LayOutFields(layout, record, customers::kName, true);
    LayOutSlots(layout, record, true);
    LayOutFigures(layout, figures, false);
}

void ShowRecord(const CustomerRecord& record, int recordNumber, const RecordFigures& figures) {
    console::SetColour(0, 7);
    console::Print(AccountText(record));
    console::SetColour(10, 0);
    console::PrintNextZone();
    console::Print(record.fields[customers::kDate]);
    console::PrintNextZone();
    console::Print("REC# ");
    console::PrintNumber(recordNumber);
    console::PrintLine();
    console::SetColour(7, 0);
    core::PrintLayout layout;
    LayOutBody(layout, record, figures);
    LayOutDivider(layout);
    layout.EndLine();
    ShowLines(layout.Take());
}

// The paper has the fields on the line of the record number and no divider.
void PrintRecord(Listing& listing, const CustomerRecord& record, int recordNumber,
                 const RecordFigures& figures) {
    core::PrintLayout& layout = listing.paper;
    layout.Text(AccountText(record));
    layout.NextZone();
    layout.Text(record.fields[customers::kDate]);
    layout.NextZone();
    layout.Text("Rec# ");
    layout.Number(recordNumber);
    LayOutBody(layout, record, figures);
    layout.EndLine();
    Send(listing, layout.Take());
}

void ShowRecordAgain(int recordNumber) {
    customers::RecordFileState& records = customers::Records();
    records.currentRecord = recordNumber;
    customers::ReadRecord();
    ShowRecord(records.record, recordNumber, UnroundedFiguresOf(records.record));
}

// Display takes the records in the sorted order: the file is read whole once, as a
// block read for nearly every record (or a file open for each) would cost far more.
void ListRecords(Listing& listing, const SortTable& table) {
    customers::RecordFileState& records = customers::Records();
    customers::OpenRecordFile(customers::Reading::WholeFile);
    HeldRecords held;
    for (const SortEntry& entry : table.entries) {
        ++listing.count;
        records.currentRecord = entry.recordNumber;
        customers::ReadRecord();
        const RecordFigures figures = UnroundedFiguresOf(records.record);
        AddUp(listing.totals, figures);
        Hold(held, entry.recordNumber);
        if (listing.hardCopy) PrintRecord(listing, records.record, entry.recordNumber, figures);
        if (listing.aborted) break;  // the printer did not take the record
        if (!LookDue(listing)) continue;
        // The screen is drawn before the terminal shows it.
        if (platform::LookShowsDisplay()) ShowHeld(held, ShowRecordAgain);
        if (console::ReadTypedKeyNoWait() == key::Esc) {
            listing.aborted = true;
            break;
        }
    }
    ShowHeld(held, ShowRecordAgain);
    customers::CloseRecordFile();
}

// Calculate only shows nothing per record: the records are taken front to back, their
// figures straight from the file's bytes.
void CalculateRecords(Listing& listing, const SortTable& table) {
    std::vector<bool> listed(customers::kMaxRecordCapacity + 1);
    for (const SortEntry& entry : table.entries) listed[entry.recordNumber] = true;
    customers::OpenRecordFile();
    int last = 0;
    for (int k = 1; k < static_cast<int>(listed.size()) && !listing.aborted; ++k) {
        if (!listed[k]) continue;
        ++listing.count;
        last = k;
        const std::string_view stored = customers::ReadStoredRecord(k);
        AddUp(listing.totals,
              UnroundedFiguresFrom([stored](int i) { return customers::SummaryOf(stored, i); }));
        if (LookDue(listing) && console::ReadTypedKeyNoWait() == key::Esc) listing.aborted = true;
    }
    ReadLastScanned(last);
    customers::CloseRecordFile();
}

}  // namespace

RecordFigures UnroundedFiguresOf(const CustomerRecord& record) {
    return UnroundedFiguresFrom([&record](int i) -> std::string_view { return record.summary[i]; });
}

void SortReport(const SortTable& table, bool hardCopy) {
    Listing listing;
    listing.hardCopy = hardCopy;
    listing.display = !AskCalculateOnly();
    console::SetTextWindow(1, 23);
    for (int i = 0; i < 16; ++i) console::PrintLine();
    if (hardCopy) PrintHeading(listing, table.field);
    if (listing.display) {
        ListRecords(listing, table);
    } else {
        CalculateRecords(listing, table);
    }
    const std::string totals = TotalsLine(listing.totals, false);
    if (hardCopy && !listing.aborted) PrintEnd(listing, totals);
    EndPrinting(listing);
    ShowCount(listing);
    ShowTotals(totals, 10);
    customers::Records().currentRecord = 0;
}

}  // namespace lists
