// The List_Protocol letter table: every letter's fields, its write bytes and its read-back.
#include "link/List_Letters.h"
#include "link/List_Test_Env.h"
#include "link/Value_Codecs.h"
#include "model/Parameter_Table.h"
#include "support/Temperature_Table.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

using namespace comm;
using list_test::Map_Env;

namespace {

// Letters whose two reply bytes come in write order in every version (the rest are words, whose reply
// order follows the firmware; 160-162 always come low byte first).
bool Reply_Is_Pair(uint8_t letter, bool service_time)
{
    static const std::set<int> pairs = {'E', 'F', 'O', 'R', 'S', '\\', 138, 139, 140, 141, 142, 143, 144, 145,
                                        147, 148, 150, 151, 153, 159, 163, 164, 167, 172};
    if ((letter == 134 || letter == 135) && service_time)
        return true;
    return pairs.count(letter) != 0;
}

// The two bytes the controller reports for a letter it was sent as p1, p2.
std::pair<uint8_t, uint8_t> As_Reply(uint8_t letter, Byte_Pair p, const Map_Env& env)
{
    if (Reply_Is_Pair(letter, env.Service_Time))
        return {p.p1, p.p2};
    if (letter >= 160 && letter <= 162)
        return {p.p2, p.p1};
    return env.Version < 400 ? std::pair{p.p1, p.p2} : std::pair{p.p2, p.p1};
}

// Kinds whose value does not survive the controller's coding exactly; for them the bytes must.
bool Lossy(const List_Letter& r, const Map_Env& env)
{
    return r.Kind == Letter_Kind::Sensitivity || (r.Kind == Letter_Kind::Supp_Power_Lambda && !env.Power) ||
           (r.Kind == Letter_Kind::Infl_Power_Lambda && env.Power);
}

// Puts a value that the letter can carry into each of its fields.
void Sample(const List_Letter& r, Map_Env& env)
{
    using K = Letter_Kind;
    int bit = 0;
    for (const auto* bits : {&r.P1_Bits, &r.P2_Bits})
        for (const char* k : *bits)
            if (k) {
                const bool on = (bit++ % 2) == 0;
                if (k[0] == '!')
                    env.Fields[k + 1] = on ? 0 : 1;
                else
                    env.Fields[k] = on;
            }
    auto f = [&env](const char* k, int32_t v) {
        if (k)
            env.Fields[k] = v;
    };
    switch (r.Kind) {
    case K::Word: f(r.Field, 1234); break;
    case K::Word_Scaled: f(r.Field, 7); break;
    case K::Temperature: f(r.Field, 45); break;
    case K::Pressure_10: f(r.Field, 25); break;
    case K::Pressure_1: f(r.Field, 150); break;
    case K::RPM: f(r.Field, 1500); break;
    case K::Byte_Name: f(r.Field, 17); env.Names[r.Field2] = 3; break;
    case K::Name_Inject_Num: env.Names[r.Field] = 5; f(r.Field2, 6); break;
    case K::Period_Percent: f(r.Field, 30); break;
    case K::Time_Flags: f(r.Field, 17); break;
    case K::Level_Type_Byte: env.Names[r.Field] = 4; f(r.Field2, 50); break;
    case K::Level1_Flags: f(r.Field, 0x2A5); break;
    case K::Car_ID: f(r.Field, 0x1357); break;
    case K::Sensitivity: f(r.Field, 1200); break;
    case K::RPM_Filter: f(r.Field, 12); break;
    case K::Yellow_Or_RPM: f(r.Field, 2); f(r.Field3, 1500); break;
    case K::YW_Or_RPM: f(r.Field, 3); f(r.Field2, 7); f(r.Field3, 2500); break;
    case K::Influence_Pressure: f(r.Field, r.Letter % 2 ? 20 : -20); break;
    case K::Influence_Temp: f(r.Field, 30); break;
    case K::Supp_Power_Lambda: f(r.Field, 600); f(r.Field3, 300); break;
    case K::Infl_Power_Lambda: f(r.Field, 40); f(r.Field3, 40); break;
    case K::Lambda_Word: f(r.Field, 0x1234); break;
    case K::Byte_Percent: f(r.Field, 9); f(r.Field2, 25); break;
    case K::Blow_Off_High: f(r.Field, 30); break;
    case K::Blow_Off_Pulse: f(r.Field, 40); f(r.Field2, 120); break;
    default: break;
    }
}

Map_Env Context(int32_t version, bool service_time, bool power)
{
    Map_Env env;
    env.Version = version;
    env.Service_Time = service_time;
    env.Power = power;
    env.Fields = {{"Inject_Period", 2000}, {"Inject_Num", 4}, {"Blow_Off_Full_Group_ON", 0},
                  {"Supp_CollPress", 150}, {"Supp_DiffPress", 100}, {"Supp_TempGas", 40},
                  {"Supp_Lambda", 300}, {"Supp_Power", 600}, {"Lambda_Divisor", 1}};
    return env;
}

} // namespace

TEST(List_Letters, Table_Covers_Every_Letter_Once)
{
    const auto table = List_Letter_Table();
    ASSERT_EQ(table.size(), 109u);
    std::set<int> none;
    for (size_t i = 0; i < table.size(); ++i) {
        EXPECT_EQ(table[i].Letter, 65 + i);
        if (table[i].Kind == Letter_Kind::None)
            none.insert(table[i].Letter);
    }
    // Letters the List_Protocol cannot send; inside a frame they repeat the triplet before them.
    EXPECT_EQ(none, (std::set<int>{76, 77, 78, 81, 93, 94, 96}));
    EXPECT_FALSE(Has_List_Builder(64));
    EXPECT_FALSE(Has_List_Builder(174));
    EXPECT_FALSE(Has_List_Decoder(80));
    EXPECT_FALSE(Has_List_Decoder(100));
}

TEST(List_Letters, No_Field_Is_Read_By_Two_Letters)
{
    std::map<std::string, int> owner;
    for (const auto& r : List_Letter_Table())
        for (const char* key : List_Letter_Fields(r)) {
            auto [it, fresh] = owner.emplace(key, r.Letter);
            EXPECT_TRUE(fresh) << key << " read by " << it->second << " and " << int(r.Letter);
        }
    EXPECT_GT(owner.size(), 100u);
}

// Each letter's fields go out as two bytes and come back from the controller's reply unchanged, in
// both byte orders, with and without the service-time and power-input variants.
TEST(List_Letters, Every_Letter_Reads_Back_What_It_Wrote)
{
    struct Case {
        int32_t version;
        bool service_time, power;
    };
    for (const Case c : {Case{350, true, false}, Case{450, false, true}, Case{646, true, false}}) {
        for (const auto& r : List_Letter_Table()) {
            if (!Has_List_Decoder(r.Letter))
                continue;
            SCOPED_TRACE("letter " + std::to_string(r.Letter) + " version " + std::to_string(c.version));
            Map_Env env = Context(c.version, c.service_time, c.power);
            Sample(r, env);
            const auto sent = Encode_List_Letter(r.Letter, env);
            ASSERT_TRUE(sent.has_value());

            Map_Env back = env;
            back.Written.clear();
            for (const char* key : List_Letter_Fields(r)) {
                if (env.Names.count(key))
                    back.Names[key] = -999;
                else
                    back.Fields[key] = -999;
            }
            const auto [a, b] = As_Reply(r.Letter, *sent, env);
            ASSERT_TRUE(Decode_List_Letter(r.Letter, a, b, back));

            const bool lossy = Lossy(r, env);
            if (!lossy) {
                EXPECT_EQ(Encode_List_Letter(r.Letter, back), sent);
            }
            for (const char* key : List_Letter_Fields(r)) {
                if (!back.Written.count(key))
                    continue; // the variant not in use (RPM or service-time field, power or lambda)
                if (env.Names.count(key)) {
                    EXPECT_EQ(back.Name_Index(key), env.Name_Index(key)) << key;
                } else if (lossy) {
                    EXPECT_NEAR(back.Field(key), env.Field(key), 2) << key;
                } else {
                    EXPECT_EQ(back.Field(key), env.Field(key)) << key;
                }
            }
            if (r.Kind == Letter_Kind::Car_ID) {
                EXPECT_EQ(back.Controller_Car_ID, 0x1357);
            }
        }
    }
}

TEST(List_Letters, Golden_Write_Bytes)
{
    Map_Env env = Context(205, false, false);
    struct Case {
        const char* what;
        uint8_t letter;
        std::map<std::string, int32_t> fields;
        Byte_Pair expect;
    } cases[] = {
        {"PG_Time 0 from 205 is sent as 128", 'R', {{"PG_Time", 0}, {"MonoInject", 1}, {"PG_Preheating", 1}}, {128, 0x84}},
        {"LPG_on off sets bit 2", '\\', {{"PG_Delay", 3}, {"LPG_on", 0}}, {3, 0x04}},
        {"LPG_on on clears bit 2", '\\', {{"PG_Delay", 3}, {"LPG_on", 1}}, {3, 0x00}},
        {"RPM 600 is the period 50000", 'C', {{"PG_RPM", 600}}, {0xC3, 0x50}},
        {"RPM 0 is sent as 0", 'C', {{"PG_RPM", 0}}, {0, 0}},
        {"Level1 keeps 10 bits under its flags", 'T', {{"Level1", 0x3FF}, {"GP_Buzzer", 1}, {"LANOS_ON_Inject", 1}}, {0x8B, 0xFF}},
        {"blow-off period per cylinder", 172, {{"Blow_Off_Gas_Pulse", 9}, {"Blow_Off_Gas_Period", 120}, {"Inject_Num", 5}}, {4, 24}},
        {"blow-off period for the full group", 172, {{"Blow_Off_Gas_Period", 120}, {"Blow_Off_Full_Group_ON", 1}}, {0, 120}},
        {"no injector count: no division", 172, {{"Blow_Off_Gas_Period", 120}, {"Inject_Num", 0}}, {0, 120}},
        {"percent code 25", 163, {{"Inject_Corr_Count", 9}, {"Inject_Corr_Factor", 25}}, {9, 32}},
        {"RPM filter 12 = 300", 129, {{"RPM_Filter", 12}}, {0x01, 0x2C}},
        {"sensitivity above its code range stops at the top", 128, {{"RPM_Sensitiv", 9000}}, {0x03, 0xFF}},
        {"lambda influence 0 is sent as 5", 153, {{"Infl_Lambda", 0}}, {5, 0}},
        {"lambda support 0: no division by zero", 153, {{"Infl_Lambda", 40}, {"Supp_Lambda", 0}, {"Lambda_Divisor", 5}}, {51, 0}},
        {"word of a negative value is 0", 'H', {{"Inject_Start", -5}}, {0, 0}},
        {"word above 16 bits is the top", 'H', {{"Inject_Start", 70000}}, {0xFF, 0xFF}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Map_Env e = env;
        for (auto& [k, v] : c.fields)
            e.Fields[k] = v;
        EXPECT_EQ(Encode_List_Letter(c.letter, e), c.expect);
    }
    // PG_Time 0 below 205 stays 0.
    env.Version = 204;
    env.Fields["PG_Time"] = 0;
    EXPECT_EQ(Encode_List_Letter('R', env)->p1, 0);
}

TEST(List_Letters, Golden_Reply_Decodes)
{
    struct Case {
        const char* what;
        int32_t version;
        uint8_t letter, a, b;
        const char* key;
        int32_t expect;
    } cases[] = {
        {"word high first below 4.00", 350, 'H', 0x05, 0xDC, "Inject_Start", 1500},
        {"word low first from 4.00", 446, 'H', 0x05, 0xDC, "Inject_Start", 0xDC05},
        {"last version of the high-first order", 399, 'J', 0x05, 0xDC, "Inject_Period", 1500},
        {"first version of the low-first order", 400, 'J', 0x05, 0xDC, "Inject_Period", 0xDC05},
        {"PG_Time 128 reads as 0", 350, 'R', 128, 0x84, "PG_Time", 0},
        {"R flag bit 2", 350, 'R', 128, 0x84, "MonoInject", 1},
        {"R flag bit 7", 350, 'R', 128, 0x84, "PG_Preheating", 1},
        {"R flag bit 0 clear", 350, 'R', 128, 0x84, "Liambda_Sensor", 0},
        {"influence 5 is none", 350, 138, 5, 0, "Infl_CollPress_S0", 0},
        {"influence with sign bit", 350, 138, 0x85, 0, "Infl_CollPress_S0", -3},
        {"blow-off period times cylinders", 456, 172, 10, 30, "Blow_Off_Gas_Period", 120},
        {"lambda words low first below 4.00 too", 350, 160, 0x34, 0x12, "Lambda_Corr_U", 0x1234},
        {"yellow wire 2 from 159 bit 5", 350, 159, 0x20, 0, "PG_Yellow_Wire", 2},
        {"RPM period 3749 reads 8000", 350, 'C', 0x0E, 0xA5, "PG_RPM", 8000},
        {"RPM period FFFF reads 0", 350, 'C', 0xFF, 0xFF, "PG_RPM", 0},
        {"sensitivity masks the wizard bit", 350, 128, 0x83, 0xFF, "RPM_Sensitiv", 2500},
        {"lambda influence without sign", 350, 153, 0x85, 0, "Infl_Lambda", 104},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Map_Env env = Context(c.version, false, false);
        env.Fields["Inject_Num"] = 4;
        ASSERT_TRUE(Decode_List_Letter(c.letter, c.a, c.b, env));
        EXPECT_EQ(env.Field(c.key), c.expect);
    }
    // "A" copies the temperature to the SL preheating temperature only on the SL model.
    Map_Env sl = Context(158, false, false);
    sl.SL = true;
    Decode_List_Letter('A', 0, 190, sl); // code 190 = 45 degrees in the stand-in table
    EXPECT_EQ(sl.Field("PG_Preheating_Temp"), 45);
    sl.SL = false;
    Decode_List_Letter('A', 0, 190, sl);
    EXPECT_EQ(sl.Field("PG_Preheating_Temp"), 5);
}

TEST(List_Letters, Temperature_Without_Table_Resends_The_Code_Read)
{
    Read_Codes() = Read_Code_Memory();
    Map_Env env = Context(350, false, false);
    env.Table_Missing = true;
    EXPECT_FALSE(Encode_List_Letter('A', env).has_value());
    Decode_List_Letter('A', 0x01, 0x23, env);
    EXPECT_EQ(Encode_List_Letter('A', env), (Byte_Pair{0x01, 0x23}));
    Read_Codes() = Read_Code_Memory();
}

namespace {

// The letter table over the program's own temperature table.
struct Table_Env : Map_Env {
    std::optional<uint16_t> Code_From_Temperature(int32_t degrees) override
    {
        if (auto p = comm::Code_From_Temperature(degrees))
            return uint16_t(p->p1 << 8 | p->p2);
        return std::nullopt;
    }
    int32_t Temperature_From_Code(uint16_t w) override { return comm::Temperature_From_Code(uint8_t(w >> 8), uint8_t(w)); }
};

// Decodes the write-order bytes p1, p2 of a letter as the controller reports them, then encodes
// the letter again.
std::optional<Byte_Pair> Read_And_Write(uint8_t letter, uint8_t p1, uint8_t p2, Map_Env& env)
{
    const auto [a, b] = As_Reply(letter, Byte_Pair{p1, p2}, env);
    EXPECT_TRUE(Decode_List_Letter(letter, a, b, env));
    return Encode_List_Letter(letter, env);
}

} // namespace

// Several codes read as one value: engine-speed periods (e.g. FFDF..FFFE all read as 457 rpm),
// temperatures (ten codes a degree and more), the lambda influence byte (0..255 read as 0..199).
// A value the fitter left alone goes back as the code it came as, for every code; an edited one is
// coded afresh, so that it reads back as edited.
TEST(List_Letters, Values_Left_Alone_Go_Back_As_The_Codes_Read)
{
    Read_Codes() = Read_Code_Memory();
    for (const int32_t version : {350, 450}) {
        SCOPED_TRACE("version " + std::to_string(version));
        for (const uint8_t letter : {67, 130, 131, 132, 133, 134, 135, 136, 166, 168}) {
            SCOPED_TRACE("letter " + std::to_string(letter));
            Map_Env env = Context(version, false, false);
            int changed = 0;
            for (int w = 0; w <= 0xFFFF; ++w) {
                const auto sent = Read_And_Write(letter, uint8_t(w >> 8), uint8_t(w), env);
                changed += !sent || *sent != Byte_Pair{uint8_t(w >> 8), uint8_t(w)};
            }
            EXPECT_EQ(changed, 0);
        }
    }
    // Edited speeds: 500 rpm is period 60000 (EA60); 457 and 100 rpm have periods above FFFF and
    // go as FFFE, which reads as 457 (FFFF would read as 0); 0 goes as 0.
    Map_Env env = Context(450, false, false);
    Read_And_Write(130, 0xFF, 0xE0, env);
    EXPECT_EQ(env.Field("GP_RPM_Petrol"), 457);
    struct Edit { int32_t rpm; Byte_Pair sent; };
    for (const Edit e : {Edit{500, {0xEA, 0x60}}, Edit{457, {0xFF, 0xFE}}, Edit{100, {0xFF, 0xFE}}, Edit{0, {0, 0}}}) {
        Read_Codes() = Read_Code_Memory();
        Read_And_Write(130, 0x13, 0x88, env);  // 6000 rpm read, then edited
        env.Fields["GP_RPM_Petrol"] = e.rpm;
        EXPECT_EQ(Encode_List_Letter(130, env), e.sent) << e.rpm;
    }
    // Read as yellow-wire bytes where the firmware has the service time, not as a period.
    Map_Env st = Context(452, true, false);
    Read_And_Write(134, 0x02, 0x00, st);
    EXPECT_EQ(st.Field("PG_Yellow_Wire"), 2);
    EXPECT_EQ(Encode_List_Letter(134, st), (Byte_Pair{0x02, 0x00}));

    // Letter 153, every first byte, the second byte as well while its support stands.
    for (const bool power : {false, true}) {
        SCOPED_TRACE(power ? "power" : "lambda");
        Map_Env infl = Context(450, false, power);
        int changed = 0;
        for (int a = 0; a <= 0xFF; ++a) {
            const auto sent = Read_And_Write(153, uint8_t(a), 0x5A, infl);
            changed += !sent || *sent != Byte_Pair{uint8_t(a), 0x5A};
        }
        EXPECT_EQ(changed, 0);
    }
    // Byte 128 reads as Trunc((1 + 0.005) x 100) = 100; with the support edited to 400 the first
    // byte stays and the second is scaled afresh: Trunc(100 x 32768 / (400 x 204.6)) = 40.
    Map_Env lambda = Context(450, false, false);
    Read_And_Write(153, 128, 0x5A, lambda);
    EXPECT_EQ(lambda.Field("Infl_Lambda"), 100);
    lambda.Fields["Supp_Lambda"] = 400;
    EXPECT_EQ(Encode_List_Letter(153, lambda), (Byte_Pair{128, 40}));
    // Edited to 40: Trunc(0.40 x 128) = 51.
    lambda.Fields["Infl_Lambda"] = 40;
    EXPECT_EQ(Encode_List_Letter(153, lambda)->p1, 51);
    // With the power input: 0x85 and a support edited to 800 (half: 400): 5 x 256 / 400 = 3.
    Map_Env power = Context(450, false, true);
    Read_And_Write(153, 0x85, 0x5A, power);
    power.Fields["Supp_Power"] = 800;
    EXPECT_EQ(Encode_List_Letter(153, power), (Byte_Pair{0x85, 3}));

    // Temperatures over a table of 0.8 degree a code: every code of the ten bits, and one with a
    // bit above them.
    test_support::Use_Linear_Temperature_Table(8);
    for (const uint8_t letter : {uint8_t('A'), uint8_t('['), uint8_t(149), uint8_t(156), uint8_t(158), uint8_t(173)}) {
        SCOPED_TRACE("letter " + std::to_string(letter));
        Table_Env t;
        t.Version = 450;
        int changed = 0;
        for (int w = 0; w < 1024; ++w) {
            const auto sent = Read_And_Write(letter, uint8_t(w >> 8), uint8_t(w), t);
            changed += !sent || *sent != Byte_Pair{uint8_t(w >> 8), uint8_t(w)};
        }
        EXPECT_EQ(changed, 0);
        EXPECT_EQ(Read_And_Write(letter, 0x04, 0x0C, t), (Byte_Pair{0x04, 0x0C}));
    }
    // Edited to -30: code 12 (-30.4); code 13 (-29.6) lies as near but reads -29.
    Table_Env t;
    t.Version = 450;
    Read_And_Write('A', 0x00, 0x50, t);  // code 80: 24.0 degrees
    t.Fields["PG_Temper"] = -30;
    EXPECT_EQ(Encode_List_Letter('A', t), (Byte_Pair{0x00, 12}));
    comm::reset_temperature_source();
    Read_Codes() = Read_Code_Memory();
}

TEST(List_Letters, Triplets_Repeat_Before_Letters_Without_Builder)
{
    Map_Env env = Context(450, false, false);
    env.Fields["PG_Pressure"] = 25;
    env.Fields["GP_Pressure"] = 10;
    env.Fields["Car_ID"] = 0x0102;
    env.Fields["Period_Save_Map"] = 7;
    env.Names["Liambda_Type"] = 2;
    env.Fields["Inject_Accelerator"] = 30;

    Request_Set b;
    for (int l : {'B', 'D', '_'})
        b.Push_Request_Set(uint8_t(l));
    EXPECT_EQ(Pack_Triplets(b, env, {'1', '1', 12}),
              (std::vector<uint8_t>{'B', 0, 50, 'D', 0, 20, '_', 1, 2}));

    // "P" is sent as the "O" frame; "Q" has no builder and repeats it.
    Request_Set p;
    for (int l : {'P', 'Q', '_'})
        p.Push_Request_Set(uint8_t(l));
    EXPECT_EQ(Pack_Triplets(p, env, {0, 0, 0}),
              (std::vector<uint8_t>{'O', 7, 2, 'O', 7, 2, '_', 1, 2}));

    // "K" with its companions: the accelerator triplet five times.
    Request_Set k;
    for (int l : {'K', 'L', 'M', ']', '^', '_'})
        k.Push_Request_Set(uint8_t(l));
    const auto bytes = Pack_Triplets(k, env, {0, 0, 0});
    ASSERT_EQ(bytes.size(), 18u);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ((std::vector<uint8_t>(bytes.begin() + 3 * i, bytes.begin() + 3 * i + 3)),
                  (std::vector<uint8_t>{'K', 0x02, 0x58}));
}

TEST(List_Letters, Config_Reply_Walk_Stays_Inside_The_Reply)
{
    Map_Env env = Context(350, false, false);
    Request_Set set;
    for (int l : {'H', 'I', 'J'})
        set.Push_Request_Set(uint8_t(l));
    // Room for two pairs only: header, command, 4 data bytes, sum.
    const uint8_t reply[] = {0x17, '$', 0x00, 0x10, 0x00, 0x20, 0x99};
    env.Fields["Inject_Period"] = 77;
    EXPECT_EQ(Decode_Config_Pairs(reply, sizeof reply, set, env), 2);
    EXPECT_EQ(env.Field("Inject_Start"), 0x10);
    EXPECT_EQ(env.Field("Inject_Duty"), 0x20);
    EXPECT_EQ(env.Field("Inject_Period"), 77);
    EXPECT_EQ(Decode_Config_Pairs(reply, 2, set, env), 0);
    EXPECT_EQ(Decode_Config_Pairs(reply, 0, set, env), 0);
}

TEST(List_Letters, Service_Time_Frame_And_Reply)
{
    struct Case {
        bool option;
        int32_t version;
        std::vector<uint8_t> data;  // bytes 2.. of the ":" frame before the sum
        std::vector<uint8_t> reply; // the ";" reply of the same layout, in the version's byte order
    } cases[] = {
        // 100 h = 6000 min = 0x00001770; speed 0x55; blocking on.
        {false, 350, {0x00, 0x64, 0x00, 0x00, 0x17, 0x70}, {0x17, ';', 0x00, 0x64, 0x00, 0x00, 0x17, 0x70, 0}},
        {true, 400, {0x55, 0x00, 0x64, 0x80, 0x00, 0x17, 0x70},
         {0x17, ';', 0x55, 0x64, 0x00, 0x00, 0x80, 0x70, 0x17, 0}},
        {true, 452, {0x31, 0x55, 0x00, 0x64, 0x80, 0x00, 0x17, 0x70},
         {0x17, ';', 0x31, 0x55, 0x64, 0x00, 0x00, 0x80, 0x70, 0x17, 0}},
        {true, 352, {0x55, 0x00, 0x64, 0x80, 0x00, 0x17, 0x70},
         {0x17, ';', 0x55, 0x00, 0x64, 0x80, 0x00, 0x17, 0x70, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.version) + (c.option ? " with" : " without") + " blocking option");
        Map_Env env = Context(c.version, true, false);
        env.Block_Option = c.option;
        env.Fields["Service_Time"] = 100;
        env.Fields["Service_Time_Speed"] = 0x55;
        env.Fields["Service_Time_Block"] = 1;
        EXPECT_EQ(Service_Time_Data(env), c.data);
        EXPECT_EQ(Service_Time_Length(c.option, c.version), c.data.size() + 3);
        EXPECT_EQ(c.reply.size(), c.data.size() + 3);

        Map_Env back = Context(c.version, true, false);
        back.Block_Option = c.option;
        back.Fields["Service_Time_Speed"] = 9;
        ASSERT_TRUE(Decode_Service_Time_Reply(c.reply.data(), c.reply.size(), back));
        EXPECT_EQ(back.Field("Service_Time"), 100);
        EXPECT_EQ(back.Field("Service_Time_Cnt"), 6000);
        EXPECT_EQ(back.Field("Service_Time_Block"), c.option ? 1 : 0);
        EXPECT_EQ(back.Field("Service_Time_Speed"), c.option ? 0x55 : 9);
        EXPECT_FALSE(Decode_Service_Time_Reply(c.reply.data(), c.reply.size() - 1, back));
    }
}

// The letter of every field lives in the parameter table; the List_Protocol encodings name the same
// fields under the same letters.
TEST(List_Letters, Letters_Agree_With_The_Parameter_Table)
{
    auto model_name = [](std::string key) {
        // The power input shares the lambda fields under other keys.
        if (key == "Supp_Power")
            return std::string("Supp_Lambda");
        if (key == "Infl_Power")
            return std::string("Infl_Lambda");
        return key;
    };
    std::set<std::string> listed;
    for (const auto& r : List_Letter_Table()) {
        for (const char* key : List_Letter_Fields(r)) {
            const std::string name = model_name(key);
            listed.insert(name);
            const auto* row = configuration::Find_Param(name);
            ASSERT_NE(row, nullptr) << name;
            // "P" is the editor's letter of the lambda type; the List_Protocol sends it in "O".
            const int expect = name == "Liambda_Type" ? 'P' : r.Letter;
            EXPECT_EQ(row->letter, expect) << name;
        }
    }
    // Rows with a letter that the List_Protocol reads are all in the letter table.
    const std::set<std::string> block_only = {"Sup_Diff_Press", "Inf_Diff_Press", "Inf_Coll_Press", "Inf_Temp_Gas",
                                              "Sup_Temp_Gas",   "Sup_Lambda",     "Inf_Lambda",     "Sup_Coll_Press",
                                              "Inf_Coll_Press_Big", "Car_ID"};
    for (const auto& row : configuration::Parameter_Table()) {
        if (row.letter == 0 || block_only.count(row.name))
            continue;
        EXPECT_TRUE(listed.count(row.name)) << row.name << " letter " << int(row.letter);
    }
}
