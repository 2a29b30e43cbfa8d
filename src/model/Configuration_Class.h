#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace configuration {

// The controller's configuration, every number in the controller's own units
// (tenths of a bar and of a second, hundredths for influences, degrees Celsius).
// The page scales for display; the model never holds the displayed form.
// A new object has every number zero, every flag false, every text empty.
class Configuration_Class {
public:
    std::string Program_Name;
    std::string Program_Version;
    std::string Program_Date;
    int32_t Work_Gas = 0;
    int32_t Work_Petrol = 0;

    int32_t PG_Temper = 0;
    int32_t PG_Pressure = 0;
    int32_t PG_RPM = 0;
    int32_t PG_Time = 0;
    int32_t PG_Delay = 0;
    uint8_t PG_Preheating = 0;
    int32_t PG_Preheating_ms = 0;
    int32_t PG_Preheating_Temp = 0;
    uint8_t PG_Petrol_Valve = 0;
    uint8_t PG_GAS_Accident = 0;
    int32_t GAS_Accident_Count = 0;
    uint8_t PG_GAS_Hot_Engine = 0;
    int32_t PG_Yellow_Wire = 0;
    int32_t PG_YW_Delay = 0;
    int32_t PG_YW_Impulse = 0;

    uint8_t GP_Buzzer = 0;
    int32_t GP_TempVap = 0;
    int32_t GP_Pressure = 0;
    int32_t GP_Pressure_High = 0;
    uint8_t GP_Link = 0;
    int32_t GP_Time = 0;
    uint8_t GP_RPM_Temp = 0;
    int32_t GP_RPM_Petrol = 0;
    int32_t GP_RPM_Gas = 0;
    uint8_t GP_RPM_Petrol_Idle_ON = 0;
    int32_t GP_RPM_Petrol_Idle = 0;
    uint8_t GP_Cut_Off_Mode_Time_ON = 0;
    int32_t GP_Cut_Off_Mode_Time = 0;

    int32_t Inf_Diff_Press = 0;
    int32_t Sup_Diff_Press = 0;
    int32_t Inf_Coll_Press_Big = 0;
    int32_t Inf_Coll_Press = 0;
    int32_t Sup_Coll_Press = 0;
    int32_t Inf_Temp_Gas = 0;
    int32_t Sup_Temp_Gas = 0;
    int32_t Inf_Lambda = 0;
    int32_t Sup_Lambda = 0;

    std::string RPM_Source;
    int32_t RPM_Sensitiv = 0;
    int32_t RPM_Filter = 0;
    uint8_t RPM_AutoFilter = 0;
    uint8_t RPM_Virtual = 0;

    uint8_t Check_Sensors = 0;
    uint8_t Sensor_OFF = 0;
    uint8_t Save_Map = 0;
    uint8_t Auto_Corr_MAP = 0;
    int32_t Period_Save_Map = 0;
    int32_t SaveMap_TempVap = 0;
    int32_t SaveMap_RPM_From = 0;
    int32_t SaveMap_RPM_To = 0;

    uint8_t Polarity_Pulse = 0;
    uint8_t NoSequentInject = 0;
    uint8_t MonoInject = 0;
    int32_t Petrol_Filter = 0;
    uint8_t Petrol_Filter_ON = 0;
    int32_t Petrol_Filter_Factor = 0;
    uint8_t Petrol_Pass_ON = 0;
    uint8_t MAZDA_ON_Inject = 0;
    int32_t MAZDA_Factor_Inject = 0;
    uint8_t Enrichment_Petrol_ON = 0;
    int32_t Enrichment_Petrol_RPM = 0;
    int32_t Enrichment_Petrol_mls = 0;

    std::string Inject_Type;
    int32_t Inject_Num = 0;
    int32_t Inject_Range = 0;
    int32_t Inject_Start = 0;
    int32_t Inject_Start_2 = 0;
    int32_t Inject_Duty = 0;
    int32_t Inject_Period = 0;
    uint8_t Inject_PMC = 0;
    uint8_t Inject_SC = 0;
    int32_t Inject_Accelerator = 0;
    uint8_t Inject_Auto = 0;
    int32_t Inject_AutoTempGas = 0;
    uint8_t Inject_Corr = 0;
    int32_t Inject_Corr_Count = 0;
    int32_t Inject_Corr_Factor = 0;

    int32_t Pressure_1_Bar = 0;

    std::string Liambda_Type;
    uint8_t Liambda_Sensor = 0;
    int32_t Lambda_Divisor = 0;
    int32_t Lambda_Corr_U = 0;
    int32_t Lambda_Corr_H = 0;
    int32_t Lambda_Corr_L = 0;

    std::string Level_Type;
    uint8_t Level_Invert = 0;
    int32_t Level_Sensitiv = 0;
    uint8_t Level_90 = 0;
    uint8_t Level_Low = 0;
    int32_t Level1 = 0;
    int32_t Level2 = 0;
    int32_t Level3 = 0;
    int32_t Level4 = 0;
    int32_t Level5 = 0;

    uint8_t LPG_on = 0;
    uint8_t CNG_Variator = 0;
    uint8_t Level_DIN1 = 0;

    uint8_t GP_Pressure_High_ON = 0;
    uint8_t Blow_Off_Valve_ON = 0;
    uint8_t Blow_Off_Mode_ON = 0;
    uint8_t Blow_Off_Full_Group_ON = 0;
    int32_t Blow_Off_Press_High = 0;
    int32_t Blow_Off_Press_Low = 0;
    int32_t Blow_Off_Gas_Pulse = 0;
    int32_t Blow_Off_Gas_Period = 0;
    uint8_t LANOS_ON_Inject = 0;

    int32_t RPM_CollPress_1 = 0;
    int32_t RPM_CollPress_2 = 0;
    int32_t RPM_CollPress_3 = 0;
    int32_t Supp_DiffPress = 0;
    int32_t Infl_DiffPress_B = 0;
    int32_t Infl_DiffPress_S = 0;
    int32_t Supp_CollPress = 0;
    int32_t Infl_CollPress_B0 = 0;
    int32_t Infl_CollPress_S0 = 0;
    int32_t Infl_CollPress_B1 = 0;
    int32_t Infl_CollPress_S1 = 0;
    int32_t Infl_CollPress_B2 = 0;
    int32_t Infl_CollPress_S2 = 0;
    int32_t Infl_CollPress_B3 = 0;
    int32_t Infl_CollPress_S3 = 0;
    int32_t Supp_TempGas = 0;
    int32_t Infl_TempGas_B = 0;
    int32_t Infl_TempGas_S = 0;
    int32_t Supp_Lambda = 0;
    int32_t Infl_Lambda = 0;

    uint16_t Level_Etalon = 0;

    int32_t Car_ID = 0;
    std::string Car_File_Base;
    std::string Car_Model;
    std::string Car_Engine;
    std::string Car_Jet;
    std::string Date_Save;
    std::string Date_Mounting;
    std::string User_Name;
    std::string User_Phone;
    std::string User_Address;
    std::string User_eMail;
    std::string Car_Comments;

    int32_t Service_Time = 0;
    int32_t Service_Time_Cnt = 0;
    int32_t Service_Time_Speed = 0;
    uint8_t Service_Time_Block = 0;

    bool operator==(const Configuration_Class&) const = default;
};

// Element 0 is the count as decimal text, elements 1..count the names.
using Counted_Name_List = std::vector<std::string>;

// The exact name at a 1-based index, or "Error" outside 1..count.
std::string List_Name_At(int index, const Counted_Name_List& list);
// 1..count of the element equal to name (case-sensitive); 0 when absent.
// Element 0 is compared too, so the count text itself gives 0.
uint8_t List_Index_Of(const std::string& name, const Counted_Name_List& list);
// name when it is one of elements 1..count, else fallback.
std::string List_Name_Or_Default(const std::string& name, const Counted_Name_List& list,
                                 const std::string& fallback);

// The operations below work on state().Configuration and the tables in state().

// Type tables, filled once at start-up.
void Fill_RPM_Sources();
void Fill_Inject_Types();
// The injector types' names in table order (type 1 first); needs no state.
std::vector<std::string> Inject_Type_Names();
void Fill_Lambda_Types();
// n level sensor records, the known ones filled in order; refills the page's level type list.
void Create_Level_Sensor_Boxes(uint8_t n);
void Create_MAP_Sensor_Boxes();

// The timing row of injector type 1..24 (types without a row leave the fields alone).
void Inject_Type_Timing(uint8_t type);
// The recommended gas time of a type in µs; unchanged for a type without a range.
void Inject_Type_Time_Range(uint8_t type, int32_t& lo, int32_t& hi);
// Gain 23.0 and the current injector type's offset in ms.
void Inject_Type_Map_Line(double& gain, double& offset);

uint8_t Level_Type_Index(const std::string& name);
std::string Level_Type_Name(int index);
// name when a level record has it, else the current Level_Type.
std::string Valid_Level_Type(const std::string& name);
// Copies record index's invert and low-resistance flags and thresholds into the configuration.
void Apply_Level_Record(int index);
// Applies a manifold pressure sensor type; its index 1..3, or 0 ("DO NOT USE" or unknown).
uint8_t Select_MAP_Sensor(const std::string& name);

// Inject_Num := n, or 4 on firmware that has a fixed count (below 4.00 and 5.00..5.99).
void Set_Inject_Num(uint8_t n);
// Lambda_Divisor from Liambda_Type; an unknown name keeps the divisor.
void Set_Lambda_Type();
// The injector timing from Inject_Type.
void Apply_Inject_Type();

// Factory defaults.
void Set_CFG_Default();
void CFG_Default_Parameters();
void Default_Inject_Timing();
// Start values of the type-named fields and the level sensor (start-up only).
void Default_Type_Fields();

}  // namespace configuration
