/*
 * Each step of the injector adjustment logs its own name through shell::Log_Not_Built. The group
 * condition also returns true, which reads as every group done and makes its negation, condition
 * 205, false.
 */
#include "tools/ADJ_Run.h"

#include "core/Not_Built.h"

namespace calibration {

void ADJ_Op_Reset_Progress() { shell::Log_Not_Built("ADJ_Op_Reset_Progress"); }
void ADJ_Op_Clear_Factors() { shell::Log_Not_Built("ADJ_Op_Clear_Factors"); }
void ADJ_Op_Mark_Phase(int32_t) { shell::Log_Not_Built("ADJ_Op_Mark_Phase"); }
void ADJ_Op_Set_Factors() { shell::Log_Not_Built("ADJ_Op_Set_Factors"); }
void ADJ_Op_Completion() { shell::Log_Not_Built("ADJ_Op_Completion"); }
void ADJ_Op_End() { shell::Log_Not_Built("ADJ_Op_End"); }
bool ADJ_Cond_Groups_Done()
{
    shell::Log_Not_Built("ADJ_Cond_Groups_Done");
    return true;
}

} // namespace calibration
