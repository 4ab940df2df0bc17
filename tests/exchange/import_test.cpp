// Imports through the real programs: the round trip of customers and tips, and the
// files refused whole, with nothing written.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "customers/record_file.h"
#include "exchange_files.h"
#include "support/case_names.h"
#include "support/data_folder.h"
#include "support/headless.h"
#include "support/tmux_session.h"

namespace {

namespace fs = std::filesystem;
using namespace exchange_files;

// The customer columns in another order than the export's, the first row's line 2.
constexpr std::string_view kHeader =
    "name,date,account,company,address,city_st_zip,telephone,trans_type,dept_codes,manuf_type,"
    "id_po,problem,est_amount,est_status,proposed,action,trans_status,remarks,tax_exempt,"
    "tax_rate\r\n";
// Twenty fields in the order of kHeader. Name and city are quoted because they hold a comma;
// company, action, remarks and tax_exempt are empty. The row passes the import as it stands, so a
// test that alters one field knows which field caused the refusal.
constexpr std::string_view kRow =
    "\"DOE,JANE\",2027-01-04,32500,,12 ELM ST,\"PEORIA,IL 61602\",(309) 555-0100,REPAIR,SVC,"
    "ZENITH TV,SN 1,NO PICTURE,40.00,APPROVED,FLYBACK,,ON THE BENCH,,,0.06\r\n";

// Changes the first occurrence and no other. The text sought must be there: find would otherwise
// give npos and replace would throw std::out_of_range, so a case whose pattern no longer fits kRow
// or kHeader stops instead of testing an unaltered file.
std::string Replaced(std::string text, std::string_view what, std::string_view with) {
    return text.replace(text.find(what), what.size(), with);
}

// The shop's files an import writes: none of them is there after a refusal.
void ExpectNothingWritten(const fs::path& folder) {
    // Fits a folder that held none of these files before the import. Where a shop already lies in
    // the folder, compare an export or a single file instead, as the test with the running q84mn
    // does.
    for (const char* name : {"record.dta", "toprec.dta", "nameindx.dat", "Remdb.dat"})
        EXPECT_FALSE(fs::exists(folder / name)) << name;
}

// Fields 2..20 of each row: everything but the record number and the invoice slots.
std::vector<std::vector<std::string>> CustomerFields(const Csv& csv) {
    // Columns 1 to 20 counted from 0, so a row needs at least 21 fields or the iterators run past
    // its end. The record number is left out because an import numbers anew, and the invoice slots
    // because they come back empty.
    std::vector<std::vector<std::string>> fields;
    for (const auto& row : csv.rows) fields.emplace_back(row.begin() + 1, row.begin() + 21);
    return fields;
}

// The tests name files relative to the work folder, which is also the folder that the programs
// report as their data folder when run on ".".
class ImportTest : public testing::Test {
  protected:
    headless::WorkFolder work;

    void MakeSampleShop() {
        // The shop has 200 record places with number 97 deleted, so 199 customers are exported,
        // and it holds 150 tips. The counts in the tests below rest on these numbers.
        const std::string command =
            std::string(ORVANE_BUILD_DIR) + "/sample_shop --today 2027-01-04 shop 2>/dev/null";
        // A fatal failure in a helper returns from the helper alone; the calling test still runs
        // on and then fails at its own checks.
        ASSERT_EQ(std::system(command.c_str()), 0);
    }
};

// Two rounds are needed. The first import closes the gap at record 97 and drops the invoice slots,
// so its export can match the shop's in the customer fields alone. That export is already numbered
// 1 to 199 without slots, so importing it once more must give the very same bytes.
TEST_F(ImportTest, CustomersExportedAndImportedComeBackTheSameThenByteForByte) {
    MakeSampleShop();
    const std::string first = Exported(kQ84mn, "shop", "customers");
    WriteFile("first.csv", first);
    fs::create_directory("empty");
    const Outcome run = RunOn(kQ84mn, "empty", {"import", "customers", "first.csv"});
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(run.output, "q84mn: 199 customers added\n");
    EXPECT_EQ(run.errors, "");
    const std::string second = Exported(kQ84mn, "empty", "customers");
    const Csv before = Parse(first), after = Parse(second);
    ASSERT_EQ(after.rows.size(), before.rows.size());
    EXPECT_EQ(CustomerFields(after), CustomerFields(before));
    // In the shop the last customer stood in record 200, behind the deleted place; in an empty
    // folder the 199 rows fill the records without a gap.
    EXPECT_EQ(after.At(198, "record"), "199") << "the records are numbered from 1 again";
    EXPECT_EQ(after.At(0, "slot_a_invoice"), "");
    // Saved as Exit saves the index: an entry for each record.
    EXPECT_EQ(fs::file_size("empty/nameindx.dat"), 8u * 199);
    EXPECT_EQ(Contents("empty/toprec.dta"), "\"199\"\r\n\"0\"\r\n");

    WriteFile("second.csv", second);
    fs::create_directory("again");
    ASSERT_EQ(RunOn(kQ84mn, "again", {"import", "customers", "second.csv"}).exitCode, 0);
    // Compared inside EXPECT_TRUE, so a difference does not print two whole exports.
    EXPECT_TRUE(Exported(kQ84mn, "again", "customers") == second);
}

TEST_F(ImportTest, NewCustomersTakeTheDeletedRecordFirstThenTheRecordsAboveTheTop) {
    MakeSampleShop();
    // Two rows for one deleted place: the first must fill record 97 and the second must go behind
    // record 200, which covers both ways of finding room in one import.
    WriteFile("new.csv", std::string(kHeader) + std::string(kRow) +
                             Replaced(std::string(kRow), "DOE,JANE", "ROE,RICHARD"));
    const Outcome dry = RunOn(kQ84mn, "shop", {"import", "customers", "new.csv", "--dry-run"});
    EXPECT_EQ(dry.exitCode, 0) << dry.errors;
    EXPECT_EQ(dry.output, "q84mn: 2 customers would be added; nothing written\n");
    // The dry run counted two customers, yet the export still has the 199 rows from before.
    EXPECT_EQ(Parse(Exported(kQ84mn, "shop", "customers")).rows.size(), 199u);

    const Outcome run = RunOn(kQ84mn, "shop", {"import", "customers", "new.csv"});
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    const Csv csv = Parse(Exported(kQ84mn, "shop", "customers"));
    ASSERT_EQ(csv.rows.size(), 201u);
    // The export runs in record order. With the gap filled, the row at index n is record n + 1, so
    // index 96 is record 97 and index 200 is record 201.
    EXPECT_EQ(csv.At(96, "record"), "97");
    EXPECT_EQ(csv.At(96, "name"), "DOE,JANE");
    EXPECT_EQ(csv.At(96, "date"), "2027-01-04");
    EXPECT_EQ(csv.At(200, "record"), "201");
    EXPECT_EQ(csv.At(200, "name"), "ROE,RICHARD");
    // Records are 768 bytes long and numbered from 1, so record 97 starts at byte 96 * 768 =
    // 73728. The date lies there as month, day and two-digit year, though the CSV file writes it
    // as 2027-01-04.
    const std::string record = Contents("shop/record.dta").substr(96 * 768, 768);
    EXPECT_EQ(customers::FieldOf(record, customers::kDate), "01-04-27");
}

// The comparison covers the header, the order of the tips and the quoting. The added line is
// therefore written just as the export writes it: quotes around the fields with a comma or a
// quote, a quote inside doubled, none elsewhere, and an empty last field after the final comma.
TEST_F(ImportTest, TipsExportedAndImportedComeBackByteForByte) {
    MakeSampleShop();
    // One tip more with a quote, a comma and an accented letter.
    const std::string tips = Exported(kRemedex, "shop", "tips") +
                             "VCR,FUNAI,\"F \"\"20\"\"\",X1,C2,\"EATS TAPES, NOISY\",CAF\xC3\x89 "
                             "BELT,\r\n";
    WriteFile("tips.csv", tips);
    fs::create_directory("empty");
    const Outcome run = RunOn(kRemedex, "empty", {"import", "tips", "tips.csv"});
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    // The 150 tips of the shop and the one added above.
    EXPECT_EQ(run.output, "remedex: 151 tips added\n");
    EXPECT_TRUE(Exported(kRemedex, "empty", "tips") == tips);
}

TEST_F(ImportTest, OneBadRowRefusesTheWholeFileNamingItsLineAndColumn) {
    const std::string name(25, 'X');
    WriteFile("bad.csv", std::string(kHeader) + std::string(kRow) + std::string(kRow) +
                             Replaced(std::string(kRow), "\"DOE,JANE\"", name) + std::string(kRow));
    const Outcome run = RunOn(kQ84mn, ".", {"import", "customers", "bad.csv"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.errors,
              "q84mn: bad.csv: line 4, column 1 (name): too wide: 25 characters, at most 19; "
              "nothing imported\n");
    ExpectNothingWritten(".");

    WriteFile("tips.csv",
              "equipment,manufacturer,model,model_number,chassis,symptom,cure,"
              "comments\r\nVCR,,,,,,,\r\nTV,,,,,,," +
                  std::string(61, 'C') + "\r\n");
    const Outcome tips = RunOn(kRemedex, ".", {"import", "tips", "tips.csv"});
    EXPECT_EQ(tips.exitCode, 1);
    EXPECT_EQ(tips.errors,
              "remedex: tips.csv: line 3, column 8 (comments): too wide: 61 characters, at most "
              "60; nothing imported\n");
    ExpectNothingWritten(".");
}

TEST_F(ImportTest, RefusedWholeWhenTheDatabaseHasNoRoomForEveryRow) {
    // Three identical rows are no fault in themselves; the count is what refuses them. Two would
    // fit, but they are not added either.
    const std::string rows = std::string(kRow) + std::string(kRow) + std::string(kRow);
    WriteFile("new.csv", std::string(kHeader) + rows);
    // A capacity of two records, as start-up computes it from the free memory.
    setenv("ORVANE_FREE_MEMORY", "56", 1);
    const Outcome run = RunOn(kQ84mn, ".", {"import", "customers", "new.csv"});
    // Taken back before the checks, so programs started later from this test process do not run
    // with the small capacity.
    unsetenv("ORVANE_FREE_MEMORY");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.errors, "q84mn: new.csv: 3 rows, room for 2 more records; nothing imported\n");
    ExpectNothingWritten(".");
}

TEST_F(ImportTest, ManyFaultsAreCountedTheFirstTwentyShown) {
    std::string file(kHeader);
    // The pattern holds the comma and the carriage return, so it matches the whole last field: the
    // rate 0.06 becomes 6 and the line end stays.
    for (int i = 0; i < 30; ++i) file += Replaced(std::string(kRow), ",0.06\r", ",6\r");
    WriteFile("bad.csv", file);
    const Outcome run = RunOn(kQ84mn, ".", {"import", "customers", "bad.csv"});
    EXPECT_EQ(run.exitCode, 1);
    // Twenty lines of faults and one line with the total of 30.
    EXPECT_EQ(std::count(run.errors.begin(), run.errors.end(), '\n'), 21);
    EXPECT_NE(run.errors.find("line 2, column 20 (tax_rate): not a tax rate such as 0.06\n"),
              std::string::npos);
    EXPECT_NE(run.errors.find("q84mn: bad.csv: 30 faults, the first 20 shown; nothing imported\n"),
              std::string::npos);
    ExpectNothingWritten(".");
}

TEST_F(ImportTest, RefusedInOneLineWhileQ84mnHoldsTheFolder) {
    WriteFile("new.csv", std::string(kHeader) + std::string(kRow));
    // The lock a running q84mn holds on the folder.
    const int fd = open("q84mn.lck", O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    ASSERT_GE(fd, 0);
    // A shared flock stands in the way of an exclusive one alone, so the refusals below show that
    // an import wants the folder for itself, while programs that share it can run side by side.
    ASSERT_EQ(flock(fd, LOCK_SH | LOCK_NB), 0);
    for (const auto& [program, kind, file] :
         {std::tuple{kQ84mn, "customers", "new.csv"}, std::tuple{kRemedex, "tips", "tips.csv"}}) {
        // Both files are valid, which leaves the lock as the one reason to refuse. The exit code
        // is then 2, where a file with faults gives 1.
        WriteFile("tips.csv",
                  "equipment,manufacturer,model,model_number,chassis,symptom,cure,"
                  "comments\r\nVCR,,,,,,,\r\n");
        const Outcome run = RunOn(program, ".", {"import", kind, file});
        EXPECT_EQ(run.exitCode, 2) << kind;
        EXPECT_EQ(std::count(run.errors.begin(), run.errors.end(), '\n'), 1) << run.errors;
        EXPECT_NE(run.errors.find("is in use by another q84mn."), std::string::npos) << run.errors;
    }
    ExpectNothingWritten(".");
    // Closing the descriptor releases the lock, but q84mn.lck stays in the folder. The import that
    // now succeeds shows that the held lock counts and not the presence of the file.
    close(fd);
    EXPECT_EQ(RunOn(kQ84mn, ".", {"import", "customers", "new.csv"}).exitCode, 0);
}

// The real q84mn, started elsewhere on the folder that --data names: it holds the
// folder, an export reads it meanwhile, an import is refused.
TEST_F(ImportTest, RefusedWhileQ84mnRunsOnTheFolderItsDataOptionNamed) {
    if (!tmux::Available()) GTEST_SKIP() << "tmux is not installed";
    headless::PrepareDataFolder(work, {headless::Customer("32001", "DOE,JOHN")});
    WriteFile("new.csv", std::string(kHeader) + std::string(kRow));
    fs::create_directory("elsewhere");
    // The script puts its argument between single quotes. The quotes inside this text close the
    // program's name and open the folder's, so the shell sees three words: the program, --data and
    // the folder.
    WriteFile("elsewhere/run.sh", headless::TerminalRunScript(kQ84mn + "' --data '" + work.Path()));
    tmux::Session session;
    ASSERT_TRUE(session.Start("sh run.sh", work.Path() + "/elsewhere"));
    // The import must not start before q84mn holds the folder, so the test waits for the first
    // screen that asks for a key.
    ASSERT_TRUE(session.ScreenShows("Press Any Key To Continue...")) << session.Screen();
    EXPECT_TRUE(fs::exists("q84mn.lck"));
    EXPECT_FALSE(fs::exists("elsewhere/q84mn.lck"));

    const Outcome run = RunOn(kQ84mn, ".", {"import", "customers", "new.csv"});
    EXPECT_EQ(run.exitCode, 2);
    // The message names the folder with symbolic links resolved, hence the canonical path.
    EXPECT_EQ(run.errors, "q84mn: the data folder " + fs::canonical(work.Path()).string() +
                              " is in use by another q84mn.\n");
    // The folder already had a record file, so its absence cannot be checked; one row, the
    // customer from before, shows that nothing was added.
    const Csv csv = Parse(Exported(kQ84mn, ".", "customers"));
    ASSERT_EQ(csv.rows.size(), 1u);
    EXPECT_EQ(csv.At(0, "name"), "DOE,JOHN");
}

// The real remedex on the folder holds it as a counter does: an import is refused.
TEST_F(ImportTest, RefusedWhileRemedexRunsOnTheFolder) {
    if (!tmux::Available()) GTEST_SKIP() << "tmux is not installed";
    WriteFile("new.csv", std::string(kHeader) + std::string(kRow));
    WriteFile("run.sh", headless::TerminalRunScript(kRemedex));
    tmux::Session session;
    ASSERT_TRUE(session.Start("sh run.sh", work.Path()));
    ASSERT_TRUE(session.ScreenShows("Press Any Key...")) << session.Screen();
    // The customers' import of q84mn is refused although remedex holds the folder: both programs
    // share one lock, and the message speaks of q84mn in either case.
    const Outcome run = RunOn(kQ84mn, ".", {"import", "customers", "new.csv"});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.errors, "q84mn: the data folder " + fs::canonical(work.Path()).string() +
                              " is in use by another q84mn.\n");
    EXPECT_FALSE(fs::exists("record.dta"));
}

// A file the import cannot take: one clear line, and nothing written.
struct BadFile {
    std::string name;
    std::string bytes;
    std::string error;  // the line after "q84mn: bad.csv: "
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of BadFile.
// A failure then shows the case's name and not the raw bytes of the file, some of which are not
// valid UTF-8.
void PrintTo(const BadFile& file, std::ostream* out) {
    *out << file.name;
}

class RefusedFile : public ImportTest, public testing::WithParamInterface<BadFile> {};

TEST_P(RefusedFile, OneClearLineAndNothingWritten) {
    WriteFile("bad.csv", GetParam().bytes);
    const Outcome run = RunOn(kQ84mn, ".", {"import", "customers", "bad.csv"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.output, "");
    // The whole error output is compared, so a second line or a further fault fails the case as
    // well.
    EXPECT_EQ(run.errors, "q84mn: bad.csv: " + GetParam().error + "; nothing imported\n");
    ExpectNothingWritten(".");
}

std::string Row(std::string_view what, std::string_view with) {
    return std::string(kHeader) + Replaced(std::string(kRow), what, with);
}

INSTANTIATE_TEST_SUITE_P(
    , RefusedFile,
    testing::Values(
        BadFile{"QuotedLineEnd", Row("\"DOE,JANE\"", "\"DOE\r\nJANE\""),
                "line 2, column 1 (name): holds a line end"},
        BadFile{"QuoteInAnUnquotedField", Row("\"DOE,JANE\"", "DOE \"JJ\""),
                "line 2, column 1: a quote in a field that is not quoted"},
        BadFile{"TextAfterTheClosingQuote", Row("\"DOE,JANE\"", "\"DOE\"JANE"),
                "line 2, column 1: a quoted field goes on after its closing quote"},
        BadFile{"QuoteNeverClosed", std::string(kHeader) + "\"DOE,JANE",
                "line 2, column 1: a quoted field is not closed"},
        BadFile{"NotUtf8", Row("\"DOE,JANE\"", "DOE\xE9"), "line 2, column 1 (name): is not UTF-8"},
        BadFile{"ByteOrderMarkCutShort",
                "\xEF\xBBrecord," + std::string(kHeader) + "1," + std::string(kRow),
                "line 1, column 1 (\xEF\xBBrecord): no such column"},
        BadFile{"NoCp437Character", Row("\"DOE,JANE\"", "DOE \xE2\x82\xAC"),
                "line 2, column 1 (name): holds a character that code page 437 has not"},
        BadFile{"FieldTooWide", Row("12 ELM ST", std::string(31, 'E')),
                "line 2, column 5 (address): too wide: 31 characters, at most 30"},
        BadFile{"DateTooWide", Row("2027-01-04", "2100-01-04"),
                "line 2, column 2 (date): too wide: 10 characters, at most 8"},
        BadFile{"EmptyFile", "", "the file is empty: no header"},
        BadFile{"HeaderAlone", std::string(kHeader), "the file holds no rows"},
        BadFile{"MissingColumn",
                Replaced(std::string(kHeader), ",tax_rate", "") + std::string(kRow),
                "line 1: the column tax_rate is missing"},
        BadFile{"UnknownColumn", Replaced(std::string(kHeader), "\r\n", ",colour\r\n"),
                "line 1, column 21 (colour): no such column"},
        BadFile{"ColumnTwice",
                Replaced(std::string(kHeader), "\r\n", ",name\r\n") +
                    Replaced(std::string(kRow), "\r\n", ",X\r\n"),
                "line 1, column 21 (name): the column comes twice"},
        BadFile{"ShortRow", std::string(kHeader) + "DOE,2027-01-04\r\n",
                "line 2: 2 fields, the header has 20"}),
    headless::CaseName());

// What spreadsheets write is taken: a byte-order mark, LF line ends, doubled quotes.
TEST_F(ImportTest, AByteOrderMarkLineFeedsAndDoubledQuotesAreTaken) {
    // Replaced changes the first line end alone: the header ends in a line feed and the row still
    // in a carriage return and line feed, so one file holds both kinds.
    WriteFile("new.csv",
              "\xEF\xBB\xBF" + Replaced(Row("\"DOE,JANE\"", "\"O\"\"NEIL,ANN\""), "\r\n", "\n"));
    const Outcome run = RunOn(kQ84mn, ".", {"import", "customers", "new.csv"});
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    const std::string record = Contents("record.dta");
    // The first customer of a new file takes record 1, so the file is one record long. Its fields
    // are filled with spaces to their widths, 19 for the name and 6 for the tax rate.
    ASSERT_EQ(record.size(), 768u);
    EXPECT_EQ(customers::FieldOf(record, customers::kName), "O\"NEIL,ANN         ");
    EXPECT_EQ(customers::FieldOf(record, customers::kTaxRate), "0.06  ");
}

}  // namespace
