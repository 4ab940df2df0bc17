/*
 * Follows a payment or debit from the current invoice into the monthly ledger. The entry's date
 * gives the file name through LedgerFileName, and AppendLedgerEntry writes three lines: the entry,
 * its method with invoice and record, and the amount split into shares. A date that gives no name
 * stops the append before anything is written. The tests set up the invoice by hand, as the split
 * depends on its totals and on the customer's tax rate.
 */
#include "receivables/ledger_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "invoicing/invoicing_fixture.h"
#include "support/case_names.h"

namespace receivables {
namespace {

namespace fs = std::filesystem;
using invoicing::CurrentInvoice;
using invoicing::Invoice;

struct NameCase {
    const char* name;
    const char* date;
    std::optional<std::string> file;
};

// In the accepted rows the month is in the first two characters and the year in the last two, so
// "1-5-88" and "010588" both give 0188.dat. The name is built from digits alone: a month outside 1
// to 12, or a slash or dot where a digit belongs, gives no name, which keeps a typed path from
// choosing the file.
const NameCase kNameCases[] = {
    {"six digits", "010588", "0188.dat"},
    {"December", "123199", "1299.dat"},
    {"the typed form of a batch", "01-05-88", "0188.dat"},
    {"a month of one digit", "1-5-88", "0188.dat"},
    {"a month with a blank", "1 0588", "0188.dat"},
    {"empty", "", std::nullopt},
    {"blank", "      ", std::nullopt},
    {"month 13", "130588", std::nullopt},
    {"month 0", "000588", std::nullopt},
    {"a month of letters", "ab0588", std::nullopt},
    {"a year of one digit", "01059 ", std::nullopt},
    {"a path", "../x.dat", std::nullopt},
    {"a path in the year", "01/../", std::nullopt},
    {"one character", "1", std::nullopt},
};

class LedgerFileNames : public ::testing::TestWithParam<NameCase> {};

TEST_P(LedgerFileNames, AreMonthAndYearDigitsOnly) {
    EXPECT_EQ(LedgerFileName(GetParam().date), GetParam().file);
}

INSTANTIATE_TEST_SUITE_P(Dates, LedgerFileNames, ::testing::ValuesIn(kNameCases),
                         headless::CaseName());

// An entry of a hand-made invoice of record 2, its figures as the store leaves them.
struct ShareCase {
    const char* name;
    const char* taxRate;
    // The split divides by this text, while the two figures below come from the computed totals; a
    // row may set them apart, as the 0.00 one does.
    const char* total;  // the stored total text
    double nonTaxable;  // the totals of the last computation
    double salesTax;
    const char* amount;
    const char* shares;  // the ledger entry's third line
};

// The shares are non-taxable, taxable and tax. The outer two are rounded and the taxable one takes
// the rest: 10 of 60 makes -25 * 10 / 60 = -4.17 twice, leaving -16.66, where rounding it by
// itself would give -16.67 and a sum one cent off. With a total of 0 there is nothing to divide
// by, so 7.5 is booked as it stands and 20 - 7.5 = 12.5 is the rest. Without a tax rate the whole
// amount is non-taxable, even though the invoice has only 10 of 60 so.
const ShareCase kShareCases[] = {
    {"a payment splits as the invoice", "0.25", "60.00", 10, 10, "30", "\"5\"\"20\"\"5\""},
    {"a debit's shares are all negative and add up", "0.25", "60.00", 10, 10, "-25",
     "\"-4.17\"\"-16.66\"\"-4.17\""},
    {"rounded shares add up to the amount", "0.25", "60.00", 10, 10, "10",
     "\"1.67\"\"6.66\"\"1.67\""},
    {"a tax-free debit's taxable share is 0, not -0", "", "60.00", 10, 0, "-30",
     "\"-30\"\"0\"\"0\""},
    {"an invoice total of 0 books its non-taxable total", "0.25", "0.00", 7.5, 0, "20",
     "\"7.5\"\"12.5\"\"0\""},
    {"no tax rate books it all non-taxable", "", "60.00", 10, 0, "30", "\"30\"\"0\"\"0\""},
    {"a tax rate of 0 books it all non-taxable", "0.00", "60.00", 10, 0, "30", "\"30\"\"0\"\"0\""},
    {"an amount read as its leading number", "0.25", "60.00", 10, 10, "12,50", "\"2\"\"8\"\"2\""},
};

class LedgerShares : public invoicing::InvoicingTest,
                     public ::testing::WithParamInterface<ShareCase> {};

TEST_P(LedgerShares, SplitTheAmount) {
    const ShareCase& c = GetParam();
    SetTaxRate(c.taxRate);
    Invoice& invoice = CurrentInvoice();
    invoice.numberText = "100001";
    invoice.stored.total = c.total;
    invoice.totals.nonTaxable = c.nonTaxable;
    invoice.totals.salesTax = c.salesTax;
    // Entries count from 1, and this date leads to the file read below.
    invoice.entries[1] = {"P", c.amount, "010588", "CASH"};
    invoice.entryCount = 1;
    ASSERT_TRUE(AppendLedgerEntry(1));
    // The amount is written as typed: "12,50" stays in the first line although its shares are
    // reckoned from 12. The account keeps its padding of blanks.
    EXPECT_EQ(folder.Read("0188.dat"), "\"010588\"\"33002      \"\"" + std::string(c.amount) +
                                           "\"\r\n\"CASH\"\"100001\"\"2\"\r\n" + c.shares + "\r\n");
}

INSTANTIATE_TEST_SUITE_P(Entries, LedgerShares, ::testing::ValuesIn(kShareCases),
                         headless::CaseName());

// Directory iteration has no fixed order; a set lets two listings be compared. It holds paths
// only, so it shows files added or removed, not changed contents.
std::set<std::string> FilesIn(const std::string& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        names.insert(entry.path().string());
    return names;
}

// A date typed in a batch run that names no month is told (a pause: batch mode stops
// for no key), and no file anywhere is written.
using LedgerEntry = invoicing::InvoicingTest;

TEST_F(LedgerEntry, DatedWithNoMonthIsNotWritten) {
    const std::set<std::string> before = FilesIn(folder.Path());
    Invoice& invoice = CurrentInvoice();
    invoice.numberText = "100001";
    invoice.entries[1] = {"P", "30", "../0188", "CASH"};
    invoice.entryCount = 1;
    EXPECT_FALSE(AppendLedgerEntry(1));
    // entryCount is 1, so entry 2 is refused for its number and not for its date.
    EXPECT_FALSE(AppendLedgerEntry(2)) << "no such entry";
    EXPECT_EQ(FilesIn(folder.Path()), before);
    // back() needs at least one pause. It is read after both calls, so a pause with other words
    // for entry 2 would fail the check as well.
    ASSERT_FALSE(platform.pauseScreens.empty());
    EXPECT_NE(platform.pauseScreens.back().find(
                  " THE ENTRY DATE NAMES NO MONTH AND YEAR - NOTHING WAS WRITTEN TO THE LEDGER "),
              std::string::npos);
}

}  // namespace
}  // namespace receivables
