#pragma once
// A configuration with a distinct value in every field the older generation's configuration
// frames carry, and its bytes worked out by hand: the two bytes of each write frame "A".."_" and
// the configuration block as a controller from firmware 4.00 sends it. With a temperature table
// whose code i reads i - 400 tenths of a degree, a sensor scale of 1315 for 1 bar and a pressure
// factor of 1.0. Nothing here is computed by the program's encoders.
#include "model/Configuration_Class.h"

#include <array>
#include <cstdint>

namespace test_support {

// Sets the fields carried by the letters "A".."_" (and the lambda divisor the lambda type gives).
void Set_Distinct_Block_Configuration(configuration::Configuration_Class& c);

// p1, p2 of letters "A".."_", in letter order (the block below firmware 4.00 is these bytes in
// this order).
extern const std::array<std::array<uint8_t, 2>, 31> Distinct_Block_Letters;

// The 62 data bytes of the configuration block from firmware 4.00: every 16-bit field low byte
// first, one-byte fields as they are.
extern const std::array<uint8_t, 62> Distinct_Block_From_400;

} // namespace test_support
