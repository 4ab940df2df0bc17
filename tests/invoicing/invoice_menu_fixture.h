// The Invoice column as a user meets it: the real main program on its own thread
// over a data folder with invoices in group files written by hand.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "customers/record_screens_fixture.h"
#include "inventory/stock_file.h"
#include "invoicing_fixture.h"

namespace invoicing {

// Record 2 of the shop: slots A (100001) and D (100002) in the group file 100001, C
// (100011) whose group file is missing, B vacant; TAX RATE 0.06.
inline std::string ReadableRecord() {
    return headless::RecordImage({{1, "07-01-26"},
                                  {2, "33002"},
                                  {3, "BAKER,BOB"},
                                  {4, "BETA CO"},
                                  {5, "2 ELM ST"},
                                  {6, "SPRINGFIELD IL"},
                                  {20, "0.06"}},
                                 {{1, "100001"},
                                  {2, "07-01-26"},
                                  {3, "10.60"},
                                  {4, "10.60"},
                                  {9, "100011"},
                                  {13, "100002"},
                                  {14, "07-01-26"},
                                  {15, "10.60"},
                                  {16, "10.60"}});
}

// A stock record with its code, description, unit price and quantity on hand.
inline std::string StockBytes(const std::string& code, const std::string& description, float price,
                              int16_t quantity) {
    inventory::StockRecord record;
    record.itemNumber = code;
    record.description = description;
    record.unitPrice = price;
    record.quantity = quantity;
    const inventory::StockRecordBytes bytes = inventory::EncodeStockRecord(record);
    return std::string(bytes.data(), bytes.size());
}

class InvoiceMenuTest : public customers::RecordScreens {
  protected:
    static constexpr int kFuse = 1, kLabour = 2;  // records of the stock file

    // Record 1 without invoices, record 2 as above, the counter at 100002; a fuse and
    // the bench labour in stock.
    void PrepareShop() {
        Prepare({headless::Customer("33001", "ADAMS,ANN", "ALPHA CO"), ReadableRecord()});
        folder.Write("toprec.dta", "\"2\"\r\n\"100002\"\r\n");
        folder.Write(
            std::string(inventory::kStockFile),
            StockBytes("FUSE1", "FUSE 2A", 1.25f, 10) + StockBytes("LAB1", "BENCH LABOUR", 45, 0));
        std::filesystem::create_directory("invoice");
        folder.Write("invoice/100001", HandBlock("100001", "BAKER,BOB",
                                                 {{"2", "FUSE1", "FUSE 2A", "1.25"}}, {}, "2") +
                                           HandBlock("100002", "BAKER,ROBERT", {}, {}, "2"));
    }

    // A slot of a record on the disk, trailing blanks removed.
    std::string SlotOnDisk(int recordNumber, int slot, customers::SlotItem item) const {
        const int index = customers::SummaryIndex(slot, item);
        int offset = customers::kCustomerPartLength;
        for (int i = 1; i < index; ++i) offset += customers::kSummaryWidths[i];
        std::string text = OnDisk(recordNumber).substr(offset, customers::kSummaryWidths[index]);
        return text.substr(0, text.find_last_not_of(' ') + 1);
    }
    std::string CounterOnDisk() const {
        const std::string top = TopOnDisk();
        return top.substr(top.find("\r\n") + 2);
    }
    // "INVOICE # " and the number on the header screen; -1 when it is not shown.
    int HeaderNumber() const {
        if (platform.Text(1, 1, 10) != "INVOICE # ") return -1;
        return static_cast<int>(core::TextToNumber(platform.Text(1, 11, 8)));
    }
    bool AtPickingScreen() const { return Shows(" Enter Invoice A, B, C, or D "); }
    bool AtAccessCode() const { return Shows("Type ACCESS CODE then <Enter> TO Edit screen "); }
};

}  // namespace invoicing
