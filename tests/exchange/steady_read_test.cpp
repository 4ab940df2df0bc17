// An export reads its files again when a save changed them while they were read.
#include <gtest/gtest.h>

#include <string>

#include "exchange/csv_columns.h"
#include "support/headless.h"

namespace exchange {
namespace {

TEST(ReadSteadily, ReadsAgainWhileAFileChanges) {
    headless::WorkFolder folder;
    headless::Platform platform;
    folder.Write("record.dta", "one");
    folder.Write("invoice/100001", "group");
    const struct {
        std::string name;
        std::string changed;  // the file a save writes during the first reads
        int changingReads;
        int reads;  // how many reads it takes
        bool steady;
    } cases[] = {
        {"NothingChanges", "", 0, 1, true},
        {"TheRecordFileGrowsOnce", "record.dta", 1, 2, true},
        {"AGroupFileChangesTwice", "invoice/100001", 2, 3, true},
        {"ASaveBeginsDuringTheRead", "record.dta.tmp", 1, 2, true},
        {"TheFileNeverRests", "record.dta", 1000, 20, false},
    };
    int reads = 0;
    for (const auto& c : cases) {
        reads = 0;
        std::string bytes = "x";
        const bool steady = ReadSteadily({"record.dta", "invoice"}, [&] {
            if (reads++ < c.changingReads) folder.Write(c.changed, bytes += "x");
        });
        EXPECT_EQ(steady, c.steady) << c.name;
        EXPECT_EQ(reads, c.reads) << c.name;
    }
    // A change that ends while the files are read leaves its journal's mark: read again.
    reads = 0;
    EXPECT_TRUE(ReadSteadily({"record.dta"}, [&] {
        if (reads++ == 0) folder.Write("change.jnl", "\"NONE\"\r\n");
    }));
    EXPECT_EQ(reads, 2);
    // The temporary file a save left behind when it was cut short stops nothing.
    reads = 0;
    EXPECT_TRUE(ReadSteadily({"record.dta"}, [&reads] { ++reads; }));
    EXPECT_EQ(reads, 1);
}

}  // namespace
}  // namespace exchange
