// Hint texts are wrapped at the hint length; the first byte gives the length, the rest the text.
#include "core/Core_Layer_State.h"
#include "Fuzz_Support.h"

#include "core/Param_File.h"

// The layers' state the parser reads, made in start-up order before the first input.
namespace {
shell::Core_Layer_State Core_State;
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const int length = static_cast<int8_t>(data[0]);
    shell::Wrap_Hint(fuzz::Text(data + 1, size - 1), length);
    return 0;
}
