#pragma once
// The calibration map and the injector factors: what the calibration page edits, the car file
// keeps, and both protocols read from and write to the controller.
#include <array>
#include <cstdint>

namespace calibration {

// Cells of each manifold-pressure layer the program holds. The controller announces its own count
// at identification, a byte that may say more; no loop over a layer goes past this.
inline constexpr int CLB_Layer_Cells = 32;
// The largest layer value: the controller records a cell as one byte of 128 µs, read in units of
// 10 µs (255 x 128 / 10).
inline constexpr int32_t CLB_Layer_Value_Max = 255 * 128 / 10;
// Trace slots, one per 10 µs of petrol time up to the longest petrol axis.
inline constexpr int CLB_Trace_Slots = 2500;

// The default grids, milliseconds per point.
inline constexpr std::array<uint8_t, 9> CLB_Grid_8 = {0, 2, 4, 6, 9, 12, 16, 20, 25};
inline constexpr std::array<uint8_t, 9> CLB_Grid_5 = {0, 2, 5, 10, 15, 20, 0, 0, 0};

// Points 0..CLB_Point_Count of (petrol time, gas time) in microseconds, and the two
// manifold-pressure layers the controller records, in units of 10 µs (0: an empty cell).
struct CLB_Map {
    int CLB_Point_Count = 5;  // highest point index
    std::array<int32_t, 9> CLB_Petrol_Points{};
    std::array<int32_t, 9> CLB_Gas_Points{};
    // The gas points as they stood when an edit started or was accepted; an edit undoes to it.
    std::array<int32_t, 9> CLB_Gas_Backup{};
    // Per point the gas rise over the petrol rise from the point before; point 0 is 1.0.
    std::array<double, 9> CLB_Slopes{};
    std::array<uint8_t, 9> CLB_Grid = CLB_Grid_5;
    int CLB_Idle_Point = 0;
    // The axis ends in microseconds, which the live gauges share.
    int32_t CLB_Petrol_Max = 20000;
    int32_t CLB_Gas_Max = 32000;
    // The top point sits at the petrol axis end.
    bool CLB_Top_At_Max = false;
    std::array<int32_t, CLB_Layer_Cells> CLB_MAP_Gas_Layer{};
    std::array<int32_t, CLB_Layer_Cells> CLB_MAP_Petrol_Layer{};
    // Each cell as it was when last drawn: a cell that differs is news (a sound on the chart).
    std::array<int32_t, CLB_Layer_Cells> CLB_MAP_Gas_Shown{};
    std::array<int32_t, CLB_Layer_Cells> CLB_MAP_Petrol_Shown{};
};

struct Map_State {
    CLB_Map Map;
    // Per cylinder the gas injector factor × 128 (128 = 1.00).
    std::array<uint8_t, 8> ADJ_Factors{128, 128, 128, 128, 128, 128, 128, 128};
    // The chart's trace: per 10 µs of petrol time from 10 µs the gas time last seen there (0: none);
    // CLB_Trace_Count slots cover the petrol axis.
    std::array<int32_t, CLB_Trace_Slots> CLB_Trace_Buffer{};
    int32_t CLB_Trace_Count = 2000;
};

Map_State& map_state();
inline CLB_Map& Map() { return map_state().Map; }
void reset_map_state();

// Slope 0 is 1.0; slope i the gas rise over the petrol rise from point i-1 (1.0 when the petrol
// times are equal).
void Compute_Map_Slopes(CLB_Map& map);

// The grid: 8 points (eight) or 5, the axis ends and the trace cleared; the points stay.
void CLB_Default_Map(bool eight);
// The default points of the current grid, from the injector type's line; exact to the microsecond.
void CLB_Default_Gas_Points();
// The default gas points of a grid, without the PMC shift: slope and offset in thousandths
// (23000, and 1000, 1500 or 2000 for the injector types).
std::array<int32_t, 9> Default_Gas_Points(const std::array<uint8_t, 9>& grid, int point_count, int32_t petrol_max,
                                          int32_t slope_m, int32_t offset_m, bool lpg_on);
// Adds the amount to every gas point of the map.
void CLB_Shift_Gas(int32_t amount_us);

// Cells of a layer in use: the controller's count, never more than the layer holds.
int Layer_Cells(int table_block_length);

// The shown copies take the layers (the link's program actions 84 and 85).
void CLB_Copy_MAP_Layer();
void CLB_Keep_MAP_Layer();
// The gas layer has just become empty while the chart still shows cells of it.
bool Gas_Layer_Emptied(int table_block_length);

} // namespace calibration
