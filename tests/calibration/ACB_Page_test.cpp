// The AutoCalibration page offscreen: the script editor's order rules and step buttons, the step
// editors, the script list with its captions by language and the copy of a built-in script, the
// settings saved in seconds and read back, the gauge that shows only its range of our own count,
// the prompt's colours, the view timer's return and the sub-page views.
#include "core/Color_Slots.h"
#include "core/Param_File.h"
#include "core/Settings_Class.h"
#include "core/Shell_State.h"
#include "core/Translate.h"
#include "link/Block_Sequencer.h"
#include "link/Link_State.h"
#include "link/Live_Data.h"
#include "model/Configuration_State.h"
#include "program/Program_State.h"
#include "program/Served_Windows.h"
#include "support/Temp_Folder.h"
#include "tools/calibration/ACB_Gauge.h"
#include "tools/calibration/ACB_Page.h"
#include "tools/calibration/ACB_Steps.h"
#include "tools/calibration/Calibration_Services.h"
#include "windows/calibration/TabSheet_AutoCalibration.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>

#include <memory>
#include <string>
#include <vector>

using namespace calibration;

namespace {

class ACB_Page : public ::testing::Test {
protected:
    Temp_Folder dir;
    std::unique_ptr<TabSheet_AutoCalibration> page;

    void SetUp() override
    {
        program::Reset_Program_State();
        shell::State& s = shell::state();
        s.Start_Folder = dir.Root();
        s.Exe_Base_Name = "Kasbrand";
        s.Settings_File_Name = "Kasbrand.ini";
        s.Language_Folder = dir.Path("Language");
        shell::Settings().Language = "English";
        shell::Settings().Colors_ON = 1;
        configuration::state().Configuration.Inject_Num = 4;
        shell::Settings().ACB_Script_Cylinders = 4;
        page = std::make_unique<TabSheet_AutoCalibration>();
        program::Served().AutoCalibration = page.get();
        page->Fill_Script_List();
    }
    void TearDown() override
    {
        page.reset();
        program::Reset_Program_State();
    }

    TabSheet_AutoCalibration& P() { return *page; }
    std::string Order_Text() { return P().Label_ACB_SCR->text().toStdString(); }
    std::vector<std::string> Step_Captions()
    {
        std::vector<std::string> out;
        for (QPushButton* b : P().Button_ACB_SCR_Step)
            if (!b->isHidden() && b->isEnabled())
                out.push_back(b->text().toStdString());
        return out;
    }
    // The user's own script in the editor, emptied.
    void Edit_Own_Script()
    {
        shell::Settings().ACB_SCR_Type = "ANOTHER";
        P().Button_ACB_SCR_Clear_AllClick();
    }
    // "3" adds cylinder 3 through the up-down, "+" the separator, "<" drops the last character.
    void Type(const std::string& keys)
    {
        for (char k : keys) {
            if (k == '+')
                P().Button_ACB_SCR_Add_pliusClick();
            else if (k == '<')
                P().Button_ACB_SCR_Clear_SymbolClick();
            else {
                P().UpDown_ACB_SCR_Inject->setValue(k - '0');
                P().Button_ACB_SCR_Add_SymbolClick();
            }
        }
    }
    std::string Saved(const std::string& key)
    {
        shell::Param_File_Class f;
        if (!f.Load(dir.Path("Kasbrand.ini")) || !f.Find(key))
            return "<missing>";
        return f.Param_Value;
    }
};

TEST_F(ACB_Page, Script_Editor_Follows_The_Order_Rules)
{
    struct Row {
        int cylinders;
        const char* keys;
        const char* text;
        std::vector<std::string> steps;
        bool add_symbol, add_plus, script_button, updown;
        const char* stored;
    };
    const Row rows[] = {
        // A trailing "+" counts no stage, is not stored, and cannot be followed by another.
        {4, "1+2+", "1+2+", {"1", "12"}, false, false, true, true, "1+2"},
        // Cylinder 3 is still free: "+" may follow; 3 itself may not be added again.
        {4, "1+23", "1+23", {"1", "123"}, false, true, true, true, "1+23"},
        // Every cylinder used: no "+".
        {4, "14+23", "14+23", {"14", "1423"}, false, false, true, true, "14+23"},
        {4, "12<", "1", {"1"}, true, true, true, true, "1"},
        // Nothing: only a cylinder may be added, and the editor cannot be left; the last order
        // the editor could make stays.
        {4, "1<", "", {}, true, false, false, true, "1"},
        // Six stages: nothing more may be added.
        {6, "1+2+3+4+5+6", "1+2+3+4+5+6", {"1", "12", "123", "1234", "12345", "123456"}, false, false, true, false,
         "1+2+3+4+5+6"},
        {8, "15+26+37+48", "15+26+37+48", {"15", "1526", "152637", "15263748"}, false, false, true, true,
         "15+26+37+48"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.keys);
        configuration::state().Configuration.Inject_Num = row.cylinders;
        shell::Settings().ACB_Script_Cylinders = row.cylinders;
        shell::Settings().ACB_Script_Order = "<kept>";
        P().Show_Settings();
        Edit_Own_Script();
        Type(row.keys);
        EXPECT_EQ(Order_Text(), row.text);
        EXPECT_EQ(Step_Captions(), row.steps);
        EXPECT_EQ(P().Button_ACB_SCR_Add_Symbol->isEnabled(), row.add_symbol);
        EXPECT_EQ(P().Button_ACB_SCR_Add_plius->isEnabled(), row.add_plus);
        EXPECT_EQ(P().Button_ACB_Script->isEnabled(), row.script_button);
        EXPECT_EQ(P().UpDown_ACB_SCR_Inject->isEnabled(), row.updown);
        EXPECT_EQ(shell::Settings().ACB_Script_Order, row.stored);
        // An emptied editor leaves the stages of the order last kept.
        EXPECT_EQ(int(acb_run().ACB_Stage_Count), row.text[0] ? int(row.steps.size()) : 1);
    }
}

TEST_F(ACB_Page, An_Order_The_Editor_Could_Not_Make_Is_Not_Kept)
{
    // A cylinder beyond the count (the count went down, or a file said so): the editor stays open.
    shell::Settings().ACB_SCR_Type = "ANOTHER";
    shell::Settings().ACB_Script_Order = "1+2";
    P().Label_ACB_SCR->setText("1+5");
    P().ACB_Check_Script_Edit();
    EXPECT_FALSE(P().Button_ACB_Script->isEnabled());
    EXPECT_EQ(shell::Settings().ACB_Script_Order, "1+2");
    EXPECT_TRUE(Step_Captions().empty());
}

TEST_F(ACB_Page, Step_Editors_Edit_The_Chosen_Step)
{
    shell::Settings_Class& s = shell::Settings();
    s.ACB_Steps[2] = {4000, 6000, 150};
    Edit_Own_Script();
    Type("1+2+3");
    P().Button_ACB_SCR_Step[2]->click();
    EXPECT_EQ(P().ACB_Edit_Step, 3);
    EXPECT_EQ(P().UpDown_ACB_Pause->value(), 4);
    EXPECT_EQ(P().Edit_ACB_Stabil_Time->text(), "6");
    EXPECT_EQ(P().UpDown_ACB_Compar_Range->value(), 150);
    EXPECT_TRUE(P().UpDown_ACB_Pause->isEnabled());
    P().UpDown_ACB_Pause->setValue(9);
    P().UpDown_ACB_Stabil_Time->setValue(1);
    P().UpDown_ACB_Compar_Range->stepDown();
    EXPECT_EQ(s.ACB_Steps[2].Pause, 9000);
    EXPECT_EQ(s.ACB_Steps[2].Stabil, 1000);
    EXPECT_EQ(s.ACB_Steps[2].Compar, 145);
    EXPECT_EQ(s.ACB_Steps[1].Pause, 0) << "only the chosen step";
    // Step 1 pressed: step 3 comes up; pressing it again leaves the editors disabled.
    P().Button_ACB_SCR_Step[0]->click();
    EXPECT_FALSE(P().Button_ACB_SCR_Step[2]->isChecked());
    P().Button_ACB_SCR_Step[0]->click();
    EXPECT_FALSE(P().UpDown_ACB_Pause->isEnabled());
    // Editing the order again closes the step editors.
    P().Button_ACB_SCR_Step[0]->click();
    Type("<");
    EXPECT_FALSE(P().UpDown_ACB_Compar_Range->isEnabled());

    // On the adjustment sub-page the same editors set the adjustment's pause and stabilisation.
    configuration::state().Configuration.Inject_Num = 4;
    P().PageControl_ACB->setCurrentIndex(1);
    P().UpDown_ACB_Pause->setValue(12);
    P().UpDown_ACB_Stabil_Time->setValue(7);
    EXPECT_EQ(s.ADJ_Pause, 12000);
    EXPECT_EQ(s.ADJ_Stabil_Time, 7000);
    EXPECT_EQ(s.ACB_Steps[0].Pause, 0);
}

TEST_F(ACB_Page, Settings_Are_Saved_In_Seconds_And_Read_Back)
{
    shell::Settings_Class& s = shell::Settings();
    s.ACB_SCR_Type = "ANOTHER";
    s.ACB_Script_Order = "12+34";
    s.ACB_Lambda = 0;
    s.ACB_Animate = 1;
    s.ACB_Default_CLB = 0;
    s.ACB_Steps[0] = {2500, 3999, 300};
    s.ACB_Steps[5] = {60000, 0, 5};
    P().Button_ACB_SaveClick();
    const std::pair<const char*, const char*> written[] = {
        {"ACB_Lambda", "False"},       {"ACB_Default_CLB", "False"}, {"ACB_Animate", "True"},
        {"ACB_SCR_Type", "ANOTHER"},   {"ACB_Script_4", "12+34"},    {"ACB_Pause_Step_1", "2"},
        {"ACB_Stabil_Step_1", "3"},    {"ACB_Compar_Step_1", "300"}, {"ACB_Pause_Step_6", "60"},
        {"ACB_Stabil_Step_6", "0"},    {"ACB_Compar_Step_6", "5"},   {"ADJ_Pause", "<missing>"},
    };
    for (const auto& [key, value] : written)
        EXPECT_EQ(Saved(key), value) << key;
    // The remark comes with the key.
    const std::string file = dir.Read("Kasbrand.ini");
    EXPECT_NE(file.find("Autocalibration : Injectors ON script"), std::string::npos);

    // Read back: whole seconds times 1000.
    s.ACB_Steps[0] = {};
    s.ACB_Script_Order = "1+2+3+4";
    ASSERT_TRUE(shell::Param_Load(shell::Settings_File_Path()));
    shell::Load_ACB_Settings();
    shell::Param_Release();
    EXPECT_EQ(s.ACB_Steps[0].Pause, 2000);
    EXPECT_EQ(s.ACB_Steps[0].Stabil, 3000);
    EXPECT_EQ(s.ACB_Steps[0].Compar, 300);
    EXPECT_EQ(s.ACB_Script_Order, "12+34");

    // A built-in script writes its name only: its order and steps are fixed.
    std::remove(dir.Path("Kasbrand.ini").c_str());
    s.ACB_SCR_Type = "Fast calibration";
    P().Button_ACB_SaveClick();
    EXPECT_EQ(Saved("ACB_SCR_Type"), "Fast calibration");
    EXPECT_EQ(Saved("ACB_Script_4"), "<missing>");
    EXPECT_EQ(Saved("ACB_Pause_Step_1"), "<missing>");

    // The adjustment sub-page saves its own two keys.
    std::remove(dir.Path("Kasbrand.ini").c_str());
    s.ADJ_Pause = 10999;
    s.ADJ_Stabil_Time = 1000;
    P().PageControl_ACB->setCurrentIndex(1);
    P().Button_ACB_SaveClick();
    EXPECT_EQ(Saved("ADJ_Pause"), "10");
    EXPECT_EQ(Saved("ADJ_Stabil_Time"), "1");
    EXPECT_EQ(Saved("ACB_SCR_Type"), "<missing>");
    P().Button_ACB_DefaultClick();
    EXPECT_EQ(s.ADJ_Pause, 10000);
    EXPECT_EQ(P().Edit_ACB_Pause->text(), "10");
}

TEST_F(ACB_Page, Script_List_Captions_By_Language)
{
    auto items = [this] {
        std::vector<std::string> out;
        for (int i = 0; i < P().ComboBox_ACB_Script->count(); ++i)
            out.push_back(P().ComboBox_ACB_Script->itemText(i).toStdString());
        return out;
    };
    EXPECT_EQ(items(), (std::vector<std::string>{"Progressive", "Only OFFSET calibration", "Fast calibration",
                                                 "High R.P.M. calibration", "ANOTHER"}));
    // A translation for two names, one key without text: that name shows as it is.
    dir.Write("Language/Testlang.lng", "Drovan test language\r\nACB_SCR_Progressive Progresyvus\r\n"
                                       "ACB_SCR_ANOTHER Kitas\r\nACB_SCR_Fast_calibration\r\n");
    shell::Settings().Language = "Testlang";
    shell::Settings().ACB_SCR_Type = "ANOTHER";
    P().Fill_Script_List();
    EXPECT_EQ(items(), (std::vector<std::string>{"Progresyvus", "Only OFFSET calibration", "Fast calibration",
                                                 "High R.P.M. calibration", "Kitas"}));
    EXPECT_EQ(P().ComboBox_ACB_Script->currentIndex(), 4);
    EXPECT_EQ(P().Label_ACB_SCR_Type->text(), "Kitas");
    // A name that is no script (a fresh settings file's "Default") selects nothing.
    shell::Settings().ACB_SCR_Type = "Default";
    P().ACB_Select_Script_Item();
    EXPECT_EQ(P().ComboBox_ACB_Script->currentIndex(), -1);
}

TEST_F(ACB_Page, Choosing_A_Script_Copies_It_Or_Loads_The_Users_Own)
{
    shell::Settings_Class& s = shell::Settings();
    configuration::state().Configuration.Inject_Num = 6;
    s.ACB_Animate = 0;
    s.ACB_Lambda = 0;
    P().ComboBox_ACB_Script->setCurrentIndex(0);
    P().ComboBox_ACB_ScriptClick(0);
    EXPECT_EQ(s.ACB_SCR_Type, "Progressive");
    EXPECT_EQ(s.ACB_Script_Order, "14+25+36");
    EXPECT_EQ(s.ACB_Steps[1].Pause, 4000);
    EXPECT_EQ(s.ACB_Steps[2].Compar, 150);
    EXPECT_EQ(s.ACB_Animate, 1);
    EXPECT_EQ(s.ACB_Lambda, 1);
    EXPECT_FALSE(P().Button_ACB_SCR_Add_Symbol->isEnabled()) << "a built-in script is not edited";
    EXPECT_FALSE(P().Button_ACB_SCR_Step[0]->isEnabled());
    EXPECT_EQ(P().Label_ACB_SCR->text(), "14+25+36");

    // "ANOTHER" from the settings file; without the file the previous script stays.
    s.ACB_Script_Cylinders = 6;
    P().ComboBox_ACB_Script->setCurrentIndex(4);
    P().ComboBox_ACB_ScriptClick(4);
    EXPECT_EQ(s.ACB_Script_Order, "14+25+36");
    dir.Write("Kasbrand.ini", "ACB_Script_6 123+456\r\nACB_Pause_Step_2 7\r\n");
    P().ComboBox_ACB_ScriptClick(4);
    EXPECT_EQ(s.ACB_SCR_Type, "ANOTHER");
    EXPECT_EQ(s.ACB_Script_Order, "123+456");
    EXPECT_EQ(s.ACB_Steps[1].Pause, 7000);
    EXPECT_TRUE(P().Button_ACB_SCR_Clear_Symbol->isEnabled()) << "the user's own script is edited";
    EXPECT_EQ(Step_Captions(), (std::vector<std::string>{"123", "123456"}));
}

TEST_F(ACB_Page, Gauge_Shows_Its_Range_Of_The_Count)
{
    struct Row {
        int32_t maximum, progress;
        int shown;
        const char* left;
    };
    const Row rows[] = {{10, 4, 4, "6"}, {10, -5, 0, "15"}, {10, 13, 10, "-3"}, {0, 0, 0, "0"}};
    for (const Row& row : rows) {
        ACB_Gauge_Reset(row.maximum);
        ACB_Gauge_Step_Back(-row.progress);
        EXPECT_EQ(P().Gauge_ACB_Process->value(), row.shown) << row.progress;
        EXPECT_EQ(P().Gauge_ACB_Process->maximum(), std::max(row.maximum, 1));
        EXPECT_EQ(P().Label_ACB_Process->text().toStdString(), row.left);
    }
    EXPECT_EQ(P().Gauge_ACB_Process->format(), "%p%");
}

TEST_F(ACB_Page, Live_Values)
{
    comm::Live_Values& v = comm::live_decoder().Values;
    v.Live_Gas_Time = 4127;
    v.Live_RPM = 2350;
    v.Live_Lambda = 45;
    configuration::state().Configuration.Liambda_Sensor = 1;
    P().Show_Live_Values(comm::live_values());
    EXPECT_EQ(P().Panel_ACB_Gas->text(), "4.12");
    EXPECT_EQ(P().Panel_ACB_RPM->text(), "2350");
    EXPECT_EQ(P().Panel_ACB_Lambda->text(), "0.45");
    // Without the lambda sensor its box keeps what it showed.
    configuration::state().Configuration.Liambda_Sensor = 0;
    v.Live_Lambda = 99;
    P().Show_Live_Values(comm::live_values());
    EXPECT_EQ(P().Panel_ACB_Lambda->text(), "0.45");
    // Not while another page is shown.
    QTabWidget host;
    host.addTab(new QWidget, "0");
    TabSheet_AutoCalibration* sheet = page.release();
    host.addTab(sheet, "AutoCalibration");
    page.reset(sheet);
    host.setCurrentIndex(0);
    v.Live_RPM = 900;
    sheet->Show_Live_Values(comm::live_values());
    EXPECT_EQ(sheet->Panel_ACB_RPM->text(), "2350");
    page.release();
}

TEST_F(ACB_Page, Prompt_Colours)
{
    struct Row {
        void (TabSheet_AutoCalibration::*paint)();
        QColor back, text;
    };
    // Slots 55..60 with colours on: 0000FF / FFFFFF, 00FF00 / FF0000, 8080FF / FF0000 (00BBGGRR).
    const Row rows[] = {
        {&TabSheet_AutoCalibration::ACB_Prompt_Error_Colors, QColor(255, 0, 0), QColor(255, 255, 255)},
        {&TabSheet_AutoCalibration::ACB_Prompt_Complete_Colors, QColor(0, 255, 0), QColor(0, 0, 255)},
        {&TabSheet_AutoCalibration::ACB_Prompt_Info_Colors, QColor(255, 128, 128), QColor(0, 0, 255)},
    };
    for (const Row& row : rows) {
        (P().*row.paint)();
        const QPalette p = P().Label_ACB_Prompt->palette();
        EXPECT_EQ(p.color(QPalette::Window), row.back);
        EXPECT_EQ(p.color(QPalette::WindowText), row.text);
        EXPECT_NE(P().Label_ACB_Prompt->styleSheet().indexOf(row.back.name()), -1);
    }
}

TEST_F(ACB_Page, View_Timer_Returns_To_The_Page)
{
    // The page as the fifth page of a main page control, the Calibration page shown by the run.
    QTabWidget host;
    for (int i = 0; i < 4; ++i)
        host.addTab(new QWidget, QString::number(i));
    TabSheet_AutoCalibration* sheet = page.release();
    host.addTab(sheet, "AutoCalibration");
    page.reset(sheet);
    host.setCurrentIndex(2);
    acb_run().ACB_Page_Return = 4;
    sheet->Timer_ACB_View.start();
    sheet->Timer_ACB_ViewTimer();
    EXPECT_EQ(host.currentIndex(), 4);
    EXPECT_FALSE(sheet->Timer_ACB_View.isActive());
    EXPECT_EQ(sheet->Timer_ACB_View.interval(), 2000);
    sheet->Timer_ACB_View.start();
    Stop_ACB_View_Timer();
    EXPECT_FALSE(sheet->Timer_ACB_View.isActive());
    page.release();  // the host owns it now
}

TEST_F(ACB_Page, Sub_Page_Views)
{
    configuration::Configuration_Class& c = configuration::state().Configuration;
    // Adjustment on eight injectors cannot start.
    c.Inject_Num = 8;
    P().PageControl_ACB->setCurrentIndex(1);
    EXPECT_FALSE(P().Button_ACB_StartStop->isEnabled());
    EXPECT_FALSE(P().CheckBox_ACB_Animate->isEnabled());
    EXPECT_EQ(P().Label_ACB_Prompt->text(), "Gas injectors factor. Only MANUAL installation.");
    c.Inject_Num = 4;
    ACB_Page_View();
    EXPECT_TRUE(P().Button_ACB_StartStop->isEnabled());
    EXPECT_TRUE(P().Button_ACB_Default->isEnabled());
    EXPECT_TRUE(P().ComboBox_ACB_Script->isHidden());
    EXPECT_EQ(P().Label_ACB_Prompt->text().left(20), "For run adjustment p");
    // Mono injection: back to the auto-calibration sub-page, and the page covered.
    c.MonoInject = 1;
    ACB_Page_View();
    EXPECT_EQ(P().PageControl_ACB->currentIndex(), 0);
    EXPECT_FALSE(P().Button_ACB_Default->isEnabled());
    EXPECT_EQ(P().Label_ACB_Prompt->text(), "To run autocalibration press \"START\".");
    ACB_Show_Panel(true);
    EXPECT_FALSE(P().Panel_ACB->isHidden());
    EXPECT_EQ(P().Panel_ACB->geometry(), P().rect());
    EXPECT_EQ(P().Panel_ACB->text(), "Only for sequential or non-sequential injection.");
    ACB_Show_Panel(false);
    EXPECT_TRUE(P().Panel_ACB->isHidden());
    // A variator leaves the order as it is: no clearing nor default.
    ACB_Enable_Script_Buttons(false);
    EXPECT_FALSE(P().Button_ACB_SCR_Clear_All->isEnabled());
    EXPECT_FALSE(P().Button_ACB_SCR_Default->isEnabled());
}

} // namespace
