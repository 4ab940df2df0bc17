// "EDIT INVOICE PARTS MODE": after the security code, any line of the invoice read
// last changed by its item number, quantity, description or unit price, the stock
// file kept in step at each change; and the table of the items by line number.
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
#include "inventory/stock_file.h"
#include "invoicing/invoice.h"
#include "invoicing/item_stock.h"
#include "invoicing/line_items.h"
#include "shell/settings_files.h"

namespace invoicing {

namespace {

namespace key = console::key;

constexpr int kWindowTop = 5, kWindowBottom = 23;
constexpr int kTableTop = 4, kTableBottom = 23;
// The table waits for a key after these item numbers, so a full invoice of 30 items is shown as
// 11, 10 and 9 lines.
constexpr int kTablePageEnds[] = {11, 21};
constexpr std::string_view kPrice = "$######.##";

double Value(const std::string& text) {
    return core::TextToNumber(text);
}

std::string UpperCased(std::string text) {
    inventory::UpperCaseCode(text);
    return text;
}

// A typed line made fit to be stored, letters upper case.
std::string TypedLine(std::string_view prompt, bool questionMark = false) {
    return UpperCased(core::ItemText(console::ReadLine(prompt, questionMark)));
}

void PrintIn(std::string_view text, int foreground, int background) {
    console::SetColour(foreground, background);
    console::Print(text);
    console::SetColour(7, 0);
}

// The question with the yes/no frame behind it; the cursor then goes on below the
// frame.
bool Asked(std::string_view question) {
    console::Print(question);
    // Only -1 is taken as yes; the answer starts at 0, so a prompt that leaves it untouched counts
    // as no.
    int answer = 0;
    console::YesNoPrompt(answer);
    console::Locate(console::CursorRow() + 2, 1);
    return answer == -1;
}

// Sets the text window for the whole edit. After the right code the window stays up for the
// screens that follow and EditCodeItems takes it down; after a wrong one it is taken down here,
// since the caller then returns at once.
bool SecurityCodeTyped(int32_t number) {
    console::SetColour(0, 7);
    console::Print(" EDIT INVOICE PARTS MODE ");
    console::Print("    invoice# ");
    console::PrintNumber(number);
    console::SetColour(7, 0);
    console::SetTextWindow(kWindowTop, kWindowBottom);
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
        invoice.keepNumber = true;
        console::PrintLine("  Press <Space Bar> to view invoice line-items or <Esc> to escape ");
        console::PrintLine("        Or Type line number to edit...Then press <Enter>");
        std::string typed;
        int16_t code = console::ReadTypedKey();
        // Codes below the blank or above 255 are passed over. A blank ends the typing as well, so
        // it brings up the table even after digits.
        for (; code != key::Esc && code != key::Enter && code != ' ';
             code = console::ReadTypedKey()) {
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
            console::SetTextWindow(kWindowTop, kWindowBottom);
        } else if (line >= 1 && line <= std::min(invoice.itemCount, kMaxItems)) {
            return static_cast<int>(line);
        }
    }
}

// The code and quantity that the stock file accounts for on the open line. Each change that goes
// through moves them on, so a second change starts from the first: 5 changed to 3 and then to 4
// returns 2 and then takes 1.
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
        int16_t code = console::ReadTypedKey();
        // Small letters are folded to capitals so that one comparison serves both. Other keys are
        // ignored until one of the five comes, which leaves Esc as the only case for the default
        // branch in EditLine.
        if (code >= 'a' && code <= 'z') code = static_cast<int16_t>(code - 'a' + 'A');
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
    // Copied before MoveStock works on the record, so that the old state can be written back if
    // the new code's stock refuses.
    const std::optional<ItemStock> before = given;
    if (given && MoveStock(*given, quantity, 0) != StockMove::Moved) return false;
    // Looked up only after the return, so that the same code typed again works on the raised
    // figure: stock 10 and quantity 3 go to 13 and back to 10. Looked up earlier, the second move
    // would start from 10 and leave 7.
    std::optional<ItemStock> taken = FindItemStock(newCode);
    if (taken && MoveStock(*taken, -quantity, 0) != StockMove::Moved) {
        // Puts the old code's record back as it was. If that write fails too, the user is told,
        // and the change is still refused.
        if (before && !inventory::WriteStockRecord(before->recordNumber, before->record))
            inventory::ShowStockWriteFailure();
        return false;
    }
    if (given) console::PrintLine("Adding old qty. to inventory...");
    // A new code with no stock record is accepted as it is: no quantity is taken and the item
    // keeps its present unit price.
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
        // The code is replaced only after the stock has followed; after a refusal the line keeps
        // its old code.
        if (MoveStockToCode(item, edit.oldCode, code, Value(edit.oldQuantity))) item.code = code;
    }
    edit.oldCode = item.code;
}

void ChangeQuantity(CodeItem& item, LineEdit& edit) {
    console::PrintLine("Current quantity: " + item.quantity);
    console::PrintLine();
    if (!Asked("Change quantity? ")) return;
    const std::string quantity = core::ItemText(console::ReadLine("New quantity: "));
    // The difference goes back to stock: from 5 to 3 it is 2, from 3 to 5 it is -2 and stock is
    // taken. One signed move does both, and MoveStock gets the opposite amount as its last
    // argument.
    const double returned = Value(edit.oldQuantity) - Value(quantity);
    std::optional<ItemStock> stock = FindItemStock(item.code);
    if (stock) {
        // A refused move leaves the quantity text and the remembered quantity untouched. Without a
        // stock record only the invoice changes.
        if (MoveStock(*stock, returned, -returned) != StockMove::Moved) return;
        console::PrintLine("Corrected qty. in inventory...");
    }
    item.quantity = quantity;
    edit.oldQuantity = quantity;
}

void ChangeDescription(CodeItem& item) {
    console::PrintLine("Current description: " + item.description);
    console::PrintLine();
    if (Asked("Change description? ")) item.description = TypedLine("New description: ");
}

void ChangeUnitPrice(CodeItem& item) {
    double price = Value(item.price);
    console::PrintLine("Current unit price: " + core::FormatUsing(kPrice, price));
    console::PrintLine();
    if (Asked("Change unit price? ")) price = Value(console::InputNumber("Unit Price : "));
    // Written back after a no as well, so the text then takes the form that SignedNumberText gives
    // the same number.
    item.price = core::SignedNumberText(price, core::Precision::Double);
}

// The item is changed in place in the current invoice, so each change stands as soon as it is
// made; Esc only closes the line and takes nothing back.
void EditLine(CodeItem& item) {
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

void EditCodeItems() {
    Invoice& invoice = CurrentInvoice();
    console::ClearScreen();
    // The picking screen leaves -1 in the number, so the invoice read last is taken back with its
    // slot before the check. With none read the number is 0 and the edit ends before the security
    // code is asked.
    invoice.number = invoice.readLastNumber;
    invoice.slot = invoice.readLastSlot;
    if (invoice.number <= 0) return;
    if (!SecurityCodeTyped(invoice.number)) return;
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

// Leaves the table's own window set, which starts one row above the edit window, so AskLine has to
// set its window again afterwards.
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
    // Goes by the item count alone, unlike ItemsInUse, so a line whose code and quantity are empty
    // still appears under its number and can be chosen for editing.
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
        for (const int end : kTablePageEnds)
            if (i == end) console::PressAnyKey();
    }
    console::PrintLine();
    console::PrintLine();
}

}  // namespace invoicing
