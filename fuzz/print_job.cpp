// The bytes of a print job laid out in pages: every line fits the 80 columns and its
// page's form and holds only printable characters. Short jobs are drawn too, which
// must always give a PDF document.
#include <algorithm>
#include <string>

#include "platform/pdf_printer.h"
#include "support.h"

namespace {

bool Printable(char32_t c) {
    return c >= U' ' && c != 0x7F;
}

void Check(const platform::PrintedPage& page) {
    fuzz::Expect(page.formLength >= 1 && page.formLength <= 6 * 255);
    fuzz::Expect(page.lines.size() <= size_t(page.formLength));
    for (const std::u32string& line : page.lines) {
        fuzz::Expect(line.size() <= 80);
        fuzz::Expect(std::all_of(line.begin(), line.end(), Printable));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<platform::PrintedPage> pages = platform::LayOutPages(fuzz::Bytes(data, size));
    for (const platform::PrintedPage& page : pages) Check(page);
    if (size <= 256 && pages.size() <= 4) {
        std::string pdf;
        fuzz::Expect(platform::RenderPdf(pages, "job", {2027, 1, 4, 18, 30, 55}, pdf) &&
                     pdf.starts_with("%PDF-"));
    }
    return 0;
}
