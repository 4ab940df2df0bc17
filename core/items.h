// Sequential text files of quoted items: the settings, invoice group and ledger files.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace core {

constexpr std::string_view kLineEnd = "\r\n";

// "text" with its quotes.
std::string Quoted(std::string_view text);
// One line of quoted items back to back, ended by CR LF.
std::string QuotedLine(const std::vector<std::string>& items);
// The same line appended to text.
void AppendQuotedLine(std::string& text, std::initializer_list<std::string_view> items);

// What becomes of a typed double quote: an apostrophe, as a quote would end the item
// early and shift every item behind it; or the quote itself, in the texts whose file
// keeps it as another character (an invoice's form lines and descriptions).
enum class DoubleQuote { Apostrophe, Kept };

// A typed text made fit to be stored as an item: its double quotes as asked; control
// characters (line ends among them), 127 and 255 (the invoice markers) are dropped.
std::string ItemText(std::string_view typed, DoubleQuote quote = DoubleQuote::Apostrophe);

// Reads items one by one from a whole file's bytes: leading blanks are skipped; a
// quoted item is taken whole up to its closing quote (commas included; a missing
// closing quote takes the rest of the line); after a closing quote, blanks are
// skipped and a comma or the line end is passed over, anything else starts the
// next item; an unquoted item runs to a comma or the line end, trailing blanks cut.
class ItemReader {
  public:
    explicit ItemReader(std::string content);
    // Reads "path" whole; a missing or unreadable file reads as empty.
    static ItemReader FromFile(const std::string& path);

    bool AtEnd() const { return position_ >= content_.size(); }
    // The next item; empty at end of file.
    std::string NextItem();
    // The same, as a view into the content: valid while the reader lives.
    std::string_view NextItemView();
    // The rest of the current line, without its line end.
    std::string NextLine();

  private:
    std::string content_;
    size_t position_ = 0;
};

// Every settings file is read completely at once (and written by core::ReplaceFile).
bool FileExists(const std::string& path);
std::string ReadWholeFile(const std::string& path);

}  // namespace core
