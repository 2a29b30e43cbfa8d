// The older generation's conversation (header 0x35): identification, the whole read, live
// polling and the writes, with the controller's answers from the input (see Link_Rig.h).
#include "core/Core_Layer_State.h"
#include "model/Model_Layer_State.h"
#include "link/Link_Layer_State.h"
#include "Link_Rig.h"

// The layers' state the parser reads, made in start-up order before the first input.
namespace {
shell::Core_Layer_State Core_State;
configuration::Model_Layer_State Model_State;
comm::Link_Layer_State Link_State;
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::Input in(data, size);
    fuzz::Run_Conversation(comm::Block_Protocol, in);
    return 0;
}
