#pragma once
// The controller's work state on the main window's work-mode label, and the gas-level switch
// mirrored on the Configuration page's seven LEDs. With the "SOFTWARE" level sensor the LEDs
// and the level-mode label follow the sensor's calibration mode.
#include "link/Live_Data.h"

#include <cstdint>
#include <functional>
#include <string>

namespace monitoring {

struct Work_Mode_State {
    // The work state last shown; 0 forces the next display (the simulator's work-mode button).
    uint8_t Work_State_Shown = 0;
    // Phase of the automat blink.
    bool Automat_Blink = false;
};
Work_Mode_State& work_mode_state();

// The windows follow the display through Tools_Events (Work_Label_Changed and the others).

// At every live frame and at start-up: a new work state is shown on the label and the LEDs; the
// same state again repaints nothing, except the software sensor's mode when that changed.
void Show_Work_Mode(const comm::Live_Values& v);
// The software sensor's mode: the LEDs in gas, the mode label and hint, the level group.
void Show_Level_Mode();
// All seven LEDs painted afresh for the work state.
void Show_Work_State_LEDs();
void Set_Level_LEDs_By_Mode(int mode);
// Timer_Led_Automat's tick: the automat indication blinks on the fourth LED.
void Timer_Led_AutomatTimer();

} // namespace monitoring
