#include "inventory/stock_screens.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "console/console.h"
#include "console/prompts.h"
#include "console/screen_text.h"
#include "core/folder_changes.h"
#include "core/money.h"
#include "core/numbers.h"
#include "platform/key_codes.h"

namespace inventory {

namespace {

namespace key = console::key;

constexpr int kPageLines = 15;
constexpr int kFirstLineRow = 4;  // list line n is on row n + 3
constexpr int kKeyLineRow = 23;
constexpr std::string_view kKeyLine = " Press [Esc> to resume] [Page up] [Page down] [(S)kip] ";

struct StockList {
    int position = 1;                              // index entry of the next line shown
    std::array<std::string, kPageLines + 1> keys;  // the code shown on each line; 0 unused
};

// What a key or a click at the end of a page asks for: Leave is Esc, Resume the
// click on "[Esc> to resume]".
enum class Request { NextPage, PageBack, First, Last, Skip, Leave, Resume, Pick };

void ShowListFrame() {
    console::ClearScreen();
    console::DrawScreenFrame();
    console::ShowCentred(kKeyLine, 15, kKeyLineRow);
    console::Locate(2, 20);
    console::Print("Code Items            Description  ");
    console::SetTextWindow(3, 21);
}

// The line's entry read by its record number into a record of its own (an item that
// shares its number with another is shown as itself): the item found last stays.
void ShowLine(StockList& list, int line) {
    const StockIndexEntry& entry = Stock().index[list.position];
    std::string code(TrimmedKey(entry));
    UpperCaseCode(code);
    const StockRecord record = ReadStockRecord(entry.recordNumber);
    const int row = line + kFirstLineRow - 1;
    console::Locate(row, 20);
    console::Print(std::string(55, ' '));
    console::Locate(row, 20);
    console::Print(record.itemNumber);
    console::Locate(row, 42);
    console::Print(record.description);
    list.keys[line] = code;
}

int LiveEntries() {
    const StockState& stock = Stock();
    int live = 0;
    for (int p = 1; p <= stock.count; ++p) live += IsDeletedEntry(stock.index[p]) ? 0 : 1;
    return live;
}

// The position after p, wrapping after the last.
int NextPosition(int p) {
    return p >= Stock().count ? 1 : p + 1;
}

// Deleted entries take no line: the page goes on with the next live one.
void ShowPage(StockList& list) {
    if (LiveEntries() == 0) return;
    for (int line = 1; line <= kPageLines; ++line) {
        while (IsDeletedEntry(Stock().index[list.position]))
            list.position = NextPosition(list.position);
        ShowLine(list, line);
        list.position = NextPosition(list.position);
    }
}

// Where the last page of live items starts: the first item when they fill no page.
int LastPageStart() {
    const StockState& stock = Stock();
    int live = 0;
    for (int p = stock.count; p >= 1; --p) {
        if (!IsDeletedEntry(stock.index[p]) && ++live == kPageLines) return p;
    }
    return 1;
}

void BlankKeyLineRow() {
    console::Locate(kKeyLineRow, 1);
    console::Print(std::string(80, ' '));
}

// The list goes on from the last item whose code begins with the typed text.
void SkipToItem(StockList& list) {
    console::ResetTextWindow();
    console::Locate(kKeyLineRow, 5);
    console::Print(std::string(74, ' '));
    console::Locate(kKeyLineRow, 5);
    console::Print("Skip to What Item? ");
    std::string typed;
    int exitCode = 0;
    console::EditField(typed, 15, false, true, exitCode, 112);
    console::Locate(kKeyLineRow, 5);
    console::Print("Searching... Please Wait...                    ");
    for (int p = 1; p <= Stock().count; ++p)
        if (KeyOf(Stock().index[p]).starts_with(typed)) list.position = p;
    BlankKeyLineRow();
    console::ShowCentred(kKeyLine, 15, kKeyLineRow);
    console::SetTextWindow(3, 21);
}

// [Page down] and the rest of the row give the next page.
Request ClickOnKeyLine(int column) {
    if (column >= 19 && column <= 33) return Request::Resume;
    if (column >= 35 && column <= 43) return Request::PageBack;
    if (column >= 57 && column <= 65) return Request::Skip;
    return Request::NextPage;
}

Request WaitForRequest(int& clickedRow) {
    int row = 0, column = 0;
    console::MouseShow();
    const int16_t code = console::WaitKeyOrClick(row, column);
    console::MouseHide();
    clickedRow = row;
    if (code >= key::LeftButton) return row == kKeyLineRow ? ClickOnKeyLine(column) : Request::Pick;
    switch (code) {
        case 'S':
        case 's':
            return Request::Skip;
        case key::Esc:
            return Request::Leave;
        case key::Home:
            return Request::First;
        case key::End:
            return Request::Last;
        case key::PgUp:
        case key::Up:
            return Request::PageBack;
        default:
            return Request::NextPage;
    }
}

// The code shown on the clicked row's line; none on a row without a line.
std::string CodeOnRow(const StockList& list, int row) {
    const int line = row - kFirstLineRow + 1;
    return line >= 1 && line <= kPageLines ? list.keys[line] : std::string();
}

// Pages until the user leaves or picks; returns the picked code.
std::string PageThroughList() {
    StockList list;
    for (;;) {
        // Each page shows the stock as it is now: another counter may have changed it.
        if (core::LookBeforeShowing())
            list.position = std::clamp(list.position, 1, std::max(Stock().count, 1));
        ShowPage(list);
        int row = 0;
        switch (WaitForRequest(row)) {
            case Request::NextPage:
                break;
            case Request::PageBack:
                list.position = std::max(list.position - 2 * kPageLines, 1);
                break;
            case Request::First:
                list.position = 1;
                break;
            case Request::Last:
                list.position = LastPageStart();
                break;
            case Request::Skip:
                SkipToItem(list);
                break;
            case Request::Resume:
                BlankKeyLineRow();
                [[fallthrough]];
            case Request::Leave:
                console::ResetTextWindow();
                return "";
            case Request::Pick:
                console::ResetTextWindow();
                console::ClearScreen();
                return CodeOnRow(list, row);
        }
    }
}

void PrintField(std::string_view label, std::string_view text) {
    console::PrintLine(std::string(label) + std::string(text));
}

void PrintNumberField(std::string_view label, double value) {
    PrintField(label, core::PrintedNumber(value));
}

}  // namespace

std::string BrowseStockList() {
    std::string& picked = Stock().pickedCode;
    picked.clear();
    console::ClearScreen();
    console::DrawScreenFrame();
    console::ShowCentred(" Do you wish to see list of items? ", 15, 12);
    console::Locate(14, 32);
    int yes = 0;
    console::YesNoPrompt(yes);
    if (!yes) {
        console::ClearScreen();
        return picked;
    }
    ShowListFrame();
    picked = PageThroughList();
    return picked;
}

void ShowStockRecord(const StockRecord& record) {
    console::Locate(12, 1);
    PrintField("Item Number:   ", record.itemNumber);
    PrintField("Description:   ", record.description);
    PrintField("   Location:   ", record.location);
    PrintField(" Usage date:   ", record.usageDate);
    PrintNumberField(" Usage qty.:   ", record.usageQuantity);
    PrintField("      Notes:   ", record.notes);
    PrintNumberField("Reorder pt.:   ", record.reorderPoint);
    console::PrintLine(core::FormatUsing(" Unit Price: $$####.##", record.unitPrice));
    console::PrintLine(core::FormatUsing("       Cost: $$####.##", record.vendorCost));
    PrintNumberField("  Quantity :   ", record.quantity);
}

void ShowStockSummary(const StockRecord& record) {
    console::Locate(12, 1);
    PrintField("Item Number:   ", record.itemNumber);
    PrintField("Description:   ", record.description);
    PrintField("   Location:   ", record.location);
    PrintField("      Notes:   ", record.notes);
    PrintNumberField("Reorder pt.:   ", record.reorderPoint);
    console::PrintLine(core::FormatUsing(" Unit Price: $$####.##", record.unitPrice));
    PrintNumberField("    On-Hand  :   ", record.quantity);
}

}  // namespace inventory
