// The kinds of q84mn export: each makes the whole CSV of its files, read so that it is
// a state the shop was in.
#pragma once

#include <climits>
#include <string>
#include <string_view>

namespace exchange {

// The days of --from and --to as DayNumber gives them; rows with a date are kept
// when it lies within, and left out when it is no date and a limit is set.
struct Period {
    int from = INT_MIN;
    int to = INT_MAX;
    bool Holds(std::string_view isoDate) const;
};

struct Export {
    std::string_view kind;
    // False when the files kept changing while they were read.
    bool (*run)(const Period& period, std::string& csv);
};

// Nothing for a kind there is no export of.
const Export* FindExport(std::string_view kind);

}  // namespace exchange
