#pragma once
// What the shell, the link and the pages ask of the configuration side.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace configuration {

// Builds the model and its type tables, sets the factory defaults and loads the last car file.
void Init_Configuration();
// Run-time marks cleared when the main window is created.
void Clear_Runtime_Marks();
// The page's level type list: every record name, "SOFTWARE" only while the firmware has it.
void Fill_Level_Type_Combo();
// Puts items into the combo boxes of that name (Model_Events::Type_List_Filled). The page is
// built before the type tables exist, so the main window fills them when the tables are made.
void Fill_Combo(const std::string& combo, const std::vector<std::string>& items);
// The pressure sensor's name for a 1-bar signal: a known sensor's within 30 either side (ends
// included), else "ANOTHER"; the pressure box shows it.
std::string MAP_Sensor_Name(int32_t pressure_1_bar);
void Show_MAP_Sensor();
// Edit_Car_Num and the two file edits of the Settings page show the current car file.
void Show_Car_File_Names();

} // namespace configuration
