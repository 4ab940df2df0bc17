// The invoice store on a full group: a store among nine other invoices of 30 items and
// 25 entries (about 40 KB), with its syncs and with them skipped (each store shown its
// header first, as every caller does), and the durable replace alone, against reading
// the file and writing the same bytes; the load of the group's last block, of a group
// of 40 KB and of 1 MB, against a read of the file.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <string>

#include "baseline.h"
#include "core/durable_files.h"
#include "customers/record_file.h"
#include "invoicing/group_file.h"
#include "invoicing/invoice.h"
#include "invoicing/invoice_screens.h"
#include "invoicing/invoice_store.h"
#include "support/counted_files.h"
#include "support/data_folder.h"
#include "support/headless.h"

namespace {

using namespace invoicing;

constexpr int32_t kGroup = 100001;
const std::string kGroupFile = GroupFileName(kGroup);

// An invoice filled to its last place, its descriptions of the length given.
Invoice FullInvoice(int32_t number, size_t descriptionLength) {
    Invoice invoice;
    invoice.number = number;
    invoice.numberText = std::to_string(number);
    for (int i = 1; i <= kFormLines; ++i)
        invoice.form[i] =
            std::string(std::min(kFormWidths[i], 20), static_cast<char>('A' + i % 26));
    invoice.recordNumberText = "2";
    invoice.stored = {"1234.56", "74.0736", "1308.63", "250"};
    for (int i = 1; i <= kMaxItems; ++i)
        invoice.items[i] = {"12", "PART-NUMBER-" + std::to_string(i),
                            std::string(descriptionLength, 'D'), "1019.95"};
    invoice.itemCount = kMaxItems;
    for (int i = 1; i <= kMaxEntries; ++i)
        invoice.entries[i] = {"P", "110.25", "07-04-26",
                              "CHECK NUMBER 10" + std::to_string(i) + " OF FIRST BANK"};
    invoice.entryCount = kMaxEntries;
    return invoice;
}

// The group as a store leaves it: the block of the first invoice, then the nine others
// on one line; the last of them ends the file.
std::string FullGroup(size_t descriptionLength) {
    std::string others;
    for (int32_t number = kGroup + 1; number < kGroup + 10; ++number)
        others += GroupFileText(FullInvoice(number, descriptionLength), "");
    std::erase(others, '\r');
    std::erase(others, '\n');
    return GroupFileText(FullInvoice(kGroup, descriptionLength), others);
}

// A data folder with record 2 and the full group; the current invoice is the group's
// first, stored again and again (batch mode: the summary waits for no key).
struct Shop {
    explicit Shop(size_t descriptionLength = 40) {
        headless::PrepareDataFolder(folder, {headless::Customer("33001", "ADAMS,ANN"),
                                             headless::Customer("33002", "BAKER,BOB")});
        folder.Write(kGroupFile, FullGroup(descriptionLength));
        customers::ResetCustomers(100);
        customers::LoadCounters();
        customers::Records().currentRecord = 2;
        customers::ReadRecord();
        CurrentInvoice() = FullInvoice(kGroup, descriptionLength);
        CurrentInvoice().slot = 1;
        BatchMode() = true;
    }
    headless::WorkFolder folder;
    headless::Platform platform;
    headless::CountedFiles files;
};

std::string ReadFile(const std::string& path) {
    const int file = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    std::string bytes;
    char buffer[65536];
    for (ssize_t got; (got = read(file, buffer, sizeof buffer)) > 0;)
        bytes.append(buffer, static_cast<size_t>(got));
    close(file);
    return bytes;
}

// The baseline of a store: the group file read, and the same bytes written the plainest
// way, nothing synced or renamed.
void ReadAndWriteTheGroupFile() {
    const std::string bytes = ReadFile(kGroupFile);
    const int file = open(kGroupFile.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    benchmark::DoNotOptimize(write(file, bytes.data(), bytes.size()));
    close(file);
}

void StoreInvoices(benchmark::State& state, bool syncs) {
    Shop shop;
    shop.files.realSyncs = syncs;
    AgainstBaseline(
        state,
        [&] {
            CurrentInvoice().keepNumber = true;
            ShowInvoiceHeader();
            if (!StoreInvoice()) state.SkipWithError("the invoice was not stored");
        },
        ReadAndWriteTheGroupFile);
    const double stores = static_cast<double>(state.iterations());
    state.counters["group bytes"] = static_cast<double>(shop.folder.Read(kGroupFile).size());
    state.counters["fsyncs per store"] = shop.files.syncs / stores;
    state.counters["skipped fsyncs per store"] = shop.files.skippedSyncs / stores;
}

void BM_StoreInvoiceWithSyncs(benchmark::State& state) {
    StoreInvoices(state, true);
}
BENCHMARK(BM_StoreInvoiceWithSyncs)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_StoreInvoiceWithoutSyncs(benchmark::State& state) {
    StoreInvoices(state, false);
}
BENCHMARK(BM_StoreInvoiceWithoutSyncs)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The durable replace alone of the same bytes, its syncs skipped (a new file and a
// rename where the baseline writes over the old file).
void BM_ReplaceTheGroupFileWithoutSyncs(benchmark::State& state) {
    Shop shop;
    shop.files.realSyncs = false;
    const std::string bytes = ReadFile(kGroupFile);
    AgainstBaseline(
        state,
        [&] {
            if (!core::ReplaceFile(kGroupFile, bytes))
                state.SkipWithError("the file was not replaced");
        },
        ReadAndWriteTheGroupFile);
}
BENCHMARK(BM_ReplaceTheGroupFileWithoutSyncs)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The load of the group's last block against the read of the whole file.
void LoadLastBlock(benchmark::State& state, size_t descriptionLength) {
    Shop shop(descriptionLength);
    AgainstBaseline(
        state,
        [&] {
            if (LoadInvoice(kGroup + 9) != LoadResult::Loaded)
                state.SkipWithError("the invoice was not loaded");
        },
        [] { benchmark::DoNotOptimize(ReadFile(kGroupFile)); });
    state.counters["group bytes"] = static_cast<double>(shop.folder.Read(kGroupFile).size());
}

void BM_LoadLastBlockOfAFullGroup(benchmark::State& state) {
    LoadLastBlock(state, 40);
}
BENCHMARK(BM_LoadLastBlockOfAFullGroup)->UseManualTime()->Unit(benchmark::kMicrosecond);

// Ten blocks of 30 items reach 1 MB only with long texts: descriptions of 3.3 KB.
constexpr size_t kMegabyteDescription = 3300;

void BM_LoadLastBlockOfAMegabyteGroup(benchmark::State& state) {
    LoadLastBlock(state, kMegabyteDescription);
}
BENCHMARK(BM_LoadLastBlockOfAMegabyteGroup)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
