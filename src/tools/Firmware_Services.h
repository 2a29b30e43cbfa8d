#pragma once
// What the shell asks of the firmware loader.
#include <cstdint>

namespace firmware {

struct State {
    uint8_t Loader_Active_Flag = 0;
    uint8_t Loader_Connected_Flag = 0;
    uint8_t Loader_Auto_Filter = 1;
    // The update check's findings: the connected firmware is refused, and the version offered
    // (0 for none). The loader button clears both.
    uint8_t Refused_Version_Flag = 0;
    int32_t Update_Version = 0;
};

State& state();
void reset_state();

void Open_Loader();

} // namespace firmware
