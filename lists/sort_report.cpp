#include <cfloat>
#include <cmath>
#include <string>
#include <vector>

#include "console/key_codes.h"
#include "console/keys.h"
#include "console/prompts.h"
#include "console/screen_text.h"
#include "core/numbers.h"
#include "core/print_zones.h"
#include "lists/record_report.h"
#include "lists/search_screens.h"
#include "lists/sort_listing.h"

namespace lists {

namespace {

namespace key = console::key;
using customers::CustomerRecord;
using customers::SlotItem;

double SlotValue(const CustomerRecord& record, int slot, SlotItem item) {
    return core::TextToNumber(record.summary[customers::SummaryIndex(slot, item)]);
}

// Tax over total in single precision; a slot without a total counts it all. A share
// beyond the single range is infinite rather than undefined.
float TaxShare(double tax, double total) {
    if (total == 0) return 1;
    const double share = tax / total;
    if (std::fabs(share) > FLT_MAX) return share > 0 ? INFINITY : -INFINITY;
    return static_cast<float>(share);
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
    Line(layout, "Sorted report sorted on " + HeadingOf(field) + " field.");
    LayOutCompilationDate(layout);
    layout.EndLine();
    Send(listing, layout.Take());
}

std::string AccountText(const CustomerRecord& record) {
    return " " + std::string(TrimmedRight(record.fields[customers::kAccount])) + " ";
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
    core::PrintLayout layout;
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

// The record numbers in the order the report reads them: the sorted order for display;
// front to back for calculate only, which shows nothing per record.
std::vector<int> ReadingOrder(const SortTable& table, bool display) {
    std::vector<int> order;
    order.reserve(table.entries.size());
    if (display) {
        for (const SortEntry& entry : table.entries) order.push_back(entry.recordNumber);
        return order;
    }
    std::vector<bool> listed(customers::kMaxRecordCapacity + 1);
    for (const SortEntry& entry : table.entries) listed[entry.recordNumber] = true;
    for (int k = 1; k < static_cast<int>(listed.size()); ++k)
        if (listed[k]) order.push_back(k);
    return order;
}

// Front to back, the kept-open file reads each of its blocks once; in the sorted order
// it would read a block for nearly every record, so each record is read on its own.
void ListRecords(Listing& listing, const SortTable& table) {
    customers::RecordFileState& records = customers::Records();
    const bool frontToBack = !listing.display;
    if (frontToBack) customers::OpenRecordFile();
    for (const int k : ReadingOrder(table, listing.display)) {
        ++listing.count;
        records.currentRecord = k;
        customers::ReadRecord();
        const RecordFigures figures = UnroundedFiguresOf(records.record);
        AddUp(listing.totals, figures);
        if (listing.display) {
            ShowRecord(records.record, k, figures);
            if (listing.hardCopy) PrintRecord(listing, records.record, k, figures);
        }
        if (console::ReadTypedKeyNoWait() == key::Esc) listing.aborted = true;
        if (listing.aborted) break;
    }
    if (frontToBack) customers::CloseRecordFile();
}

}  // namespace

RecordFigures UnroundedFiguresOf(const CustomerRecord& record) {
    RecordFigures figures;
    for (int slot = 1; slot <= kSlots; ++slot) {
        const double total = SlotValue(record, slot, SlotItem::Total);
        const double balance = SlotValue(record, slot, SlotItem::Balance);
        const float share = TaxShare(SlotValue(record, slot, SlotItem::Tax), total);
        figures.invoices += total;
        figures.balance += balance;
        figures.tax += share * (total - balance);
    }
    figures.collected = figures.invoices - figures.balance;
    return figures;
}

void SortReport(const SortTable& table, bool hardCopy) {
    Listing listing;
    listing.hardCopy = hardCopy;
    listing.display = !AskCalculateOnly();
    console::SetTextWindow(1, 23);
    for (int i = 0; i < 16; ++i) console::PrintLine();
    if (hardCopy) PrintHeading(listing, table.field);
    ListRecords(listing, table);
    const std::string totals = TotalsLine(listing.totals, false);
    if (hardCopy && !listing.aborted) PrintEnd(listing, totals);
    EndPrinting(listing);
    ShowCount(listing);
    ShowTotals(totals, 10);
    customers::Records().currentRecord = 0;
}

}  // namespace lists
