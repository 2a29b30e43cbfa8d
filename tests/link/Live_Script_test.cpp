// The fake controller's live engine against live frames written out by hand: both layouts (below
// firmware 4.00 and from 4.00) through both generations, a script over the replies, the idle run
// that follows the fake's map, and the reactions to the work-mode frame.
#include "link/Live_Data.h"
#include "support/Fake_Block.h"
#include "support/Fake_List.h"

#include <gtest/gtest.h>

#include <memory>

using namespace test_support;

namespace {

Bytes Request(uint8_t header, uint8_t c, uint8_t p1, uint8_t p2)
{
    Bytes r = {header, c, p1, p2};
    return Close_Frame(r);
}

Fake_Identity Identity(Fake_Generation generation, const char* version, uint8_t live_length)
{
    Fake_Identity id;
    id.Generation = generation;
    id.Version = version;
    id.Live_Length = live_length;
    if (generation == Fake_Generation::List) {
        id.Name = "Celvaro4";
        id.Config_Length = 128;
        id.Injector_Length = 4;
    }
    return id;
}

// Either generation behind one face: its header and its live answer.
struct Fake {
    std::unique_ptr<Fake_Block> block;
    std::unique_ptr<Fake_List> list;
    explicit Fake(const Fake_Identity& id)
    {
        if (id.Generation == Fake_Generation::Block)
            block = std::make_unique<Fake_Block>(id);
        else
            list = std::make_unique<Fake_List>(id);
    }
    uint8_t Header() const { return block ? 0x35 : 0x17; }
    Bytes Ask(uint8_t c, uint8_t p1, uint8_t p2)
    {
        const Bytes r = Request(Header(), c, p1, p2);
        auto a = block ? block->Answer(r) : list->Answer(r);
        return a ? *a : Bytes{};
    }
    Bytes Live() { return Ask('#', '#', '#'); }
    void Play(std::vector<Script_Step> steps) { block ? block->Play(std::move(steps)) : list->Play(std::move(steps)); }
    void Idle(const Idle_Settings& s) { block ? block->Start_Idle_Run(s) : list->Start_Idle_Run(s); }
    void Set_Cylinders(uint8_t n) { block ? block->Set_Letter('F', 1, n) : list->Set_Letter('F', 3, n); }
};

uint8_t Sum(const Bytes& b, size_t count)
{
    unsigned s = 0;
    for (size_t i = 0; i < count; ++i) s += b[i];
    return uint8_t(s);
}

// Data bytes of a frame (2 .. length + 1), the sum checked on the way.
Bytes Data_Of(const Bytes& frame)
{
    EXPECT_GE(frame.size(), 3u);
    if (frame.size() < 3) return {};
    EXPECT_EQ(frame.back(), Sum(frame, frame.size() - 1));
    return Bytes(frame.begin() + 2, frame.end() - 1);
}

// A state with a different value in every field: 3000 rpm, gas, injector-set mode, LANOS, eight
// cylinders 2500.. / 3000.. us in steps of 10, injectors 1, 3, 5, 6, 8 working.
Engine_State Every_Field()
{
    Engine_State s;
    s.Rpm = 3000;
    s.Work = test_support::Work_Gas;
    s.Inject_Set = true;
    s.Status_B = 0xC0;
    s.Lanos = true;
    s.Temp_Vap = 1000;
    s.Temp_Gas = 700;
    s.Temp_Inside = 620;
    s.Level = 600;
    s.Press_Vap = 350;
    s.Press_Coll = 94;
    s.Lambda = 92;
    s.Lambda_Output = 0x0123;
    s.Power = 690;
    for (size_t c = 0; c < 8; ++c) {
        s.Petrol[c] = uint16_t(2500 + 10 * c);
        s.Gas[c] = uint16_t(3000 + 10 * c);
    }
    s.Injectors_On = 0xB5;
    s.Timings = {150000, 18750, 37500, 56250, 75000, 93750, 112500, 131250};
    s.Level_Mode = 8;
    s.Level_Count = 0x01020304;
    s.Errors_1 = 0x11;
    s.Errors_2 = 0x1F;
    return s;
}

// Frame bytes 2..77 below 4.00: period 0x2710; status A 0x4B (vaporizer code bits 3, injector set,
// gas); vaporizer 0xE8; status B 0xC2; gas 0xBC; byte 8 0x5E (level bits 2, injectors 5 and 6,
// injectors 1 and 3 in bits 4 and 6); level 0x58; pressures 0x015E, 0x005E; lambda 0x005C;
// byte 16 0x86 (inside bits 2, LANOS, injector 8); 0x6C; power 0x02B2; petrol and gas times of
// cylinders 1-4; errors; byte 39 the level mode; the counter; 24-bit timings 1-4; lambda output.
const Bytes Old_Data = {
    0x27, 0x10, 0x4B, 0xE8, 0xC2, 0xBC, 0x5E, 0x58, 0x01, 0x5E, 0x00, 0x5E, 0x00, 0x5C, 0x86, 0x6C, 0x02, 0xB2,  // 2-19
    0x09, 0xC4, 0x09, 0xCE, 0x09, 0xD8, 0x09, 0xE2,  // 20-27
    0x0B, 0xB8, 0x0B, 0xC2, 0x0B, 0xCC, 0x0B, 0xD6,  // 28-35
    0x11, 0x1F, 0x00, 0x08, 0x01, 0x02, 0x03, 0x04,  // 36-43
    0x02, 0x49, 0xF0, 0x00, 0x49, 0x3E, 0x00, 0x92, 0x7C, 0x00, 0xDB, 0xBA,  // 44-55
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  // 56-75
    0x01, 0x23,  // 76-77
};

// Frame bytes 2..93 from 4.00, as they go on the line: every pair turned round.
const Bytes New_Data = {
    0x10, 0x27, 0xE8, 0x4B, 0xBC, 0xC2, 0x58, 0x5E, 0x5E, 0x01, 0x5E, 0x00, 0x5C, 0x00, 0x6C, 0x86, 0xB2, 0x02,  // 2-19
    0xC4, 0x09, 0xCE, 0x09, 0xD8, 0x09, 0xE2, 0x09,  // 20-27 petrol 1-4
    0xB8, 0x0B, 0xC2, 0x0B, 0xCC, 0x0B, 0xD6, 0x0B,  // 28-35 gas 1-4
    0x1F, 0x11,                                      // 36-37 errors
    0xEC, 0x09, 0xF6, 0x09, 0xE0, 0x0B, 0xEA, 0x0B,  // 38-45 petrol 5, 6, gas 5, 6
    0x02, 0x01, 0x04, 0x03, 0x00, 0x08,              // 46-51 counter, level mode at 50
    0x02, 0x00, 0xF0, 0x49, 0x00, 0x00, 0x3E, 0x49, 0x00, 0x00, 0x7C, 0x92, 0x00, 0x00, 0xBA, 0xDB,  // 52-67
    0x01, 0x00, 0xF8, 0x24, 0x01, 0x00, 0x36, 0x6E,  // 68-75 timings 5, 6
    0x23, 0x01,                                      // 76-77 lambda output
    0x00, 0x0A, 0x0A, 0x0A, 0xF4, 0x0B, 0xFE, 0x0B,  // 78-85 petrol 7, 8, gas 7, 8
    0x01, 0x00, 0x74, 0xB7, 0x02, 0x00, 0xB2, 0x00,  // 86-93 timings 7, 8
};

TEST(Live_Script, Every_Field_In_Both_Layouts_Through_Both_Generations)
{
    struct Case {
        Fake_Generation generation;
        const char* version;
        const Bytes& data;
    } cases[] = {
        {Fake_Generation::Block, "2.30", Old_Data},
        {Fake_Generation::List, "2.58", Old_Data},
        {Fake_Generation::Block, "4.50", New_Data},
        {Fake_Generation::List, "4.50", New_Data},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        Fake f(Identity(c.generation, c.version, uint8_t(c.data.size())));
        f.Play({{Every_Field(), 1}});
        const Bytes frame = f.Live();
        ASSERT_EQ(frame.size(), c.data.size() + 3);
        EXPECT_EQ(frame[0], f.Header());
        EXPECT_EQ(frame[1], '#');
        EXPECT_EQ(Data_Of(frame), c.data);
    }
}

// The program's decoder reads the fake's frames as the layouts say: the same hand-worked values
// from both, eight cylinders from 4.00, four below (lambda codes 92 and 0x123 are 44 and 142
// hundredths of a volt, the supply code 690 is 13.80 V).
TEST(Live_Script, The_Decoder_Reads_The_Fake_Frames_Alike)
{
    struct Case {
        const char* version;
        int32_t firmware, cylinders;
    } cases[] = {{"2.30", 230, 4}, {"4.50", 450, 8}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        const uint8_t length = uint8_t(Fake_Live_Length(c.firmware));
        Fake f(Identity(Fake_Generation::Block, c.version, length));
        f.Play({{Every_Field(), 1}});
        Bytes frame = f.Live();
        comm::Live_Inputs in;
        in.Firmware_Version = c.firmware;
        in.Live_Block_Length = length;
        in.Inject_Num = c.cylinders;
        in.Injection_Diagram_Down = true;
        comm::Live_Decoder d;
        d.Decode(frame.data(), frame.size(), in, nullptr);
        const comm::Live_Values& v = d.Values;
        EXPECT_EQ(v.Live_RPM, 3000);
        EXPECT_EQ(d.Work_State, 4);
        EXPECT_EQ(v.Live_Level_Code, 600);
        EXPECT_EQ(v.Live_Lambda, 44);
        EXPECT_EQ(v.Live_Lambda_Output, 142);
        EXPECT_EQ(v.Live_Power, 1380);
        EXPECT_EQ(v.Level_Mode[0], 8);
        EXPECT_EQ(v.Software_Level_Count, 0x01020304u);
        const std::array<bool, 8> on = {true, false, true, false, true, true, false, true};
        const std::array<int32_t, 8> timings = {150000, 18750, 37500, 56250, 75000, 93750, 112500, 131250};
        for (size_t k = 0; k < 8; ++k) {
            SCOPED_TRACE(k + 1);
            const bool used = int(k) < c.cylinders;
            EXPECT_EQ(d.Values.Injector_On_Flags[k], used && on[k]);
            EXPECT_EQ(v.Live_Petrol_Times[k], used ? int32_t(2500 + 10 * k) : 0);
            EXPECT_EQ(v.Live_Gas_Times[k], used ? int32_t(3000 + 10 * k) : 0);
            EXPECT_EQ(v.Diagram_Timings[k], used ? timings[k] : 0);
        }
    }
}

// What the frame cannot hold goes out as the bits it has, in its own place; a short block is cut.
TEST(Live_Script, Out_Of_Range_Fields_Stay_In_Their_Bytes)
{
    Engine_State s;
    s.Work = 0x70;  // petrol, automat and gas at once: sent as it is
    s.Temp_Vap = 0xFFFF;
    s.Level_Mode = 255;
    s.Petrol = {65535, 0, 0, 0, 0, 0, 0, 0};
    s.Timings = {0xFFFFFFFF, 0, 0, 0, 0, 0, 0, 0};
    // Below 4.00: the 24-bit timing of cylinder 1 takes bytes 44-46 and leaves 43 and 47.
    const Bytes old = Fake_Live_Block(s, 230, 76);
    EXPECT_EQ(old[4 - 2], 0x73);
    EXPECT_EQ(old[5 - 2], 0xFF);
    EXPECT_EQ(old[39 - 2], 0xFF);
    EXPECT_EQ((Bytes{old[20 - 2], old[21 - 2]}), (Bytes{0xFF, 0xFF}));
    EXPECT_EQ((Bytes(old.begin() + 43 - 2, old.begin() + 48 - 2)), (Bytes{0x00, 0xFF, 0xFF, 0xFF, 0x00}));
    // From 4.00: bytes 52-55, turned round in pairs.
    const Bytes now = Fake_Live_Block(s, 450, 92);
    EXPECT_EQ((Bytes(now.begin() + 50 - 2, now.begin() + 58 - 2)), (Bytes{0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00}));
    // The 36-byte block ends with the error bytes.
    EXPECT_EQ(Fake_Live_Block(s, 230, 36).size(), 36u);
    // Firmware 1.60 carries injector flags in the top bit of the gas times of cylinders 1-4.
    Engine_State g;
    g.Gas = {3000, 3000, 0, 0, 0, 0, 0, 0};
    g.Injectors_On = 0x01;
    const Bytes v160 = Fake_Live_Block(g, 160, 36);
    EXPECT_EQ((Bytes(v160.begin() + 28 - 2, v160.begin() + 32 - 2)), (Bytes{0x8B, 0xB8, 0x0B, 0xB8}));
}

// Each step holds for its replies; the last one stays.
TEST(Live_Script, Steps_Follow_Each_Other_By_Replies)
{
    Engine_State slow, fast;
    slow.Rpm = 800;   // period 37500 = 0x927C
    fast.Rpm = 3000;  // 0x2710
    fast.Work = test_support::Work_Gas;
    Fake f(Identity(Fake_Generation::List, "2.58", 36));
    f.Play({{slow, 2}, {fast, 1}});
    const Bytes expected[] = {{0x92, 0x7C, 0x10}, {0x92, 0x7C, 0x10}, {0x27, 0x10, 0x40}, {0x27, 0x10, 0x40}};
    for (const Bytes& e : expected) {
        const Bytes d = Data_Of(f.Live());
        EXPECT_EQ(Bytes(d.begin(), d.begin() + 3), e);
    }
}

// The idle run on the Block fake's map (point 1, 2000 us petrol and 2100 us gas, is the idle
// point; point 0 is 1000 / 1000): two replies on petrol at 2000 us, then gas at the map's 2100 us
// with the petrol computer at 2000 + (2100 + 300) - 2100 = 2300 us. Writing points 0 and 1 up by
// 120 us gives gas 2220 and petrol 2180. 800 rpm: a cycle of 150000 us over four cylinders.
TEST(Live_Script, Idle_Run_Goes_From_Petrol_To_Gas_And_Follows_The_Map)
{
    Fake f(Identity(Fake_Generation::Block, "2.30", 76));
    Idle_Settings s;
    s.Petrol_Replies = 2;
    f.Idle(s);
    struct Reply {
        uint8_t status_a, byte8;
        Bytes petrol, gas;
    };
    const Bytes P2000 = {0x07, 0xD0, 0x07, 0xD0, 0x07, 0xD0, 0x07, 0xD0};
    const Bytes Zero(8, 0);
    const Bytes P2300 = {0x08, 0xFC, 0x08, 0xFC, 0x08, 0xFC, 0x08, 0xFC};
    const Bytes G2100 = {0x08, 0x34, 0x08, 0x34, 0x08, 0x34, 0x08, 0x34};
    const Reply replies[] = {
        {0x13, 0x02, P2000, Zero}, {0x13, 0x02, P2000, Zero}, {0x43, 0xF2, P2300, G2100}, {0x43, 0xF2, P2300, G2100}};
    for (const Reply& r : replies) {
        const Bytes d = Data_Of(f.Live());
        ASSERT_EQ(d.size(), 76u);
        EXPECT_EQ((Bytes{d[0], d[1]}), (Bytes{0x92, 0x7C}));
        EXPECT_EQ(d[4 - 2], r.status_a);  // vaporizer code 1000: bits 9-8 are 3
        EXPECT_EQ(d[6 - 2], 0xC2);        // engine running, pressure normal; gas code 700
        EXPECT_EQ(d[8 - 2], r.byte8);     // level code 600: bits 9-8 are 2
        EXPECT_EQ(Bytes(d.begin() + 20 - 2, d.begin() + 28 - 2), r.petrol);
        EXPECT_EQ(Bytes(d.begin() + 28 - 2, d.begin() + 36 - 2), r.gas);
        EXPECT_EQ(d[39 - 2], 8);  // level mode: work
        EXPECT_EQ(Bytes(d.begin() + 44 - 2, d.begin() + 56 - 2),
                  (Bytes{0x02, 0x49, 0xF0, 0x00, 0x92, 0x7C, 0x01, 0x24, 0xF8, 0x01, 0xB7, 0x74}));
    }
    // The map write of the idle-run correction: gas of point 1 ("e") and point 0 ("b").
    f.Ask('e', 0x08, 0xAC);
    f.Ask('b', 0x04, 0x60);
    const Bytes d = Data_Of(f.Live());
    EXPECT_EQ(Bytes(d.begin() + 20 - 2, d.begin() + 22 - 2), (Bytes{0x08, 0x84}));
    EXPECT_EQ(Bytes(d.begin() + 28 - 2, d.begin() + 30 - 2), (Bytes{0x08, 0xAC}));
}

// With preheating the switch goes through automat: short gas pulses (600 us = 0x0258) beside the
// petrol times, no injector working, then gas. A requested automat preheats again; a requested
// petrol stays.
TEST(Live_Script, Idle_Run_Preheats_In_Automat_Before_Gas)
{
    Fake f(Identity(Fake_Generation::Block, "2.30", 76));
    Idle_Settings s;
    s.Petrol_Replies = 1;
    s.Preheat_Replies = 2;
    s.Level_Count_Step = 0x00200000;  // one step of the counter's top bits per reply on gas
    f.Idle(s);
    struct Reply {
        const char* what;
        uint8_t p2;  // work-mode frame before the reply, 0: none
        uint8_t status_a, byte8;
        Bytes petrol1, gas1;
        uint8_t count;  // byte 41: bits 23-16 of the counter
    } replies[] = {
        {"petrol", 0, 0x13, 0x02, {0x07, 0xD0}, {0, 0}, 0x00},
        {"preheating 1", 0, 0x23, 0x02, {0x07, 0xD0}, {0x02, 0x58}, 0x00},
        {"preheating 2", 0, 0x23, 0x02, {0x07, 0xD0}, {0x02, 0x58}, 0x00},
        {"gas", 0, 0x43, 0xF2, {0x08, 0xFC}, {0x08, 0x34}, 0x20},
        {"automat asked", 2, 0x23, 0x02, {0x07, 0xD0}, {0x02, 0x58}, 0x20},
        {"still preheating", 0, 0x23, 0x02, {0x07, 0xD0}, {0x02, 0x58}, 0x20},
        {"gas again", 0, 0x43, 0xF2, {0x08, 0xFC}, {0x08, 0x34}, 0x40},
        {"petrol asked", 1, 0x13, 0x02, {0x07, 0xD0}, {0, 0}, 0x40},
        {"petrol stays", 0, 0x13, 0x02, {0x07, 0xD0}, {0, 0}, 0x40},
    };
    for (const Reply& r : replies) {
        SCOPED_TRACE(r.what);
        if (r.p2) f.Ask('"', 0, r.p2);
        const Bytes d = Data_Of(f.Live());
        EXPECT_EQ(d[4 - 2], r.status_a);
        EXPECT_EQ(d[8 - 2], r.byte8);
        EXPECT_EQ(Bytes(d.begin() + 20 - 2, d.begin() + 22 - 2), r.petrol1);
        // Cylinder 4 as cylinder 1.
        EXPECT_EQ(Bytes(d.begin() + 26 - 2, d.begin() + 28 - 2), r.petrol1);
        EXPECT_EQ(Bytes(d.begin() + 28 - 2, d.begin() + 30 - 2), r.gas1);
        EXPECT_EQ(Bytes(d.begin() + 34 - 2, d.begin() + 36 - 2), r.gas1);
        EXPECT_EQ(d[41 - 2], r.count);
    }
}

// The engine speed during the run: stopped, nothing is injected and the running bit (0x80 of
// status byte B) clears; at 1500 rpm the period is 20000 (0x4E20) and the cycle 80000 (0x013880).
TEST(Live_Script, Engine_Speed_Changes_The_Running_Idle)
{
    Fake f(Identity(Fake_Generation::Block, "2.30", 76));
    Idle_Settings s;
    s.Petrol_Replies = 0;
    f.Idle(s);
    f.block->Set_Engine_Speed(0);
    Bytes d = Data_Of(f.Live());
    EXPECT_EQ((Bytes{d[0], d[1]}), (Bytes{0x00, 0x00}));
    EXPECT_EQ(d[6 - 2], 0x42);
    EXPECT_EQ(Bytes(d.begin() + 20 - 2, d.begin() + 36 - 2), Bytes(16, 0));
    EXPECT_EQ(Bytes(d.begin() + 44 - 2, d.begin() + 47 - 2), (Bytes{0, 0, 0}));
    f.block->Set_Engine_Speed(1500);
    d = Data_Of(f.Live());
    EXPECT_EQ((Bytes{d[0], d[1]}), (Bytes{0x4E, 0x20}));
    EXPECT_EQ(d[6 - 2], 0xC2);
    EXPECT_EQ(Bytes(d.begin() + 20 - 2, d.begin() + 22 - 2), (Bytes{0x08, 0xFC}));
    EXPECT_EQ(Bytes(d.begin() + 44 - 2, d.begin() + 47 - 2), (Bytes{0x01, 0x38, 0x80}));
}

// The List fake's map (point i: petrol 1200 + 500 i, gas 1000 + 500 i) with point 2 marked as
// the idle point, six cylinders from 4.50: on gas 2000 us gas and 2200 + 300 = 2500 us petrol on
// cylinders 1-6 (5 and 6 at bytes 38-45), none on 7 and 8; injectors 1-6 working.
TEST(Live_Script, Idle_Run_Marks_Its_Point_And_Fills_The_Configured_Cylinders)
{
    Fake f(Identity(Fake_Generation::List, "4.50", 92));
    f.Set_Cylinders(6);
    Idle_Settings s;
    s.Idle_Point = 2;
    s.Petrol_Replies = 0;
    f.Idle(s);
    EXPECT_EQ(f.list->Map()[2].Petrol, 0x8000 | 2200);
    const Bytes d = Data_Of(f.Live());
    ASSERT_EQ(d.size(), 92u);
    EXPECT_EQ((Bytes{d[4 - 2], d[5 - 2]}), (Bytes{0xE8, 0x43}));  // gas
    EXPECT_EQ((Bytes{d[8 - 2], d[9 - 2]}), (Bytes{0x58, 0xFE}));  // injectors 1-4, 5, 6
    EXPECT_EQ((Bytes{d[16 - 2], d[17 - 2]}), (Bytes{0x6C, 0x02})); // not 7, 8
    const Bytes p2500 = {0xC4, 0x09}, g2000 = {0xD0, 0x07}, none = {0, 0};
    const size_t petrol_at[] = {20, 22, 24, 26, 38, 40, 78, 80}, gas_at[] = {28, 30, 32, 34, 42, 44, 82, 84};
    for (size_t c = 0; c < 8; ++c) {
        SCOPED_TRACE(c + 1);
        EXPECT_EQ((Bytes{d[petrol_at[c] - 2], d[petrol_at[c] - 1]}), c < 6 ? p2500 : none);
        EXPECT_EQ((Bytes{d[gas_at[c] - 2], d[gas_at[c] - 1]}), c < 6 ? g2000 : none);
    }
    // Timings of cylinders 1 and 6: the cycle 150000 and 5 * 150000 / 6 = 125000 (0x0001E848).
    EXPECT_EQ(Bytes(d.begin() + 52 - 2, d.begin() + 56 - 2), (Bytes{0x02, 0x00, 0xF0, 0x49}));
    EXPECT_EQ(Bytes(d.begin() + 72 - 2, d.begin() + 76 - 2), (Bytes{0x01, 0x00, 0x48, 0xE8}));
}

// The work-mode frame: the next mode, forced injectors, the release with and without the
// injector-set mode, as the next live reply shows them (status byte A, byte 8, byte 16).
TEST(Live_Script, Work_Mode_Frame_Reactions_Show_In_The_Next_Reply)
{
    struct Step {
        const char* what;
        uint8_t p1, p2;
        uint8_t status_a, byte8, byte16;
    } steps[] = {
        {"petrol idle", 0, 0, 0x13, 0x02, 0x02},
        {"force 1, 2 and 5", 0x14, 0x34, 0x13, 0x36, 0x02},
        {"force 1, 2 and 8", 0x84, 0x34, 0x13, 0x32, 0x82},
        {"release into injector-set mode", 0x00, 0x81, 0x1B, 0x02, 0x02},
        {"force 3 by hand", 0x00, 0x44, 0x1B, 0x42, 0x02},
        {"release, mode off", 0x00, 0x01, 0x13, 0x02, 0x02},
        {"next mode: gas", 0x00, 0x04, 0x43, 0xFE, 0xC2},
        {"next mode: petrol", 0x00, 0x01, 0x13, 0x02, 0x02},
        {"next mode: automat", 0x00, 0x02, 0x23, 0x02, 0x02},
    };
    Fake f(Identity(Fake_Generation::Block, "4.50", 92));
    f.Set_Cylinders(8);
    Idle_Settings s;
    s.Petrol_Replies = 1000;
    f.Idle(s);
    for (const Step& st : steps) {
        SCOPED_TRACE(st.what);
        if (st.p1 || st.p2) {
            EXPECT_EQ(f.Ask('"', st.p1, st.p2), (Bytes{0x35, '"', 0x57}));
        }
        const Bytes d = Data_Of(f.Live());
        // From 4.00 byte 4 goes out at 5, 8 at 9 and 16 at 17.
        EXPECT_EQ(d[5 - 2], st.status_a);
        EXPECT_EQ(d[9 - 2], st.byte8);
        EXPECT_EQ(d[17 - 2], st.byte16);
    }
    EXPECT_EQ(f.block->Engine.Forces(), 3);
    EXPECT_EQ(f.block->Engine.Releases(), 2);
    EXPECT_EQ(f.block->Work_Mode, 2);
}

} // namespace
