// A single posting (group file, record, counters, ledger entry) through its change
// journal, against the same file steps made one after the other without a journal
// (each passed over when its bytes stand already, as the journal's are): the journal
// costs one write and one fsync of its own per posting, and its end mark.
#include <benchmark/benchmark.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "core/change_journal.h"
#include "core/durable_files.h"
#include "customers/record_file.h"
#include "invoicing/invoice.h"
#include "invoicing/invoice_screens.h"
#include "receivables/ledger_file.h"
#include "receivables/payment_posting.h"
#include "support/counted_files.h"
#include "support/data_folder.h"
#include "support/headless.h"

namespace {

using invoicing::CurrentInvoice;
using invoicing::Invoice;

// The syncs of a folder told apart from those of a file.
class SyncCounts : public headless::CountedFiles {
  public:
    bool Sync(int fd) override {
        struct stat info;
        if (fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) ++folderSyncs;
        return CountedFiles::Sync(fd);
    }
    int folderSyncs = 0;
};

// Record 2 with invoice 100001 in slot A; each posting adds its one payment to the
// invoice as stored, of 30 or 31 by turns, so that every posting changes the group file
// and the record.
struct Shop {
    Shop() {
        headless::PrepareDataFolder(folder, {headless::Customer("33001", "ADAMS,ANN"),
                                             headless::Customer("33002", "BAKER,BOB")});
        customers::ResetCustomers(100);
        customers::LoadCounters();
        customers::Records().currentRecord = 2;
        customers::ReadRecord();
        invoicing::BatchMode() = true;
        Invoice& invoice = CurrentInvoice();
        invoice = Invoice{};
        invoice.number = 100001;
        invoice.newInvoice = true;
        invoice.slot = 1;
        invoice.form[1] = "07-04-26";
        invoice.form[7] = "LABOUR";
        invoice.form[8] = "60";
        receivables::StorePostedEntry();
        stored = invoice;
    }
    headless::WorkFolder folder;
    headless::Platform platform;
    Invoice stored;
};

// The posting's writes as the change keeps them; made at once without a journal, or
// through it.
bool Post(const Shop& shop, bool journal, int turn) {
    Invoice& invoice = CurrentInvoice();
    invoice = shop.stored;
    invoice.keepNumber = true;
    receivables::SetEntryCount(invoice, 1);
    invoice.entries[1] = {"P", turn % 2 ? "31" : "30", "070426", "CHECK 1234"};
    core::BeginChange(receivables::PostingTold(invoice));
    const receivables::PostingWrites writes = receivables::StorePostedEntry();
    if (!writes.invoice || !writes.record || !receivables::AppendLedgerEntry(1)) {
        core::DropChange();
        return false;
    }
    if (journal) return core::EndChange();
    const std::vector<core::FileStep> steps = core::KeptSteps();
    core::DropChange();
    for (const core::FileStep& step : steps) {
        if (core::StateOnDisk(step) == core::StepState::Done) continue;  // as the journal does
        const bool made = step.kind == core::FileStep::Kind::Replace
                              ? core::ReplaceFile(step.path, step.after)
                          : step.kind == core::FileStep::Kind::WriteAt
                              ? core::WriteAt(step.path, step.offset, step.after)
                              : core::AppendDurably(step.path, step.after);
        if (!made) return false;
    }
    return true;
}

void Postings(benchmark::State& state, bool journal) {
    Shop shop;
    SyncCounts files;
    int turn = 0;
    for (auto _ : state) {
        if (!Post(shop, journal, ++turn)) state.SkipWithError("the posting was not written");
    }
    const double postings = static_cast<double>(state.iterations());
    state.counters["fsyncs per posting"] = (files.syncs - files.folderSyncs) / postings;
    state.counters["folder syncs per posting"] = files.folderSyncs / postings;
}

void BM_PostingWithItsJournal(benchmark::State& state) {
    Postings(state, true);
}
BENCHMARK(BM_PostingWithItsJournal)->UseRealTime()->Unit(benchmark::kMicrosecond);

void BM_PostingWithoutAJournal(benchmark::State& state) {
    Postings(state, false);
}
BENCHMARK(BM_PostingWithoutAJournal)->UseRealTime()->Unit(benchmark::kMicrosecond);

}  // namespace
