// Comma-separated values as the spreadsheets exchange them: a header row, comma
// separators, CR LF line ends, a field quoted when it holds a comma, a quote or a line
// end, its quotes doubled. The bytes are taken as they are; what they mean as text is
// the caller's.
#pragma once

#include <functional>
#include <istream>
#include <string>
#include <string_view>
#include <vector>

namespace core {

// A row written field by field onto the end of out, for the rows of a large file:
// no string of its own for any field.
class CsvRowWriter {
  public:
    explicit CsvRowWriter(std::string& out) : out_(out) {}
    void Field(std::string_view field);
    // A field the caller knows to need no quotes: no comma, quote, line end or mark.
    void PlainField(std::string_view field) {
        if (!first_) out_ += ',';
        first_ = false;
        out_ += field;
    }
    void EmptyFields(int count) {
        out_.append(size_t(first_ ? count - 1 : count), ',');
        first_ = false;
    }
    void End() { out_ += "\r\n"; }

  private:
    std::string& out_;
    bool first_ = true;
};

// The row's fields, separated by commas, with its CR LF.
void AppendCsvRow(std::string& out, const std::vector<std::string>& fields);

// Reads rows one at a time from a stream of any size: only the row at hand is held.
// A byte-order mark before the first row is passed over; rows end at CR LF or LF, the
// last one also at the end of the input.
class CsvReader {
  public:
    // Bounds that keep one row of a damaged or hostile file from taking the memory.
    static constexpr size_t kMaxFieldBytes = 1 << 16;
    static constexpr size_t kMaxFields = 256;

    explicit CsvReader(std::istream& in);

    // The next row; false at the end of the input or when the input is not CSV, which
    // Error then tells.
    bool Next(std::vector<std::string>& fields);
    // The line the row last read begins on, the first line 1.
    int Line() const { return rowLine_; }
    // Empty, or the fault with its line and column: "line 3, column 2: ...".
    const std::string& Error() const { return error_; }

  private:
    bool Fail(std::string_view what);
    int Get();
    int Peek();

    std::streambuf& in_;
    int line_ = 1;
    int rowLine_ = 0;
    size_t field_ = 0;
    bool started_ = false;
    std::string error_;
};

// A file of rows taken by the names of its header's columns, in any order: every
// column must be there, an ignored one may be, any other is a fault.
struct CsvTable {
    std::vector<std::string_view> columns;
    std::vector<std::string_view> ignored;
};
// A row's fields in the order of CsvTable::columns.
using CsvRow = std::vector<std::string>;
// What is wrong with one field of a row: its column (in CsvTable::columns) and why.
struct CsvFault {
    size_t column = 0;
    std::string what;
};
using CheckRow = std::function<void(const CsvRow& row, std::vector<CsvFault>& faults)>;
using TakeRow = std::function<bool(const CsvRow& row)>;

// The first reading: every row checked. Faults are lines "line 3, column 2 (name):
// too wide ...", the header line 1; at most kShownFaults are kept, all are counted.
struct CsvCheck {
    static constexpr int kShownFaults = 20;
    std::vector<std::string> faults;
    int faultCount = 0;
    int rows = 0;
};
CsvCheck CheckCsvFile(std::istream& in, const CsvTable& table, const CheckRow& check);
// The faults on standard error, "program: file: line 3, ...", one line each, and the
// count of them when there is more than one; every line ends "nothing imported".
void ShowCsvFaults(std::string_view program, const std::string& file, const CsvCheck& check);
// The second reading, from the start, of a file the first found without faults: each
// row taken in turn; false as soon as take fails.
bool TakeCsvFile(std::istream& in, const CsvTable& table, const TakeRow& take);

}  // namespace core
