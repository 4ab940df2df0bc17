// The code items of the current invoice. Adding: one item after the other until an
// empty code or the 30th item, then the table of all of them. Editing: after the
// security code, any line changed by its item number, quantity, description or unit
// price. The stock file is kept in step at each item and each change.
#include "invoicing/line_items.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "console/console.h"
#include "console/keys.h"
#include "console/prompts.h"
#include "console/screen_text.h"
#include "core/items.h"
#include "core/money.h"
#include "core/numbers.h"
#include "inventory/stock_file.h"
#include "inventory/stock_screens.h"
#include "invoicing/invoice.h"
#include "invoicing/invoice_store.h"
#include "invoicing/item_stock.h"
#include "platform/key_codes.h"
#include "shop/settings_files.h"

namespace invoicing {

namespace {

namespace key = console::key;

// Both the adding and the editing window start here, below the heading that is printed before the
// window is set.
constexpr int kWindowTop = 5;
// The tables wait for a key after these items.
constexpr int kTablePageEnds[] = {11, 21};

double Value(const std::string& text) {
    return core::TextToNumber(text);
}

// Ends in colours 7 on 0, not in those set before, so a caller with other colours must set them
// again.
void PrintIn(std::string_view text, int foreground, int background) {
    console::SetColour(foreground, background);
    console::Print(text);
    console::SetColour(7, 0);
}

// --- Adding ---

constexpr int kFieldColour = 112;  // black on light grey
constexpr int kCodeWidth = 14, kDescriptionWidth = 25, kAmountWidth = 8, kQuantityWidth = 5;
constexpr int kAddWindowBottom = 24;
constexpr int kCodePromptRow = 22, kPriceQuestionRow = 20, kTypedPriceRow = 22;

// A count or number text as a whole number within its range.
int WholeValue(const std::string& text, int low, int high) {
    // The limits are applied before the cast, since a huge typed number would not fit an int. With
    // the range 0 to 30, 45 gives 30 and 2.9 is cut to 2.
    return static_cast<int>(std::clamp(Value(text), double(low), double(high)));
}

// A typed field at the cursor; the cursor then goes on to the next row.
std::string TypedField(std::string text, int width, bool upperCase) {
    // The exit code is not looked at afterwards: the text is taken whichever key ended the field.
    int exitCode = 0;
    console::EditField(text, width, false, upperCase, exitCode, kFieldColour);
    console::Locate(console::CursorRow() + 1, 1);
    return core::ItemText(text);
}

// A description keeps its double quotes: the group file holds them as 127.
std::string DescriptionText(std::string_view typed) {
    return core::ItemText(typed, core::DoubleQuote::Kept);
}

// The typed amount goes into the item's text when it is a number an amount field
// holds and the invoice's total, balance and tax then still fit the slot; otherwise
// the text stays as it was.
bool TakeAmount(std::string& text, const std::string& typed) {
    if (!core::TypedAmount(typed)) return false;
    const std::string before = std::exchange(text, typed);
    if (TotalsFitSlot()) return true;
    text = before;
    return false;
}

// An amount asked with ask at the cursor until the item takes it into its text.
void AskItemAmount(std::string& text, const std::function<std::string()>& ask) {
    console::AskAmountUntilTaken(ask,
                                 [&](const std::string& typed) { return TakeAmount(text, typed); });
}

void ShowHeader(int32_t number) {
    console::ClearScreen();
    console::Print(" ADD INVOICE PARTS MODE: ");
    console::Print("    invoice# ");
    console::PrintNumber(number);
    console::SetTextWindow(kWindowTop, kAddWindowBottom);
}

// The code typed, or the one picked from the stock list.
std::string AskCode() {
    // The picked code is a proposal that fills the field and can still be changed there. With no
    // stock on file the list is skipped and the field starts empty.
    std::string code;
    if (inventory::Stock().count > 0) {
        code = inventory::BrowseStockList();
        // The pick is already copied into the code; clearing it keeps it from standing as the pick
        // for the next item.
        inventory::Stock().pickedCode.clear();
        // The list uses the whole screen.
        console::SetTextWindow(kWindowTop, kAddWindowBottom);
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
        AskItemAmount(item.price,
                      [] { return core::ItemText(console::ReadLine("     Amount >>   ")); });
        item.description = DescriptionText(console::ReadLine("description >>   "));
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
    item.description = DescriptionText(console::CheckedInput(
        console::CursorRow(), console::CursorColumn(), kDescriptionWidth, false, false));
    AskItemAmount(item.price, [] {
        console::Print("      Amount >>  ");
        return TypedField("", kAmountWidth, false);
    });
    return Priced::Yes;
}

// The quantity, taken off the stock item at once; asked again while it is no amount
// the invoice can take or the stock on hand cannot hold the change. False when the
// stock could not be written.
bool TakeQuantity(CodeItem& item, std::optional<ItemStock>& stock) {
    const int row = console::CursorRow();
    for (;;) {
        console::Locate(row, 1);
        AskItemAmount(item.quantity, [] {
            console::Print("  Quantity  >>   ");
            return TypedField("", kQuantityWidth, false);
        });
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
    // The stock is moved as the last step, after price and description are settled, so an entry
    // cancelled before this has nothing to give back.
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
        // Items stand without gaps from index 1, so the first one with neither code nor quantity
        // ends the table. An item with just a quantity is still shown.
        if (item.code.empty() && item.quantity.empty()) break;
        const double price = Value(item.price);
        PrintAt(row, 3, item.quantity);
        PrintAt(row, 10, item.code);
        PrintAt(row, 30, item.description);
        PrintAt(row, 55, Amount(price));
        // The extension is worked out here from the two texts and is not kept in the item: "3" at
        // "2.50" shows 7.50.
        PrintAt(row, 65, Amount(Value(item.quantity) * price));
        ++row;
        for (const int end : kTablePageEnds) {
            if (i != end) continue;
            console::PressAnyKey();
            console::ClearScreen();
            // Items 1 to 11 take rows 5 to 15; items 12 to 21 start again at row 5 and end at row
            // 14.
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

// --- Editing ---

constexpr int kEditWindowBottom = 23;
constexpr int kTableTop = 4, kTableBottom = 23;
constexpr std::string_view kPrice = "$######.##";

std::string UpperCased(std::string text) {
    inventory::UpperCaseCode(text);
    return text;
}

// A typed line made fit to be stored, letters upper case.
std::string TypedLine(std::string_view prompt, bool questionMark = false) {
    return UpperCased(core::ItemText(console::ReadLine(prompt, questionMark)));
}

// The question with the yes/no frame behind it; the cursor then goes on below the
// frame.
bool Asked(std::string_view question) {
    console::Print(question);
    int answer = 0;
    console::YesNoPrompt(answer);
    console::Locate(console::CursorRow() + 2, 1);
    // A cancelled question counts as no, since -1 alone is taken as yes.
    return answer == -1;
}

// On success the text window stays set for the editing that follows, and the caller has to reset
// it. On a wrong code it is reset here.
bool SecurityCodeTyped(int32_t number) {
    console::SetColour(0, 7);
    console::Print(" EDIT INVOICE PARTS MODE ");
    console::Print("    invoice# ");
    console::PrintNumber(number);
    console::SetColour(7, 0);
    console::SetTextWindow(kWindowTop, kEditWindowBottom);
    console::Locate(kWindowTop, 1);
    console::Print(" Enter Security Code and press <Enter> to edit code-items. ");
    console::Locate(14, 30);
    if (shell::SecurityCodeMatches(console::ReadSecretLine())) return true;
    console::ResetTextWindow();
    console::ClearScreen();
    return false;
}

// The line to edit, 1..count; 0 after Esc. Space, Enter alone or 0 show the table
// first.
int AskLine(Invoice& invoice) {
    console::ClearScreen();
    for (;;) {
        // Makes the next store use the invoice's number text as it stands instead of building it
        // from the number. It is set even when the user then leaves with Esc.
        invoice.keepNumber = true;
        console::PrintLine("  Press <Space Bar> to view invoice line-items or <Esc> to escape ");
        console::PrintLine("        Or Type line number to edit...Then press <Enter>");
        std::string typed;
        int16_t code = console::ReadTypedKey();
        for (; code != key::Esc && code != key::Enter && code != ' ';
             code = console::ReadTypedKey()) {
            // Control keys and codes above 255, such as function keys, are passed over; other
            // characters are collected and echoed by hand, because the keys are read one by one.
            if (code > ' ' && code <= 255) {
                typed += static_cast<char>(code);
                console::Print(typed.substr(typed.size() - 1));
            }
        }
        console::ClearScreen();
        if (code == key::Esc) return 0;
        const long long line = core::RoundHalfEven(Value(typed));
        if (code == ' ' || line == 0) {
            ShowCodeItemTable();
            // The table sets a window of its own, so the editing window has to be put back before
            // the question is asked again.
            console::SetTextWindow(kWindowTop, kEditWindowBottom);
        } else if (line >= 1 && line <= std::min(invoice.itemCount, kMaxItems)) {
            return static_cast<int>(line);
        }
    }
}

// The code and quantity that the stock file currently accounts for. They move along after a change
// that succeeded, so a second change of the same line starts from the first one's result.
struct LineEdit {
    std::string oldCode;
    std::string oldQuantity;
};

void ShowLine(const CodeItem& item) {
    console::Print("Item #");
    console::PrintTab(17);
    console::Print("Quantity");
    console::PrintTab(24);
    console::Print("Descrip.");
    console::PrintTab(52);
    console::PrintLine("Unit price");
    console::PrintLine(std::string(76, '-'));
    console::Print(item.code);
    console::PrintTab(17);
    console::Print(item.quantity);
    console::PrintTab(24);
    console::Print(item.description);
    console::PrintTab(52);
    console::PrintLine(core::FormatUsing(kPrice, Value(item.price)));
}

// The edit menu's choice, upper case: I, Q, D, U or Esc.
int16_t AskChange() {
    console::PrintLine();
    PrintIn("Select by pressing I,Q,D,U, or <Esc> :", 26, 0);
    console::PrintLine();
    console::SetColour(0, 7);
    console::Print(" (I)tem number ");
    console::Print(" (Q)uantity  ");
    console::Print(" (D)escription ");
    console::Print(" (U)nit price  ");
    console::Print(" <Esc> Escape  ");
    console::SetColour(7, 0);
    for (;;) {
        // Keys outside the menu are swallowed here, so EditLine can treat whatever is not one of
        // the four letters as Esc.
        const int16_t code = console::UpperCaseKey(console::ReadTypedKey());
        if (code == 'I' || code == 'Q' || code == 'D' || code == 'U' || code == key::Esc) {
            console::ClearScreen();
            return code;
        }
    }
}

// The old code's stock gets the quantity back and the new code's stock gives it, its
// unit price going to the item; when either cannot be done nothing changes.
bool MoveStockToCode(CodeItem& item, const std::string& oldCode, const std::string& newCode,
                     double quantity) {
    std::optional<ItemStock> given = FindItemStock(oldCode);
    if (given && MoveStock(*given, quantity, 0) != StockMove::Moved) return false;
    std::optional<ItemStock> taken = FindItemStock(newCode);
    if (taken && MoveStock(*taken, -quantity, 0) != StockMove::Moved) {
        // Taken again by quantity: a move of the item at another counter meanwhile stays.
        if (given) MoveStock(*given, -quantity, 0);
        return false;
    }
    if (given) console::PrintLine("Adding old qty. to inventory...");
    if (!taken) return true;
    item.price = core::NumberText(taken->record.unitPrice);
    console::PrintLine("Subtracted New qty. from inventory");
    console::PrintLine("Updated new unit price on invoice from price listing in inventory.");
    console::PrintLine("If this new unit price; " +
                       core::FormatUsing(kPrice, taken->record.unitPrice) +
                       ", is not correct, Select `U` below...");
    return true;
}

void ChangeItemNumber(CodeItem& item, LineEdit& edit) {
    console::PrintLine("Old Item number: " + item.code);
    console::PrintLine();
    if (Asked("Change Item number? ")) {
        const std::string code = TypedLine("", true);
        if (MoveStockToCode(item, edit.oldCode, code, Value(edit.oldQuantity))) item.code = code;
    }
    // Holds the new code after a successful move and the former one otherwise, so the next change
    // gives the quantity back to the right stock item.
    edit.oldCode = item.code;
}

void ChangeQuantity(CodeItem& item, LineEdit& edit) {
    console::PrintLine("Current quantity: " + item.quantity);
    console::PrintLine();
    if (!Asked("Change quantity? ")) return;
    const std::string old = item.quantity;
    AskItemAmount(item.quantity,
                  [] { return core::ItemText(console::ReadLine("New quantity: ")); });
    const double returned = Value(edit.oldQuantity) - Value(item.quantity);
    std::optional<ItemStock> stock = FindItemStock(item.code);
    if (stock) {
        if (MoveStock(*stock, returned, -returned) != StockMove::Moved) {
            item.quantity = old;
            return;
        }
        console::PrintLine("Corrected qty. in inventory...");
    }
    edit.oldQuantity = item.quantity;
}

void ChangeDescription(CodeItem& item) {
    console::PrintLine("Current description: " + item.description);
    console::PrintLine();
    if (Asked("Change description? "))
        item.description = UpperCased(DescriptionText(console::ReadLine("New description: ")));
}

void ChangeUnitPrice(CodeItem& item) {
    console::PrintLine("Current unit price: " + core::FormatUsing(kPrice, Value(item.price)));
    console::PrintLine();
    if (Asked("Change unit price? "))
        AskItemAmount(item.price, [] { return console::InputNumber("Unit Price : "); });
    item.price = core::SignedNumberText(Value(item.price), core::Precision::Double);
}

void EditLine(CodeItem& item) {
    // Taken when the line is opened and kept until Esc, so several changes in one visit share it.
    LineEdit edit{item.code, item.quantity};
    ShowLine(item);
    for (;;) {
        switch (AskChange()) {
            case 'I':
                ChangeItemNumber(item, edit);
                break;
            case 'Q':
                ChangeQuantity(item, edit);
                break;
            case 'D':
                ChangeDescription(item);
                break;
            case 'U':
                ChangeUnitPrice(item);
                break;
            default:
                return;
        }
    }
}

bool AnotherLine() {
    for (int line = 0; line < 7; ++line) console::PrintLine();
    return Asked(std::string(18, ' ') + "Find and Edit another invoice line? ");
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
    NoteStockMoves(invoice.number);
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

void EditCodeItems() {
    Invoice& invoice = CurrentInvoice();
    console::ClearScreen();
    invoice.number = invoice.readLastNumber;
    invoice.slot = invoice.readLastSlot;
    if (invoice.number <= 0) return;
    if (!SecurityCodeTyped(invoice.number)) return;
    NoteStockMoves(invoice.number);
    for (;;) {
        const int line = AskLine(invoice);
        if (line == 0) break;
        EditLine(invoice.items[line]);
        if (!AnotherLine()) {
            console::ResetTextWindow();
            console::Print("Sorting - Please Wait...");
            inventory::SortStockIndex();
            return;
        }
    }
    console::ResetTextWindow();
}

// Leaves its own text window set, so a caller has to set or reset the window afterwards, as
// AskLine does.
void ShowCodeItemTable() {
    const Invoice& invoice = CurrentInvoice();
    console::SetTextWindow(kTableTop, kTableBottom);
    console::Print("Line number");
    console::PrintTab(15);
    console::Print("Qty.");
    console::PrintTab(25);
    console::Print("Partnumber");
    console::PrintTab(41);
    console::Print("Descr.");
    console::PrintTab(67);
    console::PrintLine(" Unit Price ");
    console::PrintLine(std::string(76, '-'));
    console::PrintLine();
    for (int i = 1; i <= std::min(invoice.itemCount, kMaxItems); ++i) {
        const CodeItem& item = invoice.items[i];
        console::PrintNumber(i);
        console::PrintTab(15);
        console::Print(item.quantity);
        console::PrintTab(25);
        console::Print(item.code);
        console::PrintTab(41);
        console::Print(item.description);
        console::PrintTab(67);
        console::PrintLine(core::FormatUsing(kPrice, Value(item.price)));
        // The pause comes after items 11 and 21 even when that item is the last one.
        for (const int end : kTablePageEnds)
            if (i == end) console::PressAnyKey();
    }
    console::PrintLine();
    console::PrintLine();
}

}  // namespace invoicing
