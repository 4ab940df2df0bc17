/*
 * Checks the stock file, whose 111-byte records are decoded, encoded, added, updated and deleted,
 * and the index in memory that finds them by item code. Loading fills the index in file order and
 * sorting orders it by key; the binary search relies on that order, so a caller sorts after an add
 * before it looks anything up. A find remembers the record's place in the file, and a later update
 * or delete works on that place. The index, its count and the item found last are shared state in
 * Stock(), which some tests reset to a small capacity. The last test covers the 16-bit limits of
 * the quantity on hand.
 */
#include "inventory/stock_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "console/screen_text.h"
#include "stock_fixture.h"
#include "support/file_faults.h"

namespace inventory {
namespace {

using Fault = headless::FaultyFiles::Fault;

// --- the record layout ---

std::string Bytes(const StockRecordBytes& bytes) {
    // The length is passed along because the numbers in a record contain zero bytes, at which a
    // plain C string would end.
    return std::string(bytes.data(), bytes.size());
}

// Fits any text into one record: what is missing at the end stays zero and what is too long is
// dropped.
StockRecordBytes Image(const std::string& bytes) {
    StockRecordBytes image{};
    std::copy_n(bytes.begin(), std::min(bytes.size(), image.size()), image.begin());
    return image;
}

// Every field of its own, numbers chosen so that their byte order shows.
const std::string kHandBytes =
    std::string("AB-100        ") + "widget, blue             " + "BIN 4     " + "01-02-26" +
    std::string("\x00\x00\x20\x40", 4) + "SVC LABOUR" + std::string(28, ' ') + "\x2c\x01" +
    std::string("\x00\x00\x48\x41", 4) + std::string("\x00\x00\xe8\x40", 4) + "\xd4\xfe";

// The numbers lie low byte first. 2c 01 is 0x012c, 300; d4 fe is 0xfed4, which as a signed 16-bit
// number is 65236 - 65536 = -300; 00 00 20 40 is the float 0x40200000, 2.5.
TEST(StockRecordLayout, HandMadeBytesDecodeAndEncodeByteForByte) {
    // The widths add up as 14 + 25 + 10 + 8 + 4 + 38 + 2 + 4 + 4 + 2 = 111. A slip in the text
    // above would shift the fields behind it, so nothing else is checked then.
    ASSERT_EQ(kHandBytes.size(), 111u);
    const StockRecord record = DecodeStockRecord(Image(kHandBytes));
    EXPECT_EQ(record.itemNumber, "AB-100        ");
    EXPECT_EQ(record.description, "widget, blue             ") << "read as it lies";
    EXPECT_EQ(record.location, "BIN 4     ");
    EXPECT_EQ(record.usageDate, "01-02-26");
    EXPECT_EQ(record.usageQuantity, 2.5f);
    EXPECT_EQ(record.notes, "SVC LABOUR" + std::string(28, ' '));
    EXPECT_EQ(record.reorderPoint, 300);
    EXPECT_EQ(record.unitPrice, 12.5f);
    EXPECT_EQ(record.vendorCost, 7.25f);
    EXPECT_EQ(record.quantity, -300);
    // Encoding what was decoded must give the same bytes, so reading and rewriting a record
    // changes nothing in the file.
    EXPECT_EQ(Bytes(EncodeStockRecord(record)), kHandBytes);
}

TEST(StockRecordLayout, TextsAreCutOrPaddedToTheirWidths) {
    StockRecord record;
    record.itemNumber = "A-VERY-LONG-ITEM-NUMBER";
    record.description = "TUBE";
    record.notes = std::string(40, 'N');
    const std::string bytes = Bytes(EncodeStockRecord(record));
    EXPECT_EQ(bytes.substr(0, 14), "A-VERY-LONG-IT");
    EXPECT_EQ(bytes.substr(14, 25), Padded("TUBE", 25));
    // The location takes bytes 39 to 48 and the usage date 49 to 56. Texts left empty are stored
    // as blanks, not zeros.
    EXPECT_EQ(bytes.substr(39, 18), std::string(18, ' ')) << "location and usage date blank";
    EXPECT_EQ(bytes.substr(61, 38), std::string(38, 'N'));
    // The notes end at byte 98. Had the forty letters not been cut to 38, the last two would lie
    // here and read as a reorder point.
    EXPECT_EQ(bytes.substr(99, 2), std::string(2, '\0')) << "reorder point behind the notes";
}

// Infinity and NaN would spread through later sums, so such a field decodes to 0. Only the damaged
// fields change; the quantity behind them still reads -300.
TEST(StockRecordLayout, NumbersThatAreNoNumbersReadAsZero) {
    std::string bytes = kHandBytes;
    bytes.replace(57, 4, std::string("\x00\x00\x80\x7f", 4));   // usage: infinite
    bytes.replace(101, 4, std::string("\x00\x00\xc0\x7f", 4));  // price: NaN
    bytes.replace(105, 4, std::string("\xff\xff\xff\xff", 4));  // cost: NaN
    const StockRecord record = DecodeStockRecord(Image(bytes));
    EXPECT_EQ(record.usageQuantity, 0);
    EXPECT_EQ(record.unitPrice, 0);
    EXPECT_EQ(record.vendorCost, 0);
    EXPECT_EQ(record.quantity, -300);
}

TEST(StockRecordLayout, DeletedRecordAndServiceCodes) {
    // The blanks cover the item number, description, location and usage date, 14 + 25 + 10 + 8 =
    // 57 bytes, with "Z~" at the front. Then come a zero usage quantity, blank notes and twelve
    // zero bytes for the four remaining numbers.
    EXPECT_EQ(
        Bytes(EncodeStockRecord(DeletedStockRecord())),
        Padded("Z~", 57) + std::string(4, '\0') + std::string(38, ' ') + std::string(12, '\0'));
    const struct {
        const char* notes;
        bool service;
    } cases[] = {{"SVC LABOUR", true}, {"svc", true},   {"Svc-bench", true},
                 {"SV", false},        {" SVC", false}, {"", false}};
    // The notes must begin with SVC, in capitals or not. A leading blank or a shorter text makes
    // it an ordinary item.
    for (const auto& c : cases) {
        StockRecord record;
        record.notes = c.notes;
        EXPECT_EQ(IsServiceCode(record), c.service) << c.notes;
    }
}

// --- the index ---

using StockFileTest = StockTest;

TEST_F(StockFileTest, IndexStockCountsWholeRecordsOnlyAndSaysSo) {
    // Three records and 50 bytes more, 383 in all: 383 / 111 gives 3 whole records, and the tail
    // is not indexed.
    folder.Write(std::string(kStockFile),
                 HandFile({{"WIDGET"}, {"100"}, {"ABC"}}) + std::string(50, 'x'));
    console::SetColour(0, 7);
    IndexStock();
    EXPECT_EQ(Stock().count, 3);
    EXPECT_EQ(platform.Text(14, 17, 49), " Indexing  3  Inventory and Service Code Items...");
    // Before a sort the entries follow the file, so entry i holds record i.
    for (int i = 1; i <= 3; ++i) EXPECT_EQ(Stock().index[i].recordNumber, i);
    EXPECT_EQ(KeyAt(1), "WIDGET");
    // KeyOf gives the key with its padding to 14, while KeyAt compares without it.
    EXPECT_EQ(std::string(KeyOf(Stock().index[3])), Padded("ABC", 14));
}

TEST_F(StockFileTest, AMissingFileIsCreatedEmptyAndIndexesNothing) {
    // Marks the spot where the indexing message would go, so the last check can tell that nothing
    // was written there.
    console::WriteTextAt("before", 14, 17, 7);
    IndexStock();
    EXPECT_EQ(Stock().count, 0);
    EXPECT_TRUE(folder.Exists(std::string(kStockFile)));
    EXPECT_EQ(StockFile(), "");
    EXPECT_EQ(platform.Text(14, 17, 6), "before");
}

TEST_F(StockFileTest, TheCountStopsAtTheCapacity) {
    ResetStock(2);
    folder.Write(std::string(kStockFile), HandFile({{"A"}, {"B"}, {"C"}}));
    IndexStock();
    EXPECT_EQ(Stock().count, 2);
    // Must stop the test here, as back() on an empty list is undefined.
    ASSERT_FALSE(platform.pauseScreens.empty());
    EXPECT_NE(platform.pauseScreens.back().find(" STOCK.DAT holds 3 items - only 2 are indexed "),
              std::string::npos);
    EXPECT_EQ(StockFile(), HandFile({{"A"}, {"B"}, {"C"}})) << "the records behind stay";
}

// Keys compare as unsigned bytes: digits before capitals, capitals before "~". Padding decides
// between "AB", "AB-1" and "ABC", since blank (0x20) comes before "-" (0x2d) and that before "C".
// A byte above 127 such as 0x9a sorts even behind the "Z~" of a deleted record.
TEST_F(StockFileTest, SortOrdersKeysByteByByteWithDeletedRecordsLast) {
    Load(HandFile({{"WIDGET"},
                   {"Z~"},
                   {"100"},
                   {"ABC"},
                   {"AB"},
                   {"AB-1"},
                   {"\x9a"
                    "BER"}}));
    const std::vector<std::string> order = {"100",
                                            "AB",
                                            "AB-1",
                                            "ABC",
                                            "WIDGET",
                                            "Z~",
                                            "\x9a"
                                            "BER"};
    // Each entry must carry its record number along when it moves: "100" sorts first but is still
    // record 3 in the file.
    const std::vector<int> records = {3, 5, 6, 4, 1, 2, 7};
    for (size_t p = 1; p <= order.size(); ++p) {
        EXPECT_EQ(KeyAt(static_cast<int>(p)), order[p - 1]);
        EXPECT_EQ(Stock().index[p].recordNumber, records[p - 1]);
    }
}

TEST_F(StockFileTest, FindUpperCasesTheCodeAndReadsTheRecord) {
    Load(HandFile({{"WIDGET", "BLUE WIDGET", 4.5f, 10}, {"100", "TUBE"}, {"ABC", "KNOB"}}));
    std::string code = "widget";
    StockRecord record;
    ASSERT_TRUE(FindStockItem(code, record));
    EXPECT_EQ(code, "WIDGET") << "the caller's text is upper-cased too";
    EXPECT_EQ(record.description, Padded("BLUE WIDGET", 25));
    EXPECT_EQ(record.unitPrice, 4.5f);
    EXPECT_EQ(record.quantity, 10);
    // The two results differ: WIDGET is record 1 in the file but stands third in the sorted index,
    // behind 100 and ABC.
    EXPECT_EQ(Stock().foundRecord, 1);
    EXPECT_EQ(KeyAt(Stock().foundPosition), "WIDGET");
}

// A miss must not disturb an item the caller still works on. The record keeps its contents, and
// the found record stays 2, so an update would still go there.
TEST_F(StockFileTest, AMissLeavesTheRecordAndTheItemFoundLast) {
    Load(HandFile({{"WIDGET", "BLUE WIDGET"}, {"100", "TUBE"}, {"ABC", "KNOB"}}));
    StockRecord record;
    std::string found = "100";
    ASSERT_TRUE(FindStockItem(found, record));
    // The near misses matter most: "10" is only the start of a key, "1000" and "ABCD" run past
    // one, and "WIDGET " differs by its trailing blank. The loop copies each code because the find
    // may change its argument.
    for (std::string code : {"10", "1000", "WIDGET ", "", "ZZZ", "ABCD"}) {
        EXPECT_FALSE(FindStockItem(code, record)) << code;
        EXPECT_EQ(record.description, Padded("TUBE", 25));
        EXPECT_EQ(Stock().foundRecord, 2);
    }
}

// A control byte sorts before the blanks that pad a key: the find must compare
// the same padded keys the sort ordered, or it takes the wrong half.
TEST_F(StockFileTest, AFindComparesCodesPaddedAsTheSortDoes) {
    Load(HandFile({{"B"}, {"A"}, {"A\x05"}}));
    // Padded, the second byte of "A" is a blank, 0x20, which comes after 0x05. Compared unpadded,
    // "A" would be the shorter and therefore smaller text, and the order would be reversed.
    ASSERT_EQ(KeyAt(1), "A\x05");
    for (const std::string code : {"A\x05", "A", "B"}) {
        std::string typed = code;
        StockRecord record;
        EXPECT_TRUE(FindStockItem(typed, record)) << code;
        EXPECT_EQ(record.itemNumber, Padded(code, 14));
    }
}

TEST_F(StockFileTest, AnEmptyIndexFindsNothing) {
    Load("");
    StockRecord record;
    std::string code = "";
    EXPECT_FALSE(FindStockItem(code, record));
    // With no entries the search ends before its first comparison.
    EXPECT_EQ(SearchStockIndex("A").comparisons, 0);
    EXPECT_EQ(Stock().foundRecord, 0);
}

// The index of 30,000 items in memory, keys "I00001".."I30000" in order.
void FillIndex(int count) {
    // Builds the sorted state directly, without a file or a sort, so the search can be measured
    // alone.
    ResetStock();
    Stock().count = count;
    for (int i = 1; i <= count; ++i) {
        StockIndexEntry& entry = Stock().index[i];
        entry.recordNumber = static_cast<int16_t>(i);
        // Leading zeros give every number five digits, 42 becoming "I00042", so the order of the
        // bytes is also the order of the numbers and the index is sorted as filled.
        const std::string key =
            Padded("I" + std::string(5 - std::to_string(i).size(), '0') + std::to_string(i), 14);
        // Copies the 14 padded characters and no terminator; the key is a fixed-width field.
        std::copy(key.begin(), key.end(), entry.key);
    }
}

// Each comparison halves what is left. Fourteen can tell apart at most 2^14 - 1 = 16383 entries
// and fifteen 32767, so 30,000 need exactly fifteen in the worst case.
TEST(StockIndexSearch, ThirtyThousandItemsTakeAtMostFifteenComparisons) {
    constexpr int kItems = 30000;
    FillIndex(kItems);
    int most = 0;
    for (int i = 1; i <= kItems; ++i) {
        const IndexSearch search = SearchStockIndex(std::string(TrimmedKey(Stock().index[i])));
        ASSERT_EQ(search.position, i);
        most = std::max(most, search.comparisons);
    }
    EXPECT_EQ(most, 15);
    // Codes before the first key, between two keys and behind the last, so the search runs out at
    // both ends and in the middle.
    for (const char* missing : {"A", "I00000", "I15000X", "I30001", "Z~"}) {
        const IndexSearch search = SearchStockIndex(missing);
        EXPECT_EQ(search.position, 0) << missing;
        EXPECT_LE(search.comparisons, 15) << missing;
    }
}

// The read calls and bytes of this thread so far, as the kernel counts them. Taking
// the figures is one read call of the bytes returned.
struct ReadCounts {
    long long calls = 0, bytes = 0;
    // The size of the text this reading returned. The kernel adds that read only after making the
    // text, so it shows up in the next figures and has to be taken off there.
    size_t ownBytes = 0;
};

ReadCounts CountReads() {
    char text[512] = {};
    const int fd = open("/proc/thread-self/io", O_RDONLY);
    // One byte less than the buffer, which starts out zeroed, so the text is always terminated for
    // sscanf.
    const ssize_t got = fd >= 0 ? read(fd, text, sizeof text - 1) : -1;
    if (fd >= 0) close(fd);
    ReadCounts counts;
    // Zero own bytes tell the caller that no figures could be had.
    if (got <= 0) return counts;
    counts.ownBytes = static_cast<size_t>(got);
    sscanf(text, "rchar: %lld\nwchar: %*d\nsyscr: %lld", &counts.bytes, &counts.calls);
    return counts;
}

TEST_F(StockFileTest, AFindInThirtyThousandItemsReadsOneRecordOnce) {
    std::string file;
    // Numbers from 100001 on have six digits each, so the file is already in key order, 30000 *
    // 111 = 3,330,000 bytes long.
    for (int i = 1; i <= 30000; ++i) file += HandRecord({"I" + std::to_string(100000 + i)});
    Load(file);
    ASSERT_EQ(Stock().count, 30000);
    StockRecord record;
    for (const char* code : {"I100001", "I117777", "I130000"}) {
        std::string typed = code;
        // Nothing but the find may stand between the two counts, as any other read of this thread
        // would be added to its share.
        const ReadCounts before = CountReads();
        ASSERT_TRUE(FindStockItem(typed, record));
        const ReadCounts after = CountReads();
        ASSERT_GT(before.ownBytes, 0u) << "no read counts here";
        // A search that read records on its way, or a buffered read that fetched more than one
        // record, would break the limit of one call and 111 bytes.
        EXPECT_EQ(after.calls - before.calls, 1 + 1) << code;  // the find's read, and ours
        EXPECT_EQ(after.bytes - before.bytes, 111 + static_cast<long long>(before.ownBytes));
        EXPECT_EQ(record.itemNumber, Padded(code, 14));
    }
}

// --- add, update and delete ---

TEST_F(StockFileTest, AddGoesBehindTheLastRecordAndIntoTheIndex) {
    Load(HandFile({{"WIDGET"}, {"100"}}));
    StockRecord record;
    record.itemNumber = "KNOB";
    record.unitPrice = 1.25f;
    ASSERT_TRUE(AddStockRecord(record));
    EXPECT_EQ(Stock().count, 3);
    EXPECT_EQ(StockFile().size(), 333u);
    EXPECT_EQ(StockFile().substr(222), Bytes(EncodeStockRecord(record)));
    EXPECT_EQ(Stock().index[3].recordNumber, 3);
    // An add only appends the entry. Until the index is sorted the binary search may miss it,
    // hence the sort before the find below.
    EXPECT_EQ(KeyAt(3), "KNOB") << "unsorted until the caller sorts";
    SortStockIndex();
    std::string code = "knob";
    StockRecord found;
    ASSERT_TRUE(FindStockItem(code, found));
    EXPECT_EQ(found.unitPrice, 1.25f);
}

// Deleted records stay in the file as "Z~" records and serve as free places. The file therefore
// keeps its 333 bytes and the index its three entries through a delete and the next add.
TEST_F(StockFileTest, AfterADeleteTheCodeFindsNothingAndTheNextAddTakesItsPlace) {
    Load(HandFile({{"WIDGET"}, {"100"}, {"ABC"}}));
    const std::string before = StockFile();
    std::string code = "100";
    StockRecord record;
    ASSERT_TRUE(FindStockItem(code, record));
    ASSERT_TRUE(DeleteStockRecord(record));
    EXPECT_EQ(record.itemNumber, Padded("Z~", 14));
    // Record 2 covers bytes 111 to 221; its neighbours on both sides must stay as they were.
    EXPECT_EQ(StockFile().substr(111, 111), Bytes(EncodeStockRecord(DeletedStockRecord())));
    EXPECT_EQ(StockFile().substr(0, 111), before.substr(0, 111));
    EXPECT_EQ(StockFile().substr(222), before.substr(222));
    EXPECT_EQ(Stock().count, 3);
    EXPECT_EQ(KeyAt(3), "Z~") << "sorted after the delete";
    ASSERT_EQ(platform.pauseScreens.size(), 1u);
    const std::string& shown = platform.pauseScreens[0];
    // A screen row is 80 characters and a line end, 81 in all, so this is row 20, column 20, and
    // the next check looks at row 21, column 35.
    EXPECT_EQ(shown.substr(19 * 81 + 19, 39), "Item record deleted... Re-sorting Index");
    EXPECT_EQ(shown.substr(20 * 81 + 34, 11), " Sort Done ");
    EXPECT_EQ(platform.Screen().find_first_not_of(" \n"), std::string::npos) << "then cleared";
    code = "100";
    EXPECT_FALSE(FindStockItem(code, record));

    StockRecord added;
    added.itemNumber = "KNOB";
    ASSERT_TRUE(AddStockRecord(added));
    EXPECT_EQ(Stock().count, 3);
    EXPECT_EQ(StockFile().size(), 333u);
    EXPECT_EQ(StockFile().substr(111, 14), Padded("KNOB", 14));
    SortStockIndex();
    code = "KNOB";
    ASSERT_TRUE(FindStockItem(code, record));
    // The new item has taken over record 2, the place of the deleted "100".
    EXPECT_EQ(Stock().foundRecord, 2);
}

// A position in the index does not survive a sort, a record number does. WIDGET moves from
// position 3 to 4 when "0-FIRST" comes in, and the update must still reach record 1 and the entry
// that belongs to it.
TEST_F(StockFileTest, UpdateWritesTheItemFoundLastEvenAfterASort) {
    Load(HandFile({{"WIDGET"}, {"100"}, {"ABC"}}));
    std::string code = "WIDGET";
    StockRecord record;
    ASSERT_TRUE(FindStockItem(code, record));
    StockRecord added;
    added.itemNumber = "0-FIRST";
    ASSERT_TRUE(AddStockRecord(added));
    SortStockIndex();  // every entry moved one place down
    record.itemNumber = "GADGET";
    record.quantity = 9;
    ASSERT_TRUE(UpdateStockRecord(record));
    EXPECT_EQ(StockFile().substr(0, 111), Bytes(EncodeStockRecord(record)));
    EXPECT_EQ(ReadStockRecord(1).quantity, 9);
    std::vector<std::string> keys;
    // GADGET stands fourth, where WIDGET was: the update has renewed the key in the index as well
    // as the record in the file.
    for (int p = 1; p <= 4; ++p) keys.push_back(KeyAt(p));
    EXPECT_EQ(keys, (std::vector<std::string>{"0-FIRST", "100", "ABC", "GADGET"}));
}

TEST_F(StockFileTest, NothingToUpdateOrDeleteBeforeAFind) {
    Load(HandFile({{"WIDGET"}}));
    StockRecord record;
    record.itemNumber = "X";
    EXPECT_FALSE(UpdateStockRecord(record));
    EXPECT_FALSE(DeleteStockRecord(record));
    // A delete that went through would have turned the caller's record into "Z~", so the old text
    // shows it was left alone.
    EXPECT_EQ(record.itemNumber, "X");
    EXPECT_EQ(StockFile(), HandFile({{"WIDGET"}}));
}

TEST_F(StockFileTest, AFullIndexStoresNothing) {
    // The capacity has to be set before loading, so that two records fill the index completely.
    ResetStock(2);
    Load(HandFile({{"WIDGET"}, {"100"}}));
    StockRecord record;
    record.itemNumber = "KNOB";
    EXPECT_FALSE(AddStockRecord(record));
    // A full index sounds tune 2; a failed write and a refused quantity sound tune 1.
    EXPECT_EQ(platform.tunes, std::vector<int>{2});
    EXPECT_EQ(platform.Row(1).substr(0, 30), "Exceeds available record space");
    EXPECT_EQ(Stock().count, 2);
    EXPECT_EQ(StockFile(), HandFile({{"WIDGET"}, {"100"}}));
}

TEST_F(StockFileTest, AFailedWriteIsToldAndChangesNothing) {
    const std::string file = HandFile({{"WIDGET"}, {"Z~"}, {"ABC"}});
    const struct {
        const char* name;
        // A plain function pointer is enough, because the lambdas capture nothing and reach the
        // found item through the shared state.
        bool (*write)();
    } cases[] = {
        {"add into a deleted place",
         [] {
             StockRecord record;
             record.itemNumber = "KNOB";
             return AddStockRecord(record);
         }},
        {"update",
         [] {
             StockRecord record;
             record.itemNumber = "GADGET";
             return UpdateStockRecord(record);
         }},
        {"delete",
         [] {
             StockRecord record;
             return DeleteStockRecord(record);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one program state, so each starts again from the same file and an index
        // freshly loaded.
        ResetStock();
        Load(file);
        std::string code = "WIDGET";
        StockRecord record;
        // Done before the faults are armed: update and delete need a found item, or they would be
        // refused without trying to write.
        ASSERT_TRUE(FindStockItem(code, record));
        // Entry 0 is copied along but not used, so that positions in the copy match those in the
        // index.
        const std::vector<StockIndexEntry> index(Stock().index.begin(), Stock().index.begin() + 4);
        platform.tunes.clear();
        // Lives inside the loop, so its faults end with the case and the next one can set up its
        // file again.
        headless::FaultyFiles faults;
        faults.Arm(Fault::Fail, 1);
        EXPECT_FALSE(c.write());
        EXPECT_EQ(StockFile(), file);
        EXPECT_EQ(Stock().count, 3);
        // Compared position by position: a failed write must neither change a key nor re-sort the
        // entries.
        for (int p = 1; p <= 3; ++p) EXPECT_EQ(KeyOf(Stock().index[p]), KeyOf(index[p]));
        EXPECT_EQ(platform.tunes, std::vector<int>{1});
        EXPECT_NE(platform.Row(24).find("STOCK FILE COULD NOT BE WRITTEN TO DISK"),
                  std::string::npos);
    }
}

TEST_F(StockFileTest, WriteStockRecordKeepsToTheCapacity) {
    ResetStock(3);
    StockRecord record;
    record.itemNumber = "A";
    // Record numbers run from 1 to the capacity. Both refusals come before the file is opened for
    // writing, as it does not exist afterwards.
    EXPECT_FALSE(WriteStockRecord(0, record));
    EXPECT_FALSE(WriteStockRecord(4, record));
    EXPECT_FALSE(folder.Exists(std::string(kStockFile)));
    ASSERT_TRUE(WriteStockRecord(2, record));
    // Writing record 2 first makes the file two records long, with the place of record 1 in front
    // of it.
    EXPECT_EQ(StockFile().size(), 222u);
    EXPECT_EQ(ReadStockRecord(2).itemNumber, Padded("A", 14));
    EXPECT_EQ(ReadStockRecord(3).itemNumber, std::string(14, ' ')) << "beyond the end: empty";
}

// --- quantities ---

struct QuantityCase {
    int16_t onHand;
    double change;
    bool fits;
    // Counts only when the change fits; otherwise the quantity must keep its old value.
    int16_t result;
};

TEST_F(StockFileTest, QuantityOnHandStaysASixteenBitNumber) {
    // The sum is rounded, not the change: 32767 + 0.5 is refused although 0.5 alone would round to
    // 0. At the lower end -32760 - 8.4 = -32768.4 rounds to -32768 and just fits.
    const QuantityCase cases[] = {
        {10, -3, true, 7},       {10, -12, true, -2},  // sold short
        {-5, 5, true, 0},                              // returned
        {32760, 7, true, 32767}, {32767, 1, false, 0},
        {-32768, -1, false, 0},  {-32760, -8.4, true, -32768},
        {32767, 0.5, false, 0},  // 32767.5 rounds to the even 32768
        {10, 2.5, true, 12},     // 12.5 rounds to the even 12
        {0, 1e9, false, 0},      {0, NAN, false, 0},
        {0, INFINITY, false, 0},
    };
    for (const QuantityCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.onHand << " + " << c.change);
        StockRecord record;
        record.quantity = c.onHand;
        record.usageQuantity = 4;
        platform.tunes.clear();
        // Asks without changing anything or making a sound, so the single tune expected below
        // comes from the real change that follows.
        EXPECT_EQ(QuantityChangeFits(record, c.change), c.fits);
        EXPECT_EQ(ChangeStockQuantities(record, c.change, 3), c.fits);
        EXPECT_EQ(record.quantity, c.fits ? c.result : c.onHand);
        // Both quantities change together or not at all: 4 + 3 = 7 when the change fits, 4 when it
        // is refused.
        EXPECT_EQ(record.usageQuantity, c.fits ? 7 : 4);
        EXPECT_EQ(platform.tunes, c.fits ? std::vector<int>{} : std::vector<int>{1});
    }
    EXPECT_NE(platform.Row(24).find("Quantity on hand must stay within -32768 and 32767"),
              std::string::npos);
}

}  // namespace
}  // namespace inventory
