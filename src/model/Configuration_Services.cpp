/*
 * Brings the configuration side up in one fixed sequence and tells the page about it through
 * model_events() signals. Init_Configuration starts from an empty model, fills the type tables in
 * state() and announces their names, then sets defaults, loads the last car file and signals the
 * change. The other functions read state() and hand names or signals to the page, apart from one
 * that clears a run-time mark.
 */
#include "model/Configuration_Services.h"

#include "model/Car_Calibration_Keys.h"
#include "model/Car_Config_File.h"
#include "model/Configuration_Class.h"
#include "model/Configuration_State.h"
#include "model/Model_Events.h"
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
    Q_EMIT model_events().Configuration_Created();
    Fill_RPM_Sources();
    // Starting at begin() + 1 drops element 0, the count text, so the table has to be filled
    // before this line runs.
    Fill_Combo("ComboBox_CFG_RPM_Source", {s.RPM_Source_List.begin() + 1, s.RPM_Source_List.end()});
    Fill_Inject_Types();
    Fill_Combo("ComboBox_CFG_Inject_Type", {s.Inject_Type_List.begin() + 1, s.Inject_Type_List.end()});
    Fill_Lambda_Types();
    Fill_Combo("ComboBox_CFG_Liambda_Type", {s.Lambda_Type_List.begin() + 1, s.Lambda_Type_List.end()});
    Create_Level_Sensor_Boxes(8);
    // Element 0 says that three modes follow: 1, 2 and 4.
    s.Yellow_Wire_Modes = {3, 1, 2, 4};
    s.Configuration.PG_Yellow_Wire = 1;
    Create_MAP_Sensor_Boxes();
    std::vector<std::string> map_names;
    for (const MAP_Sensor_Box_Class& box : s.MAP_Sensor_Boxes)
        map_names.push_back(box.Name);
    Fill_Combo("ComboBox_CFG_Map_Type", map_names);
    Q_EMIT model_events().Configuration_Lists_Filled();
    // Defaults come before the car file; the other way round they would overwrite what was loaded.
    Set_CFG_Default();
    Default_Type_Fields();
    Load_Last_Car_File();
    Q_EMIT model_events().Capabilities_Changed();
    calibration::Lambda_Take_Held_Words();
    Q_EMIT model_events().Configuration_Changed();
}

void Clear_Runtime_Marks() { state().Car_File_Named_Flag = 0; }

void Fill_Combo(const std::string& combo, const std::vector<std::string>& items)
{
    Q_EMIT model_events().Type_List_Filled(combo, items);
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
    // Only the first two records are matched by value; the third just lends its name as the
    // fallback. A record of value 100 would take 70 to 130, and where two ranges overlap the first
    // wins.
    for (size_t i = 0; i < 2 && i < boxes.size(); ++i)
        if (pressure_1_bar >= boxes[i].Value - 30 && pressure_1_bar <= boxes[i].Value + 30)
            return boxes[i].Name;
    return boxes.size() >= 3 ? boxes[2].Name : std::string("ANOTHER");
}

void Show_MAP_Sensor() { Q_EMIT model_events().MAP_Sensor_Named(MAP_Sensor_Name(state().Configuration.Pressure_1_Bar)); }
void Show_Car_File_Names() { Q_EMIT model_events().Car_File_Named(); }

} // namespace configuration
