#pragma once
// The firmware update: what the shell asks of the loader, the update check at connection and the
// HEX folder's listing.
#include "model/Firmware_Image.h"
#include "model/Firmware_Versions.h"

#include <cstdint>
#include <string>
#include <vector>

class QTimer;

namespace firmware {

struct State {
    uint8_t Loader_Active_Flag = 0;
    uint8_t Loader_Connected_Flag = 0;
    uint8_t Loader_Auto_Filter = 1;
    // The update check's findings: the connected firmware is refused, and the version offered
    // (0 for none). The loader button clears both.
    uint8_t Refused_Version_Flag = 0;
    int32_t Update_Version = 0;

    // The file list: filtered by the user's choice of device and cylinders instead of by the
    // connected controller; the line the update check's version sits on; the chosen file.
    uint8_t Loader_Filter_Mode = 0;
    std::string Filter_Device_Name; // empty for "All"
    uint8_t Filter_Cylinders = 4;
    Version_Range Version_Family;
    int32_t Update_List_Index = 0;
    std::string Selected_HEX_File;
    // The device letter the boot loader reported.
    uint8_t Loader_Device_Letter = 0;
    // The file read last.
    Image_Info Image;
};

State& state();
void reset_state();

void Open_Loader();

// Start_Folder's "HEX" folder (found without regard to case), ending in "/".
std::string HEX_Folder();
// The names of the plain files ending in ".hex" in any case, sorted by name without regard to
// case. Empty when the folder is missing.
std::vector<std::string> List_HEX_Files(const std::string& hex_folder);

// The update check at connection, for comm::view().Firmware_Version: a refused firmware gets the
// best allowed version of its family (the loader opens 3 s after the message), an updatable one
// is offered a newer version of its family.
void Check_Firmware_Update();

// Opens the loader 3000 ms after a refused version's message (one shot). Tests call the handler.
QTimer& Timer_Loader_UpDate();
void Timer_Loader_UpDateTimer();

} // namespace firmware
