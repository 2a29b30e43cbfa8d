#pragma once
// The oscilloscope's program-wide side: its traces, the start-up and settings services the shell
// calls, and the page side the program binds.
#include <array>
#include <functional>

#include "tools/monitoring/OSC_Class.h"

namespace shell { class Settings_Class; }

namespace monitoring {

// The traces and page state of the run; one per program, a fresh one per test.
OSC_Scope& osc_scope();
void Reset_OSC_Scope();

// The first set's view flags are the OSC_View_* keys, in channel order.
std::array<bool, OSC_Channel_Count> OSC_View_Keys(const shell::Settings_Class& s);
void Set_OSC_View_Keys(shell::Settings_Class& s, const std::array<bool, OSC_Channel_Count>& view);

// The live values of the last pass as one sample in channel order (lambda by the sensor's rule).
OSC_Values OSC_Live_Values();

// Save_OSC_Settings is declared with the other monitoring services (tools/monitoring/Monitoring_Services.h);
// the page's start-up and settings are the page's (windows/monitoring/TabSheet_Oscilloscope.h).

} // namespace monitoring
