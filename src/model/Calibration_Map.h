#pragma once
// The calibration map and the injector factors: what the calibration page edits, the car file
// keeps, and both protocols read from and write to the controller.
#include <array>
#include <cstdint>
#include <vector>

namespace calibration {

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
    int CLB_Idle_Point = 0;
    // The axis ends in microseconds, which the live gauges share.
    int32_t CLB_Petrol_Max = 20000;
    int32_t CLB_Gas_Max = 32000;
    // The top point sits at the petrol axis end.
    bool CLB_Top_At_Max = false;
    std::vector<int32_t> CLB_MAP_Gas_Layer;
    std::vector<int32_t> CLB_MAP_Petrol_Layer;
    // Each layer cell as it was when the chart last drew it: a cell that differs has sounded.
    std::array<int32_t, 32> CLB_MAP_Gas_Shown{};
    std::array<int32_t, 32> CLB_MAP_Petrol_Shown{};
};

struct Map_State {
    CLB_Map Map;
    // Per cylinder the gas injector factor × 128 (128 = 1.00).
    std::array<uint8_t, 8> ADJ_Factors{128, 128, 128, 128, 128, 128, 128, 128};
    // The chart's trace: per 10 µs of petrol time from 10 µs the gas time last seen there (0: none);
    // CLB_Trace_Count slots cover the petrol axis.
    std::array<int32_t, 2500> CLB_Trace_Buffer{};
    int32_t CLB_Trace_Count = 2000;
};

Map_State& map_state();
void reset_map_state();

// Slope 0 is 1.0; slope i the gas rise over the petrol rise from point i-1 (1.0 when the petrol
// times are equal).
void Compute_Map_Slopes(CLB_Map& map);

} // namespace calibration
