/*
 * Prints one of four stock reports, chosen by a key or a click. The index is sorted first, because
 * the reports take the live items in index order. The chosen report is laid out whole in memory
 * and its bytes are then sent as one print job; the cost analysis is also listed on the screen
 * while it is laid out. Esc at the choice, or a printer that is not ready, ends the run before
 * anything is laid out.
 */
#include <cstdint>
#include <string>
#include <string_view>

#include "console/console.h"
#include "console/keys.h"
#include "console/prompts.h"
#include "console/screen_text.h"
#include "core/dates.h"
#include "core/money.h"
#include "core/numbers.h"
#include "core/print_zones.h"
#include "inventory/stock_maintenance.h"
#include "platform/devices.h"
#include "platform/key_codes.h"
#include "shop/printing.h"
#include "shop/settings_files.h"

namespace inventory {

namespace {

namespace key = console::key;

// Two blanks and a 14-character item number make 16 columns, so five of them fill an 80-column
// line.
constexpr int kNumbersPerLine = 5;
constexpr core::Picture kPrice(" $#####.##"), kExtension("$#######.##");

std::string Today() {
    return core::DateText10(platform::Devices().clock->Now());
}

// The stops here go with those in StockLine: change both together. The price stands one stop
// earlier there (63 against 64) because its picture begins with a blank, which puts the "$" under
// the heading.
void Heads(core::PrintLayout& layout, std::string_view quantityHead) {
    layout.Tab(5), layout.Text("Description");
    layout.Tab(38), layout.Text("Location");
    layout.Tab(50), layout.Text("Reorder-Pt.");
    layout.Tab(64), layout.Text("Unit Price");
    layout.Tab(76), layout.Line(quantityHead);
    layout.Line(std::string(80, '-'));
    layout.CrLine();
}

void StockLine(core::PrintLayout& layout, const StockRecord& item) {
    layout.Text("Item Number>>>  "), layout.Line(item.itemNumber);
    layout.Text(item.description);
    layout.Tab(38), layout.Text(item.location);
    layout.Tab(50), layout.Number(item.reorderPoint);
    layout.Tab(63), layout.Using(kPrice, item.unitPrice);
    layout.Tab(74), layout.Number(item.quantity);
    layout.EndLine();
}

void ItemNumberList(core::PrintLayout& layout) {
    layout.CrLine();
    layout.Line("Current Stock Items:  " + Today());
    std::string line;
    int onLine = 0;
    ForEachLiveItem([&](const StockRecord& item) {
        line.append("  ").append(item.itemNumber);
        // Leaves only this item's call; the line is held until five numbers are in it. Twelve
        // items give lines of 5, 5 and 2.
        if (++onLine < kNumbersPerLine) return;
        layout.Line(line);
        line.clear();
        onLine = 0;
    });
    // Writes the last, partly filled line. After exactly ten items the counter is back at 0 and no
    // empty line is added.
    if (onLine > 0) layout.Line(line);
}

void AllItemsReport(core::PrintLayout& layout) {
    shell::LayOutCompanyHeader(layout);
    layout.CrLine();
    layout.Tab(18), layout.Line("Current Stock Items On-Hand:  " + Today());
    layout.CrLine();
    Heads(layout, "Qty");
    // Without a filter, service codes are listed here too.
    ForEachLiveItem([&](const StockRecord& item) { StockLine(layout, item); });
}

void ReorderReport(core::PrintLayout& layout) {
    shell::LayOutCompanyHeader(layout);
    layout.CrLine();
    layout.Tab(17), layout.Line("Re-order the following stock items:");
    layout.CrLine();
    layout.CrLine();
    Heads(layout, "Qty.");
    ForEachLiveItem([&](const StockRecord& item) { StockLine(layout, item); },
                    [](const StockItemGlance& item) {
                        // Stock that has just come down to its reorder point counts: with a point
                        // of 5, a quantity of 5 is listed and 6 is not. An item with 0 in both
                        // fields is listed as well.
                        return item.reorderPoint >= item.quantity && !item.serviceCode;
                    });
}

// The cost as it is shown (seven digits) times the quantity, in whole cents: sums of
// them are exact up to 2^53 cents, and a damaged cost beyond stays a number.
double ExtensionCents(const StockRecord& item) {
    // A cost of 1234.56 is held in single precision as about 1234.56006; times 1000 that would
    // come out 6 cents too high, while the shown value gives 123456000 cents. A negative quantity
    // gives a negative extension, which lowers the total.
    return core::Cents(core::ShownValue(item.vendorCost) * item.quantity);
}

// Printed and echoed on the screen: the screen's lines are held and drawn at most every
// look's time, so the listing does not scroll once for each item. A line that breaks
// (a damaged file's huge cost) is printed as one text, as the screen shows it.
void CostLine(core::PrintLayout& layout, const StockRecord& item, double cents) {
    // Marks where this item's line begins, so that the same bytes can be echoed on the screen.
    const size_t start = layout.Bytes().size();
    layout.Text(item.itemNumber);
    layout.Tab(20), layout.Using(kPrice, item.vendorCost);
    layout.Tab(40), layout.Number(item.quantity);
    layout.Tab(50), layout.Using(kExtension, cents / 100.0);
    const std::string_view text = layout.Bytes().substr(start);
    if (text.find('\r') != std::string_view::npos) {
        // The pieces are taken out of the layout into a string of their own, then put back as a
        // single line.
        const std::string broken = layout.TakeFrom(start);
        layout.Line(broken);
        console::ListLine(broken);
        return;
    }
    // Shown before the line is ended: the text is a view into the layout's bytes, which may move
    // when more is added.
    console::ListLine(text);
    layout.EndLine();
}

void CostAnalysis(core::PrintLayout& layout) {
    shell::LayOutCompanyHeader(layout);
    console::ClearScreen();
    console::PrintLine(" Cost analysis of stock items.:    " + Today());
    layout.CrLine();
    layout.Tab(15), layout.Line("Cost analysis of stock items.:    " + Today());
    layout.CrLine();
    layout.CrLine();
    layout.Tab(3), layout.Text("Description");
    layout.Tab(20), layout.Text("Unit cost");
    layout.Tab(40), layout.Text("Qty.");
    layout.Tab(52), layout.Line("Unit cost extension");
    layout.Line(std::string(80, '-'));
    layout.CrLine();
    double totalCents = 0;
    ForEachLiveItem(
        [&](const StockRecord& item) {
            const double cents = ExtensionCents(item);
            CostLine(layout, item, cents);
            // Adds the same rounded cents the line was printed from, so the printed extensions add
            // up to the printed total: 7.05 and 1.10 give 8.15.
            totalCents += cents;
        },
        [](const StockItemGlance& item) { return !item.serviceCode; });
    layout.CrLine();
    const std::string total =
        "The total value of inventory is " + core::FormatUsing(kExtension, totalCents / 100.0);
    layout.Line(total);
    console::PrintLine(total);
}

// R, A, C or P, or Esc.
int16_t ChooseReport() {
    console::ClearScreen();
    console::ShowCentred("Press 'R' for reorder report.", 15, 10);
    console::ShowCentred("Press 'A' for all records w/ qty,s, descr. etc...", 15, 12);
    console::ShowCentred("Press 'C' for cost analysis", 15, 14);
    console::ShowCentred("Any other key for` All partnumbers only`.", 15, 16);
    console::ShowCentred(" PRESS <ESC> to go back to menu. ", 15, 18);
    int row = 0, column = 0;
    console::MouseShow();
    const int16_t code = console::WaitKeyOrClick(row, column);
    console::MouseHide();
    // Click codes lie at or above the left button's, so this parts them from typed keys. The rows
    // below must match the rows the choices are shown on; a click on row 16 or on an unlisted row
    // means the item number list.
    if (code >= key::LeftButton) {
        switch (row) {
            case 10:
                return 'R';
            case 12:
                return 'A';
            case 14:
                return 'C';
            case 18:
                return key::Esc;
            default:
                return 'P';
        }
    }
    // Lets "r" choose like "R". Other keys come back as they are, and Report takes an unlisted one
    // as the item number list.
    return console::UpperCaseKey(code);
}

std::string Report(int16_t choice) {
    core::PrintLayout layout;
    // The form length goes ahead of the text so that it holds for the whole report, and the form
    // feed at the end puts out the last page.
    layout.Command(shell::FormLengthCommand(shell::ProgramSettings().pageLength));
    switch (choice) {
        case 'R':
            ReorderReport(layout);
            break;
        case 'A':
            AllItemsReport(layout);
            break;
        case 'C':
            CostAnalysis(layout);
            break;
        default:
            ItemNumberList(layout);
            break;
    }
    layout.FormFeed();
    return layout.Take();
}

bool SentToPrinter(const std::string& report) {
    shell::NamePrintJob("inventory-report");
    const bool written = shell::SendToPrinter(report);
    // The job is finished first and the send result looked at second: the other way round, a
    // failed send would skip FinishPrintJob.
    return shell::FinishPrintJob() && written;
}

}  // namespace

void PrintInventory() {
    // An add loop sorts the index only at its end, so the order is made sure of here.
    SortStockIndex();
    console::ClearScreen();
    console::DrawScreenFrame();
    console::ShowCentred("Be sure printer is on-line...", 15, 12);
    console::PressAnyKey();
    const int16_t choice = ChooseReport();
    if (choice == key::Esc) return;
    int ready = 0;
    console::WaitForPrinter(ready);
    if (!ready) return;
    if (!SentToPrinter(Report(choice))) {
        console::PlayTune(1);
        console::ShowCentred(" PRINTER ERROR - THE REPORT WAS NOT PRINTED WHOLE. ", 15, 22);
    }
    // Waits after success and failure alike, so that the cost listing or the error can be read
    // before the screen is cleared.
    console::PressAnyKey();
    console::ClearScreen();
}

}  // namespace inventory
