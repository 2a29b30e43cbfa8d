// The main window's captions after a language change: a test language in the Cyrillic code page,
// the program started as it starts, the link end to end with the fake controller on a pty.
#include "core/Settings_Class.h"
#include "core/Translate.h"
#include "link/Link.h"
#include "link/Link_Services.h"
#include "link/Link_State.h"
#include "link/Live_Data.h"
#include "model/Calibration_Run_State.h"
#include "model/Configuration_State.h"
#include "platform/Win_Color.h"
#include "program/Program_State.h"
#include "program/TForm_OstrelGAS.h"
#include "program/Ui_Windows.h"
#include "support/Fake_Controller.h"
#include "support/Fake_List.h"
#include "support/Fake_Start.h"
#include "support/Program_Windows.h"
#include "support/Qt_Wait.h"
#include "support/Temp_Folder.h"
#include "tools/configuration/CFG_Editors.h"
#include "program/Hot_Keys.h"
#include "windows/shell/TabSheet_About.h"
#include "windows/calibration/TabSheet_AutoCalibration.h"
#include "windows/monitoring/TabSheet_General.h"
#include "windows/monitoring/TabSheet_Oscilloscope.h"
#include "windows/configuration/TabSheet_Configuration.h"
#include "windows/shell/TabSheet_Settings.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace test_support;

namespace {

// Windows-1251 bytes, worked out from the code page's table: "Общие", "Порт", "бар", "Давление",
// "Диалоги"; 0x98 is a byte the code page leaves unmapped.
const char* const Test_Language =
    "Test language\r\n"
    "TabSheet_General \xce\xe1\xf9\xe8\xe5\r\n"
    "TabSheet_Settings Setup\r\n"
    "TabSheet_About Info\r\n"
    "Label_Port_Name \xcf\xee\xf0\xf2\x98" "X\r\n"
    "Dim_Bar_Long \xe1\xe0\xf0\r\n"
    "Label_CFG_BO_Press_High \xc4\xe0\xe2\xeb\xe5\xed\xe8\xe5\r\n"
    "Label_CFG_BO_Press_Low Pmin\r\n"
    "Label_CFG_BO_Gas_Period Period\r\n"
    "Dim_MS_Short mS\r\n"
    "Label_CFG_PG_Temper Temper\r\n"
    "Label_CFG_GP_Pressure Pgas\r\n"
    "Label_CFG_GP_Pressure_High WRONG\r\n"
    "Label_Show_Dialogs WRONG\r\n"
    "CheckBox_Show_Dialogs \xc4\xe8\xe0\xeb\xee\xe3\xe8\r\n"
    "Label_GEN_PETROL Benz\r\n"
    "Label_GEN_GAS Gaz\r\n"
    "Label_ACB_Script_Mode Mode\r\n"
    "Label_ACB_SCR_Step Krok\r\n"
    "Label_About_F1 Pagrindinis\r\n"
    "Label_About_F10 Isjungti\r\n"
    "Label_About_Letter_H Pagalba\r\n"
    "Label_About_Letter_T Siusti i\r\n"
    "Label_About_Letter_A Auto\r\n"
    "Label_About_Letter_012345 Lygis\r\n"
    "Label_About_Letter_P_1234 Taskas\r\n"
    "Label_About_Arrow_Key Rodykle\r\n"
    "Button_StepbyStep Zingsnis\r\n"
    "CheckBox_New_Car Nerodyti\r\n"
    "Panel_ConnectStatus_Not_Connect Nera rysio\r\n"
    "Panel_WorkMode_Petrol Benzinas\r\n"
    "Panel_WorkMode_Gas Dujos\r\n"
    "Label_CFG_PG_Preheating_TempVap Tvap\r\n"
    "Label_CFG_PG_Preheating_TempGas Tgas\r\n"
    "Button_CFG_RPM_Scaler Ieskoti\r\n"
    "Button_CFG_RPM_Scaler_V Rastas\r\n"
    "Mode_Level_Work Darbas\r\n"
    "Level_Mode_Work_Hint Matuoja\r\n"
    "Button_OSC_Start Pradeti\r\n"
    "Button_ACB_Start Startas\r\n"
    "ACB_Prompt_Start Spauskite\r\n"
    "ACB_Prompt_Test_Start Testas\r\n"
    "Label_CLB_Diagram Diagrama\r\n"
    "Label_CLB_Vacuum Vakuumas\r\n"
    "Button_CFG_Save_Hint Irasyti\r\n";


class Captions : public ::testing::Test {
protected:
    Temp_Folder dir;
    Scoped_Current_Dir cwd{dir.Root()};
    std::unique_ptr<Fake_List> list;
    std::unique_ptr<Fake_Controller> fake;

    void SetUp() override
    {
        program::Reset_Program_State();
        dir.Write("Language/Test.lng", Test_Language);
        shell::Create_All_Windows();
        test_support::Main_Window()->Startup_After_Create();
    }
    void TearDown() override
    {
        shell::Destroy_All_Windows();
        if (fake)
            fake->Stop();
    }

    // The test language in the Cyrillic code page, captions given as a language change gives them.
    static void Choose_Test_Language()
    {
        shell::Settings().Language = "Test";
        shell::translation_state().Language_Charset = 204;
        shell::Apply_Language();
    }

    // The control of that name; pages that later work builds get a stand-in carrying the name.
    template <class T = QLabel> static QWidget* Control(const char* name, QWidget* page = nullptr)
    {
        if (auto* w = test_support::Main_Window()->findChild<QWidget*>(name))
            return w;
        auto* w = new T(page ? page : static_cast<QWidget*>(test_support::Main_Window()->TabSheet_About));
        w->setObjectName(name);
        return w;
    }
    static QString Text(const char* name)
    {
        QWidget* w = test_support::Main_Window()->findChild<QWidget*>(name);
        if (auto* l = qobject_cast<QLabel*>(w))
            return l->text();
        if (auto* b = qobject_cast<QAbstractButton*>(w))
            return b->text();
        ADD_FAILURE() << "no captioned control " << name;
        return {};
    }
    static QColor Background(const QLabel& l) { return l.palette().color(QPalette::Window); }
};

TEST_F(Captions, Every_Rule_In_The_Test_Language)
{
    auto* cfg = test_support::Main_Window()->TabSheet_Configuration;
    auto* acb = test_support::Main_Window()->TabSheet_AutoCalibration;
    const char* const stand_ins_cfg[] = {"Label_CFG_BO_Press_High", "Label_CFG_BO_Press_Low", "Label_CFG_BO_Gas_Period",
                                         "Label_CFG_PG_Temper",     "Label_CFG_GP_Pressure",  "Label_CFG_GP_Pressure_High",
                                         "Label_CFG_PG_Preheating_Temp"};
    for (const char* n : stand_ins_cfg)
        Control(n, cfg);
    Control("Label_GEN_Averaging", test_support::Main_Window()->TabSheet_General);
    Control("Label_ACB_SCR_Type_Name", acb);
    Control("Label_ACB_SCR_Step1", acb);
    for (const char* n : {"Label_About_F1", "Label_About_F10", "Label_About_Letter_H",
                          "Label_About_Letter_A", "Label_About_Letter_012345", "Label_About_Letter_P_1234",
                          "Label_About_Arrow_Key"})
        Control(n);
    Control<QPushButton>("Button_OSC_StartStop", test_support::Main_Window()->TabSheet_Oscilloscope);
    Control<QPushButton>("Button_ACB_StartStop", acb);
    for (const char* n : {"Label_Port_Name", "Label_Show_Dialogs"})
        Control(n, test_support::Main_Window()->TabSheet_Settings);
    Control<QPushButton>("Button_INI_Sound", test_support::Main_Window()->TabSheet_Settings);
    comm::state().Model_Caption = "\"OG-4\"";

    Choose_Test_Language();

    struct Row {
        const char* control;
        QString expected;
    };
    const Row rows[] = {
        // Own name, in the code page, an unmapped byte as the decoder gives it.
        {"Label_Port_Name", QStringLiteral(u"Порт\uFFFDX")},
        // Another control's key, though the language holds the own name too.
        {"Label_Show_Dialogs", QStringLiteral(u"Диалоги")},
        {"Label_IN_Panel", "Nerodyti"},
        // Start panel.
        {"Button_IN_New", "&Zingsnis"},
        {"Button_IN_No_New", QString::fromStdString("&" + Exe_Base())},
        // Composed.
        {"Label_CFG_BO_Press_High", QStringLiteral(u"Давление (бар) >")},
        {"Label_CFG_BO_Press_Low", QStringLiteral(u"Pmin (бар) <")},
        {"Label_CFG_BO_Gas_Period", "Period(mS)"},
        {"Label_CFG_PG_Temper", "Temper >"},
        {"Label_CFG_GP_Pressure", "Pgas <"},
        {"Label_CFG_GP_Pressure_High", "Pgas >"},
        {"Label_GEN_Averaging", "Benz, Gaz"},
        {"Label_ACB_SCR_Type_Name", "Mode :"},
        {"Label_ACB_SCR_Step1", "1 Krok "},
        {"Label_About_F1", "F1  - Pagrindinis"},
        {"Label_About_F10", "F10 - Isjungti"},
        {"Label_About_Letter_H", "\"H\" - Pagalba"},
        {"Label_About_Letter_A", "\"A\" or \"*\" - Auto"},
        {"Label_About_Letter_012345", "\"0\", \"1\", \"2\", \"3\", \"4\", \"5\" - Lygis"},
        {"Label_About_Letter_P_1234", "\"P\" + \"point\" - Taskas"},
        {"Label_About_Arrow_Key", "\"Arrow key\" - Rodykle"},
        // Start texts by their own keys.
        {"Button_OSC_StartStop", "Pradeti"},
        {"Button_ACB_StartStop", "Startas"},
        {"Label_ACB_Prompt", "Spauskite"},
        // Keys the language lacks: the built-in English texts, of a window's own table too.
        {"Button_INI_Sound", "Sound"},
        {"Button_CFG_Lambda", "Translation"},
    };
    for (const Row& r : rows)
        EXPECT_EQ(Text(r.control), r.expected) << r.control;

    // The tabs: from the language, the built-in English where it has none.
    QTabWidget* tabs = test_support::Main_Window()->PageControl_OstrelGAS;
    EXPECT_EQ(tabs->tabText(0), QStringLiteral(u"F1 Общие"));
    EXPECT_EQ(tabs->tabText(6), "F7 Setup");
    EXPECT_EQ(tabs->tabText(7), "F8 Info");
    EXPECT_EQ(tabs->tabText(2).left(3), "F3 ");
    EXPECT_GT(tabs->tabText(2).size(), 3);

    // The last step fills the Configuration page's hints as well.
    EXPECT_EQ(test_support::Main_Window()->findChild<QWidget*>("Button_CFG_Save")->toolTip(), "\"S\" - Irasyti");

    // The chart texts, the first and the last, the others from the built-in texts.
    const auto& chart = calibration::state().CLB_Chart_Texts;
    EXPECT_EQ(chart[0], "Diagrama");
    EXPECT_EQ(chart[5], "Vakuumas");
    EXPECT_FALSE(chart[2].empty());
}

TEST_F(Captions, State_Dependent_Captions_In_Two_States)
{
    auto* cfg = test_support::Main_Window()->TabSheet_Configuration;
    auto* mode = qobject_cast<QLabel*>(Control("Label_WorkMode", test_support::Main_Window()));
    auto* level = qobject_cast<QLabel*>(Control("Label_CFG_Level_Mode", cfg));
    Control("Label_CFG_PG_Preheating_Temp", cfg);
    auto& link = comm::state();
    auto& values = comm::live_decoder().Values;

    link.Work_State = comm::Work_Petrol;
    link.SL_Model_Flag = 1;
    link.RPM_Sensitiv_Enabled = 1;
    configuration::state().Configuration.RPM_Virtual = 0;
    values.Level_Mode[0] = 8;
    Choose_Test_Language();
    EXPECT_EQ(mode->text(), "Benzinas");
    EXPECT_EQ(Text("Label_CFG_PG_Preheating_Temp"), "Tvap");
    EXPECT_EQ(Text("Button_CFG_RPM_Scaler"), "Ieskoti");
    EXPECT_EQ(level->text(), "Darbas");
    EXPECT_EQ(level->toolTip(), "Matuoja");
    EXPECT_EQ(Text("Label_ACB_Prompt"), "Spauskite");
    // The Configuration page's mirror of its controls keeps them.
    configuration::Controls_Changed();
    EXPECT_EQ(level->text(), "Darbas");
    EXPECT_EQ(level->toolTip(), "Matuoja");
    EXPECT_EQ(Text("Button_CFG_RPM_Scaler"), "Ieskoti");

    // Modes between the known ones leave the label and its tool-tip as they were.
    for (uint8_t between : {3, 16}) {
        values.Level_Mode[0] = between;
        Choose_Test_Language();
        EXPECT_EQ(level->text(), "Darbas") << int(between);
        EXPECT_EQ(level->toolTip(), "Matuoja") << int(between);
    }

    link.Work_State = comm::Work_Gas;
    link.SL_Model_Flag = 0;
    values.Level_Mode[0] = 0;
    // The virtual speed source names the detected prescaler even where the controller offers the search.
    configuration::state().Configuration.RPM_Virtual = 1;
    test_support::Main_Window()->TabSheet_AutoCalibration->PageControl_ACB->setCurrentIndex(1);
    Choose_Test_Language();
    EXPECT_EQ(mode->text(), "Dujos");
    EXPECT_EQ(Text("Label_CFG_PG_Preheating_Temp"), "Tgas");
    EXPECT_EQ(Text("Button_CFG_RPM_Scaler"), "Rastas");
    EXPECT_EQ(level->text(), "");
    EXPECT_EQ(level->toolTip(), "");
    EXPECT_EQ(Text("Label_ACB_Prompt"), "Testas");

    // No live data yet: the work mode keeps its caption.
    link.Work_State = 0;
    Choose_Test_Language();
    EXPECT_EQ(mode->text(), "Dujos");
}

// The connection status before the configuration exists, while linked, and after the line is lost.
TEST_F(Captions, Connection_Status_Follows_The_Link)
{
    QLabel* status = test_support::Main_Window()->Label_ConnectStatus;
    QLabel* percent = test_support::Main_Window()->Panel_ConnectStatus_PerCent;

    // The first call at start-up: a status not in the not-connected colour keeps its design text.
    configuration::state().Configuration_Exists = 0;
    QPalette pal = status->palette();
    pal.setColor(QPalette::Window, Qt::darkCyan);
    status->setPalette(pal);
    status->setText("Design");
    Choose_Test_Language();
    EXPECT_EQ(status->text(), "Design");
    configuration::state().Configuration_Exists = 1;

    ASSERT_NO_FATAL_FAILURE(Start_List_Fake(fake, list, List_Identity()));
    shell::Settings().Port_Name = fake->Port_Path();
    comm::Set_Port_Name(fake->Port_Path());
    ASSERT_TRUE(comm::Open_Port());
    ASSERT_TRUE(Wait_Until([] { return comm::state().Link_Up_Flag == 1; }, 8000));
    ASSERT_TRUE(Wait_Until([&] { return percent->text() != "0%"; }, 8000));
    const QString percent_linked = percent->text();
    Choose_Test_Language();
    EXPECT_EQ(status->text(), "Clv 4");
    EXPECT_EQ(percent->text(), percent_linked);
    EXPECT_EQ(Text("Label_PortStatus").toStdString(), fake->Port_Path());

    // The controller's end of the line closes.
    fake->Close_Line();
    ASSERT_TRUE(Wait_Until([] { return comm::state().Link_Up_Flag == 0; }, 8000));
    status->setText("stale");
    percent->setText("55%");
    Choose_Test_Language();
    EXPECT_EQ(status->text(), "Nera rysio");
    EXPECT_EQ(percent->text(), "0%");
}

// The About page's legend of the letter keys says what the hot-key table does with each: the
// tool-tip of the button the key presses, after the key in double quotes.
TEST_F(Captions, Hot_Key_Legend_Says_What_The_Hot_Key_Table_Does)
{
    shell::Hot_Key_Conditions c;
    c.Gas_Fors_Enabled.fill(true);
    auto tip_of = [](const shell::Hot_Command& cmd) -> std::string {
        switch (cmd.Action) {
        case shell::Hot_Action::Gas_Fors:
            return cmd.Arg == 0 ? "Button_Gas_Fors_All_Hint" : "Button_Gas_Fors" + std::to_string(cmd.Arg) + "_Hint";
        case shell::Hot_Action::Work_Mode: return "Button_WorkMode_Hint";
        case shell::Hot_Action::About_Diagram: return "Button_About_Diagram_Hint";
        case shell::Hot_Action::Help_Document: return "Button_About_Help_Hint";
        default: return {};
        }
    };
    const struct {
        const char* label;
        int key;
        const char* lead;
    } rows[] = {
        {"Label_About_Letter_Z", 'Z', "\"Z\" - "}, {"Label_About_Letter_X", 'X', "\"X\" - "},
        {"Label_About_Letter_C", 'C', "\"C\" - "}, {"Label_About_Letter_V", 'V', "\"V\" - "},
        {"Label_About_Letter_B", 'B', "\"B\" - "}, {"Label_About_Letter_N", 'N', "\"N\" - "},
        {"Label_About_Letter_A", 'A', "\"A\" or \"*\" - "}, {"Label_About_Letter_M", 'M', "\"M\" - "},
        {"Label_About_Letter_I", 'I', "\"I\" - "}, {"Label_About_Letter_H", 'H', "\"H\" - "},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.label);
        const std::string tip = tip_of(shell::Hot_Key_Command(r.key, c));
        ASSERT_FALSE(tip.empty()) << "the key presses no button with a tool-tip";
        // A legend line has the width of a column: a tool-tip's detail after ":" stays on the button.
        std::string said = shell::Translate_Once(tip);
        said = said.substr(0, said.find(':'));
        ASSERT_FALSE(said.empty()) << tip;
        EXPECT_EQ(Text(r.label).toStdString(), r.lead + said);
    }
    // The keypad "*" does what A does.
    EXPECT_EQ(shell::Hot_Key_Command(shell::vk::Multiply, c), shell::Hot_Key_Command('A', c));
}

} // namespace
