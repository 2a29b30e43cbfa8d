// The SL model's view end to end: the program as it starts, its windows offscreen, the real port
// component and, on one pseudo-terminal, an SL controller (firmware 1.58) that is then replaced
// by an older-generation controller (2.30) on the same port path.
//
// Both engines report the fake's idle run: vaporizer pressure code 350 and collector code 94 with
// Pressure_1_Bar 1315 (1315 x 0.2046 = 269.049 codes a bar; the 2.30 controller has no gas-accident
// scaling): 350 x 100 / 269.049 = 130.09 -> 130 hundredths, 94 x 100 / 269.049 = 34.94 -> 35, the
// differential 130 - 35 = 95; gas temperature code 700 reads 300 tenths, inside 620 reads 220,
// vaporizer 1000 reads 600.
#include "link/Link.h"
#include "link/Link_State.h"
#include "link/Live_Data.h"
#include "support/Live_Program_Rig.h"
#include "support/Program_Windows.h"
#include "windows/calibration/TabSheet_Calibration.h"
#include "windows/monitoring/TabSheet_General.h"
#include "windows/monitoring/TabSheet_Oscilloscope.h"

#include <QFrame>
#include <QGroupBox>
#include <QPushButton>

#include <gtest/gtest.h>

#include <memory>

using namespace test_support;

namespace {

class SL_View_E2E : public Live_Program_Rig {
protected:
    std::unique_ptr<Fake_Block> older;
    Fake_Identity older_id = Block_Identity();

    // The SL controller answers; the older one waits on the same line, registered but silent
    // while the line's controller is of the newer generation.
    void Start_SL_With_Older_Waiting()
    {
        const Engine_State idle = Idle_Engine(800, 4);
        Fake_Identity sl = List_Identity("1.58", "KelvorSL");
        sl.Live_Length = uint8_t(Fake_Live_Length(158));
        fake = std::make_unique<Fake_Controller>(sl);
        ASSERT_TRUE(fake->Ok());
        list = std::make_unique<Fake_List>(sl);
        list->Play({{idle, 1}});
        fake->Register(0x17, list->Protocol());
        older_id.Live_Length = uint8_t(Fake_Live_Length(230));
        older = std::make_unique<Fake_Block>(older_id);
        older->Play({{idle, 1}});
        fake->Register(0x35, older->Protocol(*fake));
        fake->Start();
        ASSERT_NO_FATAL_FAILURE(Link_Program());
    }

    // The fitter plugs the older controller in: the newer generation's requests go unanswered, and
    // the watchdog (its handler called) starts identification again.
    void Swap_To_Older()
    {
        fake->Set_Identity(older_id);
        block = std::move(older);
        comm::Link::Active()->Timer_ConnectTimer();
        ASSERT_TRUE(Wait_Until(
            [] {
                const comm::State& s = comm::state();
                return s.Firmware_Version == 230 && s.Link_Up_Flag && s.Initial_Read_Flag == 0 && s.Request_Code == 0;
            },
            10000))
            << "the older controller was not linked";
        ASSERT_TRUE(Wait_Polling());
    }

    static bool Shown(QWidget* w) { return w && !w->isHidden(); }
};

TEST_F(SL_View_E2E, An_Older_Controller_After_An_SL_One_Gets_Its_Pressures_Back)
{
    ASSERT_NO_FATAL_FAILURE(Start_SL_With_Older_Waiting());
    auto& clb = *test_support::Calibration_Page();
    auto& osc = *test_support::Oscilloscope_Page();
    const comm::Live_Values& v = comm::live_decoder().Values;

    // The SL controller: no pressure sensors, so neither their values nor their panels.
    EXPECT_EQ(comm::state().Firmware_Version, 158);
    EXPECT_EQ(comm::state().SL_Model_Flag, 1);
    EXPECT_EQ(v.Live_Press_Vap, 0);
    EXPECT_EQ(v.Live_Press_Coll, 0);
    EXPECT_EQ(v.Live_Temp_Gas, 0);
    EXPECT_EQ(v.Live_Temp_Vap, 600);
    EXPECT_FALSE(Shown(clb.Panel_CLB_Pressure_Panel));
    EXPECT_TRUE(Shown(clb.Panel_CLB_TempVap_Panel));
    EXPECT_FALSE(clb.Button_CLB_Mapa->isEnabled());
    EXPECT_FALSE(osc.GroupBox_OSC_Pressure->isEnabled());

    ASSERT_NO_FATAL_FAILURE(Swap_To_Older());
    EXPECT_EQ(comm::state().SL_Model_Flag, 0);
    EXPECT_EQ(v.Live_Press_Vap, 130);
    EXPECT_EQ(v.Live_Press_Coll, 35);
    EXPECT_EQ(v.Live_Press_Diff, 95);
    EXPECT_EQ(v.Live_Temp_Gas, 300);
    EXPECT_EQ(v.Live_Temp_Inside, 220);
    EXPECT_EQ(v.Live_Temp_Vap, 600);
    EXPECT_TRUE(Shown(clb.Panel_CLB_Pressure_Panel));
    EXPECT_TRUE(Shown(clb.Panel_CLB_TempGas_Panel));
    EXPECT_TRUE(Shown(clb.Panel_CLB_TempVap_Panel));
    EXPECT_TRUE(clb.Button_CLB_Mapa->isEnabled());
    EXPECT_TRUE(osc.GroupBox_OSC_Pressure->isEnabled());
    // The General page's panels, where the page holds them.
    if (auto* g = test_support::General_Page()) {
        if (QWidget* p = g->findChild<QWidget*>("Panel_GEN_Pressure_Panel")) {
            EXPECT_TRUE(Shown(p));
        }
        if (QWidget* p = g->findChild<QWidget*>("Panel_GEN_Temp_SL_Panel")) {
            EXPECT_FALSE(Shown(p));
        }
    }
}

} // namespace
