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

TEST_F(Model, Type_Lists_Answer_By_One_Based_Index_With_Error_Outside)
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

TEST_F(Model, List_Lookups_Survive_A_Malformed_List)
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

TEST_F(Model, Level_And_Map_Sensor_Records)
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

// The factory configuration obeys the rules that use it: every default lies inside its editor's
// limits (the range check repairs a value to its default), and the defaults give back every field
// they own from a spoilt configuration while leaving the fields they do not own alone.
TEST_F(Model, Defaults_Lie_Inside_Their_Limits)
{
    const C& c = cfg();
    int checked = 0;
    for (const Param_Desc& row : Parameter_Table()) {
        if (row.check != Range_Check::Limits && row.check != Range_Check::Limits_Gated)
            continue;
        SCOPED_TRACE(row.name);
        ++checked;
        EXPECT_GE(row.field.Get_Int(c), Param_Min(row, c));
        EXPECT_LE(row.field.Get_Int(c), Param_Max(row, c));
    }
    EXPECT_GT(checked, 15);
}

TEST_F(Model, Defaults_Restore_What_They_Own_And_Keep_The_Rest)
{
    const C factory = cfg();
    // Fields the defaults leave alone: the injector count, the level sensor's fields, the gas
    // kind's variator and input, service counters, the car record and its identifier, the
    // injector timing of a type that is not the free one, what the types derive and the lambda
    // corrector's words.
    const std::set<std::string> kept = {
        "Inject_Num",   "Level_Type",   "Level_Invert", "Level_Sensitiv", "Level_90",      "Level_Low",
        "Level1",       "Level2",       "Level3",       "Level4",         "Level5",        "CNG_Variator",
        "Level_DIN1",   "Service_Time", "Service_Time_Cnt", "Car_ID",     "Car_Model",     "Car_Engine",
        "Car_Jet",      "Date_Mounting", "Date_Save",   "User_Name",      "User_Phone",    "User_Address",
        "User_eMail",   "Car_Comments", "Inject_Start", "Inject_Duty",    "Inject_Period",
        "Car_File_Base", "Inject_Start_2", "Lambda_Divisor", "Level_Etalon", "Lambda_Corr_U", "Lambda_Corr_H", "Lambda_Corr_L",
    };
    // Defaults that follow the controller's features are checked on their own below.
    const std::set<std::string> by_features = {"Supp_Lambda", "Infl_Lambda", "Period_Save_Map",
                                               "Service_Time_Speed"};
    // Every field of the table changed: numbers by one, flags flipped, texts to another valid
    // text (type names to the next element, which the defaults keep only when it is valid).
    C spoilt = factory;
    for (const Param_Desc& row : Parameter_Table()) {
        if (row.field.is_text())
            row.field.Set_Text(spoilt, std::string("spoilt ") + row.name);
        else if (row.field.is_flag())
            row.field.Set_Int(spoilt, row.field.Get_Int(factory) ? 0 : 1);
        else
            row.field.Set_Int(spoilt, row.field.Get_Int(factory) + 1);
    }
    spoilt.Inject_Type = "Error";
    spoilt.Liambda_Type = "error";
    spoilt.Level_Type = "KEIHIN-like";  // not a name the defaults repair: kept
    cfg() = spoilt;
    Set_CFG_Default();
    int owned = 0;
    for (const Param_Desc& row : Parameter_Table()) {
        if (by_features.count(row.name))
            continue;
        SCOPED_TRACE(row.name);
        const C& want = kept.count(row.name) ? spoilt : factory;
        owned += kept.count(row.name) ? 0 : 1;
        if (row.field.is_text())
            EXPECT_EQ(row.field.Get_Text(cfg()), row.field.Get_Text(want));
        else
            EXPECT_EQ(row.field.Get_Int(cfg()), row.field.Get_Int(want));
    }
    EXPECT_GT(owned, 90);
}

// Fields that follow the type records and the controller's features, not a fixed number.
TEST_F(Model, Defaults_That_Follow_Types_And_Features)
{
    const C& c = cfg();
    // The level sensor "RESERVE" gives its thresholds, the lambda type its divisor; without a
    // controller the injector count is fixed at 4, there is no service time, and the identity is
    // the first model's display name.
    EXPECT_EQ(c.Level_Type, "RESERVE");
    for (int32_t level : {c.Level1, c.Level2, c.Level3, c.Level4, c.Level5})
        EXPECT_EQ(level, 100);
    EXPECT_EQ(c.Level_Invert, 0);
    EXPECT_EQ(c.Level_90, 0);
    EXPECT_EQ(c.Level_Etalon, 1288);
    EXPECT_EQ(c.Liambda_Type, "0 - 1 V");
    EXPECT_EQ(c.Lambda_Divisor, 5);
    EXPECT_EQ(c.Inject_Num, 4);
    EXPECT_EQ(c.Service_Time_Speed, 0);
    EXPECT_EQ(c.Program_Name, "Klv 4");

    // The fifth support is engine power while the power input is there, lambda otherwise; with
    // map-save counting the saving period is 242, else 100; the service-time speed is 20.
    const struct {
        uint8_t power, map_save;
        int32_t support, influence, period;
    } features[] = {{1, 0, 1400, 50, 100}, {0, 1, 250, 0, 242}};
    for (const auto& f : features) {
        SCOPED_TRACE(int(f.power));
        comm::state().Power_Input_Flag = f.power;
        comm::state().Cap_Map_Save = f.map_save;
        Set_CFG_Default();
        EXPECT_EQ(c.Supp_Lambda, f.support);
        EXPECT_EQ(c.Infl_Lambda, f.influence);
        EXPECT_EQ(c.Period_Save_Map, f.period);
        EXPECT_EQ(c.Service_Time_Speed, 20);
    }
}

TEST_F(Model, Defaults_Repair_Error_Names_And_Keep_What_They_Do_Not_Own)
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

TEST_F(Model, Injector_Count_Follows_The_Firmware)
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

TEST_F(Model, Injector_Timing_By_Type_And_Firmware)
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

TEST_F(Model, Time_Range_And_Map_Line)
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

TEST_F(Model, Lambda_Divisor_Follows_The_Type_And_Never_Becomes_Zero)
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
TEST(Parameter_Table, Every_Row_Names_A_Distinct_Field_And_Key)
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
