#pragma once
// The calibration map seen as factors: per point the ratio gas / petrol in units of 1/10000
// (10000 = 1.00). The map itself always holds gas times; the factors are a view of it that the
// chart draws and edits, converted back into gas times after every edit.
#include <array>
#include <cstdint>

namespace calibration {

struct CLB_Map;

using CLB_Point_Values = std::array<int32_t, 9>;

// Where the gas axis ends in microseconds, whatever the chart's vertical axis shows: no gas time
// is ever set above it.
inline constexpr int32_t CLB_Gas_Axis_End = 32000;

struct Factor_State {
    // Factor of each point; point 0 shows point 1's.
    CLB_Point_Values CLB_Factor_Points{};
    // The factors as they stood at mouse down, at the view switch and after each accepted edit.
    CLB_Point_Values CLB_Factor_Backup{};
    // The factors of map control's calculated curve.
    CLB_Point_Values CLB_Calc_Factors{};
    // The factor axis's grid and scale step.
    int32_t CLB_Factor_Step = 2000;
    // Petrol time and factor of the point the last hit test found; a drag moves them in steps of 50.
    int32_t CLB_Grab_Petrol = 0;
    int32_t CLB_Grab_Value = 0;
    // The point the point edits under the chart last showed (-1 none); they keep showing it after
    // the pointer has left it, in either view.
    int CLB_Edits_Point = -1;
};
Factor_State& factor_state();
void reset_factor_state();

// The factors of gas points over petrol points 0..point_count: gas × 10000 / petrol truncated, 0
// where the petrol time is 0; point 0 then takes point 1's. Returns the highest factor before
// point 0 borrows (0 for an empty map). Products are formed in 64 bits.
int32_t Points_To_Factors(const CLB_Point_Values& petrol, const CLB_Point_Values& gas, int point_count,
                          CLB_Point_Values& factors);

// Gas points from the factors, for points 0..point_count. A point whose petrol time is 0 keeps its
// gas time (its factor is only borrowed). A point whose factor is still the one the map shows for
// it keeps its gas time, so a view switch without an edit loses nothing to the integer round trip
// (10280 µs at 9000 µs would come back as 10279). Any other becomes factor × petrol / 10000, cut
// at the gas axis end with its factor recomputed from the cut. The gas backup follows the gas
// points.
void Factors_To_Points(CLB_Map& map, CLB_Point_Values& factors);

// The factor axis end for a highest factor: 25000 up to 25000, else 2000 above it.
int32_t Factor_Axis_Max(int32_t highest);
// The grid and scale step of a factor axis end.
int32_t Factor_Axis_Step(int32_t axis_max);

// The factors of the program's map (CLB_Factor_Points); returns the highest.
int32_t CLB_Points_To_Factors();

} // namespace calibration
