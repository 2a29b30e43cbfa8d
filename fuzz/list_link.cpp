// The newer generation's conversation (header 0x17): the connect program, identification, the
// list reads and writes and live polling, with the controller's answers from the input (see
// Link_Rig.h).
#include "Link_Rig.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::Input in(data, size);
    fuzz::Run_Conversation(comm::List_Protocol, in);
    return 0;
}
