/*
 * Runs the dialogue that adds stock items one after another. Each round fills a fresh record, from
 * the item number down to the quantity on hand, and hands it to AddStockRecord, which writes the
 * file and updates the index. New entries may stand out of key order while the loop runs, so the
 * index is sorted once, after the last round.
 */
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "console/console.h"
#include "console/prompts.h"
#include "console/screen_text.h"
#include "core/numbers.h"
#include "inventory/stock_maintenance.h"

namespace inventory {

namespace {

std::string Asked(std::string_view prompt, int width) {
    console::Print(prompt);
    std::string text =
        console::CheckedInput(console::CursorRow(), console::CursorColumn(), width, false, false);
    UpperCaseCode(text);
    return text;
}

// False when the user left the code empty: the adding ends.
bool AskItemNumber(std::string& itemNumber) {
    for (;;) {
        std::string code = Asked("Code Item: ", kItemNumberWidth);
        // An empty code is the way out of the loop; a code that is refused only leads to the
        // question being asked again.
        if (TypedCode(code).empty()) return false;
        if (ItemNumberAccepted(code, 0)) {
            itemNumber = code;
            return true;
        }
    }
}

// Asked again until the number fits its 16-bit field.
int16_t AskWhole(std::string_view prompt, std::string_view field) {
    for (;;) {
        // The text becomes a double first, so the range is checked before anything is narrowed:
        // 40000 is refused here instead of wrapping into a negative number.
        const std::optional<int16_t> value =
            SixteenBitWhole(core::TextToNumber(console::InputNumber(prompt)));
        if (value) return *value;
        ShowSixteenBitRefused(field);
    }
}

float AskSingle(std::string_view prompt, std::string_view field) {
    for (;;) {
        const std::optional<float> value =
            SingleField(core::TextToNumber(console::InputNumber(prompt)));
        if (value) return *value;
        ShowSingleRefused(field);
    }
}

void AskNewItem(StockRecord& record) {
    record.description = Asked("Description: ", kDescriptionWidth);
    console::Print("Location   : ");
    record.location = console::ReadLine();
    record.usageDate = Asked("Usage Start Date: ", kUsageDateWidth);
    // The usage count runs from the start date just typed, so it begins at 0.
    record.usageQuantity = 0;
    console::PrintLine("");
    console::PrintLine("");
    console::PrintLine("Type in svc for the first 3 characters for the following Item Notes");
    console::PrintLine("if the item is a service code instead of inventory stock.");
    record.notes = Asked("Item Notes: ", kNotesWidth);
    record.reorderPoint = AskWhole("Reorder pt.: ", "Reorder point");
    record.unitPrice = AskSingle("Unit Price : ", "Unit price");
    record.vendorCost = AskSingle("Unit Vendor cost : ", "Unit vendor cost");
    record.quantity = AskWhole("Quantity   : ", "Quantity on hand");
}

bool AddAnother() {
    console::Print("Add another? ");
    int yes = 0;
    console::YesNoPrompt(yes);
    return yes != 0;
}

}  // namespace

void AddStockItems() {
    for (;;) {
        console::ClearScreen();
        console::PrintLine(" Press <Enter> to escape. ");
        StockRecord record;
        if (!AskItemNumber(record.itemNumber)) break;
        AskNewItem(record);
        AddStockRecord(record);
        if (!AddAnother()) break;
    }
    // Both ways out of the loop come here. The binary search relies on key order, so a return that
    // passed by this sort could leave new items unfindable.
    SortStockIndex();
}

}  // namespace inventory
