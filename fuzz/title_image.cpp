// The title image "orvane.bsv" of any bytes drawn into the text memory: it is drawn
// exactly when it has the image mark and a whole header, and only the cells between
// its offset and its end change.
#include <algorithm>
#include <string>

#include "platform/text_display.h"
#include "shell/screens.h"
#include "support.h"

namespace {

constexpr size_t kHeader = 7;
constexpr uint8_t kImageMark = 253;

size_t WordAt(const uint8_t* data, size_t at) {
    return data[at] | data[at + 1] << 8;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::WriteInput("orvane.bsv", fuzz::Bytes(data, size));
    platform::TextDisplay& display = platform::Display();
    display = platform::TextDisplay{};
    const bool drawn = shell::LoadScreenImage("orvane.bsv");
    fuzz::Expect(drawn == (size >= kHeader && data[0] == kImageMark));
    if (!drawn) return 0;
    const size_t first = WordAt(data, 3) / 2;
    const size_t end = (WordAt(data, 3) + std::min(WordAt(data, 5), size - kHeader) + 1) / 2;
    for (size_t cell = 0; cell < display.cells.size(); ++cell) {
        if (cell < first || cell >= end) fuzz::Expect(display.cells[cell] == platform::Cell{});
    }
    return 0;
}
