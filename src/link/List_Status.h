#pragma once
// Status steps the link runs: the short-petrol-pulse warning and the receive-data messages.
#include <cstdint>
#include <functional>
#include <string>

namespace comm {

class Short_Pulse_Class {
public:
    // Inputs and effects, bound to the configuration, Timer_Short_Pulse, the status list and sounds.
    std::function<bool()> Petrol_Filter_ON;
    std::function<int32_t()> Petrol_Filter; // microseconds
    std::function<bool()> Sound_ON;
    std::function<bool()> Timer_Running;
    std::function<void()> Timer_Start;
    std::function<void()> Timer_Stop;
    std::function<void(int slot, const std::string&)> Add_Status_Message;
    std::function<void(const std::string&)> Remove_Status_Message;
    std::function<void()> Sound_Event;  // event 13
    std::function<void()> Sound_Rearm;  // event 13 may sound again
    std::function<std::string(const std::string& key)> Translate_Once;

    // Petrol injection time t in microseconds, for every decoded live frame.
    void Check_Short_Pulse(int32_t t);

    int32_t Max_Short_Pulse = 0; // tenths of a millisecond
    std::string Short_Pulse_Text;
};

// The program's one report; its 10 s timer is the General page's Timer_Short_Pulse.
Short_Pulse_Class& Short_Pulse();

// Names every hook of the report with whether it is bound.
template <typename Visit>
void for_each_hook(const Short_Pulse_Class& h, Visit&& visit)
{
    visit("Petrol_Filter_ON", bool(h.Petrol_Filter_ON));
    visit("Petrol_Filter", bool(h.Petrol_Filter));
    visit("Sound_ON", bool(h.Sound_ON));
    visit("Timer_Running", bool(h.Timer_Running));
    visit("Timer_Start", bool(h.Timer_Start));
    visit("Timer_Stop", bool(h.Timer_Stop));
    visit("Add_Status_Message", bool(h.Add_Status_Message));
    visit("Remove_Status_Message", bool(h.Remove_Status_Message));
    visit("Sound_Event", bool(h.Sound_Event));
    visit("Sound_Rearm", bool(h.Sound_Rearm));
    visit("Translate_Once", bool(h.Translate_Once));
}

} // namespace comm
