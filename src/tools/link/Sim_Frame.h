#pragma once
// The simulated controller: a live reply of the 1.60 generation (words high byte first) that the
// simulator's sliders write into, with the gas times computed from the petrol times through the
// calibration map and the configured corrections. Nothing here touches the port or a window.
#include "model/Calibration_Map.h"
#include "model/Code_Words.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace configuration { class Configuration_Class; }

namespace comm {

inline constexpr size_t Sim_Frame_Size = 150;

// Slider ranges and start positions.
inline constexpr int32_t Sim_RPM_Min = 3750;
inline constexpr int32_t Sim_RPM_Max = 65535;
inline constexpr int32_t Sim_RPM_Start = 10000;
inline constexpr int32_t Sim_Code_Max = 1023;
inline constexpr int32_t Sim_T_Inside_Start = 520;
inline constexpr int32_t Sim_Power_Start = 600;
inline constexpr int32_t Sim_Lambda_Start = 512;
inline constexpr int32_t Sim_Time_Max = 20000;
// The sweep's pace (ms) and step (µs), each 10..1000 in steps of 10.
inline constexpr int32_t Sim_Edit_Min = 10;
inline constexpr int32_t Sim_Edit_Max = 1000;
inline constexpr int32_t Sim_Speed_Start = 50;
inline constexpr int32_t Sim_Step_Start = 100;
inline constexpr int Sim_Cylinders = 6;

// What the simulator reads of the configuration.
struct Sim_Config {
    int32_t Sup_Temp_Gas = 0;
    int32_t Inf_Temp_Gas = 0;
    int32_t Sup_Diff_Press = 0;
    int32_t Inf_Diff_Press = 0;
    int32_t Sup_Coll_Press = 0;
    int32_t Inf_Coll_Press = 0;
    int32_t Sup_Lambda = 0;
    int32_t Inf_Lambda = 0;
    int32_t GP_Pressure = 0;
    bool Sensor_OFF = false;
    int32_t Inject_Range = 0;
    int32_t Lambda_Divisor = 0;
    Pressure_Scale Pressure;
};
Sim_Config Sim_Config_Of(const configuration::Configuration_Class& c, const Pressure_Scale& pressure);

struct Sim_Factors {
    double Gas_Temp = 1.0;
    double Pressure = 1.0;
    double Manifold = 1.0;
    double Lambda = 1.0;
};

// The corrections. A support of 0 would divide by zero: the factor is then 1.0, no correction.
// Gas temperature in tenths of a degree against its support in degrees.
double Sim_Gas_Temp_Factor(int32_t temp_tenths, int32_t sup_temp_gas, int32_t inf_temp_gas);
// A pressure in hundredths of a bar against its support in tenths.
double Sim_Pressure_Factor(int32_t press_hundredths, int32_t support_tenths, int32_t influence);
// Lambda in hundredths of a volt; the support counts Sup_Lambda x 2 div 10.
double Sim_Lambda_Factor(int32_t lambda_hundredths, int32_t sup_lambda, int32_t inf_lambda);

// The gas time of a petrol time through the map (its slopes computed) and the factors: truncated,
// then held within 0 .. Inject_Range x 1000 (and a word). A petrol time past the last point
// follows the last segment.
int32_t Sim_Gas_Time(int32_t petrol_us, const calibration::CLB_Map& map, const Sim_Factors& f, bool sensor_off,
                     int32_t inject_range);

class Sim_Frame {
public:
    std::array<uint8_t, Sim_Frame_Size> Bytes{};
    Sim_Factors Factors;
    bool Sweep_Rising = true;

    // The four factors 1.0, the sweep going up; the frame stays.
    void Reset();

    // Each slider's bytes. Positions are the sliders' own values.
    void RPM(int32_t period);
    void T_Vap(int32_t code, uint8_t work_state);
    // last_press_diff: the differential pressure of the last decoded frame (hundredths).
    void T_Gas(int32_t code, int32_t last_press_diff, const Sim_Config& c);
    void T_Inside(int32_t code);
    // The reducer (reducer = true, bytes 10-11) or the manifold slider moved; v and m are both
    // sliders' positions. The manifold factor follows the manifold slider's own pressure.
    void Pressure(bool reducer, int32_t v, int32_t m, const Sim_Config& c);
    void Power(int32_t code);
    void Lambda(int32_t position, const Sim_Config& c);
    // Cylinder 1..6.
    void Petrol(int cylinder, int32_t us);

    // What every send adds: the gas times (0 on petrol) and bits 2-7 of byte 8.
    void Complete(uint8_t work_state, calibration::CLB_Map& map, const Sim_Config& c);

    int32_t Word(size_t at) const { return Make_Word(Bytes[at], Bytes[at + 1]); }
    int32_t Petrol_Time(int cylinder) const;
    int32_t Gas_Time(int cylinder) const;

private:
    void Put(size_t at, int32_t word);
};

// The sweep's next petrol position. Without back: up by step, and to 0 once at the top. With
// back: up to the top, then down to 0, and up again.
struct Sim_Sweep_Move {
    int32_t Position = 0;
    bool Rising = true;
};
Sim_Sweep_Move Sim_Sweep_Next(int32_t position, int32_t step, bool back, bool rising);

// Speed or Step as typed: a whole number held within 10..1000; anything else gives the fallback.
int32_t Sim_Edit_Value(const std::string& text, int32_t fallback);

// A read-out: value / 10^scale_digits in the general number format with this many significant
// digits (no trailing zeros).
std::string Sim_Readout(int32_t value, int scale_digits, int significant);

} // namespace comm
