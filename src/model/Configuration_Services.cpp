#include "model/Configuration_Services.h"

#include "model/Car_Calibration_Keys.h"
#include "model/Car_Config_File.h"
#include "model/Configuration_Class.h"
#include "model/Configuration_State.h"
#include "model/Model_Hooks.h"
#include "model/Parameter_Table.h"
#include "core/Shell_State.h"

namespace configuration {

void Init_Configuration()
{
    shell::Log_Step("Init_Configuration");
    State& s = state();
    s.Configuration = Configuration_Class{};
    s.Configuration_Exists = 1;
    // The reading's marker starts on the 10-bit scale.
    Call(hooks().Init_Level_Marker, 1023);
    Call(hooks().Reset_Block_Lengths);
    Fill_RPM_Sources();
    Fill_Combo("ComboBox_CFG_RPM_Source", {s.RPM_Source_List.begin() + 1, s.RPM_Source_List.end()});
    Fill_Inject_Types();
    Fill_Combo("ComboBox_CFG_Inject_Type", {s.Inject_Type_List.begin() + 1, s.Inject_Type_List.end()});
    Fill_Lambda_Types();
    Fill_Combo("ComboBox_CFG_Liambda_Type", {s.Lambda_Type_List.begin() + 1, s.Lambda_Type_List.end()});
    Create_Level_Sensor_Boxes(8);
    s.Yellow_Wire_Modes = {3, 1, 2, 4};
    s.Configuration.PG_Yellow_Wire = 1;
    Create_MAP_Sensor_Boxes();
    std::vector<std::string> map_names;
    for (const MAP_Sensor_Box_Class& box : s.MAP_Sensor_Boxes)
        map_names.push_back(box.Name);
    Fill_Combo("ComboBox_CFG_Map_Type", map_names);
    Call(hooks().Init_Level_LEDs);
    Call(hooks().Depend_Init_Grid);
    Set_CFG_Default();
    Default_Type_Fields();
    Load_Last_Car_File();
    Call(hooks().Apply_Capabilities);
    calibration::Lambda_Take_Held_Words();
    Call(hooks().Show_CFG);
}

void Show_New_Car_Panel()
{
    shell::Log_Step("Show_New_Car_Panel");
    Call(hooks().Show_New_Car_Panel);
}
void Select_CFG_Option() { Call(hooks().Select_CFG_Option); }
void Clear_Runtime_Marks() { state().Car_File_Named_Flag = 0; }

Combo_Fill_Fn& Combo_Fill_Hook()
{
    static Combo_Fill_Fn hook;
    return hook;
}

void Fill_Combo(const std::string& combo, const std::vector<std::string>& items)
{
    if (Combo_Fill_Hook())
        Combo_Fill_Hook()(combo, items);
}

void Fill_Level_Type_Combo()
{
    std::vector<std::string> names;
    for (const Level_Sensor_Box_Class& box : state().Level_Sensor_Boxes)
        if (box.Name != "SOFTWARE" || Controller().Level_Software)
            names.push_back(box.Name);
    Fill_Combo("ComboBox_CFG_Level_Type", names);
}
std::string MAP_Sensor_Name(int32_t pressure_1_bar)
{
    const auto& boxes = state().MAP_Sensor_Boxes;
    for (size_t i = 0; i < 2 && i < boxes.size(); ++i)
        if (pressure_1_bar >= boxes[i].Value - 30 && pressure_1_bar <= boxes[i].Value + 30)
            return boxes[i].Name;
    return boxes.size() >= 3 ? boxes[2].Name : std::string("ANOTHER");
}

void Show_MAP_Sensor() { Call(hooks().Show_MAP_Sensor_Name, MAP_Sensor_Name(state().Configuration.Pressure_1_Bar)); }
void Restart_Lambda_Trends() { Call(hooks().Restart_Lambda_Trends); }
void Lambda_Type_Changed() { Call(hooks().Lambda_Type_Changed); }
void Show_Car_File_Names() { Call(hooks().Show_Car_File_Names); }

} // namespace configuration
