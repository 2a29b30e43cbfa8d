#include "model/Car_Calibration_Keys.h"

#include "core/Not_Built.h"
#include "model/Configuration_State.h"
#include "model/RPM_Depend_Map.h"

namespace calibration {

void CLB_Read_Points() { shell::Log_Not_Built("CLB_Read_Points"); }
void CLB_Write_Points() { shell::Log_Not_Built("CLB_Write_Points"); }
void ADJ_Read_Factors() { shell::Log_Not_Built("ADJ_Read_Factors"); }
void ADJ_Write_Factors() { shell::Log_Not_Built("ADJ_Write_Factors"); }
// Keys the map cannot take are reported with the other values the load refused.
void Depend_Read_Keys()
{
    for (std::string& key : Depend_Read_Map_Keys())
        configuration::state().Out_Of_Limits.push_back(std::move(key));
}
void Depend_Write_Keys() { Depend_Write_Map_Keys(); }
void Lambda_Read_Keys() { shell::Log_Not_Built("Lambda_Read_Keys"); }
void Lambda_Write_Keys() { shell::Log_Not_Built("Lambda_Write_Keys"); }
void Lambda_Default_Words() { shell::Log_Not_Built("Lambda_Default_Words"); }

} // namespace calibration
