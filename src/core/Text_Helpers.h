#pragma once
// Shared text and number helpers: scaled controller integers to display texts and back, numbers
// typed by the user, button-caption wrapping, font styles and combo-box look-ups.
//
// Texts are 8-bit strings; character positions are 1-based, and an error position of 0 means the
// whole text was read.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

class QFont;

namespace shell {

// Digits of the text in order, others dropped, "-" kept when it leads; empty gives 0. Without a
// digit, or beyond the 32-bit range, the text does not convert: nullopt, and the caller changes
// nothing.
std::optional<int32_t> Edit_To_Int(std::string_view text);

// Real number with "." or "," as separator in the system's locale; empty gives 0; nullopt when it
// does not convert.
std::optional<double> Str_To_Real_Local(std::string_view text);

// Truncation toward zero. Values beyond the 32-bit range, which callers keep away from, stop at
// its ends; not-a-number gives 0.
int32_t Trunc_To_Int(double value);

// value * percent / 100, truncated toward zero.
int32_t Percent_Of(int32_t value, uint8_t percent);

std::string Comma_To_Point(std::string_view text);

// Width and height in pixels of the text drawn in the font.
int Text_Width(const std::string& text, const QFont& font);
int Text_Height(const std::string& text, const QFont& font);

// Locale-independent real: blanks, sign, digits, "." fraction, exponent. A "," where the reader
// stops is read as "." once. error_position receives 0 or the 1-based position of the first
// rejected character; the value is then 0.
double Str_To_Real(std::string_view text, int& error_position);

// Decimal text with "." or "," as separator to an integer scaled by 10^decimals, cutting (never
// rounding) further decimals. error_position receives 0 or the position within the digit text.
int32_t Str_To_Scaled_Int(std::string_view text, int decimals, int& error_position);

// Breaks the text at blanks into lines no wider than width - 20 pixels, joined by LF then CR; every
// continuation line begins with the blank it was cut at. A word wider than the space stays whole
// on its own line.
using Text_Measure = std::function<int(std::string_view)>;
std::string Wrap_Text_To_Width(int width, const std::string& text, const Text_Measure& text_width);
// The same, measured in the font (the main window's font).
std::string Wrap_Text_To_Width(int width, const std::string& text, const QFont& font);

// CR dropped, LF replaced by one blank.
std::string Join_Lines(std::string_view text);

std::string Bool_To_Str(bool flag);

// Scaled controller values to display text, always with "." as separator.
std::string Thousandths_To_Str(int32_t value);  // truncated to hundredths, 2 decimals, 5 digits
std::string Hundredths_To_Str3(int32_t value);  // 2 decimals, 3 significant digits
std::string Tenths_To_Str(int32_t value);       // 1 decimal, 5 significant digits
std::string Hundredths_To_Str4(int32_t value);  // 2 decimals, 4 significant digits
std::string Hundredths_To_Str(int32_t value);   // 2 decimals, 5 significant digits
// value / 10^scale_digits rounded to `significant` digits, written with `decimals` decimals;
// scientific notation when the integer part needs more digits than `significant`.
std::string Scaled_To_Str(int64_t value, int scale_digits, int decimals, int significant);

// Font style flags held in one byte.
inline constexpr uint8_t fsBold = 1;
inline constexpr uint8_t fsItalic = 2;
inline constexpr uint8_t fsUnderline = 4;
inline constexpr uint8_t fsStrikeOut = 8;

// "fsBold fsUnderline " and so on, each present flag's name followed by one blank.
std::string Font_Style_To_Str(uint8_t style);
// Leading names, without regard to case, up to the first other word.
uint8_t Str_To_Font_Style(std::string_view text);

// Pads with blanks while shorter than length: side 0 both ends, 1 in front, other behind. An empty
// text stays empty.
std::string Pad_Str(const std::string& text, int length, int side);

// Index of the last item whose text equals the box's current text exactly; -1 when none does.
template <class Combo_Box>
int ComboBox_Text_Index(const Combo_Box& box)
{
    int found = -1;
    const auto current = box.currentText();
    for (int i = 0; i < box.count(); ++i)
        if (box.itemText(i) == current)
            found = i;
    return found;
}

// The box's drop-down list.
template <class Combo_Box>
auto ComboBox_List_Handle(Combo_Box& box)
{
    return box.view();
}

} // namespace shell
