// The older generation's conversation (header 0x35): identification, the whole read, live
// polling and the writes, with the controller's answers from the input (see Link_Rig.h).
#include "Link_Rig.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::Input in(data, size);
    fuzz::Run_Conversation(comm::Block_Protocol, in);
    return 0;
}
