#pragma once
// The idle-run correction: the difference between the petrol times measured on gas and on petrol
// moves the two map points around the idle point by the same amount.
#include <cstdint>
#include <string>
#include <vector>

#include "model/Calibration_Map.h"

namespace calibration {

// The sum of the petrol means measured on gas (A) less the sum measured on petrol (B), in
// hundredths of a millisecond, each text read exactly to its hundredths; 0 unless both sums are
// above 1 ms. Unreadable texts count 0.
int32_t Idle_Correction_Difference(const std::vector<std::string>& petrol_on_gas_texts,
                                   const std::vector<std::string>& petrol_on_petrol_texts);

// Whether the two points i-1 and i (i = CLB_Idle_Point) may move by d: only for an idle point of
// the map (1 <= i <= CLB_Point_Count), a difference above 5, the moved points below the top point,
// the lower one above point 0 and the upper one above 0.
bool Idle_Correction_Offered(const CLB_Map& map, int32_t d);

// Points i-1 and i moved by d (added unchanged to the microsecond values); false, and the map
// untouched, when the correction is not offered.
bool Move_Idle_Points(CLB_Map& map, int32_t d);

} // namespace calibration
