// Full customer databases for the benchmarks: 31,999 records (24.6 MB, in the page
// cache after the first read) made by the shop generator through the programs' own
// writers, each benchmark shaping the records it needs, and the printer a sink.
#pragma once

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "baseline.h"
#include "counting_printer.h"
#include "customers/customer_index.h"
#include "customers/record_file.h"
#include "shop/field_headings.h"
#include "shop/last_search.h"
#include "shop/settings_files.h"
#include "shop_generator/shop_generator.h"
#include "support/headless.h"

constexpr int kRecords = customers::kMaxRecordCapacity;

// The records written, the working state as start-up leaves it (index loaded, no
// search yet), the printer the counting sink.
struct CustomerDatabase {
    explicit CustomerDatabase(const shop_generator::CustomerShape& shape, int count = kRecords) {
        InstallPrinter(printer);
        shop_generator::MakeCustomers(folder.Path(), count, shape);
        customers::ResetCustomers(kRecords);
        customers::Records().topRecord = count;
        customers::LoadFieldHeadings();
        shell::ResetSettings();
        lists::ResetLastSearch(kRecords);
    }
    CountingPrinter printer;  // outlives the platform that it stands in for
    headless::WorkFolder folder;
    headless::Platform platform;
};

// The baseline of the benchmarks over the customers: the whole record file in 1 MB
// reads.
inline void ReadRecordFile() {
    benchmark::DoNotOptimize(ReadSequentially(std::string(customers::kRecordFile)));
}

// The baseline of a search: one walk down the entries with the same test, the
// candidates of a name search read from the record file a block of 8 KB at a time, as
// a plain reader would read them.
inline int PlainSearch(const std::string& entry, int file) {
    constexpr int64_t kBlock = 8192;
    const bool byName = entry[0] < '0' || entry[0] > '9';
    const std::vector<customers::IndexEntry>& entries = customers::Index().entries;
    const float account = byName ? 0 : std::stof(entry);
    std::vector<char> block(kBlock + customers::kRecordLength);
    int64_t blockStart = -1;
    int found = 0;
    for (int k = customers::Records().topRecord; k >= 1; --k) {
        const customers::IndexEntry& e = entries[k];
        if (!byName) {
            found += e.account == account;
            continue;
        }
        if (e.key[0] != entry[0] && e.key[1] != entry[0]) continue;
        const int64_t at = int64_t{e.recordNumber - 1} * customers::kRecordLength;
        if (blockStart < 0 || at < blockStart ||
            at + customers::kRecordLength > blockStart + kBlock) {
            blockStart = std::max<int64_t>(0, at + customers::kRecordLength - kBlock);
            benchmark::DoNotOptimize(pread(file, block.data(), kBlock, blockStart));
        }
        found += std::string_view(block.data() + (at - blockStart), entry.size()) == entry;
    }
    return found;
}

// The search's and the sort's database: one name in five shares its first six
// characters ("SMITHSON,<r>"), every record with one invoice in slot A; half of them
// can be marked.
struct Database : CustomerDatabase {
    Database() : CustomerDatabase(Shape) {}
    static void Shape(int r, customers::CustomerRecord& record) {
        record.fields[customers::kName] =
            r % 5 == 0 ? "SMITHSON," + std::to_string(r) : "N" + std::to_string(r);
        record.summary[1] = std::to_string(100000 + r);
        record.summary[2] = "07-04-26";
        record.summary[3] = "106";
        record.summary[4] = "6";
        record.summary[17] = "6";
    }
    // The even records.
    void MarkHalf() {
        for (int k = 1; k <= kRecords; ++k) lists::SetMark(k, k % 2 == 0);
    }
};

inline Database& TheDatabase() {
    static Database database;
    return database;
}

// The work against the read of the record file, half the records marked before each
// turn.
template <typename Work>
inline void AgainstRead(benchmark::State& state, Work work) {
    Database& database = TheDatabase();
    AgainstBaseline(state, work, ReadRecordFile, [&] { database.MarkHalf(); });
}
