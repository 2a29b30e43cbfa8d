// The new-car wizard end to end: the program's windows offscreen, the real port component and link,
// the fake controller on a pseudo-terminal. The live-data side effects that would tell the wizard
// the engine state and the saved bit are driven here as the live-data decoder will: the engine
// flag set, then the wizard's per-reply entry called.
#include "core/Settings_Class.h"
#include "core/Shell_State.h"
#include "core/Show_Message.h"
#include "link/Link.h"
#include "link/Link_Services.h"
#include "link/Link_State.h"
#include "link/List_Link.h"
#include "model/Configuration_State.h"
#include "program/Program_State.h"
#include "program/TForm_OstrelGAS.h"
#include "program/Ui_Windows.h"
#include "support/Fake_Block.h"
#include "support/Fake_Controller.h"
#include "support/Fake_List.h"
#include "support/Fake_Start.h"
#include "support/Qt_Wait.h"
#include "support/Temp_Folder.h"
#include "windows/TForm_OG_Input.h"

#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>

#include <memory>

using namespace test_support;

namespace {

using configuration::TForm_OG_Input;

class OG_Input_E2E : public ::testing::Test {
protected:
    Temp_Folder dir;
    Scoped_Current_Dir cwd{dir.Root()};
    std::unique_ptr<Fake_List> list;
    std::unique_ptr<Fake_Block> block;
    std::unique_ptr<Fake_Controller> fake;

    void SetUp() override
    {
        program::Reset_Program_State();
        shell::Create_All_Windows();
    }
    void TearDown() override
    {
        if (list)
            list->On_Request = nullptr;
        shell::Destroy_All_Windows();
        if (fake)
            fake->Stop();
    }

    static TForm_OG_Input& W() { return *Form_OG_Input; }
    static int Step() { return configuration::state().Input_Step; }
    static bool Main_Enabled() { return Form_OstrelGAS->isEnabled(); }

    // Linked to a controller of this generation and polling its live data.
    void Link(const Fake_Identity& id)
    {
        if (id.Generation == Fake_Generation::List)
            ASSERT_NO_FATAL_FAILURE(Start_List_Fake(fake, list, id));
        else
            ASSERT_NO_FATAL_FAILURE(Start_Block_Fake(fake, block, id));
        shell::Settings().Port_Name = fake->Port_Path();
        comm::Set_Port_Name(fake->Port_Path());
        ASSERT_TRUE(comm::Open_Port());
        ASSERT_TRUE(Wait_Until([] { return comm::state().Link_Up_Flag == 1; }, 8000));
        ASSERT_TRUE(Wait_Until([this] { return Polling(); }, 10000));
    }
    // The initial read is over and live data are polled.
    bool Polling()
    {
        const auto ex = fake->Exchanges();
        return ex.size() > 2 && ex.back().Request.size() > 1 && ex.back().Request[1] == '#' &&
               comm::state().Initial_Read_Flag == 0 && comm::state().Request_Code == 0;
    }
    // Requests the fake received with this command byte.
    size_t Requests_Of(uint8_t command)
    {
        size_t n = 0;
        for (const Fake_Exchange& e : fake->Exchanges())
            n += e.Request.size() > 1 && e.Request[1] == command;
        return n;
    }
    // Release-injectors requests: the control frame with bit 0 of its second data byte.
    size_t Release_Requests()
    {
        size_t n = 0;
        for (const Fake_Exchange& e : fake->Exchanges())
            n += e.Request.size() > 3 && e.Request[1] == '"' && (e.Request[3] & 0x01);
        return n;
    }
    // A live reply has come in since now, and the wizard is told of it as the decoder does.
    void Live_Reply(bool engine_turning)
    {
        const size_t polls = Requests_Of('#');
        ASSERT_TRUE(Wait_Until([&] { return Requests_Of('#') > polls; }, 3000));
        comm::state().Engine_Turning_Flag = engine_turning;
        W().Input_Live_Reply();
    }
};

TEST_F(OG_Input_E2E, LinkedWithTheEngineTurningItStartsAtStepTwoAndReleasesTheInjectors)
{
    ASSERT_NO_FATAL_FAILURE(Link(List_Identity()));
    ASSERT_NO_FATAL_FAILURE(Live_Reply(true));
    ASSERT_EQ(Release_Requests(), 0u);
    Form_OstrelGAS->Button_InputClick();
    EXPECT_EQ(Step(), 2);
    EXPECT_TRUE(W().Button_IN_Next->isEnabled());
    EXPECT_FALSE(W().Button_IN_Back->isEnabled());
    EXPECT_FALSE(Main_Enabled());
    EXPECT_EQ(W().Label_ConnectStatus->text().toStdString(), "Connect");
    EXPECT_TRUE(Wait_Until([this] { return Release_Requests() == 1; }, 3000));
    W().Button_IN_CancelClick();
}

TEST_F(OG_Input_E2E, WithTheEngineStoppedNextWaitsForALiveReplyWithTheEngineTurning)
{
    ASSERT_NO_FATAL_FAILURE(Link(List_Identity()));
    comm::state().Engine_Turning_Flag = 0;
    Form_OstrelGAS->Button_InputClick();
    EXPECT_EQ(Step(), 1);
    EXPECT_FALSE(W().Button_IN_Next->isEnabled());
    ASSERT_NO_FATAL_FAILURE(Live_Reply(false));
    EXPECT_FALSE(W().Button_IN_Next->isEnabled());
    EXPECT_EQ(W().Label_EngineStatus->text().toStdString(), "Engine off");
    ASSERT_NO_FATAL_FAILURE(Live_Reply(true));
    EXPECT_TRUE(W().Button_IN_Next->isEnabled());
    EXPECT_EQ(W().Label_EngineStatus->text().toStdString(), "Engine on");
    // Engine on: lime panel, blue text.
    EXPECT_EQ(W().Panel_EngineStatus->palette().color(QPalette::Window), QColor(0x00, 0xFF, 0x00));
    EXPECT_EQ(W().Label_EngineStatus->palette().color(QPalette::WindowText), QColor(0x00, 0x00, 0xFF));
    // On to step 2 with the controller in automatic mode: the injectors are released.
    comm::state().Work_State = comm::Work_Automat;
    W().Button_IN_NextClick();
    EXPECT_EQ(Step(), 2);
    EXPECT_TRUE(Wait_Until([this] { return Release_Requests() == 1; }, 3000));
    // Back at step 1 the engine stopping takes Next away again.
    W().Button_IN_BackClick();
    ASSERT_NO_FATAL_FAILURE(Live_Reply(false));
    EXPECT_FALSE(W().Button_IN_Next->isEnabled());
    W().Button_IN_CancelClick();
}

// Cancel asks the controller's own data back over the wizard's edits: the car number (18) from the
// older generation's 1.55..1.99 and above 2.19, the configuration (3) otherwise.
TEST_F(OG_Input_E2E, CancelReadsTheControllersDataBack)
{
    const struct { Fake_Generation generation; const char* version; uint8_t command; } cases[] = {
        {Fake_Generation::List, "4.50", ','},
        {Fake_Generation::Block, "2.10", '$'},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.version);
        Fake_Identity id = c.generation == Fake_Generation::List ? List_Identity(c.version) : Fake_Identity{};
        id.Version = c.version;
        ASSERT_NO_FATAL_FAILURE(Link(id));
        Form_OstrelGAS->Button_InputClick();
        const size_t before = Requests_Of(c.command);
        W().Button_IN_CancelClick();
        EXPECT_TRUE(Main_Enabled());
        EXPECT_TRUE(Wait_Until([&] { return Requests_Of(c.command) > before; }, 5000));
        comm::Close_Port();
        fake->Stop();
        fake.reset();
    }
}

// A transfer that the controller leaves unanswered: the watchdog (its handler called, not a 5 s
// wait) names it, tears the link down and steps the wizard back one page; at step 1 it stays.
TEST_F(OG_Input_E2E, TheWatchdogStepsTheWizardBackAfterASilentWrite)
{
    ASSERT_NO_FATAL_FAILURE(Link(List_Identity()));
    ASSERT_NO_FATAL_FAILURE(Live_Reply(true));
    Form_OstrelGAS->Button_InputClick();
    W().Button_IN_NextClick();
    W().Button_IN_NextClick();
    ASSERT_EQ(Step(), 4);
    ASSERT_TRUE(Wait_Until([this] { return Polling(); }, 5000));
    // A parameter write meets a controller that falls silent at its announcement.
    Fake_Controller* line = fake.get();
    list->On_Request = [line](const Bytes& r) {
        if (r.size() > 1 && r[1] == '1')
            line->Inject(Fault{Fault_Kind::Drop}, 1000);
    };
    comm::state().Request_Code = 'E';
    ASSERT_TRUE(Wait_Until([&] { return Requests_Of('1') > 0 && comm::state().Sending_Buf[1] == '1'; }, 3000));
    Form_OstrelGAS->Link_Engine->Timer_ConnectTimer();
    EXPECT_EQ(shell::message_state().Message_Text, "Error_Data_Transmitt");
    EXPECT_EQ(Step(), 3);
    EXPECT_TRUE(W().isVisible());
    EXPECT_FALSE(Main_Enabled());
    EXPECT_TRUE(W().Button_IN_Next->isEnabled());

    // At step 1 a failed transfer leaves it there.
    W().Button_IN_BackClick();
    W().Button_IN_BackClick();
    ASSERT_EQ(Step(), 1);
    comm::state().Sending_Buf[0] = 0x17;
    comm::state().Sending_Buf[1] = '2';
    Form_OstrelGAS->Link_Engine->Timer_ConnectTimer();
    EXPECT_EQ(Step(), 1);
    EXPECT_FALSE(W().Button_IN_Back->isEnabled());
    W().Button_IN_CancelClick();
}

TEST_F(OG_Input_E2E, ThePortLostClosesTheWizardAndGivesTheMainWindowBack)
{
    ASSERT_NO_FATAL_FAILURE(Link(List_Identity()));
    ASSERT_NO_FATAL_FAILURE(Live_Reply(true));
    Form_OstrelGAS->Button_InputClick();
    W().Button_IN_NextClick();
    ASSERT_EQ(Step(), 3);
    ASSERT_FALSE(Main_Enabled());
    const size_t reads_before = Requests_Of(',') + Requests_Of('$');
    fake->Close_Line();
    ASSERT_TRUE(Wait_Until([] { return configuration::state().Input_Open_Flag == 0; }, 8000));
    EXPECT_FALSE(W().isVisible());
    EXPECT_TRUE(Main_Enabled());
    EXPECT_EQ(configuration::state().Car_File_Named_Flag, 0);
    // Closed without asking anything of the controller.
    EXPECT_EQ(comm::state().Request_Code, 0);
    EXPECT_EQ(Requests_Of(',') + Requests_Of('$'), reads_before);
}

} // namespace
