// Identify replies of both controller generations, decoded from hand-made frames, including replies
// whose texts carry bytes no controller should send.
#include "link/Identity_Reply.h"
#include "core/Controller_Models.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<uint8_t> Bytes(std::initializer_list<int> head, const std::string& text, std::initializer_list<int> tail)
{
    std::vector<uint8_t> f;
    for (int b : head)
        f.push_back(static_cast<uint8_t>(b));
    for (char c : text)
        f.push_back(static_cast<uint8_t>(c));
    for (int b : tail)
        f.push_back(static_cast<uint8_t>(b));
    uint8_t sum = 0;
    for (uint8_t b : f)
        sum = static_cast<uint8_t>(sum + b);
    f.push_back(sum);
    return f;
}

TEST(Identity_Reply, Older_Generation_Reply_Gives_Name_Date_Version_Counters_And_Lengths)
{
    // 35 21 | lengths 24 3E 24 20 | gas 01 02 03 | petrol 00 00 3C | text | sum
    std::string text = std::string("  Kelvor       ") + ' ' + "12.03.2008" + "2.30";
    ASSERT_EQ(text.size(), 30u);
    auto f = Bytes({0x35, 0x21, 0x24, 0x3E, 0x24, 0x20, 0x01, 0x02, 0x03, 0x00, 0x00, 0x3C}, text, {});
    ASSERT_EQ(f.size(), 43u);
    comm::Controller_Identity id = comm::Decode_Block_Identity(f);
    EXPECT_EQ(id.Program_Name, "Kelvor");
    EXPECT_EQ(id.Program_Date, "12.03.2008");
    EXPECT_EQ(id.Program_Version, "2.30");
    EXPECT_EQ(id.Work_Gas, 0x010203);
    EXPECT_EQ(id.Work_Petrol, 60);
    EXPECT_EQ(id.Protocol_Version, 32); // the sixteenth character of the name field
    EXPECT_EQ(id.Live_Block_Length, 36);
    EXPECT_EQ(id.Config_Block_Length, 62);
    EXPECT_EQ(id.Map_Block_Length, 36);
    EXPECT_EQ(id.Table_Block_Length, 32);
    EXPECT_EQ(id.Injector_Block_Length, 0);
}

TEST(Identity_Reply, Newer_Generation_Reply_Gives_Protocol_Version_And_Five_Lengths)
{
    // 17 30 | protocol 05 | text | gas FF FF FF | petrol 00 01 00 | lengths 28 50 36 08 20 | sum
    auto f = Bytes({0x17, 0x30, 0x05}, "CelvaroPM       21.11.20124.46",
                   {0xFF, 0xFF, 0xFF, 0x00, 0x01, 0x00, 0x28, 0x50, 0x36, 0x08, 0x20});
    ASSERT_EQ(f.size(), 45u); // n = 42 data bytes
    comm::Controller_Identity id = comm::Decode_List_Identity(f);
    EXPECT_EQ(id.Protocol_Version, 5);
    EXPECT_EQ(id.Program_Name, "CelvaroPM");
    EXPECT_EQ(id.Program_Date, "21.11.2012");
    EXPECT_EQ(id.Program_Version, "4.46");
    EXPECT_EQ(id.Work_Gas, 0xFFFFFF);
    EXPECT_EQ(id.Work_Petrol, 256);
    EXPECT_EQ(id.Live_Block_Length, 40);
    EXPECT_EQ(id.Config_Block_Length, 80);
    EXPECT_EQ(id.Map_Block_Length, 54);
    EXPECT_EQ(id.Injector_Block_Length, 8);
    EXPECT_EQ(id.Table_Block_Length, 32);
}

TEST(Identity_Reply, Impossible_Text_Bytes_Show_Safely)
{
    // Name padded with zeros and carrying a bell and DEL; date unterminated garbage; version with a
    // zero byte in it.
    std::string text;
    text += std::string("Kel\x07vor\x7F", 8) + std::string(8, '\0');
    text += std::string("\x01\x02\xFF\xFE\x1B[2J\x0D\x0A", 10);
    text += std::string("2\0" "3\x80", 4);
    ASSERT_EQ(text.size(), 30u);
    auto f = Bytes({0x35, 0x21, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, text, {});
    comm::Controller_Identity id = comm::Decode_Block_Identity(f);
    EXPECT_EQ(id.Program_Name, "Kel vor");
    EXPECT_EQ(id.Program_Date, std::string("  \xFF\xFE [2J  "));
    EXPECT_EQ(id.Program_Version, std::string("2 3\x80"));
    for (const std::string* s : {&id.Program_Name, &id.Program_Date, &id.Program_Version})
        for (char c : *s)
            EXPECT_FALSE(static_cast<uint8_t>(c) < 0x20 || c == 0x7F) << "control byte kept";
    EXPECT_EQ(comm::Version_From_Text(id.Program_Version), 0);
    // A control byte counts as a blank, which the model look-up ignores.
    EXPECT_EQ(comm::Model_Display_Name(id.Program_Name), "Klv 4");
    EXPECT_EQ(id.Protocol_Version, 0);
}

TEST(Identity_Reply, Short_Replies_Read_Missing_Positions_As_Zero)
{
    // A "0" frame whose controller announced fewer than 42 data bytes: the counters and lengths it
    // does not carry are zero, never bytes of an earlier reply.
    auto f = Bytes({0x17, 0x30, 0x02}, "Kelvor6         01.01.20103.50", {0x00, 0x00});
    comm::Controller_Identity id = comm::Decode_List_Identity(f);
    EXPECT_EQ(id.Program_Name, "Kelvor6");
    EXPECT_EQ(id.Program_Version, "3.50");
    EXPECT_EQ(id.Work_Petrol, 0);
    EXPECT_EQ(id.Live_Block_Length, 0);
    EXPECT_EQ(id.Table_Block_Length, 0);
    comm::Controller_Identity none = comm::Decode_Block_Identity({});
    EXPECT_EQ(none.Program_Name, "");
    EXPECT_EQ(none.Program_Version, "    ");
}

TEST(Identity_Reply, Version_Text_To_Number)
{
    struct Row {
        const char* text;
        int32_t version;
    };
    const Row rows[] = {
        {"2.30", 230}, {"4.5", 405},     {"4.05", 405}, {"8.99", 899}, {"350", 350},     {"0.00", 0},
        {"", 0},       {"2.", 0},        {".5", 0},     {".", 0},      {"x.1", 0},       {"2.y", 0},
        {"2.3 ", 0},   {" 2.30", 0},     {"-1.5", 0},   {"+2.30", 0},  {"1.2.3", 0},     {"99999999.99", 0},
        {"2147483647", 0}, {"21474836.47", 2147483647},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.text);
        EXPECT_EQ(comm::Version_From_Text(r.text), r.version);
    }
}

TEST(Identity_Reply, Model_Display_Names)
{
    struct Row {
        const char* name;
        const char* display;
    };
    const Row rows[] = {
        {"Kelvor", "Klv 4"},      {"KELVOR", "Klv 4"},       {"kelvor sl", "Klv SL"},  {"Kelvor6", "Klv 6"},
        {"Celvaro 4", "Clv 4"},   {"celvaro6", "Clv 6"},     {"CELVARO8", "Clv 8"},    {"Celvaro PM", "Clv PM"},
        {"CelvaroPS", "Clv PS"},  {"Kelvor7", "Unknow"},     {"", "Unknow"},           {"   ", "Unknow"},
        {"KelvorSLX", "Unknow"},
        // A display name stored in a car file after identification reads back as itself.
        {"Klv SL", "Klv SL"},     {"Clv PM", "Clv PM"},      {"klv 4", "Klv 4"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(comm::Model_Display_Name(r.name), r.display);
    }
    ASSERT_EQ(shell::Model_Display_Names().size(), 8u);
    EXPECT_STREQ(shell::Model_Display_Names()[2], "Klv SL");
}

} // namespace
