#include "core/print_zones.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "core/money.h"
#include "core/numbers.h"

namespace core {

namespace {

// Bytes the printer would take as commands.
bool IsControl(char c) {
    const auto code = static_cast<unsigned char>(c);
    return code < ' ' || code == 127;
}

}  // namespace

// Eight characters at a time: a word has a byte below 32 when subtracting 32 from
// each byte borrows into a byte that had its top bit clear, and a byte 127 when the
// word XOR 127s has a zero byte. The last eight may overlap the ones before them, so
// that no character is left to look at one by one.
bool HasControl(std::string_view text) {
    constexpr uint64_t kOnes = 0x0101010101010101, kTops = 0x8080808080808080;
    if (text.size() < sizeof(uint64_t)) return std::any_of(text.begin(), text.end(), IsControl);
    const auto controlAt = [text](size_t i) {
        uint64_t word;
        std::memcpy(&word, text.data() + i, sizeof word);
        const uint64_t deletes = word ^ (kOnes * 127);
        return (((word - kOnes * ' ') & ~word & kTops) | ((deletes - kOnes) & ~deletes & kTops)) !=
               0;
    };
    for (size_t i = 0; i + sizeof(uint64_t) < text.size(); i += sizeof(uint64_t))
        if (controlAt(i)) return true;
    return controlAt(text.size() - sizeof(uint64_t));
}

void AppendPrintable(std::string& bytes, std::string_view text) {
    if (!HasControl(text)) {
        bytes.append(text);
        return;
    }
    for (char c : text) bytes += IsControl(c) ? ' ' : c;
}

void PrintLayout::Put(std::string_view text) {
    while (!text.empty()) {
        if (column_ > width_) EndLine();
        const size_t run = std::min(text.size(), static_cast<size_t>(width_ - column_ + 1));
        bytes_.append(text.substr(0, run));
        column_ += static_cast<int>(run);
        text.remove_prefix(run);
    }
}

// Blanks a line's worth at a time; blanks that fit on the line go on at once.
void PrintLayout::PutBlanks(int count) {
    if (count > 0 && column_ + count - 1 <= width_) {
        bytes_.append(static_cast<size_t>(count), ' ');
        column_ += count;
        return;
    }
    static const std::string kBlanks(80, ' ');
    for (; count > 0; count -= static_cast<int>(kBlanks.size()))
        Put(std::string_view(kBlanks).substr(0, count));
}

// A control character in a text (a damaged file can hold one) prints as a blank: only
// the layout's own line ends, form feeds and commands reach the printer as such.
void PrintLayout::Text(std::string_view text) {
    if (!HasControl(text)) {
        PrintableText(text);
        return;
    }
    std::string printable;
    AppendPrintable(printable, text);
    PrintableText(printable);
}

// A text that does not fit in the rest of the line but fits on a line of its own
// starts a new line; a longer one is broken at the width.
void PrintLayout::PrintableText(std::string_view text) {
    const size_t room = column_ > width_ ? 0 : width_ - column_ + 1;
    if (text.size() <= room) {  // nearly every text: it fits as it is
        bytes_.append(text);
        column_ += static_cast<int>(text.size());
        return;
    }
    if (column_ > 1 && text.size() <= static_cast<size_t>(width_)) EndLine();
    Put(text);
}

void PrintLayout::Placed(size_t from) {
    const int length = static_cast<int>(bytes_.size() - from);
    if (column_ + length - 1 <= width_) {
        column_ += length;
        return;
    }
    const std::string text = bytes_.substr(from);
    bytes_.resize(from);
    PrintableText(text);
}

// Digits, signs and points are no control characters: the number is written in place.
void PrintLayout::Number(double value) {
    const size_t from = bytes_.size();
    AppendPrintedNumber(bytes_, value);
    Placed(from);
}

// A picture's own text may hold control characters; its digits and signs never do.
void PrintLayout::Using(const Picture& picture, double value) {
    if (!picture.plainAround) {
        Text(FormatUsing(picture, value));
        return;
    }
    const size_t from = bytes_.size();
    AppendUsing(bytes_, picture, value);
    Placed(from);
}

void PrintLayout::Tab(int column) {
    int target = std::clamp(column, 1, width_);
    if (column_ > target) EndLine();
    PutBlanks(target - column_);
}

void PrintLayout::Spaces(int count) {
    PutBlanks(count);
}

void PrintLayout::NextZone() {
    int next = (column_ - 1) / kPrintZoneWidth * kPrintZoneWidth + kPrintZoneWidth + 1;
    if (next > width_) {
        EndLine();
        return;
    }
    PutBlanks(next - column_);
}

// A character at a time: a line end is too short to be worth a copy's call.
void PrintLayout::EndLine() {
    bytes_ += '\r';
    bytes_ += '\n';
    column_ = 1;
}

void PrintLayout::CrLine() {
    bytes_ += '\r';
    EndLine();
}

void PrintLayout::FormFeed() {
    bytes_ += '\f';
    EndLine();
}

void PrintLayout::Command(std::string_view bytes) {
    bytes_ += bytes;
}

void PrintLayout::Lines(std::string_view laidOut) {
    bytes_ += laidOut;
    column_ = 1;
}

// The next bytes get room like the last ones had, so that a report handing over one
// part at a time does not grow its buffer from nothing each time.
std::string PrintLayout::Take() {
    std::string bytes;
    bytes.swap(bytes_);
    bytes_.reserve(bytes.size());
    return bytes;
}

std::string PrintLayout::TakeFrom(size_t size) {
    std::string bytes = bytes_.substr(size);
    bytes_.resize(size);
    column_ = 1;
    return bytes;
}

}  // namespace core
