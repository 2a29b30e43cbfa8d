// The auto-calibration run at the logic level: the wait table, the stages, the comparison, the
// supports, the tick with its transmission wait, and the stop before and after the influences
// were cleared. The link's end of a write and the live pass's samples are given by the test, as
// the link and the live pass give them.
#include "tools/Tools_Events.h"
#include "tools/calibration/ACB_Correction.h"
#include "tools/calibration/ACB_Gauge.h"
#include "tools/calibration/ACB_Steps.h"
#include "tools/calibration/Calibration_Services.h"
#include "core/Settings_Class.h"
#include "core/Show_Message.h"
#include "link/Block_Sequencer.h"
#include "link/Comm_Request.h"
#include "link/Link_State.h"
#include "link/Live_Data.h"
#include "model/ADJ_Data.h"
#include "model/Calibration_Map.h"
#include "model/Calibration_Run_State.h"
#include "model/Configuration_State.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace calibration;

namespace {

shell::ACB_Step Step(int32_t pause_ms, int32_t stabil_ms, int32_t compar = 100) { return {pause_ms, stabil_ms, compar}; }

struct Tick_Row {
    int32_t reply_delay;
    int32_t compensation;
    std::array<shell::ACB_Step, 8> steps;
    int stages;
    int32_t default_ticks, second_ticks, stop_ticks;
    std::array<int32_t, 6> pause, stabil;
    int32_t gauge_max;
};

} // namespace

TEST(ACB_Steps, Tick_Table_And_Gauge_Maximum)
{
    // The 4-cylinder row of Progressive / Fast: 2, 3, 4, 8 s, then two steps of 0.
    const std::array<shell::ACB_Step, 8> fast4 = {Step(2000, 2000), Step(3000, 3000), Step(4000, 4000),
                                                  Step(8000, 8000), Step(0, 0), Step(0, 0)};
    const std::array<shell::ACB_Step, 8> odd = {Step(10000, 1000), Step(-5000, 100000000), Step(1200, 1199)};
    const std::vector<Tick_Row> rows = {
        // 60 ms a reply: 500/60 = 8, 1000/60 = 16, 2000/60 = 33; 2000/60 = 33, 3000/60 = 50,
        // 4000/60 = 66, 8000/60 = 133. Gauge: 2*(33+33) + 2*(50+50) + 2*(66+66) + 2*(133+133)
        // + 3*8 = 1152.
        {60, 0, fast4, 4, 8, 16, 33, {33, 50, 66, 133, 3, 3}, {33, 50, 66, 133, 3, 3}, 1152},
        // 300 ms: everything below 1200 ms is 3; 2000/300 = 6, 3000/300 = 10, 4000/300 = 13,
        // 8000/300 = 26. Gauge: 2*12 + 2*20 + 2*26 + 2*52 + 3*3 = 229.
        {300, 0, fast4, 4, 3, 3, 6, {6, 10, 13, 26, 3, 3}, {6, 10, 13, 26, 3, 3}, 229},
        // The reply time is the sum: 60 + 100 = 160 ms.
        {60, 100, fast4, 1, 3, 6, 12, {12, 18, 25, 50, 3, 3}, {12, 18, 25, 50, 3, 3}, 2 * (12 + 12) + 9},
        // A sum of 0 or less counts as 1 ms.
        {0, 0, fast4, 2, 500, 1000, 2000, {2000, 3000, 4000, 8000, 3, 3}, {2000, 3000, 4000, 8000, 3, 3},
         2 * 4000 + 2 * 6000 + 1500},
        {-100, 40, fast4, 0, 500, 1000, 2000, {2000, 3000, 4000, 8000, 3, 3}, {2000, 3000, 4000, 8000, 3, 3}, 0},
        // Negative and huge step times: at least 3, no overflow.
        {100, 0, odd, 3, 5, 10, 20, {100, 3, 12, 3, 3, 3}, {10, 1000000, 11, 3, 3, 3},
         2 * (100 + 10) + 2 * (3 + 1000000) + 2 * (12 + 11) + 15},
    };
    for (const Tick_Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.reply_delay) + " + " + std::to_string(row.compensation));
        const ACB_Tick_Times t = ACB_Compute_Ticks(row.reply_delay, row.compensation, 10000, 2500, row.steps);
        EXPECT_EQ(t.ACB_Default_Ticks, row.default_ticks);
        EXPECT_EQ(t.ACB_Second_Ticks, row.second_ticks);
        EXPECT_EQ(t.ACB_Stop_Ticks, row.stop_ticks);
        EXPECT_EQ(t.Stage_Pause, row.pause);
        EXPECT_EQ(t.Stage_Stabil, row.stabil);
        EXPECT_EQ(ACB_Gauge_Maximum(t, row.stages), row.gauge_max);
    }
    // The adjustment's two waits: 10000/60 = 166, 2500/60 = 41.
    const ACB_Tick_Times t = ACB_Compute_Ticks(60, 0, 10000, 2500, fast4);
    EXPECT_EQ(t.ADJ_Pause_Ticks, 166);
    EXPECT_EQ(t.ADJ_Stabil_Ticks, 41);
}

TEST(ACB_Steps, Script_Copy_By_Cylinder_Row)
{
    struct Row {
        int item;
        int cylinders;
        bool copied;
        const char* order;
        std::array<int32_t, 6> pause_s;
        std::array<int32_t, 6> compar;
    };
    const Row rows[] = {
        {0, 4, true, "1+2+3+4", {2, 3, 4, 8, 0, 0}, {300, 300, 200, 150, 0, 0}},
        {2, 5, true, "1+2+3+4+5", {2, 3, 4, 4, 8, 0}, {300, 300, 200, 200, 150, 0}},
        {1, 6, true, "14+25+36", {2, 2, 5, 5, 5, 10}, {100, 100, 50, 50, 50, 50}},
        // Eight cylinders take the 6-cylinder row with their own order.
        {0, 8, true, "15+26+37+48", {2, 4, 8, 8, 8, 8}, {300, 200, 150, 150, 150, 150}},
        {3, 8, true, "12345678", {10, 0, 0, 0, 0, 0}, {100, 0, 0, 0, 0, 0}},
        {3, 5, true, "12345", {10, 0, 0, 0, 0, 0}, {100, 0, 0, 0, 0, 0}},
        // No row for these counts (a car file's 7, a reply's 0, 3 or 9) and no such item.
        {0, 7, false, "keep", {}, {}},
        {0, 0, false, "keep", {}, {}},
        {0, 3, false, "keep", {}, {}},
        {0, 9, false, "keep", {}, {}},
        {4, 4, false, "keep", {}, {}},
        {-1, 4, false, "keep", {}, {}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::to_string(r.item) + " with " + std::to_string(r.cylinders));
        std::string order = "keep";
        std::array<shell::ACB_Step, 8> steps{};
        EXPECT_EQ(ACB_Copy_Script(r.item, r.cylinders, order, steps), r.copied);
        EXPECT_EQ(order, r.order);
        for (size_t s = 0; s < 6; ++s) {
            EXPECT_EQ(steps[s].Pause, r.pause_s[s] * 1000);
            EXPECT_EQ(steps[s].Stabil, r.pause_s[s] * 1000);  // equal tables
            EXPECT_EQ(steps[s].Compar, r.compar[s]);
        }
    }
    EXPECT_EQ(ACB_Script_Table()[1].Script_Name, "Only OFFSET calibration");
    EXPECT_EQ(ACB_Prompt_Text(37), "Set R.P.M.");
    EXPECT_EQ(ACB_Prompt_Text(40), "Autocalibration is continued. Wait, please.");
    EXPECT_EQ(ACB_Prompt_Text(0), "");
    EXPECT_EQ(ACB_Prompt_Text(41), "");
}

namespace {

// The run with the page's side recorded: prompts shown, Start's state, the gas buttons pressed
// (with the request pending at that moment).
class ACB_Run_Rig : public ::testing::Test {
public:
    std::vector<std::string> shown;
    std::vector<int> gas_buttons;
    int start_button = -1;
    // The page's side, heard while the rig lives.
    QObject page;

    void SetUp() override
    {
        shell::Reset_Settings();
        shell::reset_message_state();
        calibration::reset_state();
        reset_map_state();
        reset_acb_run();
        reset_acb_correction();
        ACB_Gauge_Reset(0);
        Clear_Link();
        configuration::reset_state();
        configuration::state().Configuration.Inject_Num = 4;
        shell::Settings_Class& s = shell::Settings();
        s.Reply_Delay = 60;
        s.Delay_Compensation = 0;
        s.ACB_Default_CLB = 0;
        s.ACB_Animate = 0;
        s.ACB_SCR_Type = "Fast calibration";
        ASSERT_TRUE(ACB_Copy_Script(2, 4, s.ACB_Script_Order, s.ACB_Steps));
        acb_view() = {};
        tools::Tools_Events& e = tools::tools_events();
        // SetUp runs again in some tests: one connection each.
        QObject::disconnect(&e, nullptr, &page, nullptr);
        QObject::connect(&e, &tools::Tools_Events::ACB_Prompt_Shown, &page, [this](const std::string& t) { shown.push_back(t); });
        QObject::connect(&e, &tools::Tools_Events::ACB_Start_Button_Set, &page,
                         [this](bool down) { start_button = down ? 1 : 0; });
        QObject::connect(&e, &tools::Tools_Events::ACB_Gas_Fors_Down, &page, [this](int d) { gas_buttons.push_back(d); });
        // An engine that runs: petrol pulses on the four cylinders, the controller's running bit.
        comm::live_decoder().Values.Avg_Petrol_Times = {3000, 3000, 3000, 3000};
        comm::state().Engine_Turning_Flag = 1;
        // A map of its own.
        CLB_Map& m = map_state().Map;
        m.CLB_Point_Count = 5;
        m.CLB_Petrol_Points = {0, 2000, 5000, 10000, 15000, 20000};
        m.CLB_Gas_Points = {1000, 3000, 6500, 12500, 18500, 24500};
        m.CLB_Petrol_Max = 20000;
        m.CLB_Gas_Max = 32000;
        // The influences the controller holds.
        configuration::Configuration_Class& c = configuration::state().Configuration;
        c.Inf_Diff_Press = 30;
        c.Inf_Coll_Press = 45;
        c.Inf_Coll_Press_Big = 50;
        c.Inf_Temp_Gas = 20;
        c.Inf_Lambda = 15;
        c.Infl_CollPress_S0 = 11;
        c.Infl_CollPress_B3 = 22;
        c.Infl_DiffPress_S = -33;
        c.Infl_TempGas_B = 44;
        c.Infl_Lambda = 55;
    }
    void TearDown() override
    {
        acb_view() = {};
        Clear_Link();
        calibration::reset_state();
        reset_acb_run();
    }
    // The link's fields the run reads and writes, as without a controller; its hooks stay bound.
    static void Clear_Link()
    {
        comm::State& l = comm::state();
        l.Link_Up_Flag = 0;
        l.Request_Code = 0;
        l.CFG_Write_Chain_Flag = 0;
        l.Cap_Point_Select = 0;
        comm::Block_State& b = comm::block_state();
        b.ACB_Running = 0;
        std::fill(std::begin(b.Gas_Fors_Down), std::end(b.Gas_Fors_Down), uint8_t(0));
        comm::live_decoder().Values = {};
    }

    // One reply: the live pass's sample, then the tick; a write under way ends after one reply.
    void Reply(int32_t petrol_time = 3000)
    {
        ACB_Live_Sample(petrol_time);
        if (acb_run().M.ACB_Wait_Ticks < 0)
            ACB_Write_Ended();
        ACB_Tick();
    }
    // Replies until the program counter reaches `pc` (the cell last dispatched), at most `limit`.
    int Replies_Until_PC(int32_t pc, int limit = 5000)
    {
        int n = 0;
        while (acb_run().M.ACB_PC != pc && calibration::state().ACB_Run_Flag && n < limit) {
            Reply();
            ++n;
        }
        return n;
    }
    int Replies_Until_End(int limit = 20000)
    {
        int n = 0;
        while (calibration::state().ACB_Run_Flag && n < limit) {
            Reply();
            ++n;
        }
        return n;
    }
    void Start()
    {
        ACB_Set_Start_Button(true);
        ACB_Start_Stop_Apply();
    }
    void Stop()
    {
        ACB_Set_Start_Button(false);
        ACB_Start_Stop_Apply();
    }
};

} // namespace

TEST_F(ACB_Run_Rig, Stages_Load_Cumulative_Groups_With_Their_Waits)
{
    acb_run().Ticks = ACB_Compute_Ticks(60, 0, 0, 0, shell::Settings().ACB_Steps);
    acb_run().ACB_Order = "14+25+36";
    acb_run().ACB_Order_Pos = 0;
    const char* groups[] = {"14", "1425", "142536"};
    const int32_t pause[] = {33, 50, 66};
    for (int k = 0; k < 3; ++k) {
        EXPECT_FALSE(ACB_Cond_Stages_Done());
        EXPECT_EQ(acb_run().ACB_Group, groups[k]);
        EXPECT_EQ(acb_run().ACB_Stage, k + 1);
        EXPECT_EQ(acb_run().ACB_Pause_Ticks, pause[k]);
        EXPECT_EQ(acb_run().ACB_Stabil_Ticks, pause[k]);
    }
    EXPECT_TRUE(ACB_Cond_Stages_Done());
    EXPECT_EQ(acb_run().ACB_Stage, 3);
    // Switching the last group: every digit's button down, then the force request.
    comm::state().Request_Code = 0;
    ACB_Set_Gas_Group(true);
    EXPECT_EQ(gas_buttons, (std::vector<int>{1, 4, 2, 5, 3, 6}));
    for (int d : {1, 2, 3, 4, 5, 6})
        EXPECT_EQ(comm::block_state().Gas_Fors_Down[d - 1], 1) << d;
    EXPECT_EQ(comm::block_state().Gas_Fors_Down[6], 0);
    EXPECT_EQ(comm::state().Request_Code, comm::Comm_Request_Force_Injectors);
    EXPECT_EQ(acb_run().ACB_Petrol_Mode, 0);
    ACB_Set_Petrol_Mode(true);
    EXPECT_EQ(comm::state().Request_Code, comm::Comm_Request_Release_Injectors);
}

TEST_F(ACB_Run_Rig, Comparison_In_And_Out_Of_Range_And_The_Finish_Text)
{
    ACB_Run_State& r = acb_run();
    r.ACB_Stage = 1;
    struct Row {
        int64_t petrol_sum;
        int32_t petrol_count;
        int64_t gas_sum;
        int32_t gas_count;
        int32_t compar;
        bool in_range;
        const char* finish;  // after a comparison out of range
    };
    const Row rows[] = {
        {3000 * 4, 4, 3100 * 4, 4, 150, true, ""},
        {3000 * 4, 4, 3100 * 4, 4, 50, false, "Autocalibration failed. Increase jet diameter and repeat autocalibration."},
        {3100 * 2, 2, 3000 * 2, 2, 50, false, "Autocalibration failed. Decrease jet diameter and repeat autocalibration."},
        {3000, 1, 3000, 1, 0, true, ""},
        {3000, 1, 3001, 1, -1, false, "Autocalibration failed. Increase jet diameter and repeat autocalibration."},
        // A gas sample without a reply compares nothing.
        {3000 * 4, 4, 0, 0, 5000, false, "Autocalibration failed. Decrease jet diameter and repeat autocalibration."},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.compar);
        r.ACB_Petrol_Sum = row.petrol_sum;
        r.ACB_Petrol_Count = row.petrol_count;
        r.ACB_Gas_Sum = row.gas_sum;
        r.ACB_Gas_Count = row.gas_count;
        shell::Settings().ACB_Steps[0].Compar = row.compar;
        acb_correction().ACB_Idle_Time = 0;
        EXPECT_EQ(ACB_Cond_In_Range(), row.in_range);
        EXPECT_EQ(acb_correction().ACB_Idle_Time, row.in_range ? r.ACB_Gas_Average : 0);
        if (row.in_range)
            continue;
        acb_correction().ACB_Out_Of_Range = 1;
        r.ACB_Final_Prompt.clear();
        ACB_Op_Finish();
        EXPECT_EQ(r.ACB_Final_Prompt, row.finish);
        EXPECT_EQ(r.M.ACB_Step_Wait, 0) << "a failed finish does not wait";
    }
}

TEST_F(ACB_Run_Rig, Supports_From_31_Samples)
{
    // The stop program after its map transmission: 37, then 38 thirty-one times, then 39.
    ACB_Run_State& r = acb_run();
    r.Ticks = ACB_Compute_Ticks(60, 0, 0, 0, shell::Settings().ACB_Steps);
    comm::Live_Values& v = comm::live_decoder().Values;
    v.Live_Press_Diff = 10;   // 31 samples: 310 hundredths of a bar
    v.Live_Temp_Gas = 30;     // 930 tenths of a degree
    v.Live_Press_Coll = 100;  // 3100
    v.Live_Power = 7;         // 217
    ACB_Load_Listing(r.M, ACB_Listing_Cells(ACB_Listing::Stop));
    r.M.ACB_PC = 2;  // 40 and 36 done
    calibration::state().ACB_Run_Flag = 1;
    r.M.ACB_Wait_Ticks = 1;
    int replies = 0;
    for (; replies < 40 && r.M.ACB_PC < 9; ++replies)
        Reply();
    ASSERT_EQ(r.M.ACB_PC, 9);
    // One reply runs 37 and the first 38; each later 38 is one reply apart.
    EXPECT_EQ(replies, 32);
    ASSERT_EQ(shown.size(), 33u);
    EXPECT_EQ(shown[0], "Support data sample.");
    EXPECT_EQ(shown[1], "Support data sample. (30)");
    EXPECT_EQ(shown[2], "Support data sample. (29)");
    EXPECT_EQ(shown[31], "Support data sample. (0)");
    EXPECT_EQ(shown[32], "Realize transmit configuration data.");
    EXPECT_EQ(r.ACB_Support_Sums, (std::array<int64_t, 4>{310, 3100, 930, 217}));
    const configuration::Configuration_Class& c = configuration::state().Configuration;
    EXPECT_EQ(c.Sup_Diff_Press, 1);    // (310 div 30 + 5) div 10
    EXPECT_EQ(c.Supp_DiffPress, 10);   // 310 div 31
    EXPECT_EQ(c.Sup_Coll_Press, 10);   // (3100 div 30 + 5) div 10 = (103 + 5) div 10
    EXPECT_EQ(c.Supp_CollPress, 100);  // 3100 div 31
    EXPECT_EQ(c.Supp_TempGas, 3);      // (930 div 31 + 5) div 10
    EXPECT_EQ(c.Sup_Temp_Gas, 10);     // (930 div 30 + 5) div 10 = 3, raised to the editor's 10
    EXPECT_EQ(c.Supp_Lambda, 7);       // 217 div 31
    EXPECT_EQ(c.Inf_Diff_Press, 30) << "nothing saved in this run: the influences stay";
}

// The engine stops while the supports are sampled (the controller's running bit clear from the
// 16th sample on): no support changes, whatever the sensors read; the configuration still goes
// out with the influences the run saved.
TEST_F(ACB_Run_Rig, A_Stopped_Engine_Leaves_The_Supports)
{
    ACB_Run_State& r = acb_run();
    r.Ticks = ACB_Compute_Ticks(60, 0, 0, 0, shell::Settings().ACB_Steps);
    configuration::Configuration_Class& c = configuration::state().Configuration;
    c.Sup_Diff_Press = 12;
    c.Sup_Coll_Press = 5;
    c.Sup_Temp_Gas = 40;
    c.Supp_DiffPress = 120;
    c.Supp_CollPress = 50;
    c.Supp_TempGas = 40;
    c.Supp_Lambda = 1380;
    // What action 22 saved, the influences zeroed since.
    r.ACB_Saved_Influence = {30, 45, 50, 20, 15, 0, 0, 0, 11, 0, 0, 0, 22, -33, 0, 44, 0, 55};
    r.ACB_Influence_Saved = true;
    c.Inf_Diff_Press = c.Inf_Coll_Press = c.Inf_Coll_Press_Big = c.Inf_Temp_Gas = c.Inf_Lambda = 0;
    comm::Live_Values& v = comm::live_decoder().Values;
    v.Live_Press_Diff = 0;
    v.Live_Press_Coll = 0;
    v.Live_Temp_Gas = 200;
    v.Live_Power = 1200;
    ACB_Load_Listing(r.M, ACB_Listing_Cells(ACB_Listing::Stop));
    r.M.ACB_PC = 2;
    calibration::state().ACB_Run_Flag = 1;
    r.M.ACB_Wait_Ticks = 1;
    for (int replies = 0; replies < 40 && r.M.ACB_PC < 9; ++replies) {
        if (replies == 16)
            comm::state().Engine_Turning_Flag = 0;
        Reply();
    }
    ASSERT_EQ(r.M.ACB_PC, 9);
    EXPECT_EQ(c.Sup_Diff_Press, 12);
    EXPECT_EQ(c.Sup_Coll_Press, 5);
    EXPECT_EQ(c.Sup_Temp_Gas, 40);
    EXPECT_EQ(c.Supp_DiffPress, 120);
    EXPECT_EQ(c.Supp_CollPress, 50);
    EXPECT_EQ(c.Supp_TempGas, 40);
    EXPECT_EQ(c.Supp_Lambda, 1380);
    EXPECT_EQ(c.Inf_Diff_Press, 30);
    EXPECT_EQ(c.Inf_Lambda, 15);
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back(), "Realize transmit configuration data.");
}

TEST_F(ACB_Run_Rig, Tick_Counts_Down_And_Waits_For_The_End_Of_A_Write)
{
    Start();
    ACB_Run_State& r = acb_run();
    ASSERT_EQ(calibration::state().ACB_Run_Flag, 1);
    EXPECT_EQ(r.M.ACB_Wait_Ticks, 8) << "action 20's wait: 500 ms at 60 ms";
    EXPECT_EQ(comm::state().Request_Code, comm::Comm_Request_Release_Injectors);
    for (int k = 0; k < 7; ++k)
        ACB_Tick();
    EXPECT_EQ(r.M.ACB_PC, 0) << "nothing ran before the wait is out";
    ACB_Tick();
    EXPECT_EQ(r.M.ACB_PC, 1) << "the map transmission (21) ran";
    EXPECT_EQ(r.M.ACB_Wait_Ticks, 0);
    // A transmission: the count goes below 0 and the program stands still.
    for (int k = 0; k < 20; ++k)
        ACB_Tick();
    EXPECT_EQ(r.M.ACB_Wait_Ticks, -20);
    EXPECT_EQ(r.M.ACB_PC, 1);
    // The link reports the end of the write: the transmit wait (500 ms) follows.
    ACB_Write_Ended();
    EXPECT_EQ(r.M.ACB_Wait_Ticks, 8);
    EXPECT_EQ(r.ACB_Sample_Hold, 1);
    for (int k = 0; k < 8; ++k)
        ACB_Tick();
    EXPECT_EQ(r.M.ACB_PC, 2) << "the influences cleared (22)";
    // The gauge moves with each tick except while a whole configuration is written.
    const int32_t before = acb_gauge().Progress;
    comm::state().CFG_Write_Chain_Flag = 1;
    ACB_Tick();
    EXPECT_EQ(acb_gauge().Progress, before);
    comm::state().CFG_Write_Chain_Flag = 0;
    ACB_Tick();
    EXPECT_EQ(acb_gauge().Progress, before + 1);
    // The end of a write outside a run loads nothing.
    Stop();
    Replies_Until_End();
    r.M.ACB_Wait_Ticks = 5;
    ACB_Write_Ended();
    EXPECT_EQ(r.M.ACB_Wait_Ticks, 5);
}

namespace {

struct Influences {
    int32_t a, b, c, d, e, s0, b3, ds, tb, l;
    bool operator==(const Influences&) const = default;
};
Influences Held()
{
    const configuration::Configuration_Class& c = configuration::state().Configuration;
    return {c.Inf_Diff_Press, c.Inf_Coll_Press, c.Inf_Coll_Press_Big, c.Inf_Temp_Gas, c.Inf_Lambda,
            c.Infl_CollPress_S0, c.Infl_CollPress_B3, c.Infl_DiffPress_S, c.Infl_TempGas_B, c.Infl_Lambda};
}

int32_t Held_Diff_Press() { return configuration::state().Configuration.Inf_Diff_Press; }

} // namespace

TEST_F(ACB_Run_Rig, Stop_Before_And_After_The_Influences_Were_Cleared)
{
    const Influences before = Held();
    const CLB_Map start_map = map_state().Map;
    // (stop at the cell last dispatched) 1: the first map transmission; 2: the influences cleared;
    // 8: the petrol sample of stage 1.
    for (int32_t stop_at : {1, 2, 8}) {
        SCOPED_TRACE(stop_at);
        SetUp();
        // An earlier run's saved values must not come back.
        acb_run().ACB_Saved_Influence.fill(0);
        Start();
        Replies_Until_PC(stop_at);
        ASSERT_EQ(acb_run().M.ACB_PC, stop_at);
        if (stop_at >= 2) {
            EXPECT_EQ(configuration::state().Configuration.Inf_Diff_Press, 0) << "cleared during the run";
        }
        // The map moved during the run.
        map_state().Map.CLB_Gas_Points[3] = 9999;
        Stop();
        EXPECT_EQ(acb_run().ACB_Stop_Requested, 1);
        EXPECT_EQ(acb_run().ACB_Final_Prompt, "Autocalibration stopped.");
        const int replies = Replies_Until_End();
        EXPECT_LT(replies, 20000);
        EXPECT_EQ(calibration::state().ACB_Run_Flag, 0);
        EXPECT_EQ(start_button, 0);
        EXPECT_EQ(Held(), before);
        EXPECT_EQ(map_state().Map.CLB_Gas_Points, start_map.CLB_Gas_Points);
        EXPECT_EQ(map_state().Map.CLB_Petrol_Points, start_map.CLB_Petrol_Points);
        EXPECT_EQ(shown.back(), "Autocalibration stopped.");
        EXPECT_EQ(comm::state().Request_Code, comm::Comm_Request_Release_Injectors);
    }
}

TEST_F(ACB_Run_Rig, Engine_Stop_Ends_The_Run_With_Its_Text)
{
    Start();
    Replies_Until_PC(8);
    comm::live_decoder().Values.Avg_Petrol_Times = {0, 0, 0, 0, 500, 500};
    const int32_t pc = acb_run().M.ACB_PC;
    ACB_Tick();
    EXPECT_FALSE(ACB_Start_Down());
    EXPECT_EQ(acb_run().M.ACB_PC, 0) << "the stop program loaded, nothing else this tick";
    EXPECT_NE(pc, 0);
    EXPECT_EQ(acb_run().ACB_Final_Prompt, "Autocalibration failed. No pulse from petrol injectors.");
    Replies_Until_End();
    EXPECT_EQ(calibration::state().ACB_Run_Flag, 0);
    EXPECT_EQ(shown.back(), "Autocalibration failed. No pulse from petrol injectors.");
}

TEST_F(ACB_Run_Rig, A_Counter_Outside_The_Cells_Ends_The_Run)
{
    const CLB_Map start_map = map_state().Map;
    Start();
    Replies_Until_PC(8);
    ACB_Run_State& r = acb_run();
    map_state().Map.CLB_Gas_Points[2] = 7777;
    // The next cells send the counter beyond cell 100.
    r.M.ACB_Program[9] = 2;
    r.M.ACB_Program[10] = 500;
    shell::reset_message_state();
    Replies_Until_PC(0);
    EXPECT_EQ(shell::message_state().Message_Text, "Error In Script\n\rScript number : 509\n\rScript : 0");
    EXPECT_FALSE(ACB_Start_Down());
    EXPECT_EQ(r.ACB_Stop_Requested, 1) << "the stop program runs";
    Replies_Until_End();
    EXPECT_EQ(calibration::state().ACB_Run_Flag, 0);
    EXPECT_EQ(map_state().Map.CLB_Gas_Points, start_map.CLB_Gas_Points);
    EXPECT_EQ(Held_Diff_Press(), 30);
    // A stop program that faults ends the run at once.
    Start();
    Stop();
    r.M.ACB_Program[1] = 2;
    r.M.ACB_Program[2] = -9;
    r.M.ACB_Wait_Ticks = 1;
    ACB_Tick();
    EXPECT_EQ(calibration::state().ACB_Run_Flag, 0);
}

// A write the link cut short (a live request came between its frames) never reports its end: the
// run waiting for it stops, and a stop program waiting for one of its own writes starts over, so
// the map and the influences still go out whole. A run doing anything else goes on as it was.
TEST_F(ACB_Run_Rig, A_Write_Cut_Short_Stops_The_Run_Or_Starts_The_Stop_Over)
{
    const Influences before = Held();
    const CLB_Map start_map = map_state().Map;
    // Ticks until the program waits for a write: the count goes below 0.
    auto into_write = [] {
        for (int n = 0; n < 500 && acb_run().M.ACB_Wait_Ticks >= 0; ++n)
            ACB_Tick();
        return acb_run().M.ACB_Wait_Ticks < 0;
    };
    enum class At { Idle, Sample, Map_Write, Influence_Write, Stop_Write };
    const struct {
        const char* name;
        At at;
        bool stopped;  // the stop program loaded afresh (2000 ms at 60 ms: 33 ticks)
    } cases[] = {
        {"no run", At::Idle, false},
        {"petrol sample", At::Sample, false},
        {"first map write", At::Map_Write, true},
        {"influence write", At::Influence_Write, true},
        {"the stop program's map write", At::Stop_Write, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        if (c.at != At::Idle)
            Start();
        if (c.at == At::Sample)
            Replies_Until_PC(8);
        if (c.at == At::Map_Write || c.at == At::Stop_Write) {
            Replies_Until_PC(1);
            ASSERT_TRUE(into_write());
        }
        if (c.at == At::Influence_Write) {
            Replies_Until_PC(2);
            ASSERT_TRUE(into_write());
            EXPECT_EQ(Held_Diff_Press(), 0) << "cleared";
        }
        if (c.at == At::Stop_Write) {
            Stop();
            ASSERT_TRUE(into_write());
            EXPECT_NE(acb_run().M.ACB_PC, 0);
        }
        const int32_t pc = acb_run().M.ACB_PC;
        const int32_t wait = acb_run().M.ACB_Wait_Ticks;
        const int button = start_button;
        ACB_Write_Interrupted();
        const ACB_Run_State& r = acb_run();
        if (!c.stopped) {
            EXPECT_EQ(r.M.ACB_PC, pc);
            EXPECT_EQ(r.M.ACB_Wait_Ticks, wait);
            EXPECT_EQ(start_button, button);
            EXPECT_EQ(r.ACB_Stop_Requested, 0);
            EXPECT_EQ(calibration::state().ACB_Run_Flag, c.at == At::Idle ? 0 : 1);
            continue;
        }
        EXPECT_EQ(start_button, 0);
        EXPECT_FALSE(ACB_Start_Down());
        EXPECT_EQ(r.ACB_Stop_Requested, 1);
        EXPECT_EQ(r.M.ACB_PC, 0);
        EXPECT_EQ(r.M.ACB_Wait_Ticks, 33);
        EXPECT_EQ(r.ACB_Final_Prompt, "Autocalibration stopped.");
        EXPECT_LT(Replies_Until_End(), 20000);
        EXPECT_EQ(calibration::state().ACB_Run_Flag, 0);
        EXPECT_EQ(Held(), before);
        EXPECT_EQ(map_state().Map.CLB_Gas_Points, start_map.CLB_Gas_Points);
        EXPECT_EQ(map_state().Map.CLB_Petrol_Points, start_map.CLB_Petrol_Points);
        EXPECT_EQ(shown.back(), "Autocalibration stopped.");
    }
}

// An older controller's identification gives the page and the script editor back, but not from
// under a run or its stop program: their end step does that.
TEST_F(ACB_Run_Rig, Identification_Gives_The_Page_Back_Only_Between_Runs)
{
    std::vector<std::string> calls;
    QObject listening;
    tools::Tools_Events& e = tools::tools_events();
    QObject::connect(&e, &tools::Tools_Events::ACB_Controls_Enabled, &listening,
                     [&](bool on) { calls.push_back(on ? "controls on" : "controls off"); });
    QObject::connect(&e, &tools::Tools_Events::ACB_Script_Editor_Enabled, &listening,
                     [&](bool on) { calls.push_back(on ? "editor on" : "editor off"); });
    const std::vector<std::string> given_back = {"controls on", "editor on"};
    ACB_Controller_Identified();
    EXPECT_EQ(calls, given_back);
    Start();
    Replies_Until_PC(8);
    calls.clear();
    ACB_Controller_Identified();
    EXPECT_TRUE(calls.empty()) << "running";
    Stop();
    ACB_Controller_Identified();
    EXPECT_TRUE(calls.empty()) << "stopping";
    Replies_Until_End();
    EXPECT_EQ(calls, given_back) << "by the end step";
    calls.clear();
    ACB_Controller_Identified();
    EXPECT_EQ(calls, given_back);
}

TEST_F(ACB_Run_Rig, A_Sample_Is_Its_Stabilisation_Wait_Only)
{
    // High R.P.M.: the petrol sample at idle (3000 us), then the speed raised (4000 us at
    // 2800 rpm) for the dialogue, then idle again for the gas sample. The petrol average is the
    // idle sample's alone.
    shell::Settings_Class& s = shell::Settings();
    s.ACB_SCR_Type = "High R.P.M. calibration";
    ASSERT_TRUE(ACB_Copy_Script(3, 4, s.ACB_Script_Order, s.ACB_Steps));
    Start();
    ACB_Run_State& r = acb_run();
    comm::Live_Values& v = comm::live_decoder().Values;
    bool compared = false;
    for (int n = 0; n < 20000 && calibration::state().ACB_Run_Flag && !compared; ++n) {
        const int32_t pc = r.M.ACB_PC;
        const bool raised = pc >= 6 && pc < 29;
        v.Live_RPM = raised ? 2800 : 800;
        const int32_t petrol = raised ? 4000 : 3000;
        ACB_Live_Sample(petrol);
        if (r.M.ACB_Wait_Ticks < 0)
            ACB_Write_Ended();
        ACB_Tick();
        compared = r.M.ACB_PC >= 48;
    }
    ASSERT_TRUE(compared);
    EXPECT_EQ(r.ACB_Petrol_Average, 3000);
    EXPECT_EQ(r.ACB_Petrol_Count, r.Ticks.Stage_Stabil[0]) << "one reply per tick of the 10 s window";
    EXPECT_EQ(r.ACB_Gas_Average, 3000);
}

TEST_F(ACB_Run_Rig, Sample_Texts_While_Start_Is_Down)
{
    std::vector<std::string> texts;
    QObject listening;
    QObject::connect(&tools::tools_events(), &tools::Tools_Events::ACB_Sample_Texts_Shown, &listening,
                     [&](const std::string& p, const std::string& g) { texts.push_back(p + "|" + g); });
    ACB_Run_State& r = acb_run();
    r.ACB_Petrol_Sum = 9375;  // three replies: 3125 us
    r.ACB_Petrol_Count = 3;
    r.ACB_Gas_Sum = 2900;     // nothing counted yet: the sum itself
    r.ACB_Gas_Count = 0;
    ACB_Live_Displays();
    EXPECT_TRUE(texts.empty()) << "Start is up";
    ACB_Set_Start_Button(true);
    ACB_Live_Displays();
    EXPECT_EQ(texts, (std::vector<std::string>{"3.12|2.90"}));
    // The adjustment sub-page: the row of the stage's first cylinder, in hundredths of a ms.
    reset_adj_data();
    acb_view().Sub_Page = 1;
    r.ACB_Group = "31";
    r.ACB_Petrol_Mode = 1;
    ACB_Live_Displays();
    EXPECT_EQ(adj_data().ADJ_Petrol_Averages[2], 312);
    r.ACB_Petrol_Mode = 0;
    r.ACB_Gas_Sum = 6200;
    r.ACB_Gas_Count = 2;
    ACB_Live_Displays();
    EXPECT_EQ(adj_data().ADJ_Gas_Averages[2], 310);
    EXPECT_EQ(adj_data().ADJ_Petrol_Averages[0], 0);
    EXPECT_EQ(texts.size(), 1u);
    reset_adj_data();
}
