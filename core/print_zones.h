// Text laid out as the printer (and the screen's print statement) lays it out:
// print columns counted from 1, TAB(n), 14-column print zones, CR LF line ends.
#pragma once

#include <algorithm>
#include <string>
#include <string_view>

namespace core {

struct Picture;  // core/money.h

constexpr int kPrintZoneWidth = 14;  // zones start at columns 1, 15, 29, 43, 57, 71

// Whether the text holds control characters (0-31, 127).
bool HasControl(std::string_view text);

// A text read from a file, appended as the printer is to take it: its control
// characters (0-31, 127) as blanks, so that only a layout's own commands reach it.
void AppendPrintable(std::string& bytes, std::string_view text);

class PrintLayout {
  public:
    explicit PrintLayout(int width = 80) : width_(std::max(width, 1)) {}

    // Text at the print column; a line longer than the width goes on the next line.
    // Its control characters (0-31, 127) print as blanks.
    void Text(std::string_view text);
    // The same for a text made of pictures, numbers and texts laid out before: it holds
    // no control characters, so it is not looked through for them.
    void PrintableText(std::string_view text);
    void PrintableLine(std::string_view text) {
        PrintableText(text);
        EndLine();
    }
    // A number in its printed form (blank or "-" before, blank after).
    void Number(double value);
    // A value by picture, FormatUsing's text, laid out as Text lays out a text.
    void Using(const Picture& picture, double value);
    // TAB(n): on to column n; when already past it, to column n of the next line.
    void Tab(int column);
    // SPC(n): n blanks.
    void Spaces(int count);
    // The comma between printed items: on to the start of the next zone.
    void NextZone();
    // Ends the line with CR LF.
    void EndLine();
    // Text, then the line end.
    void Line(std::string_view text = "") {
        Text(text);
        EndLine();
    }
    // A line holding only a carriage return before its line end.
    void CrLine();
    // Character 12 followed by the line end.
    void FormFeed();
    // Printer command bytes (escape sequences): they take no print column.
    void Command(std::string_view bytes);
    // Whole lines another layout of the same width laid out, at a line's start: a block
    // printed the same way many times is laid out once.
    void Lines(std::string_view laidOut);

    int Column() const { return column_; }
    // The bytes laid out so far, handed over and cleared.
    std::string Take();
    // The same for a report that hands over many parts: the bytes are looked at where
    // they stand, then cleared, and the next ones reuse their room.
    std::string_view Bytes() const { return bytes_; }
    void ClearBytes() { bytes_.clear(); }
    // The bytes from size on, a line's start, handed over and cut off: a line laid out
    // to see whether it breaks is laid out again another way.
    std::string TakeFrom(size_t size);

  private:
    // The bytes appended from from on, laid out as Text lays out a text without control
    // characters: they stay where they are while they fit on the line.
    void Placed(size_t from);
    // Characters at the print column, going on at a new line each time the line is full.
    void Put(std::string_view text);
    void PutBlanks(int count);

    std::string bytes_;
    int column_ = 1;
    int width_;
};

}  // namespace core
