#pragma once
// What a controller firmware can do, by its version (major * 100 + minor). Every version test of the
// program asks here, so that one table holds the ranges and nothing else spells them out again.
#include <cstdint>
#include <span>

namespace comm {

// A closed range of firmware versions.
struct Version_Range {
    int32_t Low;
    int32_t High;
};

inline constexpr int32_t Any_Later_Version = 0x7FFFFFFF;

enum class Feature : int {
    // Editor groups that the newer controllers switch on by version (the version gates).
    Petrol_Filter,        // petrol filter and petrol pass options
    CNG,                  // CNG switches, injection diagram, power input, 8-point map
    Preheating,           // preheating injection editor
    Switch_TempVap,       // vaporizer-temperature switch-over editor
    Inject_Set,           // injector set button of the General page
    Inject_Auto,          // automatic injector option
    Inject_Auto_Value,    // automatic injector value editor
    Map_Save,             // map-save count kept in Period_Save_Map
    Auto_Corr_Map,        // auto-correction map option
    Point_Select,         // calibration point selection
    Inject_Detect,        // petrol injection-type detection
    RPM_Scaler,           // RPM scaler buttons and the gas-petrol link option
    RPM_Map,              // RPM-dependence map
    Password,             // device password
    Inject_Correction,    // injector correction and the lambda corrector
    Gas_Accident,         // emergency gas start (the extended feature set), pressure factor 0.8479
    Gas_Accident_Counter, // emergency gas-start counter
    Pressure_High,        // high-pressure switch-over, petrol idle RPM, cut-off time
    // Predicates read all over the program.
    Service_Time,         // hot-engine gas start, service time, yellow-wire mode 4
    Gas_Accident_Current, // current value of the emergency gas-start counter
    Blow_Off,             // blow-off and high-pressure options
    LANOS_Inject,         // LANOS injection
    SL_Preheat_Temp,      // preheating temperature of the SL model
    // Further groups of the newer generation.
    RPM_Filter,           // RPM filter editors
    RPM_Sensitiv,         // RPM sensitivity threshold
    Software_Level,       // the "SOFTWARE" gas-level sensor
    Small_RPM_Map,        // the smaller RPM-dependence map
    SL_Model,             // the SL model: no pressure sensors, vaporizer temperature instead
    SL_Preheating,        // preheating editors of the SL model
    SL_Options,           // SL-style options (virtual RPM off, enrichment on petrol, ...)
    // Steps of the basic feature set (older controllers and no controller).
    ACB_Adjustment,       // injector adjustment sub-page
    Polarity,             // non-sequential injection and polarity controls
    Ignition_Delay,       // ignition-delay and bigger collector-pressure support editors
    Preheating_Box,       // preheating-injection check box
    // Frames, codes and limits.
    Car_ID,               // car identifier frame "_", car number write, dated car ID
    Block_Car_Number,     // the older generation's car number read
    Block_Injector_Factors, // the older generation reads injector factors after the map tables
    Zero_Codes,           // PG_Time and PG_Delay 0 sent as 128, influence 0 as 5, longer write chains
    Crossing_Points,      // calibration points may cross their neighbours
    CFG_Range_Check,      // a received configuration is range-checked
    Low_Byte_First,       // 16-bit fields of replies come low byte first
    Fine_Inject_Timing,   // injector duty and period in the finer units
    Inject_Num_Fixed,     // the controller drives four cylinders only
    Inject_PMC,           // PMC injector option (with the emergency gas start)
    Service_Time_Spare_Byte, // the service-time frame carries one unused byte first
    Accident_Count_Word,  // the emergency count in the identification reply is a word
    CPU_64MHz,            // 64 MHz processor clock
    Lambda_Button_Blocked, // the lambda corrector window is never offered
    Basic_Feature_Set,    // versions that take the basic feature set without a controller
    Firmware_Fixed,       // firmware that the boot loader cannot replace
    Simulated_Inject_Flags, // injector flags ride in the gas time words
    Count
};

inline constexpr int Feature_Count = static_cast<int>(Feature::Count);

// The ranges of a feature.
std::span<const Version_Range> Feature_Ranges(Feature f);
// Short name for messages and tests.
const char* Feature_Name(Feature f);

// True when the version lies in one of the feature's ranges.
bool Has_Feature(Feature f, int32_t version);
// The same for the current Firmware_Version.
bool Has_Feature(Feature f);

// Which feature set is switched on: the basic one (older controllers, or none) or the one chosen by
// version (newer controllers).
enum class Feature_Set_Kind : uint8_t { Basic, By_Version };

// What the given feature set switches on for the version. The basic set keeps every version gate
// off and evaluates only the predicates and its own steps; the version set evaluates the gates and
// has polarity, ignition delay and the preheating box on for every version.
bool Feature_Enabled(Feature f, int32_t version, Feature_Set_Kind kind);
// The same with the current Firmware_Version and the feature set last applied.
bool Feature_On(Feature f);

// Predicates under the names the rest of the program uses.
bool Has_Service_Time();
bool Has_Gas_Accident_Current();
bool Has_Blow_Off();
bool Has_LANOS_Inject();
bool Has_SL_Preheat_Temp();
bool Has_SL_Preheating();

// The most cylinders the controller drives.
int Cylinder_Limit(int32_t version);
// Apply_Capabilities: the basic set for no controller and the older versions, else the set by version.
Feature_Set_Kind Capability_Set(int32_t version);

// A 16-bit field of a reply at offset k: high byte first below 4.00, low byte first from 4.00.
inline uint16_t Reply_Word(const uint8_t* bytes, int k, int32_t version)
{
    if (Has_Feature(Feature::Low_Byte_First, version))
        return static_cast<uint16_t>(bytes[k] | (bytes[k + 1] << 8));
    return static_cast<uint16_t>((bytes[k] << 8) | bytes[k + 1]);
}

} // namespace comm
