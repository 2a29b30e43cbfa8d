#pragma once
// What the shell, the link and the pages ask of the configuration side.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace configuration {

// Builds the model and its type tables, sets the factory defaults and loads the last car file.
void Init_Configuration();
void Show_New_Car_Panel();
void Select_CFG_Option();
// Run-time marks cleared when the main window is created.
void Clear_Runtime_Marks();
// The page's level type list: every record name, "SOFTWARE" only while the firmware has it.
void Fill_Level_Type_Combo();
// Puts items into the combo boxes of that name. The page is built before the type tables exist,
// so the main window installs the hook that fills them when the tables are made.
using Combo_Fill_Fn = std::function<void(const std::string& combo, const std::vector<std::string>& items)>;
Combo_Fill_Fn& Combo_Fill_Hook();
void Fill_Combo(const std::string& combo, const std::vector<std::string>& items);
// The pressure sensor's name for a 1-bar signal: a known sensor's within 30 either side (ends
// included), else "ANOTHER"; the pressure box shows it.
std::string MAP_Sensor_Name(int32_t pressure_1_bar);
void Show_MAP_Sensor();
// The lambda trends start again with a new scale; the lambda button follows the type.
void Restart_Lambda_Trends();
void Lambda_Type_Changed();
// Edit_Car_Num and the two file edits of the Settings page show the current car file.
void Show_Car_File_Names();

} // namespace configuration
