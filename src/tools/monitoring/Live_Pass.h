#pragma once
// The program's part of every live pass: at each step of the decoder's pass (link/Live_Data.h)
// the pages' logic runs at its places, in a fixed order. A window's part of a place is
// taken by the window side at start-up; a probe names each place as the pass reaches it.
#include "link/Live_Data.h"

#include <cstdint>
#include <functional>

namespace monitoring {

// The places where a window does its part, in the pass's order (with the pass's step numbers).
enum class Live_Place {
    Inject_Set_Mode,       // 5: the General page's injector-set button
    Processor_Clock,       // 7: the Errors page's clock texts
    Test_Drive,            // 10.1
    Status_Block,          // 11
    Injection_Diagram,     // 14
    Idle_Correction,       // 20
    Gas_Buttons,           // 23
    Inject_Set_Buttons,    // 24.1
    Sensor_Errors,         // 24.2
    OSC_Recording,         // 24.4
    General_Page,          // 26 and below: the pages, each while it is the current one
    Configuration_Page,
    Calibration_Page,
    Oscilloscope_Page,
    AutoCalibration_Page,
    Adjustment_Samples,    // the adjustment's sample texts while its sub-page shows
    New_Car_Wizard,
    Lambda_Corrector,
    Indicator_Windows,
    Count
};

// A window's part at its place, given the pass's values; a second one at a place takes the first
// one's place.
using Live_Place_Work = std::function<void(const comm::Live_Values& values)>;
void Take_Live_Place(Live_Place place, Live_Place_Work work);
void reset_live_places();

// The pages' turn in the link's live pass (link/Live_Data.h); a test watches before or after it.
inline constexpr int Live_Pass_Turn = 100;
// Takes that turn: the pass's steps then run Live_Pass_Step.
void Live_Pass_Take_Turn();

// The pass's steps, as the link's pass reaches them; at step 15 (the short-pulse check of each
// cylinder, which the link makes itself) only its place is named.
void Live_Pass_Step(comm::Live_Step step, const comm::Live_Values& v);

// Called with the name of each place of the live pass's per-reply work as the pass reaches it
// (unbound: nothing is called); tests and the bench follow the pass's order and cost with it.
std::function<void(const char* place)>& Live_Pass_Probe();

} // namespace monitoring
