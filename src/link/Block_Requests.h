#pragma once
// Requests of the Block_Protocol (header 0x35) and the decoders of its map, table and factor
// replies. A request here is the command, its two data bytes and the length of the reply it asks
// for; Put_Block_Request writes it into a frame buffer, the sum is added when the frame is queued.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "link/Value_Codecs.h"

namespace comm {

inline constexpr uint8_t Block_Header = 0x35;

struct Block_Request {
    uint8_t Command = 0;
    uint8_t P1 = 0;
    uint8_t P2 = 0;
    int32_t Reply_Length = 0;
    bool operator==(const Block_Request&) const = default;
};

// Writes header, command, p1 and p2 into bytes 0..3.
void Put_Block_Request(uint8_t* request_buf, uint8_t header, const Block_Request& request);

// Read requests [command][command][command]: the reply is the block and its three framing bytes.
Block_Request Read_Request(uint8_t command, int32_t block_length);

namespace block_cmd {
inline constexpr uint8_t Identify = '!';
inline constexpr uint8_t Control = '"';
inline constexpr uint8_t Live = '#';
inline constexpr uint8_t Config = '$';
inline constexpr uint8_t Map = '%';
inline constexpr uint8_t Clear_Errors = '&';
inline constexpr uint8_t Gas_Layer = 0x27;
inline constexpr uint8_t Petrol_Layer = 0x28;
inline constexpr uint8_t Clear_Gas_Layer = 0x29;
inline constexpr uint8_t Clear_Petrol_Layer = 0x2A;
inline constexpr uint8_t Injector_Factors = '+';
inline constexpr uint8_t Car_Number = ',';
inline constexpr uint8_t Car_Number_Byte = '-';
inline constexpr uint8_t Car_ID = '_';
inline constexpr uint8_t Factors_7_8 = 0x7F;
} // namespace block_cmd

// The car number's characters, one frame each: index 1..8 and the character, 0xFF past the end.
Block_Request Config_Byte_Request(int32_t index, const std::string& car_file_base);
Block_Request Car_Number_Request();

// Control frames.
// Petrol (1) asks for automat, automat (2) for gas, gas (4) for petrol; an unknown state for petrol.
Block_Request Next_Work_Mode_Request(uint8_t work_state);
// down[n]: Button_Gas_Fors(n+1) is down.
Block_Request Force_Injectors_Request(const std::array<bool, 8>& down, int32_t inject_num);
Block_Request Release_Injectors_Request(bool inject_set_down, bool cap_map_save, bool acb_running);
Block_Request Control_2_Request();

// A parameter write: the letter and its two bytes; answered by three bytes.
Block_Request Write_Request(uint8_t letter, Byte_Pair data);

// Calibration map frames: for point i, part 0 the slope, 1 the gas time, 2 the petrol time.
uint8_t Map_Letter(int point, int part);
// Point and part of a map letter; nothing for other letters.
std::optional<std::pair<int, int>> Map_Point_Of_Letter(uint8_t letter);
Byte_Pair Encode_Map_Slope(double slope);
Byte_Pair Encode_Map_Petrol(int32_t petrol_time, bool idle_point);
// Injector factor frames carry two factors each: "s" 1-2, "t" 3-4, "u" 5-6, 0x7F 7-8.
uint8_t Factor_Letter(int pair_index);
std::optional<int> Factor_Pair_Of_Letter(uint8_t letter);

// Block replies hold 16-bit fields high byte first below firmware 4.00, low byte first from 4.00.
int32_t Block_Word(const uint8_t* frame, size_t k, int32_t firmware_version);

struct Map_Block {
    std::vector<double> Slopes;
    std::vector<int32_t> Gas;
    std::vector<int32_t> Petrol;
    std::optional<int> Idle_Point;
};
// Points 0..point_count of a "%" reply whose data block has data_length bytes; a point the block
// does not hold completely is not decoded.
Map_Block Decode_Map_Block(const uint8_t* frame, size_t data_length, int point_count, int32_t firmware_version);

// Manifold-pressure layer values (units of 10 us): byte * 128 / 10, the first byte masked with 0x3F.
std::vector<int32_t> Decode_Table_Layer(const uint8_t* frame, size_t data_length, size_t capacity);

// Injector factors of a "+" reply: 1-4 always, 5, 6, 7-8 by the cylinder count, as far as the
// block reaches.
std::vector<uint8_t> Decode_Injector_Factors(const uint8_t* frame, size_t data_length, int32_t inject_num);

} // namespace comm
