/*
 * Builds journal texts line by line and checks what ParseJournal recovers from them: which
 * postings of a run are done, which one was under way, and whether the text can be used at all. A
 * RUN line opens the journal, each POST line begins a posting that a DONE line completes, and a
 * CREDIT line comes last. The second test sends the writers' lines back through the parser, so
 * that both sides keep to one format.
 */
#include "receivables/batch_journal.h"

#include <gtest/gtest.h>

#include <string>

#include "support/case_names.h"

namespace receivables {
namespace {

using State = JournalRead::State;

// Date, account, credit in cents and method: 10000 is a credit of 100.00. The credit stands before
// the method here, though BatchJournal holds them the other way round.
const std::string kRun = "\"RUN\"\"07-04-26\"\"33002\"\"10000\"\"CK 12\"\r\n";
// Record, slot, invoice, entry, cents and the ledger's size: 60.00 for slot 1 of record 2, with
// the ledger at 0 bytes.
const std::string kFirst = "\"POST\"\"2\"\"1\"\"100001\"\"1\"\"6000\"\"0\"\r\n";
const std::string kSecond = "\"POST\"\"2\"\"2\"\"100002\"\"1\"\"2000\"\"300\"\r\n";
const std::string kDone = "\"DONE\"\r\n";

struct ReadCase {
    const char* name;
    std::string bytes;
    State state;
    std::string postings;  // invoice numbers: done ones, then "?" and the pending one
};

// A POST line stays pending until its DONE. Another POST takes its place, so RUN, first, second,
// DONE leaves only 100002 done; a CREDIT line clears it. An incomplete last line is dropped and
// the run stays Open, whereas a complete line that breaks the order or a limit makes the whole
// journal Damaged, such as 6000 cents posted from a credit of 5000.
const ReadCase kReadCases[] = {
    {"no bytes", "", State::None, ""},
    {"the typed payment alone", kRun, State::Open, ""},
    {"a posting done and one under way", kRun + kFirst + kDone + kSecond, State::Open,
     "100001 ?100002"},
    {"a posting followed by another was not stored", kRun + kFirst + kSecond + kDone, State::Open,
     "100002 "},
    {"the overpayment under way ends any posting", kRun + kFirst + "\"CREDIT\"\"96\"\r\n",
     State::Open, ""},
    {"a last line without its line end was never written",
     kRun + kFirst + kDone + "\"POST\"\"2\"\"2\"", State::Open, "100001 "},
    {"a done line with no posting", kRun + kDone, State::Damaged, ""},
    {"a line after the overpayment", kRun + "\"CREDIT\"\"96\"\r\n" + kDone, State::Damaged, ""},
    {"a date that names no ledger file", "\"RUN\"\"13-04-26\"\"33002\"\"100\"\"CK\"\r\n",
     State::Damaged, ""},
    {"postings above the credit", "\"RUN\"\"07-04-26\"\"33002\"\"5000\"\"CK\"\r\n" + kFirst + kDone,
     State::Damaged, ""},
    {"a slot E", kRun + "\"POST\"\"2\"\"5\"\"100001\"\"1\"\"6000\"\"0\"\r\n", State::Damaged, ""},
    {"garbage", "garbage\r\n", State::Damaged, ""},
    {"a control character no journal line holds", "\"RUN\"\"07-04-26\"\"3\x01\"\"100\"\"CK\"\r\n",
     State::Damaged, ""},
};

// Each done invoice is followed by a blank, also the last one, which is why the expected texts end
// in "100001 " when nothing is pending.
std::string Postings(const BatchJournal& run) {
    std::string text;
    for (const JournalPosting& posting : run.done) text += std::to_string(posting.invoice) + " ";
    if (run.pending) text += "?" + std::to_string(run.pending->invoice);
    return text;
}

class JournalReads : public ::testing::TestWithParam<ReadCase> {};

TEST_P(JournalReads, TellWhatOfTheRunIsDone) {
    const JournalRead read = ParseJournal(GetParam().bytes);
    EXPECT_EQ(read.state, GetParam().state);
    // The run is looked at only when the state is Open; for None and Damaged the row's text is
    // empty.
    EXPECT_EQ(read.state == State::Open ? Postings(read.run) : "", GetParam().postings);
}

INSTANTIATE_TEST_SUITE_P(Journals, JournalReads, ::testing::ValuesIn(kReadCases),
                         headless::CaseName());

TEST(JournalLines, ReadBackAsWritten) {
    const BatchJournal run{"07-04-26", " 33002", "CK \"12\"", 10000, {}, std::nullopt, 96};
    const JournalPosting posting{2, 1, 100001, 3, 6000, 480};
    // The lines must come in this order, since nothing may follow the CREDIT line.
    const JournalRead read =
        ParseJournal(RunLine(run) + PostingLine(posting) + DoneLine() + CreditLine(96));
    ASSERT_EQ(read.state, State::Open);
    EXPECT_EQ(read.run.account, " 33002");
    EXPECT_EQ(read.run.method, "CK '12'") << "a quote would end the item";
    // Stops the test here if the posting is lost, as done[0] would then be out of range.
    ASSERT_EQ(read.run.done.size(), 1u);
    const JournalPosting& back = read.run.done[0];
    // All six values differ, so two fields exchanged between writer and parser would show in the
    // joined text.
    EXPECT_EQ(std::to_string(back.record) + " " + std::to_string(back.slot) + " " +
                  std::to_string(back.invoice) + " " + std::to_string(back.entry) + " " +
                  std::to_string(back.cents) + " " + std::to_string(back.ledgerSize),
              "2 1 100001 3 6000 480");
    EXPECT_EQ(read.run.creditFileSize, 96);
}

}  // namespace
}  // namespace receivables
