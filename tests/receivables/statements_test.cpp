// The sTatement column's three reports on a small shop, run from the main menu on
// 07-04-2026: the printed bytes and the screens.
#include <gtest/gtest.h>

#include <cstdio>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "customers/record_screens_fixture.h"
#include "support/printed_lines.h"

namespace receivables {
namespace {

using headless::LineAt;

namespace key = headless::key;
using headless::RecordImage;

// The values are the rows of the column opened with 'T', as Menu takes them, so a change in the
// menu's order must be made here too.
enum Row { kManagement = 1, kBatch = 2, kIndividual = 3 };

// The slot fields of invoice slot 1..4 (number, date, total, balance).
headless::Fields Slot(int slot, const std::string& number, const std::string& date,
                      const std::string& total, const std::string& balance) {
    // Slots lie four fields apart, counted from 1: slot 1 fills fields 1 to 4, slot 2 fields 5 to
    // 8 and slot 4 fields 13 to 16. These numbers are apart from the customer fields 1 to 6, which
    // Record passes in a separate set.
    const int first = 4 * slot - 3;
    return {{first, number}, {first + 1, date}, {first + 2, total}, {first + 3, balance}};
}

// Joins the fields of several slots into the one set that Record takes. Different slot numbers
// give different field numbers, so nothing collides as long as a test names each slot once.
headless::Fields Slots(std::initializer_list<headless::Fields> slots) {
    headless::Fields all;
    for (const headless::Fields& slot : slots) all.insert(slot.begin(), slot.end());
    return all;
}

std::string Record(const std::string& account, const std::string& name, const std::string& company,
                   const headless::Fields& slots) {
    // The address is the same in every record, which lets Address below write it as a fixed text.
    // Changing it here without changing it there breaks the comparisons of whole statements.
    return RecordImage({{1, "01-02-26"},
                        {2, account},
                        {3, name},
                        {4, company},
                        {5, "9 OAK ST"},
                        {6, "PEORIA IL 61602"}},
                       slots);
}

// Balances 12.50 current, -5.00 over 60 days, 0 and 0.004: two invoices, net 7.50.
std::string Jones() {
    // On 07-04-26 the invoice of 06-20 is 14 days old and counts as current, and the one of 05-01
    // is 64 days old and counts as over 60. The balances 0 and 0.004 both come to 0.00 in cents:
    // their invoices are not listed, and their totals of 20 and 9 stay out of the statement's
    // 80.00.
    return Record("501", "JONES,AL", "XRAY SHOP",
                  Slots({Slot(1, "100011", "06-20-26", "50", "12.50"),
                         Slot(2, "100012", "05-01-26", "30", "-5.00"),
                         Slot(3, "100013", "06-01-26", "20", "0"),
                         Slot(4, "100014", "06-01-26", "9", "0.004")}));
}

// Smith's invoices fill two records of account 501: net 120.00. Jones has the same
// account under other initials, Zed's invoices net to zero, and the last two accounts
// are one apart above 16,777,216, where single floats no longer tell them apart.
std::vector<std::string> Shop() {
    // The net balances are 120.00, 7.50, 0.00, 1.00 and 2.00, together the 130.50 that the batch
    // test expects. Smith's second invoice, of 02-01, is 153 days old and falls in the oldest age.
    // 16777217 stored as a single float becomes 16777216, so a comparison in floats would merge
    // the last two customers. The deleted record at the end must add no statement.
    return {Record("501", "SMITH,JO", "ACME TV", Slot(1, "100001", "06-20-26", "40", "40")),
            Record("501", "SMITH,JO", "ACME TV", Slot(2, "100002", "02-01-26", "80", "80")),
            Jones(),
            Record("900", "ZED,AL", "",
                   Slots({Slot(1, "100021", "06-30-26", "10", "10"),
                          Slot(2, "100022", "06-30-26", "10", "-10")})),
            Record("16777216", "BIG,ONE", "", Slot(1, "100031", "06-30-26", "1", "1")),
            Record("16777217", "CAT,TWO", "", Slot(1, "100032", "06-30-26", "2", "2")),
            headless::DeletedRecord()};
}

// The margins centre each line on 80 columns, a half going to the even number: 11 characters leave
// 34.5 and get 34 blanks, 9 leave 35.5 and get 36, and 3 leave 38.5 and get 38.
const std::string kCompanyHeader = std::string(34, ' ') + "ACME REPAIR\r\n" + std::string(36, ' ') +
                                   "1 MAIN ST\r\n" + std::string(38, ' ') + "TOWN\r\n" +
                                   std::string(38, ' ') + "555\r\n\r\n";
// The blank line after the dots is sent as two carriage returns and a line feed, unlike the plain
// line ends elsewhere. The tests compare bytes, so the difference must be kept.
const std::string kDots = std::string(80, '.') + "\r\n\r\r\n";
// The literal is split because C is also a hexadecimal digit: written in one piece, the first
// escape would run on into it and no longer mean the ESC byte.
const std::string kFormLength =
    "\x1b"
    "C"
    "\x42";  // 66 lines

std::string Address(const std::string& account, const std::string& name,
                    const std::string& company) {
    // Brings a field to its exact width behind a margin of 28 blanks. A shorter text is filled
    // with blanks, so "501" takes 11 columns, and a longer one is cut, as the printed blanks after
    // each field are part of the comparison.
    auto line = [](std::string field, size_t width) {
        field.resize(width, ' ');
        return std::string(28, ' ') + field + "\r\n";
    };
    return line(account, 11) + line(name, 19) + line(company, 30) + line("9 OAK ST", 30) +
           line("PEORIA IL 61602", 27) + kDots;
}

size_t Count(const std::string& text, const std::string& part) {
    size_t count = 0;
    // The search goes on one character after each find, so overlapping finds would be counted too.
    // The headings and names searched for here cannot overlap themselves.
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

class Statements : public customers::RecordScreens {
  protected:
    // The clock at 09:30:00 on the main menu, whatever the start-up's pauses took.
    void StartOn(const std::vector<std::string>& records) {
        Prepare(records);
        Start();
        // The ages of the invoices and the printed date and time follow from this moment, so
        // moving it changes the expected age columns as well as the headings.
        platform.SetNow({2026, 7, 4, 9, 30, 0});
    }
    // The row, then the statement date typed at its prompt.
    void Open(Row row, const std::string& date = "07-04-26") {
        // Serves the batch and the individual report, which ask for a statement date. The
        // management report asks for none, and its tests call Menu directly.
        Menu('T', row);
        platform.Type(date);
        Key(key::Enter);
    }
    // Expects the screen to stand at the any-key prompt, either after Open or after A for another
    // account. The first Enter is used up there, before the account is typed.
    void PrintStatementOf(const std::string& account) {
        Key(key::Enter);  // any key to print
        platform.Type(account);
        Key(key::Enter);
    }
};

// The heads share their columns with the invoice lines and the totals: an amount at column 51
// stands under PAST 60. The invoice number and the amount start one column to the left of their
// heads, since the number is printed with a blank before it and the amount with its dollar sign.
const std::string kBatchColumnHeads = LineAt({{2, "Date"},
                                              {11, "INVOICE"},
                                              {21, "Amount"},
                                              {31, "PAST 120"},
                                              {41, "PAST 90"},
                                              {51, "PAST 60"},
                                              {61, "PAST 30"},
                                              {71, "CURRENT"}}) +
                                      "\r\n";

std::string BatchHeading(const std::string& account, const std::string& name,
                         const std::string& company) {
    // Close to IndividualHeading but not the same in bytes: here the date is followed by three
    // blanks and the blank lines are plain line ends. The two cannot be merged without losing what
    // the tests compare.
    return kCompanyHeader + std::string(80, '_') + "\r\n\r\n\r\n" + std::string(34, ' ') +
           "STATEMENT:\r\n" + std::string(28, ' ') + "Date prepared: 07-04-26   \r\n\r\n" + kDots +
           Address(account, name, company) + kBatchColumnHeads;
}

TEST_F(Statements, BatchPrintsOneStatementPerCustomerGroupWithItsAging) {
    StartOn(Shop());
    Open(kBatch);
    EXPECT_TRUE(Shows(" SORT DONE... Be sure printer is online...")) << platform.Screen();
    Key(key::Enter);
    ASSERT_TRUE(Shows(" Press <Esc> key for main menu...")) << platform.Screen();
    const std::string& printed = platform.printed;
    EXPECT_EQ(printed.substr(0, kFormLength.size()), kFormLength);
    // Smith's two records, Jones, Zed, BIG and CAT: five statements.
    EXPECT_EQ(Count(printed, "STATEMENT:"), 5u) << printed;

    // The whole statement is compared as one piece, from the company header to the form feed, so
    // that a stray line between its parts is noticed. The credit of -5.00 lowers its age column
    // and the net: 12.50 - 5.00 = 7.50.
    const std::string jones =
        BatchHeading("501", "JONES,AL", "XRAY SHOP") +
        LineAt({{2, "06-20-26"}, {10, " 100011 "}, {20, "$   50.00"}, {71, "$   12.50"}}) +
        LineAt({{2, "05-01-26"}, {10, " 100012 "}, {20, "$   30.00"}, {51, "$   -5.00 (CREDIT)"}}) +
        "\r\r\n" +
        LineAt({{2, "TOTALS >>> "},
                {20, "    80.00"},
                {31, "     0.00"},
                {41, "     0.00"},
                {51, "    -5.00"},
                {61, "     0.00"},
                {71, "    12.50"}}) +
        "\r\n" + kDots + "PLEASE PAY >>> Net Balance Due: $     7.50\f\r\n";
    EXPECT_NE(printed.find(jones), std::string::npos) << printed;

    // One heading over both of Smith's records, one net balance of both.
    EXPECT_EQ(Count(printed, "SMITH,JO"), 1u);
    // The two invoices come from different records, and their ages put them in different columns:
    // 40.00 under CURRENT at column 71 and 80.00 under PAST 120 at column 31.
    EXPECT_NE(printed.find(LineAt(
                  {{2, "06-20-26"}, {10, " 100001 "}, {20, "$   40.00"}, {71, "$   40.00"}})),
              std::string::npos);
    EXPECT_NE(printed.find(LineAt(
                  {{2, "02-01-26"}, {10, " 100002 "}, {20, "$   80.00"}, {31, "$   80.00"}})),
              std::string::npos);
    EXPECT_NE(printed.find("Net Balance Due: $   120.00\f\r\n"), std::string::npos);

    // A zero net still closes its group: its totals, then the next sheet.
    const std::string zed = "\r\r\n" +
                            LineAt({{2, "TOTALS >>> "},
                                    {20, "    20.00"},
                                    {31, "     0.00"},
                                    {41, "     0.00"},
                                    {51, "     0.00"},
                                    {61, "     0.00"},
                                    {71, "     0.00"}}) +
                            "\r\n" + kDots + "PLEASE PAY >>> Net Balance Due: $     0.00\f\r\n";
    EXPECT_NE(printed.find(zed), std::string::npos) << printed;
    EXPECT_EQ(Count(printed, "PLEASE PAY"), 5u);

    // The text starts with the form feed of the last statement, so the batch total stands on a
    // sheet of its own, which a form feed then closes. The total of 130.50 is that of the five net
    // balances.
    const std::string end =
        "\f\r\nBatch Total Balance Due: $   130.50\r\n"
        "07-04-2026 Time: 09:30:00\r\n\r\r\n\f\r\n";
    // The sizes are unsigned: were the output shorter than the expected end, the subtraction below
    // would wrap round and substr would throw, hence the check that stops the test first.
    ASSERT_GE(printed.size(), end.size());
    EXPECT_EQ(printed.substr(printed.size() - end.size()), end);
    // The five statements and the total go out as one print job, not one for each customer.
    EXPECT_EQ(platform.printJobs, 1);
    EXPECT_TRUE(Shows(std::string(22, ' ') + "Batch Total Balance Due: $   130.50"))
        << platform.Screen();
    Key(key::Esc);
    EXPECT_TRUE(AtMainMenu()) << platform.Screen();
}

TEST_F(Statements, BatchAbortedStillPrintsTheTotalSoFar) {
    StartOn({Jones(), Record("900", "ZED,AL", "", Slot(1, "100021", "06-30-26", "10", "10"))});
    Open(kBatch);
    // Both keys are queued before the run starts, so the a is already waiting when the run looks
    // at the keyboard. Jones is printed whole and Zed not at all, which leaves a total of 7.50
    // without Zed's 10.00.
    platform.Keys({key::Enter, 'a'});
    Idle();
    EXPECT_TRUE(Shows("ABORT...")) << platform.Screen();
    EXPECT_EQ(Count(platform.printed, "STATEMENT:"), 1u);
    EXPECT_NE(platform.printed.find("Batch Total Balance Due: $     7.50"), std::string::npos)
        << platform.printed;
}

// A print job the printer refuses at its end (a file that could not be written) is not
// told as printed.
TEST_F(Statements, BatchJobRefusedAtItsEndIsTold) {
    StartOn({Jones()});
    platform.SetPrintJobsFail(true);
    Open(kBatch);
    Key(key::Enter);
    EXPECT_TRUE(Shows(" PRINTER ERROR - THE STATEMENTS WERE NOT PRINTED WHOLE. "))
        << platform.Screen();
}

// The clock runs while the statements print: the A typed after the first look is seen
// at a later one, between two customers, and the statements before it are whole.
TEST_F(Statements, AnAbortSeenAtALaterLookEndsTheRunBetweenCustomers) {
    constexpr int kCustomers = 200;
    std::vector<std::string> records;
    // Each customer has an account of its own, 1001 to 1200, and a balance of 10, so the number of
    // statements printed can be told from the total alone.
    for (int i = 1; i <= kCustomers; ++i)
        records.push_back(Record(std::to_string(1000 + i), "CUSTOMER " + std::to_string(1000 + i),
                                 "", Slot(1, std::to_string(100000 + i), "06-30-26", "10", "10")));
    StartOn(records);
    platform.SetClockStep(5);
    Open(kBatch);
    // The x is a key that neither pauses nor aborts. It is taken at the first look, which leaves
    // the a for a later one.
    platform.Keys({key::Enter, 'x', 'a'});
    Idle();
    EXPECT_TRUE(Shows("ABORT...")) << platform.Screen();
    const std::string& printed = platform.printed;
    const size_t statements = Count(printed, "STATEMENT:");
    // The count depends on how the clock runs during the printing, so the test sets bounds and not
    // a number: more than one statement, but not all 200.
    EXPECT_GT(statements, 1u);
    EXPECT_LT(statements, size_t{kCustomers});
    EXPECT_EQ(Count(printed, "PLEASE PAY >>>"), statements) << "each statement whole";
    char total[16];
    // The total must agree with the statements that were really printed. Twelve of them give "
    // 120.00", nine characters wide as on the paper, and even 200 customers give 2000.00, which
    // fits the buffer.
    std::snprintf(total, sizeof total, "%9.2f", 10.0 * static_cast<double>(statements));
    EXPECT_NE(printed.find(std::string("Batch Total Balance Due: $") + total), std::string::npos)
        << printed.substr(printed.size() - 300);
}

// The paper laid out so far is on the printer while the run waits.
TEST_F(Statements, PauseWaitsForEnterWithThePaperSent) {
    StartOn({Jones(), Record("900", "ZED,AL", "", Slot(1, "100021", "06-30-26", "10", "10"))});
    Open(kBatch);
    platform.Keys({key::Enter, 'p'});
    Idle();
    EXPECT_TRUE(Shows(" PAUSE... Press <Enter> to continue...")) << platform.Screen();
    EXPECT_EQ(Count(platform.printed, "STATEMENT:"), 1u);
    // A key other than Enter must leave the pause standing, with the second statement still to
    // come.
    Key('x');
    EXPECT_TRUE(Shows(" PAUSE... Press <Enter> to continue...")) << platform.Screen();
    Key(key::Enter);
    EXPECT_TRUE(Shows(" Press <Esc> key for main menu...")) << platform.Screen();
    EXPECT_EQ(Count(platform.printed, "STATEMENT:"), 2u);
}

TEST_F(Statements, EscOrACancelledPrinterWaitPrintsNothing) {
    StartOn(Shop());
    Open(kBatch);
    Key(key::Esc);
    EXPECT_TRUE(AtMainMenu()) << platform.Screen();
    // The second attempt gets past the first prompt and is cancelled at the wait for the printer.
    // The output is checked once at the end and so covers both ways of leaving.
    platform.SetPrinterReady(false);
    Open(kBatch);
    Key(key::Enter);
    EXPECT_TRUE(Shows("Printer not ready - press any key to resume, Esc to cancel"))
        << platform.Screen();
    Key(key::Esc);
    EXPECT_TRUE(AtMainMenu()) << platform.Screen();
    EXPECT_TRUE(platform.printed.empty());
}

std::string IndividualHeading(const std::string& account, const std::string& name,
                              const std::string& company) {
    // Here the blank lines around the rule and after the date carry a second carriage return, and
    // the date has no blanks after it. There are no column heads, as this report writes each
    // invoice out under the label of its age.
    return kCompanyHeader + "\r\r\n" + std::string(80, '_') + "\r\n\r\r\n" + std::string(34, ' ') +
           "STATEMENT:\r\n" + std::string(28, ' ') + "Date prepared: 07-04-26\r\n\r\r\n" + kDots +
           Address(account, name, company);
}

TEST_F(Statements, IndividualListsEachGroupOfTheAccountAgainAndAgain) {
    StartOn(Shop());
    Open(kIndividual);
    PrintStatementOf("501");
    ASSERT_TRUE(Shows(" Press (A)gain for another or <Esc> key for main menu..."))
        << platform.Screen();
    // Ages without an invoice print no label, so the text goes from the current invoice straight
    // to the one over 60 days. In this report the (CREDIT) mark is followed by a blank, which
    // belongs to the compared bytes.
    const std::string jones =
        IndividualHeading("501", "JONES,AL", "XRAY SHOP") + " Current: \r\n" +
        "   Date: 06-20-26   INVOICE #  100011     Invoice amt.: $   50.00   \r\n" +
        "   Bal. due.: $   12.50\r\n" + " OVER 60 DAYS: \r\n" +
        "   Date: 05-01-26   INVOICE #  100012     Invoice amt.: $   30.00   \r\n" +
        "   Bal. due.: $   -5.00 (CREDIT) \r\n" + "\r\r\n" + kDots +
        "PLEASE PAY >>>   Net Balance Due: $     7.50\f\r\n";
    const std::string& printed = platform.printed;
    EXPECT_NE(printed.find(jones), std::string::npos) << printed;
    // Jones and Smith share the account, not the initials: two statements.
    EXPECT_EQ(Count(printed, "STATEMENT:"), 2u) << printed;
    // The label has a leading blank here, while the management report prints the same words
    // without one, as kLabels shows.
    EXPECT_NE(printed.find(" OVER 120 DAYS: \r\n   Date: 02-01-26"), std::string::npos);
    EXPECT_NE(printed.find("Net Balance Due: $   120.00\f\r\n"), std::string::npos);
    EXPECT_EQ(printed.substr(0, kFormLength.size()), kFormLength);
    EXPECT_EQ(printed.substr(printed.size() - 3), "\f\r\n");
    // The total on the screen covers both groups of the account, 120.00 for Smith and 7.50 for
    // Jones, though each has its own statement.
    EXPECT_TRUE(Shows(std::string(22, ' ') + " Total Balance Due: $   127.50"))
        << platform.Screen();

    // Again: the account whose single float equals 16777216's lists alone.
    platform.printed.clear();
    // A small a is taken here and a capital one further down. The total shown after each starts
    // from zero: 2.00 here, not 129.50.
    Key('a');
    PrintStatementOf("16777217");
    EXPECT_EQ(Count(platform.printed, "STATEMENT:"), 1u) << platform.printed;
    EXPECT_NE(platform.printed.find("CAT,TWO"), std::string::npos);
    EXPECT_EQ(platform.printed.find("BIG,ONE"), std::string::npos);
    EXPECT_TRUE(Shows(" Total Balance Due: $     2.00")) << platform.Screen();

    // An account no record has: the form length and the closing form feed alone.
    platform.printed.clear();
    Key('A');
    PrintStatementOf("4242");
    // The comparison is of the whole output, so an unknown account prints no heading and no sheet
    // with a zero balance. It still counts as a print job, the third of this test.
    EXPECT_EQ(platform.printed, kFormLength + "\f\r\n");
    EXPECT_TRUE(Shows(" Total Balance Due: $     0.00")) << platform.Screen();
    EXPECT_EQ(platform.printJobs, 3);
    Key(key::Esc);
    EXPECT_TRUE(AtMainMenu()) << platform.Screen();
}

// Slots 12.50 current, -5.00 over 60, 80.00 over 120 and 0.004.
std::string Brown() {
    // The net is 12.50 - 5.00 + 80.00 = 87.50. The invoice of 0.004 comes to 0.00 and is left out
    // of the listing, and no invoice is over 30 or over 90 days old.
    return Record("77", "BROWN,AL", "BOLT WORKS",
                  Slots({Slot(1, "100041", "06-20-26", "50", "12.50"),
                         Slot(2, "100042", "05-01-26", "30", "-5.00"),
                         Slot(3, "100043", "02-01-26", "80", "80"),
                         Slot(4, "100044", "06-01-26", "9", "0.004")}));
}

// The labels that Brown's three listed invoices bring up. One test expects all of them on the
// screen and the hard-copy test expects none there, so they must match the screen's text exactly,
// leading blanks included.
const char* const kLabels[] = {" Current: ", " OVER 60 DAYS: ", "OVER 120 DAYS: "};

TEST_F(Statements, ManagementReportOnTheScreenShowsTheAgesAndCredits) {
    StartOn({Brown()});
    Menu('T', kManagement);
    EXPECT_TRUE(Shows(" SORT DONE... Press any key or (H)ard-copy to continue with statements..."))
        << platform.Screen();
    // Any key but H lists on the screen; H at this same prompt sends the report to the printer.
    Key(key::Enter);
    ASSERT_TRUE(Shows(" Press <Esc> key for main menu...")) << platform.Screen();
    EXPECT_NE(platform.Row(1).find(" Press 'P' to pause - 'A' to abort "), std::string::npos);
    const std::string nameLine = "Name: BROWN,AL 77";
    // " Record# " in the print zone after the name.
    EXPECT_EQ(platform.Text(5, 1, 40),
              nameLine + std::string(28 - nameLine.size(), ' ') + " Record#  1 ");
    EXPECT_EQ(platform.Text(6, 1, 30), "BOLT WORKS" + std::string(20, ' '));
    for (const char* label : kLabels) EXPECT_TRUE(Shows(label)) << label << platform.Screen();
    EXPECT_TRUE(Shows("   Date: 05-01-26   INVOICE #  100042     Invoice amt.: $   30.00"));
    EXPECT_TRUE(Shows("   Bal. due.: $   -5.00 (CREDIT)"));
    EXPECT_TRUE(Shows("   Net Balance Due: $    87.50"));
    EXPECT_TRUE(Shows("Batch Total Balance Due: $    87.50"));
    EXPECT_TRUE(platform.printed.empty());
    Key(key::Esc);
    EXPECT_TRUE(AtMainMenu()) << platform.Screen();
}

// The initials of customer c, sorting as c does.
std::string Initials(int c) {
    // The braces build a string of these two characters: customer 1 gives "AB" and customer 6
    // gives "AG". The second letter rises with c, so sorting by name keeps the customers in record
    // order.
    return {'A', static_cast<char>('A' + c)};
}

// Six customers of one current invoice each, the third a credit: their listing is far longer than
// the window of rows 3..23.
std::vector<std::string> SixCustomers() {
    std::vector<std::string> records;
    for (int c = 1; c <= 6; ++c) {
        // The balances are 11, 12, -4, 14, 15 and 16, 64.00 in all. ListingOf works out the same
        // values by itself, so a change to one must be made in the other.
        const std::string balance = c == 3 ? "-4" : std::to_string(10 + c);
        records.push_back(Record(std::to_string(600 + c), Initials(c) + ",AL", Initials(c) + " CO",
                                 Slot(1, std::to_string(100100 + c), "06-20-26", "50", balance)));
    }
    records.push_back(headless::DeletedRecord());
    return records;
}

std::string Money(int width, double value) {
    char text[32];
    // The width counts the number without the dollar sign: width 8 turns 50 into "$   50.00".
    // Invoice lines use 8 and net balances 9.
    std::snprintf(text, sizeof text, "$%*.2f", width, value);
    return text;
}

// The screen rows the listing of customer 1..6 of SixCustomers takes.
std::vector<std::string> ListingOf(int c) {
    const double balance = c == 3 ? -4 : 10 + c;
    const std::string name =
        "Name: A" + std::string(1, char('A' + c)) + ",AL " + std::to_string(600 + c);
    // Eight rows for each customer, blank ones included. The record number is c itself, because
    // SixCustomers puts its records in that order from record 1 on.
    std::vector<std::string> rows = {name + std::string(28 - name.size(), ' ') + " Record#  " +
                                     std::to_string(c) + " "};
    rows.push_back(Initials(c) + " CO");
    rows.push_back(" Current: ");
    rows.push_back("   Date: 06-20-26   INVOICE #  " + std::to_string(100100 + c) +
                   "     Invoice amt.: " + Money(8, 50) + "   ");
    rows.push_back("   Bal. due.: " + Money(8, balance) + (c == 3 ? " (CREDIT)" : ""));
    rows.push_back("");
    rows.push_back("   Net Balance Due: " + Money(9, balance));
    rows.push_back("");
    return rows;
}

// The window's rows from 23 up hold the last of rows, blank-filled.
void ExpectWindowEndsWith(const headless::Platform& platform,
                          const std::vector<std::string>& rows) {
    // Walks upward from the bottom row of the window and stops at row 3 or when the expected rows
    // run out. With a short list the rows above it are not looked at, so whatever stood there
    // before does not matter.
    for (int row = 23, i = static_cast<int>(rows.size()) - 1; row >= 3 && i >= 0; --row, --i) {
        std::string expected = rows[i];
        // The screen gives full rows of 80 columns, so trailing blanks in an expected row make no
        // difference.
        expected.resize(80, ' ');
        EXPECT_EQ(platform.Row(row), expected) << "row " << row << "\n" << platform.Screen();
    }
}

// However the listing is drawn while it runs, the window ends as if each line had
// scrolled it.
TEST_F(Statements, ManagementListingEndsWithItsLastLinesInTheWindow) {
    StartOn(SixCustomers());
    Menu('T', kManagement);
    Key(key::Enter);
    ASSERT_TRUE(Shows(" Press <Esc> key for main menu...")) << platform.Screen();
    // Six listings of 8 rows and 3 closing rows make 51, of which the window shows the last 21:
    // the closing rows, customers 6 and 5, and the last two rows of customer 4. The credit of
    // customer 3 has scrolled away and shows only in the total of 64.00.
    std::vector<std::string> rows;
    for (int c = 1; c <= 6; ++c) {
        const std::vector<std::string> listing = ListingOf(c);
        rows.insert(rows.end(), listing.begin(), listing.end());
    }
    rows.push_back("Batch Total Balance Due: " + Money(9, 11 + 12 - 4 + 14 + 15 + 16));
    rows.push_back("");
    rows.push_back("");
    ExpectWindowEndsWith(platform, rows);
}

TEST_F(Statements, ManagementPauseShowsTheListingSoFar) {
    StartOn(SixCustomers());
    Menu('T', kManagement);
    platform.Keys({key::Enter, 'p'});
    Idle();
    ASSERT_TRUE(Shows(" PAUSE... Press <Enter> to continue...")) << platform.Screen();
    // The pause comes after the first customer, so 10 rows are expected, in rows 14 to 23. They
    // must be on the screen while the run waits, even if drawing is otherwise put off.
    std::vector<std::string> rows = ListingOf(1);
    rows.push_back("");
    rows.push_back(" PAUSE... Press <Enter> to continue...");
    ExpectWindowEndsWith(platform, rows);
    Key(key::Enter);
    EXPECT_TRUE(Shows(" Press <Esc> key for main menu...")) << platform.Screen();
}

TEST_F(Statements, ManagementHardCopyHasNoLabelsOnScreenAndNoCreditsOnPaper) {
    StartOn({Brown()});
    Menu('T', kManagement);
    Key('h');
    ASSERT_TRUE(Shows(" Press <Esc> key for main menu...")) << platform.Screen();
    // With a hard copy the age labels go to the paper alone. The credit mark does the opposite: it
    // stays on the screen, and the -5.00 on the paper has none.
    for (const char* label : kLabels) EXPECT_FALSE(Shows(label)) << label;
    EXPECT_TRUE(Shows("   Bal. due.: $   -5.00 (CREDIT)"));
    const std::string nameLine = "Name: BROWN,AL 77";
    // The whole output is compared, so this report is also shown to start without the form length
    // and the company header that the statements have. The blank line after each invoice is
    // likewise found on this paper and not on the individual statements.
    const std::string expected =
        "Customer Statements Management Report - 07-04-2026 Time: 09:30:00\r\n" +
        std::string(80, '-') + "\r\n\r\n" + nameLine + std::string(28 - nameLine.size(), ' ') +
        " Record#  1 \r\n" + "BOLT WORKS" + std::string(20, ' ') + "\r\n" +
        " Current: \r\n   Date: 06-20-26   INVOICE #  100041     Invoice amt.: $   50.00   \r\n"
        "   Bal. due.: $   12.50\r\n\r\n"
        " OVER 60 DAYS: \r\n   Date: 05-01-26   INVOICE #  100042     Invoice amt.: $   30.00   "
        "\r\n"
        "   Bal. due.: $   -5.00\r\n\r\n"
        "OVER 120 DAYS: \r\n   Date: 02-01-26   INVOICE #  100043     Invoice amt.: $   80.00   "
        "\r\n"
        "   Bal. due.: $   80.00\r\n\r\n"
        "   Net Balance Due: $    87.50\r\n\r\n"
        "Batch Total Balance Due: $    87.50\r\n\f\r\n";
    EXPECT_EQ(platform.printed, expected);
    EXPECT_EQ(platform.printJobs, 1);
}

}  // namespace
}  // namespace receivables
