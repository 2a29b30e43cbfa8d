#pragma once
// The gas-level sensor's panel on the Configuration page: what choosing a sensor type copies into
// the configuration, and the LEDs that show the thresholds. The level panels' own issue completes
// them; the page's handlers call them by these names.

namespace configuration {

// The chosen Level_Type's record (inversion, low resistance, thresholds) into the configuration
// and its boxes.
void Apply_Level_Type();
// The level LEDs from the thresholds and the inversion box.
void Show_Level_LEDs();

} // namespace configuration
