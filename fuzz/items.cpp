// The quoted-item reader under every settings, invoice group and ledger file: items
// and lines read from any bytes, holding what the reader promises.
#include <algorithm>
#include <string>

#include "core/items.h"
#include "support.h"

namespace {

// Each call takes at least one byte until the end, so size calls reach it.
void ReadItems(std::string_view bytes) {
    core::ItemReader reader{std::string(bytes)};
    size_t calls = 0, itemBytes = 0;
    while (!reader.AtEnd()) {
        fuzz::Expect(++calls <= bytes.size());
        const std::string item = reader.NextItem();
        fuzz::Expect(!fuzz::HasLineEnd(item));
        itemBytes += item.size();
    }
    fuzz::Expect(itemBytes <= bytes.size());
    fuzz::Expect(reader.NextItem().empty());
}

// The lines joined are the bytes without their line ends.
void ReadLines(std::string_view bytes) {
    core::ItemReader reader{std::string(bytes)};
    std::string joined;
    size_t calls = 0;
    while (!reader.AtEnd()) {
        fuzz::Expect(++calls <= bytes.size());
        const std::string line = reader.NextLine();
        fuzz::Expect(!fuzz::HasLineEnd(line));
        joined += line;
    }
    std::string expected(bytes);
    std::erase_if(expected, [](char c) { return c == '\r' || c == '\n'; });
    fuzz::Expect(joined == expected);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes = fuzz::Bytes(data, size);
    ReadItems(bytes);
    ReadLines(bytes);
    return 0;
}
