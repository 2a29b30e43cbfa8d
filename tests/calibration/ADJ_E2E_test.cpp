// The injector factors between the real main window, offscreen, and the fake controller over a
// pseudo-terminal, in both protocols: Receive shows the controller's factors on the rows, Transmit
// writes the rows' factors (the older generation with its gauge of six steps).
#include "core/Settings_Class.h"
#include "link/Block_Sequencer.h"
#include "link/Link_State.h"
#include "model/ADJ_Data.h"
#include "model/Calibration_Map.h"
#include "model/Calibration_Run_State.h"
#include "program/TForm_OstrelGAS.h"
#include "support/Live_Program_Rig.h"
#include "support/Program_Windows.h"
#include "tools/calibration/ACB_Script.h"
#include "tools/calibration/ACB_Steps.h"
#include "tools/calibration/ADJ_Factors.h"
#include "tools/configuration/CFG_Editors.h"
#include "windows/calibration/ADJ_Panel.h"
#include "windows/calibration/TabSheet_AutoCalibration.h"

#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <mutex>
#include <tuple>
#include <vector>
#include <string>

using namespace test_support;

namespace {

struct Protocol_Case {
    const char* name;
    Fake_Generation generation;
    const char* version;
};

class ADJ_E2E : public Live_Program_Rig, public ::testing::WithParamInterface<Protocol_Case> {
protected:
    void Start_Linked()
    {
        const Engine_State engine = Idle_Engine(800, 4);
        if (GetParam().generation == Fake_Generation::Block)
            ASSERT_NO_FATAL_FAILURE(Start_Block(engine, GetParam().version));
        else
            ASSERT_NO_FATAL_FAILURE(Start(engine));
        ASSERT_NE(test_support::Adjustment_Panel(), nullptr);
        ASSERT_EQ(calibration::adj_data().ADJ_Row_Count, 4);
    }
    bool Block() const { return GetParam().generation == Fake_Generation::Block; }
    std::array<uint8_t, 8> Controller_Factors()
    {
        if (block)
            return fake->With_Lock([&] { return block->Factors; });
        return list->Factors();
    }
    void Set_Controller_Factors(const std::array<uint8_t, 8>& f)
    {
        if (block)
            fake->With_Lock([&] { block->Factors = f; });
        else
            list->Set_Factors(f);
    }
    static QPushButton* Button(const char* name)
    {
        QWidget* page = test_support::Main_Window()->TabSheet_AutoCalibration->PageControl_ACB->widget(1);
        return page->findChild<QPushButton*>(name);
    }
    static calibration::ADJ_Row& Row(int k) { return test_support::Adjustment_Panel()->Rows[size_t(k - 1)]; }
    static int Factor(int k) { return calibration::map_state().ADJ_Factors[size_t(k - 1)]; }
};

TEST_P(ADJ_E2E, Receive_Shows_The_Controllers_Factors)
{
    ASSERT_NO_FATAL_FAILURE(Start_Linked());
    Set_Controller_Factors({120, 130, 140, 150, 160, 170, 180, 190});
    QPushButton* receive = Button("Button_ACB_Test_Receiv");
    ASSERT_NE(receive, nullptr);
    ASSERT_TRUE(receive->isEnabled());
    QTest::mouseClick(receive, Qt::LeftButton);
    ASSERT_TRUE(Wait_Polling());
    // Four cylinders: four factors come, and the rows show them (factor / 128, two decimals).
    for (const auto& [k, factor, text, position] :
         {std::tuple{1, 120, "0.94", 94}, std::tuple{2, 130, "1.02", 102}, std::tuple{3, 140, "1.09", 109},
          std::tuple{4, 150, "1.17", 117}}) {
        SCOPED_TRACE(k);
        EXPECT_EQ(Factor(k), factor);
        EXPECT_EQ(Row(k).Factor_Text->text(), text);
        EXPECT_EQ(Row(k).Factor_UpDown->value(), position);
    }
    EXPECT_EQ(Factor(5), 128);
}

TEST_P(ADJ_E2E, Transmit_Writes_The_Rows_Factors)
{
    ASSERT_NO_FATAL_FAILURE(Start_Linked());
    const std::array<uint8_t, 8> before = Controller_Factors();
    // By hand: 95 % is Trunc(95 * 1.28 + 0.5) = 122, 104 % 133, 120 % 154; "C" 128.
    Row(1).Factor_UpDown->setValue(95);
    Row(2).Factor_UpDown->setValue(104);
    Row(3).Factor_UpDown->setValue(90);
    QTest::mouseClick(Row(3).Reset_Button, Qt::LeftButton);
    Row(4).Factor_UpDown->setValue(120);
    const int writes = list ? list->Write_Counts()['s'] : 0;
    QPushButton* transmit = Button("Button_ACB_Test_Transmitt");
    ASSERT_NE(transmit, nullptr);
    QTest::mouseClick(transmit, Qt::LeftButton);
    // The older generation's write shows its six steps on the gauge; the newer reports its own.
    const configuration::Control_State& gauge = configuration::Ctl("Gauge_Transmit");
    EXPECT_EQ(gauge.Visible, Block());
    if (Block()) {
        EXPECT_EQ(gauge.Max, 6);
    }
    ASSERT_TRUE(Wait_Polling());
    const std::array<uint8_t, 8> after = Controller_Factors();
    EXPECT_EQ(after[0], 122);
    EXPECT_EQ(after[1], 133);
    EXPECT_EQ(after[2], 128);
    EXPECT_EQ(after[3], 154);
    // Cylinders 5 and 6 travel in the third pair, which four cylinders do not send.
    EXPECT_EQ(after[4], before[4]);
    EXPECT_EQ(after[5], before[5]);
    if (list) {
        EXPECT_EQ(list->Write_Counts()['s'], writes + 1);
        EXPECT_EQ(list->Write_Counts()['u'], 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Protocols, ADJ_E2E,
                         ::testing::Values(Protocol_Case{"List", Fake_Generation::List, "4.50"},
                                           Protocol_Case{"Block", Fake_Generation::Block, "2.30"}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- the adjustment run ----

// The map the fake holds lies on the engine's true relation (gas = 1000 us + 1.2 x petrol), so a
// cylinder whose injector flows F runs on gas with the fuel of F x p + 1000 (F - 1) / 1.2 us of
// petrol at petrol time p, and the petrol computer settles where 3p + that = 4 x 4005 us:
//   F = 1.05: p = 15978.33 / 4.05 = 3945.27, reported 3945: (800 x 3945 - 599 x 4005) / 8010 = 94.51 %,
//             94, factor Trunc(94 x 1.28 + 0.5) = 120, "0.94";
//   F = 0.95: p = 16061.67 / 3.95 = 4066.25, reported 4066: 106.59 %, 106, factor 136, "1.06";
//   F = 1.00: 4005, 100 %, factor 128.
// The engine's petrol times wobble by 1 us from reply to reply; an average may come out 1 us short,
// which none of these results feels.
class ADJ_Run_E2E : public Live_Program_Rig {
protected:
    std::mutex events_mutex;
    std::vector<std::string> events;  // "F" + the factors written, "G" + the cylinders forced, "P"
    Fake_Map rig_map{};

    void Start_Run_Rig()
    {
        ASSERT_NO_FATAL_FAILURE(Start(Idle_Engine(800, 4)));
        Fake_Map map{};
        for (size_t i = 0; i < map.size(); ++i) {
            map[i].Petrol = uint16_t(2500 * i);
            map[i].Gas = uint16_t(1000 + 3000 * i);  // 1000 + 1.2 x 2500 i
        }
        list->Set_Map(map);
        rig_map = map;
        Simulated_Engine engine;
        engine.Flow = {1.00, 1.05, 0.95, 1.00, 1, 1, 1, 1};
        engine.Need_Us = 4005;
        list->Start_Simulation(engine);
        list->On_Request = [this](const Bytes& r) { Record(r); };
        // 100 ms an exchange for the tick table: default 5 ticks, pause 3, sampling 6.
        shell::Settings().Delay_Compensation = 90;
        shell::Settings().ADJ_Pause = 300;
        shell::Settings().ADJ_Stabil_Time = 600;
        shell::TForm_OstrelGAS* w = test_support::Main_Window();
        w->PageControl_OstrelGAS->setCurrentWidget(w->TabSheet_AutoCalibration);
        w->TabSheet_AutoCalibration->PageControl_ACB->setCurrentIndex(1);
        ASSERT_TRUE(Wait_Polling());
    }
    void Record(const Bytes& r)
    {
        if (r.size() < 4)
            return;
        std::string e;
        if (r[1] == '"') {
            const uint8_t forced = uint8_t((r[3] >> 4) | (r[2] & 0xF0));
            if ((r[3] & 0x0F) == 4 && forced)
                for (int c = 1; c <= 8; ++c)
                    if (forced & (1u << (c - 1)))
                        e += (e.empty() ? "G" : "") + std::to_string(c);
        } else if (r[1] >= '2' && r[1] <= '4') {
            for (size_t i = 2; i + 3 < r.size(); i += 3)
                if (r[i] == 's' || r[i] == 't')
                    e += (e.empty() ? "F" : " ") + std::to_string(r[i + 1]) + " " + std::to_string(r[i + 2]);
        }
        if (e.empty())
            return;
        std::lock_guard<std::mutex> lock(events_mutex);
        events.push_back(e);
    }
    std::vector<std::string> Events()
    {
        std::lock_guard<std::mutex> lock(events_mutex);
        return events;
    }
    // The page's Start button, pressed down or released.
    static void Press_Start(bool down)
    {
        auto* start = test_support::Main_Window()->findChild<QPushButton*>("Button_ACB_StartStop");
        ASSERT_NE(start, nullptr);
        ASSERT_TRUE(start->isEnabled());
        ASSERT_NE(start->isChecked(), down);
        QTest::mouseClick(start, Qt::LeftButton);
    }
    static bool Running() { return calibration::state().ACB_Run_Flag != 0; }
    static QString Prompt()
    {
        return test_support::Main_Window()->TabSheet_AutoCalibration->Label_ACB_Prompt->text();
    }
    static calibration::ADJ_Row& Row(int k) { return test_support::Adjustment_Panel()->Rows[size_t(k - 1)]; }

    // A run from Start to its end: the 128s first, one cylinder at a time on gas, then one write
    // of the measured factors; the rows show what was measured. With `watch_marks`, a row is seen
    // marked while its cylinder is measured.
    void Run_And_Expect_The_Measured_Factors(bool watch_marks)
    {
        {
            std::lock_guard<std::mutex> lock(events_mutex);
            events.clear();
        }
        list->Set_Factors({140, 140, 140, 140, 131, 132, 133, 134});
        ASSERT_NO_FATAL_FAILURE(Press_Start(true));
        ASSERT_TRUE(Running());
        if (watch_marks) {
            ASSERT_TRUE(Wait_Until([] { return calibration::adj_state().Rows[1].Gas_Marked; }, 30000));
            EXPECT_FALSE(calibration::adj_state().Rows[0].Gas_Marked);
        }
        ASSERT_TRUE(Wait_Until([] { return !Running(); }, 60000)) << Prompt().toStdString();
        EXPECT_EQ(Events(), (std::vector<std::string>{"F128 128 128 128", "G1", "G2", "G3", "G4", "F128 120 136 128"}));
        const std::array<uint8_t, 8> expected = {128, 120, 136, 128, 131, 132, 133, 134};
        EXPECT_EQ(list->Factors(), expected);
        for (const auto& [k, petrol, gas, factor] :
             {std::tuple{1, "4.00", "4.00", "1.00"}, std::tuple{2, "4.00", "3.94", "0.94"},
              std::tuple{3, "4.00", "4.06", "1.06"}, std::tuple{4, "4.00", "4.00", "1.00"}}) {
            SCOPED_TRACE(k);
            EXPECT_EQ(Row(k).Petrol_Text->text(), petrol);
            EXPECT_EQ(Row(k).Gas_Text->text(), gas);
            EXPECT_EQ(Row(k).Factor_Text->text(), factor);
            EXPECT_FALSE(calibration::adj_state().Rows[size_t(k - 1)].Petrol_Marked);
            EXPECT_FALSE(calibration::adj_state().Rows[size_t(k - 1)].Gas_Marked);
        }
        EXPECT_EQ(Prompt(), "Inject adjustment successfully completed.");
        EXPECT_EQ(comm::block_state().ACB_Running, 0);
        EXPECT_EQ(list->Engine().Forced(), 0);
        ASSERT_TRUE(Wait_Polling());
    }
};

TEST_F(ADJ_Run_E2E, A_Run_Measures_Each_Cylinder_And_Writes_Its_Factors)
{
    ASSERT_NO_FATAL_FAILURE(Start_Run_Rig());
    ASSERT_NO_FATAL_FAILURE(Run_And_Expect_The_Measured_Factors(true));
}

// Each run walks the cylinders from the first, whatever ran before it on the page: an adjustment
// to its end, or an auto-calibration (one stage of all four cylinders, stopped once the stage has
// begun). The stop puts back the map the program read at connection, before the rig gave the fake
// its own; the fake gets the rig's map again, so the cylinders measure as in the first run.
TEST_F(ADJ_Run_E2E, A_Second_Run_And_A_Run_After_An_Auto_Calibration_Measure_Again)
{
    ASSERT_NO_FATAL_FAILURE(Start_Run_Rig());
    ASSERT_NO_FATAL_FAILURE(Run_And_Expect_The_Measured_Factors(false));
    {
        SCOPED_TRACE("a second run");
        ASSERT_NO_FATAL_FAILURE(Run_And_Expect_The_Measured_Factors(false));
    }
    shell::Settings_Class& s = shell::Settings();
    s.ACB_SCR_Type = calibration::ACB_Another;
    s.ACB_Script_Order = "1234";
    for (size_t i = 0; i < 6; ++i)
        s.ACB_Steps[i] = {300, 600, 60};
    s.ACB_Default_CLB = 0;
    s.ACB_Animate = 0;
    QTabWidget* pages = test_support::Main_Window()->TabSheet_AutoCalibration->PageControl_ACB;
    pages->setCurrentIndex(0);
    ASSERT_NO_FATAL_FAILURE(Press_Start(true));
    ASSERT_TRUE(Wait_Until([] { return calibration::acb_run().ACB_Stage == 1; }, 30000));
    ASSERT_NO_FATAL_FAILURE(Press_Start(false));
    ASSERT_TRUE(Wait_Until([] { return !Running(); }, 30000));
    EXPECT_EQ(Prompt(), "Autocalibration stopped.");
    ASSERT_TRUE(Wait_Polling());
    list->Set_Map(rig_map);
    ASSERT_TRUE(Wait_Polling());
    pages->setCurrentIndex(1);
    SCOPED_TRACE("after an auto-calibration");
    ASSERT_NO_FATAL_FAILURE(Run_And_Expect_The_Measured_Factors(false));
}

// A car file whose name the controller does not hold yet: the first write of the run puts the car
// number in front of the 128s, and the 128s still follow it (with Save_Load_Data on, as by
// default, the configuration write that follows a car number outside a run would stop after the
// configuration set during one).
TEST_F(ADJ_Run_E2E, A_New_Car_Number_Goes_Before_The_128s_And_They_Still_Follow)
{
    ASSERT_NO_FATAL_FAILURE(Start_Run_Rig());
    ASSERT_EQ(shell::Settings().Save_Load_Data, 1);
    shell::Settings().CFG_File_Name = "KR77.cfg";
    list->Set_Factors({140, 140, 140, 140, 131, 132, 133, 134});
    ASSERT_NO_FATAL_FAILURE(Press_Start(true));
    ASSERT_TRUE(Wait_Until([] { return calibration::adj_state().Rows[0].Gas_Marked; }, 30000));
    const std::vector<std::string> e = Events();
    ASSERT_FALSE(e.empty());
    EXPECT_EQ(e.front(), "F128 128 128 128");
    const std::array<uint8_t, 8> number = list->Car_Number();
    EXPECT_EQ(std::string(number.begin(), number.begin() + 4), "KR77");
    EXPECT_EQ(list->Factors()[0], 128);
    EXPECT_EQ(list->Factors()[1], 128);
    ASSERT_NO_FATAL_FAILURE(Press_Start(false));
    ASSERT_TRUE(Wait_Until([] { return !Running(); }, 30000));
}

// A stop sends no final factors: the controller keeps the 128s, the rows what was measured.
TEST_F(ADJ_Run_E2E, A_Stop_Mid_Run_Sends_No_Final_Factors)
{
    ASSERT_NO_FATAL_FAILURE(Start_Run_Rig());
    ASSERT_NO_FATAL_FAILURE(Press_Start(true));
    ASSERT_TRUE(Wait_Until([] { return calibration::acb_run().ACB_Group == "3"; }, 30000));
    ASSERT_NO_FATAL_FAILURE(Press_Start(false));
    ASSERT_TRUE(Wait_Until([] { return !Running(); }, 30000));
    ASSERT_TRUE(Wait_Polling());
    const std::vector<std::string> e = Events();
    ASSERT_FALSE(e.empty());
    EXPECT_EQ(e.front(), "F128 128 128 128");
    EXPECT_EQ(std::count_if(e.begin(), e.end(), [](const std::string& s) { return s[0] == 'F'; }), 1);
    EXPECT_EQ(list->Factors()[1], 128);
    EXPECT_EQ(Row(2).Factor_Text->text(), "0.94");
    EXPECT_EQ(Prompt(), "Adjustment stopped.");
    EXPECT_EQ(list->Engine().Forced(), 0);
}

// The engine stops: its running bit drops with the pulses, the live pass puts Start up and the
// run ends as a stop, with no final factors.
TEST_F(ADJ_Run_E2E, The_Engine_Stopping_Stops_The_Run)
{
    ASSERT_NO_FATAL_FAILURE(Start_Run_Rig());
    ASSERT_NO_FATAL_FAILURE(Press_Start(true));
    ASSERT_TRUE(Wait_Until([] { return calibration::acb_run().ACB_Group == "2"; }, 30000));
    list->Change_Engine([](Fake_Engine& e) { e.Set_Rpm(0); });
    ASSERT_TRUE(Wait_Until([] { return !Running(); }, 30000));
    EXPECT_EQ(Prompt(), "Adjustment stopped.");
    EXPECT_FALSE(calibration::ACB_Start_Down());
    const std::vector<std::string> e = Events();
    EXPECT_EQ(std::count_if(e.begin(), e.end(), [](const std::string& s) { return s[0] == 'F'; }), 1);
}

// The link goes mid-run: the page says so, and no final factors are written.
TEST_F(ADJ_Run_E2E, The_Link_Lost_Mid_Run)
{
    ASSERT_NO_FATAL_FAILURE(Start_Run_Rig());
    ASSERT_NO_FATAL_FAILURE(Press_Start(true));
    ASSERT_TRUE(Wait_Until([] { return calibration::acb_run().ACB_Group == "2"; }, 30000));
    list->On_Request = [](const Bytes&) {};
    fake->Stop();
    ASSERT_TRUE(Wait_Until([] { return comm::state().Link_Up_Flag == 0; }, 30000));
    EXPECT_EQ(Prompt(), "Adjustment failed. No connection with ECU.");
    const std::vector<std::string> e = Events();
    EXPECT_EQ(std::count_if(e.begin(), e.end(), [](const std::string& s) { return s[0] == 'F'; }), 1);
    EXPECT_EQ(calibration::map_state().ADJ_Factors[2], 128);
}

} // namespace
