/*
 * Converts oscilloscope samples between live values, 16-byte records and whole files.
 * Make_OSC_Sample narrows the live values, and Encode_OSC_Sample and Decode_OSC_Sample move a
 * sample to and from bytes at the same fixed offsets. The readers get length and bytes from the
 * platform's record functions and count only whole samples.
 */
#include "model/OSC_File.h"

#include "platform/Record_File.h"

namespace monitoring {

namespace {

void Put(uint8_t* out, int16_t v)
{
    // Shifted as unsigned, so a negative value splits into its plain bit pattern: -2 becomes FE
    // FF.
    const uint16_t u = uint16_t(v);
    out[0] = uint8_t(u & 0xFF);
    out[1] = uint8_t(u >> 8);
}

int16_t Get(const uint8_t* in) { return int16_t(uint16_t(in[0] | (uint16_t(in[1]) << 8))); }

// Wraps instead of clamping: 40000 is stored as -25536.
int16_t Low_16(int32_t v) { return int16_t(uint16_t(uint32_t(v) & 0xFFFF)); }

} // namespace

OSC_Sample Make_OSC_Sample(int32_t rpm, int32_t gas_time, int32_t petrol_time, int32_t temp_vap,
                           int32_t temp_gas, int32_t press_diff, int32_t lambda, int32_t press_coll)
{
    return {Low_16(rpm),      Low_16(gas_time),   Low_16(petrol_time), Low_16(temp_vap),
            Low_16(temp_gas), Low_16(press_diff), Low_16(lambda),      Low_16(press_coll)};
}

void Encode_OSC_Sample(const OSC_Sample& s, uint8_t* out)
{
    // These offsets must stay the same as in Decode_OSC_Sample, or recorded files read back with
    // their fields swapped.
    Put(out + 0, s.RPM);
    Put(out + 2, s.Gas_Time);
    Put(out + 4, s.Petrol_Time);
    Put(out + 6, s.Temp_Vap);
    Put(out + 8, s.Temp_Gas);
    Put(out + 10, s.Press_Diff);
    Put(out + 12, s.Lambda);
    Put(out + 14, s.Press_Coll);
}

OSC_Sample Decode_OSC_Sample(const uint8_t* in)
{
    return {Get(in + 0), Get(in + 2), Get(in + 4), Get(in + 6), Get(in + 8), Get(in + 10), Get(in + 12), Get(in + 14)};
}

int64_t OSC_Samples_In(int64_t file_bytes)
{
    // 35 bytes are 17 words and so 2 samples; a negative length counts as none.
    return file_bytes <= 0 ? 0 : (file_bytes / 2) / OSC_Sample_Words;
}

int64_t OSC_File_Samples(const std::string& path)
{
    const int64_t length = platform::Record_File_Length(path);
    return length < 0 ? -1 : OSC_Samples_In(length);
}

bool Read_OSC_Samples(const std::string& path, int64_t position, int64_t count, std::vector<OSC_Sample>& out)
{
    out.clear();
    // Nothing to read, so out stays empty and the result only tells whether the file can be read.
    if (position < 0 || count <= 0)
        return platform::Record_File_Length(path) >= 0;
    std::vector<uint8_t> bytes(size_t(count) * OSC_Sample_Bytes);
    const int64_t got = platform::Read_Records_At(path, position * OSC_Sample_Bytes, bytes.data(), bytes.size());
    if (got < 0)
        return false;
    // A read that ends inside a sample drops the partial one: 40 bytes got give 2 samples.
    const int64_t whole = got / OSC_Sample_Bytes;
    out.reserve(size_t(whole));
    for (int64_t i = 0; i < whole; ++i)
        out.push_back(Decode_OSC_Sample(bytes.data() + i * OSC_Sample_Bytes));
    return true;
}

} // namespace monitoring
