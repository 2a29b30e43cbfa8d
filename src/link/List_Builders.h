#pragma once
// Request frames of the List_Protocol, built without the sum (added when the frame is queued).
#include "link/List_Env.h"
#include "link/List_Request_Sets.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace comm {

struct List_Request {
    std::vector<uint8_t> Frame;     // header .. last data byte
    uint8_t Request_Length = 0;     // frame length with the sum; 0 leaves Request_Length as it is
    uint8_t Rx_Expected_Length = 0; // length of the reply
};

// "0" identification request; the "!" reply announced n data bytes.
List_Request Identification_Request(uint8_t header, uint8_t announced);
// "#" live-data request.
List_Request Live_List_Request(uint8_t header, uint8_t live_block_length);
// "1" announcement of the next frame's length.
List_Request Announce_Request(uint8_t header, uint8_t next_frame_length);
// "-" car number: 8 characters of the car file's base name, 0xFF past its end.
List_Request Car_Number_Frame(uint8_t header, const std::string& car_file_base, uint8_t next_frame_length);
// "2", "3" or "4" frame of triplets; `before` is bytes 1..3 of the frame built last.
List_Request Triplet_Frame(uint8_t header, uint8_t command, const Request_Set& set, List_Env& env,
                           uint8_t next_frame_length, std::array<uint8_t, 3> before);
// "5" control frame.
List_Request Control_Word_Frame(uint8_t header, uint32_t control_word);
// ":" service-time write and ";" service-time request (reply of the ":" frame's length).
List_Request Service_Time_Frame(uint8_t header, List_Env& env);
List_Request Service_Time_Request(uint8_t header, List_Env& env);
// Single write frame of one letter; nullopt when the letter has no builder.
std::optional<List_Request> Param_Request(uint8_t header, uint8_t letter, List_Env& env);

} // namespace comm
