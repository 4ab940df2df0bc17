/*
 * Prints one stored invoice under a scripted keyboard and compares the bytes that reach the
 * printer with text put together by small layout helpers. InvoicePrinting loads the invoice from a
 * group file written by hand, and each test then changes items, settings or devices before it
 * calls Printed. The current invoice, the settings and the installed devices live outside the
 * fixtures, so they are set up before a test and put back after it. InvoicePdf repeats the path
 * with a real spool printer and reads the pages back from the PDF file.
 */
#include "invoicing/invoice_printing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "console/console.h"
#include "invoicing/invoice_store.h"
#include "invoicing_fixture.h"
#include "platform/devices.h"
#include "platform/real_devices.h"
#include "shop/settings_files.h"
#include "support/pdf_files.h"
#include "support/scoped_env.h"

namespace invoicing {
namespace {

namespace key = headless::key;

// A negative count gives an empty string. Without the clamp it would convert to a huge size_t and
// the string constructor would throw.
std::string Blanks(int count) {
    return std::string(std::max(count, 0), ' ');
}

// Cuts as well as pads: text longer than width loses its end, so the result is exactly width
// characters.
std::string Padded(std::string text, size_t width) {
    text.resize(width, ' ');
    return text;
}

const std::string kDashes = std::string(80, '-') + "\r\n";
// A blank line with one more carriage return than the plain "\r\n" lines, and the exact
// comparisons tell the two apart.
const std::string kCrLine = "\r\r\n";

// One printed line of texts, each at its print column as TAB places it.
std::string AtColumns(const std::vector<std::pair<int, std::string>>& texts) {
    // Columns count from 1. For {1, "LABOR"} and {68, amount} the first text gets no blanks and
    // the second gets 68 - 1 - 5 = 62. A text whose column is already passed follows directly,
    // without a gap.
    std::string line;
    for (const auto& [column, text] : texts)
        line += Blanks(column - 1 - static_cast<int>(line.size())) + text;
    return line + "\r\n";
}

std::string ItemLine(const std::string& quantity, const std::string& code,
                     const std::string& description, const std::string& price,
                     const std::string& extension) {
    // Prices and extensions come in already formatted, ten characters wide with the dollar sign
    // first, as in "$     1.25".
    return AtColumns({{1, quantity}, {10, code}, {28, description}, {55, price}, {68, extension}});
}

// Item i of NumberedItems.
std::string NumberedItemLine(int i) {
    // The quantity is 1, so the extension equals the price. Item 3 gives "C03", "PART 3" and "$
    // 3.00", which must agree with what NumberedItems stores.
    char price[16], code[8];
    std::snprintf(price, sizeof price, "$    %2d.00", i);
    std::snprintf(code, sizeof code, "C%02d", i);
    return ItemLine("1", code, "PART " + std::to_string(i), price, price);
}

// Replaces clock times only. Dates are written with dashes and stay in the comparison.
std::string WithoutTimes(const std::string& printed) {
    return std::regex_replace(printed, std::regex("\\d\\d:\\d\\d:\\d\\d"), "hh:mm:ss");
}

int Occurrences(const std::string& text, const std::string& part) {
    int count = 0;
    // The search moves on by one character, so overlapping matches count separately.
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

// The block of invoice 100001 of record 2 as the shop's group file holds it: charges
// with an amount of 0, a blank description with an amount, a non-taxable amount, and
// a non-taxable service code among two items.
std::string GroupFile() {
    // The amounts behind the expected totals: charges 40 + 0 + 7 + 2.50 = 49.50, other charges 5,
    // items 2 x 1.25 + 30 = 32.50, together 87.00. Changing a line here means changing Totals and
    // the tests that give it figures.
    const Items form = {"07-04-26",
                        "Bob Baker",
                        "BETA CO SHIPPING",
                        "9 DOCK RD",
                        "PORTSMOUTH NH",
                        "5",
                        "LABOR",
                        "40",
                        "TRIP CHARGE",
                        "0",
                        "",
                        "7",
                        "DISPOSAL FEE",
                        "2.50*",
                        "",
                        "",
                        "Call before delivery",
                        "",
                        ""};
    // An octal escape ends after three digits, so this is the marker byte 0xFF followed by the
    // text 100001.
    std::string block = HandLine({"\377100001"});
    for (const std::string& line : form) block += HandLine({line});
    // The stored totals, then the item count. The count must match the item lines that follow, and
    // the "0" after those is the count of entries.
    block += HandLine({"2", "87", "5.45", "92.45", "0"}) + HandLine({"2"});
    block += HandLine({"2", "p-100", "fuse 5a", "1.25"});
    block += HandLine({"1", "SVC*", "service call", "30"});
    return block + HandLine({"0"}) + HandLine({"\xff"});
}

class InvoicePrinting : public InvoicingTest {
  protected:
    // The order matters: the reset comes before the shop's own texts, and the tax rate and the
    // loaded invoice come before the totals computed from them.
    void SetUp() override {
        InvoicingTest::SetUp();
        shell::ResetSettings();
        settings.companyHeader = {"", "ACME REPAIR", "1 MAIN ST", "TOWN", "555"};
        settings.closingRemark = "THANKS";
        const std::pair<int, std::string> jobFields[] = {
            {8, "CARRY-IN"},    {9, "SHOP"},   {10, "TV"}, {11, "A LONG ID NUMBER 123456"},
            {12, "NO PICTURE"}, {13, " 85.00"}};
        for (const auto& [field, text] : jobFields)
            customers::Records().record.fields[field] = Padded(text, 30);
        SetTaxRate("0.10");
        int mouse = 0;
        console::MouseReset(mouse);
        folder.Write("invoice/100001", GroupFile());
        ASSERT_EQ(LoadInvoice(100001), LoadResult::Loaded);
        ComputeInvoiceTotals();
    }
    void TearDown() override {
        shell::ResetSettings();
        InvoicingTest::TearDown();
    }

    // Items 1..count, item i one piece of code Cnn at i dollars.
    void NumberedItems(int count) {
        // Items are numbered from 1. They overwrite the two loaded from the file, while the
        // charges of the form stay and still count in the totals. The item count has to be set
        // before the totals are computed.
        Invoice& invoice = CurrentInvoice();
        for (int i = 1; i <= count; ++i) {
            const std::string code = (i < 10 ? "C0" : "C") + std::to_string(i);
            invoice.items[i] = {"1", code, "PART " + std::to_string(i), std::to_string(i)};
        }
        invoice.itemCount = count;
        ComputeInvoiceTotals();
    }

    // Prints with the keys; false when the program still waited for more.
    bool Printed(std::initializer_list<int16_t> keys, bool* result = nullptr) {
        // The headless platform throws ScriptEnded when a wait finds no key left. That abandons
        // PrintInvoice but keeps the screen and the bytes printed so far for the test to look at.
        // In that case *result is left as it was, and the next call starts printing from the
        // beginning.
        platform.Keys(keys);
        try {
            const bool printed = PrintInvoice();
            if (result) *result = printed;
        } catch (const headless::ScriptEnded&) {
            return false;
        }
        return true;
    }

    // Esc "C" 65: one line short of the 66-line form.
    static std::string PageHeader(int page) {
        // The letter A is code 65. The shop's lines are centred by the rule of the closing remark:
        // 11 characters give 40 - 5.5 = 34.5, so 34 blanks, and 9 characters give 35.5, so 36.
        return "\033CA" + Blanks(34) + "ACME REPAIR\r\n" + Blanks(36) + "1 MAIN ST\r\n" +
               Blanks(38) + "TOWN\r\n" + Blanks(38) + "555\r\n" + "\r\n" + kDashes + Blanks(5) +
               "Invoice # 100001" + Blanks(36) + "Page  " + std::to_string(page) + " " + Blanks(3) +
               "09:30:00\r\n" + Blanks(5) + "Record #  2 " + Blanks(40) + "Date: 07-04-26\r\n" +
               "\r\n" + AtColumns({{15, "Billing:"}, {50, "Shpg./Other:"}}) + "\r\n" +
               AtColumns({{5, "BETA CO"}, {45, "BETA CO SHIPPING"}}) +
               AtColumns({{5, "BAKER,BOB 33002"}, {45, "BOB BAKER"}}) +
               // The street and city lines print untrimmed, as the fields and lines are held.
               AtColumns({{5, Padded("2 ELM ST", 30)}, {45, Padded("9 DOCK RD", 33)}}) +
               AtColumns({{5, Padded("SPRINGFIELD IL 62701 USA", 27)},
                          {45, Padded("PORTSMOUTH NH", 27)}});
    }

    // The job details (a second field of 20 characters loses its heading), the charges
    // and the comments.
    static std::string JobAndCharges() {
        // A charge of 0 prints its description padded to 67 characters and no amount. The charge
        // of 7 has no description and gets no line of its own here, though the non-code total
        // includes it.
        return kDashes + AtColumns({{2, "TRANS.TYPE:-CARRY-IN"}, {45, "DEPT.CODES:-SHOP"}}) +
               AtColumns({{2, "MANUF/TYPE:-TV"}, {45, "A LONG ID NUMBER 123456"}}) +
               AtColumns({{2, "PROBLEM:-NO PICTURE"}, {45, "EST.AMT.:-85.00"}}) + kDashes +
               Blanks(29) + "DESCRIPTION / CHARGES:\r\n" +
               AtColumns({{1, "LABOR"}, {68, "$    40.00"}}) + Padded("TRIP CHARGE", 67) + "\r\n" +
               AtColumns({{1, "DISPOSAL FEE"}, {68, "$     2.50"}}) + kCrLine +
               "             Comments:\r\n" + Padded("Call before delivery", 50) + "\r\n" +
               Blanks(50) + "\r\n" + Blanks(50) + "\r\n" + kCrLine;
    }

    static std::string ItemHeads() {
        // The heading "Extension" stands at column 69, one to the right of the dollar signs below
        // it.
        return AtColumns({{1, "Qty."},
                          {10, "Code-Items "},
                          {28, "Description"},
                          {55, "Unit price"},
                          {69, "Extension"}}) +
               kDashes;
    }

    static std::string Totals(const std::string& codeItems, const std::string& subtotal,
                              const std::string& tax, const std::string& total) {
        // The labels end at column 67, so the amounts start at column 68, under the extensions.
        // The non-code and other charges are fixed to the figures of GroupFile; only the four
        // amounts that change with the items are parameters.
        return kDashes + Blanks(49) + "     Code-Items : " + codeItems + "\r\n" + Blanks(50) +
               "Non-code Items : $    49.50\r\n" + Blanks(50) + "OTHER CHGS AMT.: $     5.00\r\n" +
               Blanks(50) + "      Sub-Total: " + subtotal + "\r\n" + Blanks(50) +
               "      Sales Tax: " + tax + "\r\n" + Blanks(49) + std::string(28, '_') + "\r\n" +
               "\r\n" + Blanks(50) + "          TOTAL: " + total + "\r\n";
    }

    static std::string Closing(const std::string& remark, int blanks) {
        // The form feed comes after the remark, so each copy ends its own last page.
        return kCrLine + Blanks(blanks) + remark + "\r\n" + "\f\r\n";
    }

    // Bound when the fixture is constructed, before SetUp resets the settings, so the tests rely
    // on the reset changing this same object.
    shell::Settings& settings = shell::ProgramSettings();
};

TEST_F(InvoicePrinting, AShortInvoicePrintsEveryPartInOrder) {
    bool result = false;
    // Enter answers the wait for the paper and N declines another copy. With either key missing,
    // Printed would return false.
    ASSERT_TRUE(Printed({key::Enter, 'N'}, &result));
    EXPECT_TRUE(result);
    // Tax 10% of 87.00 less the 2.50 and the service code marked "*".
    EXPECT_EQ(platform.printed,
              PageHeader(1) + JobAndCharges() + ItemHeads() +
                  ItemLine("2", "P-100", "FUSE 5A", "$     1.25", "$     2.50") +
                  ItemLine("1", "SVC*", "SERVICE CALL", "$    30.00", "$    30.00") +
                  Totals("$    32.50", "$    87.00", "$     5.45", "$    92.45") +
                  Closing("THANKS", 37));
    EXPECT_EQ(platform.printJobs, 1);
}

// A group file from elsewhere, or a damaged one: an escape sequence in a code and a
// form feed in a description reach the paper as blanks.
TEST_F(InvoicePrinting, ControlCharactersOfAStoredItemPrintAsBlanks) {
    std::string file = GroupFile();
    // The literal is split because a hex escape takes every hex digit after it: E100 would
    // otherwise become part of the escape, and so would 5a in the next replacement.
    file.replace(file.find("p-100"), 5,
                 "p\x1b"
                 "E100");
    file.replace(file.find("fuse 5a"), 7,
                 "fuse\x0c"
                 "5a");
    folder.Write("invoice/100001", file);
    // SetUp has already loaded the undamaged block, so the changed file must be read again before
    // printing.
    ASSERT_EQ(LoadInvoice(100001), LoadResult::Loaded);
    ComputeInvoiceTotals();
    ASSERT_TRUE(Printed({key::Enter, 'N'}));
    const std::string& printed = platform.printed;
    EXPECT_NE(printed.find(ItemLine("2", "P E100", "FUSE 5A", "$     1.25", "$     2.50")),
              std::string::npos)
        << printed;
    EXPECT_EQ(Occurrences(printed, "\x1b"), 1) << "the form-length command alone";
    EXPECT_EQ(Occurrences(printed, "\f"), 1) << "the form feed of the page alone";
}

TEST_F(InvoicePrinting, TheEleventhItemStartsPageTwoWithTheWholeHeader) {
    NumberedItems(11);
    ASSERT_TRUE(Printed({key::Enter, 'N'}));
    std::string items;
    for (int i = 1; i <= 10; ++i) items += NumberedItemLine(i);
    // Page one closes with a rule and the pointer to the next page. Page two repeats the shop
    // header and the item headings but not the job details, charges and comments.
    const std::string pageBreak = kDashes + kCrLine + Blanks(34) + "SEE PAGE 2\r\n" + "\f\r\n" +
                                  PageHeader(2) + kCrLine + kDashes + ItemHeads();
    // Items 1 to 11 add up to 66.00, and with 49.50 and 5.00 the sub-total is 120.50. Less the
    // untaxed 2.50, 118.00 is taxed at 10%, giving 11.80 and a total of 132.30.
    EXPECT_EQ(platform.printed, PageHeader(1) + JobAndCharges() + ItemHeads() + items + pageBreak +
                                    NumberedItemLine(11) +
                                    Totals("$    66.00", "$   120.50", "$    11.80", "$   132.30") +
                                    Closing("THANKS", 37));
}

struct FormLengthCase {
    std::string name;
    int pageLength;
    int hpLaser;
    std::string command;  // before each page
    int breakBefore;      // the item page 2 starts with; 0 for none
};

// The form length goes out one less than the page length, and the page ends where the
// length less the items printed is 55.
TEST_F(InvoicePrinting, TheFormLengthSetsTheCommandAndThePageBreak) {
    // With length 66 the form length is 65, and 65 - 10 = 55 breaks before item 11. With 60 it is
    // 59, and 59 - 4 = 55 breaks before item 5. With 55 it starts at 54, already below 55, so the
    // page does not break. hpLaser -1 leaves the command out.
    const FormLengthCase cases[] = {
        {"LaserPrinter", 66, -1, "", 11},
        {"SixtyLines", 60, 0, "\033C;", 5},                // code 59
        {"FiftyFiveLinesNeverBreak", 55, 0, "\033C6", 0},  // code 54
    };
    NumberedItems(11);
    for (const FormLengthCase& c : cases) {
        SCOPED_TRACE(c.name);
        settings.pageLength = c.pageLength;
        settings.hpLaser = c.hpLaser;
        // The captured bytes pile up from one print to the next, so each case starts empty.
        platform.printed.clear();
        ASSERT_TRUE(Printed({key::Enter, 'N'}));
        const std::string& printed = platform.printed;
        const int pages = c.breakBefore ? 2 : 1;
        EXPECT_EQ(Occurrences(printed, "\f"), pages);
        EXPECT_EQ(Occurrences(printed, "\x1b"), c.command.empty() ? 0 : pages);
        if (!c.command.empty()) {
            EXPECT_EQ(printed.substr(0, 3), c.command);
        }
        const size_t seePage2 = printed.find("SEE PAGE 2");
        if (pages == 1) {
            EXPECT_EQ(seePage2, std::string::npos);
            continue;
        }
        // Matches the page header alone: "SEE PAGE 2" is in capitals with a single blank.
        EXPECT_EQ(Occurrences(printed, "Page  2 "), 1);
        // A missing line gives npos, the largest size_t, so this also fails when the item was not
        // printed at all.
        EXPECT_LT(printed.find(NumberedItemLine(c.breakBefore - 1)), seePage2);
        EXPECT_GT(printed.find(NumberedItemLine(c.breakBefore)), printed.find("Page  2 "));
    }
}

// 40 less half the length, halves to the even neighbour; an empty remark prints the
// shop's thanks.
TEST_F(InvoicePrinting, TheClosingRemarkIsCentred) {
    // 35 characters give 40 - 17.5 = 22.5, rounded to 22, and 37 give 21.5, also rounded to 22.
    // The pair shows halves going down and up to the even number.
    const std::pair<std::string, int> remarks[] = {
        {std::string(35, 'A'), 22}, {std::string(37, 'B'), 22}, {"THANKS", 37}};
    for (const auto& [remark, blanks] : remarks) {
        SCOPED_TRACE(remark);
        settings.closingRemark = remark;
        platform.printed.clear();
        ASSERT_TRUE(Printed({key::Enter, 'N'}));
        EXPECT_TRUE(platform.printed.ends_with(Closing(remark, blanks))) << platform.printed;
    }
    settings.closingRemark.clear();
    platform.printed.clear();
    ASSERT_TRUE(Printed({key::Enter, 'N'}));
    // The default remark has 36 characters, so 40 - 18 = 22 blanks.
    EXPECT_TRUE(platform.printed.ends_with(Closing("THANK YOU FOR YOUR VALUED PATRONAGE!", 22)))
        << platform.printed;
}

TEST_F(InvoicePrinting, AskedForThePaperThenOfferedAnotherCopy) {
    // With no keys the run stops at its first wait, which leaves the question about the paper on
    // the screen.
    ASSERT_FALSE(Printed({}));
    EXPECT_EQ(platform.Text(11, 14, 51), " Be sure printer is online and paper is aligned... ");
    EXPECT_EQ(platform.Text(13, 15, 50), " Then Press any key to print or <Esc> to Abort... ");
    EXPECT_EQ(platform.printed, "");

    // A click is Enter.
    platform.Click(5, 5);
    ASSERT_FALSE(Printed({}));
    EXPECT_EQ(platform.Text(12, 33, 13), "Print again? ");
    EXPECT_EQ(platform.Text(14, 32, 14), " (Y)es / (N)o ");
    // Must be a copy of the string, not a reference, because the next run adds to
    // platform.printed.
    const std::string copy = platform.printed;
    EXPECT_TRUE(copy.ends_with("\f\r\n"));
    EXPECT_EQ(platform.printJobs, 0) << "the copies go into the same job";

    bool result = false;
    // Two more copies follow the one from the abandoned run. That run stopped before its job was
    // ended, so all three copies end up in one job.
    ASSERT_TRUE(Printed({key::Enter, 'Y', key::Enter, 'N'}, &result));
    EXPECT_TRUE(result);
    // The copies differ only in the time of day they were printed at.
    EXPECT_EQ(WithoutTimes(platform.printed), WithoutTimes(copy + copy + copy));
    EXPECT_EQ(platform.printJobs, 1);
    ASSERT_FALSE(platform.jobNames.empty());
    EXPECT_EQ(platform.jobNames.back(), "invoice-100001");
    EXPECT_EQ(platform.Text(1, 2, 1), "\xda") << "left on the screen frame";
}

TEST_F(InvoicePrinting, EscAtEitherWaitPrintsNothing) {
    bool result = false;
    // A true result means that no printer error occurred, not that something was printed: giving
    // up at the wait for the paper returns true as well.
    ASSERT_TRUE(Printed({key::Esc}, &result));
    EXPECT_TRUE(result);

    platform.SetPrinterReady(false);
    ASSERT_FALSE(Printed({key::Enter}));
    EXPECT_EQ(platform.Text(12, 10, 58),
              "Printer not ready - press any key to resume, Esc to cancel");
    EXPECT_EQ(platform.tunes.back(), 2);
    // Esc there asks for the paper again.
    ASSERT_FALSE(Printed({key::Enter, key::Esc}));
    EXPECT_EQ(platform.Text(11, 14, 51), " Be sure printer is online and paper is aligned... ");
    // The three keys answer the paper, then the printer that is not ready, then the paper once
    // more. Only the last Esc leaves PrintInvoice.
    ASSERT_TRUE(Printed({key::Enter, key::Esc, key::Esc}, &result));
    EXPECT_TRUE(result);
    EXPECT_EQ(platform.printed, "");
    EXPECT_EQ(platform.printJobs, 0);
}

// A printer that answers ready and then takes no bytes, as a spooler gone away does.
class RefusingPrinter : public platform::Printer {
  public:
    // Ready must be true, or printing would stop at the wait for a printer that is not ready and
    // no write would be tried.
    bool Ready() override { return true; }
    bool Write(std::string_view) override { return false; }
    bool EndJob() override {
        ++jobs;
        return true;
    }
    int jobs = 0;
};

TEST_F(InvoicePrinting, APrinterErrorIsToldAndNoCopyIsOffered) {
    const platform::DeviceSet devices = platform::Devices();
    RefusingPrinter refusing;
    platform::DeviceSet refused = devices;
    refused.printer = &refusing;
    platform::Install(refused);

    ASSERT_FALSE(Printed({key::Enter}));
    EXPECT_EQ(platform.Text(12, 14, static_cast<int>(kPrinterFailed.size())), kPrinterFailed);
    EXPECT_NE(platform.Row(25).find("Press Any Key To Continue"), std::string::npos);
    // Starts as true so that the false expected below can only have come from PrintInvoice.
    bool result = true;
    EXPECT_TRUE(Printed({key::Enter, ' '}, &result)) << "asks for nothing more";
    EXPECT_FALSE(result);
    // Both runs ended their job, also the first, which was cut off while the error message waited
    // for a key.
    EXPECT_EQ(refusing.jobs, 2);
    // The refusing printer is a local object, so the saved devices have to be back in place before
    // it is destroyed.
    platform::Install(devices);
}

// The invoice screens printing through the real spool printer set to pdf:folder.
class InvoicePdf : public InvoicePrinting {
  protected:
    void SetUp() override {
        InvoicePrinting::SetUp();
        if (!headless::PdfToolsAvailable()) GTEST_SKIP() << "poppler-utils is not installed";
        platform.SetNow({2027, 1, 4, 18, 30, 55});
        // The folder has to exist beforehand: the spool printer does not create it, and counts as
        // not ready without it.
        std::filesystem::create_directory(pdfs);
        devices = platform::Devices();
        platform::DeviceSet toPdf = devices;
        toPdf.printer = &printer;
        platform::Install(toPdf);
    }
    void TearDown() override {
        // Takes the spool printer out of use first, since it is a member and is destroyed together
        // with the fixture.
        platform::Install(devices);
        InvoicePrinting::TearDown();
    }

    // The text of each page of a file, its blanks squeezed.
    std::vector<std::string> PagesOf(const std::string& file) {
        std::vector<std::string> pages;
        const std::string text = headless::Squeezed(headless::PdfText(pdfs + "/" + file));
        // Poppler ends the text of each page with a form feed, so "a\fb\f" yields two pages, and
        // whatever follows the last form feed is dropped.
        for (size_t start = 0, end; (end = text.find('\f', start)) != std::string::npos;
             start = end + 1)
            pages.push_back(text.substr(start, end - start));
        return pages;
    }

    // Members are initialised in the order they are declared, so this path must stay above the
    // environment variable built from it.
    const std::string pdfs = folder.Path() + "/pdfs";
    headless::ScopedEnv destination{"ORVANE_PRINTER", "pdf:" + pdfs};
    platform::SpoolPrinter printer;
    platform::DeviceSet devices;
};

// Items 1 to 10 on the first page; the eleventh starts the second, with the totals.
TEST_F(InvoicePdf, AnInvoiceOfElevenItemsIsOneFileOfTwoPages) {
    NumberedItems(11);
    ASSERT_TRUE(Printed({key::Enter, 'N'}));
    // The name joins the invoice number with the date and time given to SetNow.
    const std::string file = "invoice-100001-20270104-183055.pdf";
    ASSERT_EQ(headless::PdfFiles(pdfs), std::vector<std::string>{file});
    EXPECT_EQ(headless::PdfInfo(pdfs + "/" + file, "Pages"), "2");
    EXPECT_EQ(headless::PdfInfo(pdfs + "/" + file, "Page size"), "612 x 792 pts (letter)");
    const std::vector<std::string> pages = PagesOf(file);
    ASSERT_EQ(pages.size(), 2u);
    for (int page = 1; page <= 2; ++page) {
        const std::string& text = pages[page - 1];
        // Esc "C" 65 is not drawn before the company header.
        EXPECT_EQ(text.substr(text.find_first_not_of(" \n"), 12), "ACME REPAIR\n") << text;
        EXPECT_NE(text.find("Invoice # 100001 Page " + std::to_string(page) + " 18:30:55"),
                  std::string::npos)
            << text;
    }
    for (int i = 1; i <= 11; ++i) {
        const std::string price = "$ " + std::to_string(i) + ".00";
        char line[80];
        // The line breaks at both ends make the match a whole line, so item 1 cannot be found
        // inside another line. Squeezing has cut the gaps between columns to one blank, as in "1
        // C01 PART 1 $ 1.00 $ 1.00".
        std::snprintf(line, sizeof line, "\n1 C%02d PART %d %s %s\n", i, i, price.c_str(),
                      price.c_str());
        EXPECT_NE(pages[i <= 10 ? 0 : 1].find(line), std::string::npos) << line;
    }
    EXPECT_NE(pages[0].find("\n SEE PAGE 2\n"), std::string::npos) << pages[0];
    EXPECT_NE(pages[1].find("\n TOTAL: $ 132.30\n"), std::string::npos) << pages[1];
    EXPECT_NE(pages[1].find("\n THANKS\n"), std::string::npos) << pages[1];
}

TEST_F(InvoicePdf, TheCopiesAreInTheSameFile) {
    ASSERT_TRUE(Printed({key::Enter, 'Y', key::Enter, 'N'}));
    const std::vector<std::string> files = headless::PdfFiles(pdfs);
    ASSERT_EQ(files.size(), 1u);
    // The invoice from SetUp has two items and fits on one page, so two pages mean two copies.
    EXPECT_EQ(headless::PdfInfo(pdfs + "/" + files[0], "Pages"), "2");
    EXPECT_EQ(
        Occurrences(headless::Squeezed(headless::PdfText(pdfs + "/" + files[0])), "TOTAL: $ 92.45"),
        2);
}

TEST_F(InvoicePdf, AFolderThatDoesNotExistIsAPrinterNotReady) {
    // The variable changes after the printer was constructed and the printer still follows it, so
    // the destination must not be fixed at construction.
    headless::ScopedEnv missing("ORVANE_PRINTER", "pdf:" + folder.Path() + "/missing");
    ASSERT_FALSE(Printed({key::Enter}));
    EXPECT_EQ(platform.Text(12, 10, 58),
              "Printer not ready - press any key to resume, Esc to cancel");
    bool result = false;
    ASSERT_TRUE(Printed({key::Enter, key::Esc, key::Esc}, &result));
    EXPECT_TRUE(result) << "nothing was printed, nothing failed";
    EXPECT_FALSE(std::filesystem::exists(folder.Path() + "/missing"));
    EXPECT_TRUE(headless::PdfFiles(pdfs).empty());
}

}  // namespace
}  // namespace invoicing
