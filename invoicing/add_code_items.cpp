// "ADD INVOICE PARTS MODE": one code item after the other until an empty code or the
// 30th item, then the table of all of them.
#include <algorithm>
#include <optional>
#include <string>
#include <string_view>

#include "console/console.h"
#include "console/key_codes.h"
#include "console/keys.h"
#include "console/prompts.h"
#include "console/screen_text.h"
#include "core/items.h"
#include "core/money.h"
#include "core/numbers.h"
#include "inventory/stock_screens.h"
#include "invoicing/invoice.h"
#include "invoicing/invoice_store.h"
#include "invoicing/item_stock.h"
#include "invoicing/line_items.h"

namespace invoicing {

namespace {

namespace key = console::key;

constexpr int kFieldColour = 112;  // black on light grey
constexpr int kCodeWidth = 14, kDescriptionWidth = 25, kAmountWidth = 8, kQuantityWidth = 5;
constexpr int kWindowTop = 5, kWindowBottom = 24;
constexpr int kCodePromptRow = 22, kPriceQuestionRow = 20, kTypedPriceRow = 22;
// The closing table waits for a key after these items and starts again at row 5.
constexpr int kTablePageEnds[] = {11, 21};

double Value(const std::string& text) {
    return core::TextToNumber(text);
}

// A count or number text as a whole number within its range.
int WholeValue(const std::string& text, int low, int high) {
    return static_cast<int>(std::clamp(Value(text), double(low), double(high)));
}

// A typed field at the cursor; the cursor then goes on to the next row.
std::string TypedField(std::string text, int width, bool upperCase) {
    int exitCode = 0;
    console::EditField(text, width, false, upperCase, exitCode, kFieldColour);
    console::Locate(console::CursorRow() + 1, 1);
    return core::ItemText(text);
}

void PrintIn(std::string_view text, int foreground, int background) {
    console::SetColour(foreground, background);
    console::Print(text);
    console::SetColour(7, 0);
}

void ShowHeader(int32_t number) {
    console::ClearScreen();
    console::Print(" ADD INVOICE PARTS MODE: ");
    console::Print("    invoice# ");
    console::PrintNumber(number);
    console::SetTextWindow(kWindowTop, kWindowBottom);
}

// The code typed, or the one picked from the stock list.
std::string AskCode() {
    std::string code;
    if (inventory::Stock().count > 0) {
        code = inventory::BrowseStockList();
        inventory::Stock().pickedCode.clear();
        // The list uses the whole screen.
        console::SetTextWindow(kWindowTop, kWindowBottom);
    }
    console::Locate(kCodePromptRow, 1);
    console::PrintLine(" Press <Enter> to escape and store this invoice.           ");
    console::PrintLine(" To ADD an item to the invoice, Type-in a stock # or service code... ");
    console::Print(" Then Press <Enter> for taxable or <F9> for non-tax item.  ");
    return TypedField(code, kCodeWidth, true);
}

enum class Priced { Yes, Cancelled };

// A stock item: its unit price and description, or a price and description typed.
Priced PriceFromStock(CodeItem& item, const inventory::StockRecord& record) {
    inventory::ShowStockSummary(record);
    console::Locate(kPriceQuestionRow, 1);
    PrintIn("Is Unit Price OK? ", 26, 0);
    PrintIn("Press <Esc> to cancel this entry. ", 0, 7);
    console::Print(" ");
    int answer = 0;
    console::YesNoPrompt(answer, true);
    if (answer == console::kCancelAnswer) return Priced::Cancelled;
    console::Locate(kTypedPriceRow, 1);
    if (answer == -1) {
        item.price = core::SignedNumberText(record.unitPrice);
        item.description = record.description;
    } else {
        item.price = core::ItemText(console::ReadLine("     Amount >>   "));
        item.description = core::ItemText(console::ReadLine("description >>   "));
    }
    return Priced::Yes;
}

// A code that is not in stock: billed with a description and an amount typed.
Priced PriceAsTyped(CodeItem& item) {
    console::PrintLine(" This partnumber is not in current inventory list.");
    console::PrintLine(" Press <Enter> to continue or any other key to cancel this entry. ");
    if (console::ReadTypedKey() != key::Enter) {
        console::ClearScreen();
        return Priced::Cancelled;
    }
    console::Print("Description >>   ");
    item.description = core::ItemText(console::CheckedInput(
        console::CursorRow(), console::CursorColumn(), kDescriptionWidth, false, false));
    console::Print("      Amount >>  ");
    item.price = TypedField("", kAmountWidth, false);
    return Priced::Yes;
}

// The quantity, taken off the stock item at once; asked again while the stock on hand
// cannot hold the change. False when the stock could not be written.
bool TakeQuantity(CodeItem& item, std::optional<ItemStock>& stock) {
    const int row = console::CursorRow();
    for (;;) {
        console::Locate(row, 1);
        console::Print("  Quantity  >>   ");
        item.quantity = TypedField("", kQuantityWidth, false);
        const double quantity = Value(item.quantity);
        if (!stock) return true;
        const StockMove move = MoveStock(*stock, -quantity, quantity);
        if (move != StockMove::Refused) return move == StockMove::Moved;
    }
}

// Item i from its code on; false when it was cancelled.
bool BillItem(CodeItem& item, const std::string& code) {
    item.code = code;
    console::ClearScreen();
    std::optional<ItemStock> stock = FindItemStock(code);
    const Priced priced = stock ? PriceFromStock(item, stock->record) : PriceAsTyped(item);
    if (priced == Priced::Cancelled) return false;
    const bool taken = TakeQuantity(item, stock);
    console::ClearScreen();
    return taken;
}

void PrintAt(int row, int column, std::string_view text) {
    console::Locate(row, column);
    console::Print(text);
}

std::string Amount(double value) {
    return core::FormatUsing("$#####.##", value);
}

void ShowItemsEntered(const Invoice& invoice) {
    console::ResetTextWindow();
    console::ClearScreen();
    PrintAt(2, 3, "Qty.");
    PrintAt(2, 10, "code# or stock#");
    PrintAt(2, 30, "Description");
    PrintAt(2, 55, "Unit price");
    PrintAt(2, 65, "Extension");
    int row = 5;
    for (int i = 1; i <= kMaxItems; ++i) {
        const CodeItem& item = invoice.items[i];
        if (item.code.empty() && item.quantity.empty()) break;
        const double price = Value(item.price);
        PrintAt(row, 3, item.quantity);
        PrintAt(row, 10, item.code);
        PrintAt(row, 30, item.description);
        PrintAt(row, 55, Amount(price));
        PrintAt(row, 65, Amount(Value(item.quantity) * price));
        ++row;
        for (const int end : kTablePageEnds) {
            if (i != end) continue;
            console::PressAnyKey();
            console::ClearScreen();
            row = 5;
        }
    }
    if (invoice.itemCount >= kMaxItems) {
        console::Locate(row + 1, 1);
        console::Print(
            "Maximum of 30 stock or service code items have been entered for this invoice.");
        console::PressAnyKey();
    }
}

}  // namespace

void AddCodeItems(ItemsStart start) {
    Invoice& invoice = CurrentInvoice();
    if (invoice.items[1].code.empty()) invoice.itemCountText = "0";
    if (start == ItemsStart::NewInvoice) {
        for (CodeItem& item : invoice.items) item = CodeItem{};
        invoice.itemCountText = "0";
    } else {
        invoice.number = WholeValue(invoice.numberText, 0, kLastInvoiceNumber);
    }
    invoice.itemCount = WholeValue(invoice.itemCountText, 0, kMaxItems);
    ShowHeader(invoice.number);
    if (invoice.number < 1000) {
        console::PrintLine("Must read invoice prior to editing.");
        console::Print(" Press any Key... ");
        console::ReadTypedKey();
        console::ResetTextWindow();
        return;
    }
    while (invoice.itemCount < kMaxItems) {
        const int i = ++invoice.itemCount;
        const std::string code = AskCode();
        if (code.empty()) {
            --invoice.itemCount;
            break;
        }
        if (!BillItem(invoice.items[i], code)) {
            invoice.items[i] = CodeItem{};
            --invoice.itemCount;
        }
        if (i >= kMaxItems) break;
        console::WriteTextAt(std::string(40, ' '), console::CursorRow(), 1,
                             console::CurrentColour());
    }
    invoice.itemCountText = std::to_string(invoice.itemCount);
    ShowItemsEntered(invoice);
    console::ResetTextWindow();
}

}  // namespace invoicing
