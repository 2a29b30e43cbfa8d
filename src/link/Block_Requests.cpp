/*
 * Builds the protocol's short request frames and decodes the map, table and factor replies. The
 * functions hold no state: each result follows from the arguments. Reply decoders take the whole
 * frame, whose data starts at byte 2, while data_length counts the data alone. Map and factor
 * letters have functions in both directions, which must be changed together.
 */
#include "link/Block_Requests.h"

#include "link/Comm_Request.h"

#include <algorithm>
#include <cmath>

namespace comm {

void Put_Block_Request(uint8_t* request_buf, uint8_t header, const Block_Request& request)
{
    request_buf[0] = header;
    request_buf[1] = request.Command;
    request_buf[2] = request.P1;
    request_buf[3] = request.P2;
}

Block_Request Read_Request(uint8_t command, int32_t block_length)
{
    return {command, command, command, block_length + 3};
}

Block_Request Config_Byte_Request(int32_t index, const std::string& car_file_base)
{
    // The index counts from 1: for "AB12", index 4 gives "2" and index 5 gives 0xFF.
    const uint8_t c = index >= 1 && size_t(index) <= car_file_base.size() ? uint8_t(car_file_base[size_t(index - 1)]) : 0xFF;
    return {block_cmd::Car_Number_Byte, uint8_t(index), c, 3};
}

Block_Request Car_Number_Request() { return {block_cmd::Car_Number, 8, 8, 11}; }

Block_Request Next_Work_Mode_Request(uint8_t work_state)
{
    const uint8_t next = work_state == Work_Petrol ? Work_Automat : work_state == Work_Automat ? Work_Gas : Work_Petrol;
    return {block_cmd::Control, 0, next, 3};
}

// Bits 4 to 7 of P2 stand for the first four buttons and those of P1 for the other four, each
// above a base of 4. Buttons 1 and 3 give P2 = 0x54. With fewer than five injectors P1 stays 0 and
// the upper buttons are ignored.
Block_Request Force_Injectors_Request(const std::array<bool, 8>& down, int32_t inject_num)
{
    uint8_t p2 = 4;
    for (int i = 0; i < 4; ++i)
        if (down[size_t(i)]) p2 |= uint8_t(0x10 << i);
    uint8_t p1 = 0;
    if (inject_num >= 5) {
        p1 = 4;
        for (int i = 0; i < 4; ++i)
            if (down[size_t(4 + i)]) p1 |= uint8_t(0x10 << i);
    }
    return {block_cmd::Control, p1, p2, 3};
}

Block_Request Release_Injectors_Request(bool inject_set_down, bool cap_map_save, bool acb_running)
{
    uint8_t p2 = 1;
    if (inject_set_down) p2 |= 0x80;
    // The save bit needs both conditions; with all three arguments true P2 is 0xC1.
    if (cap_map_save && acb_running) p2 |= 0x40;
    return {block_cmd::Control, 0, p2, 3};
}

Block_Request Control_2_Request() { return {block_cmd::Control, 0, 2, 3}; }

Block_Request Write_Request(uint8_t letter, Byte_Pair data) { return {letter, data.p1, data.p2, 3}; }

namespace {
constexpr uint8_t High_Map_Letters[3][3] = {{'v', 'w', 'x'}, {'y', 'z', '{'}, {'|', '}', '~'}};
}

// Points 0 to 5 run from "a" to "r"; the later points start at "v" because "s", "t" and "u" carry
// injector factors. Point 5, part 2 is "r" and point 7, part 0 is "y". Zero means no such letter.
uint8_t Map_Letter(int point, int part)
{
    if (point < 0 || point > 8 || part < 0 || part > 2) return 0;
    if (point < 6) return uint8_t('a' + 3 * point + part);
    return High_Map_Letters[point - 6][part];
}

std::optional<std::pair<int, int>> Map_Point_Of_Letter(uint8_t letter)
{
    if (letter >= 'a' && letter <= 'r') return std::pair{(letter - 'a') / 3, (letter - 'a') % 3};
    if (letter >= 'v' && letter <= '~') return std::pair{6 + (letter - 'v') / 3, (letter - 'v') % 3};
    return std::nullopt;
}

// The slope travels in steps of 1/128, cut toward zero: 1.5 becomes 192. Clamping comes before the
// cast, so a large slope cannot overflow the integer.
Byte_Pair Encode_Map_Slope(double slope)
{
    const double scaled = std::trunc(slope * 128);
    return Split_Word(int32_t(std::clamp(scaled, 0.0, 65535.0)));
}

// The top bit marks the idle point, which leaves 15 bits for the time: 1000 (03E8h) goes out as
// 83E8h.
Byte_Pair Encode_Map_Petrol(int32_t petrol_time, bool idle_point)
{
    Byte_Pair b = Split_Word(petrol_time);
    if (idle_point) b.p1 |= 0x80;
    return b;
}

uint8_t Factor_Letter(int pair_index)
{
    constexpr uint8_t letters[4] = {'s', 't', 'u', block_cmd::Factors_7_8};
    if (pair_index < 0 || pair_index > 3) return 0;
    return letters[pair_index];
}

std::optional<int> Factor_Pair_Of_Letter(uint8_t letter)
{
    if (letter >= 's' && letter <= 'u') return letter - 's';
    if (letter == block_cmd::Factors_7_8) return 3;
    return std::nullopt;
}

// Bytes 12h 34h give 1234h below firmware 400 and 3412h from there on. The caller must make sure
// that k + 1 lies inside the frame.
int32_t Block_Word(const uint8_t* frame, size_t k, int32_t firmware_version)
{
    return firmware_version >= 400 ? Make_Word(frame[k + 1], frame[k]) : Make_Word(frame[k], frame[k + 1]);
}

Map_Block Decode_Map_Block(const uint8_t* frame, size_t data_length, int point_count, int32_t firmware_version)
{
    Map_Block m;
    for (int i = 0; i <= point_count; ++i) {
        const size_t k = 2 + 6 * size_t(i);
        // Each point takes six bytes: with 20 data bytes, points 0 to 2 fit and point 3 ends the
        // loop.
        if (k + 6 > 2 + data_length) break;
        m.Slopes.push_back(Block_Word(frame, k, firmware_version) / 128.0);
        m.Gas.push_back(Block_Word(frame, k + 2, firmware_version));
        const int32_t petrol = Block_Word(frame, k + 4, firmware_version);
        // If several points carry the mark, the last one wins.
        if (petrol & 0x8000) m.Idle_Point = i;
        m.Petrol.push_back(petrol & 0x7FFF);
    }
    return m;
}

std::vector<int32_t> Decode_Table_Layer(const uint8_t* frame, size_t data_length, size_t capacity)
{
    std::vector<int32_t> values;
    const size_t n = std::min(data_length, capacity);
    values.reserve(n);
    for (size_t j = 0; j < n; ++j) {
        const uint8_t b = j == 0 ? uint8_t(frame[2] & 0x3F) : frame[2 + j];
        // Integer division drops the remainder: 7 gives 89.
        values.push_back(b * 128 / 10);
    }
    return values;
}

std::vector<uint8_t> Decode_Injector_Factors(const uint8_t* frame, size_t data_length, int32_t inject_num)
{
    // A count of 7 asks for six factors, and any count below 5 for four.
    const size_t wanted = inject_num >= 8 ? 8 : inject_num >= 6 ? 6 : inject_num >= 5 ? 5 : 4;
    const size_t n = std::min(wanted, data_length);
    return std::vector<uint8_t>(frame + 2, frame + 2 + n);
}

} // namespace comm
