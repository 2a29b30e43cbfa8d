// The auto-calibration's map correction as logic over the model's map: the correction condition
// with its scale, Progressive, shift-up and shift-down cases, the offset step, the best curve kept
// and restored, the idle fit, the idle point and the idle region, and the gauge's step-back.
// Every expected map is worked out by hand from the rules (r = G / P, t = (top - g0) * r + 0.5 + g0,
// k = (P / G + 2) / 3, scaling about point 0 rounded half up).
#include "core/Settings_Class.h"
#include "core/Shell_State.h"
#include "link/Block_Sequencer.h"
#include "link/Link_State.h"
#include "link/Live_Data.h"
#include "model/Calibration_Map.h"
#include "model/Calibration_Run_State.h"
#include "model/Configuration_State.h"
#include "tools/calibration/ACB_Correction.h"
#include "tools/calibration/ACB_Gauge.h"
#include "tools/Tools_Events.h"

#include <gtest/gtest.h>

#include <array>
#include <ostream>
#include <string>
#include <vector>

using namespace calibration;

namespace {

using Points = std::array<int32_t, 9>;

// Six points (n = 5) on a 25 ms petrol axis.
constexpr Points Pet5 = {0, 2000, 5000, 10000, 15000, 25000};
constexpr Points Gas5 = {1000, 3000, 6000, 9000, 12000, 15000};

class ACB_Correction : public ::testing::Test, public ACB_Correction_Run {
protected:
    // What the run would hold and what the correction asked of it.
    int32_t P = 0, G = 0;
    int64_t petrol_sum = 0;
    int32_t petrol_count = 0;
    Points backup_petrol{};
    int transmits = 0, holds = 0, stage_restarts = 0, backups = 0;
    std::vector<std::pair<std::string, bool>> prompts;
    std::vector<std::string> final_prompts;

    int32_t Petrol_Average() override { return P; }
    int32_t Gas_Average() override { return G; }
    int64_t Petrol_Sum() override { return petrol_sum; }
    int32_t Petrol_Count() override { return petrol_count; }
    int32_t Repeat_Ticks() override { return 7; }
    std::array<int32_t, 9> Start_Backup_Petrol() override { return backup_petrol; }
    void Take_Start_Backup() override { ++backups; }
    void Restart_Stages() override { ++stage_restarts; }
    void Hold_Sample() override { ++holds; }
    void Prompt(const std::string& text, bool show) override { prompts.emplace_back(text, show); }
    void Transmit_Map() override { ++transmits; }
    void Final_Prompt(const std::string& text) override { final_prompts.push_back(text); }

    void SetUp() override
    {
        reset_map_state();
        calibration::reset_state();
        comm::reset_state();
        comm::reset_block_state();
        shell::reset_state();
        shell::Reset_Settings();
        reset_acb_correction();
        Set_ACB_Correction_Run_Seam(this);
        ACB_Gauge_Reset(100);
        Set_Map(Pet5, Gas5);
    }
    void TearDown() override
    {
        Set_ACB_Correction_Run_Seam(nullptr);
        reset_acb_correction();
        reset_map_state();
    }

    static CLB_Map& M() { return map_state().Map; }
    static void Set_Map(const Points& pet, const Points& gas, int n = 5, int32_t pmax = 25000, int32_t gmax = 32000)
    {
        CLB_Map& m = M();
        m.CLB_Point_Count = n;
        m.CLB_Petrol_Points = pet;
        m.CLB_Gas_Points = gas;
        m.CLB_Gas_Backup = gas;
        m.CLB_Petrol_Max = pmax;
        m.CLB_Gas_Max = gmax;
        m.CLB_Top_At_Max = false;
    }
};

enum class Script { Fast, Progressive };

struct Correct_Case {
    const char* name;
    Script script;
    int32_t P, G;
    Points pet, gas;
    bool top_at_max;
    int8_t shift_count;
    // A best comparison of this stage before this one (deviation, top); 0: none.
    int32_t best_deviation, best_top;
    // The chart's factor view on, with factor units in CLB_Gas_Max.
    bool factor_view;
    bool result;
    Points want_pet, want_gas;
    bool want_top_at_max;
    int8_t want_shift_count;
    bool steps_back;
};

void PrintTo(const Correct_Case& c, std::ostream* os) { *os << c.name; }

// clang-format off
const Correct_Case Correct_Cases[] = {
    // r = 1.1, t = 16400.5: scaled about point 0; 2000 * 1.1 + 0.5 truncates to 2200.
    {"Scale_Fast", Script::Fast, 2000, 2200, Pet5, Gas5, false, 0, 0, 0, false,
     true, Pet5, {1000, 3200, 6500, 9800, 13100, 16400}, false, 0, true},
    // Progressive, top not at the axis end: k = (2000 / 2200 + 2) / 3 = 0.9697; the curve moves
    // sideways, pet[5] 25000 -> 24242, the gas points stay.
    {"Scale_Progressive_Sideways", Script::Progressive, 2000, 2200, Pet5, Gas5, false, 0, 0, 0, false,
     true, {0, 1939, 4848, 9696, 14545, 24242}, Gas5, false, 0, true},
    // Progressive with the top at the axis end scales as Fast does.
    {"Scale_Progressive_Top_At_Max", Script::Progressive, 2000, 2200, Pet5, Gas5, true, 0, 0, 0, false,
     true, Pet5, {1000, 3200, 6500, 9800, 13100, 16400}, true, 0, true},
    // Progressive, less gas: k = (2000 / 1800 + 2) / 3 = 1.037, pet[5] * k = 25926 is past the
    // 25000 axis: the top is stretched to the gas axis end, gas[i] = 1000 + (g - 1000) * 31000 / 14000.
    {"Scale_Progressive_Stretch", Script::Progressive, 2000, 1800, Pet5, Gas5, false, 0, 0, 0, false,
     true, Pet5, {1000, 5429, 12071, 18714, 25357, 32000}, true, 0, true},
    // t = 40000.5 past the 32000 axis, not Progressive: shift up by 500 (first best: ratio 1).
    {"Shift_Up", Script::Fast, 2000, 3900, Pet5, {1000, 3000, 6000, 9000, 12000, 21000}, false, 0, 0, 0, false,
     true, Pet5, {1500, 3500, 6500, 9500, 12500, 21500}, false, 1, true},
    // A better comparison came before (top 18000): rescaled by 18000 / 21000 about point 0, then up.
    {"Shift_Up_Rescaled_To_Best", Script::Fast, 2000, 3900, Pet5, {1000, 3000, 6000, 9000, 12000, 21000}, false, 2,
     100, 18000, false,
     true, Pet5, {1500, 3214, 5786, 8357, 10929, 18643}, false, 3, true},
    // The sixth shift up of the run is refused; the map stays.
    {"Shift_Up_Sixth_Refused", Script::Fast, 2000, 3900, Pet5, {1000, 3000, 6000, 9000, 12000, 21000}, false, 5, 0, 0,
     false, false, Pet5, {1000, 3000, 6000, 9000, 12000, 21000}, false, 5, false},
    // A shift that would put the top past the gas axis is refused.
    {"Shift_Up_Top_Past_Axis", Script::Fast, 2000, 3900, Pet5, {1000, 3000, 6000, 9000, 12000, 31600}, false, 0, 0, 0,
     false, false, Pet5, {1000, 3000, 6000, 9000, 12000, 31600}, false, 0, false},
    // t = 10970.5 is below 12000: shift down.
    {"Shift_Down", Script::Fast, 2000, 2200, Pet5, {800, 2000, 4000, 6000, 8000, 10000}, false, 0, 0, 0, false,
     true, Pet5, {300, 1500, 3500, 5500, 7500, 9500}, false, -1, true},
    // gas[0] = 300 cannot go down by 500.
    {"Shift_Down_Below_Zero_Refused", Script::Fast, 2000, 2200, Pet5, {300, 2000, 4000, 6000, 8000, 10000}, false, 0,
     0, 0, false, false, Pet5, {300, 2000, 4000, 6000, 8000, 10000}, false, 0, false},
    {"Shift_Down_Fifth_Refused", Script::Fast, 2000, 2200, Pet5, {800, 2000, 4000, 6000, 8000, 10000}, false, -5, 0,
     0, false, false, Pet5, {800, 2000, 4000, 6000, 8000, 10000}, false, -5, false},
    // The top petrol time below 10000 refuses scaling: shift down.
    {"Short_Petrol_Axis_Shifts_Down", Script::Fast, 2000, 2200, {0, 1000, 2000, 4000, 6000, 9000}, Gas5, false, 0, 0,
     0, false, true, {0, 1000, 2000, 4000, 6000, 9000}, {500, 2500, 5500, 8500, 11500, 14500}, false, -1, true},
    // Progressive past the axis with the top at its end: the top lifted to 32000 (ratio 31000 / 20000).
    {"Progressive_Past_Axis_Stretch", Script::Progressive, 2000, 3900, Pet5, {1000, 3000, 6000, 9000, 12000, 21000},
     true, 0, 0, 0, false, true, Pet5, {1000, 4100, 8750, 13400, 18050, 32000}, false, 0, true},
    // Progressive past the axis, top not at its end: k = 0.9697 would bring pet[5] 10000 to 9696,
    // below 10000: refused, yet the gauge steps back.
    {"Progressive_Past_Axis_Short_Refused", Script::Progressive, 2000, 2200, {0, 1000, 2000, 4000, 7000, 10000},
     {1000, 3000, 6000, 9000, 12000, 30000}, false, 0, 0, 0, false,
     false, {0, 1000, 2000, 4000, 7000, 10000}, {1000, 3000, 6000, 9000, 12000, 30000}, false, 0, true},
    {"Progressive_Past_Axis_Sideways", Script::Progressive, 2000, 2200, Pet5, {1000, 3000, 6000, 9000, 12000, 30000},
     false, 0, 0, 0, false,
     true, {0, 1939, 4848, 9696, 14545, 24242}, {1000, 3000, 6000, 9000, 12000, 30000}, false, 0, true},
    // An empty sample (no live reply: average 0) makes no correction at all.
    {"Empty_Petrol_Sample", Script::Fast, 0, 2200, Pet5, Gas5, false, 0, 0, 0, false,
     false, Pet5, Gas5, false, 0, false},
    {"Empty_Gas_Sample", Script::Progressive, 2000, 0, Pet5, Gas5, false, 0, 0, 0, false,
     false, Pet5, Gas5, false, 0, false},
    // With the factor view on, CLB_Gas_Max holds 25000 factor units; the gas axis still ends at
    // 32000 µs, so t = 26200.5 scales (r = 1.2) instead of shifting up.
    {"Factor_View_Axis_Is_32000", Script::Fast, 2000, 2400, Pet5, {1000, 3000, 6000, 9000, 12000, 22000}, false, 0, 0,
     0, true, true, Pet5, {1000, 3400, 7000, 10600, 14200, 26200}, false, 0, true},
    // The stretch lifts the top to the gas axis end, not to the factor axis end.
    {"Factor_View_Stretch_To_32000", Script::Progressive, 2000, 3900, Pet5, {1000, 3000, 6000, 9000, 12000, 21000},
     true, 0, 0, 0, true, true, Pet5, {1000, 4100, 8750, 13400, 18050, 32000}, false, 0, true},
};
// clang-format on

class ACB_Correct_Table : public ACB_Correction, public ::testing::WithParamInterface<Correct_Case> {};

TEST_P(ACB_Correct_Table, Result_And_Map)
{
    const Correct_Case& c = GetParam();
    shell::Settings().ACB_SCR_Type = c.script == Script::Progressive ? "Progressive" : "Fast calibration";
    shell::Settings().CLB_Diagram = c.factor_view ? 1 : 0;
    Set_Map(c.pet, c.gas, 5, 25000, c.factor_view ? 25000 : 32000);
    M().CLB_Top_At_Max = c.top_at_max;
    ACB_Op_Reset_Best();
    ACB_Correction_State& s = acb_correction();
    s.ACB_Shift_Count = c.shift_count;
    if (c.best_deviation > 0) {
        s.ACB_Best_Deviation = c.best_deviation;
        s.ACB_Best_Top_Gas = c.best_top;
        s.ACB_Best_Taken = true;
    }
    P = c.P;
    G = c.G;
    acb_gauge().Progress = 5;

    EXPECT_EQ(ACB_Cond_Correct(), c.result);
    EXPECT_EQ(M().CLB_Petrol_Points, c.want_pet);
    EXPECT_EQ(M().CLB_Gas_Points, c.want_gas);
    EXPECT_EQ(M().CLB_Top_At_Max, c.want_top_at_max);
    EXPECT_EQ(s.ACB_Shift_Count, c.want_shift_count);
    EXPECT_EQ(s.ACB_Out_Of_Range, 1);
    // The curve before the step is kept, unless a shift kept the shifted one.
    const bool shifted = c.want_shift_count != c.shift_count;
    EXPECT_EQ(s.ACB_Kept_Curve, shifted ? c.want_gas : c.gas);
    // Step-back: 7 repeated ticks from progress 5 leave -2; the bar shows 0, the label 102.
    EXPECT_EQ(acb_gauge().Progress, c.steps_back ? -2 : 5);
    EXPECT_EQ(ACB_Gauge_Shown(), c.steps_back ? 0 : 5);
    EXPECT_EQ(ACB_Gauge_Left(), c.steps_back ? 102 : 95);
    EXPECT_EQ(transmits, 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, ACB_Correct_Table, ::testing::ValuesIn(Correct_Cases),
                         [](const auto& info) { return std::string(info.param.name); });

// One stage of "Fast calibration": two corrections, the second overshooting, then an empty
// sample; the best curve is the one from before the second step, rescaled to the best top.
TEST_F(ACB_Correction, Best_Curve_Restored_After_A_Refused_Step)
{
    shell::Settings().ACB_SCR_Type = "Fast calibration";
    backup_petrol = Pet5;
    ACB_Correction_Run_Start();
    ACB_Op_Reset_Best();
    ACB_Correction_State& s = acb_correction();

    P = 2000, G = 2200;
    ASSERT_TRUE(ACB_Cond_Correct());
    EXPECT_EQ(s.ACB_Best_Deviation, 200);
    EXPECT_EQ(s.ACB_Best_Top_Gas, 15000);
    P = 2000, G = 1900;  // d = 100: the best; r = 0.95
    ASSERT_TRUE(ACB_Cond_Correct());
    EXPECT_EQ(M().CLB_Gas_Points, (Points{1000, 3090, 6225, 9360, 12495, 15630}));
    EXPECT_EQ(s.ACB_Best_Deviation, 100);
    EXPECT_EQ(s.ACB_Best_Top_Gas, 16400);
    EXPECT_EQ(s.ACB_Idle_Time, 1900);
    G = 0;
    ASSERT_FALSE(ACB_Cond_Correct());
    EXPECT_EQ(s.ACB_Best_Deviation, 100) << "an empty sample is no comparison";

    // The petrol points come back from the start map; 16400 / 15630 about point 0.
    M().CLB_Petrol_Points = {0, 1939, 4848, 9696, 14545, 24242};
    shell::Settings().Service_View = 1;
    ACB_Op_Point5();
    EXPECT_EQ(M().CLB_Gas_Points, (Points{1000, 3193, 6482, 9772, 13061, 16351}));
    EXPECT_EQ(M().CLB_Petrol_Points, Pet5);
    EXPECT_TRUE(M().CLB_Top_At_Max) << "pet[5] 25000 is the axis end";
    EXPECT_EQ(s.ACB_Kept_Curve, M().CLB_Gas_Points);
    EXPECT_EQ(s.ACB_Best_Deviation, 32000);
    EXPECT_DOUBLE_EQ(s.ACB_Shift_Ratio, 1.0);
    EXPECT_EQ(transmits, 1);
    ASSERT_EQ(prompts.size(), 1u);
    EXPECT_NE(prompts[0].first.find("16.351.\n\r"), std::string::npos) << prompts[0].first;
    EXPECT_TRUE(prompts[0].second);

    // With no comparison of its own the next stage restores its curve unscaled.
    ACB_Op_Reset_Best();
    M().CLB_Gas_Points = {1000, 2000, 3000, 4000, 5000, 20000};
    G = 0;
    ASSERT_FALSE(ACB_Cond_Correct());
    ACB_Op_Point5();
    EXPECT_EQ(M().CLB_Gas_Points, (Points{1000, 2000, 3000, 4000, 5000, 20000}));
}

TEST_F(ACB_Correction, Scaling_About_Point_0)
{
    struct Row {
        double r;
        Points gas, want;
    };
    const Row rows[] = {
        {1.5, {1000, 2000, 3001, 4000, 5000, 6000}, {1000, 2500, 4002, 5500, 7000, 8500}},
        // 0.5 * 1 + 0.5 = 1.0: half rounds up.
        {0.5, {1000, 1001, 1003, 2000, 3000, 5000}, {1000, 1001, 1002, 1500, 2000, 3000}},
        // A point not above point 0 becomes point 0.
        {-1.0, {1000, 2000, 3000, 4000, 5000, 6000}, {1000, 1000, 1000, 1000, 1000, 1000}},
        {1.0, {1000, 900, 3000, 4000, 5000, 6000}, {1000, 1000, 3000, 4000, 5000, 6000}},
    };
    for (const Row& row : rows) {
        Set_Map(Pet5, row.gas);
        ACB_Scale_Gas_Points(row.r);
        EXPECT_EQ(M().CLB_Gas_Points, row.want) << row.r;
    }
}

// The "Only OFFSET" stage: shifts by G - P while they keep the curve on the axes; the best shift's
// curve is what action 55 restores.
TEST_F(ACB_Correction, Offset_Steps_And_Keep)
{
    struct Row {
        int32_t P, G;
        bool result;
        Points gas;
        int32_t best;
    };
    const Points start = {2000, 4000, 7000, 10000, 13000, 16000};
    const Row rows[] = {
        {3000, 2000, true, {1000, 3000, 6000, 9000, 12000, 15000}, 1000},
        {3000, 3500, true, {1500, 3500, 6500, 9500, 12500, 15500}, 500},
        {3000, 2300, true, {800, 2800, 5800, 8800, 11800, 14800}, 500},
        // 14800 - 4000 = 10800 is below 12000: refused.
        {6000, 2000, false, {800, 2800, 5800, 8800, 11800, 14800}, 500},
        // Point 0 would go below 0.
        {3000, 2000, false, {800, 2800, 5800, 8800, 11800, 14800}, 500},
        // The top would pass the axis end.
        {3000, 20300, false, {800, 2800, 5800, 8800, 11800, 14800}, 500},
        {0, 2000, false, {800, 2800, 5800, 8800, 11800, 14800}, 500},
    };
    Set_Map(Pet5, start);
    shell::Settings().ACB_Default_CLB = 0;
    backup_petrol = Pet5;
    Offset_Op_Start();
    EXPECT_EQ(stage_restarts, 1);
    EXPECT_EQ(holds, 1);
    EXPECT_EQ(transmits, 1);
    EXPECT_EQ(backups, 0) << "without the default map the backup from Start stands";
    EXPECT_TRUE(M().CLB_Top_At_Max);
    ACB_Op_Reset_Best();
    for (const Row& row : rows) {
        P = row.P;
        G = row.G;
        EXPECT_EQ(Offset_Cond_Step(), row.result) << row.P << " " << row.G;
        EXPECT_EQ(M().CLB_Gas_Points, row.gas) << row.P << " " << row.G;
        EXPECT_EQ(acb_correction().ACB_Best_Deviation, row.best);
        EXPECT_EQ(acb_correction().ACB_Out_Of_Range, 1);
    }
    Offset_Op_Keep();
    EXPECT_EQ(M().CLB_Gas_Points, (Points{1500, 3500, 6500, 9500, 12500, 15500}));
    EXPECT_EQ(acb_correction().ACB_Best_Deviation, 32000);
    EXPECT_EQ(transmits, 2);

    // A stage whose first shift is refused keeps the curve it had, not the last stage's best.
    ACB_Op_Reset_Best();
    M().CLB_Gas_Points = {1000, 3000, 6000, 9000, 12000, 15000};
    P = 6000, G = 2000;
    EXPECT_FALSE(Offset_Cond_Step());
    Offset_Op_Keep();
    EXPECT_EQ(M().CLB_Gas_Points, (Points{1000, 3000, 6000, 9000, 12000, 15000}));
}

TEST_F(ACB_Correction, Offset_Start_With_Default_Map_Is_Not_Scaled)
{
    shell::Settings().ACB_Default_CLB = 1;
    M().CLB_Gas_Points = {9, 9, 9, 9, 9, 9};
    backup_petrol = {0, 2000, 5000, 10000, 15000, 20000};
    acb_correction().ACB_Shift_Count = 3;
    Offset_Op_Start();
    EXPECT_EQ(backups, 1);
    EXPECT_EQ(acb_correction().ACB_Shift_Count, 0);
    EXPECT_FALSE(M().CLB_Top_At_Max) << "backed-up top 20000 below the 25000 axis";
    EXPECT_NE(M().CLB_Gas_Points[5], 9) << "the default points replaced the map's";
    EXPECT_EQ(acb_correction().ACB_Kept_Curve, M().CLB_Gas_Points);
    ASSERT_EQ(prompts.size(), 1u);
    EXPECT_TRUE(prompts[0].second);
}

TEST_F(ACB_Correction, Idle_Fit)
{
    struct Row {
        int64_t sum;
        int32_t count;
        Points gas, want;
    };
    const Row rows[] = {
        // Average 2500: point 0 to 2500 - 1000 = 1500, the curve with it.
        {25000, 10, {800, 3000, 6000, 9000, 12000, 15000}, {1500, 3700, 6700, 9700, 12700, 15700}},
        // Average 4000: point 0 at most 2000.
        {40000, 10, {800, 3000, 6000, 9000, 12000, 15000}, {2000, 4200, 7200, 10200, 13200, 16200}},
        // 2509 div 1 truncates: target 1509.
        {2509, 1, {800, 3000, 6000, 9000, 12000, 15000}, {1509, 3709, 6709, 9709, 12709, 15709}},
        // Point 0 would not stay above 0.
        {900, 1, {800, 3000, 6000, 9000, 12000, 15000}, {800, 3000, 6000, 9000, 12000, 15000}},
        // The top would pass the axis end.
        {2500, 1, {800, 3000, 6000, 9000, 12000, 31500}, {800, 3000, 6000, 9000, 12000, 31500}},
        // No petrol reply: no average, no fit.
        {0, 0, {800, 3000, 6000, 9000, 12000, 15000}, {800, 3000, 6000, 9000, 12000, 15000}},
    };
    int n = 0;
    for (const Row& row : rows) {
        Set_Map(Pet5, row.gas);
        petrol_sum = row.sum;
        petrol_count = row.count;
        ACB_Op_Fit_Idle_Point();
        ++n;
        EXPECT_EQ(M().CLB_Gas_Points, row.want) << row.sum << "/" << row.count;
        // The transmission follows in every case, so the run never waits for one that never comes.
        EXPECT_EQ(transmits, n);
        EXPECT_EQ(holds, n);
    }
}

TEST_F(ACB_Correction, Idle_Point)
{
    const Points pet = {0, 2000, 4000, 6000, 9000, 12000};
    const Points gas = {1000, 3000, 5400, 7000, 10000, 13000};
    struct Row {
        const char* name;
        bool point_select;
        int idle_before;
        int32_t t0;
        int want_point;
        int32_t want_petrol, want_gas;
    };
    const Row rows[] = {
        // On segment 1..2 (slope 1.2): 3000 + Trunc(600 * 1.2 + 0.5).
        {"segment_1", false, 0, 2600, 1, 2600, 3720},
        // Below point 1: k = 0 becomes 1; 1000 + Trunc(1000 * 1.0 + 0.5).
        {"segment_0", false, 0, 1000, 1, 1000, 2000},
        // Past point 5: 50 below it, on segment 4..5.
        {"past_the_top", false, 0, 20000, 4, 11950, 12950},
        // No point below the idle time and the top flagged: k stays within 0..n-1; the gas value
        // 1001 is raised to gas[3].
        {"top_flagged", false, 5, 0, 4, 0, 7000},
        {"beyond_the_map", false, 8, 0, 4, 0, 7000},
        // Point selection: point 2, the slope of 1..2; 5400 + Trunc(-1400 * 1.2 + 0.5).
        {"point_select", true, 0, 2600, 2, 2600, 3721},
    };
    for (const Row& row : rows) {
        Set_Map(pet, gas);
        M().CLB_Idle_Point = row.idle_before;
        comm::state().Cap_Point_Select = row.point_select;
        acb_correction().ACB_Idle_Time = row.t0;
        EXPECT_TRUE(ACB_Cond_Point5()) << row.name << ": no run, no recommendation";
        EXPECT_EQ(M().CLB_Idle_Point, row.want_point) << row.name;
        EXPECT_EQ(acb_correction().ACB_Idle_Petrol, row.want_petrol) << row.name;
        EXPECT_EQ(acb_correction().ACB_Idle_Gas, row.want_gas) << row.name;
        EXPECT_EQ(M().CLB_Gas_Points, gas) << row.name;
    }
    EXPECT_TRUE(final_prompts.empty());

    // The kept idle point's segment has equal petrol times: slope 1.0, 3000 + Trunc(-2000 + 0.5).
    Set_Map({0, 2000, 2000, 6000, 9000, 12000}, gas);
    M().CLB_Idle_Point = 1;
    comm::state().Cap_Point_Select = 0;
    acb_correction().ACB_Idle_Time = 0;
    ACB_Cond_Point5();
    EXPECT_EQ(M().CLB_Idle_Point, 1);
    EXPECT_EQ(acb_correction().ACB_Idle_Petrol, 0);
    EXPECT_EQ(acb_correction().ACB_Idle_Gas, 1001);
}

TEST_F(ACB_Correction, Jet_Recommendation_During_A_Run)
{
    struct Row {
        int32_t live_gas;
        const char* text;
    };
    const Row rows[] = {
        {5501, "Increase jet diameter and repeat autocalibration."},
        {5500, ""},
        {4000, ""},
        {3999, "Decrease jet diameter and repeat autocalibration."},
    };
    comm::block_state().ACB_Running = 1;
    shell::Settings().Language = "English";
    acb_correction().ACB_Idle_Time = 2600;
    for (const Row& row : rows) {
        final_prompts.clear();
        comm::live_decoder().Values.Live_Gas_Time = row.live_gas;
        EXPECT_EQ(ACB_Cond_Point5(), std::string(row.text).empty()) << row.live_gas;
        ASSERT_EQ(final_prompts.size(), 1u);
        EXPECT_EQ(final_prompts[0], row.text);
    }
}

TEST_F(ACB_Correction, Place_On_Line)
{
    struct Row {
        int i;
        Points pet, gas, want;
    };
    const Row rows[] = {
        {2, {0, 2000, 3000, 6000, 9000, 12000}, {1000, 3000, 0, 7000, 9000, 11000},
         {1000, 3000, 4000, 7000, 9000, 11000}},
        // 1000 * 3333 / 3000 = 1111.0: truncated, no rounding term.
        {2, {0, 2000, 3000, 5000, 9000, 12000}, {1000, 3000, 0, 6333, 9000, 11000},
         {1000, 3000, 4111, 6333, 9000, 11000}},
        // Falling: -1111 towards zero.
        {2, {0, 2000, 3000, 5000, 9000, 12000}, {1000, 5000, 0, 1667, 9000, 11000},
         {1000, 5000, 3889, 1667, 9000, 11000}},
        {2, {0, 2000, 3000, 5000, 9000, 12000}, {1000, 3000, 0, 3002, 9000, 11000},
         {1000, 3000, 3000, 3002, 9000, 11000}},
        // Equal neighbouring petrol times: the point stays.
        {2, {0, 3000, 3000, 3000, 9000, 12000}, {1000, 3000, 777, 7000, 9000, 11000},
         {1000, 3000, 777, 7000, 9000, 11000}},
        // Point 0 and the top have no two neighbours.
        {0, Pet5, {5, 3000, 6000, 9000, 12000, 15000}, {5, 3000, 6000, 9000, 12000, 15000}},
        {5, Pet5, {1000, 3000, 6000, 9000, 12000, 5}, {1000, 3000, 6000, 9000, 12000, 5}},
    };
    for (const Row& row : rows) {
        Set_Map(row.pet, row.gas);
        CLB_Place_On_Line(row.i);
        EXPECT_EQ(M().CLB_Gas_Points, row.want) << row.i << " " << row.gas[size_t(row.i)];
    }
}

TEST_F(ACB_Correction, Idle_Region_With_Point_Selection)
{
    const Points pet = {0, 2000, 4000, 6000, 9000, 12000, 16000, 20000, 25000};
    const Points gas = {1000, 3000, 5000, 7000, 10000, 13000, 17000, 21000, 26000};
    struct Row {
        int32_t G;
        Points want_pet, want_gas;
    };
    const Row rows[] = {
        // P30 = 900: points 1..4 spread about 3000; 2 and 1 pushed 10 % apart.
        {3000, {0, 2100, 3900, 4800, 8400, 12000, 16000, 20000, 25000},
         {1000, 2790, 5390, 6203, 9601, 13000, 17000, 21000, 26000}},
        // P30 = 1800: the points above 2 are first pushed up 2 ms apart (5, then 4, then 3).
        {6000, {0, 4200, 7800, 9600, 11700, 13800, 16000, 20000, 25000},
         {1000, 4680, 9680, 11084, 12942, 14800, 17000, 21000, 26000}},
    };
    for (const Row& row : rows) {
        Set_Map(pet, gas, 8);
        G = row.G;
        ACB_Shape_Idle_Points();
        EXPECT_EQ(M().CLB_Petrol_Points, row.want_pet) << row.G;
        EXPECT_EQ(M().CLB_Gas_Points, row.want_gas) << row.G;
    }
}

TEST_F(ACB_Correction, Gauge_Counts_Beyond_What_The_Bar_Shows)
{
    ACB_Gauge_Reset(10);
    int shown = 0;
    const QMetaObject::Connection view =
        QObject::connect(&tools::tools_events(), &tools::Tools_Events::ACB_Gauge_Changed, [&] { ++shown; });
    for (int i = 0; i < 12; ++i)
        ACB_Gauge_Advance();
    EXPECT_EQ(acb_gauge().Progress, 12);
    EXPECT_EQ(ACB_Gauge_Shown(), 10);
    EXPECT_EQ(ACB_Gauge_Left(), -2);
    ACB_Gauge_Step_Back(20);
    EXPECT_EQ(acb_gauge().Progress, -8);
    EXPECT_EQ(ACB_Gauge_Shown(), 0);
    EXPECT_EQ(ACB_Gauge_Left(), 18);
    for (int i = 0; i < 9; ++i)
        ACB_Gauge_Advance();
    EXPECT_EQ(ACB_Gauge_Shown(), 1) << "the progress comes back through 0, not from it";
    EXPECT_EQ(shown, 22);
    QObject::disconnect(view);
    ACB_Gauge_Reset(-5);
    EXPECT_EQ(ACB_Gauge_Shown(), 0);
}

} // namespace
