#pragma once
// Which Configuration-page controls can be used: by parameter letter while a single write is
// pending, and by the features of the connected controller's firmware.
#include "link/Firmware_Features.h"

#include <QTimer>

#include <cstdint>
#include <string>
#include <vector>

namespace comm {

// Sets Enabled of the letter's controls; letters without controls do nothing.
void Enable_Param_Controls(uint8_t letter, bool on);
void Enable_All_Param_Controls(bool on);
// The letter's controls get state_letter, those of every other letter 65..173 state_others.
void Enable_Param_Controls_But_One(uint8_t letter, bool state_letter, bool state_others);
// The controls a letter locks (for tests and the help pop-up).
std::vector<std::string> Param_Letter_Controls(uint8_t letter);

// Timer_Transmit_Now (the link's, 700 ms) debounces immediate writes; Timer_Transmit_Save (1 s)
// then enables every editor again. Their handlers are called by the timers (the first through
// Link_Events::Transmit_Now_Elapsed) and by tests.
QTimer& Timer_Transmit_Save();
void Timer_Transmit_NowTimer();
void Timer_Transmit_SaveTimer();

// The controls behind one firmware feature switched on or off (flags are set by identification).
void Enable_Feature_Controls(Feature f, bool on);
// The newer generation's own controls (engine-speed switch-over, map-saving speed range, the
// service view's influence master); off for the basic feature set.
void Enable_Second_Generation_Controls(bool on);
// The controls a feature switches.
std::vector<std::string> Feature_Controls(Feature f);
// The lambda corrector works with a "0 - 1 V" sensor only: another type takes the usable button
// away, and a shown corrector window goes to translation.
void Gate_Lambda_Corrector_By_Type();

} // namespace comm
