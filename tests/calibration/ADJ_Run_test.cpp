// The adjustment's own steps as plain logic: the cylinder groups one at a time, the row marks,
// the gauge's maximum, the clear and set steps, the end, and the rows' sample texts.
#include "core/Settings_Class.h"
#include "core/Translate.h"
#include "link/Block_Sequencer.h"
#include "link/Link_State.h"
#include "model/ADJ_Data.h"
#include "model/Calibration_Map.h"
#include "model/Calibration_Run_State.h"
#include "model/Configuration_State.h"
#include "tools/Tools_Events.h"
#include "tools/calibration/ACB_Correction.h"
#include "tools/calibration/ACB_Gauge.h"
#include "tools/calibration/ACB_Steps.h"
#include "tools/calibration/ADJ_Factors.h"
#include "tools/calibration/ADJ_Run.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace calibration;

namespace {

class ADJ_Run_Test : public ::testing::Test {
protected:
    void SetUp() override
    {
        shell::Reset_Settings();
        configuration::reset_state();
        comm::reset_state();
        reset_map_state();
        reset_adj_state();
        reset_acb_run();
        acb_view() = {};
        QObject::connect(&tools::tools_events(), &tools::Tools_Events::ACB_Prompt_Shown, &page_,
                         [this](const std::string& text) { prompts_.push_back(text); });
        adj_data().ADJ_Row_Count = 6;
        // 100 ms an exchange: default 5 ticks, the pause 600 ms 6, the sampling 1000 ms 10.
        shell::Settings().Reply_Delay = 10;
        shell::Settings().Delay_Compensation = 90;
        shell::Settings().ADJ_Pause = 600;
        shell::Settings().ADJ_Stabil_Time = 1000;
    }
    void TearDown() override
    {
        acb_view() = {};
        reset_acb_run();
        reset_adj_state();
        reset_map_state();
        comm::reset_state();
        configuration::reset_state();
    }
    static const ADJ_Row_Shown& Shown(int k) { return adj_state().Rows[size_t(k - 1)]; }
    std::vector<std::string> prompts_;
    // The page's side, heard while the test lives.
    QObject page_;
};

// The group string by cylinder count, its groups one by one, and the gauge's maximum:
// (pause + sampling ticks) x (2c + 2) + 3 x default ticks, c the count of "+".
TEST_F(ADJ_Run_Test, Groups_And_Gauge)
{
    struct Row {
        int inject_num;
        const char* order;
        std::vector<std::string> groups;
        int maximum;
    };
    const Row rows[] = {
        {4, "1+2+3+4", {"1", "2", "3", "4"}, 16 * 8 + 15},
        {3, "1+2+3+4", {"1", "2", "3", "4"}, 16 * 8 + 15},
        {5, "1+2+3+4+5", {"1", "2", "3", "4", "5"}, 16 * 10 + 15},
        {6, "1+2+3+4+5+6", {"1", "2", "3", "4", "5", "6"}, 16 * 12 + 15},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.inject_num);
        configuration::state().Configuration.Inject_Num = row.inject_num;
        acb_run().ACB_Order = "14+25+36";
        ADJ_Prepare_Progress();
        EXPECT_EQ(acb_run().ACB_Order, row.order);
        EXPECT_EQ(acb_gauge().Maximum, row.maximum);
        EXPECT_EQ(acb_gauge().Progress, 0);
        acb_run().ACB_Order_Pos = 0;
        for (const std::string& group : row.groups) {
            acb_correction().ACB_Out_Of_Range = 1;
            EXPECT_FALSE(ADJ_Cond_Groups_Done());
            EXPECT_EQ(acb_run().ACB_Group, group);
            EXPECT_EQ(acb_correction().ACB_Out_Of_Range, 0);
        }
        EXPECT_TRUE(ADJ_Cond_Groups_Done());
        EXPECT_TRUE(ADJ_Cond_Groups_Done());
    }
    // Eight injectors: the order stays as it was (the run cannot start there).
    configuration::state().Configuration.Inject_Num = 8;
    acb_run().ACB_Order = "15+26+37+48";
    ADJ_Prepare_Progress();
    EXPECT_EQ(acb_run().ACB_Order, "15+26+37+48");
}

TEST_F(ADJ_Run_Test, Marks_Follow_The_Groups_First_Cylinder)
{
    struct Row {
        int op;
        bool petrol, gas;
    };
    acb_run().ACB_Group = "3";
    const Row rows[] = {{104, true, false}, {102, false, true}, {104, true, false}, {101, true, false},
                        {103, false, false}, {102, false, true}, {101, false, false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.op);
        ADJ_Op_Mark_Phase(row.op);
        EXPECT_EQ(Shown(3).Petrol_Marked, row.petrol);
        EXPECT_EQ(Shown(3).Gas_Marked, row.gas);
        EXPECT_FALSE(Shown(2).Petrol_Marked || Shown(2).Gas_Marked || Shown(4).Petrol_Marked);
        EXPECT_EQ(acb_run().M.ACB_Step_Wait, 0);
    }
    // No group: nothing is marked.
    acb_run().ACB_Group.clear();
    ADJ_Op_Mark_Phase(104);
    EXPECT_FALSE(Shown(3).Petrol_Marked);
}

// Without a link the transmit asks nothing, and the step still waits for the write's end.
TEST_F(ADJ_Run_Test, Clear_And_Set_Steps)
{
    ACB_Tick_Table();
    map_state().ADJ_Factors = {150, 140, 130, 120, 110, 100, 90, 80};
    adj_data().ADJ_Gas_Averages[1] = 300;
    ADJ_Op_Clear_Factors();
    EXPECT_EQ(acb_run().ACB_Pause_Ticks, 6);
    EXPECT_EQ(acb_run().ACB_Stabil_Ticks, 10);
    EXPECT_EQ(acb_run().ACB_Sample_Hold, 1);
    EXPECT_EQ(map_state().ADJ_Factors, (std::array<uint8_t, 8>{128, 128, 128, 128, 128, 128, 128, 128}));
    EXPECT_EQ(adj_data().ADJ_Gas_Averages[1], 0);
    EXPECT_EQ(Shown(2).Gas_Text, "0.00");
    ASSERT_FALSE(prompts_.empty());
    EXPECT_EQ(prompts_.back(), "Please wait. Realize clear injectors factor.");
    EXPECT_EQ(acb_run().M.ACB_Step_Wait, 1);
    EXPECT_EQ(acb_run().ACB_Transmit_Wait, 5);
    EXPECT_EQ(comm::state().Request_Code, 0);

    acb_run().M.ACB_Step_Wait = 0;
    acb_run().ACB_Sample_Hold = 0;
    ADJ_Op_Set_Factors();
    EXPECT_EQ(acb_run().ACB_Sample_Hold, 1);
    EXPECT_EQ(prompts_.back(), "Please wait. Realize settings inject, factor.");
    EXPECT_EQ(acb_run().M.ACB_Step_Wait, 1);

    ADJ_Op_Completion();
    EXPECT_EQ(acb_run().ACB_Final_Prompt, "Inject adjustment successfully completed.");

    ADJ_Op_Reset_Progress();
    EXPECT_EQ(acb_gauge().Maximum, 5);
    EXPECT_EQ(acb_gauge().Progress, 0);
}

TEST_F(ADJ_Run_Test, End_Of_The_Run)
{
    state().ACB_Run_Flag = 1;
    ACB_Set_Start_Button(true);
    ADJ_Mark_Row(2, true, false);
    bool enabled = false;
    std::string caption;
    QObject listening;
    QObject::connect(&tools::tools_events(), &tools::Tools_Events::ADJ_Controls_Restored, &listening,
                     [&] { enabled = true; });
    QObject::connect(&tools::tools_events(), &tools::Tools_Events::ACB_Start_Caption_Set, &listening,
                     [&](const std::string& key) { caption = key; });
    ADJ_Op_End();
    EXPECT_EQ(state().ACB_Run_Flag, 0);
    EXPECT_FALSE(ACB_Start_Down());
    EXPECT_EQ(comm::block_state().ACB_Running, 0);
    EXPECT_FALSE(Shown(2).Petrol_Marked);
    EXPECT_TRUE(enabled);
    EXPECT_EQ(caption, "Button_ACB_Start");
    EXPECT_EQ(acb_run().M.ACB_Step_Wait, 1);
}

// The rows' texts at each live reply while Start is down: the petrol average while on petrol;
// on gas the gas average and the factor from both sums.
TEST_F(ADJ_Run_Test, Sample_Texts)
{
    ACB_Run_State& r = acb_run();
    r.ACB_Group = "2";
    r.ACB_Petrol_Mode = 1;
    r.ACB_Petrol_Sum = 30000;  // 10 x 3000 us
    r.ACB_Petrol_Count = 10;
    ADJ_Live_Sample_Texts();
    EXPECT_EQ(Shown(2).Petrol_Text, "");  // Start is up: nothing
    ACB_Set_Start_Button(true);
    ADJ_Live_Sample_Texts();
    EXPECT_EQ(Shown(2).Petrol_Text, "3.00");
    r.ACB_Petrol_Mode = 0;
    r.ACB_Gas_Sum = 30300;  // 10 x 3030 us: r = 1.01, 104 %
    r.ACB_Gas_Count = 10;
    ADJ_Live_Sample_Texts();
    EXPECT_EQ(Shown(2).Gas_Text, "3.03");
    EXPECT_EQ(Shown(2).Factor_Text, "1.04");
    EXPECT_EQ(map_state().ADJ_Factors[1], 133);
    // Before the first gas sample the factor is the neutral 100 %.
    r.ACB_Group = "4";
    r.ACB_Gas_Sum = 0;
    r.ACB_Gas_Count = 0;
    ADJ_Live_Sample_Texts();
    EXPECT_EQ(map_state().ADJ_Factors[3], 128);
    EXPECT_EQ(Shown(4).Factor_Text, "1.00");
    // A group without a cylinder digit shows nothing.
    r.ACB_Group = "x";
    r.ACB_Petrol_Mode = 1;
    ADJ_Live_Sample_Texts();
    EXPECT_EQ(Shown(1).Petrol_Text, "");
}

} // namespace
