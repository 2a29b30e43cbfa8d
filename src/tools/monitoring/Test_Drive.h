#pragma once
// The test drive: how long the engine takes to run up from one engine speed to another, in tenths
// of a second. The range is given in engine speed, or in road speed that Set ties to the engine
// speed of that moment. The window shows what this holds; tests drive it without a window.
#include <array>
#include <cstdint>
#include <string>

namespace monitoring {

struct Test_Drive_State {
    int32_t Drive_Tenths = 0;         // tenths counted in the current or last run
    uint8_t Drive_Started = 0;        // a run started since the speed last fell well below From
    uint8_t Speed_Reference_Set = 0;  // Set has captured a reference
    int32_t Reference_RPM = 0;        // engine speed captured by Set
    int32_t Reference_Speed = 0;      // road speed From at the time of Set
    uint8_t Drive_Window_Open = 0;    // the live pass feeds the window only while this is set
};

enum Drive_Editor_Id { Drive_Speed_From = 0, Drive_Speed_To = 1, Drive_RPM_From = 2, Drive_RPM_To = 3 };

struct Drive_Editor {
    int32_t Value;
    int32_t Min;
    int32_t Max;
    int32_t Step;
    bool Enabled;
};

// Colours as the controller program's windows give them (00BBGGRR).
inline constexpr uint32_t Drive_Panel_Armed = 0x0080FFFF;     // light yellow
inline constexpr uint32_t Drive_Panel_Running = 0x0001FE9F;   // light green
inline constexpr uint32_t Drive_Panel_Finished = 0x008C8CFF;  // light red
inline constexpr uint32_t Drive_Time_Zero = 0x00008000;       // green
inline constexpr uint32_t Drive_Time_Result = 0x000000FF;     // red
inline constexpr uint32_t Drive_Time_Finished = 0x00FFFF00;   // aqua

// The tenths as seconds with one decimal: fixed text of at most four digits before the point,
// else 4 significant digits with an exponent.
std::string Drive_Time_Text(int32_t tenths, const std::string& separator);

class Test_Drive {
public:
    Test_Drive_State State;
    std::array<Drive_Editor, 4> Editors{{
        {60, 20, 200, 1, true},
        {100, 20, 200, 1, true},
        {2000, 800, 8000, 100, true},
        {4000, 800, 8000, 100, false},
    }};
    bool Speed_Mode = false;       // RadioButton_Drive_Speed checked (else RPM mode)
    bool Set_Enabled = true;       // Set and its arrow
    bool Time_Enabled = true;      // the time panel, its caption and the time
    bool Timer_On = false;         // Timer_OG_Drive
    uint32_t Panel_Color = Drive_Panel_Armed;
    uint32_t Time_Color = Drive_Time_Zero;
    int32_t Current_RPM = 0;       // Label_Drive_RPM_Current
    std::string Time_Text = "0";   // Label_Drive_Current_Time

    int32_t Value(Drive_Editor_Id id) const { return Editors[id].Value; }

    // An editor's value changes (clamped to its range); a change runs that editor's rule, and a
    // value a rule sets runs the rule of its own editor in turn.
    void Set_Value(Drive_Editor_Id id, int32_t value);

    // The window object is made: a captured reference lasts as long as it.
    void Create() { State.Speed_Reference_Set = 0; }
    // The window becomes active: no run starts until the speed has first fallen well below From.
    void Activate();
    void Close();
    // One of the radio buttons chose the mode.
    void Mode_Click(bool speed);
    void Set_Click();
    void Timer_Tick() { ++State.Drive_Tenths; }
    // A live reply's engine speed.
    void Update(int32_t rpm, const std::string& separator);

private:
    void Set_Drive_Mode(bool speed);
    void Enable_Drive_Time(bool on) { Time_Enabled = on; }
    void Rule(Drive_Editor_Id id);
};

} // namespace monitoring
