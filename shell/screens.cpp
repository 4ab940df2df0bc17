/*
 * Draws the title and welcome pages and copies stored screen images straight into the text memory
 * behind platform::Display(). ShowTitleScreen clears the screen, picks the shared TitleColours()
 * for the video mode, draws the image or a one-line title in its place, and ends on the loading
 * notice, which stays up while the caller goes on. The video mode must be known before it runs,
 * because later screens read the colours it leaves behind.
 */
#include "shell/screens.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "console/console.h"
#include "console/prompts.h"
#include "console/screen_text.h"
#include "core/items.h"
#include "platform/text_display.h"
#include "shell/installed_files.h"
#include "shop/main_loop.h"

namespace shell {

namespace {

constexpr uint8_t kImageMark = 253;
// The mark byte and three two-byte words: segment at 1, offset at 3, length at 5. The cell bytes
// start at 7, and the segment is not read.
constexpr size_t kImageHeader = 7;
const std::string kTitleImage = "orvane.bsv";
const std::string kRemedexMarker = "remedexm.mkr";

// Low byte first: A0 0F gives 4000, the bytes of a full 80 x 25 screen. The casts keep bytes from
// 128 up from turning negative, and the caller must make sure that at + 1 is inside the string.
size_t WordAt(const std::string& bytes, size_t at) {
    return static_cast<uint8_t>(bytes[at]) | static_cast<uint8_t>(bytes[at + 1]) << 8;
}

constexpr std::string_view kWelcomeLines[] = {
    "",
    "For Pop-up Memo-Pad, Press <F8> at any time.",
    "For Pop-up Calculator,  Press <F5> at any time.",
    "For Todays Date to be inserted in an entry, Press <F2> ",
    "For Menu Sensitive Help,  press <F1> at any time.",
    "",
    "If possible, use a mouse. With a mouse, you can speed read an invoice",
    "simply by clicking on the invoice summaries provided on each data-base look-up",
    "display without having to go to the invoice menu. - Also the mouse provides",
    "'point and click' for <ESC>, <Enter>, Record Scan up or down,  and more...",
    "In some cases, although you may not see a mouse cursor, you may click to ",
    "continue, instead of pressing the indicated key(s).",
    "",
    "Click on Happy Face Icon on Main Menu to see this screen.",
};

}  // namespace

// The image goes to its offset in the text memory, byte by byte; whatever lies
// beyond the one screen of 80 x 25 cells is left out.
bool LoadScreenImage(const std::string& path) {
    if (path.empty() || !core::FileExists(path)) return false;
    const std::string image = core::ReadWholeFile(path);
    if (image.size() < kImageHeader || static_cast<uint8_t>(image[0]) != kImageMark) return false;
    const size_t offset = WordAt(image, 3);
    // The header check above keeps this subtraction from wrapping below zero. A stated length
    // beyond the end of the file is cut to the bytes that are there.
    const size_t length = std::min(WordAt(image, 5), image.size() - kImageHeader);
    platform::TextDisplay& display = platform::Display();
    const size_t screenBytes = display.cells.size() * 2;
    // Even positions hold characters and odd ones attributes: an image with offset 162 starts with
    // the character of cell 81, the second cell of the second row.
    for (size_t i = 0; i < length && offset + i < screenBytes; ++i) {
        platform::Cell& cell = display.cells[(offset + i) / 2];
        const auto byte = static_cast<uint8_t>(image[kImageHeader + i]);
        ((offset + i) % 2 == 0 ? cell.character : cell.attribute) = byte;
    }
    return true;
}

// A start through the repair-tips program's return leaves the marker behind and
// does not wait for a key.
void ShowTitleScreen() {
    console::SetColour(6, 0);
    console::ClearScreen();
    TitleColours() = console::VideoMode() == 7 ? TitleColourSet{0, 0, 7, 7} : TitleColourSet{};
    if (!LoadScreenImage(FindInstalledFile(kTitleImage))) console::ShowCentred("Orvane", 15, 12);
    std::error_code error;
    // remove() gives true only when it deleted the marker, so one call both tests it and clears it
    // for the next start. With the error code it does not throw, and a failed removal waits for
    // the key like a missing marker.
    if (!std::filesystem::remove(kRemedexMarker, error)) console::PressAnyKey();
    console::WriteTextAt("    Loading index data...PLEASE WAIT... ", 20, 19,
                         console::MakeAttribute(26, 0));
    console::SetColour(7, 0);
}

void ShowWelcomeScreen() {
    console::ClearScreen();
    console::Locate(2, 1);
    for (std::string_view line : kWelcomeLines) console::PrintLine(line);
    console::PressAnyKey();
}

}  // namespace shell
