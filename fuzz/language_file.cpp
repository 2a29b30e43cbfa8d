// Language files (<language>.lng): the bytes parsed into keys and texts, then looked up.
#include "core/Core_Layer_State.h"
#include "Fuzz_Support.h"

#include "core/Translate.h"

// The layers' state the parser reads, made in start-up order before the first input.
namespace {
shell::Core_Layer_State Core_State;
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    shell::Language_Lists lists;
    shell::Parse_Language_File(fuzz::Text(data, size), lists);
    if (lists.Language_Keys.size() != lists.Language_Texts.size())
        __builtin_trap();
    for (size_t i = 0; i < lists.Language_Keys.size() && i < 64; ++i) {
        const std::string* text = lists.Find(lists.Language_Keys[i]);
        if (!text)
            __builtin_trap();
    }
    lists.Find("BUTTON_CFG_RECEIVE");
    return 0;
}
