/*
 * Passes the shell's monitoring requests on to hooks that the program binds at run time, so this
 * layer can call pages and windows it does not know. An unbound hook turns its request into a
 * no-op, though the two requests that log a step still log it. The hook tables and the sound queue
 * are function statics, made at first use and shared by their callers.
 */
#include "tools/Monitoring_Services.h"

#include "core/Not_Built.h"
#include "core/Shell_State.h"

#include <string>

namespace monitoring {

// Init_Oscilloscope and Save_OSC_Settings: tools/Oscilloscope.cpp.
General_Page_Hooks& general_page_hooks()
{
    static General_Page_Hooks h;
    return h;
}
void Build_Inject_Panels()
{
    shell::Log_Step("Build_Inject_Panels");
    if (general_page_hooks().Build_Inject_Panels)
        general_page_hooks().Build_Inject_Panels();
}
Indicator_Window_Hooks& indicator_window_hooks()
{
    static Indicator_Window_Hooks h;
    return h;
}
void Show_Indicator(int slot)
{
    shell::Log_Step("Show_Indicator " + std::to_string(slot));
    if (indicator_window_hooks().Show_Indicator)
        indicator_window_hooks().Show_Indicator(slot);
}
// Play_Welcome_Sound, Play_Sound_File, Start_Timer_Sound and Sound_Event_Param: tools/Sound_Events.cpp.
void Relayout_Indicators()
{
    if (indicator_window_hooks().Relayout_Indicators)
        indicator_window_hooks().Relayout_Indicators();
}

std::vector<uint8_t>& Sound_Queue()
{
    static std::vector<uint8_t> queue;
    return queue;
}

void Petrol_Pass_Averaging(bool petrol_pass)
{
    if (general_page_hooks().Petrol_Pass_Averaging)
        general_page_hooks().Petrol_Pass_Averaging(petrol_pass);
}

} // namespace monitoring
