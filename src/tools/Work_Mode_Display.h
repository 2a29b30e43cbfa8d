#pragma once
// The controller's work state on the main window's work-mode label, and the gas-level switch
// mirrored on the Configuration page's seven LEDs. With the "SOFTWARE" level sensor the LEDs
// and the level-mode label follow the sensor's calibration mode.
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

// What the display asks of the windows; unbound, that part is skipped.
struct Work_Mode_Hooks {
    // Label_WorkMode: its text, background slot and font slot.
    std::function<void(const std::string& text, int back_slot, int font_slot)> Show_Work_Label;
    // Timer_Led_Automat (500 ms, owned by the General page) on or off.
    std::function<void(bool on)> Timer_Led_Automat;
    // The General page's averaging starts over, and its gas injector buttons go down or up.
    std::function<void()> Restart_Averaging;
    std::function<void(bool down)> Set_Gas_Fors_Buttons;
    // With Button_CLB_Mapa down, RadioButton_MAP_TopLayer0 (petrol) or 1 (gas) selected.
    std::function<void(int layer)> Select_Map_Top_Layer;
};
template <typename Visit>
void for_each_hook(const Work_Mode_Hooks& h, Visit&& visit)
{
    visit("Show_Work_Label", bool(h.Show_Work_Label));
    visit("Timer_Led_Automat", bool(h.Timer_Led_Automat));
    visit("Restart_Averaging", bool(h.Restart_Averaging));
    visit("Set_Gas_Fors_Buttons", bool(h.Set_Gas_Fors_Buttons));
    visit("Select_Map_Top_Layer", bool(h.Select_Map_Top_Layer));
}
static_assert(sizeof(Work_Mode_Hooks) == 5 * sizeof(std::function<void()>), "for_each_hook names every Work_Mode_Hooks field");
Work_Mode_Hooks& work_mode_hooks();

// At every live frame and at start-up: a new work state is shown on the label and the LEDs; the
// same state again repaints nothing, except the software sensor's mode when that changed.
void Show_Work_Mode();
// The software sensor's mode: the LEDs in gas, the mode label and hint, the level group.
void Show_Level_Mode();
// All seven LEDs painted afresh for the work state.
void Show_Work_State_LEDs();
void Set_Level_LEDs_By_Mode(int mode);
// Timer_Led_Automat's tick: the automat indication blinks on the fourth LED.
void Timer_Led_AutomatTimer();

} // namespace monitoring
