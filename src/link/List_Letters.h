#pragma once
// The List_Protocol Param_Letter table: for each letter 65..173 the configuration fields it carries
// and how its two data bytes are written and read. The parameters' places come from the parameter
// table; the calibration-map and injector-factor letters are kept here.
#include "link/List_Env.h"
#include "link/List_Request_Sets.h"
#include "link/Value_Codecs.h"
#include "model/Parameter_Table.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace comm {

// The codec of a letter; the parameter table gives it with the letter's fields.
using Letter_Kind = configuration::List_Codec;

struct List_Letter {
    uint8_t Letter;
    Letter_Kind Kind;
    const char* Field = nullptr;  // .cfg key of the main field
    const char* Field2 = nullptr; // .cfg key of the second field
    int32_t Scale = 0;
    const char* Field3 = nullptr; // .cfg key of the alternative field (by version or input kind)
    // Flag fields by bit; a key starting with "!" is stored inverted.
    std::array<const char*, 8> P1_Bits{};
    std::array<const char*, 8> P2_Bits{};
};

// Every letter 65..173 in order (letters without a List_Protocol builder have kind None).
std::span<const List_Letter> List_Letter_Table();
const List_Letter& Find_List_Letter(uint8_t letter);
// The configuration keys a letter writes when it is read (empty for letters without a decoder).
std::vector<const char*> List_Letter_Fields(const List_Letter& row);
bool Has_List_Builder(uint8_t letter);
bool Has_List_Decoder(uint8_t letter);
// The letter a triplet or a single frame carries for a letter ("P" is sent as "O").
uint8_t Wire_Letter(uint8_t letter);

// p1, p2 of a letter; nullopt when the letter has no builder (or its value cannot be coded).
std::optional<Byte_Pair> Encode_List_Letter(uint8_t letter, List_Env& env);
// Decodes the pair a, b of a "$" reply (a first in the reply); false when the letter has no decoder.
bool Decode_List_Letter(uint8_t letter, uint8_t a, uint8_t b, List_Env& env);

// The List_Protocol letters as last read (the block decoder keeps its own).
Read_Code_Memory& Read_Codes();

// The triplets [letter][p1][p2] of a set, in order. A letter without a builder repeats the triplet
// before it; for the first letter that is `before` (bytes 1..3 of the frame built last).
std::vector<uint8_t> Pack_Triplets(const Request_Set& set, List_Env& env, std::array<uint8_t, 3> before);

// Walks a "$" reply of `length` bytes (header, command, pairs, sum) in the order of `set`. Only pairs
// that lie wholly inside the reply are decoded; returns the number of letters whose pair was there.
int Decode_Config_Pairs(const uint8_t* reply, size_t length, const Request_Set& set, List_Env& env);

// Service-time frame ":" and reply ";" (same length and layout).
uint8_t Service_Time_Length(bool block_option, int32_t firmware_version);
// Bytes 2 .. length-2 of the ":" frame.
std::vector<uint8_t> Service_Time_Data(List_Env& env);
// Decodes a ";" reply; false (nothing changed) when it is shorter than the expected length.
bool Decode_Service_Time_Reply(const uint8_t* reply, size_t length, List_Env& env);

} // namespace comm
