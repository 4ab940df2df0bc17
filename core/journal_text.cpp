// The text of the change journal: one quoted line for what the change tells, one for
// the run record, one for each step, and an end line with the count of steps and a
// checksum, so that a journal cut short or written over a longer one is told apart.
#include "core/journal_text.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/change_journal.h"
#include "core/items.h"

namespace core {

namespace {

namespace fs = std::filesystem;
using Kind = FileStep::Kind;

// Each word opens a line of the journal, except kWas and kMissing, which stand third in a replace
// line. They are written and compared as they are, without escaping, so they must stay free of
// quotes, "%" and control characters; a changed word makes a journal already on disk unreadable.
constexpr std::string_view kChange = "CHANGE", kRun = "RUN", kReplace = "REPLACE", kWrite = "WRITE",
                           kAppend = "APPEND", kEnd = "END", kNone = "NONE", kWas = "WAS",
                           kMissing = "MISSING";
// A digit's place is its value, for writing and for reading back. Only capitals are listed, so
// "%0d" does not read.
constexpr std::string_view kHex = "0123456789ABCDEF";

// --- the text of the journal: items of printable characters, every other byte, the
// double quote and "%" written as "%" and two hex digits ---

std::string Escaped(std::string_view bytes) {
    // CR LF becomes "%0D%0A" and "5%" becomes "5%25". The reserve is only a guess: an item of
    // nothing but escaped bytes takes three times its size.
    std::string text;
    text.reserve(bytes.size() + bytes.size() / 4);
    for (const char c : bytes) {
        // Where char is signed, bytes from 128 on would be negative and index outside kHex below.
        const auto code = static_cast<unsigned char>(c);
        if (code >= ' ' && code < 127 && c != '"' && c != '%') {
            text += c;
        } else {
            text += '%';
            text += kHex[code >> 4];
            text += kHex[code & 15];
        }
    }
    return text;
}

std::optional<int> HexDigit(char c) {
    const size_t at = kHex.find(c);
    if (at == std::string_view::npos) return std::nullopt;
    return static_cast<int>(at);
}

// Undoes Escaped. Characters other than "%" pass unchecked here; for whole lines Items has already
// refused those that are not printable.
std::optional<std::string> Unescaped(std::string_view text) {
    std::string bytes;
    bytes.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            bytes += text[i];
            continue;
        }
        // Both digits must be there: in "A%4" the "%" is at 1 and the size is 3, so the text is
        // refused.
        if (i + 2 >= text.size()) return std::nullopt;
        const auto high = HexDigit(text[i + 1]), low = HexDigit(text[i + 2]);
        if (!high || !low) return std::nullopt;
        // "%E9" gives 14 * 16 + 9 = 233.
        bytes += static_cast<char>(*high * 16 + *low);
        i += 2;
    }
    return bytes;
}

std::optional<int64_t> Offset(std::string_view text) {
    // At most 12 digits: far above any data file, far below what an int64_t holds.
    if (text.empty() || text.size() > 12) return std::nullopt;
    int64_t value = 0;
    for (const char c : text) {
        // Signs and blanks are refused too, so an offset read here is never negative.
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

// StepOf reads these items by position and count, so the two must change together: five items for
// a replace or a write, four for an append, which has no bytes from before.
std::string StepLine(const FileStep& step) {
    switch (step.kind) {
        case Kind::Replace:
            // A file that was missing and one that was empty both give "" as the bytes before;
            // only the third item tells them apart.
            return QuotedLine({std::string(kReplace), Escaped(step.path),
                               std::string(step.before ? kWas : kMissing),
                               Escaped(step.before.value_or("")), Escaped(step.after)});
        case Kind::WriteAt:
            return QuotedLine({std::string(kWrite), Escaped(step.path), std::to_string(step.offset),
                               Escaped(step.before.value_or("")), Escaped(step.after)});
        case Kind::Append:
            return QuotedLine({std::string(kAppend), Escaped(step.path),
                               std::to_string(step.offset), Escaped(step.after)});
    }
    return {};
}

// A line's items; none when it holds a character no journal line holds.
std::optional<std::vector<std::string>> Items(std::string_view line) {
    // The size is tested because a lone quote both starts and ends its line.
    if (!line.starts_with('"') || !line.ends_with('"') || line.size() < 2) return std::nullopt;
    std::vector<std::string> items;
    size_t at = 0;
    while (at < line.size()) {
        if (line[at] != '"') return std::nullopt;
        // The next quote always closes the item, as a quote within the bytes was written as "%22".
        // Items stand back to back, so a comma between two of them fails the test at the next
        // turn.
        const size_t end = line.find('"', at + 1);
        if (end == std::string_view::npos) return std::nullopt;
        const std::string_view item = line.substr(at + 1, end - at - 1);
        if (std::any_of(item.begin(), item.end(), [](char c) {
                return static_cast<unsigned char>(c) < ' ' || static_cast<unsigned char>(c) > 126;
            }))
            return std::nullopt;
        items.emplace_back(item);
        at = end + 1;
    }
    return items;
}

// A journal names the files of the data folder and its invoice folder, nothing above.
bool InDataFolder(const std::string& path) {
    const fs::path named(path);
    if (path.empty() || named.is_absolute()) return false;
    // Folded first, so that a ".." further in counts as well: "A/../../B" becomes "../B" and is
    // refused. This works on the text alone, without asking the disk; the step keeps the path as
    // it was written.
    const fs::path normal = named.lexically_normal();
    return !normal.empty() && *normal.begin() != ".." && normal.has_filename();
}

// Four items are the least a step has, which makes items[1] to items[3] valid before the kind is
// known.
std::optional<FileStep> StepOf(const std::vector<std::string>& items) {
    if (items.size() < 4) return std::nullopt;
    FileStep step;
    const auto path = Unescaped(items[1]);
    if (!path || !InDataFolder(*path)) return std::nullopt;
    step.path = *path;
    std::optional<std::string> after;
    if (items[0] == kReplace && items.size() == 5) {
        step.kind = Kind::Replace;
        after = Unescaped(items[4]);
        const auto before = Unescaped(items[3]);
        if (!before || (items[2] != kWas && items[2] != kMissing)) return std::nullopt;
        if (items[2] == kWas) {
            // Left unset for a missing file, whose bytes before must then be empty: a line that
            // says both is refused.
            step.before = *before;
        } else if (!before->empty()) {
            return std::nullopt;
        }
    } else if ((items[0] == kWrite && items.size() == 5) ||
               (items[0] == kAppend && items.size() == 4)) {
        step.kind = items[0] == kWrite ? Kind::WriteAt : Kind::Append;
        const auto offset = Offset(items[2]);
        if (!offset) return std::nullopt;
        step.offset = *offset;
        after = Unescaped(items.back());
        if (step.kind == Kind::WriteAt) {
            // The bytes before may be fewer than those after, but not more. If the bytes after did
            // not read, they count as none here and the test below refuses the step.
            step.before = Unescaped(items[3]);
            if (!step.before || step.before->size() > after.value_or("").size())
                return std::nullopt;
        }
    } else {
        return std::nullopt;
    }
    if (!after) return std::nullopt;
    step.after = std::move(*after);
    return step;
}

// FNV-1a of the bytes before the end line: a journal written over a longer one and
// stopped part way cannot pass for whole.
std::string Checksum(std::string_view bytes) {
    uint64_t hash = 14695981039346656037ULL;
    for (const char c : bytes) {
        // Without the cast a negative char would also flip the upper bits of the hash.
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ULL;
    }
    std::string text(16, '0');
    // Filled from the last digit, with leading zeros kept: the sum is compared as text and needs
    // its 16 characters.
    for (int i = 15; i >= 0; --i, hash >>= 4) text[i] = kHex[hash & 15];
    return text;
}

}  // namespace

std::string NoChangeLine() {
    return QuotedLine({std::string(kNone)});
}

std::optional<std::vector<std::string>> LineItems(std::string_view line) {
    return Items(line);
}

std::string EscapedItem(std::string_view bytes) {
    return Escaped(bytes);
}

std::optional<std::string> UnescapedItem(std::string_view text) {
    return Unescaped(text);
}

// ParseChangeJournal relies on this order of lines. The run line is left out when there are no
// items, since one with the word alone would be refused.
std::string JournalText(const ChangeJournal& journal) {
    std::string text = QuotedLine({std::string(kChange), Escaped(journal.told)});
    if (!journal.run.empty()) {
        std::vector<std::string> items{std::string(kRun)};
        for (const std::string& item : journal.run) items.push_back(Escaped(item));
        text += QuotedLine(items);
    }
    for (const FileStep& step : journal.steps) text += StepLine(step);
    // The sum covers all lines so far with their CR LF, the same bytes the parser takes up to the
    // start of the end line.
    return text +
           QuotedLine({std::string(kEnd), std::to_string(journal.steps.size()), Checksum(text)});
}

JournalRead ParseChangeJournal(std::string_view bytes) {
    JournalRead read;
    if (bytes.empty()) return read;
    // Set ahead, so that each early return below means damage. The journal may then be partly
    // filled: the state must be looked at before it is used.
    read.state = JournalRead::State::Damaged;
    bool first = true, runMayFollow = false;
    // Only lines closed by CR LF are taken; a tail without one ends the loop and leaves the
    // journal damaged.
    for (size_t at = 0, end; (end = bytes.find(kLineEnd, at)) != std::string_view::npos;
         at = end + kLineEnd.size()) {
        const auto items = Items(bytes.substr(at, end - at));
        if (!items || items->empty()) return read;
        // Accepted on the first line only, whatever bytes follow it.
        if (first && items->size() == 1 && (*items)[0] == kNone) {
            read.state = JournalRead::State::None;
            return read;
        }
        if (first) {
            const bool kind = (*items)[0] == kChange;
            const auto told = items->size() == 2 && kind ? Unescaped((*items)[1]) : std::nullopt;
            if (!told) return read;
            read.journal.told = *told;
            first = false;
            // Holds for one line: the next one clears it, whatever it is, so a run record behind a
            // step goes to StepOf and is refused.
            runMayFollow = true;
            continue;
        }
        // The run record follows the first line, or there is none.
        if (std::exchange(runMayFollow, false) && (*items)[0] == kRun && items->size() > 1) {
            for (size_t i = 1; i < items->size(); ++i) {
                const auto item = Unescaped((*items)[i]);
                if (!item) return read;
                read.journal.run.push_back(*item);
            }
            continue;
        }
        if ((*items)[0] == kEnd) {
            // What follows the end line is left from a longer journal before.
            const bool whole = items->size() == 3 &&
                               (*items)[1] == std::to_string(read.journal.steps.size()) &&
                               (*items)[2] == Checksum(bytes.substr(0, at));
            // Count and sum must both agree; a journal without steps can be whole too, with "0" as
            // its count.
            if (whole) read.state = JournalRead::State::Read;
            return read;
        }
        std::optional<FileStep> step = StepOf(*items);
        if (!step) return read;
        read.journal.steps.push_back(std::move(*step));
    }
    return read;
}

}  // namespace core
