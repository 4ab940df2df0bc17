/*
 * Checks how LedgerReader turns ledger text into entries of nine items, and what it makes of
 * blank, garbled, incomplete or absent input. Entry builds well-formed text, ReadAll drains a
 * reader through Next, and CutShort is asked once Next has returned false, when it tells whether
 * the text ended inside an entry. The last test reads through FromFile in a work folder instead of
 * from a string.
 */
#include "receivables/ledger_reading.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/case_names.h"
#include "support/headless.h"

namespace receivables {
namespace {

// Three lines of three quoted items, as a posting appends them.
std::string Entry(const std::string& date, const std::string& account, const std::string& amount,
                  const std::string& record = "2", const std::string& shares = "\"1\"\"2\"\"3\"") {
    // Items stand quote against quote with no comma between them. The shares go in as they are, so
    // a caller must bring the quotes of all three, while the other parameters get theirs here.
    return "\"" + date + "\"\"" + account + "\"\"" + amount + "\"\r\n\"CHECK 1234\"\"100001\"\"" +
           record + "\"\r\n" + shares + "\r\n";
}

// One entry is refilled by each Next and copied into the vector. The loop stops at the first
// false, which leaves the reader ready for CutShort.
std::vector<LedgerEntry> ReadAll(LedgerReader& reader) {
    std::vector<LedgerEntry> entries;
    for (LedgerEntry entry; reader.Next(entry);) entries.push_back(entry);
    return entries;
}

TEST(LedgerReading, AnEntryIsItsNineItems) {
    LedgerReader reader(Entry("061526", "a123       ", "-25", "17", "\"-10\"\"-12.5\"\"-2.5\""));
    const std::vector<LedgerEntry> entries = ReadAll(reader);
    ASSERT_EQ(entries.size(), 1u);
    const LedgerEntry& entry = entries[0];
    EXPECT_EQ(entry.date, "061526");
    EXPECT_EQ(entry.account, "A123") << "upper case without its trailing blanks";
    EXPECT_EQ(entry.amount, -25);
    EXPECT_EQ(entry.method, "CHECK 1234");
    EXPECT_EQ(entry.invoice, "100001");
    EXPECT_EQ(entry.record, 17);
    EXPECT_EQ(entry.nonTaxable, -10);
    // -12.5 and -2.5 have exact binary forms, so EXPECT_EQ can compare them without a tolerance.
    EXPECT_EQ(entry.taxable, -12.5);
    EXPECT_EQ(entry.salesTax, -2.5);
    EXPECT_FALSE(reader.CutShort());
}

struct ContentCase {
    const char* name;
    std::string bytes;
    size_t entries;
    bool cutShort;
};

class LedgerContents : public ::testing::TestWithParam<ContentCase> {};

TEST_P(LedgerContents, GiveTheWholeEntriesOnly) {
    LedgerReader reader(GetParam().bytes);
    EXPECT_EQ(ReadAll(reader).size(), GetParam().entries);
    EXPECT_EQ(reader.CutShort(), GetParam().cutShort);
}

const std::string kTwo = Entry("061526", "12", "10") + Entry("061826", "512", "20");

// Blank lines and the \x1a mark behind the last entry do not count as a cut, but six of nine items
// do, and so does a single stray one. In the last case commas part the items: nine letters on
// three lines make one whole entry.
INSTANTIATE_TEST_SUITE_P(
    Files, LedgerContents,
    ::testing::Values(
        ContentCase{"empty", "", 0, false}, ContentCase{"two entries", kTwo, 2, false},
        ContentCase{"blank lines and an end mark behind", kTwo + "\r\n  \r\n\x1a", 2, false},
        ContentCase{"last entry stops after its second line",
                    kTwo + "\"061926\"\"12\"\"5\"\r\n"
                           "\"CASH\"\"100002\"\"3\"\r\n",
                    2, true},
        ContentCase{"last entry stops inside an item", kTwo + "\"061926\"\"1", 2, true},
        ContentCase{"one item of garbage", kTwo + "\x01\xfe garbage", 2, true},
        ContentCase{"lines without quotes", "a,b,c\r\nd,e,f\r\ng,h,i\r\n", 1, false}),
    headless::CaseName());

// A record number that is not a whole number of the range of record numbers names
// none; rounding is to the even neighbour, as whole numbers are read.
TEST(LedgerReading, ARecordNumberOutOfAnyRangeIsZero) {
    // 1e30 lies far outside long long, and C++ leaves such a conversion undefined, so the zero has
    // to come from a range check and not from a cast.
    for (const auto& [text, number] : std::vector<std::pair<std::string, long long>>{
             {"1e30", 0}, {"-1e30", 0}, {"abc", 0}, {"2.5", 2}, {"3.5", 4}, {"-7", -7}}) {
        LedgerReader reader(Entry("061526", "12", "10", text));
        LedgerEntry entry;
        ASSERT_TRUE(reader.Next(entry)) << text;
        EXPECT_EQ(entry.record, number) << text;
    }
}

TEST(LedgerReading, AMissingFileReadsAsEmpty) {
    // The folder is made before the first FromFile, because the bare file name is looked up inside
    // it.
    headless::WorkFolder folder;
    LedgerReader reader = LedgerReader::FromFile("0626.dat");
    LedgerEntry entry;
    EXPECT_FALSE(reader.Next(entry));
    EXPECT_FALSE(reader.CutShort());
    folder.Write("0626.dat", kTwo);
    LedgerReader present = LedgerReader::FromFile("0626.dat");
    EXPECT_EQ(ReadAll(present).size(), 2u);
}

}  // namespace
}  // namespace receivables
