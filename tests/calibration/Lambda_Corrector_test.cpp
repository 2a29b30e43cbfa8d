// The lambda corrector's words and rules as plain logic: the words each setting makes and what
// words give back (golden words worked out bit by bit), a round trip over every mode and value step,
// the rules the window's controls keep, the live traces and the emulation preview's wave.
#include "tools/calibration/Lambda_Corrector.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace calibration;

namespace {

using M = Lambda_Mode;

Lambda_Setting Emulation(int period, int duty, bool gas = true, bool petrol = false)
{
    Lambda_Setting s;
    s.Mode = M::Emulation;
    s.Period = period;
    s.Duty = duty;
    s.Gas = gas;
    s.Petrol = petrol;
    return s;
}

Lambda_Setting Same(int value, bool gas = true, bool petrol = false)
{
    Lambda_Setting s;
    s.Mode = M::Correction;
    s.Same = true;
    s.Value = {value, value, value};
    s.Gas = gas;
    s.Petrol = petrol;
    return s;
}

Lambda_Setting Zones(int limit_1, int limit_2, std::array<int, 3> values, bool gas = true, bool petrol = false)
{
    Lambda_Setting s;
    s.Mode = M::Correction;
    s.Limit_1 = limit_1;
    s.Limit_2 = limit_2;
    s.Value = values;
    s.Gas = gas;
    s.Petrol = petrol;
    return s;
}

TEST(Lambda_Words, Settings_Give_Their_Words)
{
    Lambda_Setting translation = Zones(63, 20, {320, -320, 96}, true, true);
    translation.Mode = M::Translation;
    struct Row {
        const char* what;
        Lambda_Setting setting;
        Lambda_Words words;
    };
    const Row rows[] = {
        // 1000 × 30 / 100 = 300 ms high, 700 low; mode 01 and the gas bit 12.
        {"emulation 1000 ms at 30 % on gas", Emulation(1000, 30), {0x5000, 300, 700}},
        {"emulation on gas and petrol", Emulation(500, 50, true, true), {0x7000, 250, 250}},
        // 10 × 95 / 100 = 9.5, cut to 9.
        {"emulation 10 ms at 95 %", Emulation(10, 95), {0x5000, 9, 1}},
        // 320 / 32 = 10 = 0x00A; positive: bit 9 (0x200) and bit 11 (0x800); mode 10; gas 0x1000.
        {"one value +320 on gas", Same(320), {0x9A0A, 0, 0}},
        {"one value -320 on gas", Same(-320), {0x900A, 0, 0}},
        {"one value 0 on both", Same(0, true, true), {0xB000, 0, 0}},
        // 16000 / 32 = 500 = 0x1F4; negative; petrol bit 13.
        {"one value -16000 on petrol", Same(-16000, false, true), {0xA1F4, 0, 0}},
        // 41 << 10 = 0xA400, 9 << 10 = 0x2400.
        {"zones 4.1 and 9 ms, values 0", Zones(41, 9, {0, 0, 0}), {0xD000, 0xA400, 0x2400}},
        // U: 0xC000 | petrol 0x2000 | +0x200 | 96/32 = 3; H: 40 << 10 | 224/32 = 7;
        // L: 8 << 10 | +0x200 | 500.
        {"zones with all signs on petrol", Zones(40, 8, {96, -224, 16000}, false, true), {0xE203, 0xA007, 0x23F4}},
        {"translation with both boxes and values", translation, {0, 0, 0}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        const Lambda_Words w = Encode_Lambda_Words(r.setting);
        EXPECT_EQ(w.U, r.words.U);
        EXPECT_EQ(w.H, r.words.H);
        EXPECT_EQ(w.L, r.words.L);
    }
}

TEST(Lambda_Words, Words_Give_The_Controls)
{
    // The controls as the window starts, with petrol only ticked: what the words leave, stays.
    Lambda_Setting start;
    start.Gas = false;
    start.Petrol = true;
    struct Row {
        const char* what;
        Lambda_Words words;
        Lambda_Setting expected;
    };
    Lambda_Setting translation = start;
    Lambda_Setting emulation_kept = start;
    emulation_kept.Mode = M::Emulation;
    emulation_kept.Gas = true;
    emulation_kept.Petrol = false;
    Lambda_Setting petrol_emulation = Emulation(500, 50, false, true);
    const Row rows[] = {
        {"300 / 700 is 1000 ms at 30 %", {0x5000, 300, 700}, Emulation(1000, 30)},
        {"+320 for all loads", {0x9A0A, 0, 0}, Same(320)},
        {"-320 for all loads", {0x900A, 0, 0}, Same(-320)},
        {"zones 4.1 and 9 ms", {0xD000, 0xA400, 0x2400}, Zones(41, 9, {0, 0, 0})},
        {"zones with all signs, petrol only", {0xE203, 0xA007, 0x23F4}, Zones(40, 8, {96, -224, 16000}, false, true)},
        // Translation: the work boxes are not in use and keep their ticks.
        {"translation keeps the boxes", {0x0000, 0, 0}, translation},
        // Bit 12 clear: petrol on, gas off, whatever bit 13 says.
        {"no gas bit means petrol", {0x4000, 250, 250}, petrol_emulation},
        // A pair summing to 0 says nothing about period and duty.
        {"emulation 0 / 0", {0x5000, 0, 0}, emulation_kept},
        // Beyond the editors: 65535 × 100 / 131070 = 50 %, the period at its 4000 ms end.
        {"emulation pair too long", {0x5000, 0xFFFF, 0xFFFF}, Emulation(4000, 50)},
        {"emulation pair too short", {0x5000, 1, 0}, Emulation(10, 95)},
        // 2 of 30 ms is 6.7 %: 7 % gives the same 2 ms again, 6 % would give 1 ms.
        {"duty rounded up to give the same high time", {0x5000, 2, 28}, Emulation(30, 7)},
        // 511 × 32 = 16352 lies beyond the range.
        {"value beyond 16000", {0x93FF, 0, 0}, Same(16000)},
        // Limits 5 and 63 from the words lie outside 10..63 tenths and 2..24 ms.
        {"zone limits outside their ranges", {0xD000, 0x1400, 0xFC00}, Zones(10, 24, {0, 0, 0})},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        Lambda_Setting s = start;
        Decode_Lambda_Words(r.words, s);
        EXPECT_EQ(int(s.Mode), int(r.expected.Mode));
        EXPECT_EQ(s.Gas, r.expected.Gas);
        EXPECT_EQ(s.Petrol, r.expected.Petrol);
        EXPECT_EQ(s.Period, r.expected.Period);
        EXPECT_EQ(s.Duty, r.expected.Duty);
        EXPECT_EQ(s.Same, r.expected.Same);
        EXPECT_EQ(s.Limit_1, r.expected.Limit_1);
        EXPECT_EQ(s.Limit_2, r.expected.Limit_2);
        EXPECT_EQ(s.Value, r.expected.Value);
    }
}

// Every value on the 32 grid in each zone and for all loads, every zone limit pair and every
// period and duty: the words bring the setting back (for emulation exactly where the high time
// divides evenly, and always to the same words).
TEST(Lambda_Words, Round_Trip_Over_Every_Mode_And_Step)
{
    const std::pair<bool, bool> works[] = {{true, false}, {false, true}, {true, true}};
    int failures = 0;
    const auto check = [&](const Lambda_Setting& s) {
        Lambda_Setting back;
        back.Gas = !s.Gas;
        Decode_Lambda_Words(Encode_Lambda_Words(s), back);
        if (!(back == s) && ++failures < 5)
            ADD_FAILURE() << "mode " << int(s.Mode) << " values " << s.Value[0] << " " << s.Value[1] << " "
                          << s.Value[2] << " limits " << s.Limit_1 << " " << s.Limit_2;
    };
    for (auto [gas, petrol] : works) {
        for (int v = -Lambda_Value_Max; v <= Lambda_Value_Max; v += 32) {
            check(Same(v, gas, petrol));
            check(Zones(40, 8, {v, 0, 0}, gas, petrol));
            check(Zones(40, 8, {0, v, 0}, gas, petrol));
            check(Zones(40, 8, {0, 0, v}, gas, petrol));
        }
        for (int l1 = Lambda_Limit_1_Min; l1 <= Lambda_Limit_1_Max; ++l1)
            for (int l2 = Lambda_Limit_2_Min; l2 <= Lambda_Limit_2_Max; ++l2)
                check(Zones(l1, l2, {-16000, 320, 16000}, gas, petrol));
    }
    for (int period = Lambda_Period_Min; period <= Lambda_Period_Max; period += Lambda_Period_Step)
        for (int duty = Lambda_Duty_Min; duty <= Lambda_Duty_Max; ++duty) {
            const Lambda_Setting s = Emulation(period, duty);
            Lambda_Setting back;
            const Lambda_Words w = Encode_Lambda_Words(s);
            Decode_Lambda_Words(w, back);
            ASSERT_EQ(back.Period, period);
            ASSERT_EQ(Encode_Lambda_Words(back), w) << period << " ms " << duty << " %";
            if (period * duty % 100 == 0) {
                ASSERT_EQ(back.Duty, duty) << period << " ms";
            }
        }
    EXPECT_EQ(failures, 0);
}

TEST(Lambda_Words, Mode_Keys)
{
    EXPECT_STREQ(Lambda_Mode_Key(0x0000), "Button_CFG_Lambda_Translation");
    EXPECT_STREQ(Lambda_Mode_Key(0x4000), "Button_CFG_Lambda_Emulation");
    EXPECT_STREQ(Lambda_Mode_Key(0x8000), "Button_CFG_Lambda_Correction");
    EXPECT_STREQ(Lambda_Mode_Key(0xC000), "Button_CFG_Lambda_Correction");
}

TEST(Lambda_Rules, Values_Signs_And_Steps)
{
    struct Row {
        int value, step, rich, lean, max;
    };
    const Row rows[] = {
        {0, 32, 0, 0, 16000},        {32, 32, 32, 32 * -1, 16000}, {96, 32, 96, -96, 16000},
        {-96, 32, 96, -96, -16000},  {128, 96, 128, -128, 16000},   {-224, 96, 224, -224, -16000},
        {16000, 96, 16000, -16000, 16000},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.value);
        EXPECT_EQ(Lambda_Value_Step(r.value), r.step);
        EXPECT_EQ(Lambda_Make_Rich(r.value), r.rich);
        EXPECT_EQ(Lambda_Make_Lean(r.value), r.lean);
        EXPECT_EQ(Lambda_Max(r.value), r.max);
    }
    EXPECT_EQ(Lambda_Value_Text(0), "0");
    EXPECT_EQ(Lambda_Value_Text(320), "+320");
    EXPECT_EQ(Lambda_Value_Text(-320), "-320");
}

TEST(Lambda_Rules, Zone_Limits_Push_Each_Other)
{
    struct Row {
        const char* what;
        bool first_moved; // limit 1 moved by the user, else limit 2
        int limit_1, limit_2;
        bool pushed;
        int expected_1, expected_2;
    };
    const Row rows[] = {
        {"6.3 ms over 5 ms pushes limit 2 to 7", true, 63, 5, true, 63, 7},
        {"4.0 ms under 8 ms", true, 40, 8, false, 40, 8},
        {"5.0 ms onto 5 ms", true, 50, 5, true, 50, 6},
        {"limit 2 down to 4 under 6.3 ms pulls limit 1 to 3.0", false, 63, 4, true, 30, 4},
        {"limit 2 at 2 pulls limit 1 to 1.0", false, 40, 2, true, 10, 2},
        {"limit 2 at 2 over 1.0 ms", false, 10, 2, false, 10, 2},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        Lambda_Setting s = Zones(r.limit_1, r.limit_2, {0, 0, 0});
        EXPECT_EQ(r.first_moved ? Lambda_Limit_1_Changed(s) : Lambda_Limit_2_Changed(s), r.pushed);
        EXPECT_EQ(s.Limit_1, r.expected_1);
        EXPECT_EQ(s.Limit_2, r.expected_2);
    }
    EXPECT_EQ(Lambda_Tenths_Text(40), "4");
    EXPECT_EQ(Lambda_Tenths_Text(63), "6.3");
    EXPECT_EQ(Lambda_Scaled_Text(45, 2), "0.45");
    EXPECT_EQ(Lambda_Scaled_Text(100, 2), "1");
    EXPECT_EQ(Lambda_Scaled_Text(-5, 2), "-0.05");
    EXPECT_EQ(Lambda_Scaled_Text(0, 2), "0");
}

TEST(Lambda_Trace, Rows_Scale_With_The_Divisor_And_The_Ring_Keeps_The_Newest)
{
    // Height 104: scale (104 - 4) / 500 = 0.2; row = 104 - trunc(v × 0.2) - 2.
    struct Row {
        const char* what;
        int divisor;
        int input, output;
        int input_row, output_row;
    };
    const Row rows[] = {
        {"divisor 1", 1, 250, 100, 52, 82},
        {"divisor 2: 0.4 per hundredth", 2, 250, 100, 2, 62},
        {"divisor 0 counts as 1", 0, 250, 100, 52, 82},
        {"0 V at the bottom", 1, 0, 0, 102, 102},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        Lambda_Trace t;
        ASSERT_TRUE(t.Set_Scan(10, 100, 104, r.divisor));
        t.Add(r.input, r.output);
        EXPECT_EQ(t.Input_Rows(), std::vector<int>{r.input_row});
        EXPECT_EQ(t.Output_Rows(), std::vector<int>{r.output_row});
    }

    // Ten samples shown: eleven points, x 10 apart; the 13th sample pushes out the first two.
    Lambda_Trace t;
    ASSERT_TRUE(t.Set_Scan(10, 100, 104, 1));
    EXPECT_DOUBLE_EQ(t.X(10), 100.0);
    for (int n = 0; n < 13; ++n)
        t.Add(n * 10, 0); // rows 102 - 2n
    std::vector<int> expected;
    for (int n = 2; n < 13; ++n)
        expected.push_back(102 - 2 * n);
    EXPECT_EQ(t.Input_Rows(), expected);
    EXPECT_EQ(t.Newest(), 10);
    // The same scan length changes nothing; another clears.
    EXPECT_FALSE(t.Set_Scan(10, 100, 104, 1));
    EXPECT_EQ(t.Input_Rows().size(), 11u);
    EXPECT_TRUE(t.Set_Scan(20, 100, 104, 1));
    EXPECT_TRUE(t.Input_Rows().empty());
}

TEST(Lambda_Trace, Period_Between_Rises_Above_Four_Tenths_Of_A_Volt)
{
    Lambda_Period p;
    EXPECT_EQ(p.Sample(30), std::nullopt);
    EXPECT_EQ(p.Sample(50), std::optional<int32_t>(1)); // the first rise
    EXPECT_EQ(p.Sample(60), std::nullopt);
    p.Ticks += 11;                                       // the 100 ms timer ran 11 times
    EXPECT_EQ(p.Sample(40), std::nullopt);              // 0.40 V is low
    EXPECT_EQ(p.Sample(41), std::optional<int32_t>(12));
    EXPECT_EQ(p.Ticks, 1);
    EXPECT_TRUE(p.Signal_High);
}

TEST(Lambda_Preview, Square_Wave_Fits_The_Image)
{
    struct Row {
        const char* what;
        int width, height, period, duty;
        size_t points;
        std::vector<Lambda_Point> first; // the start and the first period
        int last_x;
    };
    const Row rows[] = {
        // 16 periods of 100 / 16 = 6 px, 3 high: 16 fit in 100 px.
        {"1000 ms at 50 %", 110, 50, 1000, 50, 65, {{5, 45}, {5, 5}, {8, 5}, {8, 45}, {11, 45}}, 101},
        // 4 periods of 25 px, 25 × 5 / 100 = 1 px high.
        {"4000 ms at 5 %", 110, 50, 4000, 5, 17, {{5, 45}, {5, 5}, {6, 5}, {6, 45}, {30, 45}}, 105},
        // 1600 periods lowered to 50 of 2 px, 1 high and 1 low.
        {"10 ms at 95 %", 110, 50, 10, 95, 201, {{5, 45}, {5, 5}, {6, 5}, {6, 45}, {7, 45}}, 105},
        // Too narrow for both widths: one period and no more lowering.
        {"one period at most", 12, 50, 1000, 5, 5, {{5, 45}, {5, 5}, {5, 5}, {5, 45}, {7, 45}}, 7},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        const std::vector<Lambda_Point> wave = Lambda_Emulation_Wave(r.width, r.height, r.period, r.duty);
        ASSERT_EQ(wave.size(), r.points);
        EXPECT_EQ(std::vector<Lambda_Point>(wave.begin(), wave.begin() + 5), r.first);
        EXPECT_EQ(wave.back().X, r.last_x);
    }
    EXPECT_TRUE(Lambda_Emulation_Wave(10, 50, 1000, 50).empty());
    EXPECT_TRUE(Lambda_Emulation_Wave(0, 0, 1000, 50).empty());
}

} // namespace
