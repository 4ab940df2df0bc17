/*
 * Turns an invoice into the quoted items of a group file and back, and picks blocks out of such a
 * file by their markers. GroupFileText writes the items in the order in which ReadBlock takes
 * them, so a change to one needs the same change in the other. The functions that take a group's
 * content walk it forward once with an item reader and keep nothing between calls. What
 * RestOfGroup returns has the form GroupFileText takes as its rest.
 */
#include "invoicing/group_file.h"

#include <algorithm>
#include <utility>

#include "core/items.h"

namespace invoicing {

namespace {

// Room for a block of full texts, so that it is written without growing.
constexpr size_t kBlockSize = 8192;

// A double quote in a form line or a description is kept in the file as 127.
constexpr char kQuoteInFile = '\x7f';

std::string FileText(std::string text) {
    std::replace(text.begin(), text.end(), '"', kQuoteInFile);
    return text;
}

// The way back is not exact: a character 127 that was already in the text before it was stored
// also comes back as a double quote.
std::string TextFromFile(std::string text) {
    std::replace(text.begin(), text.end(), kQuoteInFile, '"');
    return text;
}

// The swap is one character for one, so the width set by the resize still holds after it.
std::string FormLine(std::string text, int width) {
    text.resize(width, ' ');
    return TextFromFile(std::move(text));
}

// A count stands alone in its item: decimal digits (blanks around them allowed) no
// larger than the places the invoice has.
std::optional<int> Count(const std::string& text, int largest) {
    // Blanks are skipped at the two ends only: " 12 " gives 12, "1 2" fails at the inner blank,
    // and an empty or all-blank text gives no count.
    const size_t first = text.find_first_not_of(' ');
    const size_t last = text.find_last_not_of(' ');
    if (first == std::string::npos) return std::nullopt;
    int count = 0;
    for (size_t i = first; i <= last; ++i) {
        if (text[i] < '0' || text[i] > '9') return std::nullopt;
        count = count * 10 + (text[i] - '0');
        // Tested after each digit, so a long run of digits cannot overflow the int. With 30 as the
        // largest, "31" fails at its second digit while "007" passes as 7.
        if (count > largest) return std::nullopt;
    }
    return count;
}

// Moves the reader past the first item equal to the marker; false at the end.
bool FindItem(core::ItemReader& reader, std::string_view marker) {
    // The marker itself is consumed, so the caller's next read gives the item right behind it.
    while (!reader.AtEnd()) {
        if (reader.NextItemView() == marker) return true;
    }
    return false;
}

// Expects the reader just behind the start marker. Fields are overwritten as they are read, and
// items and entries above the counts keep what they held before.
bool ReadBlock(core::ItemReader& reader, Invoice& invoice) {
    for (int i = 1; i <= kFormLines; ++i)
        invoice.form[i] = FormLine(reader.NextItem(), kFormWidths[i]);
    invoice.recordNumberText = reader.NextItem();
    invoice.stored.subtotal = reader.NextItem();
    invoice.stored.salesTax = reader.NextItem();
    invoice.stored.total = reader.NextItem();
    invoice.stored.amountPaid = reader.NextItem();
    invoice.itemCountText = reader.NextItem();
    const std::optional<int> items = Count(invoice.itemCountText, kMaxItems);
    // The count tells where the entries begin, so nothing behind a bad one can be placed. The
    // limit is also the last index of the array, which keeps the loop below inside it.
    if (!items) return false;
    invoice.itemCount = *items;
    for (int i = 1; i <= invoice.itemCount; ++i) {
        CodeItem& item = invoice.items[i];
        item.quantity = reader.NextItem();
        item.code = reader.NextItem();
        item.description = TextFromFile(reader.NextItem());
        item.price = reader.NextItem();
    }
    invoice.entryCountText = reader.NextItem();
    const std::optional<int> entries = Count(invoice.entryCountText, kMaxEntries);
    if (!entries) return false;
    invoice.entryCount = *entries;
    for (int i = 1; i <= invoice.entryCount; ++i) {
        AccountEntry& entry = invoice.entries[i];
        entry.type = reader.NextItem();
        entry.amount = reader.NextItem();
        entry.date = reader.NextItem();
        entry.method = reader.NextItem();
    }
    // A count that does not match the lines written leaves some other item here, which exposes the
    // shift.
    return reader.NextItem() == kEndMarker;
}

}  // namespace

// The number text must not be empty, or the start marker would equal the end marker.
std::string StartMarker(std::string_view numberText) {
    return std::string(kEndMarker) + std::string(numberText);
}

std::string GroupFileText(const Invoice& invoice, std::string_view rest) {
    std::string text;
    text.reserve(kBlockSize + rest.size() + core::kLineEnd.size());
    core::AppendQuotedLine(text, {StartMarker(invoice.numberText)});
    for (int i = 1; i <= kFormLines; ++i) core::AppendQuotedLine(text, {FileText(invoice.form[i])});
    const StoredTotals& stored = invoice.stored;
    core::AppendQuotedLine(text, {invoice.recordNumberText, stored.subtotal, stored.salesTax,
                                  stored.total, stored.amountPaid});
    // The clamped count is both written and used for the loop, so the two agree: an itemCount of
    // 35 writes "30" and 30 lines, and -1 writes "0" and none. The invoice's itemCountText is not
    // consulted.
    const int items = std::clamp(invoice.itemCount, 0, kMaxItems);
    core::AppendQuotedLine(text, {std::to_string(items)});
    for (int i = 1; i <= items; ++i) {
        const CodeItem& item = invoice.items[i];
        core::AppendQuotedLine(text,
                               {item.quantity, item.code, FileText(item.description), item.price});
    }
    const int entries = std::clamp(invoice.entryCount, 0, kMaxEntries);
    core::AppendQuotedLine(text, {std::to_string(entries)});
    for (int i = 1; i <= entries; ++i) {
        const AccountEntry& entry = invoice.entries[i];
        core::AppendQuotedLine(text, {entry.type, entry.amount, entry.date, entry.method});
    }
    core::AppendQuotedLine(text, {kEndMarker});
    if (!rest.empty()) text.append(rest).append(core::kLineEnd);
    return text;
}

std::optional<std::string> RestOfGroup(std::string content, std::string_view startMarker) {
    std::string rest;
    rest.reserve(content.size());
    core::ItemReader reader(std::move(content));
    while (!reader.AtEnd()) {
        const std::string_view item = reader.NextItemView();
        // With the items S1 a E S2 b E and S1 as the marker, S1 makes FindItem swallow a and E,
        // and then S2, b and E are copied. The end markers of other blocks are thus kept as
        // ordinary items.
        if (item != startMarker) {
            rest.append(1, '"').append(item).append(1, '"');
        } else if (!FindItem(reader, kEndMarker)) {
            return std::nullopt;
        }
    }
    // An empty text means that the group holds no other items, which differs from the nullopt
    // above.
    return rest;
}

std::string BlockOfGroup(std::string content, std::string_view startMarker) {
    std::string block;
    core::ItemReader reader(std::move(content));
    // The search goes on behind each block, so a marker that occurs twice yields both blocks.
    while (FindItem(reader, startMarker)) {
        block.append(1, '"').append(startMarker).append(1, '"');
        // A block without an end marker runs to the end of the content here, where RestOfGroup
        // gives up.
        while (!reader.AtEnd()) {
            const std::string_view item = reader.NextItemView();
            block.append(1, '"').append(item).append(1, '"');
            if (item == kEndMarker) break;
        }
    }
    return block;
}

// Whole items are compared, so the marker of 1234 is not found in that of 12345.
bool HoldsStartMarker(std::string content, std::string_view startMarker) {
    core::ItemReader reader(std::move(content));
    return FindItem(reader, startMarker);
}

// Only the first block of the marker is read, and NotFound leaves the invoice untouched.
BlockRead ReadInvoiceBlock(std::string content, std::string_view startMarker, Invoice& invoice) {
    core::ItemReader reader(std::move(content));
    if (!FindItem(reader, startMarker)) return BlockRead::NotFound;
    return ReadBlock(reader, invoice) ? BlockRead::Read : BlockRead::Damaged;
}

}  // namespace invoicing
