#include "windows/widgets/Backdrop_Label.h"
#include "windows/calibration/TabSheet_AutoCalibration.h"
#include "link/Link_State.h"
#include "windows/link/TForm_OG_Error.h"
#include "windows/link/TForm_PSW.h"
#include "tools/link/Device_Password.h"
#include "tools/Tools_Events.h"
#include "link/TxRx_Error_Log.h"
#include "link/Link_Events.h"
#include "core/OstrelMSG_Class.h"
#include "core/Param_File.h"
#include "core/Settings_Class.h"
#include "core/Shell_State.h"
#include "program/Program_State.h"
#include "program/TForm_OstrelGAS.h"
#include "program/Ui_Windows.h"
#include "windows/shell/TabSheet_Settings.h"
#include "windows/configuration/TForm_OG_Input.h"
#include "support/Program_Windows.h"
#include "support/Temp_Folder.h"
#include "platform/Win_Color.h"

#include <QImage>
#include <QPixmap>
#include <QComboBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QCheckBox>
#include <QTabWidget>
#include <algorithm>
#include <cstdio>
#include <gtest/gtest.h>

namespace {


// A fresh program start in a temporary start folder.
class Main_Window : public ::testing::Test {
protected:
    Temp_Folder dir;
    Scoped_Current_Dir cwd{dir.Root()};

    void SetUp() override { program::Reset_Program_State(); }
    void TearDown() override { shell::Destroy_All_Windows(); }

    std::string Ini() const { return Exe_Base() + ".ini"; }
    void Write_Settings(const std::string& text) { dir.Write(Ini(), text); }

    void Start()
    {
        shell::Create_All_Windows();
        test_support::Main_Window()->Startup_After_Create();
    }
    // Where a step stands in the start-up log; a step that never ran fails the test.
    size_t Step_Index(const std::string& step) const
    {
        const auto& log = shell::state().Step_Log;
        const auto it = std::find(log.begin(), log.end(), step);
        if (it == log.end())
            ADD_FAILURE() << "step never ran: " << step;
        return static_cast<size_t>(it - log.begin());
    }
    bool Ran(const std::string& step) const
    {
        const auto& log = shell::state().Step_Log;
        return std::find(log.begin(), log.end(), step) != log.end();
    }
};

TEST_F(Main_Window, Starts_In_The_Fixed_Order)
{
    // A port the system does not list: the connect program runs without an open port.
    Write_Settings("Port_Name /nonexistent/ttyDrovan\r\n");
    Start();
    const auto& log = shell::state().Step_Log;
    // The 22 windows, main window first; the transmission error and password windows are left for
    // their first use.
    std::vector<std::string> created;
    for (const auto& s : log)
        if (s.rfind("Create T", 0) == 0)
            created.push_back(s.substr(7));
    std::vector<std::string> expected;
    for (int i = 0; i < shell::Window_Count(); ++i)
        if (!shell::Built_On_First_Use(shell::Window_Order()[i]))
            expected.push_back(shell::Window_Order()[i]);
    ASSERT_EQ(shell::Window_Count(), 22);
    ASSERT_EQ(expected.size(), 20u);
    EXPECT_EQ(created, expected);

    // Inside the main window's creation: the shared objects in their order, all before window 2.
    // Only steps that do their work are in the order; calls into parts not built yet are left out.
    const char* const inside[] = {"Title",            "Status_Messages",  "Create_Settings",
                                  "Init_Configuration", "Decode_Live_Data", "Create TForm_Sim",
                                  "Start_Connect_Program", "Send_Identify", "Startup_After_Create"};
    for (size_t i = 1; i < std::size(inside); ++i)
        EXPECT_LT(Step_Index(inside[i - 1]), Step_Index(inside[i])) << inside[i - 1] << " before " << inside[i];
    ASSERT_NE(shell::Status_Messages, nullptr);
    EXPECT_EQ(shell::Status_Messages->Status_Flags, 0xC0);

    EXPECT_EQ(test_support::Main_Window()->windowTitle().toStdString(), Exe_Base() + "  V3.11 + sound + skins");
    EXPECT_EQ(shell::state().Start_Folder, dir.Root());
    EXPECT_EQ(shell::state().Settings_File_Name, Exe_Base() + ".ini");
    EXPECT_EQ(shell::state().Language_Folder, dir.Root() + "/Language");
    EXPECT_EQ(shell::state().Config_PNG_Folder, dir.Root() + "/Config_PNG/");
    EXPECT_EQ(test_support::Main_Window()->PageControl_OstrelGAS->count(), 8);
    EXPECT_EQ(comm::state().Work_State, 2);
    // No controller: the link shows as down.
    EXPECT_FALSE(test_support::Main_Window()->Label_ConnectStatus->text().isEmpty());
    EXPECT_EQ(test_support::Main_Window()->Panel_ConnectStatus_PerCent->text(), "0%");

    // The Configuration page exists before the model's type tables; its lists are filled all the same,
    // the level list without "SOFTWARE" while no controller offers it.
    const struct {
        const char* combo;
        int count;
        const char* shown;
    } lists[] = {
        {"ComboBox_CFG_RPM_Source", 7, "1:5"},
        {"ComboBox_CFG_Inject_Type", 24, "VALTEK 3 Om"},
        {"ComboBox_CFG_Liambda_Type", 3, "0 - 1 V"},
        {"ComboBox_CFG_Level_Type", 7, "RESERVE"},
    };
    for (const auto& l : lists) {
        SCOPED_TRACE(l.combo);
        auto* box = test_support::Main_Window()->findChild<QComboBox*>(l.combo);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->count(), l.count);
        EXPECT_EQ(box->currentText().toStdString(), l.shown);
    }
}

TEST_F(Main_Window, Startup_Connection_Step_Chooses_How_To_Reach_The_Controller)
{
    const struct {
        const char* settings;
        const char* step;
        const char* not_taken;
    } cases[] = {
        {"Search_Port True\r\n", "Search_Ports", "Send_Identify"},
        {"Search_Port False\r\nPort_Name /nonexistent/ttyDrovan\r\n", "Send_Identify", "Search_Ports"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.settings);
        SetUp();
        Write_Settings(c.settings);
        Start();
        EXPECT_TRUE(Ran(c.step)) << c.step;
        EXPECT_FALSE(Ran(c.not_taken)) << c.not_taken;
        shell::Destroy_All_Windows();
    }
}

TEST_F(Main_Window, Start_Page_Comes_From_The_Settings)
{
    const struct {
        const char* settings;
        int page;
    } cases[] = {
        {"", 0},
        {"Select_Page True\r\nPage_Number 6\r\n", 6},
        {"Select_Page False\r\nPage_Number 6\r\n", 0},
        {"Select_Page True\r\nPage_Number 9\r\n", 0},
        {"Select_Page True\r\nPage_Number -1\r\n", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.settings);
        SetUp();
        Write_Settings(c.settings);
        shell::Create_All_Windows();
        EXPECT_EQ(test_support::Main_Window()->PageControl_OstrelGAS->currentIndex(), c.page);
        EXPECT_EQ(test_support::Main_Window()->TabSheet_AutoCalibration->PageControl_ACB->currentIndex(), 0);
        shell::Destroy_All_Windows();
    }
}

TEST_F(Main_Window, Activation_Asks_For_The_Configuration_Once_When_Linked)
{
    Start();
    // Showing the configuration at start-up leaves the flag set; activation must set it all the same.
    shell::state().UI_Ready_Flag = 0;
    shell::state().Read_CFG_On_Activate = 1;
    test_support::Main_Window()->FormActivate();
    EXPECT_EQ(shell::state().UI_Ready_Flag, 1);
    EXPECT_EQ(comm::state().Request_Code, 0) << "no link, no request";
    comm::state().Link_Up_Flag = 1;
    test_support::Main_Window()->FormActivate();
    EXPECT_EQ(comm::state().Request_Code, 3);
    comm::state().Request_Code = 0;
    test_support::Main_Window()->FormActivate();
    EXPECT_EQ(comm::state().Request_Code, 0);
}

TEST_F(Main_Window, Shutdown_Writes_What_The_Settings_Ask)
{
    const struct {
        const char* settings;
        bool page_number;
        bool many_keys;
    } cases[] = {
        {"Save_by_Closed False\r\nSelect_Page False\r\n", false, false},
        {"Save_by_Closed False\r\nSelect_Page True\r\nPage_Number 3\r\n", true, false},
        {"Save_by_Closed True\r\nEnglish_Menu True\r\nLanguage Polski\r\nSecret_Key Kirdel5381\r\n", true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.settings);
        SetUp();
        // The settings file starts without the shutdown's keys, so what appears was written by it.
        Write_Settings(c.settings);
        shell::Create_All_Windows();
        test_support::Main_Window()->PageControl_OstrelGAS->setCurrentIndex(3);
        if (!c.many_keys) {
            // Only what shutdown writes may be in the file besides what was there.
            dir.Write(Ini(), "");
        }
        test_support::Main_Window()->FormDestroy();
        shell::Param_File_Class f;
        ASSERT_TRUE(f.Load(dir.Path(Ini())));
        ASSERT_TRUE(f.Find("Language"));
        EXPECT_EQ(f.Param_Value, c.many_keys ? "Polski" : "English") << "the user's language, never the forced one";
        ASSERT_TRUE(f.Find("Secret_Key"));
        EXPECT_EQ(f.Param_Value, "");
        EXPECT_EQ(f.Find("Page_Number"), c.page_number);
        if (c.page_number && !c.many_keys) {
            EXPECT_EQ(f.Param_Value, "3");
        }
        if (!c.many_keys) {
            EXPECT_EQ(f.Line_Count(), c.page_number ? 3u : 2u);
        } else {
            EXPECT_GT(f.Line_Count(), 3u);
        }
        EXPECT_EQ(shell::Settings().Service_View, 0);
        EXPECT_EQ(shell::Settings().TxRx_Error_Logging, 0);
        shell::Destroy_All_Windows();
    }
}

TEST_F(Main_Window, No_Settings_File_Starts_On_Defaults_And_Shutdown_Creates_It)
{
    ASSERT_FALSE(dir.Exists(Ini()));
    Start();
    EXPECT_EQ(test_support::Main_Window()->PageControl_OstrelGAS->currentIndex(), 0);
    test_support::Main_Window()->FormDestroy();
    EXPECT_TRUE(dir.Exists(Ini()));
}

// Damaged settings files: the program starts, takes what reads, and the shutdown's save keeps the
// entries it could not use instead of cutting the file short.
TEST_F(Main_Window, Damaged_Settings_Files_Start_And_Survive_The_Shutdown)
{
    const std::string huge(1 << 20, 'z');
    const struct {
        const char* what;
        std::string text;
        int reply_delay;
    } cases[] = {
        {"empty", "", 60},
        {"binary", std::string("\0\x01\xff\xfe junk\0\x1a\r\nReply_Delay 75\r\n", 29), 75},
        {"1 MB line", "Comment_Key " + huge + "\r\nReply_Delay 75\r\n", 75},
        {"no closing brace", "Reply_Delay 75 {remark without its end\r\n", 75},
        {"no value", "Reply_Delay\r\nSearch_Port\r\n", 60},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        Write_Settings(c.text);
        Start();
        EXPECT_EQ(shell::Settings().Reply_Delay, c.reply_delay);
        EXPECT_EQ(test_support::Main_Window()->PageControl_OstrelGAS->currentIndex(), 0);
        test_support::Main_Window()->FormDestroy();
        shell::Param_File_Class f;
        ASSERT_TRUE(f.Load(dir.Path(Ini())));
        EXPECT_TRUE(f.Find("Language"));
        // Bytes that are no text make one odd entry; nothing is set aside.
        EXPECT_FALSE(dir.Exists(Ini() + ".bad"));
        if (c.text.find("Comment_Key") != std::string::npos) {
            ASSERT_TRUE(f.Find("Comment_Key"));
            EXPECT_EQ(f.Param_Value, huge);
        }
        shell::Destroy_All_Windows();
    }
}

TEST_F(Main_Window, Shutdown_Replaces_The_Loader_Program_When_A_New_One_Waits)
{
    Start();
    dir.Write("Kasmore.exe", "old");
    test_support::Main_Window()->FormDestroy();
    EXPECT_EQ(dir.Read("Kasmore.exe"), "old");
    dir.Write("Kasmore_tmp.exe", "new");
    test_support::Main_Window()->FormDestroy();
    EXPECT_EQ(dir.Read("Kasmore.exe"), "new");
    EXPECT_FALSE(dir.Exists("Kasmore_tmp.exe"));
}

// The panel's scale is a function of the client area alone, and at that scale every control of
// the client area lies inside it: maximised on 1366x768, 1366x900 and 1920x1080 screens (with and
// without a 31-pixel title bar), in narrow and small windows. Scales worked out by hand:
// s = h * 10000 / 517; when w <= 785 * s / 10000 = p, s = s * (w * 10000 / p) / 10000.
TEST_F(Main_Window, Rescaling_Keeps_The_Whole_Client_Area_On_Screen)
{
    const struct {
        int w, h;
        int scale;
    } cases[] = {
        {785, 517, 10000},    // designed: p = 785, the width step gives 10000 again
        {1366, 768, 14854},   // p = 1166
        {1366, 737, 14255},   // p = 1119
        {1366, 900, 17408},   // p = 1366: the width step, 10000
        {1366, 869, 16808},   // p = 1319
        {1920, 1080, 20889},  // p = 1639
        {1920, 1049, 20290},  // p = 1592
        {1366, 1080, 17408},  // p = 1639 >= 1366: 20889 * 8334 / 10000
        {800, 600, 10201},    // p = 910: 11605 * 8791 / 10000
        {400, 300, 5100},     // p = 455: 5802 * 8791 / 10000
        {785, 200, 3868},     // p = 303
        {120, 517, 1528},     // p = 785: 10000 * 1528 / 10000
        {1, 1, 19},           // p = 1: 19 * (10000 / 1) / 10000
    };
    Start();
    auto* w = test_support::Main_Window();
    const QRect designed_tabs = w->PageControl_OstrelGAS->geometry();
    const QRect designed_port = w->Label_PortStatus->geometry();
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
        EXPECT_EQ(shell::TForm_OstrelGAS::Panel_Scale_For(QSize(c.w, c.h)), c.scale);
        if (c.w < 100)
            continue;
        w->Scale_Panel(c.scale);
        // Each panel of the client area, the status bar's included, is inside the client.
        for (QWidget* child : w->Panel_OstrelGAS->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            const QRect r = child->geometry();
            EXPECT_TRUE(QRect(0, 0, c.w, c.h).contains(r))
                << child->objectName().toStdString() << " at " << r.x() << "," << r.y() << " " << r.width() << "x"
                << r.height();
        }
        EXPECT_GT(w->Label_PortStatus->height(), 0);
    }
    // Back at the designed size, the designed geometry comes back exactly.
    w->Scale_Panel(10000);
    EXPECT_EQ(w->PageControl_OstrelGAS->geometry(), designed_tabs);
    EXPECT_EQ(w->Label_PortStatus->geometry(), designed_port);
}

TEST_F(Main_Window, Restored_The_Window_Takes_Its_Start_Size_And_The_Designed_Scale)
{
    // The window starts in its normal state (the default is maximised).
    Write_Settings("Full_Screen False\r\n");
    Start();
    auto* w = test_support::Main_Window();
    QWidget* tabs = w->PageControl_OstrelGAS;
    const QRect designed = tabs->geometry();
    const double designed_font = w->Panel_OstrelGAS->font().pointSizeF();
    // Nothing changed: the tick does nothing and the timer stays armed.
    w->Timer_Resize.start();
    w->Timer_ResizeTimer();
    EXPECT_TRUE(w->Timer_Resize.isActive());
    EXPECT_EQ(w->Panel_Scale(), 10000);

    // Scaled up as if maximised, then given another size in the normal state: the client size of
    // the start comes back, the panel its designed geometry, and the full-screen setting is cleared.
    w->Scale_Panel(20000);
    EXPECT_EQ(tabs->width(), designed.width() * 2);
    EXPECT_EQ(w->Panel_OstrelGAS->font().pointSizeF(), designed_font * 2);
    const int h0 = shell::state().Remembered_Form_Size[1];
    shell::Settings().Full_Screen = 1;
    w->resize(w->width() * 2, h0 * 2);
    w->Timer_ResizeTimer();
    EXPECT_FALSE(w->Timer_Resize.isActive());
    EXPECT_EQ(w->size(), QSize(shell::state().Remembered_Client_Size[0], shell::state().Remembered_Client_Size[1]));
    EXPECT_EQ(w->Panel_Scale(), 10000);
    EXPECT_EQ(tabs->geometry(), designed);
    EXPECT_EQ(w->Panel_OstrelGAS->font().pointSizeF(), designed_font);
    EXPECT_EQ(shell::Settings().Full_Screen, 0);
    EXPECT_EQ(shell::state().Remembered_Form_Size[1], w->frameGeometry().height());
}

// The skin's start-up minimises the window while it first shows, and the window's frame comes
// with the first show: a rescale that then finds the window minimised is no choice of the fitter's.
// A window started normal stays normal across a shutdown and the next start; one started
// maximised stays maximised.
TEST_F(Main_Window, Full_Screen_Setting_Survives_The_Skin_Start_And_The_Next_Start)
{
    for (const char* stored : {"False", "True"}) {
        SCOPED_TRACE(stored);
        const bool full = std::string(stored) == "True";
        Write_Settings(std::string("Full_Screen ") + stored + "\r\nSkin_On True\r\nSave_by_Closed True\r\n");
        for (int run = 0; run < 2; ++run) {
            SCOPED_TRACE(run);
            SetUp();
            Start();
            auto* w = test_support::Main_Window();
            QCheckBox* box = w->TabSheet_Settings->CheckBox_Full_Screen;
            EXPECT_EQ(box->isChecked(), full);
            w->show();
            // The timers' steps in the order their delays give: the rescale's 10 ms ticks first,
            // then the skin's start, its switch and the recolouring.
            auto tick = [w] {
                if (w->Timer_Resize.isActive())
                    w->Timer_ResizeTimer();
            };
            tick();
            for (int step = 0; step < 3; ++step) {
                w->Timer_EventTimer();
                tick();
            }
            EXPECT_EQ(bool(w->windowState() & Qt::WindowMaximized), full);
            EXPECT_FALSE(w->windowState() & Qt::WindowMinimized);
            EXPECT_EQ(box->isChecked(), full);
            EXPECT_EQ(shell::Settings().Full_Screen, full ? 1 : 0);
            w->FormDestroy();
            shell::Param_File_Class f;
            ASSERT_TRUE(f.Load(dir.Path(Ini())));
            ASSERT_TRUE(f.Find("Full_Screen"));
            EXPECT_EQ(f.Param_Value, stored);
            shell::Destroy_All_Windows();
        }
    }
}

// The protocol mark flashes in slot 30 as a frame goes out and 31 as a reply comes in; under the
// skin's own colours (skins on, colours off) the outgoing flash shows the skin's panel instead. The
// mark's pixels are what the screen gets.
TEST_F(Main_Window, Protocol_Mark_Flashes_In_The_Slots_Colours)
{
    const struct {
        int skin_on, colors_on, slot;
        bool lit;
        uint32_t colour;  // 00BBGGRR, when lit
    } cases[] = {
        {0, 1, 30, true, 0xFF0000}, {0, 1, 31, true, 0x00FF00}, {1, 1, 30, true, 0xFF0000},
        {0, 0, 30, true, 0xFFFFFF}, {1, 0, 30, false, 0},       {1, 0, 31, true, 0x000000},
    };
    Start();
    auto* w = test_support::Main_Window();
    widgets::Lamp_Label* mark = w->Label_ProtokolStatus;
    QPalette under = w->Panel_ProtokolStatus->palette();
    under.setColor(QPalette::Window, QColor(0x12, 0x34, 0x56));
    w->Panel_ProtokolStatus->setPalette(under);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "skin " << c.skin_on << " colours " << c.colors_on << " slot " << c.slot);
        shell::Settings().Skin_On = c.skin_on;
        shell::Settings().Colors_ON = c.colors_on;
        w->Flash_Protokol_Status(c.slot);
        EXPECT_EQ(mark->Lit_Color().isValid(), c.lit);
        const QColor shown = mark->grab().toImage().pixelColor(5, 5);
        if (c.lit) {
            EXPECT_EQ(mark->Lit_Color(), platform::Win_Color(c.colour));
            EXPECT_EQ(shown, platform::Win_Color(c.colour));
        } else {
            EXPECT_EQ(shown, QColor(0x12, 0x34, 0x56));
        }
    }
}

TEST_F(Main_Window, New_Car_Panel_Holds_Back_Rescaling)
{
    Start();
    auto* w = test_support::Main_Window();
    w->Panel_New_Car = new QWidget(w->Panel_OstrelGAS);
    w->show();
    w->Panel_New_Car->show();
    w->Timer_Resize.stop();
    w->FormCanResize();
    EXPECT_FALSE(w->Timer_Resize.isActive());
    w->Panel_New_Car->hide();
    w->FormCanResize();
    EXPECT_TRUE(w->Timer_Resize.isActive());
}

// The transmission error window is built when first reached. A start and a shutdown that never
// reach it build none; built after the log has changed, it shows the log as one built at start,
// having followed every change, would.
TEST_F(Main_Window, Error_Window_Built_On_First_Use)
{
    Start();
    shell::Destroy_All_Windows();
    EXPECT_FALSE(Ran("Create TForm_OG_Error"));
    EXPECT_EQ(comm::TForm_OG_Error::Built(), nullptr);

    SetUp();
    comm::Error_Log().Reset();
    Start();
    comm::OG_Error_View& v = comm::Error_Log().View;
    v.Edit_OgErr_ConnectTimer = "False";
    v.Edit_OgErr_SendingTimer = "True";
    v.Edit_Rx_byte = "12";
    v.Memo_OgErr_Msg = {"first entry", "second entry"};
    v.Button_OgErr_Apply = false;
    v.CheckBox_OgErr_Check_Tx = true;
    Q_EMIT comm::link_events().Error_Log_Changed();
    EXPECT_EQ(comm::TForm_OG_Error::Built(), nullptr) << "a change alone builds no window";

    comm::TForm_OG_Error* w = test_support::Reach_Error_Window();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(test_support::Reach_Error_Window(), w);
    EXPECT_TRUE(Ran("Create TForm_OG_Error"));
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(w->Edit_OgErr_ConnectTimer->text(), "False");
    // Off: red with white text; on: white with black.
    EXPECT_EQ(w->Edit_OgErr_ConnectTimer->styleSheet(), "background: #FF0000; color: white;");
    EXPECT_EQ(w->Edit_OgErr_SendingTimer->styleSheet(), "background: white; color: black;");
    EXPECT_EQ(w->Edit_Rx_byte->text(), "12");
    EXPECT_EQ(w->Memo_OgErr_Msg->toPlainText(), "first entry\nsecond entry");
    EXPECT_FALSE(w->Button_OgErr_Apply->isChecked());
    EXPECT_TRUE(w->CheckBox_OgErr_Check_Tx->isChecked());
    // The window follows later changes as before.
    v.Memo_OgErr_Msg.push_back("third entry");
    Q_EMIT comm::link_events().Error_Log_Changed();
    EXPECT_EQ(w->Memo_OgErr_Msg->toPlainText(), "first entry\nsecond entry\nthird entry");
}

// The device password window is built when first reached, with the settings file's "not show"
// choice and the fields the password state then holds, as one built at start would show them. A
// shutdown that saves the settings with the window never built keeps that choice and builds none.
TEST_F(Main_Window, Password_Window_Built_On_First_Use)
{
    const struct {
        const char* stored;
        bool not_show_ticked;
    } cases[] = {{"True", false}, {"False", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        SetUp();
        Write_Settings(std::string("CheckPassword ") + c.stored + "\r\n");
        Start();
        EXPECT_EQ(comm::TForm_PSW::Built(), nullptr);
        comm::PSW_State& p = comm::psw_state();
        p.Name = "Jonas";
        p.Phone = "+370 600 12345";
        p.Panel = comm::PSW_Panel::Set;
        p.Set_Enabled = true;
        Q_EMIT tools::tools_events().Password_Fields_Changed();
        EXPECT_EQ(comm::TForm_PSW::Built(), nullptr) << "a change alone builds no window";

        comm::TForm_PSW* w = test_support::Reach_Password_Window();
        ASSERT_NE(w, nullptr);
        EXPECT_TRUE(Ran("Create TForm_PSW"));
        EXPECT_FALSE(w->isVisible());
        EXPECT_EQ(w->Edit_PSW_Name->text(), "Jonas");
        EXPECT_EQ(w->Edit_PSW_Phone->text(), "+370 600 12345");
        EXPECT_FALSE(w->Panel_PSW_Set->isHidden());
        EXPECT_TRUE(w->Button_PSW_Set->isEnabled());
        EXPECT_EQ(w->CheckBox_PSW_Not_Show->isChecked(), c.not_show_ticked);
        // Later changes reach it as before.
        p.Name = "Ona";
        Q_EMIT tools::tools_events().Password_Fields_Changed();
        EXPECT_EQ(w->Edit_PSW_Name->text(), "Ona");
        shell::Destroy_All_Windows();
    }

    SetUp();
    Write_Settings("Save_by_Closed True\r\nCheckPassword True\r\n");
    Start();
    test_support::Main_Window()->FormDestroy();
    shell::Destroy_All_Windows();
    EXPECT_FALSE(Ran("Create TForm_PSW"));
    EXPECT_EQ(comm::TForm_PSW::Built(), nullptr);
    shell::Param_File_Class f;
    ASSERT_TRUE(f.Load(dir.Path(Ini())));
    ASSERT_TRUE(f.Find("CheckPassword"));
    EXPECT_EQ(f.Param_Value, "True");
}

// A maximised window stays maximised through the step-by-step wizard and through "Continue" on
// the new-car panel: each gives the window back its start size only for when it is restored, and
// the setting the next start reads stays the fitter's.
TEST_F(Main_Window, A_Maximised_Window_Stays_So_Through_The_Wizard_And_The_New_Car_Panel)
{
    for (const bool panel : {false, true}) {
        SCOPED_TRACE(panel ? "Continue on the new-car panel" : "the wizard");
        Write_Settings(std::string("Full_Screen True\r\nSave_by_Closed True\r\nShow_New_Car ") +
                       (panel ? "False" : "True") + "\r\n");
        SetUp();
        Start();
        auto* w = test_support::Main_Window();
        w->show();
        const auto settle = [w] {
            QCoreApplication::processEvents();
            if (w->Timer_Resize.isActive())
                w->Timer_ResizeTimer();
        };
        settle();
        if (panel) {
            ASSERT_TRUE(w->Panel_New_Car->isVisible());
            w->Button_IN_No_NewClick();
        } else {
            // Opened and cancelled with no event between: no port answers here, and the link's
            // next attempt would close the wizard by itself as a lost link does.
            w->Button_InputClick();
            ASSERT_TRUE(test_support::OG_Input_Window()->isVisible());
            test_support::OG_Input_Window()->Button_IN_CancelClick();
        }
        settle();
        EXPECT_TRUE(w->isVisible());
        EXPECT_TRUE(w->windowState() & Qt::WindowMaximized);
        EXPECT_EQ(shell::Settings().Full_Screen, 1);
        w->FormDestroy();
        shell::Param_File_Class f;
        ASSERT_TRUE(f.Load(dir.Path(Ini())));
        ASSERT_TRUE(f.Find("Full_Screen"));
        EXPECT_EQ(f.Param_Value, "True");
        shell::Destroy_All_Windows();
    }
}

// A warning box at start (a missing temperature table) runs its own message loop before the main
// window shows: the rescale must not run under it, but once the window shows.
TEST_F(Main_Window, Rescaling_Waits_For_The_First_Show)
{
    Write_Settings("Full_Screen True\r\n");
    Start();
    auto* w = test_support::Main_Window();
    ASSERT_TRUE(w->windowState() & Qt::WindowMaximized);
    EXPECT_FALSE(w->Timer_Resize.isActive());
    w->setWindowState(Qt::WindowNoState);
    w->resize(w->width() + 40, w->height() + 40);
    EXPECT_FALSE(w->Timer_Resize.isActive());
    w->show();
    EXPECT_TRUE(w->Timer_Resize.isActive());
}

// The first argument through the real entry: the error window with its opening entry only for the
// exact code with "_Errors_Show", with or without a settings file; the service flags only with one.
TEST_F(Main_Window, Command_Line_Access_Code)
{
    const struct {
        const char* arg;
        bool settings_file;
        int service_view;
        int logging;
        bool error_window;
    } cases[] = {
        {"Kirdel5381", true, 1, 1, false},
        {"Kirdel5381_Errors", true, 0, 1, false},
        {"Kirdel5381_Errors_Show", true, 0, 1, true},
        {"Kirdel5381_Errors_Show", false, 0, 0, true},
        {"Kirdel5381", false, 0, 0, false},
        {"kirdel5381", true, 0, 0, false},
        {"Kirdel5381_errors_show", true, 0, 0, false},
        {"Kirdel5381_Errors_Show ", true, 0, 0, false},
        {"", true, 0, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.arg) + (c.settings_file ? " with settings file" : " without settings file"));
        SetUp();
        comm::Error_Log().Reset();
        if (c.settings_file)
            Write_Settings("Search_Port False\r\n");
        else
            std::remove(dir.Path(Ini()).c_str());
        shell::Main_Block_Start(c.arg);
        EXPECT_EQ(shell::state().Command_Line_Arg, c.arg);
        EXPECT_EQ(shell::Settings().Service_View, c.service_view);
        EXPECT_EQ(shell::Settings().TxRx_Error_Logging, c.logging);
        EXPECT_EQ(test_support::Reach_Error_Window()->isVisible(), c.error_window);
        // The opening entry goes to the log file in the start folder.
        EXPECT_EQ(dir.Exists(comm::TxRx_Log_File_Name), c.error_window);
        std::remove(dir.Path(comm::TxRx_Log_File_Name).c_str());
        // The error window comes after the 22 windows and before the link starts.
        if (c.error_window) {
            EXPECT_LT(Step_Index("Create TForm_Color"), Step_Index("Log_TxRx_Error 0"));
            EXPECT_LT(Step_Index("Log_TxRx_Error 0"), Step_Index("Startup_After_Create"));
        }
        shell::Destroy_All_Windows();
    }
}

} // namespace
