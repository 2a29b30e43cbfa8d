// Acceptance of a reply against the frame last sent. Input: the expected length, the two bytes of
// the frame sent, then the reply.
#include "core/Core_Layer_State.h"
#include "model/Model_Layer_State.h"
#include "link/Link_Layer_State.h"
#include "Fuzz_Support.h"

#include "link/Reply_Acceptance.h"

// The layers' state the parser reads, made in start-up order before the first input.
namespace {
shell::Core_Layer_State Core_State;
configuration::Model_Layer_State Model_State;
comm::Link_Layer_State Link_State;
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 3)
        return 0;
    const int expected = data[0];
    std::span<const uint8_t> sent(data + 1, 2);
    std::span<const uint8_t> reply(data + 3, size - 3);
    const comm::Reply_Check check = comm::Accept_Reply(reply, sent, expected);
    if (check.Verdict == comm::Reply_Verdict::Accepted &&
        (static_cast<int>(reply.size()) != expected || !check.Sum_Matches || reply[0] != sent[0]))
        __builtin_trap();
    return 0;
}
