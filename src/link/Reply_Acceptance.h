#pragma once
// Whether a reply read from the port is the answer to the frame last sent. No I/O: the receive
// handler reads, asks here, then logs, dispatches and re-arms by the verdict.
#include <cstdint>
#include <span>

namespace comm {

// 8-bit sum of the bytes.
uint8_t Frame_Sum(const uint8_t* bytes, int count);

// The values are the error-log kinds of a rejected reply.
enum class Reply_Verdict : uint8_t {
    Accepted = 0,
    Foreign_Header = 1,  // echo and sum right, but no protocol of ours has that header
    Mismatch = 2,        // header, command or sum wrong
    Wrong_Length = 3,    // not the number of bytes the request expects
};

struct Reply_Check {
    Reply_Verdict Verdict = Reply_Verdict::Wrong_Length;
    // The sum of all bytes before the last (0 when fewer than two came); the log records it.
    uint8_t Sum = 0;
    // The last byte is that sum.
    bool Sum_Matches = false;
};

// received: the bytes read; sent: the frame last written (bytes 0 and 1 are compared);
// expected_length: the reply length the request asked for. A reply echoes the header and the
// command of the request and ends with the sum of its other bytes.
Reply_Check Accept_Reply(std::span<const uint8_t> received, std::span<const uint8_t> sent, int expected_length);

} // namespace comm
