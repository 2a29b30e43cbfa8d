#pragma once
// Status steps the link runs: the short-petrol-pulse warning and the receive-data messages.
#include <cstdint>
#include <functional>
#include <string>

namespace comm {

class Short_Pulse_Class {
public:
    // The 10 s timer of the warning lives on the General page: its state is asked of the page.
    std::function<bool()> Timer_Running;
    std::function<void()> Timer_Start;
    std::function<void()> Timer_Stop;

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
    visit("Timer_Running", bool(h.Timer_Running));
    visit("Timer_Start", bool(h.Timer_Start));
    visit("Timer_Stop", bool(h.Timer_Stop));
}

} // namespace comm
