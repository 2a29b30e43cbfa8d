#pragma once
// The sensitivity sweep: with the engine idling on petrol the threshold rises through the 73
// levels from 0.01 V to 20 V, one write and one change time each, and the speed the controller
// reports is kept per level; then the threshold and the automatic filter set before are written
// back. Also the levels, their volts and the search for a steady range of levels.
#include <cstdint>
#include <string>
#include <utility>

namespace calibration {

inline constexpr int32_t RPM_Levels = 73;       // levels the sweep visits and the table holds
inline constexpr int32_t RPM_Sensitiv_Min = 1;  // UpDown_RPM_Sensitiv, hundredths of a volt
inline constexpr int32_t RPM_Sensitiv_Max = 2000;
inline constexpr int32_t RPM_Sweep_Change_Time = 960;  // the change time a sweep starts with, ms
inline constexpr int32_t RPM_Timer_Min = 300;          // UpDown_RPM_Timer, ms
inline constexpr int32_t RPM_Timer_Max = 10000;

// The level of a threshold (hundredths of a volt): 1..10 one per hundredth, then 0.1 V, then
// 0.5 V per level, each around its nominal value, up to 83 at 25 V. Values 0 or below or above
// 2500 leave `current` as it is.
int32_t RPM_Sensitivity_Level(int32_t hundredths, int32_t current);
// The nominal threshold of a level, hundredths of a volt (0 outside 1..83).
int32_t RPM_Level_Hundredths(int32_t level);
// Hundredths of a volt as text: the given decimal separator, no trailing zeros ("0,05", "2,5", "20").
std::string RPM_Volts_Text(int32_t hundredths, char separator);

// UpDown_RPM_Sensitiv's arrows: the increment grows from 1 to 10 at 0.10 V and to 50 at 3.00 V
// going up, and shrinks back going down.
struct RPM_Sensitiv_UpDown {
    int32_t Position = 250;
    int32_t Increment = 1;
    // The increment for the next arrow after a step in that direction left the position where it is.
    void Adjust(bool up);
    // One arrow: position +- increment within 1..2000, then Adjust.
    void Click(bool up);
};

// The search for a steady range. Pairs of neighbouring levels are steady when the first has a
// speed and the second lies within `tolerance_percent` of it; runs of steady pairs are compared by
// their smallest difference or by their length.
struct RPM_Range_Result {
    int32_t From = 0;   // 0: nothing selected
    int32_t To = 0;
    int32_t Middle = 0;
    int32_t Runs = 0;
    std::string Prompt;
};
// per_level[level - 1] for levels 1..73; a..b are clamped to 1..73.
RPM_Range_Result RPM_Analyse_Range(const uint16_t* per_level, int32_t a, int32_t b, int32_t tolerance_percent,
                                   bool max_point, char separator);

// The recorded curve's extent: its first level (1 once any level is recorded), its last level with
// a speed, and the levels of its lowest and highest speeds (1 when none has one).
struct RPM_Curve_Extent {
    int32_t First = 0, Last = 0, Min_Level = 1, Max_Level = 1;
};
// per_level[level - 1] for the first `count` levels.
RPM_Curve_Extent RPM_Curve_Of(const uint16_t* per_level, int32_t count);

// Step 10.2 of a live pass while the window is open and its start button down: the speed is kept
// at the level of the configuration's threshold (`level` is the level count, updated). Levels
// past 73 (thresholds from 20.01 V) are not kept; false then.
bool RPM_Record_Speed(uint16_t* per_level, int32_t& level, int32_t sensitiv, int32_t rpm);

// What the sweep drives: the configuration, its page and the link. The program's port acts on
// them; a test gives its own.
class RPM_Sweep_Port {
public:
    virtual ~RPM_Sweep_Port() = default;
    virtual bool Link_Up() = 0;
    virtual void Set_AutoFilter(bool on) = 0;  // RPM_AutoFilter and its check boxes
    // RPM_Sensitiv := position; the page's up-down takes position and increment.
    virtual void Set_Sensitiv(int32_t position, int32_t increment) = 0;
    // The Configuration page's UpDown_CFG_RPM_Sensitiv: position and increment.
    virtual std::pair<int32_t, int32_t> Cfg_UpDown() = 0;
    virtual void Transmit_Now(uint8_t letter) = 0;  // CFG_Request_Transmit_Now
    virtual void Request(uint8_t code) = 0;         // Request_Code
    virtual bool AutoFilter() = 0;                  // RPM_AutoFilter now
    virtual int32_t Sensitiv() = 0;                 // RPM_Sensitiv now
    virtual bool Scaler_Running() = 0;
    virtual void Refuse(const std::string& key) = 0;  // a message by key
};
RPM_Sweep_Port& program_sweep_port();

// The sweep tells the sensitivity window through tools::tools_events(): Sweep_Changed after every
// step, Sweep_Controls_Enabled when it takes the sweep controls of both windows or gives them back.
class RPM_Sweep {
public:
    RPM_Sweep_Port* Port;

    uint8_t Sweep_State = 7;  // 1..7; 7: ended
    int32_t Saved_Sensitiv = 0;
    uint8_t Saved_AutoFilter = 0;
    RPM_Sensitiv_UpDown Sensitiv_UpDown;
    int32_t Timer_Position = RPM_Sweep_Change_Time;  // UpDown_RPM_Timer
    int32_t Timer_Increment = 1;
    bool Start_Down = false;
    bool Start_Enabled = true;
    int32_t Gauge_Max = 0;
    int32_t Gauge_Progress = 0;

    explicit RPM_Sweep(RPM_Sweep_Port& port = program_sweep_port());

    // RPM_Tick_Setup with this window's change time while it is open; the gauge restarts.
    void Tick_Setup();
    // The window's logic part of RPM_Form_Init: change time 960 ms, the threshold's up-down as the
    // Configuration page's.
    void Form_Init();
    // UpDown_RPM_TimerClick: the change time (ms) becomes the setting and the waits follow.
    void UpDown_RPM_TimerClick(int32_t position);
    // The start button down: false (and a message) while the prescaler search runs.
    bool Start();
    // The start button up while sweeping: the saved values are written back after the wait.
    void Stop();
    // After every reply while the sweep runs; it waits while the link is down.
    void RPM_Sweep_Tick();
    // RPM_Sensitiv_Apply: the up-down's position becomes the threshold (no write).
    void Sensitiv_Apply(bool up);
    // UpDown_RPM_SensitivClick: one arrow, then RPM_Sensitiv_Apply.
    void Sensitiv_Click(bool up);
    bool Running() const;
    int32_t Gauge_Left() const { return Gauge_Max - Gauge_Progress; }

private:
    void Changed();
};

RPM_Sweep& rpm_sweep();
// The sweep takes its turn after every reply.
void RPM_Sweep_Take_Turn();

// Step 10.2: while the window is open and its start button down, the speed is kept at the current
// level and the plot redrawn (Speed_Shown, then Speed_Kept or Speed_Level_Beyond).
void RPM_Live_Speed_Step(int32_t live_rpm);
// Step 24.5: while the window is open it shows the speed.
void RPM_Live_Current_Step(int32_t live_rpm);
// Both searches back to their start (a fresh program state).
void reset_rpm_searches();

} // namespace calibration
