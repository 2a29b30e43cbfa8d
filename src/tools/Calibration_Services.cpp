#include "tools/Calibration_Services.h"

#include "core/Shell_State.h"

namespace calibration {

void CLB_Init_Map() { shell::Log_Step("CLB_Init_Map"); }
void ACB_Init_Page() { shell::Log_Step("ACB_Init_Page"); }
void ACB_Page_View() {}
void ACB_Enable_Start(bool) {}
void ACB_Enable_Options(bool) {}
void Depend_Show(bool) {}
void Depend_Layout() {}
void Save_ACB_Settings() { shell::Log_Step("Save_ACB_Settings"); }
void Save_ADJ_Settings() { shell::Log_Step("Save_ADJ_Settings"); }
void Stop_ACB_View_Timer() {}
void ADJ_Show_Factors() {}
void CLB_Draw_Chart() {}
void Depend_Init_Grid() {}
void Depend_Rebuild_Grid() {}

} // namespace calibration
