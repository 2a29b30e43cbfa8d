#pragma once
// The program's settings, one instance read by every subsystem.
#include <cstdint>
#include <string>

namespace shell {

class Settings_Class {
public:
    // Link
    std::string Port_Name = "COM1";
    uint8_t Search_Port = 0;
    int32_t Reply_Delay = 60;
    // Window and pages
    uint8_t Full_Screen = 0;
    int32_t Position_Top = 0;
    int32_t Position_Left = 0;
    uint8_t Select_Page = 0;
    int32_t Page_Number = 0;
    uint8_t Show_New_Car = 1;
    uint8_t Save_by_Closed = 1;
    uint8_t UpDate = 0;
    uint8_t Show_Hint = 1;
    int32_t Hint_Length = 30;
    uint8_t Colors_ON = 0;
    uint8_t Skin_On = 0;
    uint8_t GEN_Averaging = 0;
    uint8_t Transmit_Now = 0;
    // Configuration files; an empty folder means Start_Folder + "/Config"
    std::string CFG_File_Path;
    std::string CFG_File_Name = "Default";
    uint8_t Save_Dir = 1;
    uint8_t Save_Load_Data = 1;
    // Language
    std::string Language = "English";
    uint8_t English_Menu = 0;
    // Service views; no settings key
    uint8_t Service_View = 0;
    uint8_t TxRx_Error_Logging = 0;
    std::string Secret_Key;
};

Settings_Class& Settings();
void Reset_Settings();

// Settings with their defaults, then the settings file, then shown on the Settings page.
void Create_Settings();
// Writes the settings keys into the open settings file; runs inside the save bracket.
void Save_Settings();
void Mark_Settings_Changes();

} // namespace shell
