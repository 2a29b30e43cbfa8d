// Reply acceptance: which replies are taken as the answer to the frame last sent, and which error
// kind the others are logged under. Sums worked out by hand (bytes added modulo 256).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "link/Reply_Acceptance.h"

using namespace comm;

namespace {

struct Case {
    const char* what;
    std::vector<uint8_t> received;
    std::vector<uint8_t> sent;
    int expected_length;
    Reply_Verdict verdict;
    uint8_t sum;
    bool sum_matches;
};

TEST(Reply_Acceptance, Verdict_Table)
{
    const std::vector<uint8_t> write_A = {0x35, 'A', 0x12, 0x34, 0xBC};
    const Case cases[] = {
        // Only bytes 0 and 1 of the request are compared: a 3-byte write reply answers a 5-byte write.
        {"write reply", {0x35, 'A', 0x76}, write_A, 3, Reply_Verdict::Accepted, 0x76, true},
        {"sum wraps to zero", {0x35, 0xCB, 0x00}, {0x35, 0xCB, 1, 2, 3}, 3, Reply_Verdict::Accepted, 0x00, true},
        // 17 + 23 + F0 + 80 = 1AA.
        {"block reply, sum past 255", {0x17, '#', 0xF0, 0x80, 0xAA}, {0x17, '#', '#', '#', 0x8D}, 5,
         Reply_Verdict::Accepted, 0xAA, true},
        {"loader poll", {0xF1, 0x81, 0x72}, {0xF1, 0x81, 0x72}, 3, Reply_Verdict::Accepted, 0x72, true},
        {"wrong sum", {0x35, 'A', 0x77}, write_A, 3, Reply_Verdict::Mismatch, 0x76, false},
        {"other command echoed", {0x35, 'B', 0x77}, write_A, 3, Reply_Verdict::Mismatch, 0x77, true},
        {"other header echoed", {0x17, 'A', 0x58}, write_A, 3, Reply_Verdict::Mismatch, 0x58, true},
        // A header none of our protocols has, echoed with a right sum: answered but nobody's.
        {"foreign header", {0x00, '!', 0x21}, {0x00, '!', '!', '!', 0x63}, 3, Reply_Verdict::Foreign_Header, 0x21,
         true},
        {"one byte short", {0x35, 'A'}, write_A, 3, Reply_Verdict::Wrong_Length, 0x35, false},
        {"nothing read", {}, write_A, 3, Reply_Verdict::Wrong_Length, 0x00, false},
        {"one byte", {0x35}, write_A, 3, Reply_Verdict::Wrong_Length, 0x00, false},
        // Right bytes, but the request asked for the 5-byte form.
        {"write reply where a block was asked", {0x35, 'A', 0x76}, write_A, 5, Reply_Verdict::Wrong_Length, 0x76,
         true},
        {"a byte too many", {0x35, 'A', 0x76, 0x00}, write_A, 3, Reply_Verdict::Wrong_Length, 0xEC, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Reply_Check r = Accept_Reply(c.received, c.sent, c.expected_length);
        EXPECT_EQ(int(r.Verdict), int(c.verdict));
        EXPECT_EQ(int(r.Sum), int(c.sum));
        EXPECT_EQ(r.Sum_Matches, c.sum_matches);
    }
}

} // namespace
