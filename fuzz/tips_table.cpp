// "Remdb.dat" of any bytes opened as the tips table, looked up by one index and
// walked, then closed. A file that opens gives records of the columns' widths.
#include <string>

#include "repairtips/tips_table.h"
#include "support.h"

namespace {

using repairtips::TipsTable;

bool HasWidths(const repairtips::TipRecord& record) {
    for (int column = 0; column < repairtips::kColumnCount; ++column) {
        if (record.fields[column].size() != static_cast<size_t>(repairtips::kColumns[column].width))
            return false;
    }
    return true;
}

// A damaged index may name rows the table lacks: the walk stops after as many steps
// as there are records.
void WalkFrom(TipsTable& table, std::string_view key) {
    repairtips::SeekAtLeast(table, key);
    for (int64_t step = 0; !repairtips::AtEnd(table) && step <= table.count; ++step) {
        repairtips::TipRecord record = repairtips::BlankRecord();
        if (repairtips::Retrieve(table, record)) fuzz::Expect(HasWidths(record));
        repairtips::MoveNext(table);
    }
    repairtips::MoveBack(table);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string file(repairtips::kDatabaseFile);
    fuzz::WriteInput(file, fuzz::Bytes(data, size));
    TipsTable table;
    if (repairtips::OpenTable(table, file)) {
        fuzz::Expect(repairtips::SetIndex(table, "Equipment"));
        WalkFrom(table, "");
        fuzz::Expect(repairtips::SetIndex(table, "Problems"));
        WalkFrom(table, "NO PICTURE");
    }
    repairtips::CloseAll(table);
    return 0;
}
