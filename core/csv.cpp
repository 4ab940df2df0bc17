/*
 * Writes and reads comma-separated rows, and imports a table in two passes over one stream.
 * CsvReader builds a row byte by byte; Rows reads the header once, then puts every later row in
 * the table's column order. CheckCsvFile reads through and gathers faults; TakeCsvFile rewinds and
 * hands the rows on without looking at header faults, so it may only follow a check that found
 * none.
 */
#include "core/csv.h"

#include <algorithm>
#include <cstdio>

namespace core {

namespace {

// An int outside the range of byte values, so that a 0xFF byte, read as 255, is not taken for the
// end.
constexpr int kEnd = std::char_traits<char>::eof();

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// A mark opening the first field would be taken for the file's own and dropped.
bool NeedsQuotes(std::string_view field) {
    // One pass: find_first_of would search the four characters for every byte.
    for (const char c : field)
        if (c == ',' || c == '"' || c == '\r' || c == '\n') return true;
    return field.starts_with(kByteOrderMark);
}

}  // namespace

void CsvRowWriter::Field(std::string_view field) {
    if (!first_) out_ += ',';
    first_ = false;
    if (!NeedsQuotes(field)) {
        out_ += field;
        return;
    }
    out_ += '"';
    size_t start = 0;
    // Each turn copies up to and including a quote, then adds its double: a"b goes out as "a""b".
    // With a quote as the last byte, start equals the size and the rest is empty.
    for (size_t quote; (quote = field.find('"', start)) != std::string_view::npos;
         start = quote + 1) {
        out_.append(field.substr(start, quote + 1 - start));
        out_ += '"';
    }
    out_.append(field.substr(start));
    out_ += '"';
}

void AppendCsvRow(std::string& out, const std::vector<std::string>& fields) {
    CsvRowWriter row(out);
    for (const std::string& field : fields) row.Field(field);
    row.End();
}

// Reads go straight to the buffer, past the istream and its state flags; the stream must outlive
// the reader.
CsvReader::CsvReader(std::istream& in) : in_(*in.rdbuf()) {}

int CsvReader::Get() {
    const int c = in_.sbumpc();
    // Line feeds inside quoted fields count too, so the numbers stay those of the file's lines.
    if (c == '\n') ++line_;
    return c;
}

int CsvReader::Peek() {
    return in_.sgetc();
}

bool CsvReader::Fail(std::string_view what) {
    // The line is where the row begins, not where the bad byte stands. The text set here also
    // stops every later Next, since reading ended in the middle of a row.
    error_ = "line " + std::to_string(rowLine_) + ", column " + std::to_string(field_ + 1) + ": " +
             std::string(what);
    return false;
}

bool CsvReader::Next(std::vector<std::string>& fields) {
    fields.clear();
    if (!error_.empty()) return false;
    // The bytes of a mark begun but not whole are the first field's.
    std::string lead;
    if (!started_) {
        started_ = true;
        for (const char c : kByteOrderMark) {
            // Peek gives 0 to 255, while a plain char may be negative: without the cast the mark
            // would not match there.
            if (Peek() != static_cast<unsigned char>(c)) break;
            lead += static_cast<char>(Get());
        }
        if (lead == kByteOrderMark) lead.clear();
    }
    // A line end closing the last row starts no further one: "a,b\n" is one row. An empty line is
    // a row of one empty field.
    if (lead.empty() && Peek() == kEnd) return false;
    rowLine_ = line_;
    field_ = 0;
    fields.push_back(std::move(lead));
    for (;;) {
        // Taken anew for each field, as emplace_back may move the strings.
        std::string& field = fields.back();
        int c = Get();
        if (c == '"' && field.empty()) {
            // Quoted: to the closing quote, line ends and doubled quotes inside.
            for (;;) {
                c = Get();
                if (c == kEnd) return Fail("a quoted field is not closed");
                if (c == '"') {
                    // A doubled quote stands for one: the second is consumed and c, still a quote,
                    // is added below. A single one closes the field.
                    if (Peek() != '"') break;
                    Get();
                }
                if (field.size() == kMaxFieldBytes) return Fail("the field is too long");
                field += static_cast<char>(c);
            }
            c = Get();
            // A lone carriage return stays in c and fails the next test.
            if (c == '\r' && Peek() == '\n') c = Get();
            if (c != ',' && c != '\n' && c != kEnd)
                return Fail("a quoted field goes on after its closing quote");
        } else {
            while (c != ',' && c != '\n' && c != kEnd) {
                if (c == '"') return Fail("a quote in a field that is not quoted");
                if (c == '\r') {
                    // The carriage return is not kept; the line feed behind it ends the loop.
                    if (Peek() != '\n') return Fail("a carriage return without its line feed");
                } else {
                    if (field.size() == kMaxFieldBytes) return Fail("the field is too long");
                    field += static_cast<char>(c);
                }
                c = Get();
            }
        }
        if (c != ',') return true;
        if (fields.size() == kMaxFields) return Fail("the row has too many fields");
        ++field_;
        fields.emplace_back();
    }
}

namespace {

// Where each of the table's columns is in the rows; a fault line for a header that
// is not the table's.
struct HeaderPlaces {
    std::vector<size_t> places;
    std::vector<std::string> faults;
};

HeaderPlaces MatchHeader(const std::vector<std::string>& header, const CsvTable& table) {
    HeaderPlaces match;
    // header.size() means not found, as no index reaches it. Columns {name, price} under the
    // header price,note,name, with note ignored, get the places {2, 0}.
    match.places.assign(table.columns.size(), header.size());
    for (size_t i = 0; i < header.size(); ++i) {
        const std::string where =
            "line 1, column " + std::to_string(i + 1) + " (" + header[i] + "): ";
        const auto column = std::find(table.columns.begin(), table.columns.end(), header[i]);
        if (column != table.columns.end()) {
            size_t& place = match.places[column - table.columns.begin()];
            if (place != header.size()) match.faults.push_back(where + "the column comes twice");
            place = i;
        } else if (std::find(table.ignored.begin(), table.ignored.end(), header[i]) ==
                   table.ignored.end()) {
            match.faults.push_back(where + "no such column");
        }
    }
    for (size_t c = 0; c < table.columns.size(); ++c) {
        if (match.places[c] == header.size())
            match.faults.push_back("line 1: the column " + std::string(table.columns[c]) +
                                   " is missing");
    }
    return match;
}

struct Rows {
    CsvReader reader;
    std::vector<std::string> fields;
    std::vector<std::string> header;
    HeaderPlaces match;
    CsvRow row;

    Rows(std::istream& in, const CsvTable& table) : reader(in) {
        if (reader.Next(header)) match = MatchHeader(header, table);
    }
    // The next row in the table's order; false at the end, at a fault of the CSV, or
    // for a row of another field count (fault then says).
    bool Next(std::string& fault) {
        if (!reader.Next(fields)) {
            fault = reader.Error();
            return false;
        }
        if (fields.size() != header.size()) {
            fault = "line " + std::to_string(reader.Line()) + ": " + std::to_string(fields.size()) +
                    " fields, the header has " + std::to_string(header.size());
            return false;
        }
        row.resize(match.places.size());
        // Moving is sound only with a header free of faults: each place is then distinct and below
        // the field count just compared.
        for (size_t c = 0; c < row.size(); ++c) row[c] = std::move(fields[match.places[c]]);
        return true;
    }
};

void AddFault(CsvCheck& check, std::string line) {
    // The 21st fault finds the count at 20: counted, not kept.
    if (check.faultCount++ < CsvCheck::kShownFaults) check.faults.push_back(std::move(line));
}

}  // namespace

CsvCheck CheckCsvFile(std::istream& in, const CsvTable& table, const CheckRow& check) {
    CsvCheck result;
    Rows rows(in, table);
    if (rows.header.empty()) {
        AddFault(result, rows.reader.Error().empty() ? "the file is empty: no header"
                                                     : rows.reader.Error());
        return result;
    }
    for (std::string& fault : rows.match.faults) AddFault(result, std::move(fault));
    // A missing column's place lies past the end of a row, so no row is read after a header fault.
    // A header broken off partway gets through here, and the first Next below reports the reader's
    // error.
    if (result.faultCount > 0) return result;
    std::vector<CsvFault> faults;
    for (;;) {
        std::string fault;
        if (!rows.Next(fault)) {
            if (fault.empty()) break;
            AddFault(result, std::move(fault));
            // A row cut wrong leaves the rest unreadable; a short row does not.
            if (!rows.reader.Error().empty()) break;
            continue;
        }
        ++result.rows;
        faults.clear();
        check(rows.row, faults);
        for (const CsvFault& f : faults) {
            // The column told is the file's, not the table's: with places {2, 0}, a fault in
            // column 0 reads "column 3". The check must give an index within table.columns.
            AddFault(result, "line " + std::to_string(rows.reader.Line()) + ", column " +
                                 std::to_string(rows.match.places[f.column] + 1) + " (" +
                                 std::string(table.columns[f.column]) + "): " + f.what);
        }
    }
    if (result.faultCount == 0 && result.rows == 0) AddFault(result, "the file holds no rows");
    return result;
}

void ShowCsvFaults(std::string_view program, const std::string& file, const CsvCheck& check) {
    const bool one = check.faultCount == 1;
    for (const std::string& fault : check.faults) {
        std::fprintf(stderr, "%.*s: %s: %s%s\n", int(program.size()), program.data(), file.c_str(),
                     fault.c_str(), one ? "; nothing imported" : "");
    }
    if (one) return;
    // Reached with no faults as well, so call this only after a failed check. The 20 in the text
    // must follow kShownFaults.
    std::fprintf(stderr, "%.*s: %s: %d faults%s; nothing imported\n", int(program.size()),
                 program.data(), file.c_str(), check.faultCount,
                 check.faultCount > CsvCheck::kShownFaults ? ", the first 20 shown" : "");
}

bool TakeCsvFile(std::istream& in, const CsvTable& table, const TakeRow& take) {
    // Cleared first, because seekg does nothing on a stream whose fail bit is set.
    in.clear();
    in.seekg(0);
    Rows rows(in, table);
    std::string fault;
    while (rows.Next(fault))
        if (!take(rows.row)) return false;
    // Empty only at the true end of the input. Rows taken before a failure are not taken back
    // here.
    return fault.empty();
}

}  // namespace core
