// Each export of the sample shop against the files it was read from.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>

#include "core/texts.h"
#include "customers/record_file.h"
#include "exchange_files.h"
#include "support/headless.h"

namespace {

namespace fs = std::filesystem;
using namespace exchange_files;
using customers::SlotItem;

// Compares the CSV exports of q84mn and remedex with values worked out separately from the shop's
// own files, or with fixed facts about the sample. One shop is generated for the whole suite and
// one customer's remarks are overwritten in it, so the tests share it and must leave its data as
// they found it. Each test starts inside the shop folder, which is why bare file names and the
// data folder "." work. The helpers turn stored dates and amounts into the form the exports use.
constexpr int kKnownCustomer = 5;
// This record still takes up its place in record.dta but must not appear in the export.
constexpr int kDeletedCustomer = 97;
// The remarks of the known customer: a quote, a comma and an N with tilde (165).
constexpr std::string_view kStoredRemarks =
    "SAID \"OK\", MA\xA5"
    "ANA";
// The same remarks as exported, in UTF-8: the single byte A5 becomes the two bytes C3 91. Both
// literals are split before "ANA" because its first A is a hex digit and would join the escape.
constexpr std::string_view kRemarks =
    "SAID \"OK\", MA\xC3\x91"
    "ANA";

// Reads the number at the start of the text and writes it with two decimals: "12.5" gives "12.50"
// and blank text "0.00". Adding 0.0 turns a negative zero into a plain one, so "-0" doesn't come
// out as "-0.00".
std::string Money(std::string_view stored) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", std::atof(std::string(stored).c_str()) + 0.0);
    return text;
}

// The sample shop's dates are of this century: "mm-dd-yy" or "mmddyy" as YYYY-MM-DD.
std::string IsoDate(std::string_view stored) {
    // The step is the distance between the parts: 3 with dashes, 2 without. "07-04-26" has its day
    // at 3 and its year at 6, "070426" at 2 and 4, and both give 2026-07-04. The date must be
    // filled in, since substr throws on blank text.
    stored = core::Trimmed(stored);
    const size_t step = stored.size() == 8 ? 3 : 2;
    return "20" + std::string(stored.substr(2 * step, 2)) + "-" + std::string(stored.substr(0, 2)) +
           "-" + std::string(stored.substr(step, 2));
}

// Cuts one record out of the file by its number, counted from 1: record 5 starts after four record
// lengths. The path is relative, so the current directory must be the shop.
std::string Record(int number) {
    return Contents("record.dta")
        .substr(size_t(number - 1) * customers::kRecordLength, customers::kRecordLength);
}

// Text that isn't a number counts as 0 instead of failing.
double Number(const std::string& text) {
    return std::atof(text.c_str());
}

class SampleShopExport : public testing::Test {
  protected:
    // Runs once before the first test of the suite, so the shop and the changed remarks are the
    // same for every test.
    static void SetUpTestSuite() {
        work = new headless::WorkFolder;
        const std::string command =
            std::string(ORVANE_BUILD_DIR) + "/sample_shop --today 2027-01-04 shop 2>/dev/null";
        ASSERT_EQ(std::system(command.c_str()), 0);
        // Opening for both reading and writing keeps the file's contents; writing alone would
        // empty it.
        std::fstream records("shop/record.dta", std::ios::in | std::ios::out | std::ios::binary);
        std::string remarks(kStoredRemarks);
        // Padding to the full field width overwrites whatever remarks the record had and leaves
        // the next field alone.
        remarks.resize(customers::kFieldWidths[18], ' ');
        records.seekp((kKnownCustomer - 1) * customers::kRecordLength +
                      customers::kFieldOffsets[18]);
        records.write(remarks.data(), std::streamsize(remarks.size()));
    }
    static void TearDownTestSuite() { delete work; }
    void SetUp() override { fs::current_path(work->Path() + "/shop"); }
    // Leaves the shop folder again, including for the test that changes directory by itself.
    void TearDown() override { fs::current_path(work->Path()); }

    static inline headless::WorkFolder* work = nullptr;
};

TEST_F(SampleShopExport, CustomersAreEveryRecordButTheDeletedOneWithEveryField) {
    const std::string bytes = Exported(kQ84mn, ".", "customers");
    const Csv csv = Parse(bytes);
    // The record number and the customer fields fill columns 0 to 20; four invoice slots of five
    // columns follow, which makes 41.
    ASSERT_EQ(csv.header.size(), 21u + 4 * 5);
    EXPECT_EQ(csv.header[0], "record");
    EXPECT_EQ(csv.header[21], "slot_a_invoice");
    EXPECT_EQ(csv.header.back(), "slot_d_tax");
    const int records = int(Contents("record.dta").size() / customers::kRecordLength);
    // One record fewer than the file holds, for the deleted one.
    ASSERT_EQ(csv.rows.size(), size_t(records - 1));
    for (size_t r = 0; r < csv.rows.size(); ++r)
        EXPECT_NE(csv.At(r, "record"), std::to_string(kDeletedCustomer));

    // Rows follow record order and the deleted record comes later, so record 5 is row 4. The next
    // check confirms this before the row is used.
    const size_t known = kKnownCustomer - 1;
    ASSERT_EQ(csv.At(known, "record"), std::to_string(kKnownCustomer));
    const std::string record = Record(kKnownCustomer);
    EXPECT_EQ(csv.rows[known][1], IsoDate(customers::FieldOf(record, 1)));
    // Column 0 is the record number, so field i stands in column i. Field 1 is a date and was
    // compared above in its converted form.
    for (int i = 2; i <= customers::kFieldCount; ++i) {
        const std::string expected =
            i == 18 ? std::string(kRemarks)
                    : std::string(core::Trimmed(customers::FieldOf(record, i)));
        EXPECT_EQ(csv.rows[known][i], expected) << csv.header[i];
    }
    int slotsInUse = 0;
    for (int slot = 1; slot <= 4; ++slot) {
        const auto stored = [&](SlotItem item) {
            return core::Trimmed(customers::SummaryOf(record, customers::SummaryIndex(slot, item)));
        };
        // Slot 1 starts at column 21, slot 2 at 26 and slot 4 at 36.
        const size_t first = 21 + size_t(slot - 1) * 5;
        // A slot without an invoice number is unused, and its five columns must be empty instead
        // of showing zero amounts.
        if (stored(SlotItem::Number).empty()) {
            for (size_t k = 0; k < 5; ++k) EXPECT_EQ(csv.rows[known][first + k], "");
            continue;
        }
        ++slotsInUse;
        EXPECT_EQ(csv.rows[known][first], stored(SlotItem::Number));
        EXPECT_EQ(csv.rows[known][first + 1], IsoDate(stored(SlotItem::Date)));
        EXPECT_EQ(csv.rows[known][first + 2], Money(stored(SlotItem::Total)));
        EXPECT_EQ(csv.rows[known][first + 3], Money(stored(SlotItem::Balance)));
        EXPECT_EQ(csv.rows[known][first + 4], Money(stored(SlotItem::Tax)));
    }
    EXPECT_GT(slotsInUse, 0) << "the known customer has invoices";
    // The quote doubled and the field quoted for its comma, CR LF after each row.
    EXPECT_NE(bytes.find(",\"SAID \"\"OK\"\", MA\xC3\x91"
                         "ANA\","),
              std::string::npos);
    // One line end for each row and one for the header. The equal count of CR below would differ
    // if a line ended in a bare LF.
    EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\n'), long(csv.rows.size() + 1));
    EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\r'), long(csv.rows.size() + 1));
}

TEST_F(SampleShopExport, InvoicesLinesAndPaymentsAreTheBlocksOfTheGroupFiles) {
    int blocks = 0;
    // An invoice block in a group file opens with a quoted field of the byte FF followed by the
    // invoice number.
    const std::regex start("\"\xFF[0-9]+\"");
    for (const auto& entry : fs::directory_iterator("invoice")) {
        const std::string group = Contents(entry.path());
        blocks += int(std::distance(std::sregex_iterator(group.begin(), group.end(), start),
                                    std::sregex_iterator()));
    }
    const Csv invoices = Parse(Exported(kQ84mn, ".", "invoices"));
    ASSERT_GT(blocks, 0);
    ASSERT_EQ(int(invoices.rows.size()), blocks);
    const Csv customers = Parse(Exported(kQ84mn, ".", "customers"));
    std::map<std::string, std::string> accounts;
    for (size_t r = 0; r < customers.rows.size(); ++r)
        accounts[customers.At(r, "record")] = customers.At(r, "account");
    std::set<std::string> numbers;
    for (size_t r = 0; r < invoices.rows.size(); ++r) {
        numbers.insert(invoices.At(r, "invoice"));
        // A record missing from the customers export would look up as an empty account here.
        EXPECT_EQ(invoices.At(r, "account"), accounts[invoices.At(r, "record")]);
        // Half a cent of tolerance absorbs the rounding of binary fractions, while a difference of
        // a whole cent still fails.
        EXPECT_NEAR(Number(invoices.At(r, "paid")) + Number(invoices.At(r, "balance")),
                    Number(invoices.At(r, "total")), 0.005);
        EXPECT_NEAR(Number(invoices.At(r, "subtotal")) + Number(invoices.At(r, "tax")),
                    Number(invoices.At(r, "total")), 0.005);
    }

    const Csv lines = Parse(Exported(kQ84mn, ".", "invoice-lines"));
    ASSERT_FALSE(lines.rows.empty());
    for (size_t r = 0; r < lines.rows.size(); ++r) {
        EXPECT_TRUE(numbers.contains(lines.At(r, "invoice")));
        EXPECT_NEAR(Number(lines.At(r, "quantity")) * Number(lines.At(r, "unit_price")),
                    Number(lines.At(r, "extension")), 0.005);
        EXPECT_TRUE(lines.At(r, "taxable") == "yes" || lines.At(r, "taxable") == "no");
        // An asterisk must not reach the exported code; taxability has its own column.
        EXPECT_EQ(lines.At(r, "code").find('*'), std::string::npos);
    }

    // Every payment and debit posted went into the ledger of its month as well.
    const Csv payments = Parse(Exported(kQ84mn, ".", "payments"));
    const Csv ledger = Parse(Exported(kQ84mn, ".", "ledger"));
    ASSERT_FALSE(payments.rows.empty());
    EXPECT_EQ(payments.rows.size(), ledger.rows.size());
    double paid = 0, booked = 0;
    int debits = 0;
    for (size_t r = 0; r < payments.rows.size(); ++r) {
        paid += Number(payments.At(r, "amount"));
        // The comparison adds 1 for each debit and 0 for other kinds.
        debits += payments.At(r, "kind") == "debit";
        EXPECT_TRUE(numbers.contains(payments.At(r, "invoice")));
        EXPECT_TRUE(std::regex_match(payments.At(r, "date"),
                                     std::regex("20[0-9]{2}-[01][0-9]-[0-3][0-9]")));
    }
    for (size_t r = 0; r < ledger.rows.size(); ++r) booked += Number(ledger.At(r, "amount"));
    EXPECT_EQ(debits, 1);
    // The two exports are compared by row count and total, not row by row, so their order may
    // differ.
    EXPECT_NEAR(paid, booked, 0.005);
}

TEST_F(SampleShopExport, TheLedgerIsEveryEntryOfEveryMonthAndItsDatesLimitIt) {
    int entries = 0;
    for (const auto& entry : fs::directory_iterator(".")) {
        if (!std::regex_match(entry.path().filename().string(), std::regex("[0-9]{4}\\.dat")))
            continue;
        const std::string text = Contents(entry.path());
        // Each ledger entry takes three lines, so a file of nine lines holds three entries.
        entries += int(std::count(text.begin(), text.end(), '\n')) / 3;
    }
    const Csv ledger = Parse(Exported(kQ84mn, ".", "ledger"));
    ASSERT_GT(entries, 0);
    EXPECT_EQ(int(ledger.rows.size()), entries);
    int inFall = 0;
    for (size_t r = 0; r < ledger.rows.size(); ++r) {
        const std::string& date = ledger.At(r, "date");
        EXPECT_EQ(ledger.At(r, "month"), date.substr(0, 7));
        // Dates written as YYYY-MM-DD sort as text in calendar order, so plain string comparison
        // works. Both end days count, as they must in the limited export below.
        inFall += date >= "2026-10-01" && date <= "2026-11-30";
    }
    const Csv fall =
        Parse(Exported(kQ84mn, ".", "ledger", {"--from", "2026-10-01", "--to", "2026-11-30"}));
    ASSERT_GT(inFall, 0);
    EXPECT_EQ(int(fall.rows.size()), inFall);
    for (size_t r = 0; r < fall.rows.size(); ++r) {
        EXPECT_GE(fall.At(r, "date"), "2026-10-01");
        EXPECT_LE(fall.At(r, "date"), "2026-11-30");
    }
}

TEST_F(SampleShopExport, StockIsEveryItemButTheDeletedOne) {
    const std::string bytes = Exported(kQ84mn, ".", "stock");
    const Csv stock = Parse(bytes);
    // A stock record is 111 bytes long, so the file size gives the number of items, the deleted
    // one included.
    const size_t items = Contents("STOCK.DAT").size() / 111;
    ASSERT_EQ(stock.rows.size(), items - 1);
    for (size_t r = 0; r < stock.rows.size(); ++r) {
        EXPECT_NE(stock.At(r, "item"), "Z~");
        EXPECT_TRUE(std::regex_match(stock.At(r, "price"), std::regex("-?[0-9]+\\.[0-9]{2}")));
    }
    // The parsed field has lost its quotes; the search in the raw bytes below shows that the
    // export quoted it for its comma.
    EXPECT_EQ(stock.At(0, "notes"), "SVC BILLED BY THE HOUR, NOT TAXED");
    EXPECT_NE(bytes.find(",\"SVC BILLED BY THE HOUR, NOT TAXED\","), std::string::npos);
}

TEST_F(SampleShopExport, TipsAreEveryTipAndTheOutputFileHoldsTheSameBytes) {
    const std::string bytes = Exported(kRemedex, ".", "tips");
    const Csv tips = Parse(bytes);
    EXPECT_EQ(tips.header,
              (std::vector<std::string>{"equipment", "manufacturer", "model", "model_number",
                                        "chassis", "symptom", "cure", "comments"}));
    EXPECT_EQ(tips.rows.size(), 150u);
    // A path of the command line is taken where the program was started.
    fs::current_path(work->Path());
    // The data folder is "shop" but the program starts one level above it, so tips.csv must land
    // beside the shop and not in it.
    const Outcome run = RunOn(kRemedex, "shop", {"export", "tips", "--output", "tips.csv"});
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(run.output, "");
    EXPECT_TRUE(Contents("tips.csv") == bytes);
    EXPECT_FALSE(fs::exists("shop/tips.csv"));
    // The data folder named after the command's name as well.
    const tmux::Result after = tmux::RunWithoutTerminal({kRemedex, "export", "tips", "-d", "shop"});
    EXPECT_TRUE(after.output == bytes);
}

TEST_F(SampleShopExport, AnUnknownKindOrOptionIsRefusedInTwoLines) {
    // The cases are a kind that doesn't exist, a date in the wrong form, an unknown option and a
    // missing kind.
    for (const std::vector<std::string>& args :
         std::vector<std::vector<std::string>>{{"export", "recipes"},
                                               {"export", "ledger", "--from", "01-01-26"},
                                               {"export", "stock", "--colour"},
                                               {"export"}}) {
        const Outcome run = RunOn(kQ84mn, ".", args);
        EXPECT_EQ(run.exitCode, 2) << args.back();
        EXPECT_EQ(run.output, "");
        // Counts line ends, so the second line must be ended as well.
        EXPECT_EQ(std::count(run.errors.begin(), run.errors.end(), '\n'), 2) << run.errors;
    }
}

}  // namespace
