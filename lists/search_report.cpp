/*
 * Reports on the records marked by the last search, on the screen with or without paper, or as
 * totals only. SearchReport asks for the mode, then ListRecords or CalculateRecords goes through
 * the record numbers in rising order, skips the unmarked ones and adds up the figures in the
 * Listing. Paper is laid out as each record is read, while the screen holds records and draws them
 * later by reading them again. Esc or a printer failure sets aborted, which ends the loop and
 * leaves the totals off the paper; the end screen still follows.
 */
#include <cstdint>
#include <string>
#include <string_view>

#include "console/keys.h"
#include "console/prompts.h"
#include "console/screen_text.h"
#include "core/money.h"
#include "core/numbers.h"
#include "core/print_zones.h"
#include "core/texts.h"
#include "lists/field_search.h"
#include "lists/record_report.h"
#include "lists/search_screens.h"
#include "platform/input.h"
#include "platform/key_codes.h"

namespace lists {

namespace {

namespace key = console::key;
using customers::CustomerRecord;
using customers::SlotItem;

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
        // With total 108, tax 8 and balance 54 the ratio is 0.0740741, and of the 54 collected
        // 4.00 is tax.
        figures.tax += core::RoundTo(ratio * (total - balance), 2);
    }
    figures.collected = figures.invoices - figures.balance;
    return figures;
}

RecordFigures StoredFigures(std::string_view stored) {
    return FiguresFrom([stored](int i) { return customers::SummaryOf(stored, i); });
}

std::string NameLine(const CustomerRecord& record) {
    return std::string(core::TrimmedRight(record.fields[customers::kName])) + " / " +
           record.fields[customers::kAccount];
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
    LayOutFields(layout, record, customers::kCompany, false);
    // Empty slots are shown too, which gives the 10 rows HeldRecords counts on: heading 1, fields
    // at least 1, slots 4, figures 2, divider 1, blank 1. With fewer rows more than three records
    // could be in view, and kSeen would have to grow.
    LayOutSlots(layout, record, true);
    LayOutFigures(layout, figures, true);
    LayOutDivider(layout);
    layout.EndLine();
    ShowLines(layout.Take());
}

void PrintRecord(Listing& listing, const CustomerRecord& record, int recordNumber,
                 const RecordFigures& figures) {
    core::PrintLayout& layout = listing.paper;
    layout.Text(" " + NameLine(record) + " ");
    layout.Text("");
    layout.NextZone();
    layout.Text(record.fields[customers::kDate]);
    layout.NextZone();
    layout.Text("REC# ");
    layout.Number(recordNumber);
    layout.EndLine();
    LayOutFields(layout, record, customers::kCompany, true);
    LayOutSlots(layout, record, false);
    LayOutFigures(layout, figures, false);
    LayOutDivider(layout);
    layout.EndLine();
    Send(listing, layout.Take());
}

void PrintHeader(Listing& listing) {
    core::PrintLayout layout;
    LayOutPrinterSetup(layout);
    const SearchCriteria& criteria = LastSearch().criteria;
    layout.EndLine();
    layout.Line("DATA-BASE SEARCH REPORT");
    layout.EndLine();
    layout.Text("Field choice: " + HeadingOf(criteria.choice));
    layout.NextZone();
    layout.Line(" Criteria: " + criteria.text);
    LayOutCompilationDate(layout);
    LayOutDivider(layout);
    layout.EndLine();
    Send(listing, layout.Take());
}

// Overwrites the current record and its working copy. The newest held record is drawn last, so the
// working copy ends on the record the listing has reached.
void ShowRecordAgain(int recordNumber) {
    customers::RecordFileState& records = customers::Records();
    records.currentRecord = recordNumber;
    customers::ReadRecord();
    ShowRecord(records.record, recordNumber, FiguresOf(records.record));
}

// The keys between records: pause, speed and abort; in fast mode only when a look is
// due. The screen is drawn before the terminal shows it or a key is answered.
void ReadListingKey(Listing& listing, HeldRecords& held) {
    if (listing.fast && !LookDue(listing)) return;
    if (!listing.fast || platform::LookShowsDisplay()) ShowHeld(held, ShowRecordAgain);
    if (!listing.fast && !PrintHeld(listing)) return;
    const int16_t code = console::UpperCaseKey(listing.fast ? console::ReadTypedKeyNoWait()
                                                            : console::ReadTypedKey());
    // In fast mode records may still be undrawn when a key comes; drawing them first puts the
    // pause message below the latest record. In slow mode nothing is held by now.
    if (code != 0) ShowHeld(held, ShowRecordAgain);
    switch (code) {
        case key::Esc:
            listing.aborted = true;
            break;
        case 'P':
            // In fast mode the paper may lag behind the screen, so it is brought up to date before
            // the wait.
            if (!PrintHeld(listing)) break;
            console::Print(" PRESS <Enter> To CONTINUE... ");
            while (console::ReadTypedKey() != key::Enter) {
            }
            console::PrintLine();
            listing.looks = {};  // the time paused has passed: the next look is due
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

void ListRecords(Listing& listing) {
    customers::RecordFileState& records = customers::Records();
    HeldRecords held;
    for (int k = 1; k <= records.topRecord && !listing.aborted; ++k) {
        if (!IsMarked(k)) continue;
        // Counted before it is printed, so a record on which the printer fails is in the count and
        // the totals.
        ++listing.count;
        records.currentRecord = k;
        customers::ReadRecord();
        const RecordFigures figures = FiguresOf(records.record);
        AddUp(listing.totals, figures);
        Hold(held, k);
        if (listing.hardCopy) PrintRecord(listing, records.record, k, figures);
        if (!listing.aborted) ReadListingKey(listing, held);
    }
    // Draws what fast mode still holds when the records run out or the listing is aborted.
    ShowHeld(held, ShowRecordAgain);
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
    // The loop works on stored bytes, so the last marked record is read in afterwards as the
    // current one, the state ListRecords also leaves. With nothing marked, last is 0 and nothing
    // is read.
    ReadLastScanned(last);
}

void ShowEnd(const Listing& listing) {
    // Waits first, because ShowCount blanks rows 23 and 24, where the last record may still stand.
    console::PressAnyKey();
    ShowCount(listing);
    std::string totals = TotalsLine(listing.totals, true);
    // Rounds up to whole rows so that the reverse colour reaches the right edge: 140 characters
    // give 219 / 80 = 2 rows, or 160.
    totals.resize((totals.size() + 79) / 80 * 80, ' ');
    ShowTotals(totals, 7);
}

}  // namespace

RecordFigures FiguresOf(const CustomerRecord& record) {
    // The return type is stated because the lambda would otherwise return a copy of each summary
    // text.
    return FiguresFrom([&record](int i) -> std::string_view { return record.summary[i]; });
}

void SearchReport(bool hardCopy) {
    Listing listing;
    listing.hardCopy = hardCopy;
    console::ShowCentred(" Press (D)isplay and calculate / (C)alculate only. ",
                         console::CurrentColour(), 12);
    // Any key but C, Esc included, means display.
    listing.display = console::UpperCaseKey(console::ReadTypedKey()) != 'C';
    console::ShowCentred(" Press 'P' Pause / 'F' Fast / 'S' Slow / <Esc> Abort search. ",
                         console::CurrentColour(), 24);
    console::SetTextWindow(1, 23);
    for (int i = 0; i < 16; ++i) console::PrintLine();
    // With paper the listing starts fast; on the screen alone it starts slow and waits for a key
    // after each record.
    listing.fast = hardCopy;
    if (hardCopy) PrintHeader(listing);
    customers::OpenRecordFile();
    if (listing.display) {
        ListRecords(listing);
    } else {
        CalculateRecords(listing);
    }
    customers::CloseRecordFile();
    // An aborted report gets no count, totals or form feed. EndPrinting runs even so, to end the
    // job, and before ShowEnd, which reports whether it failed.
    if (hardCopy && !listing.aborted) PrintEnd(listing, TotalsLine(listing.totals, true) + "    ");
    EndPrinting(listing);
    ShowEnd(listing);
    ForgetCurrentRecord();
}

}  // namespace lists
