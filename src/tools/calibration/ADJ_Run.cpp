/*
 * Carries out the steps of an injector adjustment: factors back to 1.00, one cylinder after
 * another on petrol and gas, then the new factors sent. It works on the auto-calibration's run
 * state, so the order, group, sums and waits are shared with the interpreter that calls these
 * steps. ADJ_Prepare_Progress sets up the order and gauge, ADJ_Cond_Groups_Done picks the next
 * cylinder, and the live samples fill its row and factor. ADJ_Op_End clears the run flag, which
 * ends the ticks.
 */
#include "tools/calibration/ADJ_Run.h"

#include "core/OstrelMSG_Class.h"
#include "core/Settings_Class.h"
#include "core/Translate.h"
#include "model/ADJ_Data.h"
#include "model/Calibration_Run_State.h"
#include "model/Configuration_State.h"
#include "tools/calibration/ACB_Correction.h"
#include "tools/calibration/ACB_Gauge.h"
#include "tools/calibration/ACB_Steps.h"
#include "tools/calibration/ADJ_Factors.h"
#include "tools/Tools_Events.h"

#include <algorithm>
#include <string>

namespace calibration {

namespace {

ACB_Run_State& Adj_Run_State() { return acb_run(); }
std::string Tr(const char* key) { return shell::Translate(key); }

template <typename F, typename... A>
void Call_If(const F& f, A&&... a)
{
    if (f)
        f(std::forward<A>(a)...);
}

void Show_Prompt(const std::string& text)
{
    Adj_Run_State().ACB_Prompt = text;
    Q_EMIT tools::tools_events().ACB_Prompt_Shown(Adj_Run_State().ACB_Prompt);
}

// The link loads the wait once the factors' write has ended; until then the tick counts below 0.
void Wait_For_Transmission()
{
    Adj_Run_State().ACB_Transmit_Wait = Adj_Run_State().Ticks.ACB_Default_Ticks;
    Adj_Run_State().M.ACB_Step_Wait = 1;
}

// The cylinder of the current group: its first digit; 0 without one.
int Group_Cylinder()
{
    // Only the first character counts, which is enough because each adjustment group holds a
    // single cylinder.
    const std::string& g = Adj_Run_State().ACB_Group;
    return !g.empty() && g[0] >= '1' && g[0] <= '8' ? g[0] - '0' : 0;
}

} // namespace

std::string ADJ_Group_Order(int inject_num)
{
    switch (inject_num) {
    case 1: case 2: case 3: case 4: return "1+2+3+4";
    case 5: return "1+2+3+4+5";
    case 6: return "1+2+3+4+5+6";
    default: return {};
    }
}

int32_t ADJ_Gauge_Maximum(const std::string& order, const ACB_Tick_Times& ticks)
{
    // An order of c plus signs has c + 1 cylinders, each with a petrol and a gas phase, hence 2c +
    // 2. With "1+2+3+4", 3 pause, 3 sampling and 5 default ticks this is 6 * 8 + 15 = 63.
    const int32_t c = int32_t(std::count(order.begin(), order.end(), '+'));
    return (ticks.ADJ_Pause_Ticks + ticks.ADJ_Stabil_Ticks) * (2 * c + 2) + 3 * ticks.ACB_Default_Ticks;
}

void ADJ_Op_Clear_Factors()
{
    ACB_Run_State& r = Adj_Run_State();
    r.ACB_Pause_Ticks = r.Ticks.ADJ_Pause_Ticks;
    r.ACB_Stabil_Ticks = r.Ticks.ADJ_Stabil_Ticks;
    // Sampling is held while the factors are on their way, so no petrol time measured under the
    // old factors enters the sums.
    r.ACB_Sample_Hold = 1;
    Show_Prompt(Tr("ACB_Prompt_Wait") + " " + Tr("ACB_Prompt_Test_Clear_Factor"));
    ADJ_Clear_Averages();
    // The defaults must be in the map state before the transmission starts, because that is what
    // gets written.
    ADJ_Default_Factors();
    ADJ_Transmit_Factors();
    Wait_For_Transmission();
}

bool ADJ_Cond_Groups_Done()
{
    ACB_Run_State& r = Adj_Run_State();
    acb_correction().ACB_Out_Of_Range = 0;
    const int32_t length = int32_t(r.ACB_Order.size());
    // Once the position reaches the end, the last group stays loaded and further calls keep
    // returning true.
    if (r.ACB_Order_Pos < 0 || r.ACB_Order_Pos >= length)
        return true;
    // Groups stand alone: from the character after the last "+" to the next one or the end.
    const size_t from = size_t(r.ACB_Order_Pos);
    // In "1+2+3+4" position 0 finds the plus at 1, loads "1" and moves to 2. At position 6 there
    // is no further plus, so "4" is loaded and the position becomes 7, the length.
    const size_t plus = r.ACB_Order.find('+', from);
    r.ACB_Group = r.ACB_Order.substr(from, plus == std::string::npos ? std::string::npos : plus - from);
    r.ACB_Order_Pos = plus == std::string::npos ? length : int32_t(plus) + 1;
    return false;
}

void ADJ_Op_Mark_Phase(int32_t op)
{
    const int k = Group_Cylinder();
    if (k == 0)
        return;
    const ADJ_Row_Shown& row = adj_state().Rows[size_t(k - 1)];
    // 104 and 102 highlight one label and clear the other; 103 and 101 clear one label and leave
    // the other as it stands.
    switch (op) {
    case 104: ADJ_Mark_Row(k, true, false); break;
    case 102: ADJ_Mark_Row(k, false, true); break;
    case 103: ADJ_Mark_Row(k, false, row.Gas_Marked); break;
    case 101: ADJ_Mark_Row(k, row.Petrol_Marked, false); break;
    default: break;
    }
}

void ADJ_Op_Set_Factors()
{
    Adj_Run_State().ACB_Sample_Hold = 1;
    Show_Prompt(Tr("ACB_Prompt_Wait") + " " + Tr("ACB_Prompt_Test_Set_Factor"));
    // No factor is calculated here: ADJ_Live_Sample_Texts has already stored each one in the map
    // state during the gas phases.
    ADJ_Transmit_Factors();
    Wait_For_Transmission();
}

void ADJ_Op_Completion()
{
    Adj_Run_State().ACB_Final_Prompt = Tr("ACB_Prompt_Test_Completion");
    Q_EMIT tools::tools_events().ACB_Prompt_Colors_Set(ACB_Prompt_Colors::Complete);
}

void ADJ_Op_Reset_Progress() { ACB_Gauge_Reset(Adj_Run_State().Ticks.ACB_Default_Ticks); }

void ADJ_Op_End()
{
    ACB_Gauge_Restart();
    ACB_Set_Start_Button(false);
    // The next live reply reports an unsaved state again.
    if (shell::Status_Messages)
        shell::Status_Messages->Status_Flags &= uint8_t(~0x20);
    Q_EMIT tools::tools_events().ACB_Start_Caption_Set("Button_ACB_Start");
    ADJ_Unmark_Rows();
    ADJ_Enable_Controls();
    state().ACB_Run_Flag = 0;
    Adj_Run_State().M.ACB_Step_Wait = 1;
}

void ADJ_Prepare_Progress()
{
    ACB_Run_State& r = Adj_Run_State();
    // The tick table comes first because the gauge maximum below is worked out from its values.
    ACB_Tick_Table();
    const std::string order = ADJ_Group_Order(configuration::state().Configuration.Inject_Num);
    // A cylinder count without a group string leaves the order as it was; if that is empty, the
    // gauge maximum is not set either.
    if (!order.empty())
        r.ACB_Order = order;
    if (!r.ACB_Order.empty())
        ACB_Gauge_Reset(ADJ_Gauge_Maximum(r.ACB_Order, r.Ticks));
    ACB_Gauge_Restart();
    Q_EMIT tools::tools_events().ACB_Prompt_Colors_Set(ACB_Prompt_Colors::Info);
    ADJ_Clear_Averages();
    ADJ_Show_Factors();
}

void ADJ_Enable_Controls() { Q_EMIT tools::tools_events().ADJ_Controls_Restored(); }

void ADJ_Live_Sample_Texts()
{
    const int k = Group_Cylinder();
    if (!ACB_Start_Down() || k == 0)
        return;
    const ACB_Run_State& r = Adj_Run_State();
    if (r.ACB_Petrol_Mode) {
        ADJ_Set_Petrol_Average(k, r.ACB_Petrol_Sum, r.ACB_Petrol_Count);
    } else {
        ADJ_Set_Gas_Average(k, r.ACB_Gas_Sum, r.ACB_Gas_Count);
        // The petrol sums of this cylinder must still be in place during its gas phase. Until the
        // first gas sample is counted the factor is 100 and the gas text stays unchanged.
        ADJ_Set_Factor_Percent(k, ADJ_Factor_Percent(r.ACB_Gas_Sum, r.ACB_Gas_Count, r.ACB_Petrol_Sum, r.ACB_Petrol_Count));
    }
}

} // namespace calibration
