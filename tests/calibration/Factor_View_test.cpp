// The chart's factor view as logic: factors from the map and back, the axis they fit, the
// proportional reshape of factors, and view switches that must not touch the map. Expected values
// are worked out by hand.
#include "core/Settings_Class.h"
#include "core/Shell_State.h"
#include "link/Link_State.h"
#include "model/CLB_Factors.h"
#include "model/Calibration_Map.h"
#include "model/Calibration_Run_State.h"
#include "model/Configuration_State.h"
#include "tools/calibration/CLB_Draw.h"
#include "tools/calibration/CLB_Factor_View.h"
#include "tools/calibration/CLB_Map_Control.h"
#include "tools/calibration/CLB_Point_Edit.h"

#include <gtest/gtest.h>

#include <string>

using namespace calibration;

namespace {

using Points = CLB_Point_Values;

class Factor_View : public ::testing::Test {
protected:
    void SetUp() override
    {
        reset_map_state();
        reset_state();
        reset_factor_state();
        reset_mc_state();
        reset_clb_edit();
        comm::reset_state();
        configuration::reset_state();
        shell::reset_state();
        shell::Reset_Settings();
        reset_chart_state();
        CLB_Set_Image_Size(600, 400);
    }
    void TearDown() override
    {
        shell::Reset_Settings();
        reset_chart_state();
    }
    CLB_Map& M() { return map_state().Map; }
};

} // namespace

TEST_F(Factor_View, Conversions)
{
    struct Row {
        const char* name;
        Points petrol, gas;
        Points factors;
        int32_t highest;
    };
    const Row rows[] = {
        // 12500 µs at 10000 µs is 1.25; point 0 (petrol 0) shows point 1's 19000.
        {"grid of five", {0, 2000, 5000, 10000, 15000, 20000}, {1500, 3800, 7000, 12500, 18000, 24000},
         {19000, 19000, 14000, 12500, 12000, 12000}, 19000},
        // A tiny petrol time with a long gas time: 32000 × 10000 overflows 32 bits, not 64.
        {"products in 64 bits", {0, 1, 5000, 10000, 15000, 20000}, {1500, 32000, 7000, 12500, 18000, 24000},
         {320000000, 320000000, 14000, 12500, 12000, 12000}, 320000000},
        // Point 0 away from petrol 0 still shows point 1's factor; its own counts for the highest.
        {"point 0 above petrol 0", {1000, 2000, 5000, 10000, 15000, 20000}, {3000, 3800, 7000, 12500, 18000, 24000},
         {19000, 19000, 14000, 12500, 12000, 12000}, 30000},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        Points f{};
        EXPECT_EQ(Points_To_Factors(r.petrol, r.gas, 5, f), r.highest);
        EXPECT_EQ(f, r.factors);
    }

    // Back to gas times: point 0 keeps its gas; an unchanged factor keeps its gas time (10280 µs at
    // 9000 µs is 11422 and would come back as 10279); a changed one is factor × petrol; one past
    // 32000 µs is cut there with its factor recomputed (20000 µs × 1.70 = 34000 → 32000, 1.60).
    M().CLB_Point_Count = 5;
    M().CLB_Petrol_Points = {0, 2000, 9000, 10000, 15000, 20000};
    M().CLB_Gas_Points = {1500, 3800, 10280, 12500, 18000, 24000};
    Points f{};
    Points_To_Factors(M().CLB_Petrol_Points, M().CLB_Gas_Points, 5, f);
    EXPECT_EQ(f, (Points{19000, 19000, 11422, 12500, 12000, 12000}));
    f[0] = 25000;  // point 0's borrowed factor changed: its gas stays
    f[3] = 13000;
    f[5] = 17000;
    Factors_To_Points(M(), f);
    EXPECT_EQ(M().CLB_Gas_Points, (Points{1500, 3800, 10280, 13000, 18000, 32000}));
    EXPECT_EQ(f[5], 16000);
    EXPECT_EQ(M().CLB_Gas_Backup, M().CLB_Gas_Points);
}

TEST_F(Factor_View, Axis_Ends_And_Steps)
{
    struct Row {
        int32_t highest, axis, step;
    };
    for (const Row& r : {Row{21000, 25000, 2000}, Row{25000, 25000, 2000}, Row{25001, 27001, 2160},
                         Row{30000, 32000, 2560}}) {
        SCOPED_TRACE(r.highest);
        EXPECT_EQ(Factor_Axis_Max(r.highest), r.axis);
        EXPECT_EQ(Factor_Axis_Step(r.axis), r.step);
    }
    // Fitted through the map: the highest factor 30000 (6000 µs at 2000 µs) ends the axis at 32000.
    shell::Settings().CLB_Diagram = 1;
    M().CLB_Point_Count = 5;
    M().CLB_Petrol_Points = {0, 2000, 5000, 10000, 15000, 20000};
    M().CLB_Gas_Points = {1500, 6000, 7000, 12500, 18000, 24000};
    CLB_Factor_Axis();
    EXPECT_EQ(M().CLB_Gas_Max, 32000);
    EXPECT_EQ(factor_state().CLB_Factor_Step, 2560);
    // Map control's curve counts while it shows: 8000 µs at 2000 µs is 40000.
    mc_state().CLB_Calc_Gas_Points = {1500, 8000, 7000, 12500, 18000, 24000};
    CLB_Factor_Axis();
    EXPECT_EQ(M().CLB_Gas_Max, 42000);
    EXPECT_EQ(factor_state().CLB_Calc_Factors[1], 40000);
}

TEST_F(Factor_View, Reshape)
{
    struct Row {
        const char* name;
        Points factors;
        int32_t n;
        int anchor, moved, from, to;
        Points expect;
    };
    const Row rows[] = {
        // Ratio (10000 - 13000) / (10000 - 14000) = 0.75 of each distance to the anchor.
        {"proportional", {10000, 10000, 11000, 12000, 13000, 14000}, 13000, 0, 5, 1, 5,
         {10000, 10000, 10750, 11500, 12250, 13000}},
        // Ratio 0.5: a distance of 1 gives 0.5, rounded away from zero.
        {"half away from zero", {10000, 10000, 10001, 12000, 13000, 14000}, 12000, 0, 5, 2, 2,
         {10000, 10000, 10001, 12000, 13000, 14000}},
        // Ratio (14000 - 1000) / 4000 = 3.25: point 1 would reach 14000 - 16250 < 0 and stays.
        {"out of range keeps the factor", {10000, 9000, 11000, 12000, 13000, 14000}, 1000, 5, 0, 0, 2,
         {1000, 9000, 4250, 12000, 13000, 14000}},
        // Level anchor and moved point: no ratio at n = 0, nothing moves.
        {"level at n 0", {10000, 10000, 10000, 10000, 10000, 10000}, 0, 0, 5, 1, 5,
         {10000, 10000, 10000, 10000, 10000, 10000}},
        // Level at n = 12000: ratio -1/6, points of the anchor's factor on a line by petrol time:
        // trunc(P × ratio / 20 + 10000): 10 ms gives 9916, 20 ms 9833.
        {"level laid by petrol time", {10000, 10000, 10000, 10000, 10000, 10000}, 12000, 0, 5, 3, 5,
         {10000, 10000, 10000, 9916, 9875, 9833}},
        {"to below from", {10000, 10000, 11000, 12000, 13000, 14000}, 13000, 0, 5, 3, 2,
         {10000, 10000, 11000, 12000, 13000, 14000}},
    };
    M().CLB_Point_Count = 5;
    M().CLB_Petrol_Max = 20000;
    M().CLB_Gas_Max = 25000;
    M().CLB_Petrol_Points = {0, 2000, 5000, 10000, 15000, 20000};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        factor_state().CLB_Factor_Points = r.factors;
        CLB_Factor_Reshape(r.n, r.anchor, r.moved, r.from, r.to);
        EXPECT_EQ(factor_state().CLB_Factor_Points, r.expect);
    }
}

// Every default map of every grid and injector line, switched to the factor view and back, keeps
// every gas point: switching without an edit is no edit.
TEST_F(Factor_View, Switching_Leaves_Default_Maps_Alone)
{
    for (bool eight : {true, false})
        for (const char* type : {"MATRIX", "KEIHIN", "DYMCO"})
            for (bool lpg : {true, false})
                for (bool pmc : {true, false}) {
                    SCOPED_TRACE(std::string(eight ? "8 " : "5 ") + type + (lpg ? " LPG" : "") + (pmc ? " PMC" : ""));
                    reset_map_state();
                    shell::Settings().CLB_Diagram = 0;
                    configuration::Configuration_Class& c = configuration::state().Configuration;
                    c.Inject_Type = type;
                    c.LPG_on = lpg;
                    c.Inject_PMC = pmc;
                    CLB_Default_Map(eight);
                    CLB_Default_Gas_Points();
                    const Points before = M().CLB_Gas_Points;
                    for (int round = 0; round < 2; ++round) {
                        shell::Settings().CLB_Diagram = 1;
                        CLB_Factor_View_Toggle();
                        EXPECT_GE(M().CLB_Gas_Max, 25000);
                        shell::Settings().CLB_Diagram = 0;
                        CLB_Factor_View_Toggle();
                    }
                    EXPECT_EQ(M().CLB_Gas_Points, before);
                    EXPECT_EQ(M().CLB_Gas_Max, 32000);
                }
}

// While the factor view is on the map's axis end holds factors (25000 here); the gas edits that
// auto-calibration borrows still keep gas times to the gas axis end of 32000 µs.
TEST_F(Factor_View, Borrowed_Gas_Edits_Keep_To_The_Gas_Axis_End)
{
    shell::Settings().CLB_Diagram = 1;
    M().CLB_Point_Count = 5;
    M().CLB_Petrol_Max = 20000;
    M().CLB_Gas_Max = 25000;
    M().CLB_Petrol_Points = {0, 2000, 5000, 10000, 15000, 20000};
    M().CLB_Gas_Points = {2000, 5000, 7000, 12000, 20000, 29000};
    M().CLB_Gas_Backup = {2000, 5000, 7000, 12000, 20000, 26000};
    // A top point at 29000 µs is a valid gas time: taken, not undone.
    CLB_Commit_Gas_Points();
    EXPECT_EQ(M().CLB_Gas_Backup[5], 29000);
    // The top point rises to the top edge of the gas axis: point 5 to 32000, the others about point
    // 0 by 30000 / 27000 of their rise (point 4: 2000 + 18000 × 10 / 9 = 22000).
    M().CLB_Top_At_Max = false;
    EXPECT_TRUE(CLB_Stretch_Top(10500, 0, 5, 1, 5));
    EXPECT_EQ(M().CLB_Gas_Points, (Points{2000, 5333, 7556, 13111, 22000, 32000}));
    // A reshape is cut at 32000 µs, not at the factor axis.
    CLB_Reshape_Neighbours(34000, 0, 5, 5, 5);
    EXPECT_EQ(M().CLB_Gas_Points[5], 32000);
}
