// A change journal of any bytes: it is read without a fault, every step it gives names
// a file inside the data folder, and a journal read whole is written back and read
// again the same.
#include <string>

#include "core/change_journal.h"
#include "support.h"

namespace {

using core::ChangeJournal;
using core::FileStep;
using core::JournalRead;

bool Inside(const std::string& path) {
    return !path.empty() && path.front() != '/' && !path.starts_with("../") && path != "..";
}

bool Same(const FileStep& a, const FileStep& b) {
    return a.kind == b.kind && a.path == b.path && a.offset == b.offset && a.before == b.before &&
           a.after == b.after;
}

bool SameJournal(const ChangeJournal& a, const ChangeJournal& b) {
    if (a.told != b.told || a.giveBack != b.giveBack || a.steps.size() != b.steps.size())
        return false;
    for (size_t i = 0; i < a.steps.size(); ++i)
        if (!Same(a.steps[i], b.steps[i])) return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const JournalRead read = core::ParseChangeJournal(fuzz::Bytes(data, size));
    for (const FileStep& step : read.journal.steps) {
        fuzz::Expect(Inside(step.path) && step.offset >= 0);
        fuzz::Expect(step.kind != FileStep::Kind::WriteAt ||
                     (step.before && step.before->size() <= step.after.size()));
    }
    if (read.state != JournalRead::State::Read) return 0;
    const JournalRead again = core::ParseChangeJournal(core::JournalText(read.journal));
    fuzz::Expect(again.state == JournalRead::State::Read &&
                 SameJournal(again.journal, read.journal));
    return 0;
}
