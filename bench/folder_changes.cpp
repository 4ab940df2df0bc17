// Several counters on one folder: the look at the change counter that every main-loop
// pass makes, against a stat of the same file; the reload after another program's
// change of one record, against the index rebuild from "record.dta" at full capacity;
// a record write under the write lock, against the same write where no lock can be
// taken (the lock file leads nowhere), and the lock with the count alone; and the look
// for the notes of programs that stopped, which each invoice's items begin with.
#include <benchmark/benchmark.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "core/change_journal.h"
#include "core/durable_files.h"
#include "core/folder_changes.h"
#include "customers/customer_index.h"
#include "customers/record_file.h"
#include "shop_generator/shop_generator.h"
#include "support/counted_files.h"
#include "support/headless.h"

namespace {

using namespace customers;

// The counter as another program leaves it, one change further.
void AnotherProgramsChange() {
    core::ResetFolderChanges();
    core::CountChange();
}

void BM_LookAtTheChangeCounter(benchmark::State& state) {
    headless::WorkFolder folder;
    core::ResetChangeJournal();
    core::CountChange();
    core::FolderRead();
    for (auto _ : state) benchmark::DoNotOptimize(core::LookAtFolder());
    core::ResetChangeJournal();
}
BENCHMARK(BM_LookAtTheChangeCounter);

void BM_StatOfTheCounterFile(benchmark::State& state) {
    headless::WorkFolder folder;
    core::ResetChangeJournal();
    core::CountChange();
    struct stat file {};
    const std::string path(core::kChangeCounterFile);
    for (auto _ : state) benchmark::DoNotOptimize(stat(path.c_str(), &file));
    core::ResetChangeJournal();
}
BENCHMARK(BM_StatOfTheCounterFile);

// The full database with its index file, as every change leaves it.
struct FullShop {
    FullShop() {
        shop_generator::MakeCustomers(folder.Path(), kMaxRecordCapacity);
        ResetCustomers(kMaxRecordCapacity);
        Records().topRecord = kMaxRecordCapacity;
        RebuildIndex();
        SaveIndexFile();
        core::ResetChangeJournal();
    }
    headless::WorkFolder folder;
    headless::Platform platform;
};

void BM_ReloadAfterAnotherProgramsChange(benchmark::State& state) {
    FullShop shop;
    for (auto _ : state) {
        state.PauseTiming();
        AnotherProgramsChange();
        state.ResumeTiming();
        if (core::LookAtFolder() != core::FolderLook::Same) ReloadCustomers();
        core::FolderRead();
    }
}
BENCHMARK(BM_ReloadAfterAnotherProgramsChange)->Unit(benchmark::kMillisecond);

void BM_IndexRebuild(benchmark::State& state) {
    FullShop shop;
    for (auto _ : state) RebuildIndex();
}
BENCHMARK(BM_IndexRebuild)->Unit(benchmark::kMillisecond);

// A shop of 100 records with record 50 to write again and again.
struct SmallShop {
    explicit SmallShop(bool locked) {
        shop_generator::MakeCustomers(folder.Path(), 100);
        ResetCustomers(100);
        Records().topRecord = 100;
        core::ResetChangeJournal();
        if (!locked) {
            std::filesystem::remove(core::kWriteLockFile);  // left by the generator's writes
            std::filesystem::create_symlink("no/such/folder", core::kWriteLockFile);
        }
        Records().currentRecord = 50;
        ReadRecord();
    }
    headless::WorkFolder folder;
    headless::Platform platform;
    headless::CountedFiles files;
};

void WriteRecords(benchmark::State& state, bool locked, bool syncs) {
    SmallShop shop(locked);
    shop.files.realSyncs = syncs;
    for (auto _ : state)
        if (!WriteRecord()) state.SkipWithError("the record was not written");
}

void BM_RecordWriteUnderTheWriteLock(benchmark::State& state) {
    WriteRecords(state, true, true);
}
BENCHMARK(BM_RecordWriteUnderTheWriteLock)->UseRealTime();

void BM_RecordWriteWithoutTheWriteLock(benchmark::State& state) {
    WriteRecords(state, false, true);
}
BENCHMARK(BM_RecordWriteWithoutTheWriteLock)->UseRealTime();

void BM_RecordWriteUnderTheWriteLockWithoutSyncs(benchmark::State& state) {
    WriteRecords(state, true, false);
}
BENCHMARK(BM_RecordWriteUnderTheWriteLockWithoutSyncs);

void BM_RecordWriteWithoutTheWriteLockWithoutSyncs(benchmark::State& state) {
    WriteRecords(state, false, false);
}
BENCHMARK(BM_RecordWriteWithoutTheWriteLockWithoutSyncs);

void BM_WriteLockAndCountAlone(benchmark::State& state) {
    headless::WorkFolder folder;
    core::ResetChangeJournal();
    for (auto _ : state) {
        core::HoldWriteLock();
        core::CountChange();
        core::LetGoWriteLock();
    }
    core::ResetChangeJournal();
}
BENCHMARK(BM_WriteLockAndCountAlone);

// A shop folder of twenty years: 240 ledger files, the data files, two notes of programs
// that stopped, one of this program's own.
void BM_FilesOfGoneProgramsInAShopFolder(benchmark::State& state) {
    headless::WorkFolder folder;
    core::ResetChangeJournal();
    for (int month = 0; month < 240; ++month)
        folder.Write(std::to_string(101 + month % 12).substr(1) +
                         std::to_string(100 + month / 12).substr(1) + ".dat",
                     "");
    for (const char* name :
         {"record.dta", "toprec.dta", "nameindx.dat", "STOCK.DAT", "taken1.stk", "taken2.stk"})
        folder.Write(name, "");
    const std::string own = core::OwnFileName("taken", ".stk");
    core::BeginChange("");
    core::KeepOwnFileLocked(own);
    if (!core::ReplaceFile(own, "") || !core::EndChange()) state.SkipWithError("no own file");
    for (auto _ : state) {
        core::HoldWriteLock();
        if (core::FilesOfGonePrograms("taken", ".stk").size() != 2)
            state.SkipWithError("not the two notes");
        core::LetGoWriteLock();
    }
    core::ResetChangeJournal();
}
BENCHMARK(BM_FilesOfGoneProgramsInAShopFolder);

}  // namespace
