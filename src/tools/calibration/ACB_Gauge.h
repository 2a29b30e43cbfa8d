#pragma once
// The progress of an auto-calibration or adjustment run, counted in replies. The count is our own:
// a correction steps it back, which can take it below 0, and the page's bar shows it clamped to
// its range (a progress bar ignores a value outside it). The label shows the replies left.
#include <cstdint>

namespace calibration {

struct ACB_Gauge_State {
    int32_t Maximum = 0;
    int32_t Progress = 0;
};
// Every change is told as tools::tools_events().ACB_Gauge_Changed (the page shows the gauge).
ACB_Gauge_State& acb_gauge();

// A new maximum and progress 0.
void ACB_Gauge_Reset(int32_t maximum);
// Progress 0, the maximum kept.
void ACB_Gauge_Restart();
// One reply further.
void ACB_Gauge_Advance();
// A correction repeats ticks replies of the run: the progress goes back by them.
void ACB_Gauge_Step_Back(int32_t ticks);
// What the bar shows: the progress within 0..maximum.
int32_t ACB_Gauge_Shown();
// What Label_ACB_Process shows: maximum - progress, unclamped.
int32_t ACB_Gauge_Left();

} // namespace calibration
