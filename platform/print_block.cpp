#include "platform/print_block.h"

#include "platform/devices.h"

namespace platform {

bool AddToPrint(PrintBlock& block, std::string_view bytes) {
    block.bytes.append(bytes);
    if (block.started && block.bytes.size() < kPrintBlockBytes) return true;
    block.started = true;
    return FlushPrint(block);
}

// The bytes are let go even when the printer refused them: a caller stops its run there.
bool FlushPrint(PrintBlock& block) {
    if (block.bytes.empty()) return true;
    Printer* printer = Devices().printer;
    const bool taken = printer && printer->Write(block.bytes);
    block.bytes.clear();
    return taken;
}

}  // namespace platform
