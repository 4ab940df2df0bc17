#include <cstdint>
#include <string>
#include <string_view>

#include "console/console.h"
#include "console/key_codes.h"
#include "console/keys.h"
#include "console/prompts.h"
#include "console/screen_text.h"
#include "core/dates.h"
#include "core/money.h"
#include "core/numbers.h"
#include "core/print_zones.h"
#include "lists/field_search.h"
#include "lists/search_screens.h"
#include "platform/devices.h"
#include "shell/printing.h"
#include "shell/settings_files.h"

namespace lists {

namespace {

namespace key = console::key;
using customers::CustomerRecord;
using customers::SlotItem;

constexpr int kSlots = 4;

struct Listing {
    bool hardCopy = false;
    bool display = true;  // false: calculate only
    bool fast = false;
    bool aborted = false;
    bool printerFailed = false;
    int count = 0;
    RecordFigures totals;
};

// The figures from the slots of a record's summary fields, summary(i) giving field i
// of the working copy or of the file's bytes.
template <typename Summary>
RecordFigures FiguresFrom(const Summary& summary) {
    auto amount = [&summary](int slot, SlotItem item) {
        return core::AmountValue(summary(customers::SummaryIndex(slot, item)));
    };
    RecordFigures figures;
    for (int slot = 1; slot <= kSlots; ++slot) {
        const double total = amount(slot, SlotItem::Total);
        const double balance = amount(slot, SlotItem::Balance);
        // Nothing invoiced and nothing due: no tax either.
        if (total == 0 && balance == 0) continue;
        const double tax = amount(slot, SlotItem::Tax);
        // The tax share of the amount collected; a slot without a total counts it all.
        const double ratio = total == 0 ? 1 : core::RoundTo(tax / total, 7);
        figures.invoices += total;
        figures.balance += balance;
        figures.tax += core::RoundTo(ratio * (total - balance), 2);
    }
    figures.collected = figures.invoices - figures.balance;
    return figures;
}

RecordFigures StoredFigures(std::string_view stored) {
    return FiguresFrom([stored](int i) { return customers::SummaryOf(stored, i); });
}

void Line(core::PrintLayout& layout, std::string_view text) {
    layout.Text(text);
    layout.EndLine();
}

// A report part on the screen: the laid-out lines, each ended there.
void ShowLaidOut(core::PrintLayout& layout) {
    const std::string bytes = layout.Take();
    size_t start = 0;
    for (size_t end = bytes.find("\r\n"); end != std::string::npos;
         start = end + 2, end = bytes.find("\r\n", start))
        console::PrintLine(std::string_view(bytes).substr(start, end - start));
}

// False, and the listing stops, when the printer did not take the bytes.
bool Send(Listing& listing, core::PrintLayout& layout) {
    const std::string bytes = layout.Take();
    platform::Printer* printer = platform::Devices().printer;
    if (printer && printer->Write(bytes)) return true;
    listing.printerFailed = true;
    listing.aborted = true;
    return false;
}

std::string NameLine(const CustomerRecord& record) {
    return std::string(TrimmedRight(record.fields[customers::kName])) + " / " +
           record.fields[customers::kAccount];
}

// Customer fields 4..20, each in its own print zones.
void LayOutFields(core::PrintLayout& layout, const CustomerRecord& record, bool fullWidth) {
    for (int i = customers::kCompany; i <= customers::kFieldCount; ++i) {
        const std::string_view field = record.fields[i];
        layout.Text(fullWidth ? field : TrimmedRight(field));
        layout.Text("  ");
        layout.NextZone();
    }
    layout.EndLine();
}

void LayOutSlots(core::PrintLayout& layout, const CustomerRecord& record, bool emptyToo) {
    for (int slot = 1; slot <= kSlots; ++slot) {
        if (!emptyToo && customers::SlotIsFree(record, slot)) continue;
        for (SlotItem item :
             {SlotItem::Number, SlotItem::Date, SlotItem::Total, SlotItem::Balance}) {
            layout.Text(record.summary[customers::SummaryIndex(slot, item)]);
            layout.NextZone();
        }
        layout.EndLine();
    }
}

void LayOutFigures(core::PrintLayout& layout, const RecordFigures& figures, bool onScreen) {
    Line(layout, "Invoice Amount: " + core::FormatUsing("$######.##", figures.invoices) +
                     "  Amount Collected: " + core::FormatUsing("$######.##", figures.collected));
    Line(layout, "Bal. Due " + core::FormatUsing("$######.##", figures.balance) +
                     (onScreen ? "    " : "") +
                     "    Sales Tax collected: " + core::FormatUsing("$####.##", figures.tax));
    Line(layout, std::string(80, '-'));
    layout.EndLine();
}

void ShowRecord(const CustomerRecord& record, int recordNumber, const RecordFigures& figures) {
    console::SetColour(0, 7);
    console::Print(" " + NameLine(record) + " " + record.fields[customers::kDate]);
    console::PrintNextZone();
    console::Print(" Rec# ");
    console::PrintNumber(recordNumber);
    console::Print(" ");
    console::SetColour(7, 0);
    console::PrintLine();
    core::PrintLayout layout;
    LayOutFields(layout, record, false);
    LayOutSlots(layout, record, true);
    LayOutFigures(layout, figures, true);
    ShowLaidOut(layout);
}

void PrintRecord(Listing& listing, const CustomerRecord& record, int recordNumber,
                 const RecordFigures& figures) {
    core::PrintLayout layout;
    layout.Text(" " + NameLine(record) + " ");
    layout.Text("");
    layout.NextZone();
    layout.Text(record.fields[customers::kDate]);
    layout.NextZone();
    layout.Text("REC# ");
    layout.Number(recordNumber);
    layout.EndLine();
    LayOutFields(layout, record, true);
    LayOutSlots(layout, record, false);
    LayOutFigures(layout, figures, false);
    Send(listing, layout);
}

void PrintHeader(Listing& listing) {
    core::PrintLayout layout;
    layout.Command(shell::FormLengthCommand(shell::ProgramSettings().pageLength));
    const SearchCriteria& criteria = LastSearch().criteria;
    layout.EndLine();
    Line(layout, "DATA-BASE SEARCH REPORT");
    layout.EndLine();
    layout.Text("Field choice: " + HeadingOf(criteria.choice));
    layout.NextZone();
    Line(layout, " Criteria: " + criteria.text);
    Line(layout, "Compilation date: " + core::DateText10(platform::Devices().clock->Now()));
    Line(layout, std::string(80, '-'));
    layout.EndLine();
    Send(listing, layout);
}

// The keys between records: pause, speed and abort.
void ReadListingKey(Listing& listing) {
    const int16_t code =
        UpperCaseKey(listing.fast ? console::ReadTypedKeyNoWait() : console::ReadTypedKey());
    switch (code) {
        case key::Esc:
            listing.aborted = true;
            break;
        case 'P':
            console::Print(" PRESS <Enter> To CONTINUE... ");
            while (console::ReadTypedKey() != key::Enter) {
            }
            console::PrintLine();
            break;
        case 'S':
            listing.fast = false;
            break;
        case 'F':
            listing.fast = true;
            break;
        default:
            break;
    }
}

void AddUp(RecordFigures& totals, const RecordFigures& figures) {
    totals.invoices += figures.invoices;
    totals.balance += figures.balance;
    totals.collected += figures.collected;
    totals.tax += figures.tax;
}

void ListRecords(Listing& listing) {
    customers::RecordFileState& records = customers::Records();
    for (int k = 1; k <= records.topRecord && !listing.aborted; ++k) {
        if (!IsMarked(k)) continue;
        ++listing.count;
        records.currentRecord = k;
        customers::ReadRecord();
        const RecordFigures figures = FiguresOf(records.record);
        AddUp(listing.totals, figures);
        ShowRecord(records.record, k, figures);
        if (listing.hardCopy) PrintRecord(listing, records.record, k, figures);
        if (!listing.aborted) ReadListingKey(listing);
    }
}

// Calculate only: the figures come straight from the file's bytes.
void CalculateRecords(Listing& listing) {
    int last = 0;
    for (int k = 1; k <= customers::Records().topRecord && !listing.aborted; ++k) {
        if (!IsMarked(k)) continue;
        ++listing.count;
        last = k;
        AddUp(listing.totals, StoredFigures(customers::ReadStoredRecord(k)));
    }
    ReadLastScanned(last);
}

std::string TotalsLine(const RecordFigures& totals) {
    return " TOTALS:  Invoices " + core::FormatUsing("$#######.##", totals.invoices) +
           "   Earnings " + core::FormatUsing("$#######.##", totals.collected) + "   Bal. Due " +
           core::FormatUsing("$#######.##", totals.balance) + "    " +
           " SALES TAX COLLECTED: " + core::FormatUsing("$#####.##", totals.tax) +
           "    NET EARNINGS: " + core::FormatUsing("$#######.##", totals.collected - totals.tax);
}

void ShowEnd(const Listing& listing) {
    console::PressAnyKey();
    console::ResetTextWindow();
    console::WriteTextAt(std::string(80, ' '), 24, 1, console::CurrentColour());
    console::WriteTextAt(std::string(80, ' '), 23, 1, console::CurrentColour());
    console::Locate(23, 1);
    console::PrintLine(core::PrintedNumber(listing.count) + " records were " +
                       (listing.display ? "displayed. " : "calculated."));
    if (listing.printerFailed) {
        console::PlayTune(1);
        console::PrintLine(" PRINTER ERROR - THE REPORT WAS NOT PRINTED WHOLE. ");
    } else {
        console::PrintLine(listing.aborted ? " Then routine was aborted..." : "");
    }
    std::string totals = TotalsLine(listing.totals);
    totals.resize((totals.size() + 79) / 80 * 80, ' ');
    console::SetColour(0, 7);
    console::Print(totals);
    console::SetColour(7, 0);
    console::PrintLine();
}

void PrintEnd(Listing& listing) {
    core::PrintLayout layout;
    Line(layout, core::PrintedNumber(listing.count) + " records were " +
                     (listing.display ? "printed. " : "calculated."));
    layout.EndLine();
    Line(layout, TotalsLine(listing.totals) + "    ");
    layout.EndLine();
    layout.FormFeed();
    Send(listing, layout);
}

}  // namespace

RecordFigures FiguresOf(const CustomerRecord& record) {
    return FiguresFrom([&record](int i) -> std::string_view { return record.summary[i]; });
}

void SearchReport(bool hardCopy) {
    Listing listing;
    listing.hardCopy = hardCopy;
    console::ShowCentred(" Press (D)isplay and calculate / (C)alculate only. ",
                         console::CurrentColour(), 12);
    listing.display = UpperCaseKey(console::ReadTypedKey()) != 'C';
    console::ShowCentred(" Press 'P' Pause / 'F' Fast / 'S' Slow / <Esc> Abort search. ",
                         console::CurrentColour(), 24);
    console::SetTextWindow(1, 23);
    for (int i = 0; i < 16; ++i) console::PrintLine();
    listing.fast = hardCopy;
    if (hardCopy) PrintHeader(listing);
    customers::OpenRecordFile();
    if (listing.display) {
        ListRecords(listing);
    } else {
        CalculateRecords(listing);
    }
    customers::CloseRecordFile();
    if (hardCopy && !listing.aborted) PrintEnd(listing);
    if (platform::Printer* printer = platform::Devices().printer; hardCopy && printer)
        printer->EndJob();
    ShowEnd(listing);
    ForgetCurrentRecord();
}

}  // namespace lists
