// The invoice store: invoice numbers, the group files under "invoice/" that hold ten
// numbers each, and the store and load of the current invoice.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace invoicing {

inline constexpr std::string_view kInvoiceFolder = "invoice";
constexpr int32_t kFirstInvoiceNumber = 100001;
// The slot's number field holds six characters.
constexpr int32_t kLastInvoiceNumber = 999999;

// The number of the group (of ten) the invoice belongs to: 100001..100010 give 100001.
int32_t GroupNumber(int32_t invoiceNumber);
// "invoice/" and the group number.
std::string GroupFileName(int32_t invoiceNumber);

// The current invoice's number: the one after the last issued (the first is 100001),
// passing over any whose block already stands in its group file. It is taken under
// the write lock, the counter read from the disk first and advanced and saved at once,
// so that no other counter issues it; a form abandoned leaves a gap. False, with a
// message, when no number up to 999999 is left or the counter could not be saved.
bool NextInvoiceNumber();

// Shows the summary (its keys wait unless in batch mode), then writes the current
// invoice into its group file and its summary into its slot of the current customer
// record in memory; a new invoice's number becomes the counter, saved at once. The
// caller then writes the record (WriteRecord). False when nothing was stored: the
// number text is empty, or the group file could not be read or written (told on the
// screen); counter, slot and record are then as they were.
bool StoreInvoice();

enum class LoadResult { Loaded, NoGroupFile, NotLoaded };
// The invoice read from its group file into the current invoice, which is cleared
// first; sets the invoice-read flag. NoGroupFile when its file (or the folder) is
// missing, for the caller to tell; NotLoaded, told on the screen, when the invoice is
// not in its file, its block is damaged or the file cannot be read. A failed load
// leaves the invoice cleared and not read, so that nothing of it is stored again.
LoadResult LoadInvoice(int32_t invoiceNumber);

}  // namespace invoicing
