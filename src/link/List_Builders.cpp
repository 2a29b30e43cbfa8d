/*
 * Builds each List_Protocol request as its bytes without the sum, together with the two lengths
 * the link needs to send it and to recognise its reply. Triplet, service-time and single-letter
 * frames get their data from the codecs in List_Letters, which read the configuration through
 * List_Env; the other frames depend on their arguments alone.
 */
#include "link/List_Builders.h"

#include "link/List_Letters.h"

#include <algorithm>

namespace comm {

List_Request Identification_Request(uint8_t header, uint8_t announced)
{
    // The reply length travels in one byte.
    const int n = std::min<int>(announced, 252);
    // Header, command and sum add 3 to the data length: 252 gives 255, while 253 would wrap to 0.
    return {{header, '0', '0', '0'}, 0, uint8_t(n + 3)};
}

List_Request Live_List_Request(uint8_t header, uint8_t live_block_length)
{
    return {{header, '#', '#', '#'}, 0, uint8_t(std::min<int>(live_block_length, 252) + 3)};
}

List_Request Announce_Request(uint8_t header, uint8_t next_frame_length)
{
    // The 5 is the length of this frame, sum included; the length of the frame to follow is its
    // last data byte.
    return {{header, '1', '1', next_frame_length}, 5, 3};
}

List_Request Car_Number_Frame(uint8_t header, const std::string& car_file_base, uint8_t next_frame_length)
{
    List_Request r{{header, '-'}, next_frame_length, 3};
    // A name of four characters is followed by four 0xFF and a longer one is cut, so the frame
    // always has 10 bytes before the sum.
    for (size_t i = 0; i < 8; ++i)
        r.Frame.push_back(i < car_file_base.size() ? uint8_t(car_file_base[i]) : uint8_t(0xFF));
    return r;
}

List_Request Triplet_Frame(uint8_t header, uint8_t command, const Request_Set& set, List_Env& env,
                           uint8_t next_frame_length, std::array<uint8_t, 3> before)
{
    List_Request r{{header, command}, next_frame_length, 3};
    const auto triplets = Pack_Triplets(set, env, before);
    r.Frame.insert(r.Frame.end(), triplets.begin(), triplets.end());
    return r;
}

List_Request Control_Word_Frame(uint8_t header, uint32_t control_word)
{
    // Only the low 16 bits are sent, high byte first: 0x1234 goes out as 0x12, 0x34.
    return {{header, '5', uint8_t(control_word >> 8), uint8_t(control_word)}, 5, 3};
}

List_Request Service_Time_Frame(uint8_t header, List_Env& env)
{
    List_Request r{{header, ':'}, 0, 3};
    const auto data = Service_Time_Data(env);
    r.Frame.insert(r.Frame.end(), data.begin(), data.end());
    // Counted once the data is in, plus the sum: 2 + 6 + 1 = 9 without the block option, as
    // Service_Time_Length says.
    r.Request_Length = uint8_t(r.Frame.size() + 1);
    return r;
}

List_Request Service_Time_Request(uint8_t header, List_Env& env)
{
    return {{header, ';', ';', ';'}, 5, Service_Time_Length(env.Service_Time_Block_Option(), env.Firmware_Version())};
}

std::optional<List_Request> Param_Request(uint8_t header, uint8_t letter, List_Env& env)
{
    const auto pair = Encode_List_Letter(letter, env);
    // A temperature letter can also end here, when there is neither a table nor a code read
    // earlier.
    if (!pair)
        return std::nullopt;
    return List_Request{{header, Wire_Letter(letter), pair->p1, pair->p2}, 0, 3};
}

} // namespace comm
