/*
 * Counts a run's progress in the shared tools state and emits ACB_Gauge_Changed after each change.
 * The stored count is never clamped to the gauge's range, so replies repeated after a step back
 * below 0 are counted in full before the bar moves again.
 */
#include "tools/calibration/ACB_Gauge.h"
#include "tools/Tools_Events.h"
#include "tools/Tools_Layer_State.h"

#include <algorithm>
#include <cmath>

namespace calibration {

namespace {

int32_t Saturate(int64_t v) { return int32_t(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }

void Gauge_Changed() { Q_EMIT tools::tools_events().ACB_Gauge_Changed(); }

} // namespace

ACB_Gauge_State& acb_gauge() { return tools::tools_layer().ACB_Gauge; }

void ACB_Gauge_Reset(int32_t maximum)
{
    ACB_Gauge_State& g = acb_gauge();
    // The lower bound of 0 also keeps the limits of the clamp in ACB_Gauge_Shown in order.
    g.Maximum = std::max(maximum, 0);
    g.Progress = 0;
    Gauge_Changed();
}

void ACB_Gauge_Restart()
{
    acb_gauge().Progress = 0;
    Gauge_Changed();
}

void ACB_Gauge_Advance()
{
    ACB_Gauge_State& g = acb_gauge();
    g.Progress = Saturate(int64_t(g.Progress) + 1);
    Gauge_Changed();
}

void ACB_Gauge_Step_Back(int32_t ticks)
{
    ACB_Gauge_State& g = acb_gauge();
    g.Progress = Saturate(int64_t(g.Progress) - ticks);
    Gauge_Changed();
}

int32_t ACB_Gauge_Shown()
{
    const ACB_Gauge_State& g = acb_gauge();
    return std::clamp(g.Progress, 0, g.Maximum);
}

int32_t ACB_Gauge_Left()
{
    const ACB_Gauge_State& g = acb_gauge();
    // With maximum 40 and progress -5 this gives 45, while the bar stands at 0.
    return Saturate(int64_t(g.Maximum) - g.Progress);
}

} // namespace calibration
