// The two whole shops: the sample shop with its invoices, payments and ledger, and
// the benchmarks' large folder.
#include <string>
#include <string_view>

#include "core/money.h"
#include "core/numbers.h"
#include "customers/customer_index.h"
#include "customers/record_file.h"
#include "generation.h"
#include "invoicing/invoice.h"
#include "invoicing/invoice_screens.h"
#include "invoicing/invoice_store.h"
#include "receivables/ledger_file.h"
#include "shop/field_headings.h"
#include "shop/settings_files.h"
#include "shop_generator.h"

namespace shop_generator {

namespace {

using customers::Records;
using invoicing::CurrentInvoice;
using invoicing::Invoice;

constexpr int kLargeDeletedEvery = 20;
constexpr int kLargeHistoryCycle = 100;
// The first of each pair of records one customer fills; the aging customer's is one.
constexpr int kSharedAccounts[] = {41, 81, 121, kAgingCustomerRecord};

struct Charge {
    std::string_view description;
    std::string_view amount;  // "*": not taxed
};
constexpr Charge kCharges[] = {{"PICKUP AND DELIVERY", "15.00*"},
                               {"HOUSE CALL", "35.00"},
                               {"ESTIMATE FEE", "20.00"},
                               {"SHIPPING TO FACTORY SERVICE", "12.50*"},
                               {"CLEAN AND CHECK", "25.00"}};
constexpr std::string_view kLabourHours[] = {"1", "1.5", "2"};
constexpr std::string_view kMethods[] = {"CASH", "VISA", "MASTERCARD", "CHECK"};

// A part of the sample stock, never the service code or the deleted item.
inventory::StockRecord PartInStock(std::mt19937& random) {
    int n = 0;
    do n = Between(random, 2, kSampleStockItems);
    while (n % kDeletedStockItem == 0 || inventory::IsServiceCode(StockItem(n)));
    return StockItem(n);
}

std::string Trimmed(std::string text) {
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

void AddItem(Invoice& invoice, const std::string& quantity, const inventory::StockRecord& item,
             std::string_view taxMark) {
    invoice.items[++invoice.itemCount] = {quantity, Trimmed(item.itemNumber) + std::string(taxMark),
                                          Trimmed(item.description),
                                          core::NumberText(item.unitPrice)};
}

// The form of a bench repair: the record's name and address copied ("*"), parts from
// stock, mostly the bench labour (not taxed), now and then charges of the form.
void FillInvoice(std::mt19937& random, const core::CivilTime& date) {
    Invoice& invoice = CurrentInvoice();
    invoice.form[1] = DateText(date);
    for (int line = 2; line <= 5; ++line) invoice.form[line] = "*";
    if (random() % 4 == 0) invoice.form[6] = "5.00";
    for (int charge = 0, charges = Between(random, 0, 2); charge < charges; ++charge) {
        const Charge& chosen = Pick(random, kCharges);
        invoice.form[7 + 2 * charge] = std::string(chosen.description);
        invoice.form[8 + 2 * charge] = std::string(chosen.amount);
    }
    invoice.form[17] = "ALL REPAIRS GUARANTEED 90 DAYS";
    if (random() % 3 == 0) invoice.form[18] = "CUSTOMER NOTIFIED BY PHONE";
    invoice.itemCount = 0;
    for (int part = 0, parts = Between(random, 1, 3); part < parts; ++part)
        AddItem(invoice, std::to_string(Between(random, 1, 2)), PartInStock(random), "");
    if (random() % 4 != 0)  // item 1 is the bench labour
        AddItem(invoice, std::string(Pick(random, kLabourHours)), StockItem(1), "*");
    invoice.itemCountText = std::to_string(invoice.itemCount);
}

// A new invoice of the current record in its first free slot, stored as invoice
// entry stores it, and the record written.
bool StoreNewInvoice(std::mt19937& random, const core::CivilTime& date) {
    Invoice& invoice = CurrentInvoice();
    invoicing::ClearInvoice();
    invoice.slot = invoicing::FindFreeSlot();
    if (invoice.slot == 0 || !invoicing::NextInvoiceNumber()) return false;
    invoice.newInvoice = true;
    invoice.keepNumber = false;
    FillInvoice(random, date);
    invoicing::ShowInvoiceHeader();
    return invoicing::StoreInvoice() && customers::WriteRecord();
}

// A payment ("P") or debit ("D") on the invoice just stored, as the posting makes it.
bool Post(std::string_view type, double amount, const core::CivilTime& date,
          const std::string& method) {
    Invoice& invoice = CurrentInvoice();
    const std::string text = core::RoundedText(amount, 2);
    invoice.entries[++invoice.entryCount] = {std::string(type), (type == "D" ? "-" : "") + text,
                                             EntryDate(date), method};
    invoice.entryCountText = std::to_string(invoice.entryCount);
    invoice.keepNumber = true;
    invoicing::ShowInvoiceHeader();
    return invoicing::StoreInvoice() && customers::WriteRecord() &&
           receivables::AppendLedgerEntry(invoice.entryCount);
}

std::string Method(std::mt19937& random) {
    std::string method(Pick(random, kMethods));
    return method == "CHECK" ? "CHECK #" + Digits(random, 4) : method;
}

double BalanceDue() {
    return CurrentInvoice().totals.balanceDue;
}

// Invoice k of the shop's history. The first twelve are paid in the twelve months up
// to this one, so that each has its ledger file; the third is paid by a check that
// comes back. The others are aged over all five classes, paid in part, in full or not.
bool BillHistory(std::mt19937& random, int k) {
    if (k < 12) {
        const core::CivilTime paid = MonthsAgo(k);
        if (!StoreNewInvoice(random, DaysBefore(paid, 12))) return false;
        const double amount = BalanceDue();
        if (!Post("P", amount, paid, Method(random))) return false;
        return k != 2 || Post("D", amount, DaysBefore(paid, -5), "RETURNED CHECK - NSF");
    }
    static constexpr int kAges[][2] = {{0, 30}, {31, 60}, {61, 90}, {91, 120}, {121, 240}};
    const int age = Between(random, kAges[k % 5][0], kAges[k % 5][1]);
    if (!StoreNewInvoice(random, DaysAgo(age))) return false;
    const core::CivilTime paid = DaysAgo(Between(random, 0, age));
    switch (k % 3) {
        case 1:
            return Post("P", static_cast<int>(BalanceDue() / 2), paid, Method(random));
        case 2:
            return Post("P", BalanceDue(), paid, Method(random));
        default:
            return true;
    }
}

void SelectRecord(int recordNumber) {
    Records().currentRecord = recordNumber;
    customers::ReadRecord();
}

// Record r + 1 becomes the second record of record r's customer, as a clone makes it.
bool ShareAccount(int r) {
    SelectRecord(r);
    customers::CustomerRecord record = Records().record;
    record.summary = {};
    Records().currentRecord = r + 1;
    Records().record = record;
    return customers::WriteRecord();
}

// The delete of the record entry screen.
bool DeleteCustomer(int r) {
    Records().currentRecord = r;
    Records().record = {};
    Records().record.fields[customers::kAccount] = "~";
    Records().record.fields[customers::kName] = "~";
    customers::FreeEntry(r);
    return customers::WriteRecord();
}

bool MakeAgingCustomer(std::mt19937& random) {
    SelectRecord(kAgingCustomerRecord);
    Records().record.fields[customers::kName] = std::string(kAgingCustomerName);
    Records().record.fields[customers::kCompany] = std::string(kAgingCustomerCompany);
    if (!customers::WriteRecord() || !ShareAccount(kAgingCustomerRecord)) return false;
    for (size_t i = 0; i < kAgingCustomerDays.size(); ++i) {
        // The fifth invoice goes to the second record: the first is full.
        SelectRecord(kAgingCustomerRecord + (i < 4 ? 0 : 1));
        if (!StoreNewInvoice(random, DaysAgo(kAgingCustomerDays[i]))) return false;
    }
    return Post("P", static_cast<int>(BalanceDue() / 3), DaysAgo(20), "CHECK #2291");
}

// About half the customers: one to three invoices, all four slots at every tenth, and
// the second record of a shared account one more.
int InvoicesOf(int r) {
    for (int first : kSharedAccounts)
        if (r == first + 1) return 1;
    if (r % 2 == 0) return 0;
    return r % 10 == 1 ? 4 : 1 + r % 3;
}

bool MakeSampleInvoices() {
    std::mt19937 random(1984);
    int k = 0;
    for (int r = 1; r <= kSampleCustomers; ++r) {
        if (r == kDeletedCustomerRecord || r == kAgingCustomerRecord ||
            r == kAgingCustomerRecord + 1)
            continue;
        for (int n = InvoicesOf(r); n > 0; --n) {
            SelectRecord(r);
            if (!BillHistory(random, k++)) return false;
        }
    }
    return MakeAgingCustomer(random);
}

// The sample's history over every customer of the large shop, its first hundred
// invoices over and over: as many invoices, payments and ledger entries per customer,
// and each of the twelve months with its share of the payments.
bool MakeLargeInvoices() {
    std::mt19937 random(1984);
    int k = 0;
    for (int r = 1; r <= kLargeCustomers; ++r) {
        for (int n = InvoicesOf(r); n > 0; --n) {
            SelectRecord(r);
            if (!BillHistory(random, k++ % kLargeHistoryCycle)) return false;
        }
    }
    return true;
}

}  // namespace

bool MakeSettings(const std::string& folder) {
    Generation generation(folder);
    if (!generation.Entered()) return false;
    shell::ResetSettings();
    shell::Settings& settings = shell::ProgramSettings();
    settings.companyHeader = {"", "BLUFF CITY TV & ELECTRONICS", "1418 W. MAIN STREET",
                              "PEORIA, ILLINOIS 61606", "(309) 555-0188"};
    settings.closingRemark = "THANK YOU FOR YOUR BUSINESS - PLEASE CALL AGAIN!";
    customers::HeadingTable& headings = customers::FieldHeadings();
    for (int i = 1; i <= customers::kHeadingCount; ++i)
        headings[i] = customers::kDefaultFieldHeadings[i];
    return shell::SaveCompanyHeader() && shell::SaveScreenColour(27) &&
           shell::SaveTaxRate("0.06") && shell::SaveClosingRemark() && shell::SavePageSize(66, 0) &&
           shell::SaveFieldHeadings();
}

bool MakeSampleShop(const std::string& folder) {
    Generation generation(folder);
    // Inside, the folder is the working directory.
    const std::string here = ".";
    if (!generation.Entered() || !MakeSettings(here) ||
        !MakeStock(here, kSampleStockItems, kDeletedStockItem) ||
        !MakeCustomers(here, kSampleCustomers) || !MakeTips(here, kSampleTips))
        return false;
    for (int first : kSharedAccounts) {
        if (first != kAgingCustomerRecord && !ShareAccount(first)) return false;
    }
    return DeleteCustomer(kDeletedCustomerRecord) && MakeSampleInvoices() && customers::SaveIndex();
}

bool MakeLargeShop(const std::string& folder) {
    Generation generation(folder);
    const std::string here = ".";
    return generation.Entered() && MakeSettings(here) && MakeCustomers(here, kLargeCustomers) &&
           MakeStock(here, kLargeStockItems, kLargeDeletedEvery) && MakeTips(here, kLargeTips) &&
           MakeLargeInvoices() && customers::SaveIndex();
}

}  // namespace shop_generator
