// The simulator meeting a real controller: the program as it starts, its windows offscreen, the
// real port component and the fake controller of either generation on a pseudo-terminal. While the
// simulator runs, the live values are its own; once the controller is identified the simulator is
// closed, its box waits, and the live data are read in the controller's own version again (both
// fakes run a version from 4.00, whose words come low byte first, so a pass still reading them as
// the simulator's 1.60 would show wrong values).
#include "link/Link.h"
#include "link/Link_State.h"
#include "link/Live_Data.h"
#include "program/Ui_Windows.h"
#include "support/Live_Program_Rig.h"
#include "support/Program_Windows.h"
#include "windows/link/TForm_Sim.h"
#include "windows/calibration/TabSheet_Calibration.h"
#include "windows/shell/TabSheet_Settings.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QSlider>

#include <gtest/gtest.h>

using namespace test_support;

namespace {

class Simulator_E2E : public ::testing::TestWithParam<Fake_Generation>, public Live_Program {
protected:
    void SetUp() override { Begin(); }
    void TearDown() override { End(); }
};

TEST_P(Simulator_E2E, A_Controller_Ends_The_Simulator_And_Its_Version_Holds)
{
    // 2500 rpm is the period 12000 (0x2EE0); on the wire E0 2E. Read high byte first it would be
    // 57390, 522 rpm.
    Engine_State engine;
    engine.Rpm = 2500;
    engine.Work = Work_Gas;
    engine.Petrol = {3100, 3100, 3100, 3100, 0, 0, 0, 0};
    const bool block_generation = GetParam() == Fake_Generation::Block;
    Fake_Identity id = block_generation ? Block_Identity() : List_Identity("4.50");
    if (block_generation)
        id.Version = "4.00";
    const int version = block_generation ? 400 : 450;
    id.Live_Length = uint8_t(Fake_Live_Length(version));
    ASSERT_NO_FATAL_FAILURE(Start_Fake(
        id, [&](Fake_List& l) { l.Play({{engine, 1}}); }, [&](Fake_Block& b) { b.Play({{engine, 1}}); }));
    shell::Create_All_Windows();
    Use_Linear_Temperature_Table(1);
    shell::Settings().Reply_Delay = 10;

    // The simulator runs first: period 6000 is 5000 rpm.
    shell::TabSheet_Settings& page = *test_support::Settings_Page();
    comm::TForm_Sim& sim = *test_support::Sim_Window();
    page.CheckBox_Sim->click();
    ASSERT_TRUE(sim.isVisible());
    sim.TrackBar_Sim_RPM->setValue(6000);
    EXPECT_EQ(comm::live_decoder().Values.Live_RPM, 5000);
    EXPECT_EQ(comm::state().Firmware_Version, 160);
    // The map view, which the box offers without a controller, is down when the controller comes.
    auto& clb = *test_support::Calibration_Page();
    clb.Button_CLB_Mapa->click();
    ASSERT_TRUE(clb.Button_CLB_Mapa->isChecked());

    ASSERT_NO_FATAL_FAILURE(Connect());
    // Closing the simulator gave the map view back without cutting the link's first read short.
    EXPECT_FALSE(clb.Button_CLB_Mapa->isChecked());
    EXPECT_GE(Answered('$'), 1) << "the configuration is read";
    EXPECT_GE(Answered('%'), 1) << "the map is read";
    EXPECT_FALSE(sim.isVisible());
    EXPECT_FALSE(page.CheckBox_Sim->isChecked());
    EXPECT_FALSE(page.CheckBox_Sim->isEnabled());
    EXPECT_FALSE(page.Label_Sim->isEnabled());
    EXPECT_FALSE(comm::live_pass_settings().Sim_Checked);
    EXPECT_FALSE(sim.Timer_Sim_Auto_Fors.isActive());
    EXPECT_EQ(comm::state().Firmware_Version, version);
    const comm::Live_Values& v = comm::live_decoder().Values;
    EXPECT_EQ(v.Live_RPM, 2500);
    EXPECT_EQ(v.Live_Petrol_Times[0], 3100);
    EXPECT_EQ(comm::state().Work_State, comm::Work_Gas);

    // The link lost: the box is offered again, unticked.
    fake->Go_Silent(true);
    comm::Link::Active()->Timer_ConnectTimer();
    EXPECT_EQ(comm::state().Link_Up_Flag, 0);
    EXPECT_TRUE(page.CheckBox_Sim->isEnabled());
    EXPECT_TRUE(page.Label_Sim->isEnabled());
    EXPECT_FALSE(sim.isVisible());
}

INSTANTIATE_TEST_SUITE_P(Generations, Simulator_E2E, ::testing::Values(Fake_Generation::List, Fake_Generation::Block),
                         [](const auto& info) { return info.param == Fake_Generation::Block ? "Block" : "List"; });

} // namespace
