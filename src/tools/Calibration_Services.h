#pragma once
// What the shell asks of calibration at start-up, on page changes and at shutdown.
#include <cstdint>

namespace calibration {

struct State {
    uint8_t ACB_Run_Flag = 0;
    uint8_t RPM_Sweep_Flag = 0;
    uint8_t RPM_Scaler_Flag = 0;
    uint8_t RPM_Map_Enabled = 0;
    uint8_t Depend_Small_Map_Flag = 0;
    uint8_t Lambda_Form_Shown = 0;
    uint8_t CLB_Drag_Flag = 0;
    uint8_t CLB_Knick_Drag_Flag = 0;
    uint8_t CLB_Knick_Choice_Flag = 0;
    uint8_t CLB_Key_Select_Flag = 0;
    uint8_t CLB_Key_Hold_Flag = 0;
    uint16_t RPM_Plot_Samples[73] = {};
    // Selected point of the chart's times view and of its factors view; -1: none.
    int32_t CLB_Point_Selection[2] = {-1, -1};
};

State& state();
void reset_state();

void CLB_Init_Map();
void ACB_Init_Page();
void ACB_Page_View();
void ACB_Enable_Start(bool on);
void ACB_Enable_Options(bool on);
void Depend_Show(bool on);
void Depend_Layout();
void Save_ACB_Settings();
void Save_ADJ_Settings();
void Stop_ACB_View_Timer();

// Keys of the car file kept by calibration, and its factory defaults.
void ADJ_Read_Factors();
void ADJ_Show_Factors();
void ADJ_Write_Factors();
void CLB_Read_Points();
void CLB_Write_Points();
void CLB_Draw_Chart();
void Depend_Init_Grid();
void Depend_Rebuild_Grid();
void Depend_Read_Keys();
void Depend_Write_Keys();
void Lambda_Default_Words();
void Lambda_Read_Keys();
void Lambda_Write_Keys();

} // namespace calibration
