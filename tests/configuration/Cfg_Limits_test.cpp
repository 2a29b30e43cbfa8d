// Range check of a received configuration and the influence limits by support.
#include "Cfg_Test_Fixture.h"

#include "model/CFG_Limits.h"
#include "tools/configuration/CFG_Show.h"
#include "model/Configuration_Services.h"


using namespace configuration;
using C = Configuration_Class;

// Writes fields of the shared configuration, calls the range check or one of the influence limit
// functions, then reads back the field, the error flag and the page's controls. The range check
// swaps a faulty number for a fixed default, not for the nearest limit, while the limit functions
// bring a factor towards zero in steps of 5 until it fits its support. Firmware version,
// capabilities and configuration are state shared with the called code, so each case prepares them
// before the call.
class Cfg_Limits : public Cfg_Test {};

TEST_F(Cfg_Limits, Range_Check_Repairs_Each_Checked_Number_At_Its_Limits)
{
    const struct {
        // A pointer to member lets one loop write and read a different field per row. Rows pair
        // the values on both sides of a limit: PG_Pressure keeps 2 and 16, while 1 and 17 both
        // become 6.
        int32_t C::*field;
        int32_t value;
        int32_t firmware;
        int32_t expected;
        bool flag;
    } cases[] = {
        {&C::PG_Pressure, 1, 200, 6, true},
        {&C::PG_Pressure, 2, 200, 2, false},
        {&C::PG_Pressure, 16, 200, 16, false},
        {&C::PG_Pressure, 17, 200, 6, true},
        {&C::PG_Temper, 4, 200, 30, true},
        {&C::PG_Temper, 110, 200, 110, false},
        // The delay and the bigger collector influence are checked only from 2.05 (and on the SL model).
        {&C::PG_Delay, 70, 200, 70, false},
        {&C::PG_Delay, 70, 204, 70, false},
        {&C::PG_Delay, 70, 205, 5, true},
        {&C::PG_Delay, 70, 160, 5, true},
        {&C::Inf_Coll_Press_Big, 101, 200, 101, false},
        {&C::Inf_Coll_Press_Big, 101, 205, 20, true},
        {&C::Inf_Coll_Press, -96, 200, 20, true},
        {&C::Inf_Coll_Press, -95, 200, -95, false},
        {&C::Sup_Lambda, 501, 200, 250, true},
        {&C::Period_Save_Map, 0, 200, 100, true},
        {&C::Period_Save_Map, 100, 200, 100, false},  // the factory period is not a fault
        {&C::Period_Save_Map, 255, 200, 255, false},
        {&C::Period_Save_Map, 256, 200, 100, true},
        {&C::Petrol_Filter, 99, 200, 1200, true},
        {&C::Pressure_1_Bar, 3001, 200, 1315, true},
        {&C::Pressure_1_Bar, 500, 200, 500, false},
        {&C::Inject_Range, 19, 200, 32, true},
    };
    for (const auto& t : cases) {
        SCOPED_TRACE(testing::Message() << t.value << " on " << t.firmware);
        // Runs again for each row so that no row builds on the one before. The firmware and the
        // field are set after it, or the setup could overwrite them.
        SetUp();
        comm::state().Firmware_Version = t.firmware;
        Cfg().*t.field = t.value;
        Check_CFG_Range();
        EXPECT_EQ(Cfg().*t.field, t.expected);
        EXPECT_EQ(state().CFG_Errors_Flag, t.flag ? 1 : 0);
    }
}

TEST_F(Cfg_Limits, Range_Check_Uses_The_Limits_In_Force)
{
    // With the map-save count unsupported and the service views on, the period editor takes 1..255.
    shell::Settings().Service_View = 1;
    Cfg().Period_Save_Map = 100;
    Show_CFG();
    EXPECT_EQ(Ctl("UpDown_CFG_Period_Save_Map").Max, 255);
    // 200 lies inside the 1..255 just shown by the editor, so it has to survive; a repair would
    // have turned it into 100.
    Cfg().Period_Save_Map = 200;
    Check_CFG_Range();
    EXPECT_EQ(Cfg().Period_Save_Map, 200);
    EXPECT_EQ(state().CFG_Errors_Flag, 0);
}

TEST_F(Cfg_Limits, Map_Period_With_The_Save_Count_Is_Checked_By_Its_Parts)
{
    comm::state().Cap_Map_Save = 1;
    // 0x10 (16) and 0x05 (5) would pass as plain numbers in 1..255, but each has a hex digit of 0
    // and is repaired. 0x1FF needs more than two digits. The default 100 is 0x64, which passes
    // this check itself.
    const struct {
        int32_t value, expected;
        bool flag;
    } cases[] = {{0xF2, 0xF2, false}, {0x64, 0x64, false}, {0x10, 100, true}, {0x05, 100, true}, {0x1FF, 100, true}};
    // SetUp is not repeated here, so Cap_Map_Save stays 1 and the flag carries over between rows.
    // A faultless row placed after a repaired one would pass only if the check clears the flag
    // itself.
    for (const auto& t : cases) {
        SCOPED_TRACE(t.value);
        Cfg().Period_Save_Map = t.value;
        Check_CFG_Range();
        EXPECT_EQ(Cfg().Period_Save_Map, t.expected);
        EXPECT_EQ(state().CFG_Errors_Flag, t.flag ? 1 : 0);
    }
}

TEST_F(Cfg_Limits, Range_Check_Repairs_Error_Names_And_Fixed_Timings)
{
    Cfg().RPM_Source = "Error";
    Cfg().Liambda_Type = "Error";
    Cfg().Level_Type = "Error";
    // Starts away from 100 so that the result shows the level being rewritten along with the type
    // name.
    Cfg().Level1 = 7;
    Check_CFG_Range();
    EXPECT_EQ(Cfg().RPM_Source, "1:5");
    EXPECT_EQ(Cfg().Liambda_Type, "0 - 1 V");
    EXPECT_EQ(Cfg().Level_Type, "RESERVE");
    EXPECT_EQ(Cfg().Level1, 100);
    // Show_CFG is not called in this test, so the check itself has to update the combo box.
    EXPECT_EQ(Ctl("ComboBox_CFG_Level_Type").Text, "RESERVE");
    EXPECT_EQ(state().CFG_Errors_Flag, 1);

    SetUp();
    Cfg().Inject_Type = "Error";
    Check_CFG_Range();
    EXPECT_EQ(Cfg().Inject_Type, "VALTEK 3 Om");

    SetUp();
    Cfg().Inject_Type = "PLANIjet";
    Cfg().Inject_Start = 3000;
    Cfg().Inject_Duty = 168;
    Cfg().Inject_Period = 140;
    Check_CFG_Range();
    EXPECT_EQ(state().CFG_Errors_Flag, 0);
    // The other two timings stay as accepted above, so the 2 too many in this one alone must raise
    // the flag.
    Cfg().Inject_Duty = 170;
    Check_CFG_Range();
    EXPECT_EQ(Cfg().Inject_Duty, 168);
    EXPECT_EQ(state().CFG_Errors_Flag, 1);
}

TEST_F(Cfg_Limits, Repaired_Configuration_Shows_Repaired_Values)
{
    Cfg().PG_Pressure = 1;
    Cfg().GP_Time = 99;
    // The check has to come before Show_CFG, which fills the controls from the configuration. The
    // pressure's position holds the raw 6, and its text shows it in tenths.
    Check_CFG_Range();
    Show_CFG();
    EXPECT_EQ(Ctl("Edit_CFG_PG_Pressure").Text, "0.6");
    EXPECT_EQ(Ctl("UpDown_CFG_PG_Pressure").Position, 6);
    EXPECT_EQ(Ctl("Edit_CFG_GP_Time").Text, "1");
    EXPECT_EQ(state().CFG_Errors_Flag, 1);
}

TEST_F(Cfg_Limits, Influence_Fits_Its_Support_In_Steps_Of_Five)
{
    // A value fits while v x 2^shift / (code x 100) stays within 255. For 300 with code 40 the
    // steps pass 250, which gives 256, and stop at 245. With code 1 and shift 12 each unit counts
    // 40.96, so -10 gives 409.6 and -5 gives 204.8.
    const struct {
        int32_t v, code, shift;
        bool signed_side;
        int32_t expected;
    } cases[] = {
        {300, 40, 12, true, 245},  // 245 x 4096 / 4000 = 250.9 fits, 250 would not
        {-300, 40, 12, true, -245},
        {245, 40, 12, true, 245},
        {0, 40, 12, true, 0},
        {-300, 1, 12, true, -5},
        {-303, 1, 15, true, 0},    // the steps would cross zero: 0 is the value that fits
        {3, 0, 15, true, 0},       // a support code of 0: no factor fits
        {-7, 5, 15, false, 0},     // no negative side
        {50, 0, 15, false, 0},
    };
    for (const auto& t : cases) {
        SCOPED_TRACE(testing::Message() << t.v << " / " << t.code);
        EXPECT_EQ(Fit_Influence(t.v, t.code, t.shift, t.signed_side), t.expected);
    }
}

TEST_F(Cfg_Limits, Second_Generation_Limits_Follow_The_Support)
{
    Cfg().Supp_TempGas = 40;
    Cfg().Infl_TempGas_S = 300;
    CFG_Limit_Infl_TempGas_S();
    // The factor and the editor's limit are worked out separately: 245 is kept although the editor
    // stops at 95.
    EXPECT_EQ(Cfg().Infl_TempGas_S, 245);
    EXPECT_EQ(Ctl("UpDown_CFG_Infl_TempGas_S").Max, 95);  // 249, capped
    EXPECT_EQ(Ctl("UpDown_CFG_Infl_TempGas_S").Min, -95);
    EXPECT_EQ(Ctl("Edit_CFG_Infl_TempGas_S").Text, "2.45");

    // A support of 0 gives the range 0..0 and leaves the factors alone.
    Cfg().Supp_CollPress = 0;
    Cfg().Infl_CollPress_S2 = 35;
    CFG_Limit_Infl_CollPress_S();
    EXPECT_EQ(Cfg().Infl_CollPress_S2, 35);
    EXPECT_EQ(Ctl("UpDown_CFG_Infl_CollPress_S2").Max, 0);
    EXPECT_EQ(Ctl("UpDown_CFG_Infl_CollPress_S2").Min, 0);

    // A lambda support whose code is 0 and a negative factor end at once with 0.
    Cfg().Supp_Lambda = 1;
    Cfg().Infl_Lambda = -7;
    CFG_Limit_Infl_Lambda();
    EXPECT_EQ(Cfg().Infl_Lambda, 0);

    // A pressure sensor scale of 0 (read from a file) gives code 0: the factors end at 0, no hang.
    Cfg().Pressure_1_Bar = 0;
    // The support is not 0 here, so the case above that leaves the factors alone does not apply.
    Cfg().Supp_DiffPress = 100;
    Cfg().Infl_DiffPress_S = 3;
    CFG_Limit_Infl_DiffPress_S();
    EXPECT_EQ(Cfg().Infl_DiffPress_S, 0);
}

TEST_F(Cfg_Limits, First_Generation_Collector_Influence_Is_Signed_From_202)
{
    // 160 is lower than 201 yet expects the signed range, so a plain comparison with 202 would not
    // be enough.
    for (int32_t fw : {201, 202, 160}) {
        SCOPED_TRACE(fw);
        SetUp();
        comm::state().Firmware_Version = fw;
        Cfg().Sup_Coll_Press = 25;
        CFG_Limit_Inf_Coll_Press();
        const Control_State& u = Ctl("UpDown_CFG_Influence_CollectorPressure");
        // The expected limit comes from the program's own functions, so this test proves that the
        // editor follows them, not that their numbers are right.
        const int32_t code = Pressure_Support_Code(10, 25);
        const int32_t max = Influence_Max(code, 15);
        if (fw == 201) {
            EXPECT_EQ(u.Min, 0);
            EXPECT_EQ(u.Max, max);
        } else {
            // The cap of 95 applies only to the signed range; the unsigned one above takes the
            // maximum as it is.
            EXPECT_EQ(u.Max, std::min(max, 95));
            EXPECT_EQ(u.Min, -std::min(max, 95));
        }
    }
    // Lowering the support lowers the maximum and the factor in steps of 5.
    SetUp();
    Cfg().Sup_Coll_Press = 1;
    Cfg().Inf_Coll_Press_Big = 100;
    CFG_Limit_Inf_Coll_Press_Big();
    const int32_t code = Pressure_Support_Code(10, 1);
    EXPECT_EQ(Ctl("UpDown_CFG_Influence_CollectorPressure_Big").Max, Influence_Max(code, 15));
    // 32768 is 2^15, matching the shift of 15 above. The code is a divisor here, so the support
    // chosen must not give 0.
    EXPECT_LE(Cfg().Inf_Coll_Press_Big * 32768.0 / (code * 100.0), 255.0);
    EXPECT_EQ((100 - Cfg().Inf_Coll_Press_Big) % 5, 0);
}
