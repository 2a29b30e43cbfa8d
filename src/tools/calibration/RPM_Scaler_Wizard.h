#pragma once
// The prescaler search: with the engine idling on petrol it tries the prescalers (and, where the
// controller has one, the sensitivity thresholds) and watches the idle speed the controller
// reports, one step per reply. The window shows what the View holds; the writes go through its
// port, which tests replace.
#include <array>
#include <cstdint>
#include <string>

namespace calibration {

// Colours as Windows values (00BBGGRR).
inline constexpr uint32_t RPM_Color_Check = 0x009BFFFF;      // light yellow
inline constexpr uint32_t RPM_Color_Warning = 0x00BBCEFF;    // light red
inline constexpr uint32_t RPM_Color_Good = 0x0000FF00;       // green
inline constexpr uint32_t RPM_Color_Steady_1 = 0x00D2FFD2;   // pale green
inline constexpr uint32_t RPM_Color_Steady_2 = 0x0097FF97;   // light green
inline constexpr uint32_t RPM_Color_Btn_Face = 0xFF00000F;   // the system's button face
// The wait wheel's spokes without a skin (light blue) and its highlight (red).
inline constexpr uint32_t RPM_Wheel_Spokes = 0x00FFF75B;
inline constexpr uint32_t RPM_Wheel_Highlight = 0x000000FF;

// Idle speeds: shown as plausible within 500..7000, accepted within 600..950.
inline constexpr int32_t RPM_Plausible_From = 500;
inline constexpr int32_t RPM_Plausible_To = 7000;
inline constexpr int32_t RPM_Idle_From = 600;
inline constexpr int32_t RPM_Idle_To = 950;
// Thresholds tried per row, hundredths of a volt, in order; the factory values.
inline constexpr std::array<std::array<int32_t, 3>, 4> RPM_Scaler_Sensitiv_Table{{
    {250, 230, 270}, {6, 5, 7}, {600, 550, 650}, {1600, 1500, 1700}}};
inline constexpr int32_t RPM_Factory_Sensitiv = 250;
inline constexpr const char* RPM_Factory_Prescaler = "1:5";

// The waits in replies for one reply period (Reply_Delay + Delay_Compensation, ms; 0 or less
// counts as 1 ms) and a sweep level's change time (ms).
struct RPM_Waits {
    int32_t T4000 = 5;
    int32_t T10000 = 5;
    int32_t Tchange = 3;
    int32_t Change_Time = 0;  // whole reply periods, what the setting RPM_Change_Time keeps
    int32_t Period = 1;
    int32_t Gauge_Max = 0;    // 3 x T4000 + 2 x T10000 + 72 x Tchange: a whole sweep
};
RPM_Waits RPM_Waits_For(int32_t reply_delay, int32_t delay_compensation, int32_t change_time);

// RPM_Tick_Setup: the waits into the shared state, from the settings and the change time given (the
// sensitivity window's while it is open, else 4000 ms). The setting RPM_Change_Time is left as it is.
RPM_Waits RPM_Tick_Setup(int32_t change_time);

// What the window shows; the panels in this order.
enum RPM_Scaler_Panel : int { Panel_RPM = 0, Panel_Scaler = 1, Panel_Sensitiv = 2, Panel_Comments = 3 };
struct RPM_Scaler_View {
    std::array<uint32_t, 4> Panel_Color{RPM_Color_Btn_Face, RPM_Color_Btn_Face, RPM_Color_Btn_Face, RPM_Color_Btn_Face};
    std::string RPM_Data;
    std::string Scaler_Data;
    std::string Sensitiv_Data;
    std::string Comment_Key;
    bool Button_Down = false;
    bool Button_Enabled = true;
    std::string Button_Key = "Button_RPM_Start";
    bool Wait_Shown = false;
    int32_t Count = 0;  // Label_RPM_Timer_Interval
};

// What the search drives: the live speed, the configuration, its page and the link. The program's
// port acts on them; a test gives its own.
class RPM_Scaler_Port {
public:
    virtual ~RPM_Scaler_Port() = default;
    virtual int32_t Live_RPM() = 0;
    // RPM_Source := text, its combo box follows, letter 69 waits for Timer_Transmit_Now; returns
    // the text the combo box shows.
    virtual std::string Set_Prescaler(const std::string& text) = 0;
    // RPM_Sensitiv := hundredths, its editors follow, the threshold written by request 20; returns
    // the text the edit box shows.
    virtual std::string Set_Sensitivity(int32_t hundredths) = 0;
    virtual void Request(uint8_t code) = 0;  // Request_Code
    virtual std::string Prescaler() = 0;     // RPM_Source now
    virtual int32_t Sensitiv() = 0;          // RPM_Sensitiv now
    virtual bool Sweep_Running() = 0;
    virtual void Refuse(const std::string& key) = 0;  // a message by key
};
RPM_Scaler_Port& program_scaler_port();

// The search tells its window through tools::tools_events(): Scaler_Changed when the View changed,
// Scaler_Wheel_Step for one spoke of the wait wheel.
class RPM_Scaler_Wizard {
public:
    RPM_Scaler_Port* Port;
    RPM_Scaler_View View;

    uint8_t Step = 0;       // 0..10
    uint8_t Row = 0;        // 1..4
    uint8_t Col = 0;        // 1..3
    uint8_t Candidate = 0;  // 0: the prescaler in use at the start; 1..7: "1:1".."1:7"
    uint8_t Success = 0;
    int32_t Reference = 0;
    bool Full_Mode = false;
    std::string Start_Prescaler;
    std::string Result_Key;

    explicit RPM_Scaler_Wizard(RPM_Scaler_Port& port = program_scaler_port());

    // The window becomes active: the mode is decided (full with the controller's threshold and a
    // real speed signal) and the start comment shown.
    void Activate(bool rpm_virtual, bool sensitiv_enabled);
    // The window shows: speed, prescaler and threshold as they stand.
    void Show_Values();
    // The start button pressed down: false (and a message) while the sensitivity sweep runs.
    bool Start();
    // The start button released while running: the factory settings are restored after the wait.
    void Stop();
    // The window closes: the run ends where it is, trial settings and all.
    void Close();
    // After every reply read while the search runs.
    void RPM_Scaler_Tick();
    bool Running() const;

private:
    void Short_Step();
    void Full_Step();
    void Idle_Check();
    bool Accepted(int32_t rpm) const { return rpm >= RPM_Idle_From && rpm <= RPM_Idle_To; }
    void Set_Prescaler(const std::string& text);
    void Set_Sensitivity(int32_t hundredths);
    void Hold_Button();
    void Finish();
    void All_Panels(uint32_t color);
    void Changed();
};

RPM_Scaler_Wizard& rpm_scaler();
// The prescaler search takes its turn after every reply.
void RPM_Scaler_Take_Turn();
// The prescaler element n (1..7) of the configuration's list.
std::string RPM_Prescaler_Text(int n);

} // namespace calibration
