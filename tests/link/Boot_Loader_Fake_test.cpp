// The boot loader's stand-in against frames written out by hand: its three answers, and the
// records it takes as wrong, so that the flashing tests compare the program with something other
// than itself.
#include "support/Fake_Boot_Loader.h"

#include <gtest/gtest.h>

#include <string>

using namespace test_support;

namespace {

// A data frame of `total` bytes: F1 86, counting bytes, sum.
Bytes Data_Frame(size_t total)
{
    Bytes f{0xF1, 0x86};
    while (f.size() < total - 1)
        f.push_back(uint8_t(f.size()));
    unsigned sum = 0;
    for (uint8_t b : f)
        sum += b;
    f.push_back(uint8_t(sum));
    return f;
}

Bytes Announce(uint8_t kind, uint8_t length)
{
    return {0xF1, 0x83, kind, length, uint8_t(0xF1 + 0x83 + kind + length)};
}

// Poll F1 81 81 81 74 gets F1 81, version x 100, letter, sum; an announce F1 83 sum (74) and a data
// frame F1 86 sum (77), whatever the record holds.
TEST(Fake_Boot_Loader_Frames, Answers_Poll_Announce_And_Data)
{
    Fake_Boot_Loader boot(5, 'E');
    EXPECT_EQ(boot.Request_Length({0xF1, 0x81}), 5u);
    EXPECT_EQ(*boot.Answer({0xF1, 0x81, 0x81, 0x81, 0x74}), (Bytes{0xF1, 0x81, 0x05, 'E', 0xBC}));
    EXPECT_EQ(boot.Request_Length({0xF1, 0x83}), 5u);
    EXPECT_EQ(*boot.Answer(Announce(0x40 | 17, 37)), (Bytes{0xF1, 0x83, 0x74}));
    EXPECT_EQ(boot.Request_Length({0xF1, 0x86}), 37u);
    EXPECT_EQ(*boot.Answer(Data_Frame(37)), (Bytes{0xF1, 0x86, 0x77}));
    EXPECT_TRUE(boot.Errors().empty()) << boot.Errors().front();
    ASSERT_EQ(boot.Upload().size(), 1u);
    EXPECT_EQ(boot.Upload()[0].Data.size(), 34u);

    Fake_Boot_Loader old(3, 'T');
    EXPECT_EQ(*old.Answer({0xF1, 0x81, 0x81, 0x81, 0x74}), (Bytes{0xF1, 0x81, 0x03, 'T', 0xC9}));
}

// Every record a file can hold fits, and nothing else: short n + 3 (n up to 15), plain n + 5,
// scrambled n + 6, with n up to 0x5F or the full length (32 plain, 64 scrambled, 96 on "T"); the
// kind byte's low bits are 0..62; a wrong record is acknowledged all the same.
TEST(Fake_Boot_Loader_Frames, Takes_Only_Records_A_File_Can_Hold)
{
    struct Case {
        char letter;
        uint8_t kind;
        size_t total;
        bool right;
    } cases[] = {
        {'E', 0x80, 3, true},           {'E', 0x80 | 62, 18, true},  {'E', 0x80, 19, false},
        {'E', 0x40, 5, true},           {'E', 0x40, 37, true},       {'E', 0x40, 100, true},
        {'E', 0x40, 101, false},        {'E', 0xC0, 6, true},        {'E', 0xC0, 70, true},
        {'E', 0xC0, 101, true},         {'E', 0xC0, 102, false},     {'T', 0xC0, 102, true},
        {'T', 0xC0, 70, true},          {'T', 0xC0 | 0x3F, 70, false}, {'E', 0x00, 37, false},
    };
    for (const Case& c : cases) {
        Fake_Boot_Loader boot(5, c.letter);
        const std::string name = std::string(1, c.letter) + " kind " + std::to_string(c.kind) + ", " +
                                 std::to_string(c.total) + " bytes";
        ASSERT_TRUE(boot.Answer({0xF1, 0x81, 0x81, 0x81, 0x74})) << name;
        ASSERT_TRUE(boot.Answer(Announce(c.kind, uint8_t(c.total)))) << name;
        ASSERT_EQ(boot.Request_Length({0xF1, 0x86}), c.total) << name;
        EXPECT_EQ(*boot.Answer(Data_Frame(c.total)), (Bytes{0xF1, 0x86, 0x77})) << name;
        EXPECT_EQ(boot.Errors().empty(), c.right) << name << (boot.Errors().empty() ? "" : ": " + boot.Errors().front());
    }
    // A data frame of another length than its announce said.
    Fake_Boot_Loader boot(5, 'E');
    boot.Answer({0xF1, 0x81, 0x81, 0x81, 0x74});
    boot.Answer(Announce(0x40, 37));
    boot.Answer(Data_Frame(36));
    EXPECT_EQ(boot.Errors().size(), 1u);
}

} // namespace
