#pragma once
// Map control: the pairs of petrol injection times the controller records per manifold-pressure
// cell (in gas mode and in petrol mode) turned into a corrected calibration curve, shown beside
// the map and, when the fitter accepts it, written to the controller after its gas layer is
// cleared. The calculation is one plain function; the run around it asks through a prompt that
// tests answer.
#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>

#include "model/CLB_Factors.h"

namespace calibration {

// What the calculation reads: the map's points 0..Point_Count, both layers (units of 10 µs, 0 an
// empty cell) over their first Cells cells, the highest point never changed (the idle point while
// Idling is ticked, else 0) and the longest gas time allowed (µs).
struct MC_Input {
    int Point_Count = 5;
    CLB_Point_Values Petrol{};
    CLB_Point_Values Gas{};
    std::span<const int32_t> Gas_Layer;
    std::span<const int32_t> Petrol_Layer;
    int Cells = 0;
    int Idle_Point = 0;
    int32_t Limit = 32000;
};

enum class MC_Outcome : uint8_t {
    No_Pair,  // no cell with both values, or none left to correct after the pull to the segment
    No_Calc,  // every pair within 1 ms
    Curve,
};

struct MC_Result {
    MC_Outcome Outcome = MC_Outcome::No_Pair;
    // Per point: the corrections summed (then averaged where stage 1 used them), their count. Wide:
    // 32 cells of far-off pairs do not fit 32 bits.
    std::array<int64_t, 9> Delta{};
    std::array<uint8_t, 9> Count{};
    std::array<double, 9> Slopes{};
    // The calculated curve; the map's gas points where nothing changed. Only for a curve.
    CLB_Point_Values Curve{};
};

// The two steps of the run that need no one: the corrections collected from the pairs, and for a
// curve the average correction and the straight tail (both stages always run).
MC_Result MC_Calculate(const MC_Input& in);
// The average correction and the straight tail on a result's collected corrections; `curve`
// starts as the map's gas points.
void MC_Correct_By_Average(const MC_Input& in, MC_Result& r);

// The working data of the last run, program-wide; the chart draws the calculated curve while any
// of its points 0..Point_Count is not 0.
struct MC_State {
    std::array<int64_t, 9> MC_Delta{};
    std::array<uint8_t, 9> MC_Count{};
    std::array<double, 9> MC_Slopes{};
    CLB_Point_Values CLB_Calc_Gas_Points{};
};
MC_State& mc_state();
void reset_mc_state();
bool MC_Curve_Shown();

// The page's places the message boxes are set by, in main-window client pixels, and the main
// window's own position on the screen.
struct MC_Page_Geometry {
    int Petrol_Left = 0;  // Label_CLB_Petrol
    int Petrol_Top = 0;
    int RPM_Right = 0;    // right end of Label_CLB_RPM
    int Window_X = 0;
    int Window_Y = 0;
};
struct MC_Point {
    int X = 0;
    int Y = 0;
    bool operator==(const MC_Point&) const = default;
};
// A box for a text of this many characters (6 pixels each plus 35) centred over the labels, 35
// pixels below the petrol label's top; on the screen unless the window fills it.
MC_Point MC_Dialog_Position(const MC_Page_Geometry& g, size_t text_length, bool full_screen);

enum class MC_Box : uint8_t { Warning, Question };
// The box for a text; true for Yes (a warning's OK gives false). The program shows a real box over
// the Calibration page, at MC_Box_Position; without one the answer is No. The run ticks both
// method boxes through tools::tools_events().MC_Method_Boxes_Ticked.
using MC_Prompt = std::function<bool(MC_Box box, const std::string& text)>;
MC_Prompt& MC_Prompt_Handler();
// Where the box for that text stands over a page of that geometry, full screen or not as the
// settings say.
MC_Point MC_Box_Position(const MC_Page_Geometry& g, const std::string& text);

// The run of Button_CLB_Map_Ctrl ("To count"): calculate, ask, show the curve, ask again, and on
// Yes take the curve and raise the map-control request (the controller clears its gas layer, then
// the map is written). The curve is forgotten at the end; it stays drawn until the next redraw.
void CLB_Map_Control();

} // namespace calibration
