#pragma once
// The colour scheme's slots that the program paints today, with the scheme's default values.
#include <cstdint>

namespace shell {

// Colour (00BBGGRR) of a colour slot under the colour setting: own colours, or quiet greys with
// colours off. Slots 30..49 are the port and link status, 55..64 the status messages (background,
// then text in the slot after it); any other slot is black.
uint32_t Slot_Color(int slot);

} // namespace shell
