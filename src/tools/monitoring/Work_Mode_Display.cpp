/*
 * Turns the controller's work state and level mode into signals for the window, level LED patterns
 * and the level mode label. Show_Work_Mode compares the current work state with the one last
 * shown: a change emits the label and map signals and repaints the LEDs, while an unchanged state
 * only leads on to a level mode update. In the automatic state, Timer_Led_AutomatTimer then
 * animates the LEDs by flipping the blink flag in the shared Work_Mode_State.
 */
#include "tools/monitoring/Work_Mode_Display.h"
#include "tools/Tools_Layer_State.h"

#include "core/Translate.h"
#include "link/Comm_Request.h"
#include "link/Link_State.h"
#include "link/Live_Data.h"
#include "model/Configuration_State.h"
#include "tools/configuration/CFG_Editors.h"
#include "tools/configuration/CFG_Level.h"
#include "tools/configuration/CFG_Show.h"
#include "tools/Tools_Events.h"

namespace monitoring {

namespace {

// Decided by the text now in the level type box, so a new choice there counts from the next call.
bool Software_Sensor()
{
    return configuration::Is_Software_Level_Type(configuration::Ctl("ComboBox_CFG_Level_Type").Text);
}

uint8_t Work_State() { return comm::view().Work_State; }

struct Work_Label {
    uint8_t state;
    const char* key;
    int back_slot;
    int font_slot;
};
constexpr Work_Label Work_Labels[] = {
    {comm::Work_Petrol, "Panel_WorkMode_Petrol", 14, 15},
    {comm::Work_Automat, "Panel_WorkMode_Automat", 16, 17},
    {comm::Work_Gas, "Panel_WorkMode_Gas", 12, 13},
};

struct Mode_Text {
    uint8_t mode;
    const char* text_key;  // nullptr: empty
    const char* hint_key;
};
constexpr Mode_Text Mode_Texts[] = {
    {0, nullptr, nullptr},
    {1, "Mode_Level_Wait", "Level_Mode_Wait_Hint"},
    {2, "Mode_Level_Etalon", "Level_Mode_Etalon_Hint"},
    {4, "Mode_Level_Pause", "Level_Mode_Pause_Hint"},
    {8, "Mode_Level_Work", "Level_Mode_Work_Hint"},
};

} // namespace

Work_Mode_State& work_mode_state() { return tools::tools_layer().Work_Mode; }

void Show_Work_Mode(const comm::Live_Values& v)
{
    Work_Mode_State& s = work_mode_state();
    tools::Tools_Events& e = tools::tools_events();
    const uint8_t state = Work_State();
    // With the state unchanged, the level mode is redrawn only for a software sensor and only
    // while the two Level_Mode entries differ.
    if (state == s.Work_State_Shown) {
        const auto& mode = v.Level_Mode;
        if (Software_Sensor() && mode[0] != mode[1])
            Show_Level_Mode();
        return;
    }
    Q_EMIT e.Averaging_Restarted();
    // A state without a row emits no label or map signal, yet is still stored below, so averaging
    // restarts once per change and not on each call.
    for (const Work_Label& l : Work_Labels) {
        if (l.state != state)
            continue;
        Q_EMIT e.Work_Label_Changed(shell::Translate_Once(l.key), l.back_slot, l.font_slot);
        if (state == comm::Work_Gas) {
            Q_EMIT e.Map_Top_Layer_Changed(1);
        } else {
            Q_EMIT e.Gas_Fors_Buttons_Changed(false);
            Q_EMIT e.Map_Top_Layer_Changed(0);
        }
    }
    s.Work_State_Shown = state;
    Show_Work_State_LEDs();
}

void Show_Work_State_LEDs()
{
    tools::Tools_Events& e = tools::tools_events();
    configuration::level_state().Level_LED_Colors = {};
    switch (Work_State()) {
    case comm::Work_Petrol:
        Q_EMIT e.Automat_Blink_Changed(false);
        configuration::Set_Level_LEDs(false, false, false, false, false, false, true);
        break;
    case comm::Work_Automat:
        work_mode_state().Automat_Blink = false;
        configuration::Set_Level_LEDs(false, false, false, false, false, false, true);
        Q_EMIT e.Automat_Blink_Changed(true);
        break;
    case comm::Work_Gas:
        Q_EMIT e.Automat_Blink_Changed(false);
        configuration::Set_Level_LEDs(false, true, true, true, true, true, false);
        // Overwrites the plain gas pattern just set: mode 4, for example, leaves only the red LED
        // lit.
        if (Software_Sensor())
            Set_Level_LEDs_By_Mode(comm::live_values().Level_Mode[0]);
        break;
    default:
        // An unknown state keeps the LEDs' pictures and the blink as they are; the cleared
        // colour cache only makes the next change paint every LED.
        break;
    }
}

// Mode 2 lights red and the greens, 4 red alone, 8 the greens and yellow; other values, 0
// included, light just the greens.
void Set_Level_LEDs_By_Mode(int mode)
{
    const bool red = mode == 2 || mode == 4;
    const bool green = mode != 4;
    const bool yellow = mode == 8;
    configuration::Set_Level_LEDs(red, green, green, green, green, green, yellow);
}

void Show_Level_Mode()
{
    comm::level_mode_shown();
    const uint8_t mode = comm::live_values().Level_Mode[0];
    // Outside gas the LEDs belong to the work state's pattern, so only the label follows the mode.
    if (Work_State() == comm::Work_Gas)
        Set_Level_LEDs_By_Mode(mode);
    // Mode 0 empties text and hint; a mode without a row, such as 3, keeps the previous ones.
    for (const Mode_Text& t : Mode_Texts) {
        if (t.mode != mode)
            continue;
        configuration::Control_State& label = configuration::Ctl("Label_CFG_Level_Mode");
        label.Text = t.text_key ? shell::Translate_Once(t.text_key) : std::string();
        label.Hint = t.hint_key ? shell::Translate_Once(t.hint_key) : std::string();
    }
    configuration::Show_Level_Sensor();
    configuration::Controls_Changed();
}

// Each tick keeps the fourth LED lit and toggles the fifth. The flag starts false, so the first
// tick lights both and puts out the yellow one.
void Timer_Led_AutomatTimer()
{
    Work_Mode_State& s = work_mode_state();
    s.Automat_Blink = !s.Automat_Blink;
    configuration::Set_Level_LEDs(false, false, false, true, s.Automat_Blink, false, false);
}

} // namespace monitoring
