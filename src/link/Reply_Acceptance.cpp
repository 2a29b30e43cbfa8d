/*
 * Tests a reply's length first, then its echo and sum, then its header, so the verdict names the
 * first test that failed; the sum fields are filled in before any rejection.
 */
#include "link/Reply_Acceptance.h"

#include "link/Comm_Request.h"

namespace comm {

uint8_t Frame_Sum(const uint8_t* bytes, int count)
{
    unsigned sum = 0;
    for (int i = 0; i < count; ++i)
        sum += bytes[i];
    // Only the low byte counts: 0xF0 + 0x20 = 0x110 gives 0x10.
    return static_cast<uint8_t>(sum & 0xFF);
}

Reply_Check Accept_Reply(std::span<const uint8_t> received, std::span<const uint8_t> sent, int expected_length)
{
    const int n = int(received.size());
    Reply_Check r;
    r.Sum = n > 1 ? Frame_Sum(received.data(), n - 1) : 0;
    r.Sum_Matches = n > 1 && received[size_t(n - 1)] == r.Sum;
    // Header, command and sum are the least a frame holds.
    if (n != expected_length || n < 3) {
        r.Verdict = Reply_Verdict::Wrong_Length;
        return r;
    }
    // Here n is at least 3, so only the sent frame's size needs a test; one under two bytes ends
    // as Mismatch.
    const bool echoed = sent.size() >= 2 && received[0] == sent[0] && received[1] == sent[1];
    if (!echoed || !r.Sum_Matches) {
        r.Verdict = Reply_Verdict::Mismatch;
        return r;
    }
    const uint8_t header = received[0];
    const bool ours = header == Block_Protocol || header == List_Protocol || header == Loader_Protocol;
    r.Verdict = ours ? Reply_Verdict::Accepted : Reply_Verdict::Foreign_Header;
    return r;
}

} // namespace comm
