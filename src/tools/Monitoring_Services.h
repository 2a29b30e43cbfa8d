#pragma once
// What the shell asks of live monitoring at start-up, on page changes and at shutdown.

#include "tools/Jets_Bar.h"
#include "tools/Lambda_Trend.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace monitoring {

void Init_Oscilloscope();
// The General page's injector rows, built by the page the program binds.
void Build_Inject_Panels();
struct General_Page_Hooks {
    std::function<void()> Build_Inject_Panels;
    // The simulator's frame rebuilt and decoded.
    std::function<void()> Sim_T_VapChange;
    // The General page's averaging under the petrol pass.
    std::function<void(bool petrol_pass)> Petrol_Pass_Averaging;
};
General_Page_Hooks& general_page_hooks();
// The floating value windows live above this layer; the program binds them here.
struct Indicator_Window_Hooks {
    std::function<void(int slot)> Show_Indicator;
    std::function<void()> Relayout_Indicators;
};
template <typename Visit>
void for_each_hook(const Indicator_Window_Hooks& h, Visit&& visit)
{
    visit("Show_Indicator", bool(h.Show_Indicator));
    visit("Relayout_Indicators", bool(h.Relayout_Indicators));
}
Indicator_Window_Hooks& indicator_window_hooks();
// The floating value window of an indicator slot (1..11), opened when it is not.
void Show_Indicator(int slot);
void Play_Welcome_Sound();
// Every open floating value window laid out again after a font or margin change.
void Relayout_Indicators();
void Save_OSC_Settings();
// The General page's averaging: not offered while petrol passes; the petrol pass clears it and
// releases the petrol/gas averaging button.
void Petrol_Pass_Averaging(bool petrol_pass);
// The parameter of a sound event (the pressure thresholds of events 8 and 9); 0..22.
int32_t& Sound_Event_Param(int event);

// Event sounds waiting to play, oldest first (the count is the vector's size).
std::vector<uint8_t>& Sound_Queue();
// Plays one sound event's wave file; Timer_Sound plays the rest of the queue.
void Play_Sound_File(int event);
void Start_Timer_Sound();

} // namespace monitoring
