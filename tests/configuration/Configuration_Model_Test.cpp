// The configuration model: type tables, lookups, factory defaults and the type-derived fields.
#include "program/Program_State.h"
#include "model/Configuration_Class.h"
#include "model/Configuration_Services.h"
#include "model/Configuration_State.h"
#include "model/Parameter_Table.h"
#include "link/Link_State.h"
#include "core/Param_File.h"
#include "core/Settings_Class.h"
#include "core/Shell_State.h"

#include <gtest/gtest.h>

#include <set>
#include <variant>

using namespace configuration;
using C = Configuration_Class;

namespace {

class Model : public ::testing::Test {
protected:
    void SetUp() override
    {
        program::Reset_Program_State();
        Init_Configuration();
    }
    C& cfg() { return state().Configuration; }
};

TEST_F(Model, TypeListsAnswerByOneBasedIndexWithErrorOutside)
{
    struct Case {
        const Counted_Name_List* list;
        int index;
        const char* expected;
    };
    const State& s = state();
    const Case cases[] = {
        {&s.RPM_Source_List, 0, "Error"},        {&s.RPM_Source_List, 1, "1:1"},
        {&s.RPM_Source_List, 5, "1:5"},          {&s.RPM_Source_List, 7, "1:7"},
        {&s.RPM_Source_List, 8, "Error"},        {&s.RPM_Source_List, -1, "Error"},
        {&s.Inject_Type_List, 1, "VALTEK 3 Om"}, {&s.Inject_Type_List, 24, "ANOTHER"},
        {&s.Inject_Type_List, 25, "Error"},      {&s.Inject_Type_List, 255, "Error"},
        {&s.Lambda_Type_List, 1, "0 - 1 V"},     {&s.Lambda_Type_List, 3, "0,8 - 1,6 V"},
        {&s.Lambda_Type_List, 4, "Error"},       {&s.Lambda_Type_List, -300, "Error"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.index) + " in list of " + (*c.list)[0]);
        EXPECT_EQ(List_Name_At(c.index, *c.list), c.expected);
    }
    EXPECT_EQ(s.RPM_Source_List[0], "7");
    EXPECT_EQ(s.Inject_Type_List[0], "24");
    EXPECT_EQ(s.Lambda_Type_List[0], "3");
    // Every name maps back to its own index; unknown names, other case and the count give 0.
    for (int i = 1; i <= 24; ++i)
        EXPECT_EQ(List_Index_Of(s.Inject_Type_List[static_cast<size_t>(i)], s.Inject_Type_List), i);
    EXPECT_EQ(List_Index_Of("7", s.RPM_Source_List), 0);
    EXPECT_EQ(List_Index_Of("valtek 3 om", s.Inject_Type_List), 0);
    EXPECT_EQ(List_Index_Of("", s.Lambda_Type_List), 0);
    EXPECT_EQ(List_Name_Or_Default("1:8", s.RPM_Source_List, "1:5"), "1:5");
    EXPECT_EQ(List_Name_Or_Default("1:2", s.RPM_Source_List, "1:5"), "1:2");
}

TEST_F(Model, ListLookupsSurviveAMalformedList)
{
    // A count that claims more names than the list holds must not read past its end.
    Counted_Name_List broken = {"9", "a", "b"};
    EXPECT_EQ(List_Name_At(3, broken), "Error");
    EXPECT_EQ(List_Name_At(2, broken), "b");
    EXPECT_EQ(List_Index_Of("b", broken), 2);
    Counted_Name_List empty;
    EXPECT_EQ(List_Name_At(1, empty), "Error");
    EXPECT_EQ(List_Index_Of("a", empty), 0);
}

TEST_F(Model, LevelAndMapSensorRecords)
{
    EXPECT_EQ(state().Level_Sensor_Boxes.size(), 8u);
    EXPECT_EQ(Level_Type_Name(1), "RESERVE");
    EXPECT_EQ(Level_Type_Name(8), "AEB 806 PS SL");
    EXPECT_EQ(Level_Type_Name(0), "Error");
    EXPECT_EQ(Level_Type_Name(9), "Error");
    EXPECT_EQ(Level_Type_Index("SOFTWARE"), 5);
    EXPECT_EQ(Level_Type_Index("software"), 0);
    EXPECT_EQ(Valid_Level_Type("nonsense"), cfg().Level_Type);

    Apply_Level_Record(3);  // HANA
    EXPECT_EQ(cfg().Level_Invert, 1);
    EXPECT_EQ(cfg().Level_90, 1);
    EXPECT_EQ(cfg().Level1, 295);
    EXPECT_EQ(cfg().Level5, 42);

    cfg().Pressure_1_Bar = 1500;
    EXPECT_EQ(Select_MAP_Sensor("DO NOT USE"), 0);
    EXPECT_EQ(cfg().Pressure_1_Bar, 1500);
    EXPECT_EQ(Select_MAP_Sensor("ANOTHER"), 3);
    EXPECT_EQ(cfg().Pressure_1_Bar, 2000);
    EXPECT_EQ(Select_MAP_Sensor("unknown"), 0);
    EXPECT_EQ(cfg().Pressure_1_Bar, 2000);
    // Without a controller the basic feature set offers yellow-wire mode 1 only.
    EXPECT_EQ(state().Yellow_Wire_Modes, (std::array<uint8_t, 4>{1, 1, 0, 0}));
}

// The factory configuration, written out from the field list so a wrong row shows up here.
TEST_F(Model, FactoryDefaultsAreThoseOfTheFieldList)
{
    using Int_Field = std::variant<int32_t C::*, uint8_t C::*, uint16_t C::*>;
    struct Expect {
        const char* name;
        Int_Field field;
        int32_t value;
    };
    // Power_Input_Flag is set at start-up, so the fifth support is engine power.
    const Expect ints[] = {
        {"Work_Gas", &C::Work_Gas, 0}, {"Work_Petrol", &C::Work_Petrol, 0},
        {"PG_Temper", &C::PG_Temper, 30}, {"PG_Pressure", &C::PG_Pressure, 6},
        {"PG_RPM", &C::PG_RPM, 600}, {"PG_Time", &C::PG_Time, 20}, {"PG_Delay", &C::PG_Delay, 5},
        {"PG_Preheating", &C::PG_Preheating, 1}, {"PG_Preheating_ms", &C::PG_Preheating_ms, 10},
        {"PG_Preheating_Temp", &C::PG_Preheating_Temp, 5}, {"PG_Petrol_Valve", &C::PG_Petrol_Valve, 0},
        {"PG_GAS_Accident", &C::PG_GAS_Accident, 1}, {"GAS_Accident_Count", &C::GAS_Accident_Count, 0},
        {"PG_GAS_Hot_Engine", &C::PG_GAS_Hot_Engine, 0}, {"PG_Yellow_Wire", &C::PG_Yellow_Wire, 1},
        {"PG_YW_Delay", &C::PG_YW_Delay, 100}, {"PG_YW_Impulse", &C::PG_YW_Impulse, 100},
        {"GP_Buzzer", &C::GP_Buzzer, 1}, {"GP_TempVap", &C::GP_TempVap, 20},
        {"GP_Pressure", &C::GP_Pressure, 5}, {"GP_Pressure_High", &C::GP_Pressure_High, 30},
        {"GP_Link", &C::GP_Link, 0}, {"GP_Time", &C::GP_Time, 10}, {"GP_RPM_Temp", &C::GP_RPM_Temp, 0},
        {"GP_RPM_Petrol", &C::GP_RPM_Petrol, 5000}, {"GP_RPM_Gas", &C::GP_RPM_Gas, 4500},
        {"GP_RPM_Petrol_Idle_ON", &C::GP_RPM_Petrol_Idle_ON, 0},
        {"GP_RPM_Petrol_Idle", &C::GP_RPM_Petrol_Idle, 1100},
        {"GP_Cut_Off_Mode_Time_ON", &C::GP_Cut_Off_Mode_Time_ON, 0},
        {"GP_Cut_Off_Mode_Time", &C::GP_Cut_Off_Mode_Time, 20},
        {"Inf_Diff_Press", &C::Inf_Diff_Press, 30}, {"Sup_Diff_Press", &C::Sup_Diff_Press, 10},
        {"Inf_Coll_Press_Big", &C::Inf_Coll_Press_Big, 20}, {"Inf_Coll_Press", &C::Inf_Coll_Press, 20},
        {"Sup_Coll_Press", &C::Sup_Coll_Press, 4}, {"Inf_Temp_Gas", &C::Inf_Temp_Gas, 10},
        {"Sup_Temp_Gas", &C::Sup_Temp_Gas, 40}, {"Inf_Lambda", &C::Inf_Lambda, 0},
        {"Sup_Lambda", &C::Sup_Lambda, 250}, {"RPM_Sensitiv", &C::RPM_Sensitiv, 250},
        {"RPM_Filter", &C::RPM_Filter, 10}, {"RPM_AutoFilter", &C::RPM_AutoFilter, 1},
        {"RPM_Virtual", &C::RPM_Virtual, 0}, {"Check_Sensors", &C::Check_Sensors, 1},
        {"Sensor_OFF", &C::Sensor_OFF, 0}, {"Save_Map", &C::Save_Map, 1},
        {"Auto_Corr_MAP", &C::Auto_Corr_MAP, 0}, {"Period_Save_Map", &C::Period_Save_Map, 100},
        {"SaveMap_TempVap", &C::SaveMap_TempVap, 50}, {"SaveMap_RPM_From", &C::SaveMap_RPM_From, 1500},
        {"SaveMap_RPM_To", &C::SaveMap_RPM_To, 3500}, {"Polarity_Pulse", &C::Polarity_Pulse, 0},
        {"NoSequentInject", &C::NoSequentInject, 0}, {"MonoInject", &C::MonoInject, 0},
        {"Petrol_Filter", &C::Petrol_Filter, 1200}, {"Petrol_Filter_ON", &C::Petrol_Filter_ON, 1},
        {"Petrol_Filter_Factor", &C::Petrol_Filter_Factor, 50}, {"Petrol_Pass_ON", &C::Petrol_Pass_ON, 0},
        {"MAZDA_ON_Inject", &C::MAZDA_ON_Inject, 0}, {"MAZDA_Factor_Inject", &C::MAZDA_Factor_Inject, 100},
        {"Enrichment_Petrol_ON", &C::Enrichment_Petrol_ON, 0},
        {"Enrichment_Petrol_RPM", &C::Enrichment_Petrol_RPM, 3000},
        {"Enrichment_Petrol_mls", &C::Enrichment_Petrol_mls, 150},
        {"Inject_Num", &C::Inject_Num, 4},  // no controller: the count is fixed at 4
        {"Inject_Range", &C::Inject_Range, 32}, {"Inject_Start", &C::Inject_Start, 0},
        {"Inject_Duty", &C::Inject_Duty, 0}, {"Inject_Period", &C::Inject_Period, 0},
        {"Inject_PMC", &C::Inject_PMC, 0}, {"Inject_SC", &C::Inject_SC, 0},
        {"Inject_Accelerator", &C::Inject_Accelerator, 10}, {"Inject_Auto", &C::Inject_Auto, 1},
        {"Inject_AutoTempGas", &C::Inject_AutoTempGas, 30}, {"Inject_Corr", &C::Inject_Corr, 0},
        {"Inject_Corr_Count", &C::Inject_Corr_Count, 5}, {"Inject_Corr_Factor", &C::Inject_Corr_Factor, 100},
        {"Pressure_1_Bar", &C::Pressure_1_Bar, 1315}, {"Liambda_Sensor", &C::Liambda_Sensor, 1},
        {"Lambda_Divisor", &C::Lambda_Divisor, 5}, {"Level_Invert", &C::Level_Invert, 0},
        {"Level_Sensitiv", &C::Level_Sensitiv, 64}, {"Level_90", &C::Level_90, 0},
        {"Level_Low", &C::Level_Low, 1}, {"Level1", &C::Level1, 100}, {"Level2", &C::Level2, 100},
        {"Level3", &C::Level3, 100}, {"Level4", &C::Level4, 100}, {"Level5", &C::Level5, 100},
        {"LPG_on", &C::LPG_on, 1}, {"CNG_Variator", &C::CNG_Variator, 0}, {"Level_DIN1", &C::Level_DIN1, 0},
        {"GP_Pressure_High_ON", &C::GP_Pressure_High_ON, 1}, {"Blow_Off_Valve_ON", &C::Blow_Off_Valve_ON, 0},
        {"Blow_Off_Mode_ON", &C::Blow_Off_Mode_ON, 0}, {"Blow_Off_Full_Group_ON", &C::Blow_Off_Full_Group_ON, 0},
        {"Blow_Off_Press_High", &C::Blow_Off_Press_High, 35}, {"Blow_Off_Press_Low", &C::Blow_Off_Press_Low, 20},
        {"Blow_Off_Gas_Pulse", &C::Blow_Off_Gas_Pulse, 100}, {"Blow_Off_Gas_Period", &C::Blow_Off_Gas_Period, 120},
        {"LANOS_ON_Inject", &C::LANOS_ON_Inject, 0}, {"RPM_CollPress_1", &C::RPM_CollPress_1, 800},
        {"RPM_CollPress_2", &C::RPM_CollPress_2, 1200}, {"RPM_CollPress_3", &C::RPM_CollPress_3, 3000},
        {"Supp_DiffPress", &C::Supp_DiffPress, 100}, {"Infl_DiffPress_B", &C::Infl_DiffPress_B, 30},
        {"Infl_DiffPress_S", &C::Infl_DiffPress_S, 50}, {"Supp_CollPress", &C::Supp_CollPress, 40},
        {"Infl_CollPress_B0", &C::Infl_CollPress_B0, 20}, {"Infl_CollPress_S0", &C::Infl_CollPress_S0, 20},
        {"Infl_CollPress_B1", &C::Infl_CollPress_B1, 20}, {"Infl_CollPress_S1", &C::Infl_CollPress_S1, 20},
        {"Infl_CollPress_B2", &C::Infl_CollPress_B2, 20}, {"Infl_CollPress_S2", &C::Infl_CollPress_S2, 20},
        {"Infl_CollPress_B3", &C::Infl_CollPress_B3, 20}, {"Infl_CollPress_S3", &C::Infl_CollPress_S3, 20},
        {"Supp_TempGas", &C::Supp_TempGas, 40}, {"Infl_TempGas_B", &C::Infl_TempGas_B, 5},
        {"Infl_TempGas_S", &C::Infl_TempGas_S, 10}, {"Supp_Lambda", &C::Supp_Lambda, 1400},
        {"Infl_Lambda", &C::Infl_Lambda, 50}, {"Level_Etalon", &C::Level_Etalon, 1288},
        {"Car_ID", &C::Car_ID, 0}, {"Service_Time", &C::Service_Time, 0},
        {"Service_Time_Cnt", &C::Service_Time_Cnt, 0}, {"Service_Time_Speed", &C::Service_Time_Speed, 0 /* 20, cleared: no service time without a controller */},
        {"Service_Time_Block", &C::Service_Time_Block, 0},
    };
    const C& c = cfg();
    for (const Expect& e : ints) {
        SCOPED_TRACE(e.name);
        int32_t got = std::visit([&](auto p) { return static_cast<int32_t>(c.*p); }, e.field);
        EXPECT_EQ(got, e.value);
    }
    EXPECT_EQ(c.Program_Name, "Klv 4"); // "Kelvor" by its display name once the version is parsed
    EXPECT_EQ(c.Program_Version, "");
    EXPECT_EQ(c.RPM_Source, "1:5");
    EXPECT_EQ(c.Inject_Type, "VALTEK 3 Om");
    EXPECT_EQ(c.Liambda_Type, "0 - 1 V");
    EXPECT_EQ(c.Level_Type, "RESERVE");
    EXPECT_EQ(c.Car_Model, "");

    // Without the power input, the fifth support is lambda again; with map-save counting 242.
    comm::state().Power_Input_Flag = 0;
    comm::state().Cap_Map_Save = 1;
    Set_CFG_Default();
    EXPECT_EQ(c.Supp_Lambda, 250);
    EXPECT_EQ(c.Infl_Lambda, 0);
    EXPECT_EQ(c.Period_Save_Map, 242);
}

TEST_F(Model, DefaultsRepairErrorNamesAndKeepWhatTheyDoNotOwn)
{
    C& c = cfg();
    c.Inject_Type = "error";
    c.Level_Type = "ERROR";
    c.Liambda_Type = "Error";
    c.Liambda_Sensor = 0;
    c.RPM_Source = "Error";
    c.Inject_Num = 8;
    c.CNG_Variator = 1;
    c.Car_ID = 1234;
    c.Car_Model = "Golf";
    c.Service_Time = 77;
    c.Level1 = 5;
    c.PG_Temper = 99;
    Set_CFG_Default();
    EXPECT_EQ(c.Inject_Type, "VALTEK 3 Om");
    EXPECT_EQ(c.Level_Type, "RESERVE");
    EXPECT_EQ(c.Liambda_Type, "0 - 1 V");
    EXPECT_EQ(c.Liambda_Sensor, 1);
    EXPECT_EQ(c.RPM_Source, "1:5");
    EXPECT_EQ(c.PG_Temper, 30);
    EXPECT_EQ(c.Inject_Num, 8);
    EXPECT_EQ(c.CNG_Variator, 1);
    EXPECT_EQ(c.Car_ID, 1234);
    EXPECT_EQ(c.Car_Model, "Golf");
    EXPECT_EQ(c.Service_Time, 77);
    EXPECT_EQ(c.Level1, 5);

    // Valid names stay; while linked the controller's identity stays too.
    c.Inject_Type = "KEIHIN";
    c.Program_Name = "Klv 4";
    c.Work_Gas = 600;
    comm::state().Link_Up_Flag = 1;
    Set_CFG_Default();
    EXPECT_EQ(c.Inject_Type, "KEIHIN");
    EXPECT_EQ(c.Program_Name, "Klv 4");
    EXPECT_EQ(c.Work_Gas, 600);
}

TEST_F(Model, InjectorCountFollowsTheFirmware)
{
    struct Case {
        int32_t firmware;
        uint8_t asked;
        int32_t expected;
    };
    const Case cases[] = {{0, 6, 4}, {399, 8, 4}, {400, 6, 6}, {410, 8, 8}, {499, 5, 5},
                          {500, 6, 4}, {520, 6, 4}, {599, 8, 4}, {600, 6, 6}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.firmware);
        comm::state().Firmware_Version = k.firmware;
        Set_Inject_Num(k.asked);
        EXPECT_EQ(cfg().Inject_Num, k.expected);
    }
}

TEST_F(Model, InjectorTimingByTypeAndFirmware)
{
    struct Case {
        const char* type;
        int32_t firmware;
        int32_t start, start_2, duty, period;
    };
    const Case cases[] = {
        {"KEIHIN", 399, 2500, 3500, 80, 66},
        {"KEIHIN", 400, 2500, 3500, 160, 528},
        {"VALTEK 1 Om", 0, 2000, 4000, 120, 100},
        {"Tartarini EVO 07", 410, 3500, 5000, 560, 1120},
        {"BARRACUDA", 0, 2500, 3000, 120, 100},
        {"VALTEK 3 Om", 0, 0, 0, 0, 0},
        {"ZAVOLI", 410, 0, 0, 0, 0},
        {"no such injector", 410, 0, 0, 0, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.type) + " fw " + std::to_string(k.firmware));
        comm::state().Firmware_Version = k.firmware;
        C& c = cfg();
        c.Inject_Type = k.type;
        c.Inject_Start = c.Inject_Start_2 = c.Inject_Duty = c.Inject_Period = 9999;
        c.Inject_Accelerator = 3;
        Apply_Inject_Type();
        EXPECT_EQ(c.Inject_Start, k.start);
        EXPECT_EQ(c.Inject_Start_2, k.start_2);
        EXPECT_EQ(c.Inject_Duty, k.duty);
        EXPECT_EQ(c.Inject_Period, k.period);
        // Types with a timing row set the PMC factor; the others leave it.
        EXPECT_EQ(c.Inject_Accelerator, k.start ? 10 : 3);
        EXPECT_EQ(shell::state().UI_Ready_Flag, 1);
    }
    // The free type keeps whatever the user entered.
    cfg().Inject_Type = "ANOTHER";
    cfg().Inject_Start = 1234;
    Apply_Inject_Type();
    EXPECT_EQ(cfg().Inject_Start, 1234);

    struct Another {
        int32_t firmware, duty, period;
    };
    for (const Another& a : {Another{0, 280, 140}, Another{399, 280, 140}, Another{400, 560, 1120}}) {
        SCOPED_TRACE(a.firmware);
        comm::state().Firmware_Version = a.firmware;
        cfg().Inject_Type = "ANOTHER";
        Default_Inject_Timing();
        EXPECT_EQ(cfg().Inject_Start, 5000);
        EXPECT_EQ(cfg().Inject_Start_2, 5000);
        EXPECT_EQ(cfg().Inject_Duty, a.duty);
        EXPECT_EQ(cfg().Inject_Period, a.period);
    }
}

TEST_F(Model, TimeRangeAndMapLine)
{
    int32_t lo = -1, hi = -1;
    Inject_Type_Time_Range(24, lo, hi);
    EXPECT_EQ(lo, -1);
    Inject_Type_Time_Range(25, lo, hi);
    EXPECT_EQ(lo, -1);
    Inject_Type_Time_Range(9, lo, hi);
    EXPECT_EQ(lo, 3000);
    EXPECT_EQ(hi, 4500);
    double gain = 0, offset = 0;
    cfg().Inject_Type = "RAIL IG3 2.8 Om";
    Inject_Type_Map_Line(gain, offset);
    EXPECT_DOUBLE_EQ(gain, 23.0);
    EXPECT_DOUBLE_EQ(offset, 1.5);
}

TEST_F(Model, LambdaDivisorFollowsTheTypeAndNeverBecomesZero)
{
    struct Case {
        const char* type;
        int32_t divisor;
    };
    for (const Case& k : {Case{"0 - 5 V +", 1}, Case{"0,8 - 1,6 V", 3}, Case{"Error", 3}, Case{"0 - 1 V", 5}}) {
        SCOPED_TRACE(k.type);
        cfg().Liambda_Type = k.type;
        Set_Lambda_Type();
        EXPECT_EQ(cfg().Lambda_Divisor, k.divisor);
    }
}

// The one description of the parameters: each field once, each key once.
TEST(Parameter_Table, EveryRowNamesADistinctFieldAndKey)
{
    std::set<std::string> names, keys;
    for (const Param_Desc& row : Parameter_Table()) {
        SCOPED_TRACE(row.name);
        EXPECT_TRUE(names.insert(row.name).second);
        EXPECT_NE(row.field.kind(), Field_Ref::Kind::None);
        if (row.group != Key_Group::None) {
            EXPECT_TRUE(keys.insert(shell::Upper_Ascii(row.cfg_key ? row.cfg_key : row.name)).second);
            if (row.power_cfg_key) {
                EXPECT_TRUE(keys.insert(shell::Upper_Ascii(row.power_cfg_key)).second);
            }
        }
        if (row.has_limits && !row.min_fn && !row.max_fn) {
            EXPECT_LE(row.min, row.max);
        }
        // Period_Save_Map's editor shows the period in 100 ms steps, not the stored milliseconds.
        if (row.default_set != Default_Set::None && row.has_limits && !row.def_fn && row.field.is_number()) {
            EXPECT_TRUE(row.def >= row.min && row.def <= row.max) << row.def;
        }
        EXPECT_TRUE(row.letter == 0 || (row.letter >= 65 && row.letter <= 173));
    }
    // Distinct members: writing a different number through every numeric row reads back intact.
    C c;
    int32_t v = 1;
    for (const Param_Desc& row : Parameter_Table())
        if (row.field.kind() == Field_Ref::Kind::Number) {
            row.field.Set_Int(c, v++);
        }
    v = 1;
    for (const Param_Desc& row : Parameter_Table())
        if (row.field.kind() == Field_Ref::Kind::Number) {
            EXPECT_EQ(row.field.Get_Int(c), v++) << row.name;
        }
}

} // namespace
