#pragma once
// Values of Request_Code: the jobs the rest of the program asks of the link. The sequencer of
// the link's protocol takes the pending code at the next accepted reply.
#include <cstdint>

namespace comm {

enum Comm_Request : uint8_t {
    Comm_Request_None = 0,
    Comm_Request_Work_Mode = 1,
    Comm_Request_Write_Config = 2,
    Comm_Request_Read_Config = 3,
    Comm_Request_Write_Map = 4,
    Comm_Request_Read_Map = 5,
    Comm_Request_Force_Injectors = 6,
    Comm_Request_Release_Injectors = 7,
    Comm_Request_Control_2 = 8,
    Comm_Request_Load_CFG_File = 9,
    Comm_Request_Save_CFG_File = 10,
    Comm_Request_Read_Map_Tables = 11,
    Comm_Request_Clear_Gas_Map = 12,
    Comm_Request_Clear_Petrol_Map = 13,
    Comm_Request_Clear_Errors = 14,
    Comm_Request_Write_Injector_Factors = 15,
    Comm_Request_Read_Injector_Factors = 16,
    Comm_Request_Write_Car_Number = 17,
    Comm_Request_Read_Car_Number = 18,
    Comm_Request_RPM_Sensitivity = 20,
    Comm_Request_To_Loader = 22,
    Comm_Request_Map_Control = 23,
    Comm_Request_Inject_Detect = 24,
    Comm_Request_Write_RPM_Map = 25,
    Comm_Request_Set_Password = 26,
    Comm_Request_Clear_Password = 27,
    Comm_Request_Control_Word = 28,
    Comm_Request_Service_Time_Set = 29,
    Comm_Request_Service_Time_Read = 30,
    // The loader's own codes while it owns the port.
    Comm_Request_Loader_Start = '!',
    Comm_Request_Loader_Quit = 'Q',
};

// Codes 65..173 ask for the write of that one parameter letter.
inline constexpr uint8_t First_Param_Letter = 65;
inline constexpr uint8_t Last_Param_Letter = 173;
inline constexpr bool Is_Param_Letter_Request(uint8_t code)
{
    return code >= First_Param_Letter && code <= Last_Param_Letter;
}

// Work_State: the mode the controller runs in, as its live data reports it.
enum Work_State_Value : uint8_t {
    Work_Petrol = 1,
    Work_Automat = 2,  // switches to gas by itself when the engine is warm
    Work_Gas = 4,
};

// Protocol headers: byte 0 of every frame.
inline constexpr uint8_t Block_Protocol = 0x35;
inline constexpr uint8_t List_Protocol = 0x17;
inline constexpr uint8_t Loader_Protocol = 0xF1;

// The List_Protocol's read of one chunk of the RPM-dependence block ("7"). Its reply carries no
// position: the controller moves on with every chunk it sends, answered or lost.
inline constexpr uint8_t Depend_Chunk_Read = 0x37;

} // namespace comm
