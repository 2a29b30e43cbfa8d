// Every hook of the program, bound once, read top to bottom in start-up order: the core services
// first, then the model, the link, the page logic and last the windows. A binding that needs a
// window finds it when it runs and does nothing while the window does not exist.
#include "program/Wiring.h"

#include "core/Color_Slots.h"
#include "core/Core_Hooks.h"
#include "core/Font_Settings.h"
#include "core/OstrelMSG_Class.h"
#include "core/Param_File.h"
#include "core/Settings_Class.h"
#include "core/Shell_Events.h"
#include "core/Shell_State.h"
#include "core/Show_Message.h"
#include "core/Translate.h"
#include "model/CFG_Limits.h"
#include "model/Car_Config_File.h"
#include "model/Configuration_Services.h"
#include "model/Configuration_State.h"
#include "model/Model_Events.h"
#include "model/Parameter_Table.h"
#include "model/RPM_Depend_Map.h"
#include "link/Block_Config.h"
#include "link/Block_Link.h"
#include "link/Block_Sequencer.h"
#include "link/Identification.h"
#include "link/Link.h"
#include "link/Link_Connection.h"
#include "link/Link_Events.h"
#include "link/Link_Protocols.h"
#include "link/Link_State.h"
#include "link/List_Letters.h"
#include "link/List_Link.h"
#include "link/List_Status.h"
#include "link/Live_Data.h"
#include "link/TxRx_Error_Log.h"
#include "link/Value_Codecs.h"
#include "tools/configuration/CFG_Car_Record.h"
#include "tools/configuration/CFG_Editors.h"
#include "tools/configuration/CFG_Enabling.h"
#include "tools/monitoring/Live_Page_Displays.h"
#include "tools/monitoring/Live_Pass.h"
#include "windows/monitoring/Live_Pass_Pages.h"
#include "tools/configuration/CFG_Option_List.h"
#include "tools/configuration/CFG_Handlers.h"
#include "tools/configuration/CFG_Level.h"
#include "tools/link/Device_Password.h"
#include "model/Calibration_Map.h"
#include "model/Calibration_Run_State.h"
#include "program/Ui_Windows.h"
#include "windows/shell/Main_Captions.h"
#include "windows/shell/Window_Placement.h"
#include "windows/monitoring/TForm_ICO.h"
#include "windows/link/TForm_PSW.h"
#include "windows/calibration/TForm_Lambda.h"
#include "windows/calibration/TForm_RPM.h"
#include "windows/calibration/TForm_RPM_Scaler.h"

#include <QGroupBox>
#include <QObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QCheckBox>
#include <QFrame>
#include <QRadioButton>
#include <QSpinBox>
#include <initializer_list>
#include <utility>
#include <memory>
#include "tools/configuration/CFG_Show.h"
#include "tools/configuration/CFG_Transfer.h"
#include "core/Shell_Services.h"
#include "tools/calibration/ACB_Page.h"
#include "tools/calibration/ACB_Steps.h"
#include "tools/calibration/Calibration_Services.h"
#include "tools/calibration/RPM_Scaler_Wizard.h"
#include "tools/calibration/RPM_Sweep.h"
#include "tools/calibration/Depend_Editor.h"
#include "tools/calibration/Depend_Transfer.h"
#include "tools/firmware/Firmware_Services.h"
#include "tools/monitoring/Monitoring_Services.h"
#include "tools/monitoring/Sound_Events.h"
#include "windows/monitoring/TForm_Sound.h"
#include "tools/monitoring/Work_Mode_Display.h"
#include "link/Link_Services.h"
#include "windows/widgets/Picture_View.h"
#include "platform/Win_Color.h"
#include <QAbstractButton>
#include <QSignalBlocker>
#include <QLineEdit>
#include <QPushButton>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include "tools/link/Param_Controls.h"
#include "windows/configuration/TForm_Inject_Detect.h"
#include "windows/link/TForm_Port.h"
#include "windows/link/Port_Setup_Dialog.h"
#include "tools/link/Port_Search.h"
#include "tools/configuration/SL_Model_View.h"
#include "tools/Tools_Events.h"
#include "windows/configuration/SL_View_Pages.h"
#include "windows/configuration/TForm_OG_Input.h"
#include "windows/shell/Font_Apply.h"
#include "windows/shell/Color_Scheme.h"
#include "windows/shell/Hints.h"
#include "windows/shell/Hot_Keys.h"
#include "windows/calibration/ADJ_Panel.h"
#include "tools/calibration/ADJ_Factors.h"
#include "tools/calibration/ADJ_Run.h"
#include "windows/shell/TForm_MSG.h"
#include "windows/shell/TForm_NY.h"
#include "windows/shell/Skins.h"
#include "core/UI_Events.h"
#include "windows/configuration/TForm_MiniCFG.h"
#include "windows/monitoring/TabSheet_Errors.h"
#include "tools/configuration/MiniCFG_Layout.h"
#include "tools/calibration/CLB_Draw.h"
#include "windows/calibration/CLB_Chart.h"
#include "windows/calibration/CLB_Chart_Edit.h"
#include "windows/calibration/TabSheet_Calibration.h"
#include "windows/monitoring/TabSheet_General.h"
#include "windows/monitoring/TabSheet_Oscilloscope.h"
#include "tools/monitoring/Oscilloscope.h"
#include "windows/link/TForm_Sim.h"
#include "windows/link/TForm_OG_Error.h"
#include "windows/configuration/TForm_OG_Input.h"
#include "windows/calibration/TabSheet_AutoCalibration.h"
#include "windows/shell/TabSheet_About.h"
#include "windows/monitoring/TForm_History.h"
#include "windows/monitoring/TForm_OG_Drive.h"
#include "windows/firmware/TForm_Loader.h"
#include "tools/firmware/Loader_Protocol.h"
#include "windows/configuration/TabSheet_Configuration.h"
#include "windows/shell/TabSheet_Settings.h"
#include "windows/monitoring/Live_Status_View.h"
#include "windows/monitoring/TabSheet_Errors.h"
#include "program/TForm_OstrelGAS.h"

namespace program {

namespace {

// The wiring's own connections: dropped when the program is wired again, so none runs twice.
std::vector<QMetaObject::Connection>& Wired_Connections()
{
    static std::vector<QMetaObject::Connection> connections;
    return connections;
}

template <typename Events, typename Signal, typename F>
void Connect(Events& events, Signal signal, F&& receiver)
{
    Wired_Connections().push_back(QObject::connect(&events, signal, std::forward<F>(receiver)));
}

void Drop_Wired_Connections()
{
    for (const QMetaObject::Connection& c : Wired_Connections())
        QObject::disconnect(c);
    Wired_Connections().clear();
}

using shell::TForm_OstrelGAS;
using shell::TabSheet_Settings;
using configuration::TabSheet_Configuration;

void Wire_Core()
{
    shell::Core_Hooks& h = shell::hooks();
    h.Link_Up = [] { return comm::view().Link_Up_Flag != 0; };
    Connect(shell::shell_events(), &shell::Shell_Events::Loader_Asked, [] { firmware::Open_Loader(); });
    Connect(shell::shell_events(), &shell::Shell_Events::Version_Error_Closed,
            [] { comm::Close_After_Reply(); });
}

// What the model reads of the identified controller.
configuration::Controller_Facts Controller_Facts()
{
    const comm::State& l = comm::view();
    return {.Firmware_Version = l.Firmware_Version,
            .Power_Input = l.Power_Input_Flag != 0,
            .Cap_Map_Save = l.Cap_Map_Save != 0,
            .Pressure_Factor = l.Pressure_Factor,
            .Link_Up = l.Link_Up_Flag != 0,
            .Table_Block_Length = l.Table_Block_Length,
            .Level_Software = l.Level_Software_Flag != 0,
            .Corrector_Feature = l.Corrector_Feature_Flag != 0,
            .Error_Bits = {l.Controller_Error_Bits[0], l.Controller_Error_Bits[1]}};
}

void Wire_Model()
{
    configuration::Parameter_Table_Hooks().Controller = Controller_Facts;
    configuration::Use_Limits_Editors(&configuration::Page_Limits_Editors());

    // What the model tells: the Configuration page, the chart, the factors, the RPM-dependence
    // grid, the jets bar and the lambda trends follow it; the link takes the firmware version,
    // the capabilities and the version gates from it.
    configuration::Model_Events& m = configuration::model_events();
    using Model = configuration::Model_Events;
    Connect(m, &Model::Configuration_Created, [] { configuration::Init_Level_Marker(1023); });
    Connect(m, &Model::Configuration_Created, comm::Reset_Block_Lengths);
    Connect(m, &Model::Configuration_Lists_Filled, configuration::Init_Level_LEDs);
    Connect(m, &Model::Configuration_Lists_Filled, calibration::Depend_Init_Grid);
    Connect(m, &Model::Capabilities_Changed, comm::Apply_Capabilities);
    Connect(m, &Model::Configuration_Changed, configuration::Show_CFG);
    Connect(m, &Model::Firmware_Version_Loaded, comm::Parse_Firmware_Version);
    Connect(m, &Model::Work_Hours_Loaded, comm::Show_Work_Hours);
    Connect(m, &Model::Injector_Factors_Loaded, calibration::ADJ_Show_Factors);
    Connect(m, &Model::Calibration_Loaded, calibration::CLB_Draw_Chart);
    Connect(m, &Model::RPM_Map_Defaulted, calibration::Depend_Rebuild_Grid);
    Connect(m, &Model::Inject_Period_Step_Changed,
            [](int32_t step) { configuration::Ctl("UpDown_CFG_Inject_PWM_Freq").Increment = step; });
    Connect(m, &Model::Inject_Auto_Offered, [] { configuration::Enable_Inject_Auto(true); });
    Connect(m, &Model::Inject_Auto_Offered, comm::Version_Gate_Inject_Auto);
    Connect(m, &Model::Inject_Auto_Offered, comm::Version_Gate_Inject_Auto_Value);
    Connect(m, &Model::Inject_Auto_Withdrawn, [] { configuration::Enable_Inject_Auto(false); });
    Connect(m, &Model::Inject_Timing_Editable, configuration::Enable_Inject_Timing_Editors);
    Connect(m, &Model::Inject_Type_Applied, configuration::Show_Inject_Timing);
    Connect(m, &Model::Inject_Time_Range_Changed, calibration::CLB_Draw_Chart);
    Connect(m, &Model::Inject_Time_Range_Changed, monitoring::Setup_GEN_Jets_Bar);
    Connect(m, &Model::Inject_Time_Range_Changed, monitoring::Draw_GEN_Jets_Bar);
    Connect(m, &Model::Inject_Num_Editable, configuration::Enable_Inject_Num_Editor);
    Connect(m, &Model::Pressure_Sensor_Chosen, configuration::Apply_Pressure_Sensor);
    Connect(m, &Model::MAP_Sensor_Named,
            [](const std::string& name) { configuration::Ctl("ComboBox_CFG_Map_Type").Text = name; });
    Connect(m, &Model::Lambda_Type_Set, comm::Version_Gate_Inject_Correction);
    Connect(m, &Model::Lambda_Type_Set, comm::Gate_Lambda_Corrector_By_Type);
    Connect(m, &Model::Lambda_Divisor_Changed, monitoring::Restart_Lambda_Trends);
    Connect(m, &Model::Car_File_Saved, [] { comm::Mark_CFG_Unsaved(false); });
    Connect(m, &Model::Depend_Map_Write_Asked, [] { comm::Request_Job(comm::Comm_Request_Write_RPM_Map); });
    Connect(m, &Model::Depend_Size_Shown, [] {
        if (calibration::Depend_View* v = calibration::depend_view())
            v->Set_Size();
    });
    Connect(m, &Model::Depend_Texts_Changed, [] {
        if (calibration::Depend_View* v = calibration::depend_view())
            v->Refresh();
    });
}

} // namespace

void Wire_Link()
{
    // Accepted replies by header go to their protocol; the newer protocol's connect program and
    // its link quality serve both generations.
    comm::Use_Link_Protocols(&comm::Program_Link_Protocols());
    // A value loaded from a car file goes to the controller coded afresh, even where it reads as the
    // controller's own code did: the file, not the controller, holds it now, and two controllers
    // given the same file hold the same bytes.
    Connect(configuration::model_events(), &configuration::Model_Events::Car_File_Keys_Read, [] {
        comm::block_read_codes() = comm::Read_Code_Memory();
        comm::Read_Codes() = comm::Read_Code_Memory();
    });
}

namespace {

template <typename F>
void On_General_Page(F&& f)
{
    if (monitoring::TabSheet_General* p = monitoring::TabSheet_General::Instance())
        f(*p);
}

template <typename F>
void On_OSC_Page(F&& f)
{
    if (monitoring::TabSheet_Oscilloscope* p = monitoring::TabSheet_Oscilloscope::Instance())
        f(*p);
}

// Whether the main window shows that page.
bool Main_Page_Shown(int page)
{
    const TForm_OstrelGAS* w = TForm_OstrelGAS::Instance();
    return w && w->PageControl_OstrelGAS->currentIndex() == page;
}

// The Errors page's processor clock.
void Show_Clock_Texts(const monitoring::Clock_Texts& t)
{
    const TForm_OstrelGAS* w = TForm_OstrelGAS::Instance();
    if (!w || !w->TabSheet_Errors)
        return;
    if (QLabel* cpu = w->TabSheet_Errors->Label_ERR_CPU_Freq_MHz)
        if (cpu->text() != QLatin1String(t.CPU_MHz.c_str()))
            cpu->setText(QString::fromStdString(t.CPU_MHz));
    if (QLabel* quartz = w->TabSheet_Errors->Label_ERR_Quartz_Freq_Err)
        if (quartz->isVisibleTo(w->TabSheet_Errors) != t.Quartz_Error)
            quartz->setVisible(t.Quartz_Error);
}

bool Adjustment_Sub_Page_Shown()
{
    const TForm_OstrelGAS* w = TForm_OstrelGAS::Instance();
    return w && w->PageControl_OstrelGAS->currentWidget() == w->TabSheet_AutoCalibration &&
           w->TabSheet_AutoCalibration->PageControl_ACB->currentIndex() == 1;
}

// What an adjustment gives back at its end: the work mode, the script button, the input button,
// the sub-pages and the Configuration and Calibration pages; the step buttons up; its own pause
// and sampling editors, not the compare range; the script editor and the lambda options stay off.
void ADJ_Enable_Page_Controls()
{
    TForm_OstrelGAS* w = TForm_OstrelGAS::Instance();
    if (!w)
        return;
    // The Configuration page's controls follow their states; the other pages' own widgets.
    auto enable = [](const char* name, QWidget* c, bool on) {
        if (configuration::Has_Ctl(name))
            configuration::Ctl(name).Enabled = on;
        else if (c)
            c->setEnabled(on);
    };
    const monitoring::TabSheet_General* general = w->TabSheet_General;
    const calibration::TabSheet_AutoCalibration* acb = w->TabSheet_AutoCalibration;
    const std::pair<const char*, QWidget*> given_back[] = {
        {"Button_WorkMode", general ? general->Button_WorkMode : nullptr},
        {"Button_ACB_Script", acb ? acb->Button_ACB_Script : nullptr},
        {"Button_Input", w->Button_Input},
        {"PageControl_ACB", acb ? acb->PageControl_ACB : nullptr},
        {"TabSheet_Configuration", w->TabSheet_Configuration},
        {"TabSheet_Calibration", w->TabSheet_Calibration},
        {"UpDown_ACB_Pause", acb ? acb->UpDown_ACB_Pause : nullptr},
        {"UpDown_ACB_Stabil_Time", acb ? acb->UpDown_ACB_Stabil_Time : nullptr},
    };
    for (const auto& [name, c] : given_back)
        enable(name, c, true);
    w->PageControl_OstrelGAS->setTabEnabled(TForm_OstrelGAS::Configuration, true);
    w->PageControl_OstrelGAS->setTabEnabled(TForm_OstrelGAS::Calibration, true);
    if (acb)
        for (QPushButton* b : acb->Button_ACB_SCR_Step)
            if (b) {
                const QSignalBlocker quiet(b);
                b->setChecked(false);
            }
    const std::pair<const char*, QWidget*> kept_off[] = {
        {"UpDown_ACB_Compar_Range", acb ? acb->UpDown_ACB_Compar_Range : nullptr},
        {"GroupBox_Lambda_function", acb ? acb->GroupBox_Lambda_function : nullptr},
        {"RadioButton_ACB_Lambda", acb ? acb->RadioButton_ACB_Lambda : nullptr},
        {"Label_ACB_with_Lambda", acb ? acb->Label_ACB_with_Lambda : nullptr},
        {"RadioButton_ACB_not_Lambda", acb ? acb->RadioButton_ACB_not_Lambda : nullptr},
        {"Label_ACB_not_Lambda", acb ? acb->Label_ACB_not_Lambda : nullptr},
        {"Label_ACB_Lambda_Diagram", acb ? acb->Label_ACB_Lambda_Diagram : nullptr},
    };
    for (const auto& [name, c] : kept_off)
        enable(name, c, false);
    calibration::ACB_Script_Editor_Enable(false);
    configuration::Controls_Changed();
}

void Wire_Adjustment()
{
    Connect(comm::link_events(), &comm::Link_Events::Factors_Decoded, calibration::ADJ_Show_Factors);
    Connect(tools::tools_events(), &tools::Tools_Events::ADJ_Controls_Restored, ADJ_Enable_Page_Controls);
}

void Wire_Tools()
{
    // The event sounds: their keys and defaults in the settings file, and event 13 from the
    // short-pulse check (the check itself looks at Sound_ON).
    shell::Shell_Events& settings_file = shell::shell_events();
    Connect(settings_file, &shell::Shell_Events::Settings_Defaulted, monitoring::Sound_Defaults);
    Connect(settings_file, &shell::Shell_Events::Settings_Loading, monitoring::Load_Sound_Settings);
    Connect(settings_file, &shell::Shell_Events::Settings_Saving, monitoring::Save_Sound_Settings);
    Connect(comm::link_events(), &comm::Link_Events::Short_Pulse_Sounded, [] { monitoring::Sound_Event(13); });
    Connect(comm::link_events(), &comm::Link_Events::Short_Pulse_Sound_Rearmed,
            [] { monitoring::Sound_Event_Table()[13].Latch = 0; });
    // The pages' part of every live pass, at its steps: the windows take their places; the places
    // that ask the main window (program layer) are taken here.
    monitoring::Live_Pass_Take_Turn();
    monitoring::Take_Live_Places();
    monitoring::Take_Live_Place(monitoring::Live_Place::Processor_Clock, [] {
        Show_Clock_Texts(monitoring::Clock_Texts_For(comm::live_decoder().Reply_Bytes[4], comm::view().Firmware_Version));
    });
    monitoring::Take_Live_Place(monitoring::Live_Place::Configuration_Page, [] {
        if (Main_Page_Shown(TForm_OstrelGAS::Configuration))
            monitoring::Show_Configuration_Live_Values();
    });
    monitoring::Take_Live_Place(monitoring::Live_Place::Adjustment_Samples, [] {
        if (Adjustment_Sub_Page_Shown())
            calibration::ADJ_Live_Sample_Texts();
    });
    monitoring::Take_Live_Place(monitoring::Live_Place::New_Car_Wizard, [] {
        if (const TForm_OstrelGAS* w = TForm_OstrelGAS::Instance(); w && !w->isEnabled() && configuration::TForm_OG_Input::Instance())
            configuration::TForm_OG_Input::Instance()->Steps.Show_Engine_Speed(comm::live_decoder().Values.Live_RPM);
    });
    monitoring::Lambda_Trends_Take_Turn();
    // The sweep steps first, then the prescaler search; each runs only while its flag is set.
    calibration::RPM_Sweep_Take_Turn();
    calibration::RPM_Scaler_Take_Turn();
    monitoring::Jets_Bar_Take_Turn();

    // The configuration page's logic behind both protocols' transfers.
    comm::Link_Events& events = comm::link_events();
    Connect(events, &comm::Link_Events::Config_Decoded, configuration::Show_CFG);
    Connect(events, &comm::Link_Events::Config_Errors_Pending, configuration::Transmit_Corrected_CFG);
    comm::block_state().Hooks.Timer_Transmit_Now_Running = configuration::Timer_Transmit_Now_Running;
    Connect(events, &comm::Link_Events::Transmit_Progress, [](int step, int max) { configuration::Show_Transmit_Progress(step, max); });
    Connect(events, &comm::Link_Events::Write_Run_Complete, [] {
        configuration::Transmit_Run_Complete();
        calibration::ACB_Write_Ended();
    });
    Connect(events, &comm::Link_Events::Car_File_Changed, configuration::Show_Car_File_State);

    comm::List_Hooks& l = comm::list_state().Hooks;
    l.GP_TempVap_Label_Enabled = configuration::GP_TempVap_Label_Enabled;
    l.Inject_Auto_Label_Enabled = configuration::Inject_Auto_Label_Enabled;
    l.GP_RPM_Petrol_Idle_Enabled = configuration::GP_RPM_Petrol_Idle_Enabled;
    l.Service_Time_Block_Option = configuration::Service_Time_Block_Option;
    l.Limit_Influence = configuration::Limit_Influence;
    // The RPM-dependence map's transfer steps, and its operating cell after every reply.
    calibration::Depend_Take_Turn();
    l.Depend_Action = calibration::Depend_Transfer_Action;
    l.Depend_Complete = calibration::Depend_Transfer_Complete;
    l.Depend_Begin_Write = calibration::Depend_Begin_Write;

    // Editor enabling: the temperature table switches the vaporizer editor, a service-time read
    // shows the group, a new injector count rebuilds the General page's panels.
    Connect(comm::link_events(), &comm::Link_Events::Vaporizer_Temp_Enabled, configuration::Enable_Vaporizer_Temp);
    Connect(events, &comm::Link_Events::Service_Time_Decoded, configuration::Show_Service_Time);
    // The car number the controller reports, in both generations; an open new-car wizard shows
    // the car it names, so that its number and file state are those its step save writes.
    Connect(events, &comm::Link_Events::Car_Number_Decoded, [] {
        configuration::Car_Number_From_Reply();
        if (configuration::TForm_OG_Input::Instance())
            configuration::TForm_OG_Input::Instance()->Input_Car_Number_Read();
    });

    // The calibration map: the chart after a map reply, the emptied gas layer's sound, the map
    // write after a configuration write, and the shown layers of the newer generation's programs.
    Connect(events, &comm::Link_Events::Map_Decoded, calibration::CLB_Map_Decoded);
    Connect(events, &comm::Link_Events::Gas_Layer_Decoded, calibration::CLB_MAP_Sound);
    Connect(events, &comm::Link_Events::Map_Write_Due, calibration::CLB_Transmit_Map);

    // The device password: the feature decides whether the connect program reads the block; the
    // block's frames and what a read unlocks.
    l.Password_Check_Enabled = comm::Password_Check_Enabled;
    l.Write_Device_Password = comm::Write_Device_Password;
    l.Read_Device_Password = comm::Read_Device_Password;
    Connect(events, &comm::Link_Events::Device_Password_Written, comm::Remember_Device_Password);
    Connect(events, &comm::Link_Events::Device_Password_Read, comm::Decode_Device_Password);
}

// The windows' receivers of the link's events, recorded with the wiring's other connections.
template <typename Signal, typename F>
void On_Link_Event(Signal signal, F&& f)
{
    Connect(comm::link_events(), signal, std::forward<F>(f));
}

// The main window, the pages and the small windows, when they exist.
template <typename F>
void On_Main_Window(F&& f)
{
    if (TForm_OstrelGAS* w = TForm_OstrelGAS::Instance())
        f(*w);
}

// The firmware loader: shown by request 22's program, by Open_Loader on the older protocol and by
// the About page; it disables the main window while it owns the port and is told when the link
// quality runs out.
bool Loader_Shows_Quality()
{
    const TForm_OstrelGAS* w = TForm_OstrelGAS::Instance();
    return firmware::TForm_Loader::Instance() && firmware::TForm_Loader::Instance()->Loader_Shown_Flag && (!w || !w->isEnabled());
}

void Wire_Loader_Window()
{
    const auto show = [] {
        if (firmware::TForm_Loader::Instance())
            firmware::TForm_Loader::Instance()->show();
    };
    Connect(tools::tools_events(), &tools::Tools_Events::Loader_Form_Asked, show);
    On_Link_Event(&comm::Link_Events::Loader_Asked, show);
    firmware::Loader_Window_Hooks& lw = firmware::loader_window_hooks();
    lw.Set_Main_Window_Enabled = [](bool on) { On_Main_Window([on](TForm_OstrelGAS& w) { w.setEnabled(on); }); };
    lw.Restore_Main_Form_Style = [] {
        On_Main_Window([](TForm_OstrelGAS& w) { shell::Set_Stay_On_Top(&w, shell::Settings().Form_Style != 0); });
    };
}

// What the link leaves to the main window after a reply: closing after a version error.
void Wire_Link_Window_Ends()
{
    On_Link_Event(&comm::Link_Events::Close_Main_Window, [] { On_Main_Window([](TForm_OstrelGAS& w) { w.close(); }); });
}

template <typename F>
void On_Settings_Page(F&& f)
{
    if (TabSheet_Settings* p = TabSheet_Settings::Instance())
        f(*p);
}

// The General page: its rows, its part of every live pass, its gas buttons for both protocols.
void Wire_General_Page()
{
    On_Link_Event(&comm::Link_Events::Gas_Fors_Buttons_Enabled, [](bool on) {
        On_General_Page([on](monitoring::TabSheet_General& p) { p.Enable_Gas_Fors_Buttons(on); });
    });
    // The short-pulse warning leaves the status list when the page's Timer_Short_Pulse runs out.
    comm::Short_Pulse_Class& pulse = comm::Short_Pulse();
    pulse.Timer_Running = [] {
        const monitoring::TabSheet_General* p = monitoring::TabSheet_General::Instance();
        return p && p->Timer_Short_Pulse.isActive();
    };
    pulse.Timer_Start = [] { On_General_Page([](monitoring::TabSheet_General& p) { p.Timer_Short_Pulse.start(); }); };
    pulse.Timer_Stop = [] { On_General_Page([](monitoring::TabSheet_General& p) { p.Timer_Short_Pulse.stop(); }); };
}

// The Oscilloscope page: its part of every reply, the language redraw.
void Wire_Oscilloscope_Page()
{
    monitoring::TabSheet_Oscilloscope::Take_Reply_Turn();
}

// The port search: the link asks for the next port and reports lost ports; the search shows its
// window and the main window's port state.
void Wire_Port_Search()
{
    comm::Port_Search& search = comm::Port_Search_Instance();
    On_Link_Event(&comm::Link_Events::Try_Next_Port, [] { comm::Port_Search_Instance().Try_Next_Port(); });
    On_Link_Event(&comm::Link_Events::Port_Search_Continue, [] { comm::Port_Search_Instance().Port_Search_Continue(); });
    On_Link_Event(&comm::Link_Events::Search_Ports, [] { comm::Port_Search_Instance().Search_Ports(); });
    Connect(search, &comm::Port_Search::Window_Asked, [] {
        if (comm::TForm_Port::Instance()) {
            comm::TForm_Port::Instance()->Bind(&comm::Port_Search_Instance());
            comm::TForm_Port::Instance()->show();
        }
    });
    Connect(search, &comm::Port_Search::View_Changed, [] {
        if (comm::TForm_Port::Instance() && comm::TForm_Port::Instance()->isVisible())
            comm::TForm_Port::Instance()->Show_View();
    });
    Connect(search, &comm::Port_Search::No_Port, [] {
        On_Main_Window([](TForm_OstrelGAS& w) {
            w.Show_Port_Status(shell::Translate_Once("No_port"), 55);
            w.Button_Select_ComPort->show();
            w.Panel_ProtokolStatus->hide();
        });
        On_Settings_Page([](TabSheet_Settings& p) {
            p.Edit_Port_Name->clear();
            p.Button_Setup_Port->setEnabled(false);
        });
    });
    Connect(search, &comm::Port_Search::Port_Name_Shown, [](const std::string& name) {
        On_Settings_Page([&](TabSheet_Settings& p) { p.Edit_Port_Name->setText(QString::fromStdString(name)); });
    });
    Connect(search, &comm::Port_Search::Port_Status_Cleared, [] {
        On_Main_Window([](TForm_OstrelGAS& w) { w.Label_PortStatus->clear(); });
        On_Settings_Page([](TabSheet_Settings& p) { p.Edit_Port_Name->clear(); });
    });
    Connect(search, &comm::Port_Search::Setup_Port_Enabled, [](bool on) {
        On_Settings_Page([on](TabSheet_Settings& p) { p.Button_Setup_Port->setEnabled(on); });
    });
}

// The calibration chart shows in the page's Image_CLB, drawn at the size it was designed with.
void Wire_Calibration_Chart()
{
    calibration::Chart_Hooks& chart = calibration::chart_hooks();
    Connect(tools::tools_events(), &tools::Tools_Events::Chart_Drawn, [](const QImage& image) {
        if (calibration::CLB_Chart* c = calibration::CLB_Chart::Instance())
            c->Set_Picture(image);
    });
    chart.Chart_Size = [] {
        const calibration::CLB_Chart* c = calibration::CLB_Chart::Instance();
        if (!c)
            return QSize();
        const QVariant designed = c->property("drovan_designed_rect");
        return designed.isValid() ? designed.toRect().size() : c->size();
    };
}

// The Settings page's Setup button: the port settings dialog on the main window's port, then the
// chosen port stored and shown.
void Wire_Port_Setup()
{
    On_Link_Event(&comm::Link_Events::Port_Setup_Asked, [] {
        comm::Link* link = comm::Link::Active();
        if (!link)
            return;
        comm::Port_Setup_View view;
        view.Show_Edit_Port_Name = [](const std::string& name) {
            On_Settings_Page([&](TabSheet_Settings& p) { p.Edit_Port_Name->setText(QString::fromStdString(name)); });
        };
        view.Show_Port_Status_Text = [](const std::string& name) {
            On_Main_Window([&](TForm_OstrelGAS& w) { w.Label_PortStatus->setText(shell::Decode_Text(name)); });
        };
        comm::Setup_Port_Click(link->ComPort, comm::Port_Search_Instance(), view, TForm_OstrelGAS::Instance());
    });
}

// The map's points edited on the chart with the mouse and the keys.
void Wire_Chart_Edit() { calibration::Connect_Chart_Edit(); }

// Map control on the Calibration page: where its message boxes go.
void Wire_Map_Control()
{
    calibration::mc_page_hooks().Page_Geometry = [] {
        calibration::TabSheet_Calibration* p = calibration::TabSheet_Calibration::Instance();
        return p ? p->Map_Ctrl_Geometry() : calibration::MC_Page_Geometry{};
    };
}

// The AutoCalibration page's start button on the main window; nullptr without them.
QAbstractButton* ACB_Start_Button()
{
    const TForm_OstrelGAS* w = TForm_OstrelGAS::Instance();
    return w && w->TabSheet_AutoCalibration ? w->TabSheet_AutoCalibration->Button_ACB_StartStop : nullptr;
}

// The auto-calibration run: the tick after every reply, the ends of the writes, the wizard's start,
// and what the run asks of the main window and the General page; the AutoCalibration and
// Calibration pages listen to the run themselves.
void Wire_Auto_Calibration_Run()
{
    calibration::ACB_Take_Turn();
    shell::ACB_Order_Check() = calibration::ACB_Order_Refusal;
    // The older protocol: its identification gives the page back, a cut-off write ends the wait.
    On_Link_Event(&comm::Link_Events::ACB_Enable, calibration::ACB_Controller_Identified);
    On_Link_Event(&comm::Link_Events::Write_Run_Interrupted, calibration::ACB_Write_Interrupted);
    // The newer protocol's end of a write: the status panel as it was and the run's wait (the
    // link then restarts the cut-off window).
    On_Link_Event(&comm::Link_Events::End_Of_Write, [] {
        configuration::Ctl("Panel_ErrorStatus").Visible = configuration::transfer_state().Status_Shown_Flag != 0;
        configuration::Controls_Changed();
        calibration::ACB_Write_Ended();
    });
    calibration::ACB_View_Hooks& v = calibration::acb_view_hooks();
    v.Sub_Page = [] {
        const TForm_OstrelGAS* w = TForm_OstrelGAS::Instance();
        return w ? w->TabSheet_AutoCalibration->PageControl_ACB->currentIndex() : 0;
    };
    v.Start_Button_Is_Down = [] {
        const QAbstractButton* b = ACB_Start_Button();
        return b ? b->isChecked() : comm::block_state().ACB_Running != 0;
    };
    Connect(tools::tools_events(), &tools::Tools_Events::ACB_Gas_Fors_Down, [](int cylinder) {
        On_General_Page([cylinder](monitoring::TabSheet_General& p) {
            QPushButton* b = p.Button_Gas_Fors[size_t(cylinder - 1)];
            const QSignalBlocker block(b);
            b->setChecked(true);
        });
    });
    Connect(tools::tools_events(), &tools::Tools_Events::ACB_Calibration_Page_Asked, [] {
        On_Main_Window([](TForm_OstrelGAS& w) { w.PageControl_OstrelGAS->setCurrentIndex(TForm_OstrelGAS::Calibration); });
        shell::Apply_Color_Scheme();
    });
    Connect(tools::tools_events(), &tools::Tools_Events::ACB_Cut_Off_Interval_Set, [](int ms) {
        On_General_Page([ms](monitoring::TabSheet_General& p) { p.Timer_Cut_Off.setInterval(ms); });
    });
    v.Page_Shown = [] {
        const TForm_OstrelGAS* w = TForm_OstrelGAS::Instance();
        return w && w->PageControl_OstrelGAS->currentIndex() == TForm_OstrelGAS::AutoCalibration;
    };
}

// The device password window, and what its state changes in the main window and the Settings page.
void Wire_Password_Window()
{
    tools::Tools_Events& password = tools::tools_events();
    Connect(password, &tools::Tools_Events::Show_Password_Window, [] {
        comm::TForm_PSW* w = comm::TForm_PSW::Instance();
        w->show();
        w->raise();
        w->Refresh();
    });
    // A window not built yet is not open, and shows the fields as they then stand.
    Connect(password, &tools::Tools_Events::Close_Password_Window, [] {
        if (comm::TForm_PSW* w = comm::TForm_PSW::Built())
            w->close();
    });
    Connect(password, &tools::Tools_Events::Password_Fields_Changed, [] {
        if (comm::TForm_PSW* w = comm::TForm_PSW::Built())
            w->Refresh();
    });
    // The clock's end steps the password state on, window or not.
    Connect(password, &tools::Tools_Events::Start_Password_Ok_Timer,
            [] { comm::TForm_PSW::Instance()->Timer_PSW_OK.start(); });
    Connect(password, &tools::Tools_Events::Set_Password_Access, [](bool on) {
        On_Main_Window([on](TForm_OstrelGAS& w) {
            w.PageControl_OstrelGAS->setEnabled(on);
            w.Button_Input->setEnabled(on);
        });
    });
    Connect(password, &tools::Tools_Events::Set_Password_Title, [](const std::string& title) {
        On_Main_Window([&](TForm_OstrelGAS& w) { w.setWindowTitle(shell::Decode_Text(title)); });
    });
    Connect(password, &tools::Tools_Events::Show_General_Page_After_Password, [] {
        On_Main_Window([](TForm_OstrelGAS& w) {
            w.PageControl_OstrelGAS->setCurrentIndex(TForm_OstrelGAS::General);
            w.PageControl_OstrelGASChange();
        });
    });
    Connect(password, &tools::Tools_Events::Check_Password_Box, [](bool on) {
        On_Settings_Page([on](TabSheet_Settings& p) {
            if (QCheckBox* box = p.CheckBox_CheckPassword) {
                const QSignalBlocker block(box);
                box->setChecked(on);
            }
        });
    });
    Connect(password, &tools::Tools_Events::Show_Check_Password_Feature, [](bool on) {
        On_Settings_Page([on](TabSheet_Settings& p) {
            for (QWidget* w : std::initializer_list<QWidget*>{p.Label_checkPassword, p.CheckBox_CheckPassword})
                if (w)
                    w->setEnabled(on);
        });
    });
}

// The lambda corrector window: its settings go into the words before the car file's keys and
// before letter 160 go out, while it is shown; it closes when the controller has no corrector.
void Wire_Lambda_Window()
{
    const auto encode = [] {
        if (calibration::TForm_Lambda* f = calibration::TForm_Lambda::Instance())
            f->Encode_Lambda_Words();
    };
    Connect(configuration::model_events(), &configuration::Model_Events::Lambda_Words_Due, encode);
}

namespace {

// The main window's Timer_Event, while the window exists.
struct Main_Window_Event_Timer : shell::UI_Event_Timer_Seam {
    bool Active() const override
    {
        const TForm_OstrelGAS* w = TForm_OstrelGAS::Instance();
        return w && w->Timer_Event.isActive();
    }
    void Arm(int32_t delay_ms) override
    {
        On_Main_Window([delay_ms](TForm_OstrelGAS& w) {
            w.Timer_Event.setInterval(delay_ms);
            w.Timer_Event.start();
        });
    }
    void Stop() override { On_Main_Window([](TForm_OstrelGAS& w) { w.Timer_Event.stop(); }); }
};

void Wire_UI_Event_Timer()
{
    static Main_Window_Event_Timer timer;
    shell::Set_UI_Event_Timer(&timer);
}

} // namespace

void Wire_Windows()
{
    // A car file chosen on the way of a save: its number on the Configuration page, and with
    // Save_Dir its folder and name on the Settings page.
    Connect(configuration::model_events(), &configuration::Model_Events::Car_File_Named, [] {
        const shell::Settings_Class& s = shell::Settings();
        configuration::Ctl("Edit_Car_Num").Text = shell::Strip_Extension(s.CFG_File_Name);
        if (s.Save_Dir)
            On_Settings_Page([](TabSheet_Settings& p) { p.Show_File_Name(); });
    });
    // The floating indicator windows, kept in the settings.
    Connect(shell::shell_events(), &shell::Shell_Events::Settings_Loading, monitoring::Load_Indicator_Windows);
    Connect(shell::shell_events(), &shell::Shell_Events::Settings_Saving, monitoring::Save_Indicator_Windows);

    // No event sound starts in the first 10 s of a link.
    monitoring::sound_hooks().Access_Running = [] {
        const TForm_OstrelGAS* w = TForm_OstrelGAS::Instance();
        return w && w->Timer_Sound_Access.isActive();
    };
    // The sizes of the trends' and the jets bar's places on whichever page holds them.
    monitoring::Picture_Hooks& pictures = monitoring::picture_hooks();
    pictures.Picture_Size = [](const std::string& image) {
        QSize size;
        On_Main_Window([&](TForm_OstrelGAS& w) { size = widgets::Named_Widget_Size(&w, image); });
        return size;
    };

    // The link's state on the main window's status bar.
    using comm::Link_Events;
    On_Link_Event(&Link_Events::Link_Established, [] {
        On_Main_Window([](TForm_OstrelGAS& w) { w.Link_Established(); });
        On_Settings_Page([](TabSheet_Settings& p) { p.Link_Changed(true); });
    });
    On_Link_Event(&Link_Events::Link_Lost, [] {
        On_Main_Window([](TForm_OstrelGAS& w) { w.Link_Lost(); });
        On_Settings_Page([](TabSheet_Settings& p) { p.Link_Changed(false); });
    });
    // The service view: the link's byte dumps on the About page and its indicators.
    On_Link_Event(&Link_Events::Service_View_Changed, [](int indicator) {
        On_Settings_Page([indicator](TabSheet_Settings& p) { p.Service_View_Changed(indicator); });
    });
    On_Link_Event(&Link_Events::Enable_Link_Controls,
                  [](bool on) { On_Main_Window([on](TForm_OstrelGAS& w) { w.Enable_Link_Controls(on); }); });
    // The watchdog's report also steps an open new-car wizard back.
    On_Link_Event(&Link_Events::Watchdog_Report, [] {
        On_Main_Window([](TForm_OstrelGAS& w) { w.Watchdog_Report(); });
        if (configuration::TForm_OG_Input::Instance())
            configuration::TForm_OG_Input::Instance()->Input_Watchdog_Report();
    });
    On_Link_Event(&Link_Events::Clear_Status_Messages,
                  [] { On_Main_Window([](TForm_OstrelGAS& w) { w.Clear_Status_Messages(); }); });
    On_Link_Event(&Link_Events::Show_Port_Status, [](const std::string& text, int back_slot, int) {
        On_Main_Window([&](TForm_OstrelGAS& w) { w.Show_Port_Status(text, back_slot); });
    });
    On_Link_Event(&Link_Events::Flash_Protokol_Status,
                  [](int slot) { On_Main_Window([slot](TForm_OstrelGAS& w) { w.Flash_Protokol_Status(slot); }); });
    On_Link_Event(&Link_Events::Show_Connect_Status, [](const std::string& text, int back_slot, int) {
        On_Main_Window([&](TForm_OstrelGAS& w) { w.Show_Connect_Status(text, back_slot); });
    });
    On_Link_Event(&Link_Events::Show_Link_Quality, [](int32_t quality, int back_slot, int) {
        On_Main_Window([&](TForm_OstrelGAS& w) { w.Show_Link_Quality(quality, back_slot); });
        if (Loader_Shows_Quality())
            firmware::TForm_Loader::Instance()->Show_Link_Quality(quality, back_slot);
    });
    On_Link_Event(&Link_Events::Link_Quality_Stopped, [] {
        On_Main_Window([](TForm_OstrelGAS& w) { w.Link_Quality_Stopped(); });
        if (Loader_Shows_Quality())
            firmware::TForm_Loader::Instance()->Link_Quality_Stopped();
    });
    Wire_Loader_Window();
    Wire_Link_Window_Ends();

    // The About page: its program and work-hours groups follow identification, its loader and
    // history buttons show the program's windows.
    On_Link_Event(&Link_Events::Show_About_Program, [](bool visible) {
        if (shell::TabSheet_About* p = shell::TabSheet_About::Instance())
            p->GroupBox_About_Program->setVisible(visible);
    });
    On_Link_Event(&Link_Events::Show_Work_Hours, [](bool visible) {
        if (shell::TabSheet_About* p = shell::TabSheet_About::Instance())
            p->GroupBox_About_Work->setVisible(visible);
    });

    // Identification: the main window's state, and the Configuration page's option order.
    comm::Identification_Hooks().Main_Window_Enabled = [] {
        const TForm_OstrelGAS* w = TForm_OstrelGAS::Instance();
        return !w || w->isEnabled();
    };
    // Identification mirrors the page's enabled states into an open new-car wizard again.
    On_Link_Event(&Link_Events::Input_Sync_Enabled, [] {
        if (configuration::TForm_OG_Input::Instance())
            configuration::TForm_OG_Input::Instance()->Input_Sync_Enabled();
    });
    // The protocol-version check: an unknown protocol disables the main window; a known one
    // enables it, unless the new-car wizard holds it disabled.
    On_Link_Event(&Link_Events::Protocol_Version_Checked, [](bool on) {
        if (on && configuration::state().Input_Open_Flag)
            return;
        On_Main_Window([on](TForm_OstrelGAS& w) { w.setEnabled(on); });
    });
    // The controller's features switch the Configuration page's controls and option order.
    On_Link_Event(&Link_Events::Enable_Feature_Controls, [](comm::Feature f, bool on) {
        if (TabSheet_Configuration::Instance())
            comm::Enable_Feature_Controls(f, on);
    });
    On_Link_Event(&Link_Events::Feature_Set_Applied, [](comm::Feature_Set_Kind kind) {
        if (TabSheet_Configuration* page = TabSheet_Configuration::Instance()) {
            comm::Enable_Second_Generation_Controls(kind == comm::Feature_Set_Kind::By_Version);
            page->Feature_Set_Applied(kind);
            configuration::Fill_Yellow_Wire_Modes();
        }
        // The transfer buttons name the model just identified.
        On_Main_Window([](TForm_OstrelGAS& w) {
            shell::Load_Language_File();
            shell::Hint_Transfer_Buttons(&w);
            shell::Release_Language_File();
        });
    });
    // The SL model's view after every identification, and its preheating texts at a language change.
    On_Link_Event(&Link_Events::Apply_SL_Model_View, configuration::Apply_SL_Model_View);
    // The controller's generation caps the injector count the page offers.
    On_Link_Event(&Link_Events::Set_Cylinder_Limit, [](int limit) {
        configuration::Ctl("UpDown_CFG_Inject_Num").Max = limit;
        configuration::Controls_Changed();
    });
    // Editor enabling's pictures on the Configuration page.
    configuration::Enabling_Hooks& enabling = configuration::enabling_hooks();
    configuration::level_hooks().Picture_Size = [](const std::string& image) {
        TabSheet_Configuration* p = TabSheet_Configuration::Instance();
        QWidget* w = p ? p->Control(image) : nullptr;
        return w ? w->size() : QSize();
    };
    enabling.Load_Injector_Picture = [](const std::string& path) {
        TabSheet_Configuration* p = TabSheet_Configuration::Instance();
        return p && p->Load_Injector_Picture(path);
    };

    // The Configuration page's handlers: the RPM, scaler and lambda
    // windows, and the main window's pages for the map grid's function keys.
    tools::Tools_Events& handlers = tools::tools_events();
    Connect(handlers, &tools::Tools_Events::RPM_Form_Asked, [](bool open) {
        if (!calibration::TForm_RPM::Instance())
            return;
        if (open)
            calibration::TForm_RPM::Instance()->show();
        else
            calibration::TForm_RPM::Instance()->close();
    });
    Connect(handlers, &tools::Tools_Events::RPM_Scaler_Form_Asked, [] {
        if (calibration::TForm_RPM_Scaler::Instance())
            calibration::TForm_RPM_Scaler::Instance()->show();
    });
    // The RPM windows: the search centres on the main window and disables it; the sweep disables
    // some of its buttons; the sensitivity window's editors follow the page's.
    calibration::TForm_RPM_Scaler::Main_Window() = []() -> QWidget* { return TForm_OstrelGAS::Instance(); };
    calibration::TForm_RPM::Main_Window() = []() -> QWidget* { return TForm_OstrelGAS::Instance(); };
    Connect(handlers, &tools::Tools_Events::RPM_Form_Follow_Asked, [] {
        if (calibration::TForm_RPM::Instance())
            calibration::TForm_RPM::Instance()->Follow_Configuration();
    });
    Connect(handlers, &tools::Tools_Events::Lambda_Form_Asked, [] {
        TabSheet_Configuration* p = TabSheet_Configuration::Instance();
        if (!calibration::TForm_Lambda::Instance() || !p)
            return;
        calibration::TForm_Lambda::Instance()->show();
        // Beside the options: the main window's corner plus the options panel's place.
        QWidget* main = p->window();
        const QPoint at = p->Panel_CFG_Options->mapTo(main, QPoint(0, 0));
        shell::Place_Window(calibration::TForm_Lambda::Instance(), {main->x() + at.x() + 1, main->y() + at.y() + 55});
    });
    Connect(handlers, &tools::Tools_Events::Main_Page_Asked, [](int page) {
        On_Main_Window([page](TForm_OstrelGAS& w) {
            if (page < w.PageControl_OstrelGAS->count()) {
                w.PageControl_OstrelGAS->setCurrentIndex(page);
                w.PageControl_OstrelGASChange();
            }
        });
    });
    Connect(handlers, &tools::Tools_Events::Main_Shutdown_Asked, [] { On_Main_Window([](TForm_OstrelGAS& w) { w.FormDestroy(); }); });
    // Letter 128 carries bit 7 while either RPM window's start button is down.
    comm::list_state().Hooks.RPM_Button_Down = [] {
        return calibration::rpm_sweep().Start_Down || calibration::rpm_scaler().View.Button_Down;
    };

    // The Configuration page: its type lists, its widgets and its car-file dialogs.
    Connect(configuration::model_events(), &configuration::Model_Events::Type_List_Filled,
            [](const std::string& name, const std::vector<std::string>& items) {
                On_Main_Window([&](TForm_OstrelGAS& w) { w.Fill_Combo(name, items); });
            });
    configuration::CFG_Page_Hooks& page = configuration::Page_Hooks();
    page.Main_Window_Enabled = [] {
        const TabSheet_Configuration* p = TabSheet_Configuration::Instance();
        return !p || p->Main_Window_Enabled();
    };
    configuration::transfer_hooks().Choose_CFG_File = [](bool save, std::string& folder, std::string& file) {
        TabSheet_Configuration* p = TabSheet_Configuration::Instance();
        return p && p->Choose_CFG_File(save, folder, file);
    };
    // "No" to the overwrite question: the same save dialog as the Configuration page's.
    configuration::state().Choose_CFG_Save_File = [](std::string& folder, std::string& file) {
        const auto& choose = configuration::transfer_hooks().Choose_CFG_File;
        return choose && choose(true, folder, file);
    };

    // The new-car start panel and wizard on the main window.
    configuration::Input_Hooks& input = configuration::input_hooks();
    input.Start_AutoCalibration = [] {
        On_Main_Window([](TForm_OstrelGAS& w) {
            w.PageControl_OstrelGAS->setCurrentIndex(TForm_OstrelGAS::AutoCalibration);
            w.TabSheet_AutoCalibration->PageControl_ACB->setCurrentIndex(0);
            w.PageControl_OstrelGASChange();
            if (!configuration::state().Configuration.MonoInject) {
                shell::Load_Language_File();
                calibration::ACB_Set_Start_Button(true);
                calibration::ACB_Start_Stop_Apply();
                shell::Release_Language_File();
            }
        });
    };

    // The settings and the language on the Settings page, the branding on the About page.
    shell::Shell_Events& settings = shell::shell_events();
    using Shell = shell::Shell_Events;
    Connect(settings, &Shell::Service_View_Set,
            [](bool on) { On_Settings_Page([on](TabSheet_Settings& p) { p.Show_Service_View(on); }); });
    Connect(settings, &Shell::Settings_Shown, [] {
        On_Settings_Page([](TabSheet_Settings& p) { p.Show_Settings_Page(); });
        // The tool-tip box's handler runs only when the box changes; a setting equal to the box's
        // first state is applied here.
        On_Main_Window([](TForm_OstrelGAS& w) { shell::Apply_Show_Hint(&w); });
    });
    Connect(settings, &Shell::Language_Chosen,
            [] { On_Settings_Page([](TabSheet_Settings& p) { p.Show_Language_Box(); }); });
    Connect(settings, &Shell::Settings_Shown_After_Language,
            [] { On_Settings_Page([](TabSheet_Settings& p) { p.Show_Settings_Rest(); }); });
    Connect(settings, &Shell::Settings_File_Known,
            [](bool on) { On_Settings_Page([on](TabSheet_Settings& p) { p.Enable_INI_Load(on); }); });
    Connect(settings, &Shell::Skin_Names_Listed, [](const std::vector<std::string>& names) {
        On_Settings_Page([&](TabSheet_Settings& p) { p.Show_Skin_List(names); });
    });
    Connect(settings, &Shell::Settings_Applied,
            [] { On_Settings_Page([](TabSheet_Settings& p) { p.Show_Skin_Choice(); }); });
    // A language change lays the option list out again in the order last chosen.
    Connect(settings, &Shell::Language_Settings_Applied, [] {
        if (TabSheet_Configuration* p = TabSheet_Configuration::Instance())
            p->Layout_CFG_Options();
    });
    // Then the new captions get fonts that fit their boxes, as at a start in that language.
    Connect(settings, &Shell::Language_Settings_Applied,
            [] { On_Main_Window([](TForm_OstrelGAS& w) { w.Fit_Fonts_To_Captions(); }); });
    Connect(settings, &Shell::Settings_Changes_Marked, [](bool priority_changed, bool delay_changed) {
        On_Settings_Page([=](TabSheet_Settings& p) { p.Mark_Changes(priority_changed, delay_changed); });
    });
    Connect(settings, &Shell::Branding_Changed, [] {
        if (shell::TabSheet_About* p = shell::TabSheet_About::Instance())
            p->Show_Branding();
    });
    // Without the page the stored priority stands.
    shell::Settings_View_Hooks& v = shell::Settings_View();
    v.Priority_Text = [] {
        const TabSheet_Settings* p = TabSheet_Settings::Instance();
        return p ? p->Priority_Text() : shell::Settings().Priority;
    };
    v.Window_Position = [](int32_t& top, int32_t& left) {
        On_Settings_Page([&](TabSheet_Settings& p) { p.Window_Position(top, left); });
    };
    v.Active_Page = [] {
        const TabSheet_Settings* p = TabSheet_Settings::Instance();
        return p ? p->Active_Page() : shell::state().Active_Page;
    };

    Wire_Oscilloscope_Page();
    // A language applied: the English-menu box, the main window's captions, the script list and
    // the SL model's preheating texts. The English menu: its captions and the hints, then the
    // oscilloscope's scale words and the script list.
    shell::Shell_Events& lang = shell::shell_events();
    Connect(lang, &shell::Shell_Events::English_Menu_Offered, [](bool visible) {
        On_Settings_Page([visible](TabSheet_Settings& p) { p.Show_English_Menu_Box(visible); });
    });
    Connect(lang, &shell::Shell_Events::Language_Loaded, [] { shell::Caption_Main_Window(TForm_OstrelGAS::Instance()); });
    Connect(lang, &shell::Shell_Events::Language_Applied, calibration::ACB_Fill_Script_List);
    Connect(lang, &shell::Shell_Events::Language_Applied, configuration::Show_SL_Preheating);
    Connect(lang, &shell::Shell_Events::English_Menu_Loaded, [](const shell::English_Menu_Captions& captions) {
        On_Settings_Page([&](TabSheet_Settings& p) { p.Show_English_Menu_Captions(captions); });
    });
    Connect(lang, &shell::Shell_Events::English_Menu_Loaded,
            [] { On_Main_Window([](TForm_OstrelGAS& w) { shell::Hint_Main_Window(&w); }); });
    Connect(lang, &shell::Shell_Events::English_Menu_Applied,
            [] { On_OSC_Page([](monitoring::TabSheet_Oscilloscope& p) { p.Redraw_Oscilloscope(); }); });
    Connect(lang, &shell::Shell_Events::English_Menu_Applied, calibration::ACB_Fill_Script_List);

    // The transmission error window and the message window.
    Connect(comm::link_events(), &comm::Link_Events::Error_Log_Opened,
            [] { comm::TForm_OG_Error::Instance()->Show_Log(); });
    Connect(comm::link_events(), &comm::Link_Events::Error_Log_Changed, [] {
        // A window not built yet shows the log as it then stands.
        if (comm::TForm_OG_Error* w = comm::TForm_OG_Error::Built())
            w->Refresh();
    });
    Connect(shell::shell_events(), &shell::Shell_Events::Message_Requested, [] {
        if (shell::TForm_MSG* w = shell::TForm_MSG::Instance())
            w->Request_Show();
    });

    // Delayed UI events on the main window's Timer_Event, and the skin steps they run.
    Wire_UI_Event_Timer();
    shell::Shell_Events& steps = shell::shell_events();
    Connect(steps, &shell::Shell_Events::Skin_Start_Posted, shell::Skin_Start_Prepare);
    Connect(steps, &shell::Shell_Events::Skin_Switch_Posted, shell::Skin_Switch_Prepare);
    Connect(steps, &shell::Shell_Events::Skin_Switch_Due, shell::Skin_Switch_Finish);
    Connect(steps, &shell::Shell_Events::General_Page_Due, [] {
        On_Main_Window([](TForm_OstrelGAS& w) { w.PageControl_OstrelGAS->setCurrentIndex(TForm_OstrelGAS::General); });
    });
    Connect(steps, &shell::Shell_Events::Greeting_Due, [] {
        if (shell::TForm_NY* w = shell::TForm_NY::Instance())
            w->Arm_New_Year_Greeting();
    });
    Connect(steps, &shell::Shell_Events::Group_Box_Captions_Due, shell::Caption_Group_Boxes_Text);
    Connect(steps, &shell::Shell_Events::About_Fields_Due, [] { shell::Caption_About_Program(); });

    // The injection-type detection window: opened by the page's toggle, ticked after every reply
    // while it runs, and told the result when the link's detection program ends.
    Connect(tools::tools_events(), &tools::Tools_Events::Inject_Detect_Form_Asked, [](bool open) {
        configuration::Show_Inject_Detect_Form(configuration::Caller_Main_Window, open);
    });
    configuration::TForm_Inject_Detect::Take_Reply_Turn();
    On_Link_Event(&comm::Link_Events::Inject_Detect_Ended, [] {
        if (configuration::TForm_Inject_Detect::Instance())
            configuration::TForm_Inject_Detect::Instance()->Show_Inject_Detect_Result();
    });

    // The user font and the value displays' sizes on the main window.
    shell::Shell_Events& looks = shell::shell_events();
    Connect(looks, &shell::Shell_Events::Fonts_Changed,
            [] { On_Main_Window([](TForm_OstrelGAS& w) { shell::Apply_Fonts(&w); }); });
    Connect(looks, &shell::Shell_Events::Graph_Fonts_Reset,
            [] { On_Main_Window([](TForm_OstrelGAS& w) { shell::Reset_Graph_Fonts(&w); }); });
    Connect(looks, &shell::Shell_Events::Graph_Text_Size_Changed,
            [] { On_Main_Window([](TForm_OstrelGAS& w) { shell::Apply_Graph_Text_Size(&w); }); });
    // The colour scheme over the main window; the Settings page's editors without a default.
    Connect(looks, &shell::Shell_Events::Color_Scheme_Changed,
            [] { On_Main_Window([](TForm_OstrelGAS& w) { shell::Apply_Color_Scheme_To(&w); }); });
    Connect(looks, &shell::Shell_Events::Mark_Colors_Cached,
            [] { On_Settings_Page([](TabSheet_Settings& p) { p.Paint_No_Default_Editors(); }); });

    Wire_General_Page();
    Wire_Calibration_Chart();
    Wire_Chart_Edit();
    Wire_Map_Control();
    Wire_Auto_Calibration_Run();
    Wire_Lambda_Window();

    if (shell::Status_Messages)
        Wire_Status_List(*shell::Status_Messages);
    Wire_Port_Search();
    Wire_Port_Setup();
    Wire_Adjustment();
    Wire_Password_Window();
}

// The page logic's notifications to the windows' free functions.
void Connect_Tools_Events()
{
    tools::Tools_Events& e = tools::tools_events();
    Connect(e, &tools::Tools_Events::SL_View_Applied, configuration::Apply_SL_View_Pages);
    Connect(e, &tools::Tools_Events::SL_Preheating_Texts, configuration::Show_SL_Preheating_Texts);
    // The work-mode label and the automat blink's timer on the main window; the map layer on
    // the Calibration page while its map button is down.
    Connect(e, &tools::Tools_Events::Work_Label_Changed,
        [](const std::string& text, int back_slot, int font_slot) {
        On_Main_Window([&](TForm_OstrelGAS& w) {
            QLabel* label = w.TabSheet_General ? w.TabSheet_General->Work_Mode_Label() : nullptr;
            if (!label)
                return;
            label->setAutoFillBackground(true);
            label->setText(shell::Decode_Text(text));
            // Through the label's own sheet as well: under a skin the colour scheme put the last
            // state's colours there, and they would win over the palette until the next scheme.
            shell::Paint_Status_Colors(label, shell::Scheme_Color(back_slot), shell::Scheme_Color(font_slot));
        });
    });
    Connect(e, &tools::Tools_Events::Automat_Blink_Changed, [](bool on) {
        On_Main_Window([on](TForm_OstrelGAS& w) {
            if (monitoring::TabSheet_General* p = w.TabSheet_General)
                on ? p->Timer_Led_Automat.start() : p->Timer_Led_Automat.stop();
        });
    });
    // The lambda panels follow the configuration's lambda sensor, on whichever page holds them.
    Connect(e, &tools::Tools_Events::Lambda_Sensor_Changed, [](bool on) {
        auto show = [on](std::initializer_list<QWidget*> panels) {
            for (QWidget* w : panels)
                if (w)
                    w->setVisible(on);
        };
        auto general = [&show](monitoring::TabSheet_General* p) {
            if (p)
                show({p->Panel_GEN_Lambda_OSC, p->Lambda_Frame});
        };
        if (TForm_OstrelGAS* w = TForm_OstrelGAS::Instance()) {
            general(w->TabSheet_General);
            if (w->TabSheet_Calibration)
                show({w->TabSheet_Calibration->Panel_CLB_Lambda_Panel});
            if (calibration::TabSheet_AutoCalibration* acb = w->TabSheet_AutoCalibration)
                show({acb->Image_ACB_Lambda, acb->Label_ACB_Lambda, acb->Panel_ACB_Lambda});
        } else {
            general(monitoring::TabSheet_General::Instance());
        }
    });
    // The trends' and the jets bar's pictures on whichever page holds their place.
    Connect(e, &tools::Tools_Events::Monitor_Picture_Drawn,
        [](const std::string& image, const QImage& picture) {
        On_Main_Window([&](TForm_OstrelGAS& w) { widgets::Show_Named_Picture(&w, image, picture); });
    });
    Connect(e, &tools::Tools_Events::Jets_Panel_Shown, [](bool visible) {
        On_Main_Window([visible](TForm_OstrelGAS& w) {
            if (QWidget* panel = w.TabSheet_General ? w.TabSheet_General->Panel_GEN_Jets : nullptr)
                panel->setVisible(visible);
        });
    });
    Connect(e, &tools::Tools_Events::Map_Top_Layer_Changed, [](int layer) {
        On_Main_Window([layer](TForm_OstrelGAS& w) {
            calibration::TabSheet_Calibration* p = w.TabSheet_Calibration;
            QAbstractButton* map = p ? p->Button_CLB_Mapa : nullptr;
            QAbstractButton* radio = p ? p->Top_Layer_Button(layer) : nullptr;
            if (map && radio && map->isChecked())
                radio->setChecked(true);
        });
    });
}

} // namespace

void Wire_Program()
{
    Drop_Wired_Connections();
    Wire_Core();
    Wire_Model();
    Wire_Link();
    Wire_Tools();
    Wire_Windows();
    Connect_Tools_Events();
}

namespace {

// The main window's status panel, while the window exists.
struct Main_Window_Status_Panel : shell::Status_Panel_Seam {
    void Show(int slot, const std::string& text) override
    {
        On_Main_Window([&](TForm_OstrelGAS& w) { w.Status_Panel_Show(slot, text); });
    }
    void Hide() override { On_Main_Window([](TForm_OstrelGAS& w) { w.Status_Panel_Hide(); }); }
    void Timer_On() override { On_Main_Window([](TForm_OstrelGAS& w) { w.Status_Timer_On(); }); }
    void Timer_Off() override { On_Main_Window([](TForm_OstrelGAS& w) { w.Status_Timer_Off(); }); }
};

} // namespace

void Wire_Status_List(shell::OstrelMSG_Class& list)
{
    static Main_Window_Status_Panel panel;
    list.Panel = &panel;
}

} // namespace program
