#pragma once
// The AutoCalibration page's side that lives below the windows: the settings it saves, the script
// captions by language, and the page itself reached through an interface it registers, so that
// the start-up, the Configuration page and the run reach the page without knowing the widget.
#include <string>

namespace calibration {

// What the rest of the program asks of the page (the widget registers itself while it exists).
class ACB_Page_Iface {
public:
    virtual ~ACB_Page_Iface() = default;
    virtual void Init_Page() = 0;                 // ACB_Init_Page's page part
    virtual void Page_View() = 0;                 // ACB_Page_View
    virtual void Enable_Start(bool on) = 0;       // ACB_Enable_Start
    virtual void Enable_Start_Button(bool on) = 0;  // Start (a run's Stop) alone
    virtual void Enable_Options(bool on) = 0;     // ACB_Enable_Options
    virtual void Enable_Script_Buttons(bool on) = 0;
    virtual void Show_Panel(bool on) = 0;         // ACB_Show_Panel
    virtual void Show_Settings() = 0;             // ACB_Show_Settings
    virtual void ADJ_Show_Settings() = 0;
    virtual void Fill_Script_List() = 0;          // ACB_Fill_Script_List
    virtual void Prepare_Progress() = 0;          // the page's part of ACB_Prepare_Progress
    virtual void Stop_View_Timer() = 0;
};
ACB_Page_Iface*& acb_page();

// The caption of a script name in the current language: the name itself in English, else the
// translation of its key; an unknown name, or a key without text, shows the name.
std::string ACB_Script_Caption(const std::string& name);

// Shows the script settings on the page (bound for the Configuration and Settings pages).
void ACB_Show_Settings();
void ACB_Fill_Script_List();

} // namespace calibration
