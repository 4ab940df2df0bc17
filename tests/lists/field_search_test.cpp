#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lists/field_search.h"
#include "search_fixture.h"
#include "support/case_names.h"

namespace lists {
namespace {

namespace key = headless::key;

TEST_F(SearchScreens, NameFindsTheTextAnywhereWhateverItsCase) {
    StartOnFixture();
    Search(customers::kName, "smi");
    EXPECT_EQ(Counts(), CountsText(2, 30)) << platform.Screen();
    EXPECT_EQ(Marked(), (std::vector<int>{1, 2}));
    Leave();
    EXPECT_TRUE(AtMainMenu()) << platform.Screen();
    EXPECT_EQ(customers::Records().currentRecord, 0);
}

struct AllFieldsCase {
    const char* name;
    const char* text;
    std::vector<int> found;
};

class AllFields : public SearchScreens, public ::testing::WithParamInterface<AllFieldsCase> {};

// Each field is tested on its own: a text running from one field into the next is
// nobody's.
TEST_P(AllFields, LooksInEveryFieldAndSlotButTheSalesTax) {
    StartOnFixture();
    Search(kAllFields, GetParam().text);
    EXPECT_EQ(Counts(), CountsText(static_cast<int>(GetParam().found.size()), 30));
    EXPECT_EQ(Marked(), GetParam().found);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, AllFields,
    ::testing::Values(AllFieldsCase{"invoice number in slot C of the top record", "100023", {30}},
                      AllFieldsCase{"slot total", "212.5", {30}},
                      AllFieldsCase{"sales tax of a slot", "12.03", {}},
                      AllFieldsCase{"city running into telephone", "62701555", {}},
                      AllFieldsCase{"company in lower case in the file", "acme", {1, 3}}),
    headless::CaseName());

struct StoredCase {
    const char* name;
    int choice;
    std::string text;  // upper case, as the search holds it
    bool found;
};

class StoredRecord : public ::testing::TestWithParam<StoredCase> {};

// The file's bytes tested as ReadRecord would hold them: the customer fields in upper
// case, the slots as stored, every field on its own.
TEST_P(StoredRecord, IsTestedAsReadRecordHoldsIt) {
    const std::string stored =
        RecordImage({{1, "07-01-26"}, {3, "smith,john"}, {4, "Acme"}, {20, ".06"}},
                    {{1, "100007"}, {2, "ab-cd"}, {16, "99.5"}, {17, "6.36"}});
    const StoredCase& c = GetParam();
    EXPECT_EQ(RecordMatches(stored, {c.choice, SearchMode::Text, c.text}), c.found);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, StoredRecord,
    ::testing::Values(
        StoredCase{"lower case in the file, the first letter too", 3, "SMITH", true},
        StoredCase{"the whole width of a field", 4, "ACME" + std::string(26, ' '), true},
        StoredCase{"longer than the field", 4, "ACME" + std::string(27, ' '), false},
        StoredCase{"another field", 4, "SMITH", false},
        StoredCase{"all fields, lower case in a customer field", kAllFields, "JOHN", true},
        StoredCase{"all fields, lower case in a slot", kAllFields, "AB-CD", false},
        StoredCase{"all fields, the last slot balance", kAllFields, "99.5", true},
        StoredCase{"all fields, a slot's sales tax", kAllFields, "6.36", false},
        StoredCase{"all fields, the tax rate into slot A", kAllFields, ".06   100007", false},
        StoredCase{"all fields, an empty text", kAllFields, "", true}),
    headless::CaseName());

// The second count is the number of records the cross-search examined: those found
// by the search before it.
TEST_F(SearchScreens, CrossSearchesNarrowTheLastResult) {
    StartOnFixture();
    Search(kCity, "SPRINGFIELD");
    EXPECT_EQ(Counts(), CountsText(3, 30));
    Leave();
    Menu('S', customers::kCompany);
    Keys("x");
    EXPECT_EQ(platform.Text(23, 22, 39), " CROSS-SEARCH MODE HAS BEEN CHOSEN ... ");
    platform.Type("ACME");
    Key(key::Enter);
    EXPECT_EQ(Counts(), CountsText(2, 3)) << platform.Screen();
    EXPECT_EQ(Marked(), (std::vector<int>{1, 3}));
    Leave();
    Search(customers::kName, "JONES", true);
    EXPECT_EQ(Counts(), CountsText(1, 2));
    EXPECT_EQ(Marked(), (std::vector<int>{3}));
}

// Esc lands with the Enter that starts the scan, so the scan sees it after its first
// record: the marks are then exactly the matches counted.
TEST_F(SearchScreens, EscDuringAPlainScanLeavesOnlyTheMatchesCounted) {
    StartOnFixture();
    Search(kCity, "PEORIA");
    ASSERT_EQ(Marked().size(), 26u);
    Leave();
    Menu('S', customers::kName);
    Keys(" ");
    platform.Keys({key::Enter, key::Esc});  // an empty text matches every record
    Idle();
    EXPECT_EQ(Counts(), CountsText(1, 1)) << platform.Screen();
    EXPECT_EQ(Marked(), (std::vector<int>{1}));
}

TEST_F(SearchScreens, EscDuringACrossScanClearsTheRecordsNotReached) {
    StartOnFixture();
    Search(kCity, "SPRINGFIELD");
    Leave();
    Menu('S', customers::kCompany);
    Keys("x");
    platform.Type("BOLT");
    platform.Keys({key::Enter, key::Esc});
    Idle();
    EXPECT_EQ(Counts(), CountsText(0, 1)) << platform.Screen();
    EXPECT_TRUE(Marked().empty());
}

struct DateCase {
    const char* name;
    char mode;
    const char* text;
    std::vector<int> found;
};

class DateModes : public SearchScreens, public ::testing::WithParamInterface<DateCase> {};

TEST_P(DateModes, LookAtTheDateField) {
    StartOnFixture();
    DateSearch(GetParam().mode, GetParam().text);
    EXPECT_EQ(Marked(), GetParam().found) << platform.Screen();
}

// Record 1's DATE is typed short, "6-5-92".
INSTANTIATE_TEST_SUITE_P(
    Modes, DateModes,
    ::testing::Values(DateCase{"month of one digit finds nothing", 'm', "6", {}},
                      DateCase{"month of two digits", 'm', "06", {2}},
                      DateCase{"month 13 finds nothing", 'm', "13", {}},
                      DateCase{"year of a short date", 'y', "92", {1}},
                      DateCase{"year of four digits finds nothing", 'y', "2026", {}},
                      DateCase{"full date", 'f', "122426", {30}},
                      DateCase{
                          "text in the date", 't', "-26", {3,  5,  6,  7,  8,  9,  10, 11, 12,
                                                           13, 14, 15, 16, 17, 18, 19, 20, 21,
                                                           22, 23, 24, 25, 26, 27, 28, 29, 30}}),
    headless::CaseName());

// The field takes 32 characters; control keys and the 33rd are not part of the text.
TEST_F(SearchScreens, ALongTextWithControlKeysIsSearchedAsTyped) {
    StartOnFixture();
    Menu('S', customers::kName);
    Keys(" ");
    platform.Key(1);  // Ctrl+A
    platform.Type(std::string(33, 'x'));
    Key(key::Enter);
    EXPECT_EQ(LastSearch().criteria.text, std::string(32, 'X')) << platform.Screen();
    EXPECT_EQ(Counts(), CountsText(0, 30));
}

TEST_F(SearchScreens, EscAtTheChoiceOfSearchLeavesTheMarksAsTheyAre) {
    StartOnFixture();
    Search(customers::kName, "smi");
    Leave();
    Menu('S', customers::kName);
    Key(key::Esc);
    EXPECT_TRUE(AtMainMenu()) << platform.Screen();
    EXPECT_EQ(Marked(), (std::vector<int>{1, 2}));
}

TEST_F(SearchScreens, AWrongKeyAtTheResultsPromptPlaysTheRefusalTune) {
    StartOnFixture();
    Search(customers::kName, "smi");
    platform.tunes.clear();
    Keys("q");
    EXPECT_EQ(platform.tunes, std::vector<int>{1});
    EXPECT_NE(platform.Row(21).find("(D)isplay or (H)ardcopy"), std::string::npos);
}

TEST_F(SearchScreens, AnEmptyDatabaseSaysSoAndFindsNothing) {
    Prepare({});
    Start();
    Search(customers::kName, "A");
    EXPECT_TRUE(Paused(" NO RECORDS ON FILE ")) << platform.Screen();
    EXPECT_EQ(Counts(), CountsText(0, 0));
}

// A deleted record and a reused free number are no longer found by the last search.
TEST_F(SearchScreens, DeleteAndCreateClearTheRecordsMark) {
    StartOnFixture();
    Search(kCity, "SPRINGFIELD");
    Leave();
    LookFor(2, "2");
    Key(key::F4);
    Code(kCode);
    Key('Y');
    EXPECT_TRUE(Paused("RECORD  2  DELETED")) << platform.Screen();
    EXPECT_EQ(Marked(), (std::vector<int>{1, 3}));

    Search(customers::kName, "");  // every record, the deleted ones too
    Leave();
    ASSERT_EQ(Marked().size(), 30u);
    Menu('C', 1);  // takes record 2, the first free one
    platform.Type("07-04-26");
    Key(key::Enter);
    Key(key::Esc);
    Key('Y');
    Key(key::Esc);
    ASSERT_TRUE(AtMainMenu()) << platform.Screen();
    EXPECT_EQ(FieldOnDisk(2, customers::kDate), "07-04-26");
    EXPECT_FALSE(IsMarked(2));
    EXPECT_EQ(Marked().size(), 29u);
}

}  // namespace
}  // namespace lists
