/*
 * Turns the bytes of a print job into pages of text and those pages into a PDF held in memory.
 * LayOutPages runs the job through a model of the print head, which moves over a grid of
 * characters and closes a page at each form feed or full form. RenderPdf then draws those pages
 * with cairo in one fixed font, scaling lines and columns to the sheet that the form length
 * selects. The two steps share only the list of pages, so a layout can be examined without drawing
 * it.
 */
#include "platform/pdf_printer.h"

#include <cairo-ft.h>
#include <cairo-pdf.h>
#include <cairo.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstdio>

#include "platform/cp437.h"

namespace platform {

namespace {

constexpr int kColumns = 80;
constexpr int kTabStop = 8;  // the printer's tab stops at power-on
constexpr double kInch = 72;
constexpr double kColumnWidth = kInch / 10;  // 10 characters per inch
constexpr double kLinePitch = kInch / 6;     // 6 lines per inch
// The edge a printer of the PDF cannot print on; the form is a little smaller for it.
constexpr double kMargin = kInch / 4;

// The escape commands that take one parameter byte, which prints nothing either.
constexpr std::string_view kOneParameterCommands = "!-3AJNQRSUWklptx";

class PageLayout {
  public:
    void Put(char32_t character) {
        // The wrap waits for the next character: after 80 characters the head stands at column 80,
        // and a line feed sent then moves down one line, not two.
        if (column_ >= kColumns) LineFeed();
        std::vector<std::u32string>& lines = page_.lines;
        // Lines and columns are stored only as far as something was put there, so a line may be
        // missing or short; a missing place is blank.
        if (lines.size() <= size_t(line_)) lines.resize(line_ + 1);
        std::u32string& text = lines[line_];
        if (text.size() <= size_t(column_)) text.resize(column_ + 1, U' ');
        // Printed over: a blank leaves what is there.
        if (character != U' ') text[column_] = character;
        ++column_;
    }
    // Goes to the next stop even from a stop: column 3 moves to 8, and 8 to 16. At 80 it stays,
    // and the next character wraps.
    void Tab() { column_ = std::min(kColumns, (column_ / kTabStop + 1) * kTabStop); }
    void Backspace() { column_ = std::max(0, column_ - 1); }
    void CarriageReturn() { column_ = 0; }
    void LineFeed() {
        column_ = 0;
        if (++line_ >= page_.formLength) FormFeed();
    }
    void FormFeed() {
        column_ = 0;
        line_ = 0;
        // Pushed even when blank, so an empty form that the job feeds stays a page of its own.
        pages_.push_back(std::move(page_));
        // The moved-from page is replaced at once, and the new one takes the latest form length: a
        // change that came too late for the last page starts here.
        page_ = PrintedPage{formLength_, {}};
    }
    // A page already fed past the new length keeps its own.
    void SetFormLength(int lines) {
        if (lines < 1) return;
        formLength_ = lines;
        if (line_ < lines) page_.formLength = lines;
    }
    std::vector<PrintedPage> Take() {
        // A job that ends with a form feed gets no extra empty page behind it.
        if (!IsBlank(page_)) pages_.push_back(std::move(page_));
        return std::move(pages_);
    }

  private:
    static bool IsBlank(const PrintedPage& page) {
        return std::all_of(page.lines.begin(), page.lines.end(), [](const std::u32string& line) {
            return line.find_first_not_of(U' ') == std::u32string::npos;
        });
    }

    std::vector<PrintedPage> pages_;
    PrintedPage page_;
    int formLength_ = kDefaultFormLength;
    int line_ = 0;
    int column_ = 0;
};

// An escape sequence from its command byte at; returns the index behind it.
size_t Escape(std::string_view job, size_t at, PageLayout& layout) {
    if (at >= job.size()) return at;
    const char command = job[at++];
    if (command == 'C') {
        if (at >= job.size()) return at;
        const uint8_t lines = uint8_t(job[at++]);
        // A count of 0 means that the length follows in inches, at 6 lines each: the bytes 0 and
        // 11 give 66 lines.
        if (lines != 0) {
            layout.SetFormLength(lines);
        } else if (at < job.size()) {
            layout.SetFormLength(6 * uint8_t(job[at++]));
        }
        return at;
    }
    // The result may lie one past the end when the job breaks off before the parameter, so the
    // caller must compare with < and not with !=.
    if (kOneParameterCommands.find(command) != std::string_view::npos) return at + 1;
    return at;
}

cairo_status_t AppendToString(void* closure, const unsigned char* data, unsigned int length) {
    // The closure is the caller's pdf string, which has to live until the surface is finished, as
    // cairo may write as late as that.
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

// The font face of kPdfFont, and the width of its characters per point of size;
// nullptr when it cannot be loaded. cairo gives the FreeType face back when it is
// done with it.
cairo_font_face_t* LoadFont(double& advancePerPoint) {
    // Set up once per process and kept; when FreeType fails to start, every later call returns
    // nullptr too.
    static FT_Library library = [] {
        FT_Library made = nullptr;
        return FT_Init_FreeType(&made) == 0 ? made : nullptr;
    }();
    static const cairo_user_data_key_t kFaceKey{};
    FT_Face face = nullptr;
    if (!library || FT_New_Face(library, kPdfFont, 0, &face) != 0) return nullptr;
    // Both figures are in font units: an advance of 1229 in an em of 2048 is 0.6 points per point
    // of size.
    advancePerPoint = double(face->max_advance_width) / face->units_per_EM;
    cairo_font_face_t* font = cairo_ft_font_face_create_for_ft_face(face, 0);
    // Ties the FreeType face to the life of the cairo font, which may outlast the caller's own
    // reference. If the tie fails nobody else will free the face, so both are released here, the
    // cairo font first because it uses the face.
    if (cairo_font_face_set_user_data(font, &kFaceKey, face, [](void* done) {
            FT_Done_Face(static_cast<FT_Face>(done));
        }) != CAIRO_STATUS_SUCCESS) {
        cairo_font_face_destroy(font);
        FT_Done_Face(face);
        return nullptr;
    }
    return font;
}

// The form within the margins, from the top; lines and columns closer together where
// it would not fit.
void DrawPage(cairo_t* cr, const PrintedPage& page, const PageSize& size, double advancePerPoint) {
    // On a sheet 792 points high, 66 lines get (792 - 36) / 66 = 11.45 points each instead of 12.
    const double pitch = std::min(kLinePitch, (size.height - 2 * kMargin) / page.formLength);
    // A sheet 612 points wide just holds 80 columns of 7.2 points; one of 595.28 narrows them to
    // 6.99.
    const double width = std::min(kColumnWidth, (size.width - 2 * kMargin) / kColumns);
    const double left = (size.width - kColumns * width) / 2;
    // Picks the size at which one character is one column wide: 7.2 / 0.6 gives 12 points. The
    // columns line up only because the font has a single width.
    cairo_set_font_size(cr, width / advancePerPoint);
    std::string text;
    for (size_t line = 0; line < page.lines.size(); ++line) {
        const std::u32string& characters = page.lines[line];
        const size_t end = characters.find_last_not_of(U' ');
        if (end == std::u32string::npos) continue;
        text.clear();
        for (size_t i = 0; i <= end; ++i) AppendUtf8(text, characters[i]);
        // The baseline lies 0.8 of a line below the line's top: 18 + 0.8 * 12 = 27.6 points for
        // the first. It comes from the line's index, so skipped blank lines keep their space.
        cairo_move_to(cr, left, kMargin + (double(line) + 0.8) * pitch);
        cairo_show_text(cr, text.c_str());
    }
    cairo_show_page(cr);
}

}  // namespace

std::vector<PrintedPage> LayOutPages(std::string_view job) {
    PageLayout layout;
    for (size_t at = 0; at < job.size();) {
        const uint8_t code = uint8_t(job[at++]);
        switch (code) {
            case '\b':
                layout.Backspace();
                break;
            case '\t':
                layout.Tab();
                break;
            case '\n':
                layout.LineFeed();
                break;
            case '\f':
                layout.FormFeed();
                break;
            case '\r':
                layout.CarriageReturn();
                break;
            case 27:
                // Here at is already behind the ESC, on the command byte.
                at = Escape(job, at, layout);
                break;
            default:
                // The other control codes are commands to the printer as well.
                if (code >= 32 && code != 127) layout.Put(Cp437ToUnicode(code));
                break;
        }
    }
    return layout.Take();
}

PageSize PageSizeFor(int formLength) {
    // Forms up to the default length go on a sheet of 8.5 by 11 inches, longer ones on A4.
    if (formLength <= kDefaultFormLength) return {8.5 * kInch, 11 * kInch};
    return {595.28, 841.89};
}

bool RenderPdf(const std::vector<PrintedPage>& pages, std::string_view title,
               const core::CivilTime& printed, std::string& pdf) {
    pdf.clear();
    double advancePerPoint = 0;
    cairo_font_face_t* font = LoadFont(advancePerPoint);
    // Without the font there is no PDF, and pdf stays empty.
    if (!font) return false;
    const PageSize first = PageSizeFor(pages.empty() ? kDefaultFormLength : pages[0].formLength);
    cairo_surface_t* surface =
        cairo_pdf_surface_create_for_stream(AppendToString, &pdf, first.width, first.height);
    char date[32];
    std::snprintf(date, sizeof date, "%04d-%02d-%02dT%02d:%02d:%02d", printed.year, printed.month,
                  printed.day, printed.hour, printed.minute, printed.second);
    cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_TITLE, std::string(title).c_str());
    cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_CREATE_DATE, date);
    cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_MOD_DATE, date);
    cairo_t* cr = cairo_create(surface);
    cairo_set_font_face(cr, font);
    cairo_set_source_rgb(cr, 0, 0, 0);
    for (const PrintedPage& page : pages) {
        const PageSize size = PageSizeFor(page.formLength);
        // The size has to be set before anything is drawn on the page; the one given at creation
        // serves only to open the surface.
        cairo_pdf_surface_set_size(surface, size.width, size.height);
        DrawPage(cr, page, size, advancePerPoint);
    }
    // cairo keeps the first error and turns later calls into no-ops, so one check after all pages
    // is enough. It must come before the context is destroyed.
    const bool drawn = cairo_status(cr) == CAIRO_STATUS_SUCCESS;
    cairo_destroy(cr);
    // Finishing writes the rest of the file through AppendToString; only after it is pdf complete
    // and the surface's status final.
    cairo_surface_finish(surface);
    const bool finished = cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    cairo_font_face_destroy(font);
    return drawn && finished;
}

std::string PdfFileName(std::string_view job, const core::CivilTime& time) {
    char stamp[32];
    // Zero-padded fields from year down to second make the names of one job sort by time.
    std::snprintf(stamp, sizeof stamp, "-%04d%02d%02d-%02d%02d%02d.pdf", time.year, time.month,
                  time.day, time.hour, time.minute, time.second);
    return std::string(job) + stamp;
}

}  // namespace platform
