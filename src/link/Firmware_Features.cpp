/*
 * Answers which abilities a controller firmware has, from one constant table of version ranges. A
 * question goes through Row, which finds the feature's row, and then through the range test in
 * Has_Feature; Feature_Enabled adds the feature set, which can overrule the ranges for some
 * features. The overloads without a version read it from the shared state, and Feature_On reads
 * the applied set there too, so their answers change when that state does. Capability_Set picks a
 * set from the same table, while Cylinder_Limit has fixed bounds of its own.
 */
#include "link/Firmware_Features.h"

#include "link/Link_State.h"

#include <iterator>
#include <vector>

namespace comm {

namespace {

// Upper bound of the open-ended ranges. Has_Feature tests version <= High, so such a range runs
// from its lower bound up to this value.
constexpr int32_t Later = Any_Later_Version;

// The ranges sit in a vector because rows hold different numbers of them. Rows is therefore filled
// at program start, and initializers of static objects in other source files must not ask for a
// feature.
struct Feature_Row {
    Feature feature;
    const char* name;
    // Both ends belong to a range, and the gaps between ranges count: CNG has {407, 409} and {420,
    // 499}, so 409 has it, 410 to 419 do not, and 420 has it again.
    std::vector<Version_Range> ranges;
};

// One row per feature, in the order of the enumeration. The families of the newer controllers are
// 155-199 (SL), 2xx-3xx, 4xx, 5xx, 6xx-7xx and 8xx; most features start at some minor version in
// each family.
const Feature_Row Rows[] = {
    {Feature::Petrol_Filter, "Petrol_Filter",
     {{155, 199}, {240, 399}, {407, 409}, {420, 499}, {507, 509}, {520, 599}, {607, 609}, {620, 799}, {820, 899}}},
    {Feature::CNG, "CNG",
     {{155, 199}, {240, 399}, {407, 409}, {420, 499}, {507, 509}, {520, 599}, {607, 609}, {620, 799}, {820, 899}}},
    {Feature::Preheating, "Preheating",
     {{155, 199}, {241, 399}, {407, 409}, {420, 499}, {507, 509}, {520, 599}, {607, 609}, {620, 799}, {820, 899}}},
    {Feature::Switch_TempVap, "Switch_TempVap",
     {{155, 199}, {243, 399}, {407, 409}, {423, 499}, {507, 509}, {523, 599}, {607, 609}, {623, 799}, {823, 899}}},
    {Feature::Inject_Set, "Inject_Set",
     {{155, 199}, {245, 399}, {407, 409}, {425, 499}, {507, 509}, {525, 599}, {607, 609}, {625, 799}, {825, 899}}},
    {Feature::Inject_Auto, "Inject_Auto",
     {{155, 199}, {246, 399}, {407, 409}, {426, 499}, {507, 509}, {526, 599}, {607, 609}, {626, 799}, {826, 899}}},
    {Feature::Inject_Auto_Value, "Inject_Auto_Value",
     {{155, 199}, {247, 399}, {407, 409}, {427, 499}, {507, 509}, {527, 599}, {607, 609}, {627, 799}, {827, 899}}},
    {Feature::Map_Save, "Map_Save",
     {{155, 199}, {248, 399}, {407, 409}, {428, 499}, {507, 509}, {528, 599}, {607, 609}, {628, 799}, {828, 899}}},
    {Feature::Auto_Corr_Map, "Auto_Corr_Map",
     {{407, 409}, {429, 499}, {507, 509}, {529, 599}, {607, 609}, {629, 799}, {829, 899}}},
    {Feature::Point_Select, "Point_Select",
     {{155, 199}, {253, 399}, {407, 409}, {430, 499}, {507, 509}, {530, 599}, {607, 609}, {630, 799}, {830, 899}}},
    {Feature::Inject_Detect, "Inject_Detect",
     {{155, 199}, {253, 399}, {407, 409}, {435, 499}, {507, 509}, {535, 599}, {607, 609}, {635, 799}, {835, 899}}},
    {Feature::RPM_Scaler, "RPM_Scaler",
     {{155, 199}, {253, 399}, {407, 409}, {438, 499}, {507, 509}, {538, 599}, {607, 609}, {638, 799}, {838, 899}}},
    {Feature::RPM_Map, "RPM_Map",
     {{155, 199}, {254, 399}, {407, 409}, {444, 499}, {507, 509}, {544, 599}, {607, 609}, {644, 799}, {844, 899}}},
    {Feature::Password, "Password",
     {{155, 199}, {255, 399}, {408, 409}, {445, 499}, {508, 509}, {545, 599}, {608, 609}, {645, 799}, {845, 899}}},
    {Feature::Inject_Correction, "Inject_Correction",
     {{155, 199}, {350, 399}, {446, 499}, {546, 599}, {646, 799}, {846, 899}}},
    {Feature::Gas_Accident, "Gas_Accident",
     {{155, 199}, {257, 300}, {303, 399}, {447, 499}, {547, 599}, {647, 799}, {847, 899}}},
    {Feature::Gas_Accident_Counter, "Gas_Accident_Counter",
     {{155, 199}, {258, 300}, {304, 399}, {448, 499}, {548, 599}, {648, 799}, {848, 899}}},
    {Feature::Pressure_High, "Pressure_High",
     {{155, 199}, {350, 399}, {450, 499}, {550, 599}, {650, 799}, {850, 899}}},

    {Feature::Service_Time, "Service_Time",
     {{155, 199}, {352, 399}, {452, 499}, {552, 599}, {652, 799}, {852, 899}}},
    {Feature::Gas_Accident_Current, "Gas_Accident_Current",
     {{155, 199}, {353, 399}, {453, 499}, {553, 599}, {653, 799}, {853, 899}}},
    {Feature::Blow_Off, "Blow_Off", {{356, 399}, {456, 499}, {556, 599}, {656, 799}, {856, 899}}},
    {Feature::LANOS_Inject, "LANOS_Inject",
     {{157, 199}, {357, 399}, {457, 499}, {557, 599}, {657, 799}, {857, 899}}},
    {Feature::SL_Preheat_Temp, "SL_Preheat_Temp", {{159, 199}, {359, 399}}},

    // The filter editors are switched on by two rules, the second for 301-349, 406-410, 506-510 and
    // 606-610; the ranges here are both together.
    {Feature::RPM_Filter, "RPM_Filter", {{155, 199}, {240, 399}, {406, 499}, {506, 599}, {606, 799}, {810, 899}}},
    {Feature::RPM_Sensitiv, "RPM_Sensitiv", {{301, 349}, {410, 499}, {510, 599}, {610, 799}, {810, 899}}},
    {Feature::Software_Level, "Software_Level",
     {{155, 199}, {240, 399}, {407, 499}, {507, 599}, {607, 799}, {810, 899}}},
    {Feature::Small_RPM_Map, "Small_RPM_Map", {{155, 199}, {254, 399}}},
    {Feature::SL_Model, "SL_Model", {{155, 199}}},
    {Feature::SL_Preheating, "SL_Preheating", {{156, 199}}},
    {Feature::SL_Options, "SL_Options", {{155, 199}, {350, 399}}},

    {Feature::ACB_Adjustment, "ACB_Adjustment", {{180, Later}}},
    {Feature::Polarity, "Polarity", {{200, Later}}},
    {Feature::Ignition_Delay, "Ignition_Delay", {{205, Later}}},
    {Feature::Preheating_Box, "Preheating_Box", {{224, Later}}},

    {Feature::Car_ID, "Car_ID", {{155, 199}, {220, Later}}},
    {Feature::Block_Car_Number, "Block_Car_Number", {{220, Later}}},
    {Feature::Block_Injector_Factors, "Block_Injector_Factors", {{180, Later}}},
    {Feature::Zero_Codes, "Zero_Codes", {{205, Later}}},
    {Feature::Crossing_Points, "Crossing_Points", {{155, 199}, {205, Later}}},
    {Feature::CFG_Range_Check, "CFG_Range_Check", {{0, 209}}},
    {Feature::Low_Byte_First, "Low_Byte_First", {{400, Later}}},
    {Feature::Fine_Inject_Timing, "Fine_Inject_Timing", {{400, Later}}},
    {Feature::Inject_Num_Fixed, "Inject_Num_Fixed", {{0, 399}, {500, 599}}},
    {Feature::Inject_PMC, "Inject_PMC", {{401, Later}}},
    {Feature::Service_Time_Spare_Byte, "Service_Time_Spare_Byte", {{401, Later}}},
    {Feature::Accident_Count_Word, "Accident_Count_Word", {{400, Later}}},
    {Feature::CPU_64MHz, "CPU_64MHz", {{155, 199}, {350, Later}}},
    {Feature::Lambda_Button_Blocked, "Lambda_Button_Blocked", {{800, 900}}},
    {Feature::Basic_Feature_Set, "Basic_Feature_Set", {{0, 99}, {200, 230}}},
    {Feature::Firmware_Fixed, "Firmware_Fixed", {{1, 154}, {200, 229}}},
    {Feature::Simulated_Inject_Flags, "Simulated_Inject_Flags", {{160, 160}}},
};

// Catches a missing or surplus row by count alone. Two swapped rows still compile, and Row then
// finds them by its search.
static_assert(std::size(Rows) == static_cast<size_t>(Feature_Count), "one row per feature");

const Feature_Row& Row(Feature f)
{
    // The feature's value is the index and the array is read before anything is compared, so f
    // must be a real feature, not Feature_Count.
    const Feature_Row& r = Rows[static_cast<int>(f)];
    if (r.feature == f)
        return r;
    for (const Feature_Row& other : Rows)
        if (other.feature == f)
            return other;
    return r;
}

} // namespace

// The span points into the table itself, so it stays valid while the program runs.
std::span<const Version_Range> Feature_Ranges(Feature f)
{
    const Feature_Row& r = Row(f);
    return {r.ranges.data(), r.ranges.size()};
}

const char* Feature_Name(Feature f)
{
    return Row(f).name;
}

// Goes by the ranges alone and ignores the feature set. Inject_PMC, with {401, Later}, is false
// for 400 and true for 401.
bool Has_Feature(Feature f, int32_t version)
{
    for (const Version_Range& r : Row(f).ranges)
        if (version >= r.Low && version <= r.High)
            return true;
    return false;
}

bool Has_Feature(Feature f)
{
    return Has_Feature(f, state().Firmware_Version);
}

// The switch takes out the features with a rule of their own. Of the rest, those up to SL_Options
// need both By_Version and a matching range, and those after it follow their ranges in either set.
bool Feature_Enabled(Feature f, int32_t version, Feature_Set_Kind kind)
{
    switch (f) {
    // Evaluated by their own predicates in both sets.
    case Feature::Service_Time:
    case Feature::Gas_Accident_Current:
    case Feature::Blow_Off:
    case Feature::LANOS_Inject:
    case Feature::SL_Preheat_Temp:
    case Feature::SL_Options:
    case Feature::ACB_Adjustment:
        return Has_Feature(f, version);
    // Steps of the basic set by version; always on with the version set.
    case Feature::Polarity:
    case Feature::Ignition_Delay:
    case Feature::Preheating_Box:
        // With Basic, 210 has Ignition_Delay, which starts at 205, but not Preheating_Box, which
        // starts at 224. With By_Version the ranges are not consulted, so 155 has all three
        // although none of their rows covers it.
        return kind == Feature_Set_Kind::By_Version || Has_Feature(f, version);
    default:
        break;
    }
    // The order of the enumeration is the boundary here, so moving an enumerator across SL_Options
    // changes its rule. CNG at 250 is on with By_Version and off with Basic.
    if (static_cast<int>(f) <= static_cast<int>(Feature::SL_Options))
        return kind == Feature_Set_Kind::By_Version && Has_Feature(f, version);
    // Frames, codes and limits follow the version whatever the feature set.
    return Has_Feature(f, version);
}

// Can differ from Has_Feature(f) for the same firmware, because the applied set is weighed as
// well.
bool Feature_On(Feature f)
{
    const State& s = state();
    return Feature_Enabled(f, s.Firmware_Version, s.Applied_Feature_Set);
}

// These shortcuts go by the version alone. For the first five, Feature_On gives the same answer in
// both sets, since the switch in Feature_Enabled names them.
bool Has_Service_Time() { return Has_Feature(Feature::Service_Time); }
bool Has_Gas_Accident_Current() { return Has_Feature(Feature::Gas_Accident_Current); }
bool Has_Blow_Off() { return Has_Feature(Feature::Blow_Off); }
bool Has_LANOS_Inject() { return Has_Feature(Feature::LANOS_Inject); }
bool Has_SL_Preheat_Temp() { return Has_Feature(Feature::SL_Preheat_Temp); }
// SL_Preheating is not named in that switch, so Feature_On also demands By_Version, while this
// asks only for 156 to 199.
bool Has_SL_Preheating() { return Has_Feature(Feature::SL_Preheating); }

// Each test relies on the earlier ones having failed, so the bounds must stay in ascending order.
// 399 gives 4, 450 gives 8, 550 gives 4, 700 gives 6, and 800 or more gives 8.
int Cylinder_Limit(int32_t version)
{
    if (version < 400)
        return 4;
    if (version <= 499)
        return 8;
    if (version <= 599)
        return 4;
    if (version <= 799)
        return 6;
    return 8;
}

// Basic covers 0 to 99 and 200 to 230, so 230 gives Basic, while 231 and the versions 100 to 199
// give By_Version. The choice is only returned; the applied set in the state is not touched.
Feature_Set_Kind Capability_Set(int32_t version)
{
    return Has_Feature(Feature::Basic_Feature_Set, version) ? Feature_Set_Kind::Basic : Feature_Set_Kind::By_Version;
}

} // namespace comm
