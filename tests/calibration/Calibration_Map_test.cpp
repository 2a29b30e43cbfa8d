// The calibration map's own arithmetic: the default grids and points, exact to the microsecond,
// the gas shift, the shown layers and the emptied gas layer.
#include "core/Settings_Class.h"
#include "model/Calibration_Map.h"
#include "model/Configuration_State.h"
#include "support/Cfg_Model_Setup.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

using namespace calibration;

namespace {

class Calibration_Map_Test : public ::testing::Test {
protected:
    void SetUp() override
    {
        reset_map_state();
        configuration::reset_state();
        test_support::Build_Configuration_Model();
        shell::Reset_Settings();
    }
    void TearDown() override
    {
        reset_map_state();
        configuration::reset_state();
        shell::Reset_Settings();
    }
};

// Injector types by the offset of their line: MATRIX 2.0 ms, KEIHIN 1.0 ms, DYMCO 1.5 ms.
struct Default_Row {
    bool eight;
    const char* type;
    bool lpg_on;
    bool pmc;
    std::vector<int32_t> gas;
};

// Worked out by hand from the line 23 / M × g + k (ms) and, past point 5 without LPG, 9 / M × (g −
// g5) + whole ms of point 5. The doubles of that line give 16219 for 16220 (DYMCO, point 6) and
// 15879 for 15880 (MATRIX without LPG, point 7).
const Default_Row Default_Rows[] = {
    {true, "MATRIX", true, false, {2000, 3840, 5680, 7520, 10280, 13040, 16720, 20400, 25000}},
    {true, "KEIHIN", true, false, {1000, 2840, 4680, 6520, 9280, 12040, 15720, 19400, 24000}},
    {true, "DYMCO", true, false, {1500, 3340, 5180, 7020, 9780, 12540, 16220, 19900, 24500}},
    {true, "MATRIX", false, false, {2000, 3840, 5680, 7520, 10280, 13040, 14440, 15880, 17680}},
    {true, "KEIHIN", false, false, {1000, 2840, 4680, 6520, 9280, 12040, 13440, 14880, 16680}},
    {true, "DYMCO", false, false, {1500, 3340, 5180, 7020, 9780, 12540, 13440, 14880, 16680}},
    {false, "MATRIX", true, false, {2000, 4300, 7750, 13500, 19250, 25000}},
    {false, "KEIHIN", true, false, {1000, 3300, 6750, 12500, 18250, 24000}},
    {false, "DYMCO", true, false, {1500, 3800, 7250, 13000, 18750, 24500}},
    // Five points have no point past 5: LPG makes no difference.
    {false, "DYMCO", false, false, {1500, 3800, 7250, 13000, 18750, 24500}},
    // PMC lowers every point by 1 ms; a 1.0 ms injector's point 0 reaches 0.
    {true, "KEIHIN", true, true, {0, 1840, 3680, 5520, 8280, 11040, 14720, 18400, 23000}},
    {true, "DYMCO", false, true, {500, 2340, 4180, 6020, 8780, 11540, 12440, 13880, 15680}},
    {false, "MATRIX", true, true, {1000, 3300, 6750, 12500, 18250, 24000}},
};

TEST_F(Calibration_Map_Test, Default_Points_Are_Exact)
{
    for (const Default_Row& row : Default_Rows) {
        SCOPED_TRACE(std::string(row.eight ? "8 points " : "5 points ") + row.type + (row.lpg_on ? " LPG" : "") +
                     (row.pmc ? " PMC" : ""));
        reset_map_state();
        configuration::Configuration_Class& c = configuration::state().Configuration;
        c.Inject_Type = row.type;
        c.LPG_on = row.lpg_on;
        c.Inject_PMC = row.pmc;
        CLB_Default_Map(row.eight);
        CLB_Default_Gas_Points();
        const CLB_Map& m = map_state().Map;
        ASSERT_EQ(m.CLB_Point_Count + 1, int(row.gas.size()));
        const std::vector<int32_t> gas(m.CLB_Gas_Points.begin(), m.CLB_Gas_Points.begin() + long(row.gas.size()));
        EXPECT_EQ(gas, row.gas);
        const std::vector<int32_t> petrol(m.CLB_Petrol_Points.begin(),
                                          m.CLB_Petrol_Points.begin() + long(row.gas.size()));
        const std::vector<int32_t> grid_8 = {0, 2000, 4000, 6000, 9000, 12000, 16000, 20000, 25000};
        const std::vector<int32_t> grid_5 = {0, 2000, 5000, 10000, 15000, 20000};
        EXPECT_EQ(petrol, row.eight ? grid_8 : grid_5);
        EXPECT_TRUE(m.CLB_Top_At_Max);
    }
}

// The grid sets the axes and the trace; the points stay until the default points are asked for.
TEST_F(Calibration_Map_Test, Default_Grid_Sets_Axes_And_Clears_The_Trace)
{
    CLB_Map& m = map_state().Map;
    m.CLB_Gas_Points[3] = 4321;
    map_state().CLB_Trace_Buffer[0] = 7;
    map_state().CLB_Trace_Buffer[2499] = 9;
    m.CLB_Idle_Point = 7;
    struct Row {
        bool eight;
        bool diagram;
        int count;
        int32_t petrol_max, gas_max, trace;
    };
    for (const Row& r : {Row{true, false, 8, 25000, 32000, 2500}, Row{false, true, 5, 20000, 25000, 2000},
                         Row{false, false, 5, 20000, 32000, 2000}}) {
        shell::Settings().CLB_Diagram = r.diagram;
        map_state().CLB_Trace_Buffer[0] = 7;
        CLB_Default_Map(r.eight);
        EXPECT_EQ(m.CLB_Point_Count, r.count);
        EXPECT_EQ(m.CLB_Petrol_Max, r.petrol_max);
        EXPECT_EQ(m.CLB_Gas_Max, r.gas_max);
        EXPECT_EQ(map_state().CLB_Trace_Count, r.trace);
        EXPECT_EQ(map_state().CLB_Trace_Buffer[0], 0);
        EXPECT_LE(m.CLB_Idle_Point, r.count);
    }
    // Slots past the 5-point axis are not in use and stay as they were.
    EXPECT_EQ(map_state().CLB_Trace_Buffer[2499], 0);
    EXPECT_EQ(m.CLB_Gas_Points[3], 4321);
    EXPECT_EQ(m.CLB_Grid, CLB_Grid_5);
}

TEST_F(Calibration_Map_Test, Shift_Moves_Only_The_Points_In_Use)
{
    CLB_Map& m = map_state().Map;
    m.CLB_Point_Count = 5;
    m.CLB_Gas_Points = {100, 200, 300, 400, 500, 600, 700, 800, 900};
    CLB_Shift_Gas(-150);
    EXPECT_EQ(m.CLB_Gas_Points, (std::array<int32_t, 9>{-50, 50, 150, 250, 350, 450, 700, 800, 900}));
    CLB_Shift_Gas(50);
    EXPECT_EQ(m.CLB_Gas_Points[0], 0);
}

// Actions 84 and 85 take one layer each into its shown copy; the gas layer counts as emptied only
// when none of its cells in use holds a value while the shown copy still does.
TEST_F(Calibration_Map_Test, Shown_Layers_And_The_Emptied_Gas_Layer)
{
    CLB_Map& m = map_state().Map;
    m.CLB_MAP_Gas_Layer[3] = 40;
    m.CLB_MAP_Petrol_Layer[5] = 60;
    CLB_Copy_MAP_Layer();
    EXPECT_EQ(m.CLB_MAP_Gas_Shown[3], 40);
    EXPECT_EQ(m.CLB_MAP_Petrol_Shown[5], 0);
    CLB_Keep_MAP_Layer();
    EXPECT_EQ(m.CLB_MAP_Petrol_Shown[5], 60);

    EXPECT_FALSE(Gas_Layer_Emptied(32));  // still filled
    m.CLB_MAP_Gas_Layer[3] = 0;
    EXPECT_TRUE(Gas_Layer_Emptied(32));
    EXPECT_FALSE(Gas_Layer_Emptied(3));  // the shown cell lies past the cells in use
    // A table length above the layer's cells reads no further than the layer.
    m.CLB_MAP_Gas_Shown.fill(0);
    m.CLB_MAP_Gas_Shown[31] = 5;
    EXPECT_TRUE(Gas_Layer_Emptied(255));
    m.CLB_MAP_Gas_Layer[31] = 5;
    EXPECT_FALSE(Gas_Layer_Emptied(40));
    // Nothing was shown: nothing emptied.
    m.CLB_MAP_Gas_Layer.fill(0);
    m.CLB_MAP_Gas_Shown.fill(0);
    EXPECT_FALSE(Gas_Layer_Emptied(32));
}

} // namespace
