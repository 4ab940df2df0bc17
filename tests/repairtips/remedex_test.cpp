#include "repairtips/remedex_program.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "repairtips/tips_table.h"
#include "support/headless.h"
#include "tips_files.h"

namespace repairtips {
namespace {

namespace key = headless::key;

// Rights from the empty title: Create is 1, Look-up 2, Browse 3, Edit 4, Reports 5, Utilities 6
// and Quit 7.
constexpr int kQuitColumn = 7;
// 47 characters with both outer blanks, which is why the tests read 47 cells from row 22, column
// 20.
const std::string kNextMatch = " Press <Enter> for next match - 'Esc' to Quit. ";

// Fields are stored filled with blanks, so expected values need the same. "SONY" at width 20 gets
// 16 blanks; a text longer than the width is cut.
std::string Padded(std::string text, int width) {
    text.resize(width, ' ');
    return text;
}

// Values go in column order, and columns past the last value stay as BlankRecord made them. There
// must be no more values than columns, since the index is not checked.
TipRecord Tip(const std::vector<std::string>& values) {
    TipRecord record = BlankRecord();
    for (size_t column = 0; column < values.size(); ++column) {
        record.fields[column] = Padded(values[column], kColumns[column].width);
    }
    return record;
}

// The eight printer lines of a record.
std::string Printed(const TipRecord& record) {
    std::string lines;
    for (const std::string& field : record.fields) lines += field + "\r\n";
    return lines;
}

// By make these come out as PANASONIC, SAMSUNG, SANYO (VCR), SANYO (RADIO), SHARP, SONY. Tests
// index both this list and the sorted one: kTips[1] and kTips[5] are the two SANYOs, found at
// positions 2 and 3 once sorted. A new tip shifts those positions and the expected counts.
const std::vector<TipRecord> kTips = {
    Tip({"TV", "SONY", "KV-1311", "", "SCC-548A", "NO RASTER", "REPLACE Q502"}),
    Tip({"VCR", "SANYO", "VHR-1", "", "", "EATS TAPES", "CLEAN PINCH ROLLER"}),
    Tip({"TV", "PANASONIC", "CT-20"}),
    Tip({"TV", "SAMSUNG", "SM-2"}),
    Tip({"TV", "SHARP", "19J"}),
    Tip({"RADIO", "SANYO", "R-2"}),
};

class RemedexTest : public ::testing::Test {
  protected:
    // The platform goes first, while the work folder still exists. The mode is then put back in
    // case a test ended with the file read-only.
    void TearDown() override {
        platform_.reset();
        chmod("Remdb.dat", 0644);
    }

    // A failed ASSERT only leaves this function, not the test that called it, which would go on
    // with too few tips.
    static void Seed(const std::vector<TipRecord>& records) {
        TipsTable table;
        ASSERT_TRUE(OpenTable(table));
        for (const TipRecord& record : records) ASSERT_TRUE(Insert(table, record));
        CloseAll(table);
    }

    // Every stored record in order of make, read back past the program.
    static std::vector<TipRecord> Stored() {
        TipsTable table;
        std::vector<TipRecord> records;
        // EXPECT rather than ASSERT, because ASSERT returns without a value and cannot stand in a
        // function that returns one.
        EXPECT_TRUE(OpenTable(table));
        SetIndex(table, "Manuf");
        TipRecord record;
        // Retrieve is both the read and the end test: the loop stops at the first record it cannot
        // give.
        for (MoveFirst(table); Retrieve(table, record); MoveNext(table)) records.push_back(record);
        CloseAll(table);
        return records;
    }

    // Runs the program on a fresh platform, past its title screen to the main menu.
    // Each mouse move before the key lets the title screen's line take one more step.
    void Start(const std::vector<std::string>& args = {}, bool mainProgram = true,
               int titleSteps = 1) {
        // Assigning the new platform directly would build it while the old one was still alive, so
        // the old one is destroyed first.
        platform_.reset();
        platform_ = std::make_unique<headless::Platform>();
        if (mainProgram) p().AddProgram("q84mn");
        // The default of 1 makes no move. With titleSteps 3 the mouse goes to columns 1 and 2, a
        // different place each time, and then the blank ends the title. All of this is queued
        // before the program starts.
        for (int step = 1; step < titleSteps; ++step) p().Move(25, step);
        p().Key(' ');
        p().Start([args] { return RunRemedex(args); });
        // WaitIdle is true when the program waits for input again and false when it has ended, as
        // Quit expects.
        EXPECT_TRUE(p().WaitIdle()) << p().Screen();
    }

    headless::Platform& p() { return *platform_; }

    // The keys that go back to the empty title, then to the item of the column, and
    // choose it.
    void Pick(int column, int item = 1) {
        // Esc first makes the count independent of where the menu stands. Pick(2, 2) plays Esc,
        // Right, Right, Down, Enter: the second item of Look-up. It does not wait, because
        // choosing Quit ends the program and Idle would then fail.
        p().Key(key::Esc);
        for (int n = 0; n < column; ++n) p().Key(key::Right);
        for (int n = 1; n < item; ++n) p().Key(key::Down);
        p().Key(key::Enter);
    }

    void Choose(int column, int item = 1) {
        Pick(column, item);
        Idle();
    }

    // An empty text sends Enter alone. In Create and Edit that keeps the value the field already
    // has; on the empty table it leaves a look-up at once.
    void Answer(const std::string& text) {
        p().Type(text);
        p().Key(key::Enter);
        Idle();
    }

    void Press(int16_t code) {
        p().Key(code);
        Idle();
    }

    void Idle() { EXPECT_TRUE(p().WaitIdle()) << p().Screen(); }

    // Ends the run by handing over to the main program without arguments. The ASSERT guards the
    // two reads of the optional below it. Call this before Stored, so that the program is done
    // with the file.
    void Quit() {
        Pick(kQuitColumn);
        EXPECT_FALSE(p().WaitIdle()) << p().Screen();
        ASSERT_TRUE(p().Replacement().has_value());
        EXPECT_EQ(p().Replacement()->name, "q84mn");
        EXPECT_TRUE(p().Replacement()->args.empty());
    }

    // Searches the screen as one string with a separator after each row, so a text that runs over
    // a row's end is not found.
    bool OnScreen(std::string_view text) const {
        return platform_->Screen().find(text) != std::string::npos;
    }

    // The Make shown by the record display.
    std::string ShownMake() { return p().Text(5, 20, 20); }

    // Declared before the platform, so it is made earlier and destroyed later: the program never
    // outlives its folder.
    headless::WorkFolder folder;

  private:
    std::unique_ptr<headless::Platform> platform_;
};

TEST_F(RemedexTest, MainScreenShowsTheCountUnderTheBar) {
    Start();
    EXPECT_EQ(p().Text(20, 24, 34), " There are  0  files in Database. ");
    EXPECT_EQ(p().Attribute(20, 24), 48);
    EXPECT_EQ(p().Row(1),
              "    Create    Look-up    Browse     Edit     Reports    Utilities    "
              "Quit       ");
    EXPECT_EQ(p().Attribute(1, 1), 112);
    EXPECT_EQ(p().Attribute(1, 4), 127);  // the hot letter of " Create " is its blank
    EXPECT_EQ(p().Attribute(1, 5), 112);
    EXPECT_EQ(p().Text(25, 1, 2), "\xd4\xcd");
    // The first run began without a file, and its table must be readable and empty afterwards.
    // Only then is it filled for the second run.
    Quit();
    EXPECT_TRUE(Stored().empty());

    Seed(kTips);
    Start();
    EXPECT_EQ(p().Text(20, 24, 34), " There are  6  files in Database. ");
    Quit();
}

// Row of a screen as the platform noted it at a pause.
std::string RowOf(const std::string& screen, int row) {
    // A row takes 81 characters, 80 cells and a separator, so row 24 starts at offset 23 * 81 =
    // 1863.
    return screen.substr((row - 1) * 81, 80);
}

TEST_F(RemedexTest, TitleLineTurnsLeftUntilAKeyThenIndexesAreCreated) {
    Start({}, true, 3);
    const std::vector<std::string>& screens = p().pauseScreens;
    // Three title steps and the index message need four screens; without this check the indexing
    // below could run past the end.
    ASSERT_GE(screens.size(), 4u);
    // "ISAM" and two blanks make 6 characters, so 80 cells hold 13 of them and "IS". Row 2 goes on
    // with "AM", which shows that the pattern runs across the row's end.
    EXPECT_EQ(RowOf(screens[0], 1), std::string("ISAM  ISAM  ISAM  ISAM  ISAM  ISAM  ISAM  ") +
                                        "ISAM  ISAM  ISAM  ISAM  ISAM  ISAM  IS");
    EXPECT_EQ(RowOf(screens[0], 2).substr(0, 6), "AM  IS");
    // 82 characters from column -1: the first two lie left of the screen.
    const std::string text = "Press Any Key...";
    // The text is 16 characters long, so blanks before and after it add up to 64: 16 and 48 at
    // step 0, 15 and 49 at step 1, 14 and 50 at step 2.
    for (int step = 0; step < 3; ++step) {
        SCOPED_TRACE(step);
        EXPECT_EQ(RowOf(screens[step], 24),
                  std::string(16 - step, ' ') + text + std::string(48 + step, ' '));
    }
    // The message takes columns 61 to 78; the next check shows that the title line before it stays
    // as the last step left it.
    EXPECT_EQ(RowOf(screens[3], 24).substr(60, 18), " Creating Indexes ");
    EXPECT_EQ(RowOf(screens[3], 24).substr(0, 60), RowOf(screens[2], 24).substr(0, 60));
    Quit();
}

TEST_F(RemedexTest, ListsAreFramedShadowedAndKeptOnTheScreen) {
    Start();
    p().Key(key::Right);  // " Create "
    Idle();
    EXPECT_EQ(p().Text(2, 2, 20), "\xda" + std::string(18, '\xc4') + "\xbf");
    EXPECT_EQ(p().Text(3, 2, 20), "\xb3 Write new record \xb3");
    EXPECT_EQ(p().Text(4, 2, 20), "\xc0" + std::string(18, '\xc4') + "\xd9");
    EXPECT_EQ(p().Attribute(1, 5), 7);  // the open title
    EXPECT_EQ(p().Attribute(3, 5), 7);  // the current item
    // The frame covers columns 2 to 21 and rows 2 to 4. Its shadow lies two columns to the right
    // and one row down, so it shows at column 22 beside the list and from column 4 to beyond 21 in
    // row 5.
    EXPECT_EQ(p().Attribute(3, 22), 8);
    EXPECT_EQ(p().Attribute(5, 4), 8);
    EXPECT_EQ(p().Attribute(5, 21), 8);

    // The first Left goes from Create to the empty title, the second wraps round to the last
    // title.
    p().Key(key::Left);
    p().Key(key::Left);  // " Quit ": its list does not fit under it and moves left
    Idle();
    EXPECT_EQ(p().Text(2, 1, 22), "\xb3" + std::string(21, ' '));  // Create's list put back
    // Create's list starts two columns left of its title. Here that would be column 67, and 20
    // cells would end at 86, so the list is moved to 61 to 80. The shadow below still begins two
    // columns in, at 63.
    EXPECT_EQ(p().Text(3, 61, 20), "\xb3 Return to Orvane \xb3");
    EXPECT_EQ(p().Attribute(5, 63), 8);
    EXPECT_EQ(p().Attribute(3, 79), 7);

    p().Key(key::Esc);
    Idle();
    // Column 80 shows the main screen's own frame again, which the list had covered.
    EXPECT_EQ(p().Text(3, 61, 20), std::string(19, ' ') + "\xb3");
    Quit();
}

TEST_F(RemedexTest, HotLetterColoursFollowTheCommandLine) {
    struct Case {
        std::vector<std::string> args;
        int hot;
        int current;
    };
    // Switches count in either case. "/B" alone changes nothing, "/nohi" changes the hot letters,
    // and the two together give a third pair of colours.
    const Case cases[] = {
        {{}, 127, 15},
        {{"/B"}, 127, 15},
        {{"/nohi"}, 116, 2},
        {{"/NOHI", "/b"}, 7, 112},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.empty() ? "no switch" : c.args.back());
        Start(c.args);
        p().Key(key::Right);
        p().Key(key::Right);  // " Look-up ", its first item current
        Idle();
        EXPECT_EQ(p().Attribute(1, 4), c.hot);
        EXPECT_EQ(p().Attribute(3, 14), c.current);  // "E" of the current item
        EXPECT_EQ(p().Attribute(4, 14), c.hot);      // "M" of the next one
        EXPECT_EQ(p().Attribute(4, 15), 112);
        p().Key(key::Esc);
        Quit();
    }
}

TEST_F(RemedexTest, TypedLetterChoosesTheNextItemWithIt) {
    Start();
    p().Key(key::Right);
    p().Key(key::Right);
    p().Key('x');
    Idle();
    EXPECT_EQ(p().Attribute(3, 14), 15);  // no item begins with X: the first stays current
    EXPECT_FALSE(OnScreen("Which"));

    struct Case {
        std::vector<int16_t> keys;
        const char* prompt;
    };
    // The search begins after the current item and wraps. 'm' from the first item finds the
    // second, but after a Down it passes over the second and finds the third; from the last item
    // 'C' comes round to Chassis.
    const Case cases[] = {
        {{'C'}, "Which Chassis? "},
        {{'c'}, "Which Chassis? "},
        {{key::AltC}, "Which Chassis? "},
        {{'m'}, "Which Manuf? "},
        {{key::Down, 'm'}, "Which Size? "},
        {{key::End, 'C'}, "Which Chassis? "},
        {{key::Up, key::Up, key::Up, 's'}, "Which Problems? "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.prompt);
        p().Key(key::Esc);
        p().Key(key::Right);
        p().Key(key::Right);
        for (int16_t code : c.keys) p().Key(code);
        Idle();
        EXPECT_EQ(p().Text(12, 30, std::string_view(c.prompt).size()), c.prompt);
        Answer("");  // nothing in the table: straight back to the menu
    }

    Quit();
}

TEST_F(RemedexTest, MouseOpensTitlesAndChoosesItems) {
    Start();
    p().Click(1, 16);  // " Look-up ": pressed opens it, let go its first item is current
    Idle();
    EXPECT_EQ(p().Attribute(1, 16), 7);
    EXPECT_EQ(p().Attribute(3, 14), 15);
    // End moves to the eighth item in row 10. After the click that row has its plain hot colour
    // again, so the highlight has really moved back.
    p().Key(key::End);
    p().Click(1, 16);  // on the open title again: its first item is current afresh
    Idle();
    EXPECT_EQ(p().Attribute(3, 14), 15);
    EXPECT_EQ(p().Attribute(10, 14), 127);
    // Items start in row 3, so row 7 is the fifth.
    p().Click(7, 20);  // "Chassis #"
    Idle();
    EXPECT_EQ(p().Text(12, 30, 15), "Which Chassis? ");
    Answer("");

    // The table is empty, so the report consists of the closing form feed alone.
    p().Click(1, 47);  // " Reports " has no list: the title itself is chosen
    Idle();
    EXPECT_EQ(p().printed, "\f\r\n");

    // The first click is a left one well away from the list; the second lies inside the list but
    // uses the right button.
    for (const auto& [row, column, button] : {std::tuple{15, 60, 1}, std::tuple{5, 20, 2}}) {
        p().Click(1, 16);
        Idle();
        p().Click(row, column, button);  // let go outside the list and the bar, or the right
        Idle();                          // button: Esc, and the menu opens on the empty title
        EXPECT_EQ(p().Attribute(1, 16), 112);
        EXPECT_EQ(p().Text(3, 12, 29), std::string(29, ' '));  // the list was closed
    }
    Quit();
}

TEST_F(RemedexTest, LookUpByMakePagesThroughTheMatchesAndCreateCopiesTheLastShown) {
    Seed(kTips);
    Start();
    Choose(2, 2);
    EXPECT_EQ(p().Text(12, 30, 13), "Which Manuf? ");
    // Typed in small letters but matched against capitals: "sa" finds SAMSUNG and both SANYOs.
    Answer("sa");
    EXPECT_EQ(p().Text(5, 4, 36), "  Manufacturer: " + Padded("SAMSUNG", 20));
    EXPECT_EQ(p().Text(4, 4, 36), "     Equipment: " + Padded("TV", 20));
    EXPECT_EQ(p().Text(9, 4, 76), "   Malfunction: " + std::string(60, ' '));
    EXPECT_EQ(p().Attribute(5, 4), 3);
    EXPECT_EQ(p().Attribute(5, 20), 9);
    EXPECT_EQ(p().Text(22, 20, 47), kNextMatch);
    Press('x');  // only Enter and Esc count
    EXPECT_EQ(ShownMake(), Padded("SAMSUNG", 20));
    Press(key::Enter);
    EXPECT_EQ(ShownMake(), Padded("SANYO", 20));
    EXPECT_EQ(p().Text(9, 20, 10), "EATS TAPES");
    Press(key::Enter);
    EXPECT_EQ(ShownMake(), Padded("SANYO", 20));
    EXPECT_EQ(p().Text(4, 20, 5), "RADIO");
    Press(key::Enter);  // SHARP does not begin with SA
    EXPECT_EQ(p().Text(1, 14, 9), " Look-up ");
    EXPECT_EQ(p().Attribute(4, 14), 15);  // reopened on "Make (Manufacturer)"

    // The radio was the last record shown, so Create offers its fields and an empty answer to each
    // prompt stores a second copy. It sorts beside the first, giving positions 3 and 4.
    Choose(1);
    EXPECT_EQ(p().Text(1, 1, 18), "      Equip type: ");
    for (int field = 0; field < kColumnCount; ++field) Answer("");
    EXPECT_EQ(p().Text(20, 24, 34), " There are  7  files in Database. ");
    Quit();
    const std::vector<TipRecord> stored = Stored();
    ASSERT_EQ(stored.size(), 7u);
    EXPECT_EQ(stored[2].fields, kTips[1].fields);
    EXPECT_EQ(stored[3].fields, kTips[5].fields);  // the radio, SANYO R-2, twice
    EXPECT_EQ(stored[4].fields, kTips[5].fields);
}

TEST_F(RemedexTest, LookUpPromptLeavesNothingOfAnEarlierLongerOne) {
    Seed(kTips);
    Start();
    Choose(2, 1);
    Answer("zz");  // "Which Equipment? zz", nothing found
    Choose(2, 3);
    // "Which Equipment? zz" has 19 characters and "Which Size? " only 12, so 7 old ones would
    // remain without clearing. From column 30 the row has 51 cells: 12 for the prompt and 39
    // blanks.
    EXPECT_EQ(p().Row(12).substr(29), "Which Size? " + std::string(39, ' ')) << p().Screen();
    Answer("zz");
    Quit();
}

TEST_F(RemedexTest, EscEndsTheLookUpAndEditChangesTheRecordShown) {
    Seed(kTips);
    Start();
    Choose(2, 2);
    Answer("S");
    EXPECT_EQ(ShownMake(), Padded("SAMSUNG", 20));
    Press(key::Enter);
    EXPECT_EQ(ShownMake(), Padded("SANYO", 20));
    // Leaving with Esc keeps the SANYO on display as the current record, which is the one Edit
    // then changes.
    Press(key::Esc);
    EXPECT_EQ(p().Text(1, 14, 9), " Look-up ");

    Choose(4);
    // One answer per column: only the third, the model, and the eighth, the comments, are
    // replaced. Both are stored in capitals.
    for (const char* answer : {"", "", "vhr-9", "", "", "", "", "belt kit 3"}) Answer(answer);
    // After its second the frame of the main screen covers its first letter.
    EXPECT_EQ(p().Text(9, 1, 12), "\xb3ile Updated");
    Quit();
    std::vector<TipRecord> expected = kTips;
    expected[1].fields[Model] = Padded("VHR-9", 20);
    expected[1].fields[Comments] = Padded("BELT KIT 3", 60);
    const std::vector<TipRecord> stored = Stored();
    ASSERT_EQ(stored.size(), 6u);
    EXPECT_EQ(stored[2].fields, expected[1].fields);
    EXPECT_EQ(stored[3].fields, kTips[5].fields);  // the other SANYO is untouched
}

TEST_F(RemedexTest, BrowseShowsTheRecordsInOrderOfMakeUntilEsc) {
    Seed({kTips[0], kTips[2], kTips[4]});
    Start();
    Choose(3);
    EXPECT_EQ(ShownMake(), Padded("PANASONIC", 20));
    Press(' ');
    EXPECT_EQ(ShownMake(), Padded("SHARP", 20));
    Press(' ');
    EXPECT_EQ(ShownMake(), Padded("SONY", 20));
    // A key at the last record ends the browse just as Esc does.
    Press(' ');
    EXPECT_EQ(p().Text(1, 25, 8), " Browse ");

    Choose(3);
    Press(key::Esc);
    EXPECT_EQ(ShownMake(), Padded("PANASONIC", 20));
    EXPECT_EQ(p().Text(1, 25, 8), " Browse ");
    Quit();
}

TEST_F(RemedexTest, ReportPrintsEveryRecordInOrderOfMake) {
    Seed({kTips[0], kTips[3]});
    Start();
    Choose(5);
    // The line of dashes stands between records only; after the last one comes the form feed.
    // SAMSUNG is printed first although SONY was stored first.
    const std::string separator = std::string(56, '-') + "\r\n\r\n";
    EXPECT_EQ(p().printed, Printed(kTips[3]) + separator + Printed(kTips[0]) + "\f\r\n");
    EXPECT_EQ(p().printJobs, 1);
    EXPECT_EQ(p().Text(12, 20, 42), std::string(42, ' '));

    // Esc waiting between two records stops the report.
    p().printed.clear();
    // All keys are queued together so that the last Esc is already waiting when the first record
    // is done. Choose would wait for the program to become idle, and by then the whole report
    // would be printed.
    p().Keys({key::Esc, key::Right, key::Right, key::Right, key::Right, key::Right, key::Enter,
              key::Esc});
    Idle();
    // The stop comes before the separator, but the page is still ended and the job counted.
    EXPECT_EQ(p().printed, Printed(kTips[3]) + "\f\r\n");
    EXPECT_EQ(p().printJobs, 2);

    p().printed.clear();
    p().SetPrinterReady(false);
    Choose(5);
    EXPECT_TRUE(OnScreen(kPrinterFailed)) << p().Screen();
    Quit();
}

// The printer gets a block of records at a time; the bytes are those of a record at a
// time, across the blocks' seams too.
TEST_F(RemedexTest, ReportLongerThanABlockPrintsEveryRecord) {
    std::vector<TipRecord> tips;
    for (int n = 0; n < 250; ++n) {
        tips.push_back(Tip({"TV", "MAKE " + std::to_string(1000 + n), "M" + std::to_string(n), "",
                            "", std::string(60, 'S'), std::string(60, 'C')}));
    }
    Seed(tips);
    Start();
    Choose(5);
    std::string expected;
    for (const TipRecord& tip : tips) {
        if (!expected.empty()) expected += std::string(56, '-') + "\r\n\r\n";
        expected += Printed(tip);
    }
    ASSERT_GT(expected.size(), 64u * 1024);
    EXPECT_EQ(p().printed, expected + "\f\r\n");
    EXPECT_EQ(p().printJobs, 1);
    Quit();
}

// A tip's text is printed with its control characters (a damaged or foreign file can
// hold them) as blanks: an escape sequence in it never reaches the printer.
TEST_F(RemedexTest, ReportPrintsControlCharactersOfATipAsBlanks) {
    const TipRecord tip = Tip({"TV", "MAKE\x1b(s3B",
                               "M\x7f"
                               "1",
                               "", "", "LINE\fFEED", "CURE"});
    Seed({tip});
    Start();
    Choose(5);
    TipRecord blanked = tip;
    for (std::string& field : blanked.fields)
        for (char& c : field)
            if (static_cast<unsigned char>(c) < ' ' || c == '\x7f') c = ' ';
    EXPECT_EQ(p().printed, Printed(blanked) + "\f\r\n");
    Quit();
}

// Between records the keyboard is looked at no more often than every 40 ms of the
// clock: after a look that took another key, an Esc waits for the next look, which
// with the clock standing still comes only after the last record.
TEST_F(RemedexTest, ReportLooksForEscAtMostEvery40Milliseconds) {
    Seed({kTips[0], kTips[3], kTips[2]});
    Start();
    p().Keys({key::Esc, key::Right, key::Right, key::Right, key::Right, key::Right, key::Enter, 'x',
              key::Esc});
    Idle();
    const std::string separator = std::string(56, '-') + "\r\n\r\n";
    EXPECT_EQ(p().printed, Printed(kTips[2]) + separator + Printed(kTips[3]) + separator +
                               Printed(kTips[0]) + "\f\r\n");
    Quit();
}

TEST_F(RemedexTest, UtilitiesAreNotAvailable) {
    Start();
    Choose(6);
    EXPECT_EQ(p().Text(12, 32, 16), "Not Available...");
    Quit();
}

TEST_F(RemedexTest, QuitStartsTheMainProgramOrEndsWhenThereIsNone) {
    Seed(kTips);
    Start();
    Quit();
    EXPECT_EQ(p().Text(12, 28, 27), "Program Terminated by user.");
    EXPECT_FALSE(folder.Exists("Remdb.dat-wal"));  // closed before the hand-over

    Start({}, false);
    // Pick instead of Quit, since Quit requires a hand-over and here the program must end by
    // itself with code 1.
    Pick(kQuitColumn);
    EXPECT_FALSE(p().WaitIdle());
    EXPECT_FALSE(p().Replacement().has_value());
    EXPECT_EQ(p().ExitCode(), 1);
    EXPECT_EQ(p().Text(14, 20, 44), "The main program q84mn could not be started.");
    EXPECT_EQ(Stored().size(), 6u);
}

// Another program's SQLite file: a table "Other" with a row, and no "Equips".
std::string ForeignDatabase() {
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open("Remdb.dat", &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, "CREATE TABLE Other (Name TEXT); INSERT INTO Other VALUES ('SONY')",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    // Closed before the bytes are read, so that they are the finished file to compare with later.
    sqlite3_close(db);
    std::ifstream in("Remdb.dat", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST_F(RemedexTest, UnusableRemdbDatIsReportedAndLeftAsItIs) {
    const struct {
        const char* what;
        std::function<std::string()> make;  // writes "Remdb.dat", gives its bytes
    } files[] = {
        {"not a database",
         [this] {
             const std::string text = "THIS IS NOT A DATABASE\r\nSONY,TV\r\n";
             folder.Write("Remdb.dat", text);
             return text;
         }},
        {"read-only",
         [this] {
             Seed(kTips);
             // The bytes are taken while the file is closed and before its mode changes; they must
             // be the same after the run.
             const std::string bytes = folder.Read("Remdb.dat");
             chmod("Remdb.dat", 0444);
             return bytes;
         }},
        {"another program's database", ForeignDatabase},
        {"cut short",
         [this] {
             Seed(kTips);
             std::string bytes = folder.Read("Remdb.dat");
             // Half the file keeps its beginning, so it still looks like a database at first sight
             // but lacks its later part.
             bytes.resize(bytes.size() / 2);
             folder.Write("Remdb.dat", bytes);
             return bytes;
         }},
    };
    for (const auto& file : files) {
        SCOPED_TRACE(file.what);
        // Each case starts without a file, so nothing of the case before, its mode included, can
        // affect it.
        chmod("Remdb.dat", 0644);
        std::remove("Remdb.dat");
        const std::string bytes = file.make();
        Start();
        EXPECT_NE(p().Row(20).find(kNoDatabase), std::string::npos) << p().Screen();
        // These five titles need the table. Each must show the message in place of its first
        // prompt, and nothing may reach the printer.
        for (int column : {1, 2, 3, 4, 5}) {
            Choose(column, 1);
            EXPECT_NE(p().Row(12).find(kNoDatabase), std::string::npos) << p().Screen();
            EXPECT_FALSE(OnScreen("Which") || OnScreen("Equip type:") || OnScreen("File Updated"))
                << p().Screen();
        }
        EXPECT_TRUE(p().printed.empty());
        Quit();
        // The file must be the same byte for byte, with no log or journal left beside it.
        EXPECT_EQ(folder.Read("Remdb.dat"), bytes);
        EXPECT_FALSE(folder.Exists("Remdb.dat-wal"));
        EXPECT_FALSE(folder.Exists("Remdb.dat-journal"));
    }
}

// Another program holding the write lock makes every write fail.
TEST_F(RemedexTest, RefusedWritesAreReportedInsteadOfSuccess) {
    const SleeplessSqlite sleepless;
    Seed({kTips[0]});
    Start();
    Choose(4);  // nothing looked up yet
    EXPECT_NE(p().Row(12).find(kNoCurrentRecord), std::string::npos) << p().Screen();
    EXPECT_FALSE(OnScreen("Equip type:"));

    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open("Remdb.dat", &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    Choose(1);
    for (const char* answer : {"TV", "RCA", "", "", "", "", "", ""}) Answer(answer);
    EXPECT_NE(p().Row(12).find(kNotSaved), std::string::npos) << p().Screen();
    EXPECT_EQ(p().Text(20, 24, 34), " There are  1  files in Database. ");

    Choose(2, 2);
    Answer("so");
    Press(key::Esc);
    Choose(4);
    for (const char* answer : {"", "", "kv-2", "", "", "", "", ""}) Answer(answer);
    EXPECT_NE(p().Row(12).find(kNotUpdated), std::string::npos) << p().Screen();
    EXPECT_FALSE(OnScreen("File Updated"));
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    Quit();
    const std::vector<TipRecord> stored = Stored();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].fields, kTips[0].fields);
}

TEST_F(RemedexTest, AwkwardAnswersAreStoredCutToTheWidthAndFoundAsTyped) {
    const std::string quoted = "o'brien \"tv\"";
    const std::string sql = "100% '); drop table Equips; --";
    // Split because a hex escape takes in all hex digits that follow: "\x01b" would be one
    // character, not a control character and a "b".
    const std::string controls =
        "a\x01"
        "b\tc\x1b";
    const std::string longest(300, 'w');
    Start();
    Choose(1);
    // Eight answers, one per column. The make is cut to 20 characters, "100% '); DROP TABLE " with
    // its last blank; the control characters vanish, leaving "ABC"; and of the 300 letters 20
    // remain.
    for (const std::string& answer : {quoted, sql, controls, longest, std::string(), std::string(),
                                      std::string(), std::string("50% off")}) {
        Answer(answer);
    }
    struct Search {
        int item;
        std::string typed;
    };
    // The item number is the column's place in the record. The full answers are typed again, so
    // the search text has to be cut and cleaned in the same way as the stored one to match.
    for (const Search& search : {Search{1, quoted}, Search{2, sql}, Search{3, controls},
                                 Search{4, longest}, Search{8, "50%"}}) {
        SCOPED_TRACE(search.item);
        Choose(2, search.item);
        Answer(search.typed);
        EXPECT_EQ(p().Text(22, 20, 47), kNextMatch) << p().Screen();
        EXPECT_EQ(ShownMake(), "100% '); DROP TABLE ");
        Press(key::Esc);
    }
    Quit();
    const std::vector<TipRecord> stored = Stored();
    // One record is still there, so the quotes and the SQL in the answers were kept as plain text.
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].fields, Tip({"O'BRIEN \"TV\"", "100% '); DROP TABLE ", "ABC",
                                     std::string(20, 'W'), "", "", "", "50% OFF"})
                                    .fields);
}

TEST_F(RemedexTest, AFileWithBlobColumnsFromAnEarlierBuildShowsItsTips) {
    // Stands in for Seed, which would write the columns in the present form. Count, order of make,
    // search and display must all work on the blobs too.
    WriteBlobDatabase(kTips);
    Start();
    EXPECT_EQ(p().Text(20, 24, 34), " There are  6  files in Database. ");
    Choose(2, 2);
    Answer("sa");
    EXPECT_EQ(ShownMake(), Padded("SAMSUNG", 20));
    Press(key::Enter);
    EXPECT_EQ(ShownMake(), Padded("SANYO", 20));
    EXPECT_EQ(p().Text(10, 20, 18), "CLEAN PINCH ROLLER");
    Press(key::Esc);
    Quit();
    EXPECT_EQ(Stored().size(), 6u);
}

// Damage in a page the open does not read: the look-up that meets it says so, the
// writes are refused, and Quit still hands back with the file as it was.
TEST_F(RemedexTest, DamageMetDuringUseIsReportedAndNothingMoreIsWritten) {
    WriteNumberedTips(400);
    // Kept for the last check, which compares the file with these damaged bytes and not with the
    // sound ones.
    const std::string damaged = DamagedAtTip(folder.Read("Remdb.dat"), 200);
    folder.Write("Remdb.dat", damaged);
    Start();
    // The count is still right, because the damage has not been met yet.
    EXPECT_EQ(p().Text(20, 24, 36), " There are  400  files in Database. ");
    Choose(2, 2);
    Answer("make02");
    EXPECT_NE(p().Row(12).find(kDamaged), std::string::npos) << p().Screen();
    EXPECT_FALSE(OnScreen(kNextMatch));
    // Once the damage is met, the message also takes the place of the count in row 20.
    EXPECT_NE(p().Row(20).find(kDamaged), std::string::npos) << p().Screen();
    // Create and Edit are turned away before their first prompt, so no answers are typed for a
    // record that could not be saved.
    for (int column : {1, 4}) {
        Choose(column);
        EXPECT_NE(p().Row(12).find(kDamaged), std::string::npos) << p().Screen();
        EXPECT_FALSE(OnScreen("Equip type:")) << p().Screen();
    }
    Quit();
    EXPECT_EQ(folder.Read("Remdb.dat"), damaged);
}

}  // namespace
}  // namespace repairtips
