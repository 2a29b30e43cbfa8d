#pragma once
// What the shell asks of the firmware loader.
#include <cstdint>

namespace firmware {

struct State {
    uint8_t Loader_Active_Flag = 0;
    uint8_t Loader_Connected_Flag = 0;
    uint8_t Loader_Auto_Filter = 1;
};

State& state();
void reset_state();

void Open_Loader();

} // namespace firmware
