// The two RPM windows offscreen, in the started program without a controller: the search window
// on top with the main window disabled, its panels and wheel; the sensitivity window's plot
// geometry, its range search, the mouse's selection and cursor, and its buttons.
#include "windows/calibration/TForm_RPM.h"
#include "windows/calibration/TForm_RPM_Scaler.h"
#include "tools/configuration/CFG_Editors.h"
#include "tools/calibration/Calibration_Services.h"
#include "tools/calibration/RPM_Scaler_Wizard.h"
#include "tools/calibration/RPM_Sweep.h"
#include "model/Calibration_Run_State.h"
#include "model/Configuration_State.h"
#include "link/Link_State.h"
#include "platform/Win_Color.h"
#include "core/Settings_Class.h"
#include "core/Show_Message.h"
#include "program/Program_State.h"
#include "program/TForm_OstrelGAS.h"
#include "program/Ui_Windows.h"
#include "support/Program_Windows.h"
#include "support/Temp_Folder.h"
#include "core/Param_File.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using namespace calibration;

namespace {

// The search's writes stay here: no controller. What it reads is the program's.
class Offline_Scaler_Port : public RPM_Scaler_Port {
public:
    int32_t Live_RPM() override { return 480; }
    std::string Set_Prescaler(const std::string& t) override { return t; }
    std::string Set_Sensitivity(int32_t v) override { return std::to_string(v); }
    void Request(uint8_t) override {}
    std::string Prescaler() override { return program_scaler_port().Prescaler(); }
    int32_t Sensitiv() override { return program_scaler_port().Sensitiv(); }
    bool Sweep_Running() override { return program_scaler_port().Sweep_Running(); }
    void Refuse(const std::string& key) override { program_scaler_port().Refuse(key); }
};

class RPM_Windows : public ::testing::Test {
protected:
    Temp_Folder dir;
    Scoped_Current_Dir cwd{dir.Root()};
    Offline_Scaler_Port offline;

    void SetUp() override
    {
        program::Reset_Program_State();
        shell::Create_All_Windows();
        rpm_scaler().Port = &offline;
    }
    void TearDown() override
    {
        shell::Destroy_All_Windows();
        rpm_scaler().Port = &program_scaler_port();
    }
};

TEST_F(RPM_Windows, The_Search_Window_Stays_On_Top_And_Usable_While_The_Main_Window_Is_Disabled)
{
    TForm_RPM_Scaler& w = *test_support::RPM_Scaler_Window();
    EXPECT_TRUE(w.windowFlags() & Qt::WindowStaysOnTopHint);
    test_support::Main_Window()->show();
    comm::state().RPM_Sensitiv_Enabled = 1;
    for (bool rpm_virtual : {false, true}) {
        SCOPED_TRACE(rpm_virtual);
        configuration::Ctl("CheckBox_CFG_RPM_Virtual").Checked = rpm_virtual;
        w.show();
        EXPECT_FALSE(test_support::Main_Window()->isEnabled());
        EXPECT_TRUE(w.isEnabled());
        EXPECT_TRUE(w.Button_RPM_StartStop->isEnabled());
        EXPECT_EQ(w.Panel_RPM_Sensitiv->isEnabled(), !rpm_virtual);
        EXPECT_EQ(w.Label_RPM_Comments->text().toStdString(),
                  rpm_virtual ? "For start automatic definition of R.P.M. press button \"Start\"."
                              : "For start automatic definition of a threshold of sensitivity and a prescaler of R.P.M. press button \"Start\".");
        // Started: light red panels, the wait shown; a reply turns the wheel and counts down.
        state().T4000 = 2;
        w.Button_RPM_StartStop->click();
        EXPECT_TRUE(rpm_scaler().Running());
        EXPECT_EQ(w.Button_RPM_StartStop->text(), "Stop");
        EXPECT_EQ(TForm_RPM_Scaler::Panel_Color(w.Panel_RPM_RPM), QColor(0xFF, 0xCE, 0xBB));
        EXPECT_EQ(TForm_RPM_Scaler::Panel_Color(w.Panel_RPM_Sensitiv),
                  rpm_virtual ? platform::Win_Color(RPM_Color_Btn_Face) : QColor(0xFF, 0xCE, 0xBB));
        EXPECT_FALSE(w.Image_RPM_Scaler_Time->isHidden());
        for (int i = 0; i < 3; ++i)
            rpm_scaler().RPM_Scaler_Tick();
        EXPECT_EQ(w.Wheel_Spoke_Index, 2);
        EXPECT_FALSE(w.Image_RPM_Scaler_Time->pixmap().isNull());
        // 480 rpm at the first check: light red, the prescaler panel light yellow.
        EXPECT_EQ(w.Label_RPM_RPM_Data->text(), "480");
        EXPECT_EQ(TForm_RPM_Scaler::Panel_Color(w.Panel_RPM_Scaler), QColor(0xFF, 0xFF, 0x9B));
        EXPECT_EQ(w.Label_RPM_Comments->text(), "The checking R.P.M. of idling.");
        // Closed mid-run: the run ends there and the main window is usable again.
        w.close();
        EXPECT_FALSE(rpm_scaler().Running());
        EXPECT_TRUE(test_support::Main_Window()->isEnabled());
    }
    // Opened from the new-car wizard, the main window stays disabled after it.
    configuration::state().Input_Open_Flag = 1;
    test_support::Main_Window()->setEnabled(false);
    w.show();
    w.close();
    EXPECT_FALSE(test_support::Main_Window()->isEnabled());
    configuration::state().Input_Open_Flag = 0;
}

TEST_F(RPM_Windows, One_Search_At_A_Time_With_A_Message)
{
    TForm_RPM_Scaler& w = *test_support::RPM_Scaler_Window();
    w.show();
    state().RPM_Sweep_Flag = 1;
    w.Button_RPM_StartStop->click();
    EXPECT_FALSE(rpm_scaler().Running());
    EXPECT_FALSE(w.Button_RPM_StartStop->isChecked());
    EXPECT_EQ(shell::message_state().Message_Text, "Error_RPM_Sweep_Running");
    w.close();
    state().RPM_Sweep_Flag = 0;

    state().RPM_Scaler_Flag = 1;
    TForm_RPM& r = *test_support::RPM_Window();
    state().Form_RPM_Open = 1;
    r.show();
    r.Button_RPM_StartStop->click();
    EXPECT_FALSE(rpm_sweep().Running());
    EXPECT_FALSE(r.Button_RPM_StartStop->isChecked());
    EXPECT_EQ(shell::message_state().Message_Text, "Error_RPM_Scaler_Running");
    state().RPM_Scaler_Flag = 0;
}

// Hidden, the window keeps no new plot but what the drawing works out (the curve's extent and
// scale); shown, it draws the plot of what was recorded meanwhile.
TEST_F(RPM_Windows, Hidden_Window_Draws_Its_Plot_As_It_Shows)
{
    TForm_RPM& r = *test_support::RPM_Window();
    ASSERT_FALSE(r.isVisible());
    for (int level = 11; level <= 21; ++level)
        state().RPM_Per_Level[level - 1] = 800;
    const qint64 before = r.Plot.cacheKey();
    r.RPM_Draw_Plot();
    EXPECT_EQ(r.Plot.cacheKey(), before);
    EXPECT_EQ(r.Last_Data, 21);
    EXPECT_EQ(r.Max_Level, 11);
    EXPECT_DOUBLE_EQ(r.Vertical_Scale, 320.0 / 800);

    state().Form_RPM_Open = 1;
    r.show();
    ASSERT_EQ(r.Plot.size(), QSize(548, 372));
    // The curve at level 15, 800 rpm at the top of the plot (x = 139, y = 346 - 320).
    EXPECT_EQ(r.Plot.pixel(139, 26), 0xFF0000FFu);
    EXPECT_FALSE(r.Image_RPM->pixmap().isNull());
}

TEST_F(RPM_Windows, Plot_Geometry_Clear_Then_Select_And_The_Mouse)
{
    TForm_RPM& r = *test_support::RPM_Window();
    state().Form_RPM_Open = 1;
    r.show();
    r.RPM_Form_Init();
    // 548 x 372: 7 % of each side, 3 % on the right.
    ASSERT_EQ(r.Image_RPM->size(), QSize(548, 372));
    EXPECT_EQ(r.Plot_Left, 38);
    EXPECT_EQ(r.Plot_Right, 532);
    EXPECT_EQ(r.Plot_Top, 26);
    EXPECT_EQ(r.Plot_Bottom, 346);
    EXPECT_DOUBLE_EQ(r.Horizontal_Step, 494.0 / 73);
    EXPECT_EQ(rpm_sweep().Timer_Position, 960) << "whole periods of 160 ms: 6";

    // Nothing recorded: no run, the displays "0".
    r.Button_RPM_ClearClick();
    r.Button_RPM_AutoSelectClick();
    EXPECT_EQ(r.Label_RPM_Prompt->text(), "Num 0 ");
    EXPECT_EQ(r.Edit_RPM_Cursor->text(), "0");
    EXPECT_EQ(r.Edit_RPM_Sensitiv_Cursor->text(), "0");
    EXPECT_EQ(r.Label_RPM_New_Sensitiv_Min->text(), "0");
    EXPECT_EQ(r.Label_RPM_New_Sensitiv_Max->text(), "0");
    EXPECT_FALSE(r.Cursor_Shown);

    // 800 rpm at 0.2 .. 1.2 V (levels 11 .. 21), drawn twice so the scale follows the data: the
    // highest speed reaches the top of the plot (320 pixels for 800 rpm).
    for (int level = 11; level <= 21; ++level)
        state().RPM_Per_Level[level - 1] = 800;
    r.RPM_Draw_Plot();
    r.RPM_Draw_Plot();
    EXPECT_EQ(r.First_Data, 1);
    EXPECT_EQ(r.Last_Data, 21);
    EXPECT_DOUBLE_EQ(r.Vertical_Scale, 320.0 / 800);
    // A left click on the curve at level 15 (x = 38 + trunc(15 x 6.767) = 139, y = 346 - 320).
    ASSERT_EQ(r.Level_X(15), 139);
    r.Image_RPMMouseDown(Qt::LeftButton, 139, 26);
    EXPECT_TRUE(r.Cursor_Shown);
    EXPECT_EQ(r.Cursor_Level, 15);
    EXPECT_EQ(r.Edit_RPM_Cursor->text(), "800");
    EXPECT_EQ(r.Edit_RPM_Sensitiv_Cursor->text(), "0.6");
    EXPECT_EQ(r.Label_RPM_New_Sensitiv_Min->text(), "0.5");
    EXPECT_EQ(r.Label_RPM_New_Sensitiv_Max->text(), "0.7");
    // Off the curve: the cursor goes.
    r.Image_RPMMouseDown(Qt::LeftButton, 300, 200);
    EXPECT_FALSE(r.Cursor_Shown);

    // The right button drags a range from level 13 to 18 (right to left works the same).
    r.Image_RPMMouseDown(Qt::RightButton, r.Level_X(18), 100);
    EXPECT_TRUE(r.Dragging);
    r.Image_RPMMouseMove(r.Level_X(13), 120);
    EXPECT_TRUE(r.Selection_Shown);
    r.Image_RPMMouseUp(r.Level_X(13), 120);
    EXPECT_FALSE(r.Dragging);
    EXPECT_EQ(r.Label_RPM_Prompt->text(), "Num 1  [Min 0.4 P 6 Max 0.9]");
    EXPECT_EQ(r.Cursor_Level, 15);
    EXPECT_EQ(r.Selection_Left, r.Level_X(13) - 2);
    EXPECT_EQ(r.Selection_Right, r.Level_X(18) + 2);
    // A press right of the last level with data starts no drag.
    r.Image_RPMMouseDown(Qt::RightButton, r.Level_X(40), 100);
    EXPECT_FALSE(r.Dragging);
}

TEST_F(RPM_Windows, The_Threshold_Arrows_Follow_The_Levels_And_The_Page_Follows_Them)
{
    TForm_RPM& r = *test_support::RPM_Window();
    configuration::state().Configuration.RPM_Sensitiv = 9;
    configuration::Ctl("UpDown_CFG_RPM_Sensitiv").Position = 9;
    configuration::Ctl("UpDown_CFG_RPM_Sensitiv").Increment = 1;
    state().Form_RPM_Open = 1;
    r.show();
    r.RPM_Form_Init();
    for (int expected : {10, 20, 30}) {
        r.UpDown_RPM_SensitivClick(true);
        EXPECT_EQ(configuration::state().Configuration.RPM_Sensitiv, expected);
    }
    EXPECT_EQ(r.Edit_RPM_Sensitiv->text(), "0.3");
    EXPECT_EQ(configuration::Ctl("UpDown_CFG_RPM_Sensitiv").Position, 30);
    for (int i = 0; i < 3; ++i)
        r.UpDown_RPM_SensitivClick(false);  // 20, 10, then 9: one hundredth at a time below 0.10 V
    EXPECT_EQ(configuration::state().Configuration.RPM_Sensitiv, 9);
    EXPECT_EQ(configuration::Ctl("UpDown_CFG_RPM_Sensitiv").Increment, 1);

    // "Auto" opens the search and closes this window; a sweep under way goes on.
    state().RPM_Sweep_Flag = 1;
    rpm_sweep().Start_Down = true;
    r.Button_RPM_ScalerClick();
    EXPECT_FALSE(r.isVisible());
    EXPECT_TRUE(test_support::RPM_Scaler_Window()->isVisible());
    EXPECT_EQ(state().Form_RPM_Open, 0);
    EXPECT_FALSE(configuration::Ctl("Button_CFG_RPM_set").Checked);
    EXPECT_FALSE(rpm_sweep().Start_Down);
    EXPECT_EQ(state().RPM_Sweep_Flag, 1);
    test_support::RPM_Scaler_Window()->close();
    state().RPM_Sweep_Flag = 0;

    // Opened from the new-car wizard (the main window disabled): the wizard's button comes up too.
    QWidget wizard;
    auto* button = new QPushButton(&wizard);
    button->setObjectName("Button_CFG_RPM_set");
    button->setCheckable(true);
    button->setChecked(true);
    wizard.show();
    test_support::Main_Window()->setEnabled(false);
    state().Form_RPM_Open = 1;
    r.show();
    r.close();
    EXPECT_FALSE(button->isChecked());
    test_support::Main_Window()->setEnabled(true);
}

// The Settings page's reply delay while the window is open: the waits and the gauge follow the
// window's change time; closed, the change time is 4000 ms.
TEST_F(RPM_Windows, A_New_Reply_Delay_Sets_The_Waits_Again)
{
    TForm_RPM& r = *test_support::RPM_Window();
    shell::Settings().RPM_Change_Time = 2500;
    state().Form_RPM_Open = 1;
    r.show();
    r.RPM_Form_Init();
    EXPECT_EQ(state().Tchange, 6);
    shell::Settings().Reply_Delay = 20;  // 120 ms a reply with the compensation
    calibration::RPM_Tick_Setup();
    EXPECT_EQ(state().T4000, 33);
    EXPECT_EQ(state().T10000, 83);
    EXPECT_EQ(state().Tchange, 8);
    EXPECT_EQ(r.Edit_RPM_Gauge_Cnt->text(), "841");  // 3 x 33 + 2 x 83 + 72 x 8
    r.close();
    calibration::RPM_Tick_Setup();
    EXPECT_EQ(state().Tchange, 33);
    // Neither the window nor a new reply delay changes the fitter's setting.
    EXPECT_EQ(shell::Settings().RPM_Change_Time, 2500);
}

// The change time in the settings file is the fitter's: a run of the program that never touches
// it writes back what it read (or the default), and his click on the change time stores it in
// whole reply periods.
TEST(RPM_Change_Time, Stays_Through_A_Run_Until_The_Fitter_Changes_It)
{
    struct Case {
        const char* ini_line;
        const char* stored;
    } cases[] = {
        {"RPM_Change_Time 2500\r\n", "2500"},
        {"", "1000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        Temp_Folder dir;
        Scoped_Current_Dir cwd{dir.Root()};
        program::Reset_Program_State();
        const std::string ini = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName().toStdString() + ".ini";
        dir.Write(ini, std::string("Search_Port False\r\nPort_Name /nonexistent/drovan-port\r\nSave_by_Closed True\r\n") +
                           c.ini_line);
        shell::Main_Block_Start("");
        test_support::RPM_Window()->show();
        state().Form_RPM_Open = 1;
        test_support::RPM_Window()->RPM_Form_Init();
        test_support::RPM_Window()->close();
        test_support::Main_Window()->FormDestroy();
        shell::Param_File_Class file;
        ASSERT_TRUE(file.Load(dir.Path(ini)));
        ASSERT_TRUE(file.Find("RPM_Change_Time"));
        EXPECT_EQ(file.Param_Value, c.stored);
        shell::Destroy_All_Windows();
    }
    // 1000 ms at 160 ms a reply: six whole replies.
    Temp_Folder dir;
    Scoped_Current_Dir cwd{dir.Root()};
    program::Reset_Program_State();
    shell::Create_All_Windows();
    state().Form_RPM_Open = 1;
    rpm_sweep().UpDown_RPM_TimerClick(1000);
    EXPECT_EQ(shell::Settings().RPM_Change_Time, 960);
    shell::Destroy_All_Windows();
}

} // namespace
