#pragma once
// The configuration in the Block_Protocol: the two data bytes of each parameter write frame and
// the decoding of the configuration block ("$" reply), both read from the parameter table.
#include <cstddef>
#include <cstdint>
#include <optional>

#include "model/Configuration_Class.h"
#include "link/Value_Codecs.h"

namespace comm {

struct Block_Codec_Context {
    int32_t Firmware_Version = 0;
    double Pressure_Factor = 1.0;
};

// Smallest configuration block the decoder accepts (data bytes).
inline constexpr size_t Config_Block_Min_Length = 62;

// True for the letters "A".."_" that carry configuration fields.
bool Is_Config_Letter(uint8_t letter);

// The two bytes of letter's write frame for configuration c. A value still as the last block read
// it goes back as the code it came as; a temperature with no temperature table too.
Byte_Pair Encode_Config_Letter(uint8_t letter, const configuration::Configuration_Class& c,
                               const Block_Codec_Context& ctx);

// Decodes the fields of a "$" reply into c; pressures last, with the Pressure_1_Bar just read.
// frame holds the header, command and data_length data bytes. False, with nothing changed, when
// the block is too short. controller_car_id receives bytes 62-63 from firmware 2.20.
bool Decode_Config_Fields(const uint8_t* frame, size_t data_length, const Block_Codec_Context& ctx,
                          configuration::Configuration_Class& c, int32_t* controller_car_id);

// The codes of the last decoded block beside the values they were read as, by letter (a second
// byte of its own at letter | 80h); a value left alone is written back as its code. Cleared with
// the state and replaced by each decoded block.
Read_Code_Memory& block_read_codes();

} // namespace comm
