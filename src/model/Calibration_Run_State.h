#pragma once
// The calibration side's run flags and selections. The model and the link read them, so they live
// here rather than with the calibration pages.
#include <array>
#include <cstdint>
#include <string>

namespace calibration {

struct State {
    uint8_t ACB_Run_Flag = 0;
    uint8_t RPM_Sweep_Flag = 0;
    uint8_t RPM_Scaler_Flag = 0;
    uint8_t RPM_Map_Enabled = 0;
    uint8_t Depend_Small_Map_Flag = 0;
    uint8_t Lambda_Form_Shown = 0;
    // The RPM settings window is open (the down state of the page's RPM button).
    uint8_t Form_RPM_Open = 0;
    // The calibration chart's editing. Drag: the left button is held (or key O), a selected point
    // follows the pointer. Knick: a knee choice is under way (right button, a short click, key P).
    // Knick active: a knee point is set or being chosen, so every press times itself. Key select:
    // a digit chose the point, the arrows move it and the mouse does not. Knick assign: the next
    // selection sets or removes the knee point.
    uint8_t CLB_Drag_Flag = 0;
    uint8_t CLB_Knick_Flag = 0;
    uint8_t CLB_Knick_Active = 0;
    uint8_t CLB_Key_Select_Flag = 0;
    uint8_t CLB_Knick_Assign_Flag = 0;
    // The inner point fixed as the knee the curve bends about; 0: none.
    int32_t CLB_Knick_Point = 0;
    // A cell of the RPM-dependence map is being edited: no hot key acts meanwhile.
    uint8_t Depend_Editing_Flag = 0;
    // Engine speed recorded per sensitivity level 1..73 (index level - 1; 0: none) and the level
    // count the plot covers.
    uint16_t RPM_Per_Level[73] = {};
    int32_t RPM_Level_Count = 73;
    // Replies still to wait before the next step of the prescaler search or of the sensitivity
    // sweep (they share it), and the waits in replies: 4000 ms, 10000 ms and one sweep level.
    int32_t RPM_Tick_Count = 0;
    int32_t T4000 = 5;
    int32_t T10000 = 5;
    int32_t Tchange = 3;
    // Selected point of the chart's times view and of its factors view; -1: none.
    int32_t CLB_Selected_Point = -1;
    int32_t CLB_Factor_Selected = -1;
    // The chart's texts in the current language: diagram, map, gas point, petrol point, factor, vacuum.
    std::array<std::string, 6> CLB_Chart_Texts{};
};

State& state();
void reset_state();

} // namespace calibration
