/*
 * Checks the in-memory customer index, which pairs each record number with a two-character key and
 * a numeric account, and the file image it is saved in. Most tests store records through the
 * fixture, which fills the entries as a side effect of WriteRecord, and then search, save, load or
 * rebuild. Records() and Index() are shared program state that the fixture resets before each
 * test, so a search goes on from the last hit until searchStarted is cleared. The last group runs
 * the whole program over index files that do not fit the database and follows them from start-up
 * to exit.
 */
#include "customers/customer_index.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <filesystem>

#include "console/screen_text.h"
#include "customers_fixture.h"
#include "record_screens_fixture.h"
#include "support/file_faults.h"

namespace customers {
namespace {

class CustomerIndexTest : public CustomersTest {
  protected:
    // Every record a new look-up and its "next match" calls reach.
    static std::vector<int> AllMatches(std::string_view entry) {
        // Without this the first call would go on below the hit of an earlier search instead of
        // starting at the top.
        Index().searchStarted = false;
        std::vector<int> found;
        // The size test ends the loop even if a search never runs dry: at most kCapacity + 1
        // numbers are gathered, and the comparison in the caller then fails instead of hanging.
        while (found.size() <= kCapacity && FindNextMatch(entry)) {
            found.push_back(Records().currentRecord);
        }
        // A search that finds nothing more leaves no record current, so 0 is expected here even
        // after earlier hits.
        EXPECT_EQ(Records().currentRecord, 0) << entry;
        return found;
    }
};

// The file image of one entry.
std::string EntryBytes(int16_t number, const char* key, float account) {
    // Going through uint16_t gives a negative number its two's complement bytes: -2 becomes 0xFFFE
    // and is written as FE FF.
    auto n = static_cast<uint16_t>(number);
    auto a = std::bit_cast<uint32_t>(account);
    // The low byte comes first, then the two key characters, then the four bytes of the float. For
    // 1, "SA" and 100 that is 01 00 'S' 'A' 00 00 C8 42, since 100 is 0x42C80000. The key must
    // have two characters, as both are read unconditionally.
    std::string bytes = {static_cast<char>(n & 0xFF), static_cast<char>(n >> 8), key[0], key[1]};
    for (int i = 0; i < 4; ++i) bytes += static_cast<char>(a >> (8 * i));
    return bytes;
}

void ExpectEntry(int position, int16_t number, const char* key, float account) {
    const IndexEntry& entry = Index().entries[position];
    EXPECT_EQ(entry.recordNumber, number) << "position " << position;
    // The length is given so that exactly the two key characters are compared, without relying on
    // a terminator behind them.
    EXPECT_EQ(std::string(entry.key, 2), key) << "position " << position;
    EXPECT_EQ(entry.account, account) << "position " << position;
}

TEST_F(CustomerIndexTest, FindNextMatchWalksDownThroughNamesAndAccounts) {
    Store(1, "JONES,MARY", "", "200");
    Store(3, "SMITH,JOHN", "", "100");
    Store(5, "BAKER,AL", "SMITTY'S GARAGE", "300");
    Store(9, "DOE,JANE", "ACME", "  100");
    struct Case {
        const char* entry;
        std::vector<int> found;
    };
    // Each list falls in record number, as the walk goes from the top down. Digits are compared by
    // value, so "100" also finds the account stored as "  100". SMITH,JOHNNY shares its initial
    // with records 3 and 5 but fails on the full text.
    const Case cases[] = {
        {"100", {9, 3}},  // the most recent first, then on below it
        {"SMI", {5, 3}},  // COMPANY or NAME
        {"smi", {5, 3}},  // the entry is upper-cased
        {"A", {9}},       // the COMPANY initial passes the filter
        {"JO", {1}},      // JONES, but not SMITH,JOHN: prefixes only
        {"SMITH,JOHN", {3}},
        {"SMITH,JOHNNY", {}},
        {" SMI", {}},  // blanks around the entry never
                       // match
        {"SMI ", {}},
        {"300", {5}},
        {"999", {}},
        {"ZZ", {}},
        {"", {9, 5, 3, 1}},  // every name begins with the empty text
    };
    for (const Case& c : cases) EXPECT_EQ(AllMatches(c.entry), c.found) << '"' << c.entry << '"';
}

TEST_F(CustomerIndexTest, SearchContinuesBelowTheLastHitUntilANewLookUp) {
    Store(3, "SMITH,JOHN", "", "100");
    Store(9, "SMITH,ANN", "", "100");
    Index().searchStarted = false;
    ASSERT_TRUE(FindNextMatch("SMITH"));
    EXPECT_EQ(Records().currentRecord, 9);
    // The hit is left in the working copy with NAME padded to its full width of 19.
    EXPECT_EQ(Records().record.fields[kName], "SMITH,ANN          ");
    // The position of the hit is what the next call continues from, whatever entry it is given;
    // the search for "100" below therefore skips record 9, although its account matches too.
    EXPECT_EQ(Index().searchPosition, 9);
    ASSERT_TRUE(FindNextMatch("100"));  // a continued search goes on below 9
    EXPECT_EQ(Records().currentRecord, 3);
    EXPECT_FALSE(FindNextMatch("100"));
    // A second failure shows that an exhausted search does not wrap round to the top, where record
    // 9 would match again.
    EXPECT_FALSE(FindNextMatch("100"));  // stays at the bottom
    Index().searchStarted = false;
    ASSERT_TRUE(FindNextMatch("100"));
    EXPECT_EQ(Records().currentRecord, 9);
    EXPECT_FALSE(Records().keepOpen);
}

TEST_F(CustomerIndexTest, DeletedRecordsAreFoundNeitherByNameNorByAccount) {
    Store(1, "ADAMS,BOB", "", "100");
    Store(4, "WILSON,AMY", "WILCO", "400");
    Store(6, "ZED", "", "600");
    // Proves that record 4 could be found before the delete, so that the empty results below mean
    // something.
    ASSERT_EQ(AllMatches("WIL"), std::vector<int>{4});
    Delete(4);
    // Record 4 lies below the top, so freeing it leaves topRecord at 6.
    EXPECT_EQ(Records().topRecord, 6);
    ExpectEntry(4, 4, "~ ", 0);
    // "~" and "0" are what the freed entry and its record now hold themselves; they would match if
    // free entries took part in the search.
    for (const char* entry : {"WIL", "400", "~", "0"}) {
        EXPECT_EQ(AllMatches(entry), std::vector<int>{}) << entry;
    }
    EXPECT_EQ(AllMatches("100"), std::vector<int>{1});
}

TEST_F(CustomerIndexTest, DeletingTheTopRecordLowersTopRecordByExactlyOne) {
    Store(1, "ADAMS", "", "100");
    Store(2, "BROWN", "", "200");
    Store(3, "CLARK", "", "300");
    // With the top at 3 this leaves a free record in the middle. Deleting 3 next lowers the top
    // from 3 to 2, although 2 is free as well.
    Delete(2);
    Delete(3);
    EXPECT_EQ(Records().topRecord, 2);  // not over the free record 2
    EXPECT_EQ(folder.Read("toprec.dta"), "\"2\"\r\n\"0\"\r\n");
    EXPECT_EQ(folder.Read("record.dta").size(), 3u * 768);  // the file never shrinks
}

// After the top record is deleted it lies above TopRecord; the exit path's update of
// it must not land on the entry of the record below.
TEST_F(CustomerIndexTest, UpdateOfARecordWithoutEntryKeepsOtherEntries) {
    Store(1, "ADAMS", "", "100");
    Store(2, "BROWN", "", "200");
    Store(3, "CLARK", "", "300");
    Delete(3);
    // The precondition of the test: record 3 is still current while the top is already 2, so the
    // update below runs for a record above the top.
    ASSERT_EQ(Records().currentRecord, 3);
    UpdateEntry();
    EXPECT_EQ(AllMatches("200"), std::vector<int>{2});
    EXPECT_EQ(AllMatches("BR"), std::vector<int>{2});

    // An entry lost from a short index file: writing its record fills it again.
    Index().entries[1] = IndexEntry{};
    Store(1, "ADAMS", "", "100");
    EXPECT_EQ(AllMatches("100"), std::vector<int>{1});
    EXPECT_EQ(AllMatches("200"), std::vector<int>{2});
}

TEST_F(CustomerIndexTest, SaveIndexWritesTheLittleEndianImageOfEntriesUpToTop) {
    Store(1, "smith,john", "acme", "100");  // the key as typed
    Store(2, "JONES", "", "-2.5");
    Store(3, "DOE", "", "7");
    Store(4, "LAST", "", "8");
    Delete(2);
    // Entries 1 to 3 make an image of 3 * 8 = 24 bytes.
    Records().topRecord = 3;  // entry 4 lies above the top: not saved
    EXPECT_TRUE(SaveIndex());
    // The explicit length keeps the zero bytes, at which a plain literal would end. The literal is
    // split before "D " because D is a hex digit and would otherwise be taken into the escape
    // \x00. Record 2 is deleted, so its account is 0 and no longer -2.5.
    EXPECT_EQ(folder.Read("nameindx.dat"), std::string("\x01\x00sa\x00\x00\xC8\x42"
                                                       "\x02\x00~ \x00\x00\x00\x00"
                                                       "\x03\x00"
                                                       "D \x00\x00\xE0\x40",
                                                       24));
    EXPECT_EQ(AllMatches("SMI"), std::vector<int>{1});  // the key is compared upper-cased

    // Frees the keys first, so that the keys checked below must have come from the file.
    MarkAllFree();
    LoadIndex();
    ExpectEntry(1, 1, "sa", 100);
    ExpectEntry(3, 3, "D ", 7);
    ExpectEntry(4, 4, "~ ", 8);  // above the top: only MarkAllFree touched it, and only its key
}

TEST_F(CustomerIndexTest, AnIndexThatCouldNotBeWrittenLeavesTheFileAsItWas) {
    Store(1, "SMITH", "", "100");
    // The old file differs from what SaveIndex would write for SMITH, so even a partly replaced
    // file would show.
    folder.Write("nameindx.dat", EntryBytes(1, "JO", 7));
    headless::FaultyFiles files;
    files.Arm(headless::FaultyFiles::Fault::Fail, 1);  // a full disk
    EXPECT_FALSE(SaveIndex());
    EXPECT_EQ(folder.Read("nameindx.dat"), EntryBytes(1, "JO", 7));
    // The failed save must not leave its temporary file behind either.
    EXPECT_FALSE(folder.Exists("nameindx.dat.tmp"));
}

// Only the image SaveIndex writes of entries 1..TopRecord is loaded; anything else
// leaves every entry as it was, for the start-up to rebuild them.
TEST_F(CustomerIndexTest, LoadIndexTakesOnlyTheImageOfEntriesOneToTop) {
    const std::string one = EntryBytes(1, "SA", 100), two = EntryBytes(2, "JX", 250.5f),
                      three = EntryBytes(3, "DO", 7);
    // Number 0 marks an entry without a record; it is the one number that may occur more than once
    // in a valid image.
    const std::string neverFilled = EntryBytes(0, "~ ", 0);
    struct Case {
        const char* what;
        std::string file;
        bool loaded;
    };
    // With topRecord at 3 the file must be exactly 24 bytes long, every number must lie between 0
    // and 3, and no number but 0 may repeat. The refused cases break one of these rules each, such
    // as 21 bytes for "part of an entry short" or number 4 for "a record above the top".
    const Case cases[] = {
        {"the saved image", one + two + three, true},
        {"a deleted record keeps its number", one + EntryBytes(2, "~ ", 0) + three, true},
        {"entries never filled all hold record 0", one + neverFilled + neverFilled, true},
        {"one entry short", one + two, false},
        {"part of an entry short", one + two + three.substr(0, 5), false},
        {"one entry long", one + two + three + EntryBytes(4, "LA", 8), false},
        {"part of an entry long", one + two + three + "\x04", false},
        {"empty", "", false},
        {"a record above the top", one + EntryBytes(4, "JX", 250.5f) + three, false},
        {"a negative record", one + EntryBytes(-2, "JX", 250.5f) + three, false},
        {"a record named twice", one + two + EntryBytes(2, "DO", 7), false},
        {"a deleted record named twice", one + two + EntryBytes(2, "~ ", 0), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new state per case, so that entries loaded by an earlier case cannot pass for loaded
        // ones here.
        ResetCustomers(kCapacity);
        Records().topRecord = 3;
        folder.Write("nameindx.dat", c.file);
        EXPECT_EQ(LoadIndex(), c.loaded);
        if (c.loaded) {
            // Saving straight back shows that nothing was lost or altered on the way through
            // memory.
            ASSERT_TRUE(SaveIndex());
            EXPECT_EQ(folder.Read("nameindx.dat"), c.file) << "every entry as the file holds it";
        } else {
            // This is the state ResetCustomers leaves, so a refused file must not have filled even
            // its valid first entry.
            for (int p = 1; p <= 3; ++p) ExpectEntry(p, 0, "~ ", 0);
        }
    }
}

TEST_F(CustomerIndexTest, LoadAndSaveNeverAddressEntriesBeyondTheCapacity) {
    // The file holds 200 entries and the top says 150, both more than the capacity of 100.
    folder.Write("nameindx.dat", std::string(200 * 8, 'A'));
    Records().topRecord = 150;
    LoadIndex();
    EXPECT_EQ(Records().topRecord, kCapacity);
    // LoadIndex has just cut the top to 100; raising it again makes SaveIndex prove a limit of its
    // own, 100 * 8 = 800 bytes.
    Records().topRecord = 150;
    EXPECT_TRUE(SaveIndex());
    EXPECT_EQ(folder.Read("nameindx.dat").size(), kCapacity * 8u);
}

TEST_F(CustomerIndexTest, RebuildIndexReadsEveryRecordUpToTop) {
    folder.Write("record.dta", NamedRecord("  100", "smith,john", "acme") +
                                   NamedRecord("~", "~", "") + NamedRecord("abc", "", "zeta co") +
                                   NamedRecord("9E99", "BIG", ""));
    Records().topRecord = 5;  // one more than the file holds
    Records().currentRecord = 2;
    RebuildIndex();
    // The rebuild gives the key in capitals though the record holds "smith,john"; an entry filled
    // by WriteRecord keeps the case as typed.
    ExpectEntry(1, 1, "SA", 100);
    ExpectEntry(2, 2, "~ ", 0);
    // The first key character comes from NAME and the second from COMPANY, so an empty name leaves
    // a blank in front of the Z. "abc" is no number and counts as 0.
    ExpectEntry(3, 3, " Z", 0);
    // 9E99 is beyond the range of a float and is held at the largest value instead of becoming
    // infinite.
    ExpectEntry(4, 4, "B ", FLT_MAX);
    // The file ends before record 5, which therefore reads as blanks: its entry gets its number
    // and a blank key and is not marked free.
    ExpectEntry(5, 5, "  ", 0);
    ExpectEntry(6, 0, "~ ", 0);
    EXPECT_EQ(Records().currentRecord, 0);
    EXPECT_FALSE(Records().keepOpen);
    EXPECT_EQ(AllMatches("ZET"), std::vector<int>{3});
    EXPECT_EQ(AllMatches("~"), std::vector<int>{});
    EXPECT_EQ(AllMatches("100"), std::vector<int>{1});
}

// More records than one block of the kept-open reads holds, their fields in many
// shapes: the rebuild gives every record the entry that reading it alone gives.
TEST_F(CustomerIndexTest, RebuildOverManyBlocksGivesEachRecordTheEntryOfItsOwnRead) {
    constexpr int kRecords = 3000;
    ResetCustomers(kRecords + 1);
    // The lists have 7, 5 and 4 elements, lengths without a common factor, so a combination comes
    // back only after 140 records. Record 1 takes element 1 of each list ("  100", "", "") and
    // record 2 element 2 ("9e9", " LEADING", "zeta co"), which gives the two entries checked
    // below.
    const std::vector<std::string> accounts = {"32001", "  100", "9e9", "-1.5E2", "abc", "", "1d3"};
    const std::vector<std::string> names = {"smith,john", "", " LEADING", "~", "\x82t\xe9"};
    const std::vector<std::string> companies = {"acme", "", "zeta co", "b"};
    std::string file;
    for (int r = 1; r <= kRecords; ++r) {
        file += NamedRecord(accounts[r % accounts.size()], names[r % names.size()],
                            companies[r % companies.size()]);
    }
    folder.Write("record.dta", file);
    Records().topRecord = kRecords + 1;  // one more than the file holds
    RebuildIndex();
    EXPECT_EQ(Records().record.fields[kName], std::string(19, ' '));  // the top record's
    ASSERT_TRUE(SaveIndex());
    const std::string rebuilt = folder.Read("nameindx.dat");
    ASSERT_EQ(rebuilt.size(), (kRecords + 1) * 8u);
    ExpectEntry(1, 1, "  ", 100);
    ExpectEntry(2, 2, " Z", 9e9f);

    for (int r = 1; r <= kRecords + 1; ++r) {
        // The same entries are now made one record at a time, and the two saved images must agree
        // byte for byte.
        Records().currentRecord = r;
        ReadRecord();
        UpdateEntry();
    }
    ASSERT_TRUE(SaveIndex());
    EXPECT_EQ(folder.Read("nameindx.dat"), rebuilt);
}

TEST_F(CustomerIndexTest, RebuildOfAFileWithoutWholeRecordsLeavesEntriesFree) {
    // Neither file holds a whole 768-byte record. Unlike a single record missing at the end of a
    // file, this must leave the entries free and not blank.
    for (const char* contents : {"", "short"}) {
        folder.Write("record.dta", contents);
        Records().topRecord = 150;
        RebuildIndex();
        EXPECT_EQ(Records().topRecord, kCapacity);
        for (int p = 1; p <= kCapacity; ++p) ASSERT_EQ(Index().entries[p].key[0], '~') << p;
    }
}

TEST_F(CustomerIndexTest, OperationsShowTheirMessages) {
    auto expectText = [this](int row, int column, std::string_view text) {
        EXPECT_EQ(platform.Text(row, column, static_cast<int>(text.size())), text);
    };
    Store(4, "ADAMS", "", "100");
    expectText(12, 27, " Writing record to disk ");
    EXPECT_EQ(platform.Attribute(12, 27), 0x70);
    // The mask keeps the background bits of the attribute; background 1 is blue.
    EXPECT_EQ(platform.Attribute(1, 1) & 0x70, 0x10);  // the cleared screen is blue

    Index().searchStarted = false;
    FindNextMatch("adams");
    expectText(24, 60, " Searching for ADAMS ");
    EXPECT_EQ(platform.Attribute(24, 60), 0x70);

    // FreeEntry prints at the cursor, so the cursor is set to make the place of its message known.
    console::Locate(5, 1);
    FreeEntry(4);
    expectText(5, 1, "INDEX #  4  ~  Deleted.");

    SaveIndex();
    expectText(16, 23, " Now Storing Customer Index to Disk... Please Wait. ");
    expectText(17, 1, "Done");

    LoadIndex();
    expectText(20, 13, " Now Reading Customer Index From Disk... Please Wait. ");

    RebuildIndex();
    expectText(18, 21, "  Number of records in database:   4 ");
    EXPECT_EQ(platform.Attribute(18, 21), 0x70);
}

// Start-up over an index file that is not the image of the database: whatever it
// holds, loading it would hide BAKER (its entry lacks, or carries a stale key).
struct UntrustedIndexFile {
    // Also becomes the last part of the test's name, so it must consist of letters and digits.
    const char* name;
    std::string bytes;
};
// Lets GoogleTest print the name instead of the raw bytes of the object; it is found through the
// argument's type and so must stay in this namespace.
void PrintTo(const UntrustedIndexFile& file, std::ostream* out) {
    *out << file.name;
}

const std::string kStaleEntries[] = {EntryBytes(1, "S ", 33001), EntryBytes(2, "JA", 33002),
                                     EntryBytes(3, "~ ", 0), EntryBytes(4, "QQ", 33004)};

// Joins the first entries, at most the four there are, and puts third in place of the entry of
// record 3 (e counts from 0). StaleIndex(3) thus leaves BAKER out, and StaleIndex(4) gives him the
// key QQ.
std::string StaleIndex(int entries, const std::string& third = kStaleEntries[2]) {
    std::string bytes;
    for (int e = 0; e < entries; ++e) bytes += e == 2 ? third : kStaleEntries[e];
    return bytes;
}

class UntrustedIndexStartUp : public RecordScreens,
                              public ::testing::WithParamInterface<UntrustedIndexFile> {};

TEST_P(UntrustedIndexStartUp, RebuildsTheIndexAndExitSavesTheRebuiltOne) {
    Prepare({Customer("33001", "SMITH,JOHN"), Customer("33002", "JONES,MARY", "ACME"), Deleted(),
             Customer("33004", "BAKER,AL", "SMITTY'S GARAGE")});
    // Must come before Start, which reads the index file.
    folder.Write("nameindx.dat", GetParam().bytes);
    Start();
    // A file that is refused leads to the same message as a file that does not exist.
    EXPECT_TRUE(Paused(" Customer Index Does Not Exist. "));
    // The rebuilt index replaces the file at once, for the other counters.
    EXPECT_EQ(folder.Read("nameindx.dat").size(), 4u * 8);
    EXPECT_NE(folder.Read("nameindx.dat"), GetParam().bytes);

    const std::pair<const char*, int> names[] = {
        {"SMITH", 1}, {"JONES", 2}, {"BAKER", 4}, {"ACME", 2}, {"SMITTY", 4}};
    for (const auto& [name, record] : names) {
        LookFor(1, name);
        EXPECT_EQ(Displayed(), record) << name << "\n" << platform.Screen();
        for (int i = 0; i < 3 && !AtMainMenu(); ++i) Key(headless::key::Esc);
        ASSERT_TRUE(AtMainMenu()) << platform.Screen();
    }

    Menu('E', 1);
    platform.Type("Y");
    EXPECT_FALSE(platform.WaitIdle()) << "the program has ended";
    // The exit saves all four entries: deleted record 3 keeps its number, and record 4 now has BS,
    // from BAKER and SMITTY'S GARAGE.
    EXPECT_EQ(folder.Read("nameindx.dat"), EntryBytes(1, "S ", 33001) + EntryBytes(2, "JA", 33002) +
                                               EntryBytes(3, "~ ", 0) + EntryBytes(4, "BS", 33004));
}

// The top is record 4, so a fitting file has 32 bytes. The first three cases have 24, 30 and 40;
// the others have the right length but carry 5, a second 2 or -3 as the number of the third entry.
INSTANTIATE_TEST_SUITE_P(
    IndexFiles, UntrustedIndexStartUp,
    ::testing::Values(UntrustedIndexFile{"ShortByAnEntry", StaleIndex(3)},
                      UntrustedIndexFile{"ShortByPartOfAnEntry", StaleIndex(4).substr(0, 30)},
                      UntrustedIndexFile{"LongByAnEntry", StaleIndex(4) + EntryBytes(0, "~ ", 0)},
                      UntrustedIndexFile{"EntryBeyondTheTop",
                                         StaleIndex(4, EntryBytes(5, "~ ", 0))},
                      UntrustedIndexFile{"RecordNamedTwice", StaleIndex(4, EntryBytes(2, "~ ", 0))},
                      UntrustedIndexFile{"NegativeRecord", StaleIndex(4, EntryBytes(-3, "~ ", 0))}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace customers
