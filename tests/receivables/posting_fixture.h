// A stored invoice of record 2, read back as the user reads it before posting: labour
// 40 and parts 10 marked not taxable, so that at the record's TAX RATE of 0.25 the tax
// is 10 and the total 60. Keys are typed as a user types them at the posting.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "customers/record_file.h"
#include "invoicing/invoice.h"
#include "invoicing/invoice_screens.h"
#include "invoicing/invoice_store.h"
#include "invoicing/invoicing_fixture.h"

namespace receivables {

namespace key = headless::key;
using customers::Records;
using customers::SlotItem;
using invoicing::CurrentInvoice;
using invoicing::Invoice;

class PostingTest : public invoicing::InvoicingTest {
  protected:
    static constexpr int32_t kNumber = 100001;
    static constexpr std::string_view kGroupFile = "invoice/100001";

    void SetUp() override {
        InvoicingTest::SetUp();
        invoicing::ClearInvoice();
        Invoice& invoice = CurrentInvoice();
        invoice.newInvoice = true;
        invoice.slot = invoicing::FindFreeSlot();
        ASSERT_TRUE(invoicing::NextInvoiceNumber());
        invoice.form[1] = "*";
        invoice.form[2] = "*";
        invoice.form[7] = "LABOUR";
        invoice.form[8] = "40";
        invoice.form[9] = "PARTS";
        invoice.form[10] = "10*";
        invoicing::ShowInvoiceHeader();
        ASSERT_TRUE(invoicing::StoreInvoice());
        ASSERT_TRUE(customers::WriteRecord());
        ReadInvoice();
        invoicing::BatchMode() = false;
    }

    // As the Invoice menu reads slot A.
    void ReadInvoice() {
        ASSERT_EQ(invoicing::LoadInvoice(kNumber), invoicing::LoadResult::Loaded);
        CurrentInvoice().slot = 1;
    }

    // The type key, the amount, a six-digit date (the field leaves at its last digit)
    // and the method, confirmed; then Enter at the invoice summary.
    void TypePosting(char type, std::string_view amount, std::string_view date,
                     std::string_view method) {
        platform.Key(type);
        TypeEntry(amount, date, method);
    }
    // The same from the amount on.
    void TypeEntry(std::string_view amount, std::string_view date, std::string_view method) {
        platform.Type(amount);
        platform.Key(key::Enter);
        platform.Type(date);
        platform.Type(method);
        platform.Keys({key::Enter, 'Y', key::Enter});
    }

    // A slot item of record 2 as the disk holds it.
    std::string StoredSlot(SlotItem item) {
        Records().currentRecord = 2;
        customers::ReadRecord();
        std::string text = customers::SlotText(Records().record, 1, item);
        text.erase(text.find_last_not_of(' ') + 1);
        return text;
    }

    std::string GroupFile() const { return folder.Read(std::string(kGroupFile)); }
};

}  // namespace receivables
