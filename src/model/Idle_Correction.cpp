/*
 * Turns the petrol times measured on gas and on petrol into one shift for the map.
 * Idle_Correction_Difference sums both lists and gives A less B; Move_Idle_Points asks
 * Idle_Correction_Offered before it adds that shift to the two points around the idle point.
 * Nothing is kept between calls.
 */
#include "model/Idle_Correction.h"

#include "core/Text_Helpers.h"

#include <cstdlib>

namespace calibration {

namespace {

int64_t Sum_Hundredths(const std::vector<std::string>& texts)
{
    int64_t sum = 0;
    for (const std::string& t : texts) {
        int error = 0;
        const int32_t v = shell::Str_To_Scaled_Int(t, 2, error);
        if (error == 0)
            sum += v;
    }
    return sum;
}

} // namespace

int32_t Idle_Correction_Difference(const std::vector<std::string>& petrol_on_gas_texts,
                                   const std::vector<std::string>& petrol_on_petrol_texts)
{
    const int64_t a = Sum_Hundredths(petrol_on_gas_texts);
    const int64_t b = Sum_Hundredths(petrol_on_petrol_texts);
    // Sums of 1250 and 1180 give 70; sums of 1250 and 100 give 0, as the limit itself does not
    // pass.
    if (a > 100 && b > 100)
        return static_cast<int32_t>(a - b);
    return 0;
}

bool Idle_Correction_Offered(const CLB_Map& map, int32_t d)
{
    const int count = map.CLB_Point_Count;
    const int i = map.CLB_Idle_Point;
    // Checked before g is indexed, so i - 1, i and count stay within 0..8.
    if (count < 1 || count > 8 || i < 1 || i > count)
        return false;
    const auto& g = map.CLB_Gas_Points;
    const int64_t top = g[count];
    // Widened to 64 bits before adding, so a large d cannot overflow and slip past the
    // comparisons.
    const int64_t low = int64_t(g[i - 1]) + d;
    const int64_t high = int64_t(g[i]) + d;
    // With i = 1 the lower point is point 0 itself, so only a positive d passes; with i = count
    // the upper one is the top point, so only a negative d does.
    return std::abs(int64_t(d)) > 5 && top > low && low > g[0] && top > high && high > 0;
}

bool Move_Idle_Points(CLB_Map& map, int32_t d)
{
    if (!Idle_Correction_Offered(map, d))
        return false;
    const int i = map.CLB_Idle_Point;
    map.CLB_Gas_Points[i] += d;
    map.CLB_Gas_Points[i - 1] += d;
    return true;
}

} // namespace calibration
