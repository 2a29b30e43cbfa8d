#pragma once
// The point editing on the Calibration page: the chart's mouse and its click timer go to the
// editing logic (tools/calibration/CLB_Point_Edit), and the page's position edits, point label, Idling box and
// the chart's pointer and hint show what it decides.
#include <Qt>

namespace calibration {

class CLB_Chart;

// The page becomes the editing's view (at start-up).
void Connect_Chart_Edit();

void CLB_Chart_Mouse_Down(CLB_Chart& chart, Qt::MouseButton button, int x, int y);
void CLB_Chart_Mouse_Move(CLB_Chart& chart, int x, int y);
void CLB_Chart_Mouse_Up(CLB_Chart& chart, Qt::MouseButton button, int x, int y);
// A widget position to the chart image's pixels (the page stretches the chart with the main
// window), then to map units for the editing; the factor view edits in its own units.
void CLB_Mouse_Move(const CLB_Chart& chart, int x, int y);
// The pixel under the pointer: on a map line or point the position edits turn lime and yellow.
void CLB_Probe_Pixel(const CLB_Chart& chart, int x, int y);

} // namespace calibration
