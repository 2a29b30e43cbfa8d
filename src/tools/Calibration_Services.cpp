#include "tools/Calibration_Services.h"

#include "core/Shell_State.h"

namespace calibration {

namespace {
State& Storage()
{
    static State s;
    return s;
}
} // namespace

State& state() { return Storage(); }
void reset_state() { Storage() = State{}; }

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
// Until the map, factors and corrector exist, their keys stay in the car file as they were read.
void ADJ_Read_Factors() {}
void ADJ_Show_Factors() {}
void ADJ_Write_Factors() {}
void CLB_Read_Points() {}
void CLB_Write_Points() {}
void CLB_Draw_Chart() {}
void Depend_Init_Grid() {}
void Depend_Rebuild_Grid() {}
void Depend_Read_Keys() {}
void Depend_Write_Keys() {}
void Lambda_Default_Words() {}
void Lambda_Read_Keys() {}
void Lambda_Write_Keys() {}

} // namespace calibration
