// One ledger entry appended to the month's file, with its sync and with the sync
// skipped, counting the file steps: each entry is one write and one fsync (skipped
// in the second). The baseline: the entry's bytes appended the plainest way, with an
// fdatasync where the entry has its sync.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <string>

#include "baseline.h"

#include "customers/record_file.h"
#include "invoicing/invoice.h"
#include "receivables/ledger_file.h"
#include "support/counted_files.h"
#include "support/headless.h"

namespace {

// A payment on an invoice of record 2, its month's ledger file made by a first entry.
struct Shop {
    Shop() {
        customers::ResetCustomers(100);
        customers::Records().currentRecord = 2;
        customers::Records().record.fields[customers::kAccount] = "33002      ";
        customers::Records().record.fields[customers::kTaxRate] = "0.25";
        invoicing::Invoice& invoice = invoicing::CurrentInvoice();
        invoice.numberText = "100001";
        invoice.stored.total = "60.00";
        invoice.totals.nonTaxable = 10;
        invoice.totals.salesTax = 10;
        invoice.entries[1] = {"P", "30", "010588", "CHECK 1234"};
        invoice.entryCount = 1;
        receivables::AppendLedgerEntry(1);
        files.writes = files.syncs = 0;  // the entry that made the file is not measured
    }
    headless::WorkFolder folder;
    headless::Platform platform;
    headless::CountedFiles files;
};

void AppendEntries(benchmark::State& state, bool syncs) {
    Shop shop;
    shop.files.realSyncs = syncs;
    const std::string entry = receivables::LedgerEntryText(1);
    const int plain = open("plain.dat", O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
    AgainstBaseline(
        state,
        [&] {
            if (!receivables::AppendLedgerEntry(1))
                state.SkipWithError("the entry was not written");
        },
        [&] {
            benchmark::DoNotOptimize(write(plain, entry.data(), entry.size()));
            if (syncs) fdatasync(plain);
        });
    close(plain);
    const double entries = static_cast<double>(state.iterations());
    state.counters["writes per entry"] = shop.files.writes / entries;
    state.counters["fsyncs per entry"] = shop.files.syncs / entries;
    const int asked = shop.files.syncs + shop.files.skippedSyncs;
    if (shop.files.writes != state.iterations() || asked != state.iterations())
        state.SkipWithError("an entry took other than one write and one fsync");
}

void BM_AppendLedgerEntry(benchmark::State& state) {
    AppendEntries(state, true);
}
BENCHMARK(BM_AppendLedgerEntry)->UseManualTime();

void BM_AppendLedgerEntryWithoutSync(benchmark::State& state) {
    AppendEntries(state, false);
}
BENCHMARK(BM_AppendLedgerEntryWithoutSync)->UseManualTime();

}  // namespace
