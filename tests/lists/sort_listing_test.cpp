/*
 * Drives the sorted listing from end to end: the tests queue keys or clicks for a scripted
 * platform, then compare its screen, its printed text and its tunes with what is expected. A
 * screen test prepares the record files, starts the program, picks a field and a set of records,
 * and gets a summary of the sorted order. From there it may go on to the full report, which prints
 * records and totals or only calculates. The last search's marks decide what choice 1 sorts, so
 * such tests search and leave before they sort. Two further groups call the figures and the table
 * ordering directly, without a screen.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "lists/sort_listing.h"
#include "search_fixture.h"
#include "support/case_names.h"
#include "support/printed_lines.h"

namespace lists {
namespace {

using headless::At;

namespace key = headless::key;

constexpr int kTaxRate = customers::kTaxRate;

// 1 and 12 share their name; 4 and 1 share their first six characters, as do 5 and
// 2, and 6-11; 3 is deleted. Record 2's slot D has no total but a balance of 5.00;
// record 4's two invoices of .004 each make a cent only when nothing is rounded.
std::vector<std::string> SortFixture() {
    // Builds the image of record k. Its field 2 holds 1000 + k, so a report line shows both
    // numbers apart, as in 1005 and Rec# 5. The summary fields run in fours per slot (number,
    // date, total, balance), so slot B's total is field 7 and slot D starts at 13; field 17 is the
    // tax of the first slot. A customer given no tax rate has a blank one.
    auto customer = [](int k, const std::string& name, const headless::Fields& summary = {},
                       const std::string& taxRate = "") {
        return RecordImage(
            {{1, "07-01-26"}, {2, std::to_string(1000 + k)}, {3, name}, {kTaxRate, taxRate}},
            summary);
    };
    // A record's number is its place in this vector, counted from 1. The pushes must therefore
    // stay in this order, and the deleted record must keep its place, or the numbers expected by
    // the tests shift.
    std::vector<std::string> records;
    records.push_back(customer(
        1, "smith,john", {{1, "100001"}, {2, "06-05-92"}, {3, "106"}, {4, "0"}, {17, "6"}}, "25"));
    records.push_back(customer(2, "SMITHSON,KAY",
                               {{13, "100030"}, {14, "06-11-93"}, {15, "0"}, {16, "5"}}, "100"));
    records.push_back(headless::DeletedRecord());
    records.push_back(customer(4, "SMITH, J", {{3, ".004"}, {7, ".004"}}));
    records.push_back(
        customer(5, "SMITHSON,AL",
                 {{1, "100005"}, {2, "07-01-26"}, {3, "212.5"}, {4, "12.5"}, {17, "12.03"}}));
    for (int k = 6; k <= 11; ++k) records.push_back(customer(k, "CUSTOMER," + std::to_string(k)));
    records.push_back(customer(12, "SMITH,JOHN"));
    return records;
}

const std::string kDashes = std::string(80, '-') + "\r\n";
// The literal is split because a hex escape takes in every hex digit that follows it: written as
// one piece, the C would be read as part of the \x1b.
const std::string kFormLength =
    "\x1b"
    "C"
    "\x42";  // 66 lines

// A slot's number, date, total and balance in their print zones.
std::string SlotLine(const std::string& number = "", const std::string& date = "",
                     const std::string& total = "", const std::string& balance = "") {
    // Four zones of 14 columns start at 1, 15, 29 and 43, so a whole line is 56 wide. An empty
    // slot still prints as 56 blanks, which is why the line is padded after the last text.
    std::string line = At({{1, number}, {15, date}, {29, total}, {43, balance}});
    line.resize(56, ' ');
    return line + "\r\n";
}

// The record numbers of a printed sort summary, in their order.
std::vector<int> SummaryOrder(const std::string& printed) {
    // The text must hold a line of dashes, since reading starts after the first one. Each line
    // keeps its \r after getline, so a blank line has length 1 and the form feed's line length 2.
    // The test for more than 14 characters drops both before stoi, which would throw on them. The
    // closing count line is long enough to pass and starts with a number, so it is dropped by its
    // words.
    std::vector<int> order;
    std::istringstream lines(printed.substr(printed.find(kDashes) + kDashes.size()));
    for (std::string line; std::getline(lines, line);)
        if (line.size() > 14 && line.find("Records were sorted") == std::string::npos)
            order.push_back(std::stoi(line));
    return order;
}

// Adds the walk through the sort to the search screens, so a test can search first and then sort
// the result. The helpers follow the screens in order: StartOnSortFixture, Sort, a key for the
// summary, FullReport, Finish.
class SortScreens : public SearchScreens {
  protected:
    void StartOnSortFixture() {
        Prepare(SortFixture());
        Start();
    }
    // From the main menu through the choice of records to the summary prompt.
    void Sort(int field, char which) {
        // The choice is '1' for the records marked by the last search and '2' for all of them.
        Menu('O', field);
        EXPECT_TRUE(Shows(" (2) Sort All Records ")) << platform.Screen();
        Keys(std::string(1, which));
    }
    // The full report from the prompt after the summary: hard copy or not, then
    // D(isplay) or C(alculate only), up to the key wait at its end.
    void FullReport(bool hardCopy, char kind) {
        // A failed ASSERT returns from this helper only, and the calling test runs on. The two
        // keys go out one at a time because the second prompt must be seen before it is answered.
        ASSERT_TRUE(Shows("   Press (D)isplay or (H)ardcopy to continue... / <ESC> Main Menu  "))
            << platform.Screen();
        Keys(hardCopy ? "h" : "d");
        ASSERT_TRUE(Shows(" Press (D)isplay and calculate / (C)alculate only. "))
            << platform.Screen();
        Keys(std::string(1, kind));
        ASSERT_TRUE(Shows(" Press Any Key To Continue... ")) << platform.Screen();
    }
    void Finish() {
        // Expects the key wait that FullReport ends on; one key from there leads straight back to
        // the main menu.
        Key(key::Enter);
        EXPECT_TRUE(AtMainMenu()) << platform.Screen();
    }
};

TEST_F(SortScreens, SummaryOnPaperOrdersNamesByTheWholeFieldThenRecordNumber) {
    StartOnSortFixture();
    Sort(customers::kName, '2');
    ASSERT_TRUE(Shows(" SORT DONE... Press (H)ard-copy or (D)isplay for Sort-summary. "))
        << platform.Screen();
    Keys("h");
    // The expected line has the record number in the first print zone and the sorted field in the
    // second, as the column heading does.
    auto line = [](int record, const std::string& name) {
        return At({{1, core::PrintedNumber(record)}, {15, name}}) + "\r\n";
    };
    std::string lines;
    // Names compare as text, so 10 and 11 come before 6. A blank sorts below J, which puts "SMITH,
    // J" ahead of "SMITH,JOHN". Records 1 and 12 tie on the whole field and fall back to their
    // numbers, although record 1 was entered in small letters. The deleted record is listed as
    // "~", which sorts above the letters and so comes last.
    for (int k : {10, 11, 6, 7, 8, 9}) lines += line(k, "CUSTOMER," + std::to_string(k));
    lines += line(4, "SMITH, J") + line(1, "SMITH,JOHN") + line(12, "SMITH,JOHN") +
             line(5, "SMITHSON,AL") + line(2, "SMITHSON,KAY") + line(3, "~");
    EXPECT_EQ(platform.printed, kFormLength + "\r\n" + At({{1, "Rec.#"}, {15, "NAME/Last,1st: "}}) +
                                    "\r\n" + kDashes + "\r\n" + lines +
                                    " 12  Records were sorted.\r\n\x0c\r\n");
    EXPECT_EQ(platform.printJobs, 1);
    // After printing, the screen holds the end of the summary too: the last line and the count.
    EXPECT_TRUE(Shows(At({{1, " 3 "}, {15, "~"}}))) << platform.Screen();
    EXPECT_TRUE(Shows(" 12  Records were sorted")) << platform.Screen();
    Key(key::Esc);
    EXPECT_TRUE(AtMainMenu()) << platform.Screen();
}

// A summary far longer than its window, its lines held until the terminal is to show
// them: the window ends as printing every line would leave it, whether the clock
// stands (only the last lines are drawn) or runs (some are drawn on the way).
struct LongSummaryCase {
    const char* name;
    int64_t clockStep;
};

class LongSummary : public SortScreens, public ::testing::WithParamInterface<LongSummaryCase> {
  protected:
    static constexpr int kCount = 300;
};

TEST_P(LongSummary, EndsWithTheLastLinesInTheWindow) {
    std::vector<std::string> records;
    std::vector<std::pair<std::string, int>> sorted;
    // The numbers in the names are not padded, so the order by name differs from the order by
    // record number: CUSTOMER,10 and CUSTOMER,100 come before CUSTOMER,2, and the last of the 300
    // is CUSTOMER,99. A window filled in record order would fail the test.
    for (int k = 1; k <= kCount; ++k) {
        const std::string name = "CUSTOMER," + std::to_string(k);
        records.push_back(RecordImage({{1, "07-01-26"}, {2, std::to_string(k)}, {3, name}}));
        sorted.emplace_back(name, k);
    }
    std::sort(sorted.begin(), sorted.end());
    Prepare(records);
    Start();
    Sort(customers::kName, '2');
    // Set only after the sort is done and just before the key that starts the listing, so that the
    // step bears on how the listing is drawn.
    platform.SetClockStep(GetParam().clockStep);
    Keys("d");
    ASSERT_TRUE(Shows("   Press (D)isplay or (H)ardcopy to continue... / <ESC> Main Menu  "))
        << platform.Screen();
    auto row = [&](int r) {
        std::string text = platform.Text(r, 1, 80);
        // For a blank row find_last_not_of gives npos, and npos + 1 wraps to 0, so the whole text
        // is erased and the row compares as empty.
        return text.erase(text.find_last_not_of(' ') + 1);
    };
    // Searches upward from row 23 for the count line. Reaching row 3 means that it was not found
    // below the top of the window, and the ASSERT stops there.
    int end = 23;
    while (end > 3 && row(end) != " 300  Records were sorted") --end;
    ASSERT_GT(end, 3) << platform.Screen();
    // Walks up from the row above the count line while stepping back from the last sorted entry,
    // index 299. Row end - 1 must show CUSTOMER,99, the one above it CUSTOMER,98, and so on to row
    // 3, so a gap, a repeated line or a stale row is caught. At most 20 rows are compared, so i
    // cannot run below 0.
    for (int r = end - 1, i = kCount - 1; r >= 3; --r, --i)
        EXPECT_EQ(row(r), At({{1, core::PrintedNumber(sorted[i].second)}, {15, sorted[i].first}}))
            << "row " << r << "\n"
            << platform.Screen();
    Key(key::Esc);
    EXPECT_TRUE(AtMainMenu()) << platform.Screen();
}

INSTANTIATE_TEST_SUITE_P(Clocks, LongSummary,
                         ::testing::Values(LongSummaryCase{"clock stands", 0},
                                           LongSummaryCase{"clock runs", 3}),
                         headless::CaseName());

// TAX RATE holds numbers as text: blanks first, then "100" before "25".
TEST_F(SortScreens, NumbersSortAsText) {
    // Text compares character by character, so "100" (record 2) comes before "25" (record 1).
    // Record 3 leads here because its tax rate is as blank as those of records 4 to 12 and its
    // number is the lowest; only in the name field does its "~" send it to the end.
    StartOnSortFixture();
    Sort(kTaxRate, '2');
    Keys("h");
    EXPECT_EQ(SummaryOrder(platform.printed),
              (std::vector<int>{3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 2, 1}))
        << platform.printed;
}

// The sort reads the marks and changes neither them nor any file.
TEST_F(SortScreens, LastSearchSortsOnlyTheMarkedRecords) {
    StartOnSortFixture();
    Search(customers::kName, "SMITHSON");
    Leave();
    // The copies are taken after the search, since the search sets the marks; what follows can
    // then be blamed on the sort and the report alone. The index file need not exist, so its
    // presence is compared as well as its contents.
    const std::string records = folder.Read("record.dta");
    const std::string counters = TopOnDisk();
    const bool indexed = folder.Exists("nameindx.dat");
    const std::string index = indexed ? folder.Read("nameindx.dat") : "";
    Sort(customers::kName, '1');
    Keys("d");
    EXPECT_TRUE(platform.printed.empty());
    EXPECT_TRUE(Shows(At({{1, " 5 "}, {15, "SMITHSON,AL"}}))) << platform.Screen();
    EXPECT_TRUE(Shows(At({{1, " 2 "}, {15, "SMITHSON,KAY"}}))) << platform.Screen();
    // A smaller offset in the screen text means a higher row, so this checks that AL is listed
    // above KAY.
    EXPECT_LT(platform.Screen().find("SMITHSON,AL"), platform.Screen().find("SMITHSON,KAY"));
    EXPECT_FALSE(Shows("SMITH,JOHN")) << platform.Screen();
    EXPECT_TRUE(Shows(" 2  Records were sorted")) << platform.Screen();
    FullReport(false, 'C');
    Finish();
    EXPECT_EQ(Marked(), (std::vector<int>{2, 5}));
    EXPECT_EQ(folder.Read("record.dta"), records);
    EXPECT_EQ(TopOnDisk(), counters);
    EXPECT_EQ(folder.Exists("nameindx.dat"), indexed);
    if (indexed) {
        EXPECT_EQ(folder.Read("nameindx.dat"), index);
    }
}

// Record 5 pays 200 of 212.50 with a tax share of 12.03 / 212.50; record 2's slot D
// has no total, so its 5.00 balance counts as -5.00 collected, all of it tax.
TEST_F(SortScreens, FullReportOnPaperPrintsEachRecordAndTheTotals) {
    StartOnSortFixture();
    Search(customers::kName, "SMITHSON");
    Leave();
    Sort(customers::kName, '1');
    Keys("d");
    FullReport(true, 'D');
    // The sums over both records are 212.50 + 0 invoiced, 200 - 5 earned, 12.50 + 5 due and 11.32
    // - 5 tax, which leaves 195 - 6.32 = 188.68 net. The text up to the balance takes 76 columns,
    // so the break at column 80 falls inside a word: the first line ends in "SAL" and the second
    // starts with "ES TAX".
    const std::string totals =
        " TOTALS:  Invoices $    212.50   Earnings $    195.00   Bal. Due $     17.50"
        " SALES TAX COLLECTED: $    6.32    NET EARNINGS: $    188.68";
    const std::string& printed = platform.printed;
    const std::string header = kFormLength +
                               "Sorted report sorted on NAME/Last,1st:  field.\r\n"
                               "Compilation date: 07-04-2026\r\n\r\n";
    // The fields follow the record number on its line.
    const std::string al = At({{1, " 1005 "}, {15, "07-01-26"}, {29, "Rec#  5 SMITHSON,AL"}});
    const std::string alSlots = SlotLine("100005", "07-01-26", "212.5", "12.5") + SlotLine() +
                                SlotLine() + SlotLine() +
                                "Invoice Amount: $   212.50  Amount Collected: $   200.00\r\n"
                                "Bal. Due $    12.50    Sales Tax collected: $  11.32\r\n\r\n";
    const std::string kay = At({{1, " 1002 "}, {15, "07-01-26"}, {29, "Rec#  2 SMITHSON,KAY"}});
    const std::string kaySlots = SlotLine() + SlotLine() + SlotLine() +
                                 SlotLine("100030", "06-11-93", "0", "5") +
                                 "Invoice Amount: $     0.00  Amount Collected: $    -5.00\r\n"
                                 "Bal. Due $     5.00    Sales Tax collected: $  -5.00\r\n\r\n";
    const std::string end = " 2  records were printed. \r\n\r\n" + totals.substr(0, 80) + "\r\n" +
                            totals.substr(80) + "\r\n\r\n\x0c\r\n";
    // The paper is checked in pieces: the header with the start of the first record, that record's
    // slots, the start of the second record right behind them, and the tail. The fields printed
    // between a record's first line and its slots are not compared.
    ASSERT_EQ(printed.substr(0, header.size() + al.size()), header + al) << printed;
    const size_t alEnd = printed.find(alSlots);
    ASSERT_NE(alEnd, std::string::npos) << printed;
    EXPECT_EQ(printed.substr(alEnd + alSlots.size(), kay.size()), kay) << printed;
    EXPECT_EQ(printed.substr(printed.size() - kaySlots.size() - end.size()), kaySlots + end)
        << printed;
    EXPECT_EQ(platform.printJobs, 1);
    EXPECT_TRUE(Shows(" 2  records were displayed. ")) << platform.Screen();
    EXPECT_TRUE(Shows(totals.substr(0, 80) + "\n" + totals.substr(80))) << platform.Screen();
    Finish();
    // The report reads record after record but must leave none of them current.
    EXPECT_EQ(customers::Records().currentRecord, 0);
}

// Nothing is rounded: record 4's two invoices of .004 add up to a cent.
TEST_F(SortScreens, CalculateOnlyTotalsEveryRecordUnrounded) {
    StartOnSortFixture();
    Sort(customers::kName, '2');
    Keys("d");
    FullReport(true, 'C');
    // Invoices add up to 106 + 0 + .008 + 212.50 = 318.508, printed as 318.51; with each amount
    // rounded first they would come to 318.50. Earnings are 106 - 5 + .008 + 200 = 301.008, and
    // tax is 6 - 5 + 11.32235 = 12.32235. The net of 288.68565 is rounded only when printed,
    // giving 288.69.
    const std::string totals =
        " TOTALS:  Invoices $    318.51   Earnings $    301.01   Bal. Due $     17.50"
        " SALES TAX COLLECTED: $   12.32    NET EARNINGS: $    288.69";
    EXPECT_EQ(platform.printed, kFormLength +
                                    "Sorted report sorted on NAME/Last,1st:  field.\r\n"
                                    "Compilation date: 07-04-2026\r\n\r\n"
                                    " 12  records were calculated.\r\n\r\n" +
                                    totals.substr(0, 80) + "\r\n" + totals.substr(80) +
                                    "\r\n\r\n\x0c\r\n");
    EXPECT_TRUE(Shows(" 12  records were calculated.")) << platform.Screen();
    EXPECT_TRUE(Shows(totals.substr(0, 80) + "\n" + totals.substr(80))) << platform.Screen();
    Finish();
}

// Esc read after the first record ends the report; the paper gets nothing more.
TEST_F(SortScreens, EscEndsTheFullReport) {
    StartOnSortFixture();
    Sort(customers::kName, '2');
    Keys("d");
    Keys("h");
    // Both keys are queued before the program runs on, so the Esc is already waiting when the
    // report looks for a key after its first record.
    platform.Keys({'d', key::Esc});
    Idle();
    ASSERT_TRUE(Shows(" Press Any Key To Continue... ")) << platform.Screen();
    EXPECT_TRUE(Shows(" 1  records were displayed. ")) << platform.Screen();
    EXPECT_TRUE(Shows(" Then routine was aborted...")) << platform.Screen();
    // The screen still gets its count and the abort message, while the paper ends without the
    // count line.
    EXPECT_EQ(platform.printed.find("records were"), std::string::npos) << platform.printed;
    EXPECT_NE(platform.printed.find("Rec#  10 CUSTOMER,10"), std::string::npos);
    EXPECT_EQ(platform.printed.find("CUSTOMER,11"), std::string::npos);
    Finish();
}

// The clock runs while the report works: the Esc typed after the first look is seen
// at a later one, and the paper has the records listed before it and nothing more.
TEST_F(SortScreens, EscSeenAtALaterLookEndsTheFullReport) {
    StartOnSortFixture();
    Sort(customers::kName, '2');
    Keys("d");
    Keys("h");
    platform.SetClockStep(5);
    platform.Keys({'d', 'x', key::Esc});
    Idle();
    ASSERT_TRUE(Shows(" Press Any Key To Continue... ")) << platform.Screen();
    EXPECT_TRUE(Shows(" Then routine was aborted...")) << platform.Screen();
    // Counts the records on paper by the mark each one carries. The summary went to the screen
    // only, so nothing else in the printed text adds to the count.
    int printed = 0;
    for (size_t at = platform.printed.find("Rec# "); at != std::string::npos;
         at = platform.printed.find("Rec# ", at + 1))
        ++printed;
    // How many records get through depends on the clock, so only the bounds are fixed: more than
    // one, because the x at the first look does not stop the report, and fewer than all 12,
    // because the Esc does. The count on the screen must agree with the paper exactly.
    EXPECT_GT(printed, 1);
    EXPECT_LT(printed, 12);
    EXPECT_TRUE(Shows(core::PrintedNumber(printed) + " records were displayed. "))
        << platform.Screen();
    EXPECT_EQ(platform.printed.find("records were"), std::string::npos) << platform.printed;
    Finish();
}

TEST_F(SortScreens, APrinterThatFailsStopsTheSummaryWithAMessage) {
    StartOnSortFixture();
    Sort(customers::kName, '2');
    // The printer fails only after the sort, and the tunes are cleared at the same point, so the
    // single tune expected below belongs to the error message.
    platform.SetPrinterReady(false);
    platform.tunes.clear();
    Keys("h");
    EXPECT_TRUE(platform.printed.empty());
    EXPECT_TRUE(Shows(" PRINTER ERROR - THE REPORT WAS NOT PRINTED WHOLE. ")) << platform.Screen();
    EXPECT_EQ(platform.tunes, std::vector<int>{1});
    Key(key::Esc);
    EXPECT_TRUE(AtMainMenu()) << platform.Screen();
}

TEST_F(SortScreens, SummaryPausesOnPAndEndsOnA) {
    StartOnSortFixture();
    Sort(customers::kName, '2');
    // The p is read after the first line, so the listing pauses with CUSTOMER,10 shown and the
    // next name still to come.
    platform.Keys({'d', 'p'});
    Idle();
    EXPECT_TRUE(Shows("Press any key to continue...")) << platform.Screen();
    EXPECT_TRUE(Shows("CUSTOMER,10")) << platform.Screen();
    EXPECT_FALSE(Shows("CUSTOMER,11")) << platform.Screen();
    // The x ends the pause and the a is read after one more line, so CUSTOMER,11 appears and
    // CUSTOMER,6 does not. The count line still says 12, since it tells how many records were
    // sorted and not how many were listed.
    platform.Keys({'x', 'a'});
    Idle();
    EXPECT_TRUE(Shows("CUSTOMER,11")) << platform.Screen();
    EXPECT_TRUE(Shows(" ABORTED... ")) << platform.Screen();
    EXPECT_FALSE(Shows("CUSTOMER,6")) << platform.Screen();
    EXPECT_TRUE(Shows(" 12  Records were sorted")) << platform.Screen();
}

// Clicks: row 13 sorts all records, columns 21-37 of the prompt print the summary,
// columns 53-69 of row 24 leave.
TEST_F(SortScreens, ClicksChooseAsTheKeysDo) {
    StartOnSortFixture();
    Menu('O', customers::kName);
    platform.Click(13, 40);
    Idle();
    platform.Click(9, 25);
    Idle();
    EXPECT_NE(platform.printed.find(" 12  Records were sorted."), std::string::npos);
    platform.Click(24, 60);
    Idle();
    EXPECT_TRUE(AtMainMenu()) << platform.Screen();
}

TEST_F(SortScreens, AWrongChoiceAsksForOneOrTwo) {
    StartOnSortFixture();
    Menu('O', customers::kName);
    EXPECT_EQ(platform.Attribute(12, 30), 9);
    // Cleared so that the list compared below holds only the tune played for the wrong key. The
    // prompt stays open after it, as the Esc at the end shows.
    platform.tunes.clear();
    Keys("x");
    EXPECT_TRUE(Shows("Press '1' or '2'")) << platform.Screen();
    EXPECT_EQ(platform.tunes, std::vector<int>{1});
    Key(key::Esc);
    EXPECT_TRUE(AtMainMenu()) << platform.Screen();
}

struct NothingCase {
    const char* name;
    // True starts on the sort fixture, false on a database without records.
    bool records;
    char which;
};

class NothingToSort : public SortScreens, public ::testing::WithParamInterface<NothingCase> {};

TEST_P(NothingToSort, SaysSoAndReturns) {
    Prepare(GetParam().records ? SortFixture() : std::vector<std::string>{});
    Start();
    // No key is sent after the choice, yet the main menu must be back. Choosing all records of an
    // empty database gives the same message as having no last search.
    Sort(customers::kName, GetParam().which);
    EXPECT_TRUE(Paused(" No Records from Last Search to Sort... ")) << platform.Screen();
    EXPECT_EQ(platform.tunes.back(), 1);
    EXPECT_TRUE(AtMainMenu()) << platform.Screen();
    EXPECT_TRUE(platform.printed.empty());
}

INSTANTIATE_TEST_SUITE_P(Sorts, NothingToSort,
                         ::testing::Values(NothingCase{"no search yet", true, '1'},
                                           NothingCase{"empty database, last search", false, '1'},
                                           NothingCase{"empty database, all records", false, '2'}),
                         headless::CaseName());

class UnroundedFigures : public ::testing::TestWithParam<FiguresCase> {};

TEST_P(UnroundedFigures, ComeFromTheFourSlots) {
    // Runs the same kind of cases as the rounded figures, but through UnroundedFiguresOf.
    // Collected is total less balance, as in 10.004 - 2.006 = 7.998. The tax share goes through
    // single precision: 1E+30 / 1E-30 is 1E+60, beyond what a float can hold, so the share and the
    // tax become infinite.
    ExpectFigures(UnroundedFiguresOf, GetParam());
}

// 12.03 / 212.5 in single precision is .056611765176..., which the 200 collected
// carry as 11.3223530352... of tax (the search report's rounded share gives 11.32).
INSTANTIATE_TEST_SUITE_P(
    Slots, UnroundedFigures,
    ::testing::Values(
        FiguresCase{"part paid",
                    {{3, "212.5"}, {4, "12.5"}, {17, "12.03"}},
                    {212.5, 12.5, 200, 11.322353035211563}},
        FiguresCase{"no total but a balance", {{3, "0"}, {4, "5"}}, {0, 5, -5, -5}},
        FiguresCase{
            "amounts not rounded", {{3, "10.004"}, {4, "2.006"}}, {10.004, 2.006, 7.998, 0}},
        FiguresCase{"a share beyond single precision",
                    {{3, "1E-30"}, {4, "0"}, {17, "1E+30"}},
                    {1e-30, 0, 1e-30, std::numeric_limits<double>::infinity()}},
        FiguresCase{"text that is no number", {{3, "abc"}, {4, "-"}, {17, "x"}}, {0, 0, 0, 0}}),
    headless::CaseName());

// Many equal keys in a shuffled table: the order is that of the whole field, and of
// the record number among equal fields.
TEST(OrderSortTable, OrdersByKeyThenTheRestThenRecordNumber) {
    constexpr int kEntries = 500;
    const int width = customers::kFieldWidths[customers::kName];
    SortTable table;
    table.field = customers::kName;
    table.restWidth = static_cast<size_t>(width - kSortKeyLength);
    // The rests are laid out by record number, with row 0 unused, which is why there is one row
    // more than entries. Sorting can then move the entries while each rest stays where its record
    // number finds it.
    table.rests.assign((kEntries + 1) * table.restWidth, ' ');
    std::vector<std::pair<std::string, int>> expected;
    for (int k = 1; k <= kEntries; ++k) {
        // Multiples of 3 start with "SMITHS", other odd numbers with "SMITH," and the remaining
        // even ones with "~". Records 4 and 8 both become "~A", so only their numbers can order
        // them. The \xFF on every fifth record checks for unsigned comparison: record 15,
        // "SMITHSD\xFF", must follow record 3, "SMITHSD" and blanks, whereas a signed byte would
        // put it first.
        std::string field = (k * 7 % 3 == 0 ? "SMITHS"
                             : k % 2        ? "SMITH,"
                                            : "~") +
                            std::string(1, static_cast<char>('A' + k * 13 % 4)) +
                            (k % 5 == 0 ? "\xFF" : "");
        field.resize(width, ' ');
        SortEntry entry;
        entry.recordNumber = static_cast<int16_t>(k);
        // The field is cut in two: its first kSortKeyLength characters go into the entry, and what
        // is left goes into the row of its record number.
        std::copy_n(field.begin(), kSortKeyLength, entry.key.begin());
        std::copy_n(field.begin() + kSortKeyLength, table.restWidth,
                    table.rests.begin() + k * static_cast<int>(table.restWidth));
        table.entries.push_back(entry);
        expected.emplace_back(field, k);
    }
    std::sort(expected.begin(), expected.end());  // strings compare as unsigned bytes
    OrderSortTable(table);
    // Must hold before the loop, which indexes both lists by the same position.
    ASSERT_EQ(table.entries.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(table.entries[i].recordNumber, expected[i].second) << "at " << i;
}

}  // namespace
}  // namespace lists
