/*
 * Corrects the gas curve of the calibration map from the average petrol and gas injection times of
 * a run. The condition functions compare the two averages, change the map and report whether they
 * applied a correction; they do not send it. The operation functions start a stage, restore the
 * kept curve or close a stage, and those that change the map for the controller end by
 * transmitting it. Between calls, the best deviation, the kept curve and the shift count live in
 * the layer's ACB_Correction_State, while samples, prompts and transmission go through Run().
 */
#include "tools/calibration/ACB_Correction.h"

#include "core/Settings_Class.h"
#include "core/Text_Helpers.h"
#include "core/Translate.h"
#include "link/Block_Sequencer.h"
#include "link/Link_State.h"
#include "link/Live_Data.h"
#include "model/CLB_Factors.h"
#include "model/Calibration_Map.h"
#include "model/Configuration_Class.h"
#include "model/Configuration_State.h"
#include "tools/calibration/ACB_Gauge.h"
#include "tools/calibration/CLB_Point_Edit.h"
#include "tools/Tools_Layer_State.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace calibration {

namespace {

// Not owned here: whoever sets it must keep it alive until it is set back to null, which returns
// the work to the program's own run.
ACB_Correction_Run* g_run_seam = nullptr;

ACB_Correction_Run& Run() { return g_run_seam ? *g_run_seam : program_correction_run(); }

// The highest point index, within the nine points the map holds.
int Top(const CLB_Map& m) { return std::clamp(m.CLB_Point_Count, 0, 8); }

int32_t Petrol_Average() { return Run().Petrol_Average(); }
int32_t Gas_Average() { return Run().Gas_Average(); }

bool Progressive() { return shell::Settings().ACB_SCR_Type == "Progressive"; }

int32_t Saturate(double v)
{
    // The clamp must come before the cast, since converting a double outside int32's range is
    // undefined behaviour.
    return int32_t(std::clamp(v, double(INT32_MIN), double(INT32_MAX)));
}

// Trunc(v) of a real, kept within int32.
int32_t Trunc(double v) { return Saturate(std::trunc(v)); }

void Keep_Curve()
{
    // Only gas points are kept. Whoever restores this curve after the petrol points have moved
    // must fetch those elsewhere, as ACB_Op_Point5 does from the start backup.
    const CLB_Map& m = Map();
    acb_correction().ACB_Kept_Curve = m.CLB_Gas_Points;
}

void Add_To_Gas(int32_t d)
{
    // Nothing is clamped here, so the callers test the ends of the curve first.
    CLB_Map& m = Map();
    for (int i = 0; i <= Top(m); ++i)
        m.CLB_Gas_Points[size_t(i)] += d;
}

// pet[1..n] := Trunc(pet[i] * k): the curve moves sideways.
void Scale_Petrol(double k)
{
    CLB_Map& m = Map();
    for (int i = 1; i <= Top(m); ++i)
        m.CLB_Petrol_Points[size_t(i)] = Trunc(m.CLB_Petrol_Points[size_t(i)] * k);
}

// The top stretched to the axis ends from point 0. A stretch that leaves points out of range
// undoes to the curve as it stood before it, not to an older accepted one.
void Stretch_Top()
{
    CLB_Map& m = Map();
    m.CLB_Gas_Backup = m.CLB_Gas_Points;
    CLB_Stretch_Top(m.CLB_Petrol_Max, 0, Top(m), 0, Top(m));
}

// The best top over the current top; 1.0 when there is no best of this stage or no top to
// divide by.
double Best_Top_Ratio()
{
    const CLB_Map& m = Map();
    const int32_t top = m.CLB_Gas_Points[size_t(Top(m))];
    const ACB_Correction_State& s = acb_correction();
    if (!s.ACB_Best_Taken || top <= 0)
        return 1.0;
    return double(s.ACB_Best_Top_Gas) / double(top);
}

// The top point after ACB_Scale_Gas_Points(r), computed without changing the map.
int64_t Scaled_Top(double r)
{
    // Must round exactly as ACB_Scale_Gas_Points does, or Shift would test a different top from
    // the one it then sets. Point 0 at 1000, top at 19000 and r = 0.9 give 1000 + 16200 = 17200.
    const CLB_Map& m = Map();
    const int32_t g0 = m.CLB_Gas_Points[0];
    const int32_t v = g0 + Trunc(r * (m.CLB_Gas_Points[size_t(Top(m))] - g0) + 0.5);
    return std::max(v, g0);
}

void Step_Back()
{
    ACB_Gauge_Step_Back(Run().Repeat_Ticks());
}

void Prompt(const std::string& text, bool show) { Run().Prompt(text, show); }

void Transmit() { Run().Transmit_Map(); }

std::string Wait_Transmit_Text()
{
    return shell::Translate("ACB_Prompt_Wait") + " " + shell::Translate("ACB_Prompt_CLB_Transmitt");
}

// A time in ms as a real, the shortest text that reads back to it ("16.4", "16", "15.55").
std::string Real_Text(double v)
{
    char buf[32];
    // Seventeen significant digits identify any double, so the last try reads back exactly even
    // when the shorter ones do not.
    for (int digits = 1; digits <= 17; ++digits) {
        std::snprintf(buf, sizeof buf, "%.*g", digits, v);
        if (std::strtod(buf, nullptr) == v)
            break;
    }
    return buf;
}

// One shift of the whole curve by +-500 µs after rescaling it to the best top.
bool Shift(int direction)
{
    CLB_Map& m = Map();
    ACB_Correction_State& s = acb_correction();
    const double ratio = Best_Top_Ratio();
    // The count is net: a step up after a step down returns it to 0, and the curve can stand at
    // most five steps either way. Scaling leaves point 0 in place, so the lower limit can be
    // tested before it.
    if (direction > 0) {
        // The shifted top must stay on the gas axis.
        if (s.ACB_Shift_Count >= 5 || Scaled_Top(ratio) + 500 > CLB_Gas_Axis_End)
            return false;
    } else if (s.ACB_Shift_Count <= -5 || int64_t(m.CLB_Gas_Points[0]) - 500 < 0) {
        return false;
    }
    s.ACB_Shift_Count = int8_t(s.ACB_Shift_Count + direction);
    s.ACB_Shift_Ratio = ratio;
    // Scaling comes before the shift because the ratio was worked out from the unshifted top.
    ACB_Scale_Gas_Points(ratio);
    Add_To_Gas(500 * direction);
    Keep_Curve();
    Step_Back();
    return true;
}

} // namespace

ACB_Correction_State& acb_correction() { return tools::tools_layer().ACB_Correction; }
void reset_acb_correction() { acb_correction() = ACB_Correction_State{}; }
void Set_ACB_Correction_Run_Seam(ACB_Correction_Run* run) { g_run_seam = run; }

// Stretches the curve about point 0, which stays fixed, and rounds by adding 0.5 before
// truncation. With point 0 at 2000, a point at 10000 and r = 1.1 become 2000 + 8800 = 10800. A
// result below point 0 is raised to it.
void ACB_Scale_Gas_Points(double r)
{
    CLB_Map& m = Map();
    const int32_t g0 = m.CLB_Gas_Points[0];
    for (int i = 1; i <= Top(m); ++i) {
        const int32_t v = g0 + Trunc(r * (double(m.CLB_Gas_Points[size_t(i)]) - g0) + 0.5);
        m.CLB_Gas_Points[size_t(i)] = std::max(v, g0);
    }
}

// Picks one correction per call from where the top would land if scaled by gas over petrol, and
// returns false when no correction can be applied.
bool ACB_Cond_Correct()
{
    ACB_Correction_State& s = acb_correction();
    CLB_Map& m = Map();
    const int n = Top(m);
    const int32_t P = Petrol_Average();
    const int32_t G = Gas_Average();
    const int32_t gmax = CLB_Gas_Axis_End;
    s.ACB_Out_Of_Range = 1;
    // A sample without replies averages 0: nothing to compare, so nothing is recorded or changed.
    if (P <= 0 || G <= 0) {
        Keep_Curve();
        return false;
    }
    const int64_t d = std::abs(int64_t(P) - G);
    // Recorded before the curve changes below, so the best top is the one in place when this call
    // began. On a tie the earlier sample stays the best.
    if (d < s.ACB_Best_Deviation) {
        s.ACB_Best_Deviation = int32_t(d);
        s.ACB_Idle_Time = G;
        s.ACB_Best_Top_Gas = m.CLB_Gas_Points[size_t(n)];
        s.ACB_Best_Taken = true;
    }
    Keep_Curve();
    const double r = double(G) / double(P);
    const int32_t g0 = m.CLB_Gas_Points[0];
    // The top that scaling by r would give: point 0 at 1000, top at 20000 and r = 1.1 give
    // 21900.5. It is tested as a real before any point is touched.
    const double t = double(m.CLB_Gas_Points[size_t(n)] - g0) * r + 0.5 + g0;
    const bool progressive = Progressive();
    // Only a third of the error is applied to the petrol points: P = 6000 and G = 5000 give a
    // ratio of 1.2 but k = 3.2 / 3, about 1.067.
    const double k = (double(P) / double(G) + 2.0) / 3.0;

    if (gmax > t && t > 12000 && t > g0 + 10 && m.CLB_Petrol_Points[size_t(n)] >= 10000) {
        // Gas points are scaled unless the script is progressive and its top is not yet at the
        // petrol end. Until then the petrol points move sideways; the move that would reach the
        // end becomes a stretch and sets the flag, so later calls scale gas.
        if (!(progressive && !m.CLB_Top_At_Max)) {
            ACB_Scale_Gas_Points(r);
        } else if (m.CLB_Petrol_Max > m.CLB_Petrol_Points[size_t(n)] * k) {
            Scale_Petrol(k);
        } else {
            Stretch_Top();
            m.CLB_Top_At_Max = true;
        }
        Step_Back();
        return true;
    }
    if (t >= gmax && progressive) {
        Step_Back();
        if (m.CLB_Top_At_Max) {
            Stretch_Top();
            return true;
        }
        // The top petrol point may not fall below 10000: at 10500, with P = 5000 and G = 6250, k
        // is about 0.933 and the top would be 9800, so the move is refused.
        if (m.CLB_Petrol_Points[size_t(n)] * k < 10000)
            return false;
        Scale_Petrol(k);
        return true;
    }
    // Scaling is ruled out here, so the whole curve moves instead: up when the scaled top would
    // pass the axis end, otherwise down.
    return Shift(t > gmax ? +1 : -1);
}

// Moves the whole gas curve by the difference of the averages: P = 5000 and G = 5400 add 400 to
// each point. The move is refused if the top would leave 12000 to the axis end, or point 0 would
// leave the axis.
bool Offset_Cond_Step()
{
    ACB_Correction_State& s = acb_correction();
    CLB_Map& m = Map();
    const int n = Top(m);
    s.ACB_Out_Of_Range = 1;
    // Until a shift of this stage is kept, the curve as it stands is the best one.
    if (!s.ACB_Best_Taken)
        Keep_Curve();
    const int32_t P = Petrol_Average();
    const int32_t G = Gas_Average();
    if (P <= 0 || G <= 0)
        return false;
    const int64_t d = int64_t(G) - P;
    const int64_t gmax = CLB_Gas_Axis_End;
    const int64_t top = m.CLB_Gas_Points[size_t(n)] + d;
    const int64_t bottom = m.CLB_Gas_Points[0] + d;
    if (top > gmax || top < 12000 || bottom > gmax || bottom < 0)
        return false;
    Add_To_Gas(int32_t(d));
    // The shifted curve is kept under the deviation measured before the shift. A shift that does
    // not beat the best stays in the map but is not kept, so Offset_Op_Keep drops it.
    if (std::abs(d) < s.ACB_Best_Deviation) {
        s.ACB_Best_Deviation = int32_t(std::abs(d));
        s.ACB_Best_Taken = true;
        Keep_Curve();
    }
    Step_Back();
    return true;
}

// Puts point i on the straight line between its neighbours, at its own petrol time. Neighbours
// (4000, 5000) and (6000, 8000) with petrol 5000 give gas 6500. The end points, and neighbours
// with equal petrol times, are left alone.
void CLB_Place_On_Line(int i)
{
    CLB_Map& m = Map();
    if (i < 1 || i >= Top(m))
        return;
    const auto& pet = m.CLB_Petrol_Points;
    auto& gas = m.CLB_Gas_Points;
    const double den = double(pet[size_t(i + 1)]) - pet[size_t(i - 1)];
    if (den == 0)
        return;
    const double v = (double(pet[size_t(i)]) - pet[size_t(i - 1)]) *
                     (double(gas[size_t(i + 1)]) - gas[size_t(i - 1)]) / den;
    gas[size_t(i)] = Saturate(double(gas[size_t(i - 1)]) + std::trunc(v));
}

// Lays points 1 and 2 at 30 % below and above the gas average, after pushing higher points up to
// make room.
void ACB_Shape_Idle_Points()
{
    CLB_Map& m = Map();
    const int n = Top(m);
    if (n < 3)
        return;
    auto& pet = m.CLB_Petrol_Points;
    auto& gas = m.CLB_Gas_Points;
    const int32_t G = Gas_Average();
    const int32_t p30 = shell::Percent_Of(G, 30);
    int32_t offset = 0;
    // Each pass either places a point or widens the spacing; the bound only guards against
    // petrol points that no spacing fits.
    for (int pass = 0; pass < 4096; ++pass) {
        // Climbs to the first point that can move and still leave the gap to the next. With G =
        // 5000, x is 6500; if point 3 is at 8000 and point 4 at 12000, point 3 moves to 8500, and
        // the next pass finds room for point 2.
        int i = 2;
        int64_t x = int64_t(G) + p30;
        while (x > int64_t(pet[size_t(i + 1)]) - 2000 + offset && i + 1 < n) {
            ++i;
            x += 2000 - offset;
        }
        if (x > int64_t(pet[size_t(i + 1)]) - 2000 + offset) {
            // Each raise of offset cuts the required gap by 100; it is not reset between passes.
            offset += 100;
        } else if (i != 2) {
            pet[size_t(i)] = int32_t(x);
            CLB_Place_On_Line(i);
        }
        if (i == 2)
            break;
    }
    // The order matters: point 1 is placed on the line to the old point 2, and point 2 then on the
    // line from the new point 1.
    pet[1] = G - p30;
    CLB_Place_On_Line(1);
    pet[2] = G + p30;
    CLB_Place_On_Line(2);
    // Raising one and lowering the other by 10 % steepens the curve across idle; points 3 and 4
    // must be placed after this, since their lines start from point 2.
    gas[2] += shell::Percent_Of(gas[2], 10);
    gas[1] -= shell::Percent_Of(gas[1], 10);
    if (n >= 4) {
        pet[3] = pet[2] + p30;
        CLB_Place_On_Line(3);
    }
    if (n >= 5) {
        pet[4] = pet[3] + (pet[5] - pet[3]) / 2;
        CLB_Place_On_Line(4);
    }
}

// Finds the curve's idle point and its gas time at the idle time, then, during a run, checks the
// live gas time. Returns false only when that time is outside the recommended range.
bool ACB_Cond_Point5()
{
    ACB_Correction_State& s = acb_correction();
    CLB_Map& m = Map();
    const int n = Top(m);
    const auto& pet = m.CLB_Petrol_Points;
    const auto& gas = m.CLB_Gas_Points;
    const int32_t t0 = s.ACB_Idle_Time;
    if (n >= 2 && !comm::view().Cap_Point_Select) {
        for (int i = 0; i <= std::min(4, n); ++i)
            if (pet[size_t(i)] < t0)
                m.CLB_Idle_Point = i;
        // The idle point kept from before, or the top, has no segment above it: use the last one.
        int k = std::clamp(m.CLB_Idle_Point, 0, n - 1);
        const double dp = double(pet[size_t(k + 1)]) - pet[size_t(k)];
        const double slope = dp == 0 ? 1.0 : (double(gas[size_t(k + 1)]) - gas[size_t(k)]) / dp;
        // If the segment ends at or before the idle time, the point is taken 50 before its end.
        // Otherwise a segment from (4000, 5000) to (6000, 8000) with idle time 5000 gives 5000 +
        // 1500 = 6500.
        s.ACB_Idle_Petrol = pet[size_t(k + 1)] > t0 ? t0 : pet[size_t(k + 1)] - 50;
        s.ACB_Idle_Gas = Saturate(std::trunc((double(s.ACB_Idle_Petrol) - pet[size_t(k)]) * slope + 0.5) +
                                  double(gas[size_t(k)]));
        m.CLB_Idle_Point = k;
        // Point 0 cannot be the idle point, as the limits below need a neighbour on each side. The
        // gas time worked out on the first segment is kept.
        if (k == 0) {
            m.CLB_Idle_Point = 1;
            k = 1;
        }
        s.ACB_Idle_Gas = std::max(s.ACB_Idle_Gas, gas[size_t(k - 1)]);
        s.ACB_Idle_Gas = std::min(s.ACB_Idle_Gas, gas[size_t(k + 1)]);
    } else if (n >= 2) {
        m.CLB_Idle_Point = 2;
        const double dp = double(pet[2]) - pet[1];
        const double slope = dp == 0 ? 1.0 : (double(gas[2]) - gas[1]) / dp;
        s.ACB_Idle_Petrol = t0;
        s.ACB_Idle_Gas = Saturate(std::trunc((double(t0) - pet[2]) * slope + 0.5) + double(gas[2]));
    }
    if (!comm::block_state().ACB_Running)
        return true;
    int32_t lo = 4000;
    int32_t hi = 5500;
    const configuration::State& cfg = configuration::state();
    configuration::Inject_Type_Time_Range(
        configuration::List_Index_Of(cfg.Configuration.Inject_Type, cfg.Inject_Type_List), lo, hi);
    const int32_t live_gas = comm::live_values().Live_Gas_Time;
    std::string text;
    if (live_gas > hi)
        text = shell::Translate("ACB_Prompt_Recommend_Max");
    if (live_gas < lo)
        text = shell::Translate("ACB_Prompt_Recommend_Min");
    // Called with an empty text too, when the time is within range.
    Run().Final_Prompt(text);
    return text.empty();
}

void ACB_Op_Reset_Best()
{
    ACB_Correction_State& s = acb_correction();
    // The axis end serves as a starting deviation that a usable sample can beat. ACB_Idle_Time is
    // left alone because ACB_Cond_Point5 still reads it.
    s.ACB_Best_Deviation = CLB_Gas_Axis_End;
    s.ACB_Best_Taken = false;
}

void ACB_Op_Point5()
{
    ACB_Correction_State& s = acb_correction();
    CLB_Map& m = Map();
    const int n = Top(m);
    // Must be taken before the kept curve replaces the top it divides by, and before the best is
    // reset.
    s.ACB_Shift_Ratio = Best_Top_Ratio();
    for (int i = 0; i <= n; ++i)
        m.CLB_Gas_Points[size_t(i)] = s.ACB_Kept_Curve[size_t(i)];
    const std::array<int32_t, 9> pet = Run().Start_Backup_Petrol();
    for (int i = 0; i <= n; ++i)
        m.CLB_Petrol_Points[size_t(i)] = pet[size_t(i)];
    // The restored petrol points may end elsewhere than the moved ones, so the flag is worked out
    // again.
    m.CLB_Top_At_Max = m.CLB_Petrol_Points[size_t(n)] >= m.CLB_Petrol_Max;
    ACB_Scale_Gas_Points(s.ACB_Shift_Ratio);
    Keep_Curve();
    Prompt(shell::Translate("ACB_Prompt_Point5") + " " + shell::Translate("ACB_Prompt_Point5_Optimal") + " " +
               Real_Text(m.CLB_Gas_Points[size_t(n)] / 1000.0) + "." + "\n\r" +
               shell::Translate("ACB_Prompt_CLB_Transmitt"),
           shell::Settings().Service_View != 0);
    ACB_Op_Reset_Best();
    s.ACB_Shift_Ratio = 1.0;
    Transmit();
}

void ACB_Correction_Run_Start()
{
    const int32_t gmax = CLB_Gas_Axis_End;
    ACB_Correction_State& s = acb_correction();
    s = ACB_Correction_State{};
    s.ACB_Best_Deviation = gmax;
    // Must follow the reset, which would otherwise wipe the kept curve.
    Keep_Curve();
}

void Offset_Op_Start()
{
    CLB_Map& m = Map();
    ACB_Correction_Run_Start();
    Run().Restart_Stages();
    if (shell::Settings().ACB_Default_CLB) {
        CLB_Default_Gas_Points();
        // Taken after the default curve is in the map, so the run's start backup holds the default
        // and not the curve it replaced.
        Run().Take_Start_Backup();
        Keep_Curve();
    }
    const int32_t top_petrol = Run().Start_Backup_Petrol()[size_t(Top(m))];
    m.CLB_Top_At_Max = top_petrol >= m.CLB_Petrol_Max;
    Run().Hold_Sample();
    Prompt(Wait_Transmit_Text(), true);
    Transmit();
}

void Offset_Op_Keep()
{
    CLB_Map& m = Map();
    for (int i = 0; i <= Top(m); ++i)
        m.CLB_Gas_Points[size_t(i)] = acb_correction().ACB_Kept_Curve[size_t(i)];
    ACB_Op_Reset_Best();
    acb_correction().ACB_Shift_Ratio = 1.0;
    Transmit();
}

void ACB_Op_Fit_Idle_Point()
{
    CLB_Map& m = Map();
    const int n = Top(m);
    const int32_t count = Run().Petrol_Count();
    // A petrol sample without replies has no average to fit to.
    if (count > 0) {
        const int64_t a = Run().Petrol_Sum() / count;
        const int64_t g0 = m.CLB_Gas_Points[0];
        // Aims point 0 at 1000 below the petrol average, but no higher than 2000: from 1500, an
        // average of 3500 asks for 2500 and is cut to a move of 500.
        int64_t d = a - 1000 - g0;
        if (g0 + d > 2000)
            d = 2000 - g0;
        // A move that would bring point 0 to zero or less, or the top past the axis end, is
        // skipped; the map is sent all the same.
        if (g0 + d > 0 && m.CLB_Gas_Points[size_t(n)] + d <= CLB_Gas_Axis_End)
            Add_To_Gas(int32_t(d));
    }
    Run().Hold_Sample();
    Prompt(Wait_Transmit_Text(), true);
    Transmit();
}

} // namespace calibration
