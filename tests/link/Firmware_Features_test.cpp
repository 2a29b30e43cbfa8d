// Firmware features by version: the ranges as the controller families define them, checked for
// every version from 0 to 1000, and the version rules that follow from them.
#include "link/Firmware_Features.h"
#include "link/Link_State.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

using comm::Feature;

// "155-199, 240-399, 820-899" or "220-": the ranges as the maker's feature list gives them.
bool In_Ranges(const std::string& list, int v)
{
    std::stringstream in(list);
    std::string item;
    while (std::getline(in, item, ',')) {
        size_t dash = item.find('-');
        int lo = std::stoi(item.substr(0, dash));
        std::string rest = dash == std::string::npos ? item : item.substr(dash + 1);
        int hi = rest.find_first_of("0123456789") == std::string::npos ? 1 << 30 : std::stoi(rest);
        if (v >= lo && v <= hi)
            return true;
    }
    return false;
}

struct Feature_Case {
    Feature feature;
    const char* ranges;
};

const Feature_Case Cases[] = {
    {Feature::Petrol_Filter, "155-199, 240-399, 407-409, 420-499, 507-509, 520-599, 607-609, 620-799, 820-899"},
    {Feature::CNG, "155-199, 240-399, 407-409, 420-499, 507-509, 520-599, 607-609, 620-799, 820-899"},
    {Feature::Preheating, "155-199, 241-399, 407-409, 420-499, 507-509, 520-599, 607-609, 620-799, 820-899"},
    {Feature::Switch_TempVap, "155-199, 243-399, 407-409, 423-499, 507-509, 523-599, 607-609, 623-799, 823-899"},
    {Feature::Inject_Set, "155-199, 245-399, 407-409, 425-499, 507-509, 525-599, 607-609, 625-799, 825-899"},
    {Feature::Inject_Auto, "155-199, 246-399, 407-409, 426-499, 507-509, 526-599, 607-609, 626-799, 826-899"},
    {Feature::Inject_Auto_Value, "155-199, 247-399, 407-409, 427-499, 507-509, 527-599, 607-609, 627-799, 827-899"},
    {Feature::Map_Save, "155-199, 248-399, 407-409, 428-499, 507-509, 528-599, 607-609, 628-799, 828-899"},
    {Feature::Auto_Corr_Map, "407-409, 429-499, 507-509, 529-599, 607-609, 629-799, 829-899"},
    {Feature::Point_Select, "155-199, 253-399, 407-409, 430-499, 507-509, 530-599, 607-609, 630-799, 830-899"},
    {Feature::Inject_Detect, "155-199, 253-399, 407-409, 435-499, 507-509, 535-599, 607-609, 635-799, 835-899"},
    {Feature::RPM_Scaler, "155-199, 253-399, 407-409, 438-499, 507-509, 538-599, 607-609, 638-799, 838-899"},
    {Feature::RPM_Map, "155-199, 254-399, 407-409, 444-499, 507-509, 544-599, 607-609, 644-799, 844-899"},
    {Feature::Password, "155-199, 255-399, 408-409, 445-499, 508-509, 545-599, 608-609, 645-799, 845-899"},
    {Feature::Inject_Correction, "155-199, 350-399, 446-499, 546-599, 646-799, 846-899"},
    {Feature::Gas_Accident, "155-199, 257-300, 303-399, 447-499, 547-599, 647-799, 847-899"},
    {Feature::Gas_Accident_Counter, "155-199, 258-300, 304-399, 448-499, 548-599, 648-799, 848-899"},
    {Feature::Pressure_High, "155-199, 350-399, 450-499, 550-599, 650-799, 850-899"},
    {Feature::Service_Time, "155-199, 352-399, 452-499, 552-599, 652-799, 852-899"},
    {Feature::Gas_Accident_Current, "155-199, 353-399, 453-499, 553-599, 653-799, 853-899"},
    {Feature::Blow_Off, "356-399, 456-499, 556-599, 656-799, 856-899"},
    {Feature::LANOS_Inject, "157-199, 357-399, 457-499, 557-599, 657-799, 857-899"},
    {Feature::SL_Preheat_Temp, "159-199, 359-399"},
    // The filter editors: their own ranges, then switched on again for 301-349, 406-410, 506-510,
    // 606-610.
    {Feature::RPM_Filter, "155-199, 240-399, 407-499, 507-599, 607-799, 810-899, 301-349, 406-410, 506-510, 606-610"},
    {Feature::RPM_Sensitiv, "301-349, 410-499, 510-599, 610-799, 810-899"},
    {Feature::Software_Level, "155-199, 240-399, 407-499, 507-599, 607-799, 810-899"},
    {Feature::Small_RPM_Map, "155-199, 254-399"},
    {Feature::SL_Model, "155-199"},
    {Feature::SL_Preheating, "156-199"},
    {Feature::SL_Options, "155-199, 350-399"},
    {Feature::ACB_Adjustment, "180-"},
    {Feature::Polarity, "200-"},
    {Feature::Ignition_Delay, "205-"},
    {Feature::Preheating_Box, "224-"},
    {Feature::Car_ID, "155-199, 220-"},
    {Feature::Block_Car_Number, "220-"},
    {Feature::Block_Injector_Factors, "180-"},
    {Feature::Zero_Codes, "205-"},
    {Feature::Crossing_Points, "155-199, 205-"},
    {Feature::CFG_Range_Check, "0-209"},
    {Feature::Low_Byte_First, "400-"},
    {Feature::Fine_Inject_Timing, "400-"},
    {Feature::Inject_Num_Fixed, "0-399, 500-599"},
    {Feature::Inject_PMC, "401-"},
    {Feature::Service_Time_Spare_Byte, "401-"},
    {Feature::Accident_Count_Word, "400-"},
    {Feature::CPU_64MHz, "155-199, 350-"},
    {Feature::Lambda_Button_Blocked, "800-900"},
    {Feature::Basic_Feature_Set, "0-99, 200-230"},
    {Feature::Firmware_Fixed, "1-154, 200-229"},
    {Feature::Simulated_Inject_Flags, "160-160"},
};

TEST(Firmware_Features, every_feature_matches_its_ranges_at_every_version)
{
    ASSERT_EQ(std::size(Cases), static_cast<size_t>(comm::Feature_Count)) << "a feature without a case";
    for (const Feature_Case& c : Cases) {
        SCOPED_TRACE(comm::Feature_Name(c.feature));
        for (int v = 0; v <= 1000; ++v)
            ASSERT_EQ(comm::Has_Feature(c.feature, v), In_Ranges(c.ranges, v)) << "version " << v;
        EXPECT_FALSE(comm::Has_Feature(c.feature, -1));
    }
}

std::vector<std::string> Gates_On(int version, comm::Feature_Set_Kind kind)
{
    std::vector<std::string> on;
    for (int f = 0; f <= static_cast<int>(Feature::Pressure_High); ++f)
        if (comm::Feature_Enabled(static_cast<Feature>(f), version, kind))
            on.push_back(comm::Feature_Name(static_cast<Feature>(f)));
    return on;
}

TEST(Firmware_Features, version_gates_of_the_two_feature_sets)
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

TEST(Firmware_Features, current_version_and_applied_set_answer_the_predicates)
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

TEST(Firmware_Features, cylinder_limit_capability_set_and_byte_order_by_version)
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
