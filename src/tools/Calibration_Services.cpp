/*
 * Gives other code the entry points of the calibration tools. Most of them only log their name
 * through shell::Log_Not_Built, and some record a step first with shell::Log_Step. The two
 * RPM_Form functions call a hook from rpm_view_hooks, and RPM_Tick_Setup passes its call on to the
 * object from rpm_sweep.
 */
#include "tools/Calibration_Services.h"
#include "tools/RPM_Sweep.h"

#include "core/Not_Built.h"
#include "core/Shell_State.h"

#include <string>

namespace calibration {

void CLB_Init_Map()
{
    // The step is logged before the second entry, so the log shows the call in its place among the
    // other steps.
    shell::Log_Step("CLB_Init_Map");
    shell::Log_Not_Built("CLB_Init_Map");
}
void ACB_Init_Page()
{
    shell::Log_Step("ACB_Init_Page");
    shell::Log_Not_Built("ACB_Init_Page");
}
void ACB_Page_View() { shell::Log_Not_Built("ACB_Page_View"); }
void ACB_Start_Stop_Apply() { shell::Log_Not_Built("ACB_Start_Stop_Apply"); }
void ACB_Enable_Start(bool) { shell::Log_Not_Built("ACB_Enable_Start"); }
void ACB_Enable_Options(bool) { shell::Log_Not_Built("ACB_Enable_Options"); }
void Depend_Show(bool) { shell::Log_Not_Built("Depend_Show"); }
void Depend_Layout() { shell::Log_Not_Built("Depend_Layout"); }
void Save_ACB_Settings()
{
    shell::Log_Step("Save_ACB_Settings");
    shell::Log_Not_Built("Save_ACB_Settings");
}
void Save_ADJ_Settings()
{
    shell::Log_Step("Save_ADJ_Settings");
    shell::Log_Not_Built("Save_ADJ_Settings");
}
void Stop_ACB_View_Timer() { shell::Log_Not_Built("Stop_ACB_View_Timer"); }
void ADJ_Show_Factors() { shell::Log_Not_Built("ADJ_Show_Factors"); }
void CLB_Draw_Chart() { shell::Log_Not_Built("CLB_Draw_Chart"); }
void Depend_Init_Grid() { shell::Log_Not_Built("Depend_Init_Grid"); }
void Depend_Rebuild_Grid() { shell::Log_Not_Built("Depend_Rebuild_Grid"); }
void ACB_Show_Panel(bool) { shell::Log_Not_Built("ACB_Show_Panel"); }
void ACB_Enable_Script_Buttons(bool) { shell::Log_Not_Built("ACB_Enable_Script_Buttons"); }
void RPM_Form_Translate()
{
    // The hook is tested first, so with none set the call does nothing.
    if (rpm_view_hooks().Form_Translate)
        rpm_view_hooks().Form_Translate();
}
void RPM_Form_Init()
{
    if (rpm_view_hooks().Form_Init)
        rpm_view_hooks().Form_Init();
}
void Depend_Reset_Cells() { shell::Log_Not_Built("Depend_Reset_Cells"); }
void Depend_Default() { shell::Log_Not_Built("Depend_Default"); }
void Depend_Grid_Key(int) { shell::Log_Not_Built("Depend_Grid_Key"); }
void Depend_Tail_Timer() { shell::Log_Not_Built("Depend_Tail_Timer"); }

void ACB_Prepare_Progress() { shell::Log_Not_Built("ACB_Prepare_Progress"); }
void ADJ_Prepare_Progress() { shell::Log_Not_Built("ADJ_Prepare_Progress"); }
// The sensitivity window's change time while it is open, else 4000 ms; its gauge restarts.
void RPM_Tick_Setup() { rpm_sweep().Tick_Setup(); }
void ADJ_Show_Settings() { shell::Log_Not_Built("ADJ_Show_Settings"); }

// What the hot keys run on the calibration pages; each call is logged as a step.
namespace {
// A key below zero means that no key belongs to the step, which is why the default is -1 and not
// 0. CLB_Move_Key(37) logs the step "CLB_Move_Key 37", key 0 still logs "CLB_Move_Key 0", and
// Button_CLB_LoadClick logs its bare name.
void Not_Built_Step(const char* name, int key = -1)
{
    // The name becomes a std::string first because two character pointers cannot be joined with +.
    shell::Log_Step(key < 0 ? std::string(name) : std::string(name) + " " + std::to_string(key));
    shell::Log_Not_Built(name);
}
} // namespace
void CLB_Move_Key(int key) { Not_Built_Step("CLB_Move_Key", key); }
void CLB_Factor_Move_Key(int key) { Not_Built_Step("CLB_Factor_Move_Key", key); }
void CLB_Select_Key(int key) { Not_Built_Step("CLB_Select_Key", key); }
void CLB_Factor_Select_Key(int key) { Not_Built_Step("CLB_Factor_Select_Key", key); }
// The button commands leave the key out, so their step carries no number.
void Button_CLB_DefaultClick() { Not_Built_Step("Button_CLB_DefaultClick"); }
void Button_CLB_LoadClick() { Not_Built_Step("Button_CLB_LoadClick"); }
void Button_CLB_SaveClick() { Not_Built_Step("Button_CLB_SaveClick"); }
void Button_CLB_ReceivClick() { Not_Built_Step("Button_CLB_ReceivClick"); }
void Button_CLB_TransmittClick() { Not_Built_Step("Button_CLB_TransmittClick"); }
void Button_ACB_StartStopClick() { Not_Built_Step("Button_ACB_StartStopClick"); }

} // namespace calibration
