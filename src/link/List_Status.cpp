/*
 * Keeps one status-list warning for petrol pulses shorter than 1.2 ms. Check_Short_Pulse ignores a
 * time, withdraws the warning, or raises or renews it. A running Timer stands for a warning on
 * show, and Short_Pulse_Text holds the text needed to remove it.
 */
#include "link/List_Status.h"

#include "link/Link_Events.h"
#include "link/Link_State.h"
#include "core/OstrelMSG_Class.h"
#include "core/Settings_Class.h"
#include "core/Translate.h"
#include "model/Configuration_State.h"

#include <QTimer>

namespace comm {

Short_Pulse_Class& Short_Pulse()
{
    return state().Short_Pulse_Report;
}

void Short_Pulse_Class::Take_Timer(QTimer* timer) { Timer = timer; }

void Short_Pulse_Class::Stop_Timer()
{
    if (Timer)
        Timer->stop();
}

void Short_Pulse_Class::Check_Short_Pulse(int32_t t)
{
    if (!(t > 0 && t < 1200))
        return;
    const bool running = Timer && Timer->isActive();
    const bool sound = shell::Settings().Sound_ON != 0;
    const configuration::Configuration_Class& c = configuration::state().Configuration;

    // With the filter on, a pulse at or below its limit raises nothing and ends a running warning.
    if (c.Petrol_Filter_ON != 0 && t <= c.Petrol_Filter) {
        if (running) {
            Stop_Timer();
            shell::Remove_Status_Message(Short_Pulse_Text);
            if (sound)
                Q_EMIT link_events().Short_Pulse_Sound_Rearmed();
        }
        return;
    }

    std::string text;
    // Only a longer pulse changes the text: 1150 gives 11, shown as 1.1, and a later 1000 keeps
    // it.
    if (t / 100 > Max_Short_Pulse) {
        Max_Short_Pulse = t / 100;
        text = shell::Translate_Once("Error_Short_Pulse_ON") + " " + std::to_string(Max_Short_Pulse / 10) + "." +
               std::to_string(Max_Short_Pulse % 10) + " " + shell::Translate_Once("Dim_MS_Short");
    } else {
        text = Short_Pulse_Text;
    }

    if (running) {
        Stop_Timer();
        // The old message is removed before Short_Pulse_Text, its key, is overwritten.
        if (text != Short_Pulse_Text) {
            shell::Remove_Status_Message(Short_Pulse_Text);
            Short_Pulse_Text = text;
            shell::Add_Status_Message(55, text);
        }
        if (Timer)
            Timer->start();
    } else {
        if (Timer)
            Timer->start();
        Short_Pulse_Text = text;
        shell::Add_Status_Message(55, text);
        if (sound)
            Q_EMIT link_events().Short_Pulse_Sounded();
    }
}

} // namespace comm
