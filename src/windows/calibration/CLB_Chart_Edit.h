#pragma once
// The point editing on the Calibration page: the chart's mouse and its click timer go to the
// editing logic (tools/calibration/CLB_Point_Edit), and the page's position edits, point label, Idling box and
// the chart's pointer and hint show what it decides.
#include <Qt>

#include <memory>

namespace calibration {

class CLB_Chart;
class CLB_Edit_View;
class TabSheet_Calibration;

// The editing shows on no page until one is made (at start-up; a page made already keeps it).
void Connect_Chart_Edit();
// A page, as it is made, has the editing show on it through the view it keeps; as it goes, the
// editing shows on no page, unless another has taken it since.
std::unique_ptr<CLB_Edit_View> Show_Chart_Edit_On(TabSheet_Calibration& page);
void Chart_Edit_Page_Gone(const CLB_Edit_View* view);

void CLB_Chart_Mouse_Down(CLB_Chart& chart, Qt::MouseButton button, int x, int y);
void CLB_Chart_Mouse_Move(CLB_Chart& chart, int x, int y);
void CLB_Chart_Mouse_Up(CLB_Chart& chart, Qt::MouseButton button, int x, int y);
// A widget position to the chart image's pixels (the page stretches the chart with the main
// window), then to map units for the editing; the factor view edits in its own units.
void CLB_Mouse_Move(const CLB_Chart& chart, int x, int y);
// The pixel under the pointer: on a map line or point the position edits turn lime and yellow.
void CLB_Probe_Pixel(const CLB_Chart& chart, int x, int y);

} // namespace calibration
