#include "link/Identification.h"
#include "link/Link_Layer_State.h"

#include "core/Shell_State.h"

#include "model/Calibration_Map.h"
#include "model/Calibration_Run_State.h"
#include "model/Configuration_Class.h"
#include "model/Configuration_State.h"
#include "link/Link_Events.h"
#include "link/Link_State.h"

#include <algorithm>
#include <span>

namespace comm {

namespace {

// A block length becomes a reply length (length + 3) in a one-byte counter.
constexpr uint8_t Max_Block_Length = 252;

uint8_t Block_Length(uint8_t n)
{
    return std::min(n, Max_Block_Length);
}

configuration::Configuration_Class& Config()
{
    return configuration::state().Configuration;
}

// False while the new-car wizard is open (the main window is disabled then).
bool Main_Window_Enabled() { return shell::state().Main_Window_Enabled; }

void Set_Cylinder_Limit(int limit)
{
    Q_EMIT link_events().Set_Cylinder_Limit(limit);
}

void Reset_Yellow_Wire_Modes()
{
    auto& modes = configuration::state().Yellow_Wire_Modes;
    modes = {};
    modes[0] = 1;
    modes[1] = 1;
}

// The chosen yellow-wire mode stays when the feature set offers it; a car file loaded just before
// keeps its setting. A byte that is none of the modes is the controller's own (the box shows
// "Error"): it stays as read, so that a car file gives it back and the next controller gets it.
void Keep_Offered_Yellow_Wire_Mode()
{
    const auto& modes = configuration::state().Yellow_Wire_Modes;
    int32_t& mode = Config().PG_Yellow_Wire;
    if (mode != 1 && mode != 2 && mode != 4)
        return;
    for (int i = 1; i <= modes[0]; ++i)
        if (modes[i] == mode)
            return;
    mode = 1;
}

void Add_Yellow_Wire_Mode(uint8_t mode)
{
    auto& modes = configuration::state().Yellow_Wire_Modes;
    for (int i = 1; i <= modes[0]; ++i)
        if (modes[i] == mode)
            return;
    if (modes[0] + 1 < static_cast<int>(modes.size()))
        modes[++modes[0]] = mode;
}

// The flags and values a feature carries, then its controls.
void Enable_Feature(Feature f, bool on)
{
    State& s = state();
    configuration::Configuration_Class& c = Config();
    switch (f) {
    case Feature::CNG:
        s.Power_Input_Flag = on;
        // The map's grid follows: 8 points with the feature, 5 without.
        calibration::CLB_Default_Map(on);
        break;
    case Feature::RPM_Sensitiv:
        s.RPM_Sensitiv_Enabled = on;
        break;
    case Feature::Software_Level:
        s.Level_Software_Flag = on;
        break;
    case Feature::Map_Save:
        s.Cap_Map_Save = on;
        break;
    case Feature::Point_Select:
        s.Cap_Point_Select = on;
        break;
    case Feature::RPM_Map:
        calibration::state().RPM_Map_Enabled = on;
        if (on)
            calibration::state().Depend_Small_Map_Flag = Has_Feature(Feature::Small_RPM_Map);
        break;
    case Feature::Ignition_Delay:
        // With the ignition-delay generation a blank protocol byte means protocol 0.
        if (on && s.Protocol_Version == ' ')
            s.Protocol_Version = 0;
        break;
    case Feature::Inject_Correction:
        s.Corrector_Feature_Flag = on;
        break;
    case Feature::Gas_Accident:
        s.Extended_Feature_Flag = on;
        s.Pressure_Factor = on ? 0.8479 : 1.0;
        if (on)
            Add_Yellow_Wire_Mode(2);
        break;
    case Feature::Service_Time:
        if (on) {
            Add_Yellow_Wire_Mode(4);
        } else {
            c.Service_Time = 0;
            c.Service_Time_Cnt = 0;
        }
        break;
    case Feature::Gas_Accident_Current:
        if (!on) {
            c.Service_Time_Speed = 0;
            c.Service_Time_Block = 0;
        }
        break;
    default:
        break;
    }
    Q_EMIT link_events().Enable_Feature_Controls(f, on);
}

void Gate(Feature f)
{
    Enable_Feature(f, Feature_On(f));
}

// The groups that test their own predicate, in both feature sets.
void Predicate_Groups()
{
    for (Feature f : {Feature::Service_Time, Feature::SL_Options, Feature::Gas_Accident_Current, Feature::Blow_Off,
                      Feature::LANOS_Inject, Feature::SL_Preheat_Temp})
        Gate(f);
}

void Feature_Set_Done(Feature_Set_Kind kind)
{
    Keep_Offered_Yellow_Wire_Mode();
    state().PSW_Feature_Seen = 1;
    configuration::Create_Level_Sensor_Boxes(8);
    Q_EMIT link_events().Feature_Set_Applied(kind);
}

} // namespace

void Show_Work_Hours()
{
    const configuration::Configuration_Class& c = Config();
    Q_EMIT link_events().Show_Work_Hours(c.Work_Gas != 0 || c.Work_Petrol != 0);
}

void Parse_Firmware_Version()
{
    State& s = state();
    configuration::Configuration_Class& c = Config();
    s.Firmware_Version = 0;
    s.Model_Caption.clear();
    if (c.Program_Name.empty()) {
        Q_EMIT link_events().Show_About_Program(false);
        return;
    }
    c.Program_Name = Model_Display_Name(c.Program_Name);
    s.Model_Caption = "\"" + c.Program_Name + "\"";
    if (c.Program_Version.empty())
        return;
    Q_EMIT link_events().Show_About_Program(true);
    s.Firmware_Version = Version_From_Text(c.Program_Version);
}

void Store_Identity(const Controller_Identity& id, bool with_injector_length)
{
    State& s = state();
    configuration::Configuration_Class& c = Config();
    s.Live_Block_Length = Block_Length(id.Live_Block_Length);
    s.Config_Block_Length = Block_Length(id.Config_Block_Length);
    s.Map_Block_Length = Block_Length(id.Map_Block_Length);
    s.Table_Block_Length = Block_Length(id.Table_Block_Length);
    if (with_injector_length)
        s.Injector_Block_Length = Block_Length(id.Injector_Block_Length);
    c.Work_Gas = id.Work_Gas;
    c.Work_Petrol = id.Work_Petrol;
    s.Protocol_Version = id.Protocol_Version;
    c.Program_Name = id.Program_Name;
    c.Program_Date = id.Program_Date;
    c.Program_Version = id.Program_Version;
}

void Decode_Identification(std::span<const uint8_t> reply)
{
    State& s = state();
    configuration::Configuration_Class& c = Config();
    Store_Identity(Decode_Block_Identity(reply), false);
    s.Gas_Accident_Current = 0;
    Show_Work_Hours();
    Parse_Firmware_Version();
    // These controllers report 3.00 for what is 2.30.
    if (s.Firmware_Version == 300) {
        s.Firmware_Version = 230;
        c.Program_Version = "2.30";
    }
    Q_EMIT link_events().ACB_Enable();
    // An SL controller linked before must not leave its flag and view to this one: the live pass
    // would zero its pressures and temperatures. Not the SL model, so the view goes first.
    s.SL_Model_Flag = 0;
    Q_EMIT link_events().Apply_SL_Model_View();
    Apply_Basic_Features();
    if (!Main_Window_Enabled())
        Q_EMIT link_events().Input_Sync_Enabled();
}

int32_t Gas_Accident_Current_From_Reply(std::span<const uint8_t> reply, int32_t version)
{
    // The data bytes end before the closing sum.
    auto at = [&reply](size_t k) -> int32_t { return k + 1 < reply.size() ? reply[k] : 0; };
    if (Has_Feature(Feature::Accident_Count_Word, version))
        return at(44) | at(45) << 8;
    return at(44);
}

void Parse_Identification(std::span<const uint8_t> reply)
{
    State& s = state();
    Store_Identity(Decode_List_Identity(reply), true);
    Parse_Firmware_Version();
    // Kept now: the receive buffer holds other replies by the time the features are applied again.
    s.Gas_Accident_Current = Gas_Accident_Current_From_Reply(reply, s.Firmware_Version);
    Show_Work_Hours();
    Set_Cylinder_Limit(Cylinder_Limit(s.Firmware_Version));
    if (s.Firmware_Version < 400)
        s.Injector_Block_Length = 4;
    s.SL_Model_Flag = Has_Feature(Feature::SL_Model);
    // On the SL model its own view decides the shared controls; elsewhere the features do.
    if (s.SL_Model_Flag) {
        Apply_Version_Features();
        Q_EMIT link_events().Apply_SL_Model_View();
    } else {
        Q_EMIT link_events().Apply_SL_Model_View();
        Apply_Version_Features();
    }
    if (!Main_Window_Enabled())
        Q_EMIT link_events().Input_Sync_Enabled();
}

void Apply_Capabilities()
{
    if (Capability_Set(state().Firmware_Version) == Feature_Set_Kind::Basic)
        Apply_Basic_Features();
    else
        Apply_Version_Features();
}

void Apply_Basic_Features()
{
    State& s = state();
    s.Applied_Feature_Set = Feature_Set_Kind::Basic;
    Reset_Yellow_Wire_Modes();
    // Every version gate off, then the groups with their own predicates.
    for (int f = 0; f <= static_cast<int>(Feature::Software_Level); ++f)
        if (f < static_cast<int>(Feature::Service_Time) || f > static_cast<int>(Feature::SL_Preheat_Temp))
            Enable_Feature(static_cast<Feature>(f), false);
    Predicate_Groups();
    for (Feature f : {Feature::ACB_Adjustment, Feature::Polarity, Feature::Ignition_Delay, Feature::Preheating_Box})
        Gate(f);
    if (s.Firmware_Version < 400) {
        s.Injector_Block_Length = 4;
        Set_Cylinder_Limit(4);
    } else {
        s.Map_Block_Length = s.Map_Block_Length > 6 ? static_cast<uint8_t>(s.Map_Block_Length - 6) : 0;
        s.Injector_Block_Length = 6;
        Set_Cylinder_Limit(Cylinder_Limit(s.Firmware_Version));
    }
    Feature_Set_Done(Feature_Set_Kind::Basic);
}

void Apply_Version_Features()
{
    state().Applied_Feature_Set = Feature_Set_Kind::By_Version;
    Reset_Yellow_Wire_Modes();
    for (Feature f : {Feature::Polarity, Feature::Ignition_Delay, Feature::Preheating_Box, Feature::ACB_Adjustment})
        Enable_Feature(f, true);
    for (Feature f : {Feature::RPM_Filter, Feature::RPM_Sensitiv, Feature::Software_Level, Feature::Petrol_Filter,
                      Feature::CNG})
        Gate(f);
    for (int f = static_cast<int>(Feature::Preheating); f <= static_cast<int>(Feature::Pressure_High); ++f)
        Gate(static_cast<Feature>(f));
    Predicate_Groups();
    Feature_Set_Done(Feature_Set_Kind::By_Version);
}

void Version_Gate(Feature f)
{
    Gate(f);
}

void Version_Gate_Petrol_Filter() { Gate(Feature::Petrol_Filter); }
void Version_Gate_Preheating() { Gate(Feature::Preheating); }
void Version_Gate_Switch_TempVap() { Gate(Feature::Switch_TempVap); }
void Version_Gate_Inject_Auto() { Gate(Feature::Inject_Auto); }
void Version_Gate_Inject_Auto_Value() { Gate(Feature::Inject_Auto_Value); }
void Version_Gate_Inject_Correction() { Gate(Feature::Inject_Correction); }
void Version_Gate_Password() { Gate(Feature::Password); }

} // namespace comm
