/*
 * Converts controller bytes into engine speeds, voltages, coefficients and temperatures, and such
 * values back into bytes. Integer division drops fractions, so some conversions search or round to
 * let a value survive the trip. Temperatures go through one shared Temperature_Source: its table
 * is loaded on first use, and its two flags decide when a missing file is told and when the
 * controls are switched. Read_Code_Memory keeps the code a value came from, so that an unedited
 * value can go back unchanged.
 */
#include "link/Value_Codecs.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "core/Shell_State.h"
#include "core/Translate.h"
#include "link/Link_Events.h"
#include "link/Link_State.h"

namespace comm {

namespace {

int32_t Clamp_Code(int64_t code) { return static_cast<int32_t>(std::clamp<int64_t>(code, 0, Sensor_Code_Max)); }

uint8_t Clamp_Byte(int32_t v) { return static_cast<uint8_t>(std::clamp(v, 0, 255)); }

} // namespace

int32_t Make_Int24(uint8_t b2, uint8_t b1, uint8_t b0) { return (int32_t(b2) << 16) | (int32_t(b1) << 8) | b0; }

uint32_t Make_Int32(uint8_t b3, uint8_t b2, uint8_t b1, uint8_t b0) {
    return (uint32_t(b3) << 24) | (uint32_t(b2) << 16) | (uint32_t(b1) << 8) | b0;
}

std::array<uint8_t, 4> Split_Int32(uint32_t value) {
    return {uint8_t(value >> 24), uint8_t(value >> 16), uint8_t(value >> 8), uint8_t(value)};
}

Byte_Pair Split_RPM_Period(int32_t rpm) {
    if (rpm <= 0) return {0, 0};
    // Below 458 rpm the period no longer fits 16 bits; the longest one that reads as a speed stands
    // for them (FFFF reads as 0, an engine standing).
    return Split_Word(std::min<int32_t>(30000000 / rpm, 0xFFFE));
}

// The word 10000 gives 3000 rpm. Both 0 and 0xFFFF read as a standing engine, and the zero test
// also keeps the division defined. Words from 1 to 3749 would come out above 8000 rpm and are held
// at 8000, which 3750 gives exactly.
int32_t RPM_From_Period(uint8_t high, uint8_t low) {
    const int32_t w = Make_Word(high, low);
    if (w == 0 || w == 0xFFFF) return 0;
    if (w >= 3750) return 30000000 / w;
    return 8000;
}

int32_t Voltage_From_Code(uint8_t high, uint8_t low) { return (Make_Word(high, low) & Sensor_Code_Max) * 2; }

int32_t Lambda_From_Code(uint8_t high, uint8_t low) {
    if (high == 0 && low == 0) return 0;
    return (Make_Word(high, low) & Sensor_Code_Max) * 500 / 1023;
}

Byte_Pair Split_Lambda_Code(int32_t value) {
    return Split_Word(std::clamp<int64_t>(int64_t(value) * 1023 / 500, 0, Sensor_Code_Max));
}

int32_t Sensitivity_From_Code(uint8_t high, uint8_t low) {
    if (high == 0 && low == 0) return 0;
    return (Make_Word(high, low) & Sensor_Code_Max) * 2500 / 1023;
}

// Sensitivity_From_Code cuts the fraction, so the directly computed code can read back too low.
// The search steps up to the first code that reads at least the wanted value: 100 starts at code
// 40, which reads 97, and ends at 41, which reads 100.
Byte_Pair Split_Sensitivity_Code(int32_t rpm_sensitiv) {
    int32_t code = Clamp_Code(int64_t(rpm_sensitiv) * 1023 / 2500);
    // Past the top code nothing reads higher, so the search ends there.
    while (code < Sensor_Code_Max) {
        const Byte_Pair b = Split_Word(code);
        if (Sensitivity_From_Code(b.p1, b.p2) >= rpm_sensitiv) break;
        ++code;
    }
    return Split_Word(code);
}

Byte_Pair Split_RPM_Filter(int32_t rpm_filter) { return Split_Word(rpm_filter * 100 / 4); }

int32_t RPM_Filter_From_Code(uint8_t high, uint8_t low) { return Make_Word(high, low) * 4 / 100; }

Byte_Pair Split_Period_Percent(int32_t percent, int32_t inject_period) {
    return Split_Word(int32_t(int64_t(percent) * inject_period / 100));
}

// Rounds to the nearest percent to make up for the cut in Split_Period_Percent. With a period of
// 140, 33 % is sent as 46; here (9200 + 140) / 280 gives 33 again, where a plain division would
// give 32.
int32_t Period_Percent_From_Code(uint8_t high, uint8_t low, int32_t inject_period) {
    if (inject_period <= 0) return 0;
    const int64_t w = Make_Word(high, low);
    return int32_t((w * 200 + inject_period) / (2 * int64_t(inject_period)));
}

Byte_Pair Encode_Influence(int32_t influence, int32_t support, int32_t scale, int32_t firmware_version) {
    if (influence == 0 || support == 0) return {5, 0};
    // One byte holds magnitudes up to 0.99.
    const int32_t m = std::min<int32_t>(std::abs(std::clamp(influence, -1000000, 1000000)), 99);
    // Finds the smallest byte that reads back as m. For 99 the start, 12600, gives 98; the next
    // step, 12700, gives 99 and the byte 127. Steps of 100 are shorter than the divisor 128, so no
    // quotient is skipped and the loop ends. Magnitude 3 takes byte 4 and magnitude 4 takes byte
    // 6, so the 5 that means none is not hit.
    int32_t d = (m * 128 / 100) * 100;
    while (d / 128 != m) d += 100;
    int32_t p1 = d / 100;
    if (influence < 0) p1 += 0x80;
    if (firmware_version > 204 && p1 == 0) p1 = 5;
    if (p1 == 5) return {5, 0};
    // Influence 50 has the magnitude byte 64; with scale 32768 and support 100 this gives 64 * 256
    // / 100 = 163. The low byte alone is sent, so influence and support have to be matched before
    // they get here.
    const int32_t p2 = ((p1 & 0x7F) * (scale / 128)) / support;
    return {uint8_t(p1), uint8_t(p2 & 0xFF)};
}

int32_t Influence_From_Byte(uint8_t b) {
    if (b == 5) return 0;
    return Trunc(b / 128.0 * 100);
}

int32_t Signed_Influence_From_Byte(uint8_t b) {
    if (b == 5) return 0;
    const int32_t m = Trunc((b & 0x7F) / 128.0 * 100);
    return (b & 0x80) ? -m : m;
}

// The added 0.005 rounds to the nearest hundredth, since Encode_Lambda_Influence cuts: 33 is sent
// as 42, which is 32.8 hundredths and would otherwise read as 32.
int32_t Lambda_Influence_From_Byte(uint8_t b) {
    if (b == 5) return 0;
    return Trunc((b / 128.0 + 0.005) * 100);
}

Byte_Pair Encode_Lambda_Influence(int32_t inf_lambda, int32_t sup_lambda, int32_t lambda_divisor,
                                  bool offset_type, int32_t firmware_version) {
    int32_t p1 = Clamp_Byte(Trunc(inf_lambda / 100.0 * 128));
    if (p1 == 0 && firmware_version >= 205) p1 = 5;
    int32_t p2 = 0;
    const int32_t support = lambda_divisor != 0 ? (sup_lambda + (offset_type ? 40 : 0)) / lambda_divisor : 0;
    // A support below the divisor would divide by zero; there is nothing to scale then.
    if (support != 0) p2 = Trunc((double(inf_lambda) * 32768) / (support * 204.6));
    return {uint8_t(p1), uint8_t(p2 & 0xFF)};
}

std::string Inject_Frequency_Text(int32_t inject_period, int32_t firmware_version) {
    if (inject_period == 0) return "0";
    const double f = (firmware_version >= 400 ? 16000.0 : 2000.0) / inject_period;
    // Four significant digits, never in exponent form.
    const double a = std::fabs(f);
    // 114.29 has 3 digits before the point and gets one decimal; 0.05 counts as -1 and gets five,
    // so leading zeros do not use up significant digits.
    const int digits_before = int(std::floor(std::log10(a))) + 1;
    const int decimals = std::clamp(4 - digits_before, 0, 12);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, f);
    // A rounding carry (999.96 -> 1000.0) adds a digit before the point.
    std::string text = buf;
    const auto dot = text.find('.');
    if (dot != std::string::npos) {
        // Rounding up to the next power of ten leaves one decimal too many.
        const double shown = std::fabs(std::strtod(text.c_str(), nullptr));
        if (decimals > 0 && int(std::floor(std::log10(shown))) + 1 > digits_before) {
            std::snprintf(buf, sizeof buf, "%.*f", decimals - 1, f);
            text = buf;
        }
    }
    // Zeros are stripped after a point, 20.00 becoming 20; a whole number such as 16000 must keep
    // its own.
    if (text.find('.') != std::string::npos) {
        while (text.back() == '0') text.pop_back();
        if (text.back() == '.') text.pop_back();
    }
    if (text == "-0") text = "0";
    return text;
}

int32_t Inject_Duty_From_Percent(int32_t percent, int32_t inject_period, int32_t firmware_version) {
    const int32_t duty = int32_t(int64_t(percent) * inject_period / 100);
    return firmware_version < 400 ? duty * 4 : duty;
}

// Below firmware 400 the stored duty is four times as large, so it is divided by 4 first: 280
// against a period of 140 is 70, or 50 %.
int32_t Inject_Duty_Percent(int32_t inject_duty, int32_t inject_period, int32_t firmware_version) {
    if (inject_period == 0) return 0;
    if (firmware_version >= 400) return int32_t(int64_t(inject_duty) * 100 / inject_period);
    return int32_t(int64_t(inject_duty / 4) * 100 / inject_period);
}

// ---- Temperature table ----

// A folder of that name, or a file without one whole value, holds no table: it is not opened,
// like a missing file, rather than read as a table of no temperatures.
bool Temperature_Table::Load_File(const std::string& path) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) return false;
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::vector<char> bytes;
    bytes.resize(Max_Values * 2);
    in.read(bytes.data(), std::streamsize(bytes.size()));
    // A file shorter than the buffer puts the stream into its fail state, which is normal here;
    // gcount tells how much arrived. The loop below leaves out an odd last byte.
    const size_t got = size_t(in.gcount());
    std::vector<int16_t> values;
    values.reserve(got / 2);
    for (size_t i = 0; i + 1 < got; i += 2)
        values.push_back(int16_t(uint16_t(uint8_t(bytes[i])) | uint16_t(uint8_t(bytes[i + 1])) << 8));
    // Leaving before Set_Values means that a failed load keeps an earlier table as it was.
    if (values.empty()) return false;
    Set_Values(std::move(values));
    return true;
}

void Temperature_Table::Set_Values(std::vector<int16_t> values) {
    if (values.size() > Max_Values) values.resize(Max_Values);
    values_ = std::move(values);
    loaded_ = true;
}

void Temperature_Table::Clear() {
    values_.clear();
    loaded_ = false;
}

std::optional<int32_t> Temperature_Table::Value_At(int32_t code) const {
    if (code < 0 || size_t(code) >= values_.size()) return std::nullopt;
    return values_[size_t(code)];
}

std::optional<int32_t> Temperature_Table::Nearest_Code(int32_t tenths) const {
    if (values_.empty()) return std::nullopt;
    const int64_t target = tenths;
    size_t i = 0;
    while (i + 1 < values_.size() && std::llabs(values_[i + 1] - target) <= std::llabs(values_[i] - target)) ++i;
    return int32_t(i);
}

std::optional<int32_t> Temperature_Table::Code_For_Degrees(int32_t degrees) const
{
    const int64_t target = int64_t(degrees) * 10;
    const auto nearest = Nearest_Code(int32_t(std::clamp<int64_t>(target, INT32_MIN, INT32_MAX)));
    // With neighbouring values 199 and 208, 20 degrees aims at 200 and finds 199, which reads as
    // 19. The scan below then goes over the whole table and picks 208, which reads as 20.
    if (!nearest || values_[size_t(*nearest)] / 10 == degrees)
        return nearest;
    std::optional<int32_t> best;
    for (size_t i = 0; i < values_.size(); ++i) {
        if (values_[i] / 10 != degrees)
            continue;
        if (!best || std::llabs(values_[i] - target) <= std::llabs(values_[size_t(*best)] - target))
            best = int32_t(i);
    }
    return best ? best : nearest;
}

Temperature_Source& temperature_source() { return state().Temperature; }

void reset_temperature_source() { state().Temperature = Temperature_Source{}; }

namespace {

std::string Temperature_Table_Path() {
    const Temperature_Source& s = temperature_source();
    const auto& sh = shell::state();
    return !s.File_Path.empty() ? s.File_Path : sh.Start_Folder + "/" + sh.Temperature_File_Name;
}

void Tell_Temperature_Table_Missing() {
    const auto& sh = shell::state();
    shell::Show_Warning(sh.Temperature_File_Name + " " + shell::Translate_For_File("Error_File_not_found") + " " +
                        shell::Translate_For_File("Error_Temperature"));
}

} // namespace

// A failed load is tried again on each call, but the warning and the switch-off signal come on the
// change from present to missing, which Temperature_File_OK remembers. A later success sends the
// enabling signal the same way. The flag starts at 1, so a first load that succeeds sends nothing.
bool Ensure_Temperature_Table() {
    Temperature_Source& s = temperature_source();
    if (s.Table.Loaded()) return true;
    if (s.Table.Load_File(Temperature_Table_Path())) {
        s.Missing_Told = 0;
        if (!s.Temperature_File_OK) {
            s.Temperature_File_OK = 1;
            Q_EMIT link_events().Vaporizer_Temp_Enabled(true);
        }
        return true;
    }
    if (s.Temperature_File_OK) {
        if (!s.Missing_Told) Tell_Temperature_Table_Missing();
        s.Missing_Told = 0;
        Q_EMIT link_events().Vaporizer_Temp_Enabled(false);
        s.Temperature_File_OK = 0;
    }
    return false;
}

void Check_Temperature_Table_Ahead() {
    Temperature_Source& s = temperature_source();
    if (s.Table.Loaded() || !s.Temperature_File_OK || s.Missing_Told) return;
    if (s.Table.Load_File(Temperature_Table_Path())) return;
    Tell_Temperature_Table_Missing();
    // Temperature_File_OK stays set, so the first real use still sends the switch-off signal, but
    // without a second box.
    s.Missing_Told = 1;
}

int32_t Temperature_From_Code(uint8_t high, uint8_t low) {
    if (!Ensure_Temperature_Table()) return 0;
    return temperature_source().Table.Value_At(Make_Word(high, low) & Sensor_Code_Max).value_or(0);
}

std::optional<Byte_Pair> Code_From_Temperature(int32_t degrees) {
    if (!Ensure_Temperature_Table()) return std::nullopt;
    const auto code = temperature_source().Table.Code_For_Degrees(degrees);
    if (!code) return std::nullopt;
    return Split_Word(*code);
}

// The key is stored as a pointer, not as text, so it has to outlive the entry. Kept does not
// compare the support; a caller to whom a changed one matters must look at Supports.
void Read_Code_Memory::Keep(uint8_t place, const char* key, int32_t value, uint16_t code, int32_t support)
{
    Codes[place] = code;
    Keys[place] = key;
    Values[place] = value;
    Supports[place] = support;
}

// Keys are compared by text, so equal names at different addresses match. Forget leaves key and
// value in place; the negative code alone marks an empty place.
std::optional<Byte_Pair> Read_Code_Memory::Kept(uint8_t place, const char* key, int32_t value) const
{
    if (Codes[place] < 0 || !key || !Keys[place] || std::strcmp(Keys[place], key) != 0 || Values[place] != value)
        return std::nullopt;
    return Split_Word(Codes[place]);
}

} // namespace comm
