// The text of an invoice group file: up to ten invoice blocks of quoted items, the one
// stored last first, the others after it on one line. A block runs from its start
// marker (character 255 and the invoice number text) to its end marker (255 alone).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "invoicing/invoice.h"

namespace invoicing {

inline constexpr std::string_view kEndMarker = "\xff";
std::string StartMarker(std::string_view numberText);

// The group file as a store writes it: the invoice's block, then the rest of the group
// (if any) on one line. Double quotes in form lines and descriptions are written as
// character 127.
std::string GroupFileText(const Invoice& invoice, std::string_view rest);

// Every item of the group file except the block(s) of the start marker, each quoted
// again, back to back. Nothing when a block of that marker has no end marker: keeping
// the items behind it as the rest would lose the invoices they belong to.
std::optional<std::string> RestOfGroup(std::string content, std::string_view startMarker);

// The items of the block(s) of the start marker, each quoted again, back to back: the
// invoice itself, whatever line ends and neighbours a store of its group gave it.
// Empty when the group holds no such block.
std::string BlockOfGroup(std::string content, std::string_view startMarker);

// Whether the start marker stands as an item of the group file.
bool HoldsStartMarker(std::string content, std::string_view startMarker);

enum class BlockRead { Read, NotFound, Damaged };
// The block of the start marker read into the invoice: form lines cut and padded to
// their widths, character 127 read as a double quote. Damaged when a count is not a
// number within its place (30 items, 25 entries) or the end marker is not where the
// counts say; the invoice then holds part of the block.
BlockRead ReadInvoiceBlock(std::string content, std::string_view startMarker, Invoice& invoice);

}  // namespace invoicing
