// The temperature table (<program>.dat): 16-bit values read from the file, then looked up both ways.
#include "core/Core_Layer_State.h"
#include "model/Model_Layer_State.h"
#include "link/Link_Layer_State.h"
#include "Fuzz_Support.h"

#include "link/Value_Codecs.h"

// The layers' state the parser reads, made in start-up order before the first input.
namespace {
shell::Core_Layer_State Core_State;
configuration::Model_Layer_State Model_State;
comm::Link_Layer_State Link_State;
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string path = fuzz::Scratch_Folder() + "/Drovan.dat";
    fuzz::Write_Input(path, data, size);

    comm::Temperature_Table table;
    if (!table.Load_File(path))
        return 0;
    if (table.Values().size() > comm::Temperature_Table::Max_Values)
        __builtin_trap();
    for (int32_t code : {-1, 0, 1, 511, 1023, 1024, 65535})
        table.Value_At(code);
    for (int32_t tenths : {-32768, -400, 0, 50, 900, 1100, 32767})
        table.Nearest_Code(tenths);

    comm::reset_temperature_source();
    comm::temperature_source().File_Path = path;
    for (int hi = 0; hi < 4; ++hi)
        comm::Temperature_From_Code(static_cast<uint8_t>(hi), size ? data[0] : 0);
    comm::Code_From_Temperature(size > 1 ? static_cast<int8_t>(data[1]) : 80);
    return 0;
}
