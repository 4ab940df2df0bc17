// A batch payment's run journal of any bytes: it is read without a fault, and a journal
// read as open is written back line by line and read again the same.
#include <algorithm>
#include <string>
#include <vector>

#include "receivables/batch_journal.h"
#include "support.h"

namespace {

using receivables::BatchJournal;
using receivables::JournalPosting;
using receivables::JournalRead;

// Rebuilds the journal in the order run line, finished postings, then the unfinished tail. Two
// done postings and a pending one give run, posting, done, posting, done, posting.
std::string Written(const BatchJournal& run) {
    std::string bytes = receivables::RunLine(run);
    for (const JournalPosting& posting : run.done)
        bytes += receivables::PostingLine(posting) + receivables::DoneLine();
    // No done line follows, which is all that sets a pending posting apart from the finished ones
    // above.
    if (run.pending) bytes += receivables::PostingLine(*run.pending);
    if (run.creditFileSize) bytes += receivables::CreditLine(*run.creditFileSize);
    return bytes;
}

bool Same(const JournalPosting& a, const JournalPosting& b) {
    return a.record == b.record && a.slot == b.slot && a.invoice == b.invoice &&
           a.entry == b.entry && a.cents == b.cents && a.ledgerSize == b.ledgerSize;
}

bool SamePostings(const std::vector<JournalPosting>& a, const std::vector<JournalPosting>& b) {
    // The sizes must match first: std::equal takes b's length from a and would read past a shorter
    // b.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), Same);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const JournalRead read = receivables::ParseJournal(fuzz::Bytes(data, size));
    // Input that does not parse as open ends here, since only an open run is written back.
    if (read.state != JournalRead::State::Open) return 0;
    const BatchJournal& run = read.run;
    // An open run has a positive credit and at most one tail, so Written adds a pending posting or
    // a credit line, not both.
    fuzz::Expect(run.creditCents > 0 && !(run.pending && run.creditFileSize));
    const JournalRead again = receivables::ParseJournal(Written(run));
    fuzz::Expect(again.state == JournalRead::State::Open);
    const BatchJournal& back = again.run;
    // Presence is compared before the postings, so back.pending is dereferenced only when both
    // runs have one.
    fuzz::Expect(back.date == run.date && back.account == run.account &&
                 back.method == run.method && back.creditCents == run.creditCents &&
                 SamePostings(back.done, run.done) &&
                 back.pending.has_value() == run.pending.has_value() &&
                 (!run.pending || Same(*back.pending, *run.pending)) &&
                 back.creditFileSize == run.creditFileSize);
    return 0;
}
