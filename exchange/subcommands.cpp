/*
 * Turns the words after export and import into checked options, then starts the work and returns
 * the exit code. A mistake in the words ends in Usage with code 2, before any shop file is read.
 * An export is built whole in memory and handed to WriteOutput only if its run succeeded; an
 * import is passed on to RunCustomerImport.
 */
#include "exchange/subcommands.h"

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "exchange/csv_columns.h"
#include "exchange/customer_csv.h"
#include "exchange/exports.h"
#include "platform/program_start.h"

namespace exchange {

namespace {

constexpr std::string_view kExportUsage =
    "q84mn export customers|invoices|invoice-lines|payments|ledger|stock [--output FILE] "
    "[--from YYYY-MM-DD] [--to YYYY-MM-DD]";
constexpr std::string_view kImportUsage = "q84mn import customers FILE [--dry-run]";

// Returns the exit code so callers can report and leave in one statement. The views carry their
// lengths because they need not end in a zero byte.
int Usage(std::string_view fault, std::string_view usage) {
    std::fprintf(stderr, "q84mn: %.*s\nUsage: %.*s\n", int(fault.size()), fault.data(),
                 int(usage.size()), usage.data());
    return 2;
}

struct ExportOptions {
    std::string kind;
    std::string output;
    Period period;
};

// The options of export; the line of what is wrong otherwise.
std::optional<ExportOptions> ParseExport(const std::vector<std::string>& args, std::string& fault) {
    ExportOptions options;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        const bool valued = arg == "--output" || arg == "--from" || arg == "--to";
        // Checked before any value is taken, so args[++i] below stays in range.
        if (valued && i + 1 == args.size()) {
            fault = "option '" + arg + "' needs a value";
            return std::nullopt;
        }
        if (arg == "--output") {
            options.output = args[++i];
        } else if (arg == "--from" || arg == "--to") {
            // The reference arg still names the option after i moves on to its value, which the
            // message and the choice of limit rely on.
            const std::optional<int> day = DayNumber(args[++i]);
            if (!day) {
                fault = "option '" + arg + "' takes a date YYYY-MM-DD, not '" + args[i] + "'";
                return std::nullopt;
            }
            (arg == "--from" ? options.period.from : options.period.to) = *day;
        } else if (arg.starts_with("-") || !options.kind.empty()) {
            // A second kind also ends here: "invoices stock" faults on "stock".
            fault = "unknown argument '" + arg + "'";
            return std::nullopt;
        } else {
            options.kind = arg;
        }
    }
    // The options are returned even with this fault, so a caller must test the fault text, not the
    // optional.
    if (options.kind.empty()) fault = "export of what?";
    return options;
}

}  // namespace

int RunExport(const std::vector<std::string>& args) {
    std::string fault;
    const std::optional<ExportOptions> options = ParseExport(args, fault);
    if (!fault.empty()) return Usage(fault, kExportUsage);
    const Export* kind = FindExport(options->kind);
    if (!kind) return Usage("no export of '" + options->kind + "'", kExportUsage);
    std::string csv;
    if (!kind->run(options->period, csv)) {
        std::fprintf(stderr, "q84mn: the files kept changing while they were read; try again\n");
        return 1;
    }
    return platform::WriteOutput("q84mn", options->output, csv);
}

int RunImport(const std::vector<std::string>& args) {
    std::vector<std::string> words;
    bool dryRun = false;
    for (const std::string& arg : args) {
        // The option may stand anywhere among the words. A lone "-" is taken as a word, not as an
        // option.
        if (arg == "--dry-run") {
            dryRun = true;
        } else if (arg.starts_with("-") && arg != "-") {
            return Usage("unknown option '" + arg + "'", kImportUsage);
        } else {
            words.push_back(arg);
        }
    }
    if (words.size() != 2 || words[0] != "customers")
        return Usage("import takes customers and a file", kImportUsage);
    return RunCustomerImport(words[1], dryRun);
}

}  // namespace exchange
