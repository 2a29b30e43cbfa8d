/*
 * Shows and edits the calibration points as factors instead of gas times, on a vertical axis
 * fitted to the highest factor. A pointer position without a drag goes to the hit test, which
 * picks the selection and loads the grab values; a drag moves those values in steps, reshapes the
 * factors from CLB_Factor_Backup, writes them back to the map as gas times and redraws. Keys take
 * the same path, feeding a position near the selected point into the mouse handler. CLB_Gas_Max is
 * shared with the time view: here it holds the factor axis end, so switching views must set it
 * before CLB_Scale and the drawing.
 */
#include "tools/calibration/CLB_Factor_View.h"

#include "core/Settings_Class.h"
#include "core/Shell_State.h"
#include "core/Text_Helpers.h"
#include "model/CLB_Factors.h"
#include "model/Calibration_Map.h"
#include "model/Calibration_Run_State.h"
#include "tools/calibration/CLB_Draw.h"
#include "tools/calibration/CLB_Edit_Common.h"
#include "tools/calibration/CLB_Map_Control.h"
#include "tools/calibration/CLB_Point_Edit.h"
#include "tools/calibration/Calibration_Services.h"

#include <algorithm>
#include <cmath>

namespace calibration {

using namespace edit_common;

namespace {

Factor_State& FS() { return factor_state(); }
CLB_Point_Values& F() { return factor_state().CLB_Factor_Points; }
// May be null, so callers test it before use.
CLB_Edit_View* Factor_Edit_View() { return clb_edit_view(); }

// Hundredths with two decimals, as the position edits show milliseconds and factors.
std::string Two_Decimals(int32_t hundredths) { return shell::Thousandths_To_Str(hundredths * 10); }

// Petrol time comes in µs and the factor in ten-thousandths, both cut to two decimals: a = 4530
// shows 4.53, v = 12345 shows 1.23.
void Show_Factor_Position(int32_t a, int32_t v, bool to_point_edits)
{
    if (Factor_Edit_View())
        Factor_Edit_View()->Show_Position(Two_Decimals(a / 10), Two_Decimals(v / 100), to_point_edits);
}

// The whole-number value of x rounded half away from zero.
int64_t Round_Half_Away(double x) { return int64_t(x < 0 ? -std::floor(-x + 0.5) : std::floor(x + 0.5)); }

// Moves `grab` toward `to` in whole steps of 50.
void Step_Of_50(int32_t to, int32_t& grab)
{
    // A remainder under 50 stays out of grab and counts again at the next step: from 4400 toward
    // 4530 grab becomes 4500, and it moves on only once the target reaches 4550.
    if (to - grab >= 50)
        grab += ((to - grab) / 50) * 50;
    else if (grab - to >= 50)
        grab -= ((grab - to) / 50) * 50;
}

// Stores the step even when the axis end stays. The scales derive from CLB_Gas_Max, so CLB_Scale
// has to run between setting it and drawing the grid.
void Fit_Axis(int32_t highest, bool redraw_background)
{
    CLB_Map& m = Map();
    const int32_t axis = Factor_Axis_Max(highest);
    FS().CLB_Factor_Step = Factor_Axis_Step(axis);
    if (axis != m.CLB_Gas_Max || redraw_background) {
        m.CLB_Gas_Max = axis;
        CLB_Scale();
        CLB_Draw_Grid();
    }
}

// Moves point 0 to v, with lo and hi the extremes of the current factors. The whole move is
// refused if shifting either extreme by the same distance would leave the axis: with an end of
// 20000 and hi = 18000, a shift of 2500 changes nothing.
void Move_Point_0(int32_t v, int32_t lo, int32_t hi)
{
    CLB_Map& m = Map();
    auto& f = F();
    const int32_t d = v - f[0];
    if (int64_t(hi) + d > m.CLB_Gas_Max || int64_t(lo) + d < 0)
        return;
    const int knick = state().CLB_Knick_Point;
    const int idle = m.CLB_Idle_Point;
    // With neither a knee nor Idling, the whole curve shifts in parallel; otherwise the points
    // below an anchor are stretched about it and those from the anchor up stay put.
    if (knick == 0 && !Idling_Ticked()) {
        for (int i = 0; i <= Top_Index(); ++i)
            f[size_t(i)] += d;
    } else if (Idling_Ticked()) {
        if (knick >= idle)
            CLB_Factor_Reshape(v, idle, 0, 0, idle - 1);
        if (knick == 0) {
            if (Point_Select())
                CLB_Factor_Reshape(v, idle - 1, 0, 0, idle - 2);
            else
                CLB_Factor_Reshape(v, idle, 0, 0, idle - 1);
        }
    } else {
        CLB_Factor_Reshape(v, knick, 0, 0, knick - 1);
    }
    FS().CLB_Factor_Backup = f;
}

void Move_Inner_Factor(int s, int32_t a, int32_t v)
{
    if (Move_Inner(s, a, v, F()))
        FS().CLB_Factor_Backup = F();
}

// Stretches the points above the anchor so that the top one lands on v. The anchor is the knee, or
// the idle point when Idling is ticked and it lies no lower; with a knee of 0 that is point 0.
void Move_Top(int32_t v)
{
    CLB_Map& m = Map();
    const int c = Top_Index();
    const int knick = state().CLB_Knick_Point;
    const int k = Idling_Ticked() && m.CLB_Idle_Point >= knick ? m.CLB_Idle_Point : knick;
    CLB_Factor_Reshape(v, k, c, k + 1, c);
    FS().CLB_Factor_Backup = F();
}

// The point the edits show, in the units of the view just switched to: the other view's text (a
// factor read as a time, or the reverse) would stay there otherwise.
void Show_Edits_Point(bool factor_view)
{
    const int i = FS().CLB_Edits_Point;
    if (!Factor_Edit_View() || !Is_Point(i))
        return;
    const CLB_Map& m = Map();
    const int32_t p = m.CLB_Petrol_Points[size_t(i)];
    if (factor_view)
        Show_Factor_Position(p, F()[size_t(i)], true);
    else
        Factor_Edit_View()->Show_Position(CLB_Position_Text(p), CLB_Position_Text(m.CLB_Gas_Points[size_t(i)]), true);
}

} // namespace

// Fits the axis to the map's factors and, while the calculated curve is shown, to that curve's
// too, so that both have room. The plot itself is left for the caller to redraw.
void CLB_Factor_Axis(bool redraw_background)
{
    State& s = state();
    s.CLB_Selected_Point = s.CLB_Factor_Selected;
    int32_t highest = CLB_Points_To_Factors();
    if (MC_Curve_Shown()) {
        const CLB_Map& m = Map();
        highest = std::max(highest, Points_To_Factors(m.CLB_Petrol_Points, mc_state().CLB_Calc_Gas_Points,
                                                      m.CLB_Point_Count, FS().CLB_Calc_Factors));
    }
    Fit_Axis(highest, redraw_background);
}

void CLB_Factor_Rescale()
{
    CLB_Points_To_Factors();
    // Only points from 1 up set the axis here; point 0 and a shown calculated curve do not count.
    int32_t highest = 0;
    for (int i = 1; i <= Top_Index(); ++i)
        highest = std::max(highest, F()[size_t(i)]);
    Fit_Axis(highest, true);
    CLB_Draw_Chart();
}

void CLB_Factor_View_Toggle()
{
    CLB_Map& m = Map();
    State& s = state();
    if (shell::Settings().CLB_Diagram) {
        s.CLB_Factor_Selected = s.CLB_Selected_Point;
        CLB_Factor_Axis(true);
        CLB_Draw_Chart();
        // Taken after the factors have been refreshed, since the first drag step starts from this
        // copy.
        FS().CLB_Factor_Backup = F();
        Show_Edits_Point(true);
        return;
    }
    m.CLB_Gas_Max = CLB_Gas_Axis_End;
    Factors_To_Points(m, F());
    CLB_Scale();
    CLB_Draw_Grid();
    s.CLB_Selected_Point = s.CLB_Factor_Selected;
    CLB_Draw_Chart();
    Show_Edits_Point(false);
}

// Scales the distances of points from..to from the anchor so that the moved point would land on n.
// With the anchor at 12000 and the moved point going from 10000 to 9000, the ratio is 3000 / 2000
// = 1.5, and a point at 11000 goes to 12000 - 1500 = 10500. The ratio is fixed before the loop,
// which may overwrite the moved point.
void CLB_Factor_Reshape(int32_t n, int anchor, int moved, int from, int to)
{
    const CLB_Map& m = Map();
    auto& f = F();
    if (!Is_Point(anchor) || !Is_Point(moved))
        return;
    const int64_t fa = f[size_t(anchor)];
    const bool level = fa == f[size_t(moved)];
    // A level pair with n = 0 has no ratio: nothing moves.
    if (level && n == 0)
        return;
    const double ratio = level ? double(fa - n) / double(n) : double(fa - n) / double(fa - f[size_t(moved)]);
    const int64_t per_ms = m.CLB_Petrol_Max / 1000;
    for (int i = std::max(from, 0); i <= std::min(to, Top_Index()); ++i) {
        int64_t value = 0;
        if (level && f[size_t(i)] == fa) {
            // The integer division gives 0 for a petrol axis end below 1000, and dividing by it
            // must be avoided.
            if (per_ms == 0)
                continue;
            value = int64_t(std::trunc(double(m.CLB_Petrol_Points[size_t(i)]) * ratio / double(per_ms) + double(fa)));
        } else {
            value = fa - Round_Half_Away(double(fa - f[size_t(i)]) * ratio);
        }
        // A point whose new value falls off the axis keeps its old factor while the others still
        // move.
        if (value >= 0 && value <= m.CLB_Gas_Max)
            f[size_t(i)] = int32_t(value);
    }
}

void CLB_Factor_Hit_Test(int32_t a, int32_t v)
{
    const CLB_Map& m = Map();
    State& s = state();
    // Cleared first, so a miss or a protected idle point leaves nothing selected. A protected
    // point is still shown in the edits.
    s.CLB_Factor_Selected = -1;
    const int found = Point_Under(a, v, F());
    if (found < 0) {
        Show_Nothing_Under();
        return;
    }
    const int32_t p = m.CLB_Petrol_Points[size_t(found)];
    const int32_t f = F()[size_t(found)];
    if (Factor_Edit_View())
        Factor_Edit_View()->Show_Factor_Point(found, Two_Decimals(p / 10), Two_Decimals(f / 100));
    FS().CLB_Edits_Point = found;
    if (Idle_Protected(found))
        return;
    // The grab starts at the point's own values, not the pointer's, so picking it up a few pixels
    // off centre does not shift it by itself.
    FS().CLB_Grab_Petrol = p;
    FS().CLB_Grab_Value = f;
    Take_Point(found, s.CLB_Factor_Selected, CLB_Cursor::Split_Vertical);
}

void CLB_Factor_Mouse_Move(int32_t a, int32_t v)
{
    CLB_Map& m = Map();
    State& s = state();
    Factor_State& fs = FS();
    const int c = Top_Index();
    const int32_t w = chart_state().CLB_Plot_Width;
    // Positions outside the plot are ignored, which also stops key steps at the axis ends.
    if (a < 0 || a > CLB_X_To_Petrol(w) || v < 0 || v > CLB_Y_To_Gas(0))
        return;
    Show_Factor_Position(a, v, false);
    const int sel = s.CLB_Factor_Selected;
    if (s.CLB_Drag_Flag && Is_Point(sel)) {
        Step_Of_50(a, fs.CLB_Grab_Petrol);
        Step_Of_50(v, fs.CLB_Grab_Value);
        a = fs.CLB_Grab_Petrol;
        v = fs.CLB_Grab_Value;
        Show_Factor_Position(a, v, true);
        auto& f = F();
        int32_t lo = f[0];
        int32_t hi = f[size_t(c)];
        // Where points may cross, the first and last need not be the lowest and highest, so the
        // extremes are searched for.
        if (CLB_Crossing_Firmware()) {
            lo = m.CLB_Gas_Max;
            hi = 0;
            for (int i = 0; i <= c; ++i) {
                lo = std::min(lo, f[size_t(i)]);
                hi = std::max(hi, f[size_t(i)]);
            }
        }
        // Each step restarts from the last accepted factors. The move functions save them before
        // Factors_To_Points can cut any, so a cut is not carried into the next step; a refused
        // move leaves this copy in force.
        f = fs.CLB_Factor_Backup;
        if (sel == c)
            Move_Top(v);
        else if (sel > 0)
            Move_Inner_Factor(sel, a, v);
        else
            Move_Point_0(v, lo, hi);
        const int32_t asked = f[size_t(sel)];
        Factors_To_Points(m, f);
        // A gas time cut to the axis end gives the point a lower factor: the edits show the one
        // the point now has, as the chart draws it.
        if (f[size_t(sel)] != asked)
            Show_Factor_Position(a, f[size_t(sel)], true);
        CLB_Draw_Chart();
    } else {
        CLB_Factor_Hit_Test(a, v);
    }
    Offer_Knee_Choice(s.CLB_Factor_Selected, CLB_Factor_Select_Key);
}

void CLB_Factor_Select_Key(int key)
{
    shell::Log_Step("CLB_Factor_Select_Key " + std::to_string(key));
    if (!Factor_Edit_View() || !Factor_Edit_View()->On_Page())
        return;
    const CLB_Map& m = Map();
    State& s = state();
    Select_Digit(key, s.CLB_Factor_Selected);
    FS().CLB_Factor_Backup = F();
    const int sel = s.CLB_Factor_Selected;
    // Hit testing the point at its own position loads the grab values that key moves count from.
    // It can also change the choice: a protected idle point is let go, and of points within six
    // pixels the first one wins.
    if (Is_Point(sel))
        CLB_Factor_Hit_Test(m.CLB_Petrol_Points[size_t(sel)], F()[size_t(sel)]);
}

void CLB_Factor_Move_Key(int key)
{
    shell::Log_Step("CLB_Factor_Move_Key " + std::to_string(key));
    State& s = state();
    if (!Factor_Edit_View() || !Factor_Edit_View()->On_Page() || !s.CLB_Key_Select_Flag)
        return;
    const int sel = s.CLB_Factor_Selected;
    if (!Is_Point(sel))
        return;
    int32_t dp = 0, dv = 0;
    // Petrol time changes by 50 µs and the factor by 100, that is 0.01. Step_Of_50 ignores
    // anything below 50, so smaller key steps would not move the point.
    switch (key) {
    case 37: dp = -50; break;
    case 38: dv = 100; break;
    case 39: dp = 50; break;
    case 40: dv = -100; break;
    default: return;
    }
    // Makes the mouse handler take its drag branch; without it the call would only hit test the
    // new position.
    s.CLB_Drag_Flag = 1;
    CLB_Factor_Mouse_Move(Map().CLB_Petrol_Points[size_t(sel)] + dp, F()[size_t(sel)] + dv);
}

} // namespace calibration
