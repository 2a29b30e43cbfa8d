// Configuration write frames and the configuration block, through the parameter table.
#include "program/Program_State.h"
#include "support/Block_Golden.h"
#include "support/Temperature_Table.h"
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/Configuration_Services.h"
#include "model/Configuration_State.h"
#include "link/Block_Config.h"
#include "link/Link_State.h"
#include "core/Settings_Class.h"
#include "core/Shell_State.h"

using namespace comm;
using configuration::Configuration_Class;

namespace {

// The letters whose two bytes form one 16-bit field (sent low byte first from 4.00).
const std::string Word_Letters = "ABCDGHIJTUVWXYZ[]_";

// Shared fixture for the tests of letter frames and the configuration block. Each test starts from
// freshly initialised state with a linear temperature table. Encode_Config_Letter turns one
// letter's fields into two bytes, Block_Of lays such pairs out as a controller's block, and
// Decode_Config_Fields reads a block back into a model.
class Block_Config_Test : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The reset comes first, so the configuration set up next starts from the same state
        // whatever an earlier test left behind.
        program::Reset_Program_State();
        configuration::Init_Configuration();
        // Decoding a block leaves the codes it read in this memory, and encoding may send them
        // back instead of computing new ones. Emptying it keeps one test's block from deciding
        // another test's bytes.
        block_read_codes() = Read_Code_Memory();
        // Code i stands for i - 400 tenths of a degree.
        test_support::Use_Linear_Temperature_Table(1);
    }
    // Needed because SetUp installs a made-up table, and one test also empties it and changes its
    // file path.
    void TearDown() override { reset_temperature_source(); }

    // Returns a reference to the program's shared configuration, so a test that binds it by
    // reference edits the shared state. Tests that need a fixed model take a copy.
    Configuration_Class& cfg() { return configuration::state().Configuration; }

    // A configuration block built from the write frames, as a controller keeps them.
    std::vector<uint8_t> Block_Of(const Configuration_Class& c, const Block_Codec_Context& ctx)
    {
        // Two header bytes, then 31 letters ('A' to '_') of two bytes each, then one closing byte
        // that stays 0. The length given to the decoder is 62: it counts the letter bytes only.
        std::vector<uint8_t> f(2 + 62 + 1, 0);
        f[0] = 0x35;
        f[1] = '$';
        for (uint8_t l = 'A'; l <= '_'; ++l) {
            const Byte_Pair b = Encode_Config_Letter(l, c, ctx);
            // A letter's place follows from its character code: 'A' is at 2, 'R' (17 letters on)
            // at 36 and '\\' (27 on) at 56. Tests that patch a block by index rely on this.
            const size_t k = 2 + 2 * size_t(l - 'A');
            // Encode_Config_Letter gives the same p1, p2 order for every version, so the
            // low-byte-first order of 4.00 has to be made here. Letters holding two separate byte
            // fields are never swapped.
            const bool swap = ctx.Firmware_Version >= 400 && Word_Letters.find(char(l)) != std::string::npos;
            f[k] = swap ? b.p2 : b.p1;
            f[k + 1] = swap ? b.p1 : b.p2;
        }
        return f;
    }
};

// Sets a few fields at a time and compares the letter that carries them with bytes worked out in
// the test. The model is kept throughout, so later letters depend on values set earlier, such as
// the pressure scale of 1000.
TEST_F(Block_Config_Test, Golden_Write_Frames)
{
    Configuration_Class& c = cfg();
    const Block_Codec_Context ctx{230, 1.0};
    c.PG_Temper = 30;  // 300 tenths: code 700
    EXPECT_EQ(Encode_Config_Letter('A', c, ctx), Split_Word(700));
    c.PG_RPM = 600;
    // 0xC350 is 50000: the speed travels as a derived 16-bit code, not as 600 itself, with the
    // high byte in p1.
    EXPECT_EQ(Encode_Config_Letter('C', c, ctx), (Byte_Pair{0xC3, 0x50}));
    // The scale is set before the pressure is encoded because the code depends on both: 1.0 bar at
    // a scale of 1000 gives 204.
    c.Pressure_1_Bar = 1000;
    c.PG_Pressure = 10;  // 1.0 bar
    EXPECT_EQ(Encode_Config_Letter('B', c, ctx), Split_Word(204));
    c.GP_Time = 12;
    c.RPM_Source = "1:3";
    // Two unrelated fields share the letter: the time in p1 and the number for the RPM source, 3
    // for "1:3", in p2.
    EXPECT_EQ(Encode_Config_Letter('E', c, ctx), (Byte_Pair{12, 3}));
    // The model holds the injector type as text while the frame carries its index in the list, so
    // entry 24 must encode as 24.
    c.Inject_Type = configuration::state().Inject_Type_List[24];
    c.Inject_Num = 6;
    EXPECT_EQ(Encode_Config_Letter('F', c, ctx), (Byte_Pair{24, 6}));
    c.Inject_Range = 32;
    // The range is sent in thousandths: 32 becomes 32000.
    EXPECT_EQ(Encode_Config_Letter('G', c, ctx), Split_Word(32000));
    c.Sup_Diff_Press = 10;
    c.Sup_Coll_Press = 4;
    EXPECT_EQ(Encode_Config_Letter('K', c, ctx), (Byte_Pair{10, 4}));
    // Influence 0.20 over a support of 1.0 bar (code 204): p2 = 26 * 256 / 204.
    c.Inf_Diff_Press = 20;
    // The influence is in hundredths and its code in 128ths: 20 * 128 / 100 = 25.6, rounded to 26.
    // The second byte is the slope over the support, 26 * 256 / 204 = 32 after truncation.
    EXPECT_EQ(Encode_Config_Letter('L', c, ctx), (Byte_Pair{26, uint8_t(26 * 256 / 204)}));
    c.Inf_Coll_Press = -20;
    // The sign is the top bit, not two's complement: -20 has the magnitude 26 (0x1A), and 0x80 |
    // 0x1A is 0x9A.
    EXPECT_EQ(Encode_Config_Letter('M', c, ctx).p1, 0x9A);
    c.Inf_Temp_Gas = 20;
    c.Sup_Temp_Gas = 40;
    // For the temperature influence the slope is scaled by 32 instead of 256, and the support is
    // used directly: 26 * 32 / 40 = 20 after truncation.
    EXPECT_EQ(Encode_Config_Letter('N', c, ctx), (Byte_Pair{26, uint8_t(26 * 32 / 40)}));
    c.Liambda_Type = "0 - 1 V";
    c.Sup_Lambda = 251;
    // The lambda support is halved to fit a byte, so 251 goes out as 125 and its odd unit is lost.
    // Round-trip tests therefore need an even value.
    EXPECT_EQ(Encode_Config_Letter('P', c, ctx), (Byte_Pair{1, 125}));

    c.PG_Time = 0;
    c.Liambda_Sensor = 1;
    c.Save_Map = 0;
    c.MonoInject = 1;
    c.Check_Sensors = 0;
    c.Sensor_OFF = 1;
    c.NoSequentInject = 0;
    c.Polarity_Pulse = 0;
    c.PG_Preheating = 1;
    // The time of 0 travels as 128 in p1. The four flags set above give bits 0, 2, 4 and 7 of p2;
    // mixing set and clear flags makes a swapped bit show.
    EXPECT_EQ(Encode_Config_Letter('R', c, ctx), (Byte_Pair{128, 0x01 | 0x04 | 0x10 | 0x80}));
    // Before 2.05 a time of 0 has no special code and goes out as plain 0.
    EXPECT_EQ(Encode_Config_Letter('R', c, Block_Codec_Context{204, 1.0}).p1, 0);

    c.Level1 = 0x2AB;
    c.LANOS_ON_Inject = 1;
    c.Level_Invert = 0;
    c.Level_90 = 1;
    c.Level_Low = 0;
    c.GP_Buzzer = 1;
    // Level1 has ten bits: 0x2AB puts 0xAB in p2 and its top two bits, 0x02, in p1. The upper bits
    // of p1 hold the flags, here 0x08, 0x20 and 0x80 for the three that are set.
    EXPECT_EQ(Encode_Config_Letter('T', c, ctx), (Byte_Pair{0x02 | 0x08 | 0x20 | 0x80, 0xAB}));

    c.PG_Delay = 7;
    c.GP_RPM_Temp = 1;
    c.RPM_AutoFilter = 0;
    c.LPG_on = 0;  // CNG
    c.CNG_Variator = 1;
    c.Petrol_Filter_ON = 0;
    c.Petrol_Pass_ON = 1;
    c.Inject_Auto = 0;
    c.Auto_Corr_MAP = 1;
    // Five bits are expected though only four flags are 1: LPG_on is sent inverted, so its 0 sets
    // 0x04.
    EXPECT_EQ(Encode_Config_Letter('\\', c, ctx), (Byte_Pair{7, 0x01 | 0x04 | 0x08 | 0x20 | 0x80}));

    c.Sup_Coll_Press = 10;
    // Sup_Coll_Press is sent twice: as the plain number in 'K' and here as a 16-bit code on the
    // sensor scale, where 1.0 bar is again 204.
    EXPECT_EQ(Encode_Config_Letter(']', c, ctx), Split_Word(204));
    c.Car_ID = 0xBEEF;
    EXPECT_EQ(Encode_Config_Letter('_', c, ctx), (Byte_Pair{0xBE, 0xEF}));
}

// Every letter's write frame and the block both byte orders, against bytes worked out by hand for
// a configuration with a distinct value in every field: a layout error that encoder and decoder
// share cannot pass here.
TEST_F(Block_Config_Test, Every_Letter_And_The_Block_Against_Golden_Bytes)
{
    // A copy, so filling it with the distinct values leaves the shared configuration alone.
    Configuration_Class c = cfg();
    test_support::Set_Distinct_Block_Configuration(c);
    // One version on each side of 4.00 is held to the same golden pairs, which pins the rule that
    // write frames do not change their byte order; only the block does.
    for (int version : {230, 450}) {
        SCOPED_TRACE(version);
        const Block_Codec_Context ctx{version, 1.0};
        for (uint8_t l = 'A'; l <= '_'; ++l) {
            const auto& want = test_support::Distinct_Block_Letters[size_t(l - 'A')];
            EXPECT_EQ(Encode_Config_Letter(l, c, ctx), (Byte_Pair{want[0], want[1]})) << "letter " << char(l);
        }
    }

    // What the block gives back: every field the letters carry but the second bytes of the
    // influences and the flags of "\\", which the block leaves out, and the car identifier, which is
    // the controller's.
    Configuration_Class want;
    // The expected model starts blank, like the one decoded into, and the fields set to 0 below
    // are those the decoder must leave untouched. A field newly read from the block has to be
    // dropped from that list.
    test_support::Set_Distinct_Block_Configuration(want);
    want.LANOS_ON_Inject = 0;
    want.Lambda_Divisor = 0;
    want.GP_RPM_Temp = 0;
    want.RPM_AutoFilter = 0;
    want.LPG_on = 0;
    want.CNG_Variator = 0;
    want.Petrol_Filter_ON = 0;
    want.Petrol_Pass_ON = 0;
    want.Inject_Auto = 0;
    want.Auto_Corr_MAP = 0;
    want.Car_ID = 0;

    std::vector<uint8_t> below_400 = {0x35, '$'};
    for (const auto& pair : test_support::Distinct_Block_Letters)
        below_400.insert(below_400.end(), pair.begin(), pair.end());
    below_400.push_back(0);
    // The block from 4.00 has its own golden bytes instead of being swapped from the other one, so
    // a wrong idea of which letters swap cannot hide in the test.
    std::vector<uint8_t> from_400 = {0x35, '$'};
    from_400.insert(from_400.end(), test_support::Distinct_Block_From_400.begin(),
                    test_support::Distinct_Block_From_400.end());
    from_400.push_back(0);
    const struct {
        int version;
        const std::vector<uint8_t>& frame;
    } blocks[] = {{230, below_400}, {450, from_400}};
    for (const auto& b : blocks) {
        SCOPED_TRACE(b.version);
        Configuration_Class got;
        // Starts at -1, a value no 16-bit identifier can have, so an identifier that was never
        // written is told apart from a real one.
        int32_t car_id = -1;
        ASSERT_TRUE(Decode_Config_Fields(b.frame.data(), 62, Block_Codec_Context{b.version, 1.0}, got, &car_id));
        // The expected numbers are spelled out instead of taken from the wanted model, and each
        // has its name, so a failure says which field is wrong.
        const struct {
            const char* name;
            int32_t got, want;
        } fields[] = {
            {"PG_Temper", got.PG_Temper, 37},          {"PG_Pressure", got.PG_Pressure, 7},
            {"PG_RPM", got.PG_RPM, 1450},              {"GP_Pressure", got.GP_Pressure, 9},
            {"GP_Time", got.GP_Time, 14},              {"Inject_Num", got.Inject_Num, 5},
            {"Inject_Range", got.Inject_Range, 27},    {"Inject_Start", got.Inject_Start, 2345},
            {"Inject_Duty", got.Inject_Duty, 3456},    {"Inject_Period", got.Inject_Period, 1111},
            {"Sup_Diff_Press", got.Sup_Diff_Press, 12}, {"Sup_Coll_Press", got.Sup_Coll_Press, 6},
            {"Inf_Diff_Press", got.Inf_Diff_Press, 30}, {"Inf_Coll_Press", got.Inf_Coll_Press, -45},
            {"Inf_Temp_Gas", got.Inf_Temp_Gas, 15},    {"Sup_Temp_Gas", got.Sup_Temp_Gas, 35},
            {"Period_Save_Map", got.Period_Save_Map, 77}, {"Sup_Lambda", got.Sup_Lambda, 222},
            {"Inf_Lambda", got.Inf_Lambda, 25},        {"PG_Time", got.PG_Time, 23},
            {"Liambda_Sensor", got.Liambda_Sensor, 1}, {"Save_Map", got.Save_Map, 0},
            {"MonoInject", got.MonoInject, 1},         {"Check_Sensors", got.Check_Sensors, 1},
            {"Sensor_OFF", got.Sensor_OFF, 0},         {"NoSequentInject", got.NoSequentInject, 1},
            {"Polarity_Pulse", got.Polarity_Pulse, 0}, {"PG_Preheating", got.PG_Preheating, 1},
            {"Level_Sensitiv", got.Level_Sensitiv, 71}, {"Level1", got.Level1, 455},
            {"Level_Invert", got.Level_Invert, 1},     {"Level_90", got.Level_90, 0},
            {"Level_Low", got.Level_Low, 1},           {"GP_Buzzer", got.GP_Buzzer, 0},
            {"Level2", got.Level2, 412},               {"Level3", got.Level3, 333},
            {"Level4", got.Level4, 254},               {"Level5", got.Level5, 175},
            {"Petrol_Filter", got.Petrol_Filter, 1357}, {"Pressure_1_Bar", got.Pressure_1_Bar, 1315},
            {"SaveMap_TempVap", got.SaveMap_TempVap, 62}, {"PG_Delay", got.PG_Delay, 9},
            {"Inf_Coll_Press_Big", got.Inf_Coll_Press_Big, 18},
        };
        for (const auto& f : fields)
            EXPECT_EQ(f.got, f.want) << f.name;
        EXPECT_EQ(got.RPM_Source, "1:3");
        EXPECT_EQ(got.Inject_Type, "KEIHIN");
        EXPECT_EQ(got.Liambda_Type, "0 - 5 V +");
        EXPECT_EQ(got.Level_Type, "HANA");
        // The identifier comes back through the pointer only; Car_ID in the decoded model stays 0,
        // as the wanted model has it.
        EXPECT_EQ(car_id, 0x3A5C);
        EXPECT_TRUE(got == want) << "a field the block does not carry was written";
    }
}

// Encodes one model, decodes it into a blank one and compares field by field, for five versions
// and two factors. It shows that encoder and decoder undo each other; an error they share is left
// to the golden tests.
TEST_F(Block_Config_Test, Block_Round_Trip_Across_Versions)
{
    Configuration_Class& c = cfg();
    // The values sit at awkward spots: a scale that is not round, a negative influence, an even
    // lambda support that survives halving, the ten-bit maximum 1023 beside a flag in the same
    // byte, and a zero time.
    c.Pressure_1_Bar = 1315;
    c.Inf_Coll_Press = -35;
    c.Sup_Lambda = 250;
    c.Level1 = 1023;
    c.Level_Invert = 1;
    c.Inject_Start = 1234;
    c.Inject_Duty = 4000;
    c.Inject_Period = 1000;
    c.PG_Time = 0;
    c.Inject_Num = 4;
    const Configuration_Class sent = c;
    // The versions lie around the format changes: 204 and 205 for the zero time, 205 and 230
    // around the car identifier of 2.20, 230 and 400 for the byte order.
    for (int version : {204, 205, 230, 400, 450}) {
        SCOPED_TRACE(version);
        for (double factor : {1.0, 0.8479}) {
            // The link state's version is kept equal to the one in the context, so both describe
            // the same controller.
            comm::state().Firmware_Version = version;
            const Block_Codec_Context ctx{version, factor};
            const auto block = Block_Of(sent, ctx);
            Configuration_Class got;  // a blank model: every carried field must come from the block
            int32_t car_id = -1;
            ASSERT_TRUE(Decode_Config_Fields(block.data(), 62, ctx, got, &car_id));
            EXPECT_EQ(got.PG_Temper, sent.PG_Temper);
            EXPECT_EQ(got.PG_Pressure, sent.PG_Pressure);
            EXPECT_EQ(got.PG_RPM, sent.PG_RPM);
            EXPECT_EQ(got.GP_Pressure, sent.GP_Pressure);
            EXPECT_EQ(got.GP_Time, sent.GP_Time);
            EXPECT_EQ(got.RPM_Source, sent.RPM_Source);
            EXPECT_EQ(got.Inject_Type, sent.Inject_Type);
            EXPECT_EQ(got.Inject_Num, sent.Inject_Num);
            EXPECT_EQ(got.Inject_Range, sent.Inject_Range);
            EXPECT_EQ(got.Inject_Start, sent.Inject_Start);
            EXPECT_EQ(got.Inject_Duty, sent.Inject_Duty);
            EXPECT_EQ(got.Inject_Period, sent.Inject_Period);
            EXPECT_EQ(got.Sup_Diff_Press, sent.Sup_Diff_Press);
            EXPECT_EQ(got.Sup_Coll_Press, sent.Sup_Coll_Press);
            EXPECT_EQ(got.Inf_Diff_Press, sent.Inf_Diff_Press);
            EXPECT_EQ(got.Inf_Coll_Press, sent.Inf_Coll_Press);
            EXPECT_EQ(got.Inf_Temp_Gas, sent.Inf_Temp_Gas);
            EXPECT_EQ(got.Sup_Temp_Gas, sent.Sup_Temp_Gas);
            EXPECT_EQ(got.Period_Save_Map, sent.Period_Save_Map);
            EXPECT_EQ(got.Liambda_Type, sent.Liambda_Type);
            EXPECT_EQ(got.Sup_Lambda, sent.Sup_Lambda);
            EXPECT_EQ(got.Inf_Lambda, sent.Inf_Lambda);
            EXPECT_EQ(got.PG_Time, 0);  // 0 travels as 128 from 2.05 and comes back as 0
            for (auto f : {&Configuration_Class::Liambda_Sensor, &Configuration_Class::Save_Map,
                           &Configuration_Class::MonoInject, &Configuration_Class::Check_Sensors,
                           &Configuration_Class::Sensor_OFF, &Configuration_Class::NoSequentInject,
                           &Configuration_Class::Polarity_Pulse, &Configuration_Class::PG_Preheating,
                           &Configuration_Class::Level_Invert, &Configuration_Class::Level_90,
                           &Configuration_Class::Level_Low, &Configuration_Class::GP_Buzzer})
                EXPECT_EQ(got.*f, sent.*f);
            EXPECT_EQ(got.Level_Type, sent.Level_Type);
            EXPECT_EQ(got.Level_Sensitiv, sent.Level_Sensitiv);
            EXPECT_EQ(got.Level1, sent.Level1);
            EXPECT_EQ(got.Level2, sent.Level2);
            EXPECT_EQ(got.Level5, sent.Level5);
            EXPECT_EQ(got.Petrol_Filter, sent.Petrol_Filter);
            EXPECT_EQ(got.Pressure_1_Bar, sent.Pressure_1_Bar);
            EXPECT_EQ(got.SaveMap_TempVap, sent.SaveMap_TempVap);
            EXPECT_EQ(got.PG_Delay, sent.PG_Delay);
            EXPECT_EQ(got.Inf_Coll_Press_Big, sent.Inf_Coll_Press_Big);
            // The car identifier is read from 2.20 only.
            EXPECT_EQ(car_id, version >= 220 ? sent.Car_ID & 0xFFFF : -1);
        }
    }
}

// The same byte is decoded under two versions: 128 is the code for zero from 2.05 and an ordinary
// 128 before it.
TEST_F(Block_Config_Test, Time_128_Means_Zero_From_205)
{
    Block_Codec_Context ctx{205, 1.0};
    auto block = Block_Of(cfg(), ctx);
    // Index 36 is the first byte of 'R' (PG_Time) and 56 the first byte of '\\' (PG_Delay).
    block[36] = 128;
    block[56] = 128;
    Configuration_Class got;
    ASSERT_TRUE(Decode_Config_Fields(block.data(), 62, ctx, got, nullptr));
    EXPECT_EQ(got.PG_Time, 0);
    EXPECT_EQ(got.PG_Delay, 0);
    ctx.Firmware_Version = 204;
    ASSERT_TRUE(Decode_Config_Fields(block.data(), 62, ctx, got, nullptr));
    EXPECT_EQ(got.PG_Time, 128);
    EXPECT_EQ(got.PG_Delay, 128);
}

TEST_F(Block_Config_Test, Bad_Blocks)
{
    const Block_Codec_Context ctx{230, 1.0};
    auto block = Block_Of(cfg(), ctx);
    Configuration_Class got;
    // A marker value: if the decoder wrote fields before checking the length, it would be
    // overwritten.
    got.PG_RPM = 4242;
    // Too short: nothing changes.
    EXPECT_FALSE(Decode_Config_Fields(block.data(), 61, ctx, got, nullptr));
    EXPECT_EQ(got.PG_RPM, 4242);
    // Every byte 0xFF: list indexes past their lists read "Error", codes stay in their ranges.
    std::vector<uint8_t> junk(2 + 62 + 1, 0xFF);
    // Only the length decides the result: 62 bytes of nonsense still decode, so every field has to
    // cope with any byte.
    ASSERT_TRUE(Decode_Config_Fields(junk.data(), 62, ctx, got, nullptr));
    EXPECT_EQ(got.RPM_Source, "Error");
    EXPECT_EQ(got.Inject_Type, "Error");
    // The speed code 0xFFFF reads as 0, not as a very low speed.
    EXPECT_EQ(got.PG_RPM, 0);
    // Only the ten level bits count; the flag bits above them, also set here, must not leak into
    // the level.
    EXPECT_EQ(got.Level1, 1023);
    EXPECT_LE(got.PG_Pressure, 1023 * 100 / 10);
    // 0xFF is the sign bit with the magnitude 127, and 127 * 100 / 128 truncates to 99.
    EXPECT_EQ(got.Inf_Coll_Press, -99);
}

TEST_F(Block_Config_Test, Missing_Temperature_Table_Sends_The_Controllers_Code)
{
    const Block_Codec_Context ctx{230, 1.0};
    auto block = Block_Of(cfg(), ctx);
    // Bytes 2 and 3 are the letter 'A', the temperature code, high byte first below 4.00.
    // Decoding, with the table still present, also puts this code in the read memory.
    block[2] = 0x01;
    block[3] = 0x23;
    Configuration_Class got;
    ASSERT_TRUE(Decode_Config_Fields(block.data(), 62, ctx, got, nullptr));
    temperature_source().Table.Clear();
    // With the table cleared, the path must lead nowhere too, so that no table can be loaded from
    // a file in its place.
    temperature_source().File_Path = "/nonexistent/drovan.dat";
    got.PG_Temper = 95;  // whatever the model holds, no table: the controller's own code goes back
    EXPECT_EQ(Encode_Config_Letter('A', got, ctx), (Byte_Pair{0x01, 0x23}));
    // With neither table nor remembered code there is nothing to send, and the result is 0, 0.
    block_read_codes() = Read_Code_Memory();
    EXPECT_EQ(Encode_Config_Letter('A', got, ctx), (Byte_Pair{0, 0}));
}

// Every code of a many-to-one field, read and written back with no edit, goes back as the same
// bytes. One case per field and firmware: each walks up to 65,536 codes, so the cases run apart.
struct Unedited_Field {
    char letter;
    // Also decides the byte order in the test: the letters listed as words are all ones the block
    // swaps from 4.00.
    bool word;         // every 16-bit code; otherwise every first byte beside a fixed second one
    bool pair;         // false: only the first byte is the field's (flags beside a time)
    int32_t firmware;
};

// Builds on the fixture above, so each case gets the same reset state, the linear table and
// Block_Of.
class Unedited_Codes : public Block_Config_Test, public ::testing::WithParamInterface<Unedited_Field> {};

// Several codes can read as one value: with ten codes to a degree, a whole-degree temperature
// cannot tell them apart. The bytes come back exact only if encoding reuses the remembered code
// while the value is unchanged.
TEST_P(Unedited_Codes, Go_Back_As_Read)
{
    const Unedited_Field f = GetParam();
    const Block_Codec_Context ctx{f.firmware, 1.0};
    const std::vector<uint8_t> base = Block_Of(cfg(), ctx);
    const size_t k = 2 + 2 * size_t(f.letter - 'A');
    const bool swap = f.firmware >= 400 && f.word;
    // Mismatches are counted and checked once at the end, so a broken field gives one failure
    // instead of up to 65,536.
    int changed = 0;
    for (uint32_t raw = 0; raw < (f.word ? 0x10000u : 0x100u); ++raw) {
        std::vector<uint8_t> block = base;
        // As sent in a write frame: p1 first.
        const Byte_Pair sent = f.word ? Byte_Pair{uint8_t(raw >> 8), uint8_t(raw)} : Byte_Pair{uint8_t(raw), base[k + 1]};
        // Puts the pair in block order, swapped for words from 4.00, while the comparison below
        // stays in frame order, p1 first.
        block[k] = swap ? sent.p2 : sent.p1;
        block[k + 1] = swap ? sent.p1 : sent.p2;
        Configuration_Class got;
        ASSERT_TRUE(Decode_Config_Fields(block.data(), 62, ctx, got, nullptr));
        const Byte_Pair back = Encode_Config_Letter(uint8_t(f.letter), got, ctx);
        // The second byte counts only where it belongs to the field. For '\\' it holds flags the
        // block does not give back, so it could differ with nothing wrong.
        if (back.p1 != sent.p1 || (f.pair && back.p2 != sent.p2)) ++changed;
    }
    EXPECT_EQ(changed, 0);
}

// Crosses the 14 fields with two firmwares, one for each byte order, giving 28 cases. The 0 in the
// table is a placeholder, filled in on each copy.
std::vector<Unedited_Field> Unedited_Fields()
{
    const Unedited_Field fields[] = {{'A', true, true, 0},   {'[', true, true, 0},  {'C', true, true, 0},
                                     {'B', true, true, 0},   {'D', true, true, 0},  {']', true, true, 0},
                                     {'G', true, true, 0},   {'L', false, true, 0}, {'M', false, true, 0},
                                     {'N', false, true, 0},  {'^', false, true, 0}, {'Q', false, true, 0},
                                     {'R', false, false, 0}, {'\\', false, false, 0}};
    std::vector<Unedited_Field> rows;
    for (const int32_t fw : {230, 400})
        for (Unedited_Field f : fields) {
            f.firmware = fw;
            rows.push_back(f);
        }
    return rows;
}

std::string Unedited_Name(const ::testing::TestParamInfo<Unedited_Field>& info)
{
    // The letter is written as its character code, since '[' or '\\' is not allowed in a test
    // name: 'A' at 230 becomes Letter_65_Firmware_230.
    return "Letter_" + std::to_string(int(info.param.letter)) + "_Firmware_" + std::to_string(info.param.firmware);
}

INSTANTIATE_TEST_SUITE_P(Fields, Unedited_Codes, ::testing::ValuesIn(Unedited_Fields()), Unedited_Name);

// An edited value is coded afresh (worked out as in the golden frames).
TEST_F(Block_Config_Test, Edited_Values_Are_Coded_Afresh)
{
    Configuration_Class& c = cfg();
    const Block_Codec_Context ctx{230, 1.0};
    // These starting values differ from the ones set after decoding, so each later assignment is a
    // real edit and the remembered code must give way.
    c.PG_Temper = 50;
    c.PG_RPM = 1000;
    c.PG_Pressure = 6;
    c.Inject_Range = 20;
    c.Inf_Temp_Gas = 50;
    c.Sup_Temp_Gas = 40;
    c.PG_Time = 20;
    const std::vector<uint8_t> block = Block_Of(c, ctx);
    Configuration_Class got;
    ASSERT_TRUE(Decode_Config_Fields(block.data(), 62, ctx, got, nullptr));
    got.PG_Temper = 30;
    EXPECT_EQ(Encode_Config_Letter('A', got, ctx), Split_Word(700));
    got.PG_RPM = 600;
    EXPECT_EQ(Encode_Config_Letter('C', got, ctx), (Byte_Pair{0xC3, 0x50}));
    // The sensor scale edited under an unedited pressure: coded on the new scale.
    got.Pressure_1_Bar = 1000;
    got.PG_Pressure = 10;
    EXPECT_EQ(Encode_Config_Letter('B', got, ctx), Split_Word(204));
    got.Inject_Range = 32;
    EXPECT_EQ(Encode_Config_Letter('G', got, ctx), Split_Word(32000));
    got.Inf_Temp_Gas = 20;
    // Only the influence was edited; the support of 40 came from the block. Both bytes must still
    // be worked out anew, the second being 26 * 32 / 40 = 20.
    EXPECT_EQ(Encode_Config_Letter('N', got, ctx), (Byte_Pair{26, uint8_t(26 * 32 / 40)}));
    got.PG_Time = 0;
    // A time edited from 20 to 0 must take the special code 128, as the version is 2.05 or later.
    EXPECT_EQ(Encode_Config_Letter('R', got, ctx).p1, 128);
}

} // namespace
