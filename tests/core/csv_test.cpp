// CSV rows written and read back as RFC 4180 has them, and the faults of files that
// are not CSV, each named by its line and column.
#include "core/csv.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "support/case_names.h"

namespace core {
namespace {

using Rows = std::vector<std::vector<std::string>>;

// Entry i of lines is the line on which rows[i] begins. The rows read before a fault are kept
// beside its error.
struct Read {
    Rows rows;
    std::vector<int> lines;
    std::string error;
};

Read ReadAll(const std::string& bytes) {
    std::istringstream in(bytes);
    CsvReader reader(in);
    Read read;
    // Next returns false both at the end of the text and at a fault, so Error() is asked after the
    // loop to tell them apart.
    for (std::vector<std::string> row; reader.Next(row);) {
        read.rows.push_back(row);
        read.lines.push_back(reader.Line());
    }
    read.error = reader.Error();
    return read;
}

TEST(CsvRow, QuotesAFieldWithACommaAQuoteOrALineEndAndDoublesItsQuotes) {
    std::string out;
    AppendCsvRow(out, {"plain", "a,b", "say \"hi\"", "two\r\nlines", "", "\xEF\xBB\xBFmark"});
    AppendCsvRow(out, {""});
    EXPECT_EQ(out,
              "plain,\"a,b\",\"say \"\"hi\"\"\",\"two\r\nlines\",,\"\xEF\xBB\xBFmark\"\r\n\r\n");
    const Read read = ReadAll(out);
    EXPECT_EQ(read.error, "");
    EXPECT_EQ(read.rows,
              (Rows{{"plain", "a,b", "say \"hi\"", "two\r\nlines", "", "\xEF\xBB\xBFmark"}, {""}}));
    EXPECT_EQ(read.lines, (std::vector<int>{1, 3})) << "a row begins on the line after the last";
}

TEST(CsvReader, TakesAByteOrderMarkLineFeedsAndALastRowWithoutItsLineEnd) {
    const Read read = ReadAll("\xEF\xBB\xBFname,date\nA,1\r\n\"B\nC\",2\nD,");
    EXPECT_EQ(read.error, "");
    EXPECT_EQ(read.rows, (Rows{{"name", "date"}, {"A", "1"}, {"B\nC", "2"}, {"D", ""}}));
    EXPECT_EQ(read.lines, (std::vector<int>{1, 2, 3, 5}));
    // No bytes give no rows, whereas a line end alone gives a row with one empty field.
    EXPECT_TRUE(ReadAll("").rows.empty());
    EXPECT_EQ(ReadAll("\xEF\xBB"
                      "x\r\n")
                  .rows,
              (Rows{{"\xEF\xBB"
                     "x"}}))
        << "a mark begun but not whole is text";
}

struct BadCsv {
    std::string name;
    std::string bytes;
    std::string error;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of BadCsv.
// It prints the name in place of the bytes, which run past kMaxFieldBytes in some cases.
void PrintTo(const BadCsv& c, std::ostream* out) {
    *out << c.name;
}

class CsvReaderFault : public testing::TestWithParam<BadCsv> {};

TEST_P(CsvReaderFault, StopsTheReadingWithItsLineAndColumn) {
    const Read read = ReadAll(GetParam().bytes);
    EXPECT_EQ(read.error, GetParam().error);
}

// The column in a message is the field's number, not a byte position: in a,b"c the quote is the
// fourth byte but belongs to column 2. An unclosed quote is reported on the line where its field
// opened. The length cases go one byte over the limit, and kMaxFields commas make one field more
// than kMaxFields.
INSTANTIATE_TEST_SUITE_P(
    , CsvReaderFault,
    testing::Values(BadCsv{"QuoteNeverClosed", "a,b\r\nc,\"d\r\n",
                           "line 2, column 2: a quoted field is not closed"},
                    BadCsv{"TextAfterTheClosingQuote", "a,\"b\"c\r\n",
                           "line 1, column 2: a quoted field goes on after its closing quote"},
                    BadCsv{"QuoteInsideAField", "a,b\"c\r\n",
                           "line 1, column 2: a quote in a field that is not quoted"},
                    BadCsv{"CarriageReturnAlone", "a\rb\r\n",
                           "line 1, column 1: a carriage return without its line feed"},
                    BadCsv{"FieldTooLong", "a," + std::string(CsvReader::kMaxFieldBytes + 1, 'x'),
                           "line 1, column 2: the field is too long"},
                    BadCsv{"QuotedFieldTooLong",
                           "\"" + std::string(CsvReader::kMaxFieldBytes + 1, 'x') + "\"",
                           "line 1, column 1: the field is too long"},
                    BadCsv{"TooManyFields", std::string(CsvReader::kMaxFields, ','),
                           "line 1, column 256: the row has too many fields"}),
    headless::CaseName());

TEST(CsvFile, TheRowsAreTakenByColumnNameAfterEveryRowWasChecked) {
    // The first list sets the order in which a row's fields are handed over, whatever their order
    // in the file. The record column may stand in the file but is not handed over.
    const CsvTable table{{"name", "date"}, {"record"}};
    const std::string file = "date,record,name\r\n2027-01-04,7,DOE\r\n,8,ROE\r\n";
    std::istringstream in(file);
    const CsvCheck check =
        CheckCsvFile(in, table, [](const CsvRow& row, std::vector<CsvFault>& faults) {
            if (row[1].empty()) faults.push_back({1, "no date"});
        });
    EXPECT_EQ(check.rows, 2);
    EXPECT_EQ(check.faults, (std::vector<std::string>{"line 3, column 1 (date): no date"}));
    // The check has read the first stream to its end, so taking the rows needs a new one.
    std::istringstream again(file);
    std::vector<CsvRow> taken;
    EXPECT_TRUE(TakeCsvFile(again, table, [&taken](const CsvRow& row) {
        taken.push_back(row);
        return true;
    }));
    // The row without a date is taken too: the rule belongs to the callback given to CheckCsvFile,
    // and TakeCsvFile does not apply it.
    EXPECT_EQ(taken, (std::vector<CsvRow>{{"DOE", "2027-01-04"}, {"ROE", ""}}));
}

}  // namespace
}  // namespace core
