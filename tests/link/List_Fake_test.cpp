// The fake controller's List_Protocol handler against frames written out by hand, so that the
// end-to-end tests compare the program with something other than itself.
#include "support/Fake_List.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace test_support;

namespace {

Fake_Identity Id(const char* version, uint8_t config_length)
{
    Fake_Identity id;
    id.Generation = Fake_Generation::List;
    id.Version = version;
    id.Config_Length = config_length;
    return id;
}

TEST(Fake_List_Frames, Configuration_Reply_In_Both_Byte_Orders)
{
    Fake_List now(Id("4.50", 128));
    const Bytes a = *now.Answer({0x17, '$', '$', '$', 0x83});
    ASSERT_EQ(a.size(), 131u);
    // "_", "Z", "A", "B", "C" as words low byte first, then "R" as written.
    EXPECT_EQ(Bytes(a.begin(), a.begin() + 14),
              (Bytes{0x17, '$', 0x34, 0x12, 0x23, 0x05, 0x46, 0x00, 0xA1, 0x00, 0xA8, 0x61, 20, 0x0B}));
    // 160 always low byte first.
    const auto order = now.Letters();
    const size_t k = size_t(std::find(order.begin(), order.end(), 160) - order.begin());
    EXPECT_EQ(a[2 + 2 * k], 0x02);
    EXPECT_EQ(a[3 + 2 * k], 0x01);

    Fake_List old(Id("2.58", 112));
    const Bytes b = *old.Answer({0x17, '$', '$', '$', 0x83});
    ASSERT_EQ(b.size(), 115u);
    EXPECT_EQ(Bytes(b.begin(), b.begin() + 14),
              (Bytes{0x17, '$', 0x12, 0x34, 0x05, 0x23, 0x00, 0x46, 0x00, 0xA1, 0x61, 0xA8, 20, 0x0B}));
}

TEST(Fake_List_Frames, Announced_Frame_Is_Applied)
{
    Fake_List f(Id("4.50", 128));
    EXPECT_EQ(f.Request_Length({0x17, '2'}), 5u);
    EXPECT_EQ(*f.Answer({0x17, '1', '1', 9, 0x82}), (Bytes{0x17, '1', 0x48}));
    EXPECT_EQ(f.Request_Length({0x17, '2'}), 9u);
    EXPECT_EQ(f.Request_Length({0x17, '#'}), 5u);
    EXPECT_EQ(*f.Answer({0x17, '2', 'C', 0x4E, 0x20, '_', 0x00, 0x07, 0x60}), (Bytes{0x17, '2', 0x49}));
    EXPECT_EQ(f.Letter('C'), (std::array<uint8_t, 2>{0x4E, 0x20}));
    EXPECT_EQ(f.Letter('_'), (std::array<uint8_t, 2>{0x00, 0x07}));
    EXPECT_EQ(f.Write_Counts()['C'], 1);
    // A map frame: point 1's gas time.
    f.Answer({0x17, '3', 'e', 0x09, 0x60, 0x18});
    EXPECT_EQ(f.Map()[1].Gas, 0x0960);
    EXPECT_EQ(*f.Answer({0x17, '5', 0x00, 0x03, 0x4F}), (Bytes{0x17, '5', 0x4C}));
    EXPECT_EQ(f.Control_Word(), 3u);
}

} // namespace
