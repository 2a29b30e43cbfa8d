// A configuration read from a List_Protocol controller and written straight back, end to end: the
// page's Receive and Transmit on the real link and port component against the fake controller on a
// pseudo-terminal. Several of the controller's codes read as one value (engine-speed periods,
// temperatures, the lambda influence byte); a value nobody edited must go back as the code it came
// as, so the controller holds afterwards exactly what it held before.
#include "Cfg_Link_Rig.h"

#include "tools/configuration/CFG_Car_Record.h"
#include "tools/configuration/CFG_Transfer.h"

#include <set>

using namespace configuration;
using namespace test_support;

namespace {

class Cfg_Read_Write_Back_E2E : public Cfg_Link_Rig, public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override
    {
        Set_Up_Named_Car();
        ASSERT_NO_FATAL_FAILURE(Connect_List_Page(List_Identity(GetParam())));
        ASSERT_TRUE(Edit_Car_NumChange("AB123"));
        // 0.8 degree a code: codes 12 and 13 (-30.4, -29.6 degrees) read as -30 and -29.
        Use_Linear_Temperature_Table(8);
    }
};

using Word_List = std::vector<uint16_t>;

TEST_P(Cfg_Read_Write_Back_E2E, Values_Left_Alone_Go_Back_As_The_Codes_They_Came_As)
{
    const std::vector<uint8_t> order = list->Letters();
    const std::set<uint8_t> in_set(order.begin(), order.end());
    // Engine-speed letters of this firmware (134 and 135 carry speeds where it has no service time).
    std::vector<uint8_t> speeds, temperatures;
    for (uint8_t l : {67, 130, 131, 132, 133, 134, 135, 136, 166, 168})
        if (in_set.count(l))
            speeds.push_back(l);
    for (uint8_t l : {uint8_t('A'), uint8_t('['), uint8_t(149), uint8_t(156), uint8_t(158), uint8_t(173)})
        if (in_set.count(l))
            temperatures.push_back(l);
    ASSERT_TRUE(in_set.count(153));
    ASSERT_TRUE(in_set.count(130));
    ASSERT_TRUE(in_set.count(std::string(GetParam()) == "3.50" ? 168 : 134));

    // Periods (write order, high byte first): none (0, FFFF), shorter than 8000 rpm (0001, 0EA5),
    // 8000 rpm (0EA6), 7997 (0EA7), 6000 (1388), 500 (EA60), 499 (EA61), 458 (FFDE), and the longest
    // that read as 457 (FFDF, FFE0, FFFE).
    const Word_List periods = {0x0000, 0x0001, 0x0EA5, 0x0EA6, 0x0EA7, 0x1388, 0xEA60,
                               0xEA61, 0xFFDE, 0xFFDF, 0xFFE0, 0xFFFE, 0xFFFF};
    // Temperature codes: the table's ends, the two sides of -30 / -29 and of 0 degrees, 24.8 and
    // 25.6 degrees (81, 82), and a word with bits above the 10-bit code.
    const Word_List codes = {0, 1, 12, 13, 14, 49, 50, 51, 81, 82, 1022, 1023, 0x0400};
    // Lambda influence bytes: 0, 5 (none), 3 (reads 2.34 + 0.5 = 2, which codes as 2), 1.99 (255).
    const std::vector<uint8_t> influences = {0, 1, 2, 3, 5, 6, 64, 127, 128, 200, 254, 255, 0x80 | 3};

    for (size_t round = 0; round < periods.size(); ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        std::map<uint8_t, std::array<uint8_t, 2>> put;
        for (size_t i = 0; i < speeds.size(); ++i) {
            const uint16_t w = periods[(round + i) % periods.size()];
            put[speeds[i]] = {uint8_t(w >> 8), uint8_t(w)};
        }
        for (size_t i = 0; i < temperatures.size(); ++i) {
            const uint16_t w = codes[(round + i) % codes.size()];
            put[temperatures[i]] = {uint8_t(w >> 8), uint8_t(w)};
        }
        put[153] = {influences[round % influences.size()], uint8_t(0x40 + round)};
        for (const auto& [l, p] : put)
            list->Set_Letter(l, p[0], p[1]);

        Button_CFG_ReceivClick();
        ASSERT_TRUE(Wait_Polling());
        const int frames = list->Frames('2');
        Button_CFG_TransmittClick();
        ASSERT_TRUE(Wait_Until([&] { return list->Frames('2') > frames; }, 5000));
        ASSERT_TRUE(Wait_Polling(8000));
        for (const auto& [l, p] : put) {
            const auto held = list->Letter(l);
            EXPECT_EQ(held[0], p[0]) << "letter " << int(l);
            EXPECT_EQ(held[1], p[1]) << "letter " << int(l);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Firmware, Cfg_Read_Write_Back_E2E, ::testing::Values("3.50", "4.50"),
                         [](const auto& info) { return std::string(info.param) == "3.50" ? std::string("V350") : std::string("V450"); });

} // namespace
