#include "lists/mailing_labels.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "console/console.h"
#include "console/keys.h"
#include "console/prompts.h"
#include "console/screen_text.h"
#include "core/numbers.h"
#include "core/print_zones.h"
#include "core/texts.h"
#include "customers/customer_index.h"
#include "customers/record_file.h"
#include "lists/search_screens.h"
#include "platform/input.h"
#include "platform/key_codes.h"
#include "platform/print_block.h"
#include "shop/last_search.h"
#include "shop/printing.h"

namespace lists {

namespace {

namespace key = console::key;
using customers::IndexEntry;

constexpr int kLabelLines = 6;
constexpr std::string_view kLineEnd = "\r\n";
// The fields of a label in their printed order; the account number may be left out.
constexpr std::array<int, 5> kLabelFields = {customers::kAccount, customers::kName,
                                             customers::kCompany, customers::kAddress,
                                             customers::kCityStateZip};

// A label as it is printed, with the NAME it was made from as read (upper case, the
// 19 characters with their trailing blanks): a repeat gets no label.
struct Label {
    bool marked = false;
    std::array<char, customers::kFieldWidths[customers::kName]> name{};
    size_t start = 0;  // where its text lies in the pass's texts
    size_t length = 0;
};

struct Labels {
    std::vector<Label> byRecord;  // by record number
    std::string texts;            // every label's text, one after the other
};

struct Pass {
    int count = 0;  // the labels the printer took
    int held = 0;   // those in the block, not handed to it yet
    bool printerFailed = false;
};

// The two initials and the first two bytes of the account as the index image stores
// it (the low-order ones), compared as unsigned codes: one customer's records sit
// together, equal keys in index order. The order is that of SortRecords, a key of 4
// bytes and stable; each key is packed with its position above it into one number,
// which sorts as fast as numbers do.
void SortIndex() {
    std::vector<IndexEntry>& entries = customers::Index().entries;
    const int top =
        std::min<int>(customers::Records().topRecord, static_cast<int>(entries.size()) - 1);
    std::vector<uint64_t> order(static_cast<size_t>(std::max(top, 0)));
    for (int p = 1; p <= top; ++p) {
        unsigned char key[4];
        std::memcpy(key, entries[p].key, 2);
        std::memcpy(key + 2, &entries[p].account, 2);
        const uint64_t packed = uint64_t{key[0]} << 24 | uint64_t{key[1]} << 16 |
                                uint64_t{key[2]} << 8 | uint64_t{key[3]};
        order[p - 1] = packed << 32 | static_cast<uint32_t>(p);
    }
    std::sort(order.begin(), order.end());
    const std::vector<IndexEntry> before(entries.begin(), entries.begin() + top + 1);
    for (int p = 1; p <= top; ++p) entries[p] = before[order[p - 1] & 0xFFFFFFFF];
    customers::RenewPositions();
}

// Six lines whatever the label holds: its fields with text, trimmed and in upper case
// as ReadRecord reads them, then empty lines. The blanks trimmed are the same either
// side of the upper-casing, so only the bytes printed are upper-cased, in place.
void AppendLabelText(std::string& texts, std::string_view stored, bool noAccount) {
    int lines = 0;
    for (size_t i = noAccount ? 1 : 0; i < kLabelFields.size(); ++i) {
        const std::string_view line = core::Trimmed(customers::FieldOf(stored, kLabelFields[i]));
        if (line.empty()) continue;
        const size_t start = texts.size();
        core::AppendPrintable(texts, line);
        std::transform(texts.begin() + static_cast<ptrdiff_t>(start), texts.end(),
                       texts.begin() + static_cast<ptrdiff_t>(start), core::UpperCase);
        texts += kLineEnd;
        ++lines;
    }
    for (; lines < kLabelLines; ++lines) texts += kLineEnd;
}

// The labels of the marked records in use (a deleted record's entry is free), by
// record number. They are read in record order, in one pass over the file: the
// sorted index would read it in no order at all. The working copy is left holding
// the record read last, as reading each into it would.
Labels ReadLabels(bool noAccount) {
    const int top = customers::Records().topRecord;
    Labels labels;
    labels.byRecord.resize(static_cast<size_t>(top) + 1);
    const std::vector<IndexEntry>& entries = customers::Index().entries;
    for (int p = 1; p <= top; ++p) {
        const IndexEntry& entry = entries[p];
        if (entry.key[0] != customers::kFreeMark && entry.recordNumber <= top &&
            IsMarked(entry.recordNumber))
            labels.byRecord[entry.recordNumber].marked = true;
    }
    customers::OpenRecordFile();
    int last = 0;
    for (int k = 1; k <= top; ++k) {
        Label& label = labels.byRecord[k];
        if (!label.marked) continue;
        const std::string_view stored = customers::ReadStoredRecord(k);
        const std::string_view name = customers::FieldOf(stored, customers::kName);
        std::transform(name.begin(), name.end(), label.name.begin(), core::UpperCase);
        label.start = labels.texts.size();
        AppendLabelText(labels.texts, stored, noAccount);
        label.length = labels.texts.size() - label.start;
        last = k;
    }
    ReadLastScanned(last);
    customers::CloseRecordFile();
    return labels;
}

// The alignment screen; false on Esc, which leaves for the main menu (without it a
// printer that never becomes ready would keep the user here).
bool AskAlignment(bool& noAccount) {
    console::ClearScreen();
    console::ShowCentred("Be sure labels are aligned. and follow prompt below.", 15, 10);
    console::Locate(15, 1);
    console::Print("                        BE SURE printer is on-line ");
    console::Locate(16, 1);
    console::Print("      Press 'D' to delete account #'s on labels - any key to continue...");
    console::ShowCentred(" Press <Esc> for Main Menu ", 15, 18);
    const int16_t code = console::UpperCaseKey(console::ReadTypedKey());
    if (code == key::Esc) return false;
    noAccount = code == 'D';
    return true;
}

// False when the user cancelled the wait for the printer.
bool StartPass() {
    console::ClearScreen();
    console::ShowCentred(" Press 'P' Pause / <Esc> Abort. ", 15, 24);
    int ready = 0;
    console::WaitForPrinter(ready);
    if (ready) return true;
    console::PlayTune(2);
    return false;
}

// The labels held handed to the printer; false when it did not take them.
bool Hand(platform::PrintBlock& block, Pass& pass) {
    if (!platform::FlushPrint(block)) return false;
    pass.count += std::exchange(pass.held, 0);
    return true;
}

// One more label into the block, which goes to the printer once full.
bool Add(platform::PrintBlock& block, Pass& pass, std::string_view text) {
    ++pass.held;
    if (!platform::AddToPrint(block, text)) return false;
    if (block.bytes.empty()) pass.count += std::exchange(pass.held, 0);
    return true;
}

// Read between labels only, so the label being printed is always complete, and only
// when a look is due. The labels before a pause are printed before it waits.
bool KeepPrinting(platform::KeyLooks& looks, platform::PrintBlock& block, Pass& pass) {
    if (!platform::LookDue(looks)) return true;
    const int16_t code = console::UpperCaseKey(console::ReadTypedKeyNoWait());
    if (code == key::Esc) return false;
    if (code == 'P') {
        if (!Hand(block, pass)) pass.printerFailed = true;
        console::ReadTypedKey();
        looks = {};  // the time paused has passed: the next look is due
    }
    return true;
}

// A record whose NAME repeats that of the label printed just before it gets none;
// a blank NAME repeats nobody's. The labels go to the printer a block at a time.
Pass PrintLabels(bool noAccount) {
    console::Locate(12, 10);
    console::PrintLine("Now printing labels...");
    const Labels labels = ReadLabels(noAccount);
    const std::vector<Label>& byRecord = labels.byRecord;
    const std::vector<IndexEntry>& entries = customers::Index().entries;
    const std::string_view texts = labels.texts;
    Pass pass;
    platform::PrintBlock block;
    platform::KeyLooks looks;
    const Label* previous = nullptr;
    for (int p = 1; p < static_cast<int>(byRecord.size()); ++p) {
        if (!KeepPrinting(looks, block, pass) || pass.printerFailed) break;
        const int number = entries[p].recordNumber;
        if (number < 1 || number >= static_cast<int>(byRecord.size()) || !byRecord[number].marked)
            continue;
        const Label& label = byRecord[number];
        const std::string_view name(label.name.data(), label.name.size());
        if (previous && previous->name == label.name && !core::Trimmed(name).empty()) continue;
        if (!Add(block, pass, texts.substr(label.start, label.length))) {
            pass.printerFailed = true;
            break;
        }
        previous = &label;
    }
    if (!pass.printerFailed && !Hand(block, pass)) pass.printerFailed = true;
    shell::NamePrintJob("labels");
    if (!shell::FinishPrintJob()) pass.printerFailed = true;
    return pass;
}

bool AskAgain(const Pass& pass) {
    console::PrintLine(core::PrintedNumber(pass.count) + " labels were printed.");
    if (pass.printerFailed) {
        console::PlayTune(1);
        console::PrintLine(" PRINTER ERROR - THE LABELS WERE NOT PRINTED WHOLE. ");
    }
    customers::Records().currentRecord = 0;
    console::PrintLine();
    console::Print("Print same label(s) again? (Y/N)");
    return console::UpperCaseKey(console::ReadTypedKey()) == 'Y';
}

}  // namespace

void PrintMailingLabels() {
    console::ClearScreen();
    console::ShowCentred(" Sorting... Please Wait...", 15, 9);
    SortIndex();
    bool noAccount = false;
    while (AskAlignment(noAccount)) {
        // Each pass prints the same labels in the same order; a cancelled printer
        // wait goes back to the alignment screen.
        while (StartPass()) {
            if (!AskAgain(PrintLabels(noAccount))) return;
        }
    }
}

}  // namespace lists
