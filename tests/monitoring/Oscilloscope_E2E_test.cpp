// The Oscilloscope page live against the fake controller over a pseudo-terminal, with the real
// port component and the program's wiring: the engine speed changes at every reply, and each reply
// adds exactly one point to the first set, in the order the fake sent them.
#include "core/Settings_Class.h"
#include "core/Shell_State.h"
#include "link/Link.h"
#include "link/Link_Protocols.h"
#include "link/Link_State.h"
#include "link/List_Link.h"
#include "link/Live_Data.h"
#include "model/Calibration_Map.h"
#include "model/Configuration_Services.h"
#include "model/Configuration_State.h"
#include "program/Served_Windows.h"
#include "program/Wiring.h"
#include "support/Fake_List.h"
#include "support/Qt_Wait.h"
#include "support/Temperature_Table.h"
#include "tools/monitoring/Oscilloscope.h"
#include "windows/monitoring/Live_Pass_Pages.h"
#include "windows/monitoring/TabSheet_Oscilloscope.h"

#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

using namespace test_support;

namespace {

// Speeds_Oscilloscope_E2E that 30000000 divides, so the period the fake sends decodes back to the same speed.
constexpr int Speeds_Oscilloscope_E2E[] = {1000, 2000, 3000, 4000, 5000, 6000};
// Their y over 8000 rpm in 255 pixels: 255 - trunc(rpm x 255 / 8000).
constexpr int Speed_Y[] = {224, 192, 160, 128, 96, 64};

class Oscilloscope_E2E : public ::testing::Test {
protected:
    void SetUp() override
    {
        comm::reset_state();
        comm::reset_link_bindings();
        comm::reset_block_state();
        comm::reset_list_state();
        calibration::reset_map_state();
        comm::reset_live_decoder();
        shell::reset_state();
        shell::Reset_Settings();
        monitoring::Reset_OSC_Scope();
        program::Wire_Program();
        shell::Settings().Reply_Delay = 10;
        shell::Settings().Save_Load_Data = 0;
        shell::Settings().CFG_File_Name = "";
        shell::Settings().OSC_Step_Grid = 1;  // 100 ms: eleven points a view
        shell::Settings().OSC_View_RPM = 1;
        configuration::reset_state();
        configuration::Init_Configuration();
        Use_Linear_Temperature_Table(1);

        page = std::make_unique<monitoring::TabSheet_Oscilloscope>();
        program::Served().Oscilloscope = page.get();
        page->resize(775, 465);
        page->Init_Oscilloscope();
        // The page stands alone: it takes the turns the wiring gives the main window's page.
        osc_turns = monitoring::Take_OSC_Turns([p = QPointer<monitoring::TabSheet_Oscilloscope>(page.get())] { return p.data(); });

        Fake_Identity id;
        id.Generation = Fake_Generation::List;
        id.Version = "4.50";
        id.Live_Length = uint8_t(Fake_Live_Length(450));
        id.Name = "Celvaro4";
        id.Config_Length = 128;
        id.Injector_Length = 4;
        fake = std::make_unique<Fake_Controller>(id);
        ASSERT_TRUE(fake->Ok());
        list = std::make_unique<Fake_List>(id);
        std::vector<Script_Step> steps;
        for (int n = 0; n < 2000; ++n)
            steps.push_back({Idle_Engine(Speeds_Oscilloscope_E2E[n % 6], 4), 1});
        list->Play(std::move(steps));
        fake->Register(0x17, list->Protocol());
        fake->Start();

        link = std::make_unique<comm::Link>();
        comm::Install_List_Protocol(*link);
        link->ComPort.Set_Port_Name(fake->Port_Path());
        link->ComPort.Open_Port();
        ASSERT_EQ(comm::state().Port_Open_Flag, 1);
        const int before = list->Frames('#');
        ASSERT_TRUE(Wait_Until([&] { return list->Frames('#') >= before + 2; }, 8000)) << "no live polling";
    }
    void TearDown() override
    {
        link.reset();
        comm::Remove_List_Protocol();
        fake.reset();
        for (const QMetaObject::Connection& c : osc_turns)
            QObject::disconnect(c);
        page.reset();
        monitoring::Reset_OSC_Scope();
        comm::reset_link_bindings();
        comm::reset_block_state();
        comm::reset_list_state();
        calibration::reset_map_state();
        comm::reset_live_decoder();
        comm::reset_temperature_source();
        program::Wire_Program();
    }

    std::unique_ptr<monitoring::TabSheet_Oscilloscope> page;
    std::vector<QMetaObject::Connection> osc_turns;
    std::unique_ptr<Fake_Controller> fake;
    std::unique_ptr<Fake_List> list;
    std::unique_ptr<comm::Link> link;
};

int Speed_Index(int y)
{
    const auto* at = std::find(std::begin(Speed_Y), std::end(Speed_Y), y);
    return at == std::end(Speed_Y) ? -1 : int(at - std::begin(Speed_Y));
}

TEST_F(Oscilloscope_E2E, Every_Reply_Adds_One_Point_In_The_Order_Sent)
{
    // Nothing is drawn while Start is up.
    const int idle_from = list->Frames('#');
    ASSERT_TRUE(Wait_Until([&] { return list->Frames('#') >= idle_from + 2; }, 5000));
    EXPECT_EQ(monitoring::osc_scope().Point_Index, -1);

    page->Button_OSC_StartStop->click();
    ASSERT_EQ(monitoring::osc_scope().Point_Index, -1);
    // Past a full view, so that the view has moved left at least three times.
    ASSERT_TRUE(Wait_Until([&] { return list->Frames('#') >= idle_from + 20; }, 15000));
    page->Button_OSC_StartStop->click();
    const monitoring::OSC_Scope& s = monitoring::osc_scope();
    ASSERT_EQ(s.Point_Index, 10);

    // Eleven points, each the speed after the one before it: no reply skipped or counted twice.
    const auto& y = s.Trace(1, monitoring::OSC_Channel_RPM).Points;
    int first = Speed_Index(y[0]);
    ASSERT_GE(first, 0) << y[0];
    for (int k = 1; k <= 10; ++k)
        EXPECT_EQ(Speed_Index(y[size_t(k)]), (first + k) % 6) << "point " << k << " y " << y[size_t(k)];
    EXPECT_EQ(s.X[0], 0);
    EXPECT_EQ(s.X[10], 642);

    // The value edit shows the last speed decoded.
    EXPECT_EQ(page->Channel_Edit[0]->text().toInt(), comm::live_decoder().Values.Live_RPM);
    EXPECT_NE(Speed_Index(255 - (comm::live_decoder().Values.Live_RPM * 255 / 8000)), -1);
}

} // namespace
