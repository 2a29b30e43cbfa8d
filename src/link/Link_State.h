#pragma once
// Globals of the controller link, grouped so a test can start from a fresh set.
#include "link/Firmware_Features.h"

#include <cstdint>
#include <string>

namespace comm {

struct State {
    uint8_t Port_Fault_Flag = 0;
    uint8_t Port_Open_Flag = 0;
    uint8_t Link_Up_Flag = 0;
    uint8_t CFG_Write_Chain_Flag = 0;
    uint8_t Initial_Read_Flag = 0;
    uint8_t Request_Code = 0;
    uint8_t Control_Word_Flags = 0;
    uint8_t Extended_Feature_Flag = 0;
    uint8_t Level_Software_Flag = 0;
    uint8_t Power_Input_Flag = 1;
    uint8_t Work_State = 2;
    uint8_t Temperature_First_Use = 1;
    int32_t Firmware_Version = 0;
    // A parameter write reached the controller since the car file was last saved.
    uint8_t CFG_Unsaved_Flag = 0;
    // The controller's two current error bytes from the live data.
    uint8_t Controller_Error_Bits[2] = {0, 0};
    std::string Model_Caption;

    // What identification found: protocol version, data lengths of the block replies, features.
    int32_t Protocol_Version = 0;
    uint8_t Live_Block_Length = 36;
    uint8_t Config_Block_Length = 62;
    uint8_t Map_Block_Length = 36;
    uint8_t Injector_Block_Length = 4;
    uint8_t Table_Block_Length = 32;
    Feature_Set_Kind Applied_Feature_Set = Feature_Set_Kind::Basic;
    uint8_t SL_Model_Flag = 0;
    // The controller keeps a map-save count in the high 4 bits of Period_Save_Map.
    uint8_t Cap_Map_Save = 0;
    uint8_t Cap_Point_Select = 0;
    uint8_t Corrector_Feature_Flag = 0;
    uint8_t RPM_Sensitiv_Enabled = 0;
    // 0.8479 with the emergency gas start: the pressure codes of those controllers.
    double Pressure_Factor = 1.0;
};

State& state();
void reset_state();

} // namespace comm
