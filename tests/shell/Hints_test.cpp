// Tool-tips and help cursors of the main window, on the started program: the tables filled in a test
// language, the English main-button hints following the page, the transfer buttons naming the
// controller identified at the fake controller, and the tool-tip and cursor sets following the setting
// and the page.
#include "windows/shell/Hints.h"

#include "core/Settings_Class.h"
#include "core/Shell_Services.h"
#include "core/Shell_State.h"
#include "core/Translate.h"
#include "link/Link_Services.h"
#include "link/Link_State.h"
#include "program/Program_State.h"
#include "program/TForm_OstrelGAS.h"
#include "program/Ui_Windows.h"
#include "support/Fake_Start.h"
#include "support/Program_Windows.h"
#include "support/Qt_Wait.h"
#include "support/Temp_Folder.h"
#include "tools/configuration/CFG_Editors.h"
#include "windows/configuration/TForm_MiniCFG.h"
#include "windows/shell/TabSheet_About.h"
#include "windows/calibration/TabSheet_AutoCalibration.h"
#include "windows/calibration/TabSheet_Calibration.h"
#include "windows/configuration/TabSheet_Configuration.h"
#include "windows/monitoring/TabSheet_General.h"
#include "windows/monitoring/TabSheet_Oscilloscope.h"
#include "windows/shell/TabSheet_Settings.h"
#include "windows/widgets/Hint_Switch.h"

#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QHelpEvent>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QToolTip>
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

using namespace test_support;
using widgets::Show_Hint_Of;

namespace {


// Texts of the test language; a key written alone has an empty text.
const char* const Test_Language_Hints = "Test language\r\n"
                                  "Button_WorkMode_Hint Keisti darbo rezima\r\n"
                                  "Button_OSC_StartStop_Hint Paleisti arba stabdyti osciloskopa\r\n"
                                  "Button_ACB_StartStop_Hint Paleisti arba stabdyti osciloskopa\r\n"
                                  "Button_OstrelGAS_Hint Programos nustatymai\r\n"
                                  "Button_StepbyStep_Hint Naujas automobilis\r\n"
                                  "Button_Gas_Fors2_Hint\r\n"
                                  "Button_CFG_Transmitt_Hint Siusti konfiguracija\r\n"
                                  "Button_CLB_Transmitt_Hint Siusti kalibravima\r\n"
                                  "PG_Temper_Hint Perjungimo temperatura\r\n";

class Hints : public ::testing::Test {
protected:
    Temp_Folder dir;
    Scoped_Current_Dir cwd{dir.Root()};
    std::unique_ptr<Fake_List> list;
    std::unique_ptr<Fake_Controller> fake;

    void SetUp() override { program::Reset_Program_State(); }
    void TearDown() override
    {
        QToolTip::hideText();
        shell::Destroy_All_Windows();
        if (fake)
            fake->Stop();
    }

    void Start(const std::string& settings)
    {
        dir.Write("Language/Test.lng", Test_Language_Hints);
        dir.Write(Exe_Base() + ".ini", "Search_Port False\r\nPort_Name /nonexistent/drovan-port\r\n" + settings);
        shell::Create_All_Windows();
        test_support::Main_Window()->Startup_After_Create();
        // The pages that come later carry these names; until then, stand-ins of the same names.
        Stand_In(test_support::Main_Window()->TabSheet_General, "Button_WorkMode");
        Stand_In(test_support::Main_Window()->TabSheet_General, "Button_Gas_Fors2");
        Stand_In(test_support::Main_Window()->TabSheet_Oscilloscope, "Button_OSC_StartStop");
        Stand_In<QLabel>(test_support::Main_Window()->TabSheet_Oscilloscope, "Label_OSC_Scale_mls");
        Stand_In(test_support::Main_Window()->TabSheet_AutoCalibration, "Button_ACB_StartStop");
        Stand_In(test_support::Main_Window()->TabSheet_Calibration, "Button_CLB_Transmitt");
        Stand_In<QLabel>(test_support::Main_Window()->TabSheet_About, "Label_About_Letter_T");
        Stand_In<QLabel>(test_support::Main_Window()->TabSheet_Settings, "Label_Port_Name");
    }
    template <class T = QPushButton> static void Stand_In(QWidget* page, const char* name)
    {
        if (!test_support::Main_Window()->findChild<QWidget*>(name))
            (new T(page))->setObjectName(name);
    }
    static QWidget* W(const char* name)
    {
        if (QWidget* w = test_support::Main_Window()->TabSheet_Configuration->Control(name))
            return w;
        QWidget* w = test_support::Main_Window()->findChild<QWidget*>(name);
        if (!w)
            ADD_FAILURE() << "no control " << name;
        return w;
    }
    static std::string Hint(const char* name)
    {
        QWidget* w = W(name);
        return w ? w->toolTip().toStdString() : std::string("<none>");
    }
    static void Fill_All()
    {
        shell::Load_Language_File();
        shell::Hint_Main_Window(test_support::Main_Window());
        shell::Hint_Configuration_Page(test_support::Main_Window());
        shell::Release_Language_File();
    }
    static void Go_To(int page)
    {
        QTabWidget* pages = test_support::Main_Window()->PageControl_OstrelGAS;
        if (pages->currentIndex() == page)
            test_support::Main_Window()->PageControl_OstrelGASChange();
        else
            pages->setCurrentIndex(page);
    }
    static bool Help_Cursor(const char* name)
    {
        QWidget* w = W(name);
        return w && w->testAttribute(Qt::WA_SetCursor) && w->cursor().shape() == Qt::WhatsThisCursor;
    }
    // What a resting mouse would show: the tool-tip event as Qt sends it.
    static std::string Shown_Tool_Tip(const char* name)
    {
        Hide_Tool_Tip();
        QWidget* w = W(name);
        if (!w)
            return "<none>";
        QHelpEvent e(QEvent::ToolTip, QPoint(1, 1), w->mapToGlobal(QPoint(1, 1)));
        QApplication::sendEvent(w, &e);
        const std::string shown = QToolTip::isVisible() ? QToolTip::text().toStdString() : std::string();
        Hide_Tool_Tip();
        return shown;
    }
    static void Hide_Tool_Tip()
    {
        QToolTip::hideText();
        EXPECT_TRUE(Wait_Until([] { return !QToolTip::isVisible(); }, 5000));
    }
};

TEST_F(Hints, Tables_Hold_Their_Controls_Once)
{
    size_t main_window = 0;
    std::set<std::string> seen;
    for (const shell::Hint_Row& r : shell::Main_Window_Hint_Rows())
        for (const char* c : r.Controls) {
            ++main_window;
            EXPECT_TRUE(seen.insert(c).second) << c;
        }
    EXPECT_EQ(main_window, 114u);
    std::set<std::string> cursors(shell::Help_Cursor_CFG_Labels().begin(), shell::Help_Cursor_CFG_Labels().end());
    EXPECT_EQ(cursors.size(), 67u);
    cursors.insert(shell::Help_Cursor_Other_Labels().begin(), shell::Help_Cursor_Other_Labels().end());
    EXPECT_EQ(cursors.size(), 77u);
    // Hints that feed only the help line are in neither tool-tip set; the nine main buttons switch
    // with the Configuration page's set.
    const std::set<std::string> main_set(shell::Main_Window_Hint_Set().begin(), shell::Main_Window_Hint_Set().end());
    const std::set<std::string> cfg_set(shell::Configuration_Hint_Set().begin(), shell::Configuration_Hint_Set().end());
    for (const char* c : {"Button_CFG_Lambda", "Label_CFG_GP_Link", "CheckBox_CFG_RPM_Virtual", "Label_CFG_LANOS_ON_Inject"})
        EXPECT_FALSE(main_set.count(c) || cfg_set.count(c)) << c;
    for (const char* c : {"Button_Input", "Button_Gas_Fors_All", "Button_WorkMode", "Button_CFG_Transmitt", "Label_CFG_Level_Mode",
                          "Label_CFG_GP_RPM_Petrol", "UpDown_CFG_ST_Mileage"})
        EXPECT_TRUE(cfg_set.count(c) && !main_set.count(c)) << c;
    for (const char* c : {"Button_IN_New", "Button_CLB_Receiv", "Label_OSC_Step_Grid", "Button_About_Help"})
        EXPECT_TRUE(main_set.count(c) && !cfg_set.count(c)) << c;
}

// The main window's hints in the test language: prefixes in front of the text, wrapped with it
// (the oscilloscope's start button after), the program's own name composed in, an empty text
// leaving the prefix alone, and a hint length that cannot be used wrapping as 30.
TEST_F(Hints, Main_Window_Hints_Carry_Prefixes_And_Wrap_At_The_Hint_Length)
{
    Start("Language Test\r\n");
    shell::state().Exe_Base_Name = "Dujukas";
    struct Case {
        int32_t hint_length;
        const char* control;
        std::string expected;
    };
    const std::string osc_30 = "\"S\" - Paleisti arba stabdyti \nosciloskopa";
    const std::string acb_30 = "\"S\" - Paleisti arba \nstabdyti osciloskopa";
    const std::string own_30 = "Programos nustatymai \n\"Dujukas\"";
    const Case cases[] = {
        {30, "Button_WorkMode", "\"M\" - Keisti darbo rezima"},
        {30, "Button_OSC_StartStop", osc_30},
        {30, "Button_ACB_StartStop", acb_30},
        {30, "Button_IN_No_New", own_30},
        {30, "Button_Input", "Naujas automobilis"},
        {30, "Button_IN_New", "Naujas automobilis"},
        {30, "Button_Gas_Fors2", "\"X\" - "},
        // Not in the language file: the built-in text.
        {30, "Button_Select_ComPort", "Select the connection port"},
        {30, "Label_OSC_Scale_mls", "Scale of injection time (ms)"},
        {100, "Button_OSC_StartStop", "\"S\" - Paleisti arba stabdyti osciloskopa"},
        {100, "Button_ACB_StartStop", "\"S\" - Paleisti arba stabdyti osciloskopa"},
        {100, "Button_IN_No_New", "Programos nustatymai \"Dujukas\""},
        {0, "Button_OSC_StartStop", osc_30},
        {0, "Button_ACB_StartStop", acb_30},
        {0, "Button_IN_No_New", own_30},
        {-7, "Button_OSC_StartStop", osc_30},
        {-7, "Button_ACB_StartStop", acb_30},
        {-7, "Button_IN_No_New", own_30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.control) + " at " + std::to_string(c.hint_length));
        shell::Settings().Hint_Length = c.hint_length;
        Fill_All();
        EXPECT_EQ(Hint(c.control), c.expected);
    }
    EXPECT_EQ(shell::Settings().Language, "Test");
}

// The Configuration page's hints: never wrapped, the controller's flags choosing the text, two
// texts joined for the label of the engine-speed switch, and a key no table holds leaving an empty
// hint.
TEST_F(Hints, Configuration_Page_Hints_Follow_The_Controller)
{
    Start("");
    comm::State& l = comm::state();
    const std::string power_supp = "Support power (/100 = volt)";
    const std::string lambda_supp = "Support lambda sensor(/10 * 0,02 = volt)";
    struct Case {
        const char* what;
        std::function<void()> set;
        const char* control;
        std::string expected;
    };
    const Case cases[] = {
        {"save", [] {}, "Button_CFG_Save", "\"S\" - Save the configuration in a file"},
        {"joined", [] {}, "Label_CFG_GP_RPM_Petrol",
         "Temporary Switching Gas <-> Petrol (ON/OFF). Temporary switching to Petrol, if R.P.M. bigger"},
        {"first", [] {}, "CheckBox_CFG_GP_RPM_Temp", "Temporary Switching Gas <-> Petrol (ON/OFF)"},
        {"second", [] {}, "UpDown_CFG_GP_RPM_Petrol", "Temporary switching to Petrol, if R.P.M. bigger"},
        {"window's own table", [] {}, "Button_CFG_Lambda",
         "Setting modes corrector lambda sensor (Translation, Emulation, Correction with a choice of up to 3 zones with "
         "different parameters)"},
        {"PM", [&] { l.SL_Model_Flag = 0; }, "Label_CFG_PG_Preheating", "Injectors pre-heating"},
        {"SL", [&] { l.SL_Model_Flag = 1; }, "Label_CFG_PG_Preheating",
         "Pre-heating injectors pulses of predetermined duration (ms), if vaporizer temperature (\u00b0C) below setpoint and "
         "only in the \"AUTOMAT\" mode (On/Off)"},
        {"sensitivity", [&] { l.RPM_Sensitiv_Enabled = 1; }, "Button_CFG_RPM_Scaler", "Prescaler wizard"},
        {"no sensitivity", [&] { l.RPM_Sensitiv_Enabled = 0; }, "Button_CFG_RPM_Scaler", "Detected prescaler"},
        {"power", [&] { l.Power_Input_Flag = 1; }, "UpDown_CFG_Supp_Lambda", power_supp},
        {"power", [&] { l.Power_Input_Flag = 1; }, "UpDown_CFG_Infl_Lambda", "Influence factor power (/100)"},
        {"lambda", [&] { l.Power_Input_Flag = 0; }, "UpDown_CFG_Supp_Lambda", lambda_supp},
        {"lambda", [&] { l.Power_Input_Flag = 0; }, "UpDown_CFG_Infl_Lambda", "Influence factor lambda sensor (100)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.what) + " " + c.control);
        c.set();
        Fill_All();
        // The page showing its state again keeps the hint.
        configuration::Controls_Changed();
        EXPECT_EQ(Hint(c.control), c.expected);
    }
}

// With English_Menu on and another language chosen, the main buttons' hints are English off the
// Configuration page and in the chosen language on it (where the help line shows them).
TEST_F(Hints, Main_Buttons_Are_English_Off_The_Configuration_Page)
{
    Start("Language Test\r\nEnglish_Menu True\r\n");
    ASSERT_EQ(shell::Settings().English_Menu, 1);
    const std::string english = "\"M\" - Change work mode: \npetrol, automatic, gas";
    const std::string chosen = "\"M\" - Keisti darbo rezima";
    struct Step {
        int page;
        std::string work_mode;
        std::string input;
    };
    const Step steps[] = {
        {shell::TForm_OstrelGAS::General, english, "Step-by-step setting \nof a new car"},
        {shell::TForm_OstrelGAS::Configuration, chosen, "Naujas automobilis"},
        {shell::TForm_OstrelGAS::Oscilloscope, english, "Step-by-step setting \nof a new car"},
        {shell::TForm_OstrelGAS::Configuration, chosen, "Naujas automobilis"},
        {shell::TForm_OstrelGAS::General, english, "Step-by-step setting \nof a new car"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.page);
        Go_To(s.page);
        EXPECT_EQ(Hint("Button_WorkMode"), s.work_mode);
        EXPECT_EQ(Hint("Button_Input"), s.input);
        EXPECT_EQ(shell::Settings().Language, "Test");
        EXPECT_FALSE(shell::translation_state().Lists_Loaded);
    }
    // Without the option a page change leaves them as the language filled them.
    test_support::Main_Window()->TabSheet_Settings->CheckBox_English_Menu->click();
    ASSERT_EQ(shell::Settings().English_Menu, 0);
    Fill_All();
    Go_To(shell::TForm_OstrelGAS::General);
    EXPECT_EQ(Hint("Button_WorkMode"), chosen);
}

// The tool-tips of both sets and the 77 help-cursor labels follow Show_Hint and the page; a control
// in neither set never shows its hint.
TEST_F(Hints, Tool_Tips_And_Help_Cursors_Follow_The_Setting_And_The_Page)
{
    Start("");
    Fill_All();
    const char* const cfg_label = "Label_CFG_PG_Temper";  // Configuration set, help cursor
    const char* const main_label = "Label_Port_Name";     // main-window set, one of the ten
    const char* const button = "Button_Select_ComPort";   // main-window set
    const char* const neither = "CheckBox_CFG_GP_Link";   // its hint feeds the help line only
    const std::string cfg_hint = "Switching Petrol -> Gas : temperature vaporizer (\u00b0C)";

    struct Expect {
        bool cfg_tip, main_tip, cfg_cursor, main_cursor;
    };
    auto check = [&](const Expect& e) {
        EXPECT_EQ(Shown_Tool_Tip(cfg_label), e.cfg_tip ? cfg_hint : "");
        EXPECT_EQ(Shown_Tool_Tip(button), e.main_tip ? "Select the connection port" : "");
        EXPECT_EQ(widgets::Show_Hint_Of(W(main_label)), e.main_tip);
        EXPECT_EQ(Help_Cursor(cfg_label), e.cfg_cursor);
        EXPECT_EQ(Help_Cursor(main_label), e.main_cursor);
        EXPECT_EQ(Shown_Tool_Tip(neither), "");
        // The hint stays with the control whether it shows or not.
        EXPECT_EQ(Hint(cfg_label), cfg_hint);
        EXPECT_FALSE(Hint(neither).empty());
    };
    auto apply = [](bool on) {
        shell::Settings().Show_Hint = on;
        shell::Apply_Show_Hint(test_support::Main_Window());
    };

    Go_To(shell::TForm_OstrelGAS::General);
    apply(true);
    check({true, true, true, true});
    Go_To(shell::TForm_OstrelGAS::Configuration);
    check({false, true, false, false});
    Go_To(shell::TForm_OstrelGAS::General);
    // The ten other labels keep the plain cursor until the setting is applied again.
    check({true, true, true, false});
    apply(true);
    check({true, true, true, true});

    apply(false);
    for (int page : {shell::TForm_OstrelGAS::General, shell::TForm_OstrelGAS::Configuration, shell::TForm_OstrelGAS::About}) {
        SCOPED_TRACE(page);
        Go_To(page);
        check({false, false, false, false});
    }
}

// Identification at the fake controller names the model in the transfer hints; the fifth input's
// hints follow the controller's power input when the captions are applied again.
TEST_F(Hints, Transfer_Hints_Name_The_Identified_Controller)
{
    Start("Language Test\r\nEnglish_Menu True\r\n");
    // Before any controller: the texts end in the blank before the model.
    comm::state().Model_Caption.clear();
    Fill_All();
    EXPECT_EQ(Hint("Button_CFG_Transmitt"), "\"T\" - Siusti konfiguracija ");
    EXPECT_EQ(Hint("Button_CLB_Transmitt"), "\"T\" - Transmit the calibration to the controller ");

    struct Controller {
        const char* name;
        const char* version;
        const char* model;
        const char* influence;
    };
    const Controller controllers[] = {
        {"Celvaro4", "4.50", "\"Clv 4\"", "Influence factor power (/100)"},
        {"Celvaro6", "4.15", "\"Clv 6\"", "Influence factor lambda sensor (100)"},
    };
    for (const Controller& c : controllers) {
        SCOPED_TRACE(c.name);
        if (fake) {
            comm::Close_Port();
            fake->Stop();
        }
        ASSERT_NO_FATAL_FAILURE(Start_List_Fake(fake, list, List_Identity(c.version, c.name)));
        shell::Settings().Port_Name = fake->Port_Path();
        comm::Set_Port_Name(fake->Port_Path());
        ASSERT_TRUE(comm::Open_Port());
        ASSERT_TRUE(Wait_Until([&] { return comm::state().Link_Up_Flag == 1 && comm::state().Model_Caption == c.model; }, 8000));
        // The Configuration page's buttons in the chosen language, the others in English.
        EXPECT_EQ(Hint("Button_CFG_Transmitt"), "\"T\" - Siusti konfiguracija " + std::string(c.model));
        EXPECT_EQ(Hint("Button_CFG_Receiv"), "\"R\" - Receive the configuration from the controller " + std::string(c.model));
        EXPECT_EQ(Hint("Button_CLB_Transmitt"), "\"T\" - Transmit the calibration to the controller " + std::string(c.model));
        EXPECT_EQ(W("Label_About_Letter_T") ? static_cast<QLabel*>(W("Label_About_Letter_T"))->text().toStdString() : "",
                  "\"T\" - Transmit data to  " + std::string(c.model));
        Fill_All();
        EXPECT_EQ(Hint("UpDown_CFG_Infl_Lambda"), c.influence);
    }
}

} // namespace
