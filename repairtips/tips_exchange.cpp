/*
 * Turns the repair-tips table into CSV and CSV rows into new tips, as two commands that report on
 * stderr and hand back an exit code. Export walks the table in rowid order and gathers the whole
 * text in memory before any of it goes out. Import goes through the rows twice: a check that
 * touches no database, then the inserts inside a single transaction, so that either every row is
 * added or none.
 */
#include "repairtips/tips_exchange.h"

#include <cstdio>
#include <fstream>

#include "core/csv.h"
#include "core/items.h"
#include "core/texts.h"
#include "platform/cp437.h"

namespace repairtips {

namespace {

int Usage(std::string_view usage) {
    std::fprintf(stderr, "Usage: %.*s\n", int(usage.size()), usage.data());
    return 2;
}

const std::string& DatabaseFile() {
    static const std::string file(kDatabaseFile);
    return file;
}

int NotOpened() {
    std::fprintf(stderr, "remedex: %s cannot be opened as the repair-tips table\n",
                 DatabaseFile().c_str());
    return 1;
}

}  // namespace

int RunTipsExport(const std::vector<std::string>& args) {
    constexpr std::string_view kUsage = "remedex export tips [--output FILE]";
    std::string output;
    if (args.size() == 3 && args[1] == "--output") {
        output = args[2];
    } else if (args.size() != 1) {
        return Usage(kUsage);
    }
    if (args[0] != "tips") return Usage(kUsage);
    std::string csv;
    core::AppendCsvRow(csv, {kTipColumns.begin(), kTipColumns.end()});
    // A folder without tips exports none, and is left without a tips file.
    if (core::FileExists(DatabaseFile())) {
        TipsTable table;
        if (!OpenTable(table)) return NotOpened();
        std::vector<std::string> row(kColumnCount);
        // False when the walk stopped on an error; the rows gathered so far are then dropped
        // rather than passed off as a full export.
        const bool read = ForEachRecord(table, [&](const TipRecord& tip) {
            for (int column = 0; column < kColumnCount; ++column)
                row[column] = platform::Cp437ToUtf8(core::Trimmed(tip.fields[column]));
            core::AppendCsvRow(csv, row);
        });
        CloseAll(table);
        if (!read) return NotOpened();
    }
    return platform::WriteOutput("remedex", output, csv);
}

int RunTipsImport(const std::vector<std::string>& args) {
    if (args.size() != 2 || args[0] != "tips") return Usage("remedex import tips FILE");
    const std::string& file = args[1];
    std::ifstream in(platform::TypedPath(file), std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "remedex: %s cannot be read\n", file.c_str());
        return 2;
    }
    const core::CsvTable table{{kTipColumns.begin(), kTipColumns.end()}, {}};
    TipRecord tip;
    // Leaves its result in the shared tip, overwriting all eight fields for each row; the check
    // and the inserts both use it, so they convert values alike.
    const auto storedTip = [&tip](const core::CsvRow& row, std::vector<core::CsvFault>& faults) {
        for (int column = 0; column < kColumnCount; ++column) {
            platform::Cp437Field field =
                platform::FieldFromUtf8(row[column], kColumns[column].width);
            if (!field.fault.empty()) faults.push_back({size_t(column), std::move(field.fault)});
            tip.fields[column] = std::move(field.bytes);
        }
    };
    const core::CsvCheck check = core::CheckCsvFile(in, table, storedTip);
    if (check.faultCount > 0) {
        core::ShowCsvFaults("remedex", file, check);
        return 1;
    }
    // The folder's lock, as q84mn holds it across remedex too.
    if (!platform::LockDataFolderAlone("q84mn")) return 2;
    TipsTable tips;
    if (!OpenTable(tips)) return NotOpened();
    std::vector<core::CsvFault> ignored;
    // The chain stops at the first failure, so the commit is reached only after the steps before
    // it succeeded.
    const bool added = BeginWrites(tips) &&
                       core::TakeCsvFile(in, table,
                                         [&](const core::CsvRow& row) {
                                             storedTip(row, ignored);
                                             return Insert(tips, tip);
                                         }) &&
                       CommitWrites(tips);
    // Insert has already raised the count for each row, and CloseAll writes that count into the
    // closed mark. The rollback therefore counts anew: with 100 tips and a failure after 3
    // inserts, 103 goes back to 100.
    if (!added) RollbackWrites(tips);
    CloseAll(tips);
    if (!added) {
        std::fprintf(stderr, "remedex: %s could not be written; no tips added\n",
                     DatabaseFile().c_str());
        return 1;
    }
    std::printf("remedex: %d tips added\n", check.rows);
    return 0;
}

}  // namespace repairtips
