// The main window's status bar follows the link end to end: the real port component and the fake
// controller on a pseudo-terminal, the program wired as it starts.
#include "core/Settings_Class.h"
#include "link/Link.h"
#include "link/Link_Services.h"
#include "link/Link_State.h"
#include "link/List_Link.h"
#include "platform/Win_Color.h"
#include "program/Program_State.h"
#include "program/TForm_OstrelGAS.h"
#include "windows/TabSheet_AutoCalibration.h"
#include "windows/TabSheet_Configuration.h"
#include "program/Ui_Windows.h"
#include "support/Fake_Controller.h"
#include "support/Fake_List.h"
#include "support/Qt_Wait.h"
#include "support/Temp_Folder.h"
#include "tools/CFG_Editors.h"

#include <QLabel>
#include <gtest/gtest.h>

#include <memory>

using namespace test_support;

namespace {

class Link_Status : public ::testing::Test {
protected:
    Temp_Folder dir;
    Scoped_Current_Dir cwd{dir.Root()};
    std::unique_ptr<Fake_List> list;
    std::unique_ptr<Fake_Controller> fake;

    void SetUp() override
    {
        program::Reset_Program_State();
        Fake_Identity id;
        id.Generation = Fake_Generation::List;
        id.Name = "Celvaro4";
        id.Version = "4.50";
        id.Config_Length = 128;
        id.Injector_Length = 4;
        fake = std::make_unique<Fake_Controller>(id);
        ASSERT_TRUE(fake->Ok());
        list = std::make_unique<Fake_List>(id);
        fake->Register(0x17, list->Protocol());
        fake->Start();
        shell::Create_All_Windows();
    }
    void TearDown() override
    {
        shell::Destroy_All_Windows();
        if (fake)
            fake->Stop();
    }

    static QLabel& Percent() { return *Form_OstrelGAS->Panel_ConnectStatus_PerCent; }
    static QLabel& Connect() { return *Form_OstrelGAS->Label_ConnectStatus; }
    static QColor Background(const QLabel& l) { return l.palette().color(QPalette::Window); }
};

TEST_F(Link_Status, TheQualityShowsTheRepliesAndTheLinkDownFollowsASilentController)
{
    const bool colours = shell::Settings().Colors_ON != 0;
    // Slot 48 (not linked) and slot 36 (linked), 00BBGGRR.
    const QColor not_linked = platform::Win_Color(colours ? 0x0000FF : 0x000000);
    const QColor linked = platform::Win_Color(colours ? 0x00FF00 : 0xC0C0C0);
    EXPECT_EQ(Percent().text(), "0%");
    EXPECT_EQ(Background(Percent()), not_linked);
    // The controls that need the controller wait for it.
    EXPECT_FALSE(configuration::Ctl("Button_CFG_Receiv").Enabled);

    shell::Settings().Port_Name = fake->Port_Path();
    comm::Set_Port_Name(fake->Port_Path());
    ASSERT_TRUE(comm::Open_Port());
    EXPECT_EQ(Form_OstrelGAS->Label_PortStatus->text().toStdString(), fake->Port_Path());
    // Linked, and the replies that follow keep the quality full.
    ASSERT_TRUE(Wait_Until([] { return comm::state().Link_Up_Flag == 1 && Percent().text() == "100%"; }, 8000));
    EXPECT_EQ(Connect().text(), "Clv 4");
    EXPECT_EQ(Background(Connect()), linked);
    EXPECT_EQ(Background(Percent()), linked);
    EXPECT_TRUE(configuration::Ctl("Button_CFG_Receiv").Enabled);
    EXPECT_TRUE(Form_OstrelGAS->TabSheet_Configuration->Control("Button_CFG_Transmitt")->isEnabled());

    // The controller falls silent: the quality drains by the clock's ticks, two points a tick with
    // the default reply delay of 60 ms and the 5 s watchdog (the first tick after a reply only
    // sets the pace).
    fake->Stop();
    comm::Link_Quality_Class& q = comm::Active_List_Protocol()->Quality;
    q.Link_Quality_Reset();
    EXPECT_EQ(Percent().text(), "100%");
    q.Link_Quality_Step();
    EXPECT_EQ(Percent().text(), "100%");
    q.Link_Quality_Step();
    EXPECT_EQ(Percent().text(), "98%");
    for (int tick = 0; tick < 48; ++tick)
        q.Link_Quality_Step();
    EXPECT_EQ(Percent().text(), "2%");
    q.Link_Quality_Step();
    EXPECT_EQ(Percent().text(), "0%");
    EXPECT_FALSE(q.Timer_Connect_Stabil.isActive());

    // The watchdog tears the link down: the status bar shows it, and the transfer gauge gives way to
    // the input button.
    configuration::Ctl("Button_Input").Visible = false;
    Form_OstrelGAS->Link_Engine->Timer_ConnectTimer();
    EXPECT_EQ(comm::state().Link_Up_Flag, 0);
    EXPECT_EQ(Connect().text(), "Disconnect");
    EXPECT_EQ(Background(Connect()), not_linked);
    EXPECT_EQ(Percent().text(), "0%");
    EXPECT_EQ(Background(Percent()), not_linked);
    EXPECT_TRUE(configuration::Ctl("Button_Input").Visible);
    EXPECT_FALSE(configuration::Ctl("Gauge_Transmit").Visible);
    EXPECT_FALSE(Form_OstrelGAS->TabSheet_Configuration->Control("Button_CFG_Transmitt")->isEnabled());
    EXPECT_EQ(Form_OstrelGAS->TabSheet_AutoCalibration->Label_ACB_Prompt->text(),
              "Autocalibration failed. No connection with ECU");
}

} // namespace
