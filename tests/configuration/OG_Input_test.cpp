// The new-car wizard in the program as it starts, offscreen and without a controller: its window and
// steps, opening, Next, Back and Cancel, the step save into the car file, the wait at the last step,
// and the start panel that leads to it.
#include "core/Param_File.h"
#include "core/Settings_Class.h"
#include "core/Shell_State.h"
#include "link/Link_State.h"
#include "model/Configuration_State.h"
#include "program/Program_State.h"
#include "program/TForm_OstrelGAS.h"
#include "program/Ui_Windows.h"
#include "support/Temp_Folder.h"
#include "windows/TForm_OG_Input.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>

#include <string>

namespace {

using configuration::TForm_OG_Input;

class OG_Input : public ::testing::Test {
protected:
    Temp_Folder dir;
    Scoped_Current_Dir cwd{dir.Root()};

    void SetUp() override
    {
        program::Reset_Program_State();
        shell::Create_All_Windows();
    }
    void TearDown() override { shell::Destroy_All_Windows(); }

    static TForm_OG_Input& W() { return *Form_OG_Input; }
    static int Step() { return configuration::state().Input_Step; }
    static bool Main_Enabled() { return Form_OstrelGAS->isEnabled(); }
    // The one step panel shown.
    static std::string Shown_Panel()
    {
        std::string shown;
        for (QWidget* p : W().Step_Panels)
            if (!p->isHidden())
                shown += p->objectName().toStdString();
        return shown;
    }
};

TEST_F(OG_Input, ThirteenStepBoxesAndTheLevelGroupGiveOnePanelSize)
{
    const char* const boxes[] = {"GroupBox_IN_Connect",       "GroupBox_IN_Car",         "GroupBox_IN_Information",
                                 "GroupBox_IN_Config",        "GroupBox_IN_RPM",         "GroupBox_IN_GasType",
                                 "RadioGroup_IN_Inject_Gas",  "GroupBox_IN_Inject_Petrol", "GroupBox_IN_Switch_Gas",
                                 "GroupBox_IN_Switch_Petrol", "RadioGroup_IN_Lambda",    "RadioGroup_IN_MAP",
                                 "GroupBox_IN_ACB"};
    int width = W().RadioGroup_IN_Level->width();
    int height = W().RadioGroup_IN_Level->height();
    for (int i = 0; i < TForm_OG_Input::Step_Count; ++i) {
        QGroupBox* box = W().findChild<QGroupBox*>(boxes[i]);
        ASSERT_NE(box, nullptr) << boxes[i];
        EXPECT_EQ(box, W().Step_Boxes[size_t(i)]);
        width = std::max(width, box->width());
        height = std::max(height, box->height());
    }
    EXPECT_EQ(W().Input_Panel_Width, width + 16);
    EXPECT_EQ(W().Input_Panel_Height, height + 12);
    // The window is its panel: the steps' common size plus the button row; the buttons at its
    // bottom right, 89 by 30.
    EXPECT_EQ(W().Panel_OG_Input->size(), QSize(width + 16 + 14, height + 12 + 51));
    EXPECT_EQ(W().size(), W().Panel_OG_Input->size());
    const int pw = W().Panel_OG_Input->width(), ph = W().Panel_OG_Input->height();
    EXPECT_EQ(W().Button_IN_Back->geometry(), QRect(pw - 288, ph - 37, 89, 30));
    EXPECT_EQ(W().Button_IN_Next->geometry(), QRect(pw - 192, ph - 37, 89, 30));
    EXPECT_EQ(W().Button_IN_Cancel->geometry(), QRect(pw - 96, ph - 37, 89, 30));
    EXPECT_TRUE(W().Panel_IN_Level->isHidden());
    // Always on top, without a close button.
    EXPECT_TRUE(W().windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_FALSE(W().windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_EQ(W().windowTitle().toStdString(), "Step-by-step for settings new car");
}

TEST_F(OG_Input, EachStepShowsItsPanelWithTheBoxCentred)
{
    for (int step : {1, 7, 13}) {
        configuration::state().Input_Step = step;
        W().Input_Show_Step();
        QWidget* panel = W().Step_Panels[size_t(step - 1)];
        EXPECT_EQ(Shown_Panel(), panel->objectName().toStdString());
        EXPECT_EQ(panel->geometry(), QRect(7, 7, W().Input_Panel_Width, W().Input_Panel_Height));
        QWidget* box = W().Step_Boxes[size_t(step - 1)];
        EXPECT_EQ(box->pos(), QPoint((W().Input_Panel_Width - box->width()) / 2, (W().Input_Panel_Height - box->height()) / 2));
    }
    // Outside 1..13 no panel shows.
    configuration::state().Input_Step = 14;
    W().Input_Show_Step();
    EXPECT_EQ(Shown_Panel(), "");
}

TEST_F(OG_Input, CentredOnTheMainWindowRoundingTowardZero)
{
    const struct { QRect main; QSize own; QPoint at; } cases[] = {
        {{100, 50, 800, 600}, {400, 300}, {300, 200}},
        {{0, 0, 801, 601}, {400, 300}, {200, 150}},
        // A wizard wider than the main window: the odd half rounds toward zero, not down.
        {{10, 10, 300, 200}, {401, 301}, {10 - 50, 10 - 50}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TForm_OG_Input::Centred_On(c.main, c.own), c.at) << c.own.width();
}

TEST_F(OG_Input, WithoutTheLinkItOpensAtStepOneAndCancelAsksNothing)
{
    comm::state().Request_Code = 0;
    Form_OstrelGAS->Button_InputClick();
    EXPECT_TRUE(W().isVisible());
    EXPECT_EQ(configuration::state().Input_Open_Flag, 1);
    EXPECT_FALSE(Main_Enabled());
    EXPECT_EQ(Step(), 1);
    EXPECT_EQ(Shown_Panel(), "Panel_IN_Connect");
    EXPECT_FALSE(W().Button_IN_Next->isEnabled());
    EXPECT_FALSE(W().Button_IN_Back->isEnabled());
    EXPECT_EQ(W().Label_ConnectStatus->text().toStdString(), "Disconnect");
    EXPECT_EQ(W().Label_EngineStatus->text().toStdString(), "Engine off");

    W().Button_IN_CancelClick();
    EXPECT_FALSE(W().isVisible());
    EXPECT_EQ(configuration::state().Input_Open_Flag, 0);
    EXPECT_TRUE(Main_Enabled());
    EXPECT_EQ(comm::state().Request_Code, 0);
}

TEST_F(OG_Input, CancelAsksTheControllersOwnConfigurationBackByFirmware)
{
    // 18 reads the car number first; 3 reads the configuration.
    const struct { int version; bool linked; int request; } cases[] = {
        {154, true, 3}, {155, true, 18}, {199, true, 18}, {200, true, 3},
        {219, true, 3}, {220, true, 18}, {220, false, 0},
    };
    for (const auto& c : cases) {
        comm::state().Link_Up_Flag = 0;
        Form_OstrelGAS->Button_InputClick();
        comm::state().Link_Up_Flag = c.linked;
        comm::state().Firmware_Version = c.version;
        comm::state().Request_Code = 0;
        W().Button_IN_CancelClick();
        EXPECT_EQ(comm::state().Request_Code, c.request) << c.version << (c.linked ? " linked" : " not linked");
        EXPECT_TRUE(Main_Enabled());
    }
}

TEST_F(OG_Input, ACloseFromTheWindowManagerActsAsCancel)
{
    comm::state().Link_Up_Flag = 0;
    Form_OstrelGAS->Button_InputClick();
    ASSERT_FALSE(Main_Enabled());
    EXPECT_TRUE(W().close());
    EXPECT_TRUE(Main_Enabled());
    EXPECT_EQ(configuration::state().Input_Open_Flag, 0);

    // While the save confirmation is awaited (Cancel not offered) the window stays.
    Form_OstrelGAS->Button_InputClick();
    W().Button_IN_Cancel->setEnabled(false);
    EXPECT_FALSE(W().close());
    EXPECT_TRUE(W().isVisible());
    EXPECT_FALSE(Main_Enabled());
    W().Button_IN_Cancel->setEnabled(true);
    W().Button_IN_CancelClick();
    EXPECT_TRUE(Main_Enabled());
}

TEST_F(OG_Input, NextAndBackWalkTheStepsAndBackStopsAtOne)
{
    Form_OstrelGAS->Button_InputClick();
    // Past step 1 as a live reply with the engine turning allows.
    comm::state().Engine_Turning_Flag = 1;
    W().Input_Live_Reply();
    ASSERT_TRUE(W().Button_IN_Next->isEnabled());
    for (int step = 2; step <= 12; ++step) {
        W().Button_IN_NextClick();
        EXPECT_EQ(Step(), step);
        EXPECT_TRUE(W().Button_IN_Back->isEnabled());
    }
    EXPECT_EQ(Shown_Panel(), "Panel_IN_MAP");
    W().Button_IN_BackClick();
    EXPECT_EQ(Step(), 11);
    for (int step = 10; step >= 1; --step)
        W().Button_IN_BackClick();
    EXPECT_EQ(Step(), 1);
    EXPECT_FALSE(W().Button_IN_Back->isEnabled());
    EXPECT_TRUE(W().Button_IN_Next->isEnabled());
    W().Button_IN_CancelClick();
}

TEST_F(OG_Input, TheWatchdogStepsBackButNotBelowOne)
{
    Form_OstrelGAS->Button_InputClick();
    comm::state().Engine_Turning_Flag = 1;
    W().Input_Live_Reply();
    W().Button_IN_NextClick();
    W().Button_IN_NextClick();
    W().Button_IN_NextClick();
    ASSERT_EQ(Step(), 4);
    W().Button_IN_Next->setEnabled(false);
    W().Input_Watchdog_Report();
    EXPECT_EQ(Step(), 3);
    EXPECT_EQ(Shown_Panel(), "Panel_IN_Information");
    EXPECT_TRUE(W().Button_IN_Next->isEnabled());
    W().Input_Watchdog_Report();
    W().Input_Watchdog_Report();
    EXPECT_EQ(Step(), 1);
    EXPECT_FALSE(W().Button_IN_Back->isEnabled());
    W().Input_Watchdog_Report();
    EXPECT_EQ(Step(), 1);
    W().Button_IN_CancelClick();
    // Closed, it does not move.
    configuration::state().Input_Step = 5;
    W().Input_Watchdog_Report();
    EXPECT_EQ(Step(), 5);
}

} // namespace
