// The simulator window in the program as it starts, offscreen and without a controller: the
// sliders' frames reach the live pass once each and show on the General page, the sweep steps by
// its timer's handler, and the window's close and keys do what they stand for.
//
// Worked setting: the linear temperature table with 10 tenths a code (code i is i - 40 degrees),
// no corrections (every influence 0), four cylinders, averaging off, and the map
//   petrol 0, 2000, 5000, 10000, 15000, 20000 µs -> gas 500, 2500, 6500, 13000, 19000, 24000 µs.
#include "core/Param_File.h"
#include "core/Settings_Class.h"
#include "link/Link_Services.h"
#include "link/Link_State.h"
#include "link/Live_Data.h"
#include "model/Calibration_Map.h"
#include "model/Configuration_State.h"
#include "program/TForm_OstrelGAS.h"
#include "program/Ui_Windows.h"
#include "support/Live_Program_Rig.h"
#include "support/Pty_Pair.h"
#include "support/Screen_Start.h"
#include "support/Temperature_Table.h"
#include "tools/calibration/CLB_Draw.h"
#include "windows/link/TForm_Sim.h"
#include "windows/calibration/TabSheet_Calibration.h"
#include "windows/monitoring/TabSheet_General.h"
#include "windows/shell/TabSheet_Settings.h"
#include "support/Live_Participant_Seam.h"
#include "support/Program_Windows.h"
#include "tools/monitoring/Live_Pass.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <optional>

using namespace test_support;

namespace {

class Simulator_Window : public ::testing::Test, public Live_Program {
protected:
    int passes = 0;
    std::optional<test_support::Live_Participant_Seam> counting;

    void SetUp() override
    {
        Begin();
        shell::Create_All_Windows();
        shell::Settings().GEN_Averaging = 0;
        auto& cfg = configuration::state().Configuration;
        cfg.Inject_Num = 4;
        cfg.Inject_Range = 32;
        cfg.Sup_Temp_Gas = 40;
        cfg.Sup_Diff_Press = 10;
        cfg.Sup_Coll_Press = 10;
        cfg.Sup_Lambda = 50;
        cfg.Inf_Temp_Gas = cfg.Inf_Diff_Press = cfg.Inf_Coll_Press = cfg.Inf_Lambda = 0;
        cfg.Sensor_OFF = 0;
        cfg.Lambda_Divisor = 1;
        cfg.Pressure_1_Bar = 1000;
        Use_Linear_Temperature_Table(10);
        calibration::CLB_Map& m = calibration::map_state().Map;
        m.CLB_Point_Count = 5;
        m.CLB_Petrol_Points = {0, 2000, 5000, 10000, 15000, 20000, 0, 0, 0};
        m.CLB_Gas_Points = {500, 2500, 6500, 13000, 19000, 24000, 0, 0, 0};
        test_support::Main_Window()->PageControl_OstrelGAS->setCurrentIndex(0);
        // Every live pass counted where the pages do their part, the program's own work kept.
        counting.emplace(monitoring::Live_Pass_Turn - 1, [this](comm::Live_Step step) {
            if (step == comm::Live_Step::Displays)
                ++passes;
        });
    }
    void TearDown() override
    {
        counting.reset();
        End();
    }

    static shell::TabSheet_Settings& Settings_Page() { return *test_support::Settings_Page(); }
    static comm::TForm_Sim& Sim() { return *test_support::Sim_Window(); }
    static const comm::Live_Values& Live() { return comm::live_decoder().Values; }
    static std::string Text(const QLabel* l) { return l->text().toStdString(); }

    // The Settings page's box ticked as the fitter does it.
    void Switch_On()
    {
        Settings_Page().CheckBox_Sim->click();
        ASSERT_TRUE(comm::live_pass_settings().Sim_Checked);
        ASSERT_TRUE(Sim().isVisible());
    }
    std::string Ini() const
    {
        return dir.Path(test_support::Settings_File_Name());
    }
};

// The common petrol slider moves the six cylinders and decodes one frame; a single cylinder's
// slider decodes one too. The General page's rows show the frame: petrol 3502 µs lies on the
// segment 2000..5000, (3502 - 2000) x 4/3 + 2500 = 4502.67, so 4502 µs of gas on gas.
TEST_F(Simulator_Window, Sliders_Decode_Once_Each_And_Feed_The_General_Page)
{
    ASSERT_NO_FATAL_FAILURE(Switch_On());
    comm::TForm_Sim& sim = Sim();
    // Automat after start; the work-mode button steps the simulated controller to gas.
    auto& general = *test_support::General_Page();
    general.Button_WorkModeClick();
    EXPECT_EQ(comm::state().Work_State, comm::Work_Gas);

    passes = 0;
    sim.TrackBar_Sim_Petrol->setValue(3502);
    EXPECT_EQ(passes, 1) << "one frame for the common slider, not seven";
    for (QSlider* s : sim.TrackBar_Sim_Fors)
        EXPECT_EQ(s->value(), 3502);
    EXPECT_EQ(comm::state().Firmware_Version, 160);
    for (int n = 0; n < 4; ++n) {
        EXPECT_EQ(Live().Live_Petrol_Times[size_t(n)], 3502) << n;
        EXPECT_EQ(Live().Live_Gas_Times[size_t(n)], 4502) << n;
    }
    EXPECT_EQ(Live().Live_Gas_Time, 4502);
    EXPECT_EQ(sim.Edit_Sim_Petrol->text(), "3.502");
    EXPECT_EQ(sim.Edit_Sim_Fors[5]->text(), "3.502");
    const auto& row = general.Rows[0];
    EXPECT_EQ(Text(row.Petrol_Gas_Row_Label), "3.50");
    EXPECT_EQ(Text(row.Gas_Row_Label), "4.50");

    passes = 0;
    sim.TrackBar_Sim_Fors[1]->setValue(8000);
    EXPECT_EQ(passes, 1);
    // 8000 on the segment 5000..10000 with slope 1.3: 3000 x 1.3 + 6500 = 10400.
    EXPECT_EQ(Live().Live_Gas_Times[1], 10400);
    EXPECT_EQ(Text(general.Rows[1].Gas_Row_Label), "10.40");

    // The other sliders through the live values: period 6000 is 5000 rpm; code 90 is 50 degrees.
    sim.TrackBar_Sim_RPM->setValue(6000);
    sim.TrackBar_Sim_T_Gas->setValue(90);
    sim.TrackBar_Sim_T_Inside->setValue(100);
    sim.TrackBar_Sim_power->setValue(700);
    EXPECT_EQ(Live().Live_RPM, 5000);
    EXPECT_EQ(Live().Live_Temp_Gas, 500);
    EXPECT_EQ(Live().Live_Temp_Inside, 600);
    EXPECT_EQ(Live().Live_Power, 1400);
    EXPECT_EQ(sim.Edit_Sim_RPM->text(), "5000");
    EXPECT_EQ(sim.Edit_Sim_T_Gas->text(), "50");
    EXPECT_EQ(sim.Edit_Sim_T_Inside->text(), "60");
    EXPECT_EQ(sim.Edit_Sim_power->text(), "14");
    // The General page's value panels show them.
    const std::pair<const char*, const char*> panels[] = {{"Panel_GEN_RPM", "5000"},
                                                          {"Panel_GEN_TempGas", "50.0"},
                                                          {"Panel_GEN_TempInside", "60.0"},
                                                          {"Panel_GEN_Power", "14.00"}};
    for (const auto& [name, text] : panels) {
        const QLabel* panel = general.Value_Panel(name);
        ASSERT_NE(panel, nullptr) << name;
        EXPECT_EQ(Text(panel), text) << name;
    }

    // Petrol: the gas times go to 0 and stay so on the next page shown (it refreshes the frame).
    general.Button_WorkModeClick();
    EXPECT_EQ(comm::state().Work_State, comm::Work_Petrol);
    EXPECT_EQ(Live().Live_Gas_Times[0], 0);
    passes = 0;
    test_support::Main_Window()->PageControl_OstrelGAS->setCurrentIndex(6);
    EXPECT_EQ(passes, 2) << "the simulator's refresh and the page's own pass";
    EXPECT_EQ(Live().Live_Petrol_Times[0], 3502);
    EXPECT_EQ(comm::state().Work_State, comm::Work_Petrol);
}

// Switched on, every correction comes from the sliders as the switch-on sets them, each at its
// support: manifold 1.0 bar (code 204 reads 100 hundredths), reducer 2.0 bar (code 409, the
// difference 205 reads 100), gas 40 degrees (code 80). Every factor is 1, so the gas time is the
// map's: 500 µs at petrol 0, and 4502 µs at 3502 µs. A manifold factor taken from a frame that
// still held 0 would be (100 - 0) x 2.0 / 100 + 1 = 3: 1500 and 13507 µs. Again after a second
// switch-on, where the sliders are already in place.
TEST_F(Simulator_Window, Switch_On_Gives_The_Maps_Gas_Times_At_The_Supports)
{
    auto& cfg = configuration::state().Configuration;
    cfg.Inf_Coll_Press = 20;
    cfg.Inf_Diff_Press = 10;
    cfg.Inf_Temp_Gas = 10;
    cfg.GP_Pressure = 5;
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        ASSERT_NO_FATAL_FAILURE(Switch_On());
        comm::TForm_Sim& sim = Sim();
        ASSERT_NE(comm::state().Work_State, comm::Work_Petrol);
        EXPECT_EQ(sim.TrackBar_Sim_PressCollect->value(), 204);
        EXPECT_EQ(sim.TrackBar_Sim_PressVap->value(), 409);
        EXPECT_EQ(sim.TrackBar_Sim_T_Gas->value(), 80);
        EXPECT_EQ(Live().Live_Gas_Times[0], 500);
        sim.TrackBar_Sim_Petrol->setValue(3502);
        for (int n = 0; n < 4; ++n)
            EXPECT_EQ(Live().Live_Gas_Times[size_t(n)], 4502) << n;
        Settings_Page().CheckBox_Sim->click();
        ASSERT_FALSE(comm::live_pass_settings().Sim_Checked);
    }
}

// Auto: the sweep starts from 0 at the pace of Speed and moves Step at every tick of its timer;
// without Back it starts again from 0 after the top, with Back it turns at both ends. Junk typed
// into the two edits leaves their up-downs' values, numbers out of range are held in 10..1000.
TEST_F(Simulator_Window, The_Sweep_Wraps_Or_Bounces)
{
    ASSERT_NO_FATAL_FAILURE(Switch_On());
    comm::TForm_Sim& sim = Sim();
    sim.TrackBar_Sim_Petrol->setValue(7000);
    sim.Edit_Sim_Speed->setText("fast");
    sim.Edit_Sim_Step->setText("5000");
    sim.CheckBox_Sim_Back->setChecked(false);
    sim.CheckBox_Sim_Auto->click();
    ASSERT_TRUE(sim.Timer_Sim_Auto_Fors.isActive());
    EXPECT_EQ(sim.Timer_Sim_Auto_Fors.interval(), 50);
    EXPECT_EQ(sim.TrackBar_Sim_Petrol->value(), 0);

    sim.TrackBar_Sim_Petrol->setValue(18500);
    const int wrap[] = {19500, 20000, 0, 1000};
    for (int expected : wrap) {
        passes = 0;
        sim.Timer_Sim_Auto_ForsTimer();
        EXPECT_EQ(sim.TrackBar_Sim_Petrol->value(), expected);
        EXPECT_EQ(passes, 1);
        EXPECT_EQ(Live().Live_Petrol_Times[0], expected);
    }

    sim.CheckBox_Sim_Back->setChecked(true);
    sim.Edit_Sim_Step->setText("700");
    sim.Edit_Sim_Speed->setText("3");
    sim.TrackBar_Sim_Petrol->setValue(19000);
    const int bounce[] = {19700, 20000, 19300, 18600};
    for (int expected : bounce) {
        sim.Timer_Sim_Auto_ForsTimer();
        EXPECT_EQ(sim.TrackBar_Sim_Petrol->value(), expected);
    }
    EXPECT_EQ(sim.Timer_Sim_Auto_Fors.interval(), 10) << "a new pace from the next step";
    sim.TrackBar_Sim_Petrol->setValue(1000);
    const int turn[] = {300, 0, 700};
    for (int expected : turn) {
        sim.Timer_Sim_Auto_ForsTimer();
        EXPECT_EQ(sim.TrackBar_Sim_Petrol->value(), expected);
    }

    sim.CheckBox_Sim_Auto->click();
    EXPECT_FALSE(sim.Timer_Sim_Auto_Fors.isActive());
    // Switching the simulator on again starts without the sweep.
    sim.CheckBox_Sim_Auto->click();
    ASSERT_TRUE(sim.Timer_Sim_Auto_Fors.isActive());
    sim.Reset_Simulator();
    EXPECT_FALSE(sim.CheckBox_Sim_Auto->isChecked());
    EXPECT_FALSE(sim.Timer_Sim_Auto_Fors.isActive());
}

// Closing the window unticks the main window's box (the live data leave the simulator), stops the
// sweep and brings the Calibration page back from its map view.
TEST_F(Simulator_Window, Closing_Gives_The_Map_View_Back)
{
    ASSERT_NO_FATAL_FAILURE(Switch_On());
    comm::TForm_Sim& sim = Sim();
    auto& clb = *test_support::Calibration_Page();
    ASSERT_TRUE(clb.Button_CLB_Mapa->isEnabled()) << "the box enables the map button";
    clb.Button_CLB_Mapa->click();
    ASSERT_TRUE(clb.Button_CLB_Mapa->isChecked());
    ASSERT_TRUE(clb.Panel_Map->isVisibleTo(&clb));
    sim.CheckBox_Sim_Auto->click();
    ASSERT_TRUE(sim.Timer_Sim_Auto_Fors.isActive());

    sim.close();
    EXPECT_FALSE(sim.isVisible());
    EXPECT_FALSE(Settings_Page().CheckBox_Sim->isChecked());
    EXPECT_FALSE(comm::live_pass_settings().Sim_Checked);
    EXPECT_FALSE(sim.Timer_Sim_Auto_Fors.isActive());
    EXPECT_FALSE(clb.Button_CLB_Mapa->isChecked());
    EXPECT_FALSE(clb.Panel_Map->isVisibleTo(&clb));
    EXPECT_FALSE(calibration::chart_state().Map_View);

    // Esc does not hide the window behind the box's back.
    ASSERT_NO_FATAL_FAILURE(Switch_On());
    QTest::keyClick(&sim, Qt::Key_Escape);
    EXPECT_TRUE(sim.isVisible());
    EXPECT_TRUE(Settings_Page().CheckBox_Sim->isChecked());
}

// "F" maximises the main window and returns it to normal; F10 runs the shutdown with the
// simulator open: the port closes and the settings are written; the real exit after it runs the
// shutdown again without harm.
TEST_F(Simulator_Window, Keys_Maximise_And_Shut_Down)
{
    ASSERT_NO_FATAL_FAILURE(Switch_On());
    comm::TForm_Sim& sim = Sim();
    test_support::Main_Window()->show();
    const struct {
        Qt::WindowStates from, to;
    } states[] = {{Qt::WindowNoState, Qt::WindowMaximized}, {Qt::WindowMaximized, Qt::WindowNoState},
                  {Qt::WindowMinimized, Qt::WindowNoState}};
    for (const auto& s : states) {
        test_support::Main_Window()->setWindowState(s.from);
        QTest::keyClick(&sim, Qt::Key_F);
        EXPECT_EQ(test_support::Main_Window()->windowState(), s.to) << int(s.from);
    }

    Pty_Pair pty;
    ASSERT_TRUE(pty.Ok());
    shell::Settings().Port_Name = pty.Slave_Path();
    shell::Settings().Save_by_Closed = 1;
    shell::Settings().Reply_Delay = 85;
    comm::Set_Port_Name(pty.Slave_Path());
    ASSERT_TRUE(comm::Open_Port());
    ASSERT_TRUE(comm::Port_Connected());

    QTest::keyClick(&sim, Qt::Key_F10);
    EXPECT_FALSE(comm::Port_Connected());
    EXPECT_EQ(comm::state().Port_Open_Flag, 0);
    EXPECT_TRUE(sim.isVisible()) << "the shutdown leaves the windows open";
    shell::Param_File_Class first;
    ASSERT_TRUE(first.Load(Ini()));
    ASSERT_TRUE(first.Find("Reply_Delay"));
    EXPECT_EQ(first.Param_Value, "85");
    const size_t keys = first.Line_Count();

    test_support::Main_Window()->FormDestroy();
    EXPECT_FALSE(comm::Port_Connected());
    shell::Param_File_Class second;
    ASSERT_TRUE(second.Load(Ini()));
    EXPECT_EQ(second.Line_Count(), keys);
    ASSERT_TRUE(second.Find("Reply_Delay"));
    EXPECT_EQ(second.Param_Value, "85");
}

// A damaged model set directly (divisor 0, every support 0, a map with equal and falling petrol
// points): every slider through its range, on gas, and the gas times stay within 0 .. 32000 µs.
TEST_F(Simulator_Window, Damaged_Settings_Keep_The_Gas_Times_In_Their_Limits)
{
    auto& cfg = configuration::state().Configuration;
    cfg.Lambda_Divisor = 0;
    cfg.Sup_Temp_Gas = cfg.Sup_Diff_Press = cfg.Sup_Coll_Press = cfg.Sup_Lambda = 0;
    cfg.Inf_Temp_Gas = cfg.Inf_Diff_Press = cfg.Inf_Coll_Press = cfg.Inf_Lambda = 90;
    calibration::CLB_Map& m = calibration::map_state().Map;
    m.CLB_Petrol_Points = {0, 4000, 4000, 3000, 3000, 1000, 0, 0, 0};
    m.CLB_Gas_Points = {0, 30000, 100, 32000, 0, 65000, 0, 0, 0};
    ASSERT_NO_FATAL_FAILURE(Switch_On());
    comm::TForm_Sim& sim = Sim();
    test_support::General_Page()->Button_WorkModeClick();
    ASSERT_EQ(comm::state().Work_State, comm::Work_Gas);
    for (QSlider* s : {sim.TrackBar_Sim_RPM, sim.TrackBar_Sim_T_Gas, sim.TrackBar_Sim_T_Vap, sim.TrackBar_Sim_PressVap,
                       sim.TrackBar_Sim_PressCollect, sim.TrackBar_Sim_Liambda, sim.TrackBar_Sim_Petrol})
        for (int v : {s->minimum(), (s->minimum() + s->maximum()) / 2, s->maximum(), s->minimum() + 1}) {
            s->setValue(v);
            for (int n = 0; n < 4; ++n) {
                ASSERT_GE(Live().Live_Gas_Times[size_t(n)], 0) << s->objectName().toStdString() << " " << v;
                ASSERT_LE(Live().Live_Gas_Times[size_t(n)], 32000) << s->objectName().toStdString() << " " << v;
            }
        }
    sim.Button_Sim_ApplyClick();
    EXPECT_EQ(comm::state().Firmware_Version, 160);
}

} // namespace
