#include "inventory/stock_screens.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "console/console.h"
#include "console/key_codes.h"
#include "console/prompts.h"
#include "console/screen_text.h"
#include "core/money.h"
#include "core/numbers.h"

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

// The line's entry looked up by its code, as a find would, into a record of its own:
// the item found last stays.
void ShowLine(StockList& list, int line) {
    std::string code(TrimmedKey(Stock().index[list.position]));
    UpperCaseCode(code);
    const int position = SearchStockIndex(code).position;
    if (position == 0) return;
    const StockRecord record = ReadStockRecord(Stock().index[position].recordNumber);
    const int row = line + kFirstLineRow - 1;
    console::Locate(row, 20);
    console::Print(std::string(55, ' '));
    console::Locate(row, 20);
    console::Print(record.itemNumber);
    console::Locate(row, 42);
    console::Print(record.description);
    list.keys[line] = code;
}

void ShowPage(StockList& list) {
    const int count = Stock().count;
    if (count == 0) return;
    for (int line = 1; line <= kPageLines; ++line) {
        ShowLine(list, line);
        if (++list.position > count) list.position = 1;
    }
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
    const int count = Stock().count;
    for (;;) {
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
                list.position = std::max(count - (kPageLines - 1), 1);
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
