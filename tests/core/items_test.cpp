/*
 * Pins down the text form of stored items: quoted items set back to back, lines ended by CR LF,
 * and a reader that also takes commas, unquoted items and other line ends. The reader tests work
 * on strings in memory, drained through AllItems or stepped through by hand. The file tests write
 * with ReplaceFile and AppendDurably, then read back the whole content or go through
 * ItemReader::FromFile.
 */
#include "core/items.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "core/durable_files.h"
#include "support/headless.h"

namespace core {
namespace {

// AtEnd is asked before each read because NextItem gives "" both for an empty item and past the
// end. Empty content therefore gives an empty list, not a list with one empty item.
std::vector<std::string> AllItems(std::string content) {
    ItemReader reader(std::move(content));
    std::vector<std::string> items;
    while (!reader.AtEnd()) items.push_back(reader.NextItem());
    return items;
}

using Items = std::vector<std::string>;

TEST(QuotedItems, WrittenBackToBackWithLineEnd) {
    EXPECT_EQ(Quoted("x"), "\"x\"");
    EXPECT_EQ(Quoted(""), "\"\"");
    EXPECT_EQ(QuotedLine({"66", "-1"}), "\"66\"\"-1\"\r\n");
    EXPECT_EQ(QuotedLine({}), "\r\n");
}

TEST(ItemReader, ReadsItemsByTheDataItemRules) {
    // Blanks around an item and one comma behind it count as separator, so "a",,"b" has an empty
    // item in the middle. An unquoted item keeps its inner blanks but loses trailing ones. A
    // missing closing quote costs no more than the rest of its line: the item takes in the comma
    // and stops at the line end.
    const struct {
        const char* content;
        Items items;
    } cases[] = {
        {"\"a\"\"b\"\r\n", {"a", "b"}},
        {"\"66\"\"-1\"\r\n\"x\"\r\n", {"66", "-1", "x"}},
        {"\"Smith, John\"\r\n", {"Smith, John"}},
        {"  \"a\"  ,  \"b\"  \r\n", {"a", "b"}},
        {"\"a\"x\r\n", {"a", "x"}},  // after the closing quote, x starts the next item
        {"abc, def  ,ghi\r\n", {"abc", "def", "ghi"}},
        {"12 34\r\n", {"12 34"}},
        {"\"a\",,\"b\"\r\n", {"a", "", "b"}},
        {"\"\"\r\n\"\"\r\n", {"", ""}},
        {"\"unclosed, item\r\n\"next\"\r\n", {"unclosed, item", "next"}},
        {"\"unclosed", {"unclosed"}},
        {"\"a\"\n\"b\"\r\"c\"", {"a", "b", "c"}},    // lone LF and lone CR end lines too
        {"\"a\"\r\n\r\n\"b\"\r\n", {"a", "", "b"}},  // an empty line is an empty item
        {"no line end", {"no line end"}},
        {"   ", {""}},
    };
    for (const auto& c : cases) EXPECT_EQ(AllItems(c.content), c.items) << c.content;
}

TEST(QuotedItems, TypedTextsKeepNoQuoteMarkerOrControlCharacter) {
    // The reader ends a quoted item at the next double quote, so a typed one has to become an
    // apostrophe to be stored.
    EXPECT_EQ(ItemText("12\" TV"), "12' TV");
    // Six of the 11 characters go: tab, CR, LF, 0x7F, 0xFF and NUL. The literal is split after
    // \xff because the d would otherwise be read as a further hex digit.
    EXPECT_EQ(ItemText(std::string("a\tb\r\nc\x7f\xff"
                                   "d\0e",
                                   11)),
              "abcde");
    EXPECT_EQ(ItemText("CAF\x82 \xfe"), "CAF\x82 \xfe");  // other CP437 characters stay
}

TEST(ItemReader, KeepsNulAndHighBytes) {
    // The explicit length carries the content past its first NUL, where a plain C string would
    // end.
    std::string content(
        "\"a\0b\"\r\nx\0y\r\n\"\xff"
        "42\"",
        16);
    EXPECT_EQ(AllItems(content), (Items{std::string("a\0b", 3), std::string("x\0y", 3),
                                        "\xff"
                                        "42"}));
}

TEST(ItemReader, EmptyContentIsAtEndAndGivesEmptyItems) {
    ItemReader reader("");
    EXPECT_TRUE(reader.AtEnd());
    EXPECT_EQ(reader.NextItem(), "");
    EXPECT_EQ(reader.NextLine(), "");
    EXPECT_TRUE(reader.AtEnd());
}

TEST(ItemReader, NextLineTakesTheRestOfTheLine) {
    // NextLine goes on right behind the closing quote that NextItem consumed, and gives the rest
    // raw, with its comma and quotes.
    ItemReader reader("\"a\"rest, of \"line\"\r\nsecond\rthird\nfourth\r\n\r\nlast");
    EXPECT_EQ(reader.NextItem(), "a");
    EXPECT_EQ(reader.NextLine(), "rest, of \"line\"");
    EXPECT_EQ(reader.NextLine(), "second");
    EXPECT_EQ(reader.NextLine(), "third");
    EXPECT_EQ(reader.NextLine(), "fourth");
    // This "" is a real empty line, which the AtEnd check after it tells apart from the "" given
    // at the end.
    EXPECT_EQ(reader.NextLine(), "");
    EXPECT_FALSE(reader.AtEnd());
    EXPECT_EQ(reader.NextLine(), "last");
    EXPECT_TRUE(reader.AtEnd());
}

TEST(ItemReader, LongLines) {
    std::string text(100 * 1024, 'x');
    EXPECT_EQ(AllItems(Quoted(text) + "\r\n" + Quoted("y")), (Items{text, "y"}));
    EXPECT_EQ(AllItems("\"" + text), Items{text});
    // Far from the item's start, each stop ends it.
    EXPECT_EQ(AllItems(text + ",y"), (Items{text, "y"}));
    EXPECT_EQ(AllItems(text + "\ny"), (Items{text, "y"}));
    EXPECT_EQ(AllItems("\"" + text + "\r\"y\""), (Items{text, "y"}));
    ItemReader reader(text + "\r\n");
    EXPECT_EQ(reader.NextLine(), text);
    EXPECT_TRUE(reader.AtEnd());
}

// A folder of its own, the working directory too: the durable writes' write lock and
// counter of changes are made in the working directory.
class FileHelpers : public ::testing::Test {
  protected:
    std::string Path(const char* name) const { return (directory_ / name).string(); }

    // Must stay declared before directory_, whose initializer asks it for the path; members are
    // initialized in order of declaration.
    headless::WorkFolder folder_;
    std::filesystem::path directory_{folder_.Path()};
};

TEST_F(FileHelpers, WriteAppendAndReadBack) {
    std::string path = Path("taxdef.dat");
    // NUL, CR LF, 0x1A and 0xFF have to come back unchanged, so neither writing nor reading may
    // treat the content as text.
    std::string bytes("\"0.06\"\r\n\0\x1a\xff", 11);
    EXPECT_FALSE(FileExists(path));
    EXPECT_TRUE(ReplaceFile(path, bytes));
    EXPECT_TRUE(FileExists(path));
    EXPECT_EQ(ReadWholeFile(path), bytes);
    EXPECT_TRUE(AppendDurably(path, QuotedLine({"x"})));
    EXPECT_EQ(ReadWholeFile(path), bytes + "\"x\"\r\n");
    // The shorter content must leave nothing of the longer one behind it.
    EXPECT_TRUE(ReplaceFile(path, "short"));
    EXPECT_EQ(ReadWholeFile(path), "short");
    EXPECT_TRUE(AppendDurably(Path("new.dat"), "a"));
    EXPECT_EQ(ReadWholeFile(Path("new.dat")), "a");
}

TEST_F(FileHelpers, FailuresReportFalseOrEmpty) {
    EXPECT_FALSE(FileExists(Path("missing.dta")));
    // Missing and empty files read alike; FileExists is what tells them apart.
    EXPECT_EQ(ReadWholeFile(Path("missing.dta")), "");
    // Neither write creates missing parent folders, though AppendDurably does create a missing
    // file.
    EXPECT_FALSE(ReplaceFile(Path("no/such/dir.dta"), "x"));
    EXPECT_FALSE(AppendDurably(Path("no/such/dir.dta"), "x"));
    EXPECT_FALSE(FileExists(directory_.string()));  // a directory is not a file
    EXPECT_EQ(ReadWholeFile(directory_.string()), "");
    EXPECT_FALSE(ReplaceFile(directory_.string(), "x"));

    ItemReader missing = ItemReader::FromFile(Path("missing.dta"));
    EXPECT_TRUE(missing.AtEnd());
    EXPECT_EQ(missing.NextItem(), "");
}

TEST_F(FileHelpers, ReaderFromFile) {
    std::string path = Path("pagesize.dat");
    // An ASSERT, since the reads below mean nothing if the file was not written.
    ASSERT_TRUE(ReplaceFile(path, QuotedLine({"66", "-1"})));
    ItemReader reader = ItemReader::FromFile(path);
    EXPECT_EQ(reader.NextItem(), "66");
    EXPECT_EQ(reader.NextItem(), "-1");
    EXPECT_TRUE(reader.AtEnd());

    ASSERT_TRUE(ReplaceFile(path, ""));
    EXPECT_TRUE(ItemReader::FromFile(path).AtEnd());
}

}  // namespace
}  // namespace core
