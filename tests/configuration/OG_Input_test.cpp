// The new-car wizard in the program as it starts, offscreen and without a controller: its window and
// steps, opening, Next, Back and Cancel, the step save into the car file, the wait at the last step,
// and the start panel that leads to it.
#include "core/File_Chooser.h"
#include "core/Clock.h"
#include "core/Param_File.h"
#include "core/Show_Message.h"
#include "model/Car_Config_File.h"
#include "tools/configuration/CFG_Transfer.h"
#include "core/Settings_Class.h"
#include "core/Shell_State.h"
#include "link/Link_Events.h"
#include "link/Link_State.h"
#include "link/List_Link.h"
#include "model/Configuration_State.h"
#include "program/Program_State.h"
#include "program/TForm_OstrelGAS.h"

#include <QApplication>
#include "program/Ui_Windows.h"
#include "support/Program_Windows.h"
#include "support/Qt_Wait.h"
#include "support/Temp_Folder.h"
#include "support/Test_Pictures.h"
#include "windows/configuration/TForm_OG_Input.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDateTime>
#include <QDir>
#include <QLocale>
#include <QLineEdit>
#include <QCoreApplication>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>

#include <QPixmap>
#include <string>
#include <vector>

namespace {

using configuration::TForm_OG_Input;
using test_support::Jpeg_Picture;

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

    static TForm_OG_Input& W() { return *test_support::OG_Input_Window(); }
    static int Step() { return configuration::state().Input_Step; }
    static bool Main_Enabled() { return test_support::Main_Window()->isEnabled(); }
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

TEST_F(OG_Input, Thirteen_Step_Boxes_And_The_Level_Group_Give_One_Panel_Size)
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

TEST_F(OG_Input, Each_Step_Shows_Its_Panel_With_The_Box_Centred)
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

TEST_F(OG_Input, Centred_On_The_Main_Window_Rounding_Toward_Zero)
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

// Shown, the wizard is centred on the main window where it stands then, not where it stood when
// the wizard was laid out.
TEST_F(OG_Input, Opens_Centred_On_The_Main_Window_As_It_Stands_Now)
{
    test_support::Main_Window()->show();
    test_support::Main_Window()->move(test_support::Main_Window()->pos() + QPoint(60, 40));
    QApplication::processEvents();
    test_support::Main_Window()->Button_InputClick();
    const QRect main = test_support::Main_Window()->frameGeometry();
    const QRect wizard = W().frameGeometry();
    EXPECT_EQ(wizard.topLeft(), TForm_OG_Input::Centred_On(main, wizard.size()));
    W().Button_IN_CancelClick();
}

// The window manager settles the main window (from maximised back to its stored place and size)
// only after the wizard has opened: the wizard is centred on it where it ends up. Closed, the
// wizard no longer moves with it.
TEST_F(OG_Input, Centred_On_The_Main_Window_Where_The_Window_Manager_Settles_It)
{
    QWidget* main_window = test_support::Main_Window();
    main_window->show();
    test_support::Main_Window()->Button_InputClick();
    const QPoint opened_at = W().pos();
    main_window->setGeometry(QRect(main_window->geometry().topLeft() + QPoint(37, 23), main_window->size() - QSize(40, 20)));
    auto centred = [&] {
        const QRect main = main_window->frameGeometry();
        return W().frameGeometry().topLeft() == TForm_OG_Input::Centred_On(main, W().frameGeometry().size());
    };
    ASSERT_TRUE(test_support::Wait_Until(centred, 5000)) << W().pos().x() << "," << W().pos().y();
    EXPECT_NE(W().pos(), opened_at);

    W().Button_IN_CancelClick();
    const QPoint closed_at = W().pos();
    main_window->move(main_window->pos() + QPoint(-30, -15));
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_EQ(W().pos(), closed_at);
}

TEST_F(OG_Input, Without_The_Link_It_Opens_At_Step_One_And_Cancel_Asks_Nothing)
{
    comm::state().Request_Code = 0;
    test_support::Main_Window()->Button_InputClick();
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

TEST_F(OG_Input, Cancel_Asks_The_Controllers_Own_Configuration_Back_By_Firmware)
{
    // 18 reads the car number first; 3 reads the configuration.
    const struct { int version; bool linked; int request; } cases[] = {
        {154, true, 3}, {155, true, 18}, {199, true, 18}, {200, true, 3},
        {219, true, 3}, {220, true, 18}, {220, false, 0},
    };
    for (const auto& c : cases) {
        comm::state().Link_Up_Flag = 0;
        test_support::Main_Window()->Button_InputClick();
        comm::state().Link_Up_Flag = c.linked;
        comm::state().Firmware_Version = c.version;
        comm::state().Request_Code = 0;
        W().Button_IN_CancelClick();
        EXPECT_EQ(comm::state().Request_Code, c.request) << c.version << (c.linked ? " linked" : " not linked");
        EXPECT_TRUE(Main_Enabled());
    }
}

TEST_F(OG_Input, A_Close_From_The_Window_Manager_Acts_As_Cancel)
{
    comm::state().Link_Up_Flag = 0;
    test_support::Main_Window()->Button_InputClick();
    ASSERT_FALSE(Main_Enabled());
    EXPECT_TRUE(W().close());
    EXPECT_TRUE(Main_Enabled());
    EXPECT_EQ(configuration::state().Input_Open_Flag, 0);

    // While the save confirmation is awaited (Cancel not offered) the window stays.
    test_support::Main_Window()->Button_InputClick();
    W().Button_IN_Cancel->setEnabled(false);
    EXPECT_FALSE(W().close());
    EXPECT_TRUE(W().isVisible());
    EXPECT_FALSE(Main_Enabled());
    W().Button_IN_Cancel->setEnabled(true);
    W().Button_IN_CancelClick();
    EXPECT_TRUE(Main_Enabled());
}

TEST_F(OG_Input, Next_And_Back_Walk_The_Steps_And_Back_Stops_At_One)
{
    test_support::Main_Window()->Button_InputClick();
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

TEST_F(OG_Input, The_Watchdog_Steps_Back_But_Not_Below_One)
{
    test_support::Main_Window()->Button_InputClick();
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

// The wizard on a car whose file is there, past step 1 as a live reply with the engine turning
// allows.
class OG_Input_Car : public OG_Input {
protected:
    void SetUp() override
    {
        OG_Input::SetUp();
        QDir().mkpath(QString::fromStdString(dir.Path("Config")));
        QDir().mkpath(QString::fromStdString(dir.Path("Language")));
        dir.Write("Language/Testish.lng", "Testish\r\nRPM_Source_Rem Quelle\r\nCar_Model_Rem Modell\r\n");
        shell::Settings_Class& st = shell::Settings();
        st.CFG_File_Path = dir.Path("Config");
        st.CFG_File_Name.clear();
        st.Language = "Testish";
        shell::Ask_Yes_No_Handler() = [this](const std::string&, const std::string&) {
            ++questions;
            return answer;
        };
    }
    void TearDown() override
    {
        shell::Ask_Yes_No_Handler() = nullptr;
        shell::File_Chooser_Handler() = chooser_before;
        OG_Input::TearDown();
    }
    void Open_At_Step_2(const std::string& number)
    {
        test_support::Main_Window()->Button_InputClick();
        comm::state().Engine_Turning_Flag = 1;
        W().Input_Live_Reply();
        W().Button_IN_NextClick();
        ASSERT_EQ(Step(), 2);
        auto* edit = qobject_cast<QLineEdit*>(W().Steps.Control("Edit_Car_Num"));
        ASSERT_TRUE(edit);
        edit->setText(QString::fromStdString(number));
        W().Steps.Edit_Car_NumChange(edit->text());
    }
    std::string File(const std::string& name) { return dir.Read("Config/" + name); }
    // The value and remark of a key in a car file as the reader finds it.
    std::pair<std::string, std::string> Key_In(const std::string& name, const std::string& key)
    {
        shell::Param_File_Class f;
        if (!f.Load(dir.Path("Config/" + name)) || !f.Find(key))
            return {"<none>", ""};
        return {f.Param_Value, f.Param_Remark};
    }

    int questions = 0;
    const shell::File_Chooser chooser_before = shell::File_Chooser_Handler();
    bool answer = true;
};

TEST_F(OG_Input_Car, Without_A_Car_Number_Next_Saves_Nothing)
{
    dir.Write("Config/KR77.cfg", "Keep_This                     5 {kept}\r\n");
    const std::string before = File("KR77.cfg");
    ASSERT_NO_FATAL_FAILURE(Open_At_Step_2(""));
    for (int step = 3; step <= 6; ++step)
        W().Button_IN_NextClick();
    EXPECT_EQ(Step(), 6);
    EXPECT_EQ(File("KR77.cfg"), before);
    EXPECT_EQ(questions, 0);
    W().Button_IN_CancelClick();
}

// Each Next writes every step up to the one left, from the model as it stands: at step 5 the keys
// of steps 2, 3 and 5, not those of 6 and later; remarks in the language, or English with
// English_Menu, and the language put back either way.
TEST_F(OG_Input_Car, Next_At_Step_Five_Writes_The_Steps_Up_To_Five)
{
    for (bool english : {false, true}) {
        SCOPED_TRACE(english ? "English_Menu" : "language");
        shell::Settings().English_Menu = english;
        dir.Write("Config/KR77.cfg", "Keep_This                     5 {kept}\r\n");
        ASSERT_NO_FATAL_FAILURE(Open_At_Step_2("KR77"));
        configuration::state().Configuration.Car_Model = "Astra";
        configuration::state().Configuration.RPM_Source = "1:3";
        for (int step = 3; step <= 6; ++step)
            W().Button_IN_NextClick();
        ASSERT_EQ(Step(), 6);
        const std::string text = "KR77.cfg";
        using KV = std::pair<std::string, std::string>;
        EXPECT_EQ(Key_In(text, "Car_Model"), KV("Astra", english ? shell::English_Text("Car_Model_Rem") : "Modell"));
        EXPECT_EQ(Key_In(text, "RPM_Source"), KV("1:3", english ? shell::English_Text("RPM_Source_Rem") : "Quelle"));
        EXPECT_EQ(Key_In(text, "User_Name").first, "");
        EXPECT_EQ(Key_In(text, "Keep_This"), KV("5", "kept"));
        // Steps 6 onwards are not written yet.
        EXPECT_EQ(Key_In(text, "LPG_on").first, "<none>");
        EXPECT_EQ(Key_In(text, "Inject_Type").first, "<none>");
        EXPECT_EQ(Key_In(text, "Pressure_1_Bar").first, "<none>");
        EXPECT_EQ(shell::Settings().Language, "Testish");
        W().Button_IN_CancelClick();
    }
}

// A car file that cannot be written: it stays whole, and the language comes back.
TEST_F(OG_Input_Car, A_Car_File_That_Cannot_Be_Written_Stays_Whole)
{
    const std::string before = "Keep_This                     5 {kept}\r\n";
    dir.Write("Config/KR77.cfg", before);
    // The save's temporary file cannot be made where a folder of its name stands.
    QDir().mkpath(QString::fromStdString(dir.Path("Config/KR77.cfg.tmp~")));
    shell::Settings().English_Menu = 1;
    ASSERT_NO_FATAL_FAILURE(Open_At_Step_2("KR77"));
    W().Button_IN_NextClick();
    W().Button_IN_NextClick();
    EXPECT_EQ(Step(), 4);
    EXPECT_EQ(File("KR77.cfg"), before);
    EXPECT_EQ(shell::Settings().Language, "Testish");
    W().Button_IN_CancelClick();
}

// Car files come from Windows installations: the car's file is found whatever its letter case,
// and no second file is made beside it.
TEST_F(OG_Input_Car, The_Car_File_Is_Found_Whatever_Its_Letter_Case)
{
    dir.Write("Config/kr77.CFG", "Keep_This                     5 {kept}\r\n");
    ASSERT_NO_FATAL_FAILURE(Open_At_Step_2("KR77"));
    configuration::state().Configuration.Car_Model = "Astra";
    W().Button_IN_NextClick();
    EXPECT_EQ(Key_In("kr77.CFG", "Car_Model").first, "Astra");
    EXPECT_EQ(QDir(QString::fromStdString(dir.Path("Config"))).entryList(QDir::Files), QStringList{"kr77.CFG"});
    W().Button_IN_CancelClick();
}

// The step save writes into a car file that is there and never makes one: a car without a file
// gets it, with every key, from the Configuration page's save.
TEST_F(OG_Input_Car, A_Car_Without_A_File_Gets_None_From_The_Steps)
{
    ASSERT_NO_FATAL_FAILURE(Open_At_Step_2("NEW9"));
    W().Button_IN_NextClick();
    W().Button_IN_NextClick();
    EXPECT_EQ(Step(), 4);
    EXPECT_FALSE(QFile::exists(QString::fromStdString(dir.Path("Config/NEW9.cfg"))));
    EXPECT_EQ(questions, 0);
    W().Button_IN_CancelClick();
}

// A number typed for a car whose file is there: Next from step 2 asks before writing over it. Yes
// keeps the file; No offers another, which becomes the wizard's car number.
TEST_F(OG_Input_Car, Step_Two_Asks_Before_Writing_Over_An_Existing_File)
{
    dir.Write("Config/KR77.cfg", "Keep_This                     5 {kept}\r\n");
    ASSERT_NO_FATAL_FAILURE(Open_At_Step_2("KR77"));
    answer = false;
    shell::File_Chooser_Handler() = [](const shell::File_Choice& c) { return c.Folder + "/KR78.cfg"; };
    W().Button_IN_NextClick();
    EXPECT_EQ(questions, 1);
    EXPECT_EQ(shell::Settings().CFG_File_Name, "KR78.cfg");
    EXPECT_EQ(qobject_cast<QLineEdit*>(W().Steps.Control("Edit_Car_Num"))->text(), "KR78");
    auto* state_label = qobject_cast<QLabel*>(W().Steps.Control("Label_Car_File"));
    EXPECT_EQ(state_label->text(), "File : current");
    EXPECT_EQ(configuration::state().Car_Number_Changed_Flag, 0);
    // The old file is left as it was; the new one does not exist, so nothing is written.
    EXPECT_EQ(Key_In("KR77.cfg", "Car_Model").first, "<none>");
    EXPECT_FALSE(QFile::exists(QString::fromStdString(dir.Path("Config/KR78.cfg"))));
    // Back at step 2 and on again: the number did not change since, so no second question.
    W().Button_IN_BackClick();
    W().Button_IN_NextClick();
    EXPECT_EQ(questions, 1);
    W().Button_IN_CancelClick();
}

// No to the question, then the program's own save dialog cancelled: the existing client's file is
// not written by this step, nor by the Configuration page's save that follows without a new answer.
TEST_F(OG_Input_Car, Step_Two_No_And_Cancel_Leaves_The_Existing_File_As_It_Was)
{
    dir.Write("Config/KR77.cfg", "Keep_This                     5 {kept}\r\n");
    const std::string before = File("KR77.cfg");
    std::vector<shell::File_Choice> asked;
    const shell::File_Chooser saved_chooser = shell::File_Chooser_Handler();
    shell::File_Chooser_Handler() = [&](const shell::File_Choice& c) {
        asked.push_back(c);
        return std::string();
    };
    ASSERT_NO_FATAL_FAILURE(Open_At_Step_2("KR77"));
    answer = false;
    W().Button_IN_NextClick();
    for (int step = 4; step <= 6; ++step)
        W().Button_IN_NextClick();
    EXPECT_EQ(questions, 1);
    ASSERT_EQ(asked.size(), 1u) << "No opens the save dialog";
    EXPECT_TRUE(asked[0].Save);
    EXPECT_EQ(asked[0].Folder, dir.Path("Config"));
    EXPECT_EQ(asked[0].File_Name, "KR77.cfg");
    EXPECT_EQ(File("KR77.cfg"), before);
    EXPECT_FALSE(configuration::Save_Car_Config_File());
    EXPECT_EQ(File("KR77.cfg"), before);
    W().Button_IN_CancelClick();
    shell::File_Chooser_Handler() = saved_chooser;
}

// Step 4's file list: a file is read into the model (not made the car's file) and "E" is asked
// for with the link up; a cancelled list or a file that cannot be read says so and changes nothing.
TEST_F(OG_Input_Car, Step_Four_Loads_A_Configuration_From_A_File)
{
    dir.Write("Config/Other.cfg", "GP_Time                       25 {x}\r\nPG_Temper                     45 {x}\r\n");
    ASSERT_NO_FATAL_FAILURE(Open_At_Step_2(""));
    const configuration::Configuration_Class before = configuration::state().Configuration;
    const std::string car_file = shell::Settings().CFG_File_Name;
    const struct { const char* file; bool chosen; bool read; } cases[] = {
        {"", false, false},
        {"Missing.cfg", true, false},
        {"Other.cfg", true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        shell::reset_message_state();
        shell::File_Chooser_Handler() = [&](const shell::File_Choice& choice) {
            EXPECT_FALSE(choice.Save);
            return c.chosen ? dir.Path("Config") + "/" + c.file : std::string();
        };
        comm::state().Link_Up_Flag = 1;
        comm::state().Request_Code = 0;
        W().Button_IN_CFG_LoadClick();
        const configuration::Configuration_Class& now = configuration::state().Configuration;
        if (c.read) {
            EXPECT_EQ(now.GP_Time, 25);
            EXPECT_EQ(now.PG_Temper, 45);
            EXPECT_EQ(comm::state().Request_Code, 'E');
            EXPECT_EQ(shell::message_state().Message_Text, "");
        } else {
            EXPECT_EQ(now.GP_Time, before.GP_Time);
            EXPECT_EQ(now.PG_Temper, before.PG_Temper);
            EXPECT_EQ(comm::state().Request_Code, 0);
            EXPECT_EQ(shell::message_state().Message_Kind, shell::Kind_Text_Key);
            EXPECT_EQ(shell::message_state().Message_Text, "Error_CFG_file_not_select");
            EXPECT_EQ(shell::message_state().Message_Color, 0x0000FFu);
        }
        EXPECT_EQ(shell::Settings().CFG_File_Name, car_file) << "the loaded file is not the car's";
    }
    // Without the link the file is read and nothing is asked of the controller. G (outside the
    // car fields) opens the same list.
    comm::state().Link_Up_Flag = 0;
    comm::state().Request_Code = 0;
    int lists = 0;
    shell::File_Chooser_Handler() = [&](const shell::File_Choice&) {
        ++lists;
        return dir.Path("Config/Other.cfg");
    };
    EXPECT_TRUE(W().Steps.FormKeyDown(Qt::Key_G, false));
    EXPECT_EQ(lists, 1);
    EXPECT_EQ(comm::state().Request_Code, 0);
    W().Button_IN_CancelClick();
}

// Opening sets the window up: today's date from the clock in the system's short format.
TEST_F(OG_Input, Opening_Shows_Todays_Date_In_The_Short_Format)
{
    shell::Clock() = [] { return QDateTime(QDate(2026, 3, 9), QTime(10, 0)); };
    test_support::Main_Window()->Button_InputClick();
    auto* today = qobject_cast<QLabel*>(W().Steps.Control("Label_Date_Current_set"));
    ASSERT_TRUE(today);
    EXPECT_EQ(today->text(), QLocale().toString(QDate(2026, 3, 9), QLocale::ShortFormat));
    W().Button_IN_CancelClick();
    shell::Clock() = nullptr;
}

// The protocol-version check gives the main window back only when no wizard holds it.
TEST_F(OG_Input, The_Protocol_Check_Leaves_The_Main_Window_To_An_Open_Wizard)
{
    const auto set_enabled = [](bool known) { Q_EMIT comm::link_events().Protocol_Version_Checked(known); };
    test_support::Main_Window()->Button_InputClick();
    set_enabled(true);
    EXPECT_FALSE(Main_Enabled());
    W().Button_IN_CancelClick();
    set_enabled(false);
    EXPECT_FALSE(Main_Enabled());
    set_enabled(true);
    EXPECT_TRUE(Main_Enabled());
}

// Timer_Wait_Save's two uses: the 10 s wait gives Back and Cancel back; the 100 ms refresh after a
// detection shows the model again and leaves the buttons alone.
TEST_F(OG_Input, The_Wait_Timer_Ends_The_Save_Wait_Or_Refreshes_The_Steps)
{
    test_support::Main_Window()->Button_InputClick();
    W().Start_Wait_Save();
    EXPECT_EQ(W().Timer_Wait_Save.interval(), 10000);
    W().Button_IN_Back->setEnabled(false);
    W().Button_IN_Cancel->setEnabled(false);
    W().Timer_Wait_SaveTimer();
    EXPECT_FALSE(W().Timer_Wait_Save.isActive());
    EXPECT_TRUE(W().Button_IN_Back->isEnabled());
    EXPECT_TRUE(W().Button_IN_Cancel->isEnabled());

    W().Inject_Detect_Closed();
    EXPECT_EQ(W().Timer_Wait_Save.interval(), 100);
    EXPECT_TRUE(W().Timer_Wait_Save.isActive());
    configuration::state().Configuration.Car_Model = "Vectra";
    W().Button_IN_Back->setEnabled(false);
    W().Timer_Wait_SaveTimer();
    EXPECT_EQ(qobject_cast<QLineEdit*>(W().Steps.Control("Edit_Car_Model"))->text(), "Vectra");
    EXPECT_FALSE(W().Button_IN_Back->isEnabled());
    W().Button_IN_CancelClick();
}

// The controller's save confirmation, only while the wizard is open.
TEST_F(OG_Input, The_Save_Confirmation_Ends_The_Wait_And_Offers_Auto_Calibration_When_Linked)
{
    shell::Settings().Tech_Box_Show = 0;
    test_support::Main_Window()->Button_InputClick();
    W().Start_Wait_Save();
    W().Button_IN_Back->setEnabled(false);
    W().Button_IN_Cancel->setEnabled(false);
    W().Label_IN_ACB_Wait->show();
    comm::state().Link_Up_Flag = 0;
    W().Input_Save_Reported();
    EXPECT_FALSE(W().Timer_Wait_Save.isActive());
    EXPECT_FALSE(W().Button_IN_Start_ACB->isEnabled());
    EXPECT_TRUE(W().Button_IN_Back->isEnabled());
    EXPECT_TRUE(W().Button_IN_Cancel->isEnabled());
    EXPECT_TRUE(W().Label_IN_ACB_Wait->isHidden());
    EXPECT_TRUE(W().Label_IN_About_Technic->isHidden());
    W().Button_IN_CancelClick();

    // Closed, the report changes nothing in it.
    W().Button_IN_Back->setEnabled(false);
    W().Input_Save_Reported();
    EXPECT_FALSE(W().Button_IN_Back->isEnabled());
}

// The start panel: over the 800 x 200 main window, its buttons centred, its own picture unless a
// renamed program brings a JPEG logo.
TEST_F(OG_Input, The_Start_Panel_Fills_A_Small_Main_Window)
{
    auto* w = test_support::Main_Window();
    w->Show_New_Car_Panel();
    EXPECT_FALSE(w->Panel_New_Car->isHidden());
    EXPECT_FALSE(w->Timer_Resize.isActive());
    EXPECT_EQ(w->size(), QSize(800, 200));
    EXPECT_FALSE(w->windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_EQ(w->Panel_New_Car->geometry(), QRect(0, 0, 800, 200));
    EXPECT_EQ(w->Image_New_Car->geometry(), QRect(0, 0, 800, 200));
    // (200 - 60) / 2 = 70; (800 - 730) / 2 = 35.
    EXPECT_EQ(w->Button_IN_New->geometry(), QRect(35, 70, 350, 60));
    EXPECT_EQ(w->Button_IN_No_New->geometry(), QRect(415, 70, 350, 60));
    EXPECT_EQ(w->Button_IN_New->font().pointSize(), 20);
    EXPECT_EQ(w->CheckBox_Show_New_Car->pos(), QPoint(5, 182));
    EXPECT_EQ(w->Label_IN_Panel->y(), 182);
    EXPECT_EQ(w->Label_IN_Panel->x(), w->CheckBox_Show_New_Car->geometry().right() + 1 + 2);
    // Captioned by the language at start: the step-by-step text and the program's own name.
    EXPECT_EQ(w->Button_IN_New->text(), "&Step-by-step");
    EXPECT_EQ(w->Button_IN_No_New->text(), "&" + QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName());
    EXPECT_EQ(w->Label_IN_Panel->text(), "No more show");
}

TEST_F(OG_Input, The_Logo_Of_A_Renamed_Program_Is_A_Jpeg_In_The_Language_Folder)
{
    shell::State& s = shell::state();
    const QSize own = test_support::Main_Window()->New_Car_Picture().size();
    QDir().mkpath(QString::fromStdString(s.Language_Folder));
    const QByteArray jpeg = Jpeg_Picture(Qt::red);
    ASSERT_FALSE(jpeg.isEmpty());
    const struct { const char* exe; const char* file; std::string bytes; bool logo; } cases[] = {
        {"Brandx", "Brandx_logo.jpg", jpeg.toStdString(), true},
        {"Brandx", "brandx_LOGO.JPG", jpeg.toStdString(), true},
        {"Brandx", "Brandx_logo.jpg", "not a picture", false},
        {"Brandx", "Other_logo.jpg", jpeg.toStdString(), false},
        // The project's own name, exactly: the panel's own picture, whatever lies there.
        {shell::Project_Name, "DROVAN_logo.jpg", jpeg.toStdString(), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        QDir(QString::fromStdString(s.Language_Folder)).removeRecursively();
        QDir().mkpath(QString::fromStdString(s.Language_Folder));
        dir.Write(std::string("Language/") + c.file, c.bytes);
        s.Exe_Base_Name = c.exe;
        const QImage picture = shell::TForm_OstrelGAS::New_Car_Picture();
        EXPECT_EQ(picture.size(), c.logo ? QSize(40, 30) : own);
    }
}

// Continue gives the main window back without the wizard, at its start size or maximised as the
// setting has it; "No more show" is written at once.
TEST_F(OG_Input, Continue_And_No_More_Show)
{
    auto* w = test_support::Main_Window();
    for (const bool full : {false, true}) {
        SCOPED_TRACE(full ? "full screen" : "normal");
        shell::Settings().Full_Screen = full;
        w->Show_New_Car_Panel();
        w->setEnabled(false);
        w->Button_IN_No_NewClick();
        EXPECT_TRUE(w->Panel_New_Car->isHidden());
        EXPECT_TRUE(w->isEnabled());
        EXPECT_FALSE(W().isVisible());
        EXPECT_TRUE(w->windowFlags() & Qt::WindowMaximizeButtonHint);
        EXPECT_EQ(bool(w->windowState() & Qt::WindowMaximized), full);
        if (!full) {
            EXPECT_EQ(w->size(), QSize(shell::state().Initial_Form_Width, shell::state().Initial_Form_Height));
        }
    }

    shell::Settings().Show_New_Car = 0;
    w->Show_New_Car_Panel();
    EXPECT_FALSE(w->CheckBox_Show_New_Car->isChecked());
    w->Label_IN_PanelClick();
    EXPECT_TRUE(w->CheckBox_Show_New_Car->isChecked());
    EXPECT_EQ(shell::Settings().Show_New_Car, 1);
    shell::Param_File_Class ini;
    ASSERT_TRUE(ini.Load(shell::Settings_File_Path()));
    ASSERT_TRUE(ini.Find("Show_New_Car"));
    EXPECT_EQ(ini.Param_Value, "True");
    EXPECT_EQ(ini.Param_Remark, shell::English_Text("Show_New_Car_Rem"));

    // New car: the panel gone, the wizard open.
    w->Button_IN_New->click();
    EXPECT_TRUE(w->Panel_New_Car->isHidden());
    EXPECT_TRUE(W().isVisible());
    EXPECT_FALSE(w->isEnabled());
    W().Button_IN_CancelClick();
}

} // namespace
