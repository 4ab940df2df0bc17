/*
 * Checks how a print job's bytes become pages and then PDF files. The first tests call the layout,
 * paper size, font and file name functions directly and need no printer. The PdfPrinting fixture
 * then sends whole jobs through a SpoolPrinter whose destination is a temporary folder, and reads
 * the results back with the poppler tools. A job there runs in a fixed order: an optional NameJob,
 * then Write, then EndJob, after which the file is looked for. The clock is set by hand, so file
 * names and dates can be compared exactly.
 */
#include "platform/pdf_printer.h"

#include <ft2build.h>
#include <gtest/gtest.h>
#include FT_FREETYPE_H

#include <filesystem>
#include <string>
#include <vector>

#include "core/items.h"
#include "platform/cp437.h"
#include "platform/real_devices.h"
#include "support/headless.h"
#include "support/pdf_files.h"
#include "support/scoped_env.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

using namespace std::string_literals;
using Lines = std::vector<std::u32string>;

// The lines of each page.
std::vector<Lines> PageLines(std::string_view job) {
    std::vector<Lines> pages;
    // Keeps the text and drops the form length, so tests of the lines can compare plain nested
    // lists.
    for (const PrintedPage& page : LayOutPages(job)) pages.push_back(page.lines);
    return pages;
}

// Literals are split after \x1b and \x03 because C and the digits are hex digits too and would
// otherwise be read as part of the escape.
TEST(PdfPageLayout, FormFeedsAndTheFormLengthStartPages) {
    // The line end that follows the form feed already belongs to the new page and ends an empty
    // first line there, hence the empty string before two.
    EXPECT_EQ(PageLines("one\r\n\x0c\r\ntwo\r\n"), (std::vector<Lines>{{U"one"}, {U"", U"two"}}));
    // Three lines to the form: the fourth line is the first of the next page.
    EXPECT_EQ(PageLines("\x1b"
                        "C\x03"
                        "1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n"),
              (std::vector<Lines>{{U"1", U"2", U"3"}, {U"4", U"5", U"6"}, {U"7"}}));
    // The last form feed's line end opens a page that stays empty.
    EXPECT_EQ(PageLines("end\r\n\x0c\r\n"), std::vector<Lines>{{U"end"}});
    // A job that does nothing but set the form length has no page at all, not one blank page.
    EXPECT_TRUE(LayOutPages("\x1b"
                            "CB")
                    .empty());
    // A form feed in the middle gives its empty sheet.
    EXPECT_EQ(PageLines("a\x0c\x0c"
                        "b"),
              (std::vector<Lines>{{U"a"}, {}, {U"b"}}));
}

TEST(PdfPageLayout, TheFormLengthCommandSetsThePagesFormAndPrintsNothing) {
    // Lines (66 is "B"), or inches after a 0 (12 inches: 72 lines).
    const std::vector<PrintedPage> pages = LayOutPages(
        "\x1b"
        "CBfirst\r\n\x0c\x1b"
        "C\x00\x0csecond\r\n\x00"s);
    // In the second command the byte after the 0 is \x0c, here the number 12 and not a form feed:
    // 12 inches at 6 lines give 72. Taking it for a form feed would add a page. The s suffix keeps
    // the NUL bytes in the string, and the last of them prints nothing.
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(pages[0].formLength, 66);
    EXPECT_EQ(pages[0].lines, Lines{U"first"});
    EXPECT_EQ(pages[1].formLength, 72);
    EXPECT_EQ(pages[1].lines, Lines{U"second"});
    EXPECT_EQ(LayOutPages("x")[0].formLength, kDefaultFormLength);
    // Two lines down a form of three, one of two starts with the next page.
    const std::vector<PrintedPage> shortened = LayOutPages(
        "\x1b"
        "C\x03"
        "1\r\n2\r\n\x1b"
        "C\x02"
        "3\r\n4\r\n5\r\n6");
    ASSERT_EQ(shortened.size(), 3u);
    EXPECT_EQ(shortened[0].lines, (Lines{U"1", U"2", U"3"}));
    EXPECT_EQ(shortened[1].formLength, 2);
    EXPECT_EQ(shortened[1].lines, (Lines{U"4", U"5"}));
}

// The parameter of Esc Q is \x50, the letter P. If the layout skipped the command but not its
// parameter, the line would read Pmargin.
TEST(PdfPageLayout, ControlCodesAndOtherEscapesPrintNothing) {
    // Bold on and off, a right margin with its parameter, a bell, shift out, a delete.
    EXPECT_EQ(PageLines("\x1b"
                        "Ebold\x1b"
                        "F \x1b"
                        "Q\x50margin\x07\x0e\x7f!\r\n"),
              std::vector<Lines>{{U"bold margin!"}});
}

TEST(PdfPageLayout, CarriageReturnPrintsOverAndLongLinesWrap) {
    // The return goes back to the first column without a new line, so six underscores replace the
    // five letters of total and one space. The characters they don't reach, a space and 12, stay.
    EXPECT_EQ(PageLines("total  12\r______\r\n"), std::vector<Lines>{{U"______ 12"}});
    // The tab moves on to the ninth column, seven spaces after the a. The backspace steps back
    // onto the b, and the c takes its place.
    EXPECT_EQ(PageLines("a\tb\bc\r\n"), std::vector<Lines>{{U"a       c"}});
    // Exactly 80 characters fill a line without wrapping, and their line end adds no blank line.
    // The 81st character moves to a line of its own.
    EXPECT_EQ(PageLines(std::string(80, '-') + "\r\n" + std::string(81, '=') + "\r\n"),
              (std::vector<Lines>{{std::u32string(80, U'-'), std::u32string(80, U'='), U"="}}));
}

TEST(PdfPageLayout, Cp437CharactersPrintAsTheirGlyphs) {
    EXPECT_EQ(PageLines("\xc9\xcd\xbb \xb0\xb1\xb2 Caf\x82 \x9c\xf8\r\n"),
              std::vector<Lines>{{U"╔═╗ ░▒▓ Café £°"}});
}

TEST(PdfPageSize, ElevenInchesIsLetterLongerIsA4) {
    // Sizes are in points, 72 to the inch: 612 by 792 is 8.5 by 11 inches. A short form of 48
    // lines still gets Letter paper.
    struct Case {
        int formLength;
        double width, height;
    };
    // The invoice sends a line less than the form: 65 for 11 inches, 71 for 12.
    for (const Case& c : {Case{48, 612, 792}, Case{65, 612, 792}, Case{66, 612, 792},
                          Case{71, 595.28, 841.89}, Case{72, 595.28, 841.89}}) {
        EXPECT_DOUBLE_EQ(PageSizeFor(c.formLength).width, c.width) << c.formLength;
        EXPECT_DOUBLE_EQ(PageSizeFor(c.formLength).height, c.height) << c.formLength;
    }
}

TEST(PdfFont, HasAGlyphForEveryPrintableCp437Character) {
    FT_Library library = nullptr;
    ASSERT_EQ(FT_Init_FreeType(&library), 0);
    FT_Face face = nullptr;
    ASSERT_EQ(FT_New_Face(library, kPdfFont, 0, &face), 0) << kPdfFont;
    EXPECT_TRUE(FT_IS_FIXED_WIDTH(face));
    for (int code = 32; code < 256; ++code) {
        // Code 127 is the delete character, which the layout doesn't print, so the font needs no
        // glyph for it.
        if (code == 127) continue;
        // FreeType returns index 0 for a character the font lacks; it would print as a
        // placeholder.
        EXPECT_NE(FT_Get_Char_Index(face, Cp437ToUnicode(uint8_t(code))), 0u) << "code " << code;
    }
    // The face belongs to the library and has to be released before it.
    FT_Done_Face(face);
    FT_Done_FreeType(library);
}

TEST(PdfFileName, IsTheJobAndTheTime) {
    // Each part of the time is padded to a fixed width, so 9:05:07 becomes 090507.
    EXPECT_EQ(PdfFileName("invoice-100241", {2027, 1, 4, 18, 30, 55}),
              "invoice-100241-20270104-183055.pdf");
    EXPECT_EQ(PdfFileName("report", {2027, 12, 31, 9, 5, 7}), "report-20271231-090507.pdf");
}

// The real spool printer with ORVANE_PRINTER=pdf:folder, on the test platform's clock.
class PdfPrinting : public ::testing::Test {
  protected:
    void SetUp() override {
        // Skipping in SetUp also skips the test body, which couldn't read the PDFs back.
        if (!headless::PdfToolsAvailable()) GTEST_SKIP() << "poppler-utils is not installed";
        platform.SetNow({2027, 1, 4, 18, 30, 55});
        // The folder must be made here, as the printer doesn't create a missing one.
        fs::create_directory(pdfs);
    }

    // One job, ended; the files it left.
    std::vector<std::string> Printed(const std::string& bytes, const std::string& name = "") {
        // The name has to be given before the first Write. Without one the file name begins with
        // print.
        if (!name.empty()) printer.NameJob(name);
        EXPECT_TRUE(printer.Ready());
        EXPECT_TRUE(printer.Write(bytes));
        EXPECT_TRUE(printer.EndJob());
        return headless::PdfFiles(pdfs);
    }
    std::string PathOf(const std::string& file) const { return pdfs + "/" + file; }

    // The order of these members matters: pdfs is built from the folder's path and destination
    // from pdfs. They are destroyed in reverse, so the printer goes first and the folder last.
    headless::WorkFolder folder;
    headless::Platform platform;
    const std::string pdfs = folder.Path() + "/pdfs";
    headless::ScopedEnv destination{"ORVANE_PRINTER", "pdf:" + pdfs};
    SpoolPrinter printer;
};

TEST_F(PdfPrinting, EachJobIsOneFileNamedAfterTheJobAndItsStart) {
    EXPECT_EQ(Printed("INVOICE\r\n\x0c\r\ncopy\r\n", "invoice-100241"),
              std::vector<std::string>{"invoice-100241-20270104-183055.pdf"});
    // The name was the last job's only; one of the same second gets a number.
    Printed("tape\r\n");
    Printed("again\r\n", "invoice-100241");
    // The list is in name order. After 100241-2 a hyphen sorts before a 0, so the second file
    // stands ahead of the first.
    EXPECT_EQ(headless::PdfFiles(pdfs),
              (std::vector<std::string>{"invoice-100241-2-20270104-183055.pdf",
                                        "invoice-100241-20270104-183055.pdf",
                                        "print-20270104-183055.pdf"}));
    // Two pages, INVOICE and copy, show that the later job of the same name did not overwrite this
    // file.
    EXPECT_EQ(headless::PdfInfo(PathOf("invoice-100241-20270104-183055.pdf"), "Pages"), "2");
    EXPECT_NE(headless::PdfText(PathOf("invoice-100241-2-20270104-183055.pdf")).find("again"),
              std::string::npos);
}

// The same job printed at the same time gives the same bytes: the file says when it
// was printed by the program's clock, and what it is.
TEST_F(PdfPrinting, TheDocumentIsTitledAndDatedAfterTheJob) {
    Printed("INVOICE\r\n", "invoice-100241");
    const std::string first = PathOf("invoice-100241-20270104-183055.pdf");
    EXPECT_EQ(headless::PdfInfo(first, "Title"), "invoice-100241");
    // The first 24 characters hold the date and time; what follows them, such as a time zone, is
    // cut off.
    EXPECT_EQ(headless::PdfInfo(first, "CreationDate").substr(0, 24), "Mon Jan  4 18:30:55 2027");
    Printed("INVOICE\r\n", "invoice-100241");
    // The number added to the second file's name must not find its way into the document.
    EXPECT_EQ(core::ReadWholeFile(first),
              core::ReadWholeFile(PathOf("invoice-100241-2-20270104-183055.pdf")));
}

TEST_F(PdfPrinting, BoxLinesShadesAndAccentedLettersComeOutAsTheirCharacters) {
    const std::string page =
        "\xc9" + std::string(13, '\xcd') + "\xcb" + std::string(5, '\xcd') + "\xbb\r\n" +
        "\xba Caf\x82 M\x81ller \xba \x9c\xf8\xab \xba\r\n" + "\xcc" + std::string(13, '\xcd') +
        "\xce" + std::string(5, '\xcd') + "\xb9\r\n" +
        "\xb3 Espa\xa4"
        "a \xe1\xe0   \xb3 \xb0\xb1\xb2\xdb\xb3\r\n" +
        "\xc0" + std::string(13, '\xc4') + "\xc1" + std::string(5, '\xc4') + "\xd9\r\n";
    Printed(page, "boxes");
    const std::string text =
        headless::Squeezed(headless::PdfText(PathOf("boxes-20270104-183055.pdf")));
    // Squeezed has reduced the three spaces after the Greek letter to one. The final \f is what
    // pdftotext writes at the end of a page.
    EXPECT_EQ(text,
              "╔═════════════╦═════╗\n"
              "║ Café Müller ║ £°½ ║\n"
              "╠═════════════╬═════╣\n"
              "│ España ßα │ ░▒▓█│\n"
              "└─────────────┴─────┘\n\f");
}

TEST_F(PdfPrinting, TheFormLengthCommandIsNotDrawnAndSetsThePaper) {
    // Esc "C" 66 ("B"): 11 inches, US Letter; Esc "C" 72 ("H"): 12 inches, A4.
    Printed(
        "\x1b"
        "CBLETTER\r\n",
        "letter");
    Printed(
        "\x1b"
        "CHA4 FORM\r\n",
        "a4");
    const std::string letter = PathOf("letter-20270104-183055.pdf");
    const std::string a4 = PathOf("a4-20270104-183055.pdf");
    // Compared whole, so a B left over from the command would be noticed.
    EXPECT_EQ(headless::PdfText(letter), "LETTER\n\f");
    EXPECT_EQ(headless::PdfText(a4), "A4 FORM\n\f");
    EXPECT_EQ(headless::PdfInfo(letter, "Page size"), "612 x 792 pts (letter)");
    EXPECT_EQ(headless::PdfInfo(a4, "Page size"), "595.28 x 841.89 pts (A4)");
}

TEST_F(PdfPrinting, AFormFeedAndAFullFormStartAPage) {
    Printed("page one\r\n\x0c\r\npage two\r\n\x0c\r\n", "feed");
    const std::string feed = PathOf("feed-20270104-183055.pdf");
    EXPECT_EQ(headless::PdfInfo(feed, "Pages"), "2");
    const std::string text = headless::PdfText(feed);
    EXPECT_LT(text.find("page one"), text.find('\f'));
    EXPECT_GT(text.find("page two"), text.find('\f'));

    std::string lines =
        "\x1b"
        "CA";  // 65 lines to the form
    for (int line = 1; line <= 70; ++line) lines += "line " + std::to_string(line) + "\r\n";
    Printed(lines, "long");
    const std::string full = PathOf("long-20270104-183055.pdf");
    EXPECT_EQ(headless::PdfInfo(full, "Pages"), "2");
    const std::string second = headless::PdfText(full).substr(headless::PdfText(full).find('\f'));
    EXPECT_EQ(second.find("line 65"), std::string::npos);
    EXPECT_NE(second.find("line 66"), std::string::npos);
}

TEST_F(PdfPrinting, AJobThatPrintsNothingLeavesNoFile) {
    EXPECT_TRUE(Printed("\x1b"
                        "CB")
                    .empty());
    // Ending a job when none is open counts as success, not as a failure.
    EXPECT_TRUE(printer.EndJob()) << "no job open";
}

TEST_F(PdfPrinting, AFolderThatCannotTakeTheFileIsNotReady) {
    for (const std::string& place : {folder.Path() + "/missing", folder.Path() + "/a-file"}) {
        folder.Write("a-file", "not a folder");
        // The fixture's printer was built while the variable named a good folder, so it must look
        // at the setting again for each of these calls.
        headless::ScopedEnv elsewhere("ORVANE_PRINTER", "pdf:" + place);
        EXPECT_FALSE(printer.Ready()) << place;
        EXPECT_FALSE(printer.Write("lost\r\n")) << place;
        // The refused Write opened no job, so there is nothing here that could fail.
        EXPECT_TRUE(printer.EndJob());
    }
    EXPECT_FALSE(fs::exists(folder.Path() + "/missing"));
    EXPECT_TRUE(headless::PdfFiles(pdfs).empty());
}

TEST_F(PdfPrinting, AFolderGoneBeforeTheJobsEndFailsTheJob) {
    EXPECT_TRUE(printer.Write("INVOICE\r\n"));
    // This removes a folder only if it is empty and throws otherwise, so the test also relies on
    // no file being there before EndJob.
    fs::remove(pdfs);
    EXPECT_FALSE(printer.EndJob());
    EXPECT_FALSE(fs::exists(pdfs));
    EXPECT_FALSE(printer.Ready());
}

}  // namespace
}  // namespace platform
