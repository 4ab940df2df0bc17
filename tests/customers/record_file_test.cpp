/*
 * Checks how customer records pass between the shared working copy in Records() and the 768-byte
 * records of record.dta, and how toprec.dta keeps the top record and the last invoice number
 * beside them. The record tests set currentRecord and the fields they need, call ReadRecord or
 * WriteRecord, then compare the working copy or the raw file bytes with images built by hand. The
 * record, the counters and the keep-open flag are program-wide, so a test sets the values it
 * relies on before the call. The last two tests need no file: they check which summary field an
 * invoice slot maps to and when a slot counts as free.
 */
#include "customers/record_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "customers_fixture.h"

namespace customers {
namespace {

using RecordFileTest = CustomersTest;

// Every field filled with a text of its own; the widths are the file layout's.
const std::vector<std::pair<std::string, int>> kFullRecord = {
    {"07-04-26", 8},
    {"32001", 11},
    {"smith,john", 19},
    {"Acme Repair", 30},
    {"1 Main St", 30},
    {"Springfield", 27},
    {"555-1234", 25},
    {"sale", 30},
    {"dept", 30},
    {"zenith tv", 30},
    {"po 17", 30},
    {"no picture", 30},
    {"120.00", 30},
    {"approved", 40},
    {"new tube", 40},
    {"replaced tube", 50},
    {"done", 50},
    {"call first", 50},
    {"ex-99", 50},
    {"0.06", 6},
    {"1001", 6},
    {"07-04-26", 8},
    {"127.20", 8},
    {"27.20", 8},
    {"1002", 6},
    {"07-05-26", 8},
    {"10.00", 8},
    {"0", 8},
    {"", 6},
    {"", 8},
    {"", 8},
    {"", 8},
    {"1004", 6},
    {"07-06-26", 8},
    {"5.5", 8},
    {"5.5", 8},
    {"7.20", 8},
    {"Paid", 8},
    {"", 8},
    {".33", 8},
};

// Fields and summaries count from 1 but the list from 0, so field 1 takes entry 0 and summary 1
// takes entry 20, "1001". The texts go in without padding, which leaves the blanks up to each
// width to WriteRecord.
void FillWorkingCopy() {
    CustomerRecord& record = Records().record;
    for (int i = 1; i <= kFieldCount; ++i) {
        record.fields[i] = kFullRecord[i - 1].first;
        record.summary[i] = kFullRecord[kFieldCount + i - 1].first;
    }
}

// Plain ASCII arithmetic, independent of the locale: 'j' is 106 - 97 + 65 = 74, 'J'. A byte such
// as 0x94 falls outside a to z and passes through unchanged.
std::string UpperCased(std::string text) {
    for (char& c : text) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return text;
}

TEST_F(RecordFileTest, WriteRecordStoresTheFileLayoutByteForByte) {
    FillWorkingCopy();
    // Record n starts at byte (n - 1) * 768, so writing record 2 into an empty folder must give a
    // file of two records, the second from byte 768 on.
    Records().currentRecord = 2;
    ASSERT_TRUE(WriteRecord());

    std::string file = folder.Read("record.dta");
    // Has to stop the test on failure, since substr(768) throws when the file is shorter than
    // that.
    ASSERT_EQ(file.size(), 2u * 768);
    EXPECT_EQ(file.substr(768), HandRecord(kFullRecord));
    // The record before it did not exist: it is filled with blanks, not stray bytes.
    EXPECT_EQ(file.substr(0, 768), std::string(768, ' '));
}

TEST_F(RecordFileTest, ReadRecordUpperCasesFieldsAndKeepsSummaries) {
    std::string image = HandRecord(kFullRecord);
    image[100] = '\0';                     // junk inside ADDRESS survives the read
    image[101] = static_cast<char>(0x94);  // CP437 o-umlaut is not a-z
    // Record 1 is filled with x, so a read from the wrong offset would show up in the fields.
    folder.Write("record.dta", std::string(768, 'x') + image);
    Records().currentRecord = 2;
    ReadRecord();

    const CustomerRecord& record = Records().record;
    size_t offset = 0;
    // One pass over both halves of the record. The offset grows by each width, and at i = 21 it
    // stands at 616, where the summaries begin.
    for (int i = 1; i <= 2 * kFieldCount; ++i) {
        int width = kFullRecord[i - 1].second;
        std::string stored = image.substr(offset, width);
        offset += width;
        if (i <= kFieldCount) {
            EXPECT_EQ(record.fields[i], UpperCased(stored)) << "field " << i;
        } else {
            EXPECT_EQ(record.summary[i - kFieldCount], stored) << "summary " << i - kFieldCount;
        }
    }
    // Spelled out rather than computed, as a check that does not lean on UpperCased: ten letters
    // and nine blanks make the width of 19.
    EXPECT_EQ(record.fields[kName], "SMITH,JOHN         ");
    // Summaries skip the upper-casing, so the mixed case of "Paid" comes back as stored.
    EXPECT_EQ(record.summary[18], "Paid    ");
}

// The company field holds 30 bytes: a text of 25 gains five blanks, and one of 35 loses its last
// five, "IO CO". Neither may shift the fields around it.
TEST_F(RecordFileTest, FieldsAreCutOrPaddedToTheirWidth) {
    struct Case {
        std::string company;
        std::string stored;
    };
    const Case cases[] = {
        {"SPRINGFIELD TV AND RADIO1", "SPRINGFIELD TV AND RADIO1     "},            // 25
        {"SPRINGFIELD TELEVISION AND RADIO CO", "SPRINGFIELD TELEVISION AND RAD"},  // 35
    };
    for (const Case& c : cases) {
        // The previous case read the file back into the working copy, so it is emptied before the
        // next one.
        Records().record = CustomerRecord{};
        Records().record.fields[kCompany] = c.company;
        Records().record.fields[kName] = "A";
        Records().currentRecord = 1;
        ASSERT_TRUE(WriteRecord());
        std::string file = folder.Read("record.dta");
        // The company starts at 8 + 11 + 19 = 38, right behind the name, which starts at 8 + 11 =
        // 19.
        EXPECT_EQ(file.substr(38, 30), c.stored) << c.company;
        EXPECT_EQ(file.substr(19, 19), "A" + std::string(18, ' ')) << "NAME is untouched";
        ReadRecord();
        // Reading does not trim: the padded text is what the working copy holds afterwards.
        EXPECT_EQ(Records().record.fields[kCompany], c.stored);
    }
}

// A current record of 0 means none is active. ReadRecord then moves currentRecord to 1 and reads
// that record, so callers see the number change.
TEST_F(RecordFileTest, ReadWithNoActiveRecordReadsRecordOne) {
    folder.Write("record.dta", NamedRecord("100", "FIRST", "") + NamedRecord("200", "SECOND", ""));
    Records().currentRecord = 0;
    ReadRecord();
    EXPECT_EQ(Records().currentRecord, 1);
    EXPECT_EQ(Records().record.fields[kName], "FIRST" + std::string(14, ' '));
}

// A write raises topRecord to the record's number but never lowers it: top 3 and record 5 give 5,
// top 5 and record 3 stay at 5. The counters file is saved with it, one quoted number to a line,
// the top record first.
TEST_F(RecordFileTest, WritesRaiseTopRecordAndSaveTheCounters) {
    struct Case {
        int top;
        int record;
        int32_t lastInvoice;
        int newTop;
        const char* counters;
    };
    const Case cases[] = {
        {3, 5, 0, 5, "\"5\"\r\n\"0\"\r\n"},
        {5, 3, 1234, 5, "\"5\"\r\n\"1234\"\r\n"},
        {5, 5, 0, 5, "\"5\"\r\n\"0\"\r\n"},
        {0, 1, 99999999, 1, "\"1\"\r\n\"99999999\"\r\n"},
    };
    // The rows share one folder. By the last row record.dta already holds five records, yet the
    // top becomes 1, because it follows from topRecord in memory and not from the file's size.
    for (const Case& c : cases) {
        Records().topRecord = c.top;
        Records().lastInvoiceNumber = c.lastInvoice;
        Records().currentRecord = c.record;
        Records().record.fields[kName] = "X";
        ASSERT_TRUE(WriteRecord());
        EXPECT_EQ(Records().topRecord, c.newTop) << c.top << " " << c.record;
        // The last row also shows that the invoice number keeps its eight digits; held as a float,
        // 99999999 would turn into 100000000.
        EXPECT_EQ(folder.Read("toprec.dta"), c.counters) << c.top << " " << c.record;
    }
}

TEST_F(RecordFileTest, RecordNumbersOutOfRangeNeverReachTheFile) {
    folder.Write("record.dta", NamedRecord("100", "KEEP", ""));
    Records().topRecord = 1;
    // Negative numbers and those above the capacity, out to the ends of the 16-bit range. Zero is
    // left out because a read takes it as record 1.
    for (int number : {-1, -32768, kCapacity + 1, 32767}) {
        Records().currentRecord = number;
        // Set again in each round, since the read below blanks it. Those blanks prove that a
        // refused read clears the working copy instead of leaving the old record in it.
        Records().record.fields[kName] = "OVERWRITE";
        EXPECT_FALSE(WriteRecord()) << number;
        ReadRecord();
        EXPECT_EQ(Records().record.fields[kName], std::string(19, ' ')) << number;
    }
    EXPECT_EQ(folder.Read("record.dta"), NamedRecord("100", "KEEP", ""));
    EXPECT_EQ(Records().topRecord, 1);
    // The refusal comes before the counters are saved, so their file is not even created.
    EXPECT_FALSE(folder.Exists("toprec.dta"));
}

TEST_F(RecordFileTest, BytesMissingFromAShortFileReadAsBlanks) {
    std::string first = NamedRecord("100", "FIRST", "");
    std::string second = NamedRecord("200", "SECOND", "PARTLY THERE");
    // The cut at 50 is 38 + 12, just behind the twelve letters of the company: the name is whole,
    // and the rest of the record is missing.
    folder.Write("record.dta", first + second.substr(0, 50));
    // Runs once with the file opened for each read and once with it held open, as both ways must
    // fill in the same blanks.
    for (bool keptOpen : {false, true}) {
        if (keptOpen) OpenRecordFile();
        Records().currentRecord = 2;
        ReadRecord();
        EXPECT_EQ(Records().record.fields[kName], "SECOND" + std::string(13, ' ')) << keptOpen;
        EXPECT_EQ(Records().record.fields[kCompany], "PARTLY THERE" + std::string(18, ' '));
        // Record 3 would start at byte 1536, far beyond the 818 bytes there are, so the whole
        // record is blank.
        Records().currentRecord = 3;
        ReadRecord();
        EXPECT_EQ(Records().record.fields[kAccount], std::string(11, ' ')) << keptOpen;
        EXPECT_EQ(Records().record.summary[20], std::string(8, ' ')) << keptOpen;
        if (keptOpen) CloseRecordFile();
    }
    // Only whole records count: 818 / 768 gives 1. The reads beyond the end have not lengthened
    // the file either.
    EXPECT_EQ(RecordFileCount(), 1);
}

TEST_F(RecordFileTest, ReadsThroughAKeptOpenFileSeeWritesMadeMeanwhile) {
    folder.Write("record.dta", NamedRecord("100", "OLD", "") + NamedRecord("200", "OTHER", ""));
    OpenRecordFile();
    EXPECT_TRUE(Records().keepOpen);
    Records().currentRecord = 1;
    // Reads once before the write, so that anything held from this read would show as a stale
    // "OLD" in the second one.
    ReadRecord();
    Records().record.fields[kName] = "NEW";
    ASSERT_TRUE(WriteRecord());
    Records().currentRecord = 1;
    ReadRecord();
    EXPECT_EQ(Records().record.fields[kName], "NEW" + std::string(16, ' '));
    CloseRecordFile();
    EXPECT_FALSE(Records().keepOpen);
}

// Even a read creates the file. The new file has no record 1 yet, so the fields come back blank
// and at full width.
TEST_F(RecordFileTest, AMissingFileIsCreatedByTheFirstOpen) {
    Records().currentRecord = 1;
    ReadRecord();
    EXPECT_TRUE(folder.Exists("record.dta"));
    EXPECT_EQ(Records().record.fields[kName], std::string(19, ' '));
}

// Root may write to any file, so the check runs in a child process as the user
// nobody; its exit code tells the result.
TEST_F(RecordFileTest, AFileThatMayOnlyBeReadShowsItsRecordsAndRefusesWrites) {
    constexpr uid_t kNobody = 65534;
    folder.Write("record.dta", NamedRecord("100", "KEPT", ""));
    ASSERT_EQ(chmod("record.dta", 0444), 0);
    // The child runs as another user and must be able to enter and use the folder; a refused write
    // then comes from the mode of the file alone.
    ASSERT_EQ(chmod(folder.Path().c_str(), 0777), 0);
    // The child's change of user and of Records() stays in the child. Exit code 2 means the user
    // could not be changed, 3 a wrong record, 4 a write that was accepted. _Exit skips destructors
    // and exit handlers.
    EXPECT_EXIT(
        {
            if (geteuid() == 0 && setuid(kNobody) != 0) std::_Exit(2);
            Records().currentRecord = 1;
            ReadRecord();
            if (Records().record.fields[kName] != "KEPT" + std::string(15, ' ')) std::_Exit(3);
            Records().record.fields[kName] = "CHANGED";
            std::_Exit(WriteRecord() ? 4 : 0);
        },
        ::testing::ExitedWithCode(0), "");
    EXPECT_EQ(folder.Read("record.dta"), NamedRecord("100", "KEPT", ""));
    chmod(folder.Path().c_str(), 0755);
}

TEST_F(RecordFileTest, LoadCountersTakesOnlySoundNumbers) {
    struct Case {
        // A view with its own length, because the last case holds zero bytes at which a plain C
        // string would end.
        std::string_view contents;
        int top;
        int32_t lastInvoice;
    };
    // Nines, so that a zero afterwards must come from LoadCounters and not from a fresh state.
    Records().topRecord = 9;
    Records().lastInvoiceNumber = 9;
    LoadCounters();  // no file
    EXPECT_EQ(Records().topRecord, 0);
    EXPECT_EQ(Records().lastInvoiceNumber, 0);
    using namespace std::string_view_literals;
    // A missing, negative or unreadable number counts as 0 and one too large is held at its limit,
    // each line on its own: a file with only "12" still gives 12 as the top record.
    const Case cases[] = {
        {"\"57\"\r\n\"1234\"\r\n", 57, 1234},
        {"\"2.5\"\r\n\"3.5\"\r\n", 2, 4},  // rounded half to even
        {"\"abc\"\r\n\"x\"\r\n", 0, 0},
        {"\"-5\"\r\n\"-7\"\r\n", 0, 0},
        {"\"500\"\r\n\"3\"\r\n", kCapacity, 3},
        {"\"1E30\"\r\n\"1E30\"\r\n", kCapacity, INT32_MAX},
        {"\"12\"\r\n", 12, 0},
        {"", 0, 0},
        {"\x01\x00junk\r\n\0"sv, 0, 0},
    };
    for (const Case& c : cases) {
        Records().topRecord = 9;
        Records().lastInvoiceNumber = 9;
        folder.Write("toprec.dta", c.contents);
        LoadCounters();
        EXPECT_EQ(Records().topRecord, c.top) << c.contents;
        EXPECT_EQ(Records().lastInvoiceNumber, c.lastInvoice) << c.contents;
    }
}

// The four slots take four fields each, then come the four taxes. Number to Balance lie at (slot -
// 1) * 4 + 1 to 4, so the date of slot 3 is 2 * 4 + 2 = 10; the tax lies at 16 + slot.
TEST(InvoiceSlots, SlotsMapToTheirSummaryFields) {
    struct Case {
        int slot;
        SlotItem item;
        int field;
    };
    const Case cases[] = {
        {1, SlotItem::Number, 1},   {1, SlotItem::Date, 2},   {1, SlotItem::Total, 3},
        {1, SlotItem::Balance, 4},  {2, SlotItem::Number, 5}, {3, SlotItem::Date, 10},
        {4, SlotItem::Balance, 16}, {1, SlotItem::Tax, 17},   {4, SlotItem::Tax, 20},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SummaryIndex(c.slot, c.item), c.field) << c.slot;
    }
}

// The number is judged by its value, not its text: blanks and "0" are both zero, while "  7" is
// taken in spite of its leading blanks.
TEST(InvoiceSlots, ASlotIsFreeWhenItsInvoiceNumberIsZero) {
    const std::pair<const char*, bool> cases[] = {
        {"", true}, {"      ", true}, {"0", true}, {"1001  ", false}, {"  7", false}};
    for (const auto& [number, free] : cases) {
        CustomerRecord record;
        SlotText(record, 3, SlotItem::Number) = number;
        // The slot next to it is taken, so looking at the wrong slot would fail the cases that
        // expect a free one.
        SlotText(record, 2, SlotItem::Number) = "5";
        EXPECT_EQ(SlotIsFree(record, 3), free) << '"' << number << '"';
    }
}

}  // namespace
}  // namespace customers
