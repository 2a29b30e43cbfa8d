#pragma once
// The program's settings, one instance read by every subsystem, and the settings file.
//
// A field's name is its settings key unless said otherwise. Bytes are booleans written "True" or
// "False"; integers are written as decimal text.
#include "core/Translate.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace shell {

// One step of an auto-calibration script, times in milliseconds.
struct ACB_Step {
    int32_t Pause = 0;
    int32_t Stabil = 0;
    int32_t Compar = 0;
};

class Settings_Class {
public:
    // Service views and error logging; no key, set by the service access code for one run.
    uint8_t Service_View = 0;
    uint8_t TxRx_Error_Logging = 0;
    // Display names of the controller models offered by the loader's device filter; keys
    // "Program_Name_1".."Program_Name_8", read only for a renamed program and never written.
    std::array<std::string, 8> Program_Name;
    // The About page's contact boxes.
    uint8_t Tech_Box_Show = 0;
    std::string Tech_Box_Name;
    uint8_t Firm_Box_Show = 0;
    std::string Firm_Box_Name;
    std::string Firm_Address;
    std::string Firm_Phone;
    std::string Firm_eMail;
    std::string Firm_Site;

    // Link, files and window
    std::string Port_Name = "COM1";
    uint8_t Search_Port = 0;
    int32_t Reply_Delay = 60;
    int32_t Delay_Compensation = 100;
    uint8_t Save_Dir = 1;
    uint8_t Show_Dialogs = 1;
    uint8_t Save_Load_Data = 1;
    // Configuration files; an empty folder means Start_Folder + "/Config"; "Default" means no file.
    std::string CFG_File_Path;
    std::string CFG_File_Name = "Default";
    std::string OSC_File_Path;
    std::string OSC_File_Name;
    int32_t Position_Top = 0;
    int32_t Position_Left = 0;
    uint8_t Full_Screen = 0;
    uint8_t Transmit_Now = 0;
    uint8_t Select_Page = 0;
    int32_t Page_Number = 0;
    uint8_t Form_Style = 0;
    uint8_t Save_by_Closed = 1;
    uint8_t Show_Hint = 1;
    uint8_t UpDate = 0;
    // Set means the new-car start panel is NOT shown at start-up.
    uint8_t Show_New_Car = 1;
    int32_t Hint_Length = 30;
    uint8_t CheckPassword = 0;
    // Shown on the Settings page; takes effect only through its Set button.
    std::string Priority = "High";

    // Language and appearance
    std::string Language = "English";
    Language_Name_List Language_Names{};  // no key
    std::string Language_Font_Name = "Tahoma";  // key Language + "_N"
    int32_t Language_Charset = 1;               // key Language + "_C"
    uint8_t English_Menu = 0;
    uint8_t Sound_ON = 1;
    uint8_t Tools_Bar = 0;
    int32_t Font_Size = 10;
    uint8_t Font_Style = 1;  // font style flags (Text_Helpers)
    uint32_t Font_Color = 0; // 00BBGGRR
    int32_t Graph_Text_Size = 0;
    int32_t Graph_Data_Size = 0;
    int32_t ICO_Disp_OffSet = 4;
    uint8_t Skin_On = 0;
    std::string Skin_Data = " Air ";
    uint8_t Colors_ON = 0;

    // Page options of other subsystems
    uint8_t GEN_Averaging = 0;
    int32_t GEN_Averaging_Num = 20;
    int32_t RPM_Change_Time = 1000;
    uint8_t CLB_View_Grid = 1;
    uint8_t CLB_Diagram = 0;
    int32_t OSC_Max_mls = 32;
    int32_t OSC_Max_RPM = 8000;
    int32_t OSC_Max_Deg = 1000;
    int32_t OSC_Max_Bar = 200;
    uint8_t OSC_View_RPM = 0;
    uint8_t OSC_View_Gas = 1;
    uint8_t OSC_View_Petrol = 1;
    uint8_t OSC_View_DegVap = 0;
    uint8_t OSC_View_DegGas = 0;
    uint8_t OSC_View_PressDiff = 1;
    uint8_t OSC_View_PressColl = 1;
    uint8_t OSC_View_Liamb = 1;
    uint8_t OSC_View_Grid = 1;
    int32_t OSC_Step_Grid = 4;
    std::string ACB_SCR_Type = "Default";
    int32_t ACB_Script_Cylinders = 4;  // no key
    std::string ACB_Script_Order = "1+2+3+4";  // keys ACB_Script_4, _5, _6, _8
    uint8_t ACB_Animate = 1;
    uint8_t ACB_Lambda = 1;
    uint8_t ACB_Default_CLB = 1;
    std::array<ACB_Step, 8> ACB_Steps{};
    int32_t ADJ_Pause = 10000;
    int32_t ADJ_Stabil_Time = 10000;

    // Value of the settings key "Secret_Key" as last read.
    std::string Secret_Key;
};

Settings_Class& Settings();
void Reset_Settings();

// The values of the Settings page's priority box, element 0 holding the count ("4").
extern const std::array<const char*, 5> Priority_Names;

// Creates and fills the settings: initial values, defaults, the settings file, then shown.
void Create_Settings();
// The defaults the Settings page's Default button gives back. The port, language, password check,
// model names, branding and font keys are not among them.
void Settings_Defaults();
// The user font's defaults (name, size, style, colour, graphic sizes, margin).
void Font_Defaults();
// ACB_Script_Order for the cylinder count 4, 5, 6 or 8; any other count leaves it.
void Default_ACB_Script_Order();
// Reads the settings file into the settings. A key that is missing or does not convert, or an
// integer outside the range its editor allows, leaves the field as it is.
void Load_Settings();
// The settings file's "Language", "English_Menu" and the language's character set (Language + "_C")
// over their start values, read on their own and leaving the settings alone: for a text shown
// before the settings are made.
struct Start_Language {
    std::string Language = "English";
    uint8_t English_Menu = 0;
    int32_t Language_Charset = 1;
};
Start_Language Read_Start_Language();
// Auto-calibration and adjustment keys of the loaded settings file.
void Load_ACB_Settings();
void Load_ADJ_Settings();
// The script order for the current cylinder count from the loaded settings file.
void Load_ACB_Script_Order(bool cng_variator);

// Shows the settings on the Settings page and the controls that depend on them.
void Apply_Settings();
// The language part of Apply_Settings; also run when the user picks a language.
void Apply_Language_Settings();
void Mark_Settings_Changes();

// The save bracket: every writer of settings keys runs between these two, with the settings file
// open and the language lists loaded for the remarks (in English with the English menu on).
void Begin_Settings_Save();
// Writes the file; false (with a message) when it could not be written. The old file then stays.
bool End_Settings_Save();
// The settings file could not be written at close (a read-only start folder, say): told once, in
// a warning box, since the message window goes with the program.
void Report_Settings_Not_Saved(const std::string& error);
// Sets the main keys into the open settings file.
void Save_Settings();
// The font keys, without remarks, into the open settings file.
void Save_Font_Keys();

// Sets the process priority by its name, stores and writes the name of the priority now in force.
std::string Set_Process_Priority(const std::string& name);
// The name of the process's priority now; another class leaves current unchanged.
std::string Read_Process_Priority(const std::string& current);

// The system side of the priority: the process's own, or a test's fake.
class Priority_Seam {
public:
    virtual ~Priority_Seam() = default;
    // Sets a class by name ("RealTime", "High", "Normal", "Idle").
    virtual void Set_Class(const std::string& name) = 0;
    // The name of the class in force, empty for one without a name.
    virtual std::string Read_Class() = 0;
    virtual void Raise_UI_Thread() = 0;
};
// The seam in force: the system's, unless a test put its fake (nullptr puts the system's back).
Priority_Seam& Priority_OS();
void Use_Priority_Seam(Priority_Seam* seam);

// Skin names offered: the built-in skins, then the style sheets ("*.qss") of the skin folder.
std::vector<std::string> Skin_Names();
void Fill_Skin_List();

// Both About boxes on with the maker's texts, then Show_Branding.
void Apply_Builtin_Branding();
void Show_Branding();

// Colour text of the settings file: a colour's name when it has one, else "$" and 8 hex digits.
std::string Color_To_Text(uint32_t color);
// A colour name (any case) or an integer; false leaves color unchanged.
bool Text_To_Color(const std::string& text, uint32_t& color);

// What the main window and its Settings page show of the settings before they are stored, set by
// the main window whenever it changes and just before it saves. Empty without that window and page:
// the stored values stand.
struct Settings_View_State {
    // The priority chosen on the page, not yet in force.
    std::optional<std::string> Priority;
    // The window's place, frame included, for the settings file.
    struct Place {
        int32_t Top = 0;
        int32_t Left = 0;
    };
    std::optional<Place> Window_Place;
    // The page shown.
    std::optional<int32_t> Page;
};

Settings_View_State& settings_view();

} // namespace shell
