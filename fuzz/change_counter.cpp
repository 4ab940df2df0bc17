// A change counter file of any bytes: it is read without a fault, whole only when it
// is the one form the programs write, and a damaged one is written afresh whole.
#include <string>

#include "core/change_journal.h"
#include "core/folder_changes.h"
#include "support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    core::ResetChangeJournal();
    fuzz::WriteInput(std::string(core::kChangeCounterFile), fuzz::Bytes(data, size));
    const core::CounterRead read = core::ReadChangeCounter();
    fuzz::Expect(!read.whole || size == 0 || size == 24);
    fuzz::Expect(read.whole == (core::LookAtFolder() != core::FolderLook::Damaged));
    if (!read.whole) {
        fuzz::Expect(core::RepairChangeCounter());
        fuzz::Expect(core::ReadChangeCounter().whole);
    }
    core::ResetChangeJournal();
    return 0;
}
