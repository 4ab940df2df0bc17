/*
 * Drives the tips table through its free functions, such as OpenTable, SetIndex, SeekAtLeast and
 * Insert, on a real "Remdb.dat", and then reads that file again with plain SQLite or as raw bytes
 * to see what was really stored. The fixture gives each test a temporary working directory and one
 * shared TipsTable whose cursor the walking helpers move, so the calls in a test build on the
 * position left by the one before. Expected values pass through the same cut-and-trim helper as
 * the values read back. The later tests fork a child as the second program and use pipes or exit
 * codes to order the two.
 */
#include "repairtips/tips_table.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <utility>
#include <vector>

#include "tips_files.h"

namespace repairtips {
namespace {

// Takes off blanks only: tabs, NUL bytes and line ends at the end stay, and a text of nothing but
// blanks becomes empty.
std::string Trimmed(std::string text) {
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

// The value as the table keeps it: cut to the width, trailing blanks removed.
std::string Stored(const std::string& text, Column column) {
    // The cut has to come before the trim. "SANYO", 15 blanks and "X" make 21 characters; cut to
    // 20 the "X" is gone and trimming leaves "SANYO". The other way round the 15 blanks would
    // stay.
    return Trimmed(text.substr(0, kColumns[column].width));
}

// The form in which Retrieve hands a value back: the stored value filled with blanks to the
// column's width. Stored has already cut it, so the resize can only lengthen it.
std::string Padded(const std::string& text, Column column) {
    std::string padded = Stored(text, column);
    padded.resize(kColumns[column].width, ' ');
    return padded;
}

// Fills the fields in column order from Equip on, so Tip({"TV", "RCA"}) sets Equip and Make and
// leaves the others as a new TipRecord has them. Nothing checks the number of values: there must
// not be more of them than fields.
TipRecord Tip(std::vector<std::string> values) {
    TipRecord record;
    std::move(values.begin(), values.end(), record.fields.begin());
    return record;
}

// Brings a record written by a test and one read back padded to the same form, so that the two can
// be compared with ==.
std::vector<std::string> StoredFields(const TipRecord& record) {
    std::vector<std::string> fields;
    for (int column = 0; column < kColumnCount; ++column) {
        fields.push_back(Stored(record.fields[column], Column(column)));
    }
    return fields;
}

// Binary mode keeps the bytes exact. A file that cannot be opened gives an empty string, not an
// error.
std::string ReadFile(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Replaces what the file held. The stream is a temporary that ends with this statement, so the
// bytes are written out and the file is closed before the function returns.
void WriteFile(const std::string& name, const std::string& bytes) {
    std::ofstream(name, std::ios::binary) << bytes;
}

// (index, column) pairs of the indexes on "Equips" in the file, read past the store.
std::set<std::pair<std::string, std::string>> IndexesInFile() {
    sqlite3* db = nullptr;
    sqlite3_stmt* statement = nullptr;
    std::set<std::pair<std::string, std::string>> indexes;
    // Read-only, so looking at the file neither creates nor changes it.
    sqlite3_open_v2("Remdb.dat", &db, SQLITE_OPEN_READONLY, nullptr);
    // The join gives a row for each column of each index, so an index over two columns would show
    // up as two pairs.
    sqlite3_prepare_v2(db,
                       "SELECT list.name, info.name FROM pragma_index_list('Equips') AS list, "
                       "pragma_index_info(list.name) AS info",
                       -1, &statement, nullptr);
    while (sqlite3_step(statement) == SQLITE_ROW) {
        // The texts belong to the statement and last only until the next step, so they are copied
        // into strings here.
        indexes.emplace(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)),
                        reinterpret_cast<const char*>(sqlite3_column_text(statement, 1)));
    }
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return indexes;
}

// Moves the process into a new directory for each test, since the store and the helpers use names
// such as "Remdb.dat" relative to the current one. A test therefore starts without any file, and
// children made by fork find the same one.
class TipsTableTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Taken before the directory changes, as TearDown has to go back there.
        home_ = std::filesystem::current_path();
        std::string pattern = (std::filesystem::temp_directory_path() / "tips.XXXXXX").string();
        // mkdtemp writes the name it chose over the X's in the string itself, so pattern is the
        // real path from here on.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        directory_ = pattern;
        std::filesystem::current_path(directory_);
    }

    void TearDown() override {
        // The order matters: the table lets go of its file first, then the process leaves the
        // directory, and only then is it removed. Tests that have closed table_ themselves come
        // through here too, so CloseAll has to bear a second call.
        CloseAll(table_);
        std::filesystem::current_path(home_);
        std::filesystem::remove_all(directory_);
    }

    // The program's start-up: open, then every index, the first one twice.
    static void OpenAsAtStartUp(TipsTable& table) {
        // A failed ASSERT leaves only this helper, not the test that called it; the test goes on
        // with whatever was opened.
        ASSERT_TRUE(OpenTable(table, "Remdb.dat"));
        // Equip stands at both ends of the list: its second CreateIndex finds the index already
        // there and must still report success.
        for (Column column :
             {Equip, Comments, Symptom, Make, Model, ModelNum, ChassisNum, Cure, Equip}) {
            ASSERT_TRUE(CreateIndex(table, kColumns[column].indexName, kColumns[column].name));
        }
    }

    // Inserts in the order given, which is what the tests of equal keys count on.
    void InsertAll(const std::vector<TipRecord>& records) {
        for (const TipRecord& record : records) ASSERT_TRUE(Insert(table_, record));
    }

    // Stored fields of every record from the current position on, following MoveNext.
    std::vector<std::vector<std::string>> WalkOn() {
        // Does not go to the first record itself; the caller places the cursor. Afterwards the
        // cursor is past the end, which is where WalkBackFromEnd has to start.
        std::vector<std::vector<std::string>> walked;
        TipRecord buffer;
        for (; !AtEnd(table_); MoveNext(table_)) {
            EXPECT_TRUE(Retrieve(table_, buffer));
            walked.push_back(StoredFields(buffer));
        }
        return walked;
    }

    // Needs the cursor past the end: the first MoveBack then lands on the last record. Running off
    // the front also shows as AtEnd, which ends the loop.
    std::vector<std::vector<std::string>> WalkBackFromEnd() {
        std::vector<std::vector<std::string>> walked;
        TipRecord buffer;
        for (MoveBack(table_); !AtEnd(table_); MoveBack(table_)) {
            EXPECT_TRUE(Retrieve(table_, buffer));
            walked.push_back(StoredFields(buffer));
        }
        return walked;
    }

    // The field column of the record the cursor is on, blanks cut.
    std::string Current(Column column) {
        TipRecord buffer = BlankRecord();
        return Retrieve(table_, buffer) ? Trimmed(buffer.fields[column]) : "<none>";
    }

    std::filesystem::path home_;
    std::filesystem::path directory_;
    TipsTable table_;
};

TEST_F(TipsTableTest, FirstOpenCreatesTheEmptyTableAndEveryIndexOnce) {
    OpenAsAtStartUp(table_);
    EXPECT_EQ(RecordCount(table_), 0);
    // Creating indexes does not choose one: until SetIndex is called the name is empty.
    EXPECT_EQ(CurrentIndexName(table_), "");
    // An empty table has no first record, with or without an index chosen, so MoveFirst goes
    // straight to the end.
    MoveFirst(table_);
    EXPECT_TRUE(AtEnd(table_));
    ASSERT_TRUE(SetIndex(table_, "Manuf"));
    MoveFirst(table_);
    EXPECT_TRUE(AtEnd(table_));
    InsertAll({Tip({"TV", "RCA"}), Tip({"VCR", "SONY"})});
    CloseAll(table_);

    std::set<std::pair<std::string, std::string>> expected;
    // Whole sets are compared, so an index too many fails as well as one missing or one on the
    // wrong column.
    for (const ColumnInfo& info : kColumns) expected.emplace(info.indexName, info.name);
    EXPECT_EQ(IndexesInFile(), expected);

    // A second start on the same file must keep both records and accept the indexes it finds
    // there.
    OpenAsAtStartUp(table_);
    EXPECT_EQ(RecordCount(table_), 2);
    CloseAll(table_);
    EXPECT_EQ(IndexesInFile(), expected);
}

TEST_F(TipsTableTest, RefusesIndexesOutsideTheFixedTable) {
    ASSERT_TRUE(OpenTable(table_, "Remdb.dat"));
    // In turn: a known index with another index's column, a name in the wrong case, an unknown
    // name, and SQL text in place of a name.
    const std::pair<std::string_view, std::string_view> refused[] = {
        {"Manuf", "Model"},
        {"manuf", "Make"},
        {"Brand", "Make"},
        {"Manuf; DROP TABLE Equips", "Make"}};
    for (const auto& [index, column] : refused) {
        EXPECT_FALSE(CreateIndex(table_, index, column)) << index << " on " << column;
    }
    for (const char* index : {"manuf", "Brand", "", "Make"}) {
        EXPECT_FALSE(SetIndex(table_, index)) << index;
    }
    // A refused SetIndex leaves the choice as it was, here none.
    EXPECT_EQ(CurrentIndexName(table_), "");
    CloseAll(table_);
    EXPECT_TRUE(IndexesInFile().empty());
}

// Every index walks its column in ascending unsigned byte order, equal keys in
// insertion order, forwards with MoveNext and backwards with MoveBack.
TEST_F(TipsTableTest, EveryIndexWalksInKeyOrderBothWays) {
    OpenAsAtStartUp(table_);
    // Few short values so keys repeat; blanks inside and at the end, a byte above 127.
    const std::string letters = "AB \x82";
    std::vector<TipRecord> records;
    // A fixed seed gives the same 60 records on each run, so a failure can be repeated.
    unsigned seed = 7;
    for (int n = 0; n < 60; ++n) {
        TipRecord record;
        for (std::string& field : record.fields) {
            // Lengths run from 0 to 3 and are drawn once, before the inner steps change the seed.
            // The first field gets (7 >> 5) % 4 = 0 letters and is empty, so empty keys are sorted
            // too.
            for (int length = (seed >> 5) % 4; length > 0; --length) {
                seed = seed * 1103515245 + 12345;
                field += letters[(seed >> 16) % letters.size()];
            }
            seed = seed * 1103515245 + 12345;
        }
        records.push_back(record);
    }
    InsertAll(records);

    for (int column = 0; column < kColumnCount; ++column) {
        std::vector<std::vector<std::string>> expected;
        for (const TipRecord& record : records) expected.push_back(StoredFields(record));
        // The model of the order under test. A stable sort keeps equal keys in insertion order; a
        // plain sort could swap them and fail a correct table.
        std::stable_sort(expected.begin(), expected.end(), [&](const auto& a, const auto& b) {
            return std::lexicographical_compare(
                a[column].begin(), a[column].end(), b[column].begin(), b[column].end(),
                [](char x, char y) { return (unsigned char)x < (unsigned char)y; });
        });
        const std::string_view index = kColumns[column].indexName;
        ASSERT_TRUE(SetIndex(table_, index));
        EXPECT_EQ(CurrentIndexName(table_), index);
        MoveFirst(table_);
        EXPECT_EQ(WalkOn(), expected) << index;
        // Backwards is the exact mirror, so equal keys come last inserted first. The WalkOn above
        // has left the cursor past the end, as WalkBackFromEnd needs it.
        std::reverse(expected.begin(), expected.end());
        EXPECT_EQ(WalkBackFromEnd(), expected) << index;
    }
}

TEST_F(TipsTableTest, SeekAtLeastLandsOnTheFirstKeyNotBelowTheValue) {
    OpenAsAtStartUp(table_);
    for (const char* make : {"SONY", "PANASONIC", "SANYO", "RCA", "PHILCO", "SHARP"}) {
        ASSERT_TRUE(Insert(table_, Tip({"TV", make})));
    }
    ASSERT_TRUE(SetIndex(table_, "Manuf"));
    // In key order the makes are PANASONIC, PHILCO, RCA, SANYO, SHARP, SONY. "Q" is in none of
    // them and lands on RCA, the next one up; "SONYX" is above SONY, the last, and finds nothing.
    const std::pair<std::string, std::string> seeks[] = {
        {"", "PANASONIC"},
        {"PH", "PHILCO"},
        {"S", "SANYO"},
        {"SH", "SHARP"},
        {"Q", "RCA"},
        {"SONY  ", "SONY"},                               // trailing blanks do not count
        {"SANYO" + std::string(15, ' ') + "X", "SANYO"},  // cut to the width of 20
        {"SONYX", "<none>"},
        {"ZZ", "<none>"},
    };
    for (const auto& [key, found] : seeks) {
        SeekAtLeast(table_, key);
        EXPECT_EQ(Current(Make), found) << '"' << key << '"';
        EXPECT_EQ(AtEnd(table_), found == "<none>") << '"' << key << '"';
    }

    // "SA" lands on SANYO. One step on is SHARP, and two steps back pass SANYO again and reach
    // RCA.
    SeekAtLeast(table_, "SA");
    MoveNext(table_);
    EXPECT_EQ(Current(Make), "SHARP");
    MoveBack(table_);
    MoveBack(table_);
    EXPECT_EQ(Current(Make), "RCA");
}

TEST_F(TipsTableTest, MoveBackFromPastTheEndLandsOnTheLastRecord) {
    OpenAsAtStartUp(table_);
    InsertAll({Tip({"TV", "SONY"}), Tip({"TV", "RCA"})});
    ASSERT_TRUE(SetIndex(table_, "Manuf"));
    // ZENITH sorts after SONY, the last key, so the seek ends past the end; a further MoveNext
    // must stay there and not wrap round.
    SeekAtLeast(table_, "ZENITH");
    ASSERT_TRUE(AtEnd(table_));
    MoveNext(table_);
    EXPECT_TRUE(AtEnd(table_));

    // A refused Retrieve must leave the caller's buffer alone, and Update has no record to write
    // to.
    TipRecord buffer = Tip({"KEEP"});
    EXPECT_FALSE(Retrieve(table_, buffer));
    EXPECT_EQ(buffer.fields[Equip], "KEEP");
    EXPECT_FALSE(Update(table_, Tip({"LOST"})));

    MoveBack(table_);
    EXPECT_EQ(Current(Make), "SONY");
    MoveBack(table_);
    EXPECT_EQ(Current(Make), "RCA");
    // Stepping back from the first record leaves no current one, which shows as AtEnd just as at
    // the other end.
    MoveBack(table_);
    EXPECT_TRUE(AtEnd(table_));
}

TEST_F(TipsTableTest, EqualKeysStayInInsertionOrder) {
    OpenAsAtStartUp(table_);
    // RCA and ZENITH bound the run of SONY on both sides. M4 has trailing blanks in its make;
    // these are not stored, so its key equals the others and it keeps its place between M3 and M6.
    InsertAll({Tip({"TV", "SONY", "M1"}), Tip({"TV", "RCA", "M2"}), Tip({"TV", "SONY", "M3"}),
               Tip({"TV", "SONY  ", "M4"}), Tip({"TV", "ZENITH", "M5"}),
               Tip({"TV", "SONY", "M6"})});
    ASSERT_TRUE(SetIndex(table_, "Manuf"));
    SeekAtLeast(table_, "SONY");
    std::vector<std::string> models;
    for (; Current(Make) == "SONY"; MoveNext(table_)) models.push_back(Current(Model));
    EXPECT_EQ(models, (std::vector<std::string>{"M1", "M3", "M4", "M6"}));

    // The loop stopped on ZENITH, one record past the run, so one step back is M6, the last of the
    // equal keys.
    MoveBack(table_);
    models.clear();
    for (; Current(Make) == "SONY"; MoveBack(table_)) models.push_back(Current(Model));
    EXPECT_EQ(models, (std::vector<std::string>{"M6", "M4", "M3", "M1"}));
}

TEST_F(TipsTableTest, SetIndexKeepsTheCurrentRecord) {
    OpenAsAtStartUp(table_);
    InsertAll({Tip({"TV", "SONY", "KV-20"}), Tip({"VCR", "RCA", "VR-10"}),
               Tip({"TV", "ZENITH", "SY-19"})});
    ASSERT_TRUE(SetIndex(table_, "Manuf"));
    SeekAtLeast(table_, "SONY");
    // The cursor stays on the SONY record while the order around it changes from makes to models.
    ASSERT_TRUE(SetIndex(table_, "Size"));
    EXPECT_EQ(Current(Make), "SONY");
    MoveNext(table_);
    EXPECT_EQ(Current(Model), "SY-19");
    // This step tells the orders apart. By make, ZENITH would be the last record; by model,
    // "VR-10" still follows "SY-19".
    MoveNext(table_);
    EXPECT_EQ(Current(Model), "VR-10");
}

TEST_F(TipsTableTest, UpdateMovesTheRecordInTheOrderOfItsIndex) {
    OpenAsAtStartUp(table_);
    InsertAll({Tip({"TV", "ADMIRAL"}), Tip({"TV", "CURTIS"}), Tip({"TV", "EMERSON"})});
    ASSERT_TRUE(SetIndex(table_, "Manuf"));
    // "C" lands on CURTIS, the middle one of the three.
    SeekAtLeast(table_, "C");
    TipRecord buffer;
    ASSERT_TRUE(Retrieve(table_, buffer));
    buffer.fields[Make] = "ZENITH";
    buffer.fields[Cure] = "REPLACE C412";
    ASSERT_TRUE(Update(table_, buffer));

    // The cursor stays on the updated record, which now sorts last: the next step is the end, and
    // two steps back from there pass ZENITH and reach EMERSON.
    EXPECT_EQ(Current(Make), "ZENITH");
    EXPECT_EQ(Current(Cure), "REPLACE C412");
    MoveNext(table_);
    EXPECT_TRUE(AtEnd(table_));
    MoveBack(table_);
    MoveBack(table_);
    EXPECT_EQ(Current(Make), "EMERSON");

    EXPECT_EQ(RecordCount(table_), 3);
    // Reopened to show that the new order is in the file and not just in the open table.
    CloseAll(table_);
    OpenAsAtStartUp(table_);
    ASSERT_TRUE(SetIndex(table_, "Manuf"));
    MoveFirst(table_);
    std::vector<std::string> makes;
    for (const auto& fields : WalkOn()) makes.push_back(fields[Make]);
    EXPECT_EQ(makes, (std::vector<std::string>{"ADMIRAL", "EMERSON", "ZENITH"}));
}

// Values are bytes: stored cut to the width, found again by every index, never
// taken as SQL, never converted.
TEST_F(TipsTableTest, AwkwardValuesAreStoredAsTheyAreAndFoundAgain) {
    OpenAsAtStartUp(table_);
    // Quotes, wildcard characters, SQL text, an overlong value, control bytes, a NUL, bytes above
    // 127 and leading blanks. The strings with explicit lengths have them so that the count, not a
    // NUL, sets where they end.
    const std::string awkward[] = {
        "O'BRIEN \"QUOTED\" ''",
        "100% OFF _ %%",
        "X'); DROP TABLE Equips; --",
        std::string(300, 'W'),
        std::string("\x01\x07\t\r\n\x1b\x7f", 7),
        std::string("NUL\0INSIDE", 10),
        "\xb0\xb1\xdb \x82\x9c\xfe",
        "   LEADING BLANKS",
    };
    for (const std::string& value : awkward) {
        TipRecord record;
        // The same value goes into all columns, and each cuts it to its own width.
        record.fields.fill(value);
        ASSERT_TRUE(Insert(table_, record));
    }
    ASSERT_TRUE(Insert(table_, Tip({"TV", "SONY"})));
    EXPECT_EQ(RecordCount(table_), 9);

    for (int column = 0; column < kColumnCount; ++column) {
        ASSERT_TRUE(SetIndex(table_, kColumns[column].indexName));
        for (const std::string& value : awkward) {
            // The key is passed uncut, so for the 300 W's the seek has to cut it to the column's
            // width before it can match.
            SeekAtLeast(table_, value);
            TipRecord buffer;
            ASSERT_TRUE(Retrieve(table_, buffer));
            EXPECT_EQ(buffer.fields[column], Padded(value, Column(column)));
            // A second column shows that the whole record came back, not just the field that was
            // searched.
            EXPECT_EQ(buffer.fields[Make], Padded(value, Make));
        }
    }

    CloseAll(table_);
    sqlite3* db = nullptr;
    sqlite3_stmt* statement = nullptr;
    ASSERT_EQ(sqlite3_open_v2("Remdb.dat", &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    // By rowid the rows come in the order they were inserted, the order of the list.
    sqlite3_prepare_v2(db, "SELECT typeof(Symptom), Symptom FROM Equips ORDER BY rowid", -1,
                       &statement, nullptr);
    for (const std::string& value : awkward) {
        ASSERT_EQ(sqlite3_step(statement), SQLITE_ROW);
        EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)), "text");
        // Built from pointer and length: taken as a C string, the value with a NUL inside would
        // end there.
        EXPECT_EQ(std::string(static_cast<const char*>(sqlite3_column_blob(statement, 1)),
                              sqlite3_column_bytes(statement, 1)),
                  Stored(value, Symptom));
    }
    sqlite3_finalize(statement);
    sqlite3_close(db);
}

// The first value sql finds in "Remdb.dat", read past the store.
std::string QueryFile(const char* sql) {
    sqlite3* db = nullptr;
    sqlite3_stmt* statement = nullptr;
    std::string value;
    sqlite3_open_v2("Remdb.dat", &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    // Without a row, or when the file cannot be read, the result is an empty string. The value
    // found must not be NULL, as it is made into a string directly.
    if (sqlite3_step(statement) == SQLITE_ROW) {
        value = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
    }
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return value;
}

// sql run on "Remdb.dat" as another program would run it.
void ExecuteOnTheFile(const char* sql) {
    sqlite3* db = nullptr;
    // Creates the file when there is none, which DatabaseMadeBy relies on. Errors are not
    // reported, so a mistake in sql shows only in what the test finds later.
    sqlite3_open("Remdb.dat", &db);
    sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

// The bytes of a database made by sql in a new "Remdb.dat".
std::string DatabaseMadeBy(const char* sql) {
    // Otherwise the tables of the database before would still be in the new one.
    std::filesystem::remove("Remdb.dat");
    ExecuteOnTheFile(sql);
    return ReadFile("Remdb.dat");
}

// Adds to a "Remdb.dat" that is already there, so callers wanting exactly count tips must start
// without one. The file stays in place after its bytes are returned.
std::string DatabaseWithTips(int count) {
    TipsTable table;
    EXPECT_TRUE(OpenTable(table, "Remdb.dat"));
    for (const ColumnInfo& column : kColumns) CreateIndex(table, column.indexName, column.name);
    for (int n = 0; n < count; ++n) {
        EXPECT_TRUE(Insert(table, Tip({"TV", "MAKE" + std::to_string(n), std::string(20, 'M'), "",
                                       "", std::string(60, 'S')})));
    }
    CloseAll(table);
    return ReadFile("Remdb.dat");
}

// A file that is not a sound, writable database is refused and left as it was.
TEST_F(TipsTableTest, OpenRefusesFilesItCannotTrustAndLeavesThemAlone) {
    // Damage where a count of the records does not look: the first page of "Problems".
    std::string damaged = DatabaseWithTips(200);
    // SQLite numbers pages from 1, hence page - 1 for the offset: page 5 starts at byte 16384. The
    // sum holds for pages of 4096 bytes, SQLite's default.
    const int page =
        std::stoi(QueryFile("SELECT rootpage FROM sqlite_schema WHERE name = 'Problems'"));
    damaged.replace((page - 1) * 4096, 4096, std::string(4096, '\xa5'));
    // DatabaseMadeBy replaces "Remdb.dat" while this list is built, so the damaged bytes had to be
    // taken into a string before it.
    const std::pair<const char*, std::string> files[] = {
        {"text file", "THIS IS NOT A DATABASE\r\nSONY,TV\r\n"},
        {"short header", std::string("SQLite format 3\0", 16) + std::string(100, '\x01')},
        {"damaged page", damaged},
        {"other Equips", DatabaseMadeBy("CREATE TABLE Equips (Make TEXT, Price REAL)")},
        {"other tables, no Equips",
         DatabaseMadeBy("CREATE TABLE Other (Name TEXT); INSERT INTO Other VALUES ('SONY')")},
        {"only a view", DatabaseMadeBy("CREATE VIEW Equipment AS SELECT 1")},
        {"binary", std::string(8192, '\0') + "\xff\xfe"},
    };
    for (const auto& [what, bytes] : files) {
        WriteFile("Remdb.dat", bytes);
        EXPECT_FALSE(OpenTable(table_, "Remdb.dat")) << what;
        EXPECT_FALSE(CreateIndex(table_, "Manuf", "Make")) << what;
        EXPECT_FALSE(Insert(table_, Tip({"TV", "SONY"}))) << what;
        EXPECT_EQ(RecordCount(table_), 0) << what;
        // Its result does not matter here; what counts is that a refused table has no records to
        // walk.
        SetIndex(table_, "Manuf");
        MoveFirst(table_);
        EXPECT_TRUE(AtEnd(table_)) << what;
        CloseAll(table_);
        // Compared after the close, so a write made by CloseAll would be noticed as well.
        EXPECT_EQ(ReadFile("Remdb.dat"), bytes) << what;
    }

    // The last refused file is still there, and DatabaseWithTips could not open it.
    std::filesystem::remove("Remdb.dat");
    const std::string sound = DatabaseWithTips(3);
    chmod("Remdb.dat", 0444);
    EXPECT_FALSE(OpenTable(table_, "Remdb.dat"));
    EXPECT_EQ(ReadFile("Remdb.dat"), sound);
    // The same bytes open once they are writable, so the refusal above came from the file mode
    // alone.
    chmod("Remdb.dat", 0644);
    ASSERT_TRUE(OpenTable(table_, "Remdb.dat"));
    EXPECT_EQ(RecordCount(table_), 3);
}

// The table is created in an empty file or an empty database, and found among others.
TEST_F(TipsTableTest, OpenTakesAnEmptyFileOrOneHoldingEquips) {
    // Setting user_version makes SQLite write a header page, which gives a valid database with no
    // table in it.
    const std::pair<const char*, std::string> files[] = {
        {"empty file", ""},
        {"database without tables", DatabaseMadeBy("PRAGMA user_version = 7")},
    };
    for (const auto& [what, bytes] : files) {
        WriteFile("Remdb.dat", bytes);
        ASSERT_TRUE(OpenTable(table_, "Remdb.dat")) << what;
        EXPECT_TRUE(Insert(table_, Tip({"TV", "SONY"}))) << what;
        CloseAll(table_);
        EXPECT_EQ(QueryFile("SELECT count(*) FROM Equips"), "1") << what;
    }

    // Here Equips is made first and another table is added past the store; the open must still
    // find Equips and its two records.
    std::filesystem::remove("Remdb.dat");
    DatabaseWithTips(2);
    ExecuteOnTheFile("CREATE TABLE Other (Name TEXT)");
    ASSERT_TRUE(OpenTable(table_, "Remdb.dat"));
    EXPECT_EQ(RecordCount(table_), 2);
}

// The fixed width keeps the keys in number order as bytes: 12 gives "N0000012". The number goes
// into ModelNum, where the test looks it up through "ModNum".
TipRecord Numbered(int32_t n) {
    char number[16];
    std::snprintf(number, sizeof number, "N%07d", n);
    return Tip({"TV", "SONY", "KV-1311", number, "SCC-548A", "NO RASTER", "REPLACE Q502"});
}

// A child inserts until it is killed; every insert it saw succeed is there afterwards.
TEST_F(TipsTableTest, EveryReportedInsertSurvivesAKill) {
    OpenAsAtStartUp(table_);
    // Closed before the fork, since an open SQLite connection must not be carried into a child.
    CloseAll(table_);
    int reports[2];
    ASSERT_EQ(pipe(reports), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(reports[0]);
        TipsTable table;
        if (!OpenTable(table, "Remdb.dat")) _exit(1);
        for (int32_t n = 0;; ++n) {
            // The child leaves by _exit, so it runs none of the test program's own clean-up. The
            // codes tell a failed open, insert and report apart.
            if (!Insert(table, Numbered(n))) _exit(2);
            // Sent only after Insert has returned true, so each number in the pipe stands for an
            // insert the store called saved.
            if (write(reports[1], &n, sizeof n) != sizeof n) _exit(3);
        }
    }
    // While the parent held this end too, its reads could never meet the end of the pipe once the
    // child is dead.
    close(reports[1]);
    std::vector<int32_t> reported;
    int32_t n;
    while (reported.size() < 60 && read(reports[0], &n, sizeof n) == sizeof n) {
        reported.push_back(n);
    }
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    while (read(reports[0], &n, sizeof n) == sizeof n) reported.push_back(n);
    close(reports[0]);
    // A child that gave up by itself would have left with a code of its own and the kill would
    // have tested nothing.
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "child ended by itself";
    ASSERT_GE(reported.size(), 60u);
    // What was saved is in "Remdb.dat" itself, not in a side file that a copy or a
    // restore of it would miss.
    EXPECT_FALSE(std::filesystem::exists("Remdb.dat-wal"));

    OpenAsAtStartUp(table_);
    // The insert under way at the kill may have been kept or not.
    EXPECT_GE(RecordCount(table_), int64_t(reported.size()));
    // One more than reported is possible: the kill may fall between an insert and its report.
    EXPECT_LE(RecordCount(table_), int64_t(reported.size()) + 1);
    ASSERT_TRUE(SetIndex(table_, "ModNum"));
    for (int32_t report : reported) {
        const std::string number = Numbered(report).fields[ModelNum];
        SeekAtLeast(table_, number);
        EXPECT_EQ(Current(ModelNum), number);
    }
}

// A walk goes on from its current record past the writes made meanwhile: a record
// that sorts ahead of it in the walk's direction is met, one behind it is not.
TEST_F(TipsTableTest, RecordsInsertedDuringAWalkAreMetOnceWhenTheyLieAhead) {
    OpenAsAtStartUp(table_);
    InsertAll({Tip({"TV", "ADMIRAL"}), Tip({"TV", "CURTIS", "C1"}), Tip({"TV", "EMERSON", "E1"}),
               Tip({"TV", "GE"})});
    ASSERT_TRUE(SetIndex(table_, "Manuf"));
    auto shown = [this] { return Current(Make) + "/" + Current(Model); };
    // The cursor goes from CURTIS to EMERSON/E1, and the next four inserts are made around it.
    SeekAtLeast(table_, "C");
    MoveNext(table_);
    ASSERT_EQ(shown(), "EMERSON/E1");
    // BAKER and CURTIS/C2 sort behind the cursor. FISHER sorts ahead, and so does EMERSON/E2: its
    // key equals the current one but it was inserted later.
    InsertAll({Tip({"TV", "BAKER"}), Tip({"TV", "FISHER"}), Tip({"TV", "EMERSON", "E2"}),
               Tip({"TV", "CURTIS", "C2"})});
    std::vector<std::string> forwards;
    for (MoveNext(table_); !AtEnd(table_); MoveNext(table_)) forwards.push_back(shown());
    EXPECT_EQ(forwards, (std::vector<std::string>{"EMERSON/E2", "FISHER/", "GE/"}));

    // From past the end, the two steps back reach GE and then FISHER.
    MoveBack(table_);
    MoveBack(table_);
    ASSERT_EQ(shown(), "FISHER/");
    // Walking backwards, FABER lies ahead, just before FISHER, and HITACHI behind, so only FABER
    // turns up.
    InsertAll({Tip({"TV", "FABER"}), Tip({"TV", "HITACHI"})});
    std::vector<std::string> backwards;
    for (MoveBack(table_); !AtEnd(table_); MoveBack(table_)) backwards.push_back(shown());
    EXPECT_EQ(backwards,
              (std::vector<std::string>{"FABER/", "EMERSON/E2", "EMERSON/E1", "CURTIS/C2",
                                        "CURTIS/C1", "BAKER/", "ADMIRAL/"}));
    EXPECT_EQ(RecordCount(table_), 10);
}

// A file closed cleanly is opened on a look at its ends; damage elsewhere is met by
// the first read that reaches it, and from then on nothing is written.
TEST_F(TipsTableTest, DamageMetDuringUseStopsEveryWriteAndTheFileStaysAsItIs) {
    WriteNumberedTips(400);
    const std::string damaged = DamagedAtTip(ReadFile("Remdb.dat"), 200);
    // DamagedAtTip gives the bytes back unchanged when it does not find the tip; without this
    // check the test would then go on with a sound file.
    ASSERT_NE(damaged, ReadFile("Remdb.dat"));
    WriteFile("Remdb.dat", damaged);
    OpenAsAtStartUp(table_);
    EXPECT_EQ(RecordCount(table_), 400);
    EXPECT_FALSE(Damaged(table_));
    ASSERT_TRUE(SetIndex(table_, "Manuf"));
    MoveFirst(table_);
    // WalkOn expects each Retrieve to succeed, so the damage has to end the walk in a move, as
    // AtEnd, and not as a record that cannot be read. Tips 0 to 199 come before the damaged one,
    // hence at most 200; neighbours on the same page are lost with it.
    const size_t walked = WalkOn().size();
    EXPECT_GT(walked, 0u);
    EXPECT_LE(walked, 200u);
    EXPECT_TRUE(Damaged(table_));
    MoveBack(table_);  // what can still be read is read
    EXPECT_EQ(Current(Make), "MAKE0399");
    EXPECT_FALSE(Insert(table_, Tip({"TV", "SONY"})));
    EXPECT_FALSE(Update(table_, Tip({"TV", "SONY"})));
    EXPECT_EQ(RecordCount(table_), 400);
    // The close must not vouch for the file: the next open has to check it through.
    CloseAll(table_);
    EXPECT_EQ(ReadFile("Remdb.dat"), damaged);

    // Checked through at the next open, and refused.
    EXPECT_FALSE(OpenTable(table_, "Remdb.dat"));
    EXPECT_EQ(ReadFile("Remdb.dat"), damaged);
}

// This process's first SQLite sleep, as its busy handler takes it: told to the other
// program through one pipe and held until that one answers through the other, with no
// time passing. SQLite counts the busy wait by the sleeps it asks for, so the result
// does not hang on the machine's speed.
struct HeldSleep {
    // The writing end of one pipe and the reading end of the other, set in the child alone; -1
    // until then.
    int told = -1, answer = -1;
    bool first = true;
};
// Global because SQLite calls the sleep as a plain function, with no place to pass these along.
// After the fork the child has its own copy.
HeldSleep heldSleep;

int FirstSleepHeld(sqlite3_vfs*, int microseconds) {
    // Clears the flag in the same step, so later sleeps return at once. The child also reads it at
    // the end to prove that it did wait.
    if (std::exchange(heldSleep.first, false)) {
        char waiting = 'w';
        if (write(heldSleep.told, &waiting, 1) != 1 || read(heldSleep.answer, &waiting, 1) != 1)
            _exit(4);
    }
    // Reports the full time as slept, so SQLite counts it against the busy timeout although no
    // clock was watched.
    return microseconds;
}

// Another remedex writes the table while this one inserts: this insert waits for that
// write, as the busy timeout lets it, and then goes in instead of failing.
TEST_F(TipsTableTest, AnInsertWaitsForAnotherProgramsWriteAndThenGoesIn) {
    // Open across the fork in the parent's hands only: the child never touches its copy of table_
    // and opens a table of its own.
    OpenAsAtStartUp(table_);
    int told[2], answer[2];
    ASSERT_EQ(pipe(told), 0);
    ASSERT_EQ(pipe(answer), 0);
    std::fflush(stdout);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Ends the child if the parent never answers, so neither process can hang for good.
        alarm(30);
        close(told[0]);
        close(answer[1]);
        heldSleep = {told[1], answer[0]};
        // A copy of the default VFS with another sleep. It is static because SQLite keeps the
        // pointer for as long as it is registered.
        static sqlite3_vfs held = *sqlite3_vfs_find(nullptr);
        held.zName = "held-sleep";
        held.xSleep = FirstSleepHeld;
        // The 1 makes it the default, so the OpenTable below picks it up; it must be registered
        // before that.
        sqlite3_vfs_register(&held, 1);
        TipsTable table;
        if (!OpenTable(table, "Remdb.dat")) _exit(1);
        char step = 'o';
        if (write(told[1], &step, 1) != 1 || read(answer[0], &step, 1) != 1) _exit(3);
        // Success needs both: the insert went in, and at least one sleep was taken on the way.
        _exit(Insert(table, Tip({"VCR", "RCA"})) && heldSleep.first == false ? 0 : 2);
    }
    // The parent gives up the child's ends, so a child that dies shows as an end of pipe and not
    // as an endless read.
    close(told[1]);
    close(answer[0]);
    char step = 0;
    ASSERT_EQ(read(told[0], &step, 1), 1);
    ASSERT_EQ(step, 'o') << "the other program opened the table";
    // The write is begun only after the child has opened its table, so that only its insert can
    // meet the lock, which is held until CommitWrites.
    ASSERT_TRUE(BeginWrites(table_));
    ASSERT_TRUE(Insert(table_, Tip({"TV", "SONY"})));
    step = 'g';
    ASSERT_EQ(write(answer[1], &step, 1), 1);
    // Either 'w' arrives, because the insert ran into the lock and asked to sleep, or the pipe
    // ends, because the child left without waiting.
    ASSERT_EQ(read(told[0], &step, 1), 1) << "the other insert failed without waiting";
    EXPECT_EQ(step, 'w');
    // The commit comes before the answer: when the child's sleep returns, the lock is already gone
    // and its next try succeeds.
    ASSERT_TRUE(CommitWrites(table_));
    step = 'r';
    ASSERT_EQ(write(answer[1], &step, 1), 1);
    int status = -1;
    waitpid(child, &status, 0);
    close(told[0]);
    close(answer[1]);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    std::vector<std::string> makes;
    ASSERT_TRUE(ForEachRecord(table_, [&makes](const TipRecord& tip) {
        makes.push_back(Stored(tip.fields[Make], Make));
    }));
    // SONY was committed first, so the record that waited comes second.
    EXPECT_EQ(makes, (std::vector<std::string>{"SONY", "RCA"}));
}

// The whole file is checked when the last run may not have closed it: then the same
// damage refuses the open.
TEST_F(TipsTableTest, AFileNotClosedCleanlyIsCheckedThroughAtTheOpen) {
    const struct {
        const char* what;
        std::function<void()> after;  // what happened after the clean close
        // What the open of the damaged file returns: true where the mark of the clean close still
        // holds and only the ends are looked at, false where the whole file is checked.
        bool opens;
    } cases[] = {
        {"nothing", [] {}, true},
        {"a run that wrote and was killed",
         [] {
             // The child opens and writes, so the file is no longer as the clean close left it,
             // and then ends without CloseAll.
             const pid_t child = fork();
             if (child == 0) {
                 TipsTable table;
                 OpenTable(table, "Remdb.dat");
                 Insert(table, Tip({"TV", "SONY"}));
                 _exit(0);  // as a kill: no close
             }
             waitpid(child, nullptr, 0);
         },
         false},
        {"a journal beside the file", [] { WriteFile("Remdb.dat-journal", ""); }, false},
        {"no mark of the close", [] { std::filesystem::remove("Remdb.dat-closed"); }, false},
        {"a file cut short",
         [] {
             const std::string bytes = ReadFile("Remdb.dat");
             WriteFile("Remdb.dat", bytes.substr(0, bytes.size() - 4096));
         },
         false},
        {"bytes added at its end",
         [] { WriteFile("Remdb.dat", ReadFile("Remdb.dat") + std::string(4096, '\0')); }, false},
        {"another program's write",
         [] { ExecuteOnTheFile("UPDATE Equips SET Model = 'X' WHERE rowid = 1"); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Builds a new file with a clean close for each case, so the changes of one case do not
        // reach the next.
        WriteNumberedTips(400);
        c.after();
        // Damaged after the case's own step, so that step works on a sound file and the damage is
        // the same in each case.
        const std::string damaged = DamagedAtTip(ReadFile("Remdb.dat"), 200);
        WriteFile("Remdb.dat", damaged);
        EXPECT_EQ(OpenTable(table_, "Remdb.dat"), c.opens);
        CloseAll(table_);
        EXPECT_EQ(ReadFile("Remdb.dat"), damaged);
        // WriteNumberedTips removes only "Remdb.dat"; the journal would otherwise stay beside the
        // next case's file.
        std::filesystem::remove("Remdb.dat-journal");
    }
}

// A file checked through is marked at once: after another program's write, or
// without a mark, only the first start checks it through, also when that run ends
// without a close. Damage made after that run is then met only by a walk.
TEST_F(TipsTableTest, AFileCheckedThroughIsMarkedSoundAtOnce) {
    const struct {
        const char* what;
        std::function<void()> before;
    } cases[] = {
        {"another program's write",
         [] { ExecuteOnTheFile("UPDATE Equips SET Model = 'X' WHERE rowid = 1"); }},
        {"no mark of the close", [] { std::filesystem::remove("Remdb.dat-closed"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WriteNumberedTips(400);
        c.before();
        // The first start after the change: its open checks the sound file through and marks it,
        // and the child ends without a close that could have made the mark.
        const pid_t child = fork();
        if (child == 0) {
            TipsTable table;
            _exit(OpenTable(table, "Remdb.dat") ? 0 : 1);  // as a kill: no close
        }
        int status = -1;
        waitpid(child, &status, 0);
        ASSERT_EQ(status, 0);
        // The damage keeps the file's length and comes after the mark. That the open below
        // succeeds shows that it relied on the mark and did not check again.
        WriteFile("Remdb.dat", DamagedAtTip(ReadFile("Remdb.dat"), 200));
        ASSERT_TRUE(OpenTable(table_, "Remdb.dat"));
        EXPECT_EQ(RecordCount(table_), 400);
        ASSERT_TRUE(SetIndex(table_, "Manuf"));
        MoveFirst(table_);
        // Only the effect counts here: the walk reaches the damaged page and the table notes it.
        WalkOn();
        EXPECT_TRUE(Damaged(table_));
        CloseAll(table_);
    }
}

// The values stay the bytes they were, now text: the order of every index and of
// equal keys is kept, and plain SQL compares them with texts as users expect.
TEST_F(TipsTableTest, AFileWithBlobColumnsFromAnEarlierBuildIsReadAndTurnedIntoText) {
    // The makes cover two equal keys, a byte above 127, a NUL inside and an empty value, the cases
    // in which turning blobs into text could change the order or the bytes.
    WriteBlobDatabase({Tip({"TV", "SONY", "M1"}), Tip({"VCR", "\x82MIGA", "M2"}),
                       Tip({"TV", "SONY", "M3"}), Tip({"TV", std::string("NUL\0IN", 6), "M4"}),
                       Tip({"TV", "RCA", "M5"}), Tip({"TV", "", "M6"})});
    OpenAsAtStartUp(table_);
    EXPECT_EQ(RecordCount(table_), 6);
    ASSERT_TRUE(SetIndex(table_, "Manuf"));
    MoveFirst(table_);
    std::vector<std::string> makes, models;
    for (const auto& fields : WalkOn()) {
        makes.push_back(fields[Make]);
        models.push_back(fields[Model]);
    }
    EXPECT_EQ(makes, (std::vector<std::string>{"", std::string("NUL\0IN", 6), "RCA", "SONY", "SONY",
                                               "\x82MIGA"}));
    EXPECT_EQ(models, (std::vector<std::string>{"M6", "M4", "M5", "M1", "M3", "M2"}));
    // A record added after the change must sort and compare like those that were turned.
    ASSERT_TRUE(Insert(table_, Tip({"TV", "SONY", "M7"})));
    CloseAll(table_);

    std::set<std::pair<std::string, std::string>> everyIndex;
    for (const ColumnInfo& info : kColumns) everyIndex.emplace(info.indexName, info.name);
    EXPECT_EQ(IndexesInFile(), everyIndex);
    EXPECT_EQ(QueryFile("SELECT count(*) FROM Equips WHERE typeof(Equip) || typeof(Make) || "
                        "typeof(Comments) <> 'texttexttext'"),
              "0");
    // SQLite sorts any blob above any text, so with blobs the test Make < 'SP' would fail for each
    // row and nothing would be found.
    EXPECT_EQ(QueryFile("SELECT group_concat(Model) FROM Equips WHERE Make >= 'SO' AND Make < "
                        "'SP' ORDER BY rowid"),
              "M1,M3,M7");
    // On text, length() stops at the first NUL and would give 3; as a blob all 6 bytes are
    // counted.
    EXPECT_EQ(QueryFile("SELECT length(CAST(Make AS BLOB)) FROM Equips WHERE Model = 'M4'"), "6");

    // Turned once: a later run reads it and leaves it as it is.
    const std::string converted = ReadFile("Remdb.dat");
    OpenAsAtStartUp(table_);
    EXPECT_EQ(RecordCount(table_), 7);
    ASSERT_TRUE(SetIndex(table_, "Size"));
    SeekAtLeast(table_, "M2");
    EXPECT_EQ(Current(Make), "\x82MIGA");
    CloseAll(table_);
    // Byte for byte the same, so a start, a search and a close wrote nothing to a file already
    // turned.
    EXPECT_EQ(ReadFile("Remdb.dat"), converted);
}

}  // namespace
}  // namespace repairtips
