#include "windows/monitoring/Live_Status_View.h"

#include "core/OstrelMSG_Class.h"
#include "core/Settings_Class.h"
#include "core/Translate.h"
#include "link/Firmware_Features.h"
#include "link/Link_State.h"
#include "link/List_Link.h"
#include "link/Live_Data.h"
#include "model/Configuration_State.h"
#include "tools/calibration/ACB_Steps.h"
#include "tools/configuration/CFG_Editors.h"
#include "tools/calibration/Calibration_Services.h"
#include "tools/monitoring/Live_Status_Block.h"
#include "tools/monitoring/Sound_Events.h"
#include "windows/monitoring/Monitoring_Window_Events.h"
#include "windows/monitoring/TabSheet_General.h"

namespace monitoring {

namespace {

void Show_Input_Button()
{
    configuration::Control_State& gauge = configuration::Ctl("Gauge_Transmit");
    configuration::Control_State& input = configuration::Ctl("Button_Input");
    if (!gauge.Visible && input.Visible)
        return;
    gauge.Visible = false;
    input.Visible = true;
    configuration::Controls_Changed();
}

void Gas_Fors_Buttons(TabSheet_General* p, bool on)
{
    if (p)
        p->Enable_Gas_Fors_Buttons(on);
}

void Save_Reported()
{
    comm::List_State& l = comm::list_state();
    l.Map_Reread_Flag = 1;
    l.Save_Report_Flag = 1;
    Q_EMIT monitoring_window_events().Status_Save_Reported();
}

void Carry_Out(TabSheet_General* general, const Status_Action& a)
{
    const char* key = Status_Text_Key(Status_Text(a.Arg));
    switch (a.Op) {
    case Status_Op::Add_Message: shell::Add_Status_Message(shell::Color_MSG_Error_BG, Live_Text(key)); break;
    case Status_Op::Remove_Message: shell::Remove_Status_Message(Live_Text(key)); break;
    case Status_Op::Show_Message: shell::Show_Status_Message(shell::Color_MSG_Complete_BG, Live_Text(key)); break;
    case Status_Op::Sound_Event: Sound_Event(a.Arg); break;
    case Status_Op::Gas_Fors_Buttons: Gas_Fors_Buttons(general, a.Arg != 0); break;
    case Status_Op::ACB_Start_Enabled: calibration::ACB_Enable_Start(a.Arg != 0); break;
    case Status_Op::ACB_Stop:
        calibration::ACB_Set_Start_Button(false);
        calibration::ACB_Start_Stop_Apply();
        break;
    case Status_Op::Show_Input_Button: Show_Input_Button(); break;
    case Status_Op::Save_Reported: Save_Reported(); break;
    }
}

} // namespace

void Live_Status_Step(TabSheet_General* general)
{
    if (!shell::Status_Messages)
        return;
    const comm::State& l = comm::view();
    // Bytes past the reply's data block read as 0.
    const size_t end = size_t(l.Live_Block_Length) + 2;
    auto at = [&](size_t i) -> uint8_t { return i < end && i < sizeof l.Receive_Buf ? l.Receive_Buf[i] : 0; };
    Status_Block_Input in;
    in.Kept_Flags = shell::Status_Messages->Status_Flags;
    in.Status_B = at(6);
    in.Byte_16 = at(16);
    in.Link_Up = l.Link_Up_Flag != 0;
    in.Sim_Checked = comm::live_pass_settings().Sim_Checked;
    in.Has_Blow_Off = comm::Has_Blow_Off();
    in.Has_LANOS_Inject = comm::Has_LANOS_Inject();
    in.SL_Model = l.SL_Model_Flag != 0;
    in.Mono_Inject = configuration::state().Configuration.MonoInject != 0;
    in.ACB_Start_Down = calibration::ACB_Start_Down();
    in.Sound_ON = shell::Settings().Sound_ON != 0;
    const Status_Block_Result r = Status_Block(in);
    if (!r.Ran)
        return;
    comm::Set_Engine_Turning(r.Engine_Turning_Flag);
    // The new-car wizard shows the engine's state while it is open.
    Q_EMIT monitoring_window_events().Status_Live_Reply();
    for (const Status_Action& a : r.Actions)
        Carry_Out(general, a);
    shell::Status_Messages->Status_Flags = r.Kept_Flags;
    // The fuel cut-off keeps the gas times while the blow-off valve works.
    comm::live_pass_settings().Blow_Off_Active = (r.Kept_Flags & 0x04) != 0;
}

} // namespace monitoring
