#include "invoicing/invoice_store.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <optional>
#include <system_error>
#include <utility>

#include "console/console.h"
#include "console/prompts.h"
#include "console/screen_text.h"
#include "core/change_journal.h"
#include "core/durable_files.h"
#include "core/money.h"
#include "core/numbers.h"
#include "core/texts.h"
#include "customers/record_file.h"
#include "invoicing/group_file.h"
#include "invoicing/invoice.h"
#include "invoicing/invoice_screens.h"

namespace invoicing {

namespace {

namespace fs = std::filesystem;
using customers::Records;
using customers::SlotItem;

// A group file that exists but cannot be read is not an absent one: storing over it
// would drop the other invoices of its group.
struct GroupFile {
    // Missing is a normal start for a store: the first invoice of ten goes on with no bytes and
    // creates the file. Unreadable stops both store and load.
    enum class State { Missing, Read, Unreadable };
    State state = State::Missing;
    std::string bytes;
};

// The result starts as Unreadable and becomes Read once the full size has arrived, so an early
// return on an error cannot pass for a missing or complete file.
GroupFile ReadGroupFile(const std::string& path) {
    std::error_code error;
    const fs::file_status status = fs::status(path, error);
    if (status.type() == fs::file_type::not_found) return {};
    GroupFile file{GroupFile::State::Unreadable, ""};
    if (!fs::is_regular_file(status)) return file;
    // Opened at its end, so that the position is the file's size; a failed open gives -1 and is
    // caught below.
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    const std::streamoff size = in.tellg();
    if (!in || size < 0) return file;
    in.seekg(0);
    file.bytes.resize(static_cast<size_t>(size));
    in.read(file.bytes.data(), size);
    if (in && in.gcount() == size) file.state = GroupFile::State::Read;
    return file;
}

// The number an invoice number text names: 1..999999 in decimal digits.
std::optional<int32_t> NamedNumber(const std::string& text) {
    // The length limit also keeps std::stoi in range, and the empty text would make it throw.
    // Leading zeros pass, so "000123" names 123, while "000000" is refused below as less than 1.
    if (text.empty() || text.size() > 6) return std::nullopt;
    if (!std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    const int32_t number = std::stoi(text);
    if (number < 1) return std::nullopt;
    return number;
}

void RightTrim(std::string& text) {
    // For a text of blanks the search gives npos, and npos + 1 wraps to 0, so the whole text is
    // erased.
    text.erase(text.find_last_not_of(' ') + 1);
}

void ShowStoring() {
    console::ClearScreen();
    console::Locate(12, 25);
    console::Print(" Storing invoice to hard disk ");
}

void ShowRefusal(const std::string& text) {
    console::PlayTune(1);
    console::ShowCentred(text, 14, 15);
    console::PauseSeconds(3);
}

bool RefuseStore(const std::string& reason) {
    ShowRefusal(core::FailureLine(" " + reason + " - NOTHING WAS CHANGED "));
    return false;
}

void ShowNotLoaded(const std::string& text) {
    console::ClearScreen();
    console::Print(text);
    console::PauseSeconds(3);
}

// The totals as the block keeps them; the balance due goes to the slot only.
std::string MakeStoredTexts(Invoice& invoice) {
    const InvoiceTotals& totals = invoice.totals;
    invoice.stored.subtotal = core::NumberText(totals.subtotal, core::Precision::Double);
    invoice.stored.salesTax = core::NumberText(totals.salesTax, core::Precision::Double);
    invoice.stored.total = core::Trimmed(MoneyText(totals.total));
    invoice.stored.amountPaid = core::NumberText(totals.amountPaid, core::Precision::Double);
    return std::string(core::Trimmed(MoneyText(totals.balanceDue)));
}

// Form lines 1..5 starting with "*" take the record's field, cut to this length.
struct CopiedField {
    int line;
    int field;
    size_t length;
};
constexpr std::array<CopiedField, 5> kCopiedFields = {{{1, customers::kDate, std::string::npos},
                                                       {2, customers::kName, 29},
                                                       {3, customers::kCompany, std::string::npos},
                                                       {4, customers::kAddress, std::string::npos},
                                                       {5, customers::kCityStateZip, 21}}};

// The whole line is replaced, including what follows the "*". A name of 35 characters arrives as
// its first 29; npos takes the field uncut.
void CopyFromRecord(Invoice& invoice) {
    const customers::CustomerRecord& record = Records().record;
    for (const CopiedField& copied : kCopiedFields) {
        std::string& line = invoice.form[copied.line];
        if (line.starts_with('*')) line = record.fields[copied.field].substr(0, copied.length);
    }
}

// A new invoice's number becomes the counter, saved at once: a stop before the record
// is written then issues the next number, not this one again. Should the save fail,
// the block's start marker in its group file still keeps the number from being
// issued again, and the record write saves the counter once more.
void AdvanceCounter(Invoice& invoice, int32_t number) {
    // An invoice stored before leaves the counter alone. Its keep-number flag is used up here, so
    // a later store builds the number text from the number again.
    if (!invoice.newInvoice) {
        invoice.keepNumber = false;
        return;
    }
    int32_t& counter = Records().lastInvoiceNumber;
    // A lower number does not turn the counter back: with the counter at 100020, storing 100015
    // leaves 100020.
    counter = std::max(counter, number);
    invoice.newInvoice = false;
    customers::SaveCounters();
}

// The sales tax of the slot is always the positive amount, even for a negative rate.
std::string SlotTaxText(double taxable) {
    std::string text = core::RoundedText(SlotSalesTax(taxable), 2);
    if (text.find('.') == std::string::npos) text += ".00";
    return text;
}

void FillSlot(const Invoice& invoice, const std::string& balanceText) {
    // Without a slot from 1 to 4 the record is left alone, yet the invoice still counts as stored.
    if (invoice.slot < 1 || invoice.slot > 4) return;
    customers::CustomerRecord& record = Records().record;
    customers::SlotText(record, invoice.slot, SlotItem::Number) = invoice.numberText;
    customers::SlotText(record, invoice.slot, SlotItem::Date) = invoice.form[1];
    customers::SlotText(record, invoice.slot, SlotItem::Total) = invoice.stored.total;
    customers::SlotText(record, invoice.slot, SlotItem::Balance) = balanceText;
    customers::SlotText(record, invoice.slot, SlotItem::Tax) = SlotTaxText(invoice.totals.taxable);
}

// The invoice with its form and items cleared, and not read.
void DropInvoice() {
    ClearInvoice();
    Invoice& invoice = CurrentInvoice();
    invoice.itemCount = 0;
    invoice.itemCountText.clear();
    invoice.invoiceRead = false;
}

}  // namespace

int32_t GroupNumber(int32_t invoiceNumber) {
    // The last digit 0 closes a group instead of opening one: 100007 goes back 6 and 100010 goes
    // back 9, both to 100001, while 100011 opens the next group.
    const int32_t digit = invoiceNumber % 10;
    return digit != 0 ? invoiceNumber - (digit - 1) : invoiceNumber - 9;
}

std::string GroupFileName(int32_t invoiceNumber) {
    return std::string(kInvoiceFolder) + "/" + std::to_string(GroupNumber(invoiceNumber));
}

bool NextInvoiceNumber() {
    core::BeginChange(" An invoice number taken was saved. ");
    int32_t& counter = Records().lastInvoiceNumber;
    if (counter == 0) counter = kFirstInvoiceNumber - 1;
    int64_t number = int64_t{counter} + 1;
    std::string path;
    std::string group;  // the bytes of the group file named by path
    for (; number <= kLastInvoiceNumber; ++number) {
        const std::string name = GroupFileName(static_cast<int32_t>(number));
        if (name != path) {
            path = name;
            group = ReadGroupFile(path).bytes;
        }
        if (!HoldsStartMarker(group, StartMarker(std::to_string(number)))) break;
    }
    if (number > kLastInvoiceNumber) {
        core::DropChange();
        ShowRefusal(" INVOICE NUMBERS ARE USED UP TO 999999 - NO NEW INVOICE CAN BE WRITTEN ");
        return false;
    }
    const int32_t last = counter;
    counter = static_cast<int32_t>(number);
    const bool saved = customers::SaveCounters();
    if (!core::EndChangeIf(saved)) {
        counter = last;
        ShowRefusal(
            core::FailureLine(" THE INVOICE COUNTER COULD NOT BE SAVED - NO NEW INVOICE "
                              "CAN BE WRITTEN "));
        return false;
    }
    CurrentInvoice().number = counter;
    CurrentInvoice().blockAsRead.reset();  // a new invoice: nobody else has its block
    return true;
}

bool StoreInvoice() {
    Invoice& invoice = CurrentInvoice();
    ShowInvoiceSummary();
    ShowStoring();
    const std::string balanceText = MakeStoredTexts(invoice);
    if (!invoice.keepNumber) invoice.numberText = std::to_string(invoice.number);
    CopyFromRecord(invoice);
    for (std::string& line : invoice.form) RightTrim(line);
    const std::optional<int32_t> number = NamedNumber(invoice.numberText);
    if (!number) return false;

    const std::string path = GroupFileName(*number);
    GroupFile file = ReadGroupFile(path);
    if (file.state == GroupFile::State::Unreadable)
        return RefuseStore("INVOICE FILE " + path + " COULD NOT BE READ");
    // Under the write lock: an invoice another counter wrote since it was read is not
    // written over from the older copy (told by the caller, once the lock is let go).
    const std::string marker = StartMarker(invoice.numberText);
    invoice.changedElsewhere =
        invoice.blockAsRead && BlockOfGroup(file.bytes, marker) != *invoice.blockAsRead;
    if (invoice.changedElsewhere) return false;
    const std::optional<std::string> rest = RestOfGroup(std::move(file.bytes), marker);
    if (!rest) return RefuseStore("INVOICE " + invoice.numberText + " IS DAMAGED IN " + path);

    invoice.recordNumberText = std::to_string(Records().currentRecord);
    invoice.itemCountText = std::to_string(invoice.itemCount);
    const std::string group = GroupFileText(invoice, *rest);
    if (!core::MakeFolder(std::string(kInvoiceFolder)) || !core::ReplaceFile(path, group))
        return RefuseStore("INVOICE COULD NOT BE WRITTEN TO DISK");
    invoice.blockAsRead = BlockOfGroup(group, marker);
    AdvanceCounter(invoice, *number);
    FillSlot(invoice, balanceText);
    return true;
}

LoadResult LoadInvoice(int32_t invoiceNumber) {
    Invoice& invoice = CurrentInvoice();
    invoice.number = invoiceNumber;
    invoice.numberText = std::to_string(invoiceNumber);
    DropInvoice();
    GroupFile file = ReadGroupFile(GroupFileName(invoiceNumber));
    invoice.blockAsRead = BlockOfGroup(file.bytes, StartMarker(invoice.numberText));
    if (file.state == GroupFile::State::Missing) return LoadResult::NoGroupFile;
    if (file.state == GroupFile::State::Unreadable) {
        ShowNotLoaded("Invoice file " + GroupFileName(invoiceNumber) + " cannot be read.");
        return LoadResult::NotLoaded;
    }
    const BlockRead read =
        ReadInvoiceBlock(std::move(file.bytes), StartMarker(invoice.numberText), invoice);
    if (read == BlockRead::Read) {
        invoice.invoiceRead = true;
        return LoadResult::Loaded;
    }
    DropInvoice();
    ShowNotLoaded(read == BlockRead::NotFound
                      ? "Reached end of file - Couldn't find invoice"
                      : "Invoice " + invoice.numberText + " is damaged and cannot be read.");
    return LoadResult::NotLoaded;
}

}  // namespace invoicing
