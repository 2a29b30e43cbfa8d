#pragma once
// The colour scheme's slots that the program paints today, with the scheme's default values.
#include <cstdint>

namespace shell {

// Colour (00BBGGRR) of a colour slot under the colour setting: own colours, or quiet greys with
// colours off; 0xFF0000nn is system colour nn. Slots 12..15 are the gas and petrol backgrounds and
// texts, 30..49 the port and link status, 52..54 the change marks and the selected label, 55..64 the
// status messages (background, then text in the slot after it), 93 the corrected RPM-map cell,
// 100..103 the level sensor's LEDs (green, yellow and red lit, dark); any
// other slot is black until the whole scheme is kept.
uint32_t Scheme_Color(int slot);

} // namespace shell
