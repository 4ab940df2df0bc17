// The exports and imports run as a shop runs them: the real q84mn and remedex on a
// data folder, their CSV parsed back with the program's own reader.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "core/csv.h"
#include "support/tmux_session.h"

namespace exchange_files {

inline const std::string kQ84mn = std::string(ORVANE_BUILD_DIR) + "/q84mn";
inline const std::string kRemedex = std::string(ORVANE_BUILD_DIR) + "/remedex";

// A CSV file parsed back: its header and rows, fields found by column name.
struct Csv {
    std::vector<std::string> header;
    std::vector<std::vector<std::string>> rows;

    size_t Column(const std::string& name) const {
        const auto at = std::find(header.begin(), header.end(), name);
        EXPECT_NE(at, header.end()) << "no column " << name;
        return static_cast<size_t>(at - header.begin());
    }
    const std::string& At(size_t row, const std::string& name) const {
        return rows.at(row).at(Column(name));
    }
};

inline Csv Parse(const std::string& bytes) {
    std::istringstream in(bytes);
    core::CsvReader reader(in);
    Csv csv;
    reader.Next(csv.header);
    std::vector<std::string> row;
    while (reader.Next(row)) csv.rows.push_back(row);
    EXPECT_EQ(reader.Error(), "");
    return csv;
}

struct Outcome {
    int exitCode = -1;
    std::string output;
    std::string errors;
};

// The program of the build on the data folder, with no terminal.
inline Outcome RunOn(const std::string& program, const std::string& folder,
                     std::vector<std::string> args) {
    args.insert(args.begin(), {program, "--data", folder});
    const tmux::Result result = tmux::RunWithoutTerminal(args);
    EXPECT_TRUE(WIFEXITED(result.status)) << result.status;
    return {WEXITSTATUS(result.status), result.output, result.errors};
}

// The export's CSV; the test fails when it did not end well.
inline std::string Exported(const std::string& program, const std::string& folder,
                            const std::string& kind, std::vector<std::string> options = {}) {
    options.insert(options.begin(), {"export", kind});
    const Outcome run = RunOn(program, folder, options);
    EXPECT_EQ(run.exitCode, 0) << kind << ": " << run.errors;
    EXPECT_EQ(run.errors, "");
    return run.output;
}

inline std::string Contents(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// A folder with nothing in it but what the programs wrote.
inline std::vector<std::string> Names(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace exchange_files
