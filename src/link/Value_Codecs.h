#pragma once
// Conversions between the controller's codes and the program's units. Everything here is free of
// side effects except the temperature lookups, which read the temperature table file. Words, the
// half word and the pressure codes are in model/Code_Words.h, which the limits share.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "model/Code_Words.h"

namespace comm {

int32_t Make_Int24(uint8_t b2, uint8_t b1, uint8_t b0);
uint32_t Make_Int32(uint8_t b3, uint8_t b2, uint8_t b1, uint8_t b0);
std::array<uint8_t, 4> Split_Int32(uint32_t value);

// Engine speed travels as the ignition period 30000000 / RPM.
Byte_Pair Split_RPM_Period(int32_t rpm);
int32_t RPM_From_Period(uint8_t high, uint8_t low);

int32_t Voltage_From_Code(uint8_t high, uint8_t low);
int32_t Lambda_From_Code(uint8_t high, uint8_t low);
Byte_Pair Split_Lambda_Code(int32_t value);
int32_t Sensitivity_From_Code(uint8_t high, uint8_t low);
Byte_Pair Split_Sensitivity_Code(int32_t rpm_sensitiv);
Byte_Pair Split_RPM_Filter(int32_t rpm_filter);
int32_t RPM_Filter_From_Code(uint8_t high, uint8_t low);
Byte_Pair Split_Period_Percent(int32_t percent, int32_t inject_period);
int32_t Period_Percent_From_Code(uint8_t high, uint8_t low, int32_t inject_period);

// Influence coefficients (hundredths, signed) as one byte: magnitude * 1.28, sign in bit 7, 5 = none.
// support is the support code or value; scale 32768 for pressures, 4096 for the gas temperature.
Byte_Pair Encode_Influence(int32_t influence, int32_t support, int32_t scale, int32_t firmware_version);
int32_t Influence_From_Byte(uint8_t b);
int32_t Signed_Influence_From_Byte(uint8_t b);
int32_t Lambda_Influence_From_Byte(uint8_t b);

// The "Q" frame: lambda influence and its scaled support.
Byte_Pair Encode_Lambda_Influence(int32_t inf_lambda, int32_t sup_lambda, int32_t lambda_divisor,
                                  bool offset_type, int32_t firmware_version);

std::string Inject_Frequency_Text(int32_t inject_period, int32_t firmware_version);
int32_t Inject_Duty_From_Percent(int32_t percent, int32_t inject_period, int32_t firmware_version);
int32_t Inject_Duty_Percent(int32_t inject_duty, int32_t inject_period, int32_t firmware_version);

// Temperature table: value i is the temperature in tenths of a degree for sensor code i.
class Temperature_Table {
public:
    static constexpr size_t Max_Values = 1024;

    // Reads up to 1024 signed 16-bit values, low byte first. False when the file cannot be read.
    bool Load_File(const std::string& path);
    void Set_Values(std::vector<int16_t> values);
    void Clear();
    bool Loaded() const { return loaded_; }
    const std::vector<int16_t>& Values() const { return values_; }

    // The value for a code, when the table holds it.
    std::optional<int32_t> Value_At(int32_t code) const;
    // Walks from code 0 while the next value is not farther from the target: the nearest code of a
    // rising table, the higher of two equally near ones.
    std::optional<int32_t> Nearest_Code(int32_t tenths) const;
    // The code to send for whole degrees: the nearest code, unless that reads back as another
    // degree (a reading cuts the tenths toward zero); then the nearest of the codes that read back
    // as these degrees, where there are any.
    std::optional<int32_t> Code_For_Degrees(int32_t degrees) const;

private:
    std::vector<int16_t> values_;
    bool loaded_ = false;
};

// The program's temperature table. A missing file is told once in a warning box; the
// vaporizer-temperature controls follow the file through Link_Events.
struct Temperature_Source {
    Temperature_Table Table;
    std::string File_Path;          // empty: the start folder and Temperature_File_Name
    uint8_t Temperature_File_OK = 1;
    // The missing file was told already, before its first use: that use only switches off.
    uint8_t Missing_Told = 0;
};
Temperature_Source& temperature_source();
void reset_temperature_source();

// Looks the table up, loading the file when it is not loaded yet; reports a missing file once.
bool Ensure_Temperature_Table();
// Loads the table ahead of its first use, or tells at once that its file is missing; the first
// use then does not tell it again.
void Check_Temperature_Table_Ahead();
// Tenths of a degree; 0 when the table is missing or does not reach the code.
int32_t Temperature_From_Code(uint8_t high, uint8_t low);
// The code of a temperature in degrees; nothing when the table is missing.
std::optional<Byte_Pair> Code_From_Temperature(int32_t degrees);

// The two bytes last read per place (as p1 << 8 | p2 of the write frame, -1 for none) beside the
// value they were read as. Several codes read as one value (engine-speed periods, temperatures,
// pressures, influences), so a value the fitter left alone goes back as the code it came as; an
// edited one is coded afresh. The codes also go back when a value cannot be coded (missing
// temperature table).
struct Read_Code_Memory {
    std::array<int32_t, 256> Codes;
    std::array<const char*, 256> Keys{};   // the field the code was read into
    std::array<int32_t, 256> Values{};     // what it was read as
    std::array<int32_t, 256> Supports{};   // what the second byte was scaled by
    Read_Code_Memory() { Codes.fill(-1); }

    void Keep(uint8_t place, const char* key, int32_t value, uint16_t code, int32_t support = 0);
    void Forget(uint8_t place) { Codes[place] = -1; }
    // The code the field was read from, while the field still holds what it was read as.
    std::optional<Byte_Pair> Kept(uint8_t place, const char* key, int32_t value) const;
};

} // namespace comm
