// Bytes for the printer gathered and handed over a block at a time: a long report or
// listing costs one write a block rather than one a record. The first bytes go at
// once, so that a printer that is not there stops a run before its first record.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

constexpr size_t kPrintBlockBytes = 64 * 1024;

struct PrintBlock {
    std::string bytes;  // not handed over yet
    bool started = false;
};

// The bytes added; the first ones, and a block that has reached kPrintBlockBytes, are
// handed to the printer.
// False when the printer did not take it (or there is none).
bool AddToPrint(PrintBlock& block, std::string_view bytes);
// What the block holds, handed over now; nothing held is nothing to take.
bool FlushPrint(PrintBlock& block);

}  // namespace platform
