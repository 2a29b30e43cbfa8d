#pragma once
// The factor view of the calibration chart: the vertical axis shows each point's factor gas /
// petrol, and the mouse and keys edit factors. Every edit goes back into gas times at once, so the
// map keeps gas times. While the view is on the map's gas axis end holds the factor axis end.
#include <cstdint>

namespace calibration {

// The view switched as the setting CLB_Diagram now stands.
void CLB_Factor_View_Toggle();
// The factors of the map (and of map control's curve while it shows) and the factor axis fitted to
// them; a changed axis end rescales and redraws the background (always with `redraw_background`).
// The chart's selection follows the factor view's.
void CLB_Factor_Axis(bool redraw_background = false);
// After mouse up: the axis fitted to points 1..count, background and chart redrawn.
void CLB_Factor_Rescale();
// The moved point's factor becomes n and the points from..to keep their factor distance to the
// anchor in proportion (half away from zero); a point that would leave 0..axis end keeps its
// factor. Anchor and moved point of equal factor: each point of that factor is laid on a line by
// its petrol time (none at n = 0).
void CLB_Factor_Reshape(int32_t n, int anchor, int moved, int from, int to);
// The point under (petrol a, factor v) becomes the factor view's selection.
void CLB_Factor_Hit_Test(int32_t a, int32_t v);
// The editing step at petrol a, factor v: position shown, the selected point dragged in steps of
// 50 from where it was grabbed, or a hit test; a knee choice taken.
void CLB_Factor_Mouse_Move(int32_t a, int32_t v);
// Digit keys (character codes '0'..'8') and the arrows (virtual key codes 37..40) in this view.
void CLB_Factor_Select_Key(int key);
void CLB_Factor_Move_Key(int key);

} // namespace calibration
