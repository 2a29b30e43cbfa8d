// The General page end to end: the program wired as it starts, its windows offscreen, the real
// port component, and the fake controller's live engine on a pseudo-terminal, both generations.
// The page's buttons reach the engine once each; the idle run on petrol, then on gas, fills the
// means until "=" is offered, and pressing it leaves the controller holding the moved map.
#include "core/OstrelMSG_Class.h"
#include "core/Settings_Class.h"
#include "core/Shell_State.h"
#include "link/Link_Services.h"
#include "link/Link_State.h"
#include "link/List_Link.h"
#include "link/Live_Data.h"
#include "model/Calibration_Map.h"
#include "model/Configuration_State.h"
#include "program/Program_State.h"
#include "program/TForm_OstrelGAS.h"
#include "program/Ui_Windows.h"
#include "support/Live_Program_Rig.h"
#include "windows/monitoring/TabSheet_General.h"
#include "support/Live_Participant_Seam.h"
#include "support/Program_Windows.h"
#include "tools/monitoring/Live_Pass.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>

using namespace test_support;

namespace {

Fake_Identity Block_Identity()
{
    Fake_Identity id;
    id.Generation = Fake_Generation::Block;
    id.Name = "Kelvor";
    id.Version = "2.30";
    return id;
}

class General_Page_E2E : public ::testing::TestWithParam<Fake_Generation>, public Live_Program {
protected:
    void SetUp() override { Begin(); }
    void TearDown() override { End(); }

    bool Block() const { return GetParam() == Fake_Generation::Block; }
    static monitoring::TabSheet_General& Page() { return *test_support::General_Page(); }
    static QTabWidget& Tabs() { return *test_support::Main_Window()->PageControl_OstrelGAS; }

    // Block: 2.30, the layout below 4.00; List: 4.50, the layout from 4.00; four cylinders. The
    // engine runs `idle` (or the fixed live bytes without one); averaging over 4 replies.
    void Start(const Idle_Settings* idle)
    {
        Fake_Identity id = Block() ? Block_Identity() : List_Identity();
        id.Live_Length = uint8_t(Fake_Live_Length(Block() ? 230 : 450));
        ASSERT_NO_FATAL_FAILURE(Start_Fake(
            id,
            [&](Fake_List& l) {
                if (idle)
                    l.Start_Idle_Run(*idle);
            },
            [&](Fake_Block& b) {
                if (idle)
                    b.Start_Idle_Run(*idle);
            }));
        shell::Create_All_Windows();
        ASSERT_NE(test_support::General_Page(), nullptr);
        Use_Linear_Temperature_Table(1);
        shell::Settings().Reply_Delay = 10;
        monitoring::TabSheet_General& p = Page();
        if (!p.CheckBox_GEN_Averaging->isChecked())
            p.Button_GEN_Averaging_Petrol_Gas->click();
        ASSERT_TRUE(p.CheckBox_GEN_Averaging->isChecked());
        p.UpDown_GEN_Averaging->setValue(4);
        ASSERT_EQ(shell::Settings().GEN_Averaging_Num, 4);
        ASSERT_NO_FATAL_FAILURE(Connect());
        ASSERT_EQ(configuration::state().Configuration.Inject_Num, 4);
    }
};

// "*" forces the four cylinders once and its release releases once; "Inject manual" shows the red
// overlay, locks every other page and the work-mode button, and puts the controller's
// injector-set mode on with one release frame; up again, all comes back.
TEST_P(General_Page_E2E, Gas_Buttons_And_The_Injector_Set_Mode_Reach_The_Engine_Once)
{
    Idle_Settings idle;
    idle.Petrol_Replies = 1000000;  // petrol all along
    idle.Petrol_Wobble_Us = 1;
    if (!Block())
        idle.Idle_Point = 2;
    ASSERT_NO_FATAL_FAILURE(Start(&idle));
    monitoring::TabSheet_General& p = Page();
    ASSERT_TRUE(p.Button_Gas_Fors_All->isEnabled()) << "the link enables the gas buttons";
    EXPECT_TRUE(p.Button_Gas_Fors[3]->isEnabled());
    EXPECT_FALSE(p.Button_Gas_Fors[4]->isEnabled()) << "four cylinders";

    p.Button_Gas_Fors_All->click();
    ASSERT_TRUE(Wait_Until([&] { return Controller_Engine().Forces() == 1; }, 5000));
    ASSERT_TRUE(Wait_Polling());
    ASSERT_TRUE(Wait_Polling());
    Fake_Engine e = Controller_Engine();
    EXPECT_EQ(e.Forces(), 1);
    EXPECT_EQ(e.Releases(), 0);
    EXPECT_EQ(e.Forced(), 0x0F);
    for (int k = 0; k < 4; ++k)
        EXPECT_TRUE(p.Button_Gas_Fors[size_t(k)]->isChecked()) << k;
    const auto& flags = comm::live_decoder().Values.Injector_On_Flags;
    EXPECT_TRUE(flags[0] && flags[1] && flags[2] && flags[3]) << "the forced injectors come back in the replies";

    p.Button_Gas_Fors_All->click();
    ASSERT_TRUE(Wait_Until([&] { return Controller_Engine().Releases() == 1; }, 5000));
    ASSERT_TRUE(Wait_Polling());
    e = Controller_Engine();
    EXPECT_EQ(e.Forces(), 1);
    EXPECT_EQ(e.Releases(), 1);
    EXPECT_EQ(e.Forced(), 0);
    EXPECT_FALSE(p.Button_Gas_Fors[0]->isChecked());

    QTabWidget& tabs = Tabs();
    p.Button_GEN_Inject_Set->click();
    ASSERT_NE(p.Inject_Set_Overlay, nullptr);
    EXPECT_FALSE(p.Inject_Set_Overlay->isHidden());
    EXPECT_EQ(p.Inject_Set_Overlay->palette().color(QPalette::Window), QColor(Qt::red));
    EXPECT_EQ(p.Inject_Set_Overlay->findChild<QLabel*>()->text(), "Injection adjustment");
    for (int i = 1; i < tabs.count(); ++i)
        EXPECT_FALSE(tabs.isTabEnabled(i)) << i;
    EXPECT_TRUE(tabs.isTabEnabled(0));
    EXPECT_FALSE(p.Button_WorkMode->isEnabled());
    EXPECT_TRUE(p.Panel_GEN_Petrol_Injectors->isHidden());
    ASSERT_TRUE(Wait_Until([&] { return Controller_Engine().State.Inject_Set; }, 5000));
    ASSERT_TRUE(Wait_Polling());
    e = Controller_Engine();
    EXPECT_EQ(e.Releases(), 2);
    EXPECT_EQ(e.Forces(), 1);
    EXPECT_TRUE(p.Button_GEN_Inject_Set->isChecked()) << "the controller's mode bit keeps the button down";
    EXPECT_NE(p.Inject_Set_Overlay, nullptr);

    p.Button_GEN_Inject_Set->click();
    EXPECT_EQ(p.Inject_Set_Overlay, nullptr);
    for (int i = 1; i < tabs.count(); ++i)
        EXPECT_TRUE(tabs.isTabEnabled(i)) << i;
    EXPECT_TRUE(p.Button_WorkMode->isEnabled());
    EXPECT_FALSE(p.Panel_GEN_Petrol_Injectors->isHidden());
    ASSERT_TRUE(Wait_Until([&] { return !Controller_Engine().State.Inject_Set; }, 5000));
    ASSERT_TRUE(Wait_Polling());
    e = Controller_Engine();
    EXPECT_EQ(e.Releases(), 3);
    EXPECT_EQ(e.Forces(), 1);
    EXPECT_EQ(e.Mode_Changes(), 0);
}

// Block: idle point 1 (petrol 2000, gas 2100): petrol 2.00 ms, then gas 2.10 ms with petrol 2.30.
// List: point 2 marked (petrol 2200, gas 2000): petrol 2.20, then gas 2.00 with petrol 2.50.
// Four cylinders: d = 4 * 230 - 4 * 200 = 4 * 250 - 4 * 220 = 120 hundredths, added as microseconds
// to the idle point and the one below it. The Calibration page shows, then the General page again;
// the controller's petrol on gas gives back the 120 us.
TEST_P(General_Page_E2E, The_Idle_Run_Offers_The_Correction_And_The_Controller_Keeps_The_Moved_Map)
{
    Idle_Settings idle;
    idle.Petrol_Replies = 12;
    idle.Petrol_Wobble_Us = 1;  // never taken for a fuel cut-off; the texts keep their hundredths
    if (!Block())
        idle.Idle_Point = 2;
    ASSERT_NO_FATAL_FAILURE(Start(&idle));
    monitoring::TabSheet_General& p = Page();
    const int point = Block() ? 1 : 2;
    // The fake's own tables: Block point i gas 1000 + 1100 i; List point i gas 1000 + 500 i.
    auto table_gas = [&](int i) { return Block() ? 1000 + 1100 * i : 1000 + 500 * i; };
    const char* petrol = Block() ? "2.00" : "2.20";
    const char* on_gas = Block() ? "2.30" : "2.50";
    const char* gas = Block() ? "2.10" : "2.00";
    const char* on_gas_after = Block() ? "2.18" : "2.38";

    EXPECT_FALSE(p.Button_GEN_Idle_Run_Correction->isEnabled());
    ASSERT_TRUE(Wait_Until([&] { return p.Button_GEN_Idle_Run_Correction->isEnabled(); }, 30000))
        << "not offered; petrol " << p.Rows[0].Petrol_Row_Label->text().toStdString() << ", on gas "
        << p.Rows[0].Petrol_Gas_Row_Label->text().toStdString();
    EXPECT_EQ(comm::state().Work_State, comm::Work_Gas);
    EXPECT_FALSE(p.Timer_AVR_Blink.isActive()) << "offered only once the blink has ended";
    for (int n = 0; n < 4; ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(p.Rows[size_t(n)].Petrol_Row_Label->text(), petrol);
        EXPECT_EQ(p.Rows[size_t(n)].Petrol_Gas_Row_Label->text(), on_gas);
        EXPECT_EQ(p.Rows[size_t(n)].Gas_Row_Label->text(), gas);
    }
    EXPECT_EQ(p.Idle_Correction_Difference(), 120);
    for (int i = 0; i <= point + 1; ++i)
        EXPECT_EQ(Controller_Map()[size_t(i)].Gas, table_gas(i)) << "nothing written yet, point " << i;

    p.Button_GEN_Idle_Run_Correction->click();
    EXPECT_FALSE(p.Button_GEN_Idle_Run_Correction->isEnabled());
    EXPECT_EQ(Tabs().currentIndex(), 2);
    for (int n = 0; n < 4; ++n)
        EXPECT_EQ(p.Rows[size_t(n)].Petrol_Row_Label->text(), "0.00") << "the petrol means start again";
    ASSERT_TRUE(Wait_Until([&] { return Controller_Map()[size_t(point)].Gas == table_gas(point) + 120; }, 10000));
    ASSERT_TRUE(Wait_Polling());
    const Fake_Map now = Controller_Map();
    const int points = calibration::map_state().Map.CLB_Point_Count;
    ASSERT_GT(points, point);
    for (int i = 0; i <= points; ++i) {
        const bool moved = i == point || i == point - 1;
        EXPECT_EQ(now[size_t(i)].Gas, table_gas(i) + (moved ? 120 : 0)) << "point " << i;
    }
    // Back on the General page after its delayed event; the next means show the shorter petrol.
    ASSERT_TRUE(Wait_Until([&] { return Tabs().currentIndex() == 0; }, 8000));
    EXPECT_TRUE(Wait_Until([&] { return p.Rows[0].Petrol_Gas_Row_Label->text() == on_gas_after; }, 10000))
        << p.Rows[0].Petrol_Gas_Row_Label->text().toStdString() << ", petrol now "
        << comm::live_decoder().Values.Live_Petrol_Times[0];
}

// A short petrol pulse in the live data puts its warning in the status list; the warning goes once
// the page's 10 s timer runs out without another.
TEST_P(General_Page_E2E, A_Short_Petrol_Pulse_Is_Reported_Until_The_Pages_Timer_Runs_Out)
{
    ASSERT_NO_FATAL_FAILURE(Start(nullptr));
    monitoring::TabSheet_General& p = Page();
    configuration::state().Configuration.Petrol_Filter_ON = 0;
    const auto listed = [] {
        int count = 0;
        const shell::OstrelMSG_Class& m = *shell::Status_Messages;
        for (int i = 0; i < std::min<int>(m.Msg_Count, shell::OstrelMSG_Class::Capacity); ++i)
            count += m.Msg_Text[size_t(i)] == "Short impulse 0.8 ms";
        return count;
    };
    // 800 microseconds on the first cylinder, 3 ms on the others; then 3 ms on all.
    Engine_State s = Idle_Engine(800, 4);
    s.Petrol = {800, 3000, 3000, 3000, 0, 0, 0, 0};
    Play(s);
    ASSERT_TRUE(Wait_Until([&] { return listed() == 1; }, 5000));
    EXPECT_TRUE(p.Timer_Short_Pulse.isActive());
    EXPECT_EQ(p.Timer_Short_Pulse.interval(), 10000);
    EXPECT_EQ(p.Timer_Short_Pulse.parent(), &p);

    s.Petrol[0] = 3000;
    Play(s);
    ASSERT_TRUE(Wait_Polling());
    ASSERT_TRUE(Wait_Polling());
    EXPECT_EQ(listed(), 1) << "the warning stays while its timer runs";
    EXPECT_TRUE(p.Timer_Short_Pulse.isActive());
    p.Timer_Short_PulseTimer();
    EXPECT_EQ(listed(), 0);
    EXPECT_FALSE(p.Timer_Short_Pulse.isActive());
}

// Bad live frames through the whole program, the diagram on: unknown work states (0, 0x30, 0x70),
// level modes 3 and 255, timings 0 and 0xFFFFFFFF, a 1 us cycle, times 0 and 65535. After every
// pass each bar stays inside its panel; "=" is never offered and neither the controller's map nor
// the program's changes.
TEST_P(General_Page_E2E, Bad_Live_Frames_Stay_Inside_The_Page_And_Leave_The_Map_Alone)
{
    ASSERT_NO_FATAL_FAILURE(Start(nullptr));
    monitoring::TabSheet_General& p = Page();
    p.Button_GEN_Injection_Diagram->click();
    ASSERT_TRUE(p.Button_GEN_Injection_Diagram->isChecked());
    const Fake_Map controller_map = Controller_Map();
    const calibration::CLB_Map program_map = calibration::map_state().Map;

    int passes = 0, outside = 0, offered = 0;
    // Each pass seen once the pages have done their part.
    std::optional<test_support::Live_Participant_Seam> watch;
    watch.emplace(monitoring::Live_Pass_Turn + 1, [&](comm::Live_Step s) {
        if (s != comm::Live_Step::Displays)
            return;
        ++passes;
        offered += p.Button_GEN_Idle_Run_Correction->isEnabled();
        for (int n = 0; n < p.Inject_Row_Count; ++n) {
            const monitoring::Inject_Row& r = p.Rows[size_t(n)];
            outside += !p.Panel_GEN_Petrol_Injectors->rect().contains(r.Petrol_Row_Gauge->geometry());
            outside += !p.Panel_GEN_Gas_Injectors->rect().contains(r.Gas_Row_Gauge->geometry());
        }
    });

    std::vector<Script_Step> steps;
    for (uint8_t work : {uint8_t(0x00), uint8_t(0x30), uint8_t(0x70), Work_Gas, Work_Petrol})
        for (uint8_t mode : {uint8_t(3), uint8_t(255)})
            for (int kind = 0; kind < 3; ++kind) {
                // 0: all zero; 1: all at their top; 2: a cycle of 1 us with the longest pulses.
                const bool high = kind > 0;
                Engine_State s = Idle_Engine(800, 4);
                s.Work = work;
                s.Level_Mode = mode;
                s.Timings.fill(kind == 1 ? 0xFFFFFFFFu : kind == 2 ? 0xFFFFu : 0u);
                if (kind == 2)
                    s.Timings[0] = 1;
                s.Petrol.fill(high ? 65535 : 0);
                s.Gas.fill(high ? 65535 : 0);
                s.Injectors_On = high ? 0xFF : 0;
                steps.push_back({s, 2});
            }
    const int replies = Live_Replies();
    Play(steps);
    ASSERT_TRUE(Wait_Until([&] { return Live_Replies() >= replies + int(steps.size()) * 2 + 2; }, 20000));
    ASSERT_TRUE(Wait_Polling());
    watch.reset();

    EXPECT_GE(passes, int(steps.size()) * 2);
    EXPECT_EQ(outside, 0);
    EXPECT_EQ(offered, 0);
    EXPECT_EQ(p.Inject_Row_Count, 4);
    const Fake_Map now = Controller_Map();
    for (size_t i = 0; i < now.size(); ++i) {
        EXPECT_EQ(now[i].Gas, controller_map[i].Gas) << i;
        EXPECT_EQ(now[i].Petrol, controller_map[i].Petrol) << i;
    }
    EXPECT_EQ(calibration::map_state().Map.CLB_Gas_Points, program_map.CLB_Gas_Points);
    EXPECT_EQ(calibration::map_state().Map.CLB_Petrol_Points, program_map.CLB_Petrol_Points);
}

INSTANTIATE_TEST_SUITE_P(Both, General_Page_E2E, ::testing::Values(Fake_Generation::Block, Fake_Generation::List),
                         [](const auto& info) { return info.param == Fake_Generation::Block ? "Block" : "List"; });

} // namespace
