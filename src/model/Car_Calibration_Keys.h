#pragma once
// The car file's keys kept by calibration: the calibration map's points, the injector factors, the
// RPM-dependence map and the lambda corrector. Until the others are built, their keys stay in the
// file as they were read, and each call says once that it is not built.
namespace calibration {

void CLB_Read_Points();
void CLB_Write_Points();
void ADJ_Read_Factors();
void ADJ_Write_Factors();
void Depend_Read_Keys();
void Depend_Write_Keys();
void Lambda_Read_Keys();
void Lambda_Write_Keys();
// The lambda corrector's factory words.
void Lambda_Default_Words();

} // namespace calibration
