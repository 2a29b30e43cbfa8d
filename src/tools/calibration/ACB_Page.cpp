/*
 * Passes the program's requests to the AutoCalibration page through a pointer kept in the tools
 * state, and drops them while no page is registered. It also runs the page's start-up sequence and
 * puts the calibration and adjustment settings into the parameter file's keys. While a run is
 * under way, requests to enable controls are narrowed or ignored, but requests to disable them go
 * through.
 */
#include "tools/calibration/ACB_Page.h"
#include "tools/Tools_Layer_State.h"

#include "core/Param_File.h"
#include "core/Settings_Class.h"
#include "core/Shell_State.h"
#include "core/Text_Helpers.h"
#include "core/Translate.h"
#include "model/Calibration_Run_State.h"
#include "model/Car_Calibration_Keys.h"
#include "model/Car_Config_File.h"
#include "model/Configuration_State.h"
#include "tools/calibration/ADJ_Factors.h"
#include "tools/configuration/CFG_Enabling.h"
#include "tools/calibration/Calibration_Services.h"
#include "tools/monitoring/Lambda_Trend.h"

#include <string>

namespace calibration {

ACB_Page_Iface*& acb_page() { return tools::tools_layer().ACB_Page; }

std::string ACB_Script_Caption(const std::string& name)
{
    if (shell::Settings().Language == "English")
        return name;
    // The English names identify a script in the settings and in ACB_Listing_For; only the caption
    // shown is translated.
    static const std::pair<const char*, const char*> keys[] = {
        {"Progressive", "ACB_SCR_Progressive"},
        {"Only OFFSET calibration", "ACB_SCR_Only_OffSet"},
        {"Fast calibration", "ACB_SCR_Fast_calibration"},
        {"High R.P.M. calibration", "ACB_SCR_On_raised_RPM"},
        {"ANOTHER", "ACB_SCR_ANOTHER"},
    };
    for (const auto& [script, key] : keys)
        if (name == script) {
            const std::string text = shell::Translate_Once(key);
            return text.empty() ? name : text;
        }
    return name;
}

void ACB_Show_Settings()
{
    if (acb_page())
        acb_page()->Show_Settings();
}

void ACB_Fill_Script_List()
{
    if (acb_page())
        acb_page()->Fill_Script_List();
}

// Start-up, from the main window's creation: the lambda trend, the settings shown, the script's
// cylinders, then the progress of the sub-page shown.
void ACB_Init_Page()
{
    shell::Log_Step("ACB_Init_Page");
    monitoring::Init_ACB_Lambda_Trend();
    ACB_Show_Settings();
    configuration::Apply_Inject_Num();
    ADJ_Clear_Averages();
    // The defaults come before the file's factors, so they stand when the name is "Default", is
    // refused, or the file does not load.
    ADJ_Default_Factors();
    const shell::Settings_Class& s = shell::Settings();
    // The order of the tests matters: the name is checked before it is joined to the path, and the
    // release below is reached only after a successful load.
    if (s.CFG_File_Name != "Default" && configuration::Is_Safe_CFG_File_Name(s.CFG_File_Name) &&
        shell::Param_Load(s.CFG_File_Path + "/" + s.CFG_File_Name)) {
        ADJ_Read_Factors();
        shell::Param_Release();
        ADJ_Show_Factors();
    }
    // The page's own part comes last, after the settings, cylinders and factors have been dealt
    // with.
    if (acb_page())
        acb_page()->Init_Page();
}

void ACB_Page_View()
{
    if (acb_page())
        acb_page()->Page_View();
}

// A run holds the script button and the options from its start until its end step gives them
// back: a page shown again or an engine starting in the meantime enables only Start, which is
// the run's Stop. The script button would redo the page's view under the run: the stage's
// samples and the gauge cleared, the start prompt shown.
void ACB_Enable_Start(bool on)
{
    ACB_Page_Iface* page = acb_page();
    if (!page)
        return;
    // Only enabling is narrowed to the one button; on = false still reaches everything
    // Enable_Start covers.
    if (on && state().ACB_Run_Flag)
        page->Enable_Start_Button(true);
    else
        page->Enable_Start(on);
}

void ACB_Enable_Options(bool on)
{
    // Enabling is ignored while ACB_Run_Flag is set, so a run's end has to clear the flag before
    // it gives the options back.
    if (acb_page() && !(on && state().ACB_Run_Flag))
        acb_page()->Enable_Options(on);
}

void ACB_Show_Panel(bool on)
{
    if (acb_page())
        acb_page()->Show_Panel(on);
}

void ACB_Enable_Script_Buttons(bool on)
{
    if (acb_page())
        acb_page()->Enable_Script_Buttons(on);
}

void ADJ_Show_Settings()
{
    if (acb_page())
        acb_page()->ADJ_Show_Settings();
}

void Stop_ACB_View_Timer()
{
    if (acb_page())
        acb_page()->Stop_View_Timer();
}

namespace {

void Set_Seconds(const std::string& key, int32_t ms, const std::string& remark_key)
{
    // Times are held in ms and saved as whole seconds, the remainder dropped: 2500 is written as
    // 2, and anything below 1000 as 0.
    shell::Param_Set(key, std::to_string(ms / 1000), shell::Translate(remark_key));
}

} // namespace

// Sets the keys only; loading and releasing the parameter file stays with the caller. The script's
// order and steps are written for "ANOTHER" alone, since a built-in script has them in
// ACB_Script_Table.
void Save_ACB_Settings()
{
    shell::Log_Step("Save_ACB_Settings");
    const shell::Settings_Class& s = shell::Settings();
    shell::Param_Set("ACB_Lambda", shell::Bool_To_Str(s.ACB_Lambda != 0), shell::Translate("ACB_Lambda_Rem"));
    shell::Param_Set("ACB_Default_CLB", shell::Bool_To_Str(s.ACB_Default_CLB != 0),
                     shell::Translate("ACB_Default_CLB_Rem"));
    shell::Param_Set("ACB_Animate", shell::Bool_To_Str(s.ACB_Animate != 0), shell::Translate("ACB_Animate_Rem"));
    shell::Param_Set("ACB_SCR_Type", s.ACB_SCR_Type, shell::Translate("ACB_SCR_Type_Rem"));
    if (s.ACB_SCR_Type != "ANOTHER")
        return;
    const int n = s.ACB_Script_Cylinders;
    // Each cylinder count has its own key, so saving an order for 6 cylinders leaves the one for 4
    // as it was. Another count writes no order, but the steps below are still saved.
    if (n == 4 || n == 5 || n == 6 || n == 8)
        shell::Param_Set("ACB_Script_" + std::to_string(n), s.ACB_Script_Order, shell::Translate("ACB_Script_Rem"));
    for (int i = 1; i <= 6; ++i) {
        // Keys are numbered 1..6 and the array from 0. Compar is written as it is, unlike the two
        // times.
        const shell::ACB_Step& step = s.ACB_Steps[size_t(i - 1)];
        const std::string si = std::to_string(i);
        Set_Seconds("ACB_Pause_Step_" + si, step.Pause, "ACB_Pause_S" + si + "_Rem");
        Set_Seconds("ACB_Stabil_Step_" + si, step.Stabil, "ACB_Stabil_S" + si + "_Rem");
        shell::Param_Set("ACB_Compar_Step_" + si, std::to_string(step.Compar),
                         shell::Translate("ACB_Compar_S" + si + "_Rem"));
    }
}

void Save_ADJ_Settings()
{
    shell::Log_Step("Save_ADJ_Settings");
    const shell::Settings_Class& s = shell::Settings();
    Set_Seconds("ADJ_Pause", s.ADJ_Pause, "ADJ_Pause_Rem");
    Set_Seconds("ADJ_Stabil_Time", s.ADJ_Stabil_Time, "ADJ_Stabil_Time_Rem");
}

} // namespace calibration
