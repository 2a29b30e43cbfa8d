#pragma once
// The injector adjustment's own steps, which the auto-calibration interpreter dispatches by number
// (actions 42, 100..106 and 149, condition 204 and its negation 205).
#include <cstdint>

namespace calibration {

void ADJ_Op_Reset_Progress();          // 42
void ADJ_Op_Clear_Factors();           // 100
void ADJ_Op_Mark_Phase(int32_t op);    // 101..104
void ADJ_Op_Set_Factors();             // 105
void ADJ_Op_Completion();              // 106
void ADJ_Op_End();                     // 149
// 204: loads the next cylinder group; true when every group is done.
bool ADJ_Cond_Groups_Done();

} // namespace calibration
