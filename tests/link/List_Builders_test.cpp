// Golden List_Protocol request frames.
#include "link/List_Builders.h"
#include "link/List_Test_Env.h"

#include <gtest/gtest.h>

using namespace comm;

namespace {

std::vector<uint8_t> With_Sum(const List_Request& r)
{
    std::vector<uint8_t> f = r.Frame;
    uint8_t s = 0;
    for (uint8_t b : f)
        s = uint8_t(s + b);
    f.push_back(s);
    return f;
}

} // namespace

TEST(List_Builders, Golden_Frames)
{
    list_test::Map_Env env;
    env.Version = 452;
    env.Fields = {{"PG_Pressure", 25}, {"GP_Pressure", 10}, {"Car_ID", 0x0102}, {"Service_Time", 100},
                  {"Service_Time_Speed", 0x55}};
    env.Block_Option = true;

    Request_Set b;
    for (int l : {'B', 'D', '_'})
        b.Push_Request_Set(uint8_t(l));
    ASSERT_EQ(b.Frame_Length(), 12);

    struct Case {
        const char* what;
        List_Request r;
        std::vector<uint8_t> frame;
        int request_length, reply_length;
    } cases[] = {
        {"announce 12", Announce_Request(0x17, 12), {0x17, '1', '1', 12, 0x85}, 5, 3},
        {"write of B", Triplet_Frame(0x17, '2', b, env, 12, {'1', '1', 12}),
         {0x17, '2', 'B', 0, 50, 'D', 0, 20, '_', 1, 2, 0x77}, 12, 3},
        {"car number AB12", Car_Number_Frame(0x17, "AB12", 11),
         {0x17, '-', 'A', 'B', '1', '2', 0xFF, 0xFF, 0xFF, 0xFF, 0x26}, 11, 3},
        {"control word bits 0 and 1", Control_Word_Frame(0x17, 3), {0x17, '5', 0, 3, 0x4F}, 5, 3},
        {"service time, 11 bytes", Service_Time_Frame(0x17, env),
         {0x17, ':', 0x31, 0x55, 0x00, 0x64, 0x00, 0x00, 0x17, 0x70, 0xC2}, 11, 3},
        {"service time request expects the write's length", Service_Time_Request(0x17, env),
         {0x17, ';', ';', ';', 0xC8}, 5, 11},
        {"identification", Identification_Request(0x17, 42), {0x17, '0', '0', '0', 0xA7}, 0, 45},
        {"identification length cannot wrap", Identification_Request(0x17, 255), {0x17, '0', '0', '0', 0xA7}, 0, 255},
        {"live data", Live_List_Request(0x17, 36), {0x17, '#', '#', '#', 0x80}, 0, 39},
        {"single letter P is the O frame", *Param_Request(0x17, 'P', env), {0x17, 'O', 0, 0, 0x66}, 0, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(With_Sum(c.r), c.frame);
        EXPECT_EQ(c.r.Request_Length, c.request_length);
        EXPECT_EQ(c.r.Rx_Expected_Length, c.reply_length);
    }
    EXPECT_FALSE(Param_Request(0x17, 'L', env).has_value());
}
