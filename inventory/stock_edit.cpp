/*
 * Runs the dialogue in which a stock item is looked up and then changed. Each round reads the
 * found record afresh from disk and asks for a choice. Adding or subtracting a quantity goes to
 * the file at once through MoveStockQuantities. Editing fields gathers the changes in a copy of
 * the record, which UpdateStockRecord writes when the field menu is left. The steps share the
 * found record kept in Stock() and the look-up result in Maintenance(), so the look-up must come
 * first. A stored change of item number makes the index be sorted again before the next round.
 */
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "console/console.h"
#include "console/keys.h"
#include "console/prompts.h"
#include "console/screen_text.h"
#include "core/numbers.h"
#include "inventory/stock_maintenance.h"
#include "inventory/stock_screens.h"
#include "platform/key_codes.h"

namespace inventory {

namespace {

namespace key = console::key;

// Widths of the entry fields, not limits of value: five characters still admit 99999, which the
// 16-bit check refuses afterwards.
constexpr int kQuantityWidth = 5, kAmountWidth = 8;

// A text of blanks only gives an empty one: find_last_not_of returns npos, and npos + 1 wraps to
// 0.
std::string RightTrimmed(const std::string& text) {
    return text.substr(0, text.find_last_not_of(' ') + 1);
}

// A key's upper-case letter or a click's action, from the rows the click lands on.
int16_t WaitForChoice(const std::array<int16_t, 26>& clickByRow) {
    int row = 0, column = 0;
    console::MouseShow();
    const int16_t code = console::WaitKeyOrClick(row, column);
    console::MouseHide();
    // A click outside rows 0 to 25, or on a row without an action, gives 0. Both menus ignore that
    // and wait again.
    if (code >= key::LeftButton) return row >= 0 && row < 26 ? clickByRow[row] : 0;
    return console::UpperCaseKey(code);
}

// Returns 'A', 'D' or 'E', or 0 for Esc.
char ChooseChange(const StockRecord& record) {
    console::ClearScreen();
    ShowStockRecord(record);
    for (int line = 0; line < 8; ++line) console::PrintLine("");
    console::WriteTextAt(" (A)dd quantity", 18, 30, 7);
    console::WriteTextAt(" (D)elete quantity ", 19, 30, 7);
    console::WriteTextAt(" (E)dit item", 20, 30, 7);
    console::WriteTextAt(" <Esc> to Menu", 21, 30, 7);
    console::WriteTextAt(" SELECT A, D, E, or <Esc> ", 23, 30, 7);
    // The rows repeat those of the texts written above and must move with them. The others stay 0,
    // so a click on the summary in row 23 does nothing.
    std::array<int16_t, 26> clicks{};
    clicks[18] = 'A', clicks[19] = 'D', clicks[20] = 'E', clicks[21] = key::Esc;
    for (;;) {
        const int16_t choice = WaitForChoice(clicks);
        if (choice == 'A' || choice == 'D' || choice == 'E') return static_cast<char>(choice);
        if (choice == key::Esc) return 0;
    }
}

// Digits only: "2.9" is 29. An empty field moves nothing.
double TypedQuantity(std::string_view prompt) {
    console::Print(prompt);
    std::string typed;
    int exitCode = 0;
    console::EditField(typed, kQuantityWidth, true, false, exitCode, 112);
    return core::TextToNumber(typed);
}

// Added or subtracted by hand, to the quantity on hand as it is when the user has typed
// (another counter may have moved it since it was shown): it stays a 16-bit number and
// never goes below 0 by a subtraction; nothing is written otherwise.
void ChangeQuantity(StockRecord& record, char choice) {
    const double change = choice == 'A' ? TypedQuantity("Enter qty. to add:  ")
                                        : -TypedQuantity("Enter qty. to subtract:  ");
    // A subtraction arrives as a negative change, and only it sets the floor at 0: 12 taken from
    // 10 is refused, while 5 added to -8 is stored as -3. The middle 0 leaves the usage quantity
    // as it was.
    MoveStockQuantities(Stock().foundRecord, record, {change, 0, choice == 'D'});
}

bool Asked(std::string_view question) {
    console::Print(question);
    int yes = 0;
    console::YesNoPrompt(yes);
    return yes != 0;
}

// --- the field menu ---

void ShowFieldMenu() {
    // Clears the choices that ChooseChange left on these rows.
    for (int row = 18; row <= 23; ++row) console::WriteTextAt(std::string(80, ' '), row, 1, 7);
    // ChooseField maps clicks by these same rows, including the gap at row 11, so a line moved
    // here must move there too.
    constexpr std::array<std::pair<int, std::string_view>, 11> kLines = {{
        {5, "Select Edit Field:"},
        {7, "1. Item Number"},
        {8, "2. Description"},
        {9, "3. Location"},
        {10, "4. Usage Reference Date"},
        {12, "5. Notes"},
        {13, "6. Reorder-point"},
        {14, "7. Unit Price"},
        {15, "8. Unit Cost"},
        {16, "9. Quantity On Hand"},
        {17, "  <Esc>  Escape"},
    }};
    for (const auto& [row, text] : kLines) console::WriteTextAt(text, row, 56, 6);
}

// '1'..'9', or 0 for Esc.
char ChooseField() {
    std::array<int16_t, 26> clicks{};
    // Two runs, because row 11 is blank: row 9 gives '1' + 2 = '3', and row 14 gives '5' + 2 =
    // '7'.
    for (int row = 7; row <= 10; ++row) clicks[row] = static_cast<int16_t>('1' + row - 7);
    for (int row = 12; row <= 16; ++row) clicks[row] = static_cast<int16_t>('5' + row - 12);
    clicks[17] = key::Esc;
    for (;;) {
        const int16_t choice = WaitForChoice(clicks);
        if (choice >= '1' && choice <= '9') return static_cast<char>(choice);
        if (choice == key::Esc) return 0;
    }
}

// The prompt row blanked for the field to be asked again.
void BlankPromptRow() {
    console::Locate(24, 9);
    console::Print(std::string(62, ' '));
    console::Locate(24, 10);
}

// The field's text edited in place; false when the edit ended with Esc.
bool Edited(std::string_view prompt, std::string& text, int width) {
    console::Print(prompt);
    int exitCode = 0;
    console::EditField(text, width, false, true, exitCode, 112);
    return exitCode != console::kExitEsc;
}

// Works on a copy, so Esc leaves the field untouched. A record read from disk has its texts padded
// to full width, hence the trimming before the edit.
void EditText(std::string_view prompt, std::string& field, int width) {
    std::string text = RightTrimmed(field);
    if (Edited(prompt, text, width)) field = text;
}

// True when the number changed; asked again while it is refused.
bool EditItemNumber(StockRecord& record) {
    for (;;) {
        // Each new attempt starts from the number in the record, not from the refused entry.
        std::string code = RightTrimmed(record.itemNumber);
        const std::string before = code;
        if (!Edited("New Item Number: ", code, kItemNumberWidth)) return false;
        if (ItemNumberAccepted(code, Stock().foundRecord)) {
            record.itemNumber = code;
            // Accepting the number unchanged counts as no change and spares the sort.
            return code != before;
        }
        BlankPromptRow();
    }
}

void EditWhole(std::string_view prompt, std::string_view field, int16_t& value) {
    for (;;) {
        std::string text = core::NumberText(value);
        if (!Edited(prompt, text, kQuantityWidth)) return;
        // 40000 is refused and asked again from the old value; 2.5 is rounded half to even and
        // stored as 2.
        if (const std::optional<int16_t> whole = SixteenBitWhole(core::TextToNumber(text))) {
            value = *whole;
            return;
        }
        ShowSixteenBitRefused(field);
        BlankPromptRow();
    }
}

void EditSingle(std::string_view prompt, std::string_view field, float& value) {
    for (;;) {
        std::string text = core::NumberText(value);
        if (!Edited(prompt, text, kAmountWidth)) return;
        // Infinities, NaN and anything beyond the range of a float are refused; the rest is
        // narrowed to float.
        if (const std::optional<float> single = SingleField(core::TextToNumber(text))) {
            value = *single;
            return;
        }
        ShowSingleRefused(field);
        BlankPromptRow();
    }
}

void EditUsageDate(StockRecord& record) {
    console::Print("Enter New Usage Date or press <F2> ");
    std::string date = console::ReadLine().substr(0, kUsageDateWidth);
    UpperCaseCode(date);
    record.usageDate = date;
    // Any date entered, even the same one, starts the usage count again at 0.
    record.usageQuantity = 0;
}

// True when the item number changed.
bool EditChosenField(StockRecord& record, char field) {
    // Only the item number is the index key, so the other fields report false.
    switch (field) {
        case '1':
            return EditItemNumber(record);
        case '2':
            EditText("New Description: ", record.description, kDescriptionWidth);
            break;
        case '3':
            EditText("New location: ", record.location, kLocationWidth);
            break;
        case '4':
            EditUsageDate(record);
            break;
        case '5':
            EditText("Enter New Item notes: ", record.notes, kNotesWidth);
            break;
        case '6':
            EditWhole("Enter New Reorder-point: ", "Reorder point", record.reorderPoint);
            break;
        case '7':
            EditSingle("Enter New Unit Price: ", "Unit price", record.unitPrice);
            break;
        case '8':
            EditSingle("Enter Unit Cost: ", "Unit cost", record.vendorCost);
            break;
        case '9':
            EditWhole("Quantity on hand: ", "Quantity on hand", record.quantity);
            break;
    }
    return false;
}

// The fields edited until Esc, then the record written back with its index key. True
// when the item number changed and was stored.
bool EditFields(StockRecord& record) {
    bool numberChanged = false;
    for (;;) {
        ShowFieldMenu();
        const char field = ChooseField();
        if (field == 0) break;
        console::Locate(24, 10);
        // The edit stands first in the condition: the other way round, a number already changed
        // would short-circuit the || and skip every later edit.
        numberChanged = EditChosenField(record, field) || numberChanged;
        BlankPromptRow();
    }
    // The update must stay on the left, so that the record is written even when the number is
    // unchanged. It fails if the disk no longer holds the bytes last read.
    return UpdateStockRecord(record) && numberChanged;
}

// The item found last, read again as it is now; none after a failed look-up.
std::optional<StockRecord> ItemToEdit() {
    // The flag is needed besides the record number, which can still name an item from an earlier
    // look-up.
    if (!Maintenance().lastLookUpFound || Stock().foundRecord == 0) return std::nullopt;
    // This read also refreshes the bytes that UpdateStockRecord later compares with the disk.
    return ReadFoundItem();
}

bool FindAndEditAnother(bool numberChanged) {
    console::PrintLine("");
    const bool another = Asked(std::string(20, ' ') + "Find and Edit another stock item? ");
    console::Print("Please Wait...");
    if (numberChanged) {
        console::PrintLine("");
        console::PrintLine("");
        console::Print("SORTING...PLEASE WAIT...");
        // The update put the new key at the item's old place in the index, and the binary search
        // needs the keys in order. The sort runs whatever the answer was.
        SortStockIndex();
    }
    return another;
}

}  // namespace

void EditStockItems() {
    MaintenanceState& maintenance = Maintenance();
    for (;;) {
        maintenance.editOptions = true;
        console::ClearScreen();
        FindStockItems();
        std::optional<StockRecord> record = ItemToEdit();
        bool numberChanged = false;
        if (!record) {
            console::ClearScreen();
            console::Locate(12, 17);
            console::PrintLine("Can not edit...  Item selected was not found...");
        } else {
            const char choice = ChooseChange(*record);
            if (choice == 0) {
                maintenance.editOptions = false;
                return;
            }
            if (choice != 'E') {
                // Quantities are no part of the index key, so this path asks its own question and
                // goes round without sorting.
                ChangeQuantity(*record, choice);
                if (Asked(choice == 'A' ? "Edit another? " : "Edit another?")) continue;
                return;
            }
            numberChanged = EditFields(*record);
        }
        if (!FindAndEditAnother(numberChanged)) return;
    }
}

}  // namespace inventory
