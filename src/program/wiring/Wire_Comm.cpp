// The link subsystem: what the link takes from the model, the device password, the port search
// and its window, the password and transmission-error windows.
#include "program/wiring/Wire_Subsystems.h"
#include "program/Window_Set.h"

#include "core/Shell_Events.h"
#include "link/Block_Link.h"
#include "link/Comm_Request.h"
#include "link/Link_Services.h"
#include "link/List_Link.h"
#include "model/Model_Events.h"
#include "program/Window_Set.h"
#include "tools/Tools_Events.h"
#include "tools/link/Device_Password.h"
#include "tools/link/Param_Controls.h"
#include "tools/link/Port_Search.h"
#include "windows/link/TForm_OG_Error.h"
#include "windows/link/TForm_PSW.h"
#include "windows/link/TForm_Port.h"
#include "windows/link/TForm_Sim.h"
#include "windows/monitoring/Monitoring_Window_Events.h"
#include "windows/shell/Shell_Window_Events.h"

namespace program {

namespace {

// The link takes the firmware version, the capabilities and the version gates from the model.
void Wire_Comm_Model()
{
    configuration::Model_Events& m = configuration::model_events();
    using Model = configuration::Model_Events;
    Connect(m, &Model::Configuration_Created, comm::Reset_Block_Lengths);
    Connect(m, &Model::Capabilities_Changed, comm::Apply_Capabilities);
    Connect(m, &Model::Firmware_Version_Loaded, comm::Parse_Firmware_Version);
    Connect(m, &Model::Work_Hours_Loaded, comm::Show_Work_Hours);
    Connect(m, &Model::Inject_Auto_Offered, comm::Version_Gate_Inject_Auto);
    Connect(m, &Model::Inject_Auto_Offered, comm::Version_Gate_Inject_Auto_Value);
    Connect(m, &Model::Lambda_Type_Set, comm::Version_Gate_Inject_Correction);
    Connect(m, &Model::Lambda_Type_Set, comm::Gate_Lambda_Corrector_By_Type);
    Connect(m, &Model::Car_File_Saved, [] { comm::Mark_CFG_Unsaved(false); });
    Connect(m, &Model::Depend_Map_Write_Asked, [] { comm::Request_Job(comm::Comm_Request_Write_RPM_Map); });
}

// The port search: the link asks for the next port and reports lost ports; the search shows its
// window.
void Wire_Comm_Port_Search()
{
    comm::Port_Search& search = comm::port_search();
    On_Link_Event(&comm::Link_Events::Try_Next_Port, [] { comm::port_search().Try_Next_Port(); });
    On_Link_Event(&comm::Link_Events::Port_Search_Continue, [] { comm::port_search().Port_Search_Continue(); });
    On_Link_Event(&comm::Link_Events::Search_Ports, [] { comm::port_search().Search_Ports(); });
    Connect(search, &comm::Port_Search::Window_Asked, [] {
        if (comm::TForm_Port* w = Set_Window(&Window_Set::Port)) {
            w->Bind(&comm::port_search());
            w->show();
        }
    });
    Connect(search, &comm::Port_Search::View_Changed, [] {
        if (comm::TForm_Port* w = Set_Window(&Window_Set::Port); w && w->isVisible())
            w->Show_View();
    });
    // A controller that answers ends the search: its window closes before the main window takes
    // the link up.
    On_Link_Event(&comm::Link_Events::Link_Established, [] {
        if (comm::TForm_Port* w = Set_Window(&Window_Set::Port))
            w->close();
    });
}

// The device password window.
void Wire_Comm_Password_Window()
{
    tools::Tools_Events& password = tools::tools_events();
    Connect(password, &tools::Tools_Events::Show_Password_Window, [] {
        comm::TForm_PSW* w = &First_Use_Window<comm::TForm_PSW>::Get();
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
            [] { First_Use_Window<comm::TForm_PSW>::Get().Timer_PSW_OK.start(); });
}

// The simulator window as the Settings page's simulator box asks, while the window exists.
void Wire_Comm_Simulator()
{
    const auto simulator = []() -> comm::TForm_Sim* {
        Window_Set* set = Windows();
        return set ? set->Sim.get() : nullptr;
    };
    using shell::Shell_Window_Events;
    Shell_Window_Events& e = shell::shell_window_events();
    Connect(e, &Shell_Window_Events::Simulator_Close_Asked, [simulator] {
        if (comm::TForm_Sim* sim = simulator())
            sim->close();
    });
    Connect(e, &Shell_Window_Events::Simulator_Show_Asked, [simulator] {
        if (comm::TForm_Sim* sim = simulator())
            sim->show();
    });
    Connect(e, &Shell_Window_Events::Simulator_Reset_Asked, [simulator](const QWidget* main_window) {
        comm::TForm_Sim* sim = simulator();
        if (!sim)
            return;
        sim->Reset_Simulator();
        sim->TrackBar_Sim_RPMChange();
        sim->TrackBar_Sim_T_GasChange();
        sim->TrackBar_Sim_T_VapChange();
        sim->TrackBar_Sim_T_InsideChange();
        sim->TrackBar_Sim_PressVapChange();
        sim->TrackBar_Sim_powerChange();
        sim->TrackBar_Sim_LiambdaChange();
        sim->TrackBar_Sim_PetrolChange();
        shell::Place_Simulator(main_window, sim);
    });
}

// The simulator's vaporizer temperature follows the work state the General page's button moved on.
void Wire_Comm_Simulator_Work_State()
{
    Connect(monitoring::monitoring_window_events(), &monitoring::Monitoring_Window_Events::Work_State_Stepped, [] {
        const Window_Set* set = Windows();
        if (comm::TForm_Sim* sim = set && set->All_Made() ? set->Sim.get() : nullptr)
            sim->TrackBar_Sim_T_VapChange();
    });
}

} // namespace

void Wire_Comm()
{
    Wire_Comm_Model();
    Connect(shell::shell_events(), &shell::Shell_Events::Version_Error_Closed, [] { comm::Close_After_Reply(); });

    // The device password: what a written or read block unlocks.
    comm::Link_Events& events = comm::link_events();
    Connect(events, &comm::Link_Events::Device_Password_Written, comm::Remember_Device_Password);
    Connect(events, &comm::Link_Events::Device_Password_Read, comm::Decode_Device_Password);

    Wire_Comm_Port_Search();
    Wire_Comm_Password_Window();
    Wire_Comm_Simulator();
    Wire_Comm_Simulator_Work_State();

    // The transmission error window.
    Connect(events, &comm::Link_Events::Error_Log_Opened, [] { First_Use_Window<comm::TForm_OG_Error>::Get().Show_Log(); });
    Connect(events, &comm::Link_Events::Error_Log_Changed, [] {
        // A window not built yet shows the log as it then stands.
        if (comm::TForm_OG_Error* w = comm::TForm_OG_Error::Built())
            w->Refresh();
    });
}

} // namespace program
