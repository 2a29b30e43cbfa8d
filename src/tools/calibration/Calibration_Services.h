#pragma once
// What the shell asks of calibration at start-up, on page changes and at shutdown.
#include "model/Calibration_Run_State.h"
#include "tools/calibration/CLB_Page_Handlers.h"

namespace calibration {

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
// Starts or stops the auto-calibration run as Button_ACB_StartStop stands.
void ACB_Start_Stop_Apply();

// The pages' side of the injector factors, the calibration chart and the RPM-dependence grid.
void ADJ_Show_Factors();
void CLB_Draw_Chart();
void Depend_Init_Grid();
void Depend_Rebuild_Grid();

// What the Configuration page asks of the calibration side: the AutoCalibration page covered for
// mono injection, its script buttons (not with a variator), the RPM window prepared, and the
// RPM-dependence map's editing.
void ACB_Show_Panel(bool on);
void ACB_Enable_Script_Buttons(bool on);
void RPM_Form_Translate();
void RPM_Form_Init();
void Depend_Reset_Cells();
void Depend_Default();
void Depend_Grid_Key(int key);
void Depend_Tail_Timer();
void Depend_Free_Buttons();
// The post-reply step: the operating cell and its tail, while the map's panel shows.
void Depend_Operating_Point();
// Takes its turn after every reply: the step above.
void Depend_Take_Turn();
// The controller's RPM-dependence map came (on) or went.
void Enable_RPM_Map_Controls(bool on);

// What the Settings page asks: the Calibration page's Transmit (the simulator takes the map), the
// tick tables after a new reply delay, and the adjustment's settings shown after Default.
void ACB_Prepare_Progress();
void ADJ_Prepare_Progress();
void RPM_Tick_Setup();
void ADJ_Show_Settings();

// The Calibration and AutoCalibration pages' commands that the hot keys run: the chart's point
// moved by an arrow key or selected by a digit (point key - 48), in the times view or the factor
// view; the page's buttons are in CLB_Page_Handlers.h. The times view's keys are in CLB_Point_Edit.
void CLB_Move_Key(int key);
void CLB_Factor_Move_Key(int key);
void CLB_Select_Key(int key);
void CLB_Factor_Select_Key(int key);
// Starts or stops auto-calibration as Button_ACB_StartStop stands after the click.
void Button_ACB_StartStopClick(bool button_down);

} // namespace calibration
