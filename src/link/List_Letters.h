#pragma once
// The List_Protocol Param_Letter table: for each letter 65..173 the configuration fields it carries
// and how its two data bytes are written and read.
#include "link/List_Env.h"
#include "link/List_Request_Sets.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace comm {

enum class Letter_Kind : uint8_t {
    None,               // no List_Protocol builder and no decoder
    Word,               // Field as a word
    Word_Scaled,        // word of Field × Scale; read: word div Scale
    Temperature,        // temperature code of Field (degrees); read: tenths div 10
    Pressure_10,        // pressure code (scale 10) of Field (tenths of a bar); read: hundredths div 10
    Pressure_1,         // pressure code (scale 1) of Field (hundredths)
    RPM,                // word of 30000000 / Field
    Byte_Name,          // p1 low byte of Field, p2 list index of Field2
    Name_Inject_Num,    // p1 list index of Field, p2 Field2 (Inject_Num)
    Period_Percent,     // word of Field × Inject_Period div 100
    Same_As_O,          // builds the frame of letter 79
    Time_Flags,         // p1 Field (0 sent as 128 from firmware 205), p2 bits
    Level_Type_Byte,    // p1 Level_Type_Index of Field, p2 low byte of Field2
    Level1_Flags,       // word of Field (10 bits) with p1 bits
    Car_ID,             // word of Field; read into Controller_Car_ID
    Sensitivity,        // sensitivity code of Field, p1 bit 7 while the RPM wizard runs
    RPM_Filter,         // word of Field × 25
    Yellow_Or_RPM,      // with service time: p1 Field, p2 0; else RPM of Field2
    YW_Or_RPM,          // with service time: p1 Field, p2 P1_Bits[0]; else RPM of Field2
    Influence_Pressure, // influence (Field, pressure code x1 of Field2, 32768)
    Influence_Temp,     // influence (Field, Field2, 4096)
    Supp_Power_Lambda,  // Supp_Power div 2, or the lambda code of Supp_Lambda
    Infl_Power_Lambda,  // influence of Infl_Power, or the lambda influence of Infl_Lambda
    Flags,              // p1 and p2 bits
    Lambda_Word,        // word written high byte first, read low byte first in every version
    Byte_Percent,       // p1 low byte of Field, p2 percent code of Field2
    Blow_Off_High,      // pressure code x10 of Field with p1 bits
    Blow_Off_Pulse,     // p1 Field div 2, p2 Field2 div Inject_Num unless the full group
    Map_Slope,          // Scale = calibration point
    Map_Gas,
    Map_Petrol,
    Injector_Pair,      // Scale = index of the first factor
};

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

// Raw codes last read per letter, sent back when a value cannot be coded (missing temperature table).
struct Read_Code_Memory {
    std::array<int32_t, 256> Codes;
    Read_Code_Memory() { Codes.fill(-1); }
};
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
