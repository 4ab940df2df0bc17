// The monthly interest run billing 3,200 customers on a database that it fills to
// 31,999 records (28,799 at the start, 22 MB in the page cache), its fsyncs skipped and
// counted, in turns with its baseline: one sequential read of "record.dta" and the same writes
// made bare through the durable writes (the group file of each bill, its record and
// "toprec.dta"), their fsyncs skipped too. Every ninth record is a customer past due,
// three of its four slots aged 45 to 100 days; the others are current. Initials spread
// the customers over 676 keys.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "baseline.h"
#include "core/durable_files.h"
#include "core/items.h"
#include "customers/customer_index.h"
#include "customers/record_file.h"
#include "invoicing/group_file.h"
#include "invoicing/invoice.h"
#include "invoicing/invoice_screens.h"
#include "invoicing/invoice_store.h"
#include "receivables/monthly_interest.h"
#include "shop/settings_files.h"
#include "shop_generator/shop_generator.h"
#include "support/counted_files.h"
#include "support/data_folder.h"
#include "support/headless.h"

namespace {

namespace fs = std::filesystem;

constexpr int kCapacity = customers::kMaxRecordCapacity;
constexpr int kBills = 3200;
constexpr int kRecords = kCapacity - kBills;
constexpr int kEvery = 9;  // records 1, 10, 19, ... are past due: 3,200 of them

// Slot dates against the clock's 07-04-26: 10, 45, 75, 100 and 150 days before it.
constexpr const char* kDates[] = {"06-24-26", "05-20-26", "04-20-26", "03-26-26", "02-04-26"};

void Shape(int r, customers::CustomerRecord& record) {
    const bool pastDue = r % kEvery == 1;
    record.fields[customers::kDate] = "01-02-26";
    record.fields[customers::kAccount] = std::to_string(40000 + r);
    record.fields[customers::kName] = std::string(1, 'A' + r % 26) + "NAME," + std::to_string(r);
    record.fields[customers::kCompany] = std::string(1, 'A' + r / 26 % 26) + " CO";
    record.fields[customers::kAddress] = "1 MAIN ST";
    record.fields[customers::kTaxRate] = "0.06";
    for (int slot = 1; slot <= 4; ++slot) {
        using customers::SlotItem;
        auto item = [&](SlotItem i) -> std::string& {
            return record.summary[customers::SummaryIndex(slot, i)];
        };
        item(SlotItem::Number) = std::to_string(100000 + r % 800000);
        item(SlotItem::Date) = kDates[pastDue ? slot : 0];
        item(SlotItem::Total) = "106";
        item(SlotItem::Balance) = slot == 4 ? "-5" : "25.50";
    }
}

struct Database {
    Database() {
        headless::PrepareDataFolder(folder);
        shop_generator::MakeCustomers(folder.Path(), kRecords, Shape);
        records = core::ReadWholeFile(std::string(customers::kRecordFile));
        shell::ResetSettings();
        shell::LoadSecurityCode();
        shell::LoadCompanyHeader();
    }
    // The database as it was before the run, its index rebuilt as start-up does.
    void Restore() {
        fs::remove_all(std::string(invoicing::kInvoiceFolder));
        folder.Write(std::string(customers::kRecordFile), records);
        folder.Write(std::string(customers::kCountersFile),
                     "\"" + std::to_string(kRecords) + "\"\r\n\"0\"\r\n");
        customers::ResetCustomers(kCapacity);
        customers::LoadCounters();
        customers::MarkAllFree();
        customers::RebuildIndex();
        platform.printed.clear();
    }
    headless::WorkFolder folder;
    headless::Platform platform;
    std::string records;
};

Database& TheDatabase() {
    static Database database;
    return database;
}

// The code, a key after the sort, the clock's date, 18 % a year, confirmed; the run
// ends at its closing wait for Esc.
void RunInterest(headless::Platform& platform) {
    platform.Type("482\r\r\r18\rY");
    try {
        receivables::MonthlyInterestBatch();
    } catch (const headless::ScriptEnded&) {
    }
}

// A bill's invoice block as its group file holds it.
std::string BlockBytes(int32_t number) {
    invoicing::Invoice invoice;
    invoice.numberText = std::to_string(number);
    invoice.form[1] = "07-04-26";
    invoice.form[2] = "N1";
    invoice.form[3] = "CO1";
    invoice.form[4] = "1 MAIN ST";
    invoice.form[7] = "SERVICE CHARGE-Past due rec# 1";
    invoice.form[8] = "1.13*";
    invoice.recordNumberText = "28800";
    invoice.stored = {"1.13", "0", "1.13", "0"};
    return invoicing::GroupFileText(invoice, "");
}

// The baseline: the file read once, then for each bill its group file (holding the
// group's bills so far), its record and the counters, each a durable write.
bool ReadAndWrite(const std::string& record, const std::string& block) {
    benchmark::DoNotOptimize(ReadSequentially(std::string(customers::kRecordFile)));
    if (!core::MakeFolder(std::string(invoicing::kInvoiceFolder))) return false;
    std::string group;
    for (int bill = 0; bill < kBills; ++bill) {
        const int32_t number = invoicing::kFirstInvoiceNumber + bill;
        group = bill % 10 == 0 ? block : block + group;
        const bool written =
            core::ReplaceFile(invoicing::GroupFileName(number), group) &&
            core::WriteAt(std::string(customers::kRecordFile),
                          int64_t{kRecords + bill} * customers::kRecordLength, record) &&
            core::ReplaceFile(std::string(customers::kCountersFile),
                              "\"" + std::to_string(kRecords + bill + 1) + "\"\r\n\"" +
                                  std::to_string(number) + "\"\r\n");
        if (!written) return false;
    }
    return true;
}

void BM_InterestRunWithoutSyncs(benchmark::State& state) {
    Database& database = TheDatabase();
    headless::CountedFiles files;
    files.realSyncs = false;
    const std::string record = database.records.substr(0, customers::kRecordLength);
    const std::string block = BlockBytes(100001);
    int runSyncs = 0, baselineSyncs = 0;
    AgainstBaseline(
        state,
        [&] {
            RunInterest(database.platform);
            runSyncs = files.skippedSyncs;
            if (customers::Records().topRecord != kCapacity)
                state.SkipWithError("not every customer was billed");
        },
        [&] {
            if (!ReadAndWrite(record, block)) state.SkipWithError("a write failed");
            baselineSyncs = files.skippedSyncs;
        },
        [&] {
            database.Restore();
            files.skippedSyncs = 0;
        },
        [&] {
            database.Restore();
            files.skippedSyncs = 0;
        });
    state.counters["bills"] = kBills;
    state.counters["skipped fsyncs"] = runSyncs;
    state.counters["baseline skipped fsyncs"] = baselineSyncs;
}
BENCHMARK(BM_InterestRunWithoutSyncs)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

}  // namespace
