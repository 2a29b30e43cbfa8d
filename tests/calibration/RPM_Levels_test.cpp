// Sensitivity levels, the waits in replies, the threshold's up-down steps and the search for a
// steady range: plain functions, expected values worked out by hand.
#include "tools/calibration/RPM_Scaler_Wizard.h"
#include "tools/calibration/RPM_Sweep.h"
#include "model/Calibration_Run_State.h"
#include "core/Settings_Class.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

using namespace calibration;

namespace {

// A threshold in hundredths of a volt goes to the nearest level, and one halfway between two
// levels goes to the lower: 15 lies between 10 and 20 and gives level 10, while 16 gives 11. The
// spacing widens from 1 to 10 to 50 hundredths, so the halfway marks move with it: 325 still gives
// level 39 and 326 gives 40.
TEST(RPM_Levels, Thresholds_Fall_On_Their_Levels_And_Levels_Name_Their_Volts)
{
    struct Case { int32_t hundredths; int32_t level; };
    const Case cases[] = {
        {1, 1},    {5, 5},     {10, 10},   {11, 10},   {15, 10},   {16, 11},   {25, 11},
        {26, 12},  {250, 34},  {295, 38},  {296, 39},  {300, 39},  {325, 39},  {326, 40},
        {375, 40}, {376, 41},  {1976, 73}, {2000, 73}, {2025, 73}, {2026, 74}, {2476, 83}, {2500, 83},
    };
    // The 17 is the level held before the call. No row expects it, so a fallback to the held level
    // cannot pass for a match.
    for (const Case& c : cases)
        EXPECT_EQ(RPM_Sensitivity_Level(c.hundredths, 17), c.level) << c.hundredths;
    // Outside 1..2500 the level stays where it was.
    for (int32_t v : {0, -3, 2501, 9999})
        EXPECT_EQ(RPM_Sensitivity_Level(v, 17), 17) << v;

    // The way back, from a level to its nominal value and text. Trailing zeros are dropped, and
    // the decimal mark with them when nothing follows it: 350 gives "3,5" and 300 gives "3".
    // Levels 0, 84 and -1 lie outside the scale and give 0.
    struct Nominal { int32_t level; int32_t hundredths; const char* text; };
    const Nominal nominal[] = {
        {1, 1, "0,01"},   {5, 5, "0,05"},  {10, 10, "0,1"},   {11, 20, "0,2"},   {34, 250, "2,5"},
        {39, 300, "3"},   {40, 350, "3,5"}, {73, 2000, "20"}, {83, 2500, "25"},  {0, 0, "0"},
        {84, 0, "0"},     {-1, 0, "0"},
    };
    for (const Nominal& n : nominal) {
        EXPECT_EQ(RPM_Level_Hundredths(n.level), n.hundredths) << n.level;
        EXPECT_EQ(RPM_Volts_Text(RPM_Level_Hundredths(n.level), ','), n.text) << n.level;
    }
    EXPECT_EQ(RPM_Volts_Text(1234, '.'), "12.34");
}

// The reply period is delay plus compensation, and each wait is its time divided by that period,
// rounded down, with floors of 5, 5 and 3 replies. Change_Time is Tchange turned back into
// milliseconds, so it can differ from the time asked for: 4000 / 60 gives 66 replies, and 66 * 60
// is 3960.
TEST(RPM_Levels, Waits_In_Replies_Follow_The_Reply_Period_With_Their_Floors)
{
    struct Case {
        int32_t delay, compensation, change;
        int32_t t4000, t10000, tchange, change_time, gauge;
    };
    const Case cases[] = {
        // 4000/60, 10000/60, 960/60; 3*66 + 2*166 + 72*16.
        {60, 0, 960, 66, 166, 16, 960, 1682},
        // Start-up with the window closed: 4000 ms in whole periods of 160 ms.
        {60, 100, 4000, 25, 62, 25, 4000, 3 * 25 + 2 * 62 + 72 * 25},
        {60, 0, 4000, 66, 166, 66, 3960, 3 * 66 + 2 * 166 + 72 * 66},
        // A 2500 ms period: every wait at its floor.
        {2500, 0, 960, 5, 5, 3, 7500, 15 + 10 + 216},
        {500, 2000, 4000, 5, 5, 3, 7500, 241},
        // A period of 0 or less counts as 1 ms.
        {0, 0, 960, 4000, 10000, 960, 960, 12000 + 20000 + 72 * 960},
        {-100, 40, 300, 4000, 10000, 300, 300, 12000 + 20000 + 72 * 300},
    };
    for (const Case& c : cases) {
        const RPM_Waits w = RPM_Waits_For(c.delay, c.compensation, c.change);
        SCOPED_TRACE(std::to_string(c.delay) + "+" + std::to_string(c.compensation));
        EXPECT_EQ(w.T4000, c.t4000);
        EXPECT_EQ(w.T10000, c.t10000);
        EXPECT_EQ(w.Tchange, c.tchange);
        EXPECT_EQ(w.Change_Time, c.change_time);
        EXPECT_EQ(w.Gauge_Max, c.gauge);
    }

    // The setup keeps them for both searches; the fitter's change time in the settings stays.
    calibration::reset_state();
    // The period here is 60 + 100 = 160 ms, so 4000 ms gives 25 replies. The stored change time of
    // 2500 would give 15, which shows that the argument is used and not the setting.
    shell::Settings().Reply_Delay = 60;
    shell::Settings().Delay_Compensation = 100;
    shell::Settings().RPM_Change_Time = 2500;
    RPM_Tick_Setup(4000);
    EXPECT_EQ(state().T4000, 25);
    EXPECT_EQ(state().T10000, 62);
    EXPECT_EQ(state().Tchange, 25);
    EXPECT_EQ(shell::Settings().RPM_Change_Time, 2500);
    // The settings are shared by the whole test program, so the values set above would otherwise
    // carry over into later tests.
    shell::Reset_Settings();
}

// The sweep's threshold values, as listed for it: 0.01 .. 0.10 by 0.01, 0.2 .. 3.0 by 0.1, 3.5 .. 20
// by 0.5.
std::vector<int32_t> Sweep_Values()
{
    // The three runs hold 10, 29 and 34 values, 73 in all. Each run starts one step past the end
    // of the one before, so 10 and 300 appear once.
    std::vector<int32_t> v;
    for (int32_t x = 1; x <= 10; ++x)
        v.push_back(x);
    for (int32_t x = 20; x <= 300; x += 10)
        v.push_back(x);
    for (int32_t x = 350; x <= 2000; x += 50)
        v.push_back(x);
    return v;
}

TEST(RPM_Levels, The_Threshold_Up_Down_Steps_Through_The_73_Levels_Both_Ways)
{
    const std::vector<int32_t> values = Sweep_Values();
    ASSERT_EQ(values.size(), 73u);
    RPM_Sensitiv_UpDown u{1, 1};
    std::vector<int32_t> up{u.Position};
    // The loop ends only if the clicks reach 2000, so the step has to grow on the way: 10 is
    // followed by 20, and 300 by 350.
    while (u.Position < 2000)
        u.Click(true), up.push_back(u.Position);
    EXPECT_EQ(up, values);
    // Index and level differ by one: values[10] is 20 and lies on level 11.
    for (size_t i = 0; i < values.size(); ++i)
        EXPECT_EQ(RPM_Sensitivity_Level(values[i], 0), int32_t(i) + 1) << values[i];

    std::vector<int32_t> down{u.Position};
    // The way down begins with the widest step, 2000 to 1950. The step must then shrink at the
    // same values where it grew, so that 350 leads to 300 and 20 to 10.
    u.Increment = 50;
    while (u.Position > 1)
        u.Click(false), down.push_back(u.Position);
    EXPECT_EQ(down, std::vector<int32_t>(values.rbegin(), values.rend()));
    // At the bottom it stays.
    u.Click(false);
    EXPECT_EQ(u.Position, 1);
}

// One search over a speed table: a and b are the ends of the selected levels, tolerance is in
// percent, and max_point picks the run with the most points instead of the least difference. From,
// to and middle are 0 when no run is found.
struct Range_Case {
    const char* name;
    std::vector<std::pair<int32_t, uint16_t>> speeds;  // level, speed
    int32_t a, b, tolerance;
    bool max_point;
    int32_t from, to, middle, runs;
    const char* prompt;
};

// Neighbouring levels belong to one run while their speeds differ by no more than the tolerance
// share of the lower level's speed, and a level with speed 0 breaks the run. Diff is the smallest
// step between neighbours, not the spread: 800, 810, 805, 806 gives 1. The middle is rounded down,
// so 50 to 55 gives 52.
TEST(RPM_Levels, The_Steady_Range_Is_Found_By_Least_Difference_Or_Most_Points)
{
    std::vector<std::pair<int32_t, uint16_t>> two_runs = {
        {5, 800}, {6, 810}, {7, 805}, {8, 806},                  // differences 10, 5, 1; 9 has none
        {50, 1000}, {51, 1000}, {52, 1000}, {53, 1000}, {54, 1000}, {55, 1000},  // six equal
    };
    const Range_Case cases[] = {
        // (20, 21): 10 <= 750 * 5 / 100 = 37, steady; (21, 22): 140 > 38, not.
        {"pair", {{20, 750}, {21, 760}, {22, 900}}, 1, 73, 5, true, 20, 21, 20, 1, "Num 1  [Min 1.1 P 2 Max 1.2]"},
        {"pair_diff", {{20, 750}, {21, 760}, {22, 900}}, 1, 73, 5, false, 20, 21, 20, 1, "Num 1  [Min 1.1 Diff 10 Max 1.2]"},
        // The same with 1 %: 10 > 7, nothing.
        {"tight", {{20, 750}, {21, 760}, {22, 900}}, 1, 73, 1, true, 0, 0, 0, 0, "Num 0 "},
        {"cleared", {}, 1, 73, 5, true, 0, 0, 0, 0, "Num 0 "},
        {"longest", two_runs, 1, 73, 5, true, 50, 55, 52, 2,
         "Num 2  [Min 0.05 P 4 Max 0.08] [Min 8.5 P 6 Max 11]"},
        {"least_difference", two_runs, 1, 73, 5, false, 50, 55, 52, 2,
         "Num 2  [Min 0.05 Diff 1 Max 0.08] [Min 8.5 Diff 0 Max 11]"},
        // A run still steady at the last pair ends at the last level.
        {"to_the_end", {{71, 900}, {72, 905}, {73, 910}}, 60, 73, 5, true, 71, 73, 72, 1, "Num 1  [Min 19 P 3 Max 20]"},
        // A selection dragged past the ends is kept within 1..73.
        {"clamped", {{71, 900}, {72, 905}, {73, 910}}, -40, 250, 5, true, 71, 73, 72, 1, "Num 1  [Min 19 P 3 Max 20]"},
        {"inside_only", two_runs, 6, 8, 5, true, 6, 8, 7, 1, "Num 1  [Min 0.06 P 3 Max 0.08]"},
    };
    for (const Range_Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::array<uint16_t, 73> table{};
        // Levels count from 1 and the table from 0. Levels not listed keep speed 0, which means
        // nothing was recorded there.
        for (const auto& [level, speed] : c.speeds)
            table[size_t(level - 1)] = speed;
        const RPM_Range_Result r = RPM_Analyse_Range(table.data(), c.a, c.b, c.tolerance, c.max_point, '.');
        EXPECT_EQ(r.From, c.from);
        EXPECT_EQ(r.To, c.to);
        EXPECT_EQ(r.Middle, c.middle);
        EXPECT_EQ(r.Runs, c.runs);
        EXPECT_EQ(r.Prompt, c.prompt);
    }
}

// The level is passed by reference and changes only when a speed is kept. A speed too large for 16
// bits is held at 65535; plain narrowing would turn 70000 into 4464.
TEST(RPM_Levels, Speeds_Are_Kept_Only_On_The_73_Levels)
{
    std::array<uint16_t, 73> table{};
    int32_t level = 73;
    EXPECT_TRUE(RPM_Record_Speed(table.data(), level, 250, 812));
    EXPECT_EQ(level, 34);
    EXPECT_EQ(table[33], 812);
    EXPECT_TRUE(RPM_Record_Speed(table.data(), level, 2000, 70000));
    EXPECT_EQ(level, 73);
    EXPECT_EQ(table[72], 65535) << "a 16-bit speed";
    // 24 V lies on level 80: nothing kept, the count stays.
    const std::array<uint16_t, 73> before = table;
    // This threshold is within 1..2500 and so has a level, but one past the table's 73 entries,
    // where a write would run off the array.
    EXPECT_FALSE(RPM_Record_Speed(table.data(), level, 2400, 900));
    EXPECT_EQ(level, 73);
    EXPECT_EQ(table, before);
}

} // namespace
