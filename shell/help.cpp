/*
 * Shows a help page over the current screen and then puts that screen back. ShowHelp copies the
 * display, writes the copy to a file as a memory image, clears the screen, draws the page or a
 * notice, and waits for a key. Help pages and the saved screen share one image format, so both
 * pass the same check before they are drawn. The copy in memory stands in when the file fails.
 */
#include "shell/help.h"

#include <cstdint>
#include <string_view>

#include "console/console.h"
#include "console/prompts.h"
#include "console/screen_text.h"
#include "core/change_journal.h"
#include "core/durable_files.h"
#include "core/items.h"
#include "platform/text_display.h"
#include "shell/installed_files.h"
#include "shell/screens.h"

namespace shell {

namespace {

constexpr uint8_t kImageMark = 253;
// One byte for the mark, then three words, low byte first: segment, offset and length.
constexpr size_t kImageHeader = 7;
constexpr size_t kTextMemoryBytes = 16384;  // the adapter's whole text memory
constexpr size_t kScreenBytes = platform::TextDisplay::kRows * platform::TextDisplay::kColumns * 2;
constexpr uint16_t kColourSegment = 0xB800, kMonochromeSegment = 0xB000;
constexpr char kBlankCell[] = {' ', 7};
constexpr int kNoticeColour = 0x4F;  // white on red
// Two different rows, so that a page notice and a save notice can show together.
constexpr int kPageNoticeRow = 12, kSaveNoticeRow = 24;

void AppendWord(std::string& bytes, uint16_t value) {
    bytes += static_cast<char>(value & 0xFF);
    bytes += static_cast<char>(value >> 8);
}

size_t WordAt(const std::string& bytes, size_t at) {
    // The casts to uint8_t keep bytes of 128 and above from turning negative. Bytes 0x00 and 0x40
    // give 0x4000, which is 16384.
    return static_cast<uint8_t>(bytes[at]) | static_cast<uint8_t>(bytes[at + 1]) << 8;
}

// The text memory as the file holds it: the screen in use, then blank cells.
std::string TextMemoryImage(const platform::TextDisplay& display) {
    std::string image(1, static_cast<char>(kImageMark));
    AppendWord(image, console::VideoMode() == 7 ? kMonochromeSegment : kColourSegment);
    AppendWord(image, 0);
    AppendWord(image, kTextMemoryBytes);
    // Two bytes a cell after the 7-byte header, so the two-byte padding below ends exactly at
    // 16391 bytes, the length IsWholeScreenImage expects.
    for (const platform::Cell& cell : display.cells) {
        image += static_cast<char>(cell.character);
        image += static_cast<char>(cell.attribute);
    }
    while (image.size() < kImageHeader + kTextMemoryBytes) image.append(kBlankCell, 2);
    return image;
}

// An image at offset 0, of exactly the length its header gives, that covers the
// whole screen: anything else would leave part of the screen as it was.
bool IsWholeScreenImage(const std::string& path) {
    const std::string image = core::ReadWholeFile(path);
    // The size is tested first because the mark and the words are read by position. The segment
    // word is not compared.
    if (image.size() < kImageHeader || static_cast<uint8_t>(image[0]) != kImageMark) return false;
    const size_t length = WordAt(image, 5);
    return WordAt(image, 3) == 0 && length >= kScreenBytes && image.size() == kImageHeader + length;
}

void ShowNoticeLine(const std::string& text, int row) {
    console::ShowCentred(" " + text + " ", kNoticeColour, row);
}

void ShowPage(int helpNumber) {
    const std::string name = HelpPageName(helpNumber);
    const std::string path = FindInstalledFile(name);
    if (path.empty()) {
        ShowNoticeLine("Help page " + name + " is not installed.", kPageNoticeRow);
    } else if (!LoadWholeScreenImage(path)) {
        ShowNoticeLine("Help page " + name + " is damaged and cannot be shown.", kPageNoticeRow);
    }
}

// From the file when it reads back whole, else from the copy kept in memory.
void RestoreScreen(bool saved, const platform::TextDisplay& before) {
    // Without a successful save the file is not tried, as it may still hold the screen of an
    // earlier help call.
    if (!saved || !LoadWholeScreenImage(kScreenSaveFile)) platform::Display().cells = before.cells;
    // The image holds cells only, so the cursor comes from the copy even when the file was used.
    console::Locate(before.cursorRow, before.cursorColumn);
    console::ShowCursor(before.cursorVisible);
    console::BlockCursor(before.blockCursor);
}

}  // namespace

bool LoadWholeScreenImage(const std::string& path) {
    return IsWholeScreenImage(path) && LoadScreenImage(path);
}

std::string HelpPageName(int helpNumber) {
    return "help" + std::to_string(helpNumber) + ".hlp";
}

void ShowHelp(int helpNumber) {
    // Must come before the cursor is hidden and the screen cleared, or those changes would be what
    // is restored.
    const platform::TextDisplay before = platform::Display();
    const bool saved = core::ReplaceFile(kScreenSaveFile, TextMemoryImage(before));
    console::ShowCursor(false);
    console::ClearRect(1, 1, platform::TextDisplay::kRows, platform::TextDisplay::kColumns, 7);
    ShowPage(helpNumber);
    // Shown after the page, because a page image covers the whole screen and would wipe the notice
    // out.
    if (!saved)
        ShowNoticeLine(core::FailureLine("The screen could not be saved to the file \"screen\"; it "
                                         "is kept in memory."),
                       kSaveNoticeRow);
    console::PressAnyKey();
    RestoreScreen(saved, before);
}

}  // namespace shell
