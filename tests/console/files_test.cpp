/*
 * Checks the console's file functions against real files in a work folder: counting and listing
 * names by wildcard, and saving and loading arrays as raw bytes. The tests give relative names, so
 * the fixture's folder has to be the working directory. The fixture's six small files serve the
 * wildcard tests, while the array tests write their own files and read them back. Both groups also
 * probe the limit on the length of a name.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "console/console.h"
#include "support/headless.h"

namespace console {
namespace {

std::string Repeat(const std::string& text, int times) {
    std::string repeated;
    for (int i = 0; i < times; ++i) repeated += text;
    return repeated;
}

// Names in mixed case and a directory with a file's name are there to show case-blind matching and
// that directories are not counted.
class FilesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        for (const char* name :
             {"A.DAT", "b.dat", "notes.txt", "readme", "invoice/0001.dat", "invoice/0002.DAT"})
            folder.Write(name, "x");
        std::filesystem::create_directory("stock.dat");  // a directory is no file
    }

    headless::WorkFolder folder;
};

TEST_F(FilesTest, WildcardsMatchOrdinaryFilesWithoutRegardToCase) {
    struct Case {
        std::string specification;
        int count;
    };
    const Case cases[] = {
        {"*.dat", 2},
        {"*.DAT", 2},
        {"?.dat", 2},
        {"a.dat", 1},
        {"*.*", 4},
        {"*", 4},
        {"read*", 1},
        {"*e*", 2},
        {"invoice\\*.dat", 2},
        {"invoice/000?.dat", 2},
        {"c:invoice\\1*", 0},
        {"stock.dat", 0},
        {"missing\\*.*", 0},
        {"inv*\\*.dat", 0},
        {"invoice\\", 0},
        {"", 0},
        {Repeat("./", 36) + "*.dat", 2},
        {Repeat("./", 37) + "*.dat", 0},
    };
    // "*.*" also counts "readme", which has no dot. A wildcard in the directory part finds
    // nothing. The two repeated names have 77 and 79 characters, and the longer one is refused.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.specification);
        EXPECT_EQ(CountMatchingFiles(c.specification), c.count);
        // FileExists answers with -1 for true, not 1.
        EXPECT_EQ(FileExists(c.specification), c.count > 0 ? -1 : 0);
    }
}

TEST_F(FilesTest, ReadMatchingNamesFillsElementsOfTwelveOrMore) {
    std::vector<std::string> names = {"*.*", std::string(12, '#'), std::string(14, '#'),
                                      std::string(11, '#'), std::string(12, '#')};
    // Element 0 is the specification and names go in from element 1, padded with blanks to the
    // length each element already has. The 11-character element ends the filling, even though a
    // longer one follows.
    ReadMatchingNames(names);
    EXPECT_EQ(names[1], "A.DAT       ");
    EXPECT_EQ(names[2], "b.dat         ");
    EXPECT_EQ(names[3], std::string(11, '#'));  // too short: the names stop here
    EXPECT_EQ(names[4], std::string(12, '#'));

    names = {"invoice\\*.dat", std::string(12, '#')};  // more names than elements
    ReadMatchingNames(names);
    EXPECT_EQ(names[1], "0001.dat    ");
}

TEST_F(FilesTest, ArrayImagesAreRawLittleEndianMemory) {
    const int32_t values[] = {1, -2, 0x01020304};
    // The third argument sets the element size: -2 means 4 bytes here, -1 means 2, and a positive
    // number is the size itself.
    SaveArrayImage("image.dat", values, -2, 3);
    EXPECT_EQ(folder.Read("image.dat"), std::string("\1\0\0\0\xFE\xFF\xFF\xFF\4\3\2\1", 12));

    int32_t loaded[3] = {};
    LoadArrayImage("image.dat", loaded, -2, 3);
    EXPECT_EQ(loaded[2], 0x01020304);
    EXPECT_EQ(loaded[1], -2);

    SaveArrayImage("empty.dat", values, -2, 0);
    EXPECT_EQ(folder.Read("empty.dat"), "");
}

TEST_F(FilesTest, LoadArrayImageFillsOnlyWhatTheFileHolds) {
    folder.Write("short.dat", std::string("\x11\x22\x33", 3));
    int16_t array[4] = {0x7777, 0x7777, 0x7777, 0x7777};
    LoadArrayImage("short.dat", array, -1, 4);
    EXPECT_EQ(array[0], 0x2211);
    // The file's third byte replaces only the low byte of 0x7777, giving 0x7733.
    EXPECT_EQ(array[1], 0x7733);
    EXPECT_EQ(array[2], 0x7777);

    int16_t untouched[2] = {5, 6};
    LoadArrayImage("missing.dat", untouched, -1, 2);
    // A size of 0, a count of 0 and the unknown size -9 must each load nothing, just like the
    // missing file.
    LoadArrayImage("short.dat", untouched, 0, 2);
    LoadArrayImage("short.dat", untouched, -1, 0);
    LoadArrayImage("short.dat", untouched, -9, 2);
    EXPECT_EQ(untouched[0], 5);
    EXPECT_EQ(untouched[1], 6);

    char record[5] = {'a', 'b', 'c', 'd', 'e'};
    LoadArrayImage("short.dat", record, 2, 2);  // element size 2
    EXPECT_EQ(std::string(record, 5),
              "\x11\x22\x33"
              "de");
}

TEST_F(FilesTest, ArrayImageNamesPastTheLengthLimitAreRefused) {
    const int16_t values[] = {1, 2};
    // Both names lead to the same file and differ only by an extra slash, so length alone decides.
    const std::string longest = Repeat("./", 34) + "/image.dat";   // 78 characters
    const std::string tooLong = Repeat("./", 34) + "//image.dat";  // 79
    SaveArrayImage(tooLong, values, -1, 2);
    EXPECT_FALSE(std::filesystem::exists("image.dat"));
    SaveArrayImage(longest, values, -1, 2);
    EXPECT_EQ(folder.Read("image.dat"), std::string("\1\0\2\0", 4));

    int16_t loaded[2] = {};
    LoadArrayImage(tooLong, loaded, -1, 2);
    EXPECT_EQ(loaded[1], 0);
    LoadArrayImage(longest, loaded, -1, 2);
    EXPECT_EQ(loaded[1], 2);
}

}  // namespace
}  // namespace console
