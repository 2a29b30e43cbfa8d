// The older generation's block replies: configuration ("$"), map, table layers and injector
// factors, decoded into the model. Input: which decoder, firmware version, block length, then the
// reply (header and command bytes included).
#include "core/Core_Layer_State.h"
#include "model/Model_Layer_State.h"
#include "link/Link_Layer_State.h"
#include "Fuzz_Input.h"

#include "core/Settings_Class.h"
#include "core/Shell_State.h"
#include "link/Block_Config.h"
#include "link/Block_Sequencer.h"
#include "link/Link_State.h"
#include "link/Value_Codecs.h"
#include "model/Calibration_Map.h"
#include "model/Configuration_Services.h"
#include "model/Configuration_State.h"

// The layers' state the parser reads, made in start-up order before the first input.
namespace {
shell::Core_Layer_State Core_State;
configuration::Model_Layer_State Model_State;
comm::Link_Layer_State Link_State;
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const int32_t versions[] = {0, 100, 200, 209, 210, 219, 220, 230, 300, 350, 399, 400, 446};
    fuzz::Input in(data, size);
    const uint8_t which = in.Byte() % 6;
    shell::reset_state();
    shell::Reset_Settings();
    shell::Settings().Save_Load_Data = 0;
    configuration::reset_state();
    configuration::Init_Configuration();
    calibration::reset_map_state();
    comm::reset_state();
    comm::reset_block_state();
    comm::State& s = comm::state();
    s.Firmware_Version = in.Pick(versions);
    s.Config_Block_Length = in.Byte();
    s.Map_Block_Length = in.Byte();
    const uint8_t options = in.Byte();
    s.Pressure_Factor = options & 1 ? 0.8479 : 1.0;
    // With the temperature table, or without one (its warning silenced).
    comm::reset_temperature_source();
    comm::temperature_source().File_Path = "/nonexistent/Drovan.dat";
    if (options & 2) {
        std::vector<int16_t> table;
        for (int i = 0; i < 1024; ++i)
            table.push_back(int16_t(i - 400));
        comm::temperature_source().Table.Set_Values(table);
    }
    configuration::state().Configuration.Inject_Num = in.Byte() % 10;
    const std::vector<uint8_t> bytes = in.Rest();
    const uint8_t* reply = fuzz::Buffer(bytes);
    const size_t length = bytes.size();

    switch (which) {
    case 0: comm::Decode_Config_Block(reply, length); break;
    case 1: comm::Decode_Map_Reply(reply, length); break;
    case 2: comm::Decode_Layer_Reply(reply, length, true); break;
    case 3: comm::Decode_Layer_Reply(reply, length, false); break;
    case 4: comm::Decode_Factor_Reply(reply, length); break;
    default: {
        comm::Block_Codec_Context ctx;
        ctx.Firmware_Version = s.Firmware_Version;
        ctx.Pressure_Factor = s.Pressure_Factor;
        int32_t car_id = 0;
        const size_t n = length >= 3 ? length - 3 : 0;
        comm::Decode_Config_Fields(reply, n, ctx, configuration::state().Configuration, &car_id);
        for (uint8_t letter = 'A'; letter <= '_'; ++letter)
            if (comm::Is_Config_Letter(letter))
                comm::Encode_Config_Letter(letter, configuration::state().Configuration, ctx);
    }
    }
    return 0;
}
