// Small data folders for the tests that run the main program: customer records as
// they lie in "record.dta", and the settings files that start-up reads in silence.
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "core/change_journal.h"
#include "core/folder_changes.h"
#include "customers/record_file.h"
#include "invoicing/stock_note.h"
#include "support/headless.h"

namespace headless {

using Fields = std::map<int, std::string>;

// The files the programs keep for changing the folder together: the journal, the
// write lock, the change counter and each program's note of the stock its invoice
// under way took (named by its process id), none of them data.
inline bool IsFolderBookkeeping(const std::string& name) {
    return name == core::kChangeJournalFile || name == core::kWriteLockFile ||
           name == core::kChangeCounterFile ||
           (name.starts_with(invoicing::kStockNotePrefix) &&
            name.ends_with(invoicing::kStockNoteExtension));
}

// Every file below the folder by its name relative to it, with its bytes.
inline std::map<std::string, std::string> FilesBelow(const std::filesystem::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        if (!entry.is_regular_file()) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        files[std::filesystem::relative(entry.path(), folder).string()] = {
            std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    return files;
}

// A 768-byte record: customer fields and summary fields by number, each padded to its
// width; the rest blank.
inline std::string RecordImage(const Fields& fields, const Fields& summary = {}) {
    std::string bytes;
    auto append = [&bytes](const Fields& values, const auto& widths) {
        for (int i = 1; i <= customers::kFieldCount; ++i) {
            auto at = values.find(i);
            std::string text = at == values.end() ? "" : at->second;
            text.resize(widths[i], ' ');
            bytes += text;
        }
    };
    append(fields, customers::kFieldWidths);
    append(summary, customers::kSummaryWidths);
    return bytes;
}

// A customer with DATE, ACCOUNT #, NAME and COMPANY.
inline std::string Customer(const std::string& account, const std::string& name,
                            const std::string& company = "") {
    return RecordImage({{1, "07-01-26"}, {2, account}, {3, name}, {4, company}});
}

inline std::string DeletedRecord() {
    return RecordImage({{2, "~"}, {3, "~"}});
}

// The settings files present (security code "482"), "toprec.dta" and "record.dta"
// holding the records, so that start-up shows no message of its own.
inline void PrepareDataFolder(const WorkFolder& folder,
                              const std::vector<std::string>& records = {}) {
    folder.Write("cohead.dta", "\"ACME REPAIR\"\r\n\"1 MAIN ST\"\r\n\"TOWN\"\r\n\"555\"\r\n");
    folder.Write("colordef.dat", "\"9\"\r\n");
    folder.Write("closing.dat", "\"THANKS\"\r\n");
    folder.Write("dontread.dta", "\"482\"\r\n");
    folder.Write("taxdef.dat", "\"0.06\"\r\n");
    folder.Write("toprec.dta", "\"" + std::to_string(records.size()) + "\"\r\n\"0\"\r\n");
    std::string file;
    for (const std::string& record : records) file += record;
    if (!records.empty()) folder.Write("record.dta", file);
}

// A shell script that runs a program of the build as a shop's terminal would, with a
// capacity of 100 records (no capacity message), then writes its exit status to the
// file "status" and keeps the pane open.
inline std::string TerminalRunScript(const std::string& program) {
    return "export TERM=xterm-256color LANG=C.UTF-8\nunset LC_ALL\n"
           "ORVANE_FREE_MEMORY=2800 '" +
           program +
           "'\necho \"exit $?\" > status\n"
           "exec sleep 60\n";
}

}  // namespace headless
