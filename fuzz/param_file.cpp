// The key/value text format of settings, car and password files: a whole file loaded, queried as
// the readers do, written out and read back.
#include "core/Core_Layer_State.h"
#include "Fuzz_Support.h"

#include "core/Param_File.h"

// The layers' state the parser reads, made in start-up order before the first input.
namespace {
shell::Core_Layer_State Core_State;
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string path = fuzz::Scratch_Folder() + "/param.ini";
    fuzz::Write_Input(path, data, size);

    shell::Param_File_Class f;
    if (!f.Load(path))
        return 0;
    for (size_t i = 0; i < f.Line_Count() && i < 64; ++i) {
        const std::string key(f.Key(i));
        f.Find(key);
        f.Read_Int(key);
        f.Read_Bool(key);
        f.Find_Value(std::string(f.Value(i)));
    }
    f.Set("Port_Name", "COM1", "port");
    f.Delete("Port_Name");
    const std::string text = f.Serialize();

    // What a save writes must load again.
    fuzz::Write_Input(path, reinterpret_cast<const uint8_t*>(text.data()), text.size());
    shell::Param_File_Class again;
    if (!again.Load(path))
        __builtin_trap();

    shell::Param_File_Class prefix;
    prefix.Load_Prefix(path, size ? data[0] % 40 : 0);
    return 0;
}
