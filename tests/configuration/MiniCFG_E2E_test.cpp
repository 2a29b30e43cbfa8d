// The help pop-up end to end: the program's windows offscreen, the real port component and link,
// and a List_Protocol fake controller on a pseudo-terminal. Immediate writing is off in the
// settings: only the open pop-up makes an edit go out at once. The live pass's side effect that
// shows the engine speed in the pop-up is driven as the decoder will: its entry called after a reply.
#include "core/Settings_Class.h"
#include "link/Link.h"
#include "link/Link_Services.h"
#include "link/Link_State.h"
#include "link/List_Link.h"
#include "link/Live_Data.h"
#include "model/Configuration_State.h"
#include "program/Program_State.h"
#include "program/TForm_OstrelGAS.h"
#include "program/Ui_Windows.h"
#include "support/Live_Program_Rig.h"
#include "support/Program_Windows.h"
#include "tools/configuration/CFG_Editors.h"
#include "tools/link/Param_Controls.h"
#include "tools/configuration/MiniCFG_Layout.h"
#include "windows/configuration/TForm_MiniCFG.h"
#include "windows/configuration/TabSheet_Configuration.h"
#include "windows/widgets/Hint_Switch.h"

#include <QLineEdit>
#include <QSpinBox>
#include <gtest/gtest.h>

#include <map>
#include <memory>

using namespace test_support;
using namespace configuration;

namespace {

class MiniCFG_E2E : public ::testing::Test, public Live_Program {
protected:
    void SetUp() override
    {
        Begin();
        ASSERT_NO_FATAL_FAILURE(Start_Fake(List_Identity("4.50"), [](Fake_List& l) { l.Set_Engine_Speed(812); }));
        shell::Create_All_Windows();
        test_support::Main_Window()->show();
        shell::Settings().Transmit_Now = 0;
        ASSERT_NO_FATAL_FAILURE(Open_Fake_Port());
        ASSERT_TRUE(Wait_Polling(10000)) << "no live polling";
        page = test_support::Configuration_Page();
        popup = test_support::MiniCFG_Window();
    }
    void TearDown() override { End(); }

    bool Wait_Polling(int ms = 5000) { return Wait_Settled(ms); }
    std::map<QWidget*, std::pair<QWidget*, QRect>> Snapshot() const
    {
        std::map<QWidget*, std::pair<QWidget*, QRect>> s;
        for (QWidget* w : test_support::Main_Window()->findChildren<QWidget*>())
            if (!w->objectName().isEmpty() && !w->objectName().startsWith("qt_"))
                s[w] = {w->parentWidget(), QRect(w->geometry().topLeft(), QSize(w->isHidden() ? 0 : 1, widgets::Show_Hint_Of(w)))};
        return s;
    }

    TabSheet_Configuration* page = nullptr;
    TForm_MiniCFG* popup = nullptr;
};

TEST_F(MiniCFG_E2E, An_Arrow_On_A_Borrowed_Editor_Is_Written_Once_After_The_Debounce)
{
    auto* sensitivity = qobject_cast<QSpinBox*>(page->Control("UpDown_CFG_RPM_Sensitiv"));
    ASSERT_TRUE(sensitivity);
    ASSERT_TRUE(sensitivity->isEnabled());
    const uint8_t letter = Find_Editor("RPM_Sensitiv")->Letter;
    ASSERT_NE(letter, 0);
    // On the page, with immediate writing off, an edit stays in the model.
    sensitivity->stepUp();
    EXPECT_TRUE(comm::state().Pending_Param_Letters.Empty());
    EXPECT_FALSE(comm::Timer_Transmit_Now().isActive());

    Show_MiniCFG(popup, 19);
    ASSERT_TRUE(popup->isAncestorOf(sensitivity));
    const int before = list->Write_Counts()[letter];
    const int32_t value = Ctl("UpDown_CFG_RPM_Sensitiv").Position;
    sensitivity->stepUp();
    ASSERT_EQ(Ctl("UpDown_CFG_RPM_Sensitiv").Position, value + Ctl("UpDown_CFG_RPM_Sensitiv").Increment);
    // Nothing goes out while the debounce clock runs; its tick asks for the write.
    ASSERT_TRUE(comm::Timer_Transmit_Now().isActive());
    EXPECT_NE(comm::state().Request_Code, letter);
    comm::Timer_Transmit_NowTimer();
    EXPECT_EQ(comm::state().Request_Code, letter);
    ASSERT_TRUE(Wait_Until([&] { return list->Write_Counts()[letter] == before + 1; }, 5000));
    ASSERT_TRUE(Wait_Polling());
    EXPECT_EQ(list->Write_Counts()[letter], before + 1);
    popup->close();
}

TEST_F(MiniCFG_E2E, The_Live_Engine_Speed_Shows_In_The_Borrowed_Box)
{
    Show_MiniCFG(popup, 19);
    auto* speed = qobject_cast<QLineEdit*>(page->Control("Edit_CFG_RPM_Source"));
    ASSERT_TRUE(speed && popup->isAncestorOf(speed));
    ASSERT_TRUE(Wait_Polling());
    MiniCFG_Show_Engine_Speed(comm::live_decoder().Values.Live_RPM);
    EXPECT_EQ(speed->text(), "812");
    list->Set_Engine_Speed(1500);
    ASSERT_TRUE(Wait_Until([] { return comm::live_decoder().Values.Live_RPM == 1500; }, 5000));
    MiniCFG_Show_Engine_Speed(comm::live_decoder().Values.Live_RPM);
    EXPECT_EQ(speed->text(), "1500");
    popup->close();
}

TEST_F(MiniCFG_E2E, Losing_The_Line_Closes_The_Popup_And_Everything_Is_Back)
{
    const auto before = Snapshot();
    Show_MiniCFG(popup, 20);
    ASSERT_TRUE(popup->Is_Open());
    ASSERT_GT(popup->MiniCFG_Box_Count(), 0);
    const std::vector<QWidget*> borrowed = popup->Borrowed_Controls();
    // The line goes; the watchdog (its handler called, not a 5 s wait) takes the link down.
    fake->Stop();
    test_support::Main_Window()->Link_Engine->Timer_ConnectTimer();
    EXPECT_EQ(comm::state().Link_Up_Flag, 0);
    EXPECT_FALSE(popup->Is_Open());
    EXPECT_FALSE(popup->isVisible());
    EXPECT_EQ(state().MiniCFG_Open_Flag, 0);
    // Link loss changes the status bar and other pages; what the pop-up held is back as it was.
    const auto after = Snapshot();
    for (QWidget* w : borrowed) {
        ASSERT_TRUE(before.count(w) && after.count(w)) << w->objectName().toStdString();
        EXPECT_TRUE(after.at(w) == before.at(w)) << w->objectName().toStdString();
    }
}

} // namespace
