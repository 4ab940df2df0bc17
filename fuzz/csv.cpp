// A CSV file of any bytes: the reader holds no field longer and no row wider than its
// bounds, a file it reads to the end is read the same again after the rows are written
// back, and a fault always names its line. The checked import of the customer columns
// takes the same file without harm, each field it keeps within its width.
#include <cstdint>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "core/csv.h"
#include "platform/cp437.h"
#include "support.h"

namespace {

using Rows = std::vector<std::vector<std::string>>;

Rows ReadAll(std::string_view bytes, std::string& error) {
    std::istringstream in{std::string(bytes)};
    core::CsvReader reader(in);
    Rows rows;
    for (std::vector<std::string> row; reader.Next(row);) {
        fuzz::Expect(!row.empty() && row.size() <= core::CsvReader::kMaxFields);
        for (const std::string& field : row)
            fuzz::Expect(field.size() <= core::CsvReader::kMaxFieldBytes);
        fuzz::Expect(reader.Line() >= 1);
        rows.push_back(std::move(row));
    }
    error = reader.Error();
    fuzz::Expect(error.empty() || error.starts_with("line "));
    return rows;
}

void CheckRoundTrip(std::string_view bytes) {
    std::string error;
    const Rows rows = ReadAll(bytes, error);
    if (!error.empty()) return;
    std::string written;
    for (const auto& row : rows) core::AppendCsvRow(written, row);
    std::string again;
    fuzz::Expect(ReadAll(written, again) == rows && again.empty());
}

void CheckImport(std::string_view bytes) {
    const core::CsvTable table{{"name", "date"}, {"record"}};
    std::istringstream in{std::string(bytes)};
    const core::CsvCheck check =
        core::CheckCsvFile(in, table, [](const core::CsvRow& row, auto& faults) {
            fuzz::Expect(row.size() == 2);
            for (size_t c = 0; c < row.size(); ++c) {
                platform::Cp437Field field = platform::FieldFromUtf8(row[c], 19);
                fuzz::Expect(field.bytes.size() <= 19);
                fuzz::Expect(field.fault.empty() || field.bytes.empty());
                if (!field.fault.empty()) faults.push_back({c, field.fault});
            }
        });
    fuzz::Expect(int(check.faults.size()) <= core::CsvCheck::kShownFaults);
    fuzz::Expect(check.faultCount >= int(check.faults.size()));
    if (check.faultCount > 0) return;
    std::istringstream again{std::string(bytes)};
    int taken = 0;
    fuzz::Expect(core::TakeCsvFile(again, table, [&taken](const core::CsvRow&) {
        ++taken;
        return true;
    }));
    fuzz::Expect(taken == check.rows);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes = fuzz::Bytes(data, size);
    CheckRoundTrip(bytes);
    CheckImport(bytes);
    return 0;
}
