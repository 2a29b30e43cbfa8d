#pragma once
// Words and sensor codes as the controller carries them: pure value helpers that the model's limits
// and the link's codecs share.
#include <cstdint>

namespace comm {

// Two data bytes of a frame, high byte (p1) first.
struct Byte_Pair {
    uint8_t p1 = 0;
    uint8_t p2 = 0;
    bool operator==(const Byte_Pair&) const = default;
};

// Width of the sensor codes the controller reports (10 bits).
inline constexpr int32_t Sensor_Code_Max = 0x3FF;

Byte_Pair Split_Word(int32_t value);
int32_t Make_Word(uint8_t high, uint8_t low);
Byte_Pair Split_Half_Word(int32_t value);

// Pressure sensor scale: Pressure_1_Bar thousandths of a volt per bar, and the pressure factor of
// controllers with the emergency gas start.
struct Pressure_Scale {
    int32_t Pressure_1_Bar = 0;
    double Pressure_Factor = 1.0;
};
// Hundredths of a bar.
int32_t Pressure_From_Code(uint8_t high, uint8_t low, const Pressure_Scale& scale);
// scale 1: value in hundredths of a bar; scale 10: tenths. The result is a sensor code 0..0x3FF.
int32_t Code_From_Pressure(int32_t scale, int32_t value, const Pressure_Scale& pressure);
Byte_Pair Split_Pressure_Code(int32_t scale, int32_t value, const Pressure_Scale& pressure);

// The 128-based code of a percentage factor: the smallest code that shows p again, p x 32 / 25
// rounded up. Percentages outside 0..199 give a code clamped to 0..255, never a wrapped byte.
int32_t Min_Code_For_Percent(int32_t percent);

// x truncated towards zero into int32 (NaN gives 0, beyond the range the nearest end).
int32_t Trunc(double x);

} // namespace comm
