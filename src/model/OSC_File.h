#pragma once
// Oscilloscope recordings (".osc"): headerless 16-byte samples, eight signed 16-bit values each,
// low byte first. A file of w 16-bit words holds w div 8 whole samples; sample p starts at byte
// 16 p. Anything after the last whole sample is not a sample.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace monitoring {

// One sample in the order it is stored (lambda before the collector pressure, unlike the traces).
struct OSC_Sample {
    int16_t RPM = 0;          // RPM
    int16_t Gas_Time = 0;     // 0.01 ms
    int16_t Petrol_Time = 0;  // 0.01 ms
    int16_t Temp_Vap = 0;     // 0.1 degree
    int16_t Temp_Gas = 0;     // 0.1 degree
    int16_t Press_Diff = 0;   // 0.01 bar
    int16_t Lambda = 0;       // hundredths, as measured
    int16_t Press_Coll = 0;   // 0.01 bar
    bool operator==(const OSC_Sample&) const = default;
};

inline constexpr int OSC_Sample_Words = 8;
inline constexpr int OSC_Sample_Bytes = 16;
inline constexpr int OSC_Block_Samples = 100;
// A file is written to while it holds fewer 16-bit words than this (2^31 - 16).
inline constexpr int64_t OSC_Max_File_Words = 2147483632;

using OSC_Record = std::array<uint8_t, OSC_Sample_Bytes>;

// The low 16 bits of each live value, in the file's order.
OSC_Sample Make_OSC_Sample(int32_t rpm, int32_t gas_time, int32_t petrol_time, int32_t temp_vap,
                           int32_t temp_gas, int32_t press_diff, int32_t lambda, int32_t press_coll);

void Encode_OSC_Sample(const OSC_Sample& sample, uint8_t* out);  // 16 bytes
OSC_Sample Decode_OSC_Sample(const uint8_t* in);                 // 16 bytes

// Whole samples in a file of this many bytes: (bytes div 2) div 8.
int64_t OSC_Samples_In(int64_t file_bytes);

// Samples in the file; -1 when it is missing, a folder or cannot be read.
int64_t OSC_File_Samples(const std::string& path);

// Up to count whole samples from sample position on; fewer at the end of the file, none when the
// file cannot be read (then false).
bool Read_OSC_Samples(const std::string& path, int64_t position, int64_t count, std::vector<OSC_Sample>& out);

} // namespace monitoring
