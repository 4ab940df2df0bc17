/*
 * Runs a dialogue that reports the monthly ledger files on the screen or on paper, over and over
 * until the user leaves. One pass collects the choices in a fresh Report, then goes through one
 * month or the twelve of a year: the file's entries are read, filtered, added up and put out, and
 * the month's sums go into the year's. Paper gathers in the report's layout and is sent in parts;
 * the first failure stops further sending and is told at the end. Screen output scrolls in a text
 * window below a fixed heading.
 */
#include "receivables/ledger_report.h"

#include <array>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>

#include "console/console.h"
#include "console/keys.h"
#include "console/prompts.h"
#include "console/screen_text.h"
#include "core/items.h"
#include "core/money.h"
#include "core/numbers.h"
#include "core/print_zones.h"
#include "core/texts.h"
#include "customers/record_file.h"
#include "platform/key_codes.h"
#include "receivables/ledger_reading.h"
#include "shop/printing.h"

namespace receivables {

namespace {

namespace key = console::key;

constexpr int kWhite = 15;
constexpr int kMonths = 12;
// A month's paper goes to the printer a part at a time: its room is reused and stays
// small, however long the month.
constexpr size_t kPaperPart = 64 * 1024;
constexpr core::Picture kMoney{"$#####.##"};
// The two blanks belong to the picture, so they widen the figure itself: 9 characters become 11.
constexpr core::Picture kMoneyBlanks{"$#####.##  "};
constexpr core::Picture kYearMoney{"$######.##"};
constexpr core::Picture kYearMoneyBlanks{"$######.##  "};

// Serves for the sums of a month and of a year, and also for the four figures of a single entry.
struct Totals {
    double nonTaxable = 0;
    double taxable = 0;
    double tax = 0;
    double payment = 0;
};

// The pictures of a line's four figures (non-taxable, taxable, tax, payment) and, on
// paper, the blanks behind the first and behind each of the others.
struct FigureForms {
    std::array<core::Picture, 4> pictures;
    int firstGap = 2;
    int gap = 2;
};

constexpr FigureForms kEntryForms{{kMoney, kMoneyBlanks, kMoneyBlanks, kMoneyBlanks}};
// The gap of 4 makes up for the blanks these pictures lack. Figures that fit their pictures start
// at columns 1, 12, 25 and 38 with both the entry and the month forms, so the totals stand under
// the entries.
constexpr FigureForms kMonthForms{{kMoney, kMoney, kMoney, kMoney}, 2, 4};
constexpr FigureForms kYearForms{{kYearMoney, kYearMoneyBlanks, kMoneyBlanks, kYearMoneyBlanks}};

std::array<std::string, 4> FiguresText(const Totals& figures, const FigureForms& forms) {
    return {core::FormatUsing(forms.pictures[0], figures.nonTaxable),
            core::FormatUsing(forms.pictures[1], figures.taxable),
            core::FormatUsing(forms.pictures[2], figures.tax),
            core::FormatUsing(forms.pictures[3], figures.payment)};
}

// The choices of one report and what it has added up and printed so far.
struct Report {
    // Indexed by record number, nonzero for a record of the last search. The caller keeps the
    // storage, which has to last as long as the report.
    std::span<const int16_t> marks;
    bool lastSearch = false;
    std::string account;  // empty: every account
    bool printer = false;
    Totals year;
    core::PrintLayout paper;
    bool printed = false;  // bytes went to the printer: the job is to be ended
    bool printerFailed = false;
    std::string line;  // an entry's printed line, made whole
};

// A month's file: the period text's first two and last two characters.
struct Month {
    std::string file;
    std::string label;
};

// "03/88" gives 0388.dat and the label 03/88; for a full year a typed 1988 works as well, since
// "01/1988" also ends in 88. The size test keeps a text shorter than two characters from wrapping
// the subtraction. The name has at least the four characters of ".dat", so taking the label from
// it never starts beyond its end.
Month MonthOf(std::string_view period) {
    const std::string_view last = period.substr(period.size() < 2 ? 0 : period.size() - 2);
    Month month;
    month.file = std::string(period.substr(0, 2)) + std::string(last) + ".dat";
    month.label = month.file.substr(0, 2) + "/" + month.file.substr(2, 2);
    return month;
}

// A name that reaches into another folder ("6/88" gives 6/88.dat) is no month's file.
bool MonthFileExists(const Month& month) {
    return month.file.find_first_of("/\\") == std::string::npos && core::FileExists(month.file);
}

std::string Dashes(int count) {
    return std::string(count, '-');
}

void Refuse(std::string_view text) {
    console::PlayTune(1);
    console::ShowCentred(text, console::MakeAttribute(26, 0), 14);
    console::PressAnyKey();
}

// L or A; false on Esc.
bool AskSource(bool& lastSearch) {
    for (;;) {
        console::ClearScreen();
        console::ShowCentred("Press (L)ast search,  (A)ll files,  or  <Esc> to EXIT.", kWhite, 12);
        const int16_t code = console::ReadTypedKey();
        if (code == key::Esc) return false;
        const int16_t answer = console::UpperCaseKey(code);
        if (answer == 'L' || answer == 'A') {
            lastSearch = answer == 'L';
            return true;
        }
        Refuse("Press 'L' or 'A' or <Esc>");
    }
}

// Again is apart from Leave because it returns to the first question, while Leave ends the
// utility.
enum class Answer { Given, Again, Leave };

// A (every account) or S and the typed account number; an empty number starts the
// dialogue again.
Answer AskAccount(std::string& account) {
    for (;;) {
        console::ClearScreen();
        console::ShowCentred("Press (S)earch Acct. #,  (A)ll files,  or  <Esc> to EXIT.", kWhite,
                             14);
        const int16_t code = console::ReadTypedKey();
        if (code == key::Esc) return Answer::Leave;
        const int16_t answer = console::UpperCaseKey(code);
        if (answer == 'A') return Answer::Given;
        if (answer == 'S') {
            console::ClearScreen();
            console::ShowCursor(false);
            console::Locate(12, 21);
            console::PrintLine("Type account number and press <Enter> ");
            std::string typed = console::ReadLine(std::string(19, ' '));
            // The ledger reader gives accounts in upper case, so the typed text must match that
            // form.
            for (char& c : typed) c = core::UpperCase(c);
            // For a text of nothing but blanks the search gives npos, and npos + 1 is 0, so the
            // whole text is erased.
            typed.erase(typed.find_last_not_of(' ') + 1);
            if (typed.empty()) return Answer::Again;
            account = typed;
            return Answer::Given;
        }
        Refuse("Press 'A' or 'S'");
    }
}

// The typed "mm/yy", or for a full year the typed year; nothing for an empty answer.
struct Period {
    bool fullYear = false;
    std::string text;
};

std::optional<Period> AskPeriod() {
    console::ClearScreen();
    console::ShowCentred("Type in month and year (mm/yy),  or <Enter> to exit.", kWhite, 12);
    console::ShowCentred("or Type in  F<Enter> for a full year.", kWhite, 13);
    console::Locate(14, 36);
    console::ShowCursor(false);
    Period period;
    period.text = console::ReadLine();
    console::ClearScreen();
    // An empty answer counts as leaving at this question only; an empty year is passed on. It
    // makes the period "01/", whose file name 011/.dat holds a slash and is therefore treated as
    // missing.
    if (period.text.empty()) return std::nullopt;
    if (period.text == "F" || period.text == "f") {
        period.fullYear = true;
        console::PrintLine();
        period.text = console::ReadLine("Enter Year as a 2 digit number (YY), then press <Enter> ");
    }
    return period;
}

bool AskPrinter() {
    console::ShowCentred("type `p` for print-out or <Enter> for display", kWhite, 15);
    // Whatever other key is pressed, Esc too, chooses the display.
    return console::UpperCaseKey(console::ReadTypedKey()) == 'P';
}

void ShowMissing(const Month& month) {
    console::PlayTune(1);
    console::ClearScreen();
    console::Locate(14, 1);
    console::Print(std::string(24, ' ') + "No file for " + month.label + " exists.");
    // A pause and not a key wait, so that a full year runs on by itself past months without a
    // file.
    console::PauseSeconds(2);
}

// The bytes laid out so far go to the printer; after a failure nothing more is sent.
void SendPaper(Report& report) {
    const std::string_view bytes = report.paper.Bytes();
    if (!report.printerFailed && !bytes.empty()) {
        // Set before the sending, so that a job whose first part fails is ended as well.
        report.printed = true;
        if (!shell::SendToPrinter(bytes)) report.printerFailed = true;
    }
    // Cleared even when nothing was sent: after a failure the layout would otherwise keep growing.
    report.paper.ClearBytes();
}

bool Included(const Report& report, const LedgerEntry& entry) {
    if (report.lastSearch) {
        // The number comes from the file and may be negative or beyond the marks, so its range is
        // tested before it is used as a subscript.
        const bool inMarks = entry.record >= 1 && entry.record < std::ssize(report.marks);
        if (!inMarks || report.marks[entry.record] == 0) return false;
    }
    // Both filters apply together. The account need only contain the typed text: 12 finds 12, 112
    // and 1234.
    return report.account.empty() || entry.account.find(report.account) != std::string::npos;
}

void Add(Totals& totals, const Totals& more) {
    totals.nonTaxable += more.nonTaxable;
    totals.taxable += more.taxable;
    totals.tax += more.tax;
    totals.payment += more.payment;
}

Totals SharesOf(const LedgerEntry& entry) {
    return {entry.nonTaxable, entry.taxable, entry.salesTax, entry.amount};
}

// --- The screen ---

void ShowHeader(const Month& month, const std::string& account) {
    // The window of the month before has to go first, or the heading would be written inside it.
    console::ResetTextWindow();
    console::ClearScreen();
    console::PrintLine("Accounts received activity for " + month.label + "   " + account);
    console::PrintLine(Dashes(80));
    console::Print("Non-taxable");
    console::PrintTab(16);
    console::Print("Taxable");
    console::PrintTab(28);
    console::Print(" Tax");
    console::PrintTab(42);
    console::Print("Pymt.");
    console::PrintTab(55);
    console::PrintLine("Rec #");
    console::PrintLine();
    // From here on output scrolls in rows 7 to 22 and the heading above stays in place.
    console::SetTextWindow(7, 22);
}

// The four figures at the screen's money columns; the cursor stays at column 52.
void ShowFigures(const Totals& figures, const FigureForms& forms) {
    constexpr int kColumns[] = {1, 13, 26, 39};
    const std::array<std::string, 4> texts = FiguresText(figures, forms);
    for (size_t i = 0; i < texts.size(); ++i) {
        console::PrintTab(kColumns[i]);
        console::Print(texts[i]);
    }
    console::PrintTab(52);
}

void ShowEntry(const LedgerEntry& entry) {
    console::Print(entry.date);
    console::PrintNextZone();
    console::Print(entry.account);
    console::PrintNextZone();
    console::Print(entry.invoice);
    console::PrintNextZone();
    console::PrintNumber(static_cast<double>(entry.record));
    console::PrintLine();
    ShowFigures(SharesOf(entry), kEntryForms);
    // ShowFigures leaves the cursor at column 52, where the method follows on the same line.
    console::PrintLine(entry.method);
    console::PrintLine();
}

void ShowMonthTotals(const Totals& month) {
    console::PrintLine(Dashes(80));
    console::PrintLine("   TOTALS");
    ShowFigures(month, kMonthForms);
    // Stops at every month shown, since the next heading clears the screen.
    console::PressAnyKey();
}

void ShowYearlyTotals(const Totals& year) {
    console::PrintLine("Yearly Totals:");
    console::PrintLine(Dashes(80));
    ShowFigures(year, kYearForms);
}

// --- The paper ---

void PrintHeader(core::PrintLayout& paper, const Month& month, const std::string& account) {
    paper.EndLine();
    paper.EndLine();
    paper.Line("Accounts received activity for " + month.label + "  " + account);
    paper.Line(Dashes(80));
    paper.Text("Non-taxable");
    paper.Tab(16);
    paper.Text("Taxable");
    paper.Tab(26);
    paper.Text(" Tax");
    paper.Tab(40);
    paper.Text("Pymt.");
    paper.Tab(57);
    paper.Line("Rec #");
    paper.CrLine();
}

// The four figures one behind the other, with the forms' blanks between them.
void PrintFigures(core::PrintLayout& paper, const Totals& figures, const FigureForms& forms) {
    const std::array<std::string, 4> texts = FiguresText(figures, forms);
    for (size_t i = 0; i < texts.size(); ++i) {
        if (i > 0) paper.Spaces(i == 1 ? forms.firstGap : forms.gap);
        paper.Text(texts[i]);
    }
}

// Blanks on to the print column; false when the line is already past it.
bool PadTo(std::string& line, size_t column) {
    // To continue at column 16 the line needs 15 characters: 15 pass unchanged, 16 are too many.
    if (line.size() + 1 > column) return false;
    line.resize(column - 1, ' ');
    return true;
}

// The first line of an entry as the layout puts it when its texts fit their columns;
// false when one does not (a damaged file), and the layout places them one by one.
bool EntryHead(std::string& line, const LedgerEntry& entry) {
    // The text is built in a string that is kept between entries, which saves placing the parts
    // one by one. When false comes back the line may be half built; the caller drops it, and the
    // next use starts it afresh.
    line.assign(entry.date);
    if (!PadTo(line, 16)) return false;
    line += entry.account;
    if (!PadTo(line, 48)) return false;
    line += entry.invoice;
    // Moves to the start of the next print zone. With zones of 14 columns, a line of 52 characters
    // gives 52 / 14 = 3, then 3 * 14 + 14 + 1 = 57, the column of "Rec #" in the heading. The
    // target always lies beyond the line's end, so PadTo cannot fail here and its result is not
    // asked for.
    PadTo(line,
          line.size() / core::kPrintZoneWidth * core::kPrintZoneWidth + core::kPrintZoneWidth + 1);
    line += core::PrintedNumber(static_cast<double>(entry.record));
    return line.size() <= 80;
}

// The second: the shares and the method, which fit unless the method is long.
bool EntryFigures(std::string& line, const LedgerEntry& entry) {
    const Totals shares = SharesOf(entry);
    const std::array<double, 4> figures = {shares.nonTaxable, shares.taxable, shares.tax,
                                           shares.payment};
    line.clear();
    for (size_t i = 0; i < figures.size(); ++i) {
        // The gaps must stay those of PrintFigures, which lays out the same line when this one
        // turns out too long.
        if (i > 0)
            line.append(static_cast<size_t>(i == 1 ? kEntryForms.firstGap : kEntryForms.gap), ' ');
        core::AppendUsing(line, kEntryForms.pictures[i], figures[i]);
    }
    line += "  ";
    line += entry.method;
    return line.size() <= 80;
}

// Each of the two lines has a quick way and a way through the layout, chosen separately. The
// columns 16 and 48 and the zone step stand in both, so a change to one needs the same change in
// the other.
void PrintEntry(Report& report, const LedgerEntry& entry) {
    core::PrintLayout& paper = report.paper;
    if (EntryHead(report.line, entry)) {
        paper.Line(report.line);
    } else {
        paper.Text(entry.date);
        paper.Tab(16);
        paper.Text(entry.account);
        paper.Tab(48);
        paper.Text(entry.invoice);
        paper.NextZone();
        paper.Number(static_cast<double>(entry.record));
        paper.EndLine();
    }
    if (EntryFigures(report.line, entry)) {
        paper.Line(report.line);
    } else {
        PrintFigures(paper, SharesOf(entry), kEntryForms);
        paper.Spaces(2);
        paper.Line(entry.method);
    }
    paper.CrLine();
}

void PrintMonthTotals(core::PrintLayout& paper, const Totals& month) {
    paper.Line(Dashes(75));
    paper.Line("   TOTALS:");
    PrintFigures(paper, month, kMonthForms);
    paper.EndLine();
    for (int i = 0; i < 3; ++i) paper.CrLine();
}

// Ends with its own form feed; the caller has only to send the paper.
void PrintYearlyTotals(core::PrintLayout& paper, const Totals& year) {
    paper.Line(Dashes(80));
    paper.Line("Yearly totals:");
    PrintFigures(paper, year, kYearForms);
    paper.Spaces(2);
    paper.Command("\r");
    paper.EndLine();
    paper.Line(Dashes(80));
    paper.FormFeed();
}

// --- One month ---

std::string CutShortNote(const Month& month) {
    return "NOTE: " + month.file + " ends inside an entry; it is left out of the totals.";
}

void ReportEntries(Report& report, const Month& month, Totals& totals) {
    // Declared outside the loop because the entry's date, method and invoice are views into the
    // reader's bytes.
    LedgerReader reader = LedgerReader::FromFile(month.file);
    for (LedgerEntry entry; reader.Next(entry);) {
        if (!Included(report, entry)) continue;
        // Added before the output is chosen, so screen and paper give the same totals.
        Add(totals, SharesOf(entry));
        if (report.printer) {
            PrintEntry(report, entry);
            // Tested after a whole entry, so a part may run somewhat over the limit. What remains
            // at the end of the file goes out with the month's totals.
            if (report.paper.Bytes().size() >= kPaperPart) SendPaper(report);
        } else {
            ShowEntry(entry);
        }
    }
    // CutShort has its meaning only now that Next has given false. The note comes after the last
    // whole entry and before the totals it speaks of.
    if (!reader.CutShort()) return;
    if (report.printer) {
        report.paper.Line(CutShortNote(month));
    } else {
        console::PrintLine(CutShortNote(month));
    }
}

// The month's entries and totals; false when it has no file.
bool ReportMonth(Report& report, const Month& month) {
    if (!MonthFileExists(month)) {
        ShowMissing(month);
        return false;
    }
    console::ClearScreen();
    if (report.printer) {
        console::ShowCentred("Now printing...", kWhite, 12);
        PrintHeader(report.paper, month, report.account);
    } else {
        ShowHeader(month, report.account);
    }
    Totals totals;
    ReportEntries(report, month, totals);
    if (report.printer) {
        PrintMonthTotals(report.paper, totals);
        SendPaper(report);
    } else {
        ShowMonthTotals(totals);
    }
    // Done for a single month too, though the year's sums are put out only for a full year. A
    // missing month has returned above and adds nothing.
    Add(report.year, totals);
    return true;
}

// 3 gives "03" and 12 stays "12", so the month takes the two places that MonthOf cuts from the
// front.
std::string TwoDigits(int number) {
    std::string text = std::to_string(number);
    if (number < 10) text.insert(text.begin(), '0');
    return text;
}

void ShowPrinterFailure() {
    console::ResetTextWindow();
    console::ClearScreen();
    console::PlayTune(1);
    console::ShowCentred(" PRINTER ERROR - THE REPORT WAS NOT PRINTED WHOLE. ", kWhite, 12);
    console::PressAnyKey();
}

// The order matters: months, closing form feed, yearly totals, and only then the end of the print
// job, since anything laid out later would miss it. A printer failure ends the loop and skips the
// yearly totals, but a job already begun is still finished.
void RunPeriod(Report& report, const Period& period) {
    const int months = period.fullYear ? kMonths : 1;
    bool lastFound = false;
    for (int m = 1; m <= months && !report.printerFailed; ++m) {
        const Month month =
            MonthOf(period.fullYear ? TwoDigits(m) + "/" + period.text : period.text);
        // Asked once, at the first month, and kept for the rest of the year. The question comes
        // before the file is looked for, so it appears even when that month is missing.
        if (m == 1) report.printer = AskPrinter();
        lastFound = ReportMonth(report, month);
    }
    // Looks at the last month gone through, not at the whole run: after a year whose December has
    // no file, this form feed is left out.
    if (report.printer && lastFound) {
        report.paper.FormFeed();
        SendPaper(report);
    }
    if (period.fullYear && !report.printerFailed) {
        if (report.printer) {
            PrintYearlyTotals(report.paper, report.year);
            SendPaper(report);
        } else {
            ShowYearlyTotals(report.year);
        }
        console::PressAnyKey();
    }
    if (report.printed) {
        shell::NamePrintJob("ledger-report");
        // The end of the job can fail as well, so the failure is told only after it.
        if (!shell::FinishPrintJob()) report.printerFailed = true;
    }
    if (report.printerFailed) ShowPrinterFailure();
}

// One report from fresh choices; false when the user leaves the utility.
bool RunReport(std::span<const int16_t> marks) {
    // A report shown on the screen leaves its text window set; the questions need the whole
    // screen.
    console::ResetTextWindow();
    // A new Report for each pass, so that no sums, account filter or printer failure carry over
    // from the one before.
    Report report;
    report.marks = marks;
    if (!AskSource(report.lastSearch)) return false;
    const Answer account = AskAccount(report.account);
    // An empty account number gives true, and the caller's loop starts again at the first
    // question; Esc gives false and leaves.
    if (account != Answer::Given) return account == Answer::Again;
    const std::optional<Period> period = AskPeriod();
    if (!period) return false;
    RunPeriod(report, *period);
    return true;
}

void Leave() {
    console::ResetTextWindow();
    console::ClearScreen();
    console::Locate(12, 29);
    console::Print("Returning to Orvane 5.7");
    console::PauseSeconds(2);
    console::ClearScreen();
}

}  // namespace

void LedgerReportUtility(std::span<const int16_t> marks) {
    console::SetColour(7, 0);
    console::ClearScreen();
    console::ShowCentred("Orvane 5.7 ACCOUNTS RECEIVED REPORTS UTILITY", 6, 12);
    console::PressAnyKey();
    // The work is done in the condition: a finished report returns true and brings the first
    // question back.
    while (RunReport(marks)) {
    }
    Leave();
}

}  // namespace receivables
