#include "support/Fake_Block.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace test_support {

namespace {

constexpr uint8_t Header = 0x35;

// Letters whose two bytes are one 16-bit field in the configuration block.
constexpr const char* Word_Letters = "ABCDGHIJTUVWXYZ[]_";

bool Is_Word_Letter(uint8_t l) { return l != 0 && std::strchr(Word_Letters, l) != nullptr; }

// The factory configuration of this fake, letter by letter, high byte first. What each pair means
// (with a temperature table whose code i reads i - 400 tenths of a degree, 1315 for 1 bar):
const uint8_t Factory_Letters[31][2] = {
    {0x02, 0xBC},  // A  PG_Temper: code 700 = 30.0 degrees
    {0x00, 0xA1},  // B  PG_Pressure: code 161 = 0.60 bar
    {0x61, 0xA8},  // C  PG_RPM: period 25000 = 1200 rpm
    {0x00, 0x86},  // D  GP_Pressure: code 134 = 0.50 bar
    {10, 5},       // E  GP_Time 10, RPM_Source "1:5"
    {1, 4},        // F  Inject_Type 1, Inject_Num 4
    {0x7D, 0x00},  // G  Inject_Range 32000 / 1000 = 32
    {0x0B, 0xB8},  // H  Inject_Start 3000
    {0x0F, 0xA0},  // I  Inject_Duty 4000
    {0x03, 0xE8},  // J  Inject_Period 1000
    {10, 4},       // K  Sup_Diff_Press 10, Sup_Coll_Press 4
    {39, 0x2E},    // L  Inf_Diff_Press 39 / 128 = 0.30
    {0x9A, 0x3F},  // M  Inf_Coll_Press -(26 / 128) = -0.20
    {13, 0x0A},    // N  Inf_Temp_Gas 13 / 128 = 0.10
    {40, 100},     // O  Sup_Temp_Gas 40, Period_Save_Map 100
    {1, 125},      // P  Liambda_Type 1, Sup_Lambda 125 * 2 = 250
    {5, 0},        // Q  Inf_Lambda none
    {20, 0x0B},    // R  PG_Time 20; lambda sensor, map saving, sensor check
    {2, 64},       // S  Level_Type 2, Level_Sensitiv 64
    {0x40, 100},   // T  Level_Low, Level1 100
    {0x00, 200},   // U  Level2 200
    {0x01, 0x2C},  // V  Level3 300
    {0x01, 0x90},  // W  Level4 400
    {0x01, 0xF4},  // X  Level5 500
    {0x04, 0xB0},  // Y  Petrol_Filter 1200
    {0x05, 0x23},  // Z  Pressure_1_Bar 1315
    {0x03, 0x84},  // [  SaveMap_TempVap: code 900 = 50.0 degrees
    {5, 0x00},     // \  PG_Delay 5
    {0x00, 0x6B},  // ]  Sup_Coll_Press: code 107 = 0.40 bar
    {26, 0x00},    // ^  Inf_Coll_Press_Big 26 / 128 = 0.20
    {0x12, 0x34},  // _  Car_ID 0x1234
};

int Version_Of(const std::string& text)
{
    const auto dot = text.find('.');
    if (dot == std::string::npos) return std::atoi(text.c_str());
    return std::atoi(text.substr(0, dot).c_str()) * 100 + std::atoi(text.substr(dot + 1).c_str());
}

void Put_Word(Bytes& out, uint16_t w, bool low_first)
{
    const uint8_t hi = uint8_t(w >> 8), lo = uint8_t(w);
    out.push_back(low_first ? lo : hi);
    out.push_back(low_first ? hi : lo);
}

} // namespace

Fake_Identity Fake_Block::Identity_Of(const std::string& version, const std::string& name)
{
    Fake_Identity id;
    id.Generation = Fake_Generation::Block;
    id.Name = name;
    id.Version = version;
    const int v = Version_Of(version);
    id.Live_Length = uint8_t(Fake_Live_Length(v));
    id.Config_Length = 62;
    id.Map_Length = v >= 400 ? 42 : 36;
    id.Table_Length = 32;
    return id;
}

Fake_Block::Fake_Block(Fake_Identity identity) : Identity(std::move(identity))
{
    for (size_t i = 0; i < 31; ++i) letters_[i] = {Factory_Letters[i][0], Factory_Letters[i][1]};
    for (size_t i = 0; i < 9; ++i) {
        Map[i].Gas = uint16_t(1000 + 1100 * i);
        Map[i].Petrol = uint16_t(1000 + 1000 * i);
        Map[i].Slope = i == 0 ? 128 : 140;
    }
    Map[1].Petrol |= 0x8000;  // point 1 is the idle point
    Gas_Layer.assign(Identity.Table_Length, 0);
    Petrol_Layer.assign(Identity.Table_Length, 0);
    for (size_t j = 0; j < Gas_Layer.size(); ++j) {
        Gas_Layer[j] = uint8_t(10 + j);
        Petrol_Layer[j] = uint8_t(20 + j);
    }
    Factors = {128, 130, 126, 132, 124, 134, 122, 136};
    Car_Number = {'A', 'B', '1', '2', 0xFF, 0xFF, 0xFF, 0xFF};
    Live.assign(size_t(Identity.Live_Length) + 2, 0);
    // 3000 rpm (period 10000), petrol work state, 3.0 ms petrol on four cylinders.
    if (Live.size() >= 28) {
        Live[2] = 0x27;
        Live[3] = 0x10;
        Live[4] = 0x10;
        for (size_t c = 0; c < 4; ++c) {
            Live[20 + 2 * c] = 0x0B;
            Live[21 + 2 * c] = 0xB8;
        }
    }
}

// The live frame carries the engine speed at frame bytes 2..3 as the period of one turn, in units
// of which 30000000 make a minute; high byte first here, turned round with every word from 4.00.
void Fake_Block::Set_Engine_Speed(int rpm)
{
    const uint16_t period = rpm > 0 ? uint16_t(std::min(30000000 / rpm, 0xFFFE)) : 0;
    if (Live.size() < 4) Live.resize(4, 0);
    Live[2] = uint8_t(period >> 8);
    Live[3] = uint8_t(period);
    Engine.Set_Rpm(rpm);
}

int Fake_Block::Cylinders() const
{
    const int n = letters_[size_t('F' - 'A')][1];
    return Version() < 400 ? std::min(n, 4) : n;
}

int Fake_Block::Version() const { return Version_Of(Identity.Version); }

std::array<uint8_t, 2> Fake_Block::Letter(uint8_t letter) const { return letters_.at(size_t(letter - 'A')); }

void Fake_Block::Set_Letter(uint8_t letter, uint8_t p1, uint8_t p2) { letters_.at(size_t(letter - 'A')) = {p1, p2}; }

Bytes Fake_Block::Config_Bytes() const
{
    Bytes out;
    for (const auto& l : letters_) {
        out.push_back(l[0]);
        out.push_back(l[1]);
    }
    return out;
}

Bytes Fake_Block::Frame(uint8_t command, const Bytes& data) const
{
    Bytes f;
    f.reserve(data.size() + 3);
    f.push_back(Header);
    f.push_back(command);
    f.insert(f.end(), data.begin(), data.end());
    return Close_Frame(f);
}

Fake_Protocol Fake_Block::Protocol()
{
    return Fake_Protocol{nullptr, [this](const Bytes& request) { return Answer(request); }};
}

Fake_Protocol Fake_Block::Protocol(Fake_Controller& controller)
{
    Fake_Controller* c = &controller;
    return Fake_Protocol{nullptr,
                         [this, c](const Bytes& request) { return c->With_Lock([&] { return Answer(request); }); }};
}

std::optional<Bytes> Fake_Block::Answer(const Bytes& request)
{
    if (request.size() < 5) return std::nullopt;
    const uint8_t cmd = request[1], p1 = request[2], p2 = request[3];
    const bool swapped = Word_Order_Swapped();
    switch (cmd) {
    case '!': return Fake_Block_Identify_Reply(Identity);
    case '#': {
        ++Live_Replies;
        if (Engine.Active())
            return Frame(cmd, Fake_Live_Block(Engine.Next_Reply(Map, Cylinders(), Factors), Version(), Identity.Live_Length));
        // Live holds the data at its frame positions, from 2 on.
        Bytes data = Live;
        data.resize(size_t(Identity.Live_Length) + 2, 0);
        Bytes block(data.begin() + 2, data.end());
        if (swapped)
            for (size_t j = 0; j + 1 < block.size(); j += 2) std::swap(block[j], block[j + 1]);
        return Frame(cmd, block);
    }
    case '$': {
        Bytes block;
        for (size_t i = 0; i < 31; ++i) {
            const uint8_t l = uint8_t('A' + i);
            if (Is_Word_Letter(l)) {
                Put_Word(block, uint16_t(letters_[i][0] << 8 | letters_[i][1]), swapped);
            } else {
                block.push_back(letters_[i][0]);
                block.push_back(letters_[i][1]);
            }
        }
        block.resize(Identity.Config_Length, 0);
        return Frame(cmd, block);
    }
    case '%': {
        Bytes block;
        for (const Map_Point& p : Map) {
            Put_Word(block, p.Slope, swapped);
            Put_Word(block, p.Gas, swapped);
            Put_Word(block, p.Petrol, swapped);
        }
        // From 4.00 the map block is six bytes shorter than the identification announces.
        block.resize(Version() >= 400 && Identity.Map_Length >= 6 ? Identity.Map_Length - 6 : Identity.Map_Length, 0);
        return Frame(cmd, block);
    }
    case 0x29: Gas_Layer.assign(Gas_Layer.size(), 0); return Frame(cmd, Gas_Layer);
    case 0x2A: Petrol_Layer.assign(Petrol_Layer.size(), 0); return Frame(cmd, Petrol_Layer);
    case 0x27: return Frame(cmd, Gas_Layer);
    case 0x28: return Frame(cmd, Petrol_Layer);
    case '+': {
        // Below 4.00 the controller has four cylinders and sends their four factors.
        Bytes data(Factors.begin(), Factors.end());
        data.resize(Version() < 400 ? 4 : Identity.Injector_Length, 0);
        return Frame(cmd, data);
    }
    case ',': return Frame(cmd, Bytes(Car_Number.begin(), Car_Number.end()));
    case '-':
        if (p1 >= 1 && p1 <= 8) Car_Number[p1 - 1] = p2;
        return Frame(cmd, {});
    case '"': {
        const int changes = Engine.Mode_Changes();
        Engine.Mode_Frame(p1, p2);
        if (Engine.Mode_Changes() != changes) {
            Work_Mode = p2;
            if (Live.size() > 4) Live[4] = uint8_t((Live[4] & 0x8F) | (p2 == 1 ? 0x10 : p2 == 2 ? 0x20 : 0x40));
        }
        return Frame(cmd, {});
    }
    case '&': ++Clear_Error_Requests; return Frame(cmd, {});
    default: break;
    }
    if (cmd >= 'A' && cmd <= '_') {
        letters_[size_t(cmd - 'A')] = {p1, p2};
        ++Config_Writes;
        return Frame(cmd, {});
    }
    // Map points: "a".."r" for points 0-5, "v".."~" for 6-8; slope, gas, petrol.
    int point = -1, part = 0;
    if (cmd >= 'a' && cmd <= 'r') {
        point = (cmd - 'a') / 3;
        part = (cmd - 'a') % 3;
    } else if (cmd >= 'v' && cmd <= '~') {
        point = 6 + (cmd - 'v') / 3;
        part = (cmd - 'v') % 3;
    }
    if (point >= 0) {
        const uint16_t w = uint16_t(p1 << 8 | p2);
        Map_Point& p = Map[size_t(point)];
        (part == 0 ? p.Slope : part == 1 ? p.Gas : p.Petrol) = w;
        ++Map_Writes;
        return Frame(cmd, {});
    }
    if ((cmd >= 's' && cmd <= 'u') || cmd == 0x7F) {
        const size_t pair = cmd == 0x7F ? 3 : size_t(cmd - 's');
        Factors[2 * pair] = p1;
        Factors[2 * pair + 1] = p2;
        ++Map_Writes;
        return Frame(cmd, {});
    }
    return std::nullopt;
}

} // namespace test_support
