// The fake controller's Block_Protocol handler against frames written out by hand, so that the
// end-to-end tests compare the program with something other than itself.
#include <gtest/gtest.h>

#include "support/Fake_Block.h"

using namespace test_support;

namespace {

Bytes Request(uint8_t c, uint8_t p1, uint8_t p2)
{
    Bytes r = {0x35, c, p1, p2};
    return Close_Frame(r);
}

TEST(Fake_Block_Frames, Configuration_Block_In_Both_Byte_Orders)
{
    Fake_Identity id;
    id.Version = "2.30";
    Fake_Block old(id);
    const Bytes a = *old.Answer(Request('$', '$', '$'));
    ASSERT_EQ(a.size(), 65u);
    EXPECT_EQ(Bytes(a.begin(), a.begin() + 12), (Bytes{0x35, 0x24, 0x02, 0xBC, 0x00, 0xA1, 0x61, 0xA8, 0x00, 0x86, 0x0A, 0x05}));
    EXPECT_EQ(a[62], 0x12);  // the car identifier, high byte first
    EXPECT_EQ(a[63], 0x34);
    EXPECT_EQ(a[64], 0x4A);

    id.Version = "4.50";
    Fake_Block now(id);
    const Bytes b = *now.Answer(Request('$', '$', '$'));
    // Words low byte first; the byte pairs of "E" stay as they are.
    EXPECT_EQ(Bytes(b.begin(), b.begin() + 12), (Bytes{0x35, 0x24, 0xBC, 0x02, 0xA1, 0x00, 0xA8, 0x61, 0x86, 0x00, 0x0A, 0x05}));
    EXPECT_EQ(b[62], 0x34);
    EXPECT_EQ(b[64], 0x4A);
}

TEST(Fake_Block_Frames, Writes_Are_Applied_And_Answered_In_Three_Bytes)
{
    Fake_Block f;
    EXPECT_EQ(*f.Answer(Request('C', 0x4E, 0x20)), (Bytes{0x35, 'C', 0x78}));
    EXPECT_EQ(f.Letter('C'), (std::array<uint8_t, 2>{0x4E, 0x20}));
    EXPECT_EQ(*f.Answer(Request('e', 0x09, 0x60)), (Bytes{0x35, 'e', 0x9A}));
    EXPECT_EQ(f.Map[1].Gas, 0x0960);
    EXPECT_EQ(*f.Answer(Request('-', 2, 'Z')), (Bytes{0x35, '-', 0x62}));
    EXPECT_EQ(f.Car_Number[1], 'Z');
    f.Answer(Request('"', 0, 4));
    EXPECT_EQ(f.Work_Mode, 4);
    EXPECT_EQ(f.Live[4] & 0x70, 0x40);
    f.Answer(Request(0x7F, 1, 2));
    EXPECT_EQ(f.Factors[6], 1);
    EXPECT_FALSE(f.Answer(Request(0x05, 0, 0)).has_value());
}

TEST(Fake_Block_Frames, Live_Frame_Of_Both_Generations)
{
    Fake_Block old;
    const Bytes a = *old.Answer(Request('#', '#', '#'));
    ASSERT_EQ(a.size(), 39u);
    EXPECT_EQ(Bytes(a.begin(), a.begin() + 5), (Bytes{0x35, '#', 0x27, 0x10, 0x10}));
    Fake_Identity id;
    id.Version = "4.00";
    Fake_Block now(id);
    const Bytes b = *now.Answer(Request('#', '#', '#'));
    EXPECT_EQ(Bytes(b.begin(), b.begin() + 6), (Bytes{0x35, '#', 0x10, 0x27, 0x00, 0x10}));
    // 800 rpm: period 37500 = 0x927C, turned round from 4.00.
    old.Set_Engine_Speed(800);
    now.Set_Engine_Speed(800);
    const Bytes a800 = *old.Answer(Request('#', '#', '#'));
    const Bytes b800 = *now.Answer(Request('#', '#', '#'));
    EXPECT_EQ(Bytes(a800.begin(), a800.begin() + 4), (Bytes{0x35, '#', 0x92, 0x7C}));
    EXPECT_EQ(Bytes(b800.begin(), b800.begin() + 4), (Bytes{0x35, '#', 0x7C, 0x92}));
}

} // namespace
