// What the fuzz targets share: a working folder of their own for the readers of
// files, and the check that turns a broken promise of a reader into a finding.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace fuzz {

inline std::string_view Bytes(const uint8_t* data, size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// Writes the bytes as the file name in the target's temporary working folder, which
// the first call makes and enters (and the end of the run removes).
void WriteInput(const std::string& name, std::string_view bytes);

// An item or a line as a reader gives it never holds a line end.
inline bool HasLineEnd(std::string_view text) {
    return text.find_first_of("\r\n") != std::string_view::npos;
}

// libFuzzer reports the abort as a crash, with the input that caused it.
inline void Expect(bool holds) {
    if (!holds) std::abort();
}

}  // namespace fuzz
