// A print job put on paper as a PDF file: the bytes the programs send to the line
// printer, laid out in pages as the printer lays them out, and drawn in a monospace
// font that has a glyph for every character of code page 437.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/dates.h"

namespace platform {

// A form of 11 inches at 6 lines per inch; the printer's length until told another.
constexpr int kDefaultFormLength = 66;

// One sheet: the form length it was printed with and its lines (Unicode, blanks at
// the end left off).
struct PrintedPage {
    int formLength = kDefaultFormLength;
    std::vector<std::u32string> lines;
};

// The pages of a job: a new page at each form feed and after the form length's
// lines. The form length (Esc "C" n lines, Esc "C" 0 n inches) is taken as layout,
// from the page it comes on unless that is fed past it already, else from the next;
// the other escape sequences and control characters print nothing. Lines wrap after
// 80 columns; a carriage return prints the next characters over the line. A last
// page that holds nothing is left out.
std::vector<PrintedPage> LayOutPages(std::string_view job);

// US Letter for a form of up to 11 inches, A4 for a longer one; in points.
struct PageSize {
    double width = 0;
    double height = 0;
};
PageSize PageSizeFor(int formLength);

// The font every page is drawn in.
inline constexpr const char* kPdfFont = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";

// The PDF document of the pages, titled after the job and dated when it was printed
// (the system clock is not asked); false when the font or cairo failed.
bool RenderPdf(const std::vector<PrintedPage>& pages, std::string_view title,
               const core::CivilTime& printed, std::string& pdf);

// "<job>-YYYYMMDD-HHMMSS.pdf".
std::string PdfFileName(std::string_view job, const core::CivilTime& time);

}  // namespace platform
