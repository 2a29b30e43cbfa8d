/*
 * Turns text into numbers and numbers into text, and measures, wraps and pads strings; it keeps no
 * state between calls. Read_Real and Read_Integer do the strict parsing and report 0 or a 1-based
 * error position, which Str_To_Real and Str_To_Scaled_Int hand on after adapting the separators.
 * The two readers that return an optional do their own parsing. The fixed-scale formatters end in
 * Scaled_To_Str, which rounds on a string of decimal digits, so no binary fraction can shift a
 * result.
 */
#include "core/Text_Helpers.h"

#include "core/Translate.h"

#include <QFont>
#include <QFontMetrics>
#include <QLocale>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

namespace shell {

namespace {

bool Is_Digit(char c) { return c >= '0' && c <= '9'; }

int Hex_Value(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The locale-independent real reader. Returns 0 when the whole text is a number, else the 1-based
// position of the first character it rejects (one past the end when the text stops too early).
int Read_Real(std::string_view text, double& value)
{
    const int end_position = static_cast<int>(text.size()) + 1;
    if (text.empty())
        return 1;
    size_t i = 0;
    while (i < text.size() && text[i] == ' ')
        ++i;
    std::string clean;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        // A plus is skipped but not copied, since std::from_chars accepts only a minus.
        if (text[i] == '-')
            clean.push_back('-');
        ++i;
    }
    size_t digits = 0;
    while (i < text.size() && Is_Digit(text[i])) {
        clean.push_back(text[i++]);
        ++digits;
    }
    if (i < text.size() && text[i] == '.') {
        clean.push_back('.');
        ++i;
        while (i < text.size() && Is_Digit(text[i])) {
            clean.push_back(text[i++]);
            ++digits;
        }
    }
    // Digits count on both sides of the point, so "5." and ".5" pass, while "." alone fails at
    // position 2.
    if (digits == 0)
        return i < text.size() ? static_cast<int>(i) + 1 : end_position;
    if (i < text.size() && (text[i] == 'E' || text[i] == 'e')) {
        clean.push_back('e');
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-'))
            clean.push_back(text[i++]);
        size_t exponent_digits = 0;
        while (i < text.size() && Is_Digit(text[i])) {
            clean.push_back(text[i++]);
            ++exponent_digits;
        }
        if (exponent_digits == 0)
            return i < text.size() ? static_cast<int>(i) + 1 : end_position;
    }
    // Only leading blanks are allowed: "12 " is rejected at position 3.
    if (i < text.size())
        return static_cast<int>(i) + 1;
    double result = 0;
    auto [ptr, ec] = std::from_chars(clean.data(), clean.data() + clean.size(), result);
    // from_chars does not say in which direction the range was left, so the exponent's sign
    // decides: "1e-999" reads as 0, "1e999" fails at position 6.
    if (ec == std::errc::result_out_of_range) {
        // Too small is zero; too large is no number this program can use.
        if (clean.find("e-") == std::string::npos)
            return end_position;
        result = 0.0;
    } else if (ec != std::errc()) {
        return 1;
    }
    value = result;
    return 0;
}

// Integer reader: blanks, sign, decimal digits or hexadecimal after "$", "x" or "0x". Returns 0
// or the 1-based position of the offending character.
int Read_Integer(std::string_view text, int32_t& value)
{
    const int end_position = static_cast<int>(text.size()) + 1;
    size_t i = 0;
    while (i < text.size() && text[i] == ' ')
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    bool hex = false;
    if (i < text.size() && (text[i] == '$' || text[i] == 'x' || text[i] == 'X')) {
        hex = true;
        ++i;
    } else if (i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
        hex = true;
        i += 2;
    }
    // Blanks, a sign or a hexadecimal prefix with no digit after them are not a number.
    if (i >= text.size())
        return end_position;
    uint64_t magnitude = 0;
    // A negative decimal may be one larger in magnitude, so -2147483648 is accepted and 2147483648
    // is rejected at its tenth digit.
    const uint64_t limit = hex ? 0xFFFFFFFFull : (negative ? 2147483648ull : 2147483647ull);
    for (; i < text.size(); ++i) {
        int digit = hex ? Hex_Value(text[i]) : (Is_Digit(text[i]) ? text[i] - '0' : -1);
        if (digit < 0)
            return static_cast<int>(i) + 1;
        magnitude = magnitude * (hex ? 16 : 10) + static_cast<uint64_t>(digit);
        // Checked after each digit, so magnitude stays far below the 64-bit limit however long the
        // text is.
        if (magnitude > limit)
            return static_cast<int>(i) + 1;
    }
    // Hexadecimal covers all 32 bits, as the controller's words do.
    uint32_t bits = static_cast<uint32_t>(magnitude);
    // Negating the unsigned bits is defined even for 2147483648, where negating an int32_t would
    // overflow. Without a sign, "$FFFFFFFF" comes out as -1.
    if (negative)
        bits = 0u - bits;
    value = static_cast<int32_t>(bits);
    return 0;
}

std::string Digits_Of(uint64_t magnitude) { return std::to_string(magnitude); }

// Adds one to a string of decimal digits; may grow by one digit.
void Increment_Digits(std::string& digits)
{
    // Carries from the right: "199" becomes "200", and "99" runs out of digits and grows to "100".
    for (size_t i = digits.size(); i-- > 0;) {
        if (digits[i] != '9') {
            ++digits[i];
            return;
        }
        digits[i] = '0';
    }
    digits.insert(digits.begin(), '1');
}

// Rounds a digit string at position cut, half away from zero; digits from cut on become "0".
void Round_At(std::string& digits, size_t cut)
{
    if (cut >= digits.size())
        return;
    const bool up = digits[cut] >= '5';
    std::string head = digits.substr(0, cut);
    const size_t tail = digits.size() - cut;
    // "1995" cut at 3 becomes "2000". A carry out of the front lengthens the string, as "7" cut at
    // 0 becomes "10", so callers must count positions from the right end afterwards.
    if (up) {
        if (head.empty())
            head = "0";
        Increment_Digits(head);
    }
    digits = head + std::string(tail, '0');
}

} // namespace

std::optional<int32_t> Edit_To_Int(std::string_view text)
{
    // Empty text means 0, but text without a digit gives no value.
    if (text.empty())
        return 0;
    std::string kept;
    for (char c : text)
        if (Is_Digit(c))
            kept.push_back(c);
    if (kept.empty())
        return std::nullopt;
    // Other characters are dropped, so "12a3" reads as 123; a minus counts only as the very first
    // character, so " -5" reads as 5.
    if (text.front() == '-')
        kept.insert(kept.begin(), '-');
    int32_t value = 0;
    auto [ptr, ec] = std::from_chars(kept.data(), kept.data() + kept.size(), value);
    if (ec != std::errc() || ptr != kept.data() + kept.size())
        return std::nullopt;
    return value;
}

std::optional<double> Str_To_Real_Local(std::string_view text)
{
    if (text.empty())
        return 0.0;
    const QLocale locale = QLocale::system();
    const QString separator = locale.decimalPoint();
    QString local;
    for (char c : text) {
        // Point and comma both become the system's decimal separator, so "1,5" and "1.5" read
        // alike, and "1.234,5" fails because it then has two.
        if (c == '.' || c == ',')
            local += separator;
        else
            local += QChar::fromLatin1(c);
    }
    QLocale strict = locale;
    strict.setNumberOptions(QLocale::RejectGroupSeparator);
    bool ok = false;
    double value = strict.toDouble(local.trimmed(), &ok);
    if (!ok)
        return std::nullopt;
    return value;
}

int32_t Trunc_To_Int(double value)
{
    // NaN passes both range tests below as false and would reach the cast, which is undefined for
    // it.
    if (std::isnan(value))
        return 0;
    const double t = std::trunc(value);
    // Clamped before the cast, since converting a double outside the int32_t range is undefined.
    // Inside it the fraction is dropped toward zero: -2.9 gives -2.
    if (t >= 2147483647.0)
        return std::numeric_limits<int32_t>::max();
    if (t <= -2147483648.0)
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(t);
}

int32_t Percent_Of(int32_t value, uint8_t percent)
{
    // The product needs 64 bits: 2147483647 times 100 does not fit in 32. The division truncates
    // toward zero, so 50 percent of -3 is -1.
    const int64_t product = static_cast<int64_t>(value) * percent;
    return static_cast<int32_t>(product / 100);
}

std::string Comma_To_Point(std::string_view text)
{
    std::string out(text);
    for (char& c : out)
        if (c == ',')
            c = '.';
    return out;
}

int Text_Width(const std::string& text, const QFont& font)
{
    return QFontMetrics(font).horizontalAdvance(Decode_Text(text));
}

int Text_Height(const std::string& text, const QFont& font)
{
    return QFontMetrics(font).boundingRect(Decode_Text(text)).height();
}

double Str_To_Real(std::string_view text, int& error_position)
{
    error_position = 0;
    double value = 0;
    int failed = Read_Real(text, value);
    if (failed == 0)
        return value;
    std::string again(text);
    const size_t at = static_cast<size_t>(failed - 1);
    // The reader's own error position finds the comma: "3,5" fails at 2 and is read again as
    // "3.5". Only one comma is replaced, so "1,2,3" still fails, at 4. The bounds test is needed
    // because the position can be one past the end.
    if (at < again.size() && again[at] == ',')
        again[at] = '.';
    value = 0;
    failed = Read_Real(again, value);
    error_position = failed;
    return failed == 0 ? value : 0.0;
}

int32_t Str_To_Scaled_Int(std::string_view text, int decimals, int& error_position)
{
    error_position = 0;
    int n = std::max(0, decimals);
    std::string digits;
    size_t i = 0;
    while (i < text.size() && text[i] != '.' && text[i] != ',')
        digits.push_back(text[i++]);
    if (i < text.size()) {
        ++i; // the first separator
        for (; i < text.size() && n > 0; ++i, --n)
            if (text[i] != '.' && text[i] != ',')
                digits.push_back(text[i]);
    }
    // Missing decimals are filled with zeros and surplus ones were cut without rounding: with 3
    // decimals "1.5" gives 1500, with 2 decimals "12,345" gives 1234. With 2 decimals an empty
    // text becomes "00" and reads as 0.
    digits.append(static_cast<size_t>(n), '0');
    int32_t value = 0;
    const int failed = Read_Integer(digits, value);
    if (failed != 0) {
        error_position = failed;
        return 0;
    }
    return value;
}

std::string Wrap_Text_To_Width(int width, const std::string& text, const Text_Measure& text_width)
{
    const int available = width - 20;
    if (text_width(text) <= available)
        return text;
    std::string result;
    std::string_view rest(text);
    long remaining = static_cast<long>(text.size());
    while (true) {
        std::string_view line = rest;
        size_t search_from = line.size();
        // Cuts back one blank at a time until the line fits. At 10 pixels a character and width
        // 70, 50 are available, so "aa bb cc" is cut to "aa bb". The blank itself stays at the
        // front of the next line.
        while (text_width(line) > available) {
            size_t blank = search_from == 0 ? std::string_view::npos : line.rfind(' ', search_from - 1);
            // A blank at 0 is the one left over from the previous break; cutting there would give
            // an empty line and the outer loop would never advance. The search for the word's end
            // starts at 1 for the same reason.
            if (blank == std::string_view::npos || blank == 0) {
                // No blank leaves a non-empty line: the first word stays whole on its own line.
                size_t next = rest.find(' ', 1);
                line = next == std::string_view::npos ? rest : rest.substr(0, next);
                break;
            }
            line = line.substr(0, blank);
            search_from = blank;
        }
        result.append(line);
        rest.remove_prefix(line.size());
        remaining -= static_cast<long>(line.size());
        if (remaining <= 0 || rest.empty())
            break;
        result.append("\n\r");
    }
    return result;
}

std::string Wrap_Text_To_Width(int width, const std::string& text, const QFont& font)
{
    const QFontMetrics metrics(font);
    return Wrap_Text_To_Width(width, text, [&metrics](std::string_view part) {
        return metrics.horizontalAdvance(Decode_Text(std::string(part)));
    });
}

std::string Join_Lines(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        // Dropping the carriage return makes "\r\n" and "\n\r" each give a single blank.
        if (c == '\r')
            continue;
        out.push_back(c == '\n' ? ' ' : c);
    }
    return out;
}

std::string Bool_To_Str(bool flag) { return flag ? "True" : "False"; }

std::string Scaled_To_Str(int64_t value, int scale_digits, int decimals, int significant)
{
    const bool negative = value < 0;
    // Subtracting in unsigned arithmetic also works for the smallest int64_t, whose negation would
    // overflow.
    const uint64_t magnitude = negative ? 0ull - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    const size_t k = static_cast<size_t>(std::max(0, scale_digits));
    const size_t d = static_cast<size_t>(std::max(0, decimals));
    const size_t p = static_cast<size_t>(std::max(1, significant));
    std::string digits = Digits_Of(magnitude);
    // Keeps at least one digit before the point: 5 with two scale digits becomes "005", shown as
    // 0.05.
    if (digits.size() < k + 1)
        digits.insert(0, k + 1 - digits.size(), '0');

    const size_t first = digits.find_first_not_of('0');
    if (first == std::string::npos)
        return d ? "0." + std::string(d, '0') : "0";

    // Integer digits once rounded to the significant digits decide between fixed and scientific.
    std::string sci = digits;
    // Rounding comes before the choice of form because it can add an integer digit. With scale 2
    // and 3 significant digits, 99949 stays fixed as "999.00", while 99950 rounds up to 1000 and
    // becomes "1.00E+003".
    Round_At(sci, first + p);
    const size_t sci_first = sci.find_first_not_of('0');
    const long integer_digits = static_cast<long>(sci.size()) - static_cast<long>(k) - static_cast<long>(sci_first);
    const std::string sign = negative ? "-" : "";
    if (integer_digits > static_cast<long>(p)) {
        std::string mantissa = sci.substr(sci_first, p);
        std::string out = sign + mantissa.substr(0, 1);
        if (p > 1)
            out += "." + mantissa.substr(1);
        char exponent[32];
        std::snprintf(exponent, sizeof exponent, "E+%03ld", integer_digits - 1);
        return out + exponent;
    }

    // Rounds where the significant digits or the decimals run out, whichever comes first. With
    // scale 2, 2 decimals and 4 significant digits, 123456 is cut at 4 and shows "1235.00".
    const size_t cut = std::min(first + p, digits.size() - k + d);
    Round_At(digits, cut);
    const std::string integer_part = digits.substr(0, digits.size() - k);
    std::string fraction = digits.substr(digits.size() - k);
    if (fraction.size() < d)
        fraction.append(d - fraction.size(), '0');
    // Loses nothing but zeros, since Round_At has cleared the digits beyond the wanted decimals.
    fraction.resize(d);
    const size_t lead = integer_part.find_first_not_of('0');
    std::string out = sign + (lead == std::string::npos ? "0" : integer_part.substr(lead));
    if (d)
        out += "." + fraction;
    return out;
}

// The last digit is cut off before formatting, not rounded: 12349 gives 1234 and shows "12.34".
std::string Thousandths_To_Str(int32_t value) { return Scaled_To_Str(value / 10, 2, 2, 5); }
std::string Hundredths_To_Str3(int32_t value) { return Scaled_To_Str(value, 2, 2, 3); }
std::string Tenths_To_Str(int32_t value) { return Scaled_To_Str(value, 1, 1, 5); }
std::string Hundredths_To_Str4(int32_t value) { return Scaled_To_Str(value, 2, 2, 4); }
std::string Hundredths_To_Str(int32_t value) { return Scaled_To_Str(value, 2, 2, 5); }

namespace {
struct Style_Name {
    const char* name;
    const char* upper;
    uint8_t flag;
};
// The order here is the order in which names are written; the upper-case form is what the reader
// compares with.
constexpr Style_Name Style_Names[] = {
    {"fsBold", "FSBOLD", fsBold},
    {"fsItalic", "FSITALIC", fsItalic},
    {"fsUnderline", "FSUNDERLINE", fsUnderline},
    {"fsStrikeOut", "FSSTRIKEOUT", fsStrikeOut},
};
} // namespace

std::string Font_Style_To_Str(uint8_t style)
{
    std::string out;
    for (const Style_Name& s : Style_Names)
        if (style & s.flag) {
            // Each name is followed by a blank, the last one too, which Str_To_Font_Style skips
            // when reading back.
            out += s.name;
            out += ' ';
        }
    return out;
}

uint8_t Str_To_Font_Style(std::string_view text)
{
    std::string upper(text);
    for (char& c : upper)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    std::string_view rest(upper);
    uint8_t style = 0;
    while (!rest.empty()) {
        const Style_Name* match = nullptr;
        for (const Style_Name& s : Style_Names)
            if (rest.starts_with(s.upper)) {
                match = &s;
                break;
            }
        // Reading stops at the first unknown text and keeps the flags found so far: "fsBold,
        // fsItalic" gives bold only, because of the comma. Blanks between names are optional, but
        // a leading one stops it at once.
        if (!match)
            break;
        style |= match->flag;
        rest.remove_prefix(std::string_view(match->upper).size());
        while (!rest.empty() && rest.front() == ' ')
            rest.remove_prefix(1);
    }
    return style;
}

std::string Pad_Str(const std::string& text, int length, int side)
{
    if (text.empty())
        return text;
    std::string out = text;
    // Padding both sides adds two blanks a turn, so "abc" padded to 4 ends up 5 long. Text already
    // long enough is never shortened.
    while (static_cast<int>(out.size()) < length) {
        if (side == 0)
            out = ' ' + out + ' ';
        else if (side == 1)
            out.insert(out.begin(), ' ');
        else
            out.push_back(' ');
    }
    return out;
}

} // namespace shell
