// The test drive without its window: runs over engine-speed sequences with the 100 ms handler
// called between replies, the editors' rules, the modes and the time's text.
#include "tools/monitoring/Test_Drive.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using monitoring::Test_Drive;

// A reply's engine speed, then so many 100 ms ticks before the next reply. The timer only ticks
// while it is on, as a stopped QTimer would.
struct Reply {
    int Rpm;
    int Ticks = 0;
};

void Drive_Replies(Test_Drive& d, const std::vector<Reply>& replies)
{
    for (const Reply& r : replies) {
        d.Update(r.Rpm, ".");
        for (int t = 0; t < r.Ticks; ++t)
            if (d.Timer_On)
                d.Timer_Tick();
    }
}

constexpr uint32_t Yellow = 0x0080FFFF, Light_Green = 0x0001FE9F, Light_Red = 0x008C8CFF;
constexpr uint32_t Green = 0x00008000, Red = 0x000000FF, Aqua = 0x00FFFF00;

struct Run_Row {
    const char* Name;
    bool Speed_Mode;
    std::vector<Reply> Replies;
    int Tenths;
    const char* Text;
    uint32_t Panel;
    uint32_t Time_Color;
    bool Timer_On;
    int Shown_Rpm;
};

class Test_Drive_Runs : public ::testing::TestWithParam<Run_Row> {};

// From 2000, To 4000 (the window's own values), the window just opened.
TEST_P(Test_Drive_Runs, End_State_After_The_Replies)
{
    const Run_Row& row = GetParam();
    Test_Drive d;
    d.Create();
    d.Activate();
    if (row.Speed_Mode)
        d.Mode_Click(true);
    Drive_Replies(d, row.Replies);
    EXPECT_EQ(d.State.Drive_Tenths, row.Tenths);
    EXPECT_EQ(d.Time_Text, row.Text);
    EXPECT_EQ(d.Panel_Color, row.Panel);
    EXPECT_EQ(d.Time_Color, row.Time_Color);
    EXPECT_EQ(d.Timer_On, row.Timer_On);
    EXPECT_EQ(d.Current_RPM, row.Shown_Rpm);
}

// A run-up from 1500 to 4100 rpm over 5 s: the count starts at the first reply above 2000 (not
// at 2000 itself) and stops at the first above 4000 (not at 4000).
const std::vector<Reply> Run_Up = {{1500, 5}, {2000, 5}, {2001, 10}, {3000, 10}, {3500, 10}, {3900, 10}, {4000, 10}, {4001, 5}};

INSTANTIATE_TEST_SUITE_P(
    Table, Test_Drive_Runs,
    ::testing::Values(
        Run_Row{"RunUpShowsFiveSeconds", false, Run_Up, 50, "5.0", Light_Red, Aqua, false, 4001},
        // 1850 is not more than 200 below From: the result stays finished; 1790 re-arms and shows it red.
        Run_Row{"FallTo1850KeepsTheFinishedRun", false, [] { auto r = Run_Up; r.push_back({1850, 10}); return r; }(), 50,
                "5.0", Light_Red, Aqua, false, 1850},
        Run_Row{"FallTo1790RearmsWithTheResultRed", false, [] { auto r = Run_Up; r.push_back({1850}); r.push_back({1790, 10}); return r; }(),
                50, "5.0", Yellow, Red, false, 1790},
        // Re-armed, the next climb counts from 0 again.
        Run_Row{"SecondRunCountsAfresh", false,
                [] { auto r = Run_Up; r.push_back({1790}); r.push_back({2500, 7}); r.push_back({2600}); return r; }(), 7, "0.7",
                Light_Green, Red, true, 2600},
        // Falling more than 200 below From during a run throws the count away.
        Run_Row{"FallDuringARunDiscardsIt", false, {{1500}, {2100, 30}, {3000, 5}, {1799, 5}}, 0, "0.0", Yellow, Green, false, 1799},
        Run_Row{"FallToExactly200BelowKeepsRunning", false, {{1500}, {2100, 30}, {1800, 5}, {2500}}, 35, "3.5", Light_Green, Red,
                true, 2500},
        // An armed run whose first reply is already above To starts and ends at once.
        Run_Row{"ArmedReplyAboveToStartsAndStops", false, {{1500}, {4500, 10}}, 0, "0.0", Light_Red, Aqua, false, 4500},
        // Opening the window blocks a start until the speed has fallen well below From.
        Run_Row{"OpeningBlocksTheStart", false, {{2500, 10}, {3000}}, 0, "0.0", Yellow, Green, false, 3000},
        Run_Row{"StartAfterTheFirstFall", false, {{2500, 10}, {1700}, {2500, 12}, {3000}}, 12, "1.2", Light_Green, Red, true, 3000},
        // Speed mode before Set: only the engine speed is shown.
        Run_Row{"SpeedModeBeforeSetOnlyShowsTheSpeed", true, {{1500}, {2500, 10}, {4500}}, 0, "0", Yellow, Green, false, 4500}),
    [](const ::testing::TestParamInfo<Run_Row>& info) { return std::string(info.param.Name); });

TEST(Test_Drive, Set_Blocks_The_Start_Until_The_Next_Fall_And_Times_In_Speed_Mode)
{
    Test_Drive d;
    d.Create();
    d.Activate();
    d.Mode_Click(true);
    EXPECT_FALSE(d.Time_Enabled);
    d.Update(2600, ".");
    d.Set_Click();
    EXPECT_TRUE(d.Time_Enabled);
    EXPECT_EQ(d.Panel_Color, Light_Red);
    EXPECT_EQ(d.Time_Color, Aqua);
    // Speeds 60..100 km/h tied to 2600 rpm at 60: 2600..4333 rpm.
    EXPECT_EQ(d.Value(monitoring::Drive_RPM_From), 2600);
    EXPECT_EQ(d.Value(monitoring::Drive_RPM_To), 4333);
    Drive_Replies(d, {{3000, 10}});
    EXPECT_FALSE(d.Timer_On);
    Drive_Replies(d, {{2399}, {2700, 20}, {4334}});
    EXPECT_EQ(d.Time_Text, "2.0");
    EXPECT_EQ(d.Panel_Color, Light_Red);
}

TEST(Test_Drive, Closing_Stops_The_Timer_And_The_Feed)
{
    Test_Drive d;
    d.Create();
    d.Activate();
    Drive_Replies(d, {{1500}, {2500, 3}});
    ASSERT_TRUE(d.Timer_On);
    d.Close();
    EXPECT_FALSE(d.Timer_On);
    EXPECT_EQ(d.State.Drive_Window_Open, 0);
    // The reference outlives closing; a new window object forgets it.
    d.Mode_Click(true);
    d.Set_Click();
    d.Close();
    d.Activate();
    EXPECT_EQ(d.State.Speed_Reference_Set, 1);
    d.Create();
    EXPECT_EQ(d.State.Speed_Reference_Set, 0);
}

// ---- editors ----

enum class Setup { RPM_Mode, Speed_Mode, Speed_Set_At_2600 };

struct Editor_Row {
    const char* Name;
    Setup Start;
    int Shown_Rpm;  // the engine speed shown when Set is pressed
    // Changes made after the setup: editor, value; editor -1 switches the mode (value 1: speed).
    std::vector<std::pair<int, int>> Changes;
    int Speed_From, Speed_To, RPM_From, RPM_To;
};

class Test_Drive_Editors : public ::testing::TestWithParam<Editor_Row> {};

TEST_P(Test_Drive_Editors, Cascade_Ends_At)
{
    const Editor_Row& row = GetParam();
    Test_Drive d;
    d.Create();
    d.Activate();
    if (row.Start != Setup::RPM_Mode)
        d.Mode_Click(true);
    if (row.Start == Setup::Speed_Set_At_2600) {
        d.Update(row.Shown_Rpm, ".");
        d.Set_Click();
    }
    for (const auto& [editor, value] : row.Changes) {
        if (editor < 0)
            d.Mode_Click(value == 1);
        else
            d.Set_Value(monitoring::Drive_Editor_Id(editor), value);
    }
    EXPECT_EQ(d.Value(monitoring::Drive_Speed_From), row.Speed_From);
    EXPECT_EQ(d.Value(monitoring::Drive_Speed_To), row.Speed_To);
    EXPECT_EQ(d.Value(monitoring::Drive_RPM_From), row.RPM_From);
    EXPECT_EQ(d.Value(monitoring::Drive_RPM_To), row.RPM_To);
}

constexpr int SF = monitoring::Drive_Speed_From, ST = monitoring::Drive_Speed_To, RF = monitoring::Drive_RPM_From,
              RT = monitoring::Drive_RPM_To, Mode = -1;

INSTANTIATE_TEST_SUITE_P(
    Table, Test_Drive_Editors,
    ::testing::Values(
        // Set at 2600 rpm with 60..100 km/h: To is 100 x 2600 div 60.
        Editor_Row{"SetAt2600", Setup::Speed_Set_At_2600, 2600, {}, 60, 100, 2600, 4333},
        // The editor keeps 650 at its minimum; the reference becomes 800.
        Editor_Row{"SetAt650", Setup::Speed_Set_At_2600, 650, {}, 60, 100, 800, 1333},
        // Back to RPM mode: both rounded to the nearest hundred.
        Editor_Row{"RPMModeRounds", Setup::Speed_Set_At_2600, 2600, {{RF, 2550}, {Mode, 0}}, 60, 100, 2600, 4300},
        Editor_Row{"RPMModeRoundsDown", Setup::Speed_Set_At_2600, 2600, {{RF, 2549}, {RT, 4349}, {Mode, 0}}, 60, 100, 2500, 4300},
        Editor_Row{"FromUpTo3900PushesTo", Setup::RPM_Mode, 0, {{RF, 3900}}, 60, 100, 3900, 4100},
        Editor_Row{"ToDownTo2000PushesFromWhichPushesToBack", Setup::RPM_Mode, 0, {{RT, 2000}}, 60, 100, 1900, 2100},
        Editor_Row{"ToDownTo800AtTheFloor", Setup::RPM_Mode, 0, {{RF, 800}, {RT, 800}}, 60, 100, 800, 900},
        // At the top From gives way instead: 8000 -> 7900 -> 7800.
        Editor_Row{"FromUpTo8000AtTheCeiling", Setup::RPM_Mode, 0, {{RT, 8000}, {RF, 8000}}, 60, 100, 7800, 8000},
        // The speed rules answer each other until the speeds are 10 apart; the engine speeds
        // follow 93 and 103: 93 x 2600 div 60 = 4030, 103 x 2600 div 60 = 4463.
        Editor_Row{"SpeedFrom95With100", Setup::Speed_Set_At_2600, 2600, {{SF, 95}}, 93, 103, 4030, 4463},
        // At the floor To gives way: 25 -> 26 ... 30; 20 x 2600 div 60 = 866, 30 x 2600 div 60 = 1300.
        Editor_Row{"SpeedToDownTo25With20", Setup::Speed_Set_At_2600, 2600, {{SF, 20}, {ST, 25}}, 20, 30, 866, 1300},
        Editor_Row{"SpeedTo200AtTheCeiling", Setup::Speed_Set_At_2600, 2600, {{ST, 200}, {SF, 200}}, 190, 200, 8000, 8000},
        // Before Set the speed rules do nothing; the RPM rules sleep in speed mode.
        Editor_Row{"SpeedRulesWaitForSet", Setup::Speed_Mode, 0, {{SF, 95}}, 95, 100, 2000, 4000},
        Editor_Row{"RPMRulesSleepInSpeedMode", Setup::Speed_Mode, 0, {{RF, 3900}}, 60, 100, 3900, 4000},
        // Back in speed mode both speeds map again through the reference.
        Editor_Row{"BackToSpeedModeMapsAgain", Setup::Speed_Set_At_2600, 2600, {{Mode, 0}, {RF, 3000}, {Mode, 1}}, 60, 100, 2600, 4333}),
    [](const ::testing::TestParamInfo<Editor_Row>& info) { return std::string(info.param.Name); });

TEST(Test_Drive, Modes_Enable_Their_Controls)
{
    struct Row {
        bool Speed;
        bool Set_Pressed;
        bool Speed_From, Speed_To, Set, RPM, Time;
    };
    for (const Row& r : {Row{false, false, false, false, false, true, true}, Row{true, false, true, false, true, false, false},
                         Row{true, true, true, true, true, false, true}, Row{false, true, false, false, false, true, true}}) {
        Test_Drive d;
        d.Create();
        d.Activate();
        if (r.Set_Pressed) {
            d.Mode_Click(true);
            d.Set_Click();
        }
        d.Mode_Click(r.Speed);
        SCOPED_TRACE(testing::Message() << "speed " << r.Speed << " set " << r.Set_Pressed);
        EXPECT_EQ(d.Editors[monitoring::Drive_Speed_From].Enabled, r.Speed_From);
        EXPECT_EQ(d.Editors[monitoring::Drive_Speed_To].Enabled, r.Speed_To);
        EXPECT_EQ(d.Set_Enabled, r.Set);
        EXPECT_EQ(d.Editors[monitoring::Drive_RPM_From].Enabled, r.RPM);
        EXPECT_EQ(d.Editors[monitoring::Drive_RPM_To].Enabled, r.RPM);
        EXPECT_EQ(d.Time_Enabled, r.Time);
    }
}

TEST(Test_Drive, Time_Text)
{
    struct Row {
        int Tenths;
        const char* Separator;
        const char* Text;
    };
    for (const Row& r : {Row{0, ".", "0.0"}, Row{50, ".", "5.0"}, Row{50, ",", "5,0"}, Row{7, ",", "0,7"},
                         Row{99999, ".", "9999.9"}, Row{100000, ".", "1.000E+4"}, Row{123456, ",", "1,235E+4"},
                         Row{2147483647, ".", "2.147E+8"}})
        EXPECT_EQ(monitoring::Drive_Time_Text(r.Tenths, r.Separator), r.Text) << r.Tenths;
}

} // namespace
