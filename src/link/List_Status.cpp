#include "link/List_Status.h"

#include "link/Link_State.h"

namespace comm {

Short_Pulse_Class& Short_Pulse()
{
    return state().Short_Pulse_Report;
}

void Short_Pulse_Class::Check_Short_Pulse(int32_t t)
{
    if (!(t > 0 && t < 1200))
        return;
    const bool running = Timer_Running && Timer_Running();
    const bool sound = Sound_ON && Sound_ON();

    if (Petrol_Filter_ON && Petrol_Filter_ON() && Petrol_Filter && t <= Petrol_Filter()) {
        if (running) {
            if (Timer_Stop)
                Timer_Stop();
            if (Remove_Status_Message)
                Remove_Status_Message(Short_Pulse_Text);
            if (sound && Sound_Rearm)
                Sound_Rearm();
        }
        return;
    }

    std::string text;
    if (t / 100 > Max_Short_Pulse) {
        Max_Short_Pulse = t / 100;
        auto tr = [this](const char* key) { return Translate_Once ? Translate_Once(key) : std::string(); };
        text = tr("Error_Short_Pulse_ON") + " " + std::to_string(Max_Short_Pulse / 10) + "." +
               std::to_string(Max_Short_Pulse % 10) + " " + tr("Dim_MS_Short");
    } else {
        text = Short_Pulse_Text;
    }

    if (running) {
        if (Timer_Stop)
            Timer_Stop();
        if (text != Short_Pulse_Text) {
            if (Remove_Status_Message)
                Remove_Status_Message(Short_Pulse_Text);
            Short_Pulse_Text = text;
            if (Add_Status_Message)
                Add_Status_Message(55, text);
        }
        if (Timer_Start)
            Timer_Start();
    } else {
        if (Timer_Start)
            Timer_Start();
        Short_Pulse_Text = text;
        if (Add_Status_Message)
            Add_Status_Message(55, text);
        if (sound && Sound_Event)
            Sound_Event();
    }
}

} // namespace comm
