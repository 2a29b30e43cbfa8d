// Decoding of 8-bit texts by the language's character set.
#include "platform/Code_Page.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Letters {
    int charset;
    std::string bytes;
    std::vector<char16_t> expected; // one code point per byte
};

// Plain letters of each character set, code points taken from the code-page charts.
const std::vector<Letters> kLetters = {
    {0, "\x41\xE9\x80", {0x0041, 0x00E9, 0x20AC}},
    {1, "\xC4\xF1", {0x00C4, 0x00F1}},
    {204, "\xC0\xFF\xE4", {0x0410, 0x044F, 0x0434}},
    {238, "\x8A\xE8\xF8", {0x0160, 0x010D, 0x0159}},
    {161, "\xC1\xF9\xE2", {0x0391, 0x03C9, 0x03B2}},
    {162, "\xD0\xFD\xFE", {0x011E, 0x0131, 0x015F}},
    {186, "\xC0\xE0\xFE", {0x0104, 0x0105, 0x017E}},
    {177, "\xF9\xEC\xE5\xED", {0x05E9, 0x05DC, 0x05D5, 0x05DD}},
    {177, "\xE0", {0x05D0}},
    {177, "\xE0\x20\xFA", {0x05D0, 0x0020, 0x05EA}},
    {178, "\xC7\xE1\xE3", {0x0627, 0x0644, 0x0645}},
};

TEST(Code_Page, Plain_Letters_Decode_One_Byte_To_One_Character)
{
    for (const Letters& c : kLetters) {
        SCOPED_TRACE("charset " + std::to_string(c.charset) + ", " + std::to_string(c.bytes.size()) + " bytes");
        const QString text = platform::To_Unicode(c.bytes, c.charset);
        ASSERT_EQ(text.size(), static_cast<qsizetype>(c.expected.size()));
        for (size_t i = 0; i < c.expected.size(); ++i)
            EXPECT_EQ(text.at(static_cast<qsizetype>(i)).unicode(), c.expected[i]) << "at " << i;
        // Each letter alone as well: a text of one letter keeps it.
        for (size_t i = 0; i < c.bytes.size(); ++i) {
            const QString one = platform::To_Unicode(c.bytes.substr(i, 1), c.charset);
            ASSERT_EQ(one.size(), 1) << "byte " << i;
            EXPECT_EQ(one.at(0).unicode(), c.expected[i]);
        }
    }
}

TEST(Code_Page, Undefined_Byte_After_Hebrew_Letter_Keeps_The_Letter)
{
    // 0xFF is not defined in Windows-1255: the letter before it stays, the byte shows as U+FFFD.
    const QString text = platform::To_Unicode(std::string("\xE0\xFF\xE1"), 177);
    ASSERT_EQ(text.size(), 3);
    EXPECT_EQ(text.at(0).unicode(), 0x05D0);
    EXPECT_EQ(text.at(1).unicode(), 0xFFFD);
    EXPECT_EQ(text.at(2).unicode(), 0x05D1);
}

} // namespace
