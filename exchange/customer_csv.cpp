/*
 * Writes the customer records as CSV rows and adds the rows of such a file as new records. An
 * export rebuilds its text until ReadSteadily sees a read that no save disturbed. An import goes
 * through its file twice: the first pass converts each row just to find faults, the second writes,
 * after the lock is taken, the records and index are loaded and enough free record numbers are
 * found. Both directions work through the shared state behind customers::Records(), which they
 * reset before use.
 */
#include "exchange/customer_csv.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <vector>

#include "core/csv.h"
#include "core/items.h"
#include "core/money.h"
#include "core/texts.h"
#include "customers/customer_index.h"
#include "exchange/csv_columns.h"
#include "platform/cp437.h"
#include "platform/devices.h"
#include "platform/program_start.h"
#include "settings/tax_rate_editor.h"

namespace exchange {

namespace {

using customers::SlotItem;

constexpr int kSlots = 4;
// A reservation and no limit: 1000 records set aside 512000 bytes, and longer rows simply make the
// string grow.
constexpr size_t kRowBytes = 512;  // room for a row of the fields trimmed
// AppendRecord writes a slot's values in this same order; a change here needs one there, or values
// land under the wrong heading.
constexpr std::string_view kSlotItems[] = {"invoice", "date", "total", "balance", "tax"};

// Slots count from 1 and items from 0: slot 2, item 3 gives "slot_b_balance".
std::string SlotColumn(int slot, int item) {
    return "slot_" + std::string(1, char('a' + slot - 1)) + "_" + std::string(kSlotItems[item]);
}

// Built on first use and then shared by export and import: 4 slots of 5 items, 20 names, slot by
// slot.
const std::vector<std::string>& SlotColumns() {
    static const std::vector<std::string> columns = [] {
        std::vector<std::string> names;
        for (int slot = 1; slot <= kSlots; ++slot)
            for (int item = 0; item < 5; ++item) names.push_back(SlotColumn(slot, item));
        return names;
    }();
    return columns;
}

std::vector<std::string> Header() {
    std::vector<std::string> header(kCustomerColumns.begin(), kCustomerColumns.end());
    header.insert(header.end(), SlotColumns().begin(), SlotColumns().end());
    return header;
}

// A deleted record keeps its place in the file and is known by a name of "~" alone, so the export
// has to skip it by content.
bool IsDeleted(std::string_view record) {
    return core::Trimmed(customers::FieldOf(record, customers::kName)) == "~";
}

// Must write as many columns as Header names, in the same order.
void AppendRecord(std::string& csv, int number, std::string_view record) {
    ColumnRow row(csv);
    row.Plain(std::to_string(number));
    row.Date(customers::FieldOf(record, customers::kDate));
    for (int i = customers::kDate + 1; i <= customers::kFieldCount; ++i)
        row.Text(customers::FieldOf(record, i));
    for (int slot = 1; slot <= kSlots; ++slot) {
        const auto item = [&](SlotItem which) {
            return customers::SummaryOf(record, customers::SummaryIndex(slot, which));
        };
        // A slot whose number reads as zero holds no invoice. It still fills its five columns, so
        // that later slots stay under their headings.
        if (core::AmountValue(item(SlotItem::Number)) == 0) {
            row.Empty(5);
            continue;
        }
        row.Text(item(SlotItem::Number));
        row.Date(item(SlotItem::Date));
        for (const SlotItem money : {SlotItem::Total, SlotItem::Balance, SlotItem::Tax})
            row.Money(item(money));
    }
    row.End();
}

void ReadCustomers(std::string& csv) {
    // ReadSteadily may run this several times, so each run starts from an empty text and freshly
    // loaded counters.
    csv.clear();
    core::AppendCsvRow(csv, Header());
    customers::ResetCustomers(customers::kMaxRecordCapacity);
    customers::LoadCounters();
    customers::OpenRecordFile();
    // The smaller of the two, so neither a counter ahead of the file nor records beyond the
    // counter are read.
    const int top = std::min(customers::Records().topRecord, customers::RecordFileCount());
    csv.reserve(size_t(top) * kRowBytes);
    for (int r = 1; r <= top; ++r) {
        const std::string_view record = customers::ReadStoredRecord(r);
        if (!IsDeleted(record)) AppendRecord(csv, r, record);
    }
    customers::CloseRecordFile();
}

// --- import ---

core::CsvTable ImportTable() {
    const std::vector<std::string>& slots = SlotColumns();
    core::CsvTable table;
    // Skipping the record number makes column 0 of a row field 1 of a record, the shift that
    // StoredFields relies on. The number and the slot columns are listed as ignored, so an
    // exported file can be imported as it is.
    table.columns.assign(kCustomerColumns.begin() + 1, kCustomerColumns.end());
    table.ignored.push_back(kCustomerColumns[0]);
    table.ignored.insert(table.ignored.end(), slots.begin(), slots.end());
    return table;
}

// The fields of a row as the record holds them, by field number; the faults of those
// that cannot be held.
void StoredFields(const core::CsvRow& row,
                  std::array<std::string, customers::kFieldCount + 1>& fields,
                  std::vector<core::CsvFault>& faults) {
    for (int i = 1; i <= customers::kFieldCount; ++i) {
        const size_t column = static_cast<size_t>(i - 1);
        std::string_view text = row[column];
        // Declared outside the if because text may point into it until the conversion below. A day
        // such as 1999-03-09 becomes "03-09-99"; anything StoredDate does not take goes on as
        // plain text.
        std::optional<std::string> date;
        if (i == customers::kDate && (date = StoredDate(text))) text = *date;
        platform::Cp437Field field = platform::FieldFromUtf8(text, customers::kFieldWidths[i]);
        if (!field.fault.empty()) {
            faults.push_back({column, std::move(field.fault)});
        } else if (i == customers::kTaxRate && !settings::IsRate(field.bytes)) {
            faults.push_back({column, "not a tax rate such as 0.06"});
        }
        // Stored even when a fault was noted, so the fields may be used only if the row added no
        // faults.
        fields[i] = std::move(field.bytes);
    }
}

// The record numbers a new record may take, as the record entry takes them: deleted
// records first, then those above the top, up to the capacity.
std::vector<int> FreeRecords() {
    const customers::RecordFileState& records = customers::Records();
    std::vector<int> free;
    const auto& entries = customers::Index().entries;
    for (int p = 1; p <= records.topRecord; ++p) {
        const int number = entries[p].recordNumber;
        if (entries[p].key[0] == customers::kFreeMark && number >= 1 &&
            number <= records.recordCapacity)
            free.push_back(number);
    }
    // Should the index name a free record twice, two rows would be written to the same place;
    // sorting brings the doubles together for unique. With records 2 and 4 deleted, a top of 5 and
    // a capacity of 8, the result is 2, 4, 6, 7, 8.
    std::sort(free.begin(), free.end());
    free.erase(std::unique(free.begin(), free.end()), free.end());
    for (int r = records.topRecord + 1; r <= records.recordCapacity; ++r) free.push_back(r);
    return free;
}

// The records and the index as start-up leaves them.
void LoadDatabase() {
    const int64_t memory = platform::Devices().machine->FreeMemory();
    // The minimum is taken in 64 bits before the cast, so a large amount of memory cannot overflow
    // the int. 280000 bytes free would allow 10000 records, if the maximum is not lower.
    customers::ResetCustomers(
        static_cast<int>(std::min<int64_t>(memory / 28, customers::kMaxRecordCapacity)));
    customers::LoadCounters();
    if (customers::Records().topRecord == 0) return;
    customers::MarkAllFree();
    // An index file that is missing or does not load is no failure: the index is rebuilt.
    if (!core::FileExists(std::string(customers::kIndexFile)) || !customers::LoadIndex())
        customers::RebuildIndex();
}

}  // namespace

// On false the files kept changing, and csv is not to be used.
bool ExportCustomers(std::string& csv) {
    return ReadSteadily(
        {std::string(customers::kRecordFile), std::string(customers::kCountersFile)},
        [&csv] { ReadCustomers(csv); });
}

int RunCustomerImport(const std::string& file, bool dryRun) {
    std::ifstream in(platform::TypedPath(file), std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "q84mn: %s cannot be read\n", file.c_str());
        return 2;
    }
    const core::CsvTable table = ImportTable();
    std::array<std::string, customers::kFieldCount + 1> fields;
    // The converted fields are thrown away here; this pass is run for its faults and the row
    // count.
    core::CsvCheck check = core::CheckCsvFile(
        in, table,
        [&](const core::CsvRow& row, auto& faults) { StoredFields(row, fields, faults); });
    if (check.faultCount > 0) {
        core::ShowCsvFaults("q84mn", file, check);
        return 1;
    }
    // Checking the rows reads the file alone; from here on no q84mn may save.
    if (!dryRun && !platform::LockDataFolderAlone("q84mn")) return 2;
    LoadDatabase();
    const std::vector<int> free = FreeRecords();
    // Tested before the first write, so a file with too many rows adds nothing at all.
    if (static_cast<size_t>(check.rows) > free.size()) {
        std::fprintf(stderr, "q84mn: %s: %d rows, room for %zu more records; nothing imported\n",
                     file.c_str(), check.rows, free.size());
        return 1;
    }
    if (dryRun) {
        std::printf("q84mn: %d customers would be added; nothing written\n", check.rows);
        return 0;
    }
    customers::RecordFileState& records = customers::Records();
    size_t added = 0;
    std::vector<core::CsvFault> ignored;
    const bool taken = core::TakeCsvFile(in, table, [&](const core::CsvRow& row) {
        if (added == free.size()) return false;  // the file grew since it was checked
        // WriteRecord writes to the current record, so the number is set first. The fields then go
        // straight into the shared record.
        records.currentRecord = free[added];
        StoredFields(row, records.record.fields, ignored);
        // The shared record may still hold another customer's invoice slots; a new one starts with
        // none.
        for (std::string& item : records.record.summary) item.clear();
        if (!customers::WriteRecord()) return false;
        // Counted after the write, so on a failure free[added] is still the record that was being
        // written.
        ++added;
        return true;
    });
    // Saved even if the pass stopped early, so that the customers already written are covered by
    // the counters and the index. The index is not saved when the counters fail.
    const bool saved = customers::SaveCounters() && customers::SaveIndex();
    if (!taken || !saved) {
        std::fprintf(stderr, "q84mn: %s: record %d could not be written; %zu customers added\n",
                     file.c_str(), added < free.size() ? free[added] : 0, added);
        return 1;
    }
    std::printf("q84mn: %zu customers added\n", added);
    return 0;
}

}  // namespace exchange
