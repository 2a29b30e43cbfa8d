// Live-data decoding: frames of both controller generations decoded to the live values.
#include "support/Live_Participant_Seam.h"
#include "support/Temperature_Table.h"
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "link/Live_Data.h"
#include "link/Value_Codecs.h"

using namespace comm;

namespace {

// A live reply as the controller sends it: words are written high byte first here and sent low
// byte first from firmware 4.00.
struct Live_Frame {
    // Positions a test does not set stay zero. Indexes count from the start of the frame, so the
    // data begins at 2, behind the two header bytes.
    std::array<uint8_t, 256> bytes{};
    // Leaves out the two header bytes and the closing sum byte, hence the length + 3 in Decode.
    // With 36 data bytes they fill 2 to 37 and the sum is at 38.
    int length = 36;  // data bytes

    Live_Frame()
    {
        bytes[0] = 0x35;
        bytes[1] = '#';
    }
    // Stores the low 16 bits, so 10000 becomes 0x27, 0x10. Returning the frame allows chained
    // calls.
    Live_Frame& Word(size_t k, int v)
    {
        bytes[k] = uint8_t(v >> 8);
        bytes[k + 1] = uint8_t(v);
        return *this;
    }
    Live_Frame& Byte(size_t k, int v)
    {
        bytes[k] = uint8_t(v);
        return *this;
    }
    // The bytes on the wire for a firmware version.
    std::array<uint8_t, 256> Wire(int version) const
    {
        // Works on a copy, so one frame can be sent for several versions.
        auto out = bytes;
        // Swaps whole pairs inside the data only. For 36 bytes the last pair is 36 and 37; for an
        // odd length the last data byte stays where it is.
        if (version >= 400)
            for (size_t j = 2; j + 1 < size_t(2 + length); j += 2) std::swap(out[j], out[j + 1]);
        return out;
    }
};

// No real time passes here: the timer runs from Restart until a test sets running to false, which
// plays the part of its expiry.
class Fake_Cut_Off_Timer : public Cut_Off_Timer {
public:
    bool running = false;
    int restarts = 0;
    bool Running() const override { return running; }
    void Restart() override
    {
        running = true;
        ++restarts;
    }
};

class Live_Data_Test : public ::testing::Test {
protected:
    // Keeps its work state, averages and last petrol times from one Decode to the next within a
    // test, so the order of calls matters.
    Live_Decoder decoder;
    Live_Inputs in;
    Fake_Cut_Off_Timer timer;
    std::array<uint8_t, 256> buf{};

    void SetUp() override
    {
        // Code i reads i tenths of a degree minus 40 degrees.
        test_support::Use_Linear_Temperature_Table(1);
        // With these settings code 409 reads as 200 and code 205 as 100.
        in.Pressure = {1000, 1.0};
        in.Live_Block_Length = 36;
    }
    // The temperature source is set outside the fixture object, so it would outlive this test if
    // it were not reset.
    void TearDown() override { reset_temperature_source(); }

    // Loads buf afresh on each call, because the decoder rewrites the reply in place; tests look
    // at buf afterwards for those changes. It overwrites the version and block length in the
    // inputs, so setting them beforehand has no effect. The result is the version the pass was
    // decoded as.
    int Decode(const Live_Frame& f, int version)
    {
        buf = f.Wire(version);
        in.Firmware_Version = version;
        in.Live_Block_Length = f.length;
        return decoder.Decode(buf.data(), size_t(f.length + 3), in, &timer);
    }
    const Live_Values& V() const { return decoder.Values; }
};

// From 4.00 on the bytes form 0x2710 = 10000, below it 0x1027 = 4135. Both expected speeds fit
// 30,000,000 divided by the word: 3000 and 7255.
TEST_F(Live_Data_Test, Engine_Speed_In_Both_Byte_Orders)
{
    // The same two bytes 0x10, 0x27 on the wire.
    std::array<uint8_t, 256> wire{0x35, '#', 0x10, 0x27};
    in.Live_Block_Length = 36;
    in.Firmware_Version = 400;
    buf = wire;
    decoder.Decode(buf.data(), 39, in, &timer);
    EXPECT_EQ(V().Live_RPM, 3000);
    // The exchanged bytes are what later readers of the reply see.
    EXPECT_EQ(buf[2], 0x27);
    EXPECT_EQ(buf[3], 0x10);
    in.Firmware_Version = 399;
    // The first decode swapped the bytes in buf, so the wire bytes must be loaded again or 3.99
    // would read 10000 as well.
    buf = wire;
    decoder.Decode(buf.data(), 39, in, &timer);
    EXPECT_EQ(V().Live_RPM, 7255);
}

TEST_F(Live_Data_Test, Measurements_Of_Both_Generations)
{
    // One version from each side of 4.00: the wire bytes differ, yet the expected values are the
    // same.
    for (int version : {230, 450}) {
        SCOPED_TRACE(version);
        Live_Frame f;
        // Byte 4 carries two things: 0x40 is the work state and 0x02 the top bits of the vaporizer
        // code. Together with byte 5 that is 0x210 = 528, which reads as 128 tenths, or 12.8
        // degrees.
        f.Word(2, 10000)                  // 3000 rpm
            .Byte(4, 0x40 | 0x02).Byte(5, 0x10)  // gas; vaporizer code 0x210
            .Byte(6, 0x01).Byte(7, 0x00)         // gas temperature code 0x100
            .Byte(8, 0x02).Byte(9, 0x34)         // level code 0x234
            .Word(10, 409)                       // 2 bar
            .Word(12, 205)                       // 1 bar
            .Word(14, 0x3FF)                     // lambda 5.00 V
            .Byte(16, 0x03).Byte(17, 0xFF)       // inside code 0x3FF
            .Word(18, 700)                       // supply
            .Word(20, 3000).Word(22, 3100).Word(24, 3200).Word(26, 3300)
            .Word(28, 4000).Word(30, 4100).Word(32, 4200).Word(34, 4300);
        Decode(f, version);
        EXPECT_EQ(decoder.Work_State, 4);
        EXPECT_EQ(V().Live_RPM, 3000);
        EXPECT_EQ(V().Live_Temp_Vap, 0x210 - 400);
        EXPECT_EQ(V().Live_Temp_Gas, 0x100 - 400);
        EXPECT_EQ(V().Live_Temp_Inside, 0x3FF - 400);
        EXPECT_EQ(V().Live_Level_Code, 0x234);
        EXPECT_EQ(V().Live_Press_Vap, 200);
        EXPECT_EQ(V().Live_Press_Coll, 100);
        EXPECT_EQ(V().Live_Press_Diff, 100);
        EXPECT_EQ(V().Live_Lambda, 500);
        // The supply word of 700 is expected doubled.
        EXPECT_EQ(V().Live_Power, 1400);
        EXPECT_EQ(V().Live_Petrol_Times, (std::array<int32_t, 8>{3000, 3100, 3200, 3300, 0, 0, 0, 0}));
        EXPECT_EQ(V().Live_Gas_Times, (std::array<int32_t, 8>{4000, 4100, 4200, 4300, 0, 0, 0, 0}));
        // The sum of 12600 over four working cylinders gives 3150. The Osc value is a tenth of the
        // mean.
        EXPECT_EQ(V().Live_Petrol_Time, 3150);
        EXPECT_EQ(V().Osc_Petrol_Time, 315);
        EXPECT_EQ(V().Live_Gas_Time, 4150);
        EXPECT_EQ(V().Osc_Gas_Time, 415);
        // Only the temperature bits stay in status byte A, and the reply holds the exchanged words.
        EXPECT_EQ(buf[4], 0x02);
        EXPECT_EQ(buf[2], 10000 >> 8);
    }
}

TEST_F(Live_Data_Test, Work_State_Field)
{
    // Just one of the bits 0x10, 0x20 and 0x40 selects state 1, 2 or 4. No bit, or several as in
    // 0x30 and 0x70, leaves the former state, which is why each case presets one.
    struct Case {
        int field;
        uint8_t before, after;
    } cases[] = {{0x10, 4, 1}, {0x20, 1, 2}, {0x40, 2, 4}, {0x30, 4, 4}, {0x00, 1, 1}, {0x70, 2, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        decoder.Work_State = c.before;
        Live_Frame f;
        // The extra 0x80 lies outside the state field and must not change the result.
        f.Byte(4, c.field | 0x80);
        Decode(f, 230);
        EXPECT_EQ(decoder.Work_State, c.after);
    }
}

TEST_F(Live_Data_Test, Cylinders_By_Count_And_Generation)
{
    Live_Frame f;
    f.length = 92;
    // Each value names its own position: 1028 was read from word 28 and 2038 from word 38. A wrong
    // expected value therefore shows which word the decoder took.
    for (size_t k = 20; k < 36; k += 2) f.Word(k, 1000 + int(k));
    f.Word(38, 2038).Word(40, 2040).Word(42, 2042).Word(44, 2044);
    f.Word(78, 2078).Word(80, 2080).Word(82, 2082).Word(84, 2084);
    f.Byte(4, 0x40);
    // The flag bits are set for every cylinder, so a false in the expected flags comes from the
    // configured count.
    f.Byte(8, 0xF0 | 0x04 | 0x08).Byte(16, 0xC0);

    // Cylinders 5 and 6 have their petrol words at 38 and 40 and their gas words at 42 and 44;
    // cylinders 7 and 8 use 78 to 84 in the same order.
    struct Case {
        int version, cylinders;
        std::array<int32_t, 8> petrol, gas;
        std::array<bool, 8> on;
    } cases[] = {
        {450, 5, {1020, 1022, 1024, 1026, 2038, 0, 0, 0}, {1028, 1030, 1032, 1034, 2042, 0, 0, 0},
         {true, true, true, true, true, false, false, false}},
        {450, 6, {1020, 1022, 1024, 1026, 2038, 2040, 0, 0}, {1028, 1030, 1032, 1034, 2042, 2044, 0, 0},
         {true, true, true, true, true, true, false, false}},
        {850, 8, {1020, 1022, 1024, 1026, 2038, 2040, 2078, 2080}, {1028, 1030, 1032, 1034, 2042, 2044, 2082, 2084},
         {true, true, true, true, true, true, true, true}},
        // Below 4.00 the frame carries four cylinders whatever the configuration says.
        {350, 6, {1020, 1022, 1024, 1026, 0, 0, 0, 0}, {1028, 1030, 1032, 1034, 0, 0, 0, 0},
         {true, true, true, true, true, true, false, false}},
    };
    for (const Case& c : cases) {
        // Puts both parts into one number: version 450 with 5 cylinders shows as 4505.
        SCOPED_TRACE(c.version * 10 + c.cylinders);
        in.Inject_Num = c.cylinders;
        Decode(f, c.version);
        EXPECT_EQ(V().Live_Petrol_Times, c.petrol);
        EXPECT_EQ(V().Live_Gas_Times, c.gas);
        EXPECT_EQ(decoder.Values.Injector_On_Flags, c.on);
    }
}

TEST_F(Live_Data_Test, Mean_Times_Skip_Idle_Cylinders)
{
    Live_Frame f;
    // Two cylinders report 0 and must not count: 6100 / 2 = 3050, where dividing by four would
    // give 1525.
    f.Byte(4, 0x40).Word(20, 3000).Word(22, 0).Word(24, 3100).Word(26, 0);
    Decode(f, 230);
    EXPECT_EQ(V().Live_Petrol_Time, 3050);
    EXPECT_EQ(V().Osc_Petrol_Time, 305);
    EXPECT_EQ(V().Live_Gas_Time, 0);  // every gas time is 0: no division

    Live_Frame zero;
    zero.Byte(4, 0x10);
    Decode(zero, 230);
    EXPECT_EQ(V().Live_Petrol_Time, 0);
    EXPECT_EQ(V().Osc_Petrol_Time, 0);
}

TEST_F(Live_Data_Test, Gas_Time_Only_In_Gas_State)
{
    Live_Frame f;
    // 0x10 is work state 1, so the gas word is present but the engine is not in the gas state.
    f.Byte(4, 0x10).Word(20, 3000).Word(28, 4000);
    Decode(f, 230);
    EXPECT_EQ(V().Live_Gas_Time, 0);
    EXPECT_EQ(V().Avg_Gas_Times[0], 0);
    EXPECT_EQ(V().Live_Gas_Times[0], 4000);  // the per-cylinder value still shows
    // Preheating lets the gas averages through, while the overall gas time still needs the gas
    // state.
    decoder.Preheating_Flag = true;
    Decode(f, 230);
    EXPECT_EQ(V().Avg_Gas_Times[0], 4000);
    EXPECT_EQ(V().Live_Gas_Time, 0);
}

TEST_F(Live_Data_Test, Pressure_Difference_Never_Negative)
{
    Live_Frame f;
    // The codes are the other way round from the usual case: 100 minus 200 would be -100, which is
    // held at 0.
    f.Word(10, 205).Word(12, 409);
    Decode(f, 230);
    EXPECT_EQ(V().Live_Press_Diff, 0);
}

TEST_F(Live_Data_Test, Running_Means_Lag_One_Reply)
{
    in.GEN_Averaging = true;
    in.GEN_Averaging_Num = 3;
    int idle_checks = 0;
    test_support::Live_Participant_Seam seam;
    seam.On_Step = [&](Live_Step s) { idle_checks += s == Live_Step::Idle_Correction; };
    // Until three samples are stored the current value is shown. After that the mean covers the
    // three replies before the current one: at 40 it is (10 + 20 + 30) / 3 = 20, and at 50 it is
    // (20 + 30 + 40) / 3 = 30.
    const int expected[] = {10, 20, 30, 20, 30};
    int i = 0;
    for (int v : {10, 20, 30, 40, 50}) {
        Live_Frame f;
        // Bit 0x10 of byte 8 marks the first gas injector as working, without which its mean would
        // start again on each reply.
        f.Byte(4, 0x40).Byte(8, 0x10).Word(20, v).Word(28, v * 2);
        buf = f.Wire(230);
        in.Firmware_Version = 230;
        // Calls the decoder directly because the Decode helper does not pass a seam.
        decoder.Decode(buf.data(), 39, in, &timer, &seam);
        EXPECT_EQ(V().Avg_Petrol_Times[0], expected[i]) << v;
        EXPECT_EQ(V().Avg_Gas_Times[0], expected[i] * 2) << v;
        ++i;
    }
    EXPECT_EQ(idle_checks, 5);
    // A gas injector that stops working starts its mean again.
    Live_Frame off;
    off.Byte(4, 0x40).Byte(8, 0x00).Word(20, 60).Word(28, 200);
    buf = off.Wire(230);
    decoder.Decode(buf.data(), 39, in, &timer, &seam);
    EXPECT_EQ(V().Avg_Gas_Times[0], 200);
    // Buffer 8 belongs to the first gas injector and buffer 0 to the first petrol injector. A
    // count of 1 shows that the old samples are gone and only the 200 is stored.
    EXPECT_EQ(decoder.Avg_Sample_Buffers[8].Count, 1);
}

TEST_F(Live_Data_Test, Averaging_Count_Outside_Its_Range_Is_Held_In_It)
{
    in.GEN_Averaging = true;
    for (int n : {0, -1, 101, 100000}) {
        SCOPED_TRACE(n);
        in.GEN_Averaging_Num = n;
        // A new decoder drops the samples gathered under the previous averaging count.
        decoder = Live_Decoder{};
        // With the same 1000 in every reply, a mean over stored samples must be 1000; an empty
        // slot taken into the sum would show at once.
        for (int r = 0; r < 150; ++r) {
            Live_Frame f;
            f.Byte(4, 0x10).Word(20, 1000);
            Decode(f, 230);
            EXPECT_EQ(V().Avg_Petrol_Times[0], 1000);
        }
        EXPECT_LE(decoder.Avg_Sample_Buffers[0].Count, Avg_Sample_Capacity);
    }
}

TEST_F(Live_Data_Test, Reported_Cut_Off_Clears_Times)
{
    in.Has_Blow_Off = true;
    Live_Frame f;
    // 0x04 in byte 4 is the cut-off bit, beside 0x40 for the gas state.
    f.Byte(4, 0x40 | 0x04).Word(20, 3000).Word(28, 4000);
    Decode(f, 456);
    EXPECT_TRUE(decoder.Cut_Off_Reported);
    EXPECT_EQ(V().Live_Petrol_Time, 0);
    EXPECT_EQ(V().Live_Petrol_Times[0], 0);
    EXPECT_EQ(V().Live_Gas_Times[0], 0);
    EXPECT_EQ(V().Live_Gas_Time, 0);
    // With the blow-off valve active the gas times stay.
    in.Blow_Off_Active = true;
    Decode(f, 456);
    EXPECT_EQ(V().Live_Petrol_Times[0], 0);
    EXPECT_EQ(V().Live_Gas_Times[0], 4000);
    EXPECT_EQ(V().Live_Gas_Time, 4000);
    // Without the cut-off bit nothing is cleared; without the feature the bit means nothing.
    f.Byte(4, 0x40);
    Decode(f, 456);
    EXPECT_EQ(V().Live_Petrol_Time, 3000);
    in.Has_Blow_Off = false;
    f.Byte(4, 0x44);
    // With the timer running, unchanged petrol times do not count as a cut-off, so only the
    // ignored bit could clear the values here.
    timer.running = true;
    Decode(f, 230);
    EXPECT_EQ(V().Live_Petrol_Time, 3000);
}

// The steps build on each other: a changed petrol time restarts the timer, and unchanged times
// after it has stopped count as a cut-off.
TEST_F(Live_Data_Test, Unchanged_Petrol_Times_Mean_Cut_Off_After_The_Timer)
{
    Live_Frame f;
    f.Byte(4, 0x40).Word(20, 3000).Word(28, 4000);
    Decode(f, 230);  // timer off, time differs from the copy: copy and start
    EXPECT_TRUE(timer.running);
    EXPECT_EQ(timer.restarts, 1);
    EXPECT_EQ(V().Live_Petrol_Time, 3000);
    Decode(f, 230);  // running, same times: nothing
    EXPECT_EQ(timer.restarts, 1);
    // Word 24 is the third petrol time. A change in one cylinder is enough to restart the timer.
    f.Word(24, 10);
    Decode(f, 230);  // running, cylinder 3 changed: restart
    EXPECT_EQ(timer.restarts, 2);
    timer.running = false;  // 2 s without change
    Decode(f, 230);
    EXPECT_EQ(V().Live_Petrol_Times, (std::array<int32_t, 8>{}));
    EXPECT_EQ(V().Live_Gas_Times, (std::array<int32_t, 8>{}));
    EXPECT_EQ(V().Live_Petrol_Time, 0);
    EXPECT_EQ(V().Live_Gas_Time, 0);
    EXPECT_EQ(timer.restarts, 2);
    // The simulator keeps the engine running instead.
    in.Sim_Checked = true;
    // The timer is still stopped and the times are unchanged, yet the simulator pass restarts it
    // and keeps the times.
    Decode(f, 160);
    EXPECT_EQ(timer.restarts, 3);
    // The two cylinders at 0 are left out of the mean, so 3010 / 2 = 1505.
    EXPECT_EQ(V().Live_Petrol_Time, (3000 + 10) / 2);
}

TEST_F(Live_Data_Test, Version_160_Takes_Injector_Flags_From_Gas_Words)
{
    Live_Frame f;
    // At 1.60 the top bit of each gas word is the injector flag and the rest is the time. The
    // second word has a time but no flag, the fourth a flag but a time of 0, which shows that the
    // two are read apart.
    f.Byte(4, 0x40).Word(20, 3000).Word(28, 0x8000 | 4000).Word(30, 4100).Word(32, 0x8000 | 4200).Word(34, 0x8000);
    f.Byte(8, 0xF0);  // ignored at 1.60
    EXPECT_EQ(Decode(f, 160), 160);
    EXPECT_EQ(decoder.Values.Injector_On_Flags, (std::array<bool, 8>{true, false, true, true}));
    EXPECT_EQ(V().Live_Gas_Times, (std::array<int32_t, 8>{4000, 4100, 4200, 0, 0, 0, 0, 0}));
    EXPECT_EQ(buf[28], 4000 >> 8);  // the flag bits are cleared in the reply itself
    EXPECT_EQ(buf[34], 0);
    // The simulator box makes every pass a 1.60 pass.
    in.Sim_Checked = true;
    // The frame is sent as 2.30, and the returned 160 shows that the simulator setting replaced
    // the version.
    EXPECT_EQ(Decode(f, 230), 160);
    EXPECT_TRUE(decoder.Values.Injector_On_Flags[0]);
}

TEST_F(Live_Data_Test, Positions_Past_The_Block_Read_Zero)
{
    // A stale longer reply left bytes behind; a 36-byte block does not carry 38 .. 93.
    for (int version : {230, 450}) {
        SCOPED_TRACE(version);
        // 0x5A stands in every byte the new reply does not overwrite, so a read past the block
        // gives a nonzero value.
        buf.fill(0x5A);
        Live_Frame f;
        f.Byte(4, 0x40).Word(20, 3000);
        auto wire = f.Wire(version);
        // Copies the two header bytes and 36 data bytes, up to position 37.
        std::copy_n(wire.begin(), 2 + 36, buf.begin());
        buf[38] = 0x12;  // the sum byte
        in.Firmware_Version = version;
        // Eight cylinders and the diagram both ask for words from position 38 on, which this block
        // does not carry.
        in.Inject_Num = 8;
        in.Injection_Diagram_Down = true;
        decoder.Decode(buf.data(), 39, in, &timer);
        EXPECT_EQ(V().Level_Mode[0], 0);
        EXPECT_EQ(V().Software_Level_Count, 0u);
        EXPECT_EQ(V().Live_Lambda_Output, 0);
        EXPECT_EQ(V().Diagram_Timings, (std::array<int32_t, 8>{}));
        EXPECT_EQ(V().Live_Petrol_Times, (std::array<int32_t, 8>{3000}));
        // A swap that went one pair too far would exchange 38 and 39, leaving 0x5A here and 0x12
        // behind it.
        EXPECT_EQ(buf[38], 0x12);  // the sum is never exchanged
        EXPECT_EQ(buf[39], 0x5A);
    }
}

TEST_F(Live_Data_Test, Odd_Block_Leaves_Last_Byte_In_Place)
{
    Live_Frame f;
    // The data ends at 36 and the sum is at 37, so pairing from position 2 would join the last
    // data byte with the sum.
    f.length = 35;
    f.Byte(36, 0x81);
    buf = f.bytes;  // sent as is: the decoder must not exchange the last odd byte with the sum
    buf[37] = 0x33;
    in.Firmware_Version = 400;
    in.Live_Block_Length = 35;
    decoder.Decode(buf.data(), 38, in, &timer);
    EXPECT_EQ(buf[36], 0x81);
    EXPECT_EQ(buf[37], 0x33);
}

TEST_F(Live_Data_Test, Level_Mode_And_Diagram_Of_Both_Generations)
{
    Live_Frame old;
    // Makes the data reach position 55, the last byte of the fourth timing.
    old.length = 54;
    old.Byte(39, 8).Word(20, 5000);
    old.Byte(40, 0x01).Byte(41, 0x02).Byte(42, 0x03).Byte(43, 0x04);
    // Older timings take three bytes each, high byte first: 0x0186A0 is 100000. The fourth begins
    // at 44 + 3 * 3 = 53.
    old.Byte(44, 0x01).Byte(45, 0x86).Byte(46, 0xA0);  // 100000
    old.Byte(53, 0x00).Byte(54, 0x10).Byte(55, 0x00);
    in.Injection_Diagram_Down = true;
    int diagrams = 0;
    test_support::Live_Participant_Seam seam;
    seam.On_Step = [&](Live_Step s) { diagrams += s == Live_Step::Injection_Diagram; };
    buf = old.Wire(230);
    in.Firmware_Version = 230;
    in.Live_Block_Length = 54;
    decoder.Decode(buf.data(), 57, in, &timer, &seam);
    EXPECT_EQ(V().Level_Mode[0], 8);
    EXPECT_EQ(V().Software_Level_Count, 0x01020304u);
    EXPECT_EQ(V().Diagram_Timings[0], 100000);
    EXPECT_EQ(V().Diagram_Timings[3], 0x1000);
    EXPECT_EQ(V().Diagram_Petrol_Times[0], 5000);
    EXPECT_EQ(diagrams, 1);

    Live_Frame now;
    now.length = 92;
    // Byte 39 holds the mode in the older layout. The different value there shows that from 4.00
    // on the mode comes from byte 50.
    now.Byte(50, 4).Byte(39, 8);
    now.Byte(46, 0xAA).Byte(47, 0xBB).Byte(48, 0xCC).Byte(49, 0xDD);
    // Timings now take two words with the high word first: 0x0001 and 0x86A0 again make 100000.
    now.Word(52, 0x0001).Word(54, 0x86A0);
    now.Word(90, 0x0002).Word(92, 0x0003);
    // Word 80 is the petrol time of cylinder 8, which the diagram copies. Word 76 is the lambda
    // output, where 0x3FF reads as 5.00 V.
    now.Word(80, 1234).Word(76, 0x3FF);
    in.Inject_Num = 8;
    buf = now.Wire(850);
    in.Firmware_Version = 850;
    in.Live_Block_Length = 92;
    decoder.Decode(buf.data(), 95, in, &timer, &seam);
    EXPECT_EQ(V().Level_Mode[0], 4);
    EXPECT_EQ(V().Level_Mode[1], 8);  // the previous mode is kept beside it
    EXPECT_EQ(V().Software_Level_Count, 0xAABBCCDDu);
    EXPECT_EQ(V().Diagram_Timings[0], 100000);
    EXPECT_EQ(V().Diagram_Timings[7], 0x00020003);
    EXPECT_EQ(V().Diagram_Petrol_Times[7], 1234);
    EXPECT_EQ(V().Live_Lambda_Output, 500);
}

TEST_F(Live_Data_Test, SL_Model_Has_No_Gas_Sensors)
{
    in.SL_Model_Flag = true;
    Live_Frame f;
    // Each sensor position gets a nonzero code, so the zeros expected below come from clearing and
    // not from an empty frame.
    f.Byte(6, 0x01).Word(10, 409).Word(12, 205).Byte(16, 0x01).Byte(5, 0x80);
    std::vector<int32_t> seen_at_sounds;
    test_support::Live_Participant_Seam seam;
    // The callback runs inside Decode, so it reads the vaporizer pressure before the SL values are
    // cleared at the end of the pass.
    seam.On_Step = [&](Live_Step s) {
        if (s == Live_Step::Sounds) seen_at_sounds.push_back(decoder.Values.Live_Press_Vap);
    };
    buf = f.Wire(170);
    in.Firmware_Version = 170;
    decoder.Decode(buf.data(), 39, in, &timer, &seam);
    EXPECT_EQ(seen_at_sounds, std::vector<int32_t>{200});  // the steps before still saw it
    EXPECT_EQ(V().Live_Temp_Gas, 0);
    EXPECT_EQ(V().Live_Temp_Inside, 0);
    EXPECT_EQ(V().Live_Press_Vap, 0);
    EXPECT_EQ(V().Live_Press_Coll, 0);
    EXPECT_EQ(V().Live_Press_Diff, 0);
    EXPECT_EQ(V().Live_Temp_Vap, 0x80 - 400);
}

TEST_F(Live_Data_Test, Tiny_Buffers_Are_Not_Overrun)
{
    // Whatever the block length claims, nothing past the buffer is touched (the sanitizer run also
    // checks the reads), and what the reply does not carry reads as zero, not as the last reply's.
    for (size_t size : {size_t(0), size_t(1), size_t(3), size_t(6), size_t(20)}) {
        SCOPED_TRACE(size);
        // Fills the decoder with nonzero values first, so anything left over from this reply would
        // show in the checks below.
        Live_Frame full;
        full.length = 92;
        full.Word(20, 900).Word(22, 910).Word(28, 1200).Word(38, 930).Word(78, 940).Word(84, 1250);
        in.Inject_Num = 8;
        in.Injection_Diagram_Down = true;
        buf = full.Wire(450);
        in.Firmware_Version = 450;
        in.Live_Block_Length = 92;
        decoder.Decode(buf.data(), 95, in, &timer);
        ASSERT_EQ(V().Live_Petrol_Times[0], 900);

        // The reply's bytes, then a guard the decoder must leave alone.
        std::vector<uint8_t> small(size + 16, 0xA5);
        std::fill(small.begin(), small.begin() + long(size), 0xFF);
        // Claims far more data than there is; the size passed to Decode has to be the limit.
        in.Live_Block_Length = 200;
        decoder.Decode(small.data(), size, in, &timer);
        // All 16 guard bytes must still be 0xA5, so neither the byte swap nor the flag clearing
        // wrote past the given size.
        EXPECT_EQ(std::count(small.begin() + long(size), small.end(), 0xA5), 16);
        for (size_t c = 0; c < 8; ++c) {
            EXPECT_EQ(V().Live_Petrol_Times[c], 0) << c;
            EXPECT_EQ(V().Live_Gas_Times[c], 0) << c;
            EXPECT_EQ(V().Diagram_Petrol_Times[c], 0) << c;
        }
        // The replies of 6 and 20 bytes do carry a speed word, 0xFFFF, and it too is expected to
        // read as 0.
        EXPECT_EQ(V().Live_RPM, 0);
    }
}

TEST_F(Live_Data_Test, Short_Pulse_Check_Sees_Each_Petrol_Time)
{
    std::vector<int32_t> seen;
    test_support::Live_Participant_Seam seam;
    seam.On_Short_Pulse = [&](int32_t t) { seen.push_back(t); };
    Live_Frame f;
    // Zero and the largest word must reach the check as well, in cylinder order. 65535 has to
    // arrive as a positive number, not as -1.
    f.Word(20, 900).Word(22, 0).Word(24, 1500).Word(26, 65535);
    buf = f.Wire(230);
    in.Firmware_Version = 230;
    decoder.Decode(buf.data(), 39, in, &timer, &seam);
    EXPECT_EQ(seen, (std::vector<int32_t>{900, 0, 1500, 65535}));
}

} // namespace
