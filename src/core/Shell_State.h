#pragma once
// Globals of the application shell, grouped so a test can start from a fresh set.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace shell {

inline constexpr const char* Project_Name = "DROVAN";
inline constexpr const char* Version_Text = "3.11 + sound + skins";
inline constexpr const char* First_Application_Title = "Yendrith";
// Service access code given on the command line or in the settings key "Secret_Key".
inline constexpr const char* Service_Access_Code = "Kirdel5381";

// The names the start-up takes from the start folder and the program's own name.
struct Start_Names {
    std::string Start_Folder;
    std::string Exe_Base_Name;
    std::string Settings_File_Name;
    std::string Temperature_File_Name;
    std::string Help_Folder;
    std::string Language_Folder;
    std::string Config_PNG_Folder;
    std::string Skin_Folder;
    std::string Application_Title = First_Application_Title;
};

// The main window's pages, by their index in its page control.
enum Main_Page : int32_t { General, Configuration, Calibration, Oscilloscope, AutoCalibration, Errors, SettingsPage, About };

struct State : Start_Names {
    std::string Command_Line_Arg;

    uint8_t Form_Shown_Flag = 0;
    uint8_t UI_Ready_Flag = 0;
    uint8_t Read_CFG_On_Activate = 0;
    uint8_t Settings_File_Exists = 0;
    // The main window's page shown, a Main_Page (kept as a number: the settings store it so).
    int32_t Active_Page = General;
    // The main window takes input: the loader, the prescaler search and the new-car wizard disable
    // it. The main window keeps this as it changes; without one, input is taken.
    bool Main_Window_Enabled = true;
    // The controller is linked: the link keeps this as it comes up and goes down. The message
    // buttons open the loader only then.
    bool Link_Up = false;

    // The main window's state remembered before a skin step minimised it: 0 normal, 1 minimised,
    // 2 maximised.
    uint8_t Saved_Window_State = 0;

    int32_t Remembered_Form_Size[2] = {0, 0};
    int32_t Remembered_Client_Size[2] = {0, 0};
    int32_t Initial_Form_Width = 0;
    int32_t Initial_Form_Height = 0;
    int32_t Lambda_Image_Size[2] = {0, 0};
    int32_t Lambda_Button_Width = 0;

    // Names of the start-up and shutdown steps as they ran, newest last; tests read the order.
    std::vector<std::string> Step_Log;
};

State& state();
// The windows are made and shown: handlers that would act on a half-built page hold back.
inline bool UI_Ready() { return state().UI_Ready_Flag != 0; }
void reset_state();

// Records one start-up or shutdown step.
void Log_Step(const std::string& step);

// True when the first command-line argument asks for the transmission error window at start
// (the access code followed by "_Errors_Show", compared exactly).
bool Errors_Show_Requested(const std::string& command_line_arg);

// The settings file with its folder.
std::string Settings_File_Path();

// Yes/no questions go through here, so tests answer them without a modal box.
using Yes_No_Prompt = std::function<bool(const std::string& caption, const std::string& question)>;
Yes_No_Prompt& Ask_Yes_No_Handler();
bool Ask_Yes_No(const std::string& caption, const std::string& question);

// The same with a third way out: Cancel leaves things as they were.
enum class Yes_No_Cancel { Yes, No, Cancel };
using Yes_No_Cancel_Prompt = std::function<Yes_No_Cancel(const std::string& caption, const std::string& question)>;
Yes_No_Cancel_Prompt& Ask_Yes_No_Cancel_Handler();
Yes_No_Cancel Ask_Yes_No_Cancel(const std::string& caption, const std::string& question);

// Warning boxes with an OK button go through here too. The program's entry shows the box once the
// handler that asked has returned; without a window system the request is only logged, and tests
// put their own handler in to see what was asked.
using Warning_Prompt = std::function<void(const std::string& text)>;
Warning_Prompt& Warning_Handler();
void Show_Warning(const std::string& text);

} // namespace shell
