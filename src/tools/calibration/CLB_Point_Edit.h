#pragma once
// Editing the calibration map on its chart, as logic over the map of the model layer: the hover
// hit test, the drag with its snapping, the rules of point 0, the inner points and the top point,
// the proportional reshape about an anchor, the top point's slide along the top and right edges,
// commit and undo, the knee (knick) point, the protected idle point, and the digit and arrow keys.
// The chart widget hands it map units and shows what it decides through CLB_Edit_View.
#include <cstdint>
#include <string>

namespace calibration {

struct CLB_Map;

// The chart's pointer shapes while editing: north-south (point 0), four-way (an inner point),
// and the two splits of the top point (on the right edge: vertical split; else horizontal).
enum class CLB_Cursor : uint8_t { Default, Size_Vertical, Size_All, Split_Vertical, Split_Horizontal };

// What the editing needs of the page. Without a registered view the logic runs on the map alone,
// as off the Calibration page. The Idling box and the plot size it reads from the chart's state.
class CLB_Edit_View {
public:
    virtual ~CLB_Edit_View() = default;
    // The Calibration page is the one shown (digit and arrow keys act only there).
    virtual bool On_Page() const = 0;
    virtual void Set_Cursor(CLB_Cursor cursor) = 0;
    // The chart's hint; an empty text switches it off.
    virtual void Show_Hint(const std::string& text) = 0;
    // Edit_x_pos and Edit_y_pos; with to_point_edits their texts also go to Edit_CLB_Petrol and
    // Edit_CLB_Gas.
    virtual void Show_Position(const std::string& x, const std::string& y, bool to_point_edits) = 0;
    // A point under the pointer: Label_CLB_Point_Num shows the index, the point edits its times.
    virtual void Show_Point(int index, const std::string& petrol, const std::string& gas) = 0;
    // The same in the factor view (petrol milliseconds and the factor, two decimals each), in that
    // view's colours.
    virtual void Show_Factor_Point(int index, const std::string& petrol, const std::string& factor)
    {
        Show_Point(index, petrol, factor);
    }
    // Nothing under the pointer: label and point edits in their plain colours.
    virtual void Show_No_Point() = 0;
    // Edit_x_pos takes the focus; the page takes it.
    virtual void Focus_Position() = 0;
    virtual void Focus_Page() = 0;
};
CLB_Edit_View*& clb_edit_view();

struct CLB_Edit_State {
    CLB_Cursor Cursor = CLB_Cursor::Default;
    std::string Hint;
};
CLB_Edit_State& clb_edit();
void reset_clb_edit();

// Map units: microseconds. Every value that is not a whole hundred lands on the middle of its
// hundred (1201 and 1299 give 1250; 1200 stays).
int32_t CLB_Snap(int32_t v);
// A position as the position edits show it: tens of microseconds as milliseconds, no trailing
// zeros (12345 shows "12.34", 5000 "5").
std::string CLB_Position_Text(int32_t us);
// Firmware that lets an inner point's gas time pass its neighbours'.
bool CLB_Crossing_Firmware();
// Every gas time is not negative, and below the gas axis end except the top point's, which may
// reach it.
bool CLB_Valid_Gas_Points(const CLB_Map& map);

// The anchor stays, the moved point's gas becomes n, and the points from..to keep their distance
// to the anchor in proportion (rounded half away from zero, kept within the gas axis). Indices
// outside the map, or an anchor and moved point of equal gas, leave the points as they are.
void CLB_Reshape_Neighbours(int32_t n, int anchor, int moved, int from, int to);
// The top point (moved) to petrol p along the top edge, round the corner to the right edge, or
// back to the corner from the right edge; false when nothing was done.
bool CLB_Stretch_Top(int32_t p, int anchor, int moved, int from, int to);
// Accepts the gas points as the new backup when they are valid; otherwise undoes them from it.
void CLB_Commit_Gas_Points();

// The editing step at petrol a, gas b: shows the position, drags the selected point (snapped) or
// hit-tests, and takes a knee choice.
void CLB_Move_Point(int32_t a, int32_t b);
void CLB_Hit_Test(int32_t a, int32_t b);
// The idle check box was clicked: an idle point of 0 becomes 1 (2 with point selection).
void CheckBox_CLB_IdlingClick();

// The mouse on the chart, less the conversion to map units that the widget makes. The widget owns
// Timer_KnikPoint, the 200 ms one shot that tells a click from a hold.
enum class CLB_Button : uint8_t { Left, Right, Other };
// Mouse down: key selection ends, a drag or knee choice starts, the backup is taken. True when
// Timer_KnikPoint is to start (a knee point is set or being chosen).
bool CLB_Mouse_Press(CLB_Button button);
// Mouse moves edit unless a digit chose the point or the click timer runs.
bool CLB_Mouse_Moves_Edit(bool knick_timer_running);
// Mouse up, before the release's own move: a click shorter than the timer is a knee choice.
void CLB_Mouse_Release_Begin(bool knick_timer_running);
// Mouse up, after it: every state ends with no point selected; the map goes to a linked
// controller at once when Transmit_Now is set.
void CLB_Mouse_Release_End();

} // namespace calibration
