/*
 * Checks the shell's small conversions between text, numbers, fonts and combo boxes, mostly
 * against tables of inputs and expected results. Where a function reports an error position, the
 * table holds that too, and SCOPED_TRACE puts the row's input or name into the failure message.
 * The expected values fix the behaviour at the edges: empty text, 32-bit overflow, NaN, rounding
 * and unknown words. The tests share no data, and the one that changes the default locale puts it
 * back.
 */
#include "core/Text_Helpers.h"

#include <QComboBox>
#include <QFont>
#include <QLocale>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace shell;
using namespace std::string_literals;

namespace {

constexpr int32_t Min32 = std::numeric_limits<int32_t>::min();
constexpr int32_t Max32 = std::numeric_limits<int32_t>::max();

// Characters other than digits are dropped and a leading minus counts, so "5-3" gives 53 and "-7
// s" gives -7. Empty text is 0, but text without a digit fails, as does a number one past the
// 32-bit range.
TEST(Text_Helpers, Edit_To_Int_Keeps_Digits_And_Fails_Without_Them)
{
    struct Case {
        const char* text;
        std::optional<int32_t> expected;
    };
    const Case cases[] = {
        {"", 0},
        {"1a2", 12},
        {"-7 s", -7},
        {"5-3", 53},
        {"007", 7},
        {"2147483647", Max32},
        {"-2147483648", Min32},
        {"-", std::nullopt},
        {"abc", std::nullopt},
        {"2147483648", std::nullopt},
        {"99999999999", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Edit_To_Int(c.text), c.expected);
    }
}

TEST(Text_Helpers, Trunc_To_Int_And_Percent_Of_Truncate_Toward_Zero)
{
    // Values beyond the range stop at its nearer end and NaN gives 0. 2147483647.9 still fits,
    // because the fraction goes first.
    const std::pair<double, int32_t> truncs[] = {
        {0.0, 0},          {0.999, 0},     {-0.999, 0},          {7.0, 7},
        {2.9, 2},          {-2.9, -2},     {2147483647.9, Max32}, {-2147483648.9, Min32},
        {1e12, Max32},     {-1e12, Min32}, {std::nan(""), 0},
    };
    for (auto [value, expected] : truncs) {
        SCOPED_TRACE(value);
        EXPECT_EQ(Trunc_To_Int(value), expected);
    }
    struct Percent {
        int32_t value;
        uint8_t percent;
        int32_t expected;
    };
    // -5 at 50 percent is -2.5 and becomes -2, not -3. The rows with Max32 and Min32 at 100
    // percent fail if the product is formed in 32 bits before the division.
    const Percent percents[] = {
        {-5, 50, -2}, {5, 50, 2}, {0, 255, 0}, {199, 1, 1}, {-199, 1, -1}, {Max32, 100, Max32}, {Min32, 100, Min32}, {1000, 255, 2550},
    };
    for (const Percent& p : percents) {
        SCOPED_TRACE(p.value);
        EXPECT_EQ(Percent_Of(p.value, p.percent), p.expected);
    }
}

TEST(Text_Helpers, Fixed_To_Str_Family_Rounds_To_Significant_Digits)
{
    struct Case {
        // A function pointer lets one table drive the five converters; the name beside it is for
        // the trace, where a pointer would tell nothing.
        std::string (*convert)(int32_t);
        const char* name;
        int32_t value;
        const char* expected;
    };
    // Thousandths lose their last digit before rounding: 19 gives "0.01", and -5 gives "0.00"
    // without a sign. Rounding can add a digit: 9999999 is cut to 9999.99, which at five
    // significant digits is "10000.00". With three digits 999.50 rounds to 1000, one digit too
    // many before the point, so the exponent form "1.00E+003" appears.
    const Case cases[] = {
        {Thousandths_To_Str, "Thousandths", 12345, "12.34"},
        {Thousandths_To_Str, "Thousandths", -15, "-0.01"},
        {Thousandths_To_Str, "Thousandths", 19, "0.01"},
        {Thousandths_To_Str, "Thousandths", -5, "0.00"},
        {Thousandths_To_Str, "Thousandths", 0, "0.00"},
        {Thousandths_To_Str, "Thousandths", 9999999, "10000.00"},
        {Thousandths_To_Str, "Thousandths", 999994, "999.99"},
        {Hundredths_To_Str3, "Hundredths3", 123, "1.23"},
        {Hundredths_To_Str3, "Hundredths3", 12345, "123.00"},
        {Hundredths_To_Str3, "Hundredths3", 12355, "124.00"},
        {Hundredths_To_Str3, "Hundredths3", -12355, "-124.00"},
        {Hundredths_To_Str3, "Hundredths3", 1235, "12.40"},
        {Hundredths_To_Str3, "Hundredths3", 99950, "1.00E+003"},
        {Hundredths_To_Str3, "Hundredths3", 123456, "1.23E+003"},
        {Tenths_To_Str, "Tenths", 125, "12.5"},
        {Tenths_To_Str, "Tenths", -1, "-0.1"},
        {Tenths_To_Str, "Tenths", 0, "0.0"},
        {Tenths_To_Str, "Tenths", Max32, "2.1475E+008"},
        {Hundredths_To_Str4, "Hundredths4", 12344, "123.40"},
        {Hundredths_To_Str4, "Hundredths4", 12345, "123.50"},
        {Hundredths_To_Str4, "Hundredths4", 99999, "1000.00"},
        {Hundredths_To_Str, "Hundredths", 12345, "123.45"},
        {Hundredths_To_Str, "Hundredths", -5, "-0.05"},
        {Hundredths_To_Str, "Hundredths", 100, "1.00"},
        {Hundredths_To_Str, "Hundredths", 9999999, "1.0000E+005"},
        {Hundredths_To_Str, "Hundredths", Min32, "-2.1475E+007"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.value));
        EXPECT_EQ(c.convert(c.value), c.expected);
    }
}

TEST(Text_Helpers, Fixed_To_Str_Writes_Point_Under_Comma_Locale)
{
    // A default-constructed QLocale takes the current default. The checks below are EXPECT, not
    // ASSERT, so a failure still reaches the line that restores it; otherwise later tests would
    // run under the German locale.
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(Hundredths_To_Str(12345), "123.45");
    EXPECT_EQ(Tenths_To_Str(-125), "-12.5");
    QLocale::setDefault(saved);
}

TEST(Text_Helpers, Str_To_Real_Reads_Locale_Free_And_Reports_Position)
{
    struct Case {
        const char* text;
        double value;
        int error;
    };
    // The error is 0 or the position, counted from 1, where reading stopped: the second comma of
    // "1,5,0" is at 4. Text that ends too early reports one past its end, so "1e" gives 3. Too
    // small a number becomes 0 without an error, while "1e400" is refused at 6.
    const Case cases[] = {
        {"1,5", 1.5, 0},   {"1.5", 1.5, 0},    {"1,5,0", 0, 4},   {"3,25", 3.25, 0}, {"3.25 ", 0, 5},
        {"", 0, 1},        {"  -2.5e1", -25, 0}, {"+.5", 0.5, 0}, {"5.", 5, 0},      {"1e", 0, 3},
        {"1e+", 0, 4},     {"abc", 0, 1},      {"-", 0, 2},      {"1e-400", 0, 0},  {"1e400", 0, 6},
        {"12x", 0, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // No row expects -1, so a call that leaves the error unset is caught.
        int error = -1;
        double value = Str_To_Real(c.text, error);
        EXPECT_EQ(error, c.error);
        EXPECT_DOUBLE_EQ(value, c.value);
    }
}

TEST(Text_Helpers, Str_To_Scaled_Int_Cuts_Decimals)
{
    struct Case {
        const char* text;
        int decimals;
        int32_t value;
        int error;
    };
    // Surplus decimals are cut ("2.789" with 2 gives 278) and absent ones are filled with zeros
    // ("2.7" gives 270). The zeros are joined on before the number is read: "x10" with 1 becomes
    // hexadecimal 100, which is 256, and empty text with 2 is a valid 0. Overflow reports the
    // digit that does not fit: "1.5" with 255 breaks at the 11th.
    const Case cases[] = {
        {"2,75", 2, 275, 0},   {"2.7", 2, 270, 0},      {"2.789", 2, 278, 0},   {"1.57", 1, 15, 0},
        {"12", 2, 1200, 0},    {"1.5", 2, 150, 0},      {"ab", 0, 0, 1},         {"", 2, 0, 0},
        {"", 0, 0, 1},         {"1.2.3", 2, 12, 0},     {"-1.5", 1, -15, 0},     {" 42", 0, 42, 0},
        {"$1F", 0, 31, 0},     {"0x10", 0, 16, 0},      {"x10", 1, 256, 0},      {"12 ", 0, 0, 3},
        {"99999999999", 0, 0, 10}, {"2147483647", 0, Max32, 0}, {"-2147483648", 0, Min32, 0},
        {"2147483648", 0, 0, 10},  {"1.5", 255, 0, 11},  {"-", 0, 0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " n=" + std::to_string(c.decimals));
        int error = -1;
        EXPECT_EQ(Str_To_Scaled_Int(c.text, c.decimals, error), c.value);
        EXPECT_EQ(error, c.error);
    }
}

// Every character 10 pixels wide; the available width is width - 20.
int Fixed_Width(std::string_view text) { return static_cast<int>(text.size()) * 10; }

// The break goes in front of a blank, which stays at the start of the next line. At width 90 there
// are 70 pixels, or seven characters: "aaa bbb" fits and " ccc" moves down. A word wider than the
// space stays whole, even when the width is below the 20 pixels of margin.
TEST(Text_Helpers, Wrap_Text_Breaks_At_Blanks_And_Always_Ends)
{
    struct Case {
        const char* name;
        int width;
        std::string text;
        std::string expected;
    };
    const Case cases[] = {
        {"fits", 200, "aaa bbb", "aaa bbb"},
        {"two words fit", 90, "aaa bbb ccc", "aaa bbb\n\r ccc"},
        {"one word a line", 60, "aaa bbb ccc", "aaa\n\r bbb\n\r ccc"},
        {"word wider than the space", 60, "aaaaaaaa bb", "aaaaaaaa\n\r bb"},
        {"later word wider", 60, "aa bbbbbbbb cc", "aa\n\r bbbbbbbb\n\r cc"},
        {"one long word", 40, "abcdefghij", "abcdefghij"},
        {"width below 20", 10, "ab cd", "ab\n\r cd"},
        {"doubled blanks", 70, "aaa  bbb", "aaa \n\r bbb"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string wrapped = Wrap_Text_To_Width(c.width, c.text, Fixed_Width);
        EXPECT_EQ(wrapped, c.expected);
        // Nothing lost: without the breaks the text is whole again.
        std::string joined;
        for (size_t i = 0; i < wrapped.size(); ++i) {
            // The extra step here and the loop's own step together pass both characters of the
            // break.
            if (wrapped.compare(i, 2, "\n\r") == 0) {
                ++i;
                continue;
            }
            joined.push_back(wrapped[i]);
        }
        EXPECT_EQ(joined, c.text);
    }
    // In a real font: the long caption is broken, every line within the space where blanks allow.
    QFont font;
    font.setPointSize(10);
    const std::string caption = "Transmit the configuration to the controller now";
    const std::string wrapped = Wrap_Text_To_Width(140, caption, font);
    EXPECT_NE(wrapped.find("\n\r"), std::string::npos);
    EXPECT_EQ(Wrap_Text_To_Width(10000, caption, font), caption);
}

TEST(Text_Helpers, Small_Text_Conversions)
{
    EXPECT_EQ(Join_Lines("a\r\nb"), "a b");
    // A carriage return vanishes and a line feed becomes a blank, which is why "\r\n" gives one
    // blank and not two.
    EXPECT_EQ(Join_Lines("a\rb\nc"), "ab c");
    EXPECT_EQ(Comma_To_Point("1,5,0"), "1.5.0");
    EXPECT_EQ(Bool_To_Str(true), "True");
    EXPECT_EQ(Bool_To_Str(false), "False");

    struct Pad {
        const char* text;
        int length;
        int side;
        const char* expected;
    };
    // Side 1 fills on the left, 2 on the right and 0 on both. With side 0 an odd gap is rounded up
    // for both ends: "ab" to 5 lacks three, gets two at each end and comes out 6 long. Empty or
    // already long enough text is returned as it is.
    const Pad pads[] = {
        {"", 5, 0, ""}, {"abc", 5, 1, "  abc"}, {"abc", 5, 2, "abc  "}, {"ab", 5, 0, "  ab  "},
        {"abc", 5, 0, " abc "}, {"abcdef", 3, 1, "abcdef"}, {"a", 0, 0, "a"}, {"a", -4, 1, "a"},
    };
    for (const Pad& p : pads) {
        SCOPED_TRACE(std::string(p.text) + "/" + std::to_string(p.side));
        EXPECT_EQ(Pad_Str(p.text, p.length, p.side), p.expected);
    }
}

TEST(Text_Helpers, Font_Styles_Round_Trip_And_Stop_At_Unknown_Words)
{
    // Sixteen values cover the combinations of the four style bits.
    for (uint8_t style = 0; style < 16; ++style) {
        SCOPED_TRACE(int(style));
        EXPECT_EQ(Str_To_Font_Style(Font_Style_To_Str(style)), style);
    }
    EXPECT_EQ(Font_Style_To_Str(fsBold | fsUnderline), "fsBold fsUnderline ");
    EXPECT_EQ(Font_Style_To_Str(0), "");
    EXPECT_EQ(Str_To_Font_Style("fsbold   FSITALIC"), fsBold | fsItalic);
    // Reading ends at the first unknown word: what came before it counts, and the valid fsItalic
    // after it is dropped.
    EXPECT_EQ(Str_To_Font_Style("fsBold fsFoo fsItalic"), fsBold);
    EXPECT_EQ(Str_To_Font_Style("Bold fsItalic"), 0);
    EXPECT_EQ(Str_To_Font_Style(""), 0);
}

// Both separators are accepted, and empty text is 0.0 rather than a failure. A second separator or
// a letter gives no value.
TEST(Text_Helpers, Local_Real_Uses_The_Locale_Separator)
{
    EXPECT_EQ(Str_To_Real_Local(""), 0.0);
    auto v = Str_To_Real_Local("2,5");
    ASSERT_TRUE(v.has_value());
    EXPECT_DOUBLE_EQ(*v, 2.5);
    v = Str_To_Real_Local("2.5");
    ASSERT_TRUE(v.has_value());
    EXPECT_DOUBLE_EQ(*v, 2.5);
    EXPECT_FALSE(Str_To_Real_Local("2.5.1").has_value());
    EXPECT_FALSE(Str_To_Real_Local("x").has_value());
}

TEST(Text_Helpers, Combo_Box_Text_Index_Takes_The_Last_Equal_Item)
{
    QComboBox box;
    // A box that is not editable would ignore a text missing from its list, so the COM9 case needs
    // this.
    box.setEditable(true);
    box.addItems({"COM1", "COM2", "com2", "COM2"});
    box.setCurrentText("COM2");
    // COM2 stands at 1 and 3 and the later one wins; com2 at 2 does not match, as letter case
    // counts.
    EXPECT_EQ(ComboBox_Text_Index(box), 3);
    box.setCurrentText("COM9");
    EXPECT_EQ(ComboBox_Text_Index(box), -1);
    box.setCurrentText("com2");
    EXPECT_EQ(ComboBox_Text_Index(box), 2);
    EXPECT_EQ(ComboBox_List_Handle(box), box.view());
}

} // namespace
