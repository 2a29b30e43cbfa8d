// Numbers, colours and font styles typed by the user or read from files, and the wrapping of
// long texts. The first byte picks the reader, the second a width or decimals; the rest is the text.
#include "core/Core_Layer_State.h"
#include "Fuzz_Input.h"
#include "Fuzz_Support.h"

#include "core/Param_File.h"
#include "core/Settings_Class.h"
#include "core/Text_Helpers.h"

// The layers' state the parser reads, made in start-up order before the first input.
namespace {
shell::Core_Layer_State Core_State;
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::Input in(data, size);
    const uint8_t which = in.Byte() % 7;
    const uint8_t n = in.Byte();
    const std::vector<uint8_t> rest = in.Rest();
    const std::string text(rest.begin(), rest.end());
    int error = 0;
    switch (which) {
    case 0: shell::Edit_To_Int(text); break;
    case 1: shell::Str_To_Real_Local(text); break;
    case 2: shell::Str_To_Real(text, error); break;
    case 3: shell::Str_To_Scaled_Int(text, n % 8, error); break;
    case 4: {
        int32_t value = 0;
        shell::Param_Str_To_Int(text, value);
        uint32_t color = 0;
        shell::Text_To_Color(text, color);
        break;
    }
    case 5: shell::Font_Style_To_Str(shell::Str_To_Font_Style(text)); break;
    default:
        // One character per width unit.
        shell::Wrap_Text_To_Width(n, text, [](std::string_view s) { return int(s.size()); });
        break;
    }
    return 0;
}
