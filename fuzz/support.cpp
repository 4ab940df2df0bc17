/*
 * Passes each input to one shared work folder.
 */
#include "support.h"

#include "support/headless.h"

namespace fuzz {

void WriteInput(const std::string& name, std::string_view bytes) {
    // Static, so an abort skips its destructor.
    static const headless::WorkFolder folder;
    folder.Write(name, bytes);
}

}  // namespace fuzz
