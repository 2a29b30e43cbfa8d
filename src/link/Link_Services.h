#pragma once
// What the shell and the configuration ask of the controller link. The port and frame services
// act on the link the main window holds (comm::Link::Active()); without one they do nothing.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace comm {

bool Open_Port();
void Close_Port();
bool Port_Connected();
void Set_Port_Name(const std::string& name);
// The stored Port_Name names a serial port of this system (a terminal device that exists).
bool Port_In_Registry();
void Search_Ports();
void Start_Connect_Program();
void Send_Identify();
void Stop_Link_Timers();

// Frames: finish the frame in Request_Buf and arm the send clock; a read request; send now.
void Queue_Tx_Frame();
// Another owner of the port (the boot loader) sends its own frame: its bytes, the frame's length
// with the sum byte, the reply's length.
void Queue_Tx_Frame(const uint8_t* bytes, size_t count, uint8_t request_length, uint8_t reply_length);
// The boot loader gave the port back: the link's own frame length again, then the connect program.
void Resume_After_Loader();
void Queue_Read_Command(uint8_t command);
void Send_Request();

// Transmission error log: kind, computed sum, received sum byte, expected and received length.
// Kind 0 opens the error window and writes the opening entry.
void Log_TxRx_Error(int kind, int computed_sum = 0, int received_sum = 0, int expected_length = 0,
                    int received_length = 0);

void Enable_Link_Controls(bool on);
void Decode_Live_Data();

// Settings page: the port settings dialog, then the chosen port stored and opened. The dialog lives
// above the link: it is asked for through Link_Events.
void Button_Setup_PortClick();

} // namespace comm
