/*
 * Converts the corrector's settings to three configuration words and back, and supplies the rules,
 * texts and drawings its window needs. The top two bits of U select the mode, and the mode decides
 * what H and L mean: high and low times in emulation, zone limits with values in correction.
 * Decoding writes over an existing setting, so whatever the words do not carry stays as the
 * controls had it. The trace and the period measurement each keep their own state and are fed one
 * live sample at a time.
 */
#include "tools/calibration/Lambda_Corrector.h"

#include <algorithm>
#include <cstdlib>

namespace calibration {

namespace {

constexpr uint32_t Mode_Mask = 0xC000;
constexpr uint32_t Value_Bits = 0x1FF;
constexpr uint32_t Positive_Bit = 0x200;
constexpr uint32_t Gas_Bit = 0x1000;
constexpr uint32_t Petrol_Bit = 0x2000;

// A value travels divided by 32 in bits 8-0, its sign in bit 9 (set: positive).
uint32_t With_Value(uint32_t word, int value)
{
    // 320 becomes 10 with bit 9 set, 0x20A; -320 becomes 10 alone. The division cuts, so 31
    // travels as 0, and the maximum 16000 gives 500, which fits the nine bits. The sign bit is set
    // here but not cleared, so the word passed in must have it clear.
    word = (word & ~Value_Bits) | (uint32_t(std::abs(value / 32)) & Value_Bits);
    if (value > 0)
        word |= Positive_Bit;
    return word;
}

int Value_Of(uint32_t word)
{
    const int m = int(word & Value_Bits);
    // Magnitude 0 is plain zero whatever the sign bit says. The largest magnitude, 511, would give
    // 16352 and is cut to 16000.
    if (m == 0)
        return 0;
    const int v = std::min(m * 32, Lambda_Value_Max);
    return (word & Positive_Bit) ? v : -v;
}

} // namespace

Lambda_Words Encode_Lambda_Words(const Lambda_Setting& s)
{
    uint32_t u = 0, h = 0, l = 0;
    if (s.Mode == Lambda_Mode::Emulation) {
        u = 0x4000;
        h = uint32_t(s.Period * s.Duty / 100);
        // The low time is the remainder, so H and L add up to the exact period and decoding can
        // recover it by summing.
        l = uint32_t(s.Period) - h;
    } else if (s.Mode == Lambda_Mode::Correction) {
        u = 0xC000;
        h = uint32_t(s.Limit_1) << 10;
        l = uint32_t(s.Limit_2) << 10;
        u = With_Value(u, s.Value[0]);
        h = With_Value(h, s.Value[1]);
        l = With_Value(l, s.Value[2]);
        if (s.Same) {
            // One value for all loads: mode 10, and bit 11 repeats the sign.
            h = 0;
            l = 0;
            // The mask clears bits 14, 11 and 10, turning mode 11 into 10. A value of 320 goes
            // from 0xC20A to 0x820A, and with the repeated sign to 0x8A0A.
            u &= 0xB3FF;
            if (u & Positive_Bit)
                u |= 0x800;
        }
    }
    if (s.Mode == Lambda_Mode::Translation) {
        u = 0;
    } else {
        u = (u & ~(Gas_Bit | Petrol_Bit)) | (s.Gas ? Gas_Bit : 0) | (s.Petrol ? Petrol_Bit : 0);
    }
    return {uint16_t(u), uint16_t(h), uint16_t(l)};
}

Lambda_Mode Lambda_Mode_Of(uint16_t u)
{
    switch (u & Mode_Mask) {
    case 0x0000: return Lambda_Mode::Translation;
    case 0x4000: return Lambda_Mode::Emulation;
    // Modes 10 and 11 are both correction; Decode_Lambda_Words tells them apart to set Same.
    default: return Lambda_Mode::Correction;
    }
}

const char* Lambda_Mode_Key(uint16_t mode_bits)
{
    switch (Lambda_Mode_Of(mode_bits)) {
    case Lambda_Mode::Translation: return "Button_CFG_Lambda_Translation";
    case Lambda_Mode::Emulation: return "Button_CFG_Lambda_Emulation";
    default: return "Button_CFG_Lambda_Correction";
    }
}

void Decode_Lambda_Words(const Lambda_Words& w, Lambda_Setting& s)
{
    s.Mode = Lambda_Mode_Of(w.U);
    if (s.Mode == Lambda_Mode::Emulation) {
        const int period = int(w.H) + int(w.L);
        // A pair summing to 0 says nothing: the controls keep what they hold.
        // The duty is rounded up: the smallest duty whose high time is H, so that words read from
        // the controller go back unchanged (cut down, 2 ms of 30 ms would come back as 1 ms).
        if (period > 0) {
            s.Duty = std::clamp((int(w.H) * 100 + period - 1) / period, Lambda_Duty_Min, Lambda_Duty_Max);
            s.Period = std::clamp(period, Lambda_Period_Min, Lambda_Period_Max);
        }
    } else if (s.Mode == Lambda_Mode::Correction) {
        if ((w.U & Mode_Mask) == 0x8000) {
            // With one value for all loads H and L carry no limits, so the limits in the setting
            // stay untouched.
            s.Same = true;
            s.Value[0] = Value_Of(w.U);
            s.Value[1] = s.Value[2] = s.Value[0];
        } else {
            s.Same = false;
            s.Limit_1 = std::clamp(int((w.H & 0xFC00) >> 10), Lambda_Limit_1_Min, Lambda_Limit_1_Max);
            s.Limit_2 = std::clamp(int((w.L & 0xFC00) >> 10), Lambda_Limit_2_Min, Lambda_Limit_2_Max);
            s.Value = {Value_Of(w.U), Value_Of(w.H), Value_Of(w.L)};
        }
    }
    // The work boxes are disabled in translation and keep their ticks there.
    if (s.Mode != Lambda_Mode::Translation) {
        if (w.U & Gas_Bit) {
            s.Gas = true;
            s.Petrol = (w.U & Petrol_Bit) != 0;
        } else {
            // Without the gas bit petrol is ticked even if its own bit is clear, so decoding
            // cannot leave both boxes empty.
            s.Petrol = true;
            s.Gas = false;
        }
    }
}

int Lambda_Value_Step(int value)
{
    return std::abs(value) < 100 ? Lambda_Factor_Step_Small : Lambda_Factor_Step_Large;
}

int Lambda_Make_Rich(int value) { return std::abs(value); }
int Lambda_Make_Lean(int value) { return -std::abs(value); }
int Lambda_Max(int value) { return value >= 0 ? Lambda_Value_Max : -Lambda_Value_Max; }

bool Lambda_Limit_1_Changed(Lambda_Setting& s)
{
    // The limits have different units: 63 tenths count as 6 whole milliseconds, so Limit_2 must be
    // at least 7. The call back into the other rule finds the order restored and returns at once,
    // which ends the recursion.
    if (s.Limit_1 / 10 < s.Limit_2)
        return false;
    s.Limit_2 = s.Limit_1 / 10 + 1;
    Lambda_Limit_2_Changed(s);
    return true;
}

bool Lambda_Limit_2_Changed(Lambda_Setting& s)
{
    if (s.Limit_1 / 10 < s.Limit_2)
        return false;
    // With Limit_2 at 4, a Limit_1 of 45 falls to 30. The smallest Limit_2, 2, gives 10, still
    // within Limit_1's range.
    s.Limit_1 = s.Limit_2 * 10 - 10;
    Lambda_Limit_1_Changed(s);
    return true;
}

std::string Lambda_Scaled_Text(int64_t value, int decimals)
{
    int64_t unit = 1;
    for (int i = 0; i < decimals; ++i)
        unit *= 10;
    const bool negative = value < 0;
    const uint64_t a = uint64_t(negative ? -value : value);
    std::string out = (negative ? "-" : "") + std::to_string(a / uint64_t(unit));
    std::string fraction = std::to_string(a % uint64_t(unit));
    // The fraction needs its leading zeros before the trailing ones are cut: 1205 with two
    // decimals has the remainder 5, padded to "05", giving "12.05".
    fraction.insert(0, size_t(decimals) - fraction.size(), '0');
    while (!fraction.empty() && fraction.back() == '0')
        fraction.pop_back();
    if (!fraction.empty())
        out += "." + fraction;
    return out;
}

std::string Lambda_Tenths_Text(int tenths) { return Lambda_Scaled_Text(tenths, 1); }

std::string Lambda_Value_Text(int value)
{
    if (value == 0)
        return "0";
    return value > 0 ? "+" + std::to_string(value) : std::to_string(value);
}

bool Lambda_Trace::Set_Scan(int samples, int width, int height, int lambda_divisor)
{
    // A scan of n samples keeps n + 1 points, from x = 0 to the full width, so the ring of 501
    // allows 500 at most.
    samples = std::clamp(samples, 1, Ring_Size - 1);
    if (samples == Samples_)
        return false;
    Samples_ = samples;
    Width_ = width;
    Height_ = height;
    // The image spans the lambda type's voltage range; a divisor of 0 (from a file) counts as 1.
    const int divisor = lambda_divisor > 0 ? lambda_divisor : 1;
    const int span = std::max(1, 500 / divisor);
    // Two pixels stay free at top and bottom. With height 104 and divisor 1 the scale is 0.2, so 0
    // lands on row 102 and 500 on row 2.
    Scale_ = double(height - 4) / span;
    Step_ = double(width) / samples;
    In_.fill(0);
    Out_.fill(0);
    Newest_ = -1;
    return true;
}

int Lambda_Trace::Row(int32_t value) const { return Height_ - int(value * Scale_) - 2; }

void Lambda_Trace::Add(int32_t live_lambda, int32_t live_output)
{
    if (Samples_ <= 0)
        return;
    // Once points 0 to Samples_ are filled, both rings move one place left and the new sample
    // takes the last place. Until then Newest_ just grows.
    if (Newest_ + 1 > Samples_) {
        std::copy(In_.begin() + 1, In_.begin() + Samples_ + 1, In_.begin());
        std::copy(Out_.begin() + 1, Out_.begin() + Samples_ + 1, Out_.begin());
    } else {
        ++Newest_;
    }
    In_[size_t(Newest_)] = Row(live_lambda);
    Out_[size_t(Newest_)] = Row(live_output);
}

std::vector<int> Lambda_Trace::Rows(const std::array<int, Ring_Size>& ring) const
{
    return std::vector<int>(ring.begin(), ring.begin() + (Newest_ + 1));
}

std::optional<int32_t> Lambda_Period::Sample(int32_t live_lambda)
{
    // Falling to 0.4 V or below rearms the detection; further high samples after a rise return
    // nothing. The count is only restarted here, not advanced.
    if (live_lambda <= 40) {
        Signal_High = false;
        return std::nullopt;
    }
    if (Signal_High)
        return std::nullopt;
    const int32_t ticks = Ticks;
    Ticks = 1;
    Signal_High = true;
    return ticks;
}

std::vector<Lambda_Point> Lambda_Emulation_Wave(int width, int height, int period, int duty)
{
    std::vector<Lambda_Point> out;
    const int room = width - 10;
    if (room <= 0 || period <= 0)
        return out;
    // As many periods as the 4-second window holds, fewer until every width is a pixel or more;
    // never fewer than one.
    int n = std::max(1, 4000 * 4 / period);
    int a = 0, b = 0;
    // At width 410, period 500 and duty 5 the search starts with 32 periods of 12 pixels, whose
    // high part rounds to 0. It goes down to 20 periods of 20 pixels, where the high part is 1.
    for (;; --n) {
        a = room / n;
        b = a * duty / 100;
        if ((a != 0 && b != 0 && a - b != 0) || n == 1)
            break;
    }
    if (a == 0)
        return out;
    const int top = 5, bottom = height - 5;
    int x = 5;
    out.push_back({x, bottom});
    // The loop fills the room instead of counting to n, so pixels lost in rounding can hold a
    // further period. Each period adds four corners and ends where the next begins.
    while (x + a <= 5 + room) {
        out.push_back({x, top});
        x += b;
        out.push_back({x, top});
        out.push_back({x, bottom});
        x += a - b;
        out.push_back({x, bottom});
    }
    return out;
}

} // namespace calibration
