/*
 * Runs the sort dialogue, from the choice of records to the hand-over to SortReport. One pass over
 * the record file fills a table, which is then ordered in memory and printed as the summary
 * without reading the file again. Each field is split in two: its first six characters travel with
 * the entry, while the remainder stays in one long string addressed by record number, so sorting
 * moves only small entries. The chosen field outlives the dialogue in SortField, and a Listing
 * carries the hard-copy and printer-failure state through the summary.
 */
#include "lists/sort_listing.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

#include "console/console.h"
#include "console/keys.h"
#include "console/prompts.h"
#include "console/screen_text.h"
#include "core/numbers.h"
#include "core/print_zones.h"
#include "core/texts.h"
#include "customers/record_file.h"
#include "lists/search_screens.h"
#include "platform/key_codes.h"
#include "shop/last_search.h"

namespace lists {

namespace {

namespace key = console::key;
using customers::Records;

constexpr int kMessageColour = 15;

// Which records to sort: false when the user left for the main menu.
bool AskWhichRecords(bool& lastSearchOnly) {
    console::ClearScreen();
    if (Monochrome()) {
        console::SetColour(0, 7);
        console::ClearScreen();
    }
    const int colour = Monochrome() ? 112 : 9;
    console::ShowCentred("    Do you wish to:   ", colour, 11);
    console::ShowCentred(" (1) Sort Last Search ", colour, 12);
    console::ShowCentred(" (2) Sort All Records ", colour, 13);
    console::ShowCentred("     <Esc> to Exit    ", colour, 14);
    for (;;) {
        int row = 0, column = 0;
        int16_t code = KeyOrClick(row, column);
        // A click on one of the three rows stands for its key, whatever the column. A click
        // elsewhere becomes 0, which matches no answer and so brings the tune and the hint.
        if (IsClick(code)) code = row == 12 ? '1' : row == 13 ? '2' : row == 14 ? key::Esc : 0;
        if (code == key::Esc) return false;
        if (code == '1' || code == '2') {
            lastSearchOnly = code == '1';
            return true;
        }
        console::PlayTune(1);
        console::ShowCentred("Press '1' or '2'", kMessageColour, 23);
    }
}

// The highest record number to read: that of the last marked record, or TopRecord.
int LastRecordToSort(bool lastSearchOnly) {
    // The limit is applied before topRecord is read. For the last search the walk goes down to the
    // highest mark: with TopRecord 50 and marks on 3 and 17 the result is 17, and with no marks it
    // is 0, which means nothing to sort.
    customers::LimitTopRecord();
    int last = Records().topRecord;
    if (lastSearchOnly)
        while (last > 0 && !IsMarked(last)) --last;
    return last;
}

// Reached for all records too, when TopRecord is 0.
void ShowNothingToSort() {
    console::ClearScreen();
    console::PlayTune(1);
    console::ShowCentred(" No Records from Last Search to Sort... ", kMessageColour, 9);
    console::PauseSeconds(2);
    console::SetColour(7, 0);
    console::ResetTextWindow();
    console::ClearScreen();
}

bool AskSummaryHardCopy() {
    console::ShowCentred(" SORT DONE... Press (H)ard-copy or (D)isplay for Sort-summary. ",
                         kMessageColour, 9);
    int row = 0, column = 0;
    const int16_t code = KeyOrClick(row, column);
    // Only H, or a click in columns 21 to 37 on any row, asks for paper. Every other key, Esc
    // included, means the screen alone.
    return IsClick(code) ? column >= 21 && column <= 37 : console::UpperCaseKey(code) == 'H';
}

// The same lines on paper first, with hard copy, and then on the screen, held there
// until the terminal is to show them.
void PrintAndShow(Listing& listing, std::string_view bytes) {
    // Once the printer has failed nothing more is sent to it, but the line still reaches the
    // screen.
    if (listing.hardCopy && !listing.printerFailed) Send(listing, bytes);
    ListLines(bytes);
}

void PrintSummaryHeading(Listing& listing, int field) {
    if (listing.hardCopy) {
        // The printer setup goes out through Send alone, ahead of the heading, so that it stays
        // off the screen.
        core::PrintLayout setup;
        LayOutPrinterSetup(setup);
        Send(listing, setup.Take());
    }
    core::PrintLayout layout;
    layout.EndLine();
    layout.Text("Rec.#");
    layout.NextZone();
    layout.Line(HeadingOf(field));
    LayOutDivider(layout);
    layout.EndLine();
    PrintAndShow(listing, layout.Take());
}

// P pauses; A ends the summary, and false is returned. The keyboard is looked at
// only when a look is due.
bool SummaryGoesOn(Listing& listing) {
    if (!LookDue(listing)) return true;
    switch (console::UpperCaseKey(console::ReadTypedKeyNoWait())) {
        case 'P':
            // A false from PrintHeld ends the summary as A does, before any pause is announced.
            if (listing.hardCopy && !PrintHeld(listing)) return false;
            console::PrintLine("PAUSE...");
            console::PrintLine("Press any key to continue...");
            console::ReadTypedKey();
            listing.looks = {};  // the time paused has passed: the next look is due
            return true;
        case 'A':
            console::PrintLine(" ABORTED... ");
            return false;
        default:
            return true;
    }
}

// The whole field as the key pass read it: the key and the rest.
std::string FieldOf(const SortTable& table, const SortEntry& entry) {
    // With a 20-character field restWidth is 14, so the rest for record 3 is bytes 42 to 55 of
    // rests. Both parts were upper-cased when collected, so the summary shows upper case whatever
    // the file holds.
    std::string field(entry.key.begin(), entry.key.end());
    field.append(table.rests, entry.recordNumber * table.restWidth, table.restWidth);
    return field;
}

// The fields come from the table: the records are not read again.
void PrintSummaryLines(Listing& listing, const SortTable& table) {
    core::PrintLayout& layout = listing.paper;
    for (const SortEntry& entry : table.entries) {
        layout.Number(entry.recordNumber);
        layout.NextZone();
        layout.Line(core::TrimmedRight(FieldOf(table, entry)));
        PrintAndShow(listing, layout.Take());
        if (listing.printerFailed || !SummaryGoesOn(listing)) break;
    }
}

// The count is that of the whole table, so it tells how many records were sorted even when the
// list was broken off with A.
void PrintSummaryEnd(Listing& listing, size_t count) {
    const std::string sorted =
        core::PrintedNumber(static_cast<double>(count)) + " Records were sorted";
    if (listing.hardCopy && !listing.printerFailed) {
        core::PrintLayout layout;
        layout.Line(sorted + ".");
        layout.FormFeed();
        Send(listing, layout.Take());
    }
    EndPrinting(listing);
    // Tested after EndPrinting, so that a failure set there is reported as well.
    if (listing.printerFailed) ShowPrinterFailed();
    console::PrintLine(sorted);
}

// Record number and sort field of each entry in sorted order.
void ListSummary(const SortTable& table, bool hardCopy) {
    console::ShowCentred(" Press 'P' to pause - 'A' to abort ", kMessageColour, 1);
    // The hint on row 1 is written first; the window of rows 3 to 23 then keeps the scrolling
    // lines off it. AskFullReport lifts the window again.
    console::SetTextWindow(3, 23);
    console::ClearScreen();
    console::SetColour(10, 0);
    console::Locate(22, 1);
    Listing listing;
    listing.hardCopy = hardCopy;
    PrintSummaryHeading(listing, table.field);
    PrintSummaryLines(listing, table);
    PrintSummaryEnd(listing, table.entries.size());
}

// D or H for the full report; false on Esc.
bool AskFullReport(bool& hardCopy) {
    console::ResetTextWindow();
    console::WriteTextAt("   Press (D)isplay or (H)ardcopy to continue... / <ESC> Main Menu  ", 24,
                         4, console::MakeAttribute(7, 0));
    int row = 0, column = 0;
    int16_t code = console::UpperCaseKey(KeyOrClick(row, column));
    // A click outside both column ranges keeps its own code, which is neither Esc nor H, and so
    // counts as display.
    if (IsClick(code) && row == 24) {
        if (column >= 27 && column <= 39) code = 'H';
        if (column >= 53 && column <= 69) code = key::Esc;
    }
    if (code == key::Esc) return false;
    hardCopy = code == 'H';
    return true;
}

}  // namespace

int& SortField() {
    static int field = customers::kName;
    return field;
}

SortTable CollectSortKeys(int field, bool lastSearchOnly) {
    SortTable table;
    table.field = field;
    const int last = LastRecordToSort(lastSearchOnly);
    // An unknown field or an empty range returns before the file is opened; SortListing takes the
    // empty table as nothing to sort.
    if (field < 1 || field > customers::kFieldCount || last == 0) return table;
    // Relies on the field being at least kSortKeyLength wide: a narrower one would wrap round to a
    // huge size.
    table.restWidth = static_cast<size_t>(customers::kFieldWidths[field] - kSortKeyLength);
    // Records count from 1, so there is one unused stretch for 0: with last 100 and restWidth 14
    // this is 101 x 14 = 1414 bytes. Skipped records keep their blanks, which lets the offset
    // depend on the record number alone.
    table.rests.assign((static_cast<size_t>(last) + 1) * table.restWidth, ' ');
    table.entries.reserve(static_cast<size_t>(last));
    customers::OpenRecordFile();
    int scanned = 0;
    for (int k = 1; k <= last; ++k) {
        if (lastSearchOnly && !IsMarked(k)) continue;
        // The field as ReadRecord holds it, upper case, straight from the file's bytes.
        const std::string_view text = customers::FieldOf(customers::ReadStoredRecord(k), field);
        SortEntry entry;
        entry.recordNumber = static_cast<int16_t>(k);
        // The text must have the field's full width: six characters fill the key and the others
        // exactly fill the record's stretch of rests.
        std::transform(text.begin(), text.begin() + kSortKeyLength, entry.key.begin(),
                       core::UpperCase);
        std::transform(text.begin() + kSortKeyLength, text.end(),
                       table.rests.begin() + static_cast<ptrdiff_t>(k * table.restWidth),
                       core::UpperCase);
        table.entries.push_back(entry);
        scanned = k;
    }
    // Done while the record file is still open.
    ReadLastScanned(scanned);
    customers::CloseRecordFile();
    return table;
}

// The entries come in record-number order, so a stable sort keeps that order among
// equal fields.
void OrderSortTable(SortTable& table) {
    const char* rests = table.rests.data();
    const size_t width = table.restWidth;
    // memcmp compares unsigned bytes, so numbers and dates sort as text and codes above 127 follow
    // the ASCII ones. ANDERSON and ANDERSEN share the key ANDERS; their rests then put ANDERSEN
    // first. With restWidth 0 the second comparison finds them equal.
    std::stable_sort(
        table.entries.begin(), table.entries.end(),
        [rests, width](const SortEntry& a, const SortEntry& b) {
            if (const int keys = std::memcmp(a.key.data(), b.key.data(), kSortKeyLength))
                return keys < 0;
            return std::memcmp(rests + a.recordNumber * width, rests + b.recordNumber * width,
                               width) < 0;
        });
}

void SortListing() {
    bool lastSearchOnly = false;
    if (!AskWhichRecords(lastSearchOnly)) return;
    console::ClearScreen();
    console::ShowCentred(" Reading Fields on Hard Drive...Please Wait... ", kMessageColour, 9);
    console::PrintLine();
    SortTable table = CollectSortKeys(SortField(), lastSearchOnly);
    if (table.entries.empty()) {
        ShowNothingToSort();
        return;
    }
    if (!lastSearchOnly) console::ClearScreen();
    console::ShowCentred(" Sorting... Please Wait...", kMessageColour, 9);
    OrderSortTable(table);
    // The prompt says the sort is done, so it may come only after OrderSortTable.
    ListSummary(table, AskSummaryHardCopy());
    bool hardCopy = false;
    if (!AskFullReport(hardCopy)) return;
    // The report takes its order from this table but reads the records again for their figures.
    SortReport(table, hardCopy);
    console::PressAnyKey();
}

}  // namespace lists
