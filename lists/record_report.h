// What the search and sort reports share: a record's fields, slots and figures laid
// out for the screen or the paper, the printer that may fail, and the count and
// totals at the end.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <string_view>

#include "core/print_zones.h"
#include "customers/record_file.h"
#include "platform/input.h"
#include "platform/print_block.h"

namespace lists {

constexpr int kSlots = 4;  // invoice slots A..D of a record

// A record's figures in dollars, and a report's totals of them.
struct RecordFigures {
    double invoices = 0;
    double balance = 0;
    double collected = 0;
    double tax = 0;  // sales tax on the amounts collected
};
void AddUp(RecordFigures& totals, const RecordFigures& figures);

// One run of a report over records.
struct Listing {
    bool hardCopy = false;
    bool display = true;  // false: calculate only
    bool fast = false;    // no key wait between records
    bool aborted = false;
    bool printerFailed = false;
    int count = 0;
    RecordFigures totals;
    // The layout of each record's paper, kept from record to record with the room its
    // last bytes took.
    core::PrintLayout paper;
    platform::PrintBlock printing;  // the paper's bytes not handed to the printer yet
    platform::KeyLooks looks;       // when the keyboard is looked at between records
};

// The records a listing has still to draw. The terminal shows the screen at most every
// 40 ms while a listing runs, and a record takes at least 10 rows of the 23-row
// window: of the records listed since it was last drawn only the last three can be
// seen, and drawing those leaves the window as drawing every one does.
struct HeldRecords {
    static constexpr size_t kSeen = 3;
    std::deque<int> recordNumbers;
};
// Holds the record for drawing, letting go of one that can no longer be seen.
void Hold(HeldRecords& held, int recordNumber);
// Draws the held records in their order, show(recordNumber) drawing one (it reads the
// record again), and forgets them.
void ShowHeld(HeldRecords& held, const std::function<void(int)>& show);

// Laid-out lines on the screen, each ended there.
void ShowLines(std::string_view bytes);
// The same lines held for drawing (console::ListLine): a long listing draws only
// what the terminal is to show.
void ListLines(std::string_view bytes);
// Laid-out bytes to the printer, a block at a time. False, and the listing stops,
// when the printer did not take them.
bool Send(Listing& listing, std::string_view bytes);
// The bytes held handed to the printer now, before the listing waits for the user:
// the paper is as far as the screen. False, and the listing stops, when the printer
// did not take them.
bool PrintHeld(Listing& listing);
// Whether the listing looks at the keyboard after this record (platform::LookDue).
bool LookDue(Listing& listing);
// Hands over the bytes held and ends the print job of a listing with hard copy; a
// job not delivered fails it.
void EndPrinting(Listing& listing);

// The form-length command and the date line of a report's heading.
void LayOutPrinterSetup(core::PrintLayout& layout);
void LayOutCompilationDate(core::PrintLayout& layout);

// Customer fields firstField..20, each followed by two blanks and the next print
// zone, then the line end.
void LayOutFields(core::PrintLayout& layout, const customers::CustomerRecord& record,
                  int firstField, bool fullWidth);
// Invoice number, date, total and balance, a slot to a line: every slot, or only
// those whose invoice number is above 0.
void LayOutSlots(core::PrintLayout& layout, const customers::CustomerRecord& record,
                 bool everySlot);
// The invoice amount and the amount collected, then the balance and the tax; extraGap
// puts four more blanks before the tax.
void LayOutFigures(core::PrintLayout& layout, const RecordFigures& figures, bool extraGap);
// 80 "-" on a line.
void LayOutDivider(core::PrintLayout& layout);

// extraGap puts four more blanks before the sales tax.
std::string TotalsLine(const RecordFigures& totals, bool extraGap);
// The tune and the message of a printer that did not take a report whole.
void ShowPrinterFailed();
// The screen's end: the count of records, and how the listing stopped.
void ShowCount(const Listing& listing);
// The totals line in black on light grey, then a line end in the colour after.
void ShowTotals(std::string_view totalsLine, int foregroundAfter);
// The paper's end: the count, the totals line and a form feed.
void PrintEnd(Listing& listing, std::string_view totalsLine);

}  // namespace lists
