// A group file of any bytes under "invoice/": two of its invoices loaded. A load either
// fills the invoice within its places (30 items, 25 entries, form lines at their
// widths, no line end in any text) or leaves it cleared and not read. An invoice that
// loads is stored back and loads again the same, or its store is refused (another
// block of its number without an end) and the file is left as it was.
#include <string>
#include <string_view>

#include "core/items.h"
#include "customers/record_file.h"
#include "invoicing/invoice.h"
#include "invoicing/invoice_screens.h"
#include "invoicing/invoice_store.h"
#include "support.h"
#include "support/headless.h"

namespace {

using invoicing::CurrentInvoice;
using invoicing::Invoice;
using invoicing::LoadResult;

constexpr int32_t kFirst = 100001;
constexpr int32_t kLast = 100010;  // the same group

template <typename Check>
bool AllTexts(const Invoice& invoice, Check&& check) {
    for (int i = 1; i <= invoicing::kFormLines; ++i) {
        if (!check(invoice.form[i])) return false;
    }
    for (const invoicing::CodeItem& item : invoice.items) {
        if (!check(item.quantity) || !check(item.code) || !check(item.description) ||
            !check(item.price))
            return false;
    }
    for (const invoicing::AccountEntry& entry : invoice.entries) {
        if (!check(entry.type) || !check(entry.amount) || !check(entry.date) ||
            !check(entry.method))
            return false;
    }
    return true;
}

bool WellFormed(const Invoice& invoice) {
    for (int i = 1; i <= invoicing::kFormLines; ++i) {
        if (invoice.form[i].size() != static_cast<size_t>(invoicing::kFormWidths[i])) return false;
    }
    return invoice.invoiceRead && invoice.itemCount >= 0 &&
           invoice.itemCount <= invoicing::kMaxItems && invoice.entryCount >= 0 &&
           invoice.entryCount <= invoicing::kMaxEntries &&
           AllTexts(invoice, [](const std::string& text) { return !fuzz::HasLineEnd(text); });
}

bool Dropped(const Invoice& invoice) {
    return !invoice.invoiceRead && invoice.itemCount == 0 && invoice.entryCount == 0 &&
           AllTexts(invoice, [](const std::string& text) { return text.empty(); });
}

// Texts a store writes back as they were read: no double quote (a text of another
// installation may hold one where the group file cannot keep it) and no form line
// 1..5 starting with "*" (the store copies the record's field into it).
bool StoresAsRead(const Invoice& invoice) {
    for (int i = 1; i <= 5; ++i) {
        if (invoice.form[i].starts_with('*')) return false;
    }
    return AllTexts(invoice,
                    [](const std::string& text) { return text.find('"') == std::string::npos; });
}

bool SameTexts(const Invoice& a, const Invoice& b) {
    if (a.form != b.form || a.itemCount != b.itemCount || a.entryCount != b.entryCount)
        return false;
    for (int i = 1; i <= a.itemCount; ++i) {
        const invoicing::CodeItem &x = a.items[i], &y = b.items[i];
        if (x.quantity != y.quantity || x.code != y.code || x.description != y.description ||
            x.price != y.price)
            return false;
    }
    for (int i = 1; i <= a.entryCount; ++i) {
        const invoicing::AccountEntry &x = a.entries[i], &y = b.entries[i];
        if (x.type != y.type || x.amount != y.amount || x.date != y.date || x.method != y.method)
            return false;
    }
    return true;
}

bool Load(int32_t number) {
    const LoadResult result = invoicing::LoadInvoice(number);
    fuzz::Expect(result == LoadResult::Loaded ? WellFormed(CurrentInvoice())
                                              : Dropped(CurrentInvoice()));
    return result == LoadResult::Loaded;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static headless::Platform platform;  // the messages pause on its clock
    // What the platform keeps of earlier runs would grow into a leak report.
    platform.pauseScreens.clear();
    platform.tunes.clear();
    customers::ResetCustomers(10);
    customers::Records().currentRecord = 1;
    invoicing::BatchMode() = true;
    CurrentInvoice() = Invoice{};
    fuzz::WriteInput(invoicing::GroupFileName(kFirst), fuzz::Bytes(data, size));
    Load(kFirst);
    if (!Load(kLast) || !StoresAsRead(CurrentInvoice())) return 0;

    const Invoice loaded = CurrentInvoice();
    const std::string path = invoicing::GroupFileName(kLast);
    const std::string before = core::ReadWholeFile(path);
    CurrentInvoice().keepNumber = true;
    invoicing::ShowInvoiceHeader();
    if (!invoicing::StoreInvoice()) {
        fuzz::Expect(core::ReadWholeFile(path) == before);
        return 0;
    }
    fuzz::Expect(Load(kLast) && SameTexts(CurrentInvoice(), loaded));
    return 0;
}
