// Value codecs: known code/value pairs at the ends of each range, round trips, and bad input.
#include <gtest/gtest.h>

#include <QObject>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "link/Link_Events.h"
#include "link/Value_Codecs.h"
#include "core/Shell_State.h"
#include "support/Temperature_Table.h"

using namespace comm;

namespace {

Byte_Pair BP(int p1, int p2) { return {uint8_t(p1), uint8_t(p2)}; }

TEST(Codec_Words, Packing_Known_Pairs)
{
    EXPECT_EQ(Split_Word(0x1234), BP(0x12, 0x34));
    EXPECT_EQ(Split_Word(0), BP(0, 0));
    EXPECT_EQ(Split_Word(0xFFFF), BP(0xFF, 0xFF));
    EXPECT_EQ(Split_Word(-1), BP(0xFF, 0xFF));  // arithmetic shift, low byte kept
    EXPECT_EQ(Make_Word(0x12, 0x34), 0x1234);
    EXPECT_EQ(Make_Word(0xFF, 0xFF), 65535);
    EXPECT_EQ(Make_Int24(0xFF, 0xFF, 0xFF), 0xFFFFFF);
    EXPECT_EQ(Make_Int24(0x01, 0x02, 0x03), 0x010203);
    EXPECT_EQ(Make_Int32(0xFF, 0xFF, 0xFF, 0xFF), 0xFFFFFFFFu);
    EXPECT_EQ(Split_Int32(0x01020304u), (std::array<uint8_t, 4>{1, 2, 3, 4}));
    EXPECT_EQ(Make_Int32(1, 2, 3, 4), 0x01020304u);
    EXPECT_EQ(Split_Half_Word(301), BP(0, 150));
    EXPECT_EQ(Split_Half_Word(-3), BP(0xFF, 0xFF));  // -3 / 2 cuts toward zero: -1
    EXPECT_EQ(Split_Half_Word(0x1FFFE), BP(0xFF, 0xFF));
}

TEST(Codec_RPM, Period_Ends_And_Round_Trip)
{
    EXPECT_EQ(Split_RPM_Period(600), BP(0xC3, 0x50));
    EXPECT_EQ(Split_RPM_Period(0), BP(0, 0));
    EXPECT_EQ(Split_RPM_Period(-100), BP(0, 0));
    EXPECT_EQ(Split_RPM_Period(8000), Split_Word(3750));
    // Below 458 rpm the period no longer fits 16 bits: the longest that still reads as a speed,
    // FFFE (457 rpm), goes instead; FFFF would read as 0, an engine standing.
    EXPECT_EQ(Split_RPM_Period(100), BP(0xFF, 0xFE));
    EXPECT_EQ(Split_RPM_Period(457), BP(0xFF, 0xFE));
    EXPECT_EQ(RPM_From_Period(0xFF, 0xFE), 457);
    EXPECT_EQ(Split_RPM_Period(458), Split_Word(65502));

    EXPECT_EQ(RPM_From_Period(0xC3, 0x50), 600);
    EXPECT_EQ(RPM_From_Period(0x0E, 0xA5), 8000);  // 3749: shorter than the shortest period
    EXPECT_EQ(RPM_From_Period(0x0E, 0xA6), 8000);  // 3750
    EXPECT_EQ(RPM_From_Period(0xFF, 0xFF), 0);
    EXPECT_EQ(RPM_From_Period(0, 0), 0);
    EXPECT_EQ(RPM_From_Period(0xFF, 0xFE), 30000000 / 65534);

    for (int rpm = 458; rpm <= 8000; rpm += 7) {
        const Byte_Pair p = Split_RPM_Period(rpm);
        const int back = RPM_From_Period(p.p1, p.p2);
        // Integer periods lose at most one period step.
        EXPECT_NEAR(back, rpm, int64_t(rpm) * rpm / 30000000 + 1) << rpm;
    }
}

struct Pressure_Case {
    int pressure_1_bar;
    double factor;
};

// The code found must decode to the value, or be the nearest code when none does.
void Check_Pressure_Search(const Pressure_Case& pc, int scale)
{
    const Pressure_Scale s{pc.pressure_1_bar, pc.factor};
    auto decoded = [&](int code) {
        const Byte_Pair b = Split_Word(code);
        return Pressure_From_Code(b.p1, b.p2, s) / scale;
    };
    const int top = decoded(Sensor_Code_Max);
    for (int value = 0; value <= top; ++value) {
        const int code = Code_From_Pressure(scale, value, s);
        ASSERT_GE(code, 0);
        ASSERT_LE(code, Sensor_Code_Max);
        int best = INT32_MAX;
        for (int c = 0; c <= Sensor_Code_Max; ++c) best = std::min(best, std::abs(decoded(c) - value));
        ASSERT_EQ(std::abs(decoded(code) - value), best)
            << "P1bar " << pc.pressure_1_bar << " factor " << pc.factor << " scale " << scale << " value " << value;
        EXPECT_EQ(Split_Pressure_Code(scale, value, s), Split_Word(code));
    }
}

TEST(Codec_Pressure, Search_Finds_Exact_Or_Nearest_Code)
{
    // 500 with the factor of the emergency gas start is the case whose plain search never ends.
    for (const Pressure_Case pc : {Pressure_Case{500, 1.0}, Pressure_Case{500, 0.8479}, Pressure_Case{576, 0.8479},
                                   Pressure_Case{1000, 1.0}, Pressure_Case{2046, 0.8479}, Pressure_Case{3000, 1.0}}) {
        Check_Pressure_Search(pc, 1);
        Check_Pressure_Search(pc, 10);
    }
}

TEST(Codec_Pressure, Known_Codes_And_Bad_Scales)
{
    const Pressure_Scale s{1000, 1.0};
    EXPECT_EQ(Pressure_From_Code(0, 0, s), 0);
    EXPECT_EQ(Pressure_From_Code(0x00, 205, s), 100);         // 205 / 204.6 codes per bar
    EXPECT_EQ(Pressure_From_Code(0x03, 0xFF, s), 500);        // top code: 1023 / 2.046
    EXPECT_EQ(Pressure_From_Code(0xFC, 0xFF, s), Pressure_From_Code(0, 0xFF, s));  // bits above 9 ignored
    EXPECT_EQ(Pressure_From_Code(0x00, 0x01, Pressure_Scale{0, 1.0}), 0);
    EXPECT_EQ(Code_From_Pressure(10, 10, s), 204);            // 1.0 bar
    EXPECT_EQ(Code_From_Pressure(1, 0, s), 0);
    // Nothing outside the sensor's code range, and no search without a scale.
    EXPECT_EQ(Code_From_Pressure(10, 100000, s), Sensor_Code_Max);
    EXPECT_EQ(Code_From_Pressure(10, -50, s), 0);
    EXPECT_EQ(Code_From_Pressure(10, 15, Pressure_Scale{0, 1.0}), 0);
    EXPECT_EQ(Code_From_Pressure(10, 15, Pressure_Scale{-700, 1.0}), 0);
    EXPECT_EQ(Code_From_Pressure(10, 15, Pressure_Scale{1000, 0.0}), 0);
    EXPECT_EQ(Code_From_Pressure(0, 15, s), 0);
}

TEST(Codec_Sensors, Lambda_Voltage_Sensitivity_Filter_Percent)
{
    EXPECT_EQ(Lambda_From_Code(0, 0), 0);
    EXPECT_EQ(Lambda_From_Code(0x03, 0xFF), 500);
    EXPECT_EQ(Lambda_From_Code(0xFF, 0xFF), 500);  // masked to 10 bits
    EXPECT_EQ(Lambda_From_Code(0, 1), 0);
    EXPECT_EQ(Split_Lambda_Code(500), BP(0x03, 0xFF));
    EXPECT_EQ(Split_Lambda_Code(0), BP(0, 0));
    EXPECT_EQ(Split_Lambda_Code(9000), BP(0x03, 0xFF));
    EXPECT_EQ(Split_Lambda_Code(-5), BP(0, 0));
    for (int v = 0; v <= 500; ++v) {
        const Byte_Pair b = Split_Lambda_Code(v);
        EXPECT_NEAR(Lambda_From_Code(b.p1, b.p2), v, 1) << v;
    }

    EXPECT_EQ(Voltage_From_Code(0, 0), 0);
    EXPECT_EQ(Voltage_From_Code(0x03, 0xFF), 2046);
    EXPECT_EQ(Voltage_From_Code(0xFF, 0xFF), 2046);

    EXPECT_EQ(Sensitivity_From_Code(0, 0), 0);
    EXPECT_EQ(Sensitivity_From_Code(0x03, 0xFF), 2500);
    EXPECT_EQ(Split_Sensitivity_Code(0), BP(0, 0));
    EXPECT_EQ(Split_Sensitivity_Code(2500), BP(0x03, 0xFF));
    EXPECT_EQ(Split_Sensitivity_Code(40000), BP(0x03, 0xFF));  // ends at the top code
    EXPECT_EQ(Split_Sensitivity_Code(-10), BP(0, 0));
    for (int v = 1; v <= 2500; v += 3) {
        const Byte_Pair b = Split_Sensitivity_Code(v);
        const int code = Make_Word(b.p1, b.p2);
        // The smallest code that reads at least the value.
        EXPECT_GE(Sensitivity_From_Code(b.p1, b.p2), v);
        const Byte_Pair below = Split_Word(code - 1);
        EXPECT_LT(Sensitivity_From_Code(below.p1, below.p2), v) << v;
    }

    EXPECT_EQ(Split_RPM_Filter(10), Split_Word(250));
    EXPECT_EQ(RPM_Filter_From_Code(0, 250), 10);
    EXPECT_EQ(RPM_Filter_From_Code(0xFF, 0xFF), 2621);
    for (int f = 0; f <= 2621; f += 13) {
        const Byte_Pair b = Split_RPM_Filter(f);
        EXPECT_EQ(RPM_Filter_From_Code(b.p1, b.p2), f);
    }

    EXPECT_EQ(Split_Period_Percent(30, 1000), Split_Word(300));
    EXPECT_EQ(Period_Percent_From_Code(0x01, 0x2C, 1000), 30);
    EXPECT_EQ(Period_Percent_From_Code(0x01, 0x2C, 0), 0);
    EXPECT_EQ(Period_Percent_From_Code(0x01, 0x2C, -5), 0);
    EXPECT_EQ(Period_Percent_From_Code(0, 5, 1000), 1);  // 0.5 % rounds up
    EXPECT_EQ(Period_Percent_From_Code(0, 4, 1000), 0);
}

TEST(Codec_Influence, Encode_Known_And_Round_Trip)
{
    EXPECT_EQ(Encode_Influence(20, 100, 32768, 230).p1, 26);
    EXPECT_EQ(Encode_Influence(-20, 100, 32768, 230).p1, 0x9A);
    EXPECT_EQ(Encode_Influence(20, 100, 32768, 230).p2, (26 * 256) / 100);
    EXPECT_EQ(Encode_Influence(20, 50, 4096, 230).p2, (26 * 32) / 50);
    EXPECT_EQ(Encode_Influence(0, 100, 32768, 230), BP(5, 0));
    EXPECT_EQ(Encode_Influence(20, 0, 32768, 230), BP(5, 0));
    EXPECT_EQ(Encode_Influence(1, 100, 32768, 230).p1, 2);  // the rule, not 1
    EXPECT_EQ(Encode_Influence(99, 100, 32768, 230).p1, 127);
    // Magnitudes one byte cannot hold stay at the largest, never spill into the sign bit.
    EXPECT_EQ(Encode_Influence(150, 100, 32768, 230).p1, 127);
    EXPECT_EQ(Encode_Influence(-150, 100, 32768, 230).p1, 0xFF);
    EXPECT_EQ(Encode_Influence(INT32_MIN, 1, 32768, 230).p1, 0xFF);

    EXPECT_EQ(Influence_From_Byte(5), 0);
    EXPECT_EQ(Influence_From_Byte(26), 20);
    EXPECT_EQ(Influence_From_Byte(0xFF), 199);
    EXPECT_EQ(Signed_Influence_From_Byte(0x9A), -20);
    EXPECT_EQ(Signed_Influence_From_Byte(0xFF), -99);
    EXPECT_EQ(Signed_Influence_From_Byte(0x00), 0);
    for (int m = 1; m <= 99; ++m) {
        EXPECT_EQ(Influence_From_Byte(Encode_Influence(m, 10, 32768, 230).p1), m);
        EXPECT_EQ(Signed_Influence_From_Byte(Encode_Influence(-m, 10, 32768, 230).p1), -m);
    }
}

TEST(Codec_Influence, Lambda_Frame_Q)
{
    // p1 = trunc(0.20 * 128); p2 = trunc(20 * 32768 / ((100 div 5) * 204.6)).
    EXPECT_EQ(Encode_Lambda_Influence(20, 100, 5, false, 230), BP(25, 160));
    // "0,8 - 1,6 V" adds 40 to the support first.
    EXPECT_EQ(Encode_Lambda_Influence(20, 100, 5, true, 230).p2, uint8_t(int(20 * 32768 / (28 * 204.6)) & 0xFF));
    EXPECT_EQ(Encode_Lambda_Influence(0, 100, 5, false, 230).p1, 5);
    EXPECT_EQ(Encode_Lambda_Influence(0, 100, 5, false, 204).p1, 0);
    // A support below the divisor, or no divisor: nothing to scale, no division by zero.
    EXPECT_EQ(Encode_Lambda_Influence(20, 3, 5, false, 230).p2, 0);
    EXPECT_EQ(Encode_Lambda_Influence(20, 100, 0, false, 230).p2, 0);
    EXPECT_EQ(Lambda_Influence_From_Byte(25), 20);
    EXPECT_EQ(Lambda_Influence_From_Byte(5), 0);
    // The byte is cut, not rounded, so a value may read back one hundredth lower; never more.
    for (int v = 0; v <= 99; ++v) {
        const int p1 = Encode_Lambda_Influence(v, 100, 5, false, 204).p1;
        if (p1 == 5) continue;
        const int back = Lambda_Influence_From_Byte(uint8_t(p1));
        EXPECT_TRUE(back == v || back == v - 1) << v;
    }
}

TEST(Codec_Injection, Frequency_Text_And_Duty)
{
    struct Case {
        int period, version;
        const char* text;
    } cases[] = {
        {0, 230, "0"},         {3, 230, "666.7"},   {3000, 230, "0.6667"}, {2000, 230, "1"},
        {1001, 230, "1.998"},  {7, 400, "2286"},    {1, 400, "16000"},     {1601, 400, "9.994"},
        {2001, 230, "0.9995"}, {30000, 230, "0.06667"}, {20001, 230, "0.1"}, {-3, 230, "-666.7"}, {16001, 400, "0.9999"},
        {2, 230, "1000"},
    };
    for (const Case& c : cases) EXPECT_EQ(Inject_Frequency_Text(c.period, c.version), c.text) << c.period;

    EXPECT_EQ(Inject_Duty_Percent(50, 100, 400), 50);
    EXPECT_EQ(Inject_Duty_Percent(200, 100, 399), 50);
    EXPECT_EQ(Inject_Duty_Percent(200, 0, 399), 0);
    EXPECT_EQ(Inject_Duty_From_Percent(50, 100, 400), 50);
    EXPECT_EQ(Inject_Duty_From_Percent(50, 100, 399), 200);
    for (int percent = 0; percent <= 100; ++percent)
        for (int version : {230, 400})
            EXPECT_EQ(Inject_Duty_Percent(Inject_Duty_From_Percent(percent, 200, version), 200, version), percent);
}

// The temperature table file of the program, written by the test.
class Temperature_Table_Test : public ::testing::Test {
protected:
    std::filesystem::path dir;
    std::vector<std::string> warnings;
    std::vector<bool> enables;
    // The warning box and the vaporizer controls, heard here.
    shell::Warning_Prompt saved_warning = shell::Warning_Handler();
    QObject receiver;

    void SetUp() override
    {
        dir = std::filesystem::temp_directory_path() /
              ("drovan_temp_" + std::to_string(::getpid()) + "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir);
        shell::reset_state();
        shell::state().Start_Folder = dir.string();
        shell::state().Temperature_File_Name = "Drovan.dat";
        reset_temperature_source();
        shell::Warning_Handler() = [this](const std::string& t) { warnings.push_back(t); };
        QObject::connect(&link_events(), &Link_Events::Vaporizer_Temp_Enabled, &receiver,
                         [this](bool on) { enables.push_back(on); });
    }
    void TearDown() override
    {
        shell::Warning_Handler() = saved_warning;
        reset_temperature_source();
        std::filesystem::remove_all(dir);
    }
    void Write(const std::vector<int16_t>& values, size_t extra_bytes = 0)
    {
        std::ofstream out(dir / "Drovan.dat", std::ios::binary);
        for (int16_t v : values) {
            out.put(char(uint16_t(v) & 0xFF));
            out.put(char(uint16_t(v) >> 8));
        }
        for (size_t i = 0; i < extra_bytes; ++i) out.put(char(0x7F));
    }
};

TEST_F(Temperature_Table_Test, First_Last_And_Out_Of_Range_Codes)
{
    // A falling thermistor table, 1024 values, low byte first.
    std::vector<int16_t> values(1024);
    for (int i = 0; i < 1024; ++i) values[size_t(i)] = int16_t(1500 - i * 2);
    values[0] = -32768;  // signed values survive
    Write(values);
    EXPECT_EQ(Temperature_From_Code(0, 0), -32768);
    EXPECT_EQ(Temperature_From_Code(0x03, 0xFF), 1500 - 1023 * 2);
    EXPECT_EQ(Temperature_From_Code(0xFF, 0xFF), 1500 - 1023 * 2);  // the code is 10 bits
    EXPECT_EQ(Temperature_From_Code(0x00, 0x05), 1490);
    EXPECT_TRUE(warnings.empty());
}

TEST_F(Temperature_Table_Test, Short_Table_And_Trailing_Byte)
{
    Write({100, 200, 300}, 1);  // an odd last byte is no value
    EXPECT_EQ(temperature_source().Table.Values().size(), 0u);  // not loaded before first use
    EXPECT_EQ(Temperature_From_Code(0, 2), 300);
    EXPECT_EQ(Temperature_From_Code(0, 3), 0);  // past the table's end
    EXPECT_EQ(temperature_source().Table.Values().size(), 3u);
}

TEST_F(Temperature_Table_Test, Longer_File_Gives_1024_Values)
{
    std::vector<int16_t> values(1100, 7);
    Write(values);
    EXPECT_TRUE(Ensure_Temperature_Table());
    EXPECT_EQ(temperature_source().Table.Values().size(), 1024u);
}

TEST_F(Temperature_Table_Test, Nearest_Code_Of_Temperature)
{
    // Rising table in tenths: -400, -350, ..., each code 5 degrees apart.
    std::vector<int16_t> values;
    for (int i = 0; i < 40; ++i) values.push_back(int16_t(-400 + i * 50));
    Write(values);
    struct Case {
        int degrees, code;
    } cases[] = {
        {-40, 0}, {-100, 0}, {-35, 1}, {-37, 1}, {-38, 0}, {155, 39}, {400, 39},
        {-33, 1}, {-32, 2},
    };
    for (const Case& c : cases) {
        const auto pair = Code_From_Temperature(c.degrees);
        ASSERT_TRUE(pair.has_value());
        EXPECT_EQ(*pair, Split_Word(c.code)) << c.degrees;
    }
    // Equal distance takes the higher code.
    Temperature_Table t;
    t.Set_Values({0, 10, 20});
    EXPECT_EQ(t.Nearest_Code(5), 1);
    EXPECT_EQ(t.Nearest_Code(15), 2);
    EXPECT_EQ(Code_From_Temperature(INT32_MAX).value(), Split_Word(39));
    for (int code = 0; code < 40; ++code) {
        const Byte_Pair b = *Code_From_Temperature(Temperature_From_Code(0, uint8_t(code)) / 10);
        EXPECT_EQ(Make_Word(b.p1, b.p2), code);
    }
}

// A reading cuts the tenths toward zero, so the nearest code can read back a degree off: with
// 0.8 degree a code, -30 lies 0.4 from both code 12 (-30.4) and code 13 (-29.6, read as -29).
TEST_F(Temperature_Table_Test, A_Temperature_Written_Reads_Back_As_Written)
{
    Write(test_support::Linear_Temperature_Values(8));  // code i: 8 i - 400 tenths
    struct Case {
        int degrees, code;
    } cases[] = {
        {-30, 12},   // -30.4; the nearest, 13, reads -29
        {25, 82},    // 25.6; the nearest, 81 (24.8), reads 24
        {0, 50},     // 0.0 exactly
        {-40, 0},    // the table's first
        {-41, 0},    // below the table: the nearest, no code reads -41
        {778, 1023}, // 778.4, the last
        {800, 1023}, // past the table
    };
    for (const Case& c : cases) {
        const auto pair = Code_From_Temperature(c.degrees);
        ASSERT_TRUE(pair.has_value());
        EXPECT_EQ(*pair, Split_Word(c.code)) << c.degrees;
    }
    // Every temperature the table spans comes back as written.
    for (int degrees = -40; degrees <= 778; ++degrees) {
        const Byte_Pair b = *Code_From_Temperature(degrees);
        EXPECT_EQ(Temperature_From_Code(b.p1, b.p2) / 10, degrees);
    }
    EXPECT_TRUE(warnings.empty());
}

TEST_F(Temperature_Table_Test, Missing_Table_Warns_Once_Until_Found)
{
    EXPECT_EQ(Temperature_From_Code(0, 10), 0);
    EXPECT_FALSE(Code_From_Temperature(50).has_value());
    EXPECT_EQ(Temperature_From_Code(0, 11), 0);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("Drovan.dat"), std::string::npos);
    EXPECT_EQ(enables, std::vector<bool>{false});
    EXPECT_EQ(temperature_source().Temperature_File_OK, 0);

    Write({10, 20, 30});
    EXPECT_EQ(Temperature_From_Code(0, 1), 20);
    EXPECT_EQ(enables, (std::vector<bool>{false, true}));
    EXPECT_EQ(temperature_source().Temperature_File_OK, 1);
    EXPECT_EQ(warnings.size(), 1u);
}

TEST_F(Temperature_Table_Test, Fake_Table_File_Reads_Back)
{
    // The file the README has a newcomer lay out for the fake controller: code i is i - 400 tenths.
    ASSERT_TRUE(test_support::Write_Fake_Temperature_File((dir / "Drovan.dat").string()));
    std::ifstream in(dir / "Drovan.dat", std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_EQ(bytes.size(), 2048u);
    EXPECT_EQ(uint8_t(bytes[0]), 0x70);  // -400 = 0xFE70, low byte first
    EXPECT_EQ(uint8_t(bytes[1]), 0xFE);
    EXPECT_EQ(Temperature_From_Code(0x00, 0x00), -400);
    EXPECT_EQ(Temperature_From_Code(0x02, 0x8A), 250);  // code 650: 25.0 degrees
    EXPECT_EQ(Temperature_From_Code(0x03, 0xFF), 623);
    EXPECT_EQ(Code_From_Temperature(25).value(), BP(0x02, 0x8A));
    EXPECT_TRUE(warnings.empty());
}

} // namespace
