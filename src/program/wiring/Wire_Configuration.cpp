// The configuration subsystem: the page's logic and the Configuration page, the injection-type
// detection and the new-car wizard, on the model's, the link's and the page logic's events.
#include "program/wiring/Wire_Subsystems.h"

#include "core/Shell_Events.h"
#include "link/Block_Config.h"
#include "link/Block_Link.h"
#include "link/List_Link.h"
#include "link/Live_Data.h"
#include "model/Configuration_State.h"
#include "model/Model_Events.h"
#include "program/Served_Windows.h"
#include "program/Window_Set.h"
#include "tools/Tools_Events.h"
#include "tools/configuration/CFG_Car_Record.h"
#include "tools/configuration/CFG_Editors.h"
#include "tools/configuration/CFG_Enabling.h"
#include "tools/configuration/CFG_Handlers.h"
#include "tools/configuration/CFG_Level.h"
#include "tools/configuration/CFG_Show.h"
#include "tools/configuration/CFG_Transfer.h"
#include "tools/configuration/SL_Model_View.h"
#include "tools/link/Param_Controls.h"
#include "tools/monitoring/Live_Pass.h"
#include "windows/configuration/SL_View_Pages.h"
#include "windows/configuration/TForm_Inject_Detect.h"
#include "windows/configuration/TForm_MiniCFG.h"
#include "windows/configuration/TForm_OG_Input.h"
#include "windows/configuration/TabSheet_Configuration.h"
#include "windows/monitoring/Monitoring_Window_Events.h"
#include "windows/shell/Shell_Window_Events.h"
#include "windows/shell/Window_Controls.h"

namespace program {

using configuration::TabSheet_Configuration;

namespace {

// The Configuration page while the main window has it and it is not being taken down.
TabSheet_Configuration* Configuration_Page()
{
    shell::TForm_OstrelGAS* w = Windows() ? Windows()->Main_Window() : nullptr;
    TabSheet_Configuration* page = w ? w->TabSheet_Configuration : nullptr;
    return page && !page->Taken_Down() ? page : nullptr;
}

configuration::TForm_MiniCFG* MiniCFG_Window() { return Windows() ? Windows()->MiniCFG.get() : nullptr; }

configuration::TForm_Inject_Detect* Inject_Detect_Window() { return Windows() ? Windows()->Inject_Detect.get() : nullptr; }

// What the model tells the page and its editors.
void Wire_Configuration_Model()
{
    configuration::Model_Events& m = configuration::model_events();
    using Model = configuration::Model_Events;
    Connect(m, &Model::Configuration_Created, [] { configuration::Init_Level_Marker(1023); });
    Connect(m, &Model::Configuration_Lists_Filled, configuration::Init_Level_LEDs);
    Connect(m, &Model::Configuration_Changed, configuration::Show_CFG);
    Connect(m, &Model::Inject_Period_Step_Changed, configuration::Set_Inject_Period_Step);
    Connect(m, &Model::Inject_Auto_Offered, [] { configuration::Enable_Inject_Auto(true); });
    Connect(m, &Model::Inject_Auto_Withdrawn, [] { configuration::Enable_Inject_Auto(false); });
    Connect(m, &Model::Inject_Timing_Editable, configuration::Enable_Inject_Timing_Editors);
    Connect(m, &Model::Inject_Type_Applied, configuration::Show_Inject_Timing);
    Connect(m, &Model::Inject_Num_Editable, configuration::Enable_Inject_Num_Editor);
    Connect(m, &Model::Pressure_Sensor_Chosen, configuration::Apply_Pressure_Sensor);
    Connect(m, &Model::MAP_Sensor_Named, configuration::Show_MAP_Sensor_Name);
    // A car file chosen on the way of a save: its number on the page.
    Connect(m, &Model::Car_File_Named, configuration::Show_Car_File_Number);
}

// The page's logic behind both protocols' transfers, and the editors the frames read.
void Wire_Configuration_Transfer()
{
    comm::Link_Events& events = comm::link_events();
    Connect(events, &comm::Link_Events::Config_Decoded, configuration::Show_CFG);
    Connect(events, &comm::Link_Events::Config_Errors_Pending, configuration::Transmit_Corrected_CFG);
    Connect(events, &comm::Link_Events::Transmit_Now_Elapsed, comm::Timer_Transmit_NowTimer);
    Connect(events, &comm::Link_Events::Transmit_Progress,
            [](int step, int max) { configuration::Show_Transmit_Progress(step, max); });
    Connect(events, &comm::Link_Events::Write_Run_Complete, configuration::Transmit_Run_Complete);
    Connect(events, &comm::Link_Events::Car_File_Changed, configuration::Show_Car_File_State);

    // Editor enabling: the temperature table switches the vaporizer editor, a service-time read
    // shows the group; the car number the controller reports, in both generations.
    Connect(events, &comm::Link_Events::Vaporizer_Temp_Enabled, configuration::Enable_Vaporizer_Temp);
    Connect(events, &comm::Link_Events::Service_Time_Decoded, configuration::Show_Service_Time);
    Connect(events, &comm::Link_Events::Car_Number_Decoded, configuration::Car_Number_From_Reply);
    // The newer protocol's end of a write: the status panel as it was.
    Connect(events, &comm::Link_Events::End_Of_Write, configuration::Show_Status_After_Write);
}

// What identification switches on the page: the features' controls and the option order, the
// SL model's view, the injector count the generation allows.
void Wire_Configuration_Identification()
{
    On_Link_Event(&comm::Link_Events::Enable_Feature_Controls, [](comm::Feature f, bool on) {
        if (Served().Configuration)
            comm::Enable_Feature_Controls(f, on);
    });
    On_Link_Event(&comm::Link_Events::Feature_Set_Applied,
                  Served_Does(&Served_Windows::Configuration, &TabSheet_Configuration::Apply_Feature_Set));
    On_Link_Event(&comm::Link_Events::Apply_SL_Model_View, configuration::Apply_SL_Model_View);
    On_Link_Event(&comm::Link_Events::Set_Cylinder_Limit, configuration::Limit_Injector_Count);
}

// The page's widgets: its pictures and its option layout.
void Wire_Configuration_Page()
{
    // A renewed tools layer has the served page's level places handed again.
    if (const TabSheet_Configuration* p = Served().Configuration)
        p->Hand_Level_Places();
    else
        configuration::level_places() = {};
    // A language change lays the option list out again in the order last chosen.
    Connect(shell::shell_events(), &shell::Shell_Events::Language_Settings_Applied,
            Served_Does(&Served_Windows::Configuration, &TabSheet_Configuration::Layout_CFG_Options));
}

// The RPM-dependence map, resized while the pop-up shows it, has the pop-up fit it again.
void Wire_Configuration_Popup_Refit()
{
    Connect(tools::tools_events(), &tools::Tools_Events::MiniCFG_Map_Refit_Asked, [] {
        configuration::Show_MiniCFG(MiniCFG_Window(), 28);
        if (configuration::TForm_MiniCFG* popup = MiniCFG_Window(); popup && popup->CheckBox_MiniCFG)
            popup->CheckBox_MiniCFG->setChecked(false);
    });
}

// What the shell's windows ask of the Configuration page: its option list as a skin comes and
// goes and as the colours change, its controls for the hints, its service boxes.
void Wire_Configuration_For_Shell()
{
    using shell::Shell_Window_Events;
    Shell_Window_Events& e = shell::shell_window_events();
    Connect(e, &Shell_Window_Events::Option_Buttons_Free_Asked, [] {
        if (TabSheet_Configuration* page = Configuration_Page())
            page->Free_Skin_Option_Buttons();
    });
    Connect(e, &Shell_Window_Events::Option_List_Layout_Asked, [] {
        if (TabSheet_Configuration* page = Configuration_Page())
            page->Layout_CFG_Options();
    });
    Connect(e, &Shell_Window_Events::Option_Labels_Color_Asked, [] {
        if (TabSheet_Configuration* page = Configuration_Page())
            page->Color_CFG_Labels();
    });
    Connect(e, &Shell_Window_Events::Configuration_Control_Asked,
            [](const QWidget* main_window, const char* name, QWidget*& control) {
                const TabSheet_Configuration* page = Configuration_Page();
                if (page && (!main_window || page->window() == main_window || main_window->isAncestorOf(page)))
                    control = page->Control(name);
            });
    Connect(e, &Shell_Window_Events::Service_Box_Asked, [](const QWidget* window, shell::Service_Field field, QLineEdit*& control) {
        const TabSheet_Configuration* page = Configuration_Page();
        if (!page)
            return;
        QLineEdit* box = nullptr;
        switch (field) {
        case shell::Service_Field::Watchdog: box = page->Edit_CFG_Ct; break;
        case shell::Service_Field::Sending: box = page->Edit_CFG_St; break;
        case shell::Service_Field::Watchdog_Indicator: box = page->Edit_CFG_Ct_Indic; break;
        case shell::Service_Field::Sending_Indicator: box = page->Edit_CFG_St_Indic; break;
        }
        if (box && shell::In_Window(box, window))
            control = box;
    });
}

// The new-car wizard follows the live pass's status block while it is open.
void Wire_Configuration_Status_Block()
{
    const auto wizard = [](void (configuration::TForm_OG_Input::*handler)()) {
        const Window_Set* set = Windows();
        if (configuration::TForm_OG_Input* w = set && set->All_Made() ? set->OG_Input.get() : nullptr)
            (w->*handler)();
    };
    monitoring::Monitoring_Window_Events& status = monitoring::monitoring_window_events();
    Connect(status, &monitoring::Monitoring_Window_Events::Status_Live_Reply,
            [wizard] { wizard(&configuration::TForm_OG_Input::Input_Live_Reply); });
    Connect(status, &monitoring::Monitoring_Window_Events::Status_Save_Reported,
            [wizard] { wizard(&configuration::TForm_OG_Input::Input_Save_Reported); });
}

} // namespace

void Wire_Configuration()
{
    Wire_Configuration_Model();
    Wire_Configuration_Transfer();
    Wire_Configuration_Identification();
    Wire_Configuration_Page();
    Wire_Configuration_For_Shell();

    Wire_Configuration_Status_Block();

    // The injection-type detection window: opened by the page's toggle, ticked after every reply
    // while it runs, and told the result when the link's detection program ends.
    Connect(tools::tools_events(), &tools::Tools_Events::Inject_Detect_Form_Asked, [](bool open) {
        configuration::Show_Inject_Detect_Form(Inject_Detect_Window(), configuration::Caller_Main_Window, open);
    });
    configuration::TForm_Inject_Detect::Take_Reply_Turn(Inject_Detect_Window);
    On_Link_Event(&comm::Link_Events::Inject_Detect_Ended, [] {
        if (configuration::TForm_Inject_Detect* w = Set_Window(&Window_Set::Inject_Detect))
            w->Show_Inject_Detect_Result();
    });

    // The SL model's preheating texts; the other pages take their part of the view themselves.
    tools::Tools_Events& e = tools::tools_events();
    Connect(e, &tools::Tools_Events::SL_Preheating_Texts, [](const std::string& caption, const std::string& hint) {
        configuration::Show_SL_Preheating_Texts(Configuration_Page(), caption, hint);
    });
    // The lambda corrector's mode on the page's corrector button.
    Connect(e, &tools::Tools_Events::Lambda_Mode_Named,
            [](uint16_t mode_bits) { configuration::Lambda_Mode_Caption(Configuration_Page(), mode_bits); });
    Connect(e, &tools::Tools_Events::MiniCFG_Asked, [](int type) { configuration::Show_MiniCFG(MiniCFG_Window(), type); });
    Wire_Configuration_Popup_Refit();
}

namespace {

// A handler of the new-car wizard, while the wizard is open.
void On_Wizard(void (configuration::TForm_OG_Input::*handler)())
{
    if (configuration::TForm_OG_Input* wizard = Set_Window(&Window_Set::OG_Input))
        (wizard->*handler)();
}

} // namespace

void Wire_Configuration_After_Shell()
{
    // An open new-car wizard: the watchdog's report steps it back; identification mirrors the
    // page's enabled states into it again; it shows the car the controller names, so that its
    // number and file state are those its step save writes; the live pass shows it the engine
    // speed while it holds the main window disabled.
    using configuration::TForm_OG_Input;
    On_Link_Event(&comm::Link_Events::Watchdog_Report, [] { On_Wizard(&TForm_OG_Input::Input_Watchdog_Report); });
    On_Link_Event(&comm::Link_Events::Input_Sync_Enabled, [] { On_Wizard(&TForm_OG_Input::Input_Sync_Enabled); });
    On_Link_Event(&comm::Link_Events::Car_Number_Decoded, [] { On_Wizard(&TForm_OG_Input::Input_Car_Number_Read); });
    // An open quick-settings pop-up gives its controls back when the link goes.
    On_Link_Event(&comm::Link_Events::Link_Lost, [] {
        if (configuration::TForm_MiniCFG* popup = Set_Window(&Window_Set::MiniCFG); popup && popup->Is_Open())
            popup->close();
    });
    Connect(monitoring::live_pass_events(), &monitoring::Live_Pass_Events::New_Car_Wizard, [](const comm::Live_Values& v) {
        const shell::TForm_OstrelGAS* w = Main_Window();
        configuration::TForm_OG_Input* wizard = Set_Window(&Window_Set::OG_Input);
        if (w && !w->isEnabled() && wizard)
            wizard->Steps.Show_Engine_Speed(v.Live_RPM);
    });
}

void Wire_Configuration_After_Calibration()
{
    // A language applied: the SL model's preheating texts, after the script list.
    Connect(shell::shell_events(), &shell::Shell_Events::Language_Applied, configuration::Show_SL_Preheating);
}

} // namespace program
