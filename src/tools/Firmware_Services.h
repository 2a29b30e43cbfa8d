#pragma once
// What the shell asks of the firmware loader.
#include <cstdint>
#include "texts/Text_Table.h"

namespace firmware {

struct State {
    uint8_t Loader_Active_Flag = 0;
    uint8_t Loader_Connected_Flag = 0;
    uint8_t Loader_Auto_Filter = 1;
};

State& state();
void reset_state();

void Open_Loader();

// Built-in English texts of the windows below, asked after the general tables; filled in with them.
texts::Text_Table Loader_Text_En(); // firmware loader window

} // namespace firmware
