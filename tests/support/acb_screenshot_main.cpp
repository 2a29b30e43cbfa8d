// Pictures of the AutoCalibration page: drovan_acb_screenshot OUT_FOLDER.
// The program starts in a temporary folder of its own, without a controller; the run's states are
// set through the run's own state object and the page's functions, as a run sets them:
//   acb_idle          "Fast calibration" chosen, waiting for Start;
//   acb_editor        the user's own script "14+2+3" in the editor, step 2 chosen;
//   acb_running       a run in its gas sample: Stop, the prompt, the gauge, the two averages;
//   acb_animate       the Calibration page shown while the run sends the map;
//   acb_success       the completion text in its colours;
//   acb_failed        the failure with the jet recommendation in its colours;
//   acb_mono          the page covered for mono injection.
#include "program/Program.h"
#include "core/Settings_Class.h"
#include "core/Translate.h"
#include "model/Configuration_State.h"
#include "program/TForm_OstrelGAS.h"
#include "program/Ui_Windows.h"
#include "program/Wiring.h"
#include "support/Program_Windows.h"
#include "support/Screen_Settle.h"
#include "support/Screen_Start.h"
#include "tools/calibration/ACB_Gauge.h"
#include "tools/calibration/ACB_Steps.h"
#include "tools/calibration/Calibration_Services.h"
#include "windows/calibration/TabSheet_AutoCalibration.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>

#include <cstdio>
#include <string>

using namespace calibration;

namespace {

void Shoot(const QString& out, const char* name)
{
    Settle();
    test_support::Main_Window()->grab().save(out + "/" + name + ".png");
}

void Prompt(TabSheet_AutoCalibration& p, const std::string& key_text, ACB_Prompt_Colors colors)
{
    p.Show_Prompt(key_text);
    p.Set_Prompt_Colors(colors);
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    program::Program program;
    const QString out = test_support::Shot_Folder_Of(argc, argv);
    if (out.isEmpty())
        return 2;
    const test_support::Shot_Start start("Search_Port False\r\nSkin_On False\r\nColors_ON True\r\nReply_Delay 60\r\n"
                                         "Save_Load_Data False\r\nACB_SCR_Type Fast calibration\r\n"
                                         "ACB_Script_4 14+2+3\r\nACB_Pause_Step_2 6\r\nACB_Stabil_Step_2 9\r\n"
                                         "ACB_Compar_Step_2 120\r\n");

    program::Wire_Program();
    shell::Create_All_Windows();
    test_support::Main_Window()->Startup_After_Create();
    test_support::Main_Window()->move(0, 0);
    test_support::Main_Window()->show();
    configuration::state().Configuration.Inject_Num = 4;
    configuration::state().Configuration.Liambda_Sensor = 1;
    TabSheet_AutoCalibration* p = test_support::AutoCalibration_Page();
    test_support::Main_Window()->PageControl_OstrelGAS->setCurrentWidget(p);
    shell::Load_Language_File();

    // Idle, a built-in script chosen.
    p->ComboBox_ACB_Script->setCurrentIndex(2);
    p->ComboBox_ACB_ScriptClick(2);
    ACB_Page_View();
    Shoot(out, "acb_idle");

    // The user's own script in the editor, step 2 chosen.
    p->ComboBox_ACB_Script->setCurrentIndex(4);
    p->ComboBox_ACB_ScriptClick(4);
    p->Button_ACB_Script->setChecked(true);
    p->Button_ACB_ScriptClick();
    p->Button_ACB_SCR_Step[1]->click();
    p->UpDown_ACB_SCR_Inject->setValue(4);
    Shoot(out, "acb_editor");
    p->Button_ACB_Script->setChecked(false);
    p->Button_ACB_ScriptClick();

    // A run in its gas sample of stage 2, set as the run sets it.
    ACB_Set_Start_Button(true);
    p->Button_ACB_StartStop->setText(shell::Decode_Text(shell::Translate("Button_ACB_Stop")));
    p->ACB_Enable_Controls(false);
    p->ACB_Enable_Script_Editor(false);
    ACB_Run_State& run = acb_run();
    run.ACB_Petrol_Sum = 3250 * 12;
    run.ACB_Petrol_Count = 12;
    run.ACB_Gas_Sum = 3410 * 7;
    run.ACB_Gas_Count = 7;
    ACB_Gauge_Reset(250);
    for (int i = 0; i < 104; ++i)
        ACB_Gauge_Advance();
    Prompt(*p, shell::Translate("ACB_Prompt_Gas_Sample") + " 14", ACB_Prompt_Colors::Info);
    ACB_Live_Displays();
    p->Show_Live_Values(comm::live_values());
    Shoot(out, "acb_running");

    // The map goes out: the Calibration page is shown until the view timer brings the page back.
    test_support::Main_Window()->PageControl_OstrelGAS->setCurrentIndex(shell::TForm_OstrelGAS::Calibration);
    Shoot(out, "acb_animate");
    p->Timer_ACB_ViewTimer();

    // The end: success, then a failure with its jet recommendation.
    ACB_Set_Start_Button(false);
    p->Button_ACB_StartStop->setText(shell::Decode_Text(shell::Translate("Button_ACB_Start")));
    p->ACB_Enable_Controls(true);
    ACB_Gauge_Restart();
    Prompt(*p, shell::Translate("ACB_Prompt_Completion"), ACB_Prompt_Colors::Complete);
    Shoot(out, "acb_success");
    Prompt(*p,
           shell::Translate("ACB_Prompt_Failed") + " " + shell::Translate("ACB_Prompt_Recommend_Max"),
           ACB_Prompt_Colors::Error);
    Shoot(out, "acb_failed");

    // Mono injection covers the page.
    ACB_Show_Panel(true);
    Shoot(out, "acb_mono");

    shell::Release_Language_File();
    shell::Destroy_All_Windows();
    return 0;
}
