#include "texts/Window_Texts.h"

namespace texts {

// The clients window's texts.
constexpr Text_Pair DTB_Texts[] = {
    {"DTB_Form", "Clients database"}, {"DTB_Comments", "Comments"}, {"DTB_Numer", "Number"},
    {"DTB_Model", "Model"},           {"DTB_Engine", "Engine"},     {"DTB_Jet", "Jets"},
    {"DTB_Save", "Save"},             {"DTB_Mounting", "Mounting"}, {"DTB_Name", "Name"},
    {"DTB_Phone", "Phone"},           {"DTB_Address", "Address"},   {"DTB_eMail", "eMail"},
    {"DTB_Load", "Load"},
};
Text_Table DTB_Text_En() { return DTB_Texts; }
Text_Table Drive_Text_En() { return {}; }
Text_Table RPM_Scaler_Text_En() { return {}; }
Text_Table Loader_Text_En() { return {}; }
Text_Table PSW_Text_En() { return {}; }
Text_Table Lambda_Text_En() { return {}; }
Text_Table Sound_Text_En() { return {}; }
// The font window's texts; its Default button takes the shared "Default".
constexpr Text_Pair Font_Texts[] = {
    {"Form_FONT", "Font, Size, Style, Color"},
    {"Label_FONT_Text_Size", "Graphic text size"},
    {"Label_FONT_Data_Size", "Graphic data size"},
    {"Label_FONT_ICO_OffSet", "Frame indication display"},
    {"Label_FONT_Tools_Bar", "Graphic text size of the control panel"},
    {"Button_FONT_Setting", "Font setting"},
};
Text_Table Font_Text_En() { return Font_Texts; }
Text_Table Color_Slot_Caption() { return {}; }

namespace {

// Messages of checks this program makes on files and folders; a language file may translate them.
constexpr Text_Pair Program_Text_Pairs[] = {
    {"Error_CFG_Range", "Configuration values from the controller were out of range and have been set to their defaults"},
    {"Error_CFG_File_Range", "Values outside their limits in the car file were set to their defaults:"},
    {"Error_CFG_Limits", "Values outside their limits were not taken from the car file:"},
    {"Error_CFG_Save", "The configuration file was not saved:"},
    {"Error_CFG_File_Name", "The car number cannot be used as a file name:"},
    {"Error_Folder_Create", "The folder cannot be created:"},
    {"Error_Settings_Save", "The settings file was not saved:"},
};

} // namespace

Text_Table Program_Text_En() { return Program_Text_Pairs; }

std::span<const Table_Source> Window_Text_Tables()
{
    static constexpr Table_Source tables[] = {
        DTB_Text_En,   Drive_Text_En, RPM_Scaler_Text_En, Loader_Text_En,     PSW_Text_En,
        Lambda_Text_En, Sound_Text_En, Font_Text_En,      Color_Slot_Caption, Program_Text_En,
    };
    return tables;
}

} // namespace texts
