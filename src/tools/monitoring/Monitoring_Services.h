#pragma once
// What the shell asks of live monitoring at start-up, on page changes and at shutdown.

#include "tools/monitoring/Jets_Bar.h"
#include "tools/monitoring/Lambda_Trend.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace monitoring {

// The General page's injector rows built again (Tools_Events::Inject_Panels_Changed).
void Build_Inject_Panels();
void Play_Welcome_Sound();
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
