/*
 * Edits the calibration curve by mouse and keys in gas times, and supplies the selection, cursor
 * and knee helpers in edit_common. A mouse step or arrow key ends in CLB_Move_Point, which either
 * drags the selected point by the rule for its place on the curve or looks for a point under the
 * position. Gas changes pass through CLB_Commit_Gas_Points, which accepts the whole curve or puts
 * back the last accepted one. A press must come first to take that backup and set the drag flag;
 * the release clears the flags and may send the map.
 */
#include "tools/calibration/CLB_Point_Edit.h"

#include "tools/Tools_Layer_State.h"
#include "core/Settings_Class.h"
#include "core/Shell_State.h"
#include "core/Text_Helpers.h"
#include "link/Firmware_Features.h"
#include "link/Link_State.h"
#include "model/CLB_Factors.h"
#include "model/Calibration_Map.h"
#include "model/Calibration_Run_State.h"
#include "tools/calibration/CLB_Draw.h"
#include "tools/calibration/CLB_Edit_Common.h"
#include "tools/calibration/CLB_Factor_View.h"
#include "tools/calibration/Calibration_Services.h"

#include <algorithm>

namespace calibration {

// This pointer may be null while no page is attached, so the helpers test it before showing
// anything.
CLB_Edit_View*& clb_edit_view() { return tools::tools_layer().CLB_Edit_View; }

CLB_Edit_State& clb_edit() { return tools::tools_layer().CLB_Edit; }
void reset_clb_edit() { clb_edit() = CLB_Edit_State{}; }

namespace {

CLB_Edit_View* View() { return clb_edit_view(); }

} // namespace

namespace edit_common {

int Top_Index() { return std::clamp(Map().CLB_Point_Count, 0, 8); }
bool Is_Point(int i) { return i >= 0 && i <= Top_Index(); }

bool Idling_Ticked() { return chart_state().Idling_Ticked; }
bool Point_Select() { return comm::view().Cap_Point_Select != 0; }

void Set_Cursor(CLB_Cursor c)
{
    // The cursor is also remembered here, because Show_Nothing_Under uses it to tell whether the
    // mouse has just left a point.
    clb_edit().Cursor = c;
    if (View())
        View()->Set_Cursor(c);
}

void Show_Hint(const std::string& text)
{
    clb_edit().Hint = text;
    if (View())
        View()->Show_Hint(text);
}

// Finds the point within 6 pixels of the position on both axes, converting pixels to axis units.
// On an axis of 25000 drawn 500 wide the reach is 300. Where two points overlap, the lower index
// wins. The values passed in decide which view is searched.
int Point_Under(int32_t a, int32_t b, const std::array<int32_t, 9>& values)
{
    const CLB_Map& m = Map();
    const int32_t w = chart_state().CLB_Plot_Width;
    const int32_t h = chart_state().CLB_Plot_Height;
    // A plot that has no size yet would divide by zero below.
    if (w <= 0 || h <= 0)
        return -1;
    const int64_t tx = int64_t(6) * m.CLB_Petrol_Max / w;
    const int64_t ty = int64_t(6) * m.CLB_Gas_Max / h;
    for (int i = 0; i <= Top_Index(); ++i) {
        const int64_t p = m.CLB_Petrol_Points[size_t(i)];
        const int64_t v = values[size_t(i)];
        if (p - tx <= a && a <= p + tx && v - ty <= b && b <= v + ty)
            return i;
    }
    return -1;
}

void Show_Nothing_Under()
{
    if (View())
        View()->Show_No_Point();
    // This must be tested before the cursor is reset. It limits the redraw to the moment a point
    // is left, instead of one for every mouse move over empty chart.
    if (clb_edit().Cursor != CLB_Cursor::Default)
        CLB_Draw_Chart();
    Set_Cursor(CLB_Cursor::Default);
    Show_Hint("");
}

// While Idling is ticked the idle point cannot be selected, and with point selection neither can
// the one below it: with idle point 2, points 1 and 2 are held.
bool Idle_Protected(int found)
{
    const CLB_Map& m = Map();
    return Idling_Ticked() && (found == m.CLB_Idle_Point || (Point_Select() && found == m.CLB_Idle_Point - 1));
}

// Point 0 moves only up and down and inner points move freely; the top point's cursor depends on
// the edge it is on, so the caller supplies it.
void Take_Point(int found, int& selected, CLB_Cursor top_cursor)
{
    selected = found;
    if (found == 0)
        Set_Cursor(CLB_Cursor::Size_Vertical);
    else if (found < Top_Index())
        Set_Cursor(CLB_Cursor::Size_All);
    else
        Set_Cursor(top_cursor);
    CLB_Draw_Chart();
    Show_Hint(std::to_string(found) + " point");
}

// Needs a point with neighbours on both sides, so s must lie strictly between 0 and the top index.
// Either both coordinates are written or neither is.
bool Move_Inner(int s, int32_t a, int32_t b, std::array<int32_t, 9>& values)
{
    auto& P = Map().CLB_Petrol_Points;
    // Petrol times stay strictly rising: between neighbours at 4000 and 6000 the point may lie at
    // 4001..5999. Gas times must rise in the same way unless the firmware allows crossing points.
    if (a < P[size_t(s - 1)] + 1 || a > P[size_t(s + 1)] - 1)
        return false;
    if (!CLB_Crossing_Firmware() && (b < values[size_t(s - 1)] + 1 || b > values[size_t(s + 1)] - 1))
        return false;
    values[size_t(s)] = b;
    P[size_t(s)] = a;
    return true;
}

// Handles a digit key and then any pending knee choice. Offer_Knee_Choice passes a plain index
// 0..8 instead of a character code; that lies below '0', so the digit part is skipped and the
// present selection is used. The caller must have checked that a view exists.
void Select_Digit(int key, int& selected)
{
    State& s = state();
    View()->Focus_Position();
    const int c = Top_Index();
    if (key >= '0' && key - '0' <= c) {
        const int n = key - '0';
        // Pressing the selected point's digit again releases it and gives the focus back to the
        // page.
        if (n == selected) {
            selected = -1;
            s.CLB_Key_Select_Flag = 0;
            s.CLB_Drag_Flag = 0;
            View()->Focus_Page();
            CLB_Draw_Chart();
        } else {
            selected = n;
            if (!s.CLB_Knick_Assign_Flag)
                s.CLB_Key_Select_Flag = 1;
        }
    }
    if (s.CLB_Knick_Assign_Flag) {
        const int sel = selected;
        // Only inner points can be the knee. Choosing the present knee point while dragging
        // removes it; choosing another one without a drag moves the knee there. Other choices
        // leave it unchanged.
        if (sel > 0 && sel < c) {
            if (sel == s.CLB_Knick_Point && s.CLB_Drag_Flag)
                s.CLB_Knick_Assign_Flag = 0;
            else if (sel != s.CLB_Knick_Point && s.CLB_Knick_Flag && !s.CLB_Drag_Flag)
                s.CLB_Knick_Point = sel;
        }
        // The assign flag now tells whether a knee remains. It has to be copied before it is
        // cleared below, and a knee that is gone resets its point to 0, which means none.
        s.CLB_Knick_Active = s.CLB_Knick_Assign_Flag;
        if (!s.CLB_Knick_Active)
            s.CLB_Knick_Point = 0;
        selected = -1;
        s.CLB_Drag_Flag = 0;
        s.CLB_Knick_Flag = 0;
        s.CLB_Knick_Assign_Flag = 0;
        CLB_Draw_Chart();
    }
}

void Offer_Knee_Choice(int selected, void (*select_key)(int))
{
    State& s = state();
    if (s.CLB_Knick_Flag && Is_Point(selected)) {
        // The flag must be set before the call, because it is what makes Select_Digit enter its
        // knee part.
        s.CLB_Knick_Assign_Flag = 1;
        select_key(selected);
    }
}

} // namespace edit_common

using namespace edit_common;

namespace {

void Show_Position(int32_t a, int32_t b, bool to_point_edits)
{
    if (View())
        View()->Show_Position(CLB_Position_Text(a), CLB_Position_Text(b), to_point_edits);
}

void Backup_Gas_Points() { Map().CLB_Gas_Backup = Map().CLB_Gas_Points; }

// Where gas times end. The chart's axis end, except in the factor view, where that holds factor
// units and the gas axis end stands instead (auto-calibration borrows these helpers whatever the
// chart shows).
int32_t Gas_End(const CLB_Map& m) { return shell::Settings().CLB_Diagram ? CLB_Gas_Axis_End : m.CLB_Gas_Max; }

// The whole-number quotient of num / den rounded half away from zero; den is not 0.
int64_t Round_Half_Away(__int128 num, __int128 den)
{
    // The sign is taken out first so that halves round away from zero on both sides: -7 / 2 gives
    // 3 remainder 1, which rounds up to 4 and returns -4.
    const bool negative = (num < 0) != (den < 0);
    const __int128 n = num < 0 ? -num : num;
    const __int128 d = den < 0 ? -den : den;
    __int128 q = n / d;
    if (2 * (n % d) >= d)
        ++q;
    return int64_t(negative ? -q : q);
}

// Petrol times anchor+1..top scaled about the anchor so that the top point lands on p; truncated
// toward the anchor. The anchor's and top point's petrol times differ.
void Scale_Petrol(int anchor, int top, int32_t p)
{
    CLB_Map& m = Map();
    const int64_t pa = m.CLB_Petrol_Points[size_t(anchor)];
    // Read before the loop, which overwrites the top point's own petrol time. With the anchor at
    // 2000, the top at 22000 and p = 12000, a point at 12000 moves to 7000.
    const int64_t den = pa - m.CLB_Petrol_Points[size_t(top)];
    for (int i = anchor + 1; i <= Top_Index(); ++i) {
        const int64_t offset = m.CLB_Petrol_Points[size_t(i)] - pa;
        m.CLB_Petrol_Points[size_t(i)] = int32_t(pa + offset * (pa - int64_t(p)) / den);
    }
}

// Point 0's anchor: the idle point while Idling is ticked (the one below it with point
// selection), else the knee point. One outside the map is none.
int Point_0_Anchor()
{
    const CLB_Map& m = Map();
    // With idle point 2 and point selection the anchor is point 1, so the idle point itself is not
    // reshaped.
    int v = Idling_Ticked() ? m.CLB_Idle_Point - (Point_Select() ? 1 : 0) : state().CLB_Knick_Point;
    return Is_Point(v) ? v : 0;
}

// The top point's anchor: the higher of the idle and knee points, none while Idling is unticked
// and no knee point is set.
int Top_Anchor()
{
    const CLB_Map& m = Map();
    const int knick = state().CLB_Knick_Point;
    int v = std::max(m.CLB_Idle_Point, knick);
    if (!Idling_Ticked() && knick == 0)
        v = 0;
    return Is_Point(v) ? v : 0;
}

void Move_Inner_Gas(int s, int32_t a, int32_t b)
{
    // A refused move changes nothing, so there is nothing to commit.
    if (Move_Inner(s, a, b, Map().CLB_Gas_Points))
        CLB_Commit_Gas_Points();
}

// Moves point 0 to gas time b and lets the rest of the curve follow. With an anchor only the
// points below it are reshaped. Without one the whole curve shifts, or the top point slides along
// its edge to make room.
void Move_Point_0(int32_t b)
{
    CLB_Map& m = Map();
    const int c = Top_Index();
    const int v = Point_0_Anchor();
    const int32_t d = b - m.CLB_Gas_Points[0];
    const int32_t top_gas = m.CLB_Gas_Points[size_t(c)];
    const int32_t top_petrol = m.CLB_Petrol_Points[size_t(c)];
    // The sum is widened to 64 bits before the comparison. This branch covers a shift that leaves
    // the top point below the axis end.
    if (int64_t(top_gas) + d < m.CLB_Gas_Max) {
        if (m.CLB_Top_At_Max) {
            if (v < 1) {
                // With no anchor and the top point on the right edge, every point rises or falls
                // by the same amount, which keeps the curve's shape.
                for (int i = 0; i <= c; ++i)
                    m.CLB_Gas_Points[size_t(i)] += d;
            } else {
                CLB_Reshape_Neighbours(b, v, 0, 0, v - 1);
            }
        } else if (v == 0) {
            // The stretch comes first, because the reshape then uses the top point as its anchor.
            // If point 0 drops by 100 while the top point is on the upper edge at 20000, the top
            // is asked to go to 20100, and the points below it are then scaled so that point 0
            // lands on b.
            CLB_Stretch_Top(top_petrol - d, 0, c, 1, c);
            CLB_Reshape_Neighbours(b, c, 0, 0, c - 1);
        } else {
            CLB_Reshape_Neighbours(b, v, 0, 0, v - 1);
        }
        CLB_Commit_Gas_Points();
        return;
    }
    if (m.CLB_Top_At_Max) {
        // The top point leaves the right edge for the corner.
        CLB_Stretch_Top(m.CLB_Petrol_Max, v, c, v + 1, c);
        return;
    }
    // CLB_Stretch_Top refuses petrol times below 10 ms, so without an anchor point 0 stops here as
    // well instead of moving alone.
    if (int64_t(top_petrol) - d > 10000 && v == 0) {
        CLB_Stretch_Top(top_petrol - d, 0, c, 1, c);
        CLB_Reshape_Neighbours(b, c, 0, 0, c - 1);
        CLB_Commit_Gas_Points();
    }
    if (v > 0) {
        CLB_Reshape_Neighbours(b, v, 0, 0, v - 1);
        CLB_Commit_Gas_Points();
    }
}

// On the right edge only the gas time matters, and reaching the axis end takes the point to the
// corner. Off that edge the petrol time leads, and CLB_Stretch_Top decides how the gas times
// follow.
void Move_Top(int32_t a, int32_t b)
{
    CLB_Map& m = Map();
    const int c = Top_Index();
    const int v = Top_Anchor();
    if (m.CLB_Top_At_Max) {
        if (b < m.CLB_Gas_Max) {
            // Along the right edge.
            CLB_Reshape_Neighbours(b, v, c, v + 1, c);
            CLB_Commit_Gas_Points();
        } else if (b == m.CLB_Gas_Max) {
            CLB_Stretch_Top(a, v, c, v + 1, c);
        }
        return;
    }
    // The top point stays above 10 ms and more than 100 µs beyond its anchor, so the points
    // between them keep room to be scaled.
    if (a > 10000 && int64_t(a) > int64_t(m.CLB_Petrol_Points[size_t(v)]) + 100)
        CLB_Stretch_Top(a, v, c, v + 1, c);
}

void Apply_Selected_Rule(int s, int32_t a, int32_t b)
{
    const int c = Top_Index();
    if (s == 0)
        Move_Point_0(b);
    else if (s == c)
        Move_Top(a, b);
    else if (s > 0 && s < c)
        Move_Inner_Gas(s, a, b);
}

} // namespace

// Snaps to a grid of 50: a multiple of 100 stays, and anything between two hundreds goes to the
// fifty between them. Both 1234 and 1290 become 1250, while 1200 stays 1200.
int32_t CLB_Snap(int32_t v)
{
    const int32_t r = v % 100 < 0 ? -(v % 100) : v % 100;
    return r > 0 ? v + 50 - r : v;
}

// Writes microseconds as milliseconds with at most two decimals, cutting off the rest and any
// trailing zero: 12340 gives 12.34, 12500 gives 12.5 and 12000 gives 12. The sign is handled apart
// so that -50 gives -0.05.
std::string CLB_Position_Text(int32_t us)
{
    const int32_t hundredths = us / 10;
    const bool negative = hundredths < 0;
    const int32_t n = negative ? -hundredths : hundredths;
    std::string text = (negative ? "-" : "") + std::to_string(n / 100);
    const int32_t fraction = n % 100;
    if (fraction != 0) {
        text += '.';
        text += char('0' + fraction / 10);
        if (fraction % 10 != 0)
            text += char('0' + fraction % 10);
    }
    return text;
}

bool CLB_Crossing_Firmware() { return comm::Has_Feature(comm::Feature::Crossing_Points); }

// Gas times must lie in 0..end, and only the top point may sit on the end itself.
bool CLB_Valid_Gas_Points(const CLB_Map& m)
{
    const int c = std::clamp(m.CLB_Point_Count, 0, 8);
    const int32_t end = Gas_End(m);
    for (int i = 0; i <= c; ++i) {
        const int32_t g = m.CLB_Gas_Points[size_t(i)];
        if (g < 0 || g > end || (i < c && g == end))
            return false;
    }
    return true;
}

// Scales gas times from..to about the anchor so that the moved point lands on n. With the anchor
// at 10000, the moved point at 20000 and n = 22000, a point at 15000 goes to 16000. Equal gas
// times at anchor and moved point give no ratio, and nothing changes.
void CLB_Reshape_Neighbours(int32_t n, int anchor, int moved, int from, int to)
{
    CLB_Map& m = Map();
    if (!Is_Point(anchor) || !Is_Point(moved))
        return;
    const int64_t ga = m.CLB_Gas_Points[size_t(anchor)];
    const int64_t den = ga - m.CLB_Gas_Points[size_t(moved)];
    if (den == 0)
        return;
    // The anchor value, divisor and factor are fixed before the loop, because the range may
    // include the moved point itself.
    const int64_t k = ga - n;
    for (int i = std::max(from, 0); i <= std::min(to, Top_Index()); ++i) {
        const int64_t t = Round_Half_Away(__int128(ga - m.CLB_Gas_Points[size_t(i)]) * k, den);
        // The clamp only keeps the number on the axis. An inner point clamped to the end still
        // fails CLB_Valid_Gas_Points, and the commit then undoes the whole step.
        m.CLB_Gas_Points[size_t(i)] = int32_t(std::clamp<int64_t>(ga - t, 0, Gas_End(m)));
    }
}

// Takes the top point along the upper and right edges, with the corner as the place where it
// changes from one to the other. CLB_Top_At_Max tells which edge it is on. The result is false
// when the step was refused for lack of a ratio or a petrol time below 10 ms.
bool CLB_Stretch_Top(int32_t p, int anchor, int moved, int from, int to)
{
    CLB_Map& m = Map();
    if (!Is_Point(anchor) || !Is_Point(moved))
        return false;
    const auto& P = m.CLB_Petrol_Points;
    const auto& G = m.CLB_Gas_Points;
    // Both the gas and the petrol times of anchor and top point must differ for any step to have a
    // ratio; otherwise nothing moves.
    const bool gas_ratio = G[size_t(anchor)] != G[size_t(moved)];
    const bool petrol_ratio = P[size_t(anchor)] != P[size_t(moved)];
    // From the right edge the point goes only to the corner in this step, and p is not used; a
    // later step can then carry it along the upper edge.
    if (m.CLB_Top_At_Max) {
        if (!gas_ratio)
            return false;
        m.CLB_Top_At_Max = false;
        Set_Cursor(CLB_Cursor::Split_Vertical);
        CLB_Reshape_Neighbours(Gas_End(m), anchor, moved, from, to);
        CLB_Commit_Gas_Points();
        return true;
    }
    Set_Cursor(CLB_Cursor::Split_Horizontal);
    if (p >= m.CLB_Petrol_Max) {
        if (!petrol_ratio || !gas_ratio)
            return false;
        // From here the point belongs to the right edge, and its petrol time is the axis end
        // exactly.
        m.CLB_Top_At_Max = true;
        Scale_Petrol(anchor, moved, m.CLB_Petrol_Max);
        // A pull beyond the right edge lowers the point by the overshoot.
        const int64_t overshoot = int64_t(p) - m.CLB_Petrol_Max;
        // With a petrol axis ending at 25000, p = 25050 puts the point 50 below the gas end.
        CLB_Reshape_Neighbours(int32_t(Gas_End(m) - overshoot), anchor, moved, from, to);
        CLB_Commit_Gas_Points();
        return true;
    }
    if (p < 10000)
        return false;
    if (G[size_t(Top_Index())] == Gas_End(m)) {
        // Along the top edge: only petrol times change.
        if (!petrol_ratio)
            return false;
        Scale_Petrol(anchor, moved, p);
        m.CLB_Petrol_Points[size_t(Top_Index())] = p;
        return true;
    }
    if (!gas_ratio)
        return false;
    // The top point first rises to the top edge.
    CLB_Reshape_Neighbours(Gas_End(m), anchor, moved, from, to);
    CLB_Commit_Gas_Points();
    return true;
}

// Accepts or rejects the curve as a whole, and an accepted one becomes the base for the next step.
// Petrol times have no backup here, so a caller must check them before writing, as Move_Inner
// does.
void CLB_Commit_Gas_Points()
{
    CLB_Map& m = Map();
    if (CLB_Valid_Gas_Points(m))
        m.CLB_Gas_Backup = m.CLB_Gas_Points;
    else
        m.CLB_Gas_Points = m.CLB_Gas_Backup;
}

void CLB_Move_Point(int32_t a, int32_t b)
{
    CLB_Map& m = Map();
    State& s = state();
    const int c = Top_Index();
    if (a < 0 || b < 0)
        return;
    if (a <= m.CLB_Petrol_Max && b <= m.CLB_Gas_Max) {
        Show_Position(a, b, false);
        if (s.CLB_Drag_Flag && Is_Point(s.CLB_Selected_Point)) {
            a = CLB_Snap(a);
            b = CLB_Snap(b);
            Show_Position(a, b, true);
            // Each drag step starts from the last accepted gas times, so the rules never build on
            // values that were not committed.
            m.CLB_Gas_Points = m.CLB_Gas_Backup;
            Apply_Selected_Rule(s.CLB_Selected_Point, a, b);
            CLB_Draw_Chart();
        } else {
            CLB_Hit_Test(a, b);
        }
        // This follows the drag or hit test, since it needs the selection they leave behind.
        Offer_Knee_Choice(s.CLB_Selected_Point, CLB_Select_Key);
        return;
    }
    // Beyond an axis end only the top point of an 8-point map moves, along the edges.
    if (c != 8 || !s.CLB_Drag_Flag || s.CLB_Selected_Point != c)
        return;
    const int knick = s.CLB_Knick_Point;
    // The idle point is the anchor only while Idling is ticked and it is not below the knee;
    // otherwise the knee is, with 0 standing for none.
    int anchor = Idling_Ticked() && m.CLB_Idle_Point >= knick ? m.CLB_Idle_Point : knick;
    if (!Is_Point(anchor))
        anchor = 0;
    CLB_Stretch_Top(a, anchor, c, anchor + 1, c);
    CLB_Commit_Gas_Points();
    CLB_Draw_Chart();
    Show_Position(a, b, true);
}

void CLB_Hit_Test(int32_t a, int32_t b)
{
    const CLB_Map& m = Map();
    State& s = state();
    s.CLB_Selected_Point = -1;
    const int found = Point_Under(a, b, m.CLB_Gas_Points);
    if (found < 0) {
        Show_Nothing_Under();
        return;
    }
    if (View())
        View()->Show_Point(found, shell::Thousandths_To_Str(m.CLB_Petrol_Points[size_t(found)]),
                           shell::Thousandths_To_Str(m.CLB_Gas_Points[size_t(found)]));
    // Recorded before the idle check, so a protected point is still shown and noted although it
    // cannot be selected.
    factor_state().CLB_Edits_Point = found;
    if (Idle_Protected(found))
        return;
    Take_Point(found, s.CLB_Selected_Point,
               m.CLB_Top_At_Max ? CLB_Cursor::Split_Vertical : CLB_Cursor::Split_Horizontal);
}

void CLB_Select_Key(int key)
{
    shell::Log_Step("CLB_Select_Key " + std::to_string(key));
    // Select_Digit uses the view without testing it, so this check has to come first.
    if (!View() || !View()->On_Page())
        return;
    const CLB_Map& m = Map();
    State& s = state();
    Select_Digit(key, s.CLB_Selected_Point);
    // The present curve becomes the base from which the following arrow keys start.
    Backup_Gas_Points();
    const int sel = s.CLB_Selected_Point;
    // Testing at the point's own position fills the display and sets the cursor, and it also drops
    // a selection that the idle protection forbids.
    if (Is_Point(sel))
        CLB_Hit_Test(m.CLB_Petrol_Points[size_t(sel)], m.CLB_Gas_Points[size_t(sel)]);
}

// Moves a point chosen by digit key one step of 50 per arrow. The new position goes through
// CLB_Move_Point, so keys obey the same rules as a mouse drag.
void CLB_Move_Key(int key)
{
    shell::Log_Step("CLB_Move_Key " + std::to_string(key));
    State& s = state();
    if (!View() || !View()->On_Page() || !s.CLB_Key_Select_Flag)
        return;
    const CLB_Map& m = Map();
    const int sel = s.CLB_Selected_Point;
    if (!Is_Point(sel))
        return;
    const int c = Top_Index();
    const int32_t P = m.CLB_Petrol_Points[size_t(sel)];
    const int32_t G = m.CLB_Gas_Points[size_t(sel)];
    int32_t dp = 0, dg = 0;
    switch (key) {
    case 37: dp = -50; break;
    case 38: dg = 50; break;
    case 39: dp = 50; break;
    case 40: dg = -50; break;
    default: return;
    }
    // On the right edge Left climbs and Right descends; on the upper edge Up goes left and Down
    // goes right. With the top point at 20000 on the upper edge, Up asks for 19950.
    if (sel == c) {
        // Along an edge the arrow across it slides the point along it.
        if (P == m.CLB_Petrol_Max && key == 37)
            dg += 50;
        if (P == m.CLB_Petrol_Max && key == 39)
            dg -= 50;
        if (G == m.CLB_Gas_Max && key == 38)
            dp -= 50;
        if (G == m.CLB_Gas_Max && key == 40)
            dp += 50;
    }
    // CLB_Move_Point would otherwise only do a hit test at the new position.
    s.CLB_Drag_Flag = 1;
    if (sel != c) {
        CLB_Move_Point(P + dp, G + dg);
        return;
    }
    // The requests for the top point are kept within both axis ends, because beyond them
    // CLB_Move_Point serves only maps with eight as top index. In the corner, Left and Up lead
    // along the upper edge, Right and Down along the right one.
    if (G == m.CLB_Gas_Max) {
        if (P + dp > m.CLB_Petrol_Max)
            CLB_Move_Point(m.CLB_Petrol_Max, G - 50);
        else
            CLB_Move_Point(P + dp, m.CLB_Gas_Max);
    } else if (P == m.CLB_Petrol_Max) {
        if (G + dg > m.CLB_Gas_Max)
            CLB_Move_Point(P - 50, m.CLB_Gas_Max);
        else
            CLB_Move_Point(m.CLB_Petrol_Max, G + dg);
    } else if (G + dg > m.CLB_Gas_Max) {
        // A step over the upper edge is turned into one on it, 50 further left, so the point
        // begins to slide.
        CLB_Move_Point(P - 50, m.CLB_Gas_Max);
    } else if (P + dp > m.CLB_Petrol_Max) {
        CLB_Move_Point(m.CLB_Petrol_Max, G - 50);
    } else {
        CLB_Move_Point(P + dp, G + dg);
    }
}

void CheckBox_CLB_IdlingClick()
{
    CLB_Map& m = Map();
    // An idle point already set is kept. With point selection the default is 2, so the point held
    // below it is 1 and point 0 stays free.
    if (m.CLB_Idle_Point == 0)
        m.CLB_Idle_Point = Point_Select() ? 2 : 1;
    CLB_Draw_Chart();
}

bool CLB_Mouse_Press(CLB_Button button)
{
    State& s = state();
    // A mouse press ends key selection, which would otherwise block mouse editing in
    // CLB_Mouse_Moves_Edit.
    s.CLB_Key_Select_Flag = 0;
    if (button == CLB_Button::Left)
        s.CLB_Drag_Flag = 1;
    else if (button == CLB_Button::Right)
        s.CLB_Knick_Flag = s.CLB_Knick_Active = 1;
    // Both views get their backup here, whichever is showing, so a drag starts from the curve as
    // it was when grabbed.
    Backup_Gas_Points();
    factor_state().CLB_Factor_Backup = factor_state().CLB_Factor_Points;
    return s.CLB_Knick_Active != 0;
}

bool CLB_Mouse_Moves_Edit(bool knick_timer_running) { return !state().CLB_Key_Select_Flag && !knick_timer_running; }

void CLB_Mouse_Release_Begin(bool knick_timer_running)
{
    // CLB_Mouse_Release_End clears this flag again, so the knee choice has to be taken between the
    // two calls.
    if (knick_timer_running)
        state().CLB_Knick_Flag = 1;
}

// Ends the drag in both views. The knee point and its active flag are left alone, so a knee
// outlives the mouse action that set it.
void CLB_Mouse_Release_End()
{
    State& s = state();
    s.CLB_Drag_Flag = 0;
    s.CLB_Knick_Flag = 0;
    s.CLB_Selected_Point = -1;
    s.CLB_Factor_Selected = -1;
    if (shell::Settings().CLB_Diagram)
        CLB_Factor_Rescale();
    // The map is sent only once the page is ready, immediate sending is switched on and a
    // controller is linked.
    if (shell::state().UI_Ready_Flag && shell::Settings().Transmit_Now && comm::view().Link_Up_Flag)
        Button_CLB_TransmittClick();
}

} // namespace calibration
