#include "windows/widgets/Backdrop_Label.h"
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
#include "windows/calibration/TabSheet_AutoCalibration.h"
#include "windows/configuration/TabSheet_Configuration.h"
#include "program/Ui_Windows.h"
#include "support/Fake_Block.h"
#include "support/Fake_Controller.h"
#include "support/Fake_Start.h"
#include "support/Fake_List.h"
#include "support/Program_Windows.h"
#include "support/Qt_Wait.h"
#include "support/Temp_Folder.h"
#include "tools/configuration/CFG_Editors.h"
#include "model/Configuration_State.h"
#include "tools/configuration/CFG_Transfer.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

using namespace test_support;

namespace {

class Link_Status : public ::testing::Test {
protected:
    Temp_Folder dir;
    Scoped_Current_Dir cwd{dir.Root()};
    std::unique_ptr<Fake_List> list;
    std::unique_ptr<Fake_Block> block;
    std::unique_ptr<Fake_Controller> fake;

    void SetUp() override
    {
        program::Reset_Program_State();
        ASSERT_NO_FATAL_FAILURE(Start_List_Fake(fake, list, List_Identity()));
        shell::Create_All_Windows();
    }
    void TearDown() override
    {
        shell::Destroy_All_Windows();
        if (fake)
            fake->Stop();
    }
    // The older generation instead (firmware 2.30, which takes the car number before a write).
    void Use_Block_Controller()
    {
        fake->Stop();
        ASSERT_NO_FATAL_FAILURE(Start_Block_Fake(fake, block, Fake_Identity{}));
    }
    void Open_Fake_Port()
    {
        shell::Settings().Port_Name = fake->Port_Path();
        comm::Set_Port_Name(fake->Port_Path());
        ASSERT_TRUE(comm::Open_Port());
    }

    static QLabel& Percent() { return *test_support::Main_Window()->Panel_ConnectStatus_PerCent; }
    static QLabel& Connect() { return *test_support::Main_Window()->Label_ConnectStatus; }
    static QLabel& Port() { return *test_support::Main_Window()->Label_PortStatus; }
    static QColor Background(const QLabel& l) { return l.palette().color(QPalette::Window); }
    static QColor Text_Colour(const QLabel& l) { return l.palette().color(QPalette::WindowText); }
    static QWidget& Page_Control(const char* name)
    {
        return *test_support::Main_Window()->TabSheet_Configuration->Control(name);
    }
};

TEST_F(Link_Status, The_Quality_Shows_The_Replies_And_The_Link_Down_Follows_A_Silent_Controller)
{
    const bool colours = shell::Settings().Colors_ON != 0;
    // Slot 48 (not linked) and slot 36 (linked), 00BBGGRR.
    const QColor not_linked = platform::Win_Color(colours ? 0x0000FF : 0x000000);
    const QColor linked = platform::Win_Color(colours ? 0x00FF00 : 0xC0C0C0);
    EXPECT_EQ(Percent().text(), "0%");
    EXPECT_EQ(Background(Percent()), not_linked);
    // The controls that need the controller wait for it.
    EXPECT_FALSE(configuration::Ctl("Button_CFG_Receiv").Enabled);

    Open_Fake_Port();
    EXPECT_EQ(test_support::Main_Window()->Label_PortStatus->text().toStdString(), fake->Port_Path());
    // Linked, and the replies that follow keep the quality full.
    ASSERT_TRUE(Wait_Until([] { return comm::state().Link_Up_Flag == 1 && Percent().text() == "100%"; }, 8000));
    EXPECT_EQ(Connect().text(), "Clv 4");
    EXPECT_EQ(Background(Connect()), linked);
    EXPECT_EQ(Background(Percent()), linked);
    EXPECT_TRUE(configuration::Ctl("Button_CFG_Receiv").Enabled);
    EXPECT_TRUE(test_support::Main_Window()->TabSheet_Configuration->Control("Button_CFG_Transmitt")->isEnabled());

    // The controller falls silent: the quality drains by the clock's ticks, two points a tick with
    // the default reply delay of 60 ms and the 5 s watchdog.
    fake->Stop();
    comm::Link_Quality_Class& q = comm::Active_List_Protocol()->Quality;
    q.Link_Quality_Reset();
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
    test_support::Main_Window()->Link_Engine->Timer_ConnectTimer();
    EXPECT_EQ(comm::state().Link_Up_Flag, 0);
    EXPECT_EQ(Connect().text(), "Disconnect");
    EXPECT_EQ(Background(Connect()), not_linked);
    EXPECT_EQ(Percent().text(), "0%");
    EXPECT_EQ(Background(Percent()), not_linked);
    EXPECT_TRUE(configuration::Ctl("Button_Input").Visible);
    EXPECT_FALSE(configuration::Ctl("Gauge_Transmit").Visible);
    EXPECT_FALSE(test_support::Main_Window()->TabSheet_Configuration->Control("Button_CFG_Transmitt")->isEnabled());
    EXPECT_EQ(test_support::Main_Window()->TabSheet_AutoCalibration->Label_ACB_Prompt->text(),
              "Autocalibration failed. No connection with ECU");
}

// The link-state controls follow the link: the protocol mark only while linked, the port search
// button only while not, the port label in the open and the closed colours, and the Configuration
// page's Receive and Transmit buttons with the link. Then the line goes dead under the program.
TEST_F(Link_Status, Link_Up_And_Down)
{
    const bool colours = shell::Settings().Colors_ON != 0;
    // Slots 32/33 (port open), 34/35 (port closed), 30/31 (frame out, reply in), 00BBGGRR.
    const QColor open_back = platform::Win_Color(colours ? 0x00FF00 : 0xC0C0C0);
    const QColor open_text = platform::Win_Color(colours ? 0xFF0000 : 0x000000);
    const QColor closed_back = platform::Win_Color(colours ? 0x0000FF : 0x000000);
    const QColor closed_text = platform::Win_Color(0xFFFFFF);
    const QColor sent = platform::Win_Color(colours ? 0xFF0000 : 0xFFFFFF);
    const QColor answered = platform::Win_Color(colours ? 0x00FF00 : 0x000000);
    auto* w = test_support::Main_Window();
    auto linked_view = [w] { return !w->Panel_ProtokolStatus->isHidden() && w->Button_Select_ComPort->isHidden(); };
    auto unlinked_view = [w] { return w->Panel_ProtokolStatus->isHidden() && !w->Button_Select_ComPort->isHidden(); };

    // No port yet.
    EXPECT_TRUE(unlinked_view());
    EXPECT_EQ(Background(Port()), closed_back);
    EXPECT_EQ(Text_Colour(Port()), closed_text);
    EXPECT_FALSE(Page_Control("Button_CFG_Receiv").isEnabled());
    EXPECT_FALSE(Page_Control("Button_CFG_Transmitt").isEnabled());

    // The port opens: its colours at once, the controller's view only once it is identified.
    Open_Fake_Port();
    EXPECT_EQ(Port().text().toStdString(), fake->Port_Path());
    EXPECT_EQ(Background(Port()), open_back);
    EXPECT_EQ(Text_Colour(Port()), open_text);
    EXPECT_TRUE(unlinked_view());
    ASSERT_TRUE(Wait_Until([] { return comm::state().Link_Up_Flag == 1; }, 8000));
    EXPECT_TRUE(linked_view());
    EXPECT_EQ(Background(*w->Panel_ProtokolStatus), open_back);
    EXPECT_TRUE(Page_Control("Button_CFG_Receiv").isEnabled());
    EXPECT_TRUE(Page_Control("Button_CFG_Transmitt").isEnabled());
    // The mark flashes with the traffic: a frame out, then its reply.
    ASSERT_TRUE(Wait_Until([&] { return w->Label_ProtokolStatus->Lit_Color() == sent; }, 3000));
    ASSERT_TRUE(Wait_Until([&] { return w->Label_ProtokolStatus->Lit_Color() == answered; }, 3000));

    // The controller's end of the line closes: the port is lost, and every control says so. A
    // controller's injector-count limit goes with it.
    configuration::Ctl("UpDown_CFG_Inject_Num").Max = 4;
    fake->Close_Line();
    ASSERT_TRUE(Wait_Until([] { return comm::state().Link_Up_Flag == 0 && comm::state().Port_Open_Flag == 0; }, 8000));
    EXPECT_TRUE(unlinked_view());
    EXPECT_EQ(Background(Port()), closed_back);
    EXPECT_EQ(Text_Colour(Port()), closed_text);
    EXPECT_EQ(Background(*w->Panel_ProtokolStatus), closed_back);
    EXPECT_EQ(configuration::Ctl("UpDown_CFG_Inject_Num").Max, 8);
    EXPECT_FALSE(Page_Control("Button_CFG_Receiv").isEnabled());
    EXPECT_FALSE(Page_Control("Button_CFG_Transmitt").isEnabled());
}

// The quality comes with every reply, mostly in the colours its label has: a label whose colours
// someone else changed meanwhile (a scheme put over it, the quality clock stopping in the
// controller label's colours) takes the quality's colours again at the next reply.
TEST_F(Link_Status, The_Quality_Colours_Come_Back_At_The_Next_Reply_After_Anyone_Changed_Them)
{
    shell::TForm_OstrelGAS& w = *test_support::Main_Window();
    const bool colours = shell::Settings().Colors_ON != 0;
    // Slots 36 and 37 (linked, its text), 00BBGGRR.
    const QColor linked = platform::Win_Color(colours ? 0x00FF00 : 0xC0C0C0);
    const QColor linked_text = platform::Win_Color(colours ? 0xFF0000 : 0x000000);
    const struct {
        const char* name;
        std::function<void()> change;
    } cases[] = {
        {"its palette set over it",
         [] {
             QPalette p = Percent().palette();
             p.setColor(QPalette::Window, QColor(0xFF, 0x00, 0xFF));
             p.setColor(QPalette::WindowText, QColor(0xFF, 0x00, 0xFF));
             Percent().setPalette(p);
         }},
        {"the quality clock stopped while not linked", [&w] { w.Link_Quality_Stopped(); }},
    };
    for (const auto& c : cases) {
        w.Show_Link_Quality(100, 36);
        w.Show_Link_Quality(100, 36);
        c.change();
        ASSERT_NE(Background(Percent()), linked) << c.name;
        w.Show_Link_Quality(100, 36);
        EXPECT_EQ(Background(Percent()), linked) << c.name;
        EXPECT_EQ(Text_Colour(Percent()), linked_text) << c.name;
    }
}

// A whole configuration written to the older generation: the gauge takes the place of the input
// button, counts 32 steps (40 with the car number first), one per frame the controller answers,
// and is hidden when the run ends; the watchdog hides it when a write stops answering.
TEST_F(Link_Status, Transmit_Gauge_Steps_With_Each_Written_Frame)
{
    Use_Block_Controller();
    auto* w = test_support::Main_Window();
    QProgressBar* gauge = w->Gauge_Transmit;
    EXPECT_TRUE(gauge->isHidden());
    Open_Fake_Port();
    ASSERT_TRUE(Wait_Until([] { return comm::state().Link_Up_Flag == 1; }, 8000));
    // Firmware 2.30 (below 4.00) drives four injectors at most.
    EXPECT_EQ(configuration::Ctl("UpDown_CFG_Inject_Num").Max, 4);
    // The initial read is over when the conversation polls live data.
    auto polling = [this] {
        const auto ex = fake->Exchanges();
        return ex.size() > 2 && ex.back().Request.size() > 1 && ex.back().Request[1] == '#' &&
               comm::state().Initial_Read_Flag == 0;
    };
    ASSERT_TRUE(Wait_Until(polling, 10000));
    // Write frames answered so far: the car number ("-") and the configuration letters "A".."_".
    auto written = [this] {
        size_t n = 0;
        for (const Fake_Exchange& e : fake->Exchanges()) {
            const uint8_t cmd = e.Request.size() > 1 ? e.Request[1] : 0;
            n += !e.Reply.empty() && (cmd == '-' || (cmd >= 'A' && cmd <= '_'));
        }
        return n;
    };

    const struct {
        const char* what;
        const char* car_in_controller;
        int max;
    } cases[] = {
        // The controller holds the car number of the file already.
        {"configuration only", "AB123", 32},
        {"car number first", "XY999", 40},
    };
    shell::Settings().CFG_File_Name = "AB123.cfg";
    // The configuration alone: with Save_Load_Data the map write follows in a run of its own.
    shell::Settings().Save_Load_Data = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        configuration::state().Configuration.Car_File_Base = c.car_in_controller;
        fake->Clear_Exchanges();
        std::vector<int> steps;
        std::vector<size_t> frames;
        auto conn = QObject::connect(gauge, &QProgressBar::valueChanged, [&](int v) {
            steps.push_back(v);
            frames.push_back(written());
        });
        configuration::Button_CFG_TransmittClick();
        EXPECT_FALSE(gauge->isHidden());
        EXPECT_EQ(gauge->maximum(), c.max);
        EXPECT_EQ(gauge->value(), 0);
        steps.clear();
        frames.clear();
        ASSERT_TRUE(Wait_Until([&] { return gauge->isHidden(); }, 15000));
        QObject::disconnect(conn);
        // 1 when the first frame goes out, then one more with each answered frame, up to the maximum.
        std::vector<int> expected;
        for (int v = 1; v <= c.max; ++v)
            expected.push_back(v);
        EXPECT_EQ(steps, expected);
        // Each step came with one more answered frame: 31 (39) frames in all.
        for (size_t i = 0; i < frames.size(); ++i)
            EXPECT_EQ(frames[i], i) << "at step " << steps[i];
        // The conversation goes back to live data, and the car ID frame that ends the run went once.
        ASSERT_TRUE(Wait_Until(polling, 5000));
        size_t car_id_frames = 0;
        for (const Fake_Exchange& e : fake->Exchanges())
            car_id_frames += e.Request.size() > 1 && e.Request[1] == '_';
        EXPECT_EQ(car_id_frames, 1u);
    }

    // A write that stops answering: the watchdog's report hides the gauge.
    configuration::Button_CFG_TransmittClick();
    ASSERT_TRUE(Wait_Until([&] { return gauge->value() >= 5; }, 5000));
    fake->Go_Silent(true);
    EXPECT_FALSE(gauge->isHidden());
    w->Link_Engine->Timer_ConnectTimer();
    EXPECT_TRUE(gauge->isHidden());
}

} // namespace
