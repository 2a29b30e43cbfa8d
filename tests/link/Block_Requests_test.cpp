// Block_Protocol request frames and the map, table and factor replies, against hand-made frames.
#include <gtest/gtest.h>

#include <vector>

#include "link/Block_Requests.h"

using namespace comm;

namespace {

// Builds the five bytes a request puts on the line, so that the tests can compare whole frames.
// Put_Block_Request fills the header, the command and the two parameters; the last byte is the low
// byte of their sum, added here by hand: 0x35 + 3 * 0x23 = 0x9E for '#'.
std::vector<uint8_t> Frame_Of(const Block_Request& r)
{
    std::vector<uint8_t> f(5);
    Put_Block_Request(f.data(), Block_Header, r);
    f[4] = uint8_t(f[0] + f[1] + f[2] + f[3]);
    return f;
}

TEST(Block_Requests, Golden_Frames)
{
    using V = std::vector<uint8_t>;
    EXPECT_EQ(Frame_Of(Read_Request('#', 36)), (V{0x35, 0x23, 0x23, 0x23, 0x9E}));
    // The length passed in counts data bytes only; header, command and sum add three, so 36
    // becomes 39 and a request without data still expects 3.
    EXPECT_EQ(Read_Request('#', 36).Reply_Length, 39);
    EXPECT_EQ(Frame_Of(Read_Request('$', 62)), (V{0x35, 0x24, 0x24, 0x24, 0xA1}));
    EXPECT_EQ(Read_Request('&', 0).Reply_Length, 3);
    EXPECT_EQ(Frame_Of(Car_Number_Request()), (V{0x35, ',', 8, 8, 0x71}));
    EXPECT_EQ(Car_Number_Request().Reply_Length, 11);
    EXPECT_EQ(Frame_Of(Write_Request('H', Split_Word(0x1234))), (V{0x35, 'H', 0x12, 0x34, 0xC3}));
    EXPECT_EQ(Write_Request('H', {}).Reply_Length, 3);
    EXPECT_EQ(Frame_Of(Control_2_Request()), (V{0x35, '"', 0, 2, 0x59}));
}

TEST(Block_Requests, Car_Number_Characters)
{
    // Positions count from 1, and those past the end of the text are filled with 0xFF.
    const std::pair<int, int> expected[] = {{1, 'A'}, {2, 'B'}, {3, '1'}, {4, '2'}, {5, 0xFF}, {6, 0xFF}, {7, 0xFF}, {8, 0xFF}};
    for (const auto& [index, c] : expected) {
        const Block_Request r = Config_Byte_Request(index, "AB12");
        EXPECT_EQ(r, (Block_Request{'-', uint8_t(index), uint8_t(c), 3})) << index;
    }
    // Positions outside 1 to 8 also give 0xFF, even when the text has all eight characters.
    EXPECT_EQ(Config_Byte_Request(0, "AB12").P2, 0xFF);
    EXPECT_EQ(Config_Byte_Request(9, "ABCDEFGH").P2, 0xFF);
}

TEST(Block_Requests, Control_Frames)
{
    EXPECT_EQ(Next_Work_Mode_Request(1).P2, 2);
    EXPECT_EQ(Next_Work_Mode_Request(2).P2, 4);
    EXPECT_EQ(Next_Work_Mode_Request(4).P2, 1);
    // The modes go round 1, 2, 4; a value outside that cycle, such as 3, starts again at 1.
    EXPECT_EQ(Next_Work_Mode_Request(3).P2, 1);
    EXPECT_EQ(Next_Work_Mode_Request(4).P1, 0);

    std::array<bool, 8> down{true, false, false, true, false, true, false, true};
    // Injector i of a group of four sets bit 4 + i beside the constant 4: indices 0 and 3 give
    // 0x10 and 0x80. The second group goes into P1, which stays 0 for four cylinders, so indices 5
    // and 7 are ignored here.
    EXPECT_EQ(Force_Injectors_Request(down, 4), (Block_Request{'"', 0, 4 | 0x10 | 0x80, 3}));
    EXPECT_EQ(Force_Injectors_Request(down, 8), (Block_Request{'"', 4 | 0x20 | 0x80, 4 | 0x10 | 0x80, 3}));
    EXPECT_EQ(Force_Injectors_Request({}, 6), (Block_Request{'"', 4, 4, 3}));

    EXPECT_EQ(Release_Injectors_Request(false, false, false).P2, 1);
    EXPECT_EQ(Release_Injectors_Request(true, false, true).P2, 0x81);
    EXPECT_EQ(Release_Injectors_Request(false, true, true).P2, 0x41);
    // The second flag adds 0x40 only together with the third; alone it leaves the plain 1.
    EXPECT_EQ(Release_Injectors_Request(false, true, false).P2, 1);
}

TEST(Block_Requests, Map_And_Factor_Letters)
{
    EXPECT_EQ(Map_Letter(0, 0), 'a');
    EXPECT_EQ(Map_Letter(0, 2), 'c');
    EXPECT_EQ(Map_Letter(5, 2), 'r');
    // Three letters per point run from 'a' to 'r' for points 0 to 5. Point 6 resumes at 'v',
    // because 's', 't' and 'u' belong to the factor pairs; the fourth pair takes 0x7F, after '~'.
    EXPECT_EQ(Map_Letter(6, 0), 'v');
    EXPECT_EQ(Map_Letter(7, 2), '{');
    EXPECT_EQ(Map_Letter(8, 2), '~');
    EXPECT_EQ(Map_Letter(9, 0), 0);
    for (int point = 0; point <= 8; ++point)
        for (int part = 0; part < 3; ++part)
            EXPECT_EQ(Map_Point_Of_Letter(Map_Letter(point, part)), (std::pair{point, part}));
    EXPECT_FALSE(Map_Point_Of_Letter('s').has_value());
    EXPECT_FALSE(Map_Point_Of_Letter('u').has_value());
    EXPECT_EQ(Factor_Letter(0), 's');
    EXPECT_EQ(Factor_Letter(3), 0x7F);
    EXPECT_EQ(Factor_Pair_Of_Letter('u'), 2);
    EXPECT_EQ(Factor_Pair_Of_Letter(0x7F), 3);
    EXPECT_FALSE(Factor_Pair_Of_Letter('r').has_value());

    EXPECT_EQ(Encode_Map_Slope(1.0), Split_Word(128));
    // Slopes go out in 1/128 steps, cut and not rounded: 2.999 * 128 = 383.87 gives 383. Results
    // outside 0 to 0xFFFF are held at the nearer limit.
    EXPECT_EQ(Encode_Map_Slope(2.999), Split_Word(383));
    EXPECT_EQ(Encode_Map_Slope(-1.0), Split_Word(0));
    EXPECT_EQ(Encode_Map_Slope(1e9), Split_Word(0xFFFF));
    EXPECT_EQ(Encode_Map_Petrol(3000, false), Split_Word(3000));
    // The flag travels as the top bit of the petrol word: 3000 is 0x0BB8 and goes out as 0x8B,
    // 0xB8.
    EXPECT_EQ(Encode_Map_Petrol(3000, true), (Byte_Pair{uint8_t(0x80 | (3000 >> 8)), uint8_t(3000 & 0xFF)}));
}

TEST(Block_Requests, Map_Block_Both_Byte_Orders)
{
    for (int version : {230, 400}) {
        SCOPED_TRACE(version);
        std::vector<uint8_t> f(2 + 36 + 1);
        // Writes a word high byte first below 4.00 and low byte first from 4.00 on, so both
        // versions must decode to the same values.
        auto put = [&](size_t k, int w) {
            f[k + (version >= 400 ? 1 : 0)] = uint8_t(w >> 8);
            f[k + (version >= 400 ? 0 : 1)] = uint8_t(w);
        };
        for (int i = 0; i < 6; ++i) {
            put(2 + 6 * size_t(i), 128 + 64 * i);
            put(4 + 6 * size_t(i), 1000 * (i + 1));
            // Each point takes six bytes: slope, gas, petrol. Point 3 carries the idle mark in bit
            // 15, so 3600 is sent as 0x8E10 and must come back as 3600 with Idle_Point 3.
            put(6 + 6 * size_t(i), 900 * (i + 1) | (i == 3 ? 0x8000 : 0));
        }
        // The third argument is the index of the last point, so 5 asks for six points.
        const Map_Block m = Decode_Map_Block(f.data(), 36, 5, version);
        ASSERT_EQ(m.Petrol.size(), 6u);
        EXPECT_EQ(m.Idle_Point, 3);
        EXPECT_EQ(m.Petrol[3], 3600);
        EXPECT_EQ(m.Gas[5], 6000);
        EXPECT_DOUBLE_EQ(m.Slopes[1], 1.5);
        // A block too short for the points asked for gives only the complete ones.
        const Map_Block part = Decode_Map_Block(f.data(), 32, 8, version);
        // 32 bytes hold five points of six bytes; the two left over are dropped.
        EXPECT_EQ(part.Petrol.size(), 5u);
    }
}

TEST(Block_Requests, Table_Layers_And_Factors)
{
    std::vector<uint8_t> f{0x35, 0x27, 0xFF, 10, 255, 0x00};
    // The first cell keeps only its low six bits, so 0xFF counts as 63 and gives 806, while 255 in
    // a later cell counts in full and gives 3264. The scale is 128/10 in whole numbers.
    EXPECT_EQ(Decode_Table_Layer(f.data(), 3, 32), (std::vector<int32_t>{0x3F * 128 / 10, 128, 255 * 128 / 10}));
    EXPECT_EQ(Decode_Table_Layer(f.data(), 3, 2).size(), 2u);  // never more than the layer holds

    std::vector<uint8_t> r{0x35, '+', 1, 2, 3, 4, 5, 6, 7, 8, 0};
    EXPECT_EQ(Decode_Injector_Factors(r.data(), 8, 4), (std::vector<uint8_t>{1, 2, 3, 4}));
    EXPECT_EQ(Decode_Injector_Factors(r.data(), 8, 5), (std::vector<uint8_t>{1, 2, 3, 4, 5}));
    EXPECT_EQ(Decode_Injector_Factors(r.data(), 8, 6), (std::vector<uint8_t>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(Decode_Injector_Factors(r.data(), 8, 8), (std::vector<uint8_t>{1, 2, 3, 4, 5, 6, 7, 8}));
    // The data length limits the result too: eight factors asked of four bytes give four.
    EXPECT_EQ(Decode_Injector_Factors(r.data(), 4, 8), (std::vector<uint8_t>{1, 2, 3, 4}));
}

} // namespace
