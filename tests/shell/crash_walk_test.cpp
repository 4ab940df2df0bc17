// A stop at every file step: the main program runs on a prepared data folder and is
// stopped, as a crash stops it, before and after each write, sync and rename it makes.
// A restart on the same folder must find whole files holding their old or their new
// contents, every confirmed record intact and every record found by the look-ups.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <concepts>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <optional>
#include <ostream>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "core/change_journal.h"
#include "core/items.h"
#include "core/money.h"
#include "core/numbers.h"
#include "customers/customer_index.h"
#include "customers/record_file.h"
#include "inventory/stock_file.h"
#include "invoicing/group_file.h"
#include "invoicing/invoice.h"
#include "invoicing/invoice_entry.h"
#include "invoicing/invoice_screens.h"
#include "invoicing/invoice_store.h"
#include "invoicing/line_items.h"
#include "platform/real_devices.h"
#include "receivables/monthly_interest.h"
#include "receivables/payment_posting.h"
#include "shell/main_program.h"
#include "shell/soft_keys.h"
#include "shop/settings_files.h"
#include "support/data_folder.h"
#include "support/file_faults.h"
#include "support/headless.h"

namespace shell {
namespace {

namespace fs = std::filesystem;
namespace key = headless::key;
using customers::kRecordLength;
using headless::Customer;
using Fault = headless::FaultyFiles::Fault;

constexpr const char* kCode = "482";
const std::string kRecordFile(customers::kRecordFile);
const std::string kCodeFile = "dontread.dta";
const std::string kFolderSync = "sync the folder";
const std::string kInvoiceFolder(invoicing::kInvoiceFolder);
const std::string kInvoiceFolderSync = "sync " + kInvoiceFolder;
const std::string kChangeJournal(core::kChangeJournalFile);

// The files of fixed-length records, written in place a record at a time: each record
// is judged on its own.
struct RecordFile {
    std::string name;
    size_t length;
};
const RecordFile kCustomers{kRecordFile, kRecordLength};
const RecordFile kStock{std::string(inventory::kStockFile), inventory::kStockRecordLength};

// --- Data folders ---

// The files of a data folder by name, those of the invoice folder as "invoice/NAME";
// a missing file is absent.
using Folder = std::map<std::string, std::string>;

void ReadFiles(const fs::path& from, const std::string& prefix, Folder& folder) {
    for (const auto& entry : fs::directory_iterator(from)) {
        const std::string name = prefix + entry.path().filename().string();
        if (name == kInvoiceFolder) {
            ReadFiles(entry.path(), name + "/", folder);
        } else {
            folder[name] = core::ReadWholeFile(entry.path().string());
        }
    }
}

Folder ReadFolder() {
    Folder folder;
    ReadFiles(".", "", folder);
    return folder;
}

void WriteFolder(const Folder& folder) {
    for (const auto& entry : fs::directory_iterator(".")) fs::remove_all(entry.path());
    for (const auto& [name, bytes] : folder) {
        if (name.starts_with(kInvoiceFolder + "/")) fs::create_directory(kInvoiceFolder);
        std::ofstream(name, std::ios::binary) << bytes;
    }
}

// A file's bytes, with "absent" told apart from empty.
std::optional<std::string> FileIn(const Folder& folder, const std::string& name) {
    const auto at = folder.find(name);
    if (at == folder.end()) return std::nullopt;
    return at->second;
}

// Record r of "record.dta" (or another record file); absent beyond its end.
std::optional<std::string> RecordIn(const Folder& folder, int r,
                                    const RecordFile& records = kCustomers) {
    const std::optional<std::string> file = FileIn(folder, records.name);
    const size_t at = size_t(r - 1) * records.length;
    if (!file || file->size() < at + records.length) return std::nullopt;
    return file->substr(at, records.length);
}

int RecordsIn(const Folder& folder, const RecordFile& records = kCustomers) {
    const std::optional<std::string> file = FileIn(folder, records.name);
    return file ? static_cast<int>(file->size() / records.length) : 0;
}

std::string Trimmed(std::string_view text) {
    const size_t end = text.find_last_not_of(' ');
    return std::string(text.substr(0, end == std::string_view::npos ? 0 : end + 1));
}

// A month's ledger file, "mmyy.dat". Its first append makes it before writing the
// entry, so a stop in between leaves it empty: no entries, as when it was missing.
bool IsLedgerFile(const std::string& name) {
    return name.size() == 8 && name.ends_with(".dat") &&
           std::all_of(name.begin(), name.begin() + 4,
                       [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
}

// A customer field of a record image.
std::string FieldOf(const std::string& record, int field) {
    int offset = 0;
    for (int i = 1; i < field; ++i) offset += customers::kFieldWidths[i];
    return Trimmed(std::string_view(record).substr(offset, customers::kFieldWidths[field]));
}

bool Live(const std::optional<std::string>& record) {
    if (!record) return false;
    const std::string name = FieldOf(*record, customers::kName);
    return !name.empty() && name[0] != customers::kFreeMark;
}

// --- Key scripts ---

using Keys = std::function<void(headless::Platform&)>;

void MenuItem(headless::Platform& p, char letter, int row) {
    p.AltKey(letter);
    for (int r = 1; r < row; ++r) p.Key(key::Down);
    p.Key(key::Enter);
}

void Line(headless::Platform& p, std::string_view text) {
    p.Type(text);
    p.Key(key::Enter);
}

// The record form filled from DATE on, confirmed and written (Esc at the options).
Keys CreateRecord(std::vector<std::string> lines) {
    return [lines](headless::Platform& p) {
        MenuItem(p, 'C', 1);
        for (const std::string& line : lines) Line(p, line);
        p.Keys({key::Esc, 'Y', key::Esc});
    };
}

// The record shown by its number, opened with the code; the name typed over.
Keys RenameRecord(int number, std::string name) {
    return [number, name](headless::Platform& p) {
        MenuItem(p, 'L', 2);
        Line(p, std::to_string(number));
        p.Key(' ');
        Line(p, kCode);
        p.Keys({key::Down, key::Down});
        p.Type(name);
        p.Keys({key::Esc, 'Y', key::Esc});
    };
}

Keys DeleteRecord(int number) {
    return [number](headless::Platform& p) {
        MenuItem(p, 'L', 2);
        Line(p, std::to_string(number));
        p.Key('b');
        Line(p, kCode);
        p.Key('y');
    };
}

void ExitProgram(headless::Platform& p) {
    MenuItem(p, 'E', 1);
    p.Type("Y");
}

// Util row 1: line 1 of the header edited, no further line.
void EditCompanyHeader(headless::Platform& p) {
    MenuItem(p, 'U', 1);
    p.Type("e1");
    Line(p, "ACME TV & RADIO");
    p.Type("n");
}

// Util row 4: the current code, then the new one.
void ChangeCode(headless::Platform& p) {
    MenuItem(p, 'U', 4);
    Line(p, "old one");
    Line(p, "New Code 9");
}

// Util row 3 under the code: heading 9 changed, no other.
void EditFieldHeading(headless::Platform& p) {
    MenuItem(p, 'U', 3);
    Line(p, kCode);
    Line(p, "9");
    Line(p, "phone");
    p.Type("n");
}

// Util row 10: the rate typed over the current one.
void EditTaxRate(headless::Platform& p) {
    MenuItem(p, 'U', 10);
    Line(p, ".075");
}

// F8 over the main menu: the note picked from the list, a word added, saved.
void SaveMemo(headless::Platform& p) {
    p.Keys({key::F8, key::Enter, key::Enter});
    p.Type("more ");
    p.Keys({key::Esc, key::Enter});
}

// iNvty row 2: one new item, every question answered; the menu reopened on iNvty
// is left with Esc.
void AddStockItem(headless::Platform& p) {
    MenuItem(p, 'N', 2);
    for (const char* answer :
         {"KNOB7", "BLACK KNOB", "BIN 4", "07-04-26", "PLASTIC", "2", "3.5", "1.75", "12"})
        Line(p, answer);
    p.Type("n");  // no other item
    p.Key(key::Esc);
}

// iNvty row 5: the code, CAP22 looked up without the list, 5 added to its quantity.
void AddToStockQuantity(headless::Platform& p) {
    MenuItem(p, 'N', 5);
    Line(p, kCode);
    p.Type("n");
    Line(p, "CAP22");
    p.Type(" n");
    p.Key(key::Esc);
    p.Type("a");
    Line(p, "5");
    p.Type("n");  // no other item
    p.Key(key::Esc);
}

// An act that no screen can do yet, called directly before the program starts: the
// keys it types go to the operation it calls, ahead of the program's own.
struct Direct {
    Keys run;
};

// What a scenario does: keys typed into the program, or a direct call.
struct Act {
    template <typename Typed>
    requires std::invocable<Typed, headless::Platform&> Act(Typed typed) : run(std::move(typed)) {}
    Act(Direct call) : run(std::move(call.run)), direct(true) {}
    Keys run;
    bool direct = false;
};

// The record, the stock index and the soft keys as the program has them after a
// look-up.
void OpenRecord(int record) {
    DefineSoftKeys();
    customers::ResetCustomers(100);
    customers::LoadCounters();
    customers::Records().currentRecord = record;
    customers::ReadRecord();
    inventory::ResetStock();
    inventory::IndexStock();
    inventory::SortStockIndex();
}

// Number and free slot, as invoice entry starts an invoice; false when none is left.
bool StartNewInvoice() {
    invoicing::ClearInvoice();
    invoicing::Invoice& invoice = invoicing::CurrentInvoice();
    invoice.newInvoice = true;
    invoice.slot = invoicing::FindFreeSlot();
    if (!invoicing::NextInvoiceNumber()) return false;
    invoice.form[2] = "*";
    return true;
}

void StoreCurrentInvoice() {
    invoicing::BatchMode() = true;
    invoicing::ShowInvoiceHeader();
    invoicing::StoreInvoiceAndRecord();
    invoicing::BatchMode() = false;
}

// A new invoice for the record, stored as invoice entry will store it.
Direct StoreNewInvoice(int record) {
    return {[record](headless::Platform&) {
        OpenRecord(record);
        if (!StartNewInvoice()) return;
        invoicing::Invoice& invoice = invoicing::CurrentInvoice();
        invoice.form[7] = "LABOUR";
        invoice.form[8] = "40";
        StoreCurrentInvoice();
    }};
}

// The invoice of the record's slot A read, as the Invoice menu will read it, and a
// payment or debit typed into the posting: type, amount, date, method, yes, and Enter
// at the invoice summary.
Direct PostToSlotA(int record, char type, std::string amount, std::string method) {
    return {[=](headless::Platform& p) {
        OpenRecord(record);
        const std::string number =
            customers::SlotText(customers::Records().record, 1, customers::SlotItem::Number);
        if (invoicing::LoadInvoice(std::atoi(number.c_str())) != invoicing::LoadResult::Loaded)
            return;
        invoicing::CurrentInvoice().slot = 1;
        p.Key(type);
        p.Type(amount + "\r070426" + method + "\r");
        p.Keys({'Y', key::Enter});
        receivables::PostPaymentOrDebit();
    }};
}

// The record shown by its number and left for the main menu, as the current record.
void LookUpRecord(headless::Platform& p, int number) {
    MenuItem(p, 'L', 2);
    Line(p, std::to_string(number));
    p.Key(key::Esc);
}

// The real spool printer, set to make a PDF file of each job in the data folder.
void PrintToPdfFiles() {
    static platform::SpoolPrinter printer;
    setenv("ORVANE_PRINTER", "pdf:.", 1);
    platform::DeviceSet devices = platform::Devices();
    devices.printer = &printer;
    platform::Install(devices);
}

// Invoice menu row 2 on the record: date, name and a charge, confirmed, no code item,
// stored (Enter at the summary), not paid; printed once to a PDF file when asked for.
Keys EnterInvoice(int record, bool printed = false) {
    return [record, printed](headless::Platform& p) {
        if (printed) PrintToPdfFiles();
        LookUpRecord(p, record);
        MenuItem(p, 'I', 2);
        Line(p, "07-04-26");
        Line(p, "BAKER,BOB");
        for (int line = 3; line <= 6; ++line) p.Key(key::Enter);
        Line(p, "LABOUR");
        Line(p, "40");
        p.Keys({key::Esc, 'Y', key::Enter, key::Enter});
        if (printed)
            p.Keys({'Y', key::Enter, 'N'});  // the paper is in, no second copy
        else
            p.Key('N');
        p.Key('N');
    };
}

// Invoice menu row 1 on the record: slot A read, opened with the code, its company
// line typed over and stored again, neither printed nor paid.
Keys ReEditInvoice(int record) {
    return [record](headless::Platform& p) {
        LookUpRecord(p, record);
        MenuItem(p, 'I', 1);
        p.Key('A');
        Line(p, kCode);
        p.Keys({key::Down, key::Down});
        p.Type("NEW CO");
        p.Keys({key::Esc, 'Y', key::Enter, 'N', 'N'});
    };
}

// Items from stock added to a new invoice of the record: each code with its end key
// and its quantity, at its unit price. False when no number was left.
using StockItems = std::vector<std::tuple<const char*, int16_t, const char*>>;
bool AddStockItems(headless::Platform& p, int record, const StockItems& items) {
    OpenRecord(record);
    if (!StartNewInvoice()) return false;
    for (const auto& [code, end, quantity] : items) {
        p.Type("n");  // no stock list
        p.Type(code);
        p.Key(end);
        p.Type("y");  // its unit price
        Line(p, quantity);
    }
    p.Type("n");
    p.Key(key::Enter);
    invoicing::AddCodeItems(invoicing::ItemsStart::NewInvoice);
    return true;
}

// A new invoice of 3 FUSE1 and 2 LAB1, non-taxable by F9, from stock, stored.
Direct BillStockItems(int record) {
    return {[record](headless::Platform& p) {
        if (AddStockItems(p, record, {{"FUSE1", key::Enter, "3"}, {"LAB1", key::F9, "2"}}))
            StoreCurrentInvoice();
    }};
}

// A new invoice of 4 CAP22 never stored: the next invoice's items give them back first.
Direct TakeStockNeverStored(int record) {
    return {[record](headless::Platform& p) {
        AddStockItems(p, record, {{"CAP22", key::Enter, "4"}});
    }};
}

// Invoice A of the record read back, its lines edited by the keys after the code, and
// stored again.
Direct EditStockItems(int record, std::function<void(headless::Platform&)> edits) {
    return {[record, edits](headless::Platform& p) {
        OpenRecord(record);
        LoadSecurityCode();
        const int32_t number = std::atoi(
            customers::SlotText(customers::Records().record, 1, customers::SlotItem::Number)
                .c_str());
        if (invoicing::LoadInvoice(number) != invoicing::LoadResult::Loaded) return;
        invoicing::Invoice& invoice = invoicing::CurrentInvoice();
        invoice.readLastNumber = number;
        invoice.readLastSlot = 1;
        Line(p, kCode);
        edits(p);
        invoicing::EditCodeItems();
        StoreCurrentInvoice();
    }};
}

// Line 1 to 5 (FUSE1 takes 2 more), line 2 to 0 (LAB1 gets its 2 back).
void ChangeQuantities(headless::Platform& p) {
    Line(p, "1");
    p.Type("qy");
    Line(p, "5");
    p.Key(key::Esc);
    p.Type("y");
    Line(p, "2");
    p.Type("qy");
    Line(p, "0");
    p.Keys({key::Esc, 'n'});
}

// Line 1 from FUSE1 to CAP22: FUSE1 gets its quantity back, CAP22 gives it.
void ChangeItemCode(headless::Platform& p) {
    Line(p, "1");
    p.Type("iy");
    Line(p, "CAP22");
    p.Keys({key::Esc, 'n'});
}

std::string StockRecords() {
    std::string file;
    for (const auto& [code, quantity, notes] :
         {std::tuple{"FUSE1", 10, ""}, {"CAP22", 100, ""}, {"LAB1", 0, "SVC"}}) {
        inventory::StockRecord record;
        record.itemNumber = code;
        record.description = code;
        record.unitPrice = 2;
        record.quantity = static_cast<int16_t>(quantity);
        record.notes = notes;
        const inventory::StockRecordBytes bytes = inventory::EncodeStockRecord(record);
        file.append(bytes.data(), bytes.size());
    }
    return file;
}

// The interest run on the database as start-up loads it, with its index rebuilt: the
// code, a key after the sort, the date, 18 % a year, confirmed. It ends at its closing
// wait for Esc. (Typed into the program, the walk's look at the keyboard between
// customers would take the keys of the acts after it.)
Direct InterestRun(std::string date) {
    return {[date](headless::Platform& p) {
        ResetSettings();
        LoadSecurityCode();
        LoadCompanyHeader();
        customers::ResetCustomers(100);
        customers::LoadCounters();
        customers::RebuildIndex();
        Line(p, kCode);
        p.Key(key::Enter);
        Line(p, date);
        Line(p, "18");
        p.Key('Y');
        try {
            receivables::MonthlyInterestBatch();
        } catch (const headless::ScriptEnded&) {
        }
    }};
}
const Direct kJulyInterest = InterestRun(""), kAugustInterest = InterestRun("08-04-26");

// A customer whose invoice in slot A, of 05-20-26, is past due on the clock's 07-04-26,
// and the invoice as its group file holds it.
std::string PastDueCustomer(const std::string& account, const std::string& name,
                            const std::string& invoice, const std::string& balance) {
    return headless::RecordImage({{1, "01-02-26"}, {2, account}, {3, name}, {20, "0.06"}},
                                 {{1, invoice}, {2, "05-20-26"}, {3, balance}, {4, balance}});
}

std::string InvoiceGroup(const std::string& number, int record, const std::string& amount) {
    invoicing::Invoice invoice;
    invoice.numberText = number;
    invoice.form[1] = "05-20-26";
    invoice.form[7] = "REPAIR";
    invoice.form[8] = amount;
    invoice.recordNumberText = std::to_string(record);
    invoice.stored = {amount, "0", amount, "0"};
    return invoicing::GroupFileText(invoice, "");
}

// Both runs again after a stop, the interest runs leave the customer past due one
// service charge of its interest for each month.
std::vector<std::string> InterestBilledOnce();

// The stock on hand, once the restart has given back what an invoice stopped before
// its store took, is what StockRecords() held less what the stored invoices bill.
std::vector<std::string> StockTakenByStoredInvoices();

// Acct row 3: 100.00 paid on account 33002 by check, printer prompt and N at the end.
void BatchPayment(headless::Platform& p) {
    p.AltKey('I');
    p.Keys({key::Right, key::Down, key::Down, key::Enter});
    p.Key(' ');
    for (const char* line : {"07-04-26", "33002", "100.00", "CK 77"}) Line(p, line);
    p.Keys({' ', 'N'});
}

// The stopped batch payment shown by Acct row 3, finished: Y, printer prompt, N.
void FinishBatchPayment(headless::Platform& p) {
    p.AltKey('I');
    p.Keys({key::Right, key::Down, key::Down, key::Enter, 'Y', ' ', 'N'});
}

// --- Scenarios ---

struct Scenario {
    std::string name;
    std::vector<std::string> records = {};  // the database at the start
    Folder files = {};                      // beside the prepared settings, or in their place
    // Each act ends back at the main menu with its writes confirmed.
    std::vector<Act> acts;
    // The old and the new code of a code change: the stored form is salted, so the
    // file is judged by the codes the restarted program accepts.
    std::vector<std::string> codes = {};
    // What the scenario's own rule finds lost on the folder a stop left.
    std::function<std::vector<std::string>()> afterStop = {};
    // The keys that finish an act its run journal names as stopped: the restarted
    // program must then leave the files the act leaves when it is not stopped.
    Keys finish = {};
};

void PrintTo(const Scenario& scenario, std::ostream* out) {
    *out << scenario.name;
}

const std::vector<std::string> kFiveRecords = {
    Customer("33001", "ADAMS,ANN", "ALPHA CO"), Customer("33002", "BAKER,BOB", "BETA CO"),
    headless::DeletedRecord(), Customer("33004", "DAVIS,DAN", "DELTA CO"),
    Customer("33005", "EVANS,EVE", "ECHO CO")};

const Scenario kScenarios[] = {
    {.name = "record create",
     .records = kFiveRecords,
     .acts = {CreateRecord({"07-04-26", "33100", "FIELD,FAY", "FOXTROT CO"}),
              CreateRecord({"07-04-26", "33200", "GRANT,GUS", "GOLF CO"})}},
    {.name = "record create in an empty folder",
     .acts = {CreateRecord({"07-04-26", "33100", "FIELD,FAY", "FOXTROT CO"})}},
    {.name = "record edit", .records = kFiveRecords, .acts = {RenameRecord(2, "BROWN,BOB")}},
    {.name = "record delete", .records = kFiveRecords, .acts = {DeleteRecord(2), DeleteRecord(5)}},
    // The index the exit saves must hold the entry of a record written before the last.
    {.name = "exit",
     .records = {Customer("33001", "ADAMS,ANN", "ALPHA CO"),
                 Customer("33002", "BAKER,BOB", "BETA CO")},
     .acts = {CreateRecord({"07-04-26", "33100", "FIELD,FAY", "FOXTROT CO"}),
              RenameRecord(2, "BROWN,BOB"), ExitProgram}},
    {.name = "company header", .records = kFiveRecords, .acts = {EditCompanyHeader}},
    {.name = "field heading and tax rate",
     .records = kFiveRecords,
     .acts = {EditFieldHeading, EditTaxRate}},
    {.name = "security code change",
     .records = kFiveRecords,
     .files = {{kCodeFile, "\"old one\"\r\n"}},
     .acts = {ChangeCode},
     .codes = {"old one", "New Code 9"}},
    // The stores run before the start-up, which would make a missing stock file.
    {.name = "invoice store",
     .records = kFiveRecords,
     .files = {{kStock.name, ""}},
     .acts = {StoreNewInvoice(1), StoreNewInvoice(2), StoreNewInvoice(1)}},
    {.name = "invoice entry",
     .records = kFiveRecords,
     .acts = {EnterInvoice(1), EnterInvoice(2), ReEditInvoice(1)}},
    // The PDF file of the printed invoice is whole or not there.
    {.name = "invoice entry printed to a PDF file",
     .records = kFiveRecords,
     .acts = {EnterInvoice(2, true)}},
    // The first posting makes the month's ledger file, the second appends to it.
    {.name = "posting",
     .records = kFiveRecords,
     .files = {{kStock.name, ""}},
     .acts = {StoreNewInvoice(2), PostToSlotA(2, 'P', "30", "CHECK 1234"),
              PostToSlotA(2, 'D', "5", "RETURNED CHECK")}},
    // Each act writes a stock record once at most: a record is judged old or new.
    {.name = "stock items billed and edited",
     .records = kFiveRecords,
     .files = {{kStock.name, StockRecords()}},
     .acts = {BillStockItems(1), EditStockItems(1, ChangeQuantities),
              EditStockItems(1, ChangeItemCode), TakeStockNeverStored(2), BillStockItems(2)},
     .afterStop = StockTakenByStoredInvoices},
    // Through the iNvty screens: a new item behind the last, a quantity changed.
    {.name = "stock maintenance",
     .records = kFiveRecords,
     .files = {{kStock.name, StockRecords()}},
     .acts = {AddStockItem, AddToStockQuantity}},
    {.name = "memo-pad save",
     .records = kFiveRecords,
     .files = {{"NOTES.pad", "first line\r\nsecond line\r\n"}},
     .acts = {SaveMemo}},
    // One bill a run, July's and August's, each invoice stored beside the others of its
    // group; the customer's own invoice is in a group of its own, below the counter.
    {.name = "interest run",
     .records = {PastDueCustomer("33001", "ADAMS,ANN", "100011", "357.75"),
                 Customer("33002", "BAKER,BOB", "BETA CO")},
     .files = {{kStock.name, ""},
               {"invoice/100011", InvoiceGroup("100011", 1, "357.75")},
               {std::string(customers::kCountersFile), "\"2\"\r\n\"100020\"\r\n"}},
     .acts = {kJulyInterest, kAugustInterest},
     .afterStop = InterestBilledOnce},
    // Two invoices of 40 paid by 100.00: two postings and 20 to "Credit.act".
    {.name = "batch payment",
     .records = kFiveRecords,
     .files = {{kStock.name, ""}, {"Credit.act", "\r\r\nOLD ENTRY\r\r\n"}},
     .acts = {StoreNewInvoice(2), StoreNewInvoice(2), BatchPayment},
     .finish = FinishBatchPayment},
};

// --- Running the program in a child process ---

struct ChildRun {
    int status = -1;  // the exit code, -1 when a signal ended it
    std::string output;
};

// The body runs in a child process of its own, so that each run starts the program
// afresh and a stop ends only the child; what it returns comes back through a pipe.
ChildRun RunInChild(const std::function<std::string()>& body) {
    int channel[2];
    if (pipe(channel) != 0) return {};
    std::fflush(stdout);
    const pid_t pid = fork();
    if (pid == 0) {
        close(channel[0]);
        alarm(30);  // a program that never runs out of keys ends here
        const std::string output = body();
        const ssize_t written = write(channel[1], output.data(), output.size());
        _exit(written == static_cast<ssize_t>(output.size()) ? 0 : 1);
    }
    close(channel[1]);
    ChildRun run;
    char buffer[4096];
    for (ssize_t got; (got = read(channel[0], buffer, sizeof buffer)) > 0;)
        run.output.append(buffer, static_cast<size_t>(got));
    close(channel[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// The main program in direct mode, past the title and welcome screens, then the keys;
// it ends when they run out or the program exits.
void RunProgram(headless::Platform& platform, const std::vector<Act>& acts) {
    platform.SetMouse(false);
    for (const Act& act : acts)
        if (act.direct) act.run(platform);
    platform.Keys({key::Enter, key::Enter});
    for (const Act& act : acts)
        if (!act.direct) act.run(platform);
    try {
        RunMainProgram({});
    } catch (const headless::ScriptEnded&) {
    }
}

std::vector<std::string> InterestBilledOnce() {
    const ChildRun run = RunInChild([] {
        headless::Platform platform;
        RunProgram(platform, {kJulyInterest, kAugustInterest});
        return std::string();
    });
    std::vector<std::string> losses;
    if (run.status != 0) losses.push_back("the interest run again did not end");
    const Folder folder = ReadFolder();
    const std::string counters = FileIn(folder, "toprec.dta").value_or("");
    const int top =
        std::min(std::atoi(counters.substr(counters.empty() ? 0 : 1).c_str()), RecordsIn(folder));
    std::map<std::string, std::vector<std::string>> charges;  // by account and date
    for (int r = 1; r <= top; ++r) {
        const std::string record = *RecordIn(folder, r);
        if (!FieldOf(record, 19).starts_with("service charge")) continue;
        const std::string number = Trimmed(record.substr(customers::kCustomerPartLength, 6));
        const auto group = FileIn(folder, invoicing::GroupFileName(std::atoi(number.c_str())));
        if (!group || !invoicing::HoldsStartMarker(*group, invoicing::StartMarker(number)))
            losses.push_back("service charge " + number + " is not in its group file");
        charges[FieldOf(record, customers::kAccount) + " " + FieldOf(record, customers::kDate)]
            .push_back(Trimmed(record.substr(customers::kCustomerPartLength + 22, 8)));
    }
    const std::map<std::string, std::vector<std::string>> expected = {{"33001 07-04-26", {"5.37"}},
                                                                      {"33001 08-04-26", {"5.37"}}};
    if (charges != expected) {
        std::string held;
        for (const auto& [bill, amounts] : charges)
            held += " " + bill + " x" + std::to_string(amounts.size());
        losses.push_back("the service charges held are" + held + ", not one a month");
    }
    return losses;
}

// What the restarted program found: whether it reached the main menu, its top of
// database, the invoice number it issues next, and a '1' or '0' for each look-up and
// each code.
struct Restart {
    bool atMenu = false;
    int top = 0;
    int32_t nextInvoice = 0;
    std::string found;
    std::string accepted;
};

struct LookUp {
    std::string entry;
    int record;
};

bool Finds(const LookUp& lookUp) {
    customers::Index().searchStarted = false;
    while (customers::FindNextMatch(lookUp.entry)) {
        if (customers::Records().currentRecord == lookUp.record) return true;
    }
    return false;
}

// Each live record by its name and by its account.
std::vector<LookUp> LookUpsOf(const Folder& folder) {
    std::vector<LookUp> lookUps;
    for (int r = 1; r <= RecordsIn(folder); ++r) {
        const std::optional<std::string> record = RecordIn(folder, r);
        if (!Live(record)) continue;
        lookUps.push_back({FieldOf(*record, customers::kName), r});
        lookUps.push_back({FieldOf(*record, customers::kAccount), r});
    }
    return lookUps;
}

// The look-ups are those of the folder as the start-up leaves it, a stopped change
// finished.
Restart RestartOn(const std::vector<std::string>& codes) {
    const ChildRun run = RunInChild([&] {
        headless::Platform platform;
        RunProgram(platform, {});
        std::ostringstream out;
        const bool atMenu = platform.Row(23).find("To start the menu") != std::string::npos;
        invoicing::NextInvoiceNumber();
        out << atMenu << ' ' << customers::Records().topRecord << ' '
            << invoicing::CurrentInvoice().number << '\n';
        for (const LookUp& lookUp : LookUpsOf(ReadFolder())) out << Finds(lookUp);
        out << '\n';
        for (const std::string& code : codes) out << SecurityCodeMatches(code);
        return out.str();
    });
    Restart restart;
    std::istringstream in(run.output);
    std::string menuAndTop;
    std::getline(in, menuAndTop);
    std::istringstream(menuAndTop) >> restart.atMenu >> restart.top >> restart.nextInvoice;
    std::getline(in, restart.found);
    std::getline(in, restart.accepted);
    return restart;
}

// --- Another counter on the folder ---

// What another counter held once its next change was made after the stop: whether it
// finished what the stopped program left (no journal stands), and, for one that ran
// alongside, its top of database and a '1' or '0' for each look-up of the folder as
// it then stood.
struct OtherCounter {
    bool ran = false;
    bool finished = false;
    int top = 0;
    std::string found;
};

// The other counter's change after the stop and what it then sees, reported as
// OtherCounter reads it.
std::string ChangeAtTheOtherCounter(bool looks) {
    core::BeginChange(" another counter's change ");
    core::EndChange();
    std::ostringstream out;
    out << !core::JournalStands() << ' ';
    if (!looks) return out.str();
    // As a screen looks before it shows a record: what the stop left is read again.
    core::LookBeforeShowing();
    out << customers::Records().topRecord << '\n';
    for (const LookUp& lookUp : LookUpsOf(ReadFolder())) out << Finds(lookUp);
    return out.str();
}

OtherCounter ReadOtherCounter(const ChildRun& run) {
    OtherCounter other;
    other.ran = run.status == 0;
    std::istringstream in(run.output);
    in >> other.finished >> other.top;
    in >> other.found;
    return other;
}

// A counter started on the folder before the stop: its start-up made, it waits for its
// next key while the other program runs and stops, then goes on at Resume.
class CounterAlongside {
  public:
    CounterAlongside() {
        int go[2], report[2];
        if (pipe(go) != 0) return;
        if (pipe(report) != 0) {
            close(go[0]);
            close(go[1]);
            return;
        }
        std::fflush(stdout);
        pid_ = fork();
        if (pid_ == 0) {
            close(go[1]);
            close(report[0]);
            alarm(30);
            _exit(Run(go[0], report[1]));
        }
        close(go[0]);
        close(report[1]);
        go_ = go[1];
        report_ = report[0];
        char ready = 0;
        started_ = pid_ > 0 && read(report_, &ready, 1) == 1 && ready == 'r';
    }
    CounterAlongside(const CounterAlongside&) = delete;
    CounterAlongside& operator=(const CounterAlongside&) = delete;
    ~CounterAlongside() {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        if (go_ >= 0) close(go_);
        if (report_ >= 0) close(report_);
    }

    bool Started() const { return started_; }

    OtherCounter Resume() {
        ChildRun run;
        const char go = 'g';
        if (started_ && write(go_, &go, 1) == 1) {
            char buffer[4096];
            for (ssize_t got; (got = read(report_, buffer, sizeof buffer)) > 0;)
                run.output.append(buffer, static_cast<size_t>(got));
        }
        int status = 0;
        waitpid(pid_, &status, 0);
        pid_ = -1;
        run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return ReadOtherCounter(run);
    }

  private:
    static int Run(int go, int report) {
        headless::Platform platform;
        RunProgram(platform, {});
        char key = 'r';
        if (write(report, &key, 1) != 1 || read(go, &key, 1) != 1) return 1;
        const std::string seen = ChangeAtTheOtherCounter(true);
        return write(report, seen.data(), seen.size()) == static_cast<ssize_t>(seen.size()) ? 0 : 1;
    }

    pid_t pid_ = -1;
    int go_ = -1, report_ = -1;
    bool started_ = false;
};

// --- The rules between the files ---

// A payment or debit as the invoice and the ledger both name it.
using EntryKey = std::tuple<std::string, std::string, std::string, std::string>;

struct StoredInvoice {
    std::string group;  // the file that holds it
    invoicing::Invoice invoice;
};

// Every block of every group file, by its number text; a number met twice is told.
std::map<std::string, StoredInvoice> InvoicesIn(const Folder& folder,
                                                std::vector<std::string>& losses) {
    std::map<std::string, StoredInvoice> invoices;
    for (const auto& [name, bytes] : folder) {
        if (!name.starts_with(kInvoiceFolder + "/") || name.ends_with(".tmp")) continue;
        core::ItemReader reader(bytes);
        while (!reader.AtEnd()) {
            const std::string item = reader.NextItem();
            if (item.size() < 2 || item[0] != '\xff') continue;
            const std::string number = item.substr(1);
            StoredInvoice stored{name, {}};
            if (invoicing::ReadInvoiceBlock(bytes, item, stored.invoice) !=
                invoicing::BlockRead::Read)
                losses.push_back("invoice " + number + " of " + name + " cannot be read");
            if (!invoices.emplace(number, stored).second)
                losses.push_back("invoice " + number + " stands twice in the group files");
        }
    }
    return invoices;
}

// The entries of the ledger files, three lines of three items each.
std::map<EntryKey, int> LedgerEntriesIn(const Folder& folder) {
    std::map<EntryKey, int> entries;
    for (const auto& [name, bytes] : folder) {
        if (!IsLedgerFile(name)) continue;
        core::ItemReader reader(bytes);
        while (!reader.AtEnd()) {
            std::vector<std::string> items;
            for (int i = 0; i < 9; ++i) items.push_back(reader.NextItem());
            ++entries[{items[4], items[0], items[2], items[3]}];
        }
    }
    return entries;
}

double PaidOn(const invoicing::Invoice& invoice) {
    double paid = 0;
    for (int e = 1; e <= invoice.entryCount; ++e)
        paid += core::RoundTo(core::TextToNumber(invoice.entries[e].amount), 2);
    return paid;
}

// The rules a change that spans several files must keep whole: each slot names an
// invoice of its group files and shows its balance; each payment and debit stands once
// in its ledger and no ledger entry stands without it; no invoice stands without its
// slot or twice; the counters reach what the files hold.
std::vector<std::string> CrossFileLosses(const Folder& folder) {
    std::vector<std::string> losses;
    std::map<std::string, StoredInvoice> invoices = InvoicesIn(folder, losses);
    std::set<std::string> slotted;
    int lastLive = 0;
    for (int r = 1; r <= RecordsIn(folder); ++r) {
        const std::string record = *RecordIn(folder, r);
        if (Live(record)) lastLive = r;
        for (int slot = 1; slot <= 4; ++slot) {
            const int offset = customers::kCustomerPartLength + 30 * (slot - 1);
            const std::string number = Trimmed(record.substr(offset, 6));
            if (core::TextToNumber(number) == 0) continue;
            const std::string where =
                "slot " + std::string(1, char('A' + slot - 1)) + " of record " + std::to_string(r);
            if (!slotted.insert(number).second)
                losses.push_back("invoice " + number + " is named by two slots");
            const auto stored = invoices.find(number);
            if (stored == invoices.end()) {
                losses.push_back(where + " names invoice " + number + ", in no group file");
                continue;
            }
            const invoicing::Invoice& invoice = stored->second.invoice;
            const double owed =
                core::RoundTo(core::TextToNumber(invoice.stored.total) - PaidOn(invoice), 2);
            const double shown = core::TextToNumber(record.substr(offset + 22, 8));
            if (std::abs(owed - shown) > 0.004)
                losses.push_back(where + " shows a balance of " +
                                 Trimmed(record.substr(offset + 22, 8)) + ", its invoice " +
                                 number + " owes " + core::RoundedText(owed, 2));
        }
    }
    std::map<EntryKey, int> ledger = LedgerEntriesIn(folder);
    int32_t highest = 0;
    for (const auto& [number, stored] : invoices) {
        highest = std::max(highest, static_cast<int32_t>(std::atoi(number.c_str())));
        if (!slotted.contains(number))
            losses.push_back("invoice " + number + " of " + stored.group + " is in no slot");
        const invoicing::Invoice& invoice = stored.invoice;
        for (int e = 1; e <= invoice.entryCount; ++e) {
            const invoicing::AccountEntry& entry = invoice.entries[e];
            int& count = ledger[{number, entry.date, entry.amount, entry.method}];
            if (count != 1)
                losses.push_back("entry " + std::to_string(e) + " of invoice " + number +
                                 " stands " + std::to_string(count) + " times in the ledger");
            count = 0;
        }
    }
    for (const auto& [key, count] : ledger)
        if (count > 0)
            losses.push_back("a ledger entry names a payment invoice " + std::get<0>(key) +
                             " does not hold");
    core::ItemReader counters(FileIn(folder, std::string(customers::kCountersFile)).value_or(""));
    const double top = core::TextToNumber(counters.NextItem());
    const double last = core::TextToNumber(counters.NextItem());
    if (top < lastLive)
        losses.push_back("toprec.dta holds a top of " + core::RoundedText(top, 0) +
                         ", below record " + std::to_string(lastLive));
    if (last < highest)
        losses.push_back("toprec.dta holds a last invoice below invoice " +
                         std::to_string(highest));
    return losses;
}

std::vector<std::string> StockTakenByStoredInvoices() {
    const Folder folder = ReadFolder();
    std::map<std::string, double> onHand = {{"FUSE1", 10}, {"CAP22", 100}};
    std::vector<std::string> losses;
    for (const auto& [number, stored] : InvoicesIn(folder, losses)) {
        const invoicing::Invoice& invoice = stored.invoice;
        for (int i = 1; i <= invoice.itemCount; ++i) {
            const auto item = onHand.find(Trimmed(invoice.items[i].code));
            if (item != onHand.end()) item->second -= core::TextToNumber(invoice.items[i].quantity);
        }
    }
    for (int r = 1; r <= RecordsIn(folder, kStock); ++r) {
        inventory::StockRecordBytes bytes{};
        const std::string record = *RecordIn(folder, r, kStock);
        std::copy(record.begin(), record.end(), bytes.begin());
        const inventory::StockRecord stock = inventory::DecodeStockRecord(bytes);
        const auto item = onHand.find(Trimmed(stock.itemNumber));
        if (item != onHand.end() && item->second != stock.quantity)
            losses.push_back("rule broken: " + item->first + " has " +
                             std::to_string(stock.quantity) + " on hand, the invoices leave " +
                             core::RoundedText(item->second, 0));
    }
    return losses;
}

// --- The walk ---

// The steps a run logged, one a line, the data folder's own sync named as such.
std::vector<std::string> StepsOf(const std::string& output) {
    const std::string folderSync = "sync " + fs::current_path().filename().string();
    std::vector<std::string> steps;
    std::istringstream lines(output);
    for (std::string step; std::getline(lines, step);)
        steps.push_back(step == folderSync ? kFolderSync : step);
    return steps;
}

// A group file is named by digits alone; it lies in the invoice folder.
std::string FolderSyncAfter(const std::string& renamed) {
    const bool group = std::all_of(renamed.begin(), renamed.end(), [](char c) {
        return std::isdigit(static_cast<unsigned char>(c));
    });
    return group ? kInvoiceFolderSync : kFolderSync;
}

// What a power cut would punish and a stop cannot show: a file written is synced
// before any other step, and a rename is followed by the sync of its folder.
std::vector<std::string> OutOfOrder(const std::vector<std::string>& log) {
    std::vector<std::string> faults;
    std::string unsynced;    // the file written last, until it is synced
    std::string folderSync;  // due after a rename
    for (const std::string& step : log) {
        std::istringstream words(step);
        std::string verb, file, target;
        words >> verb >> file >> target;
        if (!folderSync.empty() && step != folderSync)
            faults.push_back("no folder sync before " + step);
        folderSync = verb == "rename" ? FolderSyncAfter(target) : "";
        if (!unsynced.empty() && file != unsynced)
            faults.push_back(unsynced + " not synced before " + step);
        // The journal's end mark is written unsynced on purpose: lost, it costs nothing.
        if (verb == "write" && file != kChangeJournal) unsynced = file;
        if (verb == "sync" && file == unsynced) unsynced.clear();
    }
    if (!unsynced.empty()) faults.push_back(unsynced + " never synced");
    if (!folderSync.empty()) faults.push_back("no folder sync after the last rename");
    return faults;
}

std::string StopName(Fault fault, int step, const std::vector<std::string>& log) {
    return std::string(fault == Fault::StopBefore ? "stop before" : "stop after") + " step " +
           std::to_string(step) + " (" + log[step - 1] + ")";
}

class CrashWalk : public ::testing::TestWithParam<Scenario> {
  protected:
    void SetUp() override {
        unsetenv("ORVANE_DEFAULT_CODE");
        headless::PrepareDataFolder(folder_, scenario_.records);
        for (const auto& [name, bytes] : scenario_.files) folder_.Write(name, bytes);
        states_.push_back(ReadFolder());
    }

    // Each act run unfaulted after the ones before it: the folder it leaves and the
    // file steps taken up to its end.
    void RunActs() {
        for (size_t act = 1; act <= scenario_.acts.size(); ++act) {
            WriteFolder(states_.front());
            const std::vector<Act> acts(scenario_.acts.begin(), scenario_.acts.begin() + act);
            // Started as in the stops, so that the steps are those of the stops.
            std::optional<CounterAlongside> alongside;
            if (alongside_) alongside.emplace();
            const ChildRun run = RunInChild([&] {
                headless::Platform platform;
                headless::FaultyFiles files;
                RunProgram(platform, acts);
                std::string log;
                for (const std::string& step : files.Log()) log += step + "\n";
                return log;
            });
            ASSERT_EQ(run.status, 0) << "act " << act;
            log_ = StepsOf(run.output);
            states_.push_back(ReadFolder());
            ASSERT_GT(log_.size(), actEnds_.empty() ? 0 : size_t(actEnds_.back())) << "act " << act;
            ASSERT_NE(states_.back(), states_[act - 1]) << "act " << act << " saved nothing";
            actEnds_.push_back(static_cast<int>(log_.size()));
        }
    }

    // The stop at the step, then the checks on the disk and the restart; each loss
    // fails the test. Returns their number.
    int StopAt(Fault fault, int step) {
        const std::string where = StopName(fault, step, log_);
        WriteFolder(states_.front());
        std::optional<CounterAlongside> alongside;
        if (alongside_) {
            alongside.emplace();
            EXPECT_TRUE(alongside->Started()) << where << ": the counter alongside did not start";
        }
        const ChildRun run = RunInChild([&] {
            headless::Platform platform;
            headless::FaultyFiles files;
            files.Arm(fault, step);
            RunProgram(platform, scenario_.acts);
            return std::string();
        });
        EXPECT_EQ(run.status, headless::kStoppedAtFileStep) << where << ": no stop";
        // Another counter on the folder goes on: its next change finishes what the
        // stopped one left, before the folder is looked at. Without one alongside, a
        // counter started after the stop.
        const OtherCounter other =
            alongside ? alongside->Resume() : ReadOtherCounter(RunInChild([] {
                headless::Platform platform;
                ConnectFloors();
                return ChangeAtTheOtherCounter(false);
            }));
        EXPECT_TRUE(other.ran) << where;
        // A journal stands after it only where it cannot be finished, and then the
        // restart below tells it too.
        EXPECT_TRUE(other.finished ||
                    !core::ParseChangeJournal(FileIn(ReadFolder(), kChangeJournal).value_or(""))
                         .journal.steps.empty())
            << where;
        const int done = fault == Fault::StopBefore ? step - 1 : step;
        const size_t confirmed =
            std::upper_bound(actEnds_.begin(), actEnds_.end(), done) - actEnds_.begin();
        const size_t next = std::min(confirmed + 1, actEnds_.size());
        const Folder disk = ReadFolder();
        std::vector<std::string> losses = alongside
                                              ? AlongsideLosses(other, disk, states_[confirmed])
                                              : std::vector<std::string>{};
        const std::vector<std::string> more =
            scenario_.finish && JournalOpen(disk)
                ? FinishLosses(disk, states_[confirmed], states_[next])
                : Damage(disk, states_[confirmed], states_[next]);
        losses.insert(losses.end(), more.begin(), more.end());
        for (const std::string& loss : losses) ADD_FAILURE() << where << ": " << loss;
        return static_cast<int>(losses.size());
    }

    // What the counter alongside missed of the folder it read again after the stop:
    // every confirmed record within its top, and each record found by its index.
    static std::vector<std::string> AlongsideLosses(const OtherCounter& other, const Folder& disk,
                                                    const Folder& confirmed) {
        std::vector<std::string> losses;
        for (int r = 1; r <= RecordsIn(confirmed); ++r) {
            const auto record = RecordIn(confirmed, r);
            if (Live(record) && RecordIn(disk, r) == record && r > other.top)
                losses.push_back("the counter alongside has confirmed record " + std::to_string(r) +
                                 " above its top");
        }
        const std::vector<LookUp> lookUps = LookUpsOf(disk);
        for (size_t i = 0; i < lookUps.size(); ++i) {
            if (lookUps[i].record <= other.top && other.found.substr(i, 1) != "1")
                losses.push_back("the counter alongside does not find record " +
                                 std::to_string(lookUps[i].record) + " by \"" + lookUps[i].entry +
                                 "\"");
        }
        return losses;
    }

    // What the folder after a stop lost, given the folder the last confirmed act left
    // and the one the act under way leaves.
    std::vector<std::string> Damage(const Folder& disk, const Folder& confirmed,
                                    const Folder& next) const {
        std::vector<std::string> losses;
        for (const RecordFile& file : {kCustomers, kStock}) {
            const std::string records = FileIn(disk, file.name).value_or("");
            if (records.size() % file.length != 0)
                losses.push_back(file.name +
                                 " is not whole records: " + std::to_string(records.size()));
            const int count = std::max(
                {RecordsIn(disk, file), RecordsIn(confirmed, file), RecordsIn(next, file)});
            for (int r = 1; r <= count; ++r) {
                const auto now = RecordIn(disk, r, file);
                if (now != RecordIn(confirmed, r, file) && now != RecordIn(next, r, file))
                    losses.push_back("record " + std::to_string(r) + " of " + file.name +
                                     " is neither old nor new");
            }
        }
        std::set<std::string> names;
        for (const Folder* folder : {&disk, &confirmed, &next})
            for (const auto& file : *folder) names.insert(file.first);
        for (const std::string& name : names) {
            if (name == kCustomers.name || name == kStock.name || name.ends_with(".tmp") ||
                headless::IsFolderBookkeeping(name))
                continue;
            if (name == kCodeFile && !scenario_.codes.empty()) continue;
            // The index file is the image of the records at each change: the restart
            // finds every record by it. An act takes its numbers before it stores.
            if (name == customers::kIndexFile) continue;
            if (name == customers::kCountersFile && CountersBetween(disk, confirmed, next))
                continue;
            const auto now = FileIn(disk, name);
            if (now == std::string() && !FileIn(confirmed, name) && IsLedgerFile(name)) continue;
            if (now != FileIn(confirmed, name) && now != FileIn(next, name))
                losses.push_back(name + " holds neither its old nor its new contents");
        }
        const std::vector<std::string> more = RestartLosses(disk, confirmed);
        losses.insert(losses.end(), more.begin(), more.end());
        if (scenario_.afterStop) {
            const std::vector<std::string> own = scenario_.afterStop();
            losses.insert(losses.end(), own.begin(), own.end());
        }
        return losses;
    }

    // Each counter of "toprec.dta" between the one before the act and the one after.
    static bool CountersBetween(const Folder& disk, const Folder& confirmed, const Folder& next) {
        const std::string name(customers::kCountersFile);
        core::ItemReader now(FileIn(disk, name).value_or("")),
            before(FileIn(confirmed, name).value_or("")), after(FileIn(next, name).value_or(""));
        for (int item = 0; item < 2; ++item) {
            const double value = core::TextToNumber(now.NextItem()),
                         low = core::TextToNumber(before.NextItem()),
                         high = core::TextToNumber(after.NextItem());
            if (value < std::min(low, high) || value > std::max(low, high)) return false;
        }
        return true;
    }

    static bool TopAndGapOnly(const Folder& finished, const Folder& next) {
        const std::string name(customers::kCountersFile);
        core::ItemReader now(FileIn(finished, name).value_or("")),
            whole(FileIn(next, name).value_or(""));
        return now.NextItem() == whole.NextItem() &&
               core::TextToNumber(now.NextItem()) >= core::TextToNumber(whole.NextItem());
    }

    // A run record in the change journal: a run under way, its typed payment noted.
    static bool JournalOpen(const Folder& disk) {
        return !core::ParseChangeJournal(FileIn(disk, kChangeJournal).value_or(""))
                    .journal.run.empty();
    }

    // A stop within an act that keeps a run journal: the restart reaches its menu as
    // ever, and the finished act leaves every file as the act run whole leaves it.
    std::vector<std::string> FinishLosses(const Folder& disk, const Folder& confirmed,
                                          const Folder& next) const {
        std::vector<std::string> losses = RestartLosses(disk, confirmed);
        const ChildRun run = RunInChild([&] {
            headless::Platform platform;
            RunProgram(platform, {scenario_.finish});
            return std::string();
        });
        if (run.status != 0) losses.push_back("the finish did not run to its end");
        const Folder finished = ReadFolder();
        std::set<std::string> names;
        for (const Folder* folder : {&finished, &next})
            for (const auto& file : *folder) names.insert(file.first);
        for (const std::string& name : names) {
            // A number taken before the stop stays taken: the finish may leave a gap.
            if (name == customers::kCountersFile && TopAndGapOnly(finished, next)) continue;
            if (!name.ends_with(".tmp") && !headless::IsFolderBookkeeping(name) &&
                FileIn(finished, name) != FileIn(next, name))
                losses.push_back(name + " is not as the act leaves it, once the run is finished");
        }
        return losses;
    }

    // The program started again on the folder: it reaches its menu, keeps every
    // confirmed record within the database, finds each record by name and account,
    // and takes the code the file holds, old or new, and no other.
    std::vector<std::string> RestartLosses(const Folder& disk, const Folder& confirmed) const {
        std::vector<std::string> codes = scenario_.codes;
        if (!codes.empty()) codes.push_back(kCode);  // the shipped default
        const Restart restart = RestartOn(codes);
        const Folder after = ReadFolder();
        const std::vector<LookUp> lookUps = LookUpsOf(after);

        std::vector<std::string> losses;
        if (!restart.atMenu) losses.push_back("the next start did not reach the main menu");
        for (int r = 1; r <= RecordsIn(confirmed); ++r) {
            const auto record = RecordIn(confirmed, r);
            if (Live(record) && RecordIn(after, r) == record && r > restart.top)
                losses.push_back("confirmed record " + std::to_string(r) + " is above the top");
        }
        for (size_t i = 0; i < lookUps.size(); ++i) {
            if (lookUps[i].record <= restart.top && restart.found.substr(i, 1) != "1")
                losses.push_back("record " + std::to_string(lookUps[i].record) +
                                 " is not found by \"" + lookUps[i].entry + "\"");
        }
        const std::vector<std::string> invoices = InvoiceLosses(after, restart.nextInvoice);
        losses.insert(losses.end(), invoices.begin(), invoices.end());
        const core::JournalRead left =
            core::ParseChangeJournal(FileIn(after, kChangeJournal).value_or(""));
        if (left.state == core::JournalRead::State::Damaged || !left.journal.steps.empty())
            losses.push_back("the start-up left the change journal");
        const std::vector<std::string> broken = CrossFileLosses(after);
        for (const std::string& rule : broken) losses.push_back("rule broken: " + rule);
        brokenRules_ += static_cast<int>(broken.size());
        if (!codes.empty()) {
            const bool old = FileIn(disk, kCodeFile) == FileIn(states_.front(), kCodeFile);
            const std::string expected = old ? "100" : "010";
            if (restart.accepted != expected)
                losses.push_back("the codes accepted are " + restart.accepted + ", not " +
                                 expected);
        }
        return losses;
    }

    // Every invoice a record's slot names stands in its group file, and the number the
    // restarted program issues next stands in none.
    static std::vector<std::string> InvoiceLosses(const Folder& disk, int32_t next) {
        const auto stands = [&disk](int32_t number) {
            const std::optional<std::string> group = FileIn(disk, invoicing::GroupFileName(number));
            return group && invoicing::HoldsStartMarker(
                                *group, invoicing::StartMarker(std::to_string(number)));
        };
        std::vector<std::string> losses;
        for (int r = 1; r <= RecordsIn(disk); ++r) {
            const std::string record = *RecordIn(disk, r);
            for (int slot = 1; slot <= 4; ++slot) {
                const int offset = customers::kCustomerPartLength + 30 * (slot - 1);
                const int32_t number = std::atoi(record.substr(offset, 6).c_str());
                if (number != 0 && !stands(number))
                    losses.push_back("invoice " + std::to_string(number) + " of record " +
                                     std::to_string(r) + " is not in its group file");
            }
        }
        if (stands(next))
            losses.push_back("invoice number " + std::to_string(next) + " is issued twice");
        return losses;
    }

    const Scenario& scenario_ = GetParam();
    bool alongside_ = false;  // another counter runs from before each run to after it
    headless::WorkFolder folder_;
    std::vector<Folder> states_;    // at the start, then after each act
    std::vector<int> actEnds_;      // the file steps up to the end of each act
    std::vector<std::string> log_;  // the file steps of all the acts
    mutable int brokenRules_ = 0;   // of the rules between the files, after the restarts
};

TEST_P(CrashWalk, LosesNoConfirmedWrite) {
    ASSERT_NO_FATAL_FAILURE(RunActs());
    EXPECT_EQ(OutOfOrder(log_), std::vector<std::string>{});
    int stops = 0, lost = 0;
    for (int step = 1; step <= actEnds_.back(); ++step) {
        for (const Fault fault : {Fault::StopBefore, Fault::StopAfter}) {
            lost += StopAt(fault, step);
            ++stops;
        }
    }
    std::cout << scenario_.name << ": " << stops << " stop points, " << lost
              << " confirmed writes lost, " << brokenRules_ << " rules between files broken\n";
    RecordProperty("stop_points", stops);
    RecordProperty("confirmed_writes_lost", lost);
    RecordProperty("rules_broken", brokenRules_);
}

std::string ScenarioName(const ::testing::TestParamInfo<Scenario>& info) {
    std::string name = info.param.name;
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(Scenarios, CrashWalk, ::testing::ValuesIn(kScenarios), ScenarioName);

// The same walk with another counter running from before each run: started and at its
// menu before the stop, it goes on after it, finishes what the stopped one left at its
// next change and then sees the whole folder.
class CrashWalkAlongside : public CrashWalk {
  protected:
    CrashWalkAlongside() { alongside_ = true; }
};

TEST_P(CrashWalkAlongside, TheOtherCounterGoesOnWithAWholeFolder) {
    ASSERT_NO_FATAL_FAILURE(RunActs());
    int stops = 0, lost = 0;
    for (int step = 1; step <= actEnds_.back(); ++step) {
        for (const Fault fault : {Fault::StopBefore, Fault::StopAfter}) {
            lost += StopAt(fault, step);
            ++stops;
        }
    }
    std::cout << scenario_.name << " with a counter alongside: " << stops << " stop points, "
              << lost << " losses\n";
}

INSTANTIATE_TEST_SUITE_P(Scenarios, CrashWalkAlongside, ::testing::ValuesIn(kScenarios),
                         ScenarioName);

// --- several counters at once ---

// A new invoice stored for the record, told in confirmed when it is on the disk. A
// refusal (the record changed at another counter meanwhile) waits for a key that the
// script has not typed yet: the act ends there, and nothing of it was written.
Direct StoreInvoiceAtOnce(int record, std::string& confirmed) {
    return {[record, &confirmed](headless::Platform&) {
        try {
            OpenRecord(record);
            if (invoicing::FindFreeSlot() == 0 || !StartNewInvoice()) return;
            invoicing::Invoice& invoice = invoicing::CurrentInvoice();
            invoice.form[7] = "LABOUR";
            invoice.form[8] = "40";
            invoicing::BatchMode() = true;
            invoicing::ShowInvoiceHeader();
            if (invoicing::StoreInvoiceAndRecord())
                confirmed += "invoice " + std::to_string(invoice.number) + "\n";
            invoicing::BatchMode() = false;
        } catch (const headless::ScriptEnded&) {
        }
    }};
}

// A payment to slot A; each amount its own, so that the ledger tells the payments apart.
Direct PostAtOnce(int record, const std::string& amount) {
    const Direct post = PostToSlotA(record, 'P', amount, "CASH");
    return {[post](headless::Platform& p) {
        try {
            post.run(p);
        } catch (const headless::ScriptEnded&) {
        }
    }};
}

// Four counters change one folder at the same time, each its own random round of
// invoices, payments and new records: then the rules between the files hold, no
// number stands twice, and every change a counter confirmed is on the disk.
TEST(SeveralCounters, ChangingOneFolderAtOnceKeepsEveryConfirmedChange) {
    unsetenv("ORVANE_DEFAULT_CODE");
    headless::WorkFolder folder;
    headless::PrepareDataFolder(
        folder,
        {headless::Customer("33001", "ADAMS,ANN"), headless::Customer("33002", "BAKER,BOB"),
         headless::Customer("33003", "CLARK,CID"), headless::Customer("33004", "DAVIS,DAN")});
    constexpr int kCounters = 4, kRounds = 4;
    std::vector<std::string> names;
    std::vector<std::pair<pid_t, int>> children;
    for (int counter = 0; counter < kCounters; ++counter) {
        std::vector<Act> acts;
        std::string confirmed;
        std::mt19937 random(static_cast<unsigned>(counter + 1));
        for (int round = 0; round < kRounds; ++round) {
            const int record = 1 + static_cast<int>(random() % 4);
            const std::string name =
                "COUNTER,C" + std::to_string(counter) + "R" + std::to_string(round);
            const std::string account = std::to_string(35000 + counter * 10 + round);
            switch (random() % 3) {
                case 0:
                    acts.push_back(StoreInvoiceAtOnce(record, confirmed));
                    break;
                case 1:
                    acts.push_back(PostAtOnce(
                        record, std::to_string(counter + 1) + "." + std::to_string(10 + round)));
                    break;
                default:
                    acts.push_back(CreateRecord({"07-04-26", account, name}));
                    names.push_back(name);
                    break;
            }
        }
        int channel[2];
        ASSERT_EQ(pipe(channel), 0);
        std::fflush(stdout);
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(channel[0]);
            alarm(60);
            {
                headless::Platform platform;
                // The direct acts change the folder before the program connects them.
                ConnectFloors();
                RunProgram(platform, acts);
            }
            const ssize_t written = write(channel[1], confirmed.data(), confirmed.size());
            _exit(written == static_cast<ssize_t>(confirmed.size()) ? 0 : 1);
        }
        close(channel[1]);
        children.emplace_back(pid, channel[0]);
    }
    std::vector<std::string> confirmedInvoices;
    for (const auto& [pid, channel] : children) {
        std::string output;
        char buffer[4096];
        for (ssize_t got; (got = read(channel, buffer, sizeof buffer)) > 0;)
            output.append(buffer, static_cast<size_t>(got));
        close(channel);
        int status = 0;
        waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
        std::istringstream lines(output);
        for (std::string word, number; lines >> word >> number;)
            confirmedInvoices.push_back(number);
    }
    const Folder after = ReadFolder();
    EXPECT_EQ(CrossFileLosses(after), std::vector<std::string>{});
    std::vector<std::string> losses;
    const std::map<std::string, StoredInvoice> invoices = InvoicesIn(after, losses);
    EXPECT_EQ(losses, std::vector<std::string>{});
    for (const std::string& number : confirmedInvoices)
        EXPECT_TRUE(invoices.contains(number)) << "confirmed invoice " << number << " is missing";
    for (const std::string& name : names) {
        int found = 0;
        for (int r = 1; r <= RecordsIn(after); ++r)
            if (Trimmed(FieldOf(*RecordIn(after, r), customers::kName)) == name) ++found;
        EXPECT_EQ(found, 1) << name;
    }
}

}  // namespace
}  // namespace shell
