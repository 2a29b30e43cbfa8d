#pragma once
// The numeric editors the parameter table names (Param_Desc::editor), in table order. The page's
// control names are made from them ("Label_CFG_", "Edit_CFG_", "UpDown_CFG_" + name), so a name
// can be checked while compiling; Parameter_Table.cpp fails to compile when its rows and this list
// differ.
#include <string_view>

namespace configuration {

inline constexpr std::string_view Param_Editor_Names[] = {
    "PG_Temper", "PG_Pressure", "PG_RPM", "PG_Time", "PG_Delay", "GP_Pressure", "GP_Time", "GP_RPM_Petrol",
    "GP_RPM_Gas", "Influence_DifferentPressure", "Support_DifferentPressure",
    "Influence_CollectorPressure_Big", "Influence_CollectorPressure", "Support_CollectorPressure",
    "Influence_TempGas", "Support_TempGas", "Influence_Lambda", "Support_Lambda", "Period_Save_Map",
    "SaveMap_TempVap", "Inject_Num", "Inject_Range", "Inject_Start", "Inject_PWM_DutyCycle",
    "Inject_PWM_Freq", "Inject_PWM_Accelerator", "Pressure_1_Bar", "RPM_Sensitiv", "RPM_Filter",
    "SaveMap_RPM_From", "SaveMap_RPM_To", "RPM_CollPress_1", "RPM_CollPress_2", "RPM_CollPress_3",
    "Supp_CollPress", "Infl_CollPress_B0", "Infl_CollPress_S0", "Infl_CollPress_B1", "Infl_CollPress_S1",
    "Infl_CollPress_B2", "Infl_CollPress_S2", "Infl_CollPress_B3", "Infl_CollPress_S3", "Supp_DiffPress",
    "Infl_DiffPress_B", "Infl_DiffPress_S", "Supp_TempGas", "Infl_TempGas_B", "Infl_TempGas_S", "Supp_Lambda",
    "Infl_Lambda", "Petrol_Filter", "PG_Preheating", "GP_TempVap", "Inject_Auto", "Inject_Corr_Count",
    "Inject_Corr_Factor", "MAZDA_Factor_Inject", "GAS_Accident_Count", "GP_Pressure_High",
    "GP_RPM_Petrol_Idle", "GP_Cut_Off_Mode_Time", "Petrol_Filter_Factor", "PG_YW_Delay", "PG_YW_Impulse",
    "Enrichment_Petrol_RPM", "Enrichment_Petrol_mls", "BO_Press_High", "BO_Press_Low", "BO_Gas_Pulse",
    "BO_Gas_Period", "PG_Preheating_Temp",
};

} // namespace configuration
