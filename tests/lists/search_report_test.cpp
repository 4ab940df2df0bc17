#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "lists/field_search.h"
#include "search_fixture.h"
#include "support/case_names.h"
#include "support/printed_lines.h"

namespace lists {
namespace {

using headless::At;

namespace key = headless::key;

class Figures : public ::testing::TestWithParam<FiguresCase> {};

TEST_P(Figures, ComeFromTheFourSlots) {
    ExpectFigures(FiguresOf, GetParam());
}

// The tax share is the slot's tax over its total rounded to 7 places: 12.03 / 212.5
// gives .0566118, and 200 collected carry 11.32 of tax.
INSTANTIATE_TEST_SUITE_P(
    Slots, Figures,
    ::testing::Values(
        FiguresCase{"paid in full", {{3, "106"}, {4, "0"}, {17, "6"}}, {106, 0, 106, 6}},
        FiguresCase{
            "part paid", {{3, "212.5"}, {4, "12.5"}, {17, "12.03"}}, {212.5, 12.5, 200, 11.32}},
        FiguresCase{"no total but a balance", {{3, "0"}, {4, "5"}}, {0, 5, -5, -5}},
        FiguresCase{"amounts rounded to cents", {{3, "10.004"}, {4, "2.006"}}, {10, 2.01, 7.99, 0}},
        FiguresCase{"text that is no number", {{3, "abc"}, {4, "-"}, {17, "x"}}, {0, 0, 0, 0}},
        FiguresCase{"empty slot", {}, {0, 0, 0, 0}}),
    headless::CaseName());

const std::string kDashes = std::string(80, '-') + "\r\n";

// On paper the search report lists only the slots whose invoice number is above 0.
TEST(SlotLines, OnPaperOnlySlotsNumberedAbove0) {
    customers::CustomerRecord record;
    // Three of the values fail to be above 0 in different ways: negative, zero, and text that is
    // no number. Only slot 2 may reach the paper.
    for (const auto& [slot, number] :
         std::vector<std::pair<int, std::string>>{{1, "-5"}, {2, "100007"}, {3, "0"}, {4, "abc"}})
        record.summary[customers::SummaryIndex(slot, customers::SlotItem::Number)] = number;
    core::PrintLayout every, numbered;
    LayOutSlots(every, record, true);
    LayOutSlots(numbered, record, false);
    const std::string listed = numbered.Take(), all = every.Take();
    // A slot takes one line, so the newlines count the slots laid out.
    EXPECT_EQ(std::count(listed.begin(), listed.end(), '\n'), 1) << listed;
    EXPECT_EQ(listed.substr(0, 6), "100007") << listed;
    EXPECT_EQ(std::count(all.begin(), all.end(), '\n'), 4) << all;
}

std::string Header(const std::string& heading, const std::string& criteria) {
    // The literals are split because a hex escape takes in every hex digit after it: written
    // together, the escape and the C would be read as one character 0x1BC.
    return "\x1b"
           "C"
           "\x42"  // 66 lines
           "\r\nDATA-BASE SEARCH REPORT\r\n\r\n" +
           At({{1, "Field choice: " + heading}, {43, " Criteria: " + criteria}}) +
           "\r\nCompilation date: 07-04-2026\r\n" + kDashes + "\r\n";
}

// The totals text breaks at the 80th column on paper.
std::string PrintedTotals(const std::string& text) {
    // The text must have at least 80 characters, or substr(80) throws std::out_of_range.
    return text.substr(0, 80) + "\r\n" + text.substr(80) + "\r\n";
}

class SearchReports : public SearchScreens {
  protected:
    // From the results prompt: hard copy or not, then D(isplay) or C(alculate only).
    void Report(bool hardCopy, char kind) {
        Key(hardCopy ? 'H' : 'D');
        EXPECT_TRUE(Shows(" Press (D)isplay and calculate / (C)alculate only. "));
        Key(kind);
    }
    // The key wait at the end, then the end's Esc.
    void Finish() {
        // A failed ASSERT leaves only this helper: Enter is not sent, and the calling test still
        // runs its own checks.
        ASSERT_TRUE(Shows(" Press Any Key To Continue... ")) << platform.Screen();
        Key(key::Enter);
    }
};

TEST_F(SearchReports, HardCopyPrintsTheRecordsAndTheTotals) {
    StartOnFixture();
    Search(customers::kName, "JONES");
    Report(true, 'D');
    Finish();
    const std::string totals =
        " TOTALS:  Invoices $     53.00   Earnings $      0.00   Bal. Due $     53.00    "
        " SALES TAX COLLECTED: $    0.00    NET EARNINGS: $      0.00";
    const std::string& printed = platform.printed;
    EXPECT_EQ(printed.substr(0, Header("NAME/Last,1st: ", "JONES").size()),
              Header("NAME/Last,1st: ", "JONES"));
    // Only slot B holds an invoice; the others are not printed.
    const std::string record =
        At({{1, " JONES,MARY / 1003        "}, {29, "07-01-26"}, {43, "REC#  3 "}}) + "\r\n";
    // Print zones start 14 columns apart; 12 blanks after the 53 in columns 43 and 44 fill the
    // fourth one up to column 56.
    const std::string slotAndFigures =
        "\r\n" + At({{1, "100007"}, {15, "07-01-26"}, {29, "53"}, {43, "53"}}) +
        std::string(12, ' ') + "\r\n" +
        "Invoice Amount: $    53.00  Amount Collected: $     0.00\r\n"
        "Bal. Due $    53.00    Sales Tax collected: $   0.00\r\n" +
        kDashes + "\r\n";
    const std::string end =
        " 1  records were printed. \r\n\r\n" + PrintedTotals(totals + "    ") + "\r\n\x0c\r\n";
    EXPECT_NE(printed.find(Header("NAME/Last,1st: ", "JONES") + record), std::string::npos)
        << printed;
    EXPECT_NE(printed.find(slotAndFigures + end), std::string::npos) << printed;
    EXPECT_EQ(printed.substr(printed.size() - end.size()), end);
    EXPECT_EQ(platform.printJobs, 1);
    EXPECT_TRUE(Shows(" 1  records were displayed. ")) << platform.Screen();
    // The second row is compared to its full width: 140 characters of totals and 20 blanks make
    // two rows of 80, so leftovers of earlier text would show.
    EXPECT_TRUE(Shows(totals.substr(0, 80) + "\n" + totals.substr(80) +
                      std::string(160 - totals.size(), ' ')))
        << platform.Screen();
    Key(key::Esc);
    EXPECT_TRUE(AtMainMenu()) << platform.Screen();
    EXPECT_EQ(customers::Records().currentRecord, 0);
}

// Record 2's slot D has no total and a balance of 5.00: -5.00 collected, all of it tax.
TEST_F(SearchReports, CalculateOnlyPrintsTheTotalsAlone) {
    StartOnFixture();
    Search(customers::kName, "smi");
    Report(true, 'C');
    Finish();
    // Earnings are 106.00 invoiced less 5.00 due. The tax of 1.00 is the other record's 6.00 less
    // 5.00, and 101 - 1 leaves 100 net.
    const std::string totals =
        " TOTALS:  Invoices $    106.00   Earnings $    101.00   Bal. Due $      5.00    "
        " SALES TAX COLLECTED: $    1.00    NET EARNINGS: $    100.00";
    EXPECT_EQ(platform.printed, Header("NAME/Last,1st: ", "SMI") +
                                    " 2  records were calculated.\r\n\r\n" +
                                    PrintedTotals(totals + "    ") + "\r\n\x0c\r\n");
    EXPECT_TRUE(Shows(" 2  records were calculated.")) << platform.Screen();
    EXPECT_TRUE(Shows(totals.substr(0, 80) + "\n" + totals.substr(80))) << platform.Screen();
}

TEST_F(SearchReports, APrinterThatFailsStopsTheReportWithAMessage) {
    StartOnFixture();
    Search(customers::kName, "smi");
    // The printer fails only after the search, and the tunes are cleared so that the exact match
    // below sees the report's alone.
    platform.SetPrinterReady(false);
    platform.tunes.clear();
    Report(true, 'D');
    Finish();
    EXPECT_TRUE(platform.printed.empty());
    EXPECT_TRUE(Shows(" PRINTER ERROR - THE REPORT WAS NOT PRINTED WHOLE. ")) << platform.Screen();
    EXPECT_EQ(platform.tunes, std::vector<int>{1});
    EXPECT_TRUE(Shows(" 0  records were displayed. ")) << platform.Screen();
}

// Without hard copy the listing waits after each record until F makes it fast.
TEST_F(SearchReports, DisplayWaitsAfterEachRecordUntilFast) {
    StartOnFixture();
    Search(kCity, "PEORIA");
    Report(false, 'D');
    EXPECT_TRUE(Shows(At({{1, " CUSTOMER,5 / 1005        07-01-26"}, {43, " Rec#  5 "}})))
        << platform.Screen();
    EXPECT_FALSE(Shows("CUSTOMER,6"));
    // An ordinary key goes on by one record; f, here in lower case, ends the waits, so Finish
    // finds the closing prompt after all 26.
    Key('x');
    EXPECT_TRUE(Shows("CUSTOMER,6 / 1006")) << platform.Screen();
    EXPECT_FALSE(Shows("CUSTOMER,7"));
    Key('f');
    Finish();
    EXPECT_TRUE(Shows(" 26  records were displayed. ")) << platform.Screen();
    EXPECT_TRUE(platform.printed.empty());
}

TEST_F(SearchReports, EscAbortsTheListing) {
    StartOnFixture();
    Search(kCity, "PEORIA");
    Report(false, 'D');
    // Esc comes at the wait after the first record, which has already been counted.
    Key(key::Esc);
    Finish();
    EXPECT_TRUE(Shows(" 1  records were displayed. ")) << platform.Screen();
    EXPECT_TRUE(Shows(" Then routine was aborted...")) << platform.Screen();
}

// The paper is as far as the screen whenever the listing waits: at a pause, and after
// each record once S has made it slow.
TEST_F(SearchReports, WaitsFindTheRecordsListedSoFarPrinted) {
    StartOnFixture();
    Search(kCity, "PEORIA");
    Key('H');
    platform.Keys({'D', 'p'});
    Idle();
    ASSERT_TRUE(Shows(" PRESS <Enter> To CONTINUE... ")) << platform.Screen();
    EXPECT_NE(platform.printed.find(" CUSTOMER,5 / 1005 "), std::string::npos) << platform.printed;
    EXPECT_EQ(platform.printed.find("CUSTOMER,6"), std::string::npos) << platform.printed;
    // S is read after record 6; record 7 is the first to wait for a key.
    platform.Keys({key::Enter, 's'});
    Idle();
    EXPECT_NE(platform.printed.find(" CUSTOMER,7 / 1007 "), std::string::npos) << platform.printed;
    EXPECT_EQ(platform.printed.find("CUSTOMER,8"), std::string::npos) << platform.printed;
    Key('x');
    EXPECT_NE(platform.printed.find(" CUSTOMER,8 / 1008 "), std::string::npos) << platform.printed;
    EXPECT_EQ(platform.printed.find("CUSTOMER,9"), std::string::npos) << platform.printed;
    Key('f');
    Finish();
    EXPECT_TRUE(Shows(" 26  records were displayed. ")) << platform.Screen();
    EXPECT_NE(platform.printed.find(" 26  records were printed. "), std::string::npos);
}

TEST_F(SearchReports, DisplayLastBeforeAnySearchListsNothing) {
    StartOnFixture();
    Menu('S', kDisplayLast);
    Report(false, 'D');
    Finish();
    EXPECT_TRUE(Shows(" 0  records were displayed. ")) << platform.Screen();
}

TEST_F(SearchReports, DisplayLastListsTheLastResultAgain) {
    StartOnFixture();
    Search(customers::kName, "smi");
    // Leaving the results does not drop them: the menu's display of the last result finds the same
    // two records.
    Leave();
    Menu('S', kDisplayLast);
    Report(false, 'C');
    Finish();
    EXPECT_TRUE(Shows(" 2  records were calculated.")) << platform.Screen();
}

// A fast listing draws its records only when the terminal is to show them; its
// screen at the end is the one the listing waiting after each record leaves.
TEST_F(SearchReports, AFastListingEndsOnTheScreenOfOneRecordAtATime) {
    StartOnFixture();
    Search(kCity, "PEORIA");
    Report(false, 'D');
    for (int record = 1; record <= 26; ++record) Key('x');
    ASSERT_TRUE(Shows(" Press Any Key To Continue... ")) << platform.Screen();
    const std::string oneAtATime = platform.Screen();
    Key(key::Enter);
    Key(key::Esc);
    ASSERT_TRUE(AtMainMenu()) << platform.Screen();
    Menu('S', kDisplayLast);
    Report(false, 'D');
    Key('f');
    ASSERT_TRUE(Shows(" Press Any Key To Continue... ")) << platform.Screen();
    EXPECT_EQ(platform.Screen(), oneAtATime);
}

}  // namespace
}  // namespace lists
