#include "lists/mailing_labels.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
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
#include "platform/key_codes.h"
#include "shop/last_search.h"
#include "shop/printing.h"

namespace lists {

namespace {

namespace key = console::key;
using customers::IndexEntry;

constexpr int kLabelLines = 6;
// The fields of a label in their printed order; the account number may be left out.
constexpr std::array<int, 5> kLabelFields = {customers::kAccount, customers::kName,
                                             customers::kCompany, customers::kAddress,
                                             customers::kCityStateZip};

struct Label {
    std::string name;  // NAME as read, trailing blanks included: a repeat gets no label
    std::string text;  // as it is printed
};

struct Pass {
    int count = 0;
    bool printerFailed = false;
};

// The two initials and the first two bytes of the account as the index image stores
// it (the low-order ones), compared as unsigned codes: one customer's records sit
// together, equal keys in index order.
void SortIndex() {
    std::vector<IndexEntry>& entries = customers::Index().entries;
    console::SortRecords(&entries[1], customers::Records().topRecord, 0, sizeof(IndexEntry),
                         offsetof(IndexEntry, key), 4);
    customers::RenewPositions();
}

// Six lines whatever the label holds: its fields with text, trimmed, then empty lines.
std::string LabelText(const customers::CustomerRecord& record, bool noAccount,
                      core::PrintLayout& layout) {
    int lines = 0;
    for (size_t i = noAccount ? 1 : 0; i < kLabelFields.size(); ++i) {
        const std::string_view line = core::Trimmed(record.fields[kLabelFields[i]]);
        if (line.empty()) continue;
        layout.Line(line);
        ++lines;
    }
    for (; lines < kLabelLines; ++lines) layout.EndLine();
    return layout.Take();
}

// The labels of the marked records in use (a deleted record's entry is free), by
// record number. They are read in record order, in one pass over the file: the
// sorted index would read it in no order at all.
std::vector<std::optional<Label>> ReadLabels(bool noAccount) {
    customers::RecordFileState& records = customers::Records();
    const int top = records.topRecord;
    std::vector<std::optional<Label>> labels(top + 1);
    const std::vector<IndexEntry>& entries = customers::Index().entries;
    for (int p = 1; p <= top; ++p) {
        const IndexEntry& entry = entries[p];
        if (entry.key[0] != customers::kFreeMark && entry.recordNumber <= top &&
            IsMarked(entry.recordNumber))
            labels[entry.recordNumber].emplace();
    }
    core::PrintLayout layout;
    customers::OpenRecordFile();
    for (int k = 1; k <= top; ++k) {
        if (!labels[k]) continue;
        records.currentRecord = k;
        customers::ReadRecord();
        Label& label = *labels[k];
        label.name = records.record.fields[customers::kName];
        label.text = LabelText(records.record, noAccount, layout);
    }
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

// Read between labels only, so the label being printed is always complete.
bool KeepPrinting() {
    const int16_t code = console::UpperCaseKey(console::ReadTypedKeyNoWait());
    if (code == key::Esc) return false;
    if (code == 'P') console::ReadTypedKey();
    return true;
}

// A record whose NAME repeats that of the label printed just before it gets none;
// a blank NAME repeats nobody's.
Pass PrintLabels(bool noAccount) {
    console::Locate(12, 10);
    console::PrintLine("Now printing labels...");
    const std::vector<std::optional<Label>> labels = ReadLabels(noAccount);
    const std::vector<IndexEntry>& entries = customers::Index().entries;
    Pass pass;
    std::string_view previousName;
    for (int p = 1; p < static_cast<int>(labels.size()) && KeepPrinting(); ++p) {
        const int number = entries[p].recordNumber;
        if (number < 1 || number >= static_cast<int>(labels.size()) || !labels[number]) continue;
        const Label& label = *labels[number];
        if (label.name == previousName && !core::Trimmed(label.name).empty()) continue;
        if (!shell::SendToPrinter(label.text)) {
            pass.printerFailed = true;
            break;
        }
        ++pass.count;
        previousName = label.name;
    }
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
