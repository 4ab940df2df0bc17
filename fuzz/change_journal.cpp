// A change journal of any bytes: it is read without a fault, every step it gives names
// a file inside the data folder, and a journal read whole is written back and read
// again the same. A run record it carries that reads as a batch payment's leaves some
// of the credit, and is written back and read again the same.
#include <string>

#include "core/change_journal.h"
#include "receivables/batch_run.h"
#include "support.h"

namespace {

using core::ChangeJournal;
using core::FileStep;
using core::JournalRead;
using receivables::BatchPosting;
using receivables::BatchRun;

bool Inside(const std::string& path) {
    return !path.empty() && path.front() != '/' && !path.starts_with("../") && path != "..";
}

bool Same(const FileStep& a, const FileStep& b) {
    return a.kind == b.kind && a.path == b.path && a.offset == b.offset && a.before == b.before &&
           a.after == b.after;
}

bool SameJournal(const ChangeJournal& a, const ChangeJournal& b) {
    if (a.told != b.told || a.run != b.run || a.steps.size() != b.steps.size()) return false;
    for (size_t i = 0; i < a.steps.size(); ++i)
        if (!Same(a.steps[i], b.steps[i])) return false;
    return true;
}

bool SameRun(const BatchRun& a, const BatchRun& b) {
    if (a.date != b.date || a.account != b.account || a.method != b.method ||
        a.creditCents != b.creditCents || a.paid.size() != b.paid.size())
        return false;
    for (size_t i = 0; i < a.paid.size(); ++i) {
        const BatchPosting &x = a.paid[i], &y = b.paid[i];
        if (x.record != y.record || x.invoice != y.invoice || x.cents != y.cents) return false;
    }
    return true;
}

void CheckRun(const std::vector<std::string>& items) {
    const std::optional<BatchRun> run = receivables::ReadRun(items);
    if (!run) return;
    fuzz::Expect(receivables::RemainingCents(*run) > 0);
    const std::optional<BatchRun> again = receivables::ReadRun(receivables::RunItems(*run));
    fuzz::Expect(again && SameRun(*again, *run));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const JournalRead read = core::ParseChangeJournal(fuzz::Bytes(data, size));
    for (const FileStep& step : read.journal.steps) {
        fuzz::Expect(Inside(step.path) && step.offset >= 0);
        fuzz::Expect(step.kind != FileStep::Kind::WriteAt ||
                     (step.before && step.before->size() <= step.after.size()));
    }
    CheckRun(read.journal.run);
    if (read.state != JournalRead::State::Read) return 0;
    const JournalRead again = core::ParseChangeJournal(core::JournalText(read.journal));
    fuzz::Expect(again.state == JournalRead::State::Read &&
                 SameJournal(again.journal, read.journal));
    return 0;
}
