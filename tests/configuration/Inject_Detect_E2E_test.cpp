// Injection-type detection end to end: the program wired as it starts, its windows offscreen, the
// real port component, and the fake controller on a pseudo-terminal reporting its engine speed and
// learning the detection from the control word.
#include "windows/configuration/TForm_Inject_Detect.h"
#include "windows/configuration/TabSheet_Configuration.h"
#include "tools/configuration/CFG_Editors.h"
#include "model/Configuration_State.h"
#include "link/Link_Protocols.h"
#include "link/Link_Services.h"
#include "link/Link_State.h"
#include "link/List_Link.h"
#include "link/Live_Data.h"
#include "tools/monitoring/Reply_Turns.h"
#include "platform/Win_Color.h"
#include "core/Settings_Class.h"
#include "core/Shell_State.h"
#include "program/Program_State.h"
#include "program/TForm_OstrelGAS.h"
#include "program/Ui_Windows.h"
#include "support/Fake_Start.h"
#include "support/Program_Windows.h"
#include "support/Qt_Wait.h"
#include "support/Temp_Folder.h"

#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace test_support;
using configuration::TForm_Inject_Detect;

namespace {

const QColor Lime(0, 255, 0), Red(255, 0, 0);

class Inject_Detect_E2E : public ::testing::Test {
protected:
    Temp_Folder dir;
    Scoped_Current_Dir cwd{dir.Root()};
    std::unique_ptr<Fake_List> list;
    std::unique_ptr<Fake_Block> block;
    std::unique_ptr<Fake_Controller> fake;

    void SetUp() override { program::Reset_Program_State(); }
    void TearDown() override
    {
        shell::Destroy_All_Windows();
        if (fake)
            fake->Stop();
    }

    // The program linked to a List_Protocol controller at 800 rpm, polling live data. Its firmware
    // has the extended features, with which detection starts at any speed; they are taken away
    // here so that the idle speed decides.
    void Start_List(Fake_List::Inject_Kind kind, int live_replies)
    {
        ASSERT_NO_FATAL_FAILURE(Start_List_Fake(fake, list, List_Identity(), [&](Fake_List& l) {
            l.Set_Engine_Speed(800);
            l.Set_Detected_Kind(kind, live_replies);
        }));
        shell::Create_All_Windows();
        Open_Fake_Port();
        ASSERT_TRUE(Wait_Until([] {
            const comm::List_Protocol_Class* lp = comm::Active_List_Protocol();
            return comm::state().Link_Up_Flag && lp && lp->Interpreter.Loaded == comm::Comm_Program_Id::Monitoring_Loop &&
                   comm::state().Request_Code == 0 && comm::live_decoder().Values.Live_RPM == 800;
        }, 10000)) << "no live polling at 800 rpm";
        comm::state().Extended_Feature_Flag = 0;
    }
    void Open_Fake_Port()
    {
        shell::Settings().Port_Name = fake->Port_Path();
        comm::Set_Port_Name(fake->Port_Path());
        ASSERT_TRUE(comm::Open_Port());
    }
    static QPushButton& Detect_Button()
    {
        return *qobject_cast<QPushButton*>(test_support::Main_Window()->TabSheet_Configuration->Control("Button_Inject_Detect"));
    }
    // Records, for every reply tick while detecting, the panel shown red (0: none): in a turn of
    // its own right after the window's.
    void Record_Blinks()
    {
        comm::add_reply_participant(int(monitoring::Reply_Turn::Inject_Detect_Tick) + 1, [this] {
            TForm_Inject_Detect& w = *test_support::Inject_Detect_Window();
            if (!w.Inject_Detect_Running || w.Timer_Inject_Detect.isActive())
                return;
            int red = 0;
            const QWidget* panels[] = {w.Panel_WID_Sequent, w.Panel_WID_NoSequent, w.Panel_WID_Mono};
            for (int i = 0; i < 3; ++i)
                if (TForm_Inject_Detect::Panel_Color(panels[i]) == Red)
                    red = i + 1;
            blinks.push_back(red);
        });
    }
    // The link's detection program has run to its end and live polling goes on.
    bool Wait_Program_End(int ms = 10000)
    {
        return Wait_Until([&] {
            const comm::List_Protocol_Class* lp = comm::Active_List_Protocol();
            return list->Detections() == 1 && list->Frames('5') == 2 && lp &&
                   lp->Interpreter.Loaded == comm::Comm_Program_Id::Monitoring_Loop && comm::state().Request_Code == 0;
        }, ms);
    }

    std::vector<int> blinks;
};

TEST_F(Inject_Detect_E2E, From_Idle_The_Controllers_Kind_Shows_And_The_Window_Closes)
{
    ASSERT_NO_FATAL_FAILURE(Start_List(Fake_List::Inject_Kind::Mono, 6));
    ASSERT_TRUE(configuration::Ctl("RadioButton_CFG_SequentInjection").Checked);
    Record_Blinks();
    TForm_Inject_Detect& w = *test_support::Inject_Detect_Window();

    Detect_Button().click();
    ASSERT_TRUE(w.isVisible());
    EXPECT_EQ(comm::state().Request_Code, 24) << "asked at once";
    EXPECT_EQ(comm::list_state().Control_Word & 1u, 1u);

    ASSERT_TRUE(Wait_Until([&] { return w.Timer_Inject_Detect.isActive(); }, 10000)) << "no result";
    // Release, the configuration, the control word with bit 0; live data until the saved bit; the
    // control word without it; the configuration and the map read back.
    EXPECT_EQ(list->Frames('5'), 2);
    EXPECT_EQ(list->Control_Word(), 0u);
    ASSERT_GE(blinks.size(), 3u);
    for (size_t i = 0; i < blinks.size(); ++i)
        EXPECT_EQ(blinks[i], int(i % 3) + 1) << "reply " << i;

    // The controller's kind is in the model and on the page, and its panel is green.
    EXPECT_EQ(configuration::state().Configuration.MonoInject, 1);
    EXPECT_TRUE(configuration::Ctl("RadioButton_CFG_MonoInjection").Checked);
    EXPECT_TRUE(qobject_cast<QRadioButton*>(test_support::Main_Window()->TabSheet_Configuration->Control("RadioButton_CFG_MonoInjection"))->isChecked());
    EXPECT_EQ(TForm_Inject_Detect::Panel_Color(w.Panel_WID_Mono), Lime);
    EXPECT_EQ(TForm_Inject_Detect::Panel_Color(w.Panel_WID_Sequent), platform::Win_Color(0xFF00000F));

    // The countdown, tick by tick: 3 to 0, then the closing tick.
    w.Timer_Inject_Detect.stop();
    for (int left : {2, 1, 0}) {
        w.Timer_Inject_DetectTimer();
        EXPECT_EQ(w.Detect_Countdown, left);
    }
    EXPECT_TRUE(w.isVisible());
    w.Timer_Inject_DetectTimer();
    EXPECT_FALSE(w.isVisible());
    EXPECT_FALSE(Detect_Button().isChecked());
    EXPECT_EQ(shell::state().Read_CFG_On_Activate, 1);

    // The main window's next activation reads the configuration.
    const int reads = list->Frames('$');
    test_support::Main_Window()->FormActivate();
    EXPECT_EQ(comm::state().Request_Code, 3);
    EXPECT_TRUE(Wait_Until([&] { return list->Frames('$') > reads; }, 5000));
    EXPECT_EQ(shell::state().Read_CFG_On_Activate, 0);
}

// Closed by hand while the controller works: its result still lands in the configuration, and the
// window stays closed.
TEST_F(Inject_Detect_E2E, A_Result_After_The_Window_Was_Closed_Lands_In_The_Configuration_Only)
{
    ASSERT_NO_FATAL_FAILURE(Start_List(Fake_List::Inject_Kind::Non_Sequential, 8));
    TForm_Inject_Detect& w = *test_support::Inject_Detect_Window();
    Detect_Button().click();
    ASSERT_TRUE(Wait_Until([&] { return w.Wheel_Spoke_Index >= 1; }, 5000));
    w.close();
    EXPECT_FALSE(Detect_Button().isChecked());
    shell::state().Read_CFG_On_Activate = 0;
    ASSERT_TRUE(Wait_Program_End());
    EXPECT_FALSE(w.isVisible());
    EXPECT_FALSE(w.Timer_Inject_Detect.isActive());
    EXPECT_EQ(shell::state().Read_CFG_On_Activate, 0) << "closed once only";
    EXPECT_EQ(configuration::state().Configuration.NoSequentInject, 1);
    EXPECT_TRUE(configuration::Ctl("RadioButton_CFG_NoSequentInjection").Checked);
}

// A controller that never reports, and an older one that never serves the job: the window blinks
// while replies come and closes by hand.
TEST_F(Inject_Detect_E2E, Without_A_Result_The_Window_Waits_And_Closes_By_Hand)
{
    for (bool older : {false, true}) {
        SCOPED_TRACE(older);
        SetUp();
        blinks.clear();
        if (older) {
            Fake_Identity id;
            ASSERT_NO_FATAL_FAILURE(Start_Block_Fake(fake, block, id, [](Fake_Block& b) { b.Set_Engine_Speed(800); }));
            shell::Create_All_Windows();
            Open_Fake_Port();
            ASSERT_TRUE(Wait_Until([] { return comm::state().Link_Up_Flag && comm::live_decoder().Values.Live_RPM == 800; }, 10000));
        } else {
            ASSERT_NO_FATAL_FAILURE(Start_List(Fake_List::Inject_Kind::Mono, 1000000));
        }
        Record_Blinks();
        TForm_Inject_Detect& w = *test_support::Inject_Detect_Window();
        Detect_Button().click();
        ASSERT_TRUE(Wait_Until([&] { return blinks.size() >= 4; }, 8000));
        EXPECT_EQ(std::vector<int>(blinks.begin(), blinks.begin() + 4), (std::vector<int>{1, 2, 3, 1}));
        EXPECT_TRUE(w.isVisible());
        EXPECT_FALSE(w.Timer_Inject_Detect.isActive());
        w.close();
        EXPECT_FALSE(w.isVisible());
        EXPECT_EQ(w.Inject_Detect_Running, 0);
        EXPECT_FALSE(Detect_Button().isChecked());
        // Replies go on without touching the closed window.
        const size_t seen = blinks.size();
        const size_t replies = fake->Exchange_Count();
        ASSERT_TRUE(Wait_Until([&] { return fake->Exchange_Count() >= replies + 3; }, 5000));
        EXPECT_EQ(blinks.size(), seen);
        TearDown();
        fake.reset();
        list.reset();
        block.reset();
    }
}

} // namespace
