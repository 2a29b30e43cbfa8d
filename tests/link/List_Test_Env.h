/*
 * Holds in memory the settings that letter code reads and writes, so a test can fill them, run the
 * code and inspect the result. Both map setters add their key to one shared Written set. Flags,
 * version, map points and factors are public members that a test assigns before the call, and the
 * getters return them unchanged. Nothing is cleared between calls, so Written and the call
 * counters keep growing over the life of an object.
 */
#pragma once
// A plain map behind the letter codecs, with simple stand-in value codecs, for unit tests of the
// letter table. It records which fields a decode wrote.
#include "link/List_Env.h"

#include <map>
#include <set>
#include <string>

namespace list_test {

class Map_Env : public comm::List_Env {
public:
    // std::less<> lets find take a string_view without building a std::string first.
    std::map<std::string, int32_t, std::less<>> Fields;
    std::map<std::string, int32_t, std::less<>> Names; // list indexes of type-name fields
    std::set<std::string, std::less<>> Written;
    int32_t Version = 450;
    bool Service_Time = false, Power = false, SL = false, RPM_Down = false, Block_Option = false;
    bool Table_Missing = false, Point_Select = false;
    int32_t Idle_Point = 0;
    int32_t Controller_Car_ID = -1;
    int32_t Slopes[9] = {128, 130, 140, 150, 160, 170, 180, 190, 200};
    int32_t Gas[9] = {1000, 2000, 3000, 4000, 5000, 6000, 7000, 8000, 9000};
    int32_t Petrol[9] = {1100, 2100, 3100, 4100, 5100, 6100, 7100, 8100, 9100};
    int32_t Factors[8] = {128, 129, 130, 131, 132, 133, 134, 135};
    int Limit_Calls = 0, Lambda_Prepare_Calls = 0;

    int32_t Field(std::string_view key) const override
    {
        // Uses find because operator[] would insert a missing key and cannot be called in a const
        // method. A missing key reads as 0.
        auto it = Fields.find(key);
        return it == Fields.end() ? 0 : it->second;
    }
    void Set_Field(std::string_view key, int32_t value) override
    {
        Fields[std::string(key)] = value;
        Written.insert(std::string(key));
    }
    int32_t Name_Index(std::string_view key) const override
    {
        auto it = Names.find(key);
        return it == Names.end() ? 0 : it->second;
    }
    void Set_Name_Index(std::string_view key, int32_t index) override
    {
        Names[std::string(key)] = index;
        Written.insert(std::string(key));
    }
    // Goes through Set_Field, so the count also shows up in Written; the car ID below is kept only
    // in its member.
    void Set_Inject_Num(int32_t n) override { Set_Field("Inject_Num", n); }
    void Set_Controller_Car_ID(int32_t id) override { Controller_Car_ID = id; }
    int32_t Firmware_Version() const override { return Version; }
    bool Has_Service_Time() const override { return Service_Time; }
    bool Power_Input_Flag() const override { return Power; }
    bool SL_Model_Flag() const override { return SL; }
    bool RPM_Button_Down() const override { return RPM_Down; }
    bool Service_Time_Block_Option() const override { return Block_Option; }

    // Stand-ins: temperature code = degrees × 2 + 100; pressure code = hundredths / 5.
    std::optional<uint16_t> Code_From_Temperature(int32_t degrees) override
    {
        if (Table_Missing)
            return std::nullopt;
        return uint16_t(degrees * 2 + 100);
    }
    // Returns tenths of a degree although the encoder takes whole degrees: 40 encodes to 180,
    // which reads back as 400.
    int32_t Temperature_From_Code(uint16_t w) override { return (int32_t(w) - 100) / 2 * 10; }
    uint16_t Code_From_Pressure(int32_t scale, int32_t value) override { return uint16_t(value * scale / 5); }
    int32_t Pressure_From_Code(uint16_t w) override { return int32_t(w) * 5; }
    comm::Byte_Pair Encode_Influence(int32_t v, int32_t s, int32_t scale) override
    {
        // Returns early so that the division by s below cannot meet a zero.
        if (v == 0 || s == 0)
            return {5, 0};
        const int32_t m = v < 0 ? -v : v;
        // Rounds up: a magnitude of 50 gives 6499 / 100 = 64. Magnitudes up to 99 stay at 127 or
        // less, which leaves bit 7 for the sign.
        int32_t p1 = (m * 128 + 99) / 100;
        // Must run before the sign bit is added to p1. With v = -50, s = 2 and scale = 256, p2 is
        // 64 * 2 / 2 = 64 and p1 then becomes 192.
        const int32_t p2 = (p1 * (scale / 128) / s) & 0xFF;
        if (v < 0)
            p1 |= 0x80;
        return {uint8_t(p1), uint8_t(p2)};
    }
    void Limit_Influence(uint8_t) override { ++Limit_Calls; }
    void Prepare_Lambda_Words() override { ++Lambda_Prepare_Calls; }
    void Compute_Map_Slopes() override {}
    // The index is not checked: points run from 0 to 8, and factor indexes from 0 to 7.
    int32_t Map_Slope_128(int point) const override { return Slopes[point]; }
    int32_t Map_Gas(int point) const override { return Gas[point]; }
    int32_t Map_Petrol(int point) const override { return Petrol[point]; }
    int32_t CLB_Idle_Point() const override { return Idle_Point; }
    bool Cap_Point_Select() const override { return Point_Select; }
    int32_t Injector_Factor(int index) const override { return Factors[index]; }
};

} // namespace list_test
