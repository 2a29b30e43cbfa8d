// The Settings page as the user meets it: the whole program started offscreen in a temporary start
// folder, the page's real controls clicked.
#include "core/Color_Slots.h"
#include "core/File_Chooser.h"
#include "core/Param_File.h"
#include "core/Settings_Class.h"
#include "core/Shell_State.h"
#include "core/Show_Message.h"
#include "core/Translate.h"
#include "link/Live_Data.h"
#include "model/Car_Config_File.h"
#include "model/Configuration_State.h"
#include "platform/Win_Color.h"
#include "program/Program_State.h"
#include "program/TForm_OstrelGAS.h"
#include "program/Ui_Windows.h"
#include "support/Fake_Priority.h"
#include "support/Program_Windows.h"
#include "support/Temp_Folder.h"
#include "tools/configuration/CFG_Editors.h"
#include "tools/link/Device_Password.h"
#include "tools/firmware/Firmware_Services.h"
#include "windows/configuration/TForm_MiniCFG.h"
#include "windows/link/TForm_Sim.h"
#include "windows/shell/TabSheet_Settings.h"
#include "windows/widgets/Hint_Switch.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using namespace shell;

namespace {


class Settings_Page_Test : public ::testing::Test {
protected:
    Temp_Folder dir;
    Scoped_Current_Dir cwd{dir.Root()};
    const File_Chooser chooser_before = File_Chooser_Handler();

    void SetUp() override { program::Reset_Program_State(); }
    void TearDown() override
    {
        File_Chooser_Handler() = chooser_before;
        comm::live_pass_settings().Sim_Checked = false;
        firmware::state().Loader_Auto_Filter = 1;
        Destroy_All_Windows();
        Reset_Settings();
        reset_translation_state();
        reset_message_state();
    }
    void Start(const std::string& settings_text)
    {
        dir.Write(Ini_Name(), settings_text);
        Create_All_Windows();
    }
    static std::string Ini_Name() { return Exe_Base() + ".ini"; }
    std::string Ini() const { return dir.Read(Ini_Name()); }
    std::string Saved(const std::string& key) const
    {
        Param_File_Class f;
        if (!f.Load(dir.Path(Ini_Name())) || !f.Find(key))
            return "<missing>";
        return f.Param_Value;
    }
    std::string Saved_Remark(const std::string& key) const
    {
        Param_File_Class f;
        if (!f.Load(dir.Path(Ini_Name())) || !f.Find(key))
            return "<missing>";
        return f.Param_Remark;
    }
    static TabSheet_Settings& Page() { return *test_support::Main_Window()->TabSheet_Settings; }
    // A left click on a label as the user gives it.
    static void Click(QWidget* w)
    {
        const QPointF at(2, 2);
        QMouseEvent press(QEvent::MouseButtonPress, at, w->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QMouseEvent release(QEvent::MouseButtonRelease, at, w->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QApplication::sendEvent(w, &press);
        QApplication::sendEvent(w, &release);
    }
};

// Each check box stores its field; its label toggles it with the same effect; code that sets the box
// to the state it already has runs nothing (the field, changed behind the box's back, stays).
TEST_F(Settings_Page_Test, Every_Box_And_Its_Label_Store_The_Field_And_Only_A_Real_Change_Runs_The_Handler)
{
    Start("Full_Screen False\r\n");
    TabSheet_Settings& p = Page();
    Settings_Class& s = Settings();
    const struct {
        const char* name;
        QCheckBox* box;
        QLabel* label;
        uint8_t* field;
    } rows[] = {
        {"Select_Page", p.CheckBox_Select_Page, p.Label_Select_Page, &s.Select_Page},
        {"Save_by_Closed", p.CheckBox_Save_by_Closed, p.Label_Save_by_Closed, &s.Save_by_Closed},
        {"Full_Screen", p.CheckBox_Full_Screen, p.Label_Full_Screen, &s.Full_Screen},
        {"Form_Style", p.CheckBox_Form_Style, p.Label_Form_Style, &s.Form_Style},
        {"Show_Hint", p.CheckBox_Show_Hint, p.Label_Show_Hint, &s.Show_Hint},
        {"UpDate", p.CheckBox_UpDate, p.Label_UpDate, &s.UpDate},
        {"CheckPassword", p.CheckBox_CheckPassword, p.Label_checkPassword, &s.CheckPassword},
        {"Show_Dialogs", p.CheckBox_Show_Dialogs, p.Label_Show_Dialogs, &s.Show_Dialogs},
        {"Save_Dir", p.CheckBox_Save_Dir, p.Label_Save_Dir, &s.Save_Dir},
        {"Save_Load_Data", p.CheckBox_SaveLoadData, p.Label_SaveLoadData, &s.Save_Load_Data},
        {"Transmit_Now", p.CheckBox_Transmit_Now, p.Label_Transmit_Now, &s.Transmit_Now},
        {"Search_Port", p.CheckBox_Search_Port, p.Label_Search_Port, &s.Search_Port},
        {"Loader_Auto_Filter", p.CheckBox_Loader_AutoFilter, p.Label_Loader_AutoFilter,
         &firmware::state().Loader_Auto_Filter},
        {"Colors_ON", p.CheckBox_Colors, p.Label_Colors, &s.Colors_ON},
        {"Show_New_Car", p.CheckBox_New_Car, p.Label_New_Car, &s.Show_New_Car},
    };
    // The password check is offered where the controller has the password feature.
    EXPECT_FALSE(p.CheckBox_CheckPassword->isEnabled());
    comm::Enable_Password_Controls(true);
    const std::string file_before = Ini();
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        ASSERT_TRUE(r.box && r.label);
        const bool first = r.box->isChecked();
        EXPECT_EQ(*r.field, first ? 1 : 0) << "the box shows the field";
        r.box->click();
        EXPECT_EQ(*r.field, first ? 0 : 1) << "box clicked";
        Click(r.label);
        EXPECT_EQ(r.box->isChecked(), first);
        EXPECT_EQ(*r.field, first ? 1 : 0) << "label clicked";
        Click(r.label);
        EXPECT_EQ(*r.field, first ? 0 : 1) << "label clicked again";
        // Set to the state it has: nothing runs.
        *r.field = 7;
        Set_Check(r.box, !first);
        EXPECT_EQ(*r.field, 7);
        Set_Check(r.box, first);
        EXPECT_EQ(*r.field, first ? 1 : 0) << "set by code to the other state";
    }
    EXPECT_EQ(Ini(), file_before) << "a box writes nothing at once";
}

// The boxes whose change acts at once: the window's stay-on-top style, the tool-tips, and the
// loader's filter which is no setting.
TEST_F(Settings_Page_Test, Boxes_That_Act_At_Once)
{
    Start("Full_Screen False\r\nForm_Style True\r\nShow_Hint False\r\n");
    TabSheet_Settings& p = Page();
    auto on_top = [] { return bool(test_support::Main_Window()->windowFlags() & Qt::WindowStaysOnTopHint); };
    EXPECT_TRUE(on_top()) << "the stored style applies at start";
    EXPECT_FALSE(widgets::Show_Hint_Of(p.Label_Port_Name)) << "and the stored tool-tip setting";
    test_support::Main_Window()->show();
    p.CheckBox_Form_Style->click();
    EXPECT_FALSE(on_top());
    EXPECT_TRUE(test_support::Main_Window()->isVisible()) << "the window stays shown through the style change";
    p.Label_Form_StyleClick();
    EXPECT_TRUE(on_top());
    EXPECT_EQ(Settings().Form_Style, 1);

    p.CheckBox_Show_Hint->click();
    EXPECT_TRUE(widgets::Show_Hint_Of(p.Label_Port_Name));
    p.Label_Show_HintClick();
    EXPECT_FALSE(widgets::Show_Hint_Of(p.Label_Port_Name));

    EXPECT_TRUE(p.CheckBox_Loader_AutoFilter->isChecked()) << "designed checked";
    p.Label_Loader_AutoFilterClick();
    EXPECT_EQ(firmware::state().Loader_Auto_Filter, 0);
    EXPECT_EQ(Ini().find("Loader"), std::string::npos);
}

// The link's controls: the reply delay in steps of 5, marked while it is not the default 60; the
// delay compensation without a mark; the port name shown, its edit only a display.
TEST_F(Settings_Page_Test, Reply_Delay_Steps_Store_And_Mark_The_Edit)
{
    Start("Full_Screen False\r\nPort_Name COM3\r\nReply_Delay 60\r\nDelay_Compensation 100\r\n");
    TabSheet_Settings& p = Page();
    EXPECT_EQ(p.Edit_Port_Name->text(), "COM3");
    EXPECT_TRUE(p.Edit_Port_Name->isReadOnly());
    EXPECT_EQ(p.Edit_Reply_Delay->text(), "60");
    const QColor plain = QPalette().color(QPalette::Base);
    const QColor marked = platform::Win_Color(color_state().MSG_NotDefault_Color);
    ASSERT_NE(marked, plain);
    auto mark = [&] { return p.Edit_Reply_Delay->palette().color(QPalette::Base); };
    EXPECT_EQ(mark(), plain);

    const struct {
        const char* step;
        std::function<void()> act;
        int32_t delay;
        bool marked;
    } steps[] = {
        {"up", [&] { p.UpDown_Reply_Delay->stepUp(); }, 65, true},
        {"up", [&] { p.UpDown_Reply_Delay->stepUp(); }, 70, true},
        {"down", [&] { p.UpDown_Reply_Delay->stepDown(); }, 65, true},
        {"down to the default", [&] { p.UpDown_Reply_Delay->stepDown(); }, 60, false},
        {"down below it", [&] { p.UpDown_Reply_Delay->stepDown(); }, 55, true},
    };
    for (const auto& st : steps) {
        SCOPED_TRACE(st.step);
        st.act();
        EXPECT_EQ(Settings().Reply_Delay, st.delay);
        EXPECT_EQ(p.Edit_Reply_Delay->text().toInt(), st.delay);
        EXPECT_EQ(mark(), st.marked ? marked : plain);
    }
    p.UpDown_INI_Delay_Compensation->stepUp();
    EXPECT_EQ(Settings().Delay_Compensation, 105);
    EXPECT_EQ(p.Edit_INI_Delay_Compensation->text(), "105");
    EXPECT_EQ(p.Edit_INI_Delay_Compensation->palette().color(QPalette::Base), plain);
    // The editor's range: 1..999.
    p.UpDown_Reply_Delay->setValue(1);
    p.UpDown_Reply_Delay->stepDown();
    EXPECT_EQ(Settings().Reply_Delay, 1);
}

// Default shows the defaults and leaves the file; Load brings the file's values back; Save writes
// them with the configuration file's two keys.
TEST_F(Settings_Page_Test, Default_Writes_Nothing_Load_Restores_Save_Writes)
{
    const std::string text = "Full_Screen False\r\nTransmit_Now True\r\nReply_Delay 85\r\nSave_Dir False\r\n"
                             "Select_Page False\r\nCFG_File_Name Van.cfg\r\n";
    Start(text);
    const std::string after_start = Ini();
    TabSheet_Settings& p = Page();
    const struct {
        bool transmit_now, save_dir, select_page, full_screen;
        const char* delay;
        const char* file_name;
    } file_values{true, false, false, false, "85", "Van.cfg"},
        defaults{false, true, true, true, "60", nullptr};
    auto check = [&](const auto& e) {
        EXPECT_EQ(p.CheckBox_Transmit_Now->isChecked(), e.transmit_now);
        EXPECT_EQ(Settings().Transmit_Now, e.transmit_now ? 1 : 0);
        EXPECT_EQ(p.CheckBox_Save_Dir->isChecked(), e.save_dir);
        EXPECT_EQ(p.CheckBox_Select_Page->isChecked(), e.select_page);
        EXPECT_EQ(p.CheckBox_Full_Screen->isChecked(), e.full_screen);
        EXPECT_EQ(p.Edit_Reply_Delay->text().toStdString(), e.delay);
        EXPECT_EQ(std::to_string(Settings().Reply_Delay), e.delay);
        const std::string name = e.file_name ? e.file_name : Exe_Base() + ".cfg";
        EXPECT_EQ(p.Edit_CFG_File_Name->text().toStdString(), name);
    };
    {
        SCOPED_TRACE("start");
        check(file_values);
    }
    EXPECT_TRUE(p.Button_INI_Load->isEnabled());
    p.Button_INI_Default->click();
    {
        SCOPED_TRACE("default");
        check(defaults);
        EXPECT_EQ(Ini(), after_start) << "Default writes nothing";
    }
    p.Button_INI_Load->click();
    {
        SCOPED_TRACE("load");
        check(file_values);
    }
    p.Button_INI_Default->click();
    p.Button_INI_Save->click();
    EXPECT_EQ(Saved("Transmit_Now"), "False");
    EXPECT_EQ(Saved("Reply_Delay"), "60");
    EXPECT_EQ(Saved("Select_Page"), "True");
    EXPECT_EQ(Saved("CFG_File_Path"), dir.Root() + "/Config");
    EXPECT_EQ(Saved("CFG_File_Name"), Exe_Base() + ".cfg");
    EXPECT_EQ(Saved_Remark("CFG_File_Path"), "Configuration File Path (Directories)");
    EXPECT_EQ(Saved_Remark("CFG_File_Name"), "Configuration File Name");
    EXPECT_EQ(message_state().Message_Text, "") << "a save that works says nothing";
}

// The configuration file chosen goes into the settings file at once, only its two keys, even with
// saving at the close off; a cancelled dialog and the Default button write nothing.
TEST_F(Settings_Page_Test, Chosen_Configuration_File_Is_Written_At_Once)
{
    const std::string text = "Full_Screen False\r\nSave_by_Closed False\r\nReply_Delay 85\r\n"
                             "CFG_File_Path /old/Config\r\nCFG_File_Name Default\r\n";
    Start(text);
    const std::string after_start = Ini();
    TabSheet_Settings& p = Page();
    EXPECT_FALSE(p.Edit_CFG_File_Path->isEnabled()) << "\"Default\" loads no file";
    Settings().Reply_Delay = 90;  // unsaved, and stays so
    std::vector<std::string> asked;
    std::string answer;
    File_Chooser_Handler() = [&](const File_Choice& c) {
        asked.push_back(c.Folder + " | " + c.File_Name);
        return answer;
    };

    answer = "";
    p.Button_File_Name->click();
    EXPECT_EQ(Ini(), after_start) << "cancelled";
    EXPECT_EQ(Settings().CFG_File_Name, "Default");

    answer = dir.Path("cars/Golf 4.cfg");
    p.Button_File_Name->click();
    EXPECT_EQ((std::vector<std::string>{"/old/Config | Default", "/old/Config | Default"}), asked);
    EXPECT_EQ(Settings().CFG_File_Path, dir.Path("cars"));
    EXPECT_EQ(Settings().CFG_File_Name, "Golf 4.cfg");
    EXPECT_EQ(p.Edit_CFG_File_Path->text().toStdString(), dir.Path("cars"));
    EXPECT_EQ(p.Edit_CFG_File_Name->text(), "Golf 4.cfg");
    EXPECT_TRUE(p.Edit_CFG_File_Path->isEnabled());
    EXPECT_EQ(Saved("CFG_File_Path"), dir.Path("cars"));
    EXPECT_EQ(Saved("CFG_File_Name"), "Golf 4.cfg");
    EXPECT_EQ(Saved("Reply_Delay"), "85") << "only the two keys";
    EXPECT_EQ(Saved("Save_by_Closed"), "False");

    const std::string chosen = Ini();
    p.Button_File_Name_Default->click();
    EXPECT_EQ(Settings().CFG_File_Name, "Default");
    EXPECT_EQ(p.Edit_CFG_File_Name->text(), "Default");
    EXPECT_FALSE(p.Edit_CFG_File_Path->isEnabled());
    EXPECT_EQ(Ini(), chosen) << "Default waits for a save";
}

// A save that must not write over the file picks another: the car number follows it, and with
// Save_Dir so do the two file edits here (without it they keep the file the settings file names).
TEST_F(Settings_Page_Test, Another_File_Picked_On_A_Save_Is_Shown)
{
    Start("Save_Dir True\r\nCFG_File_Path " + dir.Path("Config") + "\r\nCFG_File_Name AB123.cfg\r\n");
    TabSheet_Settings& p = Page();
    ASSERT_EQ(p.Edit_CFG_File_Name->text(), "AB123.cfg");
    // The handlers are the process's: the next tests get them back as they were.
    const auto ask = Ask_Yes_No_Handler();
    const auto choose = File_Chooser_Handler();
    Ask_Yes_No_Handler() = [](const std::string&, const std::string&) { return false; };
    std::string pick;
    File_Chooser_Handler() = [&](const File_Choice&) { return dir.Path("Other") + "/" + pick; };

    pick = "CD456.cfg";
    configuration::Ask_CFG_OverWrite();
    EXPECT_EQ(configuration::Ctl("Edit_Car_Num").Text, "CD456");
    EXPECT_EQ(p.Edit_CFG_File_Path->text().toStdString(), dir.Path("Other"));
    EXPECT_EQ(p.Edit_CFG_File_Name->text(), "CD456.cfg");

    Settings().Save_Dir = 0;
    pick = "EF789.cfg";
    configuration::Ask_CFG_OverWrite();
    EXPECT_EQ(configuration::Ctl("Edit_Car_Num").Text, "EF789");
    EXPECT_EQ(p.Edit_CFG_File_Name->text(), "CD456.cfg");
    Ask_Yes_No_Handler() = ask;
    File_Chooser_Handler() = choose;
}

// The simulator box opens the simulator window below a main window in the normal state, centred on
// the screen when the main window is maximised, and closes it; the live data follow the box.
TEST_F(Settings_Page_Test, Simulator_Opens_Below_Or_Centred_And_Closes)
{
    Start("Full_Screen False\r\nPosition_Left 40\r\nPosition_Top 0\r\n");
    TabSheet_Settings& p = Page();
    comm::TForm_Sim* sim = test_support::Sim_Window();
    ASSERT_NE(sim, nullptr);
    // Small enough, with a low main window, to fit below it on the test screen.
    sim->resize(300, 40);
    test_support::Main_Window()->resize(test_support::Main_Window()->width(), 150);
    auto* work_mode = test_support::Main_Window()->findChild<QWidget*>("Button_WorkMode");
    ASSERT_NE(work_mode, nullptr);
    work_mode->setEnabled(false);

    test_support::Main_Window()->show();
    const QRect main = test_support::Main_Window()->frameGeometry();
    p.CheckBox_Sim->click();
    EXPECT_TRUE(sim->isVisible());
    EXPECT_TRUE(comm::live_pass_settings().Sim_Checked);
    EXPECT_TRUE(work_mode->isEnabled());
    EXPECT_EQ(sim->pos(), QPoint(main.left(), main.top() + main.height()));

    p.Label_SimClick();
    EXPECT_FALSE(sim->isVisible());
    EXPECT_FALSE(comm::live_pass_settings().Sim_Checked);

    test_support::Main_Window()->setWindowState(Qt::WindowMaximized);
    const QRect screen = test_support::Main_Window()->screen()->geometry();
    p.Label_SimClick();
    EXPECT_TRUE(sim->isVisible());
    const QRect placed = sim->frameGeometry();
    EXPECT_EQ(placed.left(), screen.left() + (screen.width() - placed.width()) / 2);
    EXPECT_EQ(placed.top(), screen.top() + (screen.height() - placed.height()) / 2);
    EXPECT_EQ(Ini().find("Sim"), std::string::npos) << "the simulator box is no setting";
}

// A language change draws its texts anew: the Configuration page's yellow-wire modes come in the
// new language; a name that matches no language changes nothing.
TEST_F(Settings_Page_Test, Language_Change_Fills_The_Yellow_Wire_Modes_In_The_New_Language)
{
    dir.Write("Language/Testlang.lng", "Drovan test language\r\nYW_Petrol_Valve_OFF Benzino voztuvas isjungtas\r\n");
    Start("Full_Screen False\r\n");
    TabSheet_Settings& p = Page();
    auto* modes = test_support::Main_Window()->findChild<QComboBox*>("ComboBox_CFG_PG_Yellow_Wire");
    ASSERT_NE(modes, nullptr);
    ASSERT_GT(modes->count(), 0);
    EXPECT_EQ(modes->itemText(0), "Turn off petrol pump after switching to gas");
    const struct {
        const char* typed;
        const char* language;
        const char* first_mode;
    } steps[] = {
        {"testLANG", "testLANG", "Benzino voztuvas isjungtas"},
        {"Testlang2", "testLANG", "Benzino voztuvas isjungtas"},
        {"english", "english", "Turn off petrol pump after switching to gas"},
    };
    for (const auto& st : steps) {
        SCOPED_TRACE(st.typed);
        p.ComboBox_Language->setEditText(st.typed);
        p.ComboBox_LanguageChange();
        EXPECT_EQ(Settings().Language, st.language);
        EXPECT_EQ(modes->itemText(0).toStdString(), st.first_mode);
    }
}

// Raising the priority without the right: the system keeps the class in force, and the box shows
// that class, marked as not the default; a text that is none of the four names shows it too.
TEST_F(Settings_Page_Test, Refused_Priority_Shows_The_Class_In_Force)
{
    Fake_Priority os(true);
    Start("Full_Screen False\r\nPriority High\r\n");
    TabSheet_Settings& p = Page();
    const QColor plain = QPalette().color(QPalette::Base);
    const struct {
        const char* typed;
        bool apply;
        const char* shown;
        bool marked;
    } steps[] = {
        {"High", true, "Normal", true},   // refused
        {"Idle", true, "Idle", true},     // lowering needs no right
        {"Turbo", false, "Idle", true},   // none of the four: the class in force
        {"high", false, "Idle", true},    // the names compare exactly
    };
    for (const auto& st : steps) {
        SCOPED_TRACE(st.typed);
        p.ComboBox_Priority->setEditText(st.typed);
        if (st.apply)
            p.Button_INI_Priority->click();
        else
            p.ComboBox_PriorityChange();
        EXPECT_EQ(p.ComboBox_Priority->currentText().toStdString(), st.shown);
        EXPECT_EQ(p.ComboBox_Priority->palette().color(QPalette::Base) != plain, st.marked);
    }
    EXPECT_EQ(Settings().Priority, "Idle");
}

// The display-only edits never keep the focus: a click hands it to the page.
TEST_F(Settings_Page_Test, Display_Edits_Give_The_Focus_To_The_Page)
{
    Start("Full_Screen False\r\n");
    TabSheet_Settings& p = Page();
    test_support::Main_Window()->PageControl_OstrelGAS->setCurrentIndex(shell::TForm_OstrelGAS::SettingsPage);
    test_support::Main_Window()->show();
    test_support::Main_Window()->activateWindow();
    QApplication::setActiveWindow(test_support::Main_Window());
    for (QLineEdit* e : {p.Edit_Port_Name, p.Edit_Reply_Delay, p.Edit_CFG_File_Path, p.Edit_CFG_File_Name}) {
        SCOPED_TRACE(e->objectName().toStdString());
        p.ComboBox_Priority->setFocus();
        ASSERT_TRUE(p.ComboBox_Priority->hasFocus());
        EXPECT_TRUE(e->isReadOnly());
        Click(e);
        EXPECT_TRUE(p.hasFocus());
    }
}

// A start folder the program may not write: Save and the chosen configuration file say that the
// settings file was not saved, and the file stays as it was.
int Without_Rights(const std::function<int()>& step, const std::string& root)
{
    if (::geteuid() != 0)
        return step();
    ::chmod(root.c_str(), 0755);
    pid_t pid = fork();
    if (pid == 0) {
        if (::setgid(65534) != 0 || ::setuid(65534) != 0)
            _exit(100);
        _exit(step());
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    ::chmod(root.c_str(), 0700);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 101;
}

TEST_F(Settings_Page_Test, Unwritable_Settings_File_Is_Said_And_Kept_Whole)
{
    const std::string ini = "run/" + Ini_Name();
    const std::string text = "Full_Screen False\r\nSearch_Port False\r\nPort_Name /nonexistent/drovan-port\r\n"
                             "Reply_Delay 75\r\nShow_New_Car True\r\n";
    dir.Write(ini, text);
    dir.Chmod(dir.Path("run"), 0555);
    dir.Chmod(dir.Path(ini), 0444);
    const int result = Without_Rights(
        [&] {
            int r = 0;
            Scoped_Current_Dir in_run(dir.Path("run"));
            Create_All_Windows();
            TabSheet_Settings& p = Page();
            const std::function<void()> acts[] = {
                [&] { p.Button_INI_Save->click(); },
                [&] {
                    File_Chooser_Handler() = [&](const File_Choice&) { return dir.Path("run/cars/Golf.cfg"); };
                    p.Button_File_Name->click();
                },
            };
            for (size_t i = 0; i < std::size(acts); ++i) {
                reset_message_state();
                Settings().Reply_Delay = 90;
                acts[i]();
                if (message_state().Message_Text.rfind("The settings file was not saved:", 0) != 0)
                    r |= 1 << i;
            }
            File_Chooser_Handler() = chooser_before;
            Destroy_All_Windows();
            return r;
        },
        dir.Root());
    dir.Chmod(dir.Path("run"), 0755);
    dir.Chmod(dir.Path(ini), 0644);
    EXPECT_EQ(result, 0) << "bit 0: Save, bit 1: the configuration file";
    EXPECT_EQ(dir.Read(ini), text);
}

// The port group is lent to the help pop-up (a right click on the port status) and comes back to its
// place on the page when the pop-up closes.
TEST_F(Settings_Page_Test, Port_Group_Lent_To_The_Help_Pop_Up_Comes_Back)
{
    Start("Full_Screen False\r\n");
    TabSheet_Settings& p = Page();
    QGroupBox* group = p.GroupBox_Setup_Ports;
    const QRect place = group->geometry();
    test_support::Main_Window()->Panel_PortStatusMouseDown(Qt::RightButton);
    configuration::TForm_MiniCFG* popup = test_support::MiniCFG_Window();
    ASSERT_TRUE(popup && popup->Is_Open());
    EXPECT_TRUE(popup->isAncestorOf(group));
    EXPECT_TRUE(popup->isAncestorOf(p.Button_Setup_Port));
    popup->FormClose();
    EXPECT_EQ(group->parentWidget(), &p);
    EXPECT_EQ(group->geometry(), place);
}

} // namespace

// Closing the program while a language typed into the box has not been confirmed: the box loses its
// focus while the windows are taken down, and nothing may run on a page that is half gone. The text
// typed is dropped, as when the fitter leaves the box with Esc.
TEST_F(Settings_Page_Test, Unconfirmed_Language_Text_Is_Dropped_When_The_Windows_Go)
{
    Start("");
    test_support::Main_Window()->show();
    QLineEdit* typed = Page().ComboBox_Language->lineEdit();
    ASSERT_NE(typed, nullptr);
    test_support::Main_Window()->PageControl_OstrelGAS->setCurrentWidget(&Page());
    test_support::Main_Window()->activateWindow();
    QApplication::setActiveWindow(test_support::Main_Window());
    typed->setFocus(Qt::OtherFocusReason);
    typed->setText("english");
    typed->setModified(true);
    ASSERT_TRUE(typed->hasFocus());
    Destroy_All_Windows();
    EXPECT_EQ(Settings().Language, "English");
}

namespace {

// Windows-1251 bytes of "Скины вкл", worked out from the code page's table.
const char* const Rus_Language = "Rus\r\nLabel_Skinned \xd1\xea\xe8\xed\xfb \xe2\xea\xeb\r\n";

struct Label_Look {
    QString text;
    int box_width;
    int text_width;
    double points;
    bool operator==(const Label_Look&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Label_Look& l)
{
    return out << l.text.toStdString() << " in " << l.box_width << " px: " << l.text_width << " px at " << l.points
               << " pt";
}

Label_Look Look_Of(const QLabel* l)
{
    return {l->text(), l->contentsRect().width(), l->fontMetrics().horizontalAdvance(l->text()), l->font().pointSizeF()};
}

// The first show as the timers bring it: the rescale's ticks, then the skin's start, its switch
// and the recolouring.
void Show_And_Settle(shell::TForm_OstrelGAS* w)
{
    w->show();
    auto tick = [w] {
        if (w->Timer_Resize.isActive())
            w->Timer_ResizeTimer();
    };
    tick();
    for (int step = 0; step < 3; ++step) {
        w->Timer_EventTimer();
        tick();
    }
}

} // namespace

// A language chosen while the program runs captions the page as a start in that language does:
// "Skins on" in a longer language gets the font that fits it whole, and back in English its own.
// The page is looked at as the fitter sees it, shown: a caption out of sight is fitted as it shows.
TEST_F(Settings_Page_Test, Language_Chosen_While_Running_Fits_The_Captions_As_A_Start_In_It_Does)
{
    dir.Write("Language/Rus.lng", Rus_Language);
    auto fresh_look = [&](const char* language) {
        program::Reset_Program_State();
        Start(std::string("Full_Screen False\r\nRus_C 204\r\nLanguage ") + language + "\r\n");
        Show_And_Settle(test_support::Main_Window());
        test_support::Main_Window()->PageControl_OstrelGAS->setCurrentWidget(&Page());
        const Label_Look look = Look_Of(Page().Label_Skinned);
        Destroy_All_Windows();
        Reset_Settings();
        reset_translation_state();
        return look;
    };
    const Label_Look rus = fresh_look("Rus");
    const Label_Look english = fresh_look("English");
    ASSERT_EQ(rus.text, QStringLiteral(u"Скины вкл"));
    ASSERT_LE(rus.text_width, rus.box_width) << rus;

    program::Reset_Program_State();
    Start("Full_Screen False\r\nRus_C 204\r\n");
    Show_And_Settle(test_support::Main_Window());
    TabSheet_Settings& p = Page();
    test_support::Main_Window()->PageControl_OstrelGAS->setCurrentWidget(&p);
    for (const auto& [language, expected] : {std::pair{"Rus", rus}, std::pair{"English", english}}) {
        SCOPED_TRACE(language);
        p.ComboBox_Language->setEditText(language);
        p.ComboBox_LanguageChange();
        EXPECT_EQ(Look_Of(p.Label_Skinned), expected);
    }
}
