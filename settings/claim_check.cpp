/*
 * Prints a one-page slip for the current customer record once the user has answered Y and the
 * printer is ready. The page is built in memory: the title, record and stamp blocks append to one
 * PrintLayout in that order, and its text goes to the printer in a single write. The job is named
 * before the company header is printed and ended after the page is written.
 */
#include "settings/claim_check.h"

#include <string>
#include <string_view>

#include "console/keys.h"
#include "console/prompts.h"
#include "console/screen_text.h"
#include "core/dates.h"
#include "core/print_zones.h"
#include "customers/record_file.h"
#include "platform/devices.h"
#include "shop/field_headings.h"
#include "shop/main_loop.h"
#include "shop/printing.h"

namespace settings {

namespace {

constexpr int kNoticeWidth = 40;
constexpr int kRemarksField = 18;  // kept off the customer's copy
const std::string kDashes(78, '-');

// The notice at row 5, column 1 in the menu frame and item colours; "" removes it.
void Notice(std::string_view text) {
    const shell::MenuColourSet& colours = shell::MainLoop().menuColours;
    if (!text.empty()) console::Locate(5, 1);
    console::ShowNotice(text, kNoticeWidth, colours.numbers[1], colours.numbers[2]);
}

// Any key but Y or y means no, and the printer is then not waited for. After the wait only -1
// counts as ready; the 0 set beforehand means no.
bool PrinterIsOnLine() {
    Notice(" Is printer ON-LINE?  (Y/N) ");
    const int16_t key = console::ReadTypedKey();
    if (key != 'Y' && key != 'y') return false;
    int ready = 0;
    console::WaitForPrinter(ready);
    return ready == -1;
}

void EmptyLines(core::PrintLayout& layout, int count) {
    for (int i = 0; i < count; ++i) layout.EndLine();
}

void TitleBlock(core::PrintLayout& layout) {
    EmptyLines(layout, 2);
    layout.Line(kDashes);
    layout.EndLine();
    // The title has 22 characters and the rule 78, which leaves 28 on each side, so it starts in
    // column 29.
    layout.Tab(29);
    layout.Line("-Customer Claim Check-");
    layout.EndLine();
    layout.Line(kDashes);
    EmptyLines(layout, 4);
}

void RecordBlock(core::PrintLayout& layout) {
    const customers::RecordFileState& records = customers::Records();
    layout.Tab(15);
    layout.Text("    Record # :");
    layout.Number(records.currentRecord);
    layout.EndLine();
    for (int field = 2; field <= customers::kFieldCount; ++field) {
        if (field == kRemarksField) continue;
        // A copy, so trimming does not touch the shared record. For an all-blank value
        // find_last_not_of gives npos, and npos + 1 wraps to 0, which erases everything; the
        // heading is still printed.
        std::string value = records.record.fields[field];
        value.erase(value.find_last_not_of(' ') + 1);
        layout.Tab(15);
        layout.Text(customers::FieldHeadings()[field]);
        layout.Text(" ");
        layout.Line(value);
    }
}

void StampBlock(core::PrintLayout& layout) {
    const core::CivilTime now = platform::Devices().clock->Now();
    EmptyLines(layout, 4);
    layout.Tab(20);
    layout.Text("Date: " + core::DateText10(now));
    layout.NextZone();
    layout.Line("Time: " + core::TimeText(now));
    // The form feed ends the page, so this block must come last.
    layout.FormFeed();
}

}  // namespace

void PrintClaimCheck() {
    if (!PrinterIsOnLine()) {
        Notice("");
        return;
    }
    Notice("");
    Notice("Printing Claim check...Please Wait...");
    platform::Devices().printer->NameJob("claim-check");
    shell::PrintCompanyHeader();
    core::PrintLayout layout;
    TitleBlock(layout);
    RecordBlock(layout);
    StampBlock(layout);
    // WaitForPrinter found it ready, so the printer is there.
    platform::Printer& printer = *platform::Devices().printer;
    printer.Write(layout.Take());
    printer.EndJob();
    Notice("");
}

}  // namespace settings
