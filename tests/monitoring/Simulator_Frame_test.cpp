// The simulated controller's frame as plain logic: what the sliders write, the gas times through
// the map and the corrections, the sweep, and the read-outs. Expected values are worked out by hand.
//
// Worked setting used below: the linear temperature table with 10 tenths a code (code i is i - 40
// degrees); pressures with Pressure_1_Bar 1000 and factor 1, so 204.6 codes a bar and code c reads
// as trunc(c x 100 / 204.6 + 0.5) hundredths.
#include "link/Value_Codecs.h"
#include "model/Calibration_Map.h"
#include "support/Temperature_Table.h"
#include "tools/link/Sim_Frame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace {

using comm::Sim_Config;
using comm::Sim_Frame;

// Five segments with different slopes: 1.0, 4/3, 1.3, 1.2, 1.0.
calibration::CLB_Map Worked_Map()
{
    calibration::CLB_Map m;
    m.CLB_Point_Count = 5;
    m.CLB_Petrol_Points = {0, 2000, 5000, 10000, 15000, 20000, 0, 0, 0};
    m.CLB_Gas_Points = {500, 2500, 6500, 13000, 19000, 24000, 0, 0, 0};
    return m;
}

// Gas temperature support 40 degrees with influence 10 (x 1.0); differential and manifold
// supports 1.0 bar with influences 10 and 5; lambda support 50 (c = 10) with influence 50;
// gas pressure threshold 0.4 bar.
Sim_Config Worked_Config()
{
    Sim_Config c;
    c.Sup_Temp_Gas = 40;
    c.Inf_Temp_Gas = 10;
    c.Sup_Diff_Press = 10;
    c.Inf_Diff_Press = 10;
    c.Sup_Coll_Press = 10;
    c.Inf_Coll_Press = 5;
    c.Sup_Lambda = 50;
    c.Inf_Lambda = 50;
    c.GP_Pressure = 4;
    c.Inject_Range = 32;
    c.Lambda_Divisor = 2;
    c.Pressure = {1000, 1.0};
    return c;
}

class Sim_Frame_Logic : public ::testing::Test {
protected:
    void SetUp() override { test_support::Use_Linear_Temperature_Table(10); }
    void TearDown() override { comm::reset_temperature_source(); }

    // The sliders in the order the main window's box runs them, then one send.
    //   T gas code 90: 50 degrees, factor (50 - 40) x 1.0 / 40 + 1 = 1.25.
    //   Reducer 225, manifold 123: code 102 reads 50 hundredths, above 40: pressure factor
    //   (100 - 50) x 1.0 / 100 + 1 = 1.5. The manifold's own code 123 reads trunc(60.12 + 0.5) = 60
    //   hundredths: manifold factor (100 - 60) x 0.5 / 100 + 1 = 1.2.
    //   Lambda 82 / 2 = code 41, 41 x 500 / 1023 = 20 hundredths: (10 - 20) x 0.5 / 10 + 1 = 0.5.
    static void Drive(Sim_Frame& f, const Sim_Config& c, uint8_t work_state, int32_t petrol, int32_t lambda = 82)
    {
        f.RPM(10000);
        f.T_Gas(90, 0, c);
        f.T_Vap(90, work_state);
        f.T_Inside(520);
        f.Pressure(true, 225, 123, c);
        f.Pressure(false, 225, 123, c);
        f.Power(600);
        f.Lambda(lambda, c);
        for (int n = 1; n <= 6; ++n)
            f.Petrol(n, petrol);
        calibration::CLB_Map map = Worked_Map();
        f.Complete(work_state, map, c);
    }
};

// One frame with every correction off (influences 0), byte by byte.
TEST_F(Sim_Frame_Logic, A_Frame_Holds_Each_Slider_High_Byte_First)
{
    Sim_Config c = Worked_Config();
    c.Inf_Temp_Gas = c.Inf_Diff_Press = c.Inf_Coll_Press = c.Inf_Lambda = 0;
    c.Lambda_Divisor = 1;
    Sim_Frame f;
    Drive(f, c, 4, 3502, 512);
    // Petrol 3502 in the segment 2000..5000: (3502 - 2000) x 4/3 + 2500 = 4502.67, so 4502 = 0x1196.
    const std::vector<std::pair<size_t, uint8_t>> expected = {
        {2, 0x27},  {3, 0x10},                                   // period 10000
        {4, 0x40},  {5, 0x5A},                                   // gas, code 90
        {6, 0xC0},  {7, 0x5A},                                   // engine turning, pressure normal, code 90
        {8, 0xFC},                                               // bits 2-7
        {10, 0x00}, {11, 0xE1}, {12, 0x00}, {13, 0x7B},          // 225, 123
        {14, 0x02}, {15, 0x00},                                  // lambda 512
        {16, 0x02}, {17, 0x08}, {18, 0x02}, {19, 0x58},          // 520, 600
        {20, 0x0D}, {21, 0xAE}, {26, 0x0D}, {27, 0xAE},          // petrol 3502, cylinders 1 and 4
        {28, 0x11}, {29, 0x96}, {34, 0x11}, {35, 0x96},          // gas 4502, cylinders 1 and 4
        {38, 0x0D}, {39, 0xAE}, {40, 0x0D}, {41, 0xAE},          // petrol, cylinders 5 and 6
        {42, 0x11}, {43, 0x96}, {44, 0x11}, {45, 0x96},          // gas, cylinders 5 and 6
    };
    for (const auto& [at, byte] : expected)
        EXPECT_EQ(f.Bytes[at], byte) << "byte " << at;
    for (size_t at : {size_t(0), size_t(1), size_t(9), size_t(36), size_t(37)})
        EXPECT_EQ(f.Bytes[at], 0) << "byte " << at;
    for (size_t at = 46; at < comm::Sim_Frame_Size; ++at)
        ASSERT_EQ(f.Bytes[at], 0) << "byte " << at;
}

// Gas times by work state, Sensor_OFF, supports, Inject_Range and the map.
TEST_F(Sim_Frame_Logic, Gas_Times_Follow_The_Map_And_The_Corrections)
{
    struct Row {
        const char* what;
        uint8_t work_state;
        bool sensor_off;
        bool zero_supports;
        int32_t inject_range;
        int32_t lambda_divisor;
        int32_t lambda;
        int32_t petrol;
        int32_t gas;
    };
    // With every factor: base x 1.25 x 1.5 x 1.2 x 0.5 = base x 1.125.
    const Row rows[] = {
        {"automat, all four corrections", 2, false, false, 32, 2, 82, 3502, 5065},  // 4502.67 x 1.125 = 5065.5
        {"gas, the same", 4, false, false, 32, 2, 82, 3502, 5065},
        {"petrol gives zeros", 1, false, false, 32, 2, 82, 3502, 0},
        {"Sensor_OFF leaves lambda only", 4, true, false, 32, 2, 82, 3502, 2251},  // 4502.67 x 0.5
        {"supports 0 correct nothing", 4, false, true, 32, 2, 82, 3502, 4502},
        {"a divisor 0 reads as 1", 4, false, false, 32, 0, 41, 3502, 5065},
        {"past the last point: its segment", 4, false, false, 40, 2, 82, 25001, 32626},  // (25001-15000)+19000 = 29001
        {"above Inject_Range x 1000", 4, false, false, 32, 2, 82, 25001, 32000},
        {"below 0", 4, false, false, 32, 2, 410, 3502, 0},  // code 205 = 100 hundredths: factor -3.5
        {"the first point", 4, false, false, 32, 2, 82, 0, 562},  // 500 x 1.125 = 562.5
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        Sim_Config c = Worked_Config();
        c.Sensor_OFF = r.sensor_off;
        c.Inject_Range = r.inject_range;
        c.Lambda_Divisor = r.lambda_divisor;
        if (r.zero_supports)
            c.Sup_Temp_Gas = c.Sup_Diff_Press = c.Sup_Coll_Press = c.Sup_Lambda = 0;
        Sim_Frame f;
        Drive(f, c, r.work_state, r.petrol, r.lambda);
        for (int n = 1; n <= 6; ++n)
            EXPECT_EQ(f.Gas_Time(n), r.gas) << "cylinder " << n;
        EXPECT_EQ(f.Bytes[8], 0xFC);
    }
}

// The engine-turning bit (byte 6 bit 7): the speed slider sets it below its top, the gas
// temperature's slider only strictly between both ends. The pressure bit (6) follows the
// differential against the 0.4 bar threshold.
TEST_F(Sim_Frame_Logic, Status_Bits_Of_Byte_Six)
{
    const Sim_Config c = Worked_Config();
    struct Row {
        int32_t period;
        bool after_rpm;
        bool after_t_gas;
    } rows[] = {{65535, false, false}, {3750, true, false}, {10000, true, true}, {65534, true, true}};
    for (const Row& r : rows) {
        Sim_Frame f;
        f.RPM(r.period);
        EXPECT_EQ(bool(f.Bytes[6] & 0x80), r.after_rpm) << r.period;
        f.T_Gas(90, 0, c);
        EXPECT_EQ(bool(f.Bytes[6] & 0x80), r.after_t_gas) << r.period;
    }

    struct Pressure_Row {
        int32_t reducer, manifold;
        bool bit;
        double factor;
    } pressures[] = {
        {225, 123, true, 1.5},   // code 102: 50 hundredths, above 40
        {205, 123, false, 1.5},  // code 82: trunc(40.08 + 0.5) = 40, not above: the factor stays
        {123, 225, false, 1.5},  // manifold above reducer: the factor stays
        {225, 103, true, 1.4},   // code 122: trunc(59.63 + 0.5) = 60: (100 - 60) / 100 + 1
    };
    Sim_Frame f;
    for (const Pressure_Row& r : pressures) {
        f.Pressure(true, r.reducer, r.manifold, c);
        EXPECT_EQ(bool(f.Bytes[6] & 0x40), r.bit) << r.reducer << " " << r.manifold;
        EXPECT_DOUBLE_EQ(f.Factors.Pressure, r.factor) << r.reducer << " " << r.manifold;
        EXPECT_EQ(f.Word(10), r.reducer);
    }
    // The gas temperature's slider takes the bit from the last decoded differential.
    f.T_Gas(90, 41, c);
    EXPECT_TRUE(f.Bytes[6] & 0x40);
    f.T_Gas(90, 40, c);
    EXPECT_FALSE(f.Bytes[6] & 0x40);
}

// The sweep: without Back it climbs and starts again from 0 after the top; with Back it turns at
// both ends.
TEST(Sim_Sweep, Wraps_Or_Bounces)
{
    struct Row {
        int32_t position, step;
        bool back, rising;
        int32_t next;
        bool next_rising;
    } rows[] = {
        {0, 100, false, true, 100, true},
        {19950, 100, false, true, 20000, true},
        {20000, 100, false, true, 0, true},
        {19900, 100, true, true, 20000, false},
        {20000, 100, true, false, 19900, false},
        {50, 100, true, false, 0, true},
        {0, 100, true, true, 100, true},
    };
    for (const Row& r : rows) {
        const comm::Sim_Sweep_Move m = comm::Sim_Sweep_Next(r.position, r.step, r.back, r.rising);
        EXPECT_EQ(m.Position, r.next) << r.position << (r.back ? " back" : "");
        EXPECT_EQ(m.Rising, r.next_rising) << r.position << (r.back ? " back" : "");
    }
}

// Speed and Step as typed: junk gives the up-down's value, numbers are held within 10..1000.
TEST(Sim_Edits, Typed_Values_Stay_In_Range)
{
    const std::pair<const char*, int32_t> rows[] = {
        {"250", 250}, {" 70 ", 70}, {"5", 10}, {"-20", 10}, {"5000", 1000}, {"abc", 60}, {"", 60},
        {"12.5", 60}, {"1e3", 60}, {"99999999999999999999", 60},
    };
    for (const auto& [text, value] : rows)
        EXPECT_EQ(comm::Sim_Edit_Value(text, 60), value) << "'" << text << "'";
}

// Read-outs in the general number format.
TEST(Sim_Readouts, General_Format)
{
    struct Row {
        int32_t value;
        int scale, significant;
        const char* text;
    } rows[] = {
        {500, 1, 4, "50"},     {-400, 1, 4, "-40"},   {1255, 1, 4, "125.5"}, {2500, 3, 4, "2.5"},
        {12346, 3, 4, "12.35"}, {20000, 3, 4, "20"},   {50, 2, 3, "0.5"},     {448, 2, 3, "4.48"},
        {-102, 2, 3, "-1.02"}, {0, 2, 3, "0"},        {1200, 2, 4, "12"},
    };
    for (const Row& r : rows)
        EXPECT_EQ(comm::Sim_Readout(r.value, r.scale, r.significant), r.text) << r.value;
}

// Damaged settings set directly: a zero divisor, zero supports and influences that push the
// factors far out, a map with equal and falling petrol points and a point count out of range.
// Nothing fails and every gas time stays within 0 .. Inject_Range x 1000.
TEST_F(Sim_Frame_Logic, Bad_Settings_Keep_Gas_Times_In_Their_Limits)
{
    calibration::CLB_Map maps[3];
    maps[0].CLB_Point_Count = 5;
    maps[0].CLB_Petrol_Points = {0, 2000, 2000, 2000, 9000, 9000, 0, 0, 0};
    maps[0].CLB_Gas_Points = {0, 3000, 9000, 2000, 30000, 60000, 0, 0, 0};
    maps[1].CLB_Point_Count = 8;
    maps[1].CLB_Petrol_Points = {20000, 15000, 10000, 5000, 4000, 3000, 2000, 1000, 0};
    maps[1].CLB_Gas_Points = {0, 65000, 100, 30000, 0, 50000, 1, 2, 40000};
    maps[2].CLB_Point_Count = 40;  // more than the map holds
    maps[2].CLB_Petrol_Points = {0, 100, 200, 300, 400, 500, 600, 700, 800};
    maps[2].CLB_Gas_Points = {0, 1000, 2000, 3000, 4000, 5000, 6000, 7000, 8000};
    Sim_Config configs[3];
    configs[0].Lambda_Divisor = 0;  // and every support 0
    configs[0].Inject_Range = 20;
    configs[1] = Worked_Config();
    configs[1].Inf_Temp_Gas = configs[1].Inf_Diff_Press = configs[1].Inf_Coll_Press = configs[1].Inf_Lambda = 2000;
    configs[1].Lambda_Divisor = -3;
    configs[2] = Worked_Config();
    configs[2].Inject_Range = 500;  // beyond what two bytes carry
    configs[2].Sup_Lambda = 1;
    for (const Sim_Config& c : configs)
        for (const calibration::CLB_Map& m : maps)
            for (int32_t petrol : {0, 1, 1999, 2000, 2001, 9000, 14000, 20000})
                for (int32_t code : {0, 512, 1023}) {
                    Sim_Frame f;
                    f.RPM(comm::Sim_RPM_Min);
                    f.T_Gas(code, 0, c);
                    f.Pressure(true, code, 1023 - code, c);
                    f.Pressure(false, code, 1023 - code, c);
                    f.Lambda(code, c);
                    for (int n = 1; n <= 6; ++n)
                        f.Petrol(n, petrol);
                    calibration::CLB_Map map = m;
                    f.Complete(4, map, c);
                    const int32_t limit = std::min(std::max(c.Inject_Range, 0) * 1000, 0xFFFF);
                    for (int n = 1; n <= 6; ++n) {
                        ASSERT_GE(f.Gas_Time(n), 0);
                        ASSERT_LE(f.Gas_Time(n), limit);
                    }
                }
}

} // namespace
