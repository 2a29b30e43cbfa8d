/*
 * Passes requests on as signals for whoever is connected and holds the one queue of waiting event
 * sounds.
 */
#include "tools/monitoring/Monitoring_Services.h"

#include "core/Not_Built.h"
#include "core/Shell_State.h"
#include "tools/Tools_Events.h"

#include <string>

namespace monitoring {

// Init_Oscilloscope and Save_OSC_Settings: tools/monitoring/Oscilloscope.cpp.
void Build_Inject_Panels()
{
    shell::Log_Step("Build_Inject_Panels");
    Q_EMIT tools::tools_events().Inject_Panels_Changed();
}
// Play_Welcome_Sound, Play_Sound_File, Start_Timer_Sound and Sound_Event_Param: tools/monitoring/Sound_Events.cpp.

std::vector<uint8_t>& Sound_Queue()
{
    // Made at the first call and handed out by reference, so callers all change the same queue.
    static std::vector<uint8_t> queue;
    return queue;
}

void Petrol_Pass_Averaging(bool petrol_pass)
{
    Q_EMIT tools::tools_events().Petrol_Pass_Changed(petrol_pass);
}

} // namespace monitoring
