#include "tools/calibration/RPM_Sweep.h"
#include "tools/monitoring/Reply_Turns.h"

#include "core/Message_Kind.h"
#include "tools/Tools_Layer_State.h"
#include "core/Settings_Class.h"
#include "core/Show_Message.h"
#include "link/Comm_Request.h"
#include "link/Link_State.h"
#include "model/Calibration_Run_State.h"
#include "model/Configuration_State.h"
#include "tools/configuration/CFG_Editors.h"
#include "tools/configuration/CFG_Enabling.h"
#include "tools/Tools_Events.h"
#include "tools/calibration/RPM_Scaler_Wizard.h"

#include <algorithm>
#include <cstdlib>

namespace calibration {

int32_t RPM_Sensitivity_Level(int32_t v, int32_t current)
{
    if (v <= 0 || v > 2500)
        return current;
    if (v <= 10)
        return v;
    if (v <= 15)
        return 10;
    if (v <= 295)
        return 11 + (v - 16) / 10;
    if (v <= 325)
        return 39;
    return 40 + (v - 326) / 50;
}

int32_t RPM_Level_Hundredths(int32_t level)
{
    if (level >= 1 && level <= 10)
        return level;
    if (level >= 11 && level <= 39)
        return (level - 9) * 10;
    if (level >= 40 && level <= 83)
        return 350 + (level - 40) * 50;
    return 0;
}

std::string RPM_Volts_Text(int32_t hundredths, char separator)
{
    const bool negative = hundredths < 0;
    const int32_t a = std::abs(hundredths);
    std::string s = std::to_string(a / 100);
    const int32_t frac = a % 100;
    if (frac != 0) {
        s += separator;
        s += char('0' + frac / 10);
        if (frac % 10 != 0)
            s += char('0' + frac % 10);
    }
    return negative ? "-" + s : s;
}

void RPM_Sensitiv_UpDown::Adjust(bool up)
{
    if (Position == 10)
        Increment = up ? 10 : 1;
    else if (Position == 300)
        Increment = up ? 50 : 10;
}

void RPM_Sensitiv_UpDown::Click(bool up)
{
    Position = std::clamp(Position + (up ? Increment : -Increment), RPM_Sensitiv_Min, RPM_Sensitiv_Max);
    Adjust(up);
}

RPM_Curve_Extent RPM_Curve_Of(const uint16_t* per_level, int32_t count)
{
    RPM_Curve_Extent e;
    e.First = count >= 1 ? 1 : 0;
    for (int32_t d = 1; d <= count; ++d) {
        const int32_t speed = per_level[d - 1];
        if (speed > 0) {
            e.Last = d;
            if (per_level[e.Min_Level - 1] == 0 || speed < per_level[e.Min_Level - 1])
                e.Min_Level = d;
            if (speed > per_level[e.Max_Level - 1])
                e.Max_Level = d;
        }
    }
    return e;
}

RPM_Range_Result RPM_Analyse_Range(const uint16_t* per_level, int32_t a, int32_t b, int32_t tolerance_percent,
                                   bool max_point, char separator)
{
    RPM_Range_Result r;
    // A selection dragged past the plot's ends still names levels of the table.
    a = std::clamp(a, 1, RPM_Levels);
    b = std::clamp(b, 1, RPM_Levels);
    const auto speed = [&](int32_t level) { return int32_t(per_level[level - 1]); };
    const auto volts = [&](int32_t level) { return RPM_Volts_Text(RPM_Level_Hundredths(level), separator); };
    int32_t best_diff = 32767;
    int32_t run_length = 0, best_run = 0, run_start = 0;
    bool in_run = false;
    std::string prompt;
    const auto close_run = [&](int32_t i) {
        in_run = false;
        if (!max_point) {
            r.To = i;
            prompt += " [Min " + volts(r.From) + " Diff " + std::to_string(best_diff) + " Max " + volts(r.To) + "]";
        } else if (run_length > best_run) {
            ++r.Runs;
            best_run = run_length;
            r.To = i;
            r.From = run_start;
            prompt += " [Min " + volts(r.From) + " P " + std::to_string(best_run) + " Max " + volts(r.To) + "]";
        }
        run_length = 0;
    };
    for (int32_t i = a; i < b; ++i) {
        const int32_t s = speed(i);
        const int32_t d = std::abs(s - speed(i + 1));
        if (s == 0 || d > s * tolerance_percent / 100) {
            if (in_run)
                close_run(i);
            continue;
        }
        if (!in_run) {
            if (!max_point && d < best_diff) {
                in_run = true;
                ++r.Runs;
                best_diff = d;
                r.From = i;
            } else if (max_point) {
                in_run = true;
                run_length = 2;
                run_start = i;
            }
        } else if (!max_point) {
            best_diff = std::min(best_diff, d);
        } else {
            ++run_length;
        }
    }
    // A run still going at the end ends at the last level.
    if (in_run)
        close_run(b);
    r.Prompt = "Num " + std::to_string(r.Runs) + " " + prompt;
    if (r.From != 0 && r.To != 0)
        r.Middle = r.From + std::abs((r.To - r.From) / 2);
    else
        r.From = r.To = 0;
    return r;
}

bool RPM_Record_Speed(uint16_t* per_level, int32_t& level, int32_t sensitiv, int32_t rpm)
{
    const int32_t l = RPM_Sensitivity_Level(sensitiv, level);
    // Thresholds above 20 V have levels past the table's end: neither kept nor plotted.
    if (l < 1 || l > RPM_Levels)
        return false;
    level = l;
    per_level[l - 1] = uint16_t(std::clamp(rpm, 0, 65535));
    return true;
}

namespace {

class Program_Sweep_Port final : public RPM_Sweep_Port {
public:
    bool Link_Up() override { return comm::view().Link_Up_Flag != 0; }
    void Set_AutoFilter(bool on) override
    {
        configuration::state().Configuration.RPM_AutoFilter = on;
        configuration::Ctl("CheckBox_CFG_RPM_AutoFilter").Checked = on;
        if (configuration::Ctl_Enabled("Label_CFG_RPM_AutoFilter"))
            configuration::Enable_RPM_Filter_Editor(!on);
        configuration::Controls_Changed();
    }
    void Set_Sensitiv(int32_t position, int32_t increment) override
    {
        configuration::state().Configuration.RPM_Sensitiv = position;
        configuration::Ctl("UpDown_CFG_RPM_Sensitiv").Increment = increment;
        configuration::Show_Editor("RPM_Sensitiv", position);
        configuration::Controls_Changed();
    }
    std::pair<int32_t, int32_t> Cfg_UpDown() override
    {
        const configuration::Control_State& u = configuration::Ctl("UpDown_CFG_RPM_Sensitiv");
        return std::pair<int32_t, int32_t>(u.Position, u.Increment);
    }
    void Transmit_Now(uint8_t letter) override { configuration::CFG_Request_Transmit_Now(letter); }
    void Request(uint8_t code) override { comm::Request_Job(code); }
    bool AutoFilter() override { return configuration::state().Configuration.RPM_AutoFilter != 0; }
    int32_t Sensitiv() override { return configuration::state().Configuration.RPM_Sensitiv; }
    bool Scaler_Running() override { return state().RPM_Scaler_Flag != 0; }
    void Refuse(const std::string& key) override { shell::Show_Message(shell::Kind_Text_Key, key, 0x000000FF); }
};

} // namespace

RPM_Sweep_Port& program_sweep_port()
{
    static Program_Sweep_Port port;
    return port;
}

RPM_Sweep::RPM_Sweep(RPM_Sweep_Port& port) : Port(&port) {}

bool RPM_Sweep::Running() const { return state().RPM_Sweep_Flag != 0; }

void RPM_Sweep::Changed() { Q_EMIT tools::tools_events().Sweep_Changed(); }

void RPM_Sweep::Tick_Setup()
{
    const RPM_Waits w = RPM_Tick_Setup(state().Form_RPM_Open ? Timer_Position : 4000);
    Timer_Increment = w.Period;
    Timer_Position = std::clamp(w.Change_Time, RPM_Timer_Min, RPM_Timer_Max);
    Gauge_Max = w.Gauge_Max;
    Gauge_Progress = 0;
    Changed();
}

void RPM_Sweep::UpDown_RPM_TimerClick(int32_t position)
{
    Timer_Position = std::clamp(position, RPM_Timer_Min, RPM_Timer_Max);
    Tick_Setup();
    // The fitter's choice, in whole reply periods as the sweep uses it.
    shell::Settings().RPM_Change_Time = Timer_Position;
    Changed();
}

void RPM_Sweep::Form_Init()
{
    Timer_Position = RPM_Sweep_Change_Time;
    Tick_Setup();
    const auto [position, increment] = Port->Cfg_UpDown();
    Sensitiv_UpDown.Position = std::clamp(position, RPM_Sensitiv_Min, RPM_Sensitiv_Max);
    Sensitiv_UpDown.Increment = std::max(1, increment);
}

void RPM_Sweep::Sensitiv_Apply(bool up)
{
    Sensitiv_UpDown.Adjust(up);
    Port->Set_Sensitiv(Sensitiv_UpDown.Position, Sensitiv_UpDown.Increment);
}

void RPM_Sweep::Sensitiv_Click(bool up)
{
    Sensitiv_UpDown.Position = std::clamp(Sensitiv_UpDown.Position + (up ? Sensitiv_UpDown.Increment : -Sensitiv_UpDown.Increment),
                                          RPM_Sensitiv_Min, RPM_Sensitiv_Max);
    Sensitiv_Apply(up);
    Changed();
}

bool RPM_Sweep::Start()
{
    // The prescaler search counts down the same replies and writes thresholds too: one at a time.
    if (Port->Scaler_Running()) {
        Start_Down = false;
        Port->Refuse("Error_RPM_Scaler_Running");
        Changed();
        return false;
    }
    Form_Init();
    Sweep_State = 1;
    state().RPM_Tick_Count = 1;
    Start_Down = true;
    Start_Enabled = true;
    Form_Init();
    std::fill(std::begin(state().RPM_Per_Level), std::end(state().RPM_Per_Level), uint16_t(0));
    state().RPM_Level_Count = RPM_Levels;
    Saved_Sensitiv = Port->Sensitiv();
    Saved_AutoFilter = Port->AutoFilter() ? 1 : 0;
    Sensitiv_UpDown.Increment = 1;
    Sensitiv_UpDown.Position = RPM_Sensitiv_Min;
    Sensitiv_Apply(true);
    state().RPM_Sweep_Flag = 1;
    Changed();
    return true;
}

void RPM_Sweep::Stop()
{
    Start_Down = false;
    if (Running() && Sweep_State < 5) {
        Sweep_State = 4;
        Sensitiv_UpDown.Position = RPM_Sensitiv_Max;
    }
    Changed();
}

void RPM_Sweep::RPM_Sweep_Tick()
{
    if (!Running() || !Port->Link_Up())
        return;
    State& st = state();
    ++Gauge_Progress;
    if (--st.RPM_Tick_Count > 0) {
        Changed();
        return;
    }
    switch (Sweep_State) {
    case 1:
        Sweep_State = 2;
        st.RPM_Tick_Count = st.T4000;
        Port->Set_AutoFilter(true);
        Port->Transmit_Now(92);
        break;
    case 2:
        Sweep_State = 3;
        st.RPM_Tick_Count = st.T4000;
        Port->Request(comm::Comm_Request_Release_Injectors);
        break;
    case 3:
        Sweep_State = 4;
        Q_EMIT tools::tools_events().Sweep_Controls_Enabled(false);
        st.RPM_Tick_Count = st.T10000;
        Port->Request(comm::Comm_Request_RPM_Sensitivity);
        break;
    case 4: {
        const int32_t p = Sensitiv_UpDown.Position;
        if (p > RPM_Sensitiv_Max)
            break;
        if (p == RPM_Sensitiv_Max) {
            Sweep_State = 5;
            if (!Start_Down) {
                Gauge_Max = st.T4000 + st.T10000;
                Gauge_Progress = 0;
            }
            st.RPM_Tick_Count = st.T10000;
            Start_Down = false;
            Start_Enabled = false;
            // The saved value itself goes back, even one beyond the up-down's range.
            Sensitiv_UpDown.Position = std::clamp(Saved_Sensitiv, RPM_Sensitiv_Min, RPM_Sensitiv_Max);
            Sensitiv_UpDown.Adjust(true);
            Port->Set_Sensitiv(Saved_Sensitiv, Sensitiv_UpDown.Increment);
            Port->Transmit_Now(128);
        } else {
            st.RPM_Tick_Count = st.Tchange;
            Sensitiv_UpDown.Position = std::min(p + Sensitiv_UpDown.Increment, RPM_Sensitiv_Max);
            Sensitiv_Apply(true);
            Port->Request(comm::Comm_Request_RPM_Sensitivity);
        }
        break;
    }
    case 5:
        Sweep_State = 6;
        Port->Set_AutoFilter(Saved_AutoFilter != 0);
        st.RPM_Tick_Count = st.T4000;
        Port->Transmit_Now(92);
        break;
    case 6:
    default:
        Sweep_State = 7;
        Gauge_Progress = Gauge_Max;
        Q_EMIT tools::tools_events().Sweep_Controls_Enabled(true);
        st.RPM_Sweep_Flag = 0;
        Start_Down = false;
        Start_Enabled = true;
        break;
    }
    Changed();
}

RPM_Sweep& rpm_sweep() { return tools::tools_layer().RPM_Sweep; }

void RPM_Live_Speed_Step(int32_t live_rpm)
{
    State& st = state();
    if (!st.Form_RPM_Open || !rpm_sweep().Start_Down)
        return;
    tools::Tools_Events& e = tools::tools_events();
    Q_EMIT e.Speed_Shown(live_rpm);
    if (!RPM_Record_Speed(st.RPM_Per_Level, st.RPM_Level_Count, configuration::state().Configuration.RPM_Sensitiv, live_rpm)) {
        Q_EMIT e.Speed_Level_Beyond();
        return;
    }
    Q_EMIT e.Speed_Kept();
}

void RPM_Live_Current_Step(int32_t live_rpm)
{
    if (state().Form_RPM_Open)
        Q_EMIT tools::tools_events().Speed_Shown(live_rpm);
}

void reset_rpm_searches()
{
    rpm_sweep() = RPM_Sweep{};
    rpm_scaler() = RPM_Scaler_Wizard{};
}

void RPM_Sweep_Take_Turn()
{
    monitoring::Take_Reply_Turn(monitoring::Reply_Turn::RPM_Sweep_Tick, [] { rpm_sweep().RPM_Sweep_Tick(); });
}

} // namespace calibration
