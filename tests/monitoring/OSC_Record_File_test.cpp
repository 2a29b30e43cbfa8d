// The recording file: its byte layout, how many samples a file of any length holds, and reading
// samples back from any position of good and bad files.
#include "model/OSC_File.h"
#include "support/Temp_Folder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

using namespace monitoring;

namespace {

std::string Bytes_Of(const std::vector<int>& v)
{
    std::string s;
    for (int b : v) s.push_back(char(uint8_t(b)));
    return s;
}

// n records laid out by hand: record i holds RPM first_rpm + i and gas time i, the rest zero.
std::string Records(int n, int first_rpm = 1000)
{
    std::string s;
    for (int i = 0; i < n; ++i) {
        const int rpm = first_rpm + i;
        std::string r(16, '\0');
        r[0] = char(rpm & 0xFF);
        r[1] = char(rpm >> 8);
        r[2] = char(i & 0xFF);
        r[3] = char(i >> 8);
        s += r;
    }
    return s;
}

} // namespace

TEST(OSC_File_Codec, One_Sample_Has_These_Bytes)
{
    // RPM 32767, gas 12.34 ms, petrol -32768, vaporizer -55.0, gas temperature -0.1, differential 0,
    // lambda 0.44, collector 2.91: each field distinct, so a swapped pair shows.
    const OSC_Sample s = Make_OSC_Sample(32767, 1234, -32768, -550, -1, 0, 44, 291);
    uint8_t out[16];
    Encode_OSC_Sample(s, out);
    const std::string golden =
        Bytes_Of({0xFF, 0x7F, 0xD2, 0x04, 0x00, 0x80, 0xDA, 0xFD, 0xFF, 0xFF, 0x00, 0x00, 0x2C, 0x00, 0x23, 0x01});
    EXPECT_EQ(std::string(reinterpret_cast<char*>(out), 16), golden);

    const OSC_Sample back = Decode_OSC_Sample(reinterpret_cast<const uint8_t*>(golden.data()));
    EXPECT_EQ(back.RPM, 32767);
    EXPECT_EQ(back.Gas_Time, 1234);
    EXPECT_EQ(back.Petrol_Time, -32768);
    EXPECT_EQ(back.Temp_Vap, -550);
    EXPECT_EQ(back.Temp_Gas, -1);
    EXPECT_EQ(back.Press_Diff, 0);
    EXPECT_EQ(back.Lambda, 44);
    EXPECT_EQ(back.Press_Coll, 291);
}

TEST(OSC_File_Codec, Live_Values_Keep_Their_Low_Sixteen_Bits)
{
    struct Case {
        int32_t live;
        int16_t stored;
    } cases[] = {
        {70000, 4464},     // 0x11170 -> 0x1170
        {-40000, 25536},   // 0xFFFF63C0 -> 0x63C0
        {65535, -1},
        {32768, -32768},
        {-550, -550},
    };
    for (const Case& c : cases) {
        const OSC_Sample s = Make_OSC_Sample(c.live, c.live, c.live, c.live, c.live, c.live, c.live, c.live);
        for (int16_t v : {s.RPM, s.Gas_Time, s.Petrol_Time, s.Temp_Vap, s.Temp_Gas, s.Press_Diff, s.Lambda, s.Press_Coll})
            EXPECT_EQ(v, c.stored) << c.live;
    }
}

TEST(OSC_File_Codec, Whole_Samples_In_A_File_Of_Any_Length)
{
    struct Case {
        int64_t bytes;
        int64_t samples;
    } cases[] = {{0, 0},       {15, 0},      {16, 1},      {17, 1},          {1599, 99},
                 {1600, 100},  {1601, 100},  {1608, 100},  {1616, 101},      {-1, 0},
                 // Past 4 GiB: sizes are 64-bit.
                 {int64_t(1) << 33, int64_t(1) << 29}};
    for (const Case& c : cases) EXPECT_EQ(OSC_Samples_In(c.bytes), c.samples) << c.bytes;

    Temp_Folder dir;
    for (const Case& c : cases) {
        if (c.bytes < 0 || c.bytes > 4096) continue;
        const std::string path = dir.Write("f" + std::to_string(c.bytes) + ".osc", std::string(size_t(c.bytes), 'x'));
        EXPECT_EQ(OSC_File_Samples(path), c.samples) << c.bytes;
    }
}

TEST(OSC_File_Reading, From_Any_Position_Up_To_The_End)
{
    Temp_Folder dir;
    // 10 samples and half a record after them.
    const std::string path = dir.Write("ten.osc", Records(10) + std::string(8, '\x55'));
    struct Case {
        int64_t position, count;
        std::vector<int> rpms;
    } cases[] = {
        {0, 3, {1000, 1001, 1002}},
        {8, 5, {1008, 1009}},   // the half record is no sample
        {10, 1, {}},            // at the end: nothing
        {11, 4, {}},            // past it
        {3, 0, {}},
    };
    for (const Case& c : cases) {
        std::vector<OSC_Sample> got;
        ASSERT_TRUE(Read_OSC_Samples(path, c.position, c.count, got)) << c.position;
        std::vector<int> rpms;
        for (const OSC_Sample& s : got) rpms.push_back(s.RPM);
        EXPECT_EQ(rpms, c.rpms) << c.position << "+" << c.count;
    }
}

TEST(OSC_File_Reading, Bad_Files_Give_No_Samples_And_No_Crash)
{
    Temp_Folder dir;
    std::filesystem::create_directories(dir.Path("x.osc"));
    std::string random(3001, '\0');
    std::mt19937 gen(22);
    for (char& c : random) c = char(gen() & 0xFF);
    const std::string random_path = dir.Write("random.osc", random);
    const std::string odd_path = dir.Write("odd.osc", Records(2) + "\x01");
    const std::string empty_path = dir.Write("empty.osc", "");
    const std::string short_path = dir.Write("short.osc", std::string(15, '\x7F'));

    struct Case {
        std::string path;
        int64_t samples;   // -1: cannot be opened
    } cases[] = {
        {dir.Path("x.osc"), -1},
        {dir.Path("missing.osc"), -1},
        {empty_path, 0},
        {short_path, 0},
        {odd_path, 2},
        {random_path, 187},   // 3001 div 2 = 1500 words, div 8 = 187
    };
    for (const Case& c : cases) {
        EXPECT_EQ(OSC_File_Samples(c.path), c.samples) << c.path;
        std::vector<OSC_Sample> got;
        const bool ok = Read_OSC_Samples(c.path, 0, 1000, got);
        EXPECT_EQ(ok, c.samples >= 0) << c.path;
        EXPECT_EQ(int64_t(got.size()), std::max<int64_t>(c.samples, 0)) << c.path;
    }

    const std::string locked = dir.Write("locked.osc", Records(3));
    dir.Chmod(locked, 0);
    if (!dir.Readable(locked)) {   // root reads it anyway
        std::vector<OSC_Sample> got;
        EXPECT_FALSE(Read_OSC_Samples(locked, 0, 1, got));
        EXPECT_TRUE(got.empty());
    }
}
