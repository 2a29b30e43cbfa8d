#pragma once
// The injector adjustment run: its own steps, which the auto-calibration interpreter dispatches by
// number (actions 42, 100..106 and 149, condition 204 and its negation 205), the gauge prepared for
// a run, the controls given back at its end, and the rows' texts at each live reply.
#include "tools/calibration/ACB_Script.h"

#include <cstdint>
#include <functional>
#include <string>

namespace calibration {

void ADJ_Op_Reset_Progress();          // 42
void ADJ_Op_Clear_Factors();           // 100
void ADJ_Op_Mark_Phase(int32_t op);    // 101..104
void ADJ_Op_Set_Factors();             // 105
void ADJ_Op_Completion();              // 106
void ADJ_Op_End();                     // 149
// 204: loads the next cylinder group; true when every group is done. Unlike auto-calibration's
// stages the groups stand alone: "1+2+3+4" gives "1", "2", "3", "4".
bool ADJ_Cond_Groups_Done();

// The group string of a cylinder count: "1+2+3+4" up to 4, "1+2+3+4+5", "1+2+3+4+5+6"; empty for
// any other count (8 injectors are set by hand only).
std::string ADJ_Group_Order(int inject_num);
// (pause + sampling ticks) x (2c + 2) + 3 x default ticks, c the count of "+" in the order.
int32_t ADJ_Gauge_Maximum(const std::string& order, const ACB_Tick_Times& ticks);
// The tick table, the group order and the gauge for a run; the averages cleared, the rows shown.
void ADJ_Prepare_Progress();
// The page's controls as an adjustment leaves them (the page binds it).
void ADJ_Enable_Controls();
// Live pass, the Adjustment sub-page shown: while Start is down, the current cylinder's petrol
// average on petrol, its gas average and factor on gas.
void ADJ_Live_Sample_Texts();

} // namespace calibration
