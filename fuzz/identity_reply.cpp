// The identify replies of both generations, and the name and version texts they carry.
#include "core/Core_Layer_State.h"
#include "model/Model_Layer_State.h"
#include "link/Link_Layer_State.h"
#include "Fuzz_Support.h"

#include "link/Identity_Reply.h"

// The layers' state the parser reads, made in start-up order before the first input.
namespace {
shell::Core_Layer_State Core_State;
configuration::Model_Layer_State Model_State;
comm::Link_Layer_State Link_State;
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::span<const uint8_t> reply(data, size);
    const comm::Controller_Identity block = comm::Decode_Block_Identity(reply);
    const comm::Controller_Identity list = comm::Decode_List_Identity(reply);
    for (const comm::Controller_Identity* id : {&block, &list}) {
        if (id->Program_Name.size() > 16)
            __builtin_trap();
        for (char c : id->Program_Name + id->Program_Date + id->Program_Version)
            if (static_cast<unsigned char>(c) < 32 || c == 0x7F)
                __builtin_trap();
        comm::Version_From_Text(id->Program_Version);
        comm::Model_Display_Name(id->Program_Name);
    }
    const std::string text = fuzz::Text(data, size);
    comm::Version_From_Text(text);
    comm::Model_Display_Name(text);
    return 0;
}
