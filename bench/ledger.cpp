// One ledger entry appended to the month's file, with its sync and with the sync
// skipped, counting the file steps: each entry is one write and one fsync.
#include <benchmark/benchmark.h>

#include <string>

#include "customers/record_file.h"
#include "invoicing/invoice.h"
#include "platform/devices.h"
#include "receivables/ledger_file.h"
#include "support/headless.h"

namespace {

// The real file steps, counting the writes and the syncs and, when asked, skipping
// the syncs.
class CountedFiles : public platform::PosixFileSystem {
  public:
    bool Write(int fd, std::string_view bytes, int64_t offset) override {
        ++writes;
        return PosixFileSystem::Write(fd, bytes, offset);
    }
    bool Sync(int fd) override {
        ++syncs;
        return !realSyncs || PosixFileSystem::Sync(fd);
    }
    bool realSyncs = true;
    int writes = 0;
    int syncs = 0;
};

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
        platform::DeviceSet devices = platform::Devices();
        devices.files = &files;
        platform::Install(devices);
    }
    headless::WorkFolder folder;
    headless::Platform platform;
    CountedFiles files;
};

void AppendEntries(benchmark::State& state, bool syncs) {
    Shop shop;
    shop.files.realSyncs = syncs;
    for (auto _ : state) {
        if (!receivables::AppendLedgerEntry(1)) state.SkipWithError("the entry was not written");
    }
    const double entries = static_cast<double>(state.iterations());
    state.counters["writes per entry"] = shop.files.writes / entries;
    state.counters["fsyncs per entry"] = shop.files.syncs / entries;
    if (shop.files.writes != state.iterations() || shop.files.syncs != state.iterations())
        state.SkipWithError("an entry took other than one write and one fsync");
}

void BM_AppendLedgerEntry(benchmark::State& state) {
    AppendEntries(state, true);
}
BENCHMARK(BM_AppendLedgerEntry)->UseRealTime();

void BM_AppendLedgerEntryWithoutSync(benchmark::State& state) {
    AppendEntries(state, false);
}
BENCHMARK(BM_AppendLedgerEntryWithoutSync);

}  // namespace
