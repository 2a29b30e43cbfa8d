/*
 * Searches for a prescaler, and in full mode also a sensitivity, at which the live engine speed is
 * accepted. Each tick lowers a shared countdown; when it runs out, one step of a state machine
 * sets a value or checks the speed and loads the next wait. The port carries values to and from
 * the configuration, while View collects what the window shows and Changed announces it.
 * RPM_Tick_Setup must have filled the shared waits before a run. A failed or stopped run goes
 * through the steps that set the factory values before it finishes.
 */
#include "tools/calibration/RPM_Scaler_Wizard.h"
#include "tools/monitoring/Reply_Turns.h"

#include "core/Message_Kind.h"
#include "tools/Tools_Layer_State.h"
#include "core/Settings_Class.h"
#include "core/Show_Message.h"
#include "link/Comm_Request.h"
#include "link/Link_State.h"
#include "link/Live_Data.h"
#include "model/Calibration_Run_State.h"
#include "model/Configuration_State.h"
#include "tools/configuration/CFG_Editors.h"
#include "tools/configuration/CFG_Handlers.h"
#include "tools/Tools_Events.h"
#include "tools/link/Param_Controls.h"

#include <algorithm>

namespace calibration {

RPM_Waits RPM_Waits_For(int32_t reply_delay, int32_t delay_compensation, int32_t change_time)
{
    RPM_Waits w;
    // A period of 0 or less (settings edited by hand) would divide by zero or count backwards.
    w.Period = std::max(1, reply_delay + delay_compensation);
    // Waits are counted in ticks, with a floor so that a long period still leaves a few. A period
    // of 100 ms gives 40 and 100 ticks, and a change time of 550 gives 5.
    w.T4000 = std::max(5, 4000 / w.Period);
    w.T10000 = std::max(5, 10000 / w.Period);
    w.Tchange = std::max(3, change_time / w.Period);
    // The change time comes back as whole ticks: 550 at a period of 100 becomes 500.
    w.Change_Time = w.Period * w.Tchange;
    w.Gauge_Max = 3 * w.T4000 + 2 * w.T10000 + 72 * w.Tchange;
    return w;
}

RPM_Waits RPM_Tick_Setup(int32_t change_time)
{
    shell::Settings_Class& s = shell::Settings();
    const RPM_Waits w = RPM_Waits_For(s.Reply_Delay, s.Delay_Compensation, change_time);
    State& st = state();
    // The wizard's steps load their countdowns from these shared fields, so a changed reply delay
    // takes effect only after this has run.
    st.T4000 = w.T4000;
    st.T10000 = w.T10000;
    st.Tchange = w.Tchange;
    // The setting RPM_Change_Time is the fitter's: only his click on the change time stores it.
    return w;
}

std::string RPM_Prescaler_Text(int n)
{
    const auto& list = configuration::state().RPM_Source_List;
    // Entry 0 of the list is not used; a number outside the list still gives a usable text such as
    // "1:5".
    if (n >= 1 && size_t(n) < list.size())
        return list[size_t(n)];
    return "1:" + std::to_string(n);
}

namespace {

class Program_Scaler_Port final : public RPM_Scaler_Port {
public:
    int32_t Live_RPM() override { return comm::live_values().Live_RPM; }
    std::string Set_Prescaler(const std::string& text) override
    {
        // The configuration and its control are both set before the letter is queued and the timer
        // started, so that model and window agree on the value to be sent.
        configuration::state().Configuration.RPM_Source = text;
        configuration::Ctl("ComboBox_CFG_RPM_Source").Text = text;
        // Written as its own letter once Timer_Transmit_Now has run out; the other editors wait.
        comm::Queue_Param_Letter(69);
        comm::Enable_Param_Controls_But_One(69, true, false);
        comm::Timer_Transmit_Now().start();
        if (state().Form_RPM_Open)
            Q_EMIT tools::tools_events().RPM_Form_Follow_Asked();
        configuration::Controls_Changed();
        // The control's text is read back after the refresh, so the wizard shows the same text as
        // the configuration page.
        return configuration::Ctl("ComboBox_CFG_RPM_Source").Text;
    }
    std::string Set_Sensitivity(int32_t v) override
    {
        configuration::state().Configuration.RPM_Sensitiv = v;
        configuration::Show_Editor("RPM_Sensitiv", v);
        comm::Request_Job(comm::Comm_Request_RPM_Sensitivity);
        configuration::Controls_Changed();
        return configuration::Ctl("Edit_CFG_RPM_Sensitiv").Text;
    }
    void Request(uint8_t code) override { comm::Request_Job(code); }
    std::string Prescaler() override { return configuration::state().Configuration.RPM_Source; }
    int32_t Sensitiv() override { return configuration::state().Configuration.RPM_Sensitiv; }
    bool Sweep_Running() override { return state().RPM_Sweep_Flag != 0; }
    void Refuse(const std::string& key) override { shell::Show_Message(shell::Kind_Text_Key, key, 0x000000FF); }
};

std::string Volts_Text(int32_t hundredths) { return configuration::Format_General(hundredths / 100.0); }

} // namespace

RPM_Scaler_Port& program_scaler_port()
{
    static Program_Scaler_Port port;
    return port;
}

// The port is held by pointer and not owned; it must outlive the wizard.
RPM_Scaler_Wizard::RPM_Scaler_Wizard(RPM_Scaler_Port& port) : Port(&port) {}

bool RPM_Scaler_Wizard::Running() const { return state().RPM_Scaler_Flag != 0; }

void RPM_Scaler_Wizard::Changed() { Q_EMIT tools::tools_events().Scaler_Changed(); }

void RPM_Scaler_Wizard::All_Panels(uint32_t color)
{
    View.Panel_Color[Panel_RPM] = color;
    View.Panel_Color[Panel_Scaler] = color;
    View.Panel_Color[Panel_Comments] = color;
    // In short mode the sensitivity is not searched, so its panel keeps the neutral colour
    // Activate gave it.
    if (Full_Mode)
        View.Panel_Color[Panel_Sensitiv] = color;
}

void RPM_Scaler_Wizard::Activate(bool rpm_virtual, bool sensitiv_enabled)
{
    // The sensitivity can only be searched with a real speed signal and its editor enabled;
    // otherwise Short_Step tries prescalers alone.
    Full_Mode = !rpm_virtual && sensitiv_enabled;
    if (!Full_Mode)
        View.Panel_Color[Panel_Sensitiv] = RPM_Color_Btn_Face;
    View.Comment_Key = Full_Mode ? "Label_RPM_Comment_Set_PreStart" : "Label_RPM_Comment_Set_PreStart_S";
    Changed();
}

void RPM_Scaler_Wizard::Show_Values()
{
    View.RPM_Data = std::to_string(Port->Live_RPM());
    View.Scaler_Data = Port->Prescaler();
    View.Sensitiv_Data = Volts_Text(Port->Sensitiv());
    Changed();
}

bool RPM_Scaler_Wizard::Start()
{
    // The sweep counts down the same replies and writes thresholds too: one at a time.
    if (Port->Sweep_Running()) {
        View.Button_Down = false;
        Port->Refuse("Error_RPM_Sweep_Running");
        Changed();
        return false;
    }
    Candidate = 1;
    state().RPM_Scaler_Flag = 1;
    Success = 0;
    Step = 0;
    Row = 0;
    Col = 0;
    // Kept so that the prescaler in use before the run can be named as candidate 0.
    Start_Prescaler = Port->Prescaler();
    Result_Key.clear();
    View.Wait_Shown = true;
    View.Button_Down = true;
    View.Button_Enabled = true;
    View.Button_Key = "Button_RPM_Stop";
    // With a count of 1 the very next tick runs step 0.
    state().RPM_Tick_Count = 1;
    View.Count = 1;
    All_Panels(RPM_Color_Warning);
    Changed();
    return true;
}

void RPM_Scaler_Wizard::Stop()
{
    if (!Running())
        return;
    // Only the next step is redirected here. The current countdown still runs out, then step 7
    // begins setting the factory values and Finish shows the stopped text.
    Step = 7;
    Result_Key = "Label_RPM_Comment_Set_Stopped";
    // An interrupted run found nothing, whatever the row had reached: the end shows it red.
    Success = 0;
    View.Button_Down = false;
    Changed();
}

void RPM_Scaler_Wizard::Close()
{
    // Unlike Stop this ends the run at once: with the flag down, RPM_Scaler_Tick returns before
    // any further step.
    state().RPM_Scaler_Flag = 0;
    View.Wait_Shown = false;
    View.Button_Down = false;
    View.Button_Enabled = true;
    View.Button_Key = "Button_RPM_Start";
    Changed();
}

void RPM_Scaler_Wizard::RPM_Scaler_Tick()
{
    if (!Running())
        return;
    Q_EMIT tools::tools_events().Scaler_Wheel_Step();
    int32_t& count = state().RPM_Tick_Count;
    // The count is shared state that the steps reload themselves. A step that goes on without
    // loading it would let the following step run on the next tick, with no time for the speed to
    // settle.
    --count;
    View.Count = std::max(count, 0);
    if (count <= 0) {
        if (Full_Mode)
            Full_Step();
        else
            Short_Step();
    }
    Changed();
}

void RPM_Scaler_Wizard::Set_Prescaler(const std::string& text)
{
    // The wait is loaded together with the value, so the check that follows sees replies from
    // after the change. A sensitivity gets the longer T10000.
    state().RPM_Tick_Count = state().T4000;
    View.Scaler_Data = Port->Set_Prescaler(text);
    View.Comment_Key = "Label_RPM_Comment_Set_Scaler";
}

void RPM_Scaler_Wizard::Set_Sensitivity(int32_t hundredths)
{
    state().RPM_Tick_Count = state().T10000;
    View.Sensitiv_Data = Port->Set_Sensitivity(hundredths);
    View.Comment_Key = "Label_RPM_Comment_Set_Sensitiv";
}

void RPM_Scaler_Wizard::Idle_Check()
{
    state().RPM_Tick_Count = state().T4000;
    const int32_t rpm = Port->Live_RPM();
    View.RPM_Data = std::to_string(rpm);
    View.Comment_Key = "Label_RPM_Comment_Set_Check";
    // This colour shows only whether the speed is plausible; the calling step decides on
    // acceptance and may recolour panels afterwards.
    All_Panels(rpm >= RPM_Plausible_From && rpm <= RPM_Plausible_To ? RPM_Color_Check : RPM_Color_Warning);
}

void RPM_Scaler_Wizard::Hold_Button()
{
    View.Button_Down = true;
    View.Button_Enabled = false;
}

void RPM_Scaler_Wizard::Short_Step()
{
    switch (Step) {
    case 0:
        // Candidate 0 is the prescaler already set, so the first check follows without writing
        // one.
        Candidate = 0;
        Step = 2;
        Port->Request(comm::Comm_Request_Release_Injectors);
        state().RPM_Tick_Count = state().T4000;
        break;
    case 1:
        Step = 2;
        Set_Prescaler(Candidate == 0 ? Start_Prescaler : RPM_Prescaler_Text(Candidate));
        break;
    case 2: {
        Idle_Check();
        Step = 1;
        const int32_t rpm = Port->Live_RPM();
        if (Accepted(rpm)) {
            Step = 10;
            Reference = rpm;
            Success = 1;
            Result_Key = "Label_RPM_Comment_Set_Good_S";
        } else {
            Success = 0;
            View.Panel_Color[Panel_Scaler] = RPM_Color_Check;
            // After the starting prescaler, entries 1 to 7 are tried in turn. When the seventh
            // fails too, step 7 sets the factory prescaler.
            if (Candidate < 7) {
                ++Candidate;
            } else {
                Step = 7;
                Result_Key = "Label_RPM_Comment_Set_Bad_S";
            }
        }
        break;
    }
    case 7:
        Step = 10;
        Hold_Button();
        Set_Prescaler(RPM_Factory_Prescaler);
        break;
    case 10: Finish(); break;
    default: Finish(); break;
    }
}

void RPM_Scaler_Wizard::Full_Step()
{
    const auto table = [&](int r, int c) {
        return RPM_Scaler_Sensitiv_Table[size_t(std::clamp(r, 1, 4) - 1)][size_t(std::clamp(c, 1, 3) - 1)];
    };
    switch (Step) {
    case 0:
        // The first check measures the values as they stand: step 3 follows directly, with no
        // prescaler or sensitivity written.
        Candidate = 0;
        Step = 3;
        Row = 1;
        Col = 1;
        Port->Request(comm::Comm_Request_Release_Injectors);
        state().RPM_Tick_Count = state().T4000;
        break;
    case 1:
        Step = 2;
        // Success moves one column on with the prescaler kept, straight to a check. Failure opens
        // the next row at column 1 and starts the prescalers again from 1; after row 4 the search
        // has failed.
        if (Success) {
            Step = 3;
            ++Col;
        } else if (Row >= 4) {
            // No value is set on this path, so the wait has to be loaded by hand.
            state().RPM_Tick_Count = state().T4000;
            Result_Key = "Label_RPM_Comment_Set_Bad";
            Step = 7;
        } else {
            ++Row;
            Col = 1;
            Candidate = 1;
        }
        if (Step != 7)
            Set_Sensitivity(table(Row, Col));
        break;
    case 2:
        Step = 3;
        Set_Prescaler(Candidate == 0 ? Start_Prescaler : RPM_Prescaler_Text(Candidate));
        break;
    case 3: {
        Idle_Check();
        // Step 1 is the usual successor, where Success decides between next column and next row;
        // the branches below override it.
        Step = 1;
        const int32_t rpm = Port->Live_RPM();
        if (Accepted(rpm)) {
            View.Panel_Color[Panel_Sensitiv] = RPM_Color_Good;
            // Column 1 fixes the reference speed, and the other two sensitivities of the row must
            // stay within 100 of it: with 850, a reading of 950 passes and 951 fails the row.
            // Passing column 3 ends the search in step 9.
            if (Col == 1) {
                Reference = rpm;
                Success = 1;
            } else if (std::abs(rpm - Reference) > 100) {
                Success = 0;
            } else if (Col >= 3) {
                Step = 9;
            }
            if (Success) {
                const uint32_t c = Col == 1 ? RPM_Color_Steady_1 : Col == 2 ? RPM_Color_Steady_2 : RPM_Color_Good;
                View.Panel_Color[Panel_Scaler] = c;
                View.Panel_Color[Panel_RPM] = c;
            }
        } else {
            Success = 0;
            View.Panel_Color[Panel_Scaler] = RPM_Color_Check;
            // Other prescalers are tried only in column 1. A rejection in a later column means the
            // speed does not hold across the row, so the row is left.
            if (Candidate < 7 && Col == 1) {
                Step = 2;
                ++Candidate;
            }
        }
        break;
    }
    case 7:
        Step = 8;
        // The button stays pressed and disabled while the factory values go out, until Finish
        // releases it.
        Hold_Button();
        Set_Sensitivity(RPM_Factory_Sensitiv);
        break;
    case 8:
        Step = 10;
        Set_Prescaler(RPM_Factory_Prescaler);
        break;
    case 9:
        Step = 10;
        // The run ends on column 3's sensitivity, so the row's first one, which belongs to the
        // reference, is set again.
        Set_Sensitivity(table(Row, 1));
        Result_Key = "Label_RPM_Comment_Set_Good";
        break;
    case 10: Finish(); break;
    default: Finish(); break;
    }
}

void RPM_Scaler_Wizard::Finish()
{
    state().RPM_Scaler_Flag = 0;
    View.Wait_Shown = false;
    View.Button_Enabled = true;
    View.Button_Down = false;
    View.Button_Key = "Button_RPM_Start";
    // The outcome text was chosen earlier, by Stop or by the deciding step. Finish only shows it,
    // and RPM_Scaler_Tick announces the change after the step returns.
    View.Comment_Key = Result_Key;
    All_Panels(Success ? RPM_Color_Good : RPM_Color_Warning);
}

RPM_Scaler_Wizard& rpm_scaler() { return tools::tools_layer().RPM_Scaler; }

void RPM_Scaler_Take_Turn()
{
    monitoring::Take_Reply_Turn(monitoring::Reply_Turn::RPM_Scaler_Tick, [] { rpm_scaler().RPM_Scaler_Tick(); });
}

} // namespace calibration
