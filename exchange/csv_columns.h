// The columns of the exported files as the stored fields become them and come back
// from them: text in UTF-8 without the blanks that pad it, dates as YYYY-MM-DD, money
// with two decimals; and the files read again until a read saw no save under way.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/csv.h"
#include "core/texts.h"

namespace exchange {

// A stored field: leading and trailing blanks trimmed, CP437 as UTF-8.
std::string TextColumn(std::string_view stored);
// A valid "mm-dd-yy" or "mmddyy" as YYYY-MM-DD (years 80-99 in the 1900s, 00-79 in
// the 2000s); any other stored text as TextColumn.
std::string DateColumn(std::string_view stored);
// An amount as its text read to cents: "12.5" gives "12.50".
std::string MoneyColumn(std::string_view stored);
std::string MoneyColumn(double value);

// Every byte printable ASCII but the comma and the quote.
bool IsPlainAscii(std::string_view text);

// The same columns written straight into a row of a large file.
class ColumnRow {
  public:
    explicit ColumnRow(std::string& csv) : row_(csv) {}
    void Text(std::string_view stored) {
        stored = core::Trimmed(stored);
        // Most fields are printable ASCII, the same bytes in UTF-8, and need no quotes.
        if (IsPlainAscii(stored)) {
            row_.PlainField(stored);
        } else {
            ConvertedText(stored);
        }
    }
    void Date(std::string_view stored) { row_.Field(DateColumn(stored)); }
    void Money(std::string_view stored) { row_.Field(MoneyColumn(stored)); }
    void Plain(std::string_view text) { row_.Field(text); }
    void Empty(int count) { row_.EmptyFields(count); }
    void End() { row_.End(); }

  private:
    void ConvertedText(std::string_view text);

    core::CsvRowWriter row_;
    std::string text_;  // kept from field to field: its room is reused
};

// YYYY-MM-DD of a valid day between 1980 and 2079 back as "mm-dd-yy"; nothing for any
// other text.
std::optional<std::string> StoredDate(std::string_view column);
// YYYY-MM-DD as a day number for the --from and --to limits; nothing when it is none.
std::optional<int> DayNumber(std::string_view isoDate);

// Runs read until one run saw none of the files or the files in the folders change:
// each file's size and time, and those of the "<file>.tmp" of a whole-file save and of
// the change journal, the same at its start and its end, and no change's journal
// standing. A short pause between the runs; false when they kept changing.
bool ReadSteadily(const std::vector<std::string>& paths, const std::function<void()>& read);

}  // namespace exchange
