// The walk the three statement reports share: the sorted index position by position,
// each record's open slots listed under its customer's heading, and each customer
// group closed with its totals; "P" pauses and "A" aborts between records. The paper
// of a run is laid out in one buffer, sent a closed group at a time, when the user
// pauses and at the end.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>

#include "core/money.h"
#include "core/print_zones.h"
#include "customers/record_file.h"
#include "platform/input.h"

namespace receivables {

// The statements' pictures: a slot's amount, a net or run total, a column's sum.
constexpr core::Picture kAmountPicture("$#####.##"), kTotalPicture("$######.##"),
    kSumPicture("######.##");

// The running figures of one customer group.
struct StatementGroup {
    double net = 0;                   // balances due of its open slots
    double invoices = 0;              // their invoice totals
    std::array<double, 6> byClass{};  // balances due by age class 1..5
    bool headed = false;              // its heading is printed
};

struct StatementRun {
    core::PrintLayout paper;
    int today = 0;  // the day number the invoices are aged from, read as the walk starts
    StatementGroup group;
    double runTotal = 0;  // nets of the groups closed
    // A slot's invoice line and balance text, their room reused from slot to slot.
    std::string invoiceLine, balanceText;
    bool aborted = false;
    bool printerFailed = false;
    platform::KeyLooks looks;  // P and A are looked for between records at most every 40 ms
};

// What a report does at each step; the walk calls them with the working copy holding
// the record. Each is required.
struct StatementReport {
    std::function<bool(int position)> selects;    // the position is read at all
    std::function<bool(int position)> continues;  // the next position joins the group
    std::function<void(StatementRun&)> heading;
    std::function<void(StatementRun&, int slot, double balance)> listSlot;
    std::function<bool(const StatementRun&)> closesGroup;  // the test for its totals
    std::function<void(StatementRun&)> totals;
    // A report that selects every position reads the whole file at once.
    customers::Reading reading = customers::Reading::WholeFile;
};

// Every position selected, in index order, until the end or an abort. A group closed
// adds its net to the run total, goes to the printer and starts the next one from
// zero. The record file stays open for the walk.
void WalkStatements(const StatementReport& report, StatementRun& run);

// The balance due of slot 1..4 of the working copy, as a number.
double SlotBalance(int slot);

// Sends what the paper holds; a printer that does not take it aborts the run.
void SendPaper(StatementRun& run);
// The last of the paper, then the end of the print job.
void EndPrintJob(StatementRun& run);

// The line of an invoice in the listings: "   Date: ", its date, its number and its
// amount, as the management report and the individual statement print it; in line.
// True when its date, the one text in it read from the file, holds no control
// characters: the line can then go on the paper as a printable text.
bool InvoiceLine(int slot, std::string& line);
// The invoice line on a line of the paper.
void InvoiceLineOn(core::PrintLayout& paper, bool printable, std::string_view line);
// The balance of an open slot formed for the statements' listings; in text.
void BalanceText(double balance, std::string& text);

// A line of 80 "." and a CR line: the rules of the statements' address block.
void DottedRule(core::PrintLayout& paper);
// ACCOUNT #, NAME, COMPANY NAME, ADDRESS and CITY,ST,ZIP of the working copy, each on
// a line after 28 blanks, then the dotted rule.
void LayOutAddress(core::PrintLayout& paper);

// The typed date the statements print as prepared (F2 types today's).
std::string AskStatementDate();
// The prompt centred on row 12 and one key; false on Esc. The screen is cleared.
bool KeyToPrint(std::string_view prompt);
// The pause and abort line, the message on row 12 and the form length on the paper.
void StartPrinting(StatementRun& run, std::string_view message);

// " PRINTER ERROR ..." on the row when the printer did not take the paper.
void TellPrinterFailed(const StatementRun& run, int row);
// " Press <Esc> key for main menu..." until Esc.
void WaitForEsc();

}  // namespace receivables
