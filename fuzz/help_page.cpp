// A help page "help0.hlp" of any bytes loaded as F1's help loads it: a page drawn is
// a whole-screen image and every cell comes from it; any other file draws nothing.
#include "platform/text_display.h"
#include "shell/help.h"
#include "support.h"

namespace {

constexpr size_t kHeader = 7;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string page = shell::HelpPageName(0);
    fuzz::WriteInput(page, fuzz::Bytes(data, size));
    platform::TextDisplay& display = platform::Display();
    display = platform::TextDisplay{};
    display.At(3, 5) = {'A', 0x1e};
    const platform::TextDisplay before = display;
    if (!shell::LoadWholeScreenImage(page)) {
        fuzz::Expect(display.cells == before.cells);
        return 0;
    }
    fuzz::Expect(size >= kHeader + display.cells.size() * 2);
    for (size_t cell = 0; cell < display.cells.size(); ++cell) {
        const platform::Cell drawn = {data[kHeader + 2 * cell], data[kHeader + 2 * cell + 1]};
        fuzz::Expect(display.cells[cell] == drawn);
    }
    return 0;
}
