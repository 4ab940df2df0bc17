// The invoice print of a full invoice (30 items, 25 entries) loaded from its group
// file, the printer a sink, beside its fair baseline in the same run: the group file
// read, the same bytes laid out with std::to_chars and written to the same sink.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>

#include "counting_printer.h"
#include "customers/record_file.h"
#include "fair_baseline.h"
#include "invoicing/group_file.h"
#include "invoicing/invoice.h"
#include "invoicing/invoice_printing.h"
#include "invoicing/invoice_store.h"
#include "shop/settings_files.h"
#include "support/data_folder.h"
#include "support/headless.h"

namespace {

using namespace invoicing;

constexpr int32_t kNumber = 100001;

// Every form line, item and entry in use.
Invoice FullInvoice() {
    Invoice invoice;
    invoice.number = kNumber;
    invoice.numberText = std::to_string(kNumber);
    for (int i = 1; i <= kFormLines; ++i)
        invoice.form[i] = std::string(std::min(kFormWidths[i], 20), char('A' + i % 26));
    invoice.form[6] = "40";
    invoice.recordNumberText = "2";
    invoice.stored = {"1234.56", "74.0736", "1308.63", "250"};
    for (int i = 1; i <= kMaxItems; ++i)
        invoice.items[i] = {std::to_string(i % 7 + 1), "PART-NUMBER-" + std::to_string(i),
                            "DESCRIPTION OF PART " + std::to_string(i), "1019.95"};
    invoice.itemCount = kMaxItems;
    for (int i = 1; i <= kMaxEntries; ++i)
        invoice.entries[i] = {"P", "110.25", "07-04-26", "CHECK " + std::to_string(i)};
    invoice.entryCount = kMaxEntries;
    return invoice;
}

struct Shop {
    Shop() {
        InstallPrinter(printer);
        platform.SetPauseScreensNoted(false);
        headless::PrepareDataFolder(folder, {headless::Customer("33001", "ADAMS,ANN"),
                                             headless::Customer("33002", "BAKER,BOB")});
        folder.Write(GroupFileName(kNumber), GroupFileText(FullInvoice(), ""));
        shell::ResetSettings();
        customers::ResetCustomers(100);
        customers::LoadCounters();
        customers::Records().currentRecord = 2;
        customers::ReadRecord();
    }
    CountingPrinter printer;  // outlives the platform that it stands in for
    headless::WorkFolder folder;
    headless::Platform platform;
};

// Loaded and printed once; N at "Print again?".
void LoadAndPrint(benchmark::State& state, Shop& shop) {
    if (LoadInvoice(kNumber) != LoadResult::Loaded) state.SkipWithError("not loaded");
    ComputeInvoiceTotals();
    shop.platform.Keys({headless::key::Enter, 'N'});
    if (!PrintInvoice()) state.SkipWithError("not printed");
}

void BM_InvoicePrint(benchmark::State& state) {
    Shop shop;
    ReportAgainstFairBaseline(
        state, {GroupFileName(kNumber)}, shop.printer, [] {}, [&] { LoadAndPrint(state, shop); });
}
BENCHMARK(BM_InvoicePrint)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
