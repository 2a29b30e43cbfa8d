// Every hook of the program, bound once, read top to bottom in start-up order: the core services
// first, then the model, the link, the page logic and last the windows.
#include "program/Wiring.h"

#include "core/Core_Hooks.h"
#include "link/Link_State.h"
#include "model/CFG_Limits.h"
#include "model/Parameter_Table.h"
#include "tools/CFG_Editors.h"
#include "tools/CFG_Show.h"
#include "tools/Firmware_Services.h"

namespace program {

namespace {

void Wire_Core()
{
    shell::Core_Hooks& h = shell::hooks();
    h.Link_Up = [] { return comm::state().Link_Up_Flag != 0; };
    h.Open_Loader = [] { firmware::Open_Loader(); };
    h.Close_After_Reply = [] { comm::state().Close_After_Reply_Flag = 1; };
}

// What the parameter table reads of the identified controller.
configuration::Controller_Facts Controller_Facts()
{
    const comm::State& l = comm::state();
    return {.Firmware_Version = l.Firmware_Version,
            .Power_Input = l.Power_Input_Flag != 0,
            .Cap_Map_Save = l.Cap_Map_Save != 0,
            .Pressure_Factor = l.Pressure_Factor};
}

void Wire_Model()
{
    configuration::Parameter_Table_Hooks().Controller = Controller_Facts;
    configuration::Limits_Hooks& limits = configuration::Limits_Page_Hooks();
    limits.Editor = configuration::Editor_Range_Of;
    limits.Set_Editor_Range = configuration::Set_Editor_Range;
    limits.Show_Editor = configuration::Show_Editor;
    limits.Mark_CFG_Changes = configuration::Mark_CFG_Changes;
    limits.Request_Transmit = configuration::CFG_Request_Transmit;
    limits.Show_Level_Type = configuration::Show_Level_Type;
}

void Wire_Link()
{
}

void Wire_Tools()
{
}

void Wire_Windows()
{
}

} // namespace

void Wire_Program()
{
    Wire_Core();
    Wire_Model();
    Wire_Link();
    Wire_Tools();
    Wire_Windows();
}

const std::vector<Waiting_Hook>& Waiting_Hooks()
{
    static const std::vector<Waiting_Hook> waiting = {
    };
    return waiting;
}

} // namespace program
