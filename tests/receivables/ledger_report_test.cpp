// The ledger reports as the user runs them: the utility on its own thread over ledger
// files written here, and once each through the main menu's Acct and Util rows.
#include "receivables/ledger_report.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "console/console.h"
#include "customers/record_screens_fixture.h"
#include "support/case_names.h"
#include "support/headless.h"
#include "support/printed_lines.h"

namespace receivables {
namespace {

using headless::At;

namespace key = headless::key;

// The three lines of an entry: date, account, amount; method, invoice, record; shares.
std::string Entry(const std::string& date, const std::string& account, const std::string& amount,
                  const std::string& record, const std::string& nonTaxable,
                  const std::string& taxable, const std::string& tax,
                  const std::string& method = "CHECK 1234") {
    // The invoice is the same 100001 for each entry; the expected listings below look for it in
    // their invoice column.
    return "\"" + date + "\"\"" + account + "\"\"" + amount + "\"\r\n\"" + method +
           "\"\"100001\"\"" + record + "\"\r\n\"" + nonTaxable + "\"\"" + taxable + "\"\"" + tax +
           "\"\r\n";
}

// A payment of 106: 40 not taxable, 60 taxable and 6 of tax.
std::string Payment(const std::string& date, const std::string& account = "33002      ",
                    const std::string& record = "2") {
    // The default account carries trailing blanks, which the reports must drop: the listings
    // expect plain 33002.
    return Entry(date, account, "106", record, "40", "60", "6");
}

const std::string kDashes = std::string(80, '-') + "\r\n";

// Runs the utility on the platform's thread and plays the user from the test's own. Start brings
// it to the source prompt, Choose answers one round of questions, and each key sent through Key
// waits until the utility asks for input again, so the screen can be read without a race.
class LedgerReport : public ::testing::Test {
  protected:
    // The thread reaches marks_ through this, so it has to end before the members are destroyed;
    // marks_, declared last, would be the first to go.
    void TearDown() override { platform.Stop(); }

    // The utility past its title, at the choice of source.
    void Start(std::vector<int16_t> marks = std::vector<int16_t>(10, 0)) {
        // The marks move into the fixture because the lambda runs on another thread and can still
        // need them after Start has returned and its parameter is gone.
        marks_ = std::move(marks);
        platform.Start([this] {
            LedgerReportUtility(marks_);
            return 0;
        });
        Idle();
        // A failed ASSERT leaves only Start itself, which is why the tests wrap the call in
        // ASSERT_NO_FATAL_FAILURE.
        ASSERT_TRUE(Shows("Orvane 5.7 ACCOUNTS RECEIVED REPORTS UTILITY")) << platform.Screen();
        Key(key::Enter);
        ASSERT_TRUE(Shows("Press (L)ast search,  (A)ll files,  or  <Esc> to EXIT."))
            << platform.Screen();
    }
    // Source, account filter (empty: all files), period and output.
    void Choose(char source, const std::string& account, const std::string& period, char output) {
        // The source and the account choice are single keys without Enter; the account text and
        // the period go through Type, which adds it.
        Key(source);
        if (account.empty()) {
            Key('A');
        } else {
            Key('S');
            Type(account);
        }
        // Two characters mean a full year: "26" is sent as F, Enter, 26, Enter, while "06/26" is
        // typed at once. A four-digit year would take the wrong branch here, so the test that
        // needs one presses its own keys.
        if (period.size() == 2) {
            Type("F");
            Type(period);
        } else {
            Type(period);
        }
        ASSERT_TRUE(Shows("type `p` for print-out or <Enter> for display")) << platform.Screen();
        Key(output);
    }

    // WaitIdle is true while the utility waits for a key and false once it has ended, so this also
    // fails when a key ends the utility unexpectedly.
    void Idle() { ASSERT_TRUE(platform.WaitIdle()) << platform.Screen(); }
    void Key(int16_t code) {
        platform.Key(code);
        Idle();
    }
    void Type(std::string_view text) {
        platform.Type(text);
        Key(key::Enter);
    }
    bool Shows(std::string_view text) const {
        return platform.Screen().find(text) != std::string::npos;
    }
    // Searches the screens kept from the utility's pauses, for messages that may be gone from the
    // live screen by the time it waits for a key.
    bool Paused(std::string_view text) const {
        for (const std::string& screen : platform.pauseScreens)
            if (screen.find(text) != std::string::npos) return true;
        return false;
    }
    bool AtSourcePrompt() const {
        return Shows("Press (L)ast search,  (A)ll files,  or  <Esc> to EXIT.");
    }

    // Declared before the platform, so the folder with the ledger files is made first and removed
    // last.
    headless::WorkFolder folder;
    headless::Platform platform;
    // Indexed by record number; a nonzero entry marks the record for the last search. Start's
    // default of ten zeros marks none.
    std::vector<int16_t> marks_;
};

// The heading of the month 06/26 on paper, up to its first entry.
std::string JuneHeading() {
    return "\r\n\r\nAccounts received activity for 06/26  \r\n" + kDashes +
           At({{1, "Non-taxable"}, {16, "Taxable"}, {26, " Tax"}, {40, "Pymt."}, {57, "Rec #"}}) +
           "\r\n\r\r\n";
}

// The paper of one month, byte for byte: header, two entries (one a debit), totals.
TEST_F(LedgerReport, AMonthOnPaper) {
    folder.Write("0626.dat", Payment("061526") + Entry("062026", "a123       ", "-25", "17", "-10",
                                                       "-12.5", "-2.5", "RETURNED CHECK"));
    ASSERT_NO_FATAL_FAILURE(Start());
    Choose('A', "", "06/26", 'p');
    EXPECT_TRUE(AtSourcePrompt()) << platform.Screen();
    const std::string expected =
        JuneHeading() + At({{1, "061526"}, {16, "33002"}, {48, "100001"}, {57, " 2 "}}) +
        "\r\n$   40.00  $   60.00    $    6.00    $  106.00    CHECK 1234\r\n\r\r\n" +
        At({{1, "062026"}, {16, "A123"}, {48, "100001"}, {57, " 17 "}}) +
        "\r\n$  -10.00  $  -12.50    $   -2.50    $  -25.00    RETURNED CHECK\r\n\r\r\n" +
        std::string(75, '-') + "\r\n   TOTALS:\r\n" +
        "$   30.00  $   47.50    $    3.50    $   81.00\r\n\r\r\n\r\r\n\r\r\n\x0c\r\n";
    EXPECT_EQ(platform.printed, expected);
    EXPECT_EQ(platform.printJobs, 1);
}

// A month longer than the part the printer is handed at a time: every entry once, in
// order, one header and one job.
TEST_F(LedgerReport, ALongMonthGoesToThePrinterWhole) {
    constexpr int kEntries = 700;
    std::string file, entries;
    for (int i = 1; i <= kEntries; ++i) {
        const std::string record = std::to_string(i);
        file += Payment("061526", "33002      ", record);
        entries += At({{1, "061526"}, {16, "33002"}, {48, "100001"}, {57, " " + record + " "}}) +
                   "\r\n$   40.00  $   60.00    $    6.00    $  106.00    CHECK 1234\r\n\r\r\n";
    }
    folder.Write("0626.dat", file);
    ASSERT_NO_FATAL_FAILURE(Start());
    Choose('A', "", "06/26", 'p');
    EXPECT_TRUE(AtSourcePrompt()) << platform.Screen();
    const std::string expected =
        JuneHeading() + entries + std::string(75, '-') + "\r\n   TOTALS:\r\n" +
        "$28000.00  $42000.00    $ 4200.00    $74200.00\r\n\r\r\n\r\r\n\r\r\n\x0c\r\n";
    ASSERT_GT(expected.size(), 64u * 1024);
    EXPECT_EQ(platform.printed, expected);
    EXPECT_EQ(platform.printJobs, 1);
}

// Texts too long for their columns, a figure too wide for its picture and a control
// character: each goes on as the print layout puts it, the next entry at its columns.
TEST_F(LedgerReport, EntriesThatDoNotFitTheirColumnsOnPaper) {
    folder.Write("0626.dat",
                 Entry("06152026-LATE-ENTRY", "33002      ", "106", "2", "40", "60", "6") +
                     Entry("061626", std::string(34, 'B'), "106", "3", "40", "60", "6") +
                     Entry("061726", "33002", "106", "4", "1234567", "60", "6",
                           "CHECK\x01" + std::string(40, 'M')) +
                     Payment("061826"));
    ASSERT_NO_FATAL_FAILURE(Start());
    Choose('A', "", "06/26", 'p');
    EXPECT_TRUE(AtSourcePrompt()) << platform.Screen();
    const std::string figures = "$   40.00  $   60.00    $    6.00    $  106.00    ";
    const std::string expected =
        "\r\n\r\nAccounts received activity for 06/26  \r\n" + kDashes +
        At({{1, "Non-taxable"}, {16, "Taxable"}, {26, " Tax"}, {40, "Pymt."}, {57, "Rec #"}}) +
        "\r\n\r\r\n06152026-LATE-ENTRY\r\n" + At({{16, "33002"}, {48, "100001"}, {57, " 2 "}}) +
        "\r\n" + figures + "CHECK 1234\r\n\r\r\n" +
        At({{1, "061626"}, {16, std::string(34, 'B')}}) + "\r\n" +
        At({{48, "100001"}, {57, " 3 "}}) + "\r\n" + figures + "CHECK 1234\r\n\r\r\n" +
        At({{1, "061726"}, {16, "33002"}, {48, "100001"}, {57, " 4 "}}) +
        "\r\n$%1234567.00  $   60.00    $    6.00    $  106.00    \r\nCHECK " +
        std::string(40, 'M') + "\r\n\r\r\n" +
        At({{1, "061826"}, {16, "33002"}, {48, "100001"}, {57, " 2 "}}) + "\r\n" + figures +
        "CHECK 1234\r\n\r\r\n" + std::string(75, '-') + "\r\n   TOTALS:\r\n" +
        "$%1234687.00  $  240.00    $   24.00    $  424.00\r\n\r\r\n\r\r\n\r\r\n\x0c\r\n";
    EXPECT_EQ(platform.printed, expected);
}

// Months 01-12 of 26 but March; May ends inside an entry, July holds a debit too.
// The paper is one job: the months, a form feed, then the yearly totals of the
// complete entries (eleven payments of 106 and a debit of 25).
TEST_F(LedgerReport, AFullYearCountsTheCompleteEntriesOfTheMonthsFound) {
    for (int m = 1; m <= 12; ++m) {
        if (m == 3) continue;
        const std::string mm = (m < 10 ? "0" : "") + std::to_string(m);
        std::string bytes = Payment(mm + "0126");
        // Four of the nine items. 999 stands in the amount's place and occurs nowhere else, so
        // finding it on paper would mean the cut entry was listed.
        if (m == 5) bytes += "\"051526\"\"33002      \"\"999\"\r\n\"CHECK 99\"";
        if (m == 7) bytes += Entry("071526", "33002", "-25", "2", "-10", "-12.5", "-2.5");
        folder.Write(mm + "26.dat", bytes);
    }
    ASSERT_NO_FATAL_FAILURE(Start());
    Choose('A', "", "26", 'p');
    // The run goes on to the later months after this message, so it is looked for among the pause
    // screens and not on the final one.
    EXPECT_TRUE(Paused("No file for 03/26 exists.")) << "the missing month is told";
    ASSERT_TRUE(Shows(" Press Any Key To Continue... ")) << platform.Screen();
    Key(key::Enter);
    EXPECT_TRUE(AtSourcePrompt()) << platform.Screen();

    const std::string& printed = platform.printed;
    EXPECT_EQ(platform.printJobs, 1);
    // Eleven payments and July's debit: 440 - 10 = 430, 660 - 12.5 = 647.5, 66 - 2.5 = 63.5 and
    // 1166 - 25 = 1141. May's first entry is complete and counts.
    const std::string yearly = kDashes + "Yearly totals:\r\n" +
                               "$   430.00  $   647.50    $   63.50    $  1141.00    \r\r\n" +
                               kDashes + "\x0c\r\n";
    const std::string end = "\r\r\n\r\r\n\r\r\n\x0c\r\n" + yearly;
    ASSERT_GE(printed.size(), end.size());
    EXPECT_EQ(printed.substr(printed.size() - end.size()), end) << printed;
    EXPECT_EQ(printed.find("03/26"), std::string::npos);
    EXPECT_NE(printed.find("NOTE: 0526.dat ends inside an entry; it is left out of the totals."),
              std::string::npos);
    EXPECT_EQ(printed.find("999"), std::string::npos) << "the cut entry is not listed";
    EXPECT_NE(printed.find("$   30.00  $   47.50    $    3.50    $   81.00\r\n"), std::string::npos)
        << "July's totals count the debit negative";
    // The first form feed must be the one right before the yearly totals; the 3 is its own length
    // with the line end. An earlier one would mean that a month had closed the listing by itself.
    EXPECT_EQ(printed.find("\x0c"), printed.size() - yearly.size() - 3) << "one listing";
}

// The filter text anywhere in the account: 12 is in A123 and 512, not in 33002. On the
// screen the header stays and the entries scroll below it; the totals wait for a key.
TEST_F(LedgerReport, TheAccountFilterFindsItsTextAnywhere) {
    folder.Write("0626.dat", Payment("061526", "12") + Payment("061626", "33002") +
                                 Payment("061726", "a123") + Payment("061826", "512"));
    ASSERT_NO_FATAL_FAILURE(Start());
    // The filter is typed with a trailing blank that must not take part in the search, or A123 and
    // 512 would not match; the title shows it without the blank.
    Choose('A', "12 ", "06/26", key::Enter);
    EXPECT_EQ(platform.Row(1).substr(0, 41), "Accounts received activity for 06/26   12");
    EXPECT_EQ(platform.Text(2, 1, 80), std::string(80, '-'));
    // The screen has its own columns: Tax, Pymt. and Rec # stand at 28, 42 and 55, where the paper
    // has 26, 40 and 57.
    std::string headings =
        At({{1, "Non-taxable"}, {16, "Taxable"}, {28, " Tax"}, {42, "Pymt."}, {55, "Rec #"}});
    headings.resize(80, ' ');
    EXPECT_EQ(platform.Row(3), headings);
    for (const auto& [date, account] : std::vector<std::pair<std::string, std::string>>{
             {"061526", "12"}, {"061726", "A123"}, {"061826", "512"}})
        EXPECT_TRUE(Shows(At({{1, date}, {15, account}, {29, "100001"}, {43, " 2 "}})))
            << account << platform.Screen();
    EXPECT_FALSE(Shows("33002"));
    EXPECT_TRUE(Shows("   TOTALS")) << platform.Screen();
    // Three of the four payments match, so each total is three times its share: 120, 180, 18 and
    // 318.
    EXPECT_TRUE(
        Shows(At({{1, "$  120.00"}, {13, "$  180.00"}, {26, "$   18.00"}, {39, "$  318.00"}})))
        << platform.Screen();
    EXPECT_TRUE(Shows(" Press Any Key To Continue... "));
    Key(key::Enter);
    EXPECT_TRUE(AtSourcePrompt()) << platform.Screen();
    EXPECT_TRUE(platform.printed.empty());
}

// The last search's marks: record 2 only. Record numbers outside the marks, negative
// or garbled name no marked record; garbled amounts count 0.
TEST_F(LedgerReport, TheLastSearchTakesTheMarkedRecordsOnly) {
    folder.Write("0626.dat", Payment("061526", "A1", "2") + Payment("061526", "A2", "3") +
                                 Payment("061526", "A3", "99999") + Payment("061526", "A4", "-1") +
                                 Payment("061526", "A5", "abc") +
                                 Entry("061526", "A6", "ten", "2", "x", "", "-", "CASH"));
    // Four marks cover record numbers 0 to 3. A2's number 3 is inside but unmarked, 99999 and -1
    // fall outside and must not be used as an index, and abc reads as 0, which is unmarked too.
    std::vector<int16_t> marks(4, 0);
    marks[2] = -1;
    ASSERT_NO_FATAL_FAILURE(Start(marks));
    Choose('L', "", "06/26", 'p');
    const std::string& printed = platform.printed;
    EXPECT_NE(printed.find("A1"), std::string::npos);
    EXPECT_NE(printed.find("$    0.00  $    0.00    $    0.00    $    0.00    CASH"),
              std::string::npos);
    for (const char* other : {"A2", "A3", "A4", "A5"})
        EXPECT_EQ(printed.find(other), std::string::npos) << other;
    // A6 is listed, since its record 2 is marked, but adds nothing, so the totals are those of A1
    // alone.
    EXPECT_NE(printed.find("$   40.00  $   60.00    $    6.00    $  106.00\r\n"), std::string::npos)
        << printed;
}

// A file without entries: header and zero totals, on paper and on the screen.
TEST_F(LedgerReport, AnEmptyFileGivesZeroTotals) {
    // An empty file differs from a missing one: it gets a report, not the "No file" message.
    folder.Write("0626.dat", "");
    ASSERT_NO_FATAL_FAILURE(Start());
    Choose('A', "", "06/26", 'p');
    EXPECT_NE(platform.printed.find("Accounts received activity for 06/26"), std::string::npos);
    EXPECT_NE(platform.printed.find("$    0.00  $    0.00    $    0.00    $    0.00\r\n"),
              std::string::npos);
    // The printed report has gone back to the source prompt without waiting for a key, so a second
    // round can start at once in the same run.
    Choose('A', "", "06/26", key::Enter);
    EXPECT_TRUE(Shows("Accounts received activity for 06/26"));
    EXPECT_TRUE(
        Shows(At({{1, "$    0.00"}, {13, "$    0.00"}, {26, "$    0.00"}, {39, "$    0.00"}})))
        << platform.Screen();
}

struct PeriodCase {
    const char* name;
    std::string period;  // two characters: a full year
    std::string message;
};

// LedgerReport is already a gtest Test, so the parameter comes in through WithParamInterface;
// TestWithParam would bring a second Test base.
class MissingFiles : public LedgerReport, public ::testing::WithParamInterface<PeriodCase> {};

TEST_P(MissingFiles, AreToldWithTheirLabel) {
    // June 88 is the one month on disk. "6/88" must still miss it for want of the zero, and the
    // full year 88 misses the other months, of which the last, 12/88, is checked.
    folder.Write("0688.dat", Payment("060188"));
    ASSERT_NO_FATAL_FAILURE(Start());
    Choose('A', "", GetParam().period, 'p');
    EXPECT_TRUE(Paused(std::string(24, ' ') + GetParam().message)) << platform.Screen();
    EXPECT_EQ(platform.tunes.front(), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Periods, MissingFiles,
    ::testing::Values(PeriodCase{"month without its zero", "6/88", "No file for 6//88 exists."},
                      PeriodCase{"another year", "06/89", "No file for 06/89 exists."},
                      PeriodCase{"months of a full year", "88", "No file for 12/88 exists."}),
    headless::CaseName());

// Each full year shows its own totals; a four-digit year counts by its last two digits.
TEST_F(LedgerReport, TwoFullYearsEachShowTheirOwnTotals) {
    folder.Write("0688.dat", Payment("060188"));
    folder.Write("0689.dat", Payment("060189") + Payment("060289"));
    ASSERT_NO_FATAL_FAILURE(Start());
    for (const auto& [year, payments] : std::vector<std::pair<std::string, std::string>>{
             {"1988", "$   106.00"}, {"89", "$   212.00"}}) {
        // The first A takes all files as the source, the second all accounts. Choose is not used
        // because it would type 1988 without the F before it.
        Key('A');
        Key('A');
        Type("F");
        Type(year);
        // Chooses the display, which stops at June's totals until the next key.
        Key(key::Enter);
        Key(key::Enter);  // June's totals
        ASSERT_TRUE(Shows("Yearly Totals:")) << platform.Screen();
        // At pads up to column 39, and substr(38) cuts that padding off, so only the amount is
        // searched for. Totals carried over from the first year would show 318 for the second
        // instead of 212.
        EXPECT_TRUE(Shows(At({{39, payments}}).substr(38))) << year << platform.Screen();
        Key(key::Enter);
        EXPECT_TRUE(AtSourcePrompt()) << platform.Screen();
    }
}

struct LeavingCase {
    const char* name;
    std::vector<int16_t> keys;
};

class Leaving : public LedgerReport, public ::testing::WithParamInterface<LeavingCase> {};

TEST_P(Leaving, EndsTheUtility) {
    ASSERT_NO_FATAL_FAILURE(Start());
    // Sent straight to the platform, since the fixture's Key asserts that the utility is waiting
    // again, and the last key here ends it.
    for (const int16_t code : GetParam().keys) platform.Key(code);
    EXPECT_FALSE(platform.WaitIdle()) << platform.Screen();
    EXPECT_TRUE(platform.Finished());
    EXPECT_TRUE(Paused("Returning to Orvane 5.7")) << platform.Screen();
}

// The lower-case a shows that the answers are taken in either case; the other tests type capitals.
INSTANTIATE_TEST_SUITE_P(Answers, Leaving,
                         ::testing::Values(LeavingCase{"Esc at the source", {key::Esc}},
                                           LeavingCase{"Esc at the account", {'a', key::Esc}},
                                           LeavingCase{"no period", {'a', 'a', key::Enter}}),
                         headless::CaseName());

TEST_F(LedgerReport, WrongKeysAreRefusedAndAskedAgain) {
    ASSERT_NO_FATAL_FAILURE(Start());
    Key('x');
    EXPECT_TRUE(Shows("Press 'L' or 'A' or <Esc>"));
    EXPECT_EQ(platform.Attribute(14, 28), console::MakeAttribute(26, 0));
    Key(key::Enter);
    EXPECT_TRUE(AtSourcePrompt());
    Key('A');
    Key('x');
    EXPECT_TRUE(Shows("Press 'A' or 'S'"));
    Key(key::Enter);
    EXPECT_TRUE(Shows("Press (S)earch Acct. #,  (A)ll files,  or  <Esc> to EXIT."));
    Key('S');
    Type("");  // no account number: the dialogue starts again
    EXPECT_TRUE(AtSourcePrompt()) << platform.Screen();
    // One tune for each of the two refused keys; the empty account number sounds none.
    EXPECT_EQ(platform.tunes, (std::vector<int>{1, 1}));
}

// The printer fails: the report stops with a message, no more is sent.
TEST_F(LedgerReport, APrinterThatFailsIsTold) {
    // Two months are on disk, so a run that went on after January's failure would have February
    // left to print.
    folder.Write("0126.dat", Payment("010126"));
    folder.Write("0226.dat", Payment("020126"));
    platform.SetPrinterReady(false);
    ASSERT_NO_FATAL_FAILURE(Start());
    Choose('A', "", "26", 'p');
    EXPECT_TRUE(Shows(" PRINTER ERROR - THE REPORT WAS NOT PRINTED WHOLE. ")) << platform.Screen();
    EXPECT_TRUE(platform.printed.empty());
    Key(key::Enter);
    EXPECT_TRUE(AtSourcePrompt()) << platform.Screen();
}

// The main menu's two ways in, both with the last search: none since start-up marks
// nothing, so the last search lists nothing; all files list the entry.
class LedgerFromMenu : public customers::RecordScreens {};

TEST_F(LedgerFromMenu, AcctRowTwoAndUtilRowSevenRunTheUtility) {
    Prepare({headless::Customer("33002", "ADAMS,ANN")});
    folder.Write("STOCK.DAT", "");
    // The payment names record 1, and only the lack of a mark keeps it out of the last search.
    folder.Write("0626.dat", Payment("061526", "33002", "1"));
    Start();
    for (const auto& [column, row, source] :
         std::vector<std::tuple<char, int, char>>{{'A', 2, 'L'}, {'U', 7, 'A'}}) {
        Menu(column, row);
        ASSERT_TRUE(Shows("Orvane 5.7 ACCOUNTS RECEIVED REPORTS UTILITY")) << platform.Screen();
        Key(key::Enter);
        Key(source);
        Key('A');
        platform.Type("06/26");
        // The first Enter ends the period, the second chooses the display.
        Key(key::Enter);
        Key(key::Enter);
        EXPECT_EQ(Shows("33002"), source == 'A') << platform.Screen();
        const std::string totals =
            source == 'A'
                ? At({{1, "$   40.00"}, {13, "$   60.00"}, {26, "$    6.00"}, {39, "$  106.00"}})
                : At({{1, "$    0.00"}, {13, "$    0.00"}, {26, "$    0.00"}, {39, "$    0.00"}});
        EXPECT_TRUE(Shows(totals)) << platform.Screen();
        // Enter leaves the totals for the source prompt, and Esc there ends the utility, which
        // must lead back to the main menu before the next way in is tried.
        Key(key::Enter);
        Key(key::Esc);
        EXPECT_TRUE(AtMainMenu()) << platform.Screen();
    }
}

}  // namespace
}  // namespace receivables
