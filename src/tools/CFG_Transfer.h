#pragma once
// The Configuration page's commands: receive, transmit, save, load, defaults, and the start of a
// whole-configuration write with its car-number write and car identity stamp.
#include <cstdint>
#include <functional>
#include <string>

namespace configuration {

// Jobs the page hands to the link through Request_Code.
inline constexpr uint8_t Comm_Request_Write_Config = 2;
inline constexpr uint8_t Comm_Request_Read_Config = 3;
inline constexpr uint8_t Comm_Request_Load_CFG_File = 9;
inline constexpr uint8_t Comm_Request_Save_CFG_File = 10;
inline constexpr uint8_t Comm_Request_Write_Car_Number = 17;

// The write run's step, kind, car-number index, gauge and map flag are the Block_Protocol
// sequencer's (comm::block_state()); the page keeps what it restores afterwards.
struct Transfer_State {
    uint8_t Status_Shown_Flag = 0;
};
Transfer_State& transfer_state();

struct Transfer_Hooks {
    // The open / save dialog in folder with file preset (empty: none); false when cancelled. Used
    // while the setting Show_Dialogs is on; unset: no dialogs.
    std::function<bool(bool save, std::string& folder, std::string& file)> Choose_CFG_File;
    // A random number 0..65534 for the car identity.
    std::function<int32_t()> Random;
};
Transfer_Hooks& transfer_hooks();

void Button_CFG_ReceivClick();
void Button_CFG_TransmittClick();
void Button_CFG_SaveClick();
void Button_CFG_LoadClick();
void Button_CFG_DefaultClick();

void Start_CFG_Transmit();
void Begin_CFG_Transmit();
void Request_Car_Name_Write();
void Request_Car_Name_Write_ACB();
void Transmit_Corrected_CFG();
void Stamp_Car_ID();
// Label_Car_File for the car file the configuration came from.
void Show_Car_File_State();

// Fills the Block_Protocol sequencer's configuration hooks that are still empty.
void Connect_Block_Hooks();
// The same for the List_Protocol's programs: page display, car files, the editors' enabled
// states their frames read, and the influence limits run before a factor is encoded.
void Connect_List_Hooks();

} // namespace configuration
