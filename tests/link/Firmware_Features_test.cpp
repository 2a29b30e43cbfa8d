// Firmware features by version: what applying them sets, the version gates of the two feature
// sets, the cylinder limit and the byte order.
#include "link/Firmware_Features.h"
#include "link/Identification.h"
#include "link/Link_State.h"
#include "program/Program_State.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using comm::Feature;

// Applying a controller's features sets what the link and the model read from them: the
// supply input, map saving, the injector corrector, the software level sensor and the pressure
// factor of the gas-accident generation. Versions at the edges of the families, including the
// gaps (301-302, 410-419, 446) where a feature is off inside a family.
TEST(Firmware_Features, Applied_Features_Set_The_Flags_The_Link_And_Model_Read)
{
    struct Case {
        int version;
        bool supply, map_save, corrector, software_level;
        double pressure_factor;
    } cases[] = {
        {180, true, true, true, true, 0.8479},      // the SL family has everything
        {230, false, false, false, false, 1.0},     // the basic set
        {247, true, false, false, true, 1.0},
        {248, true, true, false, true, 1.0},
        {257, true, true, false, true, 0.8479},
        {301, true, true, false, true, 1.0},        // the gas-accident gap
        {350, true, true, true, true, 0.8479},
        {409, true, true, false, true, 1.0},
        {415, false, false, false, true, 1.0},      // 4.10-4.19 have neither supply nor map saving
        {446, true, true, true, true, 1.0},
        {447, true, true, true, true, 0.8479},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        program::Reset_Program_State();
        comm::state().Firmware_Version = c.version;
        comm::Apply_Capabilities();
        const comm::State& s = comm::state();
        EXPECT_EQ(s.Power_Input_Flag != 0, c.supply);
        EXPECT_EQ(s.Cap_Map_Save != 0, c.map_save);
        EXPECT_EQ(s.Corrector_Feature_Flag != 0, c.corrector);
        EXPECT_EQ(s.Level_Software_Flag != 0, c.software_level);
        EXPECT_EQ(s.Pressure_Factor, c.pressure_factor);
    }
    program::Reset_Program_State();
}

std::vector<std::string> Gates_On(int version, comm::Feature_Set_Kind kind)
{
    std::vector<std::string> on;
    for (int f = 0; f <= static_cast<int>(Feature::Pressure_High); ++f)
        if (comm::Feature_Enabled(static_cast<Feature>(f), version, kind))
            on.push_back(comm::Feature_Name(static_cast<Feature>(f)));
    return on;
}

TEST(Firmware_Features, Version_Gates_Of_The_Two_Feature_Sets)
{
    using K = comm::Feature_Set_Kind;
    // 8.99 has every gate, 2.40 the petrol filter and CNG only, 2.30 none.
    EXPECT_EQ(Gates_On(899, K::By_Version).size(), static_cast<size_t>(Feature::Pressure_High) + 1);
    EXPECT_EQ(Gates_On(240, K::By_Version), (std::vector<std::string>{"Petrol_Filter", "CNG"}));
    EXPECT_TRUE(Gates_On(230, K::By_Version).empty());
    // The basic set keeps every gate off, whatever the version.
    EXPECT_TRUE(Gates_On(899, K::Basic).empty());
    // ... but evaluates the predicates and its own steps by version.
    EXPECT_TRUE(comm::Feature_Enabled(Feature::Service_Time, 452, K::Basic));
    EXPECT_FALSE(comm::Feature_Enabled(Feature::Ignition_Delay, 204, K::Basic));
    EXPECT_TRUE(comm::Feature_Enabled(Feature::Ignition_Delay, 205, K::Basic));
    EXPECT_FALSE(comm::Feature_Enabled(Feature::Polarity, 199, K::Basic));
    EXPECT_FALSE(comm::Feature_Enabled(Feature::Preheating_Box, 223, K::Basic));
    // The version set has polarity, ignition delay and preheating for every firmware.
    EXPECT_TRUE(comm::Feature_Enabled(Feature::Polarity, 155, K::By_Version));
    EXPECT_TRUE(comm::Feature_Enabled(Feature::Preheating_Box, 155, K::By_Version));
    // Frame rules follow the version in both sets.
    EXPECT_TRUE(comm::Feature_Enabled(Feature::Low_Byte_First, 400, K::Basic));
}

TEST(Firmware_Features, Current_Version_And_Applied_Set_Answer_The_Predicates)
{
    comm::reset_state();
    comm::state().Firmware_Version = 452;
    EXPECT_TRUE(comm::Has_Service_Time());
    EXPECT_FALSE(comm::Has_Gas_Accident_Current());
    EXPECT_FALSE(comm::Has_Blow_Off());
    comm::state().Applied_Feature_Set = comm::Feature_Set_Kind::Basic;
    EXPECT_FALSE(comm::Feature_On(Feature::Password));
    comm::state().Applied_Feature_Set = comm::Feature_Set_Kind::By_Version;
    EXPECT_TRUE(comm::Feature_On(Feature::Password));
    comm::reset_state();
}

TEST(Firmware_Features, Cylinder_Limit_Capability_Set_And_Byte_Order_By_Version)
{
    struct Row {
        int version;
        int cylinders;
        comm::Feature_Set_Kind set;
        uint16_t word; // bytes 0x05 0xDC as a reply word
    };
    using K = comm::Feature_Set_Kind;
    const Row rows[] = {
        {0, 4, K::Basic, 0x05DC},     {99, 4, K::Basic, 0x05DC},     {100, 4, K::By_Version, 0x05DC},
        {199, 4, K::By_Version, 0x05DC}, {200, 4, K::Basic, 0x05DC}, {230, 4, K::Basic, 0x05DC},
        {231, 4, K::By_Version, 0x05DC}, {350, 4, K::By_Version, 0x05DC}, {399, 4, K::By_Version, 0x05DC},
        {400, 8, K::By_Version, 0xDC05}, {446, 8, K::By_Version, 0xDC05}, {499, 8, K::By_Version, 0xDC05},
        {500, 4, K::By_Version, 0xDC05}, {599, 4, K::By_Version, 0xDC05}, {600, 6, K::By_Version, 0xDC05},
        {799, 6, K::By_Version, 0xDC05}, {800, 8, K::By_Version, 0xDC05}, {899, 8, K::By_Version, 0xDC05},
    };
    const uint8_t bytes[] = {0x05, 0xDC};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.version);
        EXPECT_EQ(comm::Cylinder_Limit(r.version), r.cylinders);
        EXPECT_EQ(comm::Capability_Set(r.version), r.set);
        EXPECT_EQ(comm::Reply_Word(bytes, 0, r.version), r.word);
    }
}

} // namespace
