/*
 * Steps an auto-calibration or adjustment run through an int-coded program whose numbers stand for
 * actions and conditions, paced by the controller's replies. A start or stop loads a listing into
 * the machine; ACB_Tick then counts the current wait down and, when it reaches 0, lets the machine
 * go on, which comes back here through ACB_Action and ACB_Condition. Between ticks ACB_Live_Sample
 * adds readings to a petrol or a gas sum, and the conditions judge the averages. All of it shares
 * the state behind acb_run(), and the wait table must be computed before a program is loaded, as
 * programs and actions take their waits from it. A step that writes to the controller is resumed
 * by ACB_Write_Ended instead of by a count.
 */
#include "tools/calibration/ACB_Steps.h"
#include "tools/Tools_Layer_State.h"
#include "tools/monitoring/Reply_Turns.h"

#include "core/Message_Kind.h"
#include "core/OstrelMSG_Class.h"
#include "core/Shell_State.h"
#include "core/Settings_Class.h"
#include "core/Shell_Services.h"
#include "core/Show_Message.h"
#include "core/Text_Helpers.h"
#include "core/Translate.h"
#include "link/Block_Sequencer.h"
#include "link/Comm_Request.h"
#include "link/Link_State.h"
#include "link/Live_Data.h"
#include "model/Calibration_Map.h"
#include "model/Calibration_Run_State.h"
#include "model/Car_Config_File.h"
#include "model/Configuration_State.h"
#include "platform/File_System.h"
#include "tools/calibration/ACB_Correction.h"
#include "tools/calibration/ACB_Gauge.h"
#include "core/ACB_Orders.h"
#include "tools/calibration/ADJ_Factors.h"
#include "tools/calibration/ADJ_Run.h"
#include "tools/configuration/CFG_Editors.h"
#include "tools/configuration/CFG_Show.h"
#include "tools/configuration/CFG_Transfer.h"
#include "tools/calibration/CLB_Page_Handlers.h"
#include "tools/calibration/CLB_Draw.h"
#include "tools/Tools_Events.h"
#include "tools/calibration/Calibration_Services.h"

#include <cstdlib>

namespace calibration {

namespace {

ACB_Run_State& R() { return acb_run(); }
ACB_Machine& M() { return acb_run().M; }
configuration::Configuration_Class& Cfg() { return configuration::state().Configuration; }
std::string T(const char* key) { return shell::Translate(key); }

template <typename F, typename... A>
void Call(const F& f, A&&... a)
{
    if (f)
        f(std::forward<A>(a)...);
}

// Page 0 runs the auto-calibration; the run control treats other pages as the adjustment.
int Sub_Page() { return acb_view().Sub_Page; }

// ACB_Tick resumes the program when the count is exactly 0 after its decrement, so ticks must be
// at least 1: a wait of 0 would go to -1 and stay asleep until something loads a new count.
void Wait(int32_t ticks)
{
    M().ACB_Wait_Ticks = ticks;
    M().ACB_Step_Wait = 1;
}

// The link loads ACB_Transmit_Wait when the write has ended (ACB_Write_Ended); until then the
// tick counts below 0.
void Transmission_Wait()
{
    // ACB_Wait_Ticks is deliberately left alone. The program runs when the count has reached 0, so
    // the following ticks take it to -1, -2 and so on, and the test for 0 cannot hit before
    // ACB_Write_Ended copies this value into it.
    R().ACB_Transmit_Wait = R().Ticks.ACB_Default_Ticks;
    M().ACB_Step_Wait = 1;
}

tools::Tools_Events& Events() { return tools::tools_events(); }
void Show() { Q_EMIT Events().ACB_Prompt_Shown(R().ACB_Prompt); }
// Shows a text without storing it, so a counter can be appended to ACB_Prompt again and again
// while the stored prompt stays as it was.
void Show_Text(const std::string& text) { Q_EMIT Events().ACB_Prompt_Shown(text); }
void Colors(ACB_Prompt_Colors c) { Q_EMIT Events().ACB_Prompt_Colors_Set(c); }

void Request(uint8_t code) { comm::Request_Job(code); }

// The map that action 36 puts back. The correction can take it anew in mid-run, so it is not
// always the map from the moment of the start.
void Take_Start_Backup()
{
    const CLB_Map& m = Map();
    R().Start_Backup_Gas = m.CLB_Gas_Points;
    R().Start_Backup_Petrol = m.CLB_Petrol_Points;
}

// Index of the map's last point, not a number of points: the backup arrays hold nine entries, so
// loops run from 0 to Top() inclusive and the clamp keeps them inside.
int Top() { return std::clamp(Map().CLB_Point_Count, 0, 8); }

// The step of a stage (1..6) as an index of the step tables; -1 outside.
int Step_Index(int stage) { return stage >= 1 && stage <= 6 ? stage - 1 : -1; }

// Truncates towards zero. An empty sample also gives 0, which looks like a measured 0;
// ACB_Cond_In_Range therefore checks the counts as well.
int32_t Average(int64_t sum, int32_t count) { return count > 0 ? int32_t(sum / count) : 0; }

// The five first-generation influences, with their editors, then the 13 of the second generation.
struct Influence_Field {
    // A pointer to member, so that saving, clearing and restoring can share one table.
    int32_t configuration::Configuration_Class::*Field;
    // Null where no single editor is refreshed by Show_First_Influences.
    const char* Editor;
};
// The position in this table is also the index in ACB_Saved_Influence. Saving and restoring both
// walk 18 entries, so a change in the number of rows must be made in those loops too.
const Influence_Field Influences[18] = {
    {&configuration::Configuration_Class::Inf_Diff_Press, "Influence_DifferentPressure"},
    {&configuration::Configuration_Class::Inf_Coll_Press, "Influence_CollectorPressure"},
    {&configuration::Configuration_Class::Inf_Coll_Press_Big, "Influence_CollectorPressure_Big"},
    {&configuration::Configuration_Class::Inf_Temp_Gas, "Influence_TempGas"},
    {&configuration::Configuration_Class::Inf_Lambda, "Influence_Lambda"},
    {&configuration::Configuration_Class::Infl_CollPress_S0, nullptr},
    {&configuration::Configuration_Class::Infl_CollPress_S1, nullptr},
    {&configuration::Configuration_Class::Infl_CollPress_S2, nullptr},
    {&configuration::Configuration_Class::Infl_CollPress_S3, nullptr},
    {&configuration::Configuration_Class::Infl_CollPress_B0, nullptr},
    {&configuration::Configuration_Class::Infl_CollPress_B1, nullptr},
    {&configuration::Configuration_Class::Infl_CollPress_B2, nullptr},
    {&configuration::Configuration_Class::Infl_CollPress_B3, nullptr},
    {&configuration::Configuration_Class::Infl_DiffPress_S, nullptr},
    {&configuration::Configuration_Class::Infl_DiffPress_B, nullptr},
    {&configuration::Configuration_Class::Infl_TempGas_S, nullptr},
    {&configuration::Configuration_Class::Infl_TempGas_B, nullptr},
    {&configuration::Configuration_Class::Infl_Lambda, nullptr},
};

void Show_First_Influences()
{
    for (const Influence_Field& f : Influences)
        if (f.Editor)
            configuration::Show_Editor(f.Editor, Cfg().*f.Field);
}

// Connects the machine to this run. The machine argument is ignored because the functions called
// here reach the machine through M(), so this dispatcher fits only the machine held in acb_run().
class Steps_Dispatch final : public ACB_Dispatch {
public:
    bool Action(ACB_Machine&, int32_t op) override { return ACB_Action(op); }
    bool Condition(ACB_Machine&, int32_t base) override { return ACB_Condition(base); }
    void Script_Error(ACB_Machine&, int32_t pc, int32_t value) override { ACB_Script_Error(pc, value); }
    // A program that leaves its cells or never waits ends: through the stop program, which puts
    // back the start map and the influences, unless the stop program itself was running.
    void Program_Fault(ACB_Machine&) override
    {
        Request(comm::Comm_Request_Release_Injectors);
        // Must be read before the button is put up: afterwards ACB_Start_Down() is false and every
        // fault would look like one in the stop program, ending the run without restoring the map.
        const bool stopping = R().ACB_Stop_Requested != 0 || !ACB_Start_Down();
        ACB_Set_Start_Button(false);
        if (stopping)
            ACB_Op_End();
        else
            ACB_Start_Stop_Apply();
    }
};

} // namespace

ACB_Run_State& acb_run() { return tools::tools_layer().ACB_Run; }

void reset_acb_run(bool all)
{
    // Taken out first, as the assignment replaces the whole state, machine included. With all
    // false, a script error that was already reported stays reported and its message does not come
    // up again.
    const uint8_t shown = acb_run().M.ACB_Error_Shown;
    acb_run() = ACB_Run_State{};
    if (!all)
        acb_run().M.ACB_Error_Shown = shown;
}

ACB_View_State& acb_view()
{
    return tools::tools_layer().ACB_View;
}

void ACB_Script_Editor_Enable(bool on) { Q_EMIT tools::tools_events().ACB_Script_Editor_Enabled(on); }

namespace {

// The correction works for this run.
class Program_Correction_Run final : public ACB_Correction_Run {
public:
    int32_t Petrol_Average() override { return R().ACB_Petrol_Average; }
    int32_t Gas_Average() override { return R().ACB_Gas_Average; }
    int64_t Petrol_Sum() override { return R().ACB_Petrol_Sum; }
    int32_t Petrol_Count() override { return R().ACB_Petrol_Count; }
    // Ticks for one more round of the current stage: its pause, its stabilisation and the default
    // wait. With the smallest values this is 3 + 3 + 3 = 9; outside stages 1..6 only the default
    // wait remains.
    int32_t Repeat_Ticks() override
    {
        const int i = Step_Index(R().ACB_Stage);
        const ACB_Tick_Times& t = R().Ticks;
        return (i < 0 ? 0 : t.Stage_Pause[size_t(i)] + t.Stage_Stabil[size_t(i)]) + t.ACB_Default_Ticks;
    }
    std::array<int32_t, 9> Start_Backup_Petrol() override { return R().Start_Backup_Petrol; }
    void Take_Start_Backup() override { calibration::Take_Start_Backup(); }
    // 0 means before the first stage: ACB_Cond_Stages_Done adds one before it picks the step, so
    // the next stage it takes is stage 1.
    void Restart_Stages() override { R().ACB_Stage = 0; }
    void Hold_Sample() override { R().ACB_Sample_Hold = 1; }
    // With show false the text is only stored, and a later Show(), such as action 44, brings it
    // up.
    void Prompt(const std::string& text, bool show) override
    {
        R().ACB_Prompt = text;
        if (show)
            Show();
    }
    void Transmit_Map() override
    {
        CLB_Transmit_Map();
        ACB_Animate_Switch();
        Transmission_Wait();
    }
    void Final_Prompt(const std::string& text) override { R().ACB_Final_Prompt = text; }
};

} // namespace

ACB_Correction_Run& program_correction_run()
{
    // One object can serve all runs because it has no state of its own: its methods go to
    // acb_run() at each call, so a reset of the run needs nothing here.
    static Program_Correction_Run run;
    return run;
}

// ---- helpers ----

void ACB_Set_Petrol_Mode(bool with_switch)
{
    // From here on live readings go to the petrol sum. Without with_switch only this bookkeeping
    // changes and no release of the injectors is requested.
    R().ACB_Petrol_Mode = 1;
    if (with_switch)
        Request(comm::Comm_Request_Release_Injectors);
}

// Marks the cylinders of the current group for gas and sends later readings to the gas sum. The
// group is a string of cylinder digits: "13" sets Gas_Fors_Down[0] and [2] and reports 1 and 3. An
// empty group marks nothing, though the request still goes out if with_switch is set.
void ACB_Set_Gas_Group(bool with_switch)
{
    R().ACB_Petrol_Mode = 0;
    for (char c : R().ACB_Group) {
        // Characters other than 1..8 are skipped, which also keeps the index within the eight
        // flags.
        if (c < '1' || c > '8')
            continue;
        const int d = c - '0';
        comm::block_state().Gas_Fors_Down[d - 1] = 1;
        Q_EMIT Events().ACB_Gas_Fors_Down(d);
    }
    if (with_switch)
        Request(comm::Comm_Request_Force_Injectors);
}

void ACB_Animate_Switch()
{
    // The setting also guards the other half, in ACB_Write_Ended, which starts the view timer once
    // the write is over.
    if (!shell::Settings().ACB_Animate)
        return;
    R().ACB_Page_Return = 4;
    Q_EMIT Events().ACB_Calibration_Page_Asked();
}

void ACB_Restore_Influence()
{
    // Only what action 22 of this run saved: a stop before it keeps the controller's own values.
    if (R().ACB_Influence_Saved)
        for (size_t i = 0; i < 18; ++i)
            Cfg().*Influences[i].Field = R().ACB_Saved_Influence[i];
    // Editors and change marks are refreshed even if nothing was saved. Sending the configuration
    // is left to the caller, as actions 39 and 41 do right after.
    Show_First_Influences();
    configuration::CFG_Show_Influences();
    configuration::Mark_CFG_Changes();
}

// ---- actions ----

void ACB_Op_Transmit_Map()
{
    R().ACB_Stage = 0;
    ACB_Correction_Run_Start();
    const shell::Settings_Class& s = shell::Settings();
    // With this setting the run begins from the default gas curve instead of the user's, scaled so
    // that its top point comes to 12000, or 20000 with ACB_Lambda. A default top of 15000 gives
    // the factor 12000 / 15000 = 0.8; a top of 0 is left unscaled, as it cannot be divided by.
    if (s.ACB_Default_CLB) {
        CLB_Default_Gas_Points();
        const int32_t top = Map().CLB_Gas_Points[size_t(Top())];
        const int32_t default_top = s.ACB_Lambda ? 20 : 12;
        if (top > 0)
            ACB_Scale_Gas_Points(double(default_top) * 1000.0 / double(top));
        // The scaled default map becomes the start map, so a later stop returns to it and not to
        // the map from before the start. It has to come before the next assignment, which reads
        // the backup.
        Take_Start_Backup();
    }
    Map().CLB_Top_At_Max = R().Start_Backup_Petrol[size_t(Top())] >= Map().CLB_Petrol_Max;
    // Keeps readings out of the sums while the map is being written.
    R().ACB_Sample_Hold = 1;
    R().ACB_Prompt = T("ACB_Prompt_Wait") + " " + T("ACB_Prompt_CLB_Transmitt");
    Show();
    CLB_Transmit_Map();
    ACB_Animate_Switch();
    Transmission_Wait();
}

// Saves the 18 influences, sets them to zero and sends the configuration, so that the measurement
// runs without them. A run must come here once only: a second pass would save the zeros over the
// real values, and ACB_Restore_Influence would then put back zeros.
void ACB_Op_Clear_Influence()
{
    R().ACB_Sample_Hold = 1;
    R().ACB_Prompt = T("ACB_Prompt_Wait") + " " + T("ACB_Prompt_Clear_Influence");
    Show();
    for (size_t i = 0; i < 18; ++i) {
        int32_t& v = Cfg().*Influences[i].Field;
        R().ACB_Saved_Influence[i] = v;
        v = 0;
    }
    // Set after the whole loop, because it tells ACB_Restore_Influence that the saved table is
    // complete.
    R().ACB_Influence_Saved = true;
    Show_First_Influences();
    configuration::CFG_Show_Influences();
    configuration::Start_CFG_Transmit();
    R().ACB_Prompt = T("ACB_Prompt_Wait") + "\n\r" +
                     T(Sub_Page() == 1 ? "ACB_Prompt_Run_Adjustment" : "ACB_Prompt_Run_AutoCalibration");
    Show();
    configuration::Mark_CFG_Changes();
    Transmission_Wait();
}

// Closes the calibration by writing the idle point. If the correction went out of range, no map is
// written and only the final prompt is prepared: gas average above petrol average recommends the
// maximum, otherwise the minimum.
void ACB_Op_Finish()
{
    ACB_Correction_State& c = acb_correction();
    if (c.ACB_Out_Of_Range) {
        R().ACB_Final_Prompt = T("ACB_Prompt_Failed") + " " +
                               T(R().ACB_Gas_Average > R().ACB_Petrol_Average ? "ACB_Prompt_Recommend_Max"
                                                                              : "ACB_Prompt_Recommend_Min");
        Colors(ACB_Prompt_Colors::Error);
        return;
    }
    const bool select = comm::view().Cap_Point_Select != 0;
    // With a selectable point the idle region is shaped before ACB_Cond_Point5; otherwise just the
    // idle point is replaced, further down, by the petrol and gas pair the correction kept.
    if (select)
        ACB_Shape_Idle_Points();
    ACB_Cond_Point5();
    // An empty prompt is left empty on purpose: action 35 fills in the completion text only when
    // nothing else was said.
    if (!R().ACB_Final_Prompt.empty())
        R().ACB_Final_Prompt = T("ACB_Prompt_Finish") + " " + R().ACB_Final_Prompt;
    if (!select) {
        CLB_Map& m = Map();
        // Keeps an idle point outside the map from writing past its last point.
        const int k = std::clamp(m.CLB_Idle_Point, 0, Top());
        m.CLB_Petrol_Points[size_t(k)] = c.ACB_Idle_Petrol;
        m.CLB_Gas_Points[size_t(k)] = c.ACB_Idle_Gas;
    }
    R().ACB_Prompt = T("ACB_Prompt_CLB_Idling");
    Show();
    CLB_Transmit_Map();
    ACB_Animate_Switch();
    CLB_Set_Idling_Box(true);
    Transmission_Wait();
}

// Takes one sample per reply into four sums, which ACB_Op_Support_Apply turns into averages.
// Action 37 must have cleared the sums and the engine flag first. A single reading with the engine
// stopped sets that flag for the whole measurement.
void ACB_Op_Support_Sample()
{
    const comm::Live_Values& v = comm::live_values();
    auto& s = R().ACB_Support_Sums;
    s[0] += v.Live_Press_Diff;
    s[1] += v.Live_Press_Coll;
    s[2] += v.Live_Temp_Gas;
    s[3] += v.Live_Power;
    // Stopped: the controller reports neither its running bit nor a speed.
    if (!comm::view().Engine_Turning_Flag && v.Live_RPM == 0)
        R().ACB_Support_Engine_Off = true;
    // The number shown is the difference of the third and fourth cells after this action, so a
    // listing that uses action 38 must keep its limit and its counter in those places.
    const int32_t pc = M().ACB_PC;
    const int32_t left = M().Cell(pc + 3) - M().Cell(pc + 4);
    Show_Text(R().ACB_Prompt + " (" + std::to_string(left) + ")");
    // One tick, so the program goes on at the very next reply.
    Wait(1);
}

void ACB_Op_Support_Apply()
{
    // A stopped engine's sensors measure no support: the values the controller held before the
    // run stay (a run changes the supports nowhere else), and only the influences go back.
    if (!R().ACB_Support_Engine_Off) {
        const auto& s = R().ACB_Support_Sums;
        // Limits the 64-bit result to the int32 range before the cast, so an extreme sum ends at
        // the limit instead of wrapping.
        auto i32 = [](int64_t v) { return int32_t(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); };
        configuration::Configuration_Class& c = Cfg();
        // The first generation divides by 30 although 31 samples were summed; kept as the
        // controller has always been given it.
        c.Sup_Diff_Press = i32((s[0] / 30 + 5) / 10);
        configuration::Show_Editor("Support_DifferentPressure", c.Sup_Diff_Press);
        // With 31 readings of 1000 the sum is 31000: 31000 / 30 = 1033, plus 5 is 1038, and a
        // tenth of that is 103. The 5 rounds to the nearest instead of cutting off.
        c.Sup_Coll_Press = i32((s[1] / 30 + 5) / 10);
        configuration::Show_Editor("Support_CollectorPressure", c.Sup_Coll_Press);
        // The gas-temperature editor keeps its range 10..150.
        c.Sup_Temp_Gas = i32(std::clamp<int64_t>((s[2] / 30 + 5) / 10, 10, 150));
        configuration::Show_Editor("Support_TempGas", c.Sup_Temp_Gas);
        // The second generation takes the plain average, so the same 31000 gives 1000 here. Only
        // the temperature is also brought to a tenth, with rounding: an average of 405 becomes
        // (405 + 5) / 10 = 41.
        c.Supp_DiffPress = i32(s[0] / 31);
        c.Supp_CollPress = i32(s[1] / 31);
        c.Supp_TempGas = i32((s[2] / 31 + 5) / 10);
        c.Supp_Lambda = i32(s[3] / 31);
        configuration::CFG_Show_Supports();
    }
    // Comes before the transmission, so that one write carries both the new supports and the
    // restored influences.
    ACB_Restore_Influence();
    R().ACB_Prompt = T("ACB_Prompt_CFG_Transmitt");
    Show();
    configuration::Start_CFG_Transmit();
    Transmission_Wait();
}

// Ends a run, whether completed, stopped or broken off by a fault in the stop program, and gives
// the controls back to the user. The interval of 2000 replaces the 5000 set at the start.
void ACB_Op_End()
{
    Q_EMIT Events().ACB_Cut_Off_Interval_Set(2000);
    ACB_Gauge_Restart();
    // The next live reply reports an unsaved state again.
    if (shell::Status_Messages)
        shell::Status_Messages->Status_Flags &= uint8_t(~0x20);
    Q_EMIT Events().ACB_Start_Caption_Set("Button_ACB_Start");
    Q_EMIT Events().ACB_Controls_Enabled(true);
    Q_EMIT Events().ACB_Script_Editor_Enabled(true);
    // From here ACB_Tick returns at once, and a button that goes up finds nothing to stop.
    state().ACB_Run_Flag = 0;
    M().ACB_Step_Wait = 1;
}

// Shows the final prompt and puts the button up directly, without ACB_Start_Stop_Apply, so no stop
// program is loaded. The run flag stays set, because ACB_Tick still has to count this last wait
// down before the program can reach its end action.
void ACB_Op_Completion_End()
{
    R().ACB_Stop_Requested = 0;
    configuration::Ctl("Gauge_Transmit").Visible = false;
    configuration::Ctl("Button_Input").Visible = true;
    configuration::Controls_Changed();
    R().ACB_Prompt = R().ACB_Final_Prompt;
    Show();
    ACB_Set_Start_Button(false);
    Request(comm::Comm_Request_Release_Injectors);
    Wait(R().Ticks.ACB_Stop_Ticks);
}

void ACB_Script_Error(int32_t pc, int32_t value)
{
    // One message is enough: a faulty script could otherwise raise it again on later steps.
    if (M().ACB_Error_Shown)
        return;
    M().ACB_Error_Shown = 1;
    shell::Show_Message(shell::Kind_Text,
                        "Error In Script\n\rScript number : " + std::to_string(pc) + "\n\rScript : " +
                            std::to_string(value),
                        255);
}

// Carries out one action and returns false just for a number that has no case. Actions that need
// time set a wait or start a write; the others return without touching the wait. In the pairs 24
// to 31 the even number also requests the injector switch, while the odd one changes only which
// sum is filled.
bool ACB_Action(int32_t op)
{
    ACB_Run_State& r = R();
    const ACB_Tick_Times& t = r.Ticks;
    switch (op) {
    case 20:
        r.ACB_Group.clear();
        r.ACB_Sample_Hold = 1;
        r.ACB_Prompt = T("ACB_Prompt_Wait");
        ACB_Set_Petrol_Mode(true);
        Wait(t.ACB_Default_Ticks);
        return true;
    case 21: ACB_Op_Transmit_Map(); return true;
    case 22: ACB_Op_Clear_Influence(); return true;
    case 23: ACB_Op_Reset_Best(); return true;
    case 24:
    case 25:
        // The pause after a change of fuel: readings are held back so that the transition does not
        // enter a sum.
        r.ACB_Sample_Hold = 1;
        ACB_Set_Petrol_Mode(op == 24);
        Wait(r.ACB_Pause_Ticks);
        return true;
    case 26:
    case 27:
        // Sum and count are cleared before the hold is lifted, so the average covers the
        // stabilisation wait alone. Actions 30 and 31 do the same for gas.
        r.ACB_Petrol_Sum = 0;
        r.ACB_Petrol_Count = 0;
        r.ACB_Sample_Hold = 0;
        ACB_Set_Petrol_Mode(op == 26);
        Wait(r.ACB_Stabil_Ticks);
        return true;
    case 28:
    case 29:
        r.ACB_Sample_Hold = 1;
        ACB_Set_Gas_Group(op == 28);
        Wait(r.ACB_Pause_Ticks);
        return true;
    case 30:
    case 31:
        r.ACB_Gas_Sum = 0;
        r.ACB_Gas_Count = 0;
        r.ACB_Sample_Hold = 0;
        ACB_Set_Gas_Group(op == 30);
        Wait(r.ACB_Stabil_Ticks);
        return true;
    case 32:
        CLB_Transmit_Map();
        ACB_Animate_Switch();
        Transmission_Wait();
        return true;
    case 33: ACB_Op_Point5(); return true;
    case 34: ACB_Op_Finish(); return true;
    case 35:
        // A prompt set earlier, such as a failure or a finish text, takes precedence over the
        // plain completion.
        if (r.ACB_Final_Prompt.empty()) {
            r.ACB_Final_Prompt = T("ACB_Prompt_Completion");
            Colors(ACB_Prompt_Colors::Complete);
        }
        return true;
    // Puts the start map back and writes it to the controller. Points above Top() are not touched,
    // and the selection is dropped before the chart is drawn.
    case 36: {
        r.ACB_Sample_Hold = 1;
        CLB_Map& m = Map();
        for (int i = 0; i <= Top(); ++i) {
            m.CLB_Gas_Points[size_t(i)] = r.Start_Backup_Gas[size_t(i)];
            m.CLB_Petrol_Points[size_t(i)] = r.Start_Backup_Petrol[size_t(i)];
        }
        m.CLB_Top_At_Max = r.Start_Backup_Petrol[size_t(Top())] >= m.CLB_Petrol_Max;
        r.ACB_Prompt = T("ACB_Prompt_Wait") + " " + T("ACB_Prompt_Restore_CLB");
        Show();
        state().CLB_Selected_Point = -1;
        state().CLB_Factor_Selected = -1;
        CLB_Draw_Chart();
        CLB_Transmit_Map();
        Transmission_Wait();
        return true;
    }
    case 37:
        r.ACB_Sample_Hold = 1;
        r.ACB_Support_Sums = {};
        r.ACB_Support_Engine_Off = false;
        r.ACB_Prompt = T("ACB_Prompt_Support_Sample");
        Show();
        ACB_Gauge_Reset(30);
        return true;
    case 38: ACB_Op_Support_Sample(); return true;
    case 39: ACB_Op_Support_Apply(); return true;
    case 40: ACB_Gauge_Reset(30); return true;
    case 41:
        ACB_Restore_Influence();
        r.ACB_Prompt = T("ACB_Prompt_Restore_Influence");
        Show();
        configuration::Start_CFG_Transmit();
        Transmission_Wait();
        return true;
    case 42: ADJ_Op_Reset_Progress(); return true;
    case 43:
        // This action takes two cells: the program counter moves on to the operand, whose low byte
        // is the prompt number. It stays there, so the operand is not taken for an action.
        M().ACB_PC += 1;
        r.ACB_Prompt = ACB_Prompt_Text(M().Cell(M().ACB_PC) & 0xFF);
        Show();
        return true;
    case 44: Show(); return true;
    // Actions 45 and 46 only store the text; actions 47 and 48 show it together with their
    // seconds.
    case 45: r.ACB_Prompt = ACB_Prompt_Text(37) + " 2000 - 3000 " + T("Dim_RPM_Short"); return true;
    case 46: r.ACB_Prompt = ACB_Prompt_Text(38); return true;
    case 47:
        M().ACB_Operand += 1;
        Show_Text(r.ACB_Prompt + " (" + std::to_string(M().ACB_Operand) + " " + T("Dim_Sec_Long") + ")");
        Wait(t.ACB_Second_Ticks);
        return true;
    case 48:
        // Counts down one per second wait until condition 212 finds the operand at 0.
        M().ACB_Operand -= 1;
        Show_Text(r.ACB_Prompt + " " + std::to_string(M().ACB_Operand) + " " + T("Dim_Sec_Long"));
        Wait(t.ACB_Second_Ticks);
        return true;
    case 49:
        r.ACB_Sample_Hold = 1;
        ACB_Set_Gas_Group(true);
        // Loaded with the same count as the wait, so that a write ending meanwhile makes
        // ACB_Write_Ended restart this wait and not one left over from an earlier step.
        r.ACB_Transmit_Wait = t.ACB_Default_Ticks;
        Wait(t.ACB_Default_Ticks);
        return true;
    case 50:
        r.ACB_Order_Pos = 0;
        r.ACB_Stage = 0;
        // Called for its effect: after the rewind it takes up the first stage at once, with its
        // group and waits. The result is not needed.
        ACB_Cond_Stages_Done();
        return true;
    case 51: r.ACB_Gauge_Hold = 1; return true;
    case 52: r.ACB_Gauge_Hold = 0; return true;
    case 53: acb_correction().ACB_Out_Of_Range = 0; return true;
    case 54: Offset_Op_Start(); return true;
    case 55: Offset_Op_Keep(); return true;
    case 56: ACB_Op_Fit_Idle_Point(); return true;
    case 99: ACB_Op_End(); return true;
    case 100: ADJ_Op_Clear_Factors(); return true;
    case 101:
    case 102:
    case 103:
    case 104: ADJ_Op_Mark_Phase(op); return true;
    case 105: ADJ_Op_Set_Factors(); return true;
    case 106: ADJ_Op_Completion(); return true;
    case 149: ADJ_Op_End(); return true;
    case 199: ACB_Op_Completion_End(); return true;
    default: return false;
    }
}

// ---- conditions ----

bool ACB_Cond_In_Range()
{
    ACB_Run_State& r = R();
    // The averages are stored even if the test fails, since the correction and the finish prompt
    // read them afterwards.
    r.ACB_Petrol_Average = Average(r.ACB_Petrol_Sum, r.ACB_Petrol_Count);
    r.ACB_Gas_Average = Average(r.ACB_Gas_Sum, r.ACB_Gas_Count);
    // A sample without a reply measured nothing: it cannot be in range.
    if (r.ACB_Petrol_Count <= 0 || r.ACB_Gas_Count <= 0)
        return false;
    const int i = Step_Index(r.ACB_Stage);
    // Outside stages 1..6 the range is 0, so only equal averages pass. With a range of 200, petrol
    // 4200 and gas 4350 differ by 150 and pass; gas 4401 differs by 201 and fails.
    const int32_t range = i < 0 ? 0 : shell::Settings().ACB_Steps[size_t(i)].Compar;
    if (std::abs(int64_t(r.ACB_Petrol_Average) - r.ACB_Gas_Average) > range)
        return false;
    acb_correction().ACB_Idle_Time = r.ACB_Gas_Average;
    return true;
}

// Not a pure test: when it returns false it has already moved to the next stage and loaded that
// stage's waits and cylinder group. When it returns true nothing has changed, so asking again
// gives the same answer.
bool ACB_Cond_Stages_Done()
{
    ACB_Run_State& r = R();
    if (r.ACB_Order_Pos >= int32_t(r.ACB_Order.size()))
        return true;
    // The step tables hold six steps; an order with more stages ends after the sixth.
    if (r.ACB_Stage >= 6)
        return true;
    r.ACB_Stage += 1;
    const size_t i = size_t(r.ACB_Stage - 1);
    r.ACB_Pause_Ticks = r.Ticks.Stage_Pause[i];
    r.ACB_Stabil_Ticks = r.Ticks.Stage_Stabil[i];
    // The scan starts one character past the stored position. This holds for a rewound order too:
    // from position 0 it begins at index 1.
    r.ACB_Order_Pos += 1;
    r.ACB_Order_Pos = ACB_Scan_Stage(r.ACB_Order, r.ACB_Order_Pos, r.ACB_Group);
    return false;
}

// Evaluates the condition with this number; an unknown number counts as false. Some of these do
// work as well as test: 202, for one, advances to the next stage.
bool ACB_Condition(int32_t base)
{
    switch (base) {
    case 200: return ACB_Cond_In_Range();
    case 202: return ACB_Cond_Stages_Done();
    case 204: return ADJ_Cond_Groups_Done();
    case 206: return ACB_Cond_Point5();
    case 208: return ACB_Cond_Correct();
    case 210: return comm::live_values().Live_RPM > 2000;
    case 212: return M().ACB_Operand == 0;
    case 213: return Offset_Cond_Step();
    default: return false;
    }
}

// ---- programs ----

void ACB_Tick_Table()
{
    // Converts the settings' times into replies. At 100 ms per reply the 1000 ms wait becomes 10
    // ticks; at 200 ms the 500 ms wait would be 2 and is raised to the minimum of 3. The machine
    // holds its own copy of the second's ticks, so that is updated along with the table.
    const shell::Settings_Class& s = shell::Settings();
    R().Ticks = ACB_Compute_Ticks(s.Reply_Delay, s.Delay_Compensation, s.ADJ_Pause, s.ADJ_Stabil_Time, s.ACB_Steps);
    M().ACB_Second_Ticks = R().Ticks.ACB_Second_Ticks;
}

void ACB_Prepare_Run_Progress()
{
    ACB_Run_State& r = R();
    r.ACB_Gas_Sum = 0;
    r.ACB_Petrol_Sum = 0;
    ACB_Tick_Table();
    r.ACB_Order = shell::Settings().ACB_Script_Order;
    // Parsed here only to count the stages for the gauge; the run itself walks the string in
    // ACB_Cond_Stages_Done. An order that does not parse counts as 0 stages and leaves the gauge's
    // maximum as it was.
    const ACB_Order_Info info = ACB_Parse_Order(r.ACB_Order, 8);
    r.ACB_Stage_Count = uint8_t(info.Ok() ? info.Stage_Count() : 0);
    if (r.ACB_Stage_Count > 0)
        ACB_Gauge_Reset(ACB_Gauge_Maximum(r.Ticks, r.ACB_Stage_Count));
    r.ACB_Stage = 0;
    ACB_Gauge_Restart();
    Colors(ACB_Prompt_Colors::Info);
    r.ACB_Gauge_Hold = 0;
    Q_EMIT Events().ACB_Sample_Texts_Shown("0.0", "0.0");
}

void Build_ACB_Program()
{
    ACB_Load_Listing(M(), ACB_Listing_Cells(ACB_Listing_For(shell::Settings().ACB_SCR_Type)));
    R().ACB_Order = shell::Settings().ACB_Script_Order;
    R().ACB_Order_Pos = 0;
    ACB_Prepare_Run_Progress();
}

void ACB_Stop_Program()
{
    ACB_Load_Listing(M(), ACB_Listing_Cells(ACB_Listing::Stop));
    // The stop program's first step comes only after this wait. It relies on the tick table
    // computed when the run started.
    M().ACB_Wait_Ticks = R().Ticks.ACB_Stop_Ticks;
}

void ADJ_Create_Script()
{
    ACB_Load_Listing(M(), ACB_Listing_Cells(ACB_Listing::ADJ));
    ADJ_Prepare_Progress();
    // Groups from the first: the run before (an adjustment, an auto-calibration, a stop) left the
    // position at its end or midway. Here, not with the gauge, which is prepared again mid-run.
    R().ACB_Order_Pos = 0;
}

void ADJ_Stop_Script()
{
    ACB_Load_Listing(M(), ACB_Listing_Cells(ACB_Listing::ADJ_Stop));
    M().ACB_Wait_Ticks = R().Ticks.ACB_Stop_Ticks;
}

void Run_ACB_Program()
{
    Steps_Dispatch d;
    Run_ACB_Program(M(), d);
}

// ---- run control ----

void ACB_Set_Start_Button(bool down)
{
    // This flag is what ACB_Start_Down() reads, so it is set before the signal and a directly
    // connected handler already sees the new state.
    comm::block_state().ACB_Running = down ? 1 : 0;
    Q_EMIT Events().ACB_Start_Button_Set(down);
}

bool ACB_Start_Down() { return comm::block_state().ACB_Running != 0; }

// Starts or stops according to the button flag, which the caller must have set beforehand. A stop
// is a program of its own: it replaces the listing in the machine and needs further ticks to
// restore and write the start values.
void ACB_Start_Stop_Apply()
{
    ACB_Run_State& r = R();
    const bool start = ACB_Start_Down();
    const int page = Sub_Page();
    if (start && page == 0) {
        // An order from the settings file that the editor could not make runs nothing.
        const std::string refusal = ACB_Order_Refusal(shell::Settings().ACB_Script_Order, Cfg().Inject_Num);
        if (!refusal.empty()) {
            shell::Show_Message(shell::Kind_Text, refusal, 255);
            ACB_Set_Start_Button(false);
            return;
        }
    }
    // Up without a run under way (a stop already ended it): nothing to stop.
    if (!start && !state().ACB_Run_Flag)
        return;
    // Set for a stop as well, since ACB_Tick would otherwise ignore the stop program.
    state().ACB_Run_Flag = 1;
    ACB_Gauge_Restart();
    r.ACB_Stop_Requested = 0;
    M().ACB_Step_Wait = 0;
    if (start) {
        Q_EMIT Events().ACB_Cut_Off_Interval_Set(5000);
        Q_EMIT Events().ACB_Controls_Enabled(false);
        Q_EMIT Events().ACB_Script_Editor_Enabled(false);
        // Whoever started the run (the button, the wizard), a stop puts back this map.
        Take_Start_Backup();
        r.ACB_Influence_Saved = false;
        r.ACB_Final_Prompt.clear();
        // Comes before the program is built: the gauge's maximum and the first wait are taken from
        // this table.
        ACB_Tick_Table();
        r.ACB_Group.clear();
        r.ACB_Sample_Hold = 1;
        r.ACB_Prompt = T("ACB_Prompt_Wait");
        ACB_Set_Petrol_Mode(true);
        r.ACB_Page_Return = 4;
        shell::Apply_Color_Scheme();
        if (page == 0) {
            CLB_Set_Idling_Box(false);
            acb_correction().ACB_Idle_Time = 0;
            Build_ACB_Program();
        } else {
            ADJ_Create_Script();
        }
        M().ACB_Wait_Ticks = r.Ticks.ACB_Default_Ticks;
        M().ACB_Step_Wait = 0;
        Q_EMIT Events().ACB_Start_Caption_Set("Button_ACB_Stop");
    } else {
        if (page == 0)
            ACB_Stop_Program();
        else
            ADJ_Stop_Script();
        // The button is already up while the stop program runs; this mark lets ACB_Write_Ended and
        // ACB_Write_Interrupted still attend to its writes.
        r.ACB_Stop_Requested = 1;
        Colors(ACB_Prompt_Colors::Error);
        r.ACB_Final_Prompt = T(page == 0 ? "ACB_Prompt_Stoped" : "ACB_Prompt_Test_Stoped");
    }
}

void Button_ACB_StartStopClick(bool button_down)
{
    shell::Log_Step("Button_ACB_StartStopClick");
    // Sets the flag without ACB_Start_Button_Set, as the button itself reports this change.
    comm::block_state().ACB_Running = button_down ? 1 : 0;
    const configuration::State& cs = configuration::state();
    if (cs.Car_File_Named_Flag && cs.Car_Number_Changed_Flag && platform::File_Exists(configuration::Current_CFG_Path()))
        configuration::Ask_CFG_OverWrite();
    if (ACB_Start_Down())
        Take_Start_Backup();
    // Loaded around the work because the prompts are translated on the way; each load needs its
    // release, on early returns too.
    shell::Load_Language_File();
    ACB_Start_Stop_Apply();
    shell::Release_Language_File();
    Q_EMIT Events().ACB_Map_View_Off();
}

// One step of the clock, taken once per reply turn; without a run it does nothing.
void ACB_Tick()
{
    if (!state().ACB_Run_Flag)
        return;
    shell::Load_Language_File();
    const comm::Live_Values& v = comm::live_values();
    // Four petrol times of zero mean the engine has stopped. This is checked only while the button
    // is down, so that the stop program can still finish with the engine off.
    if (ACB_Start_Down() && v.Avg_Petrol_Times[0] == 0 && v.Avg_Petrol_Times[1] == 0 &&
        v.Avg_Petrol_Times[2] == 0 && v.Avg_Petrol_Times[3] == 0) {
        ACB_Engine_Stopped();
        shell::Release_Language_File();
        return;
    }
    ACB_Machine& m = M();
    m.ACB_Wait_Ticks -= 1;
    // The gauge stands still during a configuration write and between actions 51 and 52.
    if (!comm::view().CFG_Write_Chain_Flag && !R().ACB_Gauge_Hold)
        ACB_Gauge_Advance();
    if (m.ACB_Wait_Ticks == 0) {
        // A sample is its stabilisation wait: replies after it (the speed dialogue of the raised
        // speed script comes next) do not enter its average.
        const int32_t last = m.Cell(m.ACB_PC);
        // The program counter still stands on the action that set the wait, which tells whether a
        // sampling step has just run out.
        if (last == 26 || last == 27 || last == 30 || last == 31)
            R().ACB_Sample_Hold = 1;
        Run_ACB_Program();
    }
    shell::Release_Language_File();
}

void ACB_Engine_Stopped()
{
    ACB_Set_Start_Button(false);
    ACB_Start_Stop_Apply();
    // Has to follow ACB_Start_Stop_Apply, which stores the ordinary stop text in the same field;
    // the other way round the reason would be lost.
    R().ACB_Final_Prompt = Sub_Page() == 0 ? T("ACB_Prompt_Failed") + " " + T("ACB_Prompt_Not_Petrol")
                                           : T("ACB_Prompt_Test_Failed") + " " + T("ACB_Prompt_Not_Petrol");
}

void ACB_Write_Ended()
{
    if (!R().ACB_Stop_Requested && !ACB_Start_Down())
        return;
    R().ACB_Sample_Hold = 1;
    // Turns the count that ran below 0 into a positive wait, after which the program goes on.
    M().ACB_Wait_Ticks = R().ACB_Transmit_Wait;
    if (shell::Settings().ACB_Animate)
        Q_EMIT Events().ACB_View_Timer_Started();
}

void ACB_Controller_Identified()
{
    // A controller identified in mid-run must not unlock the controls; ACB_Op_End does that when
    // the run is over.
    if (state().ACB_Run_Flag)
        return;
    Q_EMIT Events().ACB_Controls_Enabled(true);
    Q_EMIT Events().ACB_Script_Editor_Enabled(true);
}

void ACB_Write_Interrupted()
{
    // A step that starts a write leaves the wait at 0 and the ticks count it below; any other
    // step waits a positive count (the stop program loaded by a returning link among them).
    if (!state().ACB_Run_Flag || M().ACB_Wait_Ticks > 0)
        return;
    shell::Load_Language_File();
    // A run that loses a write is not continued but turned into a stop, which writes the start
    // values back.
    if (ACB_Start_Down()) {
        ACB_Set_Start_Button(false);
        ACB_Start_Stop_Apply();
    } else if (R().ACB_Stop_Requested) {
        // The stop program's map or influence write: from its start again, so both go out whole.
        if (Sub_Page() == 0)
            ACB_Stop_Program();
        else
            ADJ_Stop_Script();
    }
    shell::Release_Language_File();
}

// Adds one reading to the sum of the current mode. The same live petrol time is taken in both
// modes; only ACB_Petrol_Mode decides which sum it belongs to. Held readings are dropped, not kept
// for later.
void ACB_Live_Sample(int32_t live_petrol_time)
{
    ACB_Run_State& r = R();
    if (!ACB_Start_Down() || r.ACB_Sample_Hold)
        return;
    if (r.ACB_Petrol_Mode) {
        r.ACB_Petrol_Sum += live_petrol_time;
        r.ACB_Petrol_Count += 1;
    } else {
        r.ACB_Gas_Sum += live_petrol_time;
        r.ACB_Gas_Count += 1;
    }
}

// The run itself is left as it stands; if the button is still down when the link returns,
// ACB_Link_Established stops it.
void ACB_Link_Lost() { ACB_Gauge_Restart(); }

// A run interrupted by a lost link is not resumed: the stop program is loaded, so that the start
// map goes to the controller again.
void ACB_Link_Established()
{
    if (!ACB_Start_Down())
        return;
    ACB_Set_Start_Button(false);
    shell::Load_Language_File();
    ACB_Start_Stop_Apply();
    shell::Release_Language_File();
}

void ACB_Live_Displays()
{
    if (!ACB_Start_Down())
        return;
    if (!acb_view().Page_Shown)
        return;
    const ACB_Run_State& r = R();
    if (Sub_Page() == 1) {
        // The adjustment's row of the stage's first cylinder.
        const int c = r.ACB_Group.empty() ? 0 : r.ACB_Group[0] - '0';
        if (c < 1 || c > 8)
            return;
        if (r.ACB_Petrol_Mode) {
            ADJ_Set_Petrol_Average(c, r.ACB_Petrol_Sum, r.ACB_Petrol_Count);
        } else {
            ADJ_Set_Gas_Average(c, r.ACB_Gas_Sum, r.ACB_Gas_Count);
            ADJ_Set_Factor_Percent(c, ADJ_Factor_Percent(r.ACB_Gas_Sum, r.ACB_Gas_Count, r.ACB_Petrol_Sum,
                                                         r.ACB_Petrol_Count));
        }
        return;
    }
    // The average, or the sum itself while nothing was counted.
    auto text = [](int64_t sum, int32_t count) {
        // Three readings with the sum 12600 give 4200, which is then formatted as thousandths.
        const int64_t v = count >= 1 ? sum / count : sum;
        return shell::Thousandths_To_Str(int32_t(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)));
    };
    Q_EMIT Events().ACB_Sample_Texts_Shown(text(r.ACB_Petrol_Sum, r.ACB_Petrol_Count),
                                           text(r.ACB_Gas_Sum, r.ACB_Gas_Count));
}

void ACB_Take_Turn() { monitoring::Take_Reply_Turn(monitoring::Reply_Turn::ACB_Tick, ACB_Tick); }

} // namespace calibration
