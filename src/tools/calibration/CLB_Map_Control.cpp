/*
 * Turns pairs of injection times recorded per pressure cell into a corrected gas curve and leads
 * the fitter through showing and sending it. MC_Calculate credits each usable pair's correction to
 * both ends of the segment that holds its petrol time, and MC_Correct_By_Average then averages
 * these into the curve and straightens its upper end. CLB_Map_Control feeds both from the map and
 * keeps their working figures in the shared state. The map's own points are replaced, and the
 * request raised, only after two Yes answers.
 */
#include "tools/Tools_Events.h"
#include "tools/calibration/CLB_Map_Control.h"

#include "tools/Tools_Layer_State.h"
#include "core/Settings_Class.h"
#include "core/Shell_State.h"
#include "core/Translate.h"
#include "link/Comm_Request.h"
#include "link/Link_State.h"
#include "model/Calibration_Map.h"
#include "model/Configuration_State.h"
#include "tools/calibration/CLB_Draw.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace calibration {

namespace {

// The clamp keeps indices 0..c inside the nine-element point arrays, whatever count the map holds.
int Top(int point_count) { return std::clamp(point_count, 0, 8); }

// A pair is in order while the two times differ by at most 1 ms.
constexpr int32_t MC_Tolerance = 1000;
// The tail's top point is bent to end at least this high.
constexpr int32_t MC_Tail_Floor = 12000;

} // namespace

MC_Result MC_Calculate(const MC_Input& in)
{
    MC_Result r;
    const int c = Top(in.Point_Count);
    const auto& P = in.Petrol;
    // The cell count is cut to the shorter layer, so one index is valid in both.
    const int n = std::clamp<int>(in.Cells, 0, int(std::min(in.Gas_Layer.size(), in.Petrol_Layer.size())));
    bool any_pair = false;
    bool large = false;
    bool corrected = false;
    for (int cell = 0; cell < n; ++cell) {
        const int32_t gas = in.Gas_Layer[size_t(cell)];
        const int32_t petrol = in.Petrol_Layer[size_t(cell)];
        if (gas == 0 || petrol == 0)
            continue;
        any_pair = true;
        // Layer values are in units of 10 µs and the curve is in µs, so a cell value of 800
        // becomes 8000.
        int64_t g = int64_t(gas) * 10;
        const int64_t p = int64_t(petrol) * 10;
        if (std::llabs(p - g) <= MC_Tolerance)
            continue;
        large = true;
        int k = 0;
        while (k <= c && P[size_t(k)] < p)
            ++k;
        // A petrol time past the top point is handled by the last segment.
        if (k > c)
            k = c;
        // Not above point 0's petrol time: no segment holds it.
        if (k == 0)
            continue;
        const int64_t lo = P[size_t(k - 1)];
        const int64_t hi = P[size_t(k)];
        // A gas time outside the segment's petrol range is pulled to the nearer end and tested
        // again. With a segment of 6000..10000, petrol 8000 and gas 5000, g becomes 6000; the
        // remaining 2000 exceeds the tolerance, so both points collect -2000.
        bool needs = lo < g && g < hi;
        if (!needs) {
            g = g > lo ? hi : lo;
            needs = std::llabs(p - g) > MC_Tolerance;
        }
        if (!needs)
            continue;
        corrected = true;
        for (int i : {k - 1, k}) {
            r.Delta[size_t(i)] += g - p;
            ++r.Count[size_t(i)];
        }
    }
    if (!any_pair || !corrected) {
        // Pairs that were far apart but needed nothing after the pull report No_Pair; No_Calc is
        // left for pairs that all lay within the tolerance.
        r.Outcome = !any_pair || large ? MC_Outcome::No_Pair : MC_Outcome::No_Calc;
        return r;
    }
    r.Outcome = MC_Outcome::Curve;
    for (int i = 0; i <= c; ++i)
        r.Curve[size_t(i)] = in.Gas[size_t(i)];
    MC_Correct_By_Average(in, r);
    return r;
}

void MC_Correct_By_Average(const MC_Input& in, MC_Result& r)
{
    const int c = Top(in.Point_Count);
    const auto& P = in.Petrol;
    auto& C = r.Curve;
    // Points up to the idle point keep their gas times; with no idle point that is point 0 alone,
    // so C[0] still equals in.Gas[0] below.
    const int s = std::clamp(in.Idle_Point, 0, c);
    const int first = s + 1;

    // Stage 1: each point moves by its average correction, within point 0 and the limit.
    for (int i = first; i <= c; ++i) {
        if (r.Count[size_t(i)] == 0)
            continue;
        r.Delta[size_t(i)] /= r.Count[size_t(i)];
        const int64_t v = int64_t(C[size_t(i)]) + r.Delta[size_t(i)];
        if (v >= in.Limit)
            C[size_t(i)] = in.Limit;
        else if (v < in.Gas[0])
            C[size_t(i)] = C[0];
        else
            C[size_t(i)] = int32_t(v);
    }

    // Stage 2: the points above the last corrected one (or above the first at 12 ms petrol) on a
    // straight line with the corrected part's mean slope.
    r.Slopes[0] = 1.0;
    // Slopes are taken after stage 1, so they describe the corrected curve. The absolute value
    // makes a falling segment count as a rising one, and equal petrol times count as slope 1 to
    // avoid dividing by zero.
    for (int i = 1; i <= c; ++i) {
        const int64_t dp = int64_t(P[size_t(i)]) - P[size_t(i - 1)];
        r.Slopes[size_t(i)] = dp == 0 ? 1.0 : std::fabs(double(int64_t(C[size_t(i)]) - C[size_t(i - 1)])) / double(dp);
    }
    int L = s;
    for (int i = c; i > s; --i)
        if (r.Count[size_t(i)] > 0) {
            L = i;
            break;
        }
    int k = 0;
    while (k <= c && P[size_t(k)] < MC_Tail_Floor)
        ++k;
    if (k > c)
        k = c;
    // The tail starts at the higher of the two candidates. If that is already the top point,
    // nothing lies above it and the curve is finished.
    L = std::max(L, k);
    if (L < first || L >= c)
        return;
    const int64_t span = int64_t(P[size_t(c)]) - P[size_t(L)];
    // Equal petrol times at the tail's ends give no slope to bend: the tail stays as it is.
    if (span == 0)
        return;
    double m = 0;
    if (L > first) {
        // The mean also takes in the segment just above L, which exists because L is below c. With
        // first = 1 and L = 3, slopes 1 to 4 are added and divided by 4.
        for (int i = first; i <= L + 1; ++i)
            m += r.Slopes[size_t(i)];
        m /= double(L - first + 2);
    } else {
        m = r.Slopes[size_t(L)];
    }
    // y is where the top point would land. With C[L] = 10000, a span of 20000 and m = 1.2 it is
    // 34000; for a limit of 32000 the slope is cut to 22000 / 20000 = 1.1.
    const int64_t y = C[size_t(L)] + int64_t(std::trunc(double(span) * m));
    if (y > in.Limit)
        m = std::fabs(double(int64_t(in.Limit) - C[size_t(L)])) / double(span);
    if (y < MC_Tail_Floor)
        m = std::fabs(double(int64_t(MC_Tail_Floor) - C[size_t(L)])) / double(span);
    // Each point builds on the one just calculated, so C must be filled upwards. Truncation loses
    // less than 1 µs per segment.
    for (int j = L + 1; j <= c; ++j) {
        const int64_t v = C[size_t(j - 1)] + int64_t(std::trunc(double(int64_t(P[size_t(j)]) - P[size_t(j - 1)]) * m));
        // A map that can travel: no gas time below 0 or past the gas axis.
        C[size_t(j)] = int32_t(std::clamp<int64_t>(v, 0, CLB_Gas_Axis_End));
    }
}

MC_State& mc_state() { return tools::tools_layer().Map_Control; }
void reset_mc_state() { mc_state() = MC_State{}; }

// An all-zero curve means that there is none to show; values above the map's top point are
// ignored.
bool MC_Curve_Shown()
{
    const auto& C = mc_state().CLB_Calc_Gas_Points;
    const int c = Top(map_state().Map.CLB_Point_Count);
    return std::any_of(C.begin(), C.begin() + c + 1, [](int32_t v) { return v != 0; });
}

MC_Point MC_Dialog_Position(const MC_Page_Geometry& g, size_t text_length, bool full_screen)
{
    // Capping the length keeps the width within int. A text of 40 characters gives 275 pixels, so
    // between 100 and 700 the box starts at 262.
    const int width = int(std::min<size_t>(text_length, 10000)) * 6 + 35;
    MC_Point at{g.Petrol_Left + (g.RPM_Right - g.Petrol_Left - width) / 2, g.Petrol_Top + 35};
    if (!full_screen) {
        at.X += g.Window_X;
        at.Y += g.Window_Y;
    }
    return at;
}

MC_Point MC_Box_Position(const MC_Page_Geometry& g, const std::string& text)
{
    return MC_Dialog_Position(g, text.size(), shell::Settings().Full_Screen != 0);
}

MC_Prompt& MC_Prompt_Handler()
{
    // Nobody to answer: the warning is logged and every question is answered No.
    static MC_Prompt prompt = [](MC_Box, const std::string& text) {
        shell::Log_Step("Map control: " + text);
        return false;
    };
    return prompt;
}

namespace {

bool Ask(MC_Box box, const char* key)
{
    const std::string text = shell::Translate_For_File(key);
    MC_Prompt& prompt = MC_Prompt_Handler();
    // An empty handler counts as No, so clearing the prompt cannot cause a write.
    return prompt ? prompt(box, text) : false;
}

} // namespace

void CLB_Map_Control()
{
    Q_EMIT tools::tools_events().MC_Method_Boxes_Ticked();
    CLB_Map& m = map_state().Map;
    MC_State& st = mc_state();
    MC_Input in;
    in.Point_Count = m.CLB_Point_Count;
    in.Petrol = m.CLB_Petrol_Points;
    in.Gas = m.CLB_Gas_Points;
    in.Gas_Layer = m.CLB_MAP_Gas_Layer;
    in.Petrol_Layer = m.CLB_MAP_Petrol_Layer;
    in.Cells = Layer_Cells(comm::view().Table_Block_Length);
    in.Idle_Point = chart_state().Idling_Ticked ? m.CLB_Idle_Point : 0;
    in.Limit = configuration::state().Configuration.Inject_Range * 1000;
    const MC_Result r = MC_Calculate(in);
    // The working figures are stored before the outcome is looked at, so they also describe a run
    // that ends in a warning.
    st.MC_Delta = r.Delta;
    st.MC_Count = r.Count;
    st.MC_Slopes = r.Slopes;
    switch (r.Outcome) {
    case MC_Outcome::No_Pair: Ask(MC_Box::Warning, "Error_MAP_Ctrl_No_Pair"); return;
    case MC_Outcome::No_Calc: Ask(MC_Box::Warning, "Error_MAP_Ctrl_No_Calc"); return;
    case MC_Outcome::Curve: break;
    }
    if (!Ask(MC_Box::Question, "Error_MAP_Ctrl"))
        return;
    st.CLB_Calc_Gas_Points = r.Curve;
    // The curve must be in the shared state before this redraw, because the chart reads it from
    // there. The map's own points are still untouched.
    CLB_Draw_Chart();
    if (Ask(MC_Box::Question, "Error_MAP_Ctrl_Transmit")) {
        m.CLB_Gas_Points = st.CLB_Calc_Gas_Points;
        CLB_Draw_Chart();
        comm::Request_Job(comm::Comm_Request_Map_Control);
    }
    st.CLB_Calc_Gas_Points.fill(0);
}

} // namespace calibration
