#include "model/Calibration_Map.h"
#include "core/Program_Global.h"

#include <algorithm>
#include <cmath>

namespace calibration {

Map_State& map_state() { return shell::Program_Global<Map_State>(); }
void reset_map_state() { shell::Program_Global<Map_State>() = Map_State{}; }

void Compute_Map_Slopes(CLB_Map& map)
{
    map.CLB_Slopes[0] = 1.0;
    for (int i = 1; i <= std::min(map.CLB_Point_Count, 8); ++i) {
        const int32_t dp = map.CLB_Petrol_Points[size_t(i)] - map.CLB_Petrol_Points[size_t(i - 1)];
        map.CLB_Slopes[size_t(i)] =
            dp == 0 ? 1.0
                    : std::fabs(double(map.CLB_Gas_Points[size_t(i)] - map.CLB_Gas_Points[size_t(i - 1)])) / dp;
    }
}

} // namespace calibration
