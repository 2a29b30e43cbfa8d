/*
 * Turns gas points into factors for the chart and edited factors back into gas points, with
 * truncating integer division. The way back first recomputes the factors of the current map
 * through Points_To_Factors and treats only those that differ as edits. The factor state sits in
 * the model layer, where CLB_Points_To_Factors refreshes it from the shared map.
 */
#include "model/CLB_Factors.h"

#include "model/Model_Layer_State.h"
#include "model/Calibration_Map.h"

#include <algorithm>

namespace calibration {

Factor_State& factor_state() { return configuration::model_layer().Factors; }
void reset_factor_state() { factor_state() = Factor_State{}; }

namespace {

int Top(int point_count) { return std::clamp(point_count, 0, 8); }

int32_t Factor_Of(int32_t gas, int32_t petrol)
{
    return petrol == 0 ? 0 : int32_t(int64_t(gas) * 10000 / petrol);
}

} // namespace

int32_t Points_To_Factors(const CLB_Point_Values& petrol, const CLB_Point_Values& gas, int point_count,
                          CLB_Point_Values& factors)
{
    const int top = Top(point_count);
    int32_t highest = 0;
    for (int i = 0; i <= top; ++i) {
        factors[size_t(i)] = Factor_Of(gas[size_t(i)], petrol[size_t(i)]);
        highest = i == 0 ? factors[0] : std::max(highest, factors[size_t(i)]);
    }
    // With top 0 there is no point 1 to borrow from, so point 0 keeps its own factor.
    if (top >= 1)
        factors[0] = factors[1];
    return highest;
}

void Factors_To_Points(CLB_Map& map, CLB_Point_Values& factors)
{
    const int top = Top(map.CLB_Point_Count);
    // The factors the map gives as it stands, point 0's borrowed as shown.
    CLB_Point_Values shown{};
    Points_To_Factors(map.CLB_Petrol_Points, map.CLB_Gas_Points, top, shown);
    for (int i = 0; i <= top; ++i) {
        const int64_t p = map.CLB_Petrol_Points[size_t(i)];
        int32_t& g = map.CLB_Gas_Points[size_t(i)];
        int32_t& f = factors[size_t(i)];
        if (p > 0 && f != shown[size_t(i)]) {
            const int64_t gas = int64_t(f) * p / 10000;
            // A factor of 20000 at 25000 µs asks for 50000 µs: the gas time becomes 32000 and the
            // factor drops to 12800.
            if (gas > CLB_Gas_Axis_End) {
                g = CLB_Gas_Axis_End;
                f = Factor_Of(CLB_Gas_Axis_End, int32_t(p));
            } else {
                g = int32_t(std::max<int64_t>(gas, 0));
            }
        }
        // Points that kept their time are backed up too.
        map.CLB_Gas_Backup[size_t(i)] = g;
    }
}

int32_t Factor_Axis_Max(int32_t highest) { return highest <= 25000 ? 25000 : highest + 2000; }

// Two twenty-fifths of the axis: 2000 for 25000, 2160 for 27001.
int32_t Factor_Axis_Step(int32_t axis_max) { return axis_max * 2 / 25; }

int32_t CLB_Points_To_Factors()
{
    const CLB_Map& m = map_state().Map;
    return Points_To_Factors(m.CLB_Petrol_Points, m.CLB_Gas_Points, m.CLB_Point_Count, factor_state().CLB_Factor_Points);
}

} // namespace calibration
