/*
 * Builds the default calibration map in the shared model state and keeps the chart's copies of the
 * recorded layers. CLB_Default_Map comes first: it sets the grid, point count and petrol axis end
 * from which CLB_Default_Gas_Points computes the points. The layer functions work on the same map,
 * comparing or copying what was recorded and what was last shown.
 */
#include "model/Calibration_Map.h"
#include "model/Model_Layer_State.h"
#include "core/Settings_Class.h"
#include "model/CLB_Factors.h"
#include "model/Configuration_Class.h"
#include "model/Configuration_State.h"

#include <algorithm>
#include <cmath>

namespace calibration {

Map_State& map_state() { return configuration::model_layer().Calibration_Map; }
void reset_map_state() { map_state() = Map_State{}; }

void Compute_Map_Slopes(CLB_Map& map)
{
    map.CLB_Slopes[0] = 1.0;
    for (int i = 1; i <= std::min(map.CLB_Point_Count, 8); ++i) {
        const int32_t dp = map.CLB_Petrol_Points[size_t(i)] - map.CLB_Petrol_Points[size_t(i - 1)];
        // Only the gas difference loses its sign: a fall of 1000 µs over 2000 µs of petrol gives
        // 0.5.
        map.CLB_Slopes[size_t(i)] =
            dp == 0 ? 1.0
                    : std::fabs(double(map.CLB_Gas_Points[size_t(i)] - map.CLB_Gas_Points[size_t(i - 1)])) / dp;
    }
}

void CLB_Default_Map(bool eight)
{
    CLB_Map& m = map_state().Map;
    m.CLB_Point_Count = eight ? 8 : 5;
    m.CLB_Petrol_Max = eight ? 25000 : 20000;
    m.CLB_Grid = eight ? CLB_Grid_8 : CLB_Grid_5;
    m.CLB_Gas_Max = shell::Settings().CLB_Diagram ? 25000 : 32000;
    Map_State& st = map_state();
    // One slot per 10 µs: 25000 gives 2500, exactly the buffer's size, and 20000 gives 2000. Slots
    // beyond the count are not cleared.
    st.CLB_Trace_Count = m.CLB_Petrol_Max / 10;
    std::fill(st.CLB_Trace_Buffer.begin(), st.CLB_Trace_Buffer.begin() + st.CLB_Trace_Count, 0);
    // An idle point of 7 becomes 5 when the grid shrinks to 5 points.
    m.CLB_Idle_Point = std::min(m.CLB_Idle_Point, m.CLB_Point_Count);
}

// The line's value is (slope / M × g + offset) ms; in thousandths of the slope and offset it is
// (slope_m × g + offset_m × M) / M µs, truncated as the integer division does for these positive
// values. Plain doubles lose a microsecond at some points (16219 for 16220).
std::array<int32_t, 9> Default_Gas_Points(const std::array<uint8_t, 9>& grid, int point_count, int32_t petrol_max,
                                          int32_t slope_m, int32_t offset_m, bool lpg_on)
{
    std::array<int32_t, 9> gas{};
    const int64_t M = petrol_max / 1000;
    // An axis end below 1000 µs would make M zero and the divisions below fail; all points are
    // then 0.
    if (M <= 0)
        return gas;
    const int top = std::clamp(point_count, 0, 8);
    for (int i = 0; i <= top; ++i) {
        const int64_t g = grid[size_t(i)];
        if (i > 5 && !lpg_on) {
            // Past point 5 without LPG the line rises 9 ms over the axis from point 5's whole ms.
            const int64_t g5 = grid[5];
            // With slope 23000, offset 2000 and M 25, point 5 (g 12) is 13040, so point 6 (g 16)
            // becomes 1440 + 13000 = 14440; the LPG line would give 16720. gas[5] is ready because
            // the loop runs upwards.
            gas[size_t(i)] = int32_t((9000 * (g - g5)) / M + 1000 * (gas[5] / 1000));
        } else {
            gas[size_t(i)] = int32_t((slope_m * g + int64_t(offset_m) * M) / M);
        }
    }
    return gas;
}

void CLB_Default_Gas_Points()
{
    CLB_Map& m = map_state().Map;
    m.CLB_Top_At_Max = true;
    if (m.CLB_Petrol_Max == 0)
        return;
    double slope = 23.0;
    double offset = 2.0;
    configuration::Inject_Type_Map_Line(slope, offset);
    const configuration::Configuration_Class& c = configuration::state().Configuration;
    const int top = std::clamp(m.CLB_Point_Count, 0, 8);
    // Rounding keeps a product that lands just under a whole thousandth from losing one. The
    // assignment also zeroes gas points above top, while petrol points there keep their values.
    m.CLB_Gas_Points = Default_Gas_Points(m.CLB_Grid, top, m.CLB_Petrol_Max, int32_t(std::lround(slope * 1000)),
                                          int32_t(std::lround(offset * 1000)), c.LPG_on != 0);
    for (int i = 0; i <= top; ++i)
        m.CLB_Petrol_Points[size_t(i)] = int32_t(m.CLB_Grid[size_t(i)]) * 1000;
    // The shift precedes the factor refresh, so the factors describe the shifted points.
    if (c.Inject_PMC)
        CLB_Shift_Gas(-1000);
    if (shell::Settings().CLB_Diagram)
        CLB_Points_To_Factors();
}

void CLB_Shift_Gas(int32_t amount_us)
{
    CLB_Map& m = map_state().Map;
    for (int i = 0; i <= std::clamp(m.CLB_Point_Count, 0, 8); ++i)
        m.CLB_Gas_Points[size_t(i)] += amount_us;
}

int Layer_Cells(int table_block_length) { return std::clamp(table_block_length, 0, CLB_Layer_Cells); }

void CLB_Copy_MAP_Layer()
{
    CLB_Map& m = map_state().Map;
    m.CLB_MAP_Gas_Shown = m.CLB_MAP_Gas_Layer;
}

void CLB_Keep_MAP_Layer()
{
    CLB_Map& m = map_state().Map;
    m.CLB_MAP_Petrol_Shown = m.CLB_MAP_Petrol_Layer;
}

// Must run before CLB_Copy_MAP_Layer, which makes both sides equal and so the answer false. With
// no cells in use it is false as well.
bool Gas_Layer_Emptied(int table_block_length)
{
    const CLB_Map& m = map_state().Map;
    const int n = Layer_Cells(table_block_length);
    const auto filled = [n](const auto& cells) {
        return std::any_of(cells.begin(), cells.begin() + n, [](int32_t v) { return v != 0; });
    };
    return !filled(m.CLB_MAP_Gas_Layer) && filled(m.CLB_MAP_Gas_Shown);
}

} // namespace calibration
