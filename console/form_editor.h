// The form editor of the customer record and invoice forms: a column of fixed-width
// fields, one per row, each with a heading at its left and an end marker "}" just
// behind its last character.
#pragma once

#include <array>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace console {

// Which form is on the screen; the main menu loop resets it to None.
enum class FormKind { None, Record, Invoice };
FormKind& CurrentFormKind();

struct FormContext {
    std::vector<int> widths;  // widths[k] of field k (1..last; 0 unused)
    // DATE, NAME, COMPANY NAME, ADDRESS, CITY,ST,ZIP of the customer record: what F9
    // copies into fields 1..5.
    std::array<std::string, 5> copySource;
    // The duplicate-account check of the record form, run once when the cursor first
    // reaches the NAME row with ACCOUNT # above 0. It may move the cursor (row,
    // column) to another cell of the form; true reports a duplicate.
    std::function<bool(int& row, int& column)> recordCheck;
    bool recordCheckArmed = false;  // runs only on the record form
    // The check of a field the cursor leaves (Enter, Up, Down or Esc) with another text
    // than the one it arrived with: false keeps the cursor in the field, at its start
    // (the check has told why).
    std::function<bool(int field, std::span<const std::string> fields)> fieldCheck;
    bool menuSound = true;  // Esc plays the refusal tune
};

enum class FormResult { Escaped, Duplicate };

// Edits fields 1..last in place (each arrives blank-padded to its width), field k on
// row firstRow + k - 1 from firstColumn, until Esc or a duplicate account.
FormResult EditForm(int firstRow, int firstColumn, std::vector<std::string>& fields,
                    const FormContext& context);

// One heading, right-aligned in 19 columns and a blank, in 0 on 7, at (row, column);
// on the record and invoice forms also the end marker of the field on that row
// (field row - 2 of widths, as both forms start at row 3) at column 27 + its width.
void ShowFormHeading(std::string_view heading, int row, int column, std::span<const int> widths);

}  // namespace console
