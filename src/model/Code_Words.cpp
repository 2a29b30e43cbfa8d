/*
 * Converts between integers, byte pairs, sensor codes and pressures with functions that keep no
 * state. Pressure_From_Code turns a code into hundredths of a bar, and Code_From_Pressure searches
 * for the code that reads back as a given pressure. Both return 0 when the scale is not positive,
 * which also keeps them from dividing by zero.
 */
#include "model/Code_Words.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

namespace comm {

// The limits are tested before the cast, because converting a double outside the int32 range is
// undefined.
int32_t Trunc(double x) {
    if (!(x == x)) return 0;  // NaN
    if (x >= 2147483647.0) return 2147483647;
    if (x <= -2147483648.0) return INT32_MIN;
    return static_cast<int32_t>(x);
}

Byte_Pair Split_Word(int32_t value) {
    return {static_cast<uint8_t>((value >> 8) & 0xFF), static_cast<uint8_t>(value & 0xFF)};
}

int32_t Make_Word(uint8_t high, uint8_t low) { return (int32_t(high) << 8) | low; }

// The halving truncates towards zero: 7 is sent as 3.
Byte_Pair Split_Half_Word(int32_t value) { return Split_Word(value / 2); }

namespace {

int32_t Clamp_Code(int64_t code) { return static_cast<int32_t>(std::clamp<int64_t>(code, 0, Sensor_Code_Max)); }

double Codes_Per_Bar(const Pressure_Scale& s) { return s.Pressure_1_Bar * 0.2046 * s.Pressure_Factor; }

bool Usable(const Pressure_Scale& s) { return s.Pressure_1_Bar > 0 && s.Pressure_Factor > 0.0; }

// Hundredths of a bar for a code, divided by the caller's scale.
int32_t Pressure_Of(int32_t code, int32_t scale, const Pressure_Scale& s) {
    return Trunc(code * 100 / Codes_Per_Bar(s) + 0.5) / scale;
}

} // namespace

int32_t Pressure_From_Code(uint8_t high, uint8_t low, const Pressure_Scale& scale) {
    if ((high == 0 && low == 0) || !Usable(scale)) return 0;
    // The mask drops bits above the ten of a code. With Pressure_1_Bar 1315 and factor 1 there are
    // 269.049 codes per bar, so bytes 02h and 1Ah, code 538, give 199.96 and, rounded, 200.
    return Trunc((Make_Word(high, low) & Sensor_Code_Max) * 100 / Codes_Per_Bar(scale) + 0.5);
}

int32_t Code_From_Pressure(int32_t scale, int32_t value, const Pressure_Scale& pressure) {
    if (scale <= 0 || !Usable(pressure)) return 0;
    // The inverse formula only gives a starting point; truncation can leave it beside the code
    // that reads back as value, so the loop corrects it.
    int32_t code = Clamp_Code(Trunc(scale * value * 0.2046 * pressure.Pressure_1_Bar * pressure.Pressure_Factor / 100));
    int step_before = 0;
    // Each step moves by one code, so the walk cannot take longer than the code range.
    for (int guard = 0; guard <= Sensor_Code_Max + 1; ++guard) {
        const int32_t result = Pressure_Of(code, scale, pressure);
        if (result == value) return code;
        const int step = result < value ? 1 : -1;
        // The direction has turned, so value lies between two codes. At 50 codes per bar and scale
        // 1, value 3 starts at code 1, which reads 2; code 2 reads 4, both are 1 away, and the
        // lower code 1 is returned.
        if (step_before != 0 && step != step_before) {
            // No code gives the value exactly: take the nearer of the two codes around it.
            const int32_t other = code - step_before;
            const int32_t other_result = Pressure_Of(other, scale, pressure);
            const int64_t d_code = std::llabs(int64_t(result) - value);
            const int64_t d_other = std::llabs(int64_t(other_result) - value);
            if (d_other < d_code) return other;
            if (d_code < d_other) return code;
            return std::min(code, other);
        }
        const int32_t next = code + step;
        if (next < 0 || next > Sensor_Code_Max) return code;
        step_before = step;
        code = next;
    }
    return code;
}

Byte_Pair Split_Pressure_Code(int32_t scale, int32_t value, const Pressure_Scale& pressure) {
    return Split_Word(Code_From_Pressure(scale, value, pressure));
}

int32_t Min_Code_For_Percent(int32_t percent)
{
    if (percent <= 0)
        return 0;
    // Adding 24 makes the integer division round up: 33 gives 1080 / 25 = 43, while code 42 would
    // be only 32.8 percent.
    const int64_t code = (int64_t(percent) * 32 + 24) / 25;
    return code > 255 ? 255 : static_cast<int32_t>(code);
}

} // namespace comm
