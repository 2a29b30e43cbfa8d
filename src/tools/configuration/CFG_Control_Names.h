#pragma once
// The names of the control states: the Configuration page's controls, and the few controls of other
// pages kept with them. A control is reached only by one of these names. A literal is checked while
// compiling, so Ctl("Typo") does not build; a name made at run time ("Edit_CFG_" + editor) is
// checked when it is used, and an unknown one stops the program with its name: most are made by
// Build_CFG_Controls at start-up, so a bad table entry shows at once.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

#include "core/Name_Index.h"
#include "model/Parameter_Rows.h"

namespace configuration {

struct CFG_Named_Control {
    std::string_view Name;
    uint8_t Group;
};

// Check boxes with their caption labels, by option group.
inline constexpr CFG_Named_Control CFG_Check_Boxes[] = {
    {"PG_Preheating", 1}, {"PG_GAS_Accident", 1}, {"PG_GAS_Hot_Engine", 1},
    {"GP_Buzzer", 2}, {"GP_Link", 2}, {"GP_Pressure_High", 2},
    {"GP_RPM_Temp", 3}, {"GP_RPM_Petrol_Idle", 3}, {"GP_Cut_Off_Mode_Time", 3},
    {"BO_On", 3}, {"BO_Valve_ON", 3}, {"BO_Full_Group", 3},
    {"RPM_AutoFilter", 4}, {"RPM_Virtual", 4},
    {"Polarity_Plius", 5}, {"Polarity_Minus", 5}, {"Petrol_Filter_ON", 5}, {"Petrol_Pass_ON", 5},
    {"MAZDA_ON_Inject", 5}, {"LANOS_ON_Inject", 5}, {"Enrichment_Petrol", 5},
    {"Save_Map", 6}, {"Auto_Corr_Map", 6},
    {"Inject_PMC", 7}, {"Inject_SC", 7}, {"Inject_Auto", 7}, {"Inject_Corr", 7},
    {"Level_Invert", 8}, {"Level_90", 8}, {"Level_Low", 8}, {"Level_DIN1", 8},
    {"Liambda_Sensor", 10},
    {"CNG_Variator", 11},
    {"Sensor_OFF", 12},
    {"ST_Block_Gas", 0},
};
inline constexpr CFG_Named_Control CFG_Radio_Buttons[] = {
    {"SequentInjection", 5}, {"NoSequentInjection", 5}, {"MonoInjection", 5},
    {"LPG", 11}, {"CNG", 11},
    {"Check_Sensors1", 12}, {"Check_Sensors2", 12},
};
// Combo boxes with their caption labels.
inline constexpr CFG_Named_Control CFG_Combo_Boxes[] = {
    {"PG_Yellow_Wire", 1}, {"RPM_Source", 4}, {"Inject_Type", 7}, {"Level_Type", 8}, {"Liambda_Type", 10},
};
inline constexpr CFG_Named_Control CFG_Buttons[] = {
    {"LevelSensor_Set", 8}, {"LevelSensor_Clr", 8}, {"Infl_CollPress_Set", 14}, {"RPM_set", 4},
    {"Lambda", 10}, {"Receiv", 0}, {"Transmitt", 0}, {"Save", 0}, {"Load", 0}, {"Default", 0},
};
// Editors the page adds besides the parameter table's.
inline constexpr std::string_view CFG_Own_Editors[] = {"Num_Save_Map", "Infl_CollPress"};

// Every other control, by its whole name, sorted.
inline constexpr std::string_view CFG_Other_Controls[] = {
    "Button_CFG_Clear_Comments", "Button_CFG_GAS_Accident_Current", "Button_CFG_Infl_Clear",
    "Button_CFG_Infl_Default", "Button_CFG_RPM_Scaler", "Button_CFG_RPM_Scaler_V", "Button_CFG_ST_Clr",
    "Button_CFG_ST_Refresh", "Button_CFG_ST_Set", "Button_CFG_User_Find", "Button_CFG_User_Find_Again",
    "Button_CFG_User_New", "Button_CFG_User_Password", "Button_CFG_User_View", "Button_Gas_Fors",
    "Button_Gas_Fors1", "Button_Gas_Fors2", "Button_Gas_Fors3", "Button_Gas_Fors4", "Button_Gas_Fors5",
    "Button_Gas_Fors6", "Button_Gas_Fors7", "Button_Gas_Fors8", "Button_Gas_Fors_All", "Button_Inject_Detect",
    "Button_Input", "CheckBox_CheckPassword", "ComboBox_CFG_Map_Type", "Edit_About_Date", "Edit_About_Ver",
    "Edit_About_Work_Gas", "Edit_About_Work_Petrol", "Edit_CFG_GAS_Accident_Current",
    "Edit_CFG_GP_RPM_Current", "Edit_CFG_Level0", "Edit_CFG_Level1", "Edit_CFG_Level2", "Edit_CFG_Level3",
    "Edit_CFG_Level4", "Edit_CFG_Level5", "Edit_CFG_Level_Current", "Edit_CFG_Level_Etalon",
    "Edit_CFG_PressureCol", "Edit_CFG_PressureVap", "Edit_CFG_RPM_CollPress_2L", "Edit_CFG_RPM_CollPress_3L",
    "Edit_CFG_RPM_CollPress_4R", "Edit_CFG_RPM_Source", "Edit_CFG_ST_Mileage", "Edit_CFG_ST_Set",
    "Edit_CFG_ST_Speed", "Edit_CFG_User_Find", "Edit_Car_Engine", "Edit_Car_Jet", "Edit_Car_Model",
    "Edit_Car_Num", "Edit_Date_Mounting_set", "Edit_User_Address", "Edit_User_Name", "Edit_User_Phone",
    "Edit_User_eMail", "Gauge_Transmit", "GroupBox_CFG_CollPress", "GroupBox_CFG_CollPress_RPM_B",
    "GroupBox_CFG_CollPress_RPM_S", "GroupBox_CFG_GasType", "GroupBox_CFG_Gas_Level_Set",
    "GroupBox_CFG_Infl_Supp2", "GroupBox_CFG_Influence", "GroupBox_CFG_Injection",
    "GroupBox_CFG_Liambda_Sensor", "GroupBox_CFG_Petrol_Inject_Type", "GroupBox_CFG_PressureSensor",
    "GroupBox_CFG_RPM_Source", "GroupBox_CFG_Save_Map", "GroupBox_CFG_Service_Time", "GroupBox_CFG_SwitchGP",
    "GroupBox_CFG_SwitchGP_RPM", "GroupBox_CFG_SwitchPG", "Image_CFG_Green1", "Image_CFG_Green2",
    "Image_CFG_Green3", "Image_CFG_Green4", "Image_CFG_Green5", "Image_CFG_Inject_Type",
    "Image_CFG_Level_Sensor_Current", "Image_CFG_Minus", "Image_CFG_Plius", "Image_CFG_Polarity",
    "Image_CFG_Red", "Image_CFG_Yellow", "Label_ACB_SCR", "Label_Abou_Technic", "Label_CFG_BO_Valve",
    "Label_CFG_CNG", "Label_CFG_GAS_Accident_Current", "Label_CFG_GP_RPM_Current",
    "Label_CFG_InflCollPress_Big", "Label_CFG_InflCollPress_Small", "Label_CFG_Infl_Bigger",
    "Label_CFG_Infl_RPM", "Label_CFG_Infl_Smaller", "Label_CFG_Influence_Control", "Label_CFG_Inject_PWM",
    "Label_CFG_LPG", "Label_CFG_Level_0", "Label_CFG_Level_10", "Label_CFG_Level_5",
    "Label_CFG_Level_Current", "Label_CFG_Level_Etalon", "Label_CFG_Level_Mode",
    "Label_CFG_Level_Sensor_Current", "Label_CFG_Map_Type", "Label_CFG_MonoInjection",
    "Label_CFG_NoSequentInjection", "Label_CFG_PressureCol", "Label_CFG_PressureVap",
    "Label_CFG_RPM_CollPress_1p", "Label_CFG_RPM_CollPress_2p", "Label_CFG_RPM_Prescaler",
    "Label_CFG_ST_Mileage", "Label_CFG_ST_Remains", "Label_CFG_ST_Set", "Label_CFG_ST_Speed",
    "Label_CFG_SaveMap_RPM", "Label_CFG_SequentInjection", "Label_CFG_Supp_DiffPress_Dim",
    "Label_CFG_Supp_TempGas_Dim", "Label_CFG_Support_CollectorPressure_Dim",
    "Label_CFG_Support_DifferentPressure_Dim", "Label_CFG_Support_TempGas_Dim", "Label_Car_Engine",
    "Label_Car_File", "Label_Car_Jet", "Label_Car_Model", "Label_Car_Num", "Label_ConnectStatus",
    "Label_Date_Current_set", "Label_Date_Mounting", "Label_Date_Save", "Label_Date_Save_set",
    "Label_EngineStatus", "Label_User_Address", "Label_User_Name", "Label_User_Phone", "Label_User_eMail",
    "Label_checkPassword", "Memo_Car_Comments", "Panel_CFG_Depend", "Panel_CFG_Gas_Level_Soft",
    "Panel_CFG_Gas_Level_Switch", "Panel_CLB_Pressure_Panel", "Panel_CLB_TempGas_Panel",
    "Panel_CLB_TempVap_Panel", "Panel_ErrorStatus", "Panel_GEN_Lambda", "Panel_GEN_Power",
    "Panel_GEN_PressColl", "Panel_GEN_PressDiff", "Panel_GEN_PressVap", "Panel_GEN_Pressure_Panel",
    "Panel_GEN_RPM", "Panel_GEN_TempGas", "Panel_GEN_TempInside", "Panel_GEN_TempVap", "Panel_GEN_TempVap_SL",
    "Panel_GEN_Temp_Panel", "Panel_GEN_Temp_SL_Panel", "RadioGroup_CFG_Check_Sensors",
    "RadioGroup_CFG_Check_Sensors1", "RadioGroup_CFG_Check_Sensors2", "TrackBar_CFG_Level1",
    "TrackBar_CFG_Level2", "TrackBar_CFG_Level3", "TrackBar_CFG_Level4", "TrackBar_CFG_Level5",
    "UpDown_ACB_SCR_Inject", "UpDown_CFG_Level_Etalon", "UpDown_CFG_ST_Mileage", "UpDown_CFG_ST_Set",
    "UpDown_CFG_ST_Speed",
};

namespace control_names {

constexpr bool Starts(std::string_view name, std::string_view prefix, std::string_view& rest)
{
    if (!name.starts_with(prefix))
        return false;
    rest = name.substr(prefix.size());
    return true;
}

template <typename List>
constexpr bool Listed(const List& list, std::string_view name)
{
    for (const auto& item : list)
        if (item == name)
            return true;
    return false;
}

template <std::size_t N>
constexpr bool Named_In(const CFG_Named_Control (&list)[N], std::string_view name)
{
    for (const CFG_Named_Control& c : list)
        if (c.Name == name)
            return true;
    return false;
}

// An editor the parameter table names.
constexpr bool Table_Editor(std::string_view name)
{
    for (const Param_Desc& row : table_rows::Rows)
        if (row.editor && name == row.editor)
            return true;
    return false;
}

// An editor's controls: its label and up-down, and its edit (the breakpoints' edits end in "R").
constexpr bool Editor_Control(std::string_view name)
{
    std::string_view rest;
    bool edit = Starts(name, "Edit_CFG_", rest);
    if (!edit && !Starts(name, "Label_CFG_", rest) && !Starts(name, "UpDown_CFG_", rest))
        return false;
    if (edit && rest.starts_with("RPM_CollPress_")) {
        if (!rest.ends_with('R'))
            return false;
        rest.remove_suffix(1);
    }
    return Table_Editor(rest) || Listed(CFG_Own_Editors, rest);
}

// The lists walked name by name: what the compiler checks a literal against.
constexpr bool Listed_Control_Name(std::string_view name)
{
    std::string_view rest;
    if (Editor_Control(name) || Listed(CFG_Other_Controls, name))
        return true;
    if (Starts(name, "CheckBox_CFG_", rest))
        return Named_In(CFG_Check_Boxes, rest);
    if (Starts(name, "RadioButton_CFG_", rest))
        return Named_In(CFG_Radio_Buttons, rest);
    if (Starts(name, "ComboBox_CFG_", rest))
        return Named_In(CFG_Combo_Boxes, rest);
    if (Starts(name, "Button_CFG_", rest))
        return Named_In(CFG_Buttons, rest);
    if (Starts(name, "Label_CFG_", rest))
        return Named_In(CFG_Check_Boxes, rest) || Named_In(CFG_Combo_Boxes, rest);
    return false;
}

// The same names in one hash set: a page shown from a file checks a few hundred names made at
// run time, and walking the lists for each cost more than the page's own work.
bool Hashed_Control_Name(std::string_view name);

} // namespace control_names

// True for the name of a control state.
constexpr bool Is_Control_Name(std::string_view name)
{
    if (std::is_constant_evaluated())
        return control_names::Listed_Control_Name(name);
    return control_names::Hashed_Control_Name(name);
}

// A name that is not a control's: says so with the name and stops the program.
[[noreturn]] void Unknown_Control_Name(std::string_view name);

// A control's name joined from its parts on the stack: the page's hundreds of look-ups per car
// file shown allocate nothing for their names.
class Joined_Name {
public:
    Joined_Name(std::string_view a, std::string_view b, std::string_view c = {})
    {
        if (a.size() + b.size() + c.size() > sizeof text_) {
            long_.append(a).append(b).append(c);
            view_ = long_;
            return;
        }
        char* end = text_;
        for (std::string_view part : {a, b, c})
            end = std::copy(part.begin(), part.end(), end);
        view_ = std::string_view(text_, static_cast<std::size_t>(end - text_));
    }
    Joined_Name(const Joined_Name&) = delete;
    Joined_Name& operator=(const Joined_Name&) = delete;
    operator std::string_view() const { return view_; }

private:
    char text_[80];
    std::string long_;
    std::string_view view_;
};

// The name of a control state. A string literal is checked while compiling (an unknown one calls
// the function above in a constant expression, which does not compile); any other string is
// checked by Check(), which Ctl calls only for a control it has not made yet: every control made
// passed it, so a name found among them needs no second look-up.
class Ctl_Name {
public:
    template <std::size_t N>
    consteval Ctl_Name(const char (&name)[N])
        : name_(name, N - 1), hash_(shell::Exact_Names::Hash(name_)), checked_(true), hashed_(true)
    {
        if (!Is_Control_Name(name_))
            Unknown_Control_Name(name_);
    }
    template <typename T>
        requires(std::is_same_v<T, const char*> || std::is_same_v<T, char*>)
    Ctl_Name(T name) : name_(name) {}
    Ctl_Name(const std::string& name) : name_(name) {}
    Ctl_Name(std::string_view name) : name_(name) {}

    std::string_view view() const { return name_; }
    operator std::string_view() const { return name_; }
    // The name's hash in the controls' index: a literal's was taken while compiling.
    uint32_t Hash() const { return hashed_ ? hash_ : shell::Exact_Names::Hash(name_); }
    // A string literal: its address names it for the program's whole run.
    bool Literal() const { return hashed_; }

    // Stops the program for a name that is no control's.
    void Check() const
    {
        if (!checked_ && !Is_Control_Name(name_))
            Unknown_Control_Name(name_);
    }

private:
    std::string_view name_;
    uint32_t hash_ = 0;
    bool checked_ = false;
    bool hashed_ = false;
};

} // namespace configuration
