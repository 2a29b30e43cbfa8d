// The fake controller's List_Protocol handler against frames written out by hand, so that the
// end-to-end tests compare the program with something other than itself.
#include "support/Fake_List.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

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

// A controller of each version announces and sends the lengths of that firmware: identification
// frame (44 data bytes where it carries the emergency counter, else 42), live block (76 below
// 4.00, 92 from 4.00), configuration (two bytes per letter: SL order 49, full order 50, plus the
// later groups), map (nine points of six bytes), factors (one per cylinder the firmware drives),
// service time (9; 10 with the blocking option; 11 with it above 4.00). Protocol byte 1.
TEST(Fake_List_Frames, Each_Version_Answers_With_Its_Lengths)
{
    struct Case {
        const char* version;
        size_t id, live, config, map, factors, service;
    } cases[] = {
        {"1.55", 44, 76, 98, 54, 4, 10},  {"1.56", 44, 76, 104, 54, 4, 10}, {"1.59", 44, 76, 106, 54, 4, 10},
        {"3.50", 44, 76, 98, 54, 4, 9},   {"2.58", 44, 76, 112, 54, 4, 9},  {"4.40", 42, 92, 110, 54, 8, 9},
        {"4.50", 44, 92, 128, 54, 8, 9},  {"4.56", 44, 92, 134, 54, 8, 11}, {"6.56", 44, 92, 134, 54, 6, 11},
        {"4.10", 42, 92, 100, 36, 8, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        const Fake_Identity id = Fake_List::Identity_Of(c.version);
        Fake_List f(id);
        const Bytes bang = *f.Answer({0x17, '!', '!', '!', 0x7A});
        ASSERT_EQ(bang.size(), 4u);
        EXPECT_EQ(bang[2], c.id);
        const Bytes zero = *f.Answer({0x17, '0', '0', '0', 0xA7});
        ASSERT_EQ(zero.size(), c.id + 3);
        EXPECT_EQ(zero[2], 1);
        EXPECT_EQ(zero[18], ' ') << "the name field is all name";
        // Live, configuration, map, factor and layer lengths at bytes 39..43.
        EXPECT_EQ(Bytes(zero.begin() + 39, zero.begin() + 44),
                  (Bytes{uint8_t(c.live), uint8_t(c.config), uint8_t(c.map), uint8_t(c.factors), 32}));
        EXPECT_EQ(f.Answer({0x17, '#', '#', '#', 0x80})->size(), c.live + 3);
        EXPECT_EQ(f.Answer({0x17, '$', '$', '$', 0x83})->size(), c.config + 3);
        EXPECT_EQ(f.Answer({0x17, '%', '%', '%', 0x86})->size(), c.map + 3);
        EXPECT_EQ(f.Answer({0x17, '+', '+', '+', 0x98})->size(), c.factors + 3);
        EXPECT_EQ(f.Answer({0x17, ';', ';', ';', 0xC8})->size(), c.service);
    }
    // 3.50 reports the SL order: "_", "Z", "A", "B", "C", then 155.
    const Bytes sl = *Fake_List(Fake_List::Identity_Of("3.50")).Answer({0x17, '$', '$', '$', 0x83});
    EXPECT_EQ(Bytes(sl.begin() + 12, sl.begin() + 14), (Bytes{0x27, 0x10}));
}

// With the service time, 134 and 135 carry the yellow-wire bytes as written, not as a word.
TEST(Fake_List_Frames, Yellow_Wire_Letters_Are_Pairs_With_The_Service_Time)
{
    for (const char* version : {"4.50", "4.56"}) {
        SCOPED_TRACE(version);
        Fake_List f(Fake_List::Identity_Of(version));
        f.Set_Letter(134, 3, 0);
        const auto order = f.Letters();
        const size_t k = size_t(std::find(order.begin(), order.end(), 134) - order.begin());
        const Bytes a = *f.Answer({0x17, '$', '$', '$', 0x83});
        const bool pair = std::string(version) == "4.56";
        EXPECT_EQ(a[2 + 2 * k], pair ? 3 : 0);
        EXPECT_EQ(a[3 + 2 * k], pair ? 0 : 3);
    }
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

// 800 rpm is a period of 37500 = 0x927C at data bytes 0..1: high byte first before 4.00, low
// byte first from 4.00; a stopped engine sends zeros, as before the speed was settable.
TEST(Fake_List_Frames, Live_Frame_Carries_The_Engine_Speed_In_Both_Layouts)
{
    struct Case {
        const char* version;
        Bytes head;
    } cases[] = {{"2.58", {0x17, '#', 0x92, 0x7C}}, {"4.50", {0x17, '#', 0x7C, 0x92}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        Fake_List f(Id(c.version, 112));
        const Bytes stopped = *f.Answer({0x17, '#', '#', '#', 0x7D});
        EXPECT_EQ(Bytes(stopped.begin() + 2, stopped.begin() + 4), (Bytes{0, 0}));
        f.Set_Engine_Speed(800);
        const Bytes a = *f.Answer({0x17, '#', '#', '#', 0x7D});
        EXPECT_EQ(Bytes(a.begin(), a.begin() + 4), c.head);
    }
}

// A control word with bit 0 starts the detection: three live replies later "R" holds the chosen
// kind and the saved bit (0x10 of status byte B: frame byte 6, byte 7 once words go low byte
// first) rises for two replies. "R" starts as {20, 0x0B}: sequential.
TEST(Fake_List_Frames, Detection_Reports_The_Chosen_Kind_And_Raises_The_Saved_Bit)
{
    struct Case {
        const char* version;
        Fake_List::Inject_Kind kind;
        uint8_t r2;
        size_t status_at;
    } cases[] = {
        {"2.58", Fake_List::Inject_Kind::Mono, 0x0F, 6},
        {"4.50", Fake_List::Inject_Kind::Non_Sequential, 0x2B, 7},
        {"4.50", Fake_List::Inject_Kind::Sequential, 0x0B, 7},
    };
    const Bytes live = {0x17, '#', '#', '#', 0x7D};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        Fake_List f(Id(c.version, 112));
        f.Set_Letter('R', 20, 0x2F);  // mono and non-sequential bits both set before
        f.Set_Detected_Kind(c.kind);
        EXPECT_EQ((*f.Answer(live))[c.status_at], 0);
        f.Answer({0x17, '5', 0x00, 0x01, 0x4D});
        std::string saved;
        for (int i = 0; i < 6; ++i)
            saved += ((*f.Answer(live))[c.status_at] & 0x10) ? '1' : '0';
        EXPECT_EQ(saved, "001100");
        EXPECT_EQ(f.Letter('R'), (std::array<uint8_t, 2>{20, c.r2}));
        EXPECT_EQ(f.Detections(), 1);
    }
    // Bit 0 cleared before the result stops the detection.
    Fake_List f(Id("4.50", 128));
    f.Answer({0x17, '5', 0x00, 0x01, 0x4D});
    f.Answer(live);
    f.Answer({0x17, '5', 0x00, 0x00, 0x4C});
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ((*f.Answer(live))[7] & 0x10, 0);
    EXPECT_EQ(f.Detections(), 0);
}

} // namespace
