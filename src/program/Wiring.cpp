// Every hook of the program, bound once, read top to bottom in start-up order: the core services
// first, then the model, the link, the page logic and last the windows.
#include "program/Wiring.h"

#include "core/Core_Hooks.h"
#include "link/Identification.h"
#include "link/Link_State.h"
#include "model/CFG_Limits.h"
#include "model/Model_Hooks.h"
#include "model/Parameter_Table.h"
#include "tools/Calibration_Services.h"
#include "tools/CFG_Editors.h"
#include "tools/CFG_Show.h"
#include "tools/Firmware_Services.h"
#include "tools/Monitoring_Services.h"

namespace program {

namespace {

void Wire_Core()
{
    shell::Core_Hooks& h = shell::hooks();
    h.Link_Up = [] { return comm::state().Link_Up_Flag != 0; };
    h.Open_Loader = [] { firmware::Open_Loader(); };
    h.Close_After_Reply = [] { comm::state().Close_After_Reply_Flag = 1; };
}

// What the model reads of the identified controller.
configuration::Controller_Facts Controller_Facts()
{
    const comm::State& l = comm::state();
    return {.Firmware_Version = l.Firmware_Version,
            .Power_Input = l.Power_Input_Flag != 0,
            .Cap_Map_Save = l.Cap_Map_Save != 0,
            .Pressure_Factor = l.Pressure_Factor,
            .Link_Up = l.Link_Up_Flag != 0,
            .Level_Software = l.Level_Software_Flag != 0,
            .Corrector_Feature = l.Corrector_Feature_Flag != 0,
            .Error_Bits = {l.Controller_Error_Bits[0], l.Controller_Error_Bits[1]}};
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

    configuration::Model_Hooks& m = configuration::hooks();
    m.Show_CFG = configuration::Show_CFG;
    m.Enable_Inject_Auto = configuration::Enable_Inject_Auto;
    m.Enable_Inject_Timing_Editors = configuration::Enable_Inject_Timing_Editors;
    m.Enable_Inject_Num_Editor = configuration::Enable_Inject_Num_Editor;
    m.Show_Inject_Timing = configuration::Show_Inject_Timing;
    m.Set_Inject_Period_Step = [](int32_t step) { configuration::Ctl("UpDown_CFG_Inject_PWM_Freq").Increment = step; };
    m.Apply_Pressure_Sensor = configuration::Apply_Pressure_Sensor;
    m.CLB_Draw_Chart = calibration::CLB_Draw_Chart;
    m.ADJ_Show_Factors = calibration::ADJ_Show_Factors;
    m.Depend_Init_Grid = calibration::Depend_Init_Grid;
    m.Depend_Rebuild_Grid = calibration::Depend_Rebuild_Grid;
    m.Setup_GEN_Jets_Bar = monitoring::Setup_GEN_Jets_Bar;
    m.Draw_GEN_Jets_Bar = monitoring::Draw_GEN_Jets_Bar;
    m.Parse_Firmware_Version = comm::Parse_Firmware_Version;
    m.Show_Work_Hours = comm::Show_Work_Hours;
    m.Apply_Capabilities = comm::Apply_Capabilities;
    m.Version_Gate_Inject_Auto = comm::Version_Gate_Inject_Auto;
    m.Version_Gate_Inject_Auto_Value = comm::Version_Gate_Inject_Auto_Value;
    m.Version_Gate_Inject_Correction = comm::Version_Gate_Inject_Correction;
    m.Reset_Block_Lengths = [] {
        comm::State& l = comm::state();
        l.Live_Block_Length = 36;
        l.Config_Block_Length = 62;
        l.Map_Block_Length = 36;
        l.Table_Block_Length = 32;
    };
    m.Car_File_Saved = [] { comm::state().CFG_Unsaved_Flag = 0; };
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
