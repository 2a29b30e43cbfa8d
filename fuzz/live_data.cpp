// The live-data reply ("#") of both generations decoded into the live values. Input: firmware
// version, data-block length, cylinders and pass options, then the frame.
#include "core/Core_Layer_State.h"
#include "model/Model_Layer_State.h"
#include "link/Link_Layer_State.h"
#include "Fuzz_Input.h"

#include "link/Live_Data.h"

namespace {

class Cut_Off : public comm::Cut_Off_Timer {
public:
    bool running = false;
    bool Running() const override { return running; }
    void Restart() override { running = true; }
};

} // namespace

// The layers' state the parser reads, made in start-up order before the first input.
namespace {
shell::Core_Layer_State Core_State;
configuration::Model_Layer_State Model_State;
comm::Link_Layer_State Link_State;
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const int32_t versions[] = {0, 100, 200, 210, 220, 230, 300, 350, 399, 400, 405, 446, 450, 499, 500, 899};
    fuzz::Input in(data, size);
    comm::Live_Inputs li;
    li.Firmware_Version = in.Pick(versions);
    li.Live_Block_Length = in.Byte();
    li.Inject_Num = in.Byte() % 10;
    const uint8_t flags = in.Byte();
    li.GEN_Averaging = flags & 1;
    li.GEN_Averaging_Num = in.Byte() % 120;
    li.Sim_Checked = flags & 2;
    li.SL_Model_Flag = flags & 4;
    li.ACB_Run_Flag = flags & 8;
    li.Injection_Diagram_Down = flags & 16;
    li.Has_Blow_Off = flags & 32;
    li.Blow_Off_Active = flags & 64;
    li.Pressure.Pressure_1_Bar = in.Byte() * 4;
    li.Pressure.Pressure_Factor = flags & 128 ? 0.8479 : 1.0;
    const int passes = 1 + in.Byte() % 3;
    std::vector<uint8_t> frame = in.Rest();

    comm::Live_Decoder decoder;
    Cut_Off timer;
    // Every step and short-pulse call made, to nothing.
    struct Nothing final : comm::Live_Participant {
        void Step(comm::Live_Step, const comm::Live_Values&) override {}
        void Short_Pulse(int32_t) override {}
    } steps;
    for (int i = 0; i < passes; ++i) {
        std::vector<uint8_t> copy = frame;  // the decoder changes the frame in place
        decoder.Decode(fuzz::Buffer(copy), copy.size(), li, &timer, &steps);
    }
    return 0;
}
