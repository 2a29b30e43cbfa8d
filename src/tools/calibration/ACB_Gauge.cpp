#include "tools/calibration/ACB_Gauge.h"
#include "tools/Tools_Events.h"

#include <algorithm>
#include <cmath>

namespace calibration {

namespace {

ACB_Gauge_State g_gauge;

int32_t Saturate(int64_t v) { return int32_t(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }

void Gauge_Changed() { Q_EMIT tools::tools_events().ACB_Gauge_Changed(); }

} // namespace

ACB_Gauge_State& acb_gauge() { return g_gauge; }

void ACB_Gauge_Reset(int32_t maximum)
{
    g_gauge.Maximum = std::max(maximum, 0);
    g_gauge.Progress = 0;
    Gauge_Changed();
}

void ACB_Gauge_Restart()
{
    g_gauge.Progress = 0;
    Gauge_Changed();
}

void ACB_Gauge_Advance()
{
    g_gauge.Progress = Saturate(int64_t(g_gauge.Progress) + 1);
    Gauge_Changed();
}

void ACB_Gauge_Step_Back(int32_t ticks)
{
    g_gauge.Progress = Saturate(int64_t(g_gauge.Progress) - ticks);
    Gauge_Changed();
}

int32_t ACB_Gauge_Shown() { return std::clamp(g_gauge.Progress, 0, g_gauge.Maximum); }

int32_t ACB_Gauge_Left() { return Saturate(int64_t(g_gauge.Maximum) - g_gauge.Progress); }

} // namespace calibration
