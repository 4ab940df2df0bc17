// Picture formats for money and numbers: "$######.##", "$$####.##", "######.##", ...
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace core {

// A picture taken apart: its numeric field ([$$] {# or ,} [. {#}]) as the positions
// start..end, and the text around it. Made once, for a report that formats many
// values by the same picture.
struct Picture {
    constexpr explicit Picture(std::string_view picture) : text(picture) {
        size_t i = 0;
        while (i < text.size() && !StartsField(i)) ++i;
        hasField = i < text.size();
        start = i;
        if (hasField && text[i] == '$') {
            floatingDollar = true;
            i += 2;
        }
        for (; i < text.size() && (text[i] == '#' || text[i] == ','); ++i)
            thousands = thousands || text[i] == ',';
        if (i < text.size() && text[i] == '.') {
            point = true;
            for (++i; i < text.size() && text[i] == '#'; ++i) ++decimals;
        }
        end = i;
        for (size_t k = 0; k < text.size(); ++k) {
            const auto code = static_cast<unsigned char>(text[k]);
            if ((k < start || k >= end) && (code < ' ' || code == 127)) plainAround = false;
        }
    }

    std::string_view text;
    bool hasField = false;
    size_t start = 0;
    size_t end = 0;
    bool floatingDollar = false;
    bool thousands = false;
    bool point = false;
    int decimals = 0;
    bool plainAround = true;  // the text around the field holds no control characters

  private:
    constexpr bool StartsField(size_t i) const {
        const char next = i + 1 < text.size() ? text[i + 1] : '\0';
        return text[i] == '#' || (text[i] == '$' && next == '$') || (text[i] == '.' && next == '#');
    }
};

// Formats value by picture. The picture holds one numeric field ("#" digit
// positions, an optional "." and decimals, a floating "$$", thousands ",");
// text before and after the field is copied as it stands. The value is rounded
// to the field's decimals and right-aligned; a negative value takes a digit
// position for its "-"; a value too wide is printed whole with "%" in front.
std::string FormatUsing(std::string_view picture, double value);
std::string FormatUsing(const Picture& picture, double value);
// The same text appended to out, for a line made in one piece.
void AppendUsing(std::string& out, const Picture& picture, double value);

// Money rounding: half away from zero on the value's 15-digit decimal form, so that
// 1.005 (stored as 1.00499...) gives 1.01 as typed, and 72.96 stays 72.96.
double RoundTo(double value, int places);
// The same rounding to cents, in whole cents: RoundTo(value, 2) x 100, a whole number.
double Cents(double value);
// The rounded value in the file form of numbers: "106.5", ".05", "-12", "0".
std::string RoundedText(double value, int places);

// An amount's text read to cents: RoundTo(TextToNumber(text), 2).
double AmountValue(std::string_view text);

// Whether the value, rounded to cents, is one that an 8-character amount field (a
// slot's total or balance) holds: -9999.99 to 99999.99, nothing infinite or undefined.
bool FitsAmountField(double value);
// The value of a typed amount that can be taken: one that starts with a number and
// fits an amount field. Nothing for any other text: it is asked again.
std::optional<double> TypedAmount(std::string_view text);

}  // namespace core
