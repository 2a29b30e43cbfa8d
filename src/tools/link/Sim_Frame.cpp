/*
 * Builds the simulated controller reply byte by byte and works out the gas times it reports.
 * Slider values enter as words through Put; the gas temperature, pressure and lambda steps also
 * decode what they wrote and leave a correction in Factors. Complete then turns each petrol time
 * into a gas time through the map and those factors, so it has to run after the slider writes it
 * should reflect. Byte 6 is shared: it carries the top of the gas temperature code and two status
 * bits, which several methods update. The functions at the end step the petrol sweep and convert
 * text.
 */
#include "tools/link/Sim_Frame.h"

#include "core/Text_Helpers.h"
#include "link/Value_Codecs.h"
#include "model/Configuration_Class.h"

#include <algorithm>
#include <charconv>

namespace comm {

namespace {

// Where each cylinder's times sit in the frame.
constexpr std::array<size_t, Sim_Cylinders> Petrol_At = {20, 22, 24, 26, 38, 40};
constexpr std::array<size_t, Sim_Cylinders> Gas_At = {28, 30, 32, 34, 42, 44};

constexpr uint8_t Gas_Pressure_Bit = 0x40;  // byte 6
constexpr uint8_t Engine_Turning_Bit = 0x80;  // byte 6

void Set_Bit(uint8_t& b, uint8_t bit, bool on) { b = on ? uint8_t(b | bit) : uint8_t(b & ~bit); }

// These bits go into byte 4 beside the high part of the code written there. A code up to
// Sim_Code_Max fills only bits 0 and 1 of that byte, so the two don't collide.
uint8_t Work_State_Bits(uint8_t work_state)
{
    switch (work_state) {
    case 1: return 0x10;
    case 2: return 0x20;
    case 4: return 0x40;
    default: return 0;
    }
}

// A differential pressure (hundredths) above the gas-pressure threshold (tenths).
bool Above_Threshold(int32_t diff_hundredths, int32_t gp_pressure) { return int64_t(diff_hundredths) > int64_t(gp_pressure) * 10; }

} // namespace

Sim_Config Sim_Config_Of(const configuration::Configuration_Class& c, const Pressure_Scale& pressure)
{
    Sim_Config s;
    s.Sup_Temp_Gas = c.Sup_Temp_Gas;
    s.Inf_Temp_Gas = c.Inf_Temp_Gas;
    s.Sup_Diff_Press = c.Sup_Diff_Press;
    s.Inf_Diff_Press = c.Inf_Diff_Press;
    s.Sup_Coll_Press = c.Sup_Coll_Press;
    s.Inf_Coll_Press = c.Inf_Coll_Press;
    s.Sup_Lambda = c.Sup_Lambda;
    s.Inf_Lambda = c.Inf_Lambda;
    s.GP_Pressure = c.GP_Pressure;
    s.Sensor_OFF = c.Sensor_OFF != 0;
    s.Inject_Range = c.Inject_Range;
    s.Lambda_Divisor = c.Lambda_Divisor;
    s.Pressure = pressure;
    return s;
}

double Sim_Gas_Temp_Factor(int32_t temp_tenths, int32_t sup_temp_gas, int32_t inf_temp_gas)
{
    if (sup_temp_gas == 0)
        return 1.0;
    // Example: 300 tenths against a support of 50 with influence 10 gives (30 - 50) * 1.0 / 50 + 1
    // = 0.6.
    return (temp_tenths / 10.0 - sup_temp_gas) * (inf_temp_gas / 10.0) / sup_temp_gas + 1.0;
}

double Sim_Pressure_Factor(int32_t press_hundredths, int32_t support_tenths, int32_t influence)
{
    const double support = double(support_tenths) * 10.0;
    if (support == 0.0)
        return 1.0;
    // Example: pressure 80, support 10 tenths (100 hundredths) and influence 5 give (100 - 80) *
    // 0.5 / 100 + 1 = 1.1.
    return (support - press_hundredths) * (influence / 10.0) / support + 1.0;
}

double Sim_Lambda_Factor(int32_t lambda_hundredths, int32_t sup_lambda, int32_t inf_lambda)
{
    // Whole-number division: a Sup_Lambda of 250 gives 50, while 1 to 4 give 0 and so no
    // correction.
    const int32_t c = int32_t(int64_t(sup_lambda) * 2 / 10);
    if (c == 0)
        return 1.0;
    return double(c - int64_t(lambda_hundredths)) * (inf_lambda / 100.0) / c + 1.0;
}

int32_t Sim_Gas_Time(int32_t petrol_us, const calibration::CLB_Map& map, const Sim_Factors& f, bool sensor_off,
                     int32_t inject_range)
{
    // The clamp keeps i between 1 and 8 whatever count the map claims, so i - 1 is a valid index
    // too.
    const int count = std::clamp(map.CLB_Point_Count, 1, 8);
    size_t i = 1;
    // Stops at the first point not below the petrol time, or at the last one. With petrol points
    // 0, 2000, 4000 a time of 3000 stops at i = 2: the line starts at point 1 and uses slope 2.
    while (petrol_us > map.CLB_Petrol_Points[i] && int(i) < count)
        ++i;
    const double base =
        double(petrol_us - int64_t(map.CLB_Petrol_Points[i - 1])) * map.CLB_Slopes[i] + map.CLB_Gas_Points[i - 1];
    double g = base;
    // Sensor_OFF drops the temperature and both pressure corrections; lambda still applies.
    if (!sensor_off) {
        g *= f.Gas_Temp;
        g *= f.Pressure;
        g *= f.Manifold;
    }
    g *= f.Lambda;
    // Two bytes carry it, whatever range a damaged configuration claims.
    const int32_t limit = int32_t(std::clamp<int64_t>(int64_t(inject_range) * 1000, 0, 0xFFFF));
    return std::clamp(Trunc(g), 0, limit);
}

void Sim_Frame::Put(size_t at, int32_t word)
{
    // Both bytes are overwritten, so status bits kept in the high byte are lost and must be set
    // again after each Put.
    const Byte_Pair p = Split_Word(word);
    Bytes[at] = p.p1;
    Bytes[at + 1] = p.p2;
}

int32_t Sim_Frame::Petrol_Time(int cylinder) const { return Word(Petrol_At[size_t(cylinder - 1)]); }
int32_t Sim_Frame::Gas_Time(int cylinder) const { return Word(Gas_At[size_t(cylinder - 1)]); }

void Sim_Frame::Reset()
{
    Factors = {};
    Sweep_Rising = true;
}

void Sim_Frame::RPM(int32_t period)
{
    Put(2, period);
    Set_Bit(Bytes[6], Engine_Turning_Bit, period < Sim_RPM_Max);
}

void Sim_Frame::T_Vap(int32_t code, uint8_t work_state)
{
    Put(4, code);
    Bytes[4] |= Work_State_Bits(work_state);
}

void Sim_Frame::T_Gas(int32_t code, int32_t last_press_diff, const Sim_Config& c)
{
    Put(6, code);
    // Decoded before the status bits join the code in byte 6.
    const int32_t t = Temperature_From_Code(Bytes[6], Bytes[7]);
    Factors.Gas_Temp = Sim_Gas_Temp_Factor(t, c.Sup_Temp_Gas, c.Inf_Temp_Gas);
    Set_Bit(Bytes[6], Gas_Pressure_Bit, Above_Threshold(last_press_diff, c.GP_Pressure));
    // The Put above wiped the engine bit, so it is rebuilt from the period already in bytes 2-3.
    const int32_t period = Word(2);
    Set_Bit(Bytes[6], Engine_Turning_Bit, period > Sim_RPM_Min && period < Sim_RPM_Max);
}

void Sim_Frame::T_Inside(int32_t code) { Put(16, code); }

void Sim_Frame::Pressure(bool reducer, int32_t v, int32_t m, const Sim_Config& c)
{
    const size_t at = reducer ? 10 : 12;
    // With the manifold above the reducer there is no positive difference: the bit goes off and
    // both pressure factors keep their last values.
    if (m > v) {
        Set_Bit(Bytes[6], Gas_Pressure_Bit, false);
    } else {
        const Byte_Pair d = Split_Word(v - m);
        const int32_t diff = Pressure_From_Code(d.p1, d.p2, c.Pressure);
        // A GP_Pressure of 5 means 50 hundredths; a difference of exactly 50 still counts as
        // below, and Factors.Pressure stays as it was.
        if (!Above_Threshold(diff, c.GP_Pressure)) {
            Set_Bit(Bytes[6], Gas_Pressure_Bit, false);
        } else {
            Set_Bit(Bytes[6], Gas_Pressure_Bit, true);
            Factors.Pressure = Sim_Pressure_Factor(diff, c.Sup_Diff_Press, c.Inf_Diff_Press);
        }
        // The manifold pressure this slider puts in the frame, not the last decoded frame's: at
        // switch-on that frame still holds 0 and the factor would be far off until the next move.
        if (!reducer) {
            const Byte_Pair own = Split_Word(m);
            Factors.Manifold =
                Sim_Pressure_Factor(Pressure_From_Code(own.p1, own.p2, c.Pressure), c.Sup_Coll_Press, c.Inf_Coll_Press);
        }
    }
    Put(at, reducer ? v : m);
}

void Sim_Frame::Power(int32_t code) { Put(18, code); }

void Sim_Frame::Lambda(int32_t position, const Sim_Config& c)
{
    // The divisor has no car-file key and stays 0 until a lambda type is known.
    Put(14, position / std::max(c.Lambda_Divisor, 1));
    // Read back from the frame, so the factor follows the divided, whole-number code that is sent.
    const int32_t lambda = Lambda_From_Code(Bytes[14], Bytes[15]);
    Factors.Lambda = Sim_Lambda_Factor(lambda, c.Sup_Lambda, c.Inf_Lambda);
}

void Sim_Frame::Petrol(int cylinder, int32_t us)
{
    if (cylinder >= 1 && cylinder <= Sim_Cylinders)
        Put(Petrol_At[size_t(cylinder - 1)], us);
}

void Sim_Frame::Complete(uint8_t work_state, calibration::CLB_Map& map, const Sim_Config& c)
{
    // Sim_Gas_Time reads the slopes, so they are computed first; this writes into the caller's
    // map.
    calibration::Compute_Map_Slopes(map);
    for (int n = 1; n <= Sim_Cylinders; ++n) {
        const int32_t gas = work_state == 1 ? 0 : Sim_Gas_Time(Petrol_Time(n), map, Factors, c.Sensor_OFF, c.Inject_Range);
        Put(Gas_At[size_t(n - 1)], gas);
    }
    Bytes[8] |= 0xFC;
}

Sim_Sweep_Move Sim_Sweep_Next(int32_t position, int32_t step, bool back, bool rising)
{
    if (!back) {
        // With step 100, 19950 goes to 20000, and the next call returns 0.
        if (position >= Sim_Time_Max)
            return {0, rising};
        return {std::min(position + step, Sim_Time_Max), rising};
    }
    if (rising) {
        const int32_t p = std::min(position + step, Sim_Time_Max);
        // Reaching the top turns the direction for the next call; the way down turns it again at
        // 0.
        return {p, p < Sim_Time_Max};
    }
    const int32_t p = std::max(position - step, 0);
    return {p, p <= 0};
}

int32_t Sim_Edit_Value(const std::string& text, int32_t fallback)
{
    const size_t first = text.find_first_not_of(' ');
    const size_t last = text.find_last_not_of(' ');
    if (first == std::string::npos)
        return fallback;
    int64_t v = 0;
    const char* begin = text.data() + first;
    const char* end = text.data() + last + 1;
    // from_chars takes no leading plus, so it is skipped here: "+50" gives 50.
    if (*begin == '+')
        ++begin;
    // The whole trimmed text must be consumed: "50x" or a number too big for 64 bits gives the
    // fallback, while "5" is raised to 10.
    const auto [ptr, ec] = std::from_chars(begin, end, v);
    if (ec != std::errc() || ptr != end)
        return fallback;
    return int32_t(std::clamp<int64_t>(v, Sim_Edit_Min, Sim_Edit_Max));
}

std::string Sim_Readout(int32_t value, int scale_digits, int significant)
{
    std::string text = shell::Scaled_To_Str(value, scale_digits, scale_digits, significant);
    // Without a decimal point the zeros are significant (100 must not become 1), and with an
    // exponent the last digits belong to it.
    if (text.find('E') != std::string::npos || text.find('.') == std::string::npos)
        return text;
    while (text.back() == '0')
        text.pop_back();
    if (text.back() == '.')
        text.pop_back();
    return text == "-0" ? "0" : text;
}

} // namespace comm
